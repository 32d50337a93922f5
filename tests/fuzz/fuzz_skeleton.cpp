// Spine skeleton files against the shipped title atlas: parsed, every animation played and
// drawn.
#include "engine/skeleton.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scene();
    const std::string path = fuzz::writeScratch("fuzz.json", data, size);
    auto* s = engine::SkeletonAnimation::createWithJsonFile(
        path, TOVANI_SOURCE_DIR "/assets/skeletons/Title.atlas");
    int track = 0;
    for (const auto& [name, seconds] : s->getAnimations()) s->setAnimation(track++ % 3, name, true);
    fuzz::play(s, 3, 0.4);
    return 0;
}
