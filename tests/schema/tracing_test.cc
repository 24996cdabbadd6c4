/*
 * Pins the bytes of the packet tracing, live traffic analysis and packet capture messages. The
 * table is only data: the shared Wire test finds each type by its full name, parses the input,
 * compares what it serializes to, and then compares the known fields with the text. No schema
 * header is included here, so the types have to be linked into the program, or the lookup fails
 * the row.
 */
#include "schema/wire_harness.h"

namespace quill::test {
namespace {

// Lengths nest, so a changed field changes every length around it: in the first row, 08 covers two
// empty messages of two bytes each and a four-byte packet field. Output differs from input in two
// ways. Unlisted values and field numbers move to the end, as drop reason 32 (68 20) does behind
// 33 (68 21). Of several members of a oneof only the last survives: sampling fields 2, 4 and 3
// arrive in that order and just 3 is written, while the separate type field keeps FIRST_N. Tags
// grow to two bytes at field 16, from 78 to 80 01.
const WireCase kCases[] = {
    // Packet tracing.
    {"injection request reaches the host", "orvane.quill.hapsel.HapselHostUnifiedMsg",
     "0a 08 0a 00 1a 00 22 02 00 ff 22 02 10 01", kUnchanged,
     R"(msg1 { src_port {} round_id {} packet: '\0\377' } ctrl_headers { sequence_number: 1 })"},
    {"injection status follows the control header", "orvane.quill.hapsel.HapselMpUnifiedMsg",
     "0a 02 12 00 22 00 2a 02 10 05", kUnchanged,
     "msg1 { meta {} } ctrl_headers {} msg5 { request_status: TIMEOUT }"},
    {"observation keeps several kinds at once", "orvane.quill.hapsel.HapselObservationMsg",
     "1a 04 10 64 18 05 2a 00 50 0f 6a 00 70 0e", kUnchanged,
     "delivered { vlan_id: 100 resolution_type: ARP_VM } dropped {} component: DLB "
     "logical_relayed {} component_sub_type: LR_KNI"},
    {"forwarded observation runs into two-byte tags",
     "orvane.quill.hapsel.HapselObservationLogicalForwardedMsg", "78 02 80 01 01 9a 01 00 ca 01 00",
     kUnchanged, "jump_to_rule_id: 2 l2_rule_id: 1 vpn_msg {} original_dst_ip {}"},
    {"IPsec drop reasons skip 32", "orvane.quill.hapsel.HapselObservationLogicalDroppedMsg",
     "08 06 68 20 68 21", "08 06 68 21 68 20",
     "drop_reason: IPSEC ipsec_drop_reason: IPSEC_CRYPTO_SESSION_INV"},

    // Live traffic analysis.
    {"session request reaches the host", "orvane.quill.mordane.MordaneHostUnifiedMsg",
     "0a 15 0a 13 08 01 12 02 08 07 20 1e 42 04 18 02 28 35 4a 03 0a 01 72", kUnchanged,
     "msg1 { request { slot: 1 meta { session_id: 7 } timeout: 30 "
     "fields_filter { transport_protocol: UDP dst_port: 53 } rcf_filter { basic_rules: 'r' } } }"},
    {"count action alone has its direction second", "orvane.quill.mordane.MordaneActionConfigMsg",
     "0a 06 0a 02 08 02 10 01 12 08 08 02 12 04 12 02 08 05", kUnchanged,
     "count_config { param { type: ALL } dir: FORWARD } "
     "trace_config { dir: REVERSE sampling { first_n_sampling { number: 5 } } }"},
    {"last sampling parameter wins whatever the type says",
     "orvane.quill.mordane.MordaneSamplingArgumentMsg", "08 01 12 02 08 05 22 02 08 06 1a 02 08 07",
     "08 01 1a 02 08 07", "sampling_type: FIRST_N packet_number_sampling { rate: 7 }"},
    {"analysis observation has its own numbers and fewer components",
     "orvane.quill.mordane.MordaneObservationMsg", "1a 00 22 02 10 64 68 0f 78 0e 80 01 01",
     "1a 00 22 02 10 64 78 0e 80 01 01 68 0f",
     "meta {} delivered { vlan_id: 100 } component_sub_type: LR_KNI is_galdric: true"},
    {"five payloads push the control header to 8", "orvane.quill.mordane.MordaneMpUnifiedMsg",
     "12 02 10 06 32 03 0a 01 61 3a 01 78 42 02 10 01", kUnchanged,
     "msg2 { status: INVALID_FILTER } msg6 { application_instance: 'a' } object_type: 'x' "
     "ctrl_headers { sequence_number: 1 }"},

    // Packet capture.
    {"capture is started by operation 4", "orvane.quill.packetcapture.PktCapHostUnifiedMsg",
     "0a 14 0a 12 08 04 12 01 73 1a 0b 08 09 42 01 76 4a 00 50 01 60 00", kUnchanged,
     "msg1 { operation { op_type: START session_id: 's' "
     "request { cap_type: PNIC cap_value: 'v' param {} cap_rate: 1 stream_port: 0 } } }"},
    {"capture failure reaches the manager", "orvane.quill.packetcapture.PktCapMpUnifiedMsg",
     "0a 0b 0a 09 0a 01 73 10 04 18 07 28 01 22 00", kUnchanged,
     "msg1 { status_report { session_id: 's' status: ERROR error: MAX_SESSION_NUM_REACHED "
     "need_upload_token: true } } ctrl_headers {}"},
};
// Each row becomes a test of its own, such as Tracing/Wire.Holds/IPsec_drop_reasons_skip_32.
QUILL_WIRE_CASES(Tracing, kCases);

}  // namespace
}  // namespace quill::test
