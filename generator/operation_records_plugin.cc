// Writes cairndb_ops_<area>.proto for each cairndb_schema_<area>.proto. An operation record has the
// shape of its record, with an OpMsg in place of every leaf value and one more for the whole.
// Other files on the command line only count as holders of names that must not collide.

#include <google/protobuf/stubs/strutil.h>

#include "plugin_support.h"

namespace quill::generator {
namespace {

constexpr char kRecordFileMark[] = "/cairndb_schema_";
constexpr char kOperationFileMark[] = "/cairndb_ops_";
constexpr char kSelfName[] = "self";
constexpr int kSelfNumber = 5001;

bool HoldsRecords(const pb::FileDescriptor& file) {
  return file.name().find(kRecordFileMark) != std::string::npos;
}

// The path of any other file is returned as it is.
std::string OperationPath(const pb::FileDescriptor& file) {
  return pb::StringReplace(file.name(), kRecordFileMark, kOperationFileMark, /*replace_all=*/false);
}

[[noreturn]] void Refuse(const pb::Descriptor& record, const std::string& reason) {
  throw Refusal(record.full_name() + " can have no operation record: " + reason);
}

// "Op" goes before the last three characters, whatever they are: vnidInfo gives vnidIOpnfo.
std::string OperationName(const pb::Descriptor& record) {
  std::string name = record.name();
  if (name.size() < 3) Refuse(record, "its name is too short");
  return name.insert(name.size() - 3, "Op");
}

void CheckField(const pb::Descriptor& record, const pb::FieldDescriptor& field) {
  const std::string subject = "field " + field.name();
  if (field.name() == kSelfName) Refuse(record, subject + " has a reserved name");
  if (field.number() == kSelfNumber) Refuse(record, subject + " has the number of self");
  if (field.is_required()) Refuse(record, subject + " is required");
  if (field.message_type() && !HoldsRecords(*field.message_type()->file())) {
    Refuse(record, subject + " holds a message that is no record");
  }
}

bool ImportsOpMsg(const pb::FileDescriptor& file) {
  for (int i = 0; i < file.dependency_count(); ++i) {
    if (file.dependency(i)->FindMessageTypeByName("OpMsg")) return true;
  }
  return false;
}

void CheckRecord(const pb::Descriptor& record) {
  if (!ImportsOpMsg(*record.file()))
    Refuse(record, "its file does not import cairndb_common.proto");
  if (record.nested_type_count() > 0) {
    Refuse(record, "it has the nested message " + record.nested_type(0)->name());
  }
  const std::string name = record.file()->package() + "." + OperationName(record);
  if (const pb::FileDescriptor* other = record.file()->pool()->FindFileContainingSymbol(name)) {
    Refuse(record, name + " is already declared in " + other->name());
  }
  for (int i = 0; i < record.field_count(); ++i) CheckField(record, *record.field(i));
}

void PrintField(Output& out, bool repeated, const std::string& type, const std::string& name,
                int number) {
  out.Print("  $label$ $type$ $name$ = $number$;\n", {{"label", repeated ? "repeated" : "optional"},
                                                      {"type", type},
                                                      {"name", name},
                                                      {"number", std::to_string(number)}});
}

void PrintOperationRecord(Output& out, const pb::Descriptor& record) {
  out.Print("\n// The operation record of $record$.\nmessage $name$ {\n",
            {{"record", record.name()}, {"name", OperationName(record)}});
  PrintField(out, /*repeated=*/false, "OpMsg", kSelfName, kSelfNumber);
  for (int i = 0; i < record.field_count(); ++i) {
    const pb::FieldDescriptor& field = *record.field(i);
    const std::string type = field.message_type() ? OperationName(*field.message_type()) : "OpMsg";
    PrintField(out, field.is_repeated(), type, field.name(), field.number());
  }
  out.Print("}\n");
}

void PrintPreamble(Output& out, const pb::FileDescriptor& file) {
  out.Print(R"(// Generated from $source$. Do not edit.
//
// An operation record has the fields of its record, with an OpMsg in place of each leaf value and
// an operation record in place of each sub-record, and one more OpMsg named self.

syntax = "proto2";

package $package$;

)",
            {{"source", file.name()}, {"package", file.package()}});
  for (int i = 0; i < file.dependency_count(); ++i) {
    out.Print("import \"$path$\";\n", {{"path", OperationPath(*file.dependency(i))}});
  }
  out.Print("\noption go_package = \"orvane/quill/cairndb/ops\";\n");
}

void Generate(const pb::FileDescriptor& file, Context& context) {
  if (!HoldsRecords(file)) return;
  Output out(context.Open(OperationPath(file)));
  PrintPreamble(out, file);
  for (int i = 0; i < file.message_type_count(); ++i) {
    CheckRecord(*file.message_type(i));
    PrintOperationRecord(out, *file.message_type(i));
  }
}

}  // namespace
}  // namespace quill::generator

int main(int argc, char** argv) {
  return quill::generator::RunPlugin(argc, argv, quill::generator::Generate);
}
