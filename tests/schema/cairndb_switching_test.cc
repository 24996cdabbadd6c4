/*
 * Pins the wire form of switching records: switches, ports, attachments, transport nodes, VTEP
 * groups and flow export settings. Several rows guard numbers that differ from those of a
 * similarly named enum or field elsewhere, where sharing one definition would change the meaning
 * of stored bytes. Two further tests cover what bytes cannot show: a default declared in the
 * schema, and the options on a key field.
 */
#include "orvane/quill/cairndb/cairndb_schema_l2.pb.h"
#include "schema/wire_harness.h"

namespace quill::test {
namespace {

namespace db = orvane::quill::cairndb;

// The port's 08 00 has to survive, since an explicit false differs from an absent field. In the
// same case ac 02 is 300 and 80 08 is 8 * 128 = 1024. Three attachment kinds come back together,
// whereas a oneof would keep just the last. Forwarding mode 2 is IPV6_ONLY here but IPV4_AND_IPV6
// in GlobalConfigMsg, so the two enums cannot be merged.
const WireCase kCases[] = {
    {"switch down to a route of its DHCP service", "orvane.quill.cairndb.LogSwitchConfigMsg",
     "20 03 68 03 82 01 01 73 d2 01 0e 2a 0c 1a 0a 12 08 0a 06 0a 01 61 12 01 62", kUnchanged,
     "transport_binding: TRANSPORT_BINDING_GENEVE type: SERVICE_PLANE switch_name: 's' "
     "ddhcp_config { static_binding { options { option_121 { "
     "route { subnet: 'a' next_hop: 'b' } } } } }"},
    {"port down to its MAC limit", "orvane.quill.cairndb.LogSwitchPortConfigMsg",
     "52 12 08 00 12 0e 08 01 10 ac 02 18 01 22 05 08 80 08 10 02", kUnchanged,
     "mac_management { mac_change_allowed: false mac_learning { unicast_flooding_allowed: true "
     "aging_time: 300 enabled: true mac_limit { limit: 1024 policy: DROP } } }"},
    {"ignored bindings stay apart from address bindings",
     "orvane.quill.cairndb.LogSwitchPortConfigMsg", "5a 02 08 01 6a 02 08 02", kUnchanged,
     "address_binding { vlan: 1 } ignore_binding { vlan: 2 }"},
    {"attachment kinds do not exclude each other",
     "orvane.quill.cairndb.LogSwitchPortAttachmentMsg", "0a 02 10 03 1a 04 18 05 18 07 2a 02 10 02",
     kUnchanged,
     "vif_attachment { type: CHILD } link_attachment { vtep_group_id: [5, 7] } "
     "service_attachment { type: MDPROXY }"},
    {"forwarding mode is numbered unlike the common enum",
     "orvane.quill.cairndb.TransportNodeConfigMsg", "1a 02 40 02 28 02 38 01", kUnchanged,
     "transport_switch { forwarding_mode: IPV6_ONLY } type: EDGE_NODE revision: 1"},
    {"VTEP group has a numeric key and its own HA modes", "orvane.quill.cairndb.VtepGroupMsg",
     "08 07 1a 08 12 02 10 09 48 0c 50 03 20 01 28 01", kUnchanged,
     "id: 7 vtep { vtep_label { label: 9 } node_type: BM_CONTROLLER_NODE "
     "mtep_capability: MTEP_LOW_PRIO } type: GATEWAY ha_mode: ACTIVE_STANDBY"},
    {"one probability is an integer and the other a double",
     "orvane.quill.cairndb.IpfixConfigurationMsg", "12 02 08 64 1a 09 41 00 00 00 00 00 00 e0 3f",
     kUnchanged,
     "ipfix_switch_config { probability: 100 } ipfix_switch_global_config { probability: 0.5 }"},
    {"binding sources are numbered unlike the core enum", "orvane.quill.cairndb.VifStateMsg",
     "0a 01 76 12 02 08 02", kUnchanged,
     "id: 'v' discovered_binding { address_binding_type: SOURCE_ARP_SNOOPING }"},
};
QUILL_WIRE_CASES(CairnDbSwitching, kCases);

TEST(CairnDbShaper, UnsetQueueDepthIsTheLargestNumber) {
  // The value is 2 to the power of 32, less 1. It comes from a default in the schema, because a
  // plain uint32 would read 0 when unset.
  EXPECT_EQ(db::ShaperConfigMsg().queue_depth(), 4294967295u);
}

TEST(CairnDbSwitchFib, KeyAlsoRefersToTheSwitch) {
  const auto& key = db::LogSwitchFibMsg::descriptor()->FindFieldByName("id")->options();
  EXPECT_TRUE(key.GetExtension(db::record_key));
  // Taking the name from the descriptor ties the reference to a type that exists, which a literal
  // string would not do.
  EXPECT_EQ(key.GetExtension(db::record_reference),
            db::LogSwitchConfigMsg::descriptor()->full_name());
}

}  // namespace
}  // namespace quill::test
