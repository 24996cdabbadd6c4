// Whole calls, from a stub through the in-process runtime to a service and back.

#include <gmock/gmock.h>

#include <boost/asio/post.hpp>
#include <optional>
#include <random>
#include <thread>

#include "orvane/quill/rpc/quill_rpc.pb.h"
#include "probe_service.h"
#include "quill/rpc/in_process_server.h"
#include "recorders.h"

namespace quill::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Code = orvane::quill::rpc::RpcStatusMsg;

// Serializes to bytes that do not parse: its `inner` holds the start of a tag.
template <class Message>
Message Damaged() {
  Message message;
  // Unknown fields are serialized as they stand, so the send itself succeeds and the failure shows
  // up where the receiver parses, as code 14.
  message.mutable_unknown_fields()->AddLengthDelimited(2, "\xff");
  return message;
}

// By default the service writes down what it gets and keeps the handle, for the test to answer
// with.
class InProcess : public testing::Test {
 protected:
  InProcess() {
    service.on_stream = [this](rpc::CallContext* context, const ServerHandle& call) {
      context->statusCallback = [this](const rpc::Status& status) {
        served.Record("callback " + std::to_string(status.code));
      };
      // Keeps the call open after the member has returned; a call whose server side lets go of
      // handle and writer ends with 12.
      answer = call;
      return &served;
    };
    service.on_request = [this](auto* context, const Request& request, const ServerHandle& call) {
      // For a request that is not streamed the call has no server observer, so Next is called by
      // hand. This is why such calls leave "callback" but no "end" in `served`.
      service.on_stream(context, call)->Next(request);
    };
    server->AddService(service);
  }

  void Deliver() {
    // Needed before each further run, because an io_context that ran out of work stays stopped and
    // would deliver nothing.
    io->restart();
    io->run();
  }

  LogRecorder log;
  ProbeService service;
  Recorder<Request> served;
  Recorder<Response> client;
  ServerHandle answer;
  // Optional, so that a test can destroy it early, as with the server. By default the server goes
  // before io, being declared after it, and the recorders above outlive both.
  std::optional<boost::asio::io_context> io{std::in_place};
  std::optional<rpc::InProcessServer> server{*io};
  Probe::Stub stub{"client", "server", {}, server->channel()};
};

TEST_F(InProcess, UnaryCallIsDeliveredOnlyByTheIoContext) {
  const ClientHandle call = stub.Unary(WithText<Request>("ping"), &client);
  EXPECT_THAT(served.events, IsEmpty());
  Deliver();
  answer->writer()->Last(WithText<Response>("pong"));
  EXPECT_THAT(client.events, IsEmpty());
  Deliver();
  EXPECT_THAT(client.events, ElementsAre("next pong", "remote 0", "end 0"));
  EXPECT_THAT(served.events, ElementsAre("next ping", "callback 0"));
}

TEST_F(InProcess, ServerStreamEndsWithTheServersErrorAndDropsWhatFollows) {
  const ClientHandle call = stub.Download(Request(), &client);
  Deliver();
  answer->writer()->Next(WithText<Response>("a"));
  answer->writer()->Next(WithText<Response>("b"));
  answer->writer()->Error({4, "no more"});
  answer->writer()->Last(WithText<Response>("late"));
  call->Cancel();
  Deliver();
  EXPECT_THAT(client.events, ElementsAre("next a", "next b", "remote 4", "end 4"));
  EXPECT_EQ(client.final_message, "no more");
  EXPECT_EQ(call->status().code, 4);
  EXPECT_EQ(answer->status().message, "no more");
}

TEST_F(InProcess, ClientStreamEndsWithoutEndingTheCall) {
  const ClientHandle call = stub.Upload(&client);
  call->writer()->Next(WithText<Request>("a"));
  // A client's Error closes the request stream alone. The server sees "remote 4" and can still
  // finish the call with 0 through Done.
  call->writer()->Error({4, "gave up"});
  call->writer()->Next(WithText<Request>("late"));
  Deliver();
  EXPECT_THAT(client.events, IsEmpty());
  answer->writer()->Done();
  Deliver();
  EXPECT_THAT(served.events, ElementsAre("next a", "remote 4", "callback 0", "end 0"));
  EXPECT_THAT(client.events, ElementsAre("remote 0", "end 0"));
}

TEST_F(InProcess, TheServerLearnsThatAClientLetGoOfItsStream) {
  // The temporary handle goes at the end of the statement with the stream unfinished. The message
  // sent before still arrives, then the server hears 9; the client hears nothing until the
  // server's handle goes as well.
  stub.Upload(&client)->writer()->Next(WithText<Request>("a"));
  Deliver();
  EXPECT_THAT(served.events, ElementsAre("next a", "remote 9"));
  answer.reset();
  Deliver();
  EXPECT_THAT(client.events, ElementsAre("end 12"));
}

TEST_F(InProcess, BothSidesStreamFromWithinTheirEvents) {
  const ClientHandle call = stub.Chat(&client);
  // One Deliver carries the whole exchange: a brings b, b brings c as the last request, and the
  // "remote 0" after it brings d as the last response.
  served.then = [&](const std::string& event) {
    if (event == "next a") answer->writer()->Next(WithText<Response>("b"));
    if (event == "remote 0") answer->writer()->Last(WithText<Response>("d"));
  };
  client.then = [&](const std::string& event) {
    if (event != "next b") return;
    call->writer()->Last(WithText<Request>("c"));
    // Still "next a" right after the write: events are queued and do not run inside the event that
    // causes them.
    EXPECT_THAT(served.events, ElementsAre("next a"));
  };
  call->writer()->Next(WithText<Request>("a"));
  Deliver();
  EXPECT_THAT(served.events, ElementsAre("next a", "next c", "remote 0", "callback 0", "end 0"));
  EXPECT_THAT(client.events, ElementsAre("next b", "next d", "remote 0", "end 0"));
}

TEST_F(InProcess, TheClientsContextReachesTheServer) {
  rpc::ClientContext context;
  context.clientId = "node-7";
  context.headers["tenant"] = "blue";
  service.on_request = [](rpc::CallContext* context, auto&, const ServerHandle& call) {
    const rpc::ServerContext& seen = context->serverContext;
    call->writer()->Last(WithText<Response>(seen.clientId + " " + seen.headers.at("tenant")));
  };
  stub.Unary(context, Request(), &client);
  Deliver();
  EXPECT_THAT(client.events, ElementsAre("next node-7 blue", "remote 0", "end 0"));
}

TEST_F(InProcess, APathIsServedOnce) {
  ProbeService second;
  EXPECT_THROW(server->AddService(second), std::invalid_argument);
}

TEST_F(InProcess, EveryFailureOfAnOpenStreamEndsBothSidesWithItsCode) {
  const auto fail_on = [](auto& recorder, const std::string& fatal) {
    recorder.then = [fatal](const std::string& event) {
      if (event == fatal) throw std::runtime_error("failed");
    };
  };
  ClientHandle call;
  // The row that destroys the server has to be the last, since later rounds could not open a call.
  const struct {
    const char* why;
    int code;
    std::function<void()> act;
  } kCases[] = {
      {"client cancels", Code::ABORTED, [&] { call->Cancel(); }},
      {"server cancels", Code::ABORTED, [&] { answer->Cancel(); }},
      {"damaged request", Code::DATA_LOSS, [&] { call->writer()->Next(Damaged<Request>()); }},
      {"damaged last response", Code::DATA_LOSS,
       [&] { answer->writer()->Last(Damaged<Response>()); }},
      {"server's observer throws", Code::APPLICATION_ERROR,
       [&] { fail_on(served, "remote 0"), call->writer()->Done(); }},
      {"client's observer throws at a good end", Code::APPLICATION_ERROR,
       [&] { fail_on(client, "remote 0"), answer->writer()->Done(); }},
      {"status callback throws", Code::ABORTED,
       [&] { fail_on(served, "callback 9"), call->Cancel(); }},
      {"server lets go, client ends", Code::INTERNAL,
       [&] { answer.reset(), call->writer()->Done(); }},
      {"server is gone", Code::UNAVAILABLE, [&] { server.reset(); }},
  };
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.why);
    // Also removes the throwing hook that an earlier row may have left.
    served = {};
    client = {};
    call = stub.Chat(&client);
    Deliver();
    row.act();
    Deliver();
    for (auto* events : {&served.events, &client.events}) {
      // Whether a side first hears a good end of the other's stream differs from row to row, so
      // that event is taken out before the comparison.
      events->erase(std::remove(events->begin(), events->end(), "remote 0"), events->end());
    }
    const std::string code = std::to_string(row.code);
    // The callback comes before the observer's end, and a callback that throws does not keep that
    // end away.
    EXPECT_THAT(served.events, ElementsAre("callback " + code, "end " + code));
    EXPECT_THAT(client.events, ElementsAre("end " + code));
  }
}

TEST_F(InProcess, ACallThatCannotBeginEndsWithItsCode) {
  const auto outcome = [&](auto start) {
    client = {};
    start();
    Deliver();
    return client.events;
  };
  const auto unary = [&] { stub.Unary(Request(), &client); };
  const auto upload = [&] { stub.Upload(&client); };

  rpc::InProcessServer empty(*io);
  Probe::Stub lost("client", "server", {}, empty.channel());
  EXPECT_THAT(outcome([&] { lost.Unary(Request(), &client); }), ElementsAre("end 11"));
  EXPECT_THAT(outcome([&] { lost.Chat(&client); }), ElementsAre("end 11"));
  EXPECT_THAT(outcome([&] { stub.Unary(Damaged<Request>(), &client); }), ElementsAre("end 14"));

  service.on_request = [](auto*, auto&, auto&) { throw 1; };
  EXPECT_THAT(outcome(unary), ElementsAre("end 15"));
  service.on_stream = [](auto*, auto&) { return nullptr; };
  EXPECT_THAT(outcome(upload), ElementsAre("end 15"));

  // The server goes between the start and the delivery. The stub's channel outlives it and ends
  // later calls with 13 too, so the cases that need a server come first.
  EXPECT_THAT(outcome([&] { unary(), server.reset(); }), ElementsAre("end 13"));
  EXPECT_THAT(outcome(unary), ElementsAre("end 13"));
  EXPECT_THAT(outcome(upload), ElementsAre("end 13"));
  EXPECT_THAT(served.events, IsEmpty());
}

TEST_F(InProcess, AServerThatLetsGoOfHandleAndWriterEndsTheCall) {
  stub.Download(Request(), &client);
  Deliver();
  boost::intrusive_ptr<rpc::StreamWriter<Response>> writer = answer->writer();
  answer.reset();
  // The writer alone keeps the call open, so one more message gets through; the end with 12 comes
  // once the writer has gone too.
  writer->Next(WithText<Response>("a"));
  Deliver();
  EXPECT_THAT(client.events, ElementsAre("next a"));
  writer.reset();
  Deliver();
  EXPECT_THAT(client.events, ElementsAre("next a", "end 12"));
  EXPECT_EQ(served.events.back(), "callback 12");
}

TEST_F(InProcess, NothingLeaksOrBreaksIfTheIoContextIsDestroyedWithCallsOpen) {
  const auto witness = std::make_shared<int>();
  service.on_request = [&](rpc::CallContext* context, auto&, const ServerHandle& call) {
    // The callback holds the handle of the very call it is set on, a cycle that the runtime has to
    // break. The count of `witness` shows whether a copy of the callback is left.
    context->statusCallback = [call, witness](const rpc::Status&) {};
  };
  stub.Unary(Request(), &client);
  const ClientHandle call = stub.Chat(&client);
  Deliver();
  server.reset();
  // No run comes after the server's end, so whatever is still queued is destroyed without running.
  // Afterwards `call` and `answer` must still take Done and Cancel with no io_context behind them.
  io.reset();
  EXPECT_EQ(witness.use_count(), 1);
  call->writer()->Done();
  answer->Cancel();
}

// Writes down how its call ended, then frees itself, as a host's observers often do.
template <class T>
struct SelfFreeing : rpc::CallObserver<T> {
  explicit SelfFreeing(std::vector<int>& ends) : ends(ends) {}
  void Next(const T&) override {}
  void RemoteStatus(const rpc::Status&) override {}
  void CallStatus(const rpc::Status& status) override {
    // Records first, as `this` is gone after the delete. A second CallStatus would touch freed
    // memory, so the runtime has to send exactly one.
    ends.push_back(status.code);
    delete this;
  }
  std::vector<int>& ends;
};

// The order that in_process_server.h gives: the server, one more run, then the io_context. Under
// the sanitizers this also shows that nothing leaks.
TEST_F(InProcess, ShuttingDownInOrderEndsEveryOpenCallOnceWithUnavailable) {
  std::vector<int> client_ends, server_ends;
  std::vector<ServerHandle> answers;
  service.on_request = [&](auto*, auto&, const ServerHandle& call) { answers.push_back(call); };
  service.on_stream = [&](auto*, const ServerHandle& call) {
    answers.push_back(call);
    return new SelfFreeing<Request>(server_ends);
  };
  const auto observer = [&] { return new SelfFreeing<Response>(client_ends); };
  stub.Unary(Request(), observer());
  stub.Download(Request(), observer());
  // Kept in a variable, unlike the two above, because letting go of an unfinished request stream
  // is itself reported to the server.
  const ClientHandle upload = stub.Upload(observer());
  const ClientHandle chat = stub.Chat(observer());
  Deliver();
  ASSERT_EQ(answers.size(), 4u);
  ASSERT_THAT(client_ends, IsEmpty());

  server.reset();
  Deliver();
  io.reset();
  EXPECT_THAT(client_ends, ElementsAre(13, 13, 13, 13));
  // Two and not four: Unary and Download have no observer on the server's side.
  EXPECT_THAT(server_ends, ElementsAre(13, 13));
  for (const ServerHandle& answer : answers) EXPECT_EQ(answer->status().code, 13);
  EXPECT_EQ(upload->status().code, 13);
  EXPECT_EQ(chat->status().code, 13);
}

TEST(Logger, WritesToStandardErrorWithoutASink) {
  testing::internal::CaptureStderr();
  Logger(kLogError).s2comp("component").tag("tag").put("%s %d", "number", 7);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "component [tag] number 7\n");
}

// One call of the stress test. Nothing here is locked: the runtime has to keep the events apart.
struct MixedCall {
  Recorder<Response> client;
  Recorder<Request> served;
  ServerHandle answer;
  bool reached_server = false;
  bool disturbed = false;
};

TEST(InProcessUnderLoad, EveryCallEndsExactlyOnce) {
  constexpr int kCalls = 10000;
  constexpr int kThreads = 8;
  const LogRecorder log;
  // Sized once and not changed afterwards, because hooks and observers keep references into it
  // while several threads run.
  std::vector<MixedCall> calls(kCalls);

  // The client's identifier is the call's index, which also decides how the server behaves.
  const auto accept = [&](rpc::CallContext* context, const ServerHandle& handle) -> MixedCall& {
    const int index = std::stoi(context->serverContext.clientId);
    MixedCall& call = calls[index];
    call.reached_server = true;
    context->statusCallback = [&call](const rpc::Status& status) {
      call.served.events.push_back("callback " + std::to_string(status.code));
      // Drops the server's handle once the call is over, so that `calls`, which outlives the
      // io_context, does not keep it.
      call.answer.reset();
    };
    call.answer = handle;
    // The server cancels calls whose index is divisible by 23 and sends a damaged response if it
    // is divisible by 29; 0 and 667, for example, get both.
    if (index % 23 == 0) handle->Cancel();
    if (index % 29 == 0) handle->writer()->Next(Damaged<Response>());
    return call;
  };
  boost::asio::io_context io;
  // From outside the call's own events, so that the answer races with the client.
  const auto finish = [&](const ServerHandle& handle) {
    // Copies the pointer, so the handle lives until the posted answer has run, even if the
    // callback has reset call.answer by then.
    boost::asio::post(io, [handle] { handle->writer()->Last(WithText<Response>("done")); });
  };
  ProbeService service;
  service.on_request = [&](auto* context, auto&, const ServerHandle& handle) {
    finish(accept(context, handle).answer);
  };
  service.on_stream = [&](auto* context, const ServerHandle& handle) {
    MixedCall& call = accept(context, handle);
    // Answers after the client's last request. That `then` is set also marks the call as streamed
    // for the checks at the end.
    call.served.then = [&](const std::string& event) {
      if (event == "remote 0") finish(call.answer);
    };
    return &call.served;
  };
  rpc::InProcessServer server(io);
  server.AddService(service);
  Probe::Stub stub("client", "server", {}, server.channel());

  std::mt19937 random(1);
  for (int index = 0; index < kCalls; ++index) {
    const int kind = random() % 4;
    const bool cancel = random() % 5 == 0, damage = random() % 7 == 0;
    calls[index].disturbed = cancel || damage || index % 23 == 0 || index % 29 == 0;
    // index, kind, cancel and damage are copied since the loop has ended by the time this runs:
    // nothing runs before the threads start.
    boost::asio::post(io, [&, index, kind, cancel, damage] {
      rpc::ClientContext context;
      context.clientId = std::to_string(index);
      const Request request = damage ? Damaged<Request>() : WithText<Request>("work");
      Recorder<Response>* observer = &calls[index].client;
      const ClientHandle handle = kind == 0   ? stub.Unary(context, request, observer)
                                  : kind == 1 ? stub.Upload(context, observer)
                                  : kind == 2 ? stub.Download(context, request, observer)
                                              : stub.Chat(context, observer);
      // Only the streamed kinds, 1 and 3, have a writer, and they send two requests. The handle
      // may go right after Last, as the request stream is then complete.
      if (handle->writer()) handle->writer()->Next(request), handle->writer()->Last(request);
      if (cancel) boost::asio::post(io, [handle] { handle->Cancel(); });
    });
  }
  std::vector<std::thread> threads;
  // run returns when no work is left, so nothing has to stop the threads; after the joins the
  // results can be read without locks.
  for (int i = 0; i < kThreads; ++i) threads.emplace_back([&] { io.run(); });
  for (std::thread& thread : threads) thread.join();

  const auto is_end = testing::StartsWith("end ");
  for (const MixedCall& call : calls) {
    ASSERT_THAT(call.client.events, testing::Contains(is_end).Times(1));
    const std::string& end = call.client.events.back();
    // 0 for a normal end, 9 for a cancelled call and 14 for a damaged message. Which of them a
    // disturbed call gets can depend on what came first.
    ASSERT_THAT(end, testing::AnyOf("end 0", "end 9", "end 14"));
    if (!call.disturbed) {
      ASSERT_THAT(call.client.events, ElementsAre("next done", "remote 0", "end 0"));
    }
    // A call can be cancelled, or its request found damaged, before the member runs; then the
    // server has nothing to compare.
    if (!call.reached_server) continue;
    // substr(4) cuts off "end ", so "end 14" becomes "callback 14": both sides must learn the same
    // code.
    const std::string callback = "callback " + end.substr(4);
    ASSERT_THAT(call.served.events, testing::Contains(callback).Times(1));
    // A streamed call has a server observer, whose end comes after the callback. For the other
    // kinds the callback is the last event.
    ASSERT_EQ(call.served.events.back(), call.served.then ? end : callback);
  }
}

}  // namespace
}  // namespace quill::test
