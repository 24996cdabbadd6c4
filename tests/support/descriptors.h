#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quill::test {

// Every message type of every message library, the nested ones too. All must be loaded.
std::vector<const google::protobuf::Descriptor*> AllMessageTypes();

// The same, in the files that `find` gives for each schema's path. Throws if it gives none.
std::vector<const google::protobuf::Descriptor*> AllMessageTypes(
    const std::function<const google::protobuf::FileDescriptor*(const std::string& schema)>& find);

// An empty message of the generated class.
std::unique_ptr<google::protobuf::Message> NewMessage(const google::protobuf::Descriptor* type);

}  // namespace quill::test
