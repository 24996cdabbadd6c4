// What callers rely on in every message class, beyond what protoc gives by default.

#include <gmock/gmock.h>
#include <google/protobuf/stubs/logging.h>

#include "orvane/quill/core_types.pb.h"
#include "support/descriptors.h"
#include "support/hex.h"

namespace quill::test {
namespace {

namespace pb = google::protobuf;

// Collects what protobuf logs while it exists.
class ProtobufLog {
 public:
  ProtobufLog() {
    // The list is static and still holds what an earlier instance collected, so it is emptied
    // here.
    lines.clear();
    previous_ = pb::SetLogHandler(
        [](pb::LogLevel, const char*, int, const std::string& text) { lines.push_back(text); });
  }
  // Without this, later messages would still go to the list instead of to the handler that was
  // there before.
  ~ProtobufLog() { pb::SetLogHandler(previous_); }

  // SetLogHandler takes a plain function pointer, so the lambda can capture nothing and has to
  // write to a static member. Two instances alive at once would share this list.
  static inline std::vector<std::string> lines;

 private:
  pb::LogHandler* previous_;
};

TEST(GeneratedCode, StringsAreNotCheckedForUtf8) {
  const ProtobufLog log;
  orvane::quill::FqdnMsg message;
  ASSERT_TRUE(message.ParseFromString(FromHex("0a 02 ff fe")));
  EXPECT_EQ(message.fqdn(), "\xff\xfe");
  EXPECT_EQ(ToHex(message.SerializeAsString()), "0a 02 ff fe");
  EXPECT_THAT(log.lines, testing::IsEmpty());
}

TEST(GeneratedCode, MergingIntoItselfIsFatalForEveryTypeWithFields) {
  for (const pb::Descriptor* type : AllMessageTypes()) {
    if (type->field_count() == 0) continue;
    const ProtobufLog log;
    const auto message = NewMessage(type);
    // The failed check logs first and then throws, so the line can still be read after the
    // exception has been caught.
    EXPECT_THROW(message->MergeFrom(*message), pb::FatalException) << type->full_name();
    EXPECT_THAT(log.lines, testing::ElementsAre("CHECK failed: (&from) != (this): "));
  }
}

TEST(GeneratedCode, TypedSelfMergeEndsTheProcessButSelfCopyDoesNothing) {
  orvane::quill::HostAddressMsg host;
  host.add_ip_addresses()->set_ipv4(1);
  host.CopyFrom(host);
  EXPECT_EQ(host.ip_addresses_size(), 1);
  // The failed check throws, and an exception that leaves a noexcept function ends the process
  // through std::terminate.
  EXPECT_DEATH([&]() noexcept { host.MergeFrom(host); }(),
               R"(CHECK failed: \(&from\) != \(this\): )");
}

TEST(GeneratedCode, AssignDescReallyBuildsTheDescriptors) {
  // In a process of its own, where nothing has asked for a descriptor yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // InternalIsFileLoaded only looks; a lookup such as FindFileByName would build the file itself
  // and spoil the check.
  const auto built = [] {
    return pb::DescriptorPool::generated_pool()->InternalIsFileLoaded(
        "orvane/quill/core_types.proto");
  };
  const auto check = [&] {
    orvane::quill::protobuf_AddDesc_orvane_2fquill_2fcore_5ftypes_2eproto();
    const bool built_early = built();
    orvane::quill::protobuf_AssignDesc_orvane_2fquill_2fcore_5ftypes_2eproto();
    // The exit code carries both observations out of the child: 0 needs the file unbuilt after
    // AddDesc and built after AssignDesc.
    std::exit(!built_early && built() ? 0 : 1);
  };
  EXPECT_EXIT(check(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace quill::test
