/*
 * Pins the wire format of the health agent's messages and the string keys of its metrics. The
 * first half is a table of encoded messages with the bytes and the text expected of them, handed
 * to QUILL_WIRE_CASES. The second half encodes nothing and reads the compiled enum descriptor: one
 * test compares picked values with their key_name option, the other walks the whole enum for
 * repeated keys. The two halves meet in the numbers, since a metric travels as its enum number and
 * the descriptor leads from there to the key.
 */
#include <set>
#include <string>

#include "orvane/quill/sha/health_metric_key.pb.h"
#include "schema/wire_harness.h"

namespace quill::test {
namespace {

namespace sha = orvane::quill::sha;

// Where the second byte string differs from the first, parsing changed something. In the
// sub-metric case fields 3, 5, 6 and 7 share a oneof with field 4, so the later 22 04 drops them,
// while status, error_msg and metric_key (e9 07 = 0x69 + 7 * 128 = 1001) stay. Field 3 is singular
// in ShaServerMsg, so two records of 2 bytes merge into one of 4, but it is repeated in
// ShaServerV2Msg. In 20 01 20 02 the 1 is no listed metrics type, so it becomes an unknown field
// and is written last.
const WireCase kCases[] = {
    {"report reaches the manager", "orvane.quill.sha.ShaReportMpUnifiedMsg",
     "0a 08 12 06 08 05 32 02 08 01 22 02 10 01", kUnchanged,
     "msg1 { status { type: COMPUTE compute_status { status: HEALTHY } } } "
     "ctrl_headers { sequence_number: 1 }"},
    {"entry keeps records of other kinds than its own", "orvane.quill.sha.ShaStatusMsg",
     "08 01 32 02 08 02 5a 02 08 02 72 00", kUnchanged,
     "type: TIDE_RAIL compute_status { status: DEGRADE } "
     "ms_stack_status { dedicated_stack_status: UNHEALTHY } config_request {}"},
    {"agents are down at 2 and degraded at 3", "orvane.quill.sha.TnAgentStateMsg",
     "08 03 10 02 22 04 08 13 10 02 30 01", kUnchanged,
     "total_status: DEGRADED up_count: 2 agent_status { type: QUILL_CT status: DOWN } "
     "degraded_count: 1"},
    {"configuration and raw payload reach the host", "orvane.quill.sha.ShaReportHostUnifiedMsg",
     "0a 0e 0a 0c 08 04 10 01 32 06 10 01 22 02 28 01 2a 03 0a 01 72", kUnchanged,
     "msg1 { config { config_type: PROFILE action: UPDATE profile { "
     "profile_type: PROFILE_TYPE_SYSTEM_HEALTH system_health_profile { default: true } } } } "
     "raw_payload { msg: 'r' }"},

    // The oneofs.
    {"last value of a metric wins and its other fields stay", "orvane.quill.sha.HealthSubMetricMsg",
     "10 01 1a 02 08 01 2a 00 32 01 73 3a 00 22 04 0a 02 10 05 42 00 50 e9 07",
     "10 01 22 04 0a 02 10 05 42 00 50 e9 07",
     "status: HEALTH_STATUS_UP gauge { value { int_value: 5 } } error_msg {} "
     "metric_key: EDGE_CLUSTER_ID"},
    {"double replaces the integer whatever the type says", "orvane.quill.sha.Value",
     "08 01 10 05 19 00 00 00 00 00 00 f8 3f", "08 01 19 00 00 00 00 00 00 f8 3f",
     "type: INTEGER double_value: 1.5"},
    {"collected metric replaces the error", "orvane.quill.sha.ShaMetricCollectResultMsg",
     "0a 01 6d 12 02 08 03 1a 02 08 30", "0a 01 6d 1a 02 08 30",
     "metric_set: 'm' health_metric { service_type: SERVICE_TYPE_HOST_BFD }"},
    {"event stays beside an empty detail", "orvane.quill.sha.ShaClientEventDetailMsg",
     "08 05 12 00", kUnchanged, "reg_event: CHANNEL_DOWN metric_set: ''"},

    // The stream.
    {"client registers for events unpacked", "orvane.quill.sha.ShaClientV2Msg",
     "0a 01 70 18 02 2a 06 08 01 08 0b 10 01 3a 02 08 02", kUnchanged,
     "process_name: 'p' seq: 2 event { reg_event: [CHANNEL_RECOVER, METRIC_COLLECT] "
     "action: REGISTER } version { major: 2 }"},
    {"version 1 merges two notifications", "orvane.quill.sha.ShaServerMsg",
     "1a 02 08 09 1a 02 18 01", "1a 04 08 09 18 01",
     "notify { event: PROFILE_CHANGE timestamp: 1 }"},
    {"version 2 keeps two notifications apart", "orvane.quill.sha.ShaServerV2Msg",
     "1a 02 08 09 1a 04 12 02 08 00", kUnchanged,
     "notify { event: PROFILE_CHANGE } notify { scope { full_sync_needed: false } }"},
    {"agent metrics types skip 1", "orvane.quill.sha.AgentsMetricsMsg", "18 01 18 02 20 01 20 02",
     "18 01 18 02 20 02 20 01",
     "metrics_dest: [DESTINATION_TYPE_LM, DESTINATION_TYPE_TSDB] "
     "metrics_type: METRIC_TYPE_OPSAGENT"},
    {"incomplete metrics record fails the client envelope", "orvane.quill.sha.ShaClientMsg",
     "22 04 42 02 12 00", kRejected},
};
QUILL_WIRE_CASES(HealthAgent, kCases);

TEST(HealthMetricKeys, NamesReadBackThroughTheOption) {
  // The number finds the value, and name and key are then compared with it, so renumbering,
  // renaming or rewording a listed metric fails here.
  const struct {
    int number;
    const char* name;
    const char* key;
  } kKeys[] = {
      {0, "UNKNOWN_KEY", ""},
      {6, "OPSAGENT_CPU_USAGE", "quill-opsagent.cpu_usage"},
      {177, "PLATFORM_LCORE_RANK_16_LCORE_USAGE", "platform.lcore_rank_16_lcore_usage"},
      {1005, "MEMBER_STATUS_TRANSPORT_NODE_TARGET_ID", "member_status.transport_node.target_id"},
      {2012, "PNIC_STATUS_DOWN_PNICS_BOND_PNICS_NAME", "pnic_status.down_pnics.bond_pnics.name"},
      {3045, "UA_SERVICE_MANAGER_DB_TRANSACTION_WRITE_LATENCY",
       "ua_service.manager.db_transaction.write_latency"},
      // Keys that do not follow from their names, and that a tidy-up would break.
      {20, "CFGAGENT_HALLEK_CONNECTION_STATUS", "quill-cfgagent.hallekb_connection_status"},
      {44, "QUILLSHA_CAIRNDBCONNECTION_STATUS", "quill-sha.cairndbconnection-status"},
      {190, "HEAP_ALLOC_FAILURES", "quill-ct.heap_alloc_failures"},
      {2002, "PNIC_ROLL_UP_STATUS", "pnic_status.status"},
      {2130, "INTERFACE_RX_BYTES", "rx_bytes"},
      {3121, "UA_SERVICE_SHA_OMBREL_CONNECTION_STATUS", "ua_service.sha.tsdbconnection_status"},
  };
  // The number under which the key is stored in the options of an enum value. A reader built with
  // another number would not find the key there.
  EXPECT_EQ(sha::kKeyNameFieldNumber, 24121);
  for (const auto& [number, name, key] : kKeys) {
    const auto* value = sha::HealthMetricKey_descriptor()->FindValueByNumber(number);
    // Stops before the null pointer is used if the number is gone from the enum.
    ASSERT_NE(value, nullptr) << name;
    EXPECT_EQ(value->name(), name);
    EXPECT_EQ(value->options().GetExtension(sha::key_name), key);
  }
}

// UNKNOWN_KEY takes the empty name, so a key without the option counts as a duplicate too.
TEST(HealthMetricKeys, EachHasANameOfItsOwn) {
  const auto* keys = sha::HealthMetricKey_descriptor();
  std::set<std::string> seen;
  for (int i = 0; i < keys->value_count(); ++i) {
    const auto* value = keys->value(i);
    // For a key seen before, insert returns false in second, so of two values that share a key the
    // one declared later is named in the failure.
    EXPECT_TRUE(seen.insert(value->options().GetExtension(sha::key_name)).second) << value->name();
  }
}

}  // namespace
}  // namespace quill::test
