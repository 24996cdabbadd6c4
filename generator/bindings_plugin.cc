// Writes <schema>.rpc.h and <schema>.rpc.cc: for each service a stub, a service class and the
// records of its methods. The code only names types and forwards; the call logic is in rpc/.

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/unknown_field_set.h>

#include <set>
#include <vector>

#include "plugin_support.h"

namespace quill::generator {
namespace {

// What the printing functions need of a service: its variables, and those of each method.
struct Service {
  Variables variables;
  std::vector<Variables> methods;
};

// The options are declared in a schema that this plugin is not linked with, so they arrive as
// unknown fields.
bool IsOptionSet(const pb::MethodDescriptor& method, const std::string& name) {
  const pb::FieldDescriptor* option = method.file()->pool()->FindExtensionByName(name);
  if (!option) return false;
  const pb::UnknownFieldSet& fields = method.options().unknown_fields();
  for (int i = 0; i < fields.field_count(); ++i) {
    if (fields.field(i).number() == option->number()) return fields.field(i).varint() != 0;
  }
  return false;
}

Variables DescribeMethod(const pb::MethodDescriptor& method, Variables variables) {
  if (method.client_streaming() || method.server_streaming()) {
    throw Refusal(method.full_name() +
                  " uses the stream keyword: set the option client_streaming or server_streaming");
  }
  const bool client_streams = IsOptionSet(method, "orvane.quill.rpc.client_streaming");
  const bool server_streams = IsOptionSet(method, "orvane.quill.rpc.server_streaming");
  constexpr const char* kKinds[2][2] = {{"UNARY", "SERVER_STREAMING"},
                                        {"CLIENT_STREAMING", "BIDI_STREAMING"}};
  const std::string request = ClassName(*method.input_type());
  const std::string& service = method.service()->name();
  variables.insert({
      {"method", method.name()},
      {"index", std::to_string(method.index())},
      {"kind", kKinds[client_streams][server_streams]},
      {"traits", service + "Methods<" + service + "Method::" + method.name() + ">"},
      {"request", request},
      {"response", ClassName(*method.output_type())},
      {"start", client_streams ? "AsyncStreamingCall" : "AsyncSimpleCall"},
      {"request_parameter", client_streams ? "" : "const " + request + "& request, "},
      {"request_argument", client_streams ? "" : "request, "},
      {"served", client_streams ? "::quill::rpc::CallObserver<" + request + ">*" : "void"},
  });
  return variables;
}

std::vector<Service> DescribeServices(const pb::FileDescriptor& file) {
  std::vector<Service> services(file.service_count());
  for (int i = 0; i < file.service_count(); ++i) {
    const pb::ServiceDescriptor& service = *file.service(i);
    services[i].variables = {{"package", file.package()},
                             {"service", service.name()},
                             {"full_service", service.full_name()}};
    for (int j = 0; j < service.method_count(); ++j) {
      services[i].methods.push_back(DescribeMethod(*service.method(j), services[i].variables));
    }
  }
  return services;
}

// Only the files of the request and response types: often not the file of the service itself.
std::set<std::string> MessageHeaders(const pb::FileDescriptor& file) {
  std::set<std::string> headers;
  for (int i = 0; i < file.service_count(); ++i) {
    for (int j = 0; j < file.service(i)->method_count(); ++j) {
      const pb::MethodDescriptor& method = *file.service(i)->method(j);
      headers.insert(Stem(*method.input_type()->file()) + ".pb.h");
      headers.insert(Stem(*method.output_type()->file()) + ".pb.h");
    }
  }
  return headers;
}

void PrintForEachMethod(Output& out, const Service& service, const char* text) {
  for (const Variables& method : service.methods) out.Print(text, method);
}

void DeclareTraits(Output& out, const Service& service) {
  out.Print("\nenum class $service$Method {\n", service.variables);
  PrintForEachMethod(out, service, "  $method$ = $index$,\n");
  out.Print(R"(};

template <$service$Method>
struct $service$Methods;
)",
            service.variables);
  PrintForEachMethod(out, service, R"(
template <>
struct $traits$ {
  using Request = $request$;
  using Response = $response$;
  static constexpr const char* kPackage = "$package$";
  static constexpr const char* kService = "$service$";
  static constexpr const char* kFullService = "$full_service$";
  static constexpr const char* kMethod = "$method$";
  static constexpr const char* kFullPath = "$full_service$/$method$";
  static constexpr ::quill::rpc::RpcMethodType kType = ::quill::rpc::$kind$;
};
)");
}

void DeclareStub(Output& out, const Service& service) {
  out.Print(R"(
class $service$::Stub : public ::quill::rpc::StubBase {
 public:
  Stub(const ::std::string& client_name, const ::std::string& server_name,
       const ::quill::rpc::ClientContext& context,
       const ::boost::shared_ptr<::quill::rpc::RpcChannel>& channel);
  ~Stub() override;
)",
            service.variables);
  PrintForEachMethod(out, service, R"(
  ::boost::intrusive_ptr<::quill::rpc::CallHandle<$request$>> $method$(
      $request_parameter$::quill::rpc::CallObserver<$response$>* observer);
  ::boost::intrusive_ptr<::quill::rpc::CallHandle<$request$>> $method$(
      const ::quill::rpc::ClientContext& context,
      $request_parameter$::quill::rpc::CallObserver<$response$>* observer);
  static const ::quill::rpc::RpcMethod _rpcmethod_$method$;
)");
  out.Print("};\n");
}

void DeclareService(Output& out, const Service& service) {
  out.Print(R"(
class $service$::Service : public ::quill::rpc::ServiceBase {
 public:
  using ::quill::rpc::ServiceBase::ServiceBase;
  ::quill::rpc::ServiceInfo* service() override;
  ~Service() override;
)",
            service.variables);
  PrintForEachMethod(out, service, R"(
  virtual $served$ $method$(
      ::quill::rpc::CallContext* context, $request_parameter$
      const ::boost::intrusive_ptr<::quill::rpc::CallHandle<$response$>>& handle) = 0;
)");
  out.Print(R"(
 private:
  ::quill::rpc::LazyServiceInfo serviceInfo;
};
)");
}

void Declare(Output& out, const Service& service) {
  DeclareTraits(out, service);
  out.Print(R"(
// Clients call $full_service$ through a Stub; a server derives from Service.
class $service$ {
 public:
  class Stub;
  class Service;
};
)",
            service.variables);
  DeclareStub(out, service);
  DeclareService(out, service);
}

void DefineStub(Output& out, const Service& service) {
  out.Print(R"(
$service$::Stub::Stub(
    const ::std::string& client_name, const ::std::string& server_name,
    const ::quill::rpc::ClientContext& context,
    const ::boost::shared_ptr<::quill::rpc::RpcChannel>& channel)
    : ::quill::rpc::StubBase(client_name, server_name, context, channel) {}

$service$::Stub::~Stub() = default;
)",
            service.variables);
  PrintForEachMethod(out, service, R"(
const ::quill::rpc::RpcMethod $service$::Stub::_rpcmethod_$method$ =
    ::quill::rpc::MethodRecord<$traits$>(::quill::rpc::CLIENT);

::boost::intrusive_ptr<::quill::rpc::CallHandle<$request$>> $service$::Stub::$method$(
    $request_parameter$::quill::rpc::CallObserver<$response$>* observer) {
  return $method$(context(), $request_argument$observer);
}

::boost::intrusive_ptr<::quill::rpc::CallHandle<$request$>> $service$::Stub::$method$(
    const ::quill::rpc::ClientContext& context,
    $request_parameter$::quill::rpc::CallObserver<$response$>* observer) {
  return ::quill::rpc::client::$start$<$request$, $response$>(
      channel(), _rpcmethod_$method$, context, $request_argument$observer);
}
)");
}

void DefineService(Output& out, const Service& service) {
  out.Print(R"(
$service$::Service::~Service() = default;

::quill::rpc::ServiceInfo* $service$::Service::service() {
  return serviceInfo.Get("$full_service$", [this]([[maybe_unused]] auto& methods) {
)",
            service.variables);
  PrintForEachMethod(out, service, R"(    methods.push_back(
        new ::quill::rpc::RpcServiceMethodT<$service$, $traits$>(this, &Service::$method$));
)");
  out.Print("  });\n}\n");
}

void Define(Output& out, const Service& service) {
  DefineStub(out, service);
  DefineService(out, service);
}

void PrintServices(Output& out, const pb::FileDescriptor& file,
                   void (*print)(Output&, const Service&)) {
  const Variables variables = {{"namespace", Namespace(file)}};
  if (!file.package().empty()) out.Print("\nnamespace $namespace$ {\n", variables);
  for (const Service& service : DescribeServices(file)) print(out, service);
  if (!file.package().empty()) out.Print("\n}  // namespace $namespace$\n", variables);
}

void Generate(const pb::FileDescriptor& file, Context& context) {
  const Variables variables = {{"source", file.name()}, {"stem", Stem(file)}};

  Output header(context.Open(Stem(file) + ".rpc.h"));
  header.Print("// Generated from $source$. Do not edit.\n\n#pragma once\n\n", variables);
  for (const std::string& path : MessageHeaders(file)) {
    header.Print("#include \"$path$\"\n", {{"path", path}});
  }
  header.Print("#include \"quill/rpc/client.h\"\n#include \"quill/rpc/service.h\"\n");
  PrintServices(header, file, Declare);

  Output source(context.Open(Stem(file) + ".rpc.cc"));
  source.Print("// Generated from $source$. Do not edit.\n\n#include \"$stem$.rpc.h\"\n",
               variables);
  PrintServices(source, file, Define);
}

}  // namespace
}  // namespace quill::generator

int main(int argc, char** argv) {
  return quill::generator::RunPlugin(argc, argv, quill::generator::Generate);
}
