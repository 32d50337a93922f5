// Windows' durable file replacement, and unique temporary files and folders for MinGW.
#ifdef _WIN32

#include "engine/platform/windows_files.h"

#include <direct.h>
#include <sys/stat.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// errno's nearest meaning for the Windows errors a file replacement meets.
int errnoFor(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        default:
            // Every code not listed above becomes a plain I/O error, so a caller can tell apart
            // only the four named cases.
            return EIO;
    }
}

// Must run straight after the call that failed, since another API call may overwrite the thread's
// last error. It returns false so that a caller can fail in one statement.
bool fail() {
    errno = errnoFor(GetLastError());
    return false;
}

// Fills the pattern's trailing "XXXXXX" with fresh letters; false when it has none.
bool fillPattern(char* pattern) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<unsigned> counter{0};
    const size_t length = std::strlen(pattern);
    if (length < 6 || std::strcmp(pattern + length - 6, "XXXXXX") != 0) return false;
    // The clock, the process id and a per-call counter are mixed, so two calls within one clock
    // tick still start from different seeds.
    unsigned long long seed = GetTickCount64() ^
                              (static_cast<unsigned long long>(GetCurrentProcessId()) << 20) ^
                              (static_cast<unsigned long long>(counter++) * 0x9e3779b97f4a7c15ull);
    for (size_t i = length - 6; i < length; ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // The high bits choose the letter because the low bits of such a generator repeat quickly.
        // The size less one leaves out the terminating null, giving 36 characters.
        pattern[i] = kLetters[(seed >> 33) % (sizeof kLetters - 1)];
    }
    return true;
}

constexpr int kTries = 100;

}  // namespace

int mkostemp(char* pattern, int flags) {
    // Each attempt overwrites the X's, so a retry needs the untouched pattern back; otherwise
    // fillPattern would refuse it.
    const std::string original = pattern;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        std::strcpy(pattern, original.c_str());
        if (!fillPattern(pattern)) {
            errno = EINVAL;
            return -1;
        }
        const int fd = ::_open(pattern, _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | flags,
                               _S_IREAD | _S_IWRITE);
        // Exclusive creation fails with EEXIST when the name is taken, and only that is worth
        // another name. Any other error goes back at once as -1.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

char* mkdtemp(char* pattern) {
    const std::string original = pattern;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        std::strcpy(pattern, original.c_str());
        if (!fillPattern(pattern)) {
            errno = EINVAL;
            return nullptr;
        }
        if (::_mkdir(pattern) == 0) return pattern;
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

int fsync(int fd) {
    return ::_commit(fd);
}

namespace engine::platform {

std::wstring widePath(const std::string& utf8) {
    if (utf8.empty()) return {};
    // The first call only measures. The length is passed explicitly, so no terminator is counted;
    // a length of zero is an error to Windows, hence the early return above.
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string utf8Path(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n,
                        nullptr, nullptr);
    return utf8;
}

bool moveFileDurably(const std::string& temp, const std::string& target, bool replaceExisting) {
    const std::wstring from = widePath(temp);
    // Flushing needs write access. The share mode of 0 makes this fail with EACCES while the file
    // is still open elsewhere, so the caller closes its own descriptor first.
    const HANDLE file = CreateFileW(from.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return fail();
    const bool flushed = FlushFileBuffers(file) != 0;
    // Kept before CloseHandle, which may change the last error, and restored for fail().
    const DWORD flushError = GetLastError();
    CloseHandle(file);
    if (!flushed) {
        SetLastError(flushError);
        return fail();
    }
    // Copying is not allowed here, so both paths must be on one volume; a move across volumes
    // fails, and errnoFor reports it as EIO.
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replaceExisting ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!MoveFileExW(from.c_str(), widePath(target).c_str(), flags)) {
        return fail();
    }
    return true;
}

}  // namespace engine::platform

#endif
