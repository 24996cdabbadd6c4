// The call templates, driven by hand through a fake call.

#include <gmock/gmock.h>

#include <thread>

#include "probe_service.h"
#include "recorders.h"

namespace quill::test {
namespace {

using rpc::Status;
using testing::ElementsAre;
using testing::IsEmpty;
using Payload = array_view<unsigned char>;

constexpr unsigned char kTextA[] = {0x0a, 0x01, 'a'};
constexpr Payload kGood = {kTextA, 3};
// One byte short, so parsing fails and the templates answer 14, while kGood arrives as the text
// "a".
constexpr Payload kCutOff = {kTextA, 2};

// Writes down what is done to it, and its own end.
struct FakeCall : rpc::RpcCall {
  explicit FakeCall(std::vector<std::string>& log) : log(log) {}
  ~FakeCall() override { log.push_back("deleted"); }

  static std::string Text(const rpc::AppStatus& s) { return std::to_string(s.code) + s.message; }
  void Next(const google::protobuf::Message& message) override {
    if (fails_to_send) throw std::runtime_error("no way out");
    log.push_back("next " + message.ShortDebugString());
  }
  void Last(const google::protobuf::Message& message, const rpc::AppStatus& status) override {
    log.push_back("last " + message.ShortDebugString() + " " + Text(status));
  }
  void Finish(const rpc::AppStatus& status) override { log.push_back("finish " + Text(status)); }
  void Cancel() override { log.push_back("cancel"); }
  Status status() override { return {7, "seven"}; }
  void Start(const rpc::ClientContext& context,
             const boost::shared_ptr<rpc::MessageConsumer>& given) override {
    log.push_back("start " + context.clientId);
    consumer = given;
  }
  void SetStatusCallback(const boost::function<void(const Status&)>& callback) override {
    log.push_back(callback ? "callback" : "empty callback");
  }

  std::vector<std::string>& log;
  boost::shared_ptr<rpc::MessageConsumer> consumer;
  bool fails_to_send = false;
};

// Holds the call as a raw pointer, which adds no reference. Tests can therefore drop Rig's `call`
// and see from "deleted" whether the framework still holds on to it.
struct FakeChannel : rpc::RpcChannel {
  explicit FakeChannel(FakeCall* call) : call(call) {}
  boost::intrusive_ptr<rpc::RpcCall> CreateCall(const rpc::RpcMethod& method) override {
    call->log.push_back(method.fullPath());
    return call;
  }
  FakeCall* call;
};

rpc::ClientContext ContextOf(const std::string& client) {
  rpc::ClientContext context;
  context.clientId = client;
  return context;
}

// A stub and a service that share one fake call. The fixture uses it as a base, and the Failures
// test makes a new one for each row.
struct Rig {
  Rig() {
    service.on_request = [this](auto*, const Request& request, auto&) { requests.Next(request); };
    service.on_stream = [this](auto*, auto&) { return &requests; };
  }

  rpc::MessageConsumer& Consumer() {
    // The stub hands its consumer to FakeCall::Start, which stores it, so a test can play the
    // remote side by calling it directly.
    stub.Download(Request(), &responses);
    return *call->consumer;
  }
  rpc::MethodHandler& Unary() { return *service.service()->methods[0].handler(); }
  rpc::MethodHandler& Upload() {
    // A stream handler belongs to whoever asked for it, unlike the one from Unary(), which is the
    // same object each time and is not freed here.
    upload.reset(service.service()->methods[1].handler());
    return *upload;
  }
  rpc::MethodHandler& StartedUpload() {
    EXPECT_EQ(Start(Upload()).code, 0);
    return *upload;
  }
  Status Start(rpc::MethodHandler& handler, const Payload& payload = kGood) {
    return handler.RunHandler({call, {}, &payload});
  }
  // From now on all user code calls `fail`.
  void Break(void (*fail)()) {
    // The recorders note an event before they run `then`, so an event whose hook throws is still
    // in the list.
    requests.then = responses.then = [fail](auto&) { fail(); };
  }

  LogRecorder log;
  // Must stay above `call`: members are destroyed in reverse order, and the fake call writes
  // "deleted" here when it goes.
  std::vector<std::string> done;
  boost::intrusive_ptr<FakeCall> call{new FakeCall(done)};
  Probe::Stub stub{"client", "server", ContextOf("default"),
                   boost::make_shared<FakeChannel>(call.get())};
  ProbeService service;
  Recorder<Request> requests;
  Recorder<Response> responses;
  std::unique_ptr<rpc::MethodHandler> upload;
};

class Framework : public testing::Test, public Rig {};

TEST_F(Framework, AStubStartsTheCallAndSendsOnlyARequestThatIsNotStreamed) {
  const ClientHandle simple = stub.Unary(WithText<Request>("a"), &responses);
  EXPECT_EQ(simple->writer(), nullptr);
  const ClientHandle streaming = stub.Chat(ContextOf("given"), &responses);
  EXPECT_NE(streaming->writer(), nullptr);
  EXPECT_THAT(done, ElementsAre("probe.Probe/Unary", "start default", R"(next text: "a")",
                                "probe.Probe/Chat", "start given"));
}

TEST_F(Framework, AFailedSendReachesTheCallerAndLeavesTheObserverAttached) {
  call->fails_to_send = true;
  EXPECT_THROW(stub.Unary(Request(), &responses), std::runtime_error);
  // The stub has thrown, yet its consumer still passes the end on to the observer, so a caller
  // must keep the observer alive until then.
  EXPECT_EQ(call->consumer->CallStatus({13}).code, 0);
  EXPECT_THAT(responses.events, ElementsAre("end 13"));
  call.reset();
  // The test's reference was the last one; a handle left behind by the throw would have kept the
  // call from being deleted.
  EXPECT_EQ(done.back(), "deleted");
}

TEST_F(Framework, AWriterForwardsEverythingAndKeepsTheCallAfterItsHandleIsGone) {
  ClientHandle handle(new rpc::CallHandleImpl<Request>(call, /*withWriter=*/true));
  call.reset();
  EXPECT_EQ(handle->status().message, "seven");
  handle->Cancel();
  boost::intrusive_ptr<rpc::StreamWriter<Request>> writer = handle->writer();
  // From here the writer holds the only reference to the fake call, so "deleted" may come only
  // after writer.reset().
  handle.reset();

  // Done and Error both turn into Finish, with status 0 and with the given status; Last sends
  // status 0 along with its message.
  writer->Done();
  writer->Next(WithText<Request>("a"));
  writer->Last(WithText<Request>("b"));
  writer->Error({5, "five"});
  writer.reset();
  EXPECT_THAT(done, ElementsAre("cancel", "finish 0", R"(next text: "a")", R"(last text: "b" 0)",
                                "finish 5five", "deleted"));
}

TEST_F(Framework, VirtualAndDirectReferencesShareOneCount) {
  // Adds its reference through the interface and gives it back there, after the direct pointer has
  // gone. With two separate counts the call would be deleted at the first reset.
  boost::intrusive_ptr<const IRefCountable> through_interface = call;
  call.reset();
  EXPECT_THAT(done, IsEmpty());
  through_interface.reset();
  EXPECT_THAT(done, ElementsAre("deleted"));
}

TEST_F(Framework, AConsumerSurvivesFailuresAndDropsWhatFollowsTheCallStatus) {
  rpc::MessageConsumer& consumer = Consumer();
  EXPECT_EQ(consumer.Prepare({}).code, 0);
  // A parse failure costs one message and not the consumer, so the next good payload still gets
  // through.
  EXPECT_EQ(consumer.Next(kCutOff).code, 14);
  EXPECT_EQ(consumer.Next(kGood).code, 0);
  EXPECT_EQ(consumer.Next({}).code, 0);
  EXPECT_EQ(consumer.RemoteStatus({3}).code, 0);
  Break([] { throw 1; });
  // The observer is dropped even though it threw, so the calls below give 12 and do not reach it
  // again.
  EXPECT_EQ(consumer.CallStatus({4}).code, 15);

  EXPECT_EQ(consumer.Next(kGood).code, 12);
  EXPECT_EQ(consumer.RemoteStatus({}).code, 12);
  EXPECT_EQ(consumer.CallStatus({}).code, 12);
  EXPECT_THAT(responses.events, ElementsAre("next a", "next ", "remote 3", "end 4"));
}

TEST_F(Framework, AStreamHandlerPassesEventsOnOnlyWhileItHasAnObserver) {
  rpc::MethodHandler& handler = Upload();
  EXPECT_EQ(handler.RunObserverNext(kGood).code, 12);
  EXPECT_EQ(Start(handler).code, 0);
  EXPECT_EQ(handler.RunObserverNext(kCutOff).code, 14);
  EXPECT_EQ(handler.RunObserverNext(kGood).code, 0);
  EXPECT_EQ(handler.RunObserverRemoteStatus({3}).code, 0);
  EXPECT_EQ(handler.RunObserverCallStatus({4}).code, 0);
  EXPECT_EQ(handler.RunObserverCallStatus({4}).code, 12);
  EXPECT_THAT(requests.events, ElementsAre("next a", "remote 3", "end 4"));
}

TEST_F(Framework, ARequestHandlerIsSharedAndTakesNoStreamEvents) {
  EXPECT_EQ(&Unary(), &Unary());
  EXPECT_EQ(Unary().RunObserverNext(kGood).code, 12);
  EXPECT_EQ(Unary().RunObserverRemoteStatus({}).code, 12);
  EXPECT_EQ(Unary().RunObserverCallStatus({}).code, 12);
  EXPECT_THAT(requests.events, IsEmpty());
  // Records are on at the default levels, so an empty log shows that an event refused with 12 is
  // refused silently.
  EXPECT_THAT(log.lines, IsEmpty());
}

TEST_F(Framework, TheStatusCallbackIsHandedOverWheneverTheMemberReturns) {
  EXPECT_EQ(Start(Unary()).code, 0);
  EXPECT_EQ(Start(Unary(), kCutOff).code, 14);
  Break([] { throw 1; });
  EXPECT_EQ(Start(Unary()).code, 15);
  // Three starts, one entry: the call gets the callback once the member has returned, and neither
  // a payload that does not parse nor a throwing member gets that far. The entry is empty because
  // the member set no callback.
  EXPECT_THAT(done, ElementsAre("empty callback"));

  service.on_stream = [](rpc::CallContext* context, auto&) {
    context->statusCallback = [](const Status&) {};
    return nullptr;
  };
  // The null observer fails the start with 15, but the member did return, so its callback has been
  // handed over all the same.
  EXPECT_EQ(Start(Upload()).code, 15);
  EXPECT_EQ(upload->RunObserverNext(kGood).code, 12);
  EXPECT_THAT(done, ElementsAre("empty callback", "callback"));
}

// The text holds a printf conversion. It has to come out unchanged in the record, which it would
// not if it served as a format string.
void Standard() { throw std::runtime_error("100%s"); }
// Not a std::exception, so there is no text to add and the record stops after the method's path.
void Other() { throw 1; }

// The failure is a template argument so that each instance is a plain function that fits
// `provoke`, which could not hold a lambda with captures.
template <void (*Fail)()>
Status InNext(Rig& rig) {
  rig.Break(Fail);
  return rig.Consumer().Next(kGood);
}
template <void (*Fail)()>
Status InRemoteStatus(Rig& rig) {
  rig.Break(Fail);
  return rig.StartedUpload().RunObserverRemoteStatus({});
}
template <void (*Fail)()>
Status InCallStatus(Rig& rig) {
  rig.Break(Fail);
  return rig.Consumer().CallStatus({});
}
template <void (*Fail)()>
Status InMember(Rig& rig) {
  rig.Break(Fail);
  return rig.Start(rig.Unary());
}
template <void (*Act)()>
Status InStreamMember(Rig& rig) {
  rig.service.on_stream = [](auto*, auto&) {
    Act();
    return nullptr;
  };
  return rig.Start(rig.Upload());
}
void Nothing() {}

const struct {
  Status (*provoke)(Rig&);
  int code;
  const char* record;
} kFailures[] = {
    {[](Rig& rig) { return rig.Consumer().Next(kCutOff); }, 14,
     "400 Failed to parse payload (2 bytes) for probe.Probe/Download"},
    // Cut to 32 bits, this size would be that of the good payload.
    {[](Rig& rig) {
       // 0x1'0000'0003 is 4294967299, but kTextA has three bytes, so the size must be refused
       // before any byte is read.
       return rig.Start(rig.Unary(), {kTextA, 0x1'0000'0003});
     },
     14, "400 Failed to parse payload (4294967299 bytes) for probe.Probe/Unary"},
    {[](Rig& rig) {
       // 2147483648 is one more than a signed 32-bit int can hold, the type in which protobuf
       // takes an array's size.
       return rig.StartedUpload().RunObserverNext({kTextA, 0x8000'0000});
     },
     14, "400 Failed to parse payload (2147483648 bytes) for probe.Probe/Upload"},
    {InNext<Standard>, 15,
     "101 Exception occurred in Observer::Next for probe.Probe/Download: 100%s"},
    {InNext<Other>, 15, "101 Exception occurred in Observer::Next for probe.Probe/Download"},
    {InRemoteStatus<Standard>, 15,
     "101 Exception occurred in Observer::RemoteStatus for probe.Probe/Upload: 100%s"},
    {InRemoteStatus<Other>, 15,
     "101 Exception occurred in Observer::RemoteStatus for probe.Probe/Upload"},
    {InCallStatus<Standard>, 15,
     "101 Exception occurred in Observer::CallStatus for probe.Probe/Download: 100%s"},
    {InCallStatus<Other>, 15,
     "101 Exception occurred in Observer::CallStatus for probe.Probe/Download"},
    {InMember<Standard>, 15,
     "101 Exception occurred in service implementation for probe.Probe/Unary: 100%s"},
    {InMember<Other>, 15, "101 Exception occurred in service implementation for probe.Probe/Unary"},
    {[](Rig& rig) {
       using Traits = probe::ProbeMethods<probe::ProbeMethod::Unary>;
       // Calling the empty function makes boost throw an exception whose text ends the record. The
       // temporary method lives until the end of the statement, and so through Start.
       return rig.Start(*rpc::RpcServiceMethodT<Probe, Traits>(&rig.service, nullptr).handler());
     },
     15,
     "101 Exception occurred in service implementation for probe.Probe/Unary: "
     "call to empty boost::function"},
    {InStreamMember<Standard>, 15,
     "101 Exception occurred in service method implementation of probe.Probe/Upload: 100%s"},
    {InStreamMember<Other>, 15,
     "101 Exception occurred in service method implementation of probe.Probe/Upload"},
    {InStreamMember<Nothing>, 15,
     "106 Service method implementation returned no observer for probe.Probe/Upload"},
};

TEST(Failures, GiveTheirStatusAlwaysAndTheirRecordOnlyWhileBothLevelsExceedOne) {
  // The last pair puts the defaults back.
  for (const auto& [library, global] : {std::pair{1, 5}, {5, 1}, {-1, 2}, {2, 2}}) {
    rpc::library_log_level = library;
    Logger::logLevel = global;
    for (const auto& failure : kFailures) {
      SCOPED_TRACE(failure.record);
      // A new rig per failure, since Break and InStreamMember change its hooks for good and the
      // log must hold this failure's record alone.
      Rig rig;
      const Status status = failure.provoke(rig);
      EXPECT_EQ(status.code, failure.code);
      EXPECT_EQ(status.message, "");
      if (library == 2) {
        EXPECT_THAT(rig.log.lines,
                    ElementsAre(std::string("2 quill-rpc errorCode:RPC") + failure.record));
      } else {
        EXPECT_THAT(rig.log.lines, IsEmpty());
      }
    }
  }
}

TEST(ServerContext, ACopyHasItsOwnTextAndSharesOnlyTheRuntimeObject) {
  struct Attachment : rpc::RuntimeObject {
    std::shared_ptr<int> life = std::make_shared<int>();
  };
  auto* attachment = new Attachment;
  const std::weak_ptr<int> life = attachment->life;

  auto source = std::make_unique<rpc::ServerContext>();
  source->clientId = "client";
  source->headers["key"] = "value";
  source->buffer = "one two three four";
  const boost::string_ref text = source->buffer;
  // The parts are views into buffer: offsets 0 and 4 give "one" and "two", and 14 gives "four".
  // Copied as they are, they would still point into the source's buffer.
  source->part1 = text.substr(0, 3);
  source->part2 = text.substr(4, 3);
  source->part4 = text.substr(14);
  source->value16 = 443;
  source->runtimeRef = attachment;
  source->bytes32 = std::array<std::uint8_t, 32>{9};
  {
    const rpc::ServerContext copy = rpc::CallContext(*source).serverContext;
    // Destroys the buffer that the views came from, so a copy that had not moved its views to its
    // own text would now read freed memory.
    source.reset();
    EXPECT_EQ(copy.clientId, "client");
    EXPECT_EQ(copy.headers.at("key"), "value");
    EXPECT_THAT((std::array{copy.part1, copy.part2, copy.part3, copy.part4}),
                ElementsAre("one", "two", "", "four"));
    EXPECT_EQ(copy.part4.data() - copy.buffer.data(), 14);
    EXPECT_EQ(copy.value16, 443);
    EXPECT_EQ(copy.bytes32.value()[0], 9);
    EXPECT_FALSE(life.expired());
  }
  EXPECT_TRUE(life.expired());
}

TEST(MethodTable, IsBuiltAfreshAfterAFailure) {
  using Method = rpc::RpcServiceMethodT<Probe, probe::ProbeMethods<probe::ProbeMethod::Unary>>;
  bool fail = true;
  const auto fill = [&](auto& methods) {
    methods.push_back(new Method(nullptr, nullptr));
    // exchange returns the old value and clears the flag, so only the first run throws, with one
    // method already added. If that one stayed in the table, the second run would end with 3
    // methods and not 2.
    if (std::exchange(fail, false)) throw std::bad_alloc();
    methods.push_back(new Method(nullptr, nullptr));
  };
  rpc::LazyServiceInfo table;
  EXPECT_THROW(table.Get("probe.Probe", fill), std::bad_alloc);
  EXPECT_EQ(table.Get("probe.Probe", fill)->methods.size(), 2u);
}

TEST(MethodTable, IsOneAndWholeForConcurrentFirstCallers) {
  for (int round = 0; round < 50; ++round) {
    ProbeService service;
    std::array<rpc::ServiceInfo*, 4> tables;
    std::atomic<int> waiting{tables.size()};
    std::vector<std::thread> threads;
    for (rpc::ServiceInfo*& table : tables) {
      threads.emplace_back([&] {
        // Lets the threads call service() as close together as possible: each counts down and then
        // waits until the count is 0.
        for (--waiting; waiting > 0;) std::this_thread::yield();
        table = service.service();
        EXPECT_EQ(table->methods.size(), 4u);
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_THAT(tables, testing::Each(service.service()));
  }
}

}  // namespace
}  // namespace quill::test
