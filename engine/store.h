// The persistent key-value store for the game's settings.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {

// Values are kept in memory and written by flush(). The file is human-readable, one
// "key = value" per line. A flush is a durable write (temporary file, fsync, rename, folder
// fsync), so a crash or a power cut at any moment leaves either the old or the new file. A
// corrupt or truncated file is logged, kept aside as "<file>.corrupt", and read as empty. A
// folder in the file's place is logged once and the values live in memory only, never
// written. Absent keys read as false / 0.
class SettingsStore {
  public:
    SettingsStore() = default;
    explicit SettingsStore(std::string filePath) { open(std::move(filePath)); }

    // Loads the file (missing is fine: an empty store).
    void open(std::string filePath);
    const std::string& filePath() const { return path_; }

    bool getBool(const std::string& key, bool defaultValue = false) const;
    int getInt(const std::string& key, int defaultValue = 0) const;
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    // Writes every value to the file. Returns false (and logs) when it could not.
    bool flush();

    const std::map<std::string, std::string>& values() const { return values_; }

    // Hears every value set (key, stored text), for the headless driver's event stream.
    using WriteObserver = std::function<void(const std::string& key, const std::string& value)>;
    void setWriteObserver(WriteObserver observer) { writeObserver_ = std::move(observer); }

  private:
    std::string path_;
    std::map<std::string, std::string> values_;
    WriteObserver writeObserver_;
    bool writable_ = true;
};

// The store the game uses; the front end opens it in the writable folder.
SettingsStore& settingsStore();

}  // namespace engine
