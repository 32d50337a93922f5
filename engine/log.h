// The engine log: printf-style developer lines, sent to a replaceable sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

using LogSink = std::function<void(std::string_view line)>;

// Formats like printf and hands the line (without a trailing newline) to the sink.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink and returns the previous one. The default sink writes to stderr.
LogSink setLogSink(LogSink sink);

// Formats like printf into a string.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
