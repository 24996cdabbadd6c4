// Writes <schema>.methods.h for bindings_test.cc: a call of its QUILL_BOUND_SERVICE for each
// service, with nothing but names. Kinds and wiring, which are under test, are left out.

#include "plugin_support.h"

namespace quill::generator {
namespace {

void Generate(const pb::FileDescriptor& file, Context& context) {
  Output out(context.Open(Stem(file) + ".methods.h"));
  out.Print("#include \"$stem$.rpc.h\"\n", {{"stem", Stem(file)}});
  for (int i = 0; i < file.service_count(); ++i) {
    const pb::ServiceDescriptor& service = *file.service(i);
    out.Print("#define METHODS(X)");
    for (int j = 0; j < service.method_count(); ++j) {
      const pb::MethodDescriptor& method = *service.method(j);
      out.Print(" X($name$, $request$, $response$)",
                {{"name", method.name()},
                 {"request", ClassName(*method.input_type())},
                 {"response", ClassName(*method.output_type())}});
    }
    out.Print(
        "\nQUILL_BOUND_SERVICE($namespace$, $name$, \"$full_name$\", METHODS)\n#undef METHODS\n",
        {{"namespace", Namespace(file)},
         {"name", service.name()},
         {"full_name", service.full_name()}});
  }
}

}  // namespace
}  // namespace quill::generator

int main(int argc, char** argv) {
  return quill::generator::RunPlugin(argc, argv, quill::generator::Generate);
}
