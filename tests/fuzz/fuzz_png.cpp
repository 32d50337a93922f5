// Pictures: the header read the texture cache does, then the full decode.
#include <stb_image.h>

#include <vector>

#include "engine/texture.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int w = 0, h = 0, comp = 0;
    stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &comp);
    std::vector<uint8_t> rgba;
    std::string why;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (engine::decodeImage(bytes, w, h, rgba, why) &&
        rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        __builtin_trap();  // a decoded picture always holds its pixels
    }
    return 0;
}
