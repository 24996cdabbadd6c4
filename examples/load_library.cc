// Loads libraries at run time, in the order given, and prints the schema of one of their messages:
//
//   load_library build/lib orvane.quill.cairndb.PutMsg libcairndb_service_proto.so

#include <dlfcn.h>
#include <google/protobuf/descriptor.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

// Loads `library` from `directory`, after the libraries that it needs.
void Load(const std::string& directory, const std::string& library) {
  std::ifstream order(directory + "/quill-load-order.txt");
  for (std::string name, needs; std::getline(order, name, ':') && std::getline(order, needs);) {
    if (name != library) continue;
    std::istringstream files(needs + " " + library);
    for (std::string file; files >> file;) {
      if (!dlopen((directory + "/" + file).c_str(), RTLD_NOW | RTLD_GLOBAL)) {
        throw std::runtime_error(dlerror());
      }
    }
    return;
  }
  throw std::runtime_error(library + " is not in the load order of " + directory);
}

int main(int argc, char** argv) try {
  if (argc < 4) throw std::runtime_error("usage: load_library DIRECTORY MESSAGE LIBRARY...");
  for (int i = 3; i < argc; ++i) Load(argv[1], argv[i]);
  const auto* type =
      google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(argv[2]);
  if (!type) throw std::runtime_error(std::string("no such message: ") + argv[2]);
  std::cout << type->DebugString();
} catch (const std::exception& error) {
  std::cerr << error.what() << '\n';
  return 1;
}
