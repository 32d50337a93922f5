// The program's name and version, shared by both front ends.
#include "app/app_info.h"

namespace app {

const char* programName() {
    return "tovani";
}
const char* programVersion() {
    return TOVANI_VERSION;
}

}  // namespace app
