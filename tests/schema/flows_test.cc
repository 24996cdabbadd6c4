/*
 * Pins the wire form of guest context, flow records, flow metrics and tunnel statistics. The table
 * alone does the work, with bytes, expected output and fields side by side in each row.
 */
#include "schema/wire_harness.h"

namespace quill::test {
namespace {

// TCP is 1 in the flow record (60 01) and not the IP protocol number 6. The port bb 03 is 59 + 3 *
// 128 = 443. The user event does not define field 5 (2a 00), so it moves behind client_ip. Active
// flows reach 4294967295, which a signed 32-bit field would turn negative. Statistics are a
// repeated field and not a map, so two entries with one key both survive.
const WireCase kCases[] = {
    {"guest context nests down to the operating system",
     "orvane.quill.tandrel.TandrelContextInfoMsg", "0a 0c 0a 0a 12 08 12 06 1a 02 08 02 28 01",
     kUnchanged,
     "guest_info { vm_entry { vm_info { vm_event { os_info { os_type: LINUX } event_type: POWER_ON "
     "} } } }"},
    {"user event has no field five", "orvane.quill.tandrel.UserEventMsg", "2a 00 32 02 08 01",
     "32 02 08 01 2a 00", "client_ip { ipv4: 1 }"},
    {"batch of flows uses its own protocol numbers", "orvane.quill.tandrel.FlowRecordTandrelMsg",
     "0a 01 68 12 16 08 01 38 bb 03 60 01 68 02 a2 01 04 08 04 10 02 a8 02 50 e0 02 09 18 05",
     kUnchanged,
     "host_id: 'h' node_type: NT_EDGE "
     "record { rec_type: RECORD_TYPE_ACTIVE dest_port: 443 protocol: PROTOCOL_TCP af: AF_V6"
     "         anomaly_stat { type: ANOMALY_TYPE_TCP_ZERO_WINDOW count: 2 }"
     "         original_source_port: 80 last_rxtx_time: 9 }"},
    {"flow counters use all 32 bits", "orvane.quill.tandrel.FlowMetricsRecordMsg",
     "10 02 38 ff ff ff ff 0f", kUnchanged, "obj_type: OBJECT_TYPE_TN active_flows: 4294967295"},
    {"statistics with equal keys stand side by side", "orvane.quill.lirrak.LirrakStatsReportMsg",
     "12 04 1a 02 08 03 1a 05 08 01 12 01 ff 1a 02 08 01", kUnchanged,
     "ctrl_msg { alert_ctrl { alert: ALERT_DATAPATH_OVERFLOW } }"
     "data_msg { key: STATS_REPORT_TUNNEL_LATENCY value: '\\377' }"
     "data_msg { key: STATS_REPORT_TUNNEL_LATENCY }"},
    {"maximum latency comes before minimum", "orvane.quill.lirrak.EndToEndInfoMsg",
     "12 08 08 02 20 05 28 09 30 01", kUnchanged,
     "entry { direction: FROM_VNIC_PNIC latency_average: 5 latency_max: 9 latency_min: 1 }"},
};
// In the latency entry the maximum is field 5 and the minimum field 6, so swapping them would
// still parse and give wrong figures.
QUILL_WIRE_CASES(Flows, kCases);

}  // namespace
}  // namespace quill::test
