/*
 * Pins the shared records of the CairnDb schema, the messages of its service, and the descriptor
 * options that other code relies on. Two tables check bytes against fields, one for common records
 * and one for requests, responses and log units. The remaining tests send nothing: they walk
 * descriptors to check how object types name their records, which numbers stay reserved, how
 * addresses are displayed and which methods stream. CamelCase supports the registry test by
 * deriving a record name from an enum name.
 */
#include <gmock/gmock.h>

#include <cctype>
#include <string>
#include <vector>

#include "orvane/quill/cairndb/cairndb.pb.h"
#include "schema/wire_harness.h"

namespace quill::test {
namespace {

namespace db = orvane::quill::cairndb;
using testing::ElementsAre;

// In the first case a8 46 is 40 + 70 * 128 = 9000, and 82 01 and 92 01 are the tags of fields 16
// and 18. The sampler's 0.5 is eight bytes with the lowest first, so e0 3f comes at the end.
// Misspelt names such as LOG_SWTICH are part of the text form, and correcting one would break text
// that uses it.
const WireCase kCommonCases[] = {
    {"global configuration from its key to its two-byte tags",
     "orvane.quill.cairndb.GlobalConfigMsg",
     "0a 00 10 02 1a 05 0a 03 08 a8 46 82 01 02 08 02 92 01 02 08 01", kUnchanged,
     "id {} l3_forwarding_mode: IPV4_AND_IPV6 "
     "switching_config { logical_uplink_config { logical_uplink_mtu: 9000 } } "
     "int_global_config { indicator_type: DSCP_BIT } "
     "global_routing_config { lb_ecmp_enabled: true }"},
    {"firewall settings have gaps in their numbers", "orvane.quill.cairndb.FirewallGlobalConfigMsg",
     "18 01 32 01 61 50 01", kUnchanged,
     "global_macset_optimization_mode_enabled: true default_project_short_id: 'a' "
     "global_gfw_ip_options_auto_reject_enabled: true"},
    {"sampler parameter is a double", "orvane.quill.cairndb.WorkFlowTraceConfigMsg",
     "18 03 21 00 00 00 00 00 00 e0 3f", kUnchanged,
     "sampler_type: RATE_LIMITING sampler_param: 0.5"},
    {"container type keeps its misspelt name", "orvane.quill.cairndb.ContainerMsg",
     "22 01 61 40 02 62 01 62", kUnchanged,
     "vif: 'a' container_type: LOG_SWTICH country_code: 'b'"},
    {"host address names its list unlike the core twin", "orvane.quill.cairndb.HostAddressMsg",
     "0a 02 08 01 12 01 61", kUnchanged, "ip_address { ipv4: 1 } fqdn: 'a'"},
};
QUILL_WIRE_CASES(CairnDbCommon, kCommonCases);

// Object type 17 (08 11) is not in the enum, so it is kept as an unknown field and moves behind
// object_body. The log unit receives its databases packed, as 82 01 03 01 ac 02, and writes one
// tag per number: 80 01 01 for 1 and 80 01 ac 02 for 300. Reading has to accept both forms, while
// writing uses just the unpacked one.
const WireCase kServiceCases[] = {
    {"one modify entry holds several kinds of write", "orvane.quill.cairndb.ModifyRequestMsg",
     "0a 11 0a 09 0a 05 08 01 12 01 61 10 03 12 04 10 01 18 05 10 01 1a 04 08 07 10 01", kUnchanged,
     "modify { put { object { object_type: LOG_SWITCH_CONFIG object_body: 'a' } vdb_id: 3 } "
     "delete { delete_dependents: true vdb_id: 5 } } "
     "sync: true transaction { transaction_id: 7 transaction_end: true }"},
    {"reserved object type is kept but names no type", "orvane.quill.cairndb.TypedObjectMsg",
     "08 11 12 01 61", "12 01 61 08 11", "object_body: 'a'"},
    {"query with every clause", "orvane.quill.cairndb.QueryRequestMsg",
     "0a 10 08 1f 12 00 1a 06 0a 01 78 12 01 79 1a 00 22 00 10 07", kUnchanged,
     "object { object_type: CONTAINER select {} where { op_msg: 'x' value: 'y' } where {} "
     "sort_by {} } vdb_id: 7"},
    {"monitor update with its transaction", "orvane.quill.cairndb.MonitorResponseMsg",
     "0a 0b 08 1f 12 01 6f 1a 01 76 22 01 62 12 04 08 09 10 01", kUnchanged,
     "object { object_type: CONTAINER op_msg: 'o' value: 'v' old_object_body: 'b' } "
     "transaction { transaction_id: 9 transaction_end: true }"},
    {"log unit lists its databases between two requests",
     "orvane.quill.cairndb.TransactionLogUnitMsg", "42 00 82 01 03 01 ac 02 8a 01 00",
     "42 00 80 01 01 80 01 ac 02 8a 01 00",
     "put_request {} vdb_id: [1, 300] flush_by_block_id_request {}"},
    {"hash tree nests its own nodes", "orvane.quill.cairndb.GetMerkleTreeResponseMsg",
     "0a 0d 0a 01 68 12 03 0a 01 6c 1a 03 0a 01 72", kUnchanged,
     "root { hash: 'h' left { hash: 'l' } right { hash: 'r' } }"},
};
QUILL_WIRE_CASES(CairnDbService, kServiceCases);

// Turns an upper-case enum name into the stem of a message name: LOG_SWITCH_CONFIG becomes
// LogSwitchConfig.
std::string CamelCase(const std::string& name) {
  std::string result;
  // Starting as if after an underscore keeps the first letter in upper case.
  char previous = '_';
  for (const char c : name) {
    // Underscores are dropped, but they still become `previous`, so the letter after one keeps its
    // case. Digits pass through tolower unchanged.
    if (c != '_') result += previous == '_' ? c : static_cast<char>(std::tolower(c));
    previous = c;
  }
  return result;
}

// Many of these types are defined nowhere, so nothing else would notice a mistyped name.
TEST(ObjectTypeRegistry, EveryValueButZeroNamesItsRecord) {
  const auto* types = db::ObjectType_descriptor();
  EXPECT_FALSE(types->FindValueByNumber(0)->options().HasExtension(db::object_record_type));
  // This counts by position and not by number, so it relies on zero being declared first.
  for (int i = 1; i < types->value_count(); ++i) {
    const auto* value = types->value(i);
    // The name is compared as text and not looked up, so the check also covers records that no
    // linked schema defines. LOG_SWITCH_CONFIG must give orvane.quill.cairndb.LogSwitchConfigMsg.
    EXPECT_EQ(value->options().GetExtension(db::object_record_type),
              "orvane.quill.cairndb." + CamelCase(value->name()) + "Msg");
  }
}

TEST(ObjectTypeRegistry, ReservedNumbersStayUnassigned) {
  // UuidMsg serves just as a way to reach the file that carries the option.
  const auto& options = db::UuidMsg::descriptor()->file()->options();
  const auto& reserved = options.GetExtension(db::reserved_object_types).object_type();
  // ElementsAre fixes the order and the count as well, so adding a number to the reserved list
  // means changing this line too.
  EXPECT_THAT(reserved, ElementsAre(17, 18, 19, 58, 94, 126));
  // Giving one of these numbers to a new type would make old data that holds it read as that type.
  for (const auto number : reserved) EXPECT_FALSE(db::ObjectType_IsValid(number)) << number;
}

TEST(CairnDbValueTypes, AddressesCarryTheDatabaseDisplayOptions) {
  const auto* address = db::IpAddressMsg::descriptor();
  // These options belong to the database schema and are separate from the core ones with similar
  // names, so each set needs its own check.
  EXPECT_EQ(address->FindFieldByName("ipv4")->options().GetExtension(db::db_uint32_as), 2);
  EXPECT_EQ(address->FindFieldByName("ipv6")->options().GetExtension(db::db_bytes_as), 2);
  EXPECT_EQ(db::MacAddressMsg::descriptor()->field(0)->options().GetExtension(db::db_uint64_as), 2);
}

// The bindings take each method's kind from these options.
TEST(CairnDbDescriptor, WritesStreamRequestsAndReadsStreamResponses) {
  namespace rpc = orvane::quill::rpc;
  // The service is found by its short name within the file that declares PutMsg. The result is
  // null if it is not there, hence the assertion before the loop.
  const auto* service = db::PutMsg::descriptor()->file()->FindServiceByName("CairnDb");
  ASSERT_NE(service, nullptr);

  std::vector<std::string> writes;
  std::vector<std::string> reads;
  for (int i = 0; i < service->method_count(); ++i) {
    const auto* method = service->method(i);
    const auto& options = method->options();
    // The two options are tested independently, so a method with both would land in both lists and
    // one with neither in none. These are the schema's own extensions and not protobuf's built-in
    // streaming flags.
    if (options.GetExtension(rpc::client_streaming)) writes.push_back(method->name());
    if (options.GetExtension(rpc::server_streaming)) reads.push_back(method->name());
  }
  // Methods are gathered in the order of their declaration, so moving one in the service also
  // fails here.
  EXPECT_THAT(writes,
              ElementsAre("Put", "Delete", "Flush", "Patch", "Copy", "FlushByBlockId", "Modify"));
  EXPECT_THAT(reads, ElementsAre("Get", "Query", "Monitor", "GetTransactionLogs"));
}

}  // namespace
}  // namespace quill::test
