/*
 * Keeps the table of served methods and the list of open calls, both under one mutex. A call
 * enters the list through Hold and leaves it through Drop or Close. Close also empties the table,
 * after which Find reports the server as gone.
 */
#include "channel.h"

#include <stdexcept>

namespace quill::rpc::in_process {

boost::intrusive_ptr<RpcCall> Channel::CreateCall(const RpcMethod& method) {
  return Exchange::Create(io_, shared_from_this(), method);
}

void Channel::AddService(ServiceBase& service) {
  auto& methods = service.service()->methods;
  const std::lock_guard lock(mutex_);
  // All paths are checked before any is added, so this throw leaves the table as it was.
  for (const RpcServiceMethod& method : methods) {
    if (methods_.count(method.fullPath())) {
      throw std::invalid_argument(std::string(method.fullPath()) + " is served already");
    }
  }
  for (RpcServiceMethod& method : methods) methods_.emplace(method.fullPath(), &method);
}

RpcServiceMethod* Channel::Find(std::string_view path, Status& failure) {
  const std::lock_guard lock(mutex_);
  if (const auto found = methods_.find(path); found != methods_.end()) return found->second;
  failure = closed_ ? ServerGone() : Status(kUnimplemented, "No service has " + std::string(path));
  return nullptr;
}

void Channel::Hold(Exchange& exchange) {
  const std::lock_guard lock(mutex_);
  if (closed_) return exchange.Abandon();
  open_.push_back(exchange);
  exchange.AddRef();
}

void Channel::Drop(Exchange& exchange) {
  const std::lock_guard lock(mutex_);
  // An exchange that Close has unlinked, or that Hold refused, has no reference here to release.
  if (!exchange.is_linked()) return;
  open_.erase(open_.iterator_to(exchange));
  exchange.Release();
}

void Channel::Close() {
  std::unique_lock lock(mutex_);
  closed_ = true;
  methods_.clear();
  while (!open_.empty()) {
    // Takes over the list's reference without counting again. The lock is let go before the reset,
    // which may destroy the exchange.
    boost::intrusive_ptr<Exchange> exchange(&open_.front(), /*add_ref=*/false);
    open_.pop_front();
    lock.unlock();
    exchange->Abandon();
    exchange.reset();
    lock.lock();
  }
}

}  // namespace quill::rpc::in_process
