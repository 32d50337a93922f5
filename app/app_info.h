// The program's name and version.
#pragma once

namespace app {

const char* programName();
const char* programVersion();

}  // namespace app
