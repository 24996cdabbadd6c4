/*
 * Pins how intrusion detection records are encoded, what their unset enums read as, and a storage
 * option on one of them. The table covers the encoded messages, the second test calls getters on
 * empty messages, and the last one serialises the options of a descriptor. They fail on schema
 * edits that would still compile, such as a moved field number or a reordered enum.
 */
#include "orvane/quill/context/ids/ids_event.pb.h"
#include "orvane/quill/context/ids/ids_event_data.pb.h"
#include "orvane/quill/intrusion_services/ids_common.pb.h"
#include "schema/wire_harness.h"
#include "support/hex.h"

namespace quill::test {
namespace {

// EventInfo and EventInfoData share field names but not numbers, so the bytes of one must not be
// parsed as the other: tag ba 01 is field 23 and holds metadata in the first, while b8 01 is field
// 23 and holds effective_action in the second. A negative file_size is sign-extended to 64 bits,
// so -1 takes ten bytes. In MuxConfigMsg 18 00 survives because a field that was set is written
// even when it equals its default.
const WireCase kCases[] = {
    {"download request keeps order and duplicates",
     "orvane.quill.intrusion_services.IdsPcapDownloadRequestMessage",
     "0a 01 61 0a 01 62 0a 01 61 12 01 78", kUnchanged, "pcap_id: ['a', 'b', 'a'] file_name: 'x'"},
    {"engine rule update", "orvane.quill.lcp.idps.RuleUpdateMsg", "08 02 12 06 08 05 10 02 18 01",
     kUnchanged,
     "fullsync: TV_TRUE rule_info { rule_id: 5 rule_action: RA_PREVENT rule_op: OP_UPDATE }"},
    {"reported event in its envelope", "orvane.quill.context.ids.IdsMpUnifiedMsg",
     "0a 12 0a 0e 08 07 88 01 09 ba 01 00 c8 01 01 f2 01 00 30 02 1a 01 61", kUnchanged,
     "msg1 { event_info { signature_id: 7 rule_id: 9 metadata {} "
     "effective_action: EFFECTIVE_ACTION_DROP pcap_id {} } "
     "ids_data_source: IDS_DATA_SOURCE_EDGE_IDS } object_type: 'a'"},
    {"stored event numbers the same fields differently", "orvane.quill.context.ids.EventInfoData",
     "10 07 80 01 09 aa 01 00 b8 01 01 e2 01 00", kUnchanged,
     "signature_id: 7 rule_id: 9 metadata {} effective_action: EFFECTIVE_ACTION_DROP pcap_id {}"},
    {"capture has a signed size and binary content", "orvane.quill.context.ids.PcapMsg",
     "10 ff ff ff ff ff ff ff ff ff 01 1a 02 00 ff 20 05", kUnchanged,
     R"(file_size: -1 pcap_file: '\000\377' timestamp: 5)"},
    {"login event uses the address type of its own package",
     "orvane.quill.context.idfw.LoginLogoffEvent",
     "0a 03 12 01 75 18 01 32 09 09 01 00 00 00 00 00 00 00 3a 05 08 04 12 01 61", kUnchanged,
     "user_info { user_name: 'u' } type: USER_LOGIN vm_bios_uuid { left: 1 } "
     "vm_ip { address_type: ADDRESS_TYPE_AF_NETBOIS address: 'a' }"},
    {"mux configuration writes its default when set", "orvane.quill.pimbrel.MuxConfigMsg",
     "0a 05 12 03 0a 01 73 12 07 08 02 2a 03 1a 01 31 18 00 20 02", kUnchanged,
     "sol_info { svm { solution_id: 's' } } vm_info { opr: DELETE solution { order: '1' } } "
     "fullsync: false sol_type: AMS"},
    {"each guest system numbers its driver version its own way", "orvane.quill.context.HealthMsg",
     "08 02 10 e8 07 2a 0e 22 05 42 03 12 01 77 2a 05 4a 03 1a 01 6c", kUnchanged,
     "object_type: VM event_type: VM_CONNECTED virtual_machine { "
     "win_info { gi_info { nw_driver_version: 'w' } } "
     "lin_info { gi_info { nw_driver_version: 'l' } } }"},
};
QUILL_WIRE_CASES(Intrusion, kCases);

// Moving an invalid marker to the front, as most enums have it, would change what peers read.
TEST(IntrusionRecords, UnsetOutcomesReadAsRealOnes) {
  using orvane::quill::context::ids::EventInfo;
  namespace services = orvane::quill::intrusion_services;
  // A getter gives the default when the field is absent, so a receiver has to ask for presence to
  // tell an omitted action from a real alert.
  EXPECT_EQ(EventInfo().effective_action(), EventInfo::EFFECTIVE_ACTION_ALERT);
  EXPECT_EQ(services::IdsPcapDownloadResponseMessage().export_status(),
            services::IDS_PCAP_EXPORT_SUCCESS);
}

// The bytes pin the numbers of the stand-in options schema: option 1039, field 5.
TEST(IntrusionRecords, StoredEventCarriesItsStoreTag) {
  const auto& options = orvane::quill::context::ids::EventInfoData::descriptor()->options();
  // The tag fa 40 is 0x7a + 0x40 * 128 = 8314, which is 1039 * 8 + 2, a length-delimited field.
  // Its length 1e is 30: two bytes for 2a 1c and 28 for the text. Comparing the whole string also
  // shows that no other option is set.
  EXPECT_EQ(options.SerializeAsString(),
            FromHex("fa 40 1e 2a 1c") + "search_security_data_service");
}

}  // namespace
}  // namespace quill::test
