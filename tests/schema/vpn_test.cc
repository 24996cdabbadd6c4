/*
 * Pins the bytes of the VPN, certificate, container network and sample messages. Each row goes
 * through the shared Wire test, which knows the types only by name and so needs their schemas
 * linked in.
 */
#include "schema/wire_harness.h"

namespace quill::test {
namespace {

// Parsing accepts a repeated enum both packed and unpacked, but writing uses the schema's form.
// The packed run 12 03 02 09 03 therefore comes back as 10 02 10 03, and the unlisted 9 follows at
// the end as 10 09. Longer numbers are varints: 90 1c is 16 + 28 * 128 = 3600.
const WireCase kCases[] = {
    {"IKE profile lists are unpacked and group 14 travels as 3",
     "orvane.quill.vpn.ipsec.IpsecIkeProfileMsg", "10 02 10 03 20 02 28 03 30 90 1c", kUnchanged,
     "hmac_algorithm: [MAC_HMAC_SHA256, MAC_HMAC_SHA384] ike_version: IKE_V2 "
     "pfs_group: DH_GROUP_14 sa_expiry_time: 3600"},
    {"unlisted enum number in a packed run is kept as unknown",
     "orvane.quill.vpn.ipsec.IpsecIkeProfileMsg", "12 03 02 09 03 20 02", "10 02 10 03 20 02 10 09",
     "hmac_algorithm: [MAC_HMAC_SHA256, MAC_HMAC_SHA384] ike_version: IKE_V2"},
    {"session policy holds the address record of the management plane",
     "orvane.quill.vpn.ipsec.IpsecVpnSessionMsg",
     "10 01 30 02 3a 0a 12 02 08 06 22 02 4a 00 28 03 40 d0 0a 48 04", kUnchanged,
     "enabled: true type: POLICY_BASED_SESSION "
     "policy { protocol { ip_protocol: 6 } peer { ip_range {} } action: VPN_ACTION_PROTECT } "
     "tcp_mss_value: 1360 tcp_mss_direction: TCP_MSS_ADJUST_BOTH"},
    {"trust check of a client certificate", "orvane.quill.certificate.CheckTrustedRequestMsg",
     "0a 03 61 62 63 10 01 18 01", kUnchanged,
     "pem_encoded: 'abc' cert_type: CLIENT crl_check: true"},
    {"trusted is one and not zero", "orvane.quill.certificate.CheckTrustedResponseMsg", "08 01",
     kUnchanged, "status: OK"},
    {"container gateway has a prefix length",
     "orvane.quill.smartnic.GetContainerNetworkResponseMsg",
     "0a 02 08 02 12 04 08 01 18 18 1a 02 08 03 22 01 76", kUnchanged,
     "ip_address { ipv4: 2 } gateway { ipv4: 1 prefix_length: 24 } mac_address { mac: 3 } "
     "vif_id: 'v'"},
    {"third sample message is field five", "orvane.quill.customer.TestMpUnifiedMsg",
     "1a 01 61 2a 03 0a 01 62", kUnchanged, "object_type: 'a' msg3 { content: 'b' }"},
};
QUILL_WIRE_CASES(Vpn, kCases);

}  // namespace
}  // namespace quill::test
