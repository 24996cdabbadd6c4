#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/shared_ptr.hpp>

#include "quill/rpc/runtime.h"
#include "quill/rpc/service.h"

namespace quill::rpc {

namespace in_process {
class Channel;
}

// Serves calls from the same process. Every message crosses as serialized bytes, and every event is
// delivered by io.run(), on as many threads as call it. A call's events, on both sides, come one at
// a time in the order in which they were sent, so code that blocks holds up its own call.
//
// A call ends when the server ends its stream, with that status. Otherwise it ends with one of
// these codes of orvane.quill.rpc.RpcStatusMsg.StatusCode:
//    9 (ABORTED) if either side cancels;
//   11 (UNIMPLEMENTED) if no service has the method;
//   12 (INTERNAL) if the server lets go of its handle and writer, and no more requests can come;
//   13 (UNAVAILABLE) if this object is destroyed;
//   the code that a handler or consumer fails with: 14 (DATA_LOSS) for a damaged payload, 15
//   (APPLICATION_ERROR) for an exception.
// Until it has ended, a handle's status() is 0. A client that lets go of a request stream without
// ending it has ended it with 9: the server gets that RemoteStatus, and the call goes on.
//
// Every member, and every operation of a handle or writer, may be called from any thread.
//
// To shut down with calls open, destroy the server, run `io` once more, and only then destroy it.
// The destructor ends every open call with 13 (UNAVAILABLE), but only that run delivers the ends:
// without it no observer gets CallStatus, and one that frees itself there is never freed.
// Destroying `io` first leaves the server with a dangling reference.
class InProcessServer {
 public:
  // `io` outlives the server and every call made on its channel; handles may outlive it.
  explicit InProcessServer(boost::asio::io_context& io);
  InProcessServer(const InProcessServer&) = delete;
  InProcessServer& operator=(const InProcessServer&) = delete;
  // Ends every open call, and every later one, with 13 (UNAVAILABLE). See above for what has to
  // follow.
  ~InProcessServer();

  // Keep the service for as long as this server exists and io.run() can deliver an event of a call
  // that has reached it. Throws std::invalid_argument, and adds nothing, if one of its paths is
  // served already.
  void AddService(ServiceBase& service);

  boost::shared_ptr<RpcChannel> channel() const;

 private:
  boost::shared_ptr<in_process::Channel> channel_;
};

}  // namespace quill::rpc
