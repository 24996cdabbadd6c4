#pragma once

#include <utility>

#include "quill/rpc/array_view.h"
#include "quill/rpc/failure.h"
#include "quill/rpc/method.h"
#include "quill/rpc/status.h"

namespace quill::rpc {

// Receives what the other side sends: responses on the client, streamed requests on the server.
// Its creator owns it and keeps it until CallStatus, from within which it may be deleted.
template <class T>
class CallObserver {
 public:
  // The message is valid only until this returns.
  virtual void Next(const T& message) = 0;
  // The other side has ended its stream.
  virtual void RemoteStatus(const Status& status) = 0;
  // The call is over. Nothing follows.
  virtual void CallStatus(const Status& status) = 0;
  virtual ~CallObserver() = default;
};

// Turns the runtime's raw events into calls of an observer.
class CallObserverInvoker {
 public:
  virtual ~CallObserverInvoker() = default;
  virtual Status RunNext(const array_view<unsigned char>& payload) = 0;
  virtual Status RunRemoteStatus(const Status& status) = 0;
  virtual Status RunCallStatus(const Status& status) = 0;
};

// Without an observer, as after the call status, it drops each event and answers kInternal.
template <class T>
class CallObserverInvokerImpl : public CallObserverInvoker {
 public:
  CallObserverInvokerImpl(CallObserver<T>* observer, const RpcMethod& method)
      : observer(observer), method(&method) {}

  Status RunNext(const array_view<unsigned char>& payload) override {
    if (!observer) return kInternal;
    T message;
    if (!detail::Parse(payload, *method, message)) return kDataLoss;
    return detail::RunUserCode(detail::kInNext, *method, [&] { observer->Next(message); });
  }

  Status RunRemoteStatus(const Status& status) override {
    if (!observer) return kInternal;
    return detail::RunUserCode(detail::kInRemoteStatus, *method,
                               [&] { observer->RemoteStatus(status); });
  }

  Status RunCallStatus(const Status& status) override {
    if (!observer) return kInternal;
    return detail::RunUserCode(detail::kInCallStatus, *method,
                               [&] { std::exchange(observer, nullptr)->CallStatus(status); });
  }

 private:
  CallObserver<T>* observer;
  const RpcMethod* method;
};

}  // namespace quill::rpc
