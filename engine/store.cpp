// The settings file: parsing, the corrupt-file fallback and the crash-safe flush.
#include "engine/store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/durable_file.h"
#include "engine/log.h"
#ifdef _WIN32
#include "engine/platform/windows_files.h"
#endif

namespace engine {
namespace {

// Anything this store would not write, apart from the blank lines and "#" comments a hand
// edit may add, is treated as damage: every line before the end marker is "key = value"
// with a unique key, and the end marker is the last line with text.
// Because a flush writes the end marker after every value, a file cut short anywhere
// lacks it and is caught, even when it was cut exactly at a line break.
constexpr std::string_view kHeader = "# settings: one \"key = value\" per line";
constexpr std::string_view kEndMarker = "# end";

constexpr std::string_view kBlanks = " \t";

std::string_view trim(std::string_view s) {
    const size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

// Validates UTF-8 strictly (no overlong forms, no surrogates) and rejects control
// characters other than tab, so a NUL or a stray byte from a bad disk cannot slip in as a
// value that then gets written back as if it were good.
bool isCleanText(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7f) return false;
            ++i;
            continue;
        }
        int extra = 0;
        uint32_t cp = 0;
        if (c >= 0xc2 && c <= 0xdf) {
            extra = 1;
            cp = c & 0x1fu;
        } else if (c >= 0xe0 && c <= 0xef) {
            extra = 2;
            cp = c & 0x0fu;
        } else if (c >= 0xf0 && c <= 0xf4) {
            extra = 3;
            cp = c & 0x07u;
        } else {
            return false;
        }
        if (i + static_cast<size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xc0u) != 0x80u) return false;
            cp = (cp << 6) | (cc & 0x3fu);
        }
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xd800 && cp <= 0xdfff))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10ffff))) {
            return false;
        }
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// A key must survive a write and a read unchanged, so it cannot hold what the parser
// splits or skips on.
bool isStorableKey(std::string_view key) {
    if (key.empty() || key.front() == '#') return false;
    if (key.find_first_of(" \t\n=") != std::string_view::npos) return false;
    return isCleanText(key);
}

struct ParseResult {
    std::map<std::string, std::string> values;
    std::string error;  // empty when the file is good
    int errorLine = 0;
};

ParseResult parse(std::string_view text) {
    ParseResult result;
    auto fail = [&result](std::string why, int line) {
        result.values.clear();
        result.error = std::move(why);
        result.errorLine = line;
        return result;
    };
    if (!isCleanText(text)) return fail("not UTF-8 text, or holds control bytes", 0);

    bool ended = false;
    int lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        const std::string_view line = trim(text.substr(pos, eol - pos));
        pos = eol + 1;
        ++lineNo;

        if (line.empty()) continue;
        if (ended) return fail("text after the end marker", lineNo);
        if (line == kEndMarker) {
            ended = true;
            continue;
        }
        if (line.front() == '#') continue;

        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) return fail("not a \"key = value\" line", lineNo);
        const std::string_view key = trim(line.substr(0, eq));
        const std::string_view value = trim(line.substr(eq + 1));
        if (!isStorableKey(key)) return fail("bad key", lineNo);
        if (value.empty()) return fail("empty value", lineNo);
        if (!result.values.emplace(key, value).second) return fail("key repeated", lineNo);
    }
    if (!ended) return fail("no end marker (truncated)", lineNo);
    return result;
}

std::string render(const std::map<std::string, std::string>& values) {
    std::string out;
    out.append(kHeader).push_back('\n');
    for (const auto& [key, value] : values) {
        out.append(key).append(" = ").append(value).push_back('\n');
    }
    out.append(kEndMarker).push_back('\n');
    return out;
}

// nullopt when the file does not exist; `error` is set when it exists but cannot be read.
std::optional<std::string> readWhole(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) error = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            error = std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return text;
}

// Where a damaged or unreadable file is kept: "<file>.corrupt", or "<file>.corrupt.2", ".3", ...
// when earlier copies are there, so a second damaged file never replaces the first one kept.
std::string freeAsideName(const std::string& path) {
    std::string aside = path + ".corrupt";
    for (int n = 2; std::filesystem::exists(aside); ++n) {
        aside = path + ".corrupt." + std::to_string(n);
    }
    return aside;
}

}  // namespace

void SettingsStore::open(std::string filePath) {
    path_ = std::move(filePath);
    values_.clear();
    writable_ = true;

    std::string readError;
    const std::optional<std::string> text = readWhole(path_, readError);
    if (!text) {
        std::error_code ec;
        const std::filesystem::file_status own = std::filesystem::symlink_status(path_, ec);
        if (std::filesystem::is_directory(own)) {
            // A rename cannot replace a folder, so every write would fail the same way.
            writable_ = false;
            log("store: cannot read %s: it is a folder; the settings are kept for this run "
                "only, nothing is written",
                path_.c_str());
        } else if (std::filesystem::is_symlink(own) && readError.empty()) {
            log("store: %s is a link to the missing %s; using empty settings, the first write "
                "puts a file in the link's place",
                path_.c_str(), std::filesystem::read_symlink(path_, ec).string().c_str());
        } else if (std::filesystem::is_directory(path_, ec)) {
            log("store: cannot read %s: it is a link to a folder; using empty settings, the "
                "first write puts a file in the link's place",
                path_.c_str());
        } else if (!readError.empty()) {
            // A file that is there but cannot be read would be overwritten by the first flush
            // (the first-run defaults): it is kept aside first, so the settings in it survive.
            const std::string aside = freeAsideName(path_);
            if (::rename(path_.c_str(), aside.c_str()) == 0) {
                log("store: cannot read %s: %s; kept as %s, using empty settings", path_.c_str(),
                    readError.c_str(), aside.c_str());
            } else {
                log("store: cannot read %s: %s and could not keep it as %s: %s; using empty "
                    "settings",
                    path_.c_str(), readError.c_str(), aside.c_str(), std::strerror(errno));
            }
        }
        return;
    }

    ParseResult parsed = parse(*text);
    if (parsed.error.empty()) {
        values_ = std::move(parsed.values);
        return;
    }

    // Kept aside rather than deleted so the damage can be looked at, and so the next flush
    // does not have to overwrite the evidence.
    const std::string aside = freeAsideName(path_);
    const std::string where =
        parsed.errorLine > 0 ? formatString(" at line %d", parsed.errorLine) : std::string();
    if (::rename(path_.c_str(), aside.c_str()) == 0) {
        log("store: %s is corrupt (%s%s); kept as %s, using empty settings", path_.c_str(),
            parsed.error.c_str(), where.c_str(), aside.c_str());
    } else {
        log("store: %s is corrupt (%s%s) and could not be kept as %s: %s; using empty "
            "settings",
            path_.c_str(), parsed.error.c_str(), where.c_str(), aside.c_str(),
            std::strerror(errno));
    }
}

bool SettingsStore::getBool(const std::string& key, bool defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->second == "true" || it->second == "1") return true;
    if (it->second == "false" || it->second == "0") return false;
    log("store: %s is \"%s\", not true or false; using the default", key.c_str(),
        it->second.c_str());
    return defaultValue;
}

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string& s = it->second;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) {
        log("store: %s is \"%s\", not a whole number; using the default", key.c_str(), s.c_str());
        return defaultValue;
    }
    return value;
}

void SettingsStore::setBool(const std::string& key, bool value) {
    if (!isStorableKey(key)) {
        log("store: key \"%s\" cannot be stored; ignored", key.c_str());
        return;
    }
    values_[key] = value ? "true" : "false";
    if (writeObserver_) writeObserver_(key, values_[key]);
}

void SettingsStore::setInt(const std::string& key, int value) {
    if (!isStorableKey(key)) {
        log("store: key \"%s\" cannot be stored; ignored", key.c_str());
        return;
    }
    values_[key] = std::to_string(value);
    if (writeObserver_) writeObserver_(key, values_[key]);
}

bool SettingsStore::flush() {
    if (path_.empty()) {
        log("store: flush before open; nothing written");
        return false;
    }
    // Said once when the store opened; a write would only fail again.
    if (!writable_) return false;
    const DurableWrite written = writeFileDurably(path_, render(values_));
    if (written.complete()) return true;
    const std::string why = written.error.message();
    if (written.failedStep == "create") {
        log("store: cannot write %s: cannot create a temporary file beside it: %s", path_.c_str(),
            why.c_str());
    } else if (written.inPlace()) {
        log("store: wrote %s but syncing its folder failed: %s", path_.c_str(), why.c_str());
    } else {
        log("store: cannot write %s: %s failed: %s", path_.c_str(), written.failedStep.c_str(),
            why.c_str());
    }
    return false;
}

SettingsStore& settingsStore() {
    static SettingsStore store;
    return store;
}

}  // namespace engine
