// The settings file: read, every value read back, one written and flushed, read again.
#include <filesystem>

#include "engine/store.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string path = fuzz::writeScratch("settings.txt", data, size);
    // Damaged files are kept aside under new names each time: start from none.
    for (const auto& f : std::filesystem::directory_iterator(fuzz::scratchDir())) {
        if (f.path().filename().string().rfind("settings.txt.", 0) == 0) std::filesystem::remove(f);
    }
    engine::SettingsStore store(path);
    for (const auto& [key, value] : store.values()) {
        store.getBool(key);
        store.getInt(key);
    }
    store.setInt("Stars", 3);
    store.flush();
    engine::SettingsStore again(path);
    if (again.getInt("Stars") != 3) __builtin_trap();  // a flushed value reads back
    return 0;
}
