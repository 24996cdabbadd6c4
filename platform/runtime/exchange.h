#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/strand.hpp>
#include <boost/intrusive/list_hook.hpp>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "quill/rpc/method_handler.h"
#include "quill/rpc/runtime.h"

namespace quill::rpc::in_process {

class Channel;

// The further codes of orvane.quill.rpc.RpcStatusMsg.StatusCode that this runtime makes.
inline constexpr int kAborted = 9;
inline constexpr int kUnimplemented = 11;
inline constexpr int kUnavailable = 13;

inline Status ServerGone() { return {kUnavailable, "The server is gone"}; }

// One call, with both its sides. Whatever either side does becomes a step on the call's one strand,
// so all of it happens in one order, and the first step that ends the call decides its status.
class Exchange final : public RefCounted<Exchange, IRefCountable>,
                       public boost::intrusive::list_base_hook<> {
 public:
  // The client's side of a new call.
  static boost::intrusive_ptr<RpcCall> Create(boost::asio::io_context& io,
                                              boost::shared_ptr<Channel> channel,
                                              const RpcMethod& method);

  // Ends the call because its server is gone. From here on it leaves the io_context alone.
  void Abandon();

 private:
  // The RpcCall that each side holds. They hold the exchange and not the other way round, which is
  // how it learns that a side has let go.
  class Side;
  class ClientSide;
  class ServerSide;

  Exchange(boost::asio::io_context& io, boost::shared_ptr<Channel> channel,
           const RpcMethod& method);

  // Queues `step`, which is skipped if the call has ended by its turn.
  template <class Step>
  void Post(Step step);

  // The steps.
  void Open();
  void DeliverRequest(const std::string& payload);
  void EndRequests(const Status& status);
  void DeliverResponse(const std::string& payload);
  void EndResponses(const Status& status);
  void NoteServerLetGo();
  void End(const Status& status);

  void StartHandler(const array_view<unsigned char>* payload);
  void EndIfFailed(const Status& status);
  void EndIfNobodyCan();

  const boost::shared_ptr<Channel> channel_;
  const RpcMethod& method_;

  std::mutex mutex_;
  // Reset at the end, since handles may outlive the io_context and a strand may not.
  std::optional<boost::asio::strand<boost::asio::io_context::executor_type>> strand_;
  Status status_;

  // The rest is set before the first step, and then belongs to the strand.
  BaseContext context_;
  boost::shared_ptr<MessageConsumer> consumer_;
  MethodHandler* handler_ = nullptr;
  // The same handler, if it is this call's own: that is, if the server takes a request stream.
  std::unique_ptr<MethodHandler> stream_handler_;
  boost::function<void(const Status&)> status_callback_;
  bool handler_started_ = false;
  bool requests_over_ = false;
  bool server_let_go_ = false;
  bool ended_ = false;
};

}  // namespace quill::rpc::in_process
