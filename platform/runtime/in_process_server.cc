/*
 * Puts a Channel behind the public class, which forwards to it.
 */
#include "quill/rpc/in_process_server.h"

#include <boost/make_shared.hpp>

#include "channel.h"

namespace quill::rpc {

InProcessServer::InProcessServer(boost::asio::io_context& io)
    : channel_(boost::make_shared<in_process::Channel>(io)) {}

// Stubs and calls may still share the channel, so letting go of the pointer alone would leave
// their calls open.
InProcessServer::~InProcessServer() { channel_->Close(); }

void InProcessServer::AddService(ServiceBase& service) { channel_->AddService(service); }

boost::shared_ptr<RpcChannel> InProcessServer::channel() const { return channel_; }

}  // namespace quill::rpc
