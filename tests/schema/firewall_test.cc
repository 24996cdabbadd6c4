/*
 * Pins the firewall records sent to hosts, their counterparts on the management side, and the
 * numbers of the application identifiers. The table checks bytes against fields for rules,
 * protocol matches, spans and identity data. The tests after it read generated constants and
 * default values without parsing, since renumbering or reordering an enum changes behaviour
 * without breaking the build.
 */
#include <utility>

#include "orvane/quill/firewall/application_firewall.pb.h"
#include "orvane/quill/firewall/firewall_lcp.pb.h"
#include "schema/wire_harness.h"

namespace quill::test {
namespace {

namespace fw = orvane::quill::firewall;

// The host rule's dd 8d 02 is 93 + 13 * 128 + 2 * 16384 = 34525, or 0x86dd, the EtherType of IPv6.
// Its uuid is field 18 and so is written after the id, which is field 1. The host rule has nat at
// 15 and oversubscription at 36, while the management rule has them at 16 and 30, so bytes cannot
// be passed from one to the other. The span filter has no value 0, hence 08 00 is kept as unknown
// and moves to the end.
const WireCase kCases[] = {
    {"host rule is written in number order and not as declared", "orvane.quill.firewall.LcpRuleMsg",
     "92 01 09 09 01 00 00 00 00 00 00 00 08 05 48 01 88 01 dd 8d 02 50 01 b0 01 01 7a 02 08 02 "
     "a0 02 02",
     "08 05 48 01 50 01 7a 02 08 02 88 01 dd 8d 02 92 01 09 09 01 00 00 00 00 00 00 00 b0 01 01 "
     "a0 02 02",
     "uuid { left: 1 } id: 5 action: RA_PASS ether_type: ET_IPV6 direction: RD_OUT lbrule: true "
     "nat { option: NAT_EIP_BINDING } oversubscription: OVERSUBSCRIPTION_DROPPED"},
    {"update deletes a container and adds a rule", "orvane.quill.firewall.LcpFirewallUpdateMsg",
     "0a 08 1a 06 a2 06 00 a8 06 01 12 0c 0a 0a 3a 04 1a 02 18 18 5a 02 2a 00", kUnchanged,
     "deleted { container { attributes {} shared_ptr: 1 } } added { rule { "
     "from_address { ip_address { prefix_length: 24 } } applied_to { logical_switch_port {} } } }"},
    {"management rule numbers the same fields differently",
     "orvane.quill.firewall.RuleSectionConfigMsg",
     "2a 10 5a 02 22 00 82 01 02 08 02 88 01 80 10 f0 01 02 30 06", kUnchanged,
     "rule { applied_to { logical_switch_port {} } nat { option: NAT_EIP_BINDING } "
     "ether_type: ET_IPV4 oversubscription: OVERSUBSCRIPTION_DROPPED } component_name: CN_DFW"},
    {"protocol match with negations numbered last", "orvane.quill.firewall.ProtocolSpecMsg",
     "08 06 22 06 12 04 08 14 10 15 40 02 50 01 58 00", kUnchanged,
     "ip_protocol: 6 not_ip_protocol: true not_ether_type: false "
     "dst_ports { range { start: 20 end: 21 } } alg: FTP"},
    {"span filter has no zero", "orvane.quill.firewall.LcpConfigSpanMsg", "08 00 20 01",
     "20 01 08 00", "exclude_all: true"},
    {"application version with an attribute and an identity", "orvane.quill.firewall.AppMsg",
     "0a 0b 08 b9 9e 3d 12 05 0a 03 10 94 4e 12 05 08 02 12 01 73", kUnchanged,
     "l7_protocol_msg { l7protocol: APP_TLS_V12 l7_attribute { key { int_val: CIFS_SMB_VERSION } } "
     "} id_firewall_msg { id_key: USER_SID id_value: 's' }"},
    {"reputation host envelope takes the plain start up record",
     "orvane.quill.firewall.IpReputationHostUnifiedMsg",
     "0a 06 08 80 80 80 80 10 12 06 0a 01 61 1a 01 71", kUnchanged,
     "msg1 { wait_time: 4294967296 } msg2 { application_instance: 'a' }"},
};
QUILL_WIRE_CASES(Firewall, kCases);

// No invalid marker leads these enums, so their first value decides what a sparse rule does.
TEST(FirewallRecords, UnsetEnumsReadAsRealSettings) {
  // Nothing is set on this rule, so the getters return defaults. A rule that arrives without an
  // action therefore reads as a drop, and one without a direction as inbound. Code that needs to
  // know whether a setting was sent must ask for its presence.
  const fw::LcpRuleMsg rule;
  EXPECT_EQ(rule.type(), fw::RT_LAYER2);
  EXPECT_EQ(rule.action(), fw::RA_DROP);
  EXPECT_EQ(rule.direction(), fw::RD_IN);
  EXPECT_EQ(rule.ether_type(), fw::ET_BOTH);
  // No nat message exists in the rule, so the getter returns the default instance and its option
  // reads as the default too.
  EXPECT_EQ(rule.nat().option(), fw::NAT_ROUND_ROBIN);
  EXPECT_EQ(fw::ProtocolSpecMsg().alg(), fw::OracleTNS);
  EXPECT_EQ(fw::LcpConfigSpanMsg().filter(), fw::LcpConfigSpanMsg::DISTRIBUTED_FIREWALL);
  EXPECT_EQ(fw::L7ProtocolMsg().l7protocol(), fw::APP_ALL);
}

// A name dropped from the list, with the rest renumbered, would move the ends of every later run.
TEST(ApplicationIdentifiers, EachHundredStartsAndEndsWherePeersExpect) {
  // The first and last name of each full hundred, in rising order. The position of a pair gives
  // its numbers: the third, APP_INBSNESS to APP_BNET, must be 200 to 299.
  const std::pair<fw::L7Protocol, fw::L7Protocol> kRuns[] = {
      {fw::APP_ALL, fw::APP_HOSTNAME},      {fw::APP_ISOTSAP, fw::APP_SURMEAS},
      {fw::APP_INBSNESS, fw::APP_BNET},     {fw::APP_SLVRPLTR, fw::APP_HIVESTOR},
      {fw::APP_SIP, fw::APP_FILESTBE},      {fw::APP_HOTFILE, fw::APP_PT_VIDEO},
      {fw::APP_PT_FILE, fw::APP_Y8},        {fw::APP_2345COM, fw::APP_AMAZONWS},
      {fw::APP_YIELDMGR, fw::APP_EVIDON},   {fw::APP_BRILIG, fw::APP_CLARIZEN},
      {fw::APP_CONCUR, fw::APP_SRTCP},      {fw::APP_SRTPAUD, fw::APP_CRITTER},
      {fw::APP_YANDEX, fw::APP_GREEGAME},   {fw::APP_GUNGHO, fw::APP_WAZE},
      {fw::APP_STRHOUSE, fw::APP_TRUNK1},   {fw::APP_TRUNK2, fw::APP_SLACK},
      {fw::APP_BLUEJNS, fw::APP_GLOBO},     {fw::APP_GMWCN, fw::APP_RUTEN},
      {fw::APP_RUTRACKE, fw::APP_BESTARAB},
  };
  int start = 0;
  // With 19 pairs the loop covers 0 to 1899, and `start` moves on by 100 after each.
  for (const auto& [first, last] : kRuns) {
    EXPECT_EQ(first, start);
    EXPECT_EQ(last, start + 99);
    start += 100;
  }
  // The numbers from 1900 are checked separately, as the run ends at no full hundred here:
  // APP_BITTOWEB is 1975.
  EXPECT_EQ(fw::APP_ADREDIRE, 1900);
  EXPECT_EQ(fw::APP_BITTOWEB, 1975);
}

TEST(ApplicationIdentifiers, VersionsAreNumberedFromTheirBaseProtocol) {
  // A version adds 1000000 and a multiple of 1000 to the number of its protocol: SSL 3 adds 0
  // thousands and TLS 1.3 adds 4. Moving APP_SSL or APP_CIFS would therefore mean moving their
  // versions as well.
  EXPECT_EQ(fw::APP_SSL_V3, 1000000 + fw::APP_SSL);
  EXPECT_EQ(fw::APP_TLS_V13, 1004000 + fw::APP_SSL);
  EXPECT_EQ(fw::APP_CIFS_SMB_V1, 1001000 + fw::APP_CIFS);
  EXPECT_EQ(fw::APP_CIFS_SMB_V2, 1002000 + fw::APP_CIFS);
  // The marker is 16777215, well above the version numbers, so it collides with none of those
  // checked here.
  EXPECT_EQ(fw::APP_INVALID, 0xffffff);
}

}  // namespace
}  // namespace quill::test
