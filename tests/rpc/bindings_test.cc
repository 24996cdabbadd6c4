// Every bound service against its descriptor, and every method called from stub to member. All the
// bindings' headers meet in this one file.

#include <gmock/gmock.h>

#include <map>

#include "orvane/quill/rpc/service_options.pb.h"
#include "quill/rpc/call_handle.h"
#include "quill/rpc/in_process_server.h"

namespace quill::test {

namespace pb = google::protobuf;
using Channel = boost::shared_ptr<rpc::RpcChannel>;

// What has happened during the current call, on both sides.
std::vector<std::string> events;

// Frees itself when the call's status arrives, so one that is attached to a call must come from
// new. A zero code leaves no event, whereas a failure adds an entry that the test's list of three
// does not allow.
template <class T>
struct Observer : rpc::CallObserver<T> {
  void Next(const T& message) override { events.push_back("received " + message.GetTypeName()); }
  void RemoteStatus(const rpc::Status&) override {}
  void CallStatus(const rpc::Status& status) override {
    if (status.code != 0) events.push_back("failed with " + std::to_string(status.code));
    delete this;
  }
};

// Answers the first request of a stream.
template <class Req, class Resp>
struct Responder : Observer<Req> {
  explicit Responder(rpc::CallHandle<Resp>* handle) : handle(handle) {}
  // Answers with Last, so the first request also ends the response stream and the call can
  // complete without more action by the service.
  void Next(const Req& request) override {
    Observer<Req>::Next(request);
    handle->writer()->Last(Resp());
  }
  boost::intrusive_ptr<rpc::CallHandle<Resp>> handle;
};

// The streamed form: the responder it returns frees itself in CallStatus, so nobody else may
// delete it.
template <class Req, class Resp>
rpc::CallObserver<Req>* Serve(const std::string& member, rpc::CallHandle<Resp>* handle) {
  events.push_back(member);
  return new Responder<Req, Resp>(handle);
}

template <class Req, class Resp>
void Serve(const std::string& member, const Req& request, rpc::CallHandle<Resp>* handle) {
  // Two arguments select the overload above, and Resp is deduced from the handle. The call does
  // not know of this responder and sends it no CallStatus, so the unique_ptr has to free it.
  const std::unique_ptr<rpc::CallObserver<Req>> responder(Serve<Req>(member, handle));
  responder->Next(request);
}

// Sends one request, through whichever form of the method the stub has. True if it was streamed.
template <class Req, class Resp, class Start>
bool Call(Start start) {
  // Asks whether the stub's method takes a request beside the observer. The answer can be false,
  // rather than a build error, because the lambda in QUILL_BOUND_METHOD names the call in its
  // return type.
  if constexpr (std::is_invocable_v<Start, Req, Observer<Resp>*>) {
    return start(Req(), new Observer<Resp>)->writer() != nullptr;
  } else {
    start(new Observer<Resp>)->writer()->Next(Req());
    return true;
  }
}

struct BoundMethod {
  const rpc::RpcMethod* client_record;
  int enumerator;
  // A plain function pointer, which a lambda without captures converts to, so methods with
  // different message types fit in one vector.
  bool (*call)(const Channel&);
};

struct BoundService {
  std::unique_ptr<rpc::ServiceBase> implementation;
  // In the order of the METHODS list, which must be that of the descriptor because the test pairs
  // them by index.
  std::vector<BoundMethod> methods;
};

// Filled before the tests run by the `registered` variables. It must stay above the include of
// all_methods.h, as variables of one source file are initialized in the order of their
// definitions.
std::map<std::string, BoundService> bound_services;

}  // namespace quill::test

// Both forms of a member: the one that the service class declares overrides it.
#define QUILL_MEMBERS(Name, Req, Resp)                                            \
  void Name(::quill::rpc::CallContext*, const Req& request,                       \
            const boost::intrusive_ptr<::quill::rpc::CallHandle<Resp>>& handle) { \
    ::quill::test::Serve(kService + "/" #Name, request, handle.get());            \
  }                                                                               \
  ::quill::rpc::CallObserver<Req>* Name(                                          \
      ::quill::rpc::CallContext*,                                                 \
      const boost::intrusive_ptr<::quill::rpc::CallHandle<Resp>>& handle) {       \
    return ::quill::test::Serve<Req>(kService + "/" #Name, handle.get());         \
  }

// One row of BoundService::methods. The stub is gone once Call returns, before the test runs the
// io_context, so the call has to live on without it.
#define QUILL_BOUND_METHOD(Name, Req, Resp)                            \
  {&Stub::_rpcmethod_##Name, static_cast<int>(Method::Name),           \
   [](const ::quill::test::Channel& channel) {                         \
     Stub stub("client", "server", {}, channel);                       \
     return ::quill::test::Call<Req, Resp>(                            \
         [&](auto... arguments) -> decltype(stub.Name(arguments...)) { \
           return stub.Name(arguments...);                             \
         });                                                           \
   }},

// Expands the METHODS list twice, into the members of Implementation and into the table rows, so
// the two cannot differ. The namespace lies inside Package, so the list can name that package's
// messages unqualified. `registered` exists to make the assignment run at start-up.
#define QUILL_BOUND_SERVICE(Package, Svc, full_name, METHODS)               \
  namespace Package::Test##Svc {                                            \
    const std::string kService = full_name;                                 \
    using Stub = Svc::Stub;                                                 \
    using Method = Svc##Method;                                             \
    struct Implementation : Svc::Service {                                  \
      METHODS(QUILL_MEMBERS)                                                \
    };                                                                      \
    const auto& registered = ::quill::test::bound_services[full_name] = {   \
        std::make_unique<Implementation>(), {METHODS(QUILL_BOUND_METHOD)}}; \
  }

#include "all_methods.h"

namespace quill::test {
namespace {

void ExpectRecord(const rpc::RpcMethod& record, const pb::MethodDescriptor& method, int kind,
                  rpc::CallSide side) {
  EXPECT_EQ(record.package(), method.file()->package());
  EXPECT_EQ(record.service(), method.service()->name());
  EXPECT_EQ(record.fullService(), method.service()->full_name());
  EXPECT_EQ(record.method(), method.name());
  EXPECT_EQ(record.fullPath(), method.service()->full_name() + "/" + method.name());
  EXPECT_EQ(record.type(), kind);
  EXPECT_EQ(record.side(), side);
}

TEST(Bindings, EveryMethodMatchesItsDescriptorAndReachesItsMember) {
  boost::asio::io_context io;
  rpc::InProcessServer server(io);
  for (auto& [name, service] : bound_services) server.AddService(*service.implementation);

  int calls = 0;
  for (const auto& [name, bound] : bound_services) {
    const auto* service = pb::DescriptorPool::generated_pool()->FindServiceByName(name);
    ASSERT_NE(service, nullptr) << name;
    const rpc::ServiceInfo& table = *bound.implementation->service();
    EXPECT_EQ(table.fullServiceName, name);
    // The loop indexes the table by the descriptor's positions, so a different count has to end
    // the test here.
    ASSERT_EQ(static_cast<int>(table.methods.size()), service->method_count()) << name;

    for (int i = 0; i < service->method_count(); ++i, ++calls) {
      const pb::MethodDescriptor& method = *service->method(i);
      SCOPED_TRACE(method.full_name());
      // `kind` packs both flags into one number: 0 for no stream, 1 for a client stream, 2 for a
      // server stream and 3 for both.
      const bool streamed = method.options().GetExtension(orvane::quill::rpc::client_streaming);
      const int kind =
          streamed + 2 * method.options().GetExtension(orvane::quill::rpc::server_streaming);
      ExpectRecord(table.methods[i], method, kind, rpc::SERVER);
      ExpectRecord(*bound.methods[i].client_record, method, kind, rpc::CLIENT);
      EXPECT_EQ(bound.methods[i].enumerator, i);

      events.clear();
      EXPECT_EQ(bound.methods[i].call(server.channel()), streamed);
      // A run that has used up its work leaves the io_context stopped; without restart the next
      // run would return at once and deliver nothing.
      io.restart();
      io.run();
      EXPECT_THAT(events, testing::ElementsAre(name + "/" + method.name(),
                                               "received " + method.input_type()->full_name(),
                                               "received " + method.output_type()->full_name()));
    }
  }
  // The loops see only what is registered, so a service left out of all_methods.h would go
  // unnoticed without this total. It has to change with each method added or removed.
  EXPECT_EQ(calls, 174);
}

}  // namespace
}  // namespace quill::test
