/*
 * Pins the core types, the RPC framing and the custom options on which the other schemas build.
 * The table also settles the general wire rules: what happens to unknown fields, packed numbers,
 * negative numbers and broken input. The option tests then check defaults and extension numbers,
 * and the last test checks which code an unset status reports.
 */
#include "orvane/quill/cli/options.pb.h"
#include "orvane/quill/core_types.pb.h"
#include "orvane/quill/managed_resource_options.pb.h"
#include "orvane/quill/rpc/quill_rpc.pb.h"
#include "orvane/quill/rpc/service_options.pb.h"
#include "schema/wire_harness.h"
#include "support/hex.h"

namespace quill::test {
namespace {

// In the second case 08 is field 1 as a varint, but the identifier expects fixed64, so the bytes
// are kept as unknown and no field is set. Packed 1, 2, 3 and a single 4 merge into one list,
// written with a tag for each number. A negative varint is extended to 64 bits, hence ten bytes
// for -1. The rejected inputs promise five bytes and hold one, or end in 80, which announces
// another tag byte.
const WireCase kCases[] = {
    {"identifier halves are fixed width", "orvane.quill.UuidMsg",
     "09 01 00 00 00 00 00 00 00 11 02 00 00 00 00 00 00 00", kUnchanged, "left: 1 right: 2"},
    {"known number with the wrong wire type is kept as unknown", "orvane.quill.UuidMsg", "08 05",
     kUnchanged},
    {"unlisted enum number moves behind the known fields", "orvane.quill.RpcStatusMsg",
     "08 07 12 01 61", "12 01 61 08 07", "error_text: 'a'"},
    {"packed numbers are read and written unpacked", "orvane.quill.VipSubnetAddressMsg",
     "0a 03 01 02 03 08 04", "08 01 08 02 08 03 08 04", "active_ipv4: [1, 2, 3, 4]"},
    {"negative nanos take ten bytes", "orvane.quill.Timestamp", "10 ff ff ff ff ff ff ff ff ff 01",
     kUnchanged, "nanos: -1"},
    {"length beyond the input", "orvane.quill.FqdnMsg", "0a 05 61", kRejected},
    {"input cut off inside a tag", "orvane.quill.FqdnMsg", "0a 01 61 80", kRejected},
    {"a frame keeps several parts", "orvane.quill.rpc.FrameMsg",
     "12 04 08 03 28 02 1a 06 08 09 2a 02 08 00 22 02 08 01", kUnchanged,
     "settings { version: 3 supported_version: 2 } "
     "rpc_msg { call_id: 9 status { code: SUCCESS } } keep_alive_request { request_id: 1 }"},
    {"a stream closes with the status type of the runtime", "orvane.quill.rpc.StreamControlMsg",
     "20 01 2a 01 61 52 05 08 0f 12 01 62", kUnchanged,
     "close_stream: true DEPRECATED_close_reason: 'a' "
     "close_status { code: APPLICATION_ERROR error_msg: 'b' }"},
    {"certificate digests follow a gap in the numbers", "orvane.quill.net.X509Msg",
     "0a 00 12 01 61 22 01 62 52 01 63 5a 01 64", "0a 00 12 01 61 52 01 63 5a 01 64 22 01 62",
     "data {} pem: 'a' sha256_digest: 'c' sha512_digest: 'd'"},
    {"extended rules without basic ones", "orvane.quill.rcf.RcfRuleMsg", "12 01 61", kUnchanged,
     "extend_rules: 'a'"},
};
QUILL_WIRE_CASES(Core, kCases);

TEST(DisplayOptions, ReadBackWithTheirDefaults) {
  namespace core = orvane::quill;
  const auto* address = core::IpAddressMsg::descriptor();
  EXPECT_EQ(address->FindFieldByName("ipv4")->options().GetExtension(core::uint32_as), 2);
  EXPECT_EQ(address->FindFieldByName("ipv6")->options().GetExtension(core::bytes_as), 2);
  EXPECT_EQ(core::MacAddressMsg::descriptor()->field(0)->options().GetExtension(core::uint64_as),
            2);

  const auto& unmarked = core::UuidMsg::descriptor()->field(0)->options();
  // An option that is not set reads as its default, so plain fields need no marking.
  EXPECT_EQ(unmarked.GetExtension(core::uint32_as), core::UINT32_DEFAULT);
  EXPECT_EQ(unmarked.GetExtension(core::redact), core::REDACT_NONE);
}

// Options are given as the bytes that a peer's descriptor holds, which pins their numbers.
template <typename Options>
Options OptionsFrom(const char* hex) {
  Options options;
  // ASSERT_TRUE returns without a value and cannot be used in a function that returns one. After a
  // failed parse the caller therefore still gets the options, and its own checks run on them.
  EXPECT_TRUE(options.ParseFromString(FromHex(hex)));
  return options;
}

TEST(MethodOptions, EachReadsBackUnderItsOwnNumber) {
  namespace rpc = orvane::quill::rpc;
  const auto read = OptionsFrom<google::protobuf::MethodOptions>;
  // The tag 88 b5 18 is 8 + 53 * 128 + 24 * 16384 = 400008, and 400008 / 8 = 50001 with wire type
  // 0. The help text has wire type 2, so a length byte follows its tag.
  EXPECT_TRUE(read("88 b5 18 01").GetExtension(rpc::client_streaming));               // 50001
  EXPECT_TRUE(read("90 b5 18 01").GetExtension(rpc::server_streaming));               // 50002
  EXPECT_TRUE(read("d0 b5 18 01").GetExtension(rpc::requires_local_context));         // 50010
  EXPECT_EQ(read("f2 bf 19 02 68 69").GetExtension(orvane::quill::cli::help), "hi");  // 52222

  // Methods without the options have to read as not streaming in either direction.
  EXPECT_FALSE(read("").GetExtension(rpc::client_streaming));
  EXPECT_FALSE(read("").GetExtension(rpc::server_streaming));
}

TEST(ManagedResourceOption, ReadsBackAndIsOffWhenAbsent) {
  const auto read = OptionsFrom<google::protobuf::MessageOptions>;
  const auto& option = orvane::quill::managedResourceOptionsMsg;
  EXPECT_TRUE(read("c2 c2 1a 02 08 01").GetExtension(option).skip_snapshot());  // 54312
  // The option is itself a message. When it is absent the getter returns the default instance, so
  // the nested flag can be read without a presence check.
  EXPECT_FALSE(read("").GetExtension(option).skip_snapshot());
}

// Sorting the enum by number would turn every missing or newer code into a success.
TEST(RuntimeStatusRecord, UnsetOrUnlistedCodeReadsUnknown) {
  using orvane::quill::rpc::RpcStatusMsg;
  RpcStatusMsg status;
  // SUCCESS is 0 on the wire, but an unset proto2 enum reads as its first declared value unless
  // the schema gives a default. UNKNOWN therefore has to stay the default.
  EXPECT_EQ(status.code(), RpcStatusMsg::UNKNOWN);
  // Code 16 is not in the enum, so the parser keeps it as an unknown field and the code stays
  // unset.
  ASSERT_TRUE(status.ParseFromString(FromHex("08 10")));
  EXPECT_EQ(status.code(), RpcStatusMsg::UNKNOWN);
}

}  // namespace
}  // namespace quill::test
