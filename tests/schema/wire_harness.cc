/*
 * Runs one wire format row as a test: bytes are parsed into a type found by name, then checked as
 * bytes and as text. The tables in other files supply the rows.
 */
#include "schema/wire_harness.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include <algorithm>
#include <cctype>

#include "support/descriptors.h"
#include "support/hex.h"

namespace quill::test {

namespace pb = google::protobuf;

// GoogleTest allows no blanks or punctuation in test names, so each becomes an underscore.
std::string Wire::Name(const testing::TestParamInfo<WireCase>& info) {
  std::string name = info.param.why;
  std::replace_if(
      name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
  return name;
}

TEST_P(Wire, Holds) {
  const WireCase& row = GetParam();
  const pb::Descriptor* type =
      pb::DescriptorPool::generated_pool()->FindMessageTypeByName(row.type);
  ASSERT_NE(type, nullptr);

  const auto parsed = NewMessage(type);
  const bool accepted = parsed->ParseFromString(FromHex(row.input));
  // The markers are compared by address, which works because an inline constant is one object in
  // all files. Rows must use the constants themselves, not equal text.
  ASSERT_EQ(accepted, row.output != kRejected);
  if (!accepted) return;

  const char* output = row.output == kUnchanged ? row.input : row.output;
  EXPECT_EQ(ToHex(parsed->SerializeAsString()), ToHex(FromHex(output)));

  const auto expected = NewMessage(type);
  ASSERT_TRUE(pb::TextFormat::ParseFromString(row.fields, expected.get()));
  // Unknown fields were covered by the bytes above. DebugString would print them, but the row's
  // text names only known fields.
  parsed->DiscardUnknownFields();
  EXPECT_EQ(parsed->DebugString(), expected->DebugString());
}

}  // namespace quill::test
