// The data and pictures folders on Windows: SHGetKnownFolderPath, as UTF-8 paths.
#ifdef _WIN32

#include "engine/platform/windows_folders.h"

// windows.h comes first: the shell's headers build on it.
#include <windows.h>
// SHGetKnownFolderPath
#include <shlobj.h>

#include "engine/log.h"
#include "engine/platform/windows_files.h"

namespace engine::platform {
namespace {

constexpr const wchar_t* kDataFolderName = L"Tovani Care";

std::wstring knownFolder(REFKNOWNFOLDERID id, DWORD flags) {
    PWSTR path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(id, flags, nullptr, &path);
    // The text is copied before the shell's buffer is freed. The buffer must be freed whether or
    // not the call succeeded, and freeing null does nothing.
    std::wstring folder = SUCCEEDED(result) && path ? path : L"";
    CoTaskMemFree(path);
    if (folder.empty())
        log("windows: no known folder (error 0x%08lx)", static_cast<unsigned long>(result));
    return folder;
}

}  // namespace

std::string windowsDataFolder() {
    std::wstring folder = knownFolder(FOLDERID_RoamingAppData, KF_FLAG_CREATE);
    // Without this, the name would be joined to an empty path and point at the root of the current
    // drive.
    if (folder.empty()) return {};
    folder += L"\\";
    folder += kDataFolderName;
    // On every run after the first the folder already exists, which counts as success.
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        log("windows: cannot make the data folder %s (error %lu)", utf8Path(folder).c_str(),
            GetLastError());
    }
    // The closing separator lets a file name be appended directly; the pictures path is returned
    // without one.
    return utf8Path(folder) + "\\";
}

std::string windowsPicturesFolder() {
    return utf8Path(knownFolder(FOLDERID_Pictures, KF_FLAG_CREATE));
}

}  // namespace engine::platform

#endif
