#pragma once

#include <google/protobuf/compiler/code_generator.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/printer.h>
#include <google/protobuf/io/zero_copy_stream.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace quill::generator {

namespace pb = google::protobuf;

using Context = pb::compiler::GeneratorContext;
using Variables = std::map<std::string, std::string>;

// Thrown for a schema that a plugin cannot serve. protoc shows the text and fails.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The main function of a plugin that calls `generate` for each file on protoc's command line.
int RunPlugin(int argc, char** argv, void (*generate)(const pb::FileDescriptor&, Context&));

// Prints into a file or insertion point that the context has opened, and closes it in the end.
class Output {
 public:
  explicit Output(pb::io::ZeroCopyOutputStream* stream) : stream_(stream), printer_(stream, '$') {}

  // Each $name$ in `text` stands for that variable.
  void Print(const char* text, const Variables& variables = {}) { printer_.Print(variables, text); }

 private:
  std::unique_ptr<pb::io::ZeroCopyOutputStream> stream_;
  pb::io::Printer printer_;
};

// The file's path without ".proto".
std::string Stem(const pb::FileDescriptor& file);

// The C++ namespace of the file's package, as "orvane::quill".
std::string Namespace(const pb::FileDescriptor& file);

// The message's C++ class, as "::orvane::quill::UuidMsg".
std::string ClassName(const pb::Descriptor& message);

}  // namespace quill::generator
