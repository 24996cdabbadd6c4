// The libraries as a host sees them that has the standard library and protobuf, and uses dlopen.

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/stubs/strutil.h>
#include <link.h>

#include <fstream>
#include <map>

#include "support/family.h"

namespace quill::test {
namespace {

namespace pb = google::protobuf;

// Opens the built libraries with dlopen and checks what each one needs, what it registers with
// protobuf and that its types still work after dlclose. The load-order file drives the tests:
// ReadLoadOrder parses it, Needs looks up one library and OpenAll walks the whole list. A library
// is expected to name only system libraries as dependencies, so whatever else it needs must be
// opened before it. Tests that open libraries do so through InOwnProcess, and failures reach the
// parent through the child's exit code.
constexpr char kRuntime[] = "libquill_rpc_runtime.so";

std::string FileOf(const Library& library) { return "lib" + library.name + ".so"; }

struct LoadOrderLine {
  std::string file;
  std::vector<std::string> needs;
};

std::vector<LoadOrderLine> ReadLoadOrder() {
  std::vector<LoadOrderLine> lines;
  std::ifstream order(kLoadOrderFile);
  // The first getline stops at the colon and the second takes the rest of the line. "a.so: b.so
  // c.so" gives the file "a.so" and the needs "b.so" and "c.so"; Split drops empty pieces, so the
  // space after the colon adds no entry.
  for (std::string file, needs; std::getline(order, file, ':') && std::getline(order, needs);) {
    lines.push_back({file, pb::Split(needs, " ")});
  }
  return lines;
}

// What the load-order file lists for `file`.
std::vector<std::string> Needs(const std::string& file) {
  for (const LoadOrderLine& line : ReadLoadOrder()) {
    if (line.file == file) return line.needs;
  }
  throw std::runtime_error(file + " is not in the load order");
}

// Lazily, so that it is the library itself that insists on being bound at once.
void* Open(const std::string& file) {
  // RTLD_GLOBAL offers the library's symbols to those opened later. Without it, a library that
  // does not name its needs would stay unresolved even after they were loaded.
  return dlopen((std::string(kLibraryDirectory) + "/" + file).c_str(), RTLD_LAZY | RTLD_GLOBAL);
}

bool IsRegistered(const std::string& schema) {
  return pb::DescriptorPool::generated_pool()->FindFileByName(schema) != nullptr;
}

// What is loaded stays loaded, so each check runs in a child process.
template <class Check>
void InOwnProcess(Check check) {
  const auto child = [&] {
    check();
    const testing::TestResult& result =
        *testing::UnitTest::GetInstance()->current_test_info()->result();
    // The parent never sees assertions recorded in the child, so they are printed to stderr, and
    // the exit code tells whether one failed. A fatal assertion only returns from check(), so
    // control still gets here.
    for (int i = 0; i < result.total_part_count(); ++i) std::cerr << result.GetTestPartResult(i);
    std::_Exit(result.Failed());
  };
  EXPECT_EXIT(child(), testing::ExitedWithCode(0), "");
}

void ExpectSystemLibrariesOnlyAndBoundAtLoad(void* handle) {
  link_map* map = nullptr;
  ASSERT_EQ(dlinfo(handle, RTLD_DI_LINKMAP, &map), 0);
  // A multimap, because DT_NEEDED occurs once per dependency, and because the string table must be
  // found before any name can be read.
  std::multimap<ElfW(Sxword), ElfW(Xword)> entries;
  for (const ElfW(Dyn)* entry = map->l_ld; entry->d_tag != DT_NULL; ++entry) {
    entries.emplace(entry->d_tag, entry->d_un.d_val);
  }
  // The loader has already relocated this entry, so it is used as an address without adding the
  // load base.
  const auto* names = reinterpret_cast<const char*>(entries.find(DT_STRTAB)->second);
  bool bound_at_load = false;
  for (const auto& [tag, value] : entries) {
    if (tag == DT_FLAGS) bound_at_load = value & DF_BIND_NOW;
    if (tag != DT_NEEDED) continue;
    // The whole name must match: "libc.so.6" passes, while "libstdc++.so.6" fails, as does any
    // library from the load-order file.
    EXPECT_THAT(names + value,
                testing::MatchesRegex(R"((libc|libm|libpthread|libgcc_s|ld-linux.*)\.so\.[0-9])"));
  }
  EXPECT_TRUE(bound_at_load);
}

// The linker's name for the function `name`, without parameters, in the namespace of `package`.
std::string Mangled(const std::string& package, const std::string& name) {
  std::string parts;
  // Each part is preceded by its length: package "db" and name "run" give "2db3run", hence
  // "_ZN2db3runEv". An empty package leaves only the name, as "_Z3runv". The name itself must hold
  // no dot, or it would be split too.
  for (const std::string& part : pb::Split(package + "." + name, ".")) {
    parts += std::to_string(part.size()) + part;
  }
  return package.empty() ? "_Z" + parts + "v" : "_ZN" + parts + "Ev";
}

void ExpectEntryPoints(void* handle, const std::string& schema) {
  const pb::FileDescriptor* file = pb::DescriptorPool::generated_pool()->FindFileByName(schema);
  ASSERT_NE(file, nullptr) << schema;
  // Underscores go first, since the later replacements add underscores of their own.
  // "db/a_b.proto" becomes "db_2fa_5fb_2eproto".
  std::string id = pb::StringReplace(schema, "_", "_5f", true);
  id = pb::StringReplace(pb::StringReplace(id, "/", "_2f", true), ".", "_2e", true);
  for (const char* prefix : {"protobuf_AddDesc_", "protobuf_AssignDesc_"}) {
    const auto function =
        reinterpret_cast<void (*)()>(dlsym(handle, Mangled(file->package(), prefix + id).c_str()));
    ASSERT_NE(function, nullptr) << prefix << id;
    function();
    // The second call checks that repeating the registration does no harm.
    function();
  }
}

class Load : public testing::TestWithParam<Library> {};

TEST_P(Load, AfterWhatIsListedAndNotBefore) {
  const Library& library = GetParam();
  std::vector<std::string> needs = Needs(FileOf(library));
  // The load-order file does not list the runtime among the needs of an rpc library, so it is
  // added here, as the last to be opened.
  if (library.kind == Kind::rpc) needs.push_back(kRuntime);

  InOwnProcess([&] {
    // With needs a and b, the library must fail to open, fail again once a is open, and load only
    // after b. The needs are opened in the listed order too, so each must find its own symbols
    // among those before it. With no needs, the library must load at once.
    for (const std::string& needed : needs) {
      // Too early for as long as anything is missing.
      ASSERT_EQ(Open(FileOf(library)), nullptr) << "loads without " << needed;
      ASSERT_THAT(dlerror(), testing::HasSubstr("undefined symbol"));
      ASSERT_NE(Open(needed), nullptr) << dlerror();
    }
    void* handle = Open(FileOf(library));
    ASSERT_NE(handle, nullptr) << dlerror();
    ExpectSystemLibrariesOnlyAndBoundAtLoad(handle);
    if (library.kind == Kind::message) {
      for (const std::string& schema : library.schemas) ExpectEntryPoints(handle, schema);
    }
  });
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Each, Load, testing::ValuesIn(kLibraries),
                         [](const auto& info) { return info.param.name; });

// Opens every library in the order of the load-order file, whose first line is the runtime's.
void OpenAll(std::vector<void*>& handles) {
  // The handles go out through a parameter because ASSERT_NE needs a function that returns void.
  // It leaves only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE.
  for (const LoadOrderLine& line : ReadLoadOrder()) {
    handles.push_back(Open(line.file));
    ASSERT_NE(handles.back(), nullptr) << dlerror();
  }
}

TEST(LoadAll, InTheOrderOfTheFile) {
  InOwnProcess([] {
    std::vector<void*> handles;
    ASSERT_NO_FATAL_FAILURE(OpenAll(handles));
    for (const Library& library : kLibraries) {
      for (const std::string& schema : library.schemas) EXPECT_TRUE(IsRegistered(schema)) << schema;
    }
  });
}

// Protobuf keeps pointers into every library that registered schemas, so closing one must not
// unload it.
TEST(LoadAll, ThenCloseEveryLibraryAndUseATypeOfEachFile) {
  InOwnProcess([] {
    std::vector<void*> handles;
    ASSERT_NO_FATAL_FAILURE(OpenAll(handles));
    for (auto handle = handles.rbegin(); handle != handles.rend(); ++handle) {
      ASSERT_EQ(dlclose(*handle), 0) << dlerror();
    }

    for (const Library& library : kLibraries) {
      if (library.kind != Kind::message) continue;
      for (const std::string& schema : library.schemas) {
        const pb::FileDescriptor* file =
            pb::DescriptorPool::generated_pool()->FindFileByName(schema);
        ASSERT_NE(file, nullptr) << schema;
        EXPECT_THAT(file->DebugString(), testing::HasSubstr("syntax = \"proto2\";"));
        // A file may declare no messages, and message_type(0) would then be out of range.
        if (file->message_type_count() == 0) continue;
        const pb::Message* prototype =
            pb::MessageFactory::generated_factory()->GetPrototype(file->message_type(0));
        ASSERT_NE(prototype, nullptr) << schema;
        const std::unique_ptr<pb::Message> message(prototype->New());
        // The partial variants accept a message whose required fields are unset, as they are in a
        // new one. If dlclose had unmapped the library, these calls would crash the child, and the
        // parent would report that as a failure.
        EXPECT_TRUE(message->ParsePartialFromString(message->SerializePartialAsString()));
        EXPECT_EQ(message->GetDescriptor(), file->message_type(0));
      }
    }
  });
}

TEST(LoadOrder, AnEnvelopeBindingDoesNotNeedItsArea) {
  for (const std::string area :
       {"agg_service", "collector", "ctrl_mgmt", "customer", "healthcheck", "ida", "idfw",
        "l2_messaging", "lldp", "mordane", "pimbrel", "pktcap", "platform_management", "sfhc"}) {
    // ElementsAre allows nothing beyond these two, in this order, so an area's own library in the
    // list would fail the test.
    EXPECT_THAT(Needs("lib" + area + "_rpc.so"),
                testing::ElementsAre("libcore_types_proto.so", "libmessaging_proto.so"))
        << area;
  }
}

}  // namespace
}  // namespace quill::test
