// The shared random engine.
#include "engine/random.h"

namespace engine {

void Random::seedUnpredictably() {
    std::random_device device;
    engine_.seed(device());
}

int Random::uniformInt(int lo, int hi) {
    if (hi <= lo) return lo;
    std::uniform_int_distribution<int> dist(lo, hi);
    return dist(engine_);
}

float Random::uniformReal(float lo, float hi) {
    if (hi <= lo) return lo;
    const double unit = static_cast<double>(next()) / 4294967296.0;
    return static_cast<float>(lo + (hi - lo) * unit);
}

Random& sharedRandom() {
    static Random shared;
    return shared;
}

}  // namespace engine
