#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <memory>
#include <vector>

namespace quill::test {

// Every message type of every message library, the nested ones too. All must be loaded.
std::vector<const google::protobuf::Descriptor*> AllMessageTypes();

// An empty message of the generated class.
std::unique_ptr<google::protobuf::Message> NewMessage(const google::protobuf::Descriptor* type);

}  // namespace quill::test
