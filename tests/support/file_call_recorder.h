// The system's durable-write calls with each one noted as it happens, for tests of their order.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/durable_file.h"

namespace testing_support {

// Installed for its lifetime. Each call goes on to the system and is noted as "<call> <file>"
// ("write", "fsync", "close", "rename", "fsync folder", "remove"; a rename notes its target
// and the temporary it came from). `failAt` makes the first call of that name fail with EIO
// instead.
class FileCallRecorder {
  public:
    struct Call {
        std::string name;
        std::string path;  // the file written (the temporary), the rename's target, the folder
        std::string from;  // a rename's temporary
    };

    explicit FileCallRecorder(std::string failAt = {}) : failAt_(std::move(failAt)) {
        const engine::DurableFileCalls& os = engine::systemFileCalls();
        calls_.createTemporary = [this, &os](std::string& pattern, intptr_t& handle) {
            note("create", pattern);
            if (const auto ec = fails("create")) return ec;
            const std::error_code ec = os.createTemporary(pattern, handle);
            if (!ec) names_[handle] = calls.back().path = pattern;
            return ec;
        };
        calls_.write = [this, &os](intptr_t handle, std::string_view bytes) {
            note("write", names_[handle]);
            if (const auto ec = fails("write")) return ec;
            return os.write(handle, bytes);
        };
        calls_.syncFile = [this, &os](intptr_t handle) {
            note("fsync", names_[handle]);
            if (const auto ec = fails("fsync")) return ec;
            return os.syncFile(handle);
        };
        calls_.close = [this, &os](intptr_t handle) {
            note("close", names_[handle]);
            return os.close(handle);
        };
        calls_.rename = [this, &os](const std::string& from, const std::string& to, bool over) {
            calls.push_back({"rename", to, from});
            if (const auto ec = fails("rename")) return ec;
            return os.rename(from, to, over);
        };
        calls_.syncFolder = [this, &os](const std::string& folder) {
            note("fsync folder", folder);
            if (const auto ec = fails("fsync folder")) return ec;
            return os.syncFolder(folder);
        };
        calls_.remove = [this, &os](const std::string& path) {
            note("remove", path);
            os.remove(path);
        };
        previous_ = engine::setDurableFileCalls(&calls_);
    }
    ~FileCallRecorder() { engine::setDurableFileCalls(previous_); }
    FileCallRecorder(const FileCallRecorder&) = delete;
    FileCallRecorder& operator=(const FileCallRecorder&) = delete;

    // The names alone, in order, with the repeated writes of one file folded into one.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Call& c : calls) {
            if (!(c.name == "write" && !out.empty() && out.back() == "write"))
                out.push_back(c.name);
        }
        return out;
    }

    std::vector<Call> calls;

  private:
    void note(const char* name, const std::string& path) { calls.push_back({name, path, {}}); }
    std::error_code fails(const char* name) {
        if (failAt_ != name) return {};
        failAt_.clear();
        return std::make_error_code(std::errc::io_error);
    }

    std::string failAt_;
    engine::DurableFileCalls calls_;
    const engine::DurableFileCalls* previous_ = nullptr;
    std::map<intptr_t, std::string> names_;
};

}  // namespace testing_support
