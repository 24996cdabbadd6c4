#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "quill/rpc/call_observer.h"
#include "quill/rpc/log_sink.h"

namespace quill::test {

// Writes each event down, as "next <text>", "remote <code>" or "end <code>", then calls `then`.
template <class T>
struct Recorder : rpc::CallObserver<T> {
  void Next(const T& message) override { Record("next " + message.text()); }
  void RemoteStatus(const rpc::Status& status) override {
    Record("remote " + std::to_string(status.code));
  }
  void CallStatus(const rpc::Status& status) override {
    final_message = status.message;
    Record("end " + std::to_string(status.code));
  }
  void Record(const std::string& event) {
    events.push_back(event);
    if (then) then(event);
  }

  std::vector<std::string> events;
  std::string final_message;
  std::function<void(const std::string& event)> then;
};

// Takes the log while it exists, as "<level> <component> <tag> <text>".
struct LogRecorder {
  LogRecorder() {
    SetLogSink([this](const LogRecord& record) {
      const std::lock_guard lock(mutex);
      lines.push_back(std::to_string(record.level) + " " + std::string(record.component) + " " +
                      std::string(record.tag) + " " + std::string(record.text));
    });
  }
  ~LogRecorder() { SetLogSink({}); }

  std::mutex mutex;
  std::vector<std::string> lines;
};

}  // namespace quill::test
