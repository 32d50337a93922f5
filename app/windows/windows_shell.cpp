// Web pages through the shell's URL handler, and the parent console for the command-line modes.
#include "app/windows/windows_shell.h"

// windows.h comes first: the shell's headers build on it.
#include <windows.h>
// ShellExecuteW
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "app/links.h"
#include "engine/log.h"
#include "engine/platform/windows_files.h"

namespace app {
namespace {

bool isUsable(DWORD which) {
    const HANDLE h = GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

}  // namespace

bool openInBrowser(const std::string& url) {
    // ShellExecute runs whatever it is handed (a program, a document, a folder).
    if (!isWebAddress(url)) {
        engine::log("host: not a web address, not opened: %s", url.c_str());
        return false;
    }
    const std::wstring wide = engine::platform::widePath(url);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecute reports success as a value above 32.
    if (result <= 32) {
        engine::log("host: the browser did not open %s (error %lld)", url.c_str(),
                    static_cast<long long>(result));
        return false;
    }
    return true;
}

void useParentConsole() {
    const bool out = isUsable(STD_OUTPUT_HANDLE), err = isUsable(STD_ERROR_HANDLE);
    if (out && err) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!out) std::freopen("CONOUT$", "w", stdout);
    if (!err) std::freopen("CONOUT$", "w", stderr);
}

}  // namespace app
