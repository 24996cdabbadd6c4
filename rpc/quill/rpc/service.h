// How a service shows its methods to the runtime.

#pragma once

#include <atomic>
#include <boost/ptr_container/ptr_vector.hpp>
#include <memory>
#include <string>
#include <utility>

#include "quill/rpc/method_handler.h"

namespace quill::rpc {

// A service's method table, in the order of its schema.
struct ServiceInfo {
  explicit ServiceInfo(const char* fullServiceName) : fullServiceName(fullServiceName) {}

  const char* fullServiceName;
  boost::ptr_vector<RpcServiceMethod> methods;
};

// The base of every generated service. A service outlives every call that reaches it.
class ServiceBase {
 public:
  explicit ServiceBase(std::string label = {}) : label(std::move(label)) {}

  // The same table each time, owned by the service. Safe to call from several threads.
  virtual ServiceInfo* service() = 0;
  virtual ~ServiceBase() = default;

  // The host's own name for this object. Nothing in the framework reads it.
  std::string label;
};

// Owns a table that is built on first use and that nobody sees until it is complete.
class LazyServiceInfo {
 public:
  ~LazyServiceInfo() { delete table_.load(); }

  // `fill` appends the methods; if it throws, the next call starts afresh. Of several first callers
  // each builds a table, and all get the one that was finished first.
  template <class Fill>
  ServiceInfo* Get(const char* fullServiceName, Fill&& fill) {
    ServiceInfo* published = table_.load();
    if (published) return published;
    auto table = std::make_unique<ServiceInfo>(fullServiceName);
    fill(table->methods);
    return table_.compare_exchange_strong(published, table.get()) ? table.release() : published;
  }

 private:
  std::atomic<ServiceInfo*> table_{nullptr};
};

}  // namespace quill::rpc
