// The program's ties to the Windows shell: the web browser and the console it was started from.
#pragma once

#include <string>

namespace app {

// Opens a web address (http or https only) in the user's browser; false when it could not.
bool openInBrowser(const std::string& url);

// tovani.exe is a windowed program, so a double click opens no console. Started from a console
// with nowhere else for its output (not redirected to a file or a pipe), it writes into that one.
void useParentConsole();

}  // namespace app
