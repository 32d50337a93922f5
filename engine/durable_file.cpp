// The durable write (temporary, sync, rename, folder sync), its POSIX calls and the leftover sweep.
#include "engine/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/log.h"
#ifdef _WIN32
#include "engine/platform/windows_files.h"
#endif

namespace engine {
namespace fs = std::filesystem;
namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

std::error_code createTemporary(std::string& pattern, intptr_t& handle) {
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return lastError();
    handle = fd;
    return {};
}

std::error_code writeAll(intptr_t handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(static_cast<int>(handle), bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return lastError();
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return {};
}

std::error_code syncFile(intptr_t handle) {
    return ::fsync(static_cast<int>(handle)) == 0 ? std::error_code() : lastError();
}

std::error_code closeFile(intptr_t handle) {
    // close() can report a deferred write error (for example on a network file system).
    return ::close(static_cast<int>(handle)) == 0 ? std::error_code() : lastError();
}

#ifdef _WIN32
// The bytes are flushed and the move is written through, so the folder needs no sync of its own.
std::error_code renameFile(const std::string& from, const std::string& to, bool overwrite) {
    return platform::moveFileDurably(from, to, overwrite) ? std::error_code() : lastError();
}

std::error_code syncFolder(const std::string&) {
    return {};
}
#else
// Without a rename that refuses to replace, a hard link does the same in one step; a file
// system with neither (FAT on a memory stick) gets a check just before the rename.
std::error_code renameKeeping(const std::string& from, const std::string& to) {
#if defined(__GLIBC__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS) return lastError();
#endif
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return {};
    }
    if (errno == EEXIST) return lastError();
    // Anything else (no hard links here, or a real fault the rename then reports itself).
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) return std::make_error_code(std::errc::file_exists);
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : lastError();
}

std::error_code renameFile(const std::string& from, const std::string& to, bool overwrite) {
    if (!overwrite) return renameKeeping(from, to);
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : lastError();
}

std::error_code syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return lastError();
    const std::error_code ec = ::fsync(fd) == 0 ? std::error_code() : lastError();
    ::close(fd);
    return ec;
}
#endif

void removeFile(const std::string& path) {
    ::unlink(path.c_str());
}

const DurableFileCalls* gCalls = nullptr;

const DurableFileCalls& calls() {
    return gCalls ? *gCalls : systemFileCalls();
}

std::string folderOf(const std::string& path) {
    const std::string parent = fs::path(path).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// "backup", "Backup", "BACKUP", "201907": what a person names a copy. Random characters
// rarely take these shapes (about one name in sixty), and such a leftover is merely kept.
bool looksLikeAWord(std::string_view s) {
    const auto all = [](std::string_view part, char lo, char hi) {
        for (char c : part) {
            if (c < lo || c > hi) return false;
        }
        return true;
    };
    if (all(s, '0', '9') || all(s, 'a', 'z') || all(s, 'A', 'Z')) return true;
    return !s.empty() && all(s.substr(0, 1), 'A', 'Z') && all(s.substr(1), 'a', 'z');
}

bool matches(const std::string& name, const LeftoverPattern& pattern) {
    if (name.size() != pattern.prefix.size() + static_cast<size_t>(pattern.randomCharacters) ||
        name.compare(0, pattern.prefix.size(), pattern.prefix) != 0) {
        return false;
    }
    const std::string_view tail = std::string_view(name).substr(pattern.prefix.size());
    for (char c : tail) {
        if (!isLetterOrDigit(c)) return false;
    }
    return !(pattern.sparesWords && looksLikeAWord(tail));
}

}  // namespace

const DurableFileCalls& systemFileCalls() {
    static const DurableFileCalls system{createTemporary, writeAll,   syncFile,  closeFile,
                                         renameFile,      syncFolder, removeFile};
    return system;
}

const DurableFileCalls* setDurableFileCalls(const DurableFileCalls* replacement) {
    const DurableFileCalls* previous = gCalls;
    gCalls = replacement;
    return previous;
}

DurableWrite writeFileDurably(const std::string& path, std::string_view bytes, IfExists ifExists,
                              const std::string& temporaryStem) {
    const DurableFileCalls& os = calls();
    DurableWrite result;
    const auto fail = [&result](const char* step, std::error_code ec) {
        result.failedStep = step;
        result.error = ec;
    };
    // A name of its own for every write, so two writers of one file never write into the
    // same temporary and rename each other's half-written bytes into place.
    const std::string stem =
        temporaryStem.empty() ? path : (fs::path(path).parent_path() / temporaryStem).string();
    std::string temp = stem + std::string(kTemporaryMark) + "XXXXXX";
    intptr_t handle = -1;
    if (const std::error_code ec = os.createTemporary(temp, handle)) {
        fail("create", ec);
        return result;
    }
    if (const std::error_code ec = os.write(handle, bytes)) {
        fail("write", ec);
    } else if (const std::error_code synced = os.syncFile(handle)) {
        fail("sync", synced);
    }
    if (const std::error_code ec = os.close(handle); ec && result.failedStep.empty()) {
        fail("close", ec);
    }
    if (result.failedStep.empty()) {
        if (const std::error_code ec = os.rename(temp, path, ifExists == IfExists::Replace)) {
            fail("rename", ec);
        }
    }
    if (!result.failedStep.empty()) {
        os.remove(temp);
        return result;
    }
    // Without this the rename itself may be lost in a power cut, bringing back the old file
    // (or none).
    if (const std::error_code ec = os.syncFolder(folderOf(path));
        ec && ec != std::errc::invalid_argument) {
        fail("folder sync", ec);
    }
    return result;
}

LeftoverPattern temporariesOf(const std::string& fileName) {
    return {fileName + std::string(kTemporaryMark), 6, false};
}

int removeLeftovers(const std::string& folder, const std::vector<LeftoverPattern>& patterns,
                    std::chrono::seconds olderThan) {
    int removed = 0;
    std::error_code ec;
    const auto cutoff = fs::file_time_type::clock::now() - olderThan;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statError;
        if (!it->is_regular_file(statError) || it->is_symlink(statError)) continue;
        const std::string name = it->path().filename().string();
        bool ours = false;
        for (const LeftoverPattern& p : patterns) ours = ours || matches(name, p);
        if (!ours) continue;
        const auto written = it->last_write_time(statError);
        if (statError || written > cutoff) continue;
        if (fs::remove(it->path(), statError)) ++removed;
    }
    if (removed > 0) {
        log("files: removed %d temporary file(s) from %s, left by writes that were cut off",
            removed, folder.c_str());
    }
    return removed;
}

}  // namespace engine
