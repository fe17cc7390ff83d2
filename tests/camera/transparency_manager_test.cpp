/*
 * Checks how objects reported as standing in the camera's way fade to half opacity and return to
 * their first alpha once the reports stop. Report calls UpdateObject for the given objects and
 * then runs one frame, so a test drives fading by repeating Report and lets it run out with plain
 * Step calls. The manager keeps an entry per tracked object, found with Find, and drops it when
 * the fade back is done. One fade velocity is shared by all entries, so the order of the objects
 * affects their alpha.
 */
#include "camera/transparency_manager.h"

#include "input/camera_instance.h"
#include "platform/render.h"
#include "tests/camera/collision_rig.h"
#include "tests/platform/engine_test_support.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using camera_testing::Paint;

// Whole frames of 1/32 s, exact in binary, so the 0.1 s without reports ends on a known frame.
constexpr double kDt = 1.0 / 32.0;

class TransparencyManagerTest : public engine::testing::EngineTest {
protected:
    // One frame in which the objects are reported.
    void Report(std::initializer_list<GameObject*> reported) {
        // Reports come before the step, so the frame that follows already counts them.
        for (GameObject* object : reported) fader->UpdateObject(object);
        Step(1, kDt);
    }

    // The optional second argument hands back the painted material, for tests that look at its
    // colour directly.
    GameObject* Painted(float alpha, Material** material = nullptr) {
        GameObject* object = GameObject::Create("Occluder");
        Material* m = Paint(object, alpha);
        if (material) *material = m;
        return object;
    }

    // The base fixture is constructed before this initialiser runs, so Instance is first called
    // once that setup is done, and each test begins with the manager present.
    TransparencyManager* fader = TransparencyManager::Instance();
};

TEST_F(TransparencyManagerTest, IsMadeUnderTheCameraRootOnFirstUse) {
    EXPECT_EQ(fader->gameObject()->name(), "TransparencyManager");
    EXPECT_EQ(fader->transform()->parent(), CameraInstance::GetCameraRoot()->transform());
    EXPECT_EQ(TransparencyManager::Instance(), fader);
}

TEST_F(TransparencyManagerTest, AReportedObjectSettlesAtHalfAndFadesBackATenthOfASecondAfterTheLastReport) {
    GameObject* tree = Painted(0.9f);
    // Sixty frames are 1.875 s, enough for the fade to come within 0.0001 of one half.
    for (int i = 0; i < 60; ++i) Report({tree});
    EXPECT_NEAR(TransparencyManager::GetAlpha(tree), 0.5f, 1e-4f);
    Report({tree});
    EXPECT_NEAR(TransparencyManager::GetAlpha(tree), 0.5f, 1e-4f);
    // The report frame and two more (0.094 s) still fade in; the third (0.125 s) turns back.
    const float settled = TransparencyManager::GetAlpha(tree);
    Step(2, kDt);
    EXPECT_NEAR(TransparencyManager::GetAlpha(tree), settled, 1e-4f);
    Step(1, kDt);
    const float turning = TransparencyManager::GetAlpha(tree);
    // The margin of 0.001 is ten times the tolerance used above, so leftover settling cannot pass
    // for the turn.
    EXPECT_GT(turning, settled + 1e-3f);
    // Reported again on the way back: it turns down again, keeping the alpha it had at first.
    Report({tree});
    EXPECT_TRUE(fader->Find(tree)->fadeIn);
    // The first alpha must survive the second report. Taking it again from the half-faded material
    // would make the object come back at about 0.5 instead of 0.9.
    EXPECT_FLOAT_EQ(fader->Find(tree)->originalAlpha, 0.9f);
    for (int i = 0; i < 200; ++i) { Step(1, kDt); if (i % 20 == 0 || i > 190) printf("%d %.9g %d\n", i, TransparencyManager::GetAlpha(tree), fader->Find(tree) ? fader->Find(tree)->fadeIn : -1); }
    EXPECT_FLOAT_EQ(TransparencyManager::GetAlpha(tree), 0.9f);
    EXPECT_EQ(fader->Find(tree), nullptr);
}

TEST_F(TransparencyManagerTest, OnlyTheAlphaOfTheSharedMaterialChanges) {
    Material* material = nullptr;
    GameObject* tree = Painted(1.0f, &material);
    material->SetColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
    GameObject* twin = GameObject::Create("Twin");
    // Both renderers hold the same material, so the alpha set through the tree is also read
    // through the twin.
    twin->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    TransparencyManager::SetAlpha(tree, 0.25f);
    const Color c = material->color();
    EXPECT_FLOAT_EQ(c.r, 0.2f);
    EXPECT_FLOAT_EQ(c.g, 0.4f);
    EXPECT_FLOAT_EQ(c.b, 0.6f);
    EXPECT_FLOAT_EQ(c.a, 0.25f);
    EXPECT_FLOAT_EQ(TransparencyManager::GetAlpha(twin), 0.25f);
}

TEST_F(TransparencyManagerTest, FadesShareOneVelocity) {
    GameObject* alone = Painted(1.0f);
    Report({alone});
    const float aloneAlpha = TransparencyManager::GetAlpha(alone);
    // 200 frames are 6.25 s, long enough for the lone object to fade back and leave the list.
    Step(200, kDt);
    ASSERT_EQ(fader->Find(alone), nullptr);
    // Clears what the first run left behind, so the second run starts from the same velocity and
    // its first object can be compared with aloneAlpha.
    fader->fadeVelocity = 0;

    GameObject* first = Painted(1.0f);
    GameObject* second = Painted(1.0f);
    Report({first, second});
    // The first moves as it would alone; the second starts from the velocity the first left.
    EXPECT_FLOAT_EQ(TransparencyManager::GetAlpha(first), aloneAlpha);
    EXPECT_NE(TransparencyManager::GetAlpha(second), aloneAlpha);
}

// With no renderer there is no material to fade, so the alpha reads 1 throughout, yet the entry is
// kept and later removed like any other.
TEST_F(TransparencyManagerTest, AnObjectWithoutRendererIsTrackedAtFullAlphaUntilItsFadeIsBack) {
    GameObject* bare = GameObject::Create("Bare");
    Report({bare});
    ASSERT_NE(fader->Find(bare), nullptr);
    EXPECT_FLOAT_EQ(fader->Find(bare)->originalAlpha, 1.0f);
    EXPECT_FLOAT_EQ(TransparencyManager::GetAlpha(bare), 1.0f);
    Step(200, kDt);
    EXPECT_EQ(fader->Find(bare), nullptr);
}

TEST_F(TransparencyManagerTest, TheFrameAnObjectIsBackEndsThePass) {
    fader->TransparencyFadeOut = 0.0001f;  // back within one frame
    fader->TransparencyFadeIn = 2.0f;      // the second object is still on its way down
    GameObject* first = Painted(1.0f);
    GameObject* second = Painted(1.0f);
    Report({first});
    // The first object was reported a frame earlier and is named first again here, so the pass
    // reaches it before the second.
    Report({first, second});
    bool removed = false;
    for (int i = 0; i < 20 && !removed; ++i) {
        const float before = TransparencyManager::GetAlpha(second);
        // The first object is no longer reported. Its time runs out after 0.1 s, well within the
        // loop's limit of 20 frames.
        Report({second});
        removed = fader->Find(first) == nullptr;
        if (removed) {
            EXPECT_FLOAT_EQ(TransparencyManager::GetAlpha(first), 1.0f);
            // Removing the first entry ended the pass, so the second object did not move in this
            // frame.
            EXPECT_FLOAT_EQ(TransparencyManager::GetAlpha(second), before);
        } else {
            EXPECT_NE(TransparencyManager::GetAlpha(second), before);
        }
    }
    ASSERT_TRUE(removed);
    const float before = TransparencyManager::GetAlpha(second);
    // The pause lasts a single frame: with nothing to remove, the second object moves again.
    Report({second});
    EXPECT_NE(TransparencyManager::GetAlpha(second), before);
}

TEST_F(TransparencyManagerTest, QuittingRestoresTheAlphaOfFadedObjects) {
    Material* material = nullptr;
    GameObject* tree = Painted(0.8f, &material);
    // Holds a reference to the material across the shutdown, so its colour can still be read
    // afterwards.
    const Ref<Material> kept = material;
    for (int i = 0; i < 20; ++i) Report({tree});
    // Makes sure the material has really faded; otherwise the final comparison with 0.8 would
    // prove nothing.
    ASSERT_LT(material->color().a, 0.6f);
    runtime.Shutdown();
    ASSERT_TRUE(kept);
    EXPECT_FLOAT_EQ(kept->color().a, 0.8f);
}

TEST_F(TransparencyManagerTest, ADestroyedObjectIsDropped) {
    GameObject* tree = Painted(1.0f);
    GameObject* other = Painted(1.0f);
    Report({tree, other});
    Destroy(tree);
    // With the report frame this makes 0.094 s, short of the 0.1 s limit, so the other object is
    // still fading down when it is checked.
    Step(2, kDt);
    EXPECT_NE(fader->Find(other), nullptr);
    EXPECT_LT(TransparencyManager::GetAlpha(other), 1.0f);
}

}  // namespace
