/*
 * Turns the rows of an asset manifest into a verdict on the pack. checkAssets reads the rows,
 * finds each kind's folder, and hands each file that exists to checkEntry, which picks the checker
 * for the kind. A checker answers with an empty string or a reason, and checkAssets writes the
 * reason out and counts it, so one bad file does not stop the run. walkMp3Frames works on bytes
 * alone, from frame headers, without decoding sound. The functions share no changing state, so
 * they can be called in any order.
 */
#include "app/asset_check.h"

#include <ft2build.h>

#include "engine/atlas.h"
#include "engine/particle_system.h"
#include "engine/texture.h"
#include FT_FREETYPE_H
#include <stb_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <pugixml.hpp>
#include <sstream>

namespace app {

namespace {

namespace fs = std::filesystem;

// Empty columns are kept, so n tabs give n + 1 strings: "a.png\timage\t\t" gives "a.png", "image",
// "" and "". An empty line gives one empty string, so the result has at least one element and
// readManifest may take cols[0] unasked.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::string::size_type start = 0;
    while (true) {
        auto tab = line.find('\t', start);
        if (tab == std::string::npos) {
            out.push_back(line.substr(start));
            return out;
        }
        out.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// Text that is empty, not a number or too large for an int becomes 0, which checkPng takes as "no
// size stated". Only leading digits count: "12px" gives 12.
int toInt(const std::string& s) {
    if (s.empty()) return 0;
    try {
        return std::stoi(s);
    } catch (const std::exception&) {
        return 0;
    }
}

// No value means the file could not be read, while an empty string is a file of no bytes;
// checkEntry reports the two differently. Binary mode matters on Windows, where text mode would
// change the "\r\n" inside a PNG signature.
std::optional<std::string> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
}

// Each checker returns an empty string when the file is fine, else the reason.
using Reason = std::string;

Reason checkPng(const std::string& data, const ManifestEntry& entry) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is tested first because memcmp reads eight bytes. The signature is tested at all
    // because stb_image also reads other formats, and would accept a JPEG named as a PNG.
    if (data.size() < 8 || std::memcmp(data.data(), kSignature, 8) != 0) return "not a PNG file";
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(data.data()),
                               static_cast<int>(data.size()), &w, &h, &comp)) {
        const char* why = stbi_failure_reason();
        return std::string("bad PNG header") + (why ? std::string(" (") + why + ")" : "");
    }
    std::vector<uint8_t> rgba;
    std::string why;
    // A half-cut picture has a good header: only decoding it all finds the damage.
    if (!engine::decodeImage(data, w, h, rgba, why)) return "cannot decode the picture: " + why;
    // The size is compared only when the manifest gives both numbers; a row with either one at 0
    // accepts a picture of any size.
    if (entry.width > 0 && entry.height > 0 && (w != entry.width || h != entry.height)) {
        std::ostringstream s;
        s << "picture is " << w << "x" << h << " but the manifest says " << entry.width << "x"
          << entry.height;
        return s.str();
    }
    return {};
}

Reason checkParticle(const std::string& data) {
    pugi::xml_document doc;
    auto result = doc.load_buffer(data.data(), data.size());
    if (!result) return std::string("not XML: ") + result.description();
    // pugixml answers a lookup on a missing node with another empty node, so the chain needs one
    // test at its end.
    auto dict = doc.child("plist").child("dict");
    if (!dict) return "no plist dictionary";
    for (auto key : dict.children("key")) {
        if (std::strcmp(key.child_value(), "maxParticles") != 0) continue;
        // A plist holds each key and its value as neighbours, not as parent and child, so the
        // value is the node after the key.
        const double wanted = std::strtod(key.next_sibling().child_value(), nullptr);
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!(wanted >= 0 && wanted <= engine::ParticleSystem::kMostParticles)) {
            return "maxParticles " + std::string(key.next_sibling().child_value()) +
                   " is beyond the engine's " +
                   std::to_string(engine::ParticleSystem::kMostParticles);
        }
        return {};
    }
    return "no maxParticles key";
}

Reason checkSkeleton(const std::string& data) {
    // The last argument turns exceptions off: bad text gives a discarded value instead of a throw.
    auto json = nlohmann::json::parse(data, nullptr, false);
    if (json.is_discarded()) return "not JSON";
    if (!json.is_object()) return "not a JSON object";
    if (!json.contains("bones")) return "no bones";
    if (!json.contains("animations")) return "no animations";
    return {};
}

// The engine's own reader, so the check flags what the game would leave undrawn.
Reason checkAtlas(const std::string& data) {
    const engine::AtlasText atlas = engine::parseAtlas(data);
    if (!atlas.error.empty()) return atlas.error;
    if (!atlas.unsized.empty()) {
        // Names the first region and counts the rest: with three unsized regions, the first called
        // "eye", it reads: region "eye" has no size (nor 2 more): cut short?
        return "region \"" + atlas.unsized.front() + "\" has no size" +
               (atlas.unsized.size() > 1
                    ? " (nor " + std::to_string(atlas.unsized.size() - 1) + " more)"
                    : std::string()) +
               ": cut short?";
    }
    if (atlas.regions.empty()) return "no regions";
    return {};
}

// A face can open with its tables' directory intact and still have garbled outlines, so
// every glyph is loaded, as labels would load them.
Reason checkFont(const fs::path& path) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return "FreeType did not start";
    FT_Face face = nullptr;
    FT_Error err = FT_New_Face(lib, path.string().c_str(), 0, &face);
    Reason reason;
    if (err != 0) {
        reason = "FreeType cannot open it (error " + std::to_string(err) + ")";
    } else {
        // FreeType takes sizes in 64ths of a point, so this is 28 points, and at the 72 dpi passed
        // below a point is one pixel.
        constexpr FT_F26Dot6 kCheckSize = 28 * 64;
        FT_Set_Char_Size(face, 0, kCheckSize, 72, 72);
        long failed = 0;
        FT_Error firstError = 0;
        for (FT_Long glyph = 0; glyph < face->num_glyphs; ++glyph) {
            const FT_Error e = FT_Load_Glyph(face, static_cast<FT_UInt>(glyph), FT_LOAD_DEFAULT);
            // The loop goes on after a failure so the report can give the full count; the error
            // code kept is that of the first glyph that failed.
            if (e != 0 && failed++ == 0) firstError = e;
        }
        if (failed > 0) {
            reason = std::to_string(failed) + " of " + std::to_string(face->num_glyphs) +
                     " glyphs do not load (FreeType error " + std::to_string(firstError) +
                     "): damaged?";
        }
        FT_Done_Face(face);
    }
    // Reached whether or not the face opened, so the library is released on both paths, and after
    // the face that belongs to it.
    FT_Done_FreeType(lib);
    return reason;
}

Reason checkMp3(const std::string& data) {
    const Mp3Walk walk = walkMp3Frames(data);
    // Matches the start of the message walkMp3Frames builds, so the two texts must change
    // together. Byte 0 means no ID3v2 tag was skipped, since a tag moves the start to byte 10 or
    // later.
    if (walk.frames == 0 && walk.problem.rfind("no MPEG frame at byte 0 ", 0) == 0)
        return "neither an ID3 tag nor an MPEG frame at the start";
    return walk.problem;
}

// The kinds here must agree with assetFolderForKind: one known only there ends as "unknown kind",
// and one known only here is turned away by checkAssets before it arrives. A font is read here for
// the empty-file test, then opened again by path.
Reason checkEntry(const fs::path& path, const ManifestEntry& entry) {
    auto data = readBytes(path);
    if (!data) return "cannot be read";
    if (data->empty()) return "empty file";
    const std::string& k = entry.kind;
    if (k == "image" || k == "atlas-page") return checkPng(*data, entry);
    if (k == "particle") return checkParticle(*data);
    if (k == "skeleton") return checkSkeleton(*data);
    if (k == "atlas") return checkAtlas(*data);
    if (k == "font") return checkFont(path);
    if (k == "sound" || k == "music") return checkMp3(*data);
    return "unknown kind";
}

}  // namespace

namespace {

// Kilobits per second by [MPEG-1 or not][layer I, II, III][index]; 0 is the free format.
constexpr int kBitrates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
// Hertz by version bits (2.5, reserved, 2, 1) and index.
constexpr int kSampleRates[4][3] = {
    {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
constexpr size_t kId3v2HeaderSize = 10;
constexpr size_t kId3v1Size = 128;

// The length of the MPEG audio frame whose header starts at `p`, or 0 when it is none.
size_t mpegFrameLength(const unsigned char* p) {
    // A header starts with eleven set bits: all of the first byte and the top three of the second.
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return 0;
    const int version = (p[1] >> 3) & 3;
    const int layerBits = (p[1] >> 1) & 3;
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    // Reserved values and the free format, whose header does not tell its length, are refused.
    // This also guards the tables below: bitrate index 15, rate index 3 and layer bits 0 would
    // read outside them, and version 1 has rates of 0 that would be divided by.
    if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return 0;
    const int layer = 4 - layerBits;  // 1, 2 or 3
    const bool mpeg1 = version == 3;
    const long bitrate = kBitrates[mpeg1 ? 0 : 1][layer - 1][bitrateIndex] * 1000L;
    const long rate = kSampleRates[version][rateIndex];
    const long padding = (p[2] >> 1) & 1;
    if (layer == 1) return static_cast<size_t>((12 * bitrate / rate + padding) * 4);
    // A Layer III frame of MPEG-2 or 2.5 holds half the samples, hence half the factor. With 144,
    // 128 kbit/s at 44100 Hz gives 417 bytes, or 418 with padding.
    const long perFrame = layer == 3 && !mpeg1 ? 72 : 144;
    return static_cast<size_t>(perFrame * bitrate / rate + padding);
}

}  // namespace

// Stops at the first problem, with `frames` holding the number of whole frames before it. Frames
// must follow each other without a gap, so one wrong length shows up at the next header.
Mp3Walk walkMp3Frames(const std::string& data) {
    Mp3Walk walk;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    size_t end = data.size();
    if (end >= kId3v1Size && data.compare(end - kId3v1Size, 3, "TAG") == 0) end -= kId3v1Size;
    size_t at = 0;
    if (end >= kId3v2HeaderSize && data.compare(0, 3, "ID3") == 0) {
        // The tag's size is stored seven bits to a byte.
        const size_t tagSize = (size_t{bytes[6]} & 0x7F) << 21 | (size_t{bytes[7]} & 0x7F) << 14 |
                               (size_t{bytes[8]} & 0x7F) << 7 | (size_t{bytes[9]} & 0x7F);
        // The stored size leaves out the tag's own ten-byte header. Size bytes 0, 0, 2, 1 mean 2 *
        // 128 + 1 = 257, so the first frame is looked for at byte 267.
        at = kId3v2HeaderSize + tagSize;
        if (at > end) {
            walk.problem = "the ID3 tag runs past the end of the file (cut short?)";
            return walk;
        }
    }
    while (at < end) {
        // Fewer than four bytes cannot hold a header, so they count as no frame and are never read
        // past the end.
        const size_t length = end - at >= 4 ? mpegFrameLength(bytes + at) : 0;
        if (length == 0) {
            walk.problem = "no MPEG frame at byte " + std::to_string(at) + " after " +
                           std::to_string(walk.frames) + " frames (damaged?)";
            return walk;
        }
        if (length > end - at) {
            walk.problem = "the frame at byte " + std::to_string(at) + " needs " +
                           std::to_string(length) + " bytes, " + std::to_string(end - at) +
                           " are left (cut short?)";
            return walk;
        }
        ++walk.frames;
        // The length is above 0 here, so the walk moves forward each time and ends; a last frame
        // that exactly fills the data brings `at` to `end`.
        at += length;
    }
    // Reached without a frame when the data is empty or holds nothing but tags.
    if (walk.frames == 0) walk.problem = "no MPEG frames";
    return walk;
}

std::string assetFolderForKind(const std::string& kind) {
    if (kind == "image") return "images";
    if (kind == "sound" || kind == "music") return "sounds";
    if (kind == "particle") return "particles";
    if (kind == "skeleton" || kind == "atlas" || kind == "atlas-page") return "skeletons";
    if (kind == "font") return "fonts";
    return {};
}

std::vector<ManifestEntry> readManifest(const std::string& assetRoot) {
    std::vector<ManifestEntry> entries;
    std::ifstream in(fs::path(assetRoot) / "manifest.tsv", std::ios::binary);
    if (!in) return entries;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        // The file is opened in binary, so the "\r" of a Windows line ending is still there and
        // would otherwise stick to the last column.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (first) {
            first = false;
            // Only the first line can be the header, and only if it starts with "file" and a tab,
            // so a manifest without a header loses no row.
            if (line.rfind("file\t", 0) == 0) continue;
        }
        if (line.empty()) continue;
        auto cols = splitTabs(line);
        ManifestEntry e;
        e.file = cols[0];
        // A short row is accepted: columns it lacks keep the defaults of ManifestEntry, and those
        // past the fifth are ignored.
        if (cols.size() > 1) e.kind = cols[1];
        if (cols.size() > 2) e.width = toInt(cols[2]);
        if (cols.size() > 3) e.height = toInt(cols[3]);
        if (cols.size() > 4) e.notes = cols[4];
        entries.push_back(std::move(e));
    }
    return entries;
}

int checkAssets(const std::string& assetRoot, std::ostream& report) {
    auto entries = readManifest(assetRoot);
    if (entries.empty()) {
        report << "missing manifest " << (fs::path(assetRoot) / "manifest.tsv").string() << "\n";
        report << "asset check failed: no manifest entries\n";
        return 1;
    }
    int missing = 0;
    int unreadable = 0;
    for (const auto& e : entries) {
        std::string folder = assetFolderForKind(e.kind);
        // An empty name is stopped here because the path built from it would be the folder itself.
        if (folder.empty() || e.file.empty()) {
            report << "unreadable " << e.kind << " " << e.file << ": unknown kind\n";
            ++unreadable;
            continue;
        }
        fs::path path = fs::path(assetRoot) / folder / e.file;
        std::error_code ec;
        // With an error code given, a path that cannot be examined counts as missing instead of
        // throwing and ending the run.
        if (!fs::is_regular_file(path, ec)) {
            report << "missing " << e.kind << " " << e.file << "\n";
            ++missing;
            continue;
        }
        Reason why = checkEntry(path, e);
        if (!why.empty()) {
            report << "unreadable " << e.kind << " " << e.file << ": " << why << "\n";
            ++unreadable;
        }
    }
    report << "checked " << entries.size() << " assets in " << assetRoot << ": " << missing
           << " missing, " << unreadable << " unreadable\n";
    return (missing == 0 && unreadable == 0) ? 0 : 1;
}

}  // namespace app
