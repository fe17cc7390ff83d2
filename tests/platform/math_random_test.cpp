/*
 * Tests the global random source in two ways. Seeded runs check repeatability and ranges over many
 * draws, while a scripted generator feeds chosen 32-bit words so that the mapping from word to
 * result can be checked exactly. ScopedGenerator swaps the script in for the length of a block.
 * Since the source is shared by the whole program, tests that depend on the sequence call
 * InitState first.
 */
#include "platform/math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

namespace engine {
namespace {

// Plays back fixed words, repeating the last one.
class ScriptedGenerator : public RandomGenerator {
public:
    // The list must hold at least one word, because NextUInt always reads an element.
    explicit ScriptedGenerator(std::vector<std::uint32_t> words) : words(std::move(words)) {}
    // The index stops at the last element, so any number of draws is served.
    std::uint32_t NextUInt() override { return words[next < words.size() - 1 ? next++ : next]; }

private:
    std::vector<std::uint32_t> words;
    std::size_t next = 0;
};

TEST(Random, SameSeedSameSequence) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) {
        first.push_back(Random::value());
    }
    Random::InitState(42);
    for (float expected : first) {
        EXPECT_EQ(Random::value(), expected);
    }
    Random::InitState(43);
    EXPECT_NE(Random::value(), first[0]);
}

TEST(Random, IntRangeExcludesItsMaximum) {
    Random::InitState(7);
    std::set<int> seen;
    // The seed is fixed, and with five values 2000 draws leave practically no chance of missing
    // one.
    for (int i = 0; i < 2000; ++i) {
        seen.insert(Random::Range(5, 10));
    }
    EXPECT_EQ(seen, (std::set<int>{5, 6, 7, 8, 9}));
    ScriptedGenerator words({9, 10});
    // Declared after the generator, so it is destroyed first and never outlives what it points the
    // source at.
    Random::ScopedGenerator scoped(words);
    // The width is 10: word 9 gives 9, and word 10 wraps round to 0.
    EXPECT_EQ(Random::Range(0, 10), 9);
    EXPECT_EQ(Random::Range(0, 10), 0);
}

TEST(Random, IntRangeGivesTheMinimumWhenEmptyOrReversed) {
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(-4, -5), -4);
}

TEST(Random, IntRangeSpanningEveryIntDoesNotOverflow) {
    ScriptedGenerator words({0xFFFFFFFEu});
    Random::ScopedGenerator scoped(words);
    // The width is 2^32 - 1, too large for an int. The word is width - 1, and INT_MIN + 2^32 - 2
    // is INT_MAX - 1, the largest allowed result.
    EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), INT_MAX - 1);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    // The results fit the low 23 bits divided by 0x7FFFFF: all bits set gives exactly 1, and
    // 0x400000 gives just over 0.5.
    ScriptedGenerator words({0u, 0x7FFFFFu, 0xFFFFFFFFu, 0x400000u});
    Random::ScopedGenerator scoped(words);
    EXPECT_EQ(Random::Range(80.0f, 120.0f), 80.0f);
    EXPECT_EQ(Random::Range(80.0f, 120.0f), 120.0f);
    EXPECT_EQ(Random::value(), 1.0f);
    EXPECT_NEAR(Random::value(), 0.5f, 1e-6f);
}

TEST(Random, ValueStaysInZeroToOne) {
    Random::InitState(1);
    for (int i = 0; i < 1000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Random, SphereAndCirclePointsKeepTheirRadius) {
    Random::InitState(3);
    for (int i = 0; i < 500; ++i) {
        // The small margin covers rounding when the length is recomputed from the components.
        ASSERT_LE(Random::insideUnitSphere().magnitude(), 1.0f + 1e-6f);
        ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
        ASSERT_LE(Random::insideUnitCircle().magnitude(), 1.0f + 1e-6f);
    }
}

TEST(Random, ConstantGeneratorCannotStallThePointDraws) {
    // A draw that rejects samples outside the ball would loop for ever on this generator.
    ScriptedGenerator words({0xFFFFFFFFu});
    Random::ScopedGenerator scoped(words);
    EXPECT_NEAR(Random::insideUnitSphere().magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Random::insideUnitCircle().magnitude(), 1.0f, 1e-5f);
}

TEST(Random, ScopedGeneratorRestoresTheSeededSequence) {
    Random::InitState(11);
    float first = Random::value();
    float second = Random::value();
    Random::InitState(11);
    EXPECT_EQ(Random::value(), first);
    {
        ScriptedGenerator words({0u});
        Random::ScopedGenerator scoped(words);
        EXPECT_EQ(Random::value(), 0.0f);
    }
    // Scripted draws must not advance the seeded sequence, so it goes on with its second value.
    EXPECT_EQ(Random::value(), second);
}

}  // namespace
}  // namespace engine
