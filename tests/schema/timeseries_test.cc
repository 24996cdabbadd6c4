// The metrics schemas have no package, so all their names are global. Including every one of their
// headers after the common system headers and GoogleTest is itself a test: a clash fails the build.

#include <arpa/inet.h>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <google/protobuf/service.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/param.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <syslog.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvane/quill/timeseries/common.pb.h"
#include "orvane/quill/timeseries/metrics_agent_rpc.pb.h"
#include "orvane/quill/timeseries/metrics_mgr_grpc.pb.h"
#include "orvane/quill/timeseries/options.pb.h"
#include "orvane/quill/timeseries/quill_dfw_agg_rules_metrics_stats.pb.h"
#include "orvane/quill/timeseries/quill_dfw_metrics_stats.pb.h"
#include "orvane/quill/timeseries/quill_edge_fw_conn_metrics_stats.pb.h"
#include "orvane/quill/timeseries/quill_edge_fw_metrics_stats.pb.h"
#include "orvane/quill/timeseries/quill_edge_fw_per_conn_metrics_stats.pb.h"
#include "orvane/quill/timeseries/quill_edge_metrics_stats.pb.h"
#include "orvane/quill/timeseries/quill_geoip_metrics.pb.h"
#include "orvane/quill/timeseries/quill_geoip_metrics_stats.pb.h"
#include "orvane/quill/timeseries/quill_gfw_metrics_stats.pb.h"
#include "orvane/quill/timeseries/quill_host_latency_metrics_stats.pb.h"
#include "orvane/quill/timeseries/quill_idps_metrics_stats.pb.h"
#include "orvane/quill/timeseries/quill_obsrv_infra_metrics_stats.pb.h"
#include "orvane/quill/timeseries/quill_obsrv_traffic_metrics_stats.pb.h"
#include "orvane/quill/timeseries/quill_ombrel_metrics_stats.pb.h"
#include "orvane/quill/timeseries/quill_opstats_metrics_stats.pb.h"
#include "orvane/quill/timeseries/quill_performance_stats_metrics_stats.pb.h"
#include "orvane/quill/timeseries/quill_quilli_config_metrics_stats.pb.h"
#include "orvane/quill/timeseries/quill_security_flow_metrics_stats.pb.h"
#include "orvane/quill/timeseries/quill_sensor_metrics_stats.pb.h"
#include "orvane/quill/timeseries/quill_sys_metrics_stats.pb.h"
#include "orvane/quill/timeseries/quill_tls_metrics_stats.pb.h"
#include "orvane/quill/timeseries/quill_vlt_sdp_metrics_stats.pb.h"
#include "orvane/quill/timeseries/quill_vpn_metrics_stats.pb.h"
#include "orvane/quill/timeseries/quilli_recommendation_metrics_stats.pb.h"
#include "schema/wire_harness.h"
#include "support/hex.h"

namespace quill::test {
namespace {

namespace pb = google::protobuf;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// A tag is the field number times eight plus the wire type, low seven bits first. So a2 06 is 34 +
// 6 * 128 = 802, field 100 with a length, and d8 83 01 is 16856, field 2107. Fields from 2048 on
// need that third byte. A field number or enum value that the schema lacks becomes an unknown
// field, written after the known ones, which is why 102 moves to the end in the IDPS row. It also
// leaves a required field unset, so entity 0 gets its report rejected.
const WireCase kCases[] = {
    {"report with a singular and a repeated record", "MetricsAgentMessage",
     "08 01 18 08 22 01 65 2a 01 6e a2 06 06 0a 01 73 88 08 04 82 07 06 12 01 66 a0 06 05",
     kUnchanged,
     "timestamp: 1 entity: POLICY_EDGE_NODE entity_id: 'e' node_id: 'n' "
     "system { obj_id: 's' n_cpus: 4 } edge_fw { obj_id: 'f' cps: 5 }"},
    {"report whose entity kind is unlisted", "MetricsAgentMessage", "08 01 18 00 22 01 65 2a 01 6e",
     kRejected},
    {"edge firewall takes no identifier from field 1", "VezovEdgeFwStats", "0a 02 65 31",
     kRejected},
    {"policy based VPN has its rollover drops at 110", "QuillPolicyBasedVpnStats", "12 00 f0 06 01",
     kUnchanged, "obj_id: '' tx_drop_seq_rollover: 1"},
    {"route based VPN has them at 111", "QuillRouteBasedVpnStats", "12 00 f0 06 01 f8 06 02",
     kUnchanged, "obj_id: '' tx_drop_proto_not_supported: 1 tx_drop_seq_rollover: 2"},
    {"IDPS rule skips 102", "QuillIdpsRuleStats", "0a 00 a8 06 05 b0 06 06 b8 06 07",
     "0a 00 a8 06 05 b8 06 07 b0 06 06", "obj_id: '' hits: 5 packets: 7"},
    {"server side TLS errors begin with what ends the client side", "QuillTlsErrors",
     "0a 00 d0 07 01 d8 07 02 e0 07 03", kUnchanged,
     "obj_id: '' client_side_mutual_auth_required: 1 server_side_mutual_auth_required: 2 "
     "server_side_unexpected_message_alert: 3"},
    {"interfaces 5 and 6 exchange their byte counters", "SeStats",
     "98 07 01 a8 07 02 b8 07 03 c0 07 04", kUnchanged,
     "eth4_rx_bytes: 1 eth5_tx_bytes: 2 eth6_tx_bytes: 3 eth6_rx_bytes: 4"},
    {"interfaces from 20 on take three tag bytes", "SeStats", "d8 83 01 01 f8 8a 01 02", kUnchanged,
     "eth20_rx_bytes: 1 eth23_connection_dropped_syn_seen_limit: 2"},
    {"tenant has its service cores at 121", "MetricsTenantStats", "c8 07 07", kUnchanged,
     "num_service_cores: 7"},
    {"controller has them at 123", "ControllerStats", "c8 07 07 d8 07 08", kUnchanged,
     "disk_read_bytes: 7 num_service_cores: 8"},
    {"configuration count is a double", "QuillQuilliConfigStats",
     "0a 00 a1 06 00 00 00 00 00 00 f0 3f", kUnchanged, "obj_id: '' update_count_per_site: 1"},
    {"configuration count is required", "QuillQuilliConfigStats", "0a 00", kRejected},
    {"geolocation object holds doubles and needs no identifier", "QuillGeoIpTrafficStatsObj",
     "a1 06 00 00 00 00 00 00 f0 3f", kUnchanged, "ingress_count: 1"},
    {"alert name is required in spite of its default", "AlertOptions", "08 03", kRejected},
    {"runtime identity is numbered from 50000", "BaseObjectRuntime", "82 b5 18 01 75", kUnchanged,
     "uuid: 'u'"},
    {"health check lists its entities", "StatusMetricsHealthCheckResponse",
     "08 00 12 05 0a 01 75 10 22", kUnchanged,
     "full_sync_needed: false entity_info { entity_uuid: 'u' entity_type: SENSOR }"},
};
// The first argument prefixes the test names, as in
// Timeseries/Wire.Holds/tenant_has_its_service_cores_at_121, and keeps these rows apart from the
// other tables. Two rows whose reasons differ only in punctuation would get the same name, which
// GoogleTest refuses.
QUILL_WIRE_CASES(Timeseries, kCases);

// A getter on a fresh message returns the default declared in the schema, so these fail if a
// default is dropped or changed. Receivers depend on them, because an unset field is not sent at
// all.
TEST(TimeseriesDefaults, DifferFromTheZeroValueWhereDeclared) {
  EXPECT_EQ(OperationalStatus().state(), OPER_UNAVAIL);
  EXPECT_EQ(ConfigurationStatus().state(), CONFIG_UNKNOWN);
  EXPECT_EQ(Tag().type(), USER_DEFINED);
  EXPECT_TRUE(GenericStringKeyValue().is_status());
  EXPECT_EQ(AlertOptions().name(), "System-Default");
  EXPECT_EQ(MetricsAnomalyModelOptions().anomaly_model(), EXPONENTIAL_WEIGHTED_MOVING_AVG);
  // The comparison is exact and so pins the type as well: 0.00034 rounds differently as a float,
  // and a float field would not compare equal.
  EXPECT_EQ(MetricsAnomalyModelOptions().beta(), 0.00034);
}

// The check for required fields descends through repeated and nested messages, so one incomplete
// CPU record fails a whole bag. The partial parse reads the same bytes without that check and lets
// the test ask which field is missing.
TEST(TimeseriesRequiredFields, FailOnlyTheFullParseEvenDeepInsideABag) {
  // A bag of one report, complete except that its CPU record is empty.
  const std::string bytes = FromHex("0a 0d 08 01 18 08 22 01 65 2a 01 6e aa 06 00");
  // In the bytes above, 0d is the report's length of 13: ten bytes for its four header fields,
  // then aa 06 00, which is field 101 with nothing in it.
  MetricsAgentMessageBag bag;
  EXPECT_FALSE(bag.ParseFromString(bytes));
  // Both parse calls clear the message first, so the failed attempt leaves nothing behind in the
  // bag. This has to hold before the last lines may index into the report and its CPU record.
  ASSERT_TRUE(bag.ParsePartialFromString(bytes));
  ASSERT_EQ(bag.InitializationErrorString(), "entity_msg[0].cpu[0].obj_id");

  // Required means present, not filled: an identifier explicitly set to the empty string satisfies
  // the check.
  bag.mutable_entity_msg(0)->mutable_cpu(0)->set_obj_id("");
  // The partial serializer makes no check of its own, so the verdict comes from the full parse on
  // the receiving side.
  EXPECT_TRUE(MetricsAgentMessageBag().ParseFromString(bag.SerializePartialAsString()));
}

// No bytes at all are a well-formed message with every field unset. The full parse therefore fails
// here for the required fields alone, and the error string lists all of them.
TEST(TimeseriesRequiredFields, OfAReportAreItsFourHeaderFields) {
  MetricsAgentMessage report;
  EXPECT_FALSE(report.ParseFromString(""));
  EXPECT_TRUE(report.ParsePartialFromString(""));
  EXPECT_EQ(report.InitializationErrorString(), "timestamp, entity, entity_id, node_id");
}

// ---- Options ----

// The options of a field that has to exist.
template <typename Record>
const pb::FieldOptions& OptionsOf(const char* name) {
  // The lookup is by name at run time, so a renamed field still compiles here. The reference
  // returned below belongs to the generated descriptors, which last as long as the program, and
  // callers may keep it.
  const pb::FieldDescriptor* field = Record::descriptor()->FindFieldByName(name);
  // GoogleTest reports the exception as a failure that shows the field's name, where going on
  // would dereference null.
  if (field == nullptr) throw std::invalid_argument(name);
  return field->options();
}

TEST(TimeseriesOptions, ScalarsReadBack) {
  const auto& throughput = OptionsOf<ControllerStats>("total_se_throughput");
  EXPECT_EQ(throughput.GetExtension(metric_type), MTYPE_GAUGE);
  EXPECT_EQ(throughput.GetExtension(metric_units), BITS_PER_SECOND);
  EXPECT_EQ(throughput.GetExtension(metrics_min_scale), 1000000.0);
  EXPECT_EQ(throughput.GetExtension(deprecated_in), "20.1.1");
  // This option is true when unset, so reading false shows that the schema sets it on this field.
  EXPECT_FALSE(
      OptionsOf<QuillGeoIpTrafficStatsObj>("egress_count").GetExtension(persist_time_series));

  // Options also sit on messages, enum values and services. Each kind has its own options type,
  // and an extension can be read only from the type that it extends.
  EXPECT_TRUE(VmStats::descriptor()->options().GetExtension(metrics_rolled_up));
  EXPECT_EQ(Hypervisor_descriptor()->FindValueByNumber(ORVANE_KVM)->options().GetExtension(text),
            "KVM");
  EXPECT_EQ(MetricsListenerService::descriptor()->options().GetExtension(service_q_name),
            "MetricsListenerService");
}

// The expected texts are what the schema holds, character for character. The blank at the end of
// the first one counts, and the text for eth17 speaks of interface 7, so an expectation can't be
// derived from the field's name.
TEST(TimeseriesOptions, DescriptionsKeepTheirBlanksAndOddities) {
  EXPECT_EQ(OptionsOf<GenericStringKeyValue>("obj_id").GetExtension(f_description),
            "The object identifier. This provides a third dimension along with the node_id and "
            "the entity_id ");
  EXPECT_EQ(OptionsOf<SeStats>("eth17_rx_bytes").GetExtension(f_description),
            "Received bytes from service engine interface 7");
  // Presence is asked for here because GetExtension returns a value whether or not the option was
  // set.
  EXPECT_TRUE(OptionsOf<QuillOpStats>("counter").HasExtension(f_description));
}

// A reader of options gets a usable value from every descriptor, marked or not. Changing one of
// these defaults would change the meaning of each field that leaves the option out.
TEST(TimeseriesOptions, UnsetOnesReadAsTheirDefaults) {
  const auto& unmarked = OptionsOf<QuillCpuStats>("obj_id");
  EXPECT_EQ(unmarked.GetExtension(metric_type), MTYPE_ABSOLUTE);
  EXPECT_EQ(unmarked.GetExtension(agg_op), AGG_SUM);
  EXPECT_TRUE(unmarked.GetExtension(persist_time_series));

  const auto& plain = VoidResponse::descriptor()->options();
  EXPECT_TRUE(plain.GetExtension(submode));
  // An unset option of message type reads as that message's default instance, not as null, so its
  // getters can be chained and give their own defaults.
  EXPECT_EQ(plain.GetExtension(metrics_options).metrics_obj_type(), METRICS_OBJ_TYPE_UNKNOWN);
  EXPECT_EQ(plain.GetExtension(metrics_options).archive_policy(), METRICS_DB_TABLE_ARCHIVE_ALL);
}

// ElementsAre compares order as well as content: high marks of 90 and 75 would fail where 75 and
// 90 pass.
TEST(TimeseriesOptions, MessagesReadBackWithTheirListsInOrder) {
  const MetricsRuleOptions& rule =
      OptionsOf<SeStats>("eth0_connection_table_usage").GetExtension(metrics_rule_options);
  // Only the presence of the rule type is pinned, not its value.
  EXPECT_TRUE(rule.has_rule_type());
  EXPECT_THAT(rule.low_wms(), ElementsAre(50));
  EXPECT_THAT(rule.high_wms(), ElementsAre(75, 90));
  EXPECT_EQ(rule.event_id_name(), "SE_FLOW_TBL_HIGH");

  const auto& traffic = QuillGeoIpTrafficStatsObj::descriptor()->options();
  EXPECT_THAT(traffic.GetExtension(metrics_options).quill_entity_types(),
              ElementsAre(TIER0, PROJECT));

  const auto& error =
      UpgradeFsmUiState_descriptor()->FindValueByNumber(UPGRADE_FSM_UI_ERROR)->options();
  EXPECT_THAT(error.GetExtension(ui_fsm_state_options).allowed_states(),
              ElementsAre(UPGRADE_FSM_ERROR, UPGRADE_FSM_ABORTED, UPGRADE_FSM_ENQUEUE_FAILED));
}

// The option's fields are set one by one in the schema and have to end up in a single message,
// where a later assignment must not replace the earlier ones. The text shows each field that was
// set, even to false, as toindex is, so a lost or an additional one changes it.
TEST(TimeseriesOptions, SeparateAssignmentsMergeIntoOneMessage) {
  const auto& pool_key = MetricsIndexes_descriptor()->FindValueByNumber(POOL_KEY)->options();
  EXPECT_EQ(pool_key.GetExtension(metrics_indexes_option).ShortDebugString(),
            "primary_key: true dtype: 1 toindex: false nullable: true unique_key: true "
            "foreign_key: \"pool_table.pool_key\"");
}

TEST(TimeseriesObjectTypes, EachHasOneStatisticsRecord) {
  // The envelope's file, its imports, and the files whose records it does not carry. That leaves
  // out the geolocation metrics objects, which take the types of their statistics records.
  const pb::FileDescriptor* envelope = MetricsAgentMessage::descriptor()->file();
  // No file may be listed twice, since its records would then claim their types twice and fail the
  // last check. If the envelope comes to import one of the three named here, drop it from this
  // list.
  std::vector<const pb::FileDescriptor*> files = {
      envelope, QuillHostNicLatency::descriptor()->file(),
      QuillObsrvPlatCpuStats::descriptor()->file(), QuillObsrvL3TrafficStats::descriptor()->file()};
  for (int i = 0; i < envelope->dependency_count(); ++i) files.push_back(envelope->dependency(i));

  // Collecting names and not counts lets a failure show which records compete for a type.
  std::map<MetricsObjType, std::vector<std::string>> claims;
  for (const pb::FileDescriptor* file : files) {
    // Only top-level messages are visited; a record nested in another one would not be counted.
    for (int i = 0; i < file->message_type_count(); ++i) {
      const pb::Descriptor* record = file->message_type(i);
      // Without this test, messages that lack the option would all be filed under its default,
      // METRICS_OBJ_TYPE_UNKNOWN.
      if (!record->options().HasExtension(metrics_options)) continue;
      claims[record->options().GetExtension(metrics_options).metrics_obj_type()].push_back(
          record->name());
    }
  }

  // This counts distinct types, so it has to grow with each new record type. It also catches a
  // record that lost its option, which the loop below can't see.
  EXPECT_EQ(claims.size(), 76u);
  for (const auto& [type, records] : claims) {
    EXPECT_THAT(records, SizeIs(1)) << MetricsObjType_Name(type);
  }
}

// ---- The listener service ----

class Controller : public pb::RpcController {
 public:
  void Reset() override { error_.clear(); }
  // Failure is stored only as a non-empty text, so SetFailed with an empty reason would read as
  // success.
  bool Failed() const override { return !error_.empty(); }
  std::string ErrorText() const override { return error_; }
  void SetFailed(const std::string& reason) override { error_ = reason; }
  // Cancelling is not modelled: this does nothing, IsCanceled stays false, and NotifyOnCancel
  // neither keeps nor runs its closure.
  void StartCancel() override {}
  bool IsCanceled() const override { return false; }
  void NotifyOnCancel(pb::Closure*) override {}

 private:
  std::string error_;
};

// Hands each request to a service as a transport would: as bytes, parsed into the type that the
// service names for the method.
class LoopbackChannel : public pb::RpcChannel {
 public:
  // The service is held by reference and must outlive the channel.
  explicit LoopbackChannel(pb::Service& service) : service_(service) {}

  void CallMethod(const pb::MethodDescriptor* method, pb::RpcController* controller,
                  const pb::Message* request, pb::Message* response, pb::Closure* done) override {
    // The new message belongs to this call and is freed on return, so a service has to finish with
    // the request, or copy it, before CallMethod ends.
    const std::unique_ptr<pb::Message> received(service_.GetRequestPrototype(method).New());
    // A failed assertion leaves only this function. The service is then not called and `done` does
    // not run, so the caller's count of runs stays behind. The parse also rejects requests that
    // lack required fields.
    ASSERT_TRUE(received->ParseFromString(request->SerializeAsString()));
    // The generated CallMethod picks the virtual method that belongs to `method`. The response is
    // the caller's own object and makes no trip through bytes.
    service_.CallMethod(method, controller, received.get(), response, done);
  }

 private:
  pb::Service& service_;
};

// Serves MetricsUpdate alone.
struct ReportListener : MetricsListenerService {
  // The service's other methods keep their generated bodies, which set an error on the controller
  // and run the closure.
  void MetricsUpdate(pb::RpcController*, const MetricsAgentMessage* request, VoidResponse*,
                     pb::Closure* done) override {
    // A copy is needed because the channel frees the request once the call returns.
    reports.push_back(*request);
    done->Run();
  }

  std::vector<MetricsAgentMessage> reports;
};

// Unlike the closures that NewCallback makes, this one does not delete itself when run. It can
// therefore be a plain member and be passed to several calls.
struct CountingClosure : pb::Closure {
  void Run() override { ++runs; }

  int runs = 0;
};

// The order of the members matters: the channel refers to the listener and the stub points to the
// channel, so each must be built after what it uses. GoogleTest makes a new fixture for each test,
// so reports, errors and runs start out empty.
class TimeseriesListener : public testing::Test {
 protected:
  ReportListener listener_;
  LoopbackChannel channel_{listener_};
  MetricsListenerService_Stub stub_{&channel_};
  Controller controller_;
  VoidResponse response_;
  CountingClosure done_;
};

// The call goes from the stub to the channel, through bytes into a second message, and on to the
// listener's override. The comparison at the end is thus between what was sent and what was
// parsed.
TEST_F(TimeseriesListener, ReceivesAReportFromTheStub) {
  MetricsAgentMessage report;
  report.set_timestamp(1700000000);
  report.set_entity(POLICY_EDGE_NODE);
  report.set_entity_id("edge-1");
  report.set_node_id("node-1");
  QuillCpuStats* cpu = report.add_cpu();
  cpu->set_obj_id("cpu0");
  cpu->set_usage(12.5);

  // Everything happens inside this call, on this thread, so the results can be checked right after
  // it.
  stub_.MetricsUpdate(&controller_, &report, &response_, &done_);

  EXPECT_FALSE(controller_.Failed());
  EXPECT_EQ(done_.runs, 1);
  // This has to stop the test on failure, because the next line reads the first report.
  ASSERT_EQ(listener_.reports.size(), 1u);
  EXPECT_EQ(listener_.reports[0].DebugString(), report.DebugString());
}

// An empty bag and empty packed data serve as requests because the channel parses them before the
// service sees them, and neither lacks a required field. An empty report would stop there.
TEST_F(TimeseriesListener, FailsAMethodThatIsNotOverriddenAndStillRunsDone) {
  stub_.MetricsBagUpdate(&controller_, &MetricsAgentMessageBag::default_instance(), &response_,
                         &done_);
  EXPECT_EQ(controller_.ErrorText(), "Method MetricsBagUpdate() not implemented.");
  EXPECT_EQ(done_.runs, 1);

  // Reset clears the error text only. The closure goes on counting, hence two runs after the
  // second call.
  controller_.Reset();
  stub_.MetricsPackedMsgUpdate(&controller_, &MetricsPackedData::default_instance(), &response_,
                               &done_);
  EXPECT_EQ(controller_.ErrorText(), "Method MetricsPackedMsgUpdate() not implemented.");
  EXPECT_EQ(done_.runs, 2);
  EXPECT_THAT(listener_.reports, IsEmpty());
}

}  // namespace
}  // namespace quill::test
