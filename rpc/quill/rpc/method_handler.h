// The server's path: how one incoming call becomes calls of a service's member.

#pragma once

#include <boost/function.hpp>
#include <boost/intrusive_ptr.hpp>
#include <utility>

#include "quill/rpc/call_handle.h"
#include "quill/rpc/call_observer.h"
#include "quill/rpc/context.h"
#include "quill/rpc/failure.h"
#include "quill/rpc/runtime.h"

namespace quill::rpc {

// The runtime calls RunHandler first, and nothing more if that fails. The other three are for
// streamed requests only. A handler sends nothing: a failure is reported by its answer alone.
class MethodHandler {
 public:
  struct Parameters {
    boost::intrusive_ptr<RpcCall> call;
    ServerContext context;
    // The request, unless requests are streamed.
    const array_view<unsigned char>* payload = nullptr;
  };

  virtual ~MethodHandler() = default;
  virtual Status RunHandler(const Parameters& parameters) = 0;
  virtual Status RunObserverNext(const array_view<unsigned char>& payload) = 0;
  virtual Status RunObserverRemoteStatus(const Status& status) = 0;
  virtual Status RunObserverCallStatus(const Status& status) = 0;
};

// The base of a method's entry in a service's table.
class RpcServiceMethod : public RpcMethod {
 public:
  explicit RpcServiceMethod(const RpcMethod& method) : RpcMethod(method) {}
  RpcServiceMethod(const RpcServiceMethod&) = delete;
  RpcServiceMethod& operator=(const RpcServiceMethod&) = delete;
  virtual ~RpcServiceMethod() = default;

  // The handler for one call. If StreamsRequests(type()), it is new and the caller deletes it;
  // otherwise it is this record's own, and serves any number of calls at once.
  virtual MethodHandler* handler() = 0;
};

namespace detail {

template <class Resp>
using HandleRef = const boost::intrusive_ptr<CallHandle<Resp>>&;

// Calls `member` with a context and a handle, then gives the call the callback that it left.
template <class Resp, class Member>
Status RunMember(const ExceptionFormats& formats, const RpcMethod& method,
                 const MethodHandler::Parameters& parameters, Member&& member) {
  const boost::intrusive_ptr<CallHandle<Resp>> handle(
      new CallHandleImpl<Resp>(parameters.call, /*withWriter=*/true));
  CallContext context(parameters.context);
  return RunUserCode(formats, method, [&] {
    member(&context, handle);
    parameters.call->SetStatusCallback(context.statusCallback);
  });
}

template <class Svc, class Traits, bool ClientStreams>
class RpcServiceMethod;

// A method that takes one request.
template <class Svc, class Traits>
class RpcServiceMethod<Svc, Traits, false> : public rpc::RpcServiceMethod {
  using Service = typename Svc::Service;
  using Req = typename Traits::Request;
  using Resp = typename Traits::Response;

 public:
  using Member = void (Service::*)(CallContext*, const Req&, HandleRef<Resp>);

  RpcServiceMethod(Service* serviceObject, Member member)
      : rpc::RpcServiceMethod(MethodRecord<Traits>(SERVER)),
        serviceObject(serviceObject),
        impl(member) {}

  MethodHandler* handler() override { return &embeddedHandler; }

 private:
  class Handler : public MethodHandler {
   public:
    explicit Handler(const RpcServiceMethod& record) : record(record) {}

    Status RunHandler(const Parameters& parameters) override {
      Req request;
      if (!Parse(*parameters.payload, record, request)) return kDataLoss;
      return RunMember<Resp>(kInImplementation, record, parameters,
                             [&](CallContext* context, HandleRef<Resp> handle) {
                               record.impl(record.serviceObject, context, request, handle);
                             });
    }
    Status RunObserverNext(const array_view<unsigned char>&) override { return kInternal; }
    Status RunObserverRemoteStatus(const Status&) override { return kInternal; }
    Status RunObserverCallStatus(const Status&) override { return kInternal; }

   private:
    const RpcServiceMethod& record;
  };

  Service* const serviceObject;
  const boost::function<void(Service*, CallContext*, const Req&, HandleRef<Resp>)> impl;
  Handler embeddedHandler{*this};
};

// A method whose requests are streamed.
template <class Svc, class Traits>
class RpcServiceMethod<Svc, Traits, true> : public rpc::RpcServiceMethod {
  using Service = typename Svc::Service;
  using Req = typename Traits::Request;
  using Resp = typename Traits::Response;

 public:
  using Member = CallObserver<Req>* (Service::*)(CallContext*, HandleRef<Resp>);

  RpcServiceMethod(Service* serviceObject, Member member)
      : rpc::RpcServiceMethod(MethodRecord<Traits>(SERVER)),
        serviceObject(serviceObject),
        impl(member) {}

  MethodHandler* handler() override { return new Handler(*this); }

 private:
  class Handler : public MethodHandler {
   public:
    explicit Handler(const RpcServiceMethod& record) : record(record), invoker(nullptr, record) {}

    Status RunHandler(const Parameters& parameters) override {
      CallObserver<Req>* observer = nullptr;
      Status status = RunMember<Resp>(kInStreamingImplementation, record, parameters,
                                      [&](CallContext* context, HandleRef<Resp> handle) {
                                        observer =
                                            record.impl(record.serviceObject, context, handle);
                                      });
      if (status.code != kSuccess) return status;
      if (!observer) return NoObserver(record);
      invoker = {observer, record};
      return status;
    }
    Status RunObserverNext(const array_view<unsigned char>& payload) override {
      return invoker.RunNext(payload);
    }
    Status RunObserverRemoteStatus(const Status& status) override {
      return invoker.RunRemoteStatus(status);
    }
    Status RunObserverCallStatus(const Status& status) override {
      return invoker.RunCallStatus(status);
    }

   private:
    const RpcServiceMethod& record;
    CallObserverInvokerImpl<Req> invoker;
  };

  Service* const serviceObject;
  const boost::function<CallObserver<Req>*(Service*, CallContext*, HandleRef<Resp>)> impl;
};

}  // namespace detail

// The table entry for the method of Svc that Traits describe, made from the service and its member.
template <class Svc, class Traits>
class RpcServiceMethodT
    : public detail::RpcServiceMethod<Svc, Traits, StreamsRequests(Traits::kType)> {
  using Base = detail::RpcServiceMethod<Svc, Traits, StreamsRequests(Traits::kType)>;

 public:
  using Base::Base;
};

}  // namespace quill::rpc
