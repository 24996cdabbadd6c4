/*
 * Pins the encoding of the monitoring, health check, daemon and metrics messages, and the storage
 * options of the stored monitoring records. The table covers what travels between processes. The
 * two tests after it read custom options from the message descriptors: which store tags and flag a
 * record has, and whether snapshots skip it. The event settings are the odd one out there, with a
 * store flag and no snapshot option.
 */
#include <gmock/gmock.h>

#include "orvane/quill/managed_resource_options.pb.h"
#include "orvane/quill/monitoring/monitoring_alarm_config.pb.h"
#include "orvane/quill/monitoring/monitoring_alarm_context.pb.h"
#include "orvane/quill/monitoring/monitoring_event_config.pb.h"
#include "orvane/quill/monitoring/monitoring_event_readonly_config.pb.h"
#include "schema/wire_harness.h"
#include "tarndb/runtime/tarn_options.pb.h"

namespace quill::test {
namespace {

namespace monitoring = orvane::quill::monitoring;
using org::tarndb::runtime::store_options;
using orvane::quill::managedResourceOptionsMsg;
using testing::ElementsAre;

// The same number can mean different things in neighbouring enums: in AlarmConfigMsg 60 03 is
// status SUPPRESSED and a0 01 03 is source_type SYSTEM_ID. The collection frequency is zigzag
// encoded, so 80 01 is 128 on the wire and 64 as a value; changing the field to a plain integer
// type would double what peers read. The port a2 01 is a plain varint, 0x22 + 128 = 162. In the
// metrics case ac 02 is 0x2c + 2 * 128 = 300.
const WireCase kCases[] = {
    {"alarm has a status and a source of different enums", "orvane.quill.monitoring.AlarmConfigMsg",
     "12 01 65 60 03 9a 01 02 08 01 a0 01 03 b0 01 01", kUnchanged,
     "event_id: 'e' status: SUPPRESSED node_ip_address { ipv4: 1 } source_type: SYSTEM_ID "
     "requires_sync: true"},
    {"catalogue entry wraps its lists", "orvane.quill.monitoring.EventReadOnlyConfigMsg",
     "30 05 3a 04 08 03 08 05 aa 02 03 0a 01 74 d2 02 01 78", kUnchanged,
     "severity: HIGH node_types { node_type: [QUILL_TOVRIK, QUILL_MANAGER] } tags { tag: 't' }"
     "release_introduced: 'x'"},
    {"event report travels in the collector envelope",
     "orvane.quill.monitoring.CollectorMpUnifiedMsg",
     "0a 14 08 02 1a 10 08 01 1a 0c 08 07 12 08 08 09 12 04 10 01 48 01", kUnchanged,
     "msg1 { msg_type: EVENT_REPORT event_report_msg { sequence_number: 1"
     "  monitoring_event_feature_report { feature_id: 7"
     "    monitoring_event_type_status { event_type_id: 9"
     "      monitoring_event_instance_status { status: true service_type: INFRA } } } } }"},
    {"status report names the verticals of the aggregation service",
     "orvane.quill.monitoring.MonitoringStatusSourceMsg", "08 03 22 08 08 01 18 09 22 02 10 04",
     kUnchanged,
     "msg_type: STATUS_REPORT status_report_msg { sequence_number: 1"
     "  heartbeat_vertical_type: SIMPLE_L2_VERTICAL"
     "  monitoring_status_vertical_report { vertical_type: AGGSVC_ROUTING } }"},
    {"collection frequency is zigzag encoded",
     "orvane.quill.monitoring.MonitoringStatusProviderMsg", "08 03 1a 03 10 80 01", kUnchanged,
     "msg_type: POLL_CFG_MSG data_coll_cfg { collection_frequency: 64 }"},
    {"SNMP receiver is not numbered like the stored one",
     "orvane.quill.monitoring.SnmpReceiverConfigMsg", "12 01 74 1a 03 10 a2 01 22 03 1a 01 75",
     kUnchanged,
     "type: 't' snmpv2_receiver_config_msg { port: 162 } snmpv3_receiver_config_msg { user: 'u' }"},
    {"health check results count from one", "orvane.quill.healthcheck.HealthCheckMpUnifiedMsg",
     "0a 10 12 02 08 02 1a 0a 0a 08 10 03 22 04 08 05 10 07", kUnchanged,
     "msg1 { status { status: SUCCESS }"
     "       vlan_mtu { entry { result_type: INVALID untrunk_vlan { min_vid: 5 max_vid: 7 } } } }"},
    {"threat gives its entity before its type", "orvane.quill.daemon.AgentStatusReportMsg",
     "12 04 08 03 10 02 1a 08 08 03 12 04 08 03 10 01", kUnchanged,
     "agent_status { type: QUILL_CAIRNDB status: DOWN }"
     "threat_state { state: TN_STATE_CAUTION"
     "  threat { entity_type: THREAT_ENTITY_MODULE threat_type: THREAT_OVSDB_DISCONNETED } }"},
    {"metric keys nest and their statistics keep their gaps",
     "orvane.quill.metrics.MetricsReportMsg",
     "0a 15 0a 01 61 1a 10 12 0e 81 01 00 00 00 00 00 00 f0 3f f8 01 ac 02", kUnchanged,
     "root { name: 'a' subkey { value { value_rate: 1 sample_num: 300 } } }"},
};
QUILL_WIRE_CASES(Monitoring, kCases);

TEST(MonitoringRecords, StoreOptionsReadBackMergedAndInOrder) {
  const auto& alarm =
      monitoring::AlarmConfigMsg::descriptor()->options().GetExtension(store_options);
  // ElementsAre compares order as well as content, so moving a tag in the schema fails here even
  // if the set of tags stays the same.
  EXPECT_THAT(alarm.store_tag(),
              ElementsAre("search_monitoring", "vezove_monitoring", "monitoring"));
  // Asks for presence, because the getter would give a default value for a flag that was never
  // set.
  EXPECT_FALSE(alarm.has_store_flag());

  const auto& context =
      monitoring::AlarmContextMsg::descriptor()->options().GetExtension(store_options);
  EXPECT_THAT(context.store_tag(), ElementsAre("search_monitoring"));

  const auto& event =
      monitoring::EventConfigMsg::descriptor()->options().GetExtension(store_options);
  EXPECT_THAT(event.store_tag(), ElementsAre("search_monitoring", "ccp", "monitoring"));
  // The flag is compared by number, which is what the stored option holds, so renaming the enum
  // value does not matter but renumbering it does.
  EXPECT_EQ(static_cast<int>(event.store_flag()), 1);

  // GetExtension would give an empty default message here and hide whether the option was written
  // at all, so HasExtension is used.
  EXPECT_FALSE(
      monitoring::EventReadOnlyConfigMsg::descriptor()->options().HasExtension(store_options));
}

TEST(MonitoringRecords, SnapshotsSkipAllButTheEventSettings) {
  // These three must carry the option themselves; a record added to the schema is not covered
  // until it is listed here.
  for (const auto* record :
       {monitoring::AlarmConfigMsg::descriptor(), monitoring::AlarmContextMsg::descriptor(),
        monitoring::EventReadOnlyConfigMsg::descriptor()}) {
    EXPECT_TRUE(record->options().GetExtension(managedResourceOptionsMsg).skip_snapshot())
        << record->name();
  }
  // The whole option has to be absent here, which is stricter than skip_snapshot being false.
  EXPECT_FALSE(
      monitoring::EventConfigMsg::descriptor()->options().HasExtension(managedResourceOptionsMsg));
}

}  // namespace
}  // namespace quill::test
