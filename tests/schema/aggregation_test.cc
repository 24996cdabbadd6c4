/*
 * Holds the wire layout of the aggregation service's messages in place, so that moving a field or
 * renumbering an enum value in the schema shows up as a failing row. A row names a message type
 * and gives its bytes in hex, the bytes expected when it is written again, and the same content as
 * text. Single records come first, then the two envelopes that carry such records. Two plain tests
 * use the generated classes for what rows do not cover: the numbering rule of the manager
 * envelope, and the values that unset enums read as.
 */
#include <string>

#include "orvane/quill/agg_service/messaging/agg_rpc_service.pb.h"
#include "schema/wire_harness.h"

namespace quill::test {
namespace {

namespace agg = orvane::quill::agg_service;

// Known fields are written in number order and unknown ones after them, at the end of the message
// that held them. The last row shows this one level down: tag 92 01 is 146, or 18 * 8 + 2, a field
// the record lacks, so it moves behind field 19 while the outer length 0f stays the same. The text
// leaves it out. The two BGP route rows hold the same three values under different numbers: field
// 4 is med in an advertised route and weight in a neighbour's, so mixing up the types would turn a
// med of 20 into a weight.
const WireCase kRecordCases[] = {
    {"route table with an error and a route", "orvane.quill.agg_service.l3.RouteTableMsg",
     "0a 02 72 31 10 07 1a 05 08 03 12 01 61 22 03 12 01 6e", kUnchanged,
     "lrouter_id: 'r1' timestamp: 7 error { code: NOT_FOUND detail: 'a' } route { network: 'n' }"},
    {"BGP neighbour on both sides of field 16", "orvane.quill.agg_service.l3.BgpNeighborMsg",
     "20 64 32 0a 30 01 38 06 80 01 5a b8 01 03", kUnchanged,
     "local_as: 100 bgp_neighbor_msg { gracefull_restart: true bgp_connection_state: ESTABLISHED "
     "hold_time: 90 gr_mode: GR_HELPER_ONLY_MODE }"},
    {"advertised route has its weight last",
     "orvane.quill.agg_service.l3.BgpNeighborAdvertisedRoutesMsg", "2a 06 20 14 30 03 38 0a",
     kUnchanged, "route { med: 20 route_origin: ORIGIN_EXTERNAL weight: 10 }"},
    {"route from a neighbour has its weight fourth",
     "orvane.quill.agg_service.l3.BgpNeighborRoutesMsg", "2a 06 20 0a 28 14 38 03", kUnchanged,
     "route { weight: 10 med: 20 route_origin: ORIGIN_EXTERNAL }"},
    {"edge cluster with a float and a peer", "orvane.quill.agg_service.l3.EdgeClusterStatusMsg",
     "0a 07 10 01 35 00 00 c0 3f 12 06 18 04 2a 02 20 02", kUnchanged,
     "self { status: UP r_await: 1.5 } peer { status: UNREACHABLE mgmt_bfd { status: DOWN } }"},
    {"OSPF summary and external routes are address records",
     "orvane.quill.agg_service.l3.OspfDatabaseMsg", "22 0c 32 04 32 02 08 01 3a 04 32 02 08 02",
     kUnchanged,
     "ospf_database { nssa_ext_link_state { route { ipv4: 1 } } "
     "asbr_summary_link_state { summary_address { ipv4: 2 } } }"},
    {"MAC table of a logical switch", "orvane.quill.agg_service.l2.MacTableMsg",
     "12 01 73 22 06 0a 01 61 20 ac 02", kUnchanged,
     "lswitch_id: 's' mac_entry { mac_addr: 'a' vtep_group_id: 300 }"},
    {"READY is 7 for a load balancer and 1 for its instances",
     "orvane.quill.agg_service.LbServiceStatusMsg", "20 07 32 04 1a 02 18 03 5a 04 08 01 10 02",
     kUnchanged,
     "lbs_status: READY pool { member { status: GRACEFUL_DISABLED } } "
     "lb_status_detail { instance_status: READY count: 2 }"},
    {"DHCP error record and error counter are apart",
     "orvane.quill.agg_service.DhcpServerStatisticsMsg", "1a 02 08 01 60 05 6a 02 10 40",
     kUnchanged, "error { code: TRANSIENT_ERROR } errors: 5 pool_usage { pool_size: 64 }"},
    {"DNS statistics put the error before the timestamp",
     "orvane.quill.agg_service.DnsForwarderStatisticsMsg", "12 00 18 01 52 00 5a 03 0a 01 64",
     kUnchanged,
     "error {} timestamp: 1 default_forwarder_statistic {} "
     "conditional_forwarder_statistic { domain_name: 'd' }"},
    {"agent and threat state of a node", "orvane.quill.agg_service.agent.TnAgentStatusResponseMsg",
     "1a 06 12 04 08 03 10 01 22 06 22 04 08 03 10 01", kUnchanged,
     "threat_state { threat { entity_type: THREAT_ENTITY_MODULE "
     "threat_type: THREAT_OVSDB_DISCONNETED } } "
     "agent_state { agent_status { type: QUILL_CAIRNDB status: UP } }"},
    {"statistics reply down to a counter with errors at each level",
     "orvane.quill.agg_service.messaging.SummationStatsResponseMsg",
     "08 ac 02 12 15 0a 11 22 0d 12 09 11 00 00 00 00 00 00 f8 3f 18 01 28 02 10 03", kUnchanged,
     "seq_num: 300 stats { target_type_stat { target_stat { stat { value: 1.5 } error_code: 1 } "
     "error_code: 2 } error_code: 3 }"},
    {"2 is DEGRADED in a summary and DOWN for a NIC", "orvane.quill.agg_service.PnicBondsMsg",
     "0a 02 08 02 12 08 18 02 22 04 10 02 18 01", kUnchanged,
     "status_summary { rolled_up_status: DEGRADED } "
     "pnic_bonds { type: BOND bond_pnics { status: DOWN type: PNIC } }"},
    {"GENEVE is 3 for a tunnel and 1 for its BFD session",
     "orvane.quill.edge.VezovEdgeStatusReplyMsg", "12 0a 0a 08 30 03 3a 04 08 04 38 01", kUnchanged,
     "tunnels { tunnels { encap: GENEVE bfd_properties { state: UP bfd_encap: GENEVE } } }"},
    {"load average is field 2 of a host and field 3 of a DPU",
     "orvane.quill.agg_service.node.NodeStatusPropertiesMsg",
     "0a 08 15 00 00 c0 3f f0 01 01 22 05 1d 00 00 c0 3f", kUnchanged,
     "overall_status { load_average_one: 1.5 remote_logging_server_configured: true } "
     "dpu_status { load_average_one: 1.5 }"},
    {"L2 VPN session over an IPsec session", "orvane.quill.agg_service.vpn.L2VpnSessionStatusMsg",
     "18 01 22 0e 10 01 1a 0a 1a 04 30 01 40 03 22 02 18 09", kUnchanged,
     "state: L2VPN_SESSION_STATE_UP transport_tunnel { protocol: IPSEC ipsec_vpn_status { "
     "ike_status { ike_method: ROUTE_BASED_SESSION ike_version: IKE_FLEX } "
     "traffic_counters { packets_in: 9 } } }"},
    {"status update has its own error record and no field 18",
     "orvane.quill.agg_service.status.GenericRuntimeStatusUpdateMsg",
     "1a 0f 10 03 1a 03 12 01 70 92 01 00 9a 01 02 10 02",
     "1a 0f 10 03 1a 03 12 01 70 9a 01 02 10 02 92 01 00",
     "entity_update { operation_status: STATUS_RED failed_reason { parameter: 'p' } "
     "gre_tunnel_status_msg { gre_tunnel_status: DOWN } }"},
};
// The macro is given the array itself, so a new row above needs no change here.
QUILL_WIRE_CASES(AggregationRecords, kRecordCases);

// Full schema names with dots, not C++ names, because a row gives its type as text.
constexpr char kToHost[] = "orvane.quill.agg_service.messaging.AggSvcHostUnifiedMsg";
constexpr char kToManager[] = "orvane.quill.agg_service.messaging.AggSvcMpUnifiedMsg";

// Payload numbers follow the names only towards the manager. In the host envelope 6 and 7 belong
// to object_type and application_name, so msg6 has tag 4a, which is field 9. Tags take one byte up
// to field 15 and two from 16 on: c2 07 is 66 + 7 * 128 = 962, or 120 * 8 + 2, so msg120. The
// headers row arrives from 96 down to 91 and is written from 91 up. In the row after it, 14, 15
// and 121 are unknown, so they keep their order of arrival behind msg120.
const WireCase kEnvelopeCases[] = {
    {"host envelope has msg6 as field 9", kToHost,
     "0a 04 08 02 10 01 22 05 0a 03 52 01 61 32 01 6f 3a 01 61 4a 03 0a 01 74", kUnchanged,
     "msg1 { seq_num: 2 last_ack: 1 } msg4 { data_request { target_type: 'a' } } "
     "object_type: 'o' application_name: 'a' msg6 { target_type: 't' }"},
    {"last one byte tag then the first and last two byte tags", kToManager,
     "6a 04 12 02 20 01 82 01 04 12 02 08 01 c2 07 03 0a 01 72", kUnchanged,
     "msg13 { bfd_status_count { num_bfd_up: 1 } } msg16 { vtep_ips { ipv4: 1 } } "
     "msg120 { resource_id: 'r' }"},
    {"headers stand between the payloads", kToManager,
     "82 06 00 fa 05 02 10 07 f2 05 01 61 ea 05 01 6f e2 05 00 da 05 02 18 02",
     "da 05 02 18 02 e2 05 00 ea 05 01 6f f2 05 01 61 fa 05 02 10 07 82 06 00",
     "msg91 { status: DEGRADED } msg92 {} object_type: 'o' application_name: 'a' "
     "ctrl_headers { sequence_number: 7 } msg96 {}"},
    {"numbers 14 and 15 and 121 are not fields", kToManager, "72 00 7a 00 ca 07 00 c2 07 00",
     "c2 07 00 72 00 7a 00 ca 07 00", "msg120 {}"},
    {"the two port lists of one name are different records", kToManager,
     "3a 04 0a 02 10 02 da 01 04 1a 02 18 00", kUnchanged,
     "msg7 { port_status { link_status: UP } } msg27 { port_status { state: UP } }"},
    {"software and metadata proxy status", kToManager, "a2 01 03 08 ac 02 ba 02 02 20 03",
     kUnchanged, "msg20 { host_software_status: 300 } msg39 { status: NODATA }"},
};
QUILL_WIRE_CASES(AggregationEnvelopes, kEnvelopeCases);

// Walks the numbers rather than the fields, so a payload that was removed or renumbered is noticed
// as a gap. Of the 120 numbers, 115 are compared. That 14 and 15 stay unassigned is not checked
// here but by an envelope row above.
TEST(AggregationEnvelope, EveryPayloadHasTheNumberInItsName) {
  const auto* type = agg::messaging::AggSvcMpUnifiedMsg::descriptor();
  for (int number = 1; number <= 120; ++number) {
    const bool unused = number == 14 || number == 15;
    // Fields 93 to 95 are object_type, application_name and ctrl_headers, which stand among the
    // payloads but are not named after their numbers.
    const bool header = number >= 93 && number <= 95;
    if (unused || header) continue;
    const auto* field = type->FindFieldByNumber(number);
    // The lookup gives null for a number without a field. ASSERT leaves the test there, before the
    // next line would use the null pointer.
    ASSERT_NE(field, nullptr) << number;
    EXPECT_EQ(field->name(), "msg" + std::to_string(number));
  }
}

// Peers read these the same way, so putting an "invalid" value first would break the contract.
TEST(AggregationRecords, SomeUnsetEnumsReadAsRealValues) {
  // Nothing has been set on these temporaries, so the getter returns the enum's default, which is
  // the value listed first in the schema when none is declared. Reordering an enum is therefore
  // enough to change what peers read. The two ha_status enums belong to their own messages, so
  // each is checked separately.
  EXPECT_EQ(agg::l3::LogicalRouterStatusMsg().ha_status(), agg::l3::LogicalRouterStatusMsg::ACTIVE);
  EXPECT_EQ(agg::l3::L2ForwarderStatusMsg().ha_status(), agg::l3::L2ForwarderStatusMsg::ACTIVE);
  EXPECT_EQ(agg::l2::LogicalPortState().state(), agg::l2::LogicalPortState::UP);
  EXPECT_EQ(agg::l2::BridgeClusterStatusMsg().status(), agg::l2::BridgeClusterStatusMsg::UP);

  using EdgeRequest = orvane::quill::edge::VezovEdgeStatusRequestMsg;
  // A request that leaves out its type reads as one for PNIC_BONDS, so a receiver that must tell
  // the two apart has to ask whether the field is present.
  EXPECT_EQ(EdgeRequest().type(), EdgeRequest::PNIC_BONDS);
}

}  // namespace
}  // namespace quill::test
