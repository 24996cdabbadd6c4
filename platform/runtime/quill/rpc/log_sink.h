#pragma once

#include <functional>
#include <string_view>

#include "quill/rpc/logger.h"

namespace quill {

// Valid only while the sink runs.
struct LogRecord {
  LibraryLogLevel level;
  std::string_view component;
  std::string_view tag;
  std::string_view text;
};

// Called on the thread that logs, so possibly on several at once.
using LogSink = std::function<void(const LogRecord&)>;

// Sends the records to `sink` instead of standard error. An empty sink undoes that.
void SetLogSink(LogSink sink);

}  // namespace quill
