/*
 * Lists the message types of the libraries in kLibraries and makes empty messages from
 * descriptors. The overload without arguments looks the schemas up in the generated pool; the
 * other takes any lookup.
 */
#include "support/descriptors.h"

#include <stdexcept>

#include "support/family.h"

namespace quill::test {

namespace pb = google::protobuf;

std::vector<const pb::Descriptor*> AllMessageTypes() {
  return AllMessageTypes([](const std::string& schema) {
    return pb::DescriptorPool::generated_pool()->FindFileByName(schema);
  });
}

std::vector<const pb::Descriptor*> AllMessageTypes(
    const std::function<const pb::FileDescriptor*(const std::string& schema)>& find) {
  std::vector<const pb::Descriptor*> types;
  for (const Library& library : kLibraries) {
    if (library.kind != Kind::message) continue;
    for (const std::string& schema : library.schemas) {
      const pb::FileDescriptor* file = find(schema);
      if (!file) throw std::runtime_error(schema + " was not found");
      for (int i = 0; i < file->message_type_count(); ++i) types.push_back(file->message_type(i));
    }
  }
  // The list grows while it is walked, so types nested at any depth are reached. Indexes are
  // needed because push_back can invalidate iterators.
  for (std::size_t outer = 0; outer < types.size(); ++outer) {
    for (int i = 0; i < types[outer]->nested_type_count(); ++i) {
      types.push_back(types[outer]->nested_type(i));
    }
  }
  return types;
}

std::unique_ptr<pb::Message> NewMessage(const pb::Descriptor* type) {
  // The factory keeps the prototype; New gives the caller a separate message to own.
  return std::unique_ptr<pb::Message>(
      pb::MessageFactory::generated_factory()->GetPrototype(type)->New());
}

}  // namespace quill::test
