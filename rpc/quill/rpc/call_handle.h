#pragma once

#include <boost/intrusive_ptr.hpp>
#include <boost/noncopyable.hpp>

#include "quill/rpc/ref_counted.h"
#include "quill/rpc/runtime.h"
#include "quill/rpc/status.h"

namespace quill::rpc {

// Sends one side's messages. Last, Done and Error end the stream, the first two with success.
template <class T>
class StreamWriter : public IRefCountable {
 public:
  virtual void Next(const T& message) = 0;
  virtual void Last(const T& message) = 0;
  virtual void Done() = 0;
  virtual void Error(const AppStatus& status) = 0;
};

// One side's hold on a call. T is what that side sends: requests on the client, responses on the
// server.
template <class T>
class CallHandle : public IRefCountable, private boost::noncopyable {
 public:
  virtual Status status() = 0;
  // Null on a client whose requests are not streamed. To keep the writer for longer than the
  // handle, hold it in a boost::intrusive_ptr.
  virtual StreamWriter<T>* writer() = 0;
  virtual void Cancel() = 0;
};

template <class T>
class StreamWriterImpl : public RefCounted<StreamWriterImpl<T>, StreamWriter<T>> {
 public:
  explicit StreamWriterImpl(const boost::intrusive_ptr<Call>& call) : call(call) {}

  void Next(const T& message) override { call->Next(message); }
  void Last(const T& message) override { call->Last(message, AppStatus()); }
  void Done() override { call->Finish(AppStatus()); }
  void Error(const AppStatus& status) override { call->Finish(status); }

 private:
  const boost::intrusive_ptr<Call> call;
};

template <class T>
class CallHandleImpl : public RefCounted<CallHandleImpl<T>, CallHandle<T>> {
 public:
  CallHandleImpl(const boost::intrusive_ptr<RpcCall>& call, bool withWriter)
      : call(call), streamWriter(withWriter ? new StreamWriterImpl<T>(call) : nullptr) {}

  Status status() override { return call->status(); }
  StreamWriter<T>* writer() override { return streamWriter.get(); }
  void Cancel() override { call->Cancel(); }

 private:
  const boost::intrusive_ptr<RpcCall> call;
  const boost::intrusive_ptr<StreamWriterImpl<T>> streamWriter;
};

}  // namespace quill::rpc
