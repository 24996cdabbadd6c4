/*
 * Pins the wire form of the edge services: DHCP servers and pools, metadata proxy, DNS forwarder
 * and load balancer. The message types appear just as full names in the table, so the cases use no
 * generated class. Many rows sit next to a near twin, such as the DHCPv4 and DHCPv6 pools or the
 * client and server SSL bindings, to show where the numbers part. Others fix misspelt names and
 * settings that do not fit the chosen type.
 */
#include "schema/wire_harness.h"

namespace quill::test {
namespace {

// Bytes 32 00 are dhcp_id in the DHCPv4 pool but na_exclude_range in the DHCPv6 pool, where
// dhcp_id is 12 00. TLS_V1_2 is 3 for the metadata proxy and 5 for the HTTPS monitor. Client
// authentication is field 4 of its binding (20 01), server authentication field 3 (18 01). The
// virtual server does not know field 21 (aa 01), so it is written after 22 and 23. A timeout of
// 300 is the text 33 30 30 for source addresses and the varint ac 02 in the generic kind.
const WireCase kCases[] = {
    {"DHCP server with its options and tenant", "orvane.quill.edge_services.LogicalDhcpServerMsg",
     "22 04 08 01 18 18 "
     "32 11 0a 05 08 06 12 01 61 12 08 0a 06 0a 01 73 12 01 6e "
     "40 01 52 03 20 ac 02 5a 03 0a 01 6f",
     kUnchanged,
     "server_prefix { ipv4: 1 prefix_length: 24 } "
     "options { generic_options { code: 6 values: 'a' } "
     "          option_121 { routes { subnet: 's' next_hop: 'n' } } } "
     "pool_monitoring_enabled: true v6_options { information_refresh_time: 300 } "
     "tenant_context { org: 'o' }"},
    {"DHCPv4 pool names its server last", "orvane.quill.edge_services.DhcpIpPoolMsg",
     "12 08 0a 02 08 01 12 02 08 09 20 50 32 00", kUnchanged,
     "range { start { ipv4: 1 } end { ipv4: 9 } } warning_threshold: 80 dhcp_id {}"},
    {"DHCPv6 pool names its server second", "orvane.quill.edge_services.Dhcpv6IpPoolMsg",
     "12 00 32 00 40 3c", kUnchanged, "dhcp_id {} na_exclude_range {} na_lease_time: 60"},
    {"metadata proxy has TLS version numbers of its own",
     "orvane.quill.edge_services.LogicalMdProxyServerMsg", "2a 01 73 50 50 98 01 01 98 01 03",
     kUnchanged, "secret: 's' redirect_port: 80 crypto_protocol: [TLS_V1, TLS_V1_2]"},
    {"DNS forwarder with both kinds of zone", "orvane.quill.edge_services.DnsForwarderMsg",
     "30 02 3a 04 12 02 08 08 42 03 0a 01 61 78 01", kUnchanged,
     "log_level: LB_LOG_LEVEL_DEBUG default_zone { upstream_servers { ipv4: 8 } } "
     "conditional_zones { domain_names: 'a' } is_standby_site: true"},
    {"largest load balancer size is numbered last", "orvane.quill.edge_services.LbServiceMsg",
     "32 00 3a 02 08 02 40 06", kUnchanged,
     "virtual_server_id {} applied_to { type: CONTAINER } size: XLARGE"},
    {"client and server SSL bindings are numbered differently",
     "orvane.quill.edge_services.LbVirtualServerMsg",
     "2a 02 38 30 30 01 7a 07 12 03 1a 01 6b 20 01 82 01 02 18 01", kUnchanged,
     "port: '80' ip_protocol: TCP "
     "client_ssl_profile_binding { default_certificate { private_key: 'k' } "
     "                             client_auth: CLIENT_AUTH_REQUIRED } "
     "server_ssl_profile_binding { server_auth: SERVER_AUTH_REQUIRED }"},
    {"virtual server skips field 21", "orvane.quill.edge_services.LbVirtualServerMsg",
     "a0 01 01 aa 01 00 b2 01 00 ba 01 02 18 02", "a0 01 01 b2 01 00 ba 01 02 18 02 aa 01 00",
     "revision: 1 container_id {} access_list_control { action: DROP }"},
    {"pool with a member and a member group", "orvane.quill.edge_services.LbPoolMsg",
     "18 04 3a 06 1a 02 38 30 30 03 52 02 10 03", kUnchanged,
     "algorithm: IP_HASH member { port: '80' admin_state: GRACEFUL_DISABLED } "
     "member_group { ip_revision_filter: IPV4_IPV6 }"},
    {"persistence timeout is text in one kind and a number in another",
     "orvane.quill.edge_services.LbPersistenceProfileMsg",
     "20 01 2a 05 12 03 33 30 30 3a 03 08 ac 02", kUnchanged,
     "type: SOURCE_IP source_ip_persistence { timeout: '300' } "
     "generic_persistence { timeout: 300 }"},
    {"monitor keeps settings that do not match its type", "orvane.quill.edge_services.LbMonitorMsg",
     "18 01 62 03 42 01 32 6a 07 40 1f 48 05 7a 01 32", kUnchanged,
     "type: TCP http_monitor { response_code: '2' } "
     "https_monitor { cipher: TLS_ECDH_RSA_WITH_AES_256_GCM_SHA384 protocol: TLS_V1_2 "
     "                response_code: '2' }"},
    {"rule whose misspelt fields are contract", "orvane.quill.edge_services.LbApplicationRuleMsg",
     "1a 09 08 0a 50 01 62 03 0a 01 76 20 02 28 04 32 07 08 0a 5a 03 12 01 78", kUnchanged,
     "match_condition { match_type: VARIABLE inverse: true "
     "                  varialbe_config { variable_name: 'v' } } "
     "match_strategy: MATCH_STRATEGY_ANY phase: HTTP_ACCESS "
     "action { action_type: VARIABLE_ASSIGNMENT variable_assigment { variable_value: 'x' } }"},
};
// The monitor case shows that the type selects nothing while parsing: a TCP monitor keeps its HTTP
// and HTTPS settings, so a reader has to look at the type to know which settings apply.
QUILL_WIRE_CASES(EdgeServices, kCases);

}  // namespace
}  // namespace quill::test
