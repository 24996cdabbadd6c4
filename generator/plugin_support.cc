/*
 * Adapts a plain function to protoc's plugin interface and derives file stems and C++ names from
 * descriptors. RunPlugin wraps the function in a Generator, whose Generate calls it for a file and
 * turns a thrown Refusal into the false result and error text that protoc expects.
 */
#include "plugin_support.h"

#include <google/protobuf/compiler/cpp/names.h>
#include <google/protobuf/compiler/plugin.h>
#include <google/protobuf/stubs/strutil.h>

namespace quill::generator {
namespace {

class Generator : public pb::compiler::CodeGenerator {
 public:
  explicit Generator(void (*generate)(const pb::FileDescriptor&, Context&)) : generate_(generate) {}

  bool Generate(const pb::FileDescriptor* file, const std::string& /*parameter*/, Context* context,
                std::string* error) const override {
    try {
      generate_(*file, *context);
      return true;
    } catch (const Refusal& refusal) {
      *error = refusal.what();
      return false;
    }
  }

 private:
  void (*generate_)(const pb::FileDescriptor&, Context&);
};

}  // namespace

int RunPlugin(int argc, char** argv, void (*generate)(const pb::FileDescriptor&, Context&)) {
  const Generator generator(generate);
  return pb::compiler::PluginMain(argc, argv, &generator);
}

std::string Stem(const pb::FileDescriptor& file) { return pb::compiler::StripProto(file.name()); }

std::string Namespace(const pb::FileDescriptor& file) {
  // The package a.b becomes a::b, and a file without a package gives an empty string.
  return pb::StringReplace(file.package(), ".", "::", /*replace_all=*/true);
}

std::string ClassName(const pb::Descriptor& message) {
  return pb::compiler::cpp::QualifiedClassName(&message);
}

}  // namespace quill::generator
