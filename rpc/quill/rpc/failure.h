// How a failure becomes a status for the runtime and a record in the log. The status never has a
// message: the detail goes to the log alone.

#pragma once

#include <google/protobuf/message.h>

#include <exception>
#include <limits>

#include "quill/rpc/array_view.h"
#include "quill/rpc/logger.h"
#include "quill/rpc/method.h"
#include "quill/rpc/status.h"

namespace quill::rpc::detail {

inline bool LogsFailures() {
  return library_log_level >= kLogError && Logger::logLevel >= kLogError;
}

template <class... Arguments>
void LogFailure(const char* tag, const char* format, Arguments... arguments) {
  if (LogsFailures()) Logger(kLogError).s2comp("quill-rpc").tag(tag).put(format, arguments...);
}

// The formats for an exception out of one kind of user code: with its text, and without.
struct ExceptionFormats {
  const char* standard;
  const char* other;
};

inline constexpr ExceptionFormats kInNext = {"Exception occurred in Observer::Next for %s: %s",
                                             "Exception occurred in Observer::Next for %s"};
inline constexpr ExceptionFormats kInRemoteStatus = {
    "Exception occurred in Observer::RemoteStatus for %s: %s",
    "Exception occurred in Observer::RemoteStatus for %s"};
inline constexpr ExceptionFormats kInCallStatus = {
    "Exception occurred in Observer::CallStatus for %s: %s",
    "Exception occurred in Observer::CallStatus for %s"};
inline constexpr ExceptionFormats kInImplementation = {
    "Exception occurred in service implementation for %s: %s",
    "Exception occurred in service implementation for %s"};
inline constexpr ExceptionFormats kInStreamingImplementation = {
    "Exception occurred in service method implementation of %s: %s",
    "Exception occurred in service method implementation of %s"};

// Calls `code`, and lets no exception out of it.
template <class Code>
Status RunUserCode(const ExceptionFormats& formats, const RpcMethod& method, Code&& code) {
  constexpr const char* kTag = "errorCode:RPC101";
  try {
    code();
    return kSuccess;
  } catch (const std::exception& exception) {
    // what() is user code too, and is not called for a record that nobody wants.
    if (LogsFailures()) LogFailure(kTag, formats.standard, method.fullPath(), exception.what());
  } catch (...) {
    LogFailure(kTag, formats.other, method.fullPath());
  }
  return kApplicationError;
}

// Logs a payload that does not parse. protobuf takes an int length, so a longer one never does.
inline bool Parse(const array_view<unsigned char>& payload, const RpcMethod& method,
                  google::protobuf::Message& message) {
  constexpr std::size_t kMaxSize = std::numeric_limits<int>::max();
  if (payload.size <= kMaxSize &&
      message.ParseFromArray(payload.data, static_cast<int>(payload.size))) {
    return true;
  }
  LogFailure("errorCode:RPC400", "Failed to parse payload (%zu bytes) for %s", payload.size,
             method.fullPath());
  return false;
}

inline Status NoObserver(const RpcMethod& method) {
  LogFailure("errorCode:RPC106", "Service method implementation returned no observer for %s",
             method.fullPath());
  return kApplicationError;
}

}  // namespace quill::rpc::detail
