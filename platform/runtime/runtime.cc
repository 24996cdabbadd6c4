#include "quill/rpc/runtime.h"

#include <functional>

namespace quill {

// A view that does not lie in `from` has no counterpart, and gives an empty one.
boost::string_ref remap(const boost::string_ref& view, const std::string& from,
                        const std::string& to) {
  const std::less<const char*> before;
  if (before(view.begin(), from.data()) || before(from.data() + from.size(), view.end())) return {};
  return boost::string_ref(to).substr(view.data() - from.data(), view.size());
}

namespace rpc {

StubBase::StubBase(const std::string& client_name, const std::string& server_name,
                   const ClientContext& context, const boost::shared_ptr<RpcChannel>& channel)
    : client_name_(client_name), server_name_(server_name), context_(context), channel_(channel) {}

StubBase::~StubBase() = default;

const ClientContext& StubBase::context() const { return context_; }

const boost::shared_ptr<RpcChannel>& StubBase::channel() const { return channel_; }

}  // namespace rpc
}  // namespace quill
