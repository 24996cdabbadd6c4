// The database's records of hosts, profiles, the cloud and node-local state.

#include "orvane/quill/cairndb/cairndb_schema_host.pb.h"
#include "schema/wire_harness.h"

namespace quill::test {
namespace {

namespace db = orvane::quill::cairndb;

// A -1 costs ten bytes as the error_code of the realized configuration, nine ff and 01, but one
// byte as a zigzag collection_frequency. In the runtime status row e9 07 is 1001, a named error,
// while ea 07 is 1002, which falls in a gap: the text shows an empty realization_error, yet the
// bytes are kept. The switch profiles row has unknown fields 2 and 7, so they go behind 4 and 8.
// The profile row says DFW_DNS and still keeps two other bodies, so a reader must go by
// profile_type and not by which body is present.
const WireCase kCases[] = {
    {"host configuration down to a link aggregation group", "orvane.quill.cairndb.HostConfigMsg",
     "12 0d 12 06 0a 04 0a 02 38 02 68 01 a0 01 02 22 06 0a 04 82 01 01 61 2a 00 50 02", kUnchanged,
     "host_switch { host_switch_profiles { uplink_profile { lag { timout_type: FAST } } } "
     "              mode: STANDARD ecmp_mode: L4ECMP } "
     "tovrik_if_migration { to_lswitch { uplink_teaming_name: 'a' } } "
     "transport_node {} type: EDGE_NODE"},
    {"realized host configuration has numbers of its own",
     "orvane.quill.cairndb.RealizedHostConfigMsg", "22 00 38 ff ff ff ff ff ff ff ff ff 01",
     kUnchanged, "transport_node {} error_code: -1"},
    {"switch profiles skip fields 2 and 7", "orvane.quill.cairndb.HostSwitchProfilesMsg",
     "12 00 22 0f 0a 0d 08 09 12 09 09 00 00 00 00 00 00 f0 3f 3a 00 42 00",
     "22 0f 0a 0d 08 09 12 09 09 00 00 00 00 00 00 f0 3f 42 00 12 00 3a 00",
     "kessim_profile { infra_traffic_resource { key: PELLWIN allocation { limit: 1 } } } "
     "high_performance_profile {}"},
    {"profile keeps bodies that do not match its type", "orvane.quill.cairndb.ProfileMsg",
     "10 07 5a 07 0a 05 08 01 10 ac 02 62 0c 8a 01 09 12 07 08 02 10 50 10 bb 03 7a 02 38 01",
     kUnchanged,
     "profile_type: DFW_DNS dfw_dns_profile { ttl_msg { ttl_type: DFW_DNS_USE_TTL ttl: 300 } } "
     "tandrel_host_config { appid_port_map { port_map { type: PROTOCOL_TCP port: [80, 443] } } } "
     "system_health_profile { default: true }"},
    {"gateway holds the interfaces of the inventory",
     "orvane.quill.cairndb.PublicCloudGatewayConfigMsg",
     "0a 01 67 12 0c 1a 02 08 01 32 06 0a 01 6b 12 01 76", kUnchanged,
     "pcg_id: 'g' interface { mac { mac: 1 } tag { key: 'k' value: 'v' } }"},
    {"traffic group policy writes its key last",
     "orvane.quill.cairndb.GatewayTrafficGroupPolicyMsg", "3a 00 20 01 2a 05 22 03 12 01 61",
     "20 01 2a 05 22 03 12 01 61 3a 00",
     "id {} traffic_group_mode: TRAFFIC_GROUP_STATIC_SINGLE_NODE "
     "edge_prefix_association { traffic_group_prefix_list { network_address: 'a' } }"},
    {"upgrade response holds several replies", "orvane.quill.cairndb.UpgradeResponseMsg",
     "4a 08 0a 02 08 04 12 02 20 04 5a 02 0a 00", kUnchanged,
     "upgrade_task_history { header { state: CMD_BUSY } task_info { task_state: TASK_FAILURE } } "
     "finish_upgrade { header {} }"},
    {"service path down to an end point", "orvane.quill.cairndb.SiServicePathMsg",
     "22 07 2a 05 0a 03 12 01 76", kUnchanged, "forward_path { hop { end_point { vif: 'v' } } }"},
    {"collection frequency is zigzag encoded",
     "orvane.quill.cairndb.UserDefinedFeatureStackCollectionConfigurationMsg",
     "1a 06 08 06 12 02 10 01", kUnchanged,
     "client_type { client_type: CLIENT_TYPE_BREVIN_MP_MPA "
     "              data_type { collection_frequency: -1 } }"},
    {"error codes come in blocks with gaps between", "orvane.quill.cairndb.RuntimeStatusMsg",
     "08 14 12 03 08 e9 07 12 03 08 ea 07", kUnchanged,
     "component_id: COMPONENT_ID_GEO realization_error { error_id: NTP_SERVICE_NOT_CONFIGURED } "
     "realization_error {}"},
    {"plugin report has a composite key and a float for its time",
     "orvane.quill.cairndb.ShaPluginDataReportMsg", "0a 02 12 00 1d 00 00 c0 3f", kUnchanged,
     "id { plugin_id {} } timestamp: 1.5"},
};
// These rows need only type names and bytes. The tests below use the generated classes, because
// options and defaults do not appear in a message's bytes.
QUILL_WIRE_CASES(CairnDbHost, kCases);

// Options are part of the descriptor, so no message has to be built.
TEST(HostRecords, OptionSetToZeroDiffersFromAnAbsentOne) {
  const auto& options = db::HostConfigMsg::descriptor()->options();
  // Presence is asked first because the value alone proves nothing: an absent number option
  // without a declared default also reads as 0.
  EXPECT_TRUE(options.HasExtension(db::record_option_3));
  EXPECT_EQ(options.GetExtension(db::record_option_3), 0u);
  // The realized record lacks the option altogether, so code that reads only the value could not
  // tell these two records apart.
  EXPECT_FALSE(
      db::RealizedHostConfigMsg::descriptor()->options().HasExtension(db::record_option_3));
}

// The default is the first value listed, not the one numbered 0. STANDARD is 1 on the wire, as 68
// 01 in the first row shows, and is still what an unset mode reads as.
TEST(HostRecords, UnsetSwitchModesReadAsWorkingOnes) {
  const db::HostSwitchMsg host_switch;
  EXPECT_EQ(host_switch.mode(), db::HostSwitchMsg::STANDARD);
  // The first row sets L4ECMP, so that setting has to be written out. A host switch that leaves
  // ecmp_mode unset reads as L3ECMP.
  EXPECT_EQ(host_switch.ecmp_mode(), db::HostSwitchMsg::L3ECMP);
}

}  // namespace
}  // namespace quill::test
