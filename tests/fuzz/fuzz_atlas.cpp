// Atlas files under the shipped title skeleton: parsed and drawn.
#include "engine/skeleton.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scene();
    // Beside the atlas, so page names resolve to the scratch folder (and fail) not the pack.
    const std::string path = fuzz::writeScratch("fuzz.atlas", data, size);
    auto* s = engine::SkeletonAnimation::createWithJsonFile(
        TOVANI_SOURCE_DIR "/assets/skeletons/Title.json", path);
    const auto animations = s->getAnimations();
    if (!animations.empty()) s->setAnimation(0, animations.front().first, true);
    fuzz::play(s, 2, 0.3);
    return 0;
}
