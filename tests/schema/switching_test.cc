/*
 * Pins the encoding of the switching and LLDP messages, which records must be complete, and what
 * unset settings and results read as. Most table cases go through one of two envelopes, towards a
 * host or towards the manager. The tests after the table work on message objects instead of bytes:
 * one lists the missing required fields of empty records, the others read the getters of empty
 * messages.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "orvane/quill/switching/host_config.pb.h"
#include "orvane/quill/switching/logical_switch.pb.h"
#include "schema/wire_harness.h"

namespace quill::test {
namespace {

namespace switching = orvane::quill::switching;

// The envelopes live in the messaging package, although what they carry is declared in the
// switching one.
constexpr char kToHost[] = "orvane.quill.messaging.SwitchingHostUnifiedMsg";
constexpr char kToManager[] = "orvane.quill.messaging.SwitchingMpUnifiedMsg";

// A required field that is missing deep inside makes the whole envelope fail: the accepted task
// policy sends date_time as 10 00, the rejected one leaves it out, and zero is not the same as
// absent. Fields that msg17 to msg21 do not know are kept in the bytes though the text shows them
// empty. HostSwitchMsg has no overlay_encap 0, so 80 01 00 is unknown and moves behind ecmp_mode,
// whose 0 is listed. LLDP capabilities 4 and 16 are separate elements; their sum 20 (30 14) is no
// enum value.
const WireCase kCases[] = {
    {"host configuration travels in the envelope", kToHost,
     "22 11 0a 0c 0a 01 61 38 dc 0b 80 01 02 d8 01 02 2a 01 68 6a 01 78", kUnchanged,
     "msg4 { host_switches { switch_id: 'a' mtu: 1500 overlay_encap: GENEVE ecmp_mode: L4ECMP }"
     "       host_id: 'h' }"
     "object_type: 'x'"},
    {"complete task policy is accepted", kToHost,
     "22 12 0a 10 12 0e 22 0c 1a 0a 1a 08 08 03 10 00 18 01 20 01", kUnchanged,
     "msg4 { host_switches { host_switch_profiles { kessim_profile { adaptive_kessim {"
     "  task_policy { key: NFS date_time: 0 frequency: ONCE action: MAX_ALLOCATION } } } } } }"},
    {"task policy without its time fails the whole envelope", kToHost,
     "22 10 0a 0e 12 0c 22 0a 1a 08 1a 06 08 03 18 01 20 01", kRejected},
    {"unlisted number in a required enum counts as missing",
     "orvane.quill.switching.KessimProfileMsg.AdaptiveKessimMsg.EventPolicyMsg",
     "08 00 10 01 18 00", kRejected},
    {"fields of VTEP actions pass through towards a host", kToHost,
     "8a 01 03 0a 01 61 9a 01 02 10 07", kUnchanged, "msg17 {} msg19 {}"},
    {"fields of VTEP actions pass through towards the manager", kToManager,
     "92 01 02 08 01 a2 01 02 10 02 aa 01 04 1a 02 08 05", kUnchanged,
     "msg18 {} msg20 {} msg21 {}"},
    {"object type and control header stand between the payloads", kToManager,
     "7a 02 10 01 6a 01 78 b2 01 03 20 80 08 72 02 18 02 62 03 12 01 63",
     "62 03 12 01 63 6a 01 78 72 02 18 02 7a 02 10 01 b2 01 03 20 80 08",
     "msg12 { transport_node_checksum: 'c' } object_type: 'x' msg14 { result: FAILURE }"
     "ctrl_headers { sequence_number: 1 } msg22 { max_output_size_kb: 1024 }"},
    {"the two kinds of switch entry are numbered differently", kToHost,
     "4a 06 0a 04 10 05 28 03 52 06 12 04 12 02 08 05", kUnchanged,
     "msg9 { logical_switches { revision: 5 operation: ACK } }"
     "msg10 { tz_logical_switches { logical_switches { revision: 5 } } }"},
    {"interface attachment travels in the envelope", kToManager,
     "32 0d 10 01 18 01 22 03 0a 01 76 3a 02 18 09", kUnchanged,
     "msg6 { operation: DETACH_VIF_FROM_PORT type: RESPONSE vif_attachment { vif_uuid: 'v' }"
     "       span_ctx { spanId: 9 } }"},
    {"overlay encapsulation has no zero", "orvane.quill.switching.HostSwitchMsg",
     "80 01 00 d8 01 00", "d8 01 00 80 01 00", "ecmp_mode: ECMP_MODE_INVALID"},
    {"LLDP capabilities are one element each", "orvane.quill.lldp.LldpMpUnifiedMsg",
     "0a 0c 0a 0a 22 08 30 04 30 10 88 01 fe 1f", kUnchanged,
     "msg1 { interface { neighbor { cap: [SYSTEM_CAP_BRIDGE, SYSTEM_CAP_ROUTER] vlan_id: 4094 } } "
     "}"},
    {"combined LLDP capability mask is no value", "orvane.quill.lldp.LldpNeighborMsg",
     "30 14 40 06", "40 06 30 14", "mgmt_addr_type: MGMT_ADDRTYPE_802_MAC"},
};
QUILL_WIRE_CASES(Switching, kCases);

TEST(HostConfig, AdaptiveRecordsRequireAllTheirFields) {
  switching::KessimProfileMsg::AdaptiveKessimMsg adaptive;
  // Each call adds one element with nothing set, so the paths below carry index 0.
  adaptive.add_adaptive_infra_traffic_resources();
  adaptive.add_event_policy();
  adaptive.add_task_policy();

  std::vector<std::string> missing;
  // Lists the path of each required field that is unset, also in nested messages, where a failed
  // parse would only say that something is missing.
  adaptive.FindInitializationErrors(&missing);
  // Three, three and four fields for the three kinds of record. Making one of them optional, or
  // adding a required one, changes the list and fails here.
  EXPECT_THAT(missing,
              testing::UnorderedElementsAre(
                  "adaptive_infra_traffic_resources[0].key",
                  "adaptive_infra_traffic_resources[0].min_res_alloc",
                  "adaptive_infra_traffic_resources[0].max_res_alloc", "event_policy[0].key",
                  "event_policy[0].event_type", "event_policy[0].action", "task_policy[0].key",
                  "task_policy[0].date_time", "task_policy[0].frequency", "task_policy[0].action"));
}

TEST(HostConfig, UnsetSettingsReadTheirDefaults) {
  const switching::HostSwitchMsg host_switch;
  // The default is not the enum's zero: an ecmp_mode sent as 0 reads as ECMP_MODE_INVALID, one
  // that is not sent reads as L3ECMP.
  EXPECT_EQ(host_switch.ecmp_mode(), switching::HostSwitchMsg::L3ECMP);
  EXPECT_EQ(host_switch.overlay_encap(), switching::HostSwitchMsg::VXLAN);
  EXPECT_TRUE(switching::KessimProfileMsg().enabled());
}

TEST(SwitchingResults, UnsetOnesReadAsSuccess) {
  using Migration = switching::RealizedHostSwitchMigrationStateMsg;
  // Absence of a result counts as success, so a sender that reports a failure has to set the field
  // explicitly.
  EXPECT_EQ(Migration().host_switch_migration_state(), Migration::SUCCESS);
  EXPECT_EQ(switching::LogicalSwitchBulkMsg().status(), switching::LogicalSwitchBulkMsg::SUCCESS);
  EXPECT_EQ(switching::HostProfileMsg().result(), switching::HostProfileMsg::SUCCESS);
}

}  // namespace
}  // namespace quill::test
