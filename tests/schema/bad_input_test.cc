// Every message type against input that is cut off, damaged or nested too deep.

#include <google/protobuf/unknown_field_set.h>
#include <gtest/gtest.h>

#include <random>

#include "support/descriptors.h"
#include "support/hex.h"

namespace quill::test {
namespace {

namespace pb = google::protobuf;

// Over the whole family this makes a little more than a million inputs.
constexpr int kInputsPerType = 500;
// Counts the levels below the outermost message that are filled. Messages one level further down
// are still created but stay empty, which also ends the descent for types that contain themselves.
constexpr int kFillDepth = 2;

// Declared early because AddValue and Fill call each other.
void Fill(pb::Message& message, std::mt19937_64& random, int depth);

// Sets a singular field, or adds to a repeated one.
void AddValue(pb::Message& message, const pb::FieldDescriptor* field, std::mt19937_64& random,
              int depth) {
  using Field = pb::FieldDescriptor;
  using R = pb::Reflection;
  const R& reflection = *message.GetReflection();
  // Picks the adder or the setter at run time. Both have the same signature for a given C++ type,
  // and the call converts the value to the parameter's type.
  const auto put = [&](auto set, auto add, auto value) {
    (reflection.*(field->is_repeated() ? add : set))(&message, field, value);
  };
  // Numbers of every encoded length.
  const int shift = random() % 64;
  // A shift of 60 leaves at most 15, one byte as a varint, while a shift of 0 can need ten.
  const std::uint64_t number = random() >> shift;
  switch (field->cpp_type()) {
    // Only the low 32 bits survive, so large numbers can turn negative. A negative int32 takes ten
    // bytes on the wire.
    case Field::CPPTYPE_INT32:
      return put(&R::SetInt32, &R::AddInt32, number);
    case Field::CPPTYPE_INT64:
      return put(&R::SetInt64, &R::AddInt64, number);
    case Field::CPPTYPE_UINT32:
      return put(&R::SetUInt32, &R::AddUInt32, number);
    case Field::CPPTYPE_UINT64:
      return put(&R::SetUInt64, &R::AddUInt64, number);
    case Field::CPPTYPE_FLOAT:
      return put(&R::SetFloat, &R::AddFloat, number);
    case Field::CPPTYPE_DOUBLE:
      return put(&R::SetDouble, &R::AddDouble, number);
    case Field::CPPTYPE_BOOL:
      return put(&R::SetBool, &R::AddBool, number % 2);
    // Covers both string and bytes fields. Decimal digits are valid UTF-8, so they suit either.
    case Field::CPPTYPE_STRING:
      return put(&R::SetString, &R::AddString, std::to_string(number));
    // The number chooses a position in the list, not an enum number, so the result is a declared
    // value even where the numbers have gaps: 7 with three values gives the one at index 1.
    case Field::CPPTYPE_ENUM:
      return put(&R::SetEnum, &R::AddEnum,
                 field->enum_type()->value(number % field->enum_type()->value_count()));
    // This must stay the last case, or get braces, because a jump to a later label may not pass
    // the initialization of `inner`.
    case Field::CPPTYPE_MESSAGE:
      pb::Message* inner = field->is_repeated() ? reflection.AddMessage(&message, field)
                                                : reflection.MutableMessage(&message, field);
      if (depth > 0) Fill(*inner, random, depth - 1);
  }
}

// Visits fields in declaration order. Members of a oneof clear one another, so only the last one
// declared is left.
void Fill(pb::Message& message, std::mt19937_64& random, int depth) {
  const pb::Descriptor* type = message.GetDescriptor();
  for (int i = 0; i < type->field_count(); ++i) {
    AddValue(message, type->field(i), random, depth);
    // Gives lists a second element. With depth 0 a message added here is empty, which keeps the
    // total size down.
    if (type->field(i)->is_repeated()) AddValue(message, type->field(i), random, 0);
  }
}

// Makes one to three edits on its own copy, so the caller's bytes stay whole. It stops early once
// nothing is left, since the remainder by size() below needs a non-empty string. An edit may write
// the byte that was already there, so the result can equal the input.
std::string Damage(std::string bytes, std::mt19937_64& random) {
  for (int edits = 1 + random() % 3; edits > 0 && !bytes.empty(); --edits) {
    const std::size_t at = random() % bytes.size();
    const char byte = static_cast<char>(random());
    switch (random() % 5) {
      case 0:
        bytes.resize(at);
        break;
      case 1:
        // Flips a single bit: a byte of 0b picks bit 3 and toggles 08.
        bytes[at] ^= 1 << (byte & 7);
        break;
      case 2:
        bytes[at] = byte;
        break;
      case 3:
        bytes.insert(at, 1, byte);
        break;
      case 4:
        bytes.erase(at, 1);
    }
  }
  return bytes;
}

TEST(BadInput, EveryTypeRefusesItOrKeepsWhatItParsed) {
  // The fixed seed makes a failure repeatable. One generator serves all types, so a change to one
  // type also shifts the inputs of those after it.
  std::mt19937_64 random(20260101);
  int accepted = 0, refused = 0;
  for (const pb::Descriptor* type : AllMessageTypes()) {
    SCOPED_TRACE(type->full_name());
    const auto message = NewMessage(type);
    const auto again = NewMessage(type);
    Fill(*message, random, kFillDepth);
    // So that a type without fields has something to damage too.
    message->GetReflection()
        ->MutableUnknownFields(message.get())
        ->AddLengthDelimited(19000, "peer");
    // Partial calls are used because the empty inner messages may lack required fields.
    const std::string whole = message->SerializePartialAsString();
    ASSERT_TRUE(again->ParsePartialFromString(whole));
    ASSERT_EQ(again->SerializePartialAsString(), whole);
    // The unknown field is written last and promises four bytes, so dropping one always leaves it
    // cut off.
    ASSERT_FALSE(again->ParsePartialFromString(whole.substr(0, whole.size() - 1)));

    for (int i = 0; i < kInputsPerType; ++i) {
      const std::string input = Damage(whole, random);
      if (!message->ParsePartialFromString(input)) {
        ++refused;
        continue;
      }
      ++accepted;
      // What was kept may differ from the input, as when unknown fields move to the end. So the
      // written form is compared with its own second round, not with the input.
      const std::string kept = message->SerializePartialAsString();
      ASSERT_TRUE(again->ParsePartialFromString(kept)) << ToHex(input);
      ASSERT_EQ(again->SerializePartialAsString(), kept) << ToHex(input);
    }
  }
  std::cout << accepted << " inputs parsed, " << refused << " refused\n";
}

// `levels` messages, each in field `number` of the one around it.
std::string Nested(int number, int levels) {
  // Builds from the inside out. For number 1 and two levels, the first pass gives 0a 00 and the
  // second 0a 02 0a 00.
  std::string bytes;
  while (levels-- > 0) {
    pb::UnknownFieldSet outer;
    outer.AddLengthDelimited(number, bytes);
    outer.SerializeToString(&bytes);
  }
  return bytes;
}

// Groups have no length, only a start and an end tag, so a level costs six bytes at any depth. c3
// a3 09 is 152003, or 19000 * 8 + 3, and the end tag is one more.
std::string NestedUnknownGroups(int levels) {
  std::string starts, ends;
  while (levels-- > 0) {
    starts += FromHex("c3 a3 09");  // Field 19000, which no schema may use.
    ends += FromHex("c4 a3 09");
  }
  return starts + ends;
}

// Protobuf's default limit is 100 levels, so 50 must pass and the deep inputs must fail instead of
// using up the stack.
TEST(BadInput, NestingPastTheRecursionLimitFails) {
  const std::string shallow = NestedUnknownGroups(50), deep = NestedUnknownGroups(100000);
  int recursive_fields = 0;
  for (const pb::Descriptor* type : AllMessageTypes()) {
    SCOPED_TRACE(type->full_name());
    const auto message = NewMessage(type);
    EXPECT_TRUE(message->ParsePartialFromString(shallow));
    EXPECT_FALSE(message->ParsePartialFromString(deep));
    for (int i = 0; i < type->field_count(); ++i) {
      // Takes only fields whose type is the message itself. Scalars have a null message type and
      // are skipped too.
      if (type->field(i)->message_type() != type) continue;
      ++recursive_fields;
      EXPECT_TRUE(message->ParsePartialFromString(Nested(type->field(i)->number(), 50)));
      EXPECT_FALSE(message->ParsePartialFromString(Nested(type->field(i)->number(), 5000)));
    }
  }
  // Without this the loop above could find no recursive field and still pass.
  EXPECT_GT(recursive_fields, 0);
}

}  // namespace
}  // namespace quill::test
