/*
 * Holds the wire layout of the database's firewall, grouping and load balancing records in place.
 * The first table covers rules, groups and features, the second virtual servers, monitors and
 * their rules. Rows pair bytes with the bytes expected on writing and the content as text, and
 * many arrive out of order to show how fields are sorted, kept or dropped. The rule record links
 * the tables, since a load balancer's local rule contains a whole one.
 */
#include "schema/wire_harness.h"

namespace quill::test {
namespace {

// In the second row 21 is a known field, but 1 is not one of its enum's values, so a8 01 01 is
// treated as unknown and moves behind id. Members of a oneof replace one another by arrival and
// not by number: the feature row has field 4 and then field 3, and 3 stays. The first row's
// ether_type, dd 8d 02, is 93 + 13 * 128 + 2 * 16384 = 34525, or 86dd in hex.
const WireCase kSecurityCases[] = {
    {"rule is written in number order, so its key comes late", "orvane.quill.cairndb.RuleMsg",
     "92 01 09 09 01 00 00 00 00 00 00 00  08 07  88 01 dd 8d 02  70 01  b0 01 01  7a 02 28 01",
     "08 07  70 01  7a 02 28 01  88 01 dd 8d 02  92 01 09 09 01 00 00 00 00 00 00 00  b0 01 01",
     "uuid { left: 1 } id: 7 ether_type: ET_IPV6 is_stateful: true lbrule: true "
     "nat { nat_pass: true }"},
    {"component names skip number 1", "orvane.quill.cairndb.RuleMsg", "a8 01 01 08 07",
     "08 07 a8 01 01", "id: 7"},
    {"protocol negation is declared second but numbered 10", "orvane.quill.cairndb.ProtocolSpecMsg",
     "08 06  50 01  22 06 12 04 08 50 10 51", "08 06  22 06 12 04 08 50 10 51  50 01",
     "ip_protocol: 6 not_ip_protocol: true dst_ports { range { start: 80 end: 81 } }"},
    {"access entry leaves number 7 unassigned", "orvane.quill.cairndb.L7AccessEntryMsg",
     "38 01 40 00", "40 00 38 01", "enabled: false"},
    {"flow template keeps its reserved word and its misspelling",
     "orvane.quill.cairndb.IpfixDfwConfigMsg", "10 3c 32 02 10 01 40 01", kUnchanged,
     "active_flow_export_timeout: 60 template { destionation_address: true } apply_all: true"},
    {"group with a nested expression and a zigzag rank", "orvane.quill.cairndb.GroupMsg",
     "12 12 08 01 4a 0e  0a 06 1a 04 08 02 18 01  0a 04 22 02 08 02  28 01 28 03", kUnchanged,
     "expression_list { rank: -1 nested_expression_node { "
     "expression_list { condition_node { "
     "member_type: GROUP_MEMBER_TYPE_VIRTUAL_MACHINE operator: OPERATOR_EQUALS } } "
     "expression_list { conjunction_node { operator: CONJUNCTION_OPERATOR_AND } } } } "
     "group_type: [GROUP_TYPE_IP_ADDRESS, GROUP_TYPE_MAC_ADDRESS]"},
    {"expression node keeps only the last of its nine kinds",
     "orvane.quill.cairndb.ExpressionNodeMsg",
     "08 02 12 01 61  1a 00 22 00 2a 00 32 00 3a 00 42 00 4a 00 52 00 5a 00",
     "08 02 12 01 61  5a 00", "rank: 1 exp_id: 'a' ns_group_member_expression {}"},
    {"feature keeps only the last of its settings", "orvane.quill.cairndb.FeatureMsg",
     "08 07 10 01  22 03 0a 01 61  1a 00", "08 07 10 01  1a 00",
     "feature_type: FEATURE_TLS enabled: true tls_spec {}"},
};
QUILL_WIRE_CASES(CairnDbSecurity, kSecurityCases);

// The monitor row is the opposite of the expression node above: its settings are separate fields,
// so http and https bodies both survive under type TCP. A reader must go by the type. In the
// virtual server row aa 01 is field 21, which is unknown, so it ends up behind field 22. The port
// is text, 34 34 33, and not a number.
const WireCase kLoadBalancingCases[] = {
    {"virtual server has a text port and leaves number 21 unassigned",
     "orvane.quill.cairndb.LbVirtualServerMsg",
     "2a 03 34 34 33  7a 07 12 03 1a 01 6b 20 01  aa 01 00  b2 01 00",
     "2a 03 34 34 33  7a 07 12 03 1a 01 6b 20 01  b2 01 00  aa 01 00",
     "port: '443' container_id {} client_ssl_profile_binding { "
     "default_certificate { private_key: 'k' } client_auth: CLIENT_AUTH_REQUIRED }"},
    {"application rule keeps its misspelt fields", "orvane.quill.cairndb.LbApplicationRuleMsg",
     "1a 09 08 0a 50 01 62 03 0a 01 76  20 02 28 02  32 07 08 0a 5a 03 0a 01 77", kUnchanged,
     "match_condition { match_type: VARIABLE inverse: true "
     "varialbe_config { variable_name: 'v' } } "
     "match_strategy: MATCH_STRATEGY_ANY phase: HTTP_FORWARDING "
     "action { action_type: VARIABLE_ASSIGNMENT variable_assigment { variable_name: 'w' } }"},
    {"settings of two kinds are both kept, whatever the kind", "orvane.quill.cairndb.LbMonitorMsg",
     "18 01  62 05 42 03 32 30 30  6a 0a 40 01 7a 03 32 30 30 80 01 01", kUnchanged,
     "type: TCP http_monitor { response_code: '200' } https_monitor { "
     "cipher: TLS_ECDHE_RSA_WITH_AES_128_GCM_SHA256 response_code: '200' revision: 1 }"},
    {"local rule holds a whole firewall rule", "orvane.quill.cairndb.LbRuleMsg",
     "12 00  22 08 48 0a 7a 04 32 02 20 02", kUnchanged,
     "lbs_id {} rule { action: RA_LB nat { lbspec { lbtype: NAT_LB_L7 } } }"},
    {"generation is keyed by service and number", "orvane.quill.cairndb.LbGenerationMsg",
     "0a 04 0a 00 10 01 10 05", kUnchanged, "id { lbs_id {} gen_id: 1 } timestamp: 5"},
};
// A separate name from the security rows, so a failure tells which table it came from.
QUILL_WIRE_CASES(CairnDbLoadBalancing, kLoadBalancingCases);

}  // namespace
}  // namespace quill::test
