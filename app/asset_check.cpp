#include "app/asset_check.h"

#include <ft2build.h>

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

int toInt(const std::string& s) {
    if (s.empty()) return 0;
    try {
        return std::stoi(s);
    } catch (const std::exception&) {
        return 0;
    }
}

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
    auto dict = doc.child("plist").child("dict");
    if (!dict) return "no plist dictionary";
    for (auto key : dict.children("key")) {
        if (std::strcmp(key.child_value(), "maxParticles") != 0) continue;
        const double wanted = std::strtod(key.next_sibling().child_value(), nullptr);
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
    auto json = nlohmann::json::parse(data, nullptr, false);
    if (json.is_discarded()) return "not JSON";
    if (!json.is_object()) return "not a JSON object";
    if (!json.contains("bones")) return "no bones";
    if (!json.contains("animations")) return "no animations";
    return {};
}

Reason checkAtlas(const std::string& data) {
    std::istringstream in(data);
    std::string line;
    while (std::getline(in, line)) {
        auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line.compare(first, 5, "size:") == 0) return {};
    }
    return "no size: line";
}

Reason checkFont(const fs::path& path) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return "FreeType did not start";
    FT_Face face = nullptr;
    FT_Error err = FT_New_Face(lib, path.string().c_str(), 0, &face);
    Reason reason;
    if (err != 0) {
        reason = "FreeType cannot open it (error " + std::to_string(err) + ")";
    } else {
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return reason;
}

Reason checkMp3(const std::string& data) {
    if (data.size() >= 3 && data.compare(0, 3, "ID3") == 0) return {};
    if (data.size() >= 2) {
        auto b0 = static_cast<unsigned char>(data[0]);
        auto b1 = static_cast<unsigned char>(data[1]);
        if (b0 == 0xFF && (b1 & 0xE0) == 0xE0) return {};
    }
    return "neither an ID3 tag nor an MPEG frame at the start";
}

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
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (first) {
            first = false;
            if (line.rfind("file\t", 0) == 0) continue;
        }
        if (line.empty()) continue;
        auto cols = splitTabs(line);
        ManifestEntry e;
        e.file = cols[0];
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
        if (folder.empty() || e.file.empty()) {
            report << "unreadable " << e.kind << " " << e.file << ": unknown kind\n";
            ++unreadable;
            continue;
        }
        fs::path path = fs::path(assetRoot) / folder / e.file;
        std::error_code ec;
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
