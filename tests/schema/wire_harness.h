#pragma once

#include <gtest/gtest.h>

#include <ostream>

namespace quill::test {

inline constexpr char kUnchanged[] = "unchanged";
inline constexpr char kRejected[] = "rejected";

// What one message type makes of some bytes.
struct WireCase {
  // Why the row exists. It names the test, so it is unique within its table.
  const char* why;
  // The message's full name.
  const char* type;
  // The bytes to parse, in hex.
  const char* input;
  // What the parsed message serializes to: hex, kUnchanged, or kRejected if it must not parse.
  const char* output;
  // Every known field of the parsed message, in text format. A round trip alone would not show a
  // wrong field number, because unknown fields pass through.
  const char* fields = "";
};

inline void PrintTo(const WireCase& row, std::ostream* out) { *out << row.type; }

class Wire : public testing::TestWithParam<WireCase> {
 public:
  static std::string Name(const testing::TestParamInfo<WireCase>& info);
};

}  // namespace quill::test

// Makes a test of each row in `cases`.
#define QUILL_WIRE_CASES(area, cases) \
  INSTANTIATE_TEST_SUITE_P(area, Wire, testing::ValuesIn(cases), Wire::Name)
