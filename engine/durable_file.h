// Writing a file so that a crash or a power cut leaves either the old file or the new one, whole.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {

// The operating system's calls a durable write makes, kept together so that each platform
// supplies its own set and tests can record the order they come in. A handle is the
// platform's file handle as an integer (a descriptor on POSIX).
struct DurableFileCalls {
    // Creates a new file named `pattern`, whose last six characters ("XXXXXX") are replaced
    // in place by the name chosen; sets `handle`.
    std::function<std::error_code(std::string& pattern, intptr_t& handle)> createTemporary;
    std::function<std::error_code(intptr_t handle, std::string_view bytes)> write;
    // Until this returns the bytes may live only in memory.
    std::function<std::error_code(intptr_t handle)> syncFile;
    std::function<std::error_code(intptr_t handle)> close;
    // Gives `from` the name `to` in one step. With `overwrite` false an existing `to` stays
    // and the call fails with std::errc::file_exists.
    std::function<std::error_code(const std::string& from, const std::string& to, bool overwrite)>
        rename;
    // Makes the folder's entries (the rename) durable; a file system that cannot do this for
    // folders answers std::errc::invalid_argument, which is no failure.
    std::function<std::error_code(const std::string& folder)> syncFolder;
    std::function<void(const std::string& path)> remove;
};

// This platform's calls.
const DurableFileCalls& systemFileCalls();
// Every later durable write uses `calls` (null: the system's again). Returns the previous set.
const DurableFileCalls* setDurableFileCalls(const DurableFileCalls* calls);

enum class IfExists { Replace, Keep };

struct DurableWrite {
    // The step that failed, empty when the file is in place: "create", "write", "sync",
    // "close", "rename" or "folder sync" (the file is in place then, but a power cut could
    // still undo the rename).
    std::string failedStep;
    std::error_code error;
    bool inPlace() const { return failedStep.empty() || failedStep == "folder sync"; }
    bool complete() const { return failedStep.empty(); }
};

// The temporary a durable write of `path` uses: "<path>.tmp-" and six random characters.
inline constexpr std::string_view kTemporaryMark = ".tmp-";

// Writes `bytes` to a new temporary beside `path`, syncs it, renames it to `path` and syncs
// the folder. A temporary that cannot be renamed is removed. With IfExists::Keep an
// existing `path` is never replaced (the write fails with std::errc::file_exists). The
// temporary is named after `path`'s file name, or after `temporaryStem` when one is given
// (a file name in the same folder, for writers whose target names vary).
DurableWrite writeFileDurably(const std::string& path, std::string_view bytes,
                              IfExists ifExists = IfExists::Replace,
                              const std::string& temporaryStem = {});

// A file left behind by a writer that was killed: `prefix` then exactly `randomCharacters`
// letters or digits (none: the prefix is the whole name).
struct LeftoverPattern {
    std::string prefix;
    int randomCharacters = 0;
    // Six random characters can spell a word ("backup"); a name shaped like one is a person's.
    bool sparesWords = false;
};
// The temporaries writeFileDurably leaves for `fileName` when killed.
LeftoverPattern temporariesOf(const std::string& fileName);

inline constexpr std::chrono::seconds kLeftoverAge{3600};

// Removes the regular files in `folder` that match one of `patterns` and were last written
// over `olderThan` ago (a younger one may belong to a write under way in another copy of the
// game). Returns how many went; each is logged.
int removeLeftovers(const std::string& folder, const std::vector<LeftoverPattern>& patterns,
                    std::chrono::seconds olderThan = kLeftoverAge);

}  // namespace engine
