// Where assets are found and where the game may write.
#pragma once

#include <string>
#include <vector>

namespace engine {

// Assets are looked up by bare name on a list of search paths, each relative to the asset
// root (or absolute). The first path that holds the file wins.
class FileUtils {
  public:
    void setAssetRoot(std::string root);
    const std::string& assetRoot() const { return assetRoot_; }

    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    // Adds a path; `front` puts it before the existing ones.
    void addSearchPath(const std::string& path, bool front = false);

    // The full path of an asset, or an empty string when no search path holds it.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

    // The per-user folder for settings and saved pictures; ends with '/'. Created on demand.
    void setWritablePath(std::string path);
    std::string writablePath() const;

    static bool readFile(const std::string& path, std::string& out);

  private:
    std::string resolve(const std::string& searchPath) const;

    std::string assetRoot_ = ".";
    std::vector<std::string> searchPaths_{""};
    std::string writablePath_;
};

FileUtils& fileUtils();

}  // namespace engine
