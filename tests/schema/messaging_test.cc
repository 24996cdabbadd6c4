/*
 * Pins the messaging envelopes, the way one envelope is nested in another, and the streaming
 * options of the proxy services. The table covers the messages one by one. The envelope test then
 * serialises an area envelope into the bytes field of a generic one and unpacks both again, which
 * takes two separate parses. The last test reads service options through descriptors and calls no
 * service.
 */
#include <string>

#include "orvane/quill/messaging/applproxyinfo.pb.h"
#include "orvane/quill/messaging/generic_unified_messaging.pb.h"
#include "orvane/quill/messaging/messaging.pb.h"
#include "orvane/quill/messaging/snproxyinfo.pb.h"
#include "orvane/quill/rpc/service_options.pb.h"
#include "schema/wire_harness.h"
#include "support/hex.h"

namespace quill::test {
namespace {

namespace messaging = orvane::quill::messaging;

// The bytes 0a 7f announce 127 bytes that do not follow. As the msg payload they are carried along
// unread, but as ctrl_headers they are parsed and make the whole envelope fail. Known fields are
// written by number whatever order they came in, so in ConfigurationMsg 62 00 (field 12) moves
// behind 42 00 (field 8). Field 5 of ApplProxyCfgMsg is unknown and is written after the known
// ones.
const WireCase kCases[] = {
    {"generic envelope never looks into its payload", "orvane.quill.messaging.GenericUnifiedMsg",
     "0a 02 0a 7f 1a 14 0a 12 09 01 00 00 00 00 00 00 00 11 02 00 00 00 00 00 00 00", kUnchanged,
     R"(msg: '\n\177' cookies { tracking_id { left: 1 right: 2 } })"},
    {"malformed control header fails the whole envelope",
     "orvane.quill.messaging.GenericUnifiedMsg", "12 02 0a 7f", kRejected},
    {"sequence number is signed and not zigzag", "orvane.quill.messaging.CtrlHeaderUnifiedMsg",
     "10 ff ff ff ff ff ff ff ff ff 01", kUnchanged, "sequence_number: -1"},
    {"start-up configuration lists topics and queues",
     "orvane.quill.messaging.appinit.AppInitConfigMsg", "0a 01 61 12 05 0a 01 74 10 03 1a 01 71",
     kUnchanged, "application_instance: 'a' topic_list { topic: 't' priority: 3 } queue_list: 'q'"},
    {"proxies are declared fifth but numbered last", "orvane.quill.messaging.ConfigurationMsg",
     "0a 00 62 00 2a 01 68 42 00", "0a 00 2a 01 68 42 00 62 00",
     "broker {} applproxy_info {} configuration_hash: 'h' messaging_version {}"},
    {"application proxy has no field 5", "orvane.quill.messaging.ApplProxyCfgMsg",
     "2a 00 32 02 08 02 3a 00", "32 02 08 02 3a 00 2a 00",
     "entity { entity_type: ENTITY_CCP } addrv6 {}"},
    {"manager envelope has its header at 5", "orvane.quill.messaging.FrameworkMpUnifiedMsg",
     "22 01 78 2a 02 10 01 32 00 3a 02 08 01", kUnchanged,
     "object_type: 'x' ctrl_headers { sequence_number: 1 } msg6 {} "
     "sec_ctx_update_rsp { status: true }"},
    {"host envelope has its header at 7", "orvane.quill.messaging.FrameworkHostUnifiedMsg",
     "22 02 10 3c 32 01 78 3a 02 10 01 42 05 10 02 22 01 ff", kUnchanged,
     "msg4 { heartbeat_interval: 60 } object_type: 'x' ctrl_headers { sequence_number: 1 } "
     R"(sec_ctx_update_req { msg_type: CLIENT_COMMIT private_key: '\377' })"},
    {"application proxies are listed at 2", "orvane.quill.messaging.ApplProxyInfoRspMsg",
     "0a 00 12 02 10 01 1a 02 08 04", kUnchanged,
     "host_uuid {} applproxy_info { master: true } effective_product_version { major: 4 }"},
    {"SN proxies are listed at 3 behind a count", "orvane.quill.messaging.SNProxyInfoRspMsg",
     "0a 00 10 03 1a 00 22 02 08 04", kUnchanged,
     "local_uuid {} num_remote_proxies: 3 snproxy_info {} effective_product_version { major: 4 }"},
};
QUILL_WIRE_CASES(Messaging, kCases);

TEST(GenericEnvelope, CarriesAnAreaEnvelopeWithItsControlHeader) {
  messaging::FrameworkHostUnifiedMsg area;
  area.mutable_msg2()->set_heartbeat_id(9);
  area.mutable_ctrl_headers()->set_session_id("s");
  area.mutable_ctrl_headers()->set_sequence_number(7);
  messaging::GenericUnifiedMsg sent;
  // The payload is a copy of the bytes as they are now, so the area envelope has to be complete
  // before this call. Its header is copied beside it, so that it can be read without unpacking the
  // payload.
  sent.set_msg(area.SerializeAsString());
  *sent.mutable_ctrl_headers() = area.ctrl_headers();

  // The payload is 0b = 11 bytes: four for msg2 (12 02 08 09) and seven for the header at field 7
  // (3a 05 ...). The same five header bytes follow again at field 2 of the generic envelope.
  const std::string wire = "0a 0b 12 02 08 09 3a 05 0a 01 73 10 07 12 05 0a 01 73 10 07";
  EXPECT_EQ(ToHex(sent.SerializeAsString()), wire);

  messaging::GenericUnifiedMsg received;
  ASSERT_TRUE(received.ParseFromString(FromHex(wire)));
  EXPECT_EQ(received.ctrl_headers().sequence_number(), 7);
  messaging::FrameworkHostUnifiedMsg unwrapped;
  // The first parse left the payload as bytes, so the receiver has to know which area's type to
  // parse it with.
  ASSERT_TRUE(unwrapped.ParseFromString(received.msg()));
  EXPECT_EQ(unwrapped.msg2().heartbeat_id(), 9u);
  EXPECT_EQ(unwrapped.ctrl_headers().session_id(), "s");
}

TEST(ProxyInfoServices, StreamOnlyTheResponsesOfSubscribe) {
  namespace rpc = orvane::quill::rpc;
  for (const auto* file : {messaging::ApplProxyInfoMsg::descriptor()->file(),
                           messaging::SNProxyInfoMsg::descriptor()->file()}) {
    // The same checks run for two files, so a failure needs the file name to be told apart.
    SCOPED_TRACE(file->name());
    const auto* service = file->service(0);
    EXPECT_FALSE(service->method(0)->options().GetExtension(rpc::server_streaming));

    const auto& subscribe = service->FindMethodByName("Subscribe")->options();
    EXPECT_TRUE(subscribe.GetExtension(rpc::server_streaming));
    // GetExtension alone cannot tell an option written as false from a missing one, so presence is
    // checked as well.
    EXPECT_TRUE(subscribe.HasExtension(rpc::client_streaming));
    EXPECT_FALSE(subscribe.GetExtension(rpc::client_streaming));
  }
}

}  // namespace
}  // namespace quill::test
