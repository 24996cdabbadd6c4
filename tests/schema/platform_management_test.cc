/*
 * Pins the encoding of the platform management, support bundle, handshake and RPC messages, and
 * what the command line and handshake services declare. The table covers the messages. The tests
 * after it look at enum defaults, at the help text of one command, and at an option that the
 * handshake methods must carry. Methods and services are looked up by full name in the generated
 * pool, so renaming one in the schema fails here at run time rather than in the compiler.
 */
#include <google/protobuf/descriptor.h>

#include "orvane/quill/cli/options.pb.h"
#include "orvane/quill/cli/quill_proxy_cli.pb.h"
#include "orvane/quill/rpc/service_options.pb.h"
#include "schema/wire_harness.h"

namespace quill::test {
namespace {

namespace cli = orvane::quill::cli;
using google::protobuf::DescriptorPool;

// Requests 2 and 3 have the same inner layout, 0a 02 and an id, so a wrong envelope field would
// turn a status request into a cancellation without a parse error. A conflict is 0b = 11 in msg1
// but 0a = 10 in msg4, and msg2 carries 200 (c8 01 = 0x48 + 128), so a status cannot be copied
// from one response to another by number. Bundle state 4 is not listed, so 10 04 is kept as an
// unknown field and moves behind the info.
const WireCase kCases[] = {
    {"only the envelope field tells a status request from a cancellation",
     "orvane.quill.platform_management.PlatformMgmtHostUnifiedMsg",
     "12 04 0a 02 72 31 1a 04 0a 02 72 32", kUnchanged,
     "msg2 { request_id: 'r1' } msg3 { request_id: 'r2' }"},
    {"object type follows the payloads towards a host",
     "orvane.quill.platform_management.PlatformMgmtHostUnifiedMsg", "3a 03 0a 01 67 4a 01 78 52 00",
     kUnchanged, "msg7 { generateId: 'g' } object_type: 'x' ctrl_headers {}"},
    {"each kind of response numbers its status differently",
     "orvane.quill.platform_management.PlatformMgmtMpUnifiedMsg",
     "0a 02 10 0b 12 03 10 c8 01 22 02 10 0a 32 01 78", kUnchanged,
     "msg1 { status: STATUS_CONFLICT } msg2 { status: 200 } msg4 { status: CONFLICT } object_type: "
     "'x'"},
    {"bundle request keeps the gaps in its numbers",
     "orvane.quill.support_bundle.BundleHostUnifiedMsg",
     "0a 18 3a 14 28 16 32 0d 08 01 1a 09 08 01 2a 05 0a 01 75 12 00 52 01 64 60 01", kUnchanged,
     "msg1 { file_server { port: 22 target_directory_path: 'd'"
     "    protocol { file_transfer_protocol: SFTP"
     "      auth_info { scheme: PASSWORD password_creds { username: 'u' password: '' } } } }"
     "  remove_core_files: true }"},
    {"number in a gap of the bundle states is no value",
     "orvane.quill.support_bundle.BundleStatusResponseMsg", "10 04 1a 01 69", "1a 01 69 10 04",
     "info: 'i'"},
    {"version exchange lists protocol versions", "orvane.quill.handshake.VersionExchangeRequestMsg",
     "0a 00 12 02 08 01 12 04 08 02 10 01 1a 02 30 07", kUnchanged,
     "transport_node {} supported_version { major: 1 } supported_version { major: 2 minor: 1 }"
     "product_version { build_number: 7 }"},
    {"data sync request gives its node first", "orvane.quill.handshake.DataSyncRequestMsg",
     "0a 00 10 03", kUnchanged, "transport_node {} state: STOP"},
    {"data sync response gives its node last", "orvane.quill.handshake.DataSyncResponseMsg",
     "08 03 12 00", kUnchanged, "status: STOP_REQUEST master_node {}"},
    {"RPC connection carries its network connection", "orvane.quill.rpc.RpcConnectionsRspMsg",
     "0a 0e 08 01 1a 01 73 22 07 10 02 2a 03 0a 01 70", kUnchanged,
     "conn_info { id: 1 remote_service: 's'"
     "            net_conn_info { side: NCS_SERVER peer_endpoint { value: 'p' } } }"},
};
QUILL_WIRE_CASES(PlatformManagement, kCases);

TEST(ProxyCli, OnlyTheOverallStatesHaveDefaults) {
  using Connection = cli::VmhConnectionStateResponseMsg;
  // An empty response already reads as a real state, while an entry for a single UUID reads as
  // invalid until its state is set.
  EXPECT_EQ(Connection().response(), Connection::CONN_DISCONNECTED);
  EXPECT_EQ(Connection::UuidWithConnectionStateMsg().state(), Connection::CONN_STATE_INVALID);

  using Handshake = cli::VmhStateResponseMsg;
  // The handshake follows the same split: the overall state starts as VMH_STARTING, the state of
  // one UUID as invalid.
  EXPECT_EQ(Handshake().response(), Handshake::VMH_STARTING);
  EXPECT_EQ(Handshake::UuidWithStateMsg().state(), Handshake::VMH_STATE_INVALID);
}

TEST(ProxyCli, HelpTextReadsBack) {
  const auto* method = DescriptorPool::generated_pool()->FindMethodByName(
      "orvane.quill.cli.ProxyConfigCliService.GetVMHConnectionState");
  // The lookup gives null for an unknown name, and the next line would dereference it.
  ASSERT_NE(method, nullptr);
  EXPECT_EQ(method->options().GetExtension(cli::help),
            "Get the connection state of the Version Mastership Handshake. Takes no arguments.");
}

TEST(MastershipHandshake, EveryMethodRequiresLocalContext) {
  for (const char* name : {"orvane.quill.handshake.VersionMastershipHandshake",
                           "orvane.quill.handshake.VersionMastershipHandshakeV2"}) {
    const auto* service = DescriptorPool::generated_pool()->FindServiceByName(name);
    ASSERT_NE(service, nullptr) << name;
    // Goes through the methods as the schema declares them, so a method added later without the
    // option fails without a change to this test.
    for (int i = 0; i < service->method_count(); ++i) {
      const auto* method = service->method(i);
      EXPECT_TRUE(method->options().GetExtension(orvane::quill::rpc::requires_local_context))
          << method->full_name();
    }
  }
}

}  // namespace
}  // namespace quill::test
