// The engine log and its sink.
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {
namespace {

// Formats printf-style text and passes it as one line to the current sink, which is standard error
// until another is set.
void writeToStderr(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

LogSink& currentSink() {
    static LogSink sink = writeToStderr;
    return sink;
}

std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // Measures only. This uses up the argument list, so it works on a copy and args stays valid
    // for the second pass.
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // Empty output and a formatting error both give an empty string.
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    // The extra byte is for the terminating zero.
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = vformat(format, args);
    va_end(args);
    if (currentSink()) currentSink()(line);
}

LogSink setLogSink(LogSink sink) {
    LogSink old = std::move(currentSink());
    // A null sink restores the default.
    currentSink() = sink ? std::move(sink) : LogSink(writeToStderr);
    return old;
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = vformat(format, args);
    va_end(args);
    return s;
}

}  // namespace engine
