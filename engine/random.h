// The shared random engine: raw 32-bit values, uniform draws and shuffles.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace engine {

class Random {
  public:
    explicit Random(uint32_t seed = 5489u) : engine_(seed) {}

    void seed(uint32_t s) { engine_.seed(s); }
    // Seeds from the operating system's entropy source.
    void seedUnpredictably();

    // A raw value in [0, 4294967295].
    uint32_t next() { return static_cast<uint32_t>(engine_()); }
    // A whole number in the closed range [lo, hi].
    int uniformInt(int lo, int hi);
    // A real number in [lo, hi). (Here in the header: particles draw a dozen for each one born.)
    float uniformReal(float lo, float hi) {
        if (hi <= lo) return lo;
        const double unit = static_cast<double>(next()) / 4294967296.0;
        const float value = static_cast<float>(lo + (hi - lo) * unit);
        // Rounding to float can land on hi itself, which the half-open range excludes.
        return value < hi ? value : std::nextafter(hi, lo);
    }

    template <typename T>
    void shuffle(std::vector<T>& items) {
        for (size_t k = items.size(); k > 1; --k) {
            const size_t j = static_cast<size_t>(uniformInt(0, static_cast<int>(k - 1)));
            std::swap(items[k - 1], items[j]);
        }
    }

  private:
    uint32_t below(uint32_t range);

    std::mt19937 engine_;
};

// The engine's shared generator, seeded unpredictably at launch by the front end.
inline Random& sharedRandom() {
    static Random shared;
    return shared;
}

}  // namespace engine
