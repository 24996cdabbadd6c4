/*
 * Pins the wire form of routing records: routers, their ports, forwarding entries and router
 * advertisement profiles. Rows of the table pair input bytes with the bytes expected back and the
 * fields they should show. A separate test reads a record's options from its descriptor, with no
 * message involved.
 */
#include "orvane/quill/cairndb/cairndb_schema_l3.pb.h"
#include "schema/wire_harness.h"

namespace quill::test {
namespace {

// Field numbers from 16 up need a two-byte tag: 80 01 is 128, so field 16 as a varint. In the
// third case 92 01 is field 18, which the port does not define, so it is kept as unknown and
// written after fields 19 and 31. In the last, 80 80 80 80 10 is 2 to the power of 32, which a
// 32-bit field would cut to 0.
const WireCase kCases[] = {
    {"router with fields on both sides of the two byte tags",
     "orvane.quill.cairndb.LogRouterConfigMsg",
     "20 09 38 06 80 01 05 aa 01 03 0a 01 6f ca 01 01 74", kUnchanged,
     "type: INTERNAL_VRF tag: CTGW global_router_id: 5 tenant_context { org: 'o' } tgw_id: 't'"},
    {"port with an attachment, a service address and a policy route",
     "orvane.quill.cairndb.LogRouterPortConfigMsg",
     "2a 02 10 10  8a 01 04 10 01 10 02  d2 01 0e 08 01 12 0a 0a 00 12 06 08 02 1a 02 08 07",
     kUnchanged,
     "attachment { link_type: DTGW_UPLINK } service_ip { service_type: [NAT, LB_SERVICE] } "
     "routing_policy { policy_type: PROXIMITY_ROUTING prefixlist_policy_route { prefix_list_id {} "
     "next_hop { next_hop_type: IP_ADDRESS ip_address { ipv4: 7 } } } }"},
    {"port leaves number 18 unassigned", "orvane.quill.cairndb.LogRouterPortConfigMsg",
     "92 01 00 9a 01 00 f8 01 02", "9a 01 00 f8 01 02 92 01 00",
     "ndra_profile_id {} dr_nat_mode: DR_NAT_MODE_PRIVATE_SUBNET"},
    {"forwarding entry still takes a deprecated route type", "orvane.quill.cairndb.FibMsg",
     "1a 02 18 18  22 06 18 01 20 02 28 03  32 02 08 03", kUnchanged,
     "prefix { prefix_length: 24 } "
     "nh { blackhole: true blackhole_action: REJECT route_type: QUILL_STATIC } "
     "route_scope { scope: ROUTE_SCOPE_EXTERNAL }"},
    {"prefix lifetime and retransmit time go beyond 32 bits",
     "orvane.quill.cairndb.NdraProfileConfigMsg", "30 80 80 80 80 10  58 80 80 80 80 10",
     kUnchanged, "prefix_valid_lifetime: 4294967296 retransmit_time: 4294967296"},
};
QUILL_WIRE_CASES(CairnDbRouting, kCases);

TEST(CairnDbRoutingOptions, ExplicitZeroIsPresent) {
  namespace db = orvane::quill::cairndb;
  const auto& options = db::ArpTableConfigMsg::descriptor()->options();
  // A getter returns the default for an unset option, so presence has to be asked for separately
  // to show that the zero was written out.
  EXPECT_TRUE(options.HasExtension(db::record_option_3));
  EXPECT_EQ(options.GetExtension(db::record_option_3), 0u);
}

}  // namespace
}  // namespace quill::test
