// The plugins, run through protoc as the build runs them. What the bindings do is tested in rpc/.

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quill::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Runs a plugin through protoc over small schemas and checks the generated text or the messages.
// Each test gets a fresh directory from the fixture, fills it with Write, calls RunPlugin and then
// looks at the results with Read. RunPlugin takes in every schema under db, so files from earlier
// steps of a test still count until they are overwritten.
const std::string kImport = "import 'db/cairndb_common.proto';";

class Generator : public testing::Test {
 protected:
  Generator() {
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer.
    std::string pattern = testing::TempDir() + "quill-XXXXXX";
    root_ = mkdtemp(pattern.data());
    fs::create_directory(root_ / "db");
    Write("db/cairndb_common.proto", "message OpMsg {}");
  }
  ~Generator() override { fs::remove_all(root_); }

  void Write(const std::string& path, const std::string& body) {
    // Replaces any earlier file at this path, which lets a loop reuse one name. The stream is a
    // temporary, so the text is flushed and closed before protoc can run.
    std::ofstream(root_ / path) << "syntax = 'proto2'; package db;\n" << body;
  }

  std::string Read(const std::string& path) {
    std::ostringstream text;
    // A file that cannot be opened reads as an empty string, just like an empty one.
    text << std::ifstream(root_ / path).rdbuf();
    return text.str();
  }

  // Runs over every schema written so far. What protoc says is left in the file "messages".
  bool RunPlugin(const std::string& plugin) {
    // The shell changes to the root first, so the glob, the output and the names in messages are
    // all relative to it, as "db/service.proto". Whatever plugin is given is bound to the name x,
    // which --x_out then selects. Each run overwrites "messages".
    const std::string command =
        "cd '" + root_.string() +
        "' && '" RUN_PROTOC "' '" PROTOC "' '--plugin=protoc-gen-x=" + plugin +
        "' --x_out=. db/*.proto 2>messages";
    return std::system(command.c_str()) == 0;
  }

  fs::path root_;
};

TEST_F(Generator, MirrorsARecordAsAnOperationRecord) {
  Write("db/cairndb_schema_base.proto", kImport + "message IdMsg { optional int32 id = 1; }");
  Write("db/cairndb_schema_port.proto", R"(
    import "db/cairndb_common.proto";
    import "db/cairndb_schema_base.proto";
    option java_package = "dropped";
    message PortMsg {
      enum State { UP = 1; }
      optional State state = 7 [default = UP, deprecated = true];
      repeated IdMsg peers = 2;
      oneof target { string name = 3; vlanInfo vlan = 4; }
      repeated uint32 tags = 5;
    }
    message vlanInfo {})");

  ASSERT_TRUE(RunPlugin(OPERATION_RECORDS_PLUGIN)) << Read("messages");
  EXPECT_EQ(Read("messages"), "") << "the unused import is not worth a warning";
  const std::string generated = Read("db/cairndb_ops_port.proto");
  EXPECT_THAT(generated, testing::StartsWith("// Generated from db/cairndb_schema_port.proto."));
  // Everything from the syntax line on is compared exactly. "Op" goes before the last three
  // characters of a name, whatever they are: PortMsg becomes PortOpMsg, and vlanInfo becomes
  // vlanIOpnfo. Fields keep their numbers and lose their options; the oneof is flattened, and the
  // enum is not carried over.
  EXPECT_EQ(generated.substr(generated.find("syntax")), R"(syntax = "proto2";

package db;

import "db/cairndb_common.proto";
import "db/cairndb_ops_base.proto";

option go_package = "orvane/quill/cairndb/ops";

// The operation record of PortMsg.
message PortOpMsg {
  optional OpMsg self = 5001;
  optional OpMsg state = 7;
  repeated IdOpMsg peers = 2;
  optional OpMsg name = 3;
  optional vlanIOpnfo vlan = 4;
  repeated OpMsg tags = 5;
}

// The operation record of vlanInfo.
message vlanIOpnfo {
  optional OpMsg self = 5001;
}
)");
}

TEST_F(Generator, RefusesARecordThatCannotBeMirrored) {
  // Stays in place for all the rows below. TakenMsg would be mirrored as TakenOpMsg, which this
  // file already declares.
  Write("db/cairndb_schema_other.proto", kImport + "message TakenOpMsg {}");
  const struct {
    const char* record;
    const char* name;
    const char* reason;
  } kCases[] = {
      {"message AMsg { optional int32 a = 5001; }", "db.AMsg", "field a has the number of self"},
      {"message AMsg { optional int32 self = 1; }", "db.AMsg", "field self has a reserved name"},
      {"message AMsg { required int32 a = 1; }", "db.AMsg", "field a is required"},
      {"message AMsg { message Inner {} }", "db.AMsg", "nested message Inner"},
      {"message AMsg { optional OpMsg a = 1; }", "db.AMsg", "holds a message that is no record"},
      {"message TakenMsg {}", "db.TakenMsg", "already declared in db/cairndb_schema_other.proto"},
      {"message Ab {}", "db.Ab", "its name is too short"},
  };
  // Each row overwrites the same file, so only one bad record is present at a time. The message
  // must name both the record and the reason.
  for (const auto& row : kCases) {
    Write("db/cairndb_schema_bad.proto", kImport + row.record);
    EXPECT_FALSE(RunPlugin(OPERATION_RECORDS_PLUGIN)) << row.record;
    EXPECT_THAT(Read("messages"), testing::AllOf(HasSubstr(row.name), HasSubstr(row.reason)));
  }

  // Without kImport the record itself is acceptable, so the missing import is what gets refused.
  Write("db/cairndb_schema_bad.proto", "message AMsg {}");
  EXPECT_FALSE(RunPlugin(OPERATION_RECORDS_PLUGIN));
  EXPECT_THAT(Read("messages"), HasSubstr("does not import cairndb_common.proto"));
}

TEST_F(Generator, RefusesTheStreamKeyword) {
  // One case for each side, so that a check of requests alone or responses alone would not pass.
  for (const char* types : {"(stream M) returns (M)", "(M) returns (stream M)"}) {
    Write("db/service.proto", std::string("message M {} service S { rpc Watch") + types + "; }");
    EXPECT_FALSE(RunPlugin(BINDINGS_PLUGIN));
    EXPECT_THAT(Read("messages"), HasSubstr("db.S.Watch uses the stream keyword"));
  }
}

TEST_F(Generator, ProtocsOtherWarningsAreShown) {
  // Written directly, because Write would add the syntax line whose absence causes the warning.
  // The run must still succeed, and the warning must get through, unlike the one for an unused
  // import.
  std::ofstream(root_ / "db/bare.proto") << "message M {}";
  EXPECT_TRUE(RunPlugin(OPERATION_RECORDS_PLUGIN));
  EXPECT_THAT(Read("messages"), HasSubstr("No syntax specified"));
}

}  // namespace
}  // namespace quill::test
