// The engine log: printf-style developer lines, sent to a replaceable sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// MinGW's C++ library formats with its own C99 printf (%zu, %lld), which GCC checks as
// gnu_printf; plain printf there would mean the old Windows one.
#if defined(__MINGW32__)
#define TOVANI_PRINTF_LIKE(f, a) __attribute__((format(gnu_printf, f, a)))
#else
#define TOVANI_PRINTF_LIKE(f, a) __attribute__((format(printf, f, a)))
#endif

namespace engine {

using LogSink = std::function<void(std::string_view line)>;

// Formats like printf and hands the line (without a trailing newline) to the sink.
void log(const char* format, ...) TOVANI_PRINTF_LIKE(1, 2);

// Replaces the sink and returns the previous one. The default sink writes to stderr.
LogSink setLogSink(LogSink sink);

// Formats like printf into a string.
std::string formatString(const char* format, ...) TOVANI_PRINTF_LIKE(1, 2);

}  // namespace engine
