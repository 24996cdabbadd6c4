// The client's and the server's view of an RPC runtime. A runtime implements RpcChannel and
// RpcCall, and defines StubBase, quill::remap (context.h) and what logger.h declares.
//
// It reports the events of one call one at a time, the call status last: on the client to a
// MessageConsumer, on the server to a MethodHandler (method_handler.h).

#pragma once

#include <google/protobuf/message.h>

#include <boost/function.hpp>
#include <boost/intrusive_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include <string>

#include "quill/rpc/array_view.h"
#include "quill/rpc/context.h"
#include "quill/rpc/method.h"
#include "quill/rpc/ref_counted.h"
#include "quill/rpc/status.h"

namespace quill::rpc {

// Takes the events of one client call. Each answer tells the runtime whether the event was handled.
class MessageConsumer {
 public:
  virtual Status Prepare(const BaseContext& context) = 0;
  virtual Status Next(const array_view<unsigned char>& payload) = 0;
  virtual Status RemoteStatus(const Status& status) = 0;
  virtual Status CallStatus(const Status& status) = 0;
  virtual ~MessageConsumer() = default;
};

// The stream that one side of a call sends. A message is lent only while the operation runs.
class Call : public IRefCountable {
 public:
  virtual void Next(const google::protobuf::Message& message) = 0;
  virtual void Last(const google::protobuf::Message& message, const AppStatus& status) = 0;
  virtual void Finish(const AppStatus& status) = 0;
};

// One side of a call.
class RpcCall : public RefCounted<RpcCall, Call> {
 public:
  virtual void Cancel() = 0;
  virtual Status status() = 0;

  // On the client, once, before any message. The runtime keeps the consumer.
  virtual void Start(const ClientContext& context,
                     const boost::shared_ptr<MessageConsumer>& consumer) = 0;
  // On the server, from within MethodHandler::RunHandler. The callback may be empty.
  virtual void SetStatusCallback(const boost::function<void(const Status&)>& callback) = 0;
};

// The way to a server.
class RpcChannel {
 public:
  virtual ~RpcChannel() = default;

  // A call that is not yet started. The method record outlives it.
  virtual boost::intrusive_ptr<RpcCall> CreateCall(const RpcMethod& method) = 0;
};

// The base of every generated stub. What the two names mean is up to the runtime.
class StubBase {
 public:
  StubBase(const std::string& client_name, const std::string& server_name,
           const ClientContext& context, const boost::shared_ptr<RpcChannel>& channel);
  virtual ~StubBase();

  // The context of calls that are made without one.
  const ClientContext& context() const;
  const boost::shared_ptr<RpcChannel>& channel() const;

 private:
  std::string client_name_;
  std::string server_name_;
  ClientContext context_;
  boost::shared_ptr<RpcChannel> channel_;
};

}  // namespace quill::rpc
