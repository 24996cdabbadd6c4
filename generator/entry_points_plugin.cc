// Adds to protoc's C++ output what callers rely on and protobuf 3.21 does not give: two functions
// for each file that register it and assign its descriptors, and a check against self-merging.

#include <cctype>
#include <cstdio>

#include "plugin_support.h"

namespace quill::generator {
namespace {

// The file's path, each character other than a letter or digit written as "_" and its hex code.
std::string FileIdentifier(const pb::FileDescriptor& file) {
  std::string identifier;
  for (const unsigned char c : file.name()) {
    char escaped[4];
    std::snprintf(escaped, sizeof escaped, std::isalnum(c) ? "%c" : "_%02x", c);
    identifier += escaped;
  }
  return identifier;
}

void InsertEntryPoints(const pb::FileDescriptor& file, Context& context) {
  const Variables variables = {{"id", FileIdentifier(file)}};
  Output(context.OpenForInsert(Stem(file) + ".pb.h", "namespace_scope"))
      .Print(
          R"(// Registers this file and its imports with the generated pool, as loading the library does.
void protobuf_AddDesc_$id$();
// Builds this file's descriptors and reflection now instead of on first use.
void protobuf_AssignDesc_$id$();
)",
          variables);
  Output(context.OpenForInsert(Stem(file) + ".pb.cc", "namespace_scope"))
      .Print(R"(void protobuf_AddDesc_$id$() {
  ::google::protobuf::internal::AddDescriptorsRunner runner(&::descriptor_table_$id$);
}
void protobuf_AssignDesc_$id$() {
  ::google::protobuf::internal::AssignDescriptors(&::descriptor_table_$id$);
}
)",
             variables);
}

void InsertSelfMergeCheck(const pb::Descriptor& message, Context& context) {
  // The runtime merges map entries and messages without fields, so they have no insertion point.
  if (message.field_count() > 0 && !message.map_key()) {
    Output(context.OpenForInsert(Stem(*message.file()) + ".pb.cc",
                                 "class_specific_merge_from_start:" + message.full_name()))
        .Print("if (&from == _this) ::FailSelfMerge();\n");
  }
  for (int i = 0; i < message.nested_type_count(); ++i) {
    InsertSelfMergeCheck(*message.nested_type(i), context);
  }
}

// protobuf's own check is gone under NDEBUG, and a repeated field merged into itself then crashes.
void InsertSelfMergeChecks(const pb::FileDescriptor& file, Context& context) {
  Output(context.OpenForInsert(Stem(file) + ".pb.cc", "includes"))
      .Print(R"([[gnu::cold, gnu::noinline, maybe_unused]] static void FailSelfMerge() {
  GOOGLE_LOG(FATAL) << "CHECK failed: (&from) != (this): ";
}
)");
  for (int i = 0; i < file.message_type_count(); ++i) {
    InsertSelfMergeCheck(*file.message_type(i), context);
  }
}

void Generate(const pb::FileDescriptor& file, Context& context) {
  InsertEntryPoints(file, context);
  InsertSelfMergeChecks(file, context);
}

}  // namespace
}  // namespace quill::generator

int main(int argc, char** argv) {
  return quill::generator::RunPlugin(argc, argv, quill::generator::Generate);
}
