/*
 * Carries one call between a client's and a server's RpcCall. Next, Last, Finish and Cancel post
 * steps to the strand, which pass serialized requests to the method's handler and responses to the
 * client's consumer. Open looks the method up, and StartHandler gives its handler the server's
 * side. A call ends through End, which takes effect once. The strand orders the steps, while the
 * mutex covers strand_ and status_, which other threads use too.
 */
#include "exchange.h"

#include <atomic>
#include <boost/asio/post.hpp>
#include <stdexcept>
#include <utility>

#include "channel.h"

namespace quill::rpc::in_process {
namespace {

constexpr detail::ExceptionFormats kInStatusCallback = {
    "Exception occurred in status callback for %s: %s",
    "Exception occurred in status callback for %s"};

array_view<unsigned char> View(const std::string& payload) {
  return {reinterpret_cast<const unsigned char*>(payload.data()), payload.size()};
}

}  // namespace

template <class Step>
void Exchange::Post(Step step) {
  // End and Abandon reset the strand, and whatever is posted after that is dropped silently. A
  // queued step owns a reference, so the exchange outlives it even if both sides are let go.
  const std::lock_guard lock(mutex_);
  if (!strand_) return;
  boost::asio::post(*strand_, [self = boost::intrusive_ptr(this), step = std::move(step)] {
    if (self->ended_) return;
    try {
      step(*self);
    } catch (const std::exception& exception) {
      // Not from user code, which the framework guards: most likely, memory ran out.
      self->End({kInternal, exception.what()});
    }
  });
}

// What the two sides have in common: a stream that can be ended once.
class Exchange::Side : public RpcCall {
 public:
  void Next(const google::protobuf::Message& message) override {
    if (!finished_) Send(&message, std::nullopt);
  }
  void Last(const google::protobuf::Message& message, const AppStatus& status) override {
    // The atomic exchange lets one caller through, so a stream ends once even if two threads try.
    if (!finished_.exchange(true)) Send(&message, Status(status.code, status.message));
  }
  void Finish(const AppStatus& status) override {
    if (!finished_.exchange(true)) Send(nullptr, Status(status.code, status.message));
  }
  void Cancel() override {
    exchange_->Post([](Exchange& call) { call.End({kAborted, "The call was cancelled"}); });
  }
  Status status() override {
    const std::lock_guard lock(exchange_->mutex_);
    return exchange_->status_;
  }

 protected:
  Side(Exchange* exchange, CallSide side) : exchange_(exchange), side_(side) {}

  const boost::intrusive_ptr<Exchange> exchange_;
  std::atomic<bool> finished_{false};

 private:
  // Serializes on the caller's thread, so the message is not needed after the return. Last puts
  // payload and end into a single step, so nothing comes between them.
  void Send(const google::protobuf::Message* message, std::optional<Status> end) {
    std::optional<std::string> payload;
    // A missing required field is left for the receiver's parse to find.
    if (message && !message->SerializePartialToString(&payload.emplace())) {
      exchange_->Post([](Exchange& call) { call.End({kDataLoss, "A message is too large"}); });
      return;
    }
    exchange_->Post(
        [side = side_, payload = std::move(payload), end = std::move(end)](Exchange& call) {
          if (payload)
            side == CLIENT ? call.DeliverRequest(*payload) : call.DeliverResponse(*payload);
          // Delivering the payload may have ended the call, for instance because the handler
          // failed.
          if (end && !call.ended_)
            side == CLIENT ? call.EndRequests(*end) : call.EndResponses(*end);
        });
  }

  const CallSide side_;
};

class Exchange::ClientSide final : public Side {
 public:
  explicit ClientSide(Exchange* exchange) : Side(exchange, CLIENT) {}
  ~ClientSide() override {
    // Finish does nothing if the stream was ended before. A client with a single request posts
    // nothing here, so its call goes on without the handle.
    if (streaming_) Finish({kAborted, "The client let go of its stream"});
  }

  void Start(const ClientContext& context,
             const boost::shared_ptr<MessageConsumer>& consumer) override {
    exchange_->context_ = context;
    exchange_->consumer_ = consumer;
    // Context and consumer have to be in place first: on a closed channel, Hold at once posts the
    // end, which reports to the consumer.
    exchange_->channel_->Hold(*exchange_);
    // Otherwise the one request opens the call.
    streaming_ = StreamsRequests(exchange_->method_.type());
    if (streaming_) exchange_->Post([](Exchange& call) { call.Open(); });
  }
  void SetStatusCallback(const boost::function<void(const Status&)>&) override {
    throw std::logic_error("Only the server's side of a call has a status callback");
  }

 private:
  bool streaming_ = false;
};

class Exchange::ServerSide final : public Side {
 public:
  explicit ServerSide(Exchange* exchange) : Side(exchange, SERVER) {}
  ~ServerSide() override {
    // Posted as a step, so a failure that RunHandler returns in the current step decides the
    // status first.
    if (!finished_) exchange_->Post([](Exchange& call) { call.NoteServerLetGo(); });
  }

  void Start(const ClientContext&, const boost::shared_ptr<MessageConsumer>&) override {
    throw std::logic_error("Only the client's side of a call is started");
  }
  void SetStatusCallback(const boost::function<void(const Status&)>& callback) override {
    exchange_->status_callback_ = callback;
  }
};

boost::intrusive_ptr<RpcCall> Exchange::Create(boost::asio::io_context& io,
                                               boost::shared_ptr<Channel> channel,
                                               const RpcMethod& method) {
  return new ClientSide(new Exchange(io, std::move(channel), method));
}

Exchange::Exchange(boost::asio::io_context& io, boost::shared_ptr<Channel> channel,
                   const RpcMethod& method)
    : channel_(std::move(channel)), method_(method), strand_(io.get_executor()) {}

void Exchange::Abandon() {
  const std::lock_guard lock(mutex_);
  if (!strand_) return;
  // The status callback may hold the server's handle, and so this exchange. Disposing of the step
  // breaks that circle, also if the io_context is destroyed without running it.
  const auto dispose = [](Exchange* call) {
    call->status_callback_.clear();
    call->Release();
  };
  AddRef();
  std::unique_ptr<Exchange, decltype(dispose)> self(this, dispose);
  // Queued behind the steps already posted: if one of those ends the call with 0, this End changes
  // nothing and the status stays 0.
  boost::asio::post(*strand_, [self = std::move(self)] { self->End(ServerGone()); });
  strand_.reset();
}

void Exchange::Open() {
  EndIfFailed(consumer_->Prepare(context_));
  if (ended_) return;
  Status failure;
  RpcServiceMethod* method = channel_->Find(method_.fullPath(), failure);
  if (!method) return End(failure);

  handler_ = method->handler();
  if (StreamsRequests(method->type())) {
    stream_handler_.reset(handler_);
    StartHandler(nullptr);
  }
}

void Exchange::StartHandler(const array_view<unsigned char>* payload) {
  MethodHandler::Parameters parameters;
  parameters.call = new ServerSide(this);
  parameters.context.clientId = std::move(context_.clientId);
  parameters.context.headers = std::move(context_.headers);
  parameters.payload = payload;
  const Status status = handler_->RunHandler(parameters);
  handler_started_ = status.code == kSuccess;
  EndIfFailed(status);
}

void Exchange::DeliverRequest(const std::string& payload) {
  if (requests_over_) return;
  // A client with a single request has posted no Open, so its request does that here.
  if (!handler_) Open();
  if (ended_) return;

  const array_view<unsigned char> view = View(payload);
  if (stream_handler_) return EndIfFailed(stream_handler_->RunObserverNext(view));
  requests_over_ = true;
  StartHandler(&view);
}

void Exchange::EndRequests(const Status& status) {
  requests_over_ = true;
  // A handler for streamed requests was started in Open, so this concerns a method still waiting
  // for its one request.
  if (!handler_started_) return End({kInternal, "The client sent no request"});
  if (stream_handler_) EndIfFailed(stream_handler_->RunObserverRemoteStatus(status));
  EndIfNobodyCan();
}

void Exchange::DeliverResponse(const std::string& payload) {
  EndIfFailed(consumer_->Next(View(payload)));
}

void Exchange::EndResponses(const Status& status) {
  // If the consumer fails here with 15, that ends the call, and the End below with the server's
  // status, say 0, has no effect.
  EndIfFailed(consumer_->RemoteStatus(status));
  End(status);
}

void Exchange::NoteServerLetGo() {
  server_let_go_ = true;
  EndIfNobodyCan();
}

void Exchange::EndIfNobodyCan() {
  // A single request sets requests_over_ on delivery, so a handler that then drops the call
  // unanswered ends it with 12. With streamed requests, the call also waits for their end.
  if (server_let_go_ && requests_over_) End({kInternal, "The server let go of the call"});
}

void Exchange::EndIfFailed(const Status& status) {
  if (status.code != kSuccess) End(status);
}

void Exchange::End(const Status& status) {
  if (std::exchange(ended_, true)) return;
  {
    const std::lock_guard lock(mutex_);
    status_ = status;
    strand_.reset();
  }
  // Hold takes the channel's lock and then, through Abandon, this one, so holding them the other
  // way round could deadlock. The running step's reference keeps the exchange alive when the
  // list's is released.
  channel_->Drop(*this);

  // The callback comes first, because it may use an observer that deletes itself in CallStatus.
  if (status_callback_) {
    detail::RunUserCode(kInStatusCallback, method_, [&] { status_callback_(status); });
    status_callback_.clear();
  }
  if (stream_handler_ && handler_started_) stream_handler_->RunObserverCallStatus(status);
  stream_handler_.reset();
  // Moved out, so that the exchange, which handles may keep for longer, no longer holds the
  // consumer.
  if (const auto consumer = std::move(consumer_)) consumer->CallStatus(status);
}

}  // namespace quill::rpc::in_process
