// The logger that the framework writes to. The runtime defines what is declared here.

#pragma once

#include <string>

namespace quill {

enum LibraryLogLevel { kLogError = 2 };

// One log record, emitted when the object is destroyed.
class Logger {
 public:
  explicit Logger(LibraryLogLevel level);
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;
  ~Logger();

  // The logger keeps these two pointers.
  Logger& s2comp(const char* component);
  Logger& tag(const char* text);
  [[gnu::format(printf, 2, 3)]] void put(const char* format, ...);

  // The level of the whole process. It is a plain int that every failure reads, from any thread:
  // a host sets it, and library_log_level, before it starts calls, and leaves them alone while
  // calls run.
  static int logLevel;

 private:
  LibraryLogLevel level_;
  const char* component_ = "";
  const char* tag_ = "";
  std::string text_;
};

namespace rpc {

// Failures are logged while this and Logger::logLevel are both at least kLogError.
extern int library_log_level;

}  // namespace rpc
}  // namespace quill
