// What the framework and the in-process runtime add to the bare coding of the same messages.
// Compare RpcRoundTrip with RpcBareRoundTrip, and RpcStreamedMessage with RpcBareMessage.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <stdexcept>

#include "probe_service.h"
#include "quill/rpc/in_process_server.h"

namespace quill::test {
namespace {

// With its tag and length, 64 bytes on the wire.
const std::string kText(62, 'x');
const auto kRequest = WithText<Request>(kText);
const auto kResponse = WithText<Response>(kText);

template <class T>
struct Counter : rpc::CallObserver<T> {
  void Next(const T&) override { ++messages; }
  void RemoteStatus(const rpc::Status&) override {}
  void CallStatus(const rpc::Status&) override {}

  benchmark::IterationCount messages = 0;
};

struct Connection {
  Connection() {
    service.on_request = [](auto*, auto&, const ServerHandle& call) {
      call->writer()->Last(kResponse);
    };
    service.on_stream = [this](auto*, auto&) { return &requests; };
    server.AddService(service);
  }
  void Deliver() {
    io.restart();
    io.run();
  }

  Counter<Request> requests;
  Counter<Response> responses;
  ProbeService service;
  boost::asio::io_context io;
  rpc::InProcessServer server{io};
  Probe::Stub stub{"client", "server", {}, server.channel()};
};

template <class Message>
void SerializeAndParse(const Message& message) {
  Message received;
  benchmark::DoNotOptimize(received.ParseFromString(message.SerializeAsString()));
}

void RpcBareRoundTrip(benchmark::State& state) {
  for (auto _ : state) {
    SerializeAndParse(kRequest);
    SerializeAndParse(kResponse);
  }
}
BENCHMARK(RpcBareRoundTrip);

void RpcRoundTrip(benchmark::State& state) {
  Connection connection;
  const auto call = [&] {
    connection.stub.Unary(kRequest, &connection.responses);
    connection.Deliver();
  };
  call();
  const double heap_before = mallinfo2().uordblks;
  for (auto _ : state) call();
  const double heap_after = mallinfo2().uordblks;
  state.counters["heap_growth_bytes"] = heap_after - heap_before;
  // The allocator's own caches take a few kilobytes; a leak would take more than a byte a call.
  if (heap_after - heap_before >= state.iterations()) throw std::runtime_error("memory grows");
  if (connection.responses.messages != state.iterations() + 1)
    throw std::runtime_error("calls were lost");
}
BENCHMARK(RpcRoundTrip)->Iterations(1'000'000);

void RpcBareMessage(benchmark::State& state) {
  for (auto _ : state) SerializeAndParse(kRequest);
}
BENCHMARK(RpcBareMessage);

// The argument is how many messages are written before they are delivered.
void RpcStreamedMessage(benchmark::State& state) {
  Connection connection;
  const ClientHandle call = connection.stub.Upload(&connection.responses);
  while (state.KeepRunningBatch(state.range(0))) {
    for (int i = 0; i < state.range(0); ++i) call->writer()->Next(kRequest);
    connection.Deliver();
  }
  if (connection.requests.messages != state.iterations())
    throw std::runtime_error("messages were lost");
}
BENCHMARK(RpcStreamedMessage)->Arg(1)->Arg(100);

}  // namespace
}  // namespace quill::test
