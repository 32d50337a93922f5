// Asset search paths and the writable folder.
#include "engine/file_utils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include "engine/platform/windows_folders.h"
#endif

namespace engine {
namespace fs = std::filesystem;

void FileUtils::setAssetRoot(std::string root) {
    assetRoot_ = std::move(root);
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_ = std::move(paths);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), path);
    } else {
        searchPaths_.push_back(path);
    }
}

// An empty entry stands for the asset root itself, and an entry with a leading slash ignores the
// root. With root "data", "ui" gives "data/ui", "" gives "data" and "/opt/ui" stays as it is.
std::string FileUtils::resolve(const std::string& searchPath) const {
    if (!searchPath.empty() && searchPath.front() == '/') return searchPath;
    if (searchPath.empty()) return assetRoot_;
    return assetRoot_ + "/" + searchPath;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    std::error_code ec;
    // An absolute name skips the search paths. The error_code overload reports a failed lookup as
    // false instead of throwing, here and in the loop.
    if (name.front() == '/') return fs::is_regular_file(name, ec) ? name : std::string();
    for (const std::string& sp : searchPaths_) {
        const std::string candidate = resolve(sp) + "/" + name;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

void FileUtils::setWritablePath(std::string path) {
    // The slash is added once so callers can append a bare file name. An empty path stays empty,
    // which makes writablePath() choose a default.
    if (!path.empty() && path.back() != '/') path += '/';
    writablePath_ = std::move(path);
}

std::string FileUtils::writablePath() const {
    std::string path = writablePath_;
#ifdef _WIN32
    if (path.empty()) path = platform::windowsDataFolder();
#endif
    if (path.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg) {
            path = std::string(xdg) + "/tovani-care/";
        } else if (home && *home) {
            path = std::string(home) + "/.local/share/tovani-care/";
        } else {
            path = "./tovani-data/";
        }
    }
    // Runs on each call, and an existing folder is no error. A failed creation does not throw: the
    // path is returned either way.
    std::error_code ec;
    fs::create_directories(path, ec);
    return path;
}

// Leaves `out` untouched when the file cannot be opened. An empty file succeeds with an empty
// string.
bool FileUtils::readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

FileUtils& fileUtils() {
    static FileUtils instance;
    return instance;
}

}  // namespace engine
