/*
 * Prints the registered schema that argv[1] names, or exits with 1.
 */
#include <google/protobuf/descriptor.h>

#include <iostream>

int main(int, char** argv) {
  const auto* file = google::protobuf::DescriptorPool::generated_pool()->FindFileByName(argv[1]);
  if (!file) return 1;
  std::cout << file->DebugString();
}
