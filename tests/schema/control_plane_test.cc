/*
 * Pins the messages exchanged between the management plane, the controllers, the hosts and the
 * container side. The table checks bytes against fields, including deprecated, misspelt and
 * mixed-case names and two layouts of the same container settings. The last test parses a message
 * directly, because it is about what the accessors report when an operation is not in the enum.
 */
#include "orvane/quill/config/mp_lcp_config.pb.h"
#include "schema/wire_harness.h"
#include "support/hex.h"

namespace quill::test {
namespace {

// In the controller list d3 09 is 83 + 9 * 128 = 1235. The channel frame carries the gateway under
// tag 2a (field 5) and the container response under 12 (field 2), though both use 18 for mac, so
// bytes of one config cannot be parsed as the other. The code c8 01 is 200. In the last case 12 00
// is field 2, unknown to the envelope, and moves behind field 17. The credential ff is not valid
// UTF-8, so that field has to hold raw bytes.
const WireCase kCases[] = {
    {"sampler parameter is a double", "orvane.quill.config.WorkFlowTraceConfigMsg",
     "08 01 18 02 21 00 00 00 00 00 00 e0 3f 3a 02 10 00", kUnchanged,
     "trace_type: LOCAL sampler_type: PROBABILISTIC sampler_param: 0.5 "
     "granular_setting { enable: false }"},
    {"collector count need not match the list", "orvane.quill.config.LirrakCollectorConfigMsg",
     "08 03 12 07 10 50 20 05 6a 01 ff", kUnchanged,
     "count: 3 collector { collector_port: 80 type: FENNICK_STREAMING "
     R"(account_credential: '\377' })"},
    {"controller list keeps its deprecated and mixed-case fields",
     "orvane.quill.config.CtrlMgmtHostUnifiedMsg",
     "0a 12 12 10 0a 0c 0a 00 2a 03 12 01 63 42 00 48 d3 09 12 00", kUnchanged,
     "msg1 { update { controller_list { ip {} hostAddress { fqdn: 'c' } hostAddressV6 {} "
     "portV6: 1235 } tnUuid {} } }"},
    {"empty sync request still travels", "orvane.quill.config.CtrlMgmtMpUnifiedMsg",
     "0a 02 0a 00 22 02 10 01", kUnchanged,
     "msg1 { sync_request {} } ctrl_headers { sequence_number: 1 }"},
    {"aggregation group keeps its misspelt timeout", "orvane.quill.config.LagConfigMsg",
     "18 01 20 04 32 02 08 00 38 01", kUnchanged,
     "mode: PASSIVE load_balance_algo: SRCDESTMACIPPORT uplinks { type: PHYSICAL_NIC } "
     "timout_type: FAST"},
    {"channel frame has the gateway at 5", "orvane.quill.lcp.TiderailContainerMsg",
     "08 03 12 02 08 01 1a 0c 08 02 12 08 18 2a 20 0a 2a 02 18 18", kUnchanged,
     "type: TIDERAIL_CIF_CONFIG_MSG_TYPE version { major: 1 } config_info { operation: UPDATE_OP "
     "config { mac: 42 vlan: 10 gateway_ip { prefix_length: 24 } } }"},
    {"container side has the gateway at 2 and succeeds with 200",
     "orvane.quill.lcp.container.CifConfigResponseMsg",
     "08 c8 01 12 03 0a 01 31 1a 06 12 02 18 18 18 2a", kUnchanged,
     "return_code: SUCCESS supported_version { version: '1' } "
     "config { gateway_ip { prefix_length: 24 } mac: 42 }"},
    {"data-path envelope has gaps and two-byte tags", "orvane.quill.lcp.LcpDpMsg",
     "08 01 12 00 3a 02 12 00 5a 02 10 03 82 01 02 12 00 8a 01 00",
     "08 01 3a 02 12 00 5a 02 10 03 82 01 02 12 00 8a 01 00 12 00",
     "atomic_update_end: true hapsel_update { packet_in {} } vm_state { state: VM_STATE_CAUTION } "
     "mordane_msg { delete_msg {} } bms_state {}"},
};
QUILL_WIRE_CASES(ControlPlane, kCases);

TEST(LogicalRouterOperation, OnlyPresenceTellsAnUnlistedOneFromAdd) {
  using Routers = orvane::quill::config::LogicalRouterMsg;
  Routers routers;
  // Two routers: the first has operation 0, which is ADD_LOG_ROUTER, and the second has 3, which
  // is not in the enum.
  ASSERT_TRUE(routers.ParseFromString(FromHex("0a 02 08 00 0a 02 08 03")));
  ASSERT_EQ(routers.logical_router_size(), 2);

  EXPECT_EQ(routers.logical_router(0).operation(), Routers::ADD_LOG_ROUTER);
  EXPECT_TRUE(routers.logical_router(0).has_operation());
  // The parser puts the unlisted 3 among the unknown fields and leaves the operation unset, so the
  // getter falls back to the default, which is also ADD_LOG_ROUTER. Code that acts on the
  // operation must ask has_operation() first, or it takes this entry for an add.
  EXPECT_EQ(routers.logical_router(1).operation(), Routers::ADD_LOG_ROUTER);
  EXPECT_FALSE(routers.logical_router(1).has_operation());
}

}  // namespace
}  // namespace quill::test
