// The user's folders on Windows, from the known-folder API.
#pragma once

#ifdef _WIN32

#include <string>

namespace engine::platform {

// %APPDATA%\Tovani Care\ (made if missing), where the settings live; empty when Windows names
// no such folder.
std::string windowsDataFolder();
// The user's Pictures folder (wherever the user moved it); empty when Windows names none.
std::string windowsPicturesFolder();

}  // namespace engine::platform

#endif
