#pragma once

#include <string>
#include <utility>

namespace quill::rpc {

// The codes that the framework makes, numbered as orvane.quill.rpc.RpcStatusMsg.StatusCode.
inline constexpr int kSuccess = 0;
// An event reached a handler or consumer that has no observer for it.
inline constexpr int kInternal = 12;
// A payload did not parse.
inline constexpr int kDataLoss = 14;
// User code threw, or gave no observer.
inline constexpr int kApplicationError = 15;

// The outcome of a call, or of one callback from the runtime.
struct Status {
  Status(int code = kSuccess, std::string message = {}) : code(code), message(std::move(message)) {}

  int code;
  std::string message;
};

// The status with which one side ends the stream that it sends.
struct AppStatus {
  AppStatus(int code = kSuccess, std::string message = {})
      : code(code), message(std::move(message)) {}

  int code;
  std::string message;
};

}  // namespace quill::rpc
