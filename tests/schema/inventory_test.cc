/*
 * Pins the encoding of inventory and service fabric messages, and the state that an empty Software
 * record reports. The table covers the envelopes and their nested records, and the single test
 * covers a default that the bytes cannot show.
 */
#include "orvane/quill/sfhc/service_fabric_message.pb.h"
#include "schema/wire_harness.h"

namespace quill::test {
namespace {

// In VmEntryMsg the key 7 is not in the enum, so 08 07 is kept as an unknown field and written
// after the value, and the text shows no key. The fabric commands are empty messages: 32 00 has no
// content, yet its presence alone selects rebootHost.
const WireCase kCases[] = {
    {"host change travels in the envelope", "orvane.quill.ida.IdaMpUnifiedMsg",
     "0a 19 08 01 12 15 08 05 10 03 1a 0f 12 05 08 0a 12 01 68 1a 06 40 03 82 01 01 64", kUnchanged,
     "msg1 { message_type: MT_UPDATES inventory_object { object_type: HOST change_type: CT_CREATE"
     "  host { entry { key: HP_NAME value: 'h' } interface { interface_property: 3 dpu_id: 'd' } } "
     "} }"},
    {"each identifier list has its own keys", "orvane.quill.ida.VirtualMachineMsg",
     "0a 14 0a 02 08 01 12 02 08 01 1a 02 08 01 22 02 08 01 2a 02 08 01", kUnchanged,
     "vm_identifier { kvm_entry { key: KIK_UUID } tovrik_entry { key: TVIK_LOCATION_ID }"
     "  hyperv_entry { key: HIK_HOST_LOCAL_ID } cloud_entry { key: CIK_HOST_LOCAL_ID }"
     "  vm_entry { key: VIK_EXTERNAL_ID } }"},
    {"property with an unlisted key keeps its value", "orvane.quill.ida.VmEntryMsg",
     "08 07 12 01 61", "12 01 61 08 07", "value: 'a'"},
    {"file copy and raw payload travel to a host", "orvane.quill.sfhc.SfhcHostUnifiedMsg",
     "0a 0d 08 02 1a 07 1a 05 0a 01 66 18 01 28 00 2a 03 0a 01 72", kUnchanged,
     "msg1 { message_type: MT_FILE_COPY return_same_correlationid: false"
     "       service_fabric_object { fileCopy { file: 'f' make_executable: true } } }"
     "raw_payload { msg: 'r' }"},
    {"commands without fields count by presence", "orvane.quill.sfhc.ServiceFabricObject",
     "32 00 3a 00 5a 00 62 00", kUnchanged,
     "rebootHost {} getCertificate {} getRsaKey {} executeChkConfigOffForServices {}"},
};
QUILL_WIRE_CASES(Inventory, kCases);

TEST(ServiceFabric, UnsetSoftwareStateReadsAsInstalled) {
  // No state is sent here, so a sender that means anything else has to set the field.
  EXPECT_EQ(orvane::quill::sfhc::Software().state(), orvane::quill::sfhc::INSTALLED);
}

}  // namespace
}  // namespace quill::test
