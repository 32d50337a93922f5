// The seeded generator gives the same numbers on every standard library: replays and seeded
// tests depend on it, so a few draws of a fixed seed are pinned (worked out independently of
// this code, from the generator's published algorithm).
#include "engine/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

TEST(Random, ASeedGivesTheSameDrawsOnEveryBuild) {
    Random r(42);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) ints.push_back(r.uniformInt(0, 9));
    ints.push_back(r.uniformInt(-1000000, 1000000));
    ints.push_back(r.uniformInt(INT32_MIN, INT32_MAX));
    EXPECT_EQ(ints, (std::vector<int>{3, 7, 9, 1, 7, 7, 197317, 415968276}));

    EXPECT_FLOAT_EQ(r.uniformReal(0.5f, 1.5f), 0.656018615f);
    EXPECT_FLOAT_EQ(r.uniformReal(0.5f, 1.5f), 0.945832729f);
    EXPECT_FLOAT_EQ(r.uniformReal(0.5f, 1.5f), 0.655994534f);

    std::vector<int> deck{1, 2, 3, 4, 5, 6, 7, 8};
    r.shuffle(deck);
    EXPECT_EQ(deck, (std::vector<int>{6, 7, 4, 2, 5, 3, 8, 1}));
}

TEST(Random, TheRawGeneratorIsTheStandardOne) {
    Random r;  // the standard default seed, 5489
    for (int i = 1; i < 10000; ++i) r.next();
    EXPECT_EQ(r.next(), 4123659995u);
}

TEST(Random, DrawsStayInTheirRanges) {
    Random r(7);
    for (int i = 0; i < 2000; ++i) {
        const int v = r.uniformInt(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        const float f = r.uniformReal(1.0f, 1.0000001f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LT(f, 1.0000001f);
    }
    EXPECT_EQ(r.uniformInt(5, 5), 5);
    EXPECT_EQ(r.uniformInt(5, 2), 5);
}

}  // namespace
}  // namespace engine
