#pragma once

namespace quill::rpc {

enum RpcMethodType { UNARY = 0, CLIENT_STREAMING = 1, SERVER_STREAMING = 2, BIDI_STREAMING = 3 };

enum CallSide { CLIENT = 0, SERVER = 1 };

constexpr bool StreamsRequests(RpcMethodType type) {
  return type == CLIENT_STREAMING || type == BIDI_STREAMING;
}

// Names one method for one side. It keeps the pointers, so the texts must outlive it.
class RpcMethod {
 public:
  constexpr RpcMethod(const char* package, const char* service, const char* fullService,
                      const char* method, const char* fullPath, RpcMethodType type, CallSide side)
      : package_(package),
        service_(service),
        fullService_(fullService),
        method_(method),
        fullPath_(fullPath),
        type_(type),
        side_(side) {}

  const char* package() const { return package_; }
  const char* service() const { return service_; }
  const char* fullService() const { return fullService_; }
  const char* method() const { return method_; }
  // The name under which a call travels, as "orvane.quill.cairndb.CairnDb/Get".
  const char* fullPath() const { return fullPath_; }
  RpcMethodType type() const { return type_; }
  CallSide side() const { return side_; }

 private:
  const char* package_;
  const char* service_;
  const char* fullService_;
  const char* method_;
  const char* fullPath_;
  RpcMethodType type_;
  CallSide side_;
};

// The record of the method that a binding's Traits describe.
template <class Traits>
constexpr RpcMethod MethodRecord(CallSide side) {
  return RpcMethod(Traits::kPackage, Traits::kService, Traits::kFullService, Traits::kMethod,
                   Traits::kFullPath, Traits::kType, side);
}

}  // namespace quill::rpc
