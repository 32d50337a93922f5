// Finds the asset pack relative to the program, so a build tree and an installed copy both play.
#include "app/asset_location.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace app {
namespace fs = std::filesystem;

namespace {

// Paths are UTF-8 throughout (SDL gives them so); on Windows a plain string would be read in
// the local code page.
fs::path pathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Of(const fs::path& path) {
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

bool holdsPack(const std::string& folder) {
    std::error_code ec;
    return fs::is_regular_file(pathOf(folder) / "manifest.tsv", ec);
}

}  // namespace

std::vector<std::string> assetCandidates(const std::string& programDir,
                                         const std::string& builtIn) {
    std::vector<std::string> candidates;
    if (!programDir.empty()) {
        const fs::path dir = pathOf(programDir);
        candidates.push_back(utf8Of((dir / "assets").lexically_normal()));
        candidates.push_back(
            utf8Of((dir / ".." / "share" / "tovani-care" / "assets").lexically_normal()));
    }
    candidates.push_back(builtIn);
    return candidates;
}

std::string locateAssets(const std::string& flag, const std::string& programDir,
                         const std::string& builtIn) {
    if (!flag.empty()) return flag;
    for (const std::string& candidate : assetCandidates(programDir, builtIn)) {
        if (holdsPack(candidate)) return candidate;
    }
    return builtIn;
}

std::string programDir() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string dir(base);
    SDL_free(base);
    return dir;
}

std::string assetsFor(const std::string& flag) {
    if (!flag.empty()) return flag;
    // The program does not move while it runs: its folder is looked up once.
    static const std::string found = locateAssets({}, programDir(), TOVANI_ASSET_DIR);
    return found;
}

}  // namespace app
