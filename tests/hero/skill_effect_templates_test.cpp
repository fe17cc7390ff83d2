// The visual objects the per-hero skills create: each loads, has a time of its own, and
// has nothing solid that would block the hero or the bodies it strikes.
#include "combat/base_fx.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(SkillEffectTemplates, EachSkillEffectHasATimeAndBlocksNothing) {
    const TestDataFolder data;
    Runtime runtime;
    for (const char* path :
         {"Skills/EffectSpider", "Skills/EffectSpider1", "Skills/FlameDestroyer", "Skills/EffectFireBall", "Skills/EffectStorm"}) {
        GameObject* effect = Resources::Load<GameObject>(path);
        ASSERT_NE(effect, nullptr) << path;
        const auto* timing = effect->GetComponent<BaseFX>();
        ASSERT_NE(timing, nullptr) << path;
        EXPECT_GT(timing->EffectDuration, 0) << path;
        for (const Collider* collider : effect->GetComponentsInChildren<Collider>(true)) {
            EXPECT_TRUE(collider->isTrigger()) << path << ": " << collider->name();
        }
        EXPECT_FALSE(effect->GetComponentsInChildren<MeshRenderer>(true).empty()) << path << ": something to see";
    }
}

}  // namespace
