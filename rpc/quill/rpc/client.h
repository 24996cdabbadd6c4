// The client's path: how a generated stub starts a call.

#pragma once

#include <boost/intrusive_ptr.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include "quill/rpc/call_handle.h"
#include "quill/rpc/call_observer.h"
#include "quill/rpc/runtime.h"

namespace quill::rpc::client {
namespace detail {

template <class T>
class StreamConsumer : public MessageConsumer, public CallObserverInvokerImpl<T> {
 public:
  using CallObserverInvokerImpl<T>::CallObserverInvokerImpl;

  Status Prepare(const BaseContext&) override { return kSuccess; }
  Status Next(const array_view<unsigned char>& payload) override { return this->RunNext(payload); }
  Status RemoteStatus(const Status& status) override { return this->RunRemoteStatus(status); }
  Status CallStatus(const Status& status) override { return this->RunCallStatus(status); }
};

template <class Resp>
boost::intrusive_ptr<RpcCall> StartCall(RpcChannel& channel, const RpcMethod& method,
                                        const ClientContext& context,
                                        CallObserver<Resp>* observer) {
  boost::intrusive_ptr<RpcCall> call = channel.CreateCall(method);
  call->Start(context, boost::make_shared<StreamConsumer<Resp>>(observer, method));
  return call;
}

}  // namespace detail

// Starts a call and sends its one request. If sending throws, the call has begun all the same, and
// the observer stays attached to it.
template <class Req, class Resp>
boost::intrusive_ptr<CallHandle<Req>> AsyncSimpleCall(const boost::shared_ptr<RpcChannel>& channel,
                                                      const RpcMethod& method,
                                                      const ClientContext& context,
                                                      const Req& request,
                                                      CallObserver<Resp>* observer) {
  const auto call = detail::StartCall(*channel, method, context, observer);
  boost::intrusive_ptr<CallHandle<Req>> handle(new CallHandleImpl<Req>(call, /*withWriter=*/false));
  call->Next(request);
  return handle;
}

// Starts a call whose requests the caller sends through the handle's writer.
template <class Req, class Resp>
boost::intrusive_ptr<CallHandle<Req>> AsyncStreamingCall(
    const boost::shared_ptr<RpcChannel>& channel, const RpcMethod& method,
    const ClientContext& context, CallObserver<Resp>* observer) {
  const auto call = detail::StartCall(*channel, method, context, observer);
  return new CallHandleImpl<Req>(call, /*withWriter=*/true);
}

}  // namespace quill::rpc::client
