#pragma once

#include <functional>

#include "probe.rpc.h"

namespace quill::test {

using probe::Probe;
using probe::Request;
using probe::Response;
using ServerHandle = boost::intrusive_ptr<rpc::CallHandle<Response>>;
using ClientHandle = boost::intrusive_ptr<rpc::CallHandle<Request>>;

// A service that does what it is told: one function for the methods that take a request, and one
// for those that take a stream.
struct ProbeService : Probe::Service {
  void Unary(rpc::CallContext* context, const Request& request, const ServerHandle& call) override {
    on_request(context, request, call);
  }
  void Download(rpc::CallContext* context, const Request& request,
                const ServerHandle& call) override {
    on_request(context, request, call);
  }
  rpc::CallObserver<Request>* Upload(rpc::CallContext* context, const ServerHandle& call) override {
    return on_stream(context, call);
  }
  rpc::CallObserver<Request>* Chat(rpc::CallContext* context, const ServerHandle& call) override {
    return on_stream(context, call);
  }

  std::function<void(rpc::CallContext*, const Request&, const ServerHandle&)> on_request;
  std::function<rpc::CallObserver<Request>*(rpc::CallContext*, const ServerHandle&)> on_stream;
};

template <class Message>
Message WithText(const std::string& text) {
  Message message;
  message.set_text(text);
  return message;
}

}  // namespace quill::test
