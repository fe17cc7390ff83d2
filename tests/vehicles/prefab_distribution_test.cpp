/*
 * Checks how a weighted mix of vehicle templates is scaled, drawn from and averaged. The tests
 * build mixes from raw weights and compare the resulting shares, their order and their log text.
 * Draws are made repeatable by installing a generator that returns one fixed word, so the ends of
 * the range can be tested exactly. The averaging tests cover a plain mean over several mixes and
 * one weighted by distance.
 */
#include "platform/engine_test_support.h"
#include "vehicles/prefab_distribution.h"

#include <cmath>

using namespace engine;
using Game::Traffic::PrefabDistribution;

namespace {

class PrefabDistributionTest : public engine::testing::EngineTest {
protected:
    GameObject* Template(const char* name) { return GameObject::Create(name); }

    // Keeps the weights exactly as given and does not normalize them, so tests can pass shares
    // such as 3, 3, 2 and see what the code under test makes of them.
    static PrefabDistribution Mix(std::initializer_list<std::pair<GameObject*, float>> chances) {
        PrefabDistribution mix;
        for (auto [prefab, percent] : chances) mix.Chances.push_back({prefab, percent});
        return mix;
    }
    static float Total(const PrefabDistribution& mix) {
        float s = 0;
        for (const auto& c : mix.Chances) s += c.Percent;
        return s;
    }
};

// Draws one fixed word, so Random::Range(0, total) lands where the test says.
class FixedWords : public RandomGenerator {
public:
    explicit FixedWords(std::uint32_t word) : word(word) {}
    std::uint32_t NextUInt() override { return word; }

private:
    std::uint32_t word;
};

// Each share is weight / total x 100, rounded to two decimals. Three equal weights give 33.33 each
// and add up to 99.99, so the total is compared with a tolerance of 0.02 and not exactly. Weights
// 3, 3, 2 have the total 8 and give 37.5, 37.5 and 25.
TEST_F(PrefabDistributionTest, NormalizeScalesToAHundredInTwoDecimals) {
    GameObject* a = Template("A");
    GameObject* b = Template("B");
    GameObject* c = Template("C");
    PrefabDistribution mix = Mix({{a, 1}, {b, 1}, {c, 1}});
    // Normalize works in place and returns the same object, so calls can be chained.
    EXPECT_EQ(&mix.Normalize(), &mix);
    for (const auto& chance : mix.Chances) EXPECT_FLOAT_EQ(chance.Percent, 33.33f);
    EXPECT_NEAR(Total(mix), 100, 0.02f);

    PrefabDistribution civilians = Mix({{a, 3}, {b, 3}, {c, 2}});
    civilians.Normalize();
    EXPECT_FLOAT_EQ(civilians.Chances[0].Percent, 37.5f);
    EXPECT_FLOAT_EQ(civilians.Chances[2].Percent, 25);
}

TEST_F(PrefabDistributionTest, AMixWithoutPositiveWeightIsLeftAsItIsAndGivesNoTemplate) {
    GameObject* a = Template("A");
    PrefabDistribution zeros = Mix({{a, 0}, {a, 0}});
    zeros.Normalize();
    EXPECT_EQ(zeros.Chances[0].Percent, 0);
    // Dividing by the zero total would turn the shares into NaN.
    EXPECT_FALSE(std::isnan(zeros.Chances[1].Percent));
    EXPECT_EQ(zeros.GetRandomPrefab(), nullptr);
    EXPECT_EQ(PrefabDistribution().GetRandomPrefab(), nullptr);
    PrefabDistribution empty;
    EXPECT_TRUE(empty.Normalize().Chances.empty());
}

// A share of zero must not be drawn even at the edges. Word 0 gives r = 0, which already reaches
// the running sum of the first two entries, yet the third has to be chosen; the highest word gives
// r = 5, which must still fall on an entry and not past the end.
TEST_F(PrefabDistributionTest, WeightsZeroZeroFiveAlwaysGiveTheThird) {
    GameObject* a = Template("A");
    GameObject* b = Template("B");
    GameObject* c = Template("C");
    const PrefabDistribution mix = Mix({{a, 0}, {b, 0}, {c, 5}});
    // The lowest draw, the highest (r equals the total) and one between.
    for (std::uint32_t word : {0u, 0xFFFFFFFFu, 0x80000000u}) {
        // Declared before the scope that installs it, so it is destroyed after that scope has
        // ended.
        FixedWords fixed(word);
        Random::ScopedGenerator scoped(fixed);
        EXPECT_EQ(mix.GetRandomPrefab(), c) << word;
    }
    const PrefabDistribution halves = Mix({{a, 1}, {b, 1}});
    FixedWords low(0);
    Random::ScopedGenerator scoped(low);
    EXPECT_EQ(halves.GetRandomPrefab(), a);
}

// A template missing from one mix counts as 0 there: A is (50 + 0) / 2 = 25 and B is (50 + 50) / 2
// = 50. B stays ahead of C although the second mix lists C first, because B already appeared in
// the first mix.
TEST_F(PrefabDistributionTest, AveragesAddUpByTemplateInOrderOfFirstAppearance) {
    GameObject* a = Template("A");
    GameObject* b = Template("B");
    GameObject* c = Template("C");
    const PrefabDistribution first = Mix({{a, 50}, {b, 50}});
    const PrefabDistribution second = Mix({{c, 50}, {b, 50}});
    const PrefabDistribution* both[] = {&first, &second};
    const PrefabDistribution average = PrefabDistribution::AverageDistribution(both);
    ASSERT_EQ(average.Chances.size(), 3u);
    EXPECT_EQ(average.Chances[0].Prefab.Get(), a);
    EXPECT_EQ(average.Chances[1].Prefab.Get(), b);
    EXPECT_EQ(average.Chances[2].Prefab.Get(), c);
    EXPECT_FLOAT_EQ(average.Chances[0].Percent, 25);
    EXPECT_FLOAT_EQ(average.Chances[1].Percent, 50);
    EXPECT_EQ(average.GetStatusForLog(), "25% - A\n50% - B\n25% - C\n");
}

TEST_F(PrefabDistributionTest, DistanceAveragesWeighNearerMixesMoreAndDropTinyShares) {
    GameObject* a = Template("A");
    GameObject* b = Template("B");
    GameObject* rare = Template("Rare");
    const PrefabDistribution near = Mix({{a, 1}});
    const PrefabDistribution far = Mix({{b, 1}});
    const std::pair<const PrefabDistribution*, float> entries[] = {{&near, 1}, {&far, 3}};
    const PrefabDistribution mixed = PrefabDistribution::AverageDistanceDistribution(entries);
    // Weights 1 and 1/3 of 4/3: 75 and 25.
    EXPECT_FLOAT_EQ(mixed.Chances[0].Percent, 75);
    EXPECT_FLOAT_EQ(mixed.Chances[1].Percent, 25);

    // The far mix's rare template: 0.2 % of it weighs 0.2 x 0.25 = 0.05 < 0.1, dropped to 0.
    const PrefabDistribution farWithRare = Mix({{b, 99.8f}, {rare, 0.2f}});
    const std::pair<const PrefabDistribution*, float> withRare[] = {{&near, 1}, {&farWithRare, 3}};
    const PrefabDistribution cut = PrefabDistribution::AverageDistanceDistribution(withRare);
    ASSERT_EQ(cut.Chances.size(), 3u);
    EXPECT_EQ(cut.Chances[2].Prefab.Get(), rare);
    EXPECT_EQ(cut.Chances[2].Percent, 0);
    // The remaining shares are scaled up again after the cut: 75 + 24.95 alone would be 99.95,
    // outside the tolerance.
    EXPECT_NEAR(Total(cut), 100, 0.02f);
}

}  // namespace
