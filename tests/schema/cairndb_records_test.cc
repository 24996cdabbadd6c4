// What holds for all stored records, and for their operation records.

#include <gmock/gmock.h>

#include "orvane/quill/cairndb/cairndb.pb.h"
#include "schema/wire_harness.h"
#include "support/descriptors.h"
#include "support/hex.h"

namespace quill::test {
namespace {

namespace pb = google::protobuf;
namespace db = orvane::quill::cairndb;

// Null if no schema defines the record that `object_type` names.
const pb::Descriptor* RecordType(const pb::EnumValueDescriptor& object_type) {
  // The generated pool knows just the types whose generated code is linked into the binary, and it
  // looks them up by full name, package included.
  return pb::DescriptorPool::generated_pool()->FindMessageTypeByName(
      object_type.options().GetExtension(db::object_record_type));
}

TEST(StoredRecords, HaveOneKeyAPathAndTheObjectTypeThatNamesThem) {
  std::set<const pb::Descriptor*> named;
  for (int i = 0; i < db::ObjectType_descriptor()->value_count(); ++i) {
    const pb::EnumValueDescriptor& object_type = *db::ObjectType_descriptor()->value(i);
    const pb::Descriptor* record = RecordType(object_type);
    if (!record) continue;
    SCOPED_TRACE(record->name());
    named.insert(record);

    // The link is checked in both directions, so two values with different numbers cannot name the
    // same record.
    EXPECT_EQ(record->options().GetExtension(db::record_object_type), object_type.number());
    // MatchesRegex must match the whole string: "local/a/b" passes, while "local", "local/" and
    // "local/a//b" fail.
    EXPECT_THAT(record->options().GetExtension(db::record_path),
                testing::MatchesRegex("(desired_state|runtime_state|local)(/[^/]+)+"));
    int keys = 0;
    for (int j = 0; j < record->field_count(); ++j) {
      // The bool adds 0 or 1, so the sum catches a missing key as well as a second one.
      keys += record->field(j)->options().GetExtension(db::record_key);
    }
    EXPECT_EQ(keys, 1);
  }
  // Values without a defined record are skipped above, so this count is what notices a record that
  // drops out of the lookup.
  EXPECT_EQ(named.size(), 142u);

  for (const pb::Descriptor* type : AllMessageTypes()) {
    // HasExtension tells an unset option from one holding its default. Comparing two bools fails
    // both for a marked type that no value names and for a named type without the mark.
    EXPECT_EQ(type->options().HasExtension(db::record_object_type), named.count(type) == 1)
        << type->full_name();
  }
}

TEST(StoredRecords, ComeBackFromATypedObjectAsTheRightType) {
  db::TypedObjectMsg object;
  // Field 1 holds object type 1. Field 2 holds 11 bytes, which are themselves a record: an id
  // message of 9 bytes whose fixed64 is 7.
  ASSERT_TRUE(object.ParseFromString(FromHex("08 01 12 0b 0a 09 09 07 00 00 00 00 00 00 00")));

  const pb::Descriptor* type =
      RecordType(*db::ObjectType_descriptor()->FindValueByNumber(object.object_type()));
  ASSERT_NE(type, nullptr);
  const auto record = NewMessage(type);
  ASSERT_TRUE(record->ParseFromString(object.object_body()));
  EXPECT_EQ(record->GetTypeName(), "orvane.quill.cairndb.LogSwitchConfigMsg");
  EXPECT_EQ(record->ShortDebugString(), "id { left: 7 }");
}

// The tag ca b8 02 is 40010, which is field 5001 with wire type 2. Output goes by field number, so
// self follows left (field 1) although it came in first. In the second case 08 01 is unknown to
// the inner type, and it still has to come back.
const WireCase kCases[] = {
    {"self is declared first and written last", "orvane.quill.cairndb.UuidOpMsg",
     "ca b8 02 00 0a 00", "0a 00 ca b8 02 00", "self {} left {}"},
    {"the fields of a peer's OpMsg pass through", "orvane.quill.cairndb.IpRangeOpMsg",
     "0a 04 0a 02 08 01", kUnchanged, "start { ipv4 {} }"},
    {"the name rule does not look for Msg", "orvane.quill.cairndb.vnidIOpnfo", "ca b8 02 00",
     kUnchanged, "self {}"},
};
QUILL_WIRE_CASES(OperationRecords, kCases);

}  // namespace
}  // namespace quill::test
