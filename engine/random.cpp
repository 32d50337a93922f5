// The shared random engine. Ranges are cut from the generator's raw 32-bit output here rather
// than by the standard distributions, whose results differ between standard libraries: a seed
// then gives the same game on every build, which replays rely on.
#include "engine/random.h"

#include <cmath>

namespace engine {

void Random::seedUnpredictably() {
    std::random_device device;
    engine_.seed(device());
}

// A whole number in [0, range) with no bias: Lemire's multiply-and-shift, redrawing the few
// raw values that would make some results more likely than others. A range of 0 stands for
// the full 2^32.
uint32_t Random::below(uint32_t range) {
    if (range == 0) return next();
    uint64_t product = static_cast<uint64_t>(next()) * range;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < range) {
        const uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = static_cast<uint64_t>(next()) * range;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32);
}

int Random::uniformInt(int lo, int hi) {
    if (hi <= lo) return lo;
    const uint32_t span =
        static_cast<uint32_t>(static_cast<int64_t>(hi) - static_cast<int64_t>(lo) + 1);
    return static_cast<int>(static_cast<int64_t>(lo) + below(span));
}

}  // namespace engine
