#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/enable_shared_from_this.hpp>
#include <boost/intrusive/list.hpp>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "exchange.h"
#include "quill/rpc/runtime.h"
#include "quill/rpc/service.h"

namespace quill::rpc::in_process {

// A server's methods and open calls. Stubs and calls share it, so it may outlive the server.
class Channel : public RpcChannel, public boost::enable_shared_from_this<Channel> {
 public:
  explicit Channel(boost::asio::io_context& io) : io_(io) {}

  boost::intrusive_ptr<RpcCall> CreateCall(const RpcMethod& method) override;

  void AddService(ServiceBase& service);

  // The method at `path`, or null and the reason in `failure`.
  RpcServiceMethod* Find(std::string_view path, Status& failure);

  // Keeps a call alive from its start to its end. Once closed, the channel abandons it instead.
  void Hold(Exchange& exchange);
  void Drop(Exchange& exchange);

  // Abandons every open call and every later one.
  void Close();

 private:
  boost::asio::io_context& io_;

  std::mutex mutex_;
  bool closed_ = false;
  std::unordered_map<std::string_view, RpcServiceMethod*> methods_;
  // Each element is one counted reference.
  boost::intrusive::list<Exchange> open_;
};

}  // namespace quill::rpc::in_process
