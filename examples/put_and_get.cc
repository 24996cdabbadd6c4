// A client streams two records to a tiny in-memory database with Put, then reads them back with
// Get.

#include <iostream>
#include <map>
#include <string>

#include "orvane/quill/cairndb/cairndb.rpc.h"
#include "orvane/quill/cairndb/cairndb_schema_common.pb.h"
#include "quill/rpc/in_process_server.h"

using namespace orvane::quill::cairndb;
using quill::rpc::CallContext;
using quill::rpc::CallObserver;
using quill::rpc::Status;

// Runs a client and a server in one process, joined by an in-process channel and driven by one
// io_context. The client wraps each container, serialized, in a typed object and streams it with
// Put; a Receiver on the server stores it in the table of the Database. Get then looks the objects
// up by the same serialized identifiers. The first run of the io_context has to finish before Get
// is called, since Get reads what Put stored, and the two Printers collect the results that decide
// the exit code.
template <class T>
using Handle = boost::intrusive_ptr<quill::rpc::CallHandle<T>>;

// A service implements all its methods. This one fails the calls of most: with an error of its own,
// or by giving no observer for a stream.
#define REFUSE(Method)                                                                          \
  void Method(CallContext*, const Method##RequestMsg&, const Handle<Method##ResponseMsg>& call) \
      override {                                                                                \
    call->writer()->Error({11, #Method " is not part of the example"});                         \
  }
// For methods with streamed requests, which return an observer for them instead of taking a
// request.
#define REFUSE_STREAM(Method)                                                                \
  CallObserver<Method##RequestMsg>* Method(CallContext*, const Handle<Method##ResponseMsg>&) \
      override {                                                                             \
    return nullptr;                                                                          \
  }

// Keeps containers under their serialized identifiers.
class Database : public CairnDb::Service {
  using Table = std::map<std::string, TypedObjectMsg>;

  // Receives the requests of one Put, and deletes itself when that call is over.
  class Receiver : public CallObserver<PutRequestMsg> {
   public:
    // The table is only referenced, so the Database must outlive the call. The counted handle is
    // kept because the answer is written after Put has returned.
    Receiver(Table& table, Handle<PutResponseMsg> call) : table_(table), call_(std::move(call)) {}

    void Next(const PutRequestMsg& request) override {
      for (const PutMsg& put : request.put()) {
        ContainerMsg record;
        // The body is a serialized message inside the message, so it needs a parse of its own. The
        // result serves for the key and the log line; the object is stored as it came.
        if (!record.ParseFromString(put.object().object_body())) {
          return call_->writer()->Error({2, "not a container"});
        }
        std::cout << "server stores " << record.ShortDebugString() << '\n';
        // A second put with the same identifier replaces the first.
        table_[record.id().SerializeAsString()] = put.object();
      }
    }
    // The single response waits for the client's final status, so it follows the last request. A
    // status other than 0 is passed back as the error of the call.
    void RemoteStatus(const Status& status) override {
      if (status.code != 0) return call_->writer()->Error({status.code, status.message});
      call_->writer()->Last(PutResponseMsg());
    }
    // This requires that the receiver was made with new, as Put does, and that nothing uses it
    // afterwards.
    void CallStatus(const Status&) override { delete this; }

   private:
    Table& table_;
    Handle<PutResponseMsg> call_;
  };

  CallObserver<PutRequestMsg>* Put(CallContext*, const Handle<PutResponseMsg>& call) override {
    return new Receiver(table_, call);
  }

  void Get(CallContext*, const GetRequestMsg& request,
           const Handle<GetResponseMsg>& call) override {
    for (const ObjectRequestMsg& wanted : request.object()) {
      const auto found = table_.find(wanted.embedded_id());
      // An unknown identifier gets no response and no error, so the client can notice it only by
      // counting.
      if (found == table_.end()) continue;
      GetResponseMsg response;
      *response.add_object() = found->second;
      call->writer()->Next(response);
    }
    call->writer()->Done();
  }

  REFUSE_STREAM(Delete)
  REFUSE_STREAM(Flush)
  REFUSE_STREAM(Patch)
  REFUSE_STREAM(Copy)
  REFUSE_STREAM(FlushByBlockId)
  REFUSE_STREAM(Modify)
  REFUSE(Query)
  REFUSE(CreateVDb)
  REFUSE(DeleteVDb)
  REFUSE(GetVDbId)
  REFUSE(Monitor)
  REFUSE(ConfigureMonitor)
  REFUSE(GetTransactionLogs)
  REFUSE(GetMerkleTree)
  REFUSE(ConfigureWorkflowTracer)
  REFUSE(GetWorkflowTracer)

  Table table_;
};

// Belongs to the caller, unlike Receiver: main keeps it on the stack, where it must stay until the
// call is over.
template <class Response>
struct Printer : CallObserver<Response> {
  void Next(const Response& response) override {
    std::cout << "client receives " << response.GetDescriptor()->name() << " { "
              << response.ShortDebugString() << " }\n";
    ++responses;
  }
  void RemoteStatus(const Status&) override {}
  void CallStatus(const Status& status) override {
    std::cout << "call ends with status " << status.code << '\n';
    succeeded = status.code == 0;
  }

  int responses = 0;
  // Stays false until a final status of 0 arrives, so a call that never ends counts as failed.
  bool succeeded = false;
};

int main() {
  // Declared before the server, and so destroyed after it.
  Database database;
  boost::asio::io_context io;
  quill::rpc::InProcessServer server(io);
  server.AddService(database);
  CairnDb::Stub stub("client", "server", quill::rpc::ClientContext(), server.channel());

  Printer<PutResponseMsg> put_observer;
  GetRequestMsg get;
  const auto put_call = stub.Put(&put_observer);
  for (const int id : {1, 2}) {
    ContainerMsg record;
    record.mutable_id()->set_right(id);

    PutRequestMsg put;
    TypedObjectMsg* object = put.add_put()->mutable_object();
    object->set_object_type(CONTAINER);
    object->set_object_body(record.SerializeAsString());
    put_call->writer()->Next(put);

    ObjectRequestMsg* wanted = get.add_object();
    wanted->set_object_type(CONTAINER);
    // Must be the same bytes that the server computes as its key from the parsed record.
    wanted->set_embedded_id(record.id().SerializeAsString());
  }
  // Ends the request stream; the server answers only once it has the client's status.
  put_call->writer()->Done();
  io.run();

  Printer<GetResponseMsg> get_observer;
  stub.Get(get, &get_observer);
  // A run that ends for lack of work leaves the io_context stopped, and without the restart the
  // next run would return at once.
  io.restart();
  io.run();

  return put_observer.succeeded && get_observer.succeeded && get_observer.responses == 2 ? 0 : 1;
}
