#include "quill/rpc/logger.h"

#include <cstdarg>
#include <cstdio>
#include <memory>

#include "quill/rpc/log_sink.h"

namespace quill {
namespace {

// Shared, so that a sink can be replaced while another thread is inside it.
std::shared_ptr<const LogSink> current_sink;

}  // namespace

int Logger::logLevel = kLogError;
int rpc::library_log_level = kLogError;

void SetLogSink(LogSink sink) {
  std::atomic_store(&current_sink,
                    sink ? std::make_shared<const LogSink>(std::move(sink)) : nullptr);
}

Logger::Logger(LibraryLogLevel level) : level_(level) {}

Logger::~Logger() {
  try {
    if (const auto sink = std::atomic_load(&current_sink)) {
      (*sink)({level_, component_, tag_, text_});
      return;
    }
  } catch (...) {
    // A sink that fails must not end the process; the record goes to standard error instead.
  }
  std::fprintf(stderr, "%s [%s] %s\n", component_, tag_, text_.c_str());
}

Logger& Logger::s2comp(const char* component) {
  component_ = component;
  return *this;
}

Logger& Logger::tag(const char* text) {
  tag_ = text;
  return *this;
}

void Logger::put(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  if (length < 0) return;

  const std::size_t start = text_.size();
  text_.resize(start + length);
  va_start(arguments, format);
  std::vsnprintf(text_.data() + start, text_.size() - start + 1, format, arguments);
  va_end(arguments);
}

}  // namespace quill
