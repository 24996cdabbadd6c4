#pragma once

#include <array>
#include <boost/function.hpp>
#include <boost/intrusive_ptr.hpp>
#include <boost/optional/optional.hpp>
#include <boost/unordered_map.hpp>
#include <boost/utility/string_ref.hpp>
#include <cstdint>
#include <string>

#include "quill/rpc/ref_counted.h"
#include "quill/rpc/status.h"

namespace quill {

// The stretch of `to` that has the offset and length of `view` in `from`. The runtime defines it.
boost::string_ref remap(const boost::string_ref& view, const std::string& from,
                        const std::string& to);

namespace rpc {

// What both sides know of a call.
struct BaseContext {
  virtual ~BaseContext() = default;

  std::string clientId;
  boost::unordered_map<std::string, std::string> headers;
};

// What a client gives a call, or a stub for all its calls.
struct ClientContext : BaseContext {};

// The base of whatever a runtime attaches to a server context.
class RuntimeObject : public RefCounted<RuntimeObject, IRefCountable> {};

// What the runtime knows of an incoming call. The fields below mean what the runtime makes them
// mean; the framework only copies them.
struct ServerContext : BaseContext {
  ServerContext() = default;
  // The copy's parts lie in its own buffer, so it outlives its source.
  ServerContext(const ServerContext& other)
      : BaseContext(other),
        buffer(other.buffer),
        part1(remap(other.part1, other.buffer, buffer)),
        part2(remap(other.part2, other.buffer, buffer)),
        part3(remap(other.part3, other.buffer, buffer)),
        value16(other.value16),
        part4(remap(other.part4, other.buffer, buffer)),
        runtimeRef(other.runtimeRef),
        bytes32(other.bytes32) {}
  ServerContext& operator=(const ServerContext&) = delete;

  // Each of the four parts is a stretch of this buffer, or empty.
  std::string buffer;
  boost::string_ref part1;
  boost::string_ref part2;
  boost::string_ref part3;
  std::uint16_t value16 = 0;
  boost::string_ref part4;
  boost::intrusive_ptr<RuntimeObject> runtimeRef;
  boost::optional<std::array<std::uint8_t, 32>> bytes32;
};

// What a service's member is given. It is valid only until that member returns.
struct CallContext {
  explicit CallContext(const ServerContext& context) : serverContext(context) {}

  ServerContext serverContext;
  // The member may set this to learn how the call ended.
  boost::function<void(const Status&)> statusCallback;
};

}  // namespace rpc
}  // namespace quill
