// Particle property lists: parsed, emitted and drawn for a few large steps.
#include "engine/particle_system.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scene();
    const std::string path = fuzz::writeScratch("fuzz.plist", data, size);
    fuzz::play(engine::ParticleSystem::create(path), 4, 0.5);
    return 0;
}
