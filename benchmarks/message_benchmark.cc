// Parsing and serializing typical messages, and lists of growing length.

#include <benchmark/benchmark.h>
#include <google/protobuf/text_format.h>
#include <malloc.h>

#include <stdexcept>

#include "orvane/quill/cairndb/cairndb_schema_l2.pb.h"
#include "orvane/quill/core_types.pb.h"
#include "orvane/quill/firewall/firewall_lcp.pb.h"
#include "orvane/quill/timeseries/metrics_agent_rpc.pb.h"

namespace {

namespace core = orvane::quill;

// Builds sample messages from protobuf text and times their coding in both directions. The samples
// are the arguments of the captured benchmarks, so they are made before the timed loop begins, and
// text that does not parse throws instead of giving a half-filled sample. List feeds the same
// Parse and Serialize with a message whose length is the benchmark's argument, to show the cost of
// one element.
template <class Message>
Message FromText(const std::string& text) {
  Message message;
  if (!google::protobuf::TextFormat::ParseFromString(text, &message)) {
    throw std::invalid_argument(text);
  }
  return message;
}

auto SmallValue() { return FromText<core::UuidMsg>("left: 1 right: 2"); }

auto SwitchPort() {
  return FromText<core::cairndb::LogSwitchPortConfigMsg>(R"(
    id { left: 1 right: 2 } log_switch_id { left: 3 right: 4 } admin_state_up: true
    attachment { vif_attachment {} }
    address_binding { vlan: 100 mac_address { mac: 0x02005e000001 } binding_source: MANUAL
                      ip_address { ipv4: 0x0a000001 prefix_length: 32 } }
    address_binding { vlan: 100 mac_address { mac: 0x02005e000002 } binding_source: MANUAL
                      ip_address { ipv6: "0123456789abcdef" prefix_length: 128 } }
    extra_config { key: "owner" value: "web-frontend" }
    tenant_context { org: "default" proj: "shop" vpc: "production" })");
}

auto FirewallRule() {
  return FromText<core::firewall::LcpRuleMsg>(R"(
    uuid { left: 1 right: 2 } id: 1001 priority: 50000 section_id { left: 3 right: 4 }
    tag: "allow-web" action: RA_PASS direction: RD_OUT enable_log: true is_stateful: true
    from_address { ip_address { ipv4: 0x0a000000 prefix_length: 8 }
                   ip_address { ipv4: 0xc0a80000 prefix_length: 16 } }
    to_address { container { left: 5 right: 6 } }
    applied_to { logical_switch_port { left: 7 right: 8 } })");
}

auto MetricsEnvelope() {
  auto envelope = FromText<MetricsAgentMessage>(
      "timestamp: 1700000000 entity: VM_METRICS_ENTITY entity_id: 'edge-1' node_id: 'node-1'");
  for (int i = 0; i < 10; ++i) {
    *envelope.add_gfw() = FromText<QuillGfwStats>(R"(
      obj_id: "logical-router-0001" number_of_sessions: 12000 number_of_bytes: 9000000000
      url_filtering_rules: 12 idps_rules: 300 app_id_rules: 40 context_profile_rules: 5)");
  }
  return envelope;
}

// Into a new message each time, as the RPC framework does.
template <class Message>
void Parse(benchmark::State& state, const Message& sample) {
  // Coded once, outside the loop, so that only parsing is timed.
  const std::string bytes = sample.SerializeAsString();
  for (auto _ : state) {
    // The temporary dies at the end of the condition, so a round also pays for allocating and
    // freeing the message.
    if (!Message().ParseFromString(bytes)) throw std::runtime_error("the sample does not parse");
  }
  state.counters["bytes"] = bytes.size();
}

template <class Message>
void Serialize(benchmark::State& state, const Message& sample) {
  // Shared by all rounds: clearing a string keeps its capacity, so later rounds seldom pay for
  // growing it. It also still holds the last result when the size is reported.
  std::string bytes;
  for (auto _ : state) benchmark::DoNotOptimize(sample.SerializeToString(&bytes));
  state.counters["bytes"] = bytes.size();
}

BENCHMARK_CAPTURE(Parse, small_value, SmallValue());
BENCHMARK_CAPTURE(Parse, switch_port, SwitchPort());
BENCHMARK_CAPTURE(Parse, firewall_rule, FirewallRule());
BENCHMARK_CAPTURE(Parse, metrics_envelope, MetricsEnvelope());
BENCHMARK_CAPTURE(Serialize, small_value, SmallValue());
BENCHMARK_CAPTURE(Serialize, switch_port, SwitchPort());
BENCHMARK_CAPTURE(Serialize, firewall_rule, FirewallRule());
BENCHMARK_CAPTURE(Serialize, metrics_envelope, MetricsEnvelope());

// The argument is the number of repeated sub-messages.
void List(benchmark::State& state, void (*run)(benchmark::State&, const core::HostAddressMsg&)) {
  // Otherwise glibc returns a long list's pages after each round, and what is measured is the
  // kernel mapping them in again.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  // Blocks below 16 MiB then come from the heap instead of a mapping of their own, which free
  // would unmap at once. Both settings hold for the whole process, so also for benchmarks that run
  // later.
  mallopt(M_MMAP_THRESHOLD, 1 << 24);

  core::HostAddressMsg host;
  for (int i = 0; i < state.range(0); ++i) host.add_ip_addresses()->set_ipv4(0x0a000000 + i);
  run(state, host);
  // The rate is elements times iterations over time, and inverting it gives the time of one
  // element: 1,000 elements in 10 rounds that take 1 ms together give 100 ns.
  state.counters["per_element"] = benchmark::Counter(
      state.range(0), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Runs with 100, 1,000, 10,000 and 100,000 elements. The parameter type of List selects the
// instance of Parse for HostAddressMsg.
BENCHMARK_CAPTURE(List, parse, Parse)->RangeMultiplier(10)->Range(100, 100'000);
BENCHMARK_CAPTURE(List, serialize, Serialize)->RangeMultiplier(10)->Range(100, 100'000);

}  // namespace
