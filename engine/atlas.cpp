// Reading the text atlas: page names, region keys, and the regions that lost their size.
#include "engine/atlas.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <optional>

#include "engine/log.h"

namespace engine {
namespace {

// The result is a view into the caller's buffer, so it is valid only as long as that buffer.
// Dropping '\r' lets CRLF files read like LF ones, and a line of blanks alone comes back empty,
// which ends a page.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// A whole decimal number, as std::from_chars reads one: no blanks, no plus sign, no hex.
bool parseFloat(std::string_view text, float& out) {
#ifdef __EMSCRIPTEN__
    // The browser build's C++ library has no floating-point from_chars.
    if (text.empty() || text.front() == '+' || text.find_first_of(" \t\n\v\f\rxX") != text.npos)
        return false;
    const std::string copy(text);
    char* end = nullptr;
    // strtof reports a range error only through errno and never clears it, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const float value = std::strtof(copy.c_str(), &end);
    if (errno == ERANGE || end != copy.c_str() + copy.size()) return false;
    out = value;
    return true;
#else
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text: "12px" parses as 12 but stops before the "p". The
    // output is written only on success.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
#endif
}

// The comma-separated numbers after an atlas key; false when any is not a number.
bool parseNumbers(std::string_view values, std::vector<float>& out) {
    out.clear();
    while (true) {
        const auto comma = values.find(',');
        // Without a comma, substr takes the whole rest. "12, 34" gives 12 and 34, while "12,"
        // fails because the part after the comma is empty.
        const std::string_view part = trim(values.substr(0, comma));
        float value = 0;
        if (!parseFloat(part, value)) return false;
        out.push_back(value);
        if (comma == std::string_view::npos) return true;
        values.remove_prefix(comma + 1);
    }
}

// A region as read so far, with whether its size was given.
struct RegionBeingRead {
    std::string name;
    AtlasRegion region;
    bool sized = false;
};

// Reads line by line as a small state machine: a page name first, then region names (no colon) and
// their keys (with a colon). A region is held in current_ and reaches out_ only when the next
// name, a blank line or end() closes it. Holds a reference, so the AtlasText must outlive the
// reader.
class AtlasReader {
  public:
    explicit AtlasReader(AtlasText& out) : out_(out) {}

    // False at the first line that cannot be read (out_.error says why).
    bool line(std::string_view line, int lineNumber) {
        lineNumber_ = lineNumber;
        if (line.empty()) {
            // A blank line ends a page; the next name starts another.
            finishRegion();
            // Several blank lines in a row are harmless: with no region open, finishRegion() does
            // nothing.
            expectPage_ = true;
            return true;
        }
        const auto colon = line.find(':');
        if (expectPage_) {
            if (colon != std::string_view::npos) return fail("expected an image name");
            out_.pages.push_back({std::string(line), lineNumber});
            expectPage_ = false;
            return true;
        }
        if (colon == std::string_view::npos) {
            // Must come before current_ is overwritten, or the previous region would be lost.
            finishRegion();
            current_ = RegionBeingRead{std::string(line), {}, false};
            // Never negative: expectPage_ starts true, so a page has been added before any region
            // name is accepted.
            current_->region.page = static_cast<int>(out_.pages.size()) - 1;
            return true;
        }
        // Page settings (size, format, filter, repeat) change nothing here.
        if (!current_) return true;
        return regionKey(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }

    void end() { finishRegion(); }

  private:
    bool fail(const std::string& why) {
        out_.error = formatString("line %d: %s", lineNumber_, why.c_str());
        return false;
    }

    bool regionKey(std::string_view key, std::string_view value) {
        AtlasRegion& r = current_->region;
        if (key == "rotate") {
            // Any other value counts as rotated, "90" as well as "true".
            r.rotated = value != "false" && value != "0";
            return true;
        }
        if (key == "index") return true;
        // Parsed before the key is matched, so an unknown key is ignored only if its value is a
        // list of numbers; otherwise the whole read fails.
        if (!parseNumbers(value, values_)) {
            return fail("\"" + std::string(value) + "\" is not a list of numbers");
        }
        const auto need = [&](size_t n) {
            if (values_.size() == n) return true;
            // The key is a view with no terminating zero, so its length is passed along.
            return fail(formatString("\"%.*s\" needs %zu numbers", static_cast<int>(key.size()),
                                     key.data(), n));
        };
        if (key == "xy") {
            if (!need(2)) return false;
            r.rect.origin = {values_[0], values_[1]};
        } else if (key == "size") {
            if (!need(2)) return false;
            r.rect.size = {values_[0], values_[1]};
            current_->sized = true;
        } else if (key == "orig") {
            if (!need(2)) return false;
            r.original = {values_[0], values_[1]};
        } else if (key == "offset") {
            if (!need(2)) return false;
            r.offset = {values_[0], values_[1]};
        } else if (key == "bounds") {
            if (!need(4)) return false;
            r.rect = {values_[0], values_[1], values_[2], values_[3]};
            current_->sized = true;
        } else if (key == "offsets") {
            if (!need(4)) return false;
            // Offset first, then original size: "2, 3, 40, 50" is an offset of (2, 3) in a 40x50
            // image.
            r.offset = {values_[0], values_[1]};
            r.original = {values_[2], values_[3]};
        }
        return true;
    }

    void finishRegion() {
        if (!current_) return;
        RegionBeingRead& c = *current_;
        if (!c.sized) {
            out_.unsized.push_back(c.name);
        } else {
            if (c.region.original.width <= 0 || c.region.original.height <= 0) {
                c.region.original = c.region.rect.size;
            }
            if (c.region.rotated) out_.rotated.push_back(c.name);
            // A repeated name replaces the earlier region, though the rotated list gets the name
            // each time.
            out_.regions[c.name] = c.region;
        }
        current_.reset();
    }

    AtlasText& out_;
    bool expectPage_ = true;
    std::optional<RegionBeingRead> current_;
    std::vector<float> values_;
    int lineNumber_ = 0;
};

}  // namespace

AtlasText parseAtlas(std::string_view bytes) {
    AtlasText out;
    if (bytes.find('\0') != std::string_view::npos) {
        out.error = "not text";
        return out;
    }
    AtlasReader reader(out);
    int lineNumber = 0;
    while (!bytes.empty()) {
        const auto newline = bytes.find('\n');
        const std::string_view line = trim(bytes.substr(0, newline));
        // A last line without a newline leaves nothing behind, which ends the loop after it is
        // read.
        bytes = newline == std::string_view::npos ? std::string_view{} : bytes.substr(newline + 1);
        if (!reader.line(line, ++lineNumber)) {
            // Pages and the unsized and rotated names read before the error stay in the result.
            out.regions.clear();
            return out;
        }
    }
    // No later line closes the last region, so it is stored here.
    reader.end();
    return out;
}

}  // namespace engine
