/*
 * Checks the state and arithmetic behind rendering: cameras, materials, textures, lines,
 * particles, trails, quality presets and screenshots. Each test builds its own objects, moves time
 * with Step or Simulate where it matters, and reads the results back through the engine's calls.
 * Where a call must be refused, a LogCapture made beforehand collects the error, and the test then
 * checks that the old state survived.
 */
#include "platform/render.h"

#include "engine_test_support.h"
#include "math_near.h"
#include "platform/allocations.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace engine {
namespace {

class RenderState : public testing::EngineTest {
protected:
    // Expected screen points rest on this size: the centre is (400, 300) and the top edge is at y
    // 600.
    void SetUp() override { Screen::SetSize(800, 600, 96); }

    // The default tag makes the camera a candidate for Camera::main(); any other tag keeps it out.
    Camera* MakeCamera(const char* tag = "MainCamera") {
        GameObject* o = GameObject::Create("Camera");
        o->SetTag(tag);
        return o->AddComponent<Camera>();
    }
};

TEST_F(RenderState, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera("Untagged");
    Camera* first = MakeCamera();
    Camera* second = MakeCamera();
    // The depth puts this camera last in allCameras(), but it can't make it the main one, since
    // its tag is wrong.
    other->depth = 5;
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);
    // Re-enabled, it comes after the one that stayed enabled.
    EXPECT_EQ(Camera::main(), second);
    EXPECT_EQ(Camera::allCameras().back(), other);
}

TEST_F(RenderState, ScreenPointsRoundTripAndPointsBehindHaveNegativeDepth) {
    Camera* cam = MakeCamera();
    cam->transform()->SetPosition({0, 1, -10});
    // The point is level with the camera and 10 units in front of it, so it lands on the screen's
    // centre. The z of a screen point is that distance in world units, not a value from 0 to 1.
    const Vector3 ahead = cam->WorldToScreenPoint({0, 1, 0});
    EXPECT_NEAR(ahead.x, 400, 1e-3f);
    EXPECT_NEAR(ahead.y, 300, 1e-3f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);

    const Vector3 right = cam->WorldToScreenPoint({2, 2, 0});
    EXPECT_GT(right.x, 400);
    EXPECT_GT(right.y, 300);
    // Behind the camera: depth negative and the point mirrored through the centre.
    const Vector3 behind = cam->WorldToScreenPoint({2, 2, -20});
    // A z of -20 is 10 units behind the camera at -10. The point is right of and above the view
    // axis, so its mirror image falls left of and below the centre.
    EXPECT_NEAR(behind.z, -10, 1e-4f);
    EXPECT_LT(behind.x, 400);
    EXPECT_LT(behind.y, 300);

    const Ray ray = cam->ScreenPointToRay(right);
    const Vector3 toPoint = (Vector3(2, 2, 0) - ray.origin()).normalized();
    // The dot product of two unit vectors is 1 only when they point the same way, so the ray
    // through the pixel passes through the original point.
    EXPECT_NEAR(Vector3::Dot(ray.direction(), toPoint), 1, 1e-5f);
    // Rays start on the near clip plane, not at the camera's position.
    EXPECT_NEAR(ray.origin().z, -10 + cam->nearClipPlane, 1e-4f);

    // The depth from WorldToScreenPoint has to be passed back as z, because a pixel alone stands
    // for a whole line of world points.
    const Vector3 back = cam->ScreenToWorldPoint({right.x, right.y, right.z});
    EXPECT_NEAR(back.x, 2, 1e-3f);
    EXPECT_NEAR(back.y, 2, 1e-3f);
}

TEST_F(RenderState, OrthographicViewportsSpanTheSize) {
    Camera* cam = MakeCamera();
    cam->orthographic = true;
    // This is half the height of the view, so 20 world units fit from bottom to top.
    cam->orthographicSize = 10;
    cam->transform()->SetPosition({0, 50, 0});
    // Turned to look straight down, the camera has world +z as its screen up. The point at z 10 is
    // then at 0.5 + 10 / 20 = 1, the top edge, and its depth is the camera's height of 50.
    cam->transform()->SetEulerAngles({90, 0, 0});
    const Vector3 v = cam->WorldToViewportPoint({0, 0, 10});
    EXPECT_NEAR(v.x, 0.5f, 1e-4f);
    EXPECT_NEAR(v.y, 1.0f, 1e-4f);
    EXPECT_NEAR(v.z, 50, 1e-3f);
    // The middle of the top edge is the same place as the viewport point above, so the ray falls
    // straight down from z 10.
    const Ray ray = cam->ScreenPointToRay({400, 600, 0});
    EXPECT_NEAR(ray.direction().y, -1, 1e-5f);
    EXPECT_NEAR(ray.origin().z, 10, 1e-3f);
}

TEST_F(RenderState, FrustumPlanesFaceInwardInTheirOrder) {
    Camera* cam = MakeCamera();
    cam->farClipPlane = 100;
    Plane planes[6];
    // The planes come as left, right, bottom, top, near, far. All normals point into the view, so
    // a point is inside when its distance to each of the six is positive.
    cam->CalculateFrustumPlanes(planes);
    const Vector3 inside{0, 0, 50};
    for (const auto& p : planes) EXPECT_GT(p.GetDistanceToPoint(inside), 0);
    EXPECT_GT(planes[0].normal().x, 0);  // left plane faces right
    EXPECT_LT(planes[1].normal().x, 0);
    EXPECT_GT(planes[2].normal().y, 0);
    EXPECT_LT(planes[3].normal().y, 0);
    EXPECT_GT(planes[4].normal().z, 0);
    EXPECT_LT(planes[5].normal().z, 0);
    // The far plane is at 100, so a point at 150 is on its outer side.
    EXPECT_LT(planes[5].GetDistanceToPoint({0, 0, 150}), 0);
}

// Shared edits reach every user; `material()` gives a renderer its own copy once.
TEST_F(RenderState, SharedAndInstanceMaterials) {
    Material* shared = Material::Create(Shader::Find("Diffuse"));
    auto* a = CreatePrimitive(PrimitiveType::Cube)->GetComponent<MeshRenderer>();
    auto* b = CreatePrimitive(PrimitiveType::Sphere)->GetComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    shared->SetColor({1, 0, 0, 0.5f});
    EXPECT_EQ(b->sharedMaterial()->color().a, 0.5f);

    // The first call copies the shared material and keeps the copy on this renderer; the second
    // returns that same copy. Edits to it no longer reach `shared` or the other renderer.
    Material* own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own);
    EXPECT_EQ(own->name(), "Diffuse (Instance)");
    own->SetColor({0, 1, 0, 1});
    EXPECT_EQ(shared->color().g, 0);
    EXPECT_EQ(b->sharedMaterial(), shared);
}

TEST_F(RenderState, MaterialPropertiesByNameOrId) {
    // A null shader is accepted and gives the Standard one.
    Material* m = Material::Create(nullptr);
    EXPECT_EQ(m->shader()->name(), "Standard");
    EXPECT_EQ(Shader::Find("Nope"), nullptr);
    const int id = Shader::PropertyToID("_Emission");
    EXPECT_EQ(id, Shader::PropertyToID("_Emission"));
    // Turning a name into an id doesn't add the property to a material; only setting a value does.
    // Names and ids then reach the same value.
    EXPECT_FALSE(m->HasProperty(id));
    m->SetColor("_Emission", Color::yellow);
    EXPECT_EQ(m->GetColor(id).g, Color::yellow.g);
    m->SetFloat("_Rotation", 45);
    EXPECT_EQ(m->GetFloat("_Rotation"), 45);
    m->SetTextureOffset("_BumpMap", {0.5f, 0});
    EXPECT_EQ(m->GetTextureOffset("_BumpMap"), Vector2(0.5f, 0));
    m->EnableKeyword("PIXELSNAP_ON");
    // Keywords are a set, not a count: one disable undoes two enables.
    m->EnableKeyword("PIXELSNAP_ON");
    m->DisableKeyword("PIXELSNAP_ON");
    EXPECT_FALSE(m->IsKeywordEnabled("PIXELSNAP_ON"));
}

TEST_F(RenderState, TexturePixelBlocksAreCheckedAndCopied) {
    LogCapture log;
    Texture2D* t = Texture2D::Create(4, 4);
    // The colours fill the block row by row: red and green at y 1, blue and black at y 2. Reading
    // the row at y 2 therefore starts with blue.
    t->SetPixels(1, 1, 2, 2, {Color::red, Color::green, Color::blue, Color::black});
    const auto block = t->GetPixels(1, 2, 2, 1);
    ASSERT_EQ(block.size(), 2u);
    EXPECT_EQ(block[0].b, 1);
    // The block would reach column 5 of a texture 4 wide, so nothing is returned and an error is
    // logged.
    EXPECT_TRUE(t->GetPixels(3, 3, 2, 2).empty());
    // One colour for four pixels is refused as a whole. Had the red been written, the green
    // channel at (0, 0) would now be 0.
    t->SetPixels(0, 0, 2, 2, {Color::red});
    EXPECT_EQ(log.Count(LogType::Error), 2);
    EXPECT_EQ(t->GetPixel(0, 0).g, 1);
}

TEST_F(RenderState, LinesInLocalSpaceFollowTheirObject) {
    LogCapture log;
    auto* line = GameObject::Create("Beam")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {0, 0, 5});
    // With a count of two the valid indices are 0 and 1; setting a point past them logs an error
    // and doesn't lengthen the line.
    line->SetPosition(2, {1, 1, 1});
    EXPECT_TRUE(log.Contains(LogType::Error, "LineRenderer Beam: position 2 is outside 0..1"));
    line->useWorldSpace = false;
    line->transform()->SetPosition({1, 0, 0});
    EXPECT_EQ(line->WorldPoint(1), Vector3(1, 0, 5));
    // Point 0 was never set and stays at the local origin, so the line runs from z 0 to z 5.
    EXPECT_FLOAT_EQ(line->bounds().size().z, 5);
}

TEST_F(RenderState, ParticlesEmitWithinTheBudgetAndDie) {
    auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    // Stopped first, so that only the explicit Emit adds particles; it works on a stopped system
    // too.
    sparks->Stop();
    sparks->Emit(10);
    EXPECT_EQ(sparks->particleCount(), 10);
    // Sixty steps of 0.02 are 1.2 seconds, long enough for all ten to die.
    Step(60, 0.02);
    EXPECT_EQ(sparks->particleCount(), 0);
    sparks->emissionRate = 100;
    sparks->Play();
    // Ten steps of 0.02 at 100 a second give 20 particles, and none is old enough to die yet.
    Step(10, 0.02);
    EXPECT_EQ(sparks->particleCount(), 20);
    QualitySettings::SetQualityLevel(0);
    // The budget limits the total alive, so the 20 already there count against it and the rest of
    // the thousand is dropped.
    sparks->Emit(1000);
    EXPECT_EQ(sparks->particleCount(), QualitySettings::current().particleBudget);
}

// A pooled burst is disabled between uses: it plays again on every enable, and its particles
// fit the buffer made when it woke.
TEST_F(RenderState, ABurstPlaysOnEveryEnableWithinTheBufferItWokeWith) {
    GameObject* object = GameObject::Create("Splash");
    // Inactive before the component is added, so that the settings below are in place when it
    // first wakes and sizes its buffer.
    object->SetActive(false);
    auto* burst = object->AddComponent<ParticleSystem>();
    burst->loop = false;
    burst->duration = 0.1f;
    burst->emissionRate = 200;
    burst->startLifetime = 0.3f;
    for (int take = 0; take < 2; ++take) {
        object->SetActive(true);
        EXPECT_TRUE(burst->isPlaying()) << take;
        int most = 0;
        // Counted from after the enable: waking may allocate, simulating may not.
        const std::uint64_t before = AllocationCount();
        // Thirty frames make one second, well past the 0.1 of emission plus the 0.3 that the last
        // particle lives.
        for (int frame = 0; frame < 30; ++frame) {
            burst->Simulate(1.0f / 30);
            most = std::max(most, burst->particleCount());
        }
        EXPECT_EQ(AllocationCount() - before, 0u) << take;
        // 200 a second for 0.1 seconds is 20 particles, and as each lives 0.3 seconds, all of them
        // are alive together.
        EXPECT_GE(most, 20) << take;
        EXPECT_LE(most, burst->MostAlive()) << take;
        EXPECT_FALSE(burst->isPlaying()) << take;
        object->SetActive(false);
    }
}

TEST_F(RenderState, TrailsKeepTheRecentPath) {
    auto* trail = GameObject::Create("Trail")->AddComponent<TrailRenderer>();
    trail->time = 0.1f;
    for (int i = 0; i < 10; ++i) {
        trail->transform()->SetPosition({static_cast<float>(i), 0, 0});
        Step();
    }
    // Ten positions go by, but points older than `time` are dropped. The six that remain follow
    // from 0.1 and the default length of a Step, so changing either changes this number.
    EXPECT_EQ(trail->points().size(), 6u);
    trail->Clear();
    EXPECT_TRUE(trail->points().empty());
}

TEST_F(RenderState, QualityLevelsAreNamedPresets) {
    LogCapture log;
    ASSERT_EQ(QualitySettings::names().size(), 10u);
    QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 7);
    // Ten presets have the levels 0 to 9. A level past the end is not clamped to 9 but refused,
    // and level 7 stays.
    QualitySettings::SetQualityLevel(10);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 7);
    EXPECT_TRUE(log.Contains(LogType::Error, "Quality level 10 does not exist"));
}

TEST_F(RenderState, HeadlessScreenshotsAreTheClearedScreen) {
    const auto path = std::filesystem::temp_directory_path() / "render_state_shot.png";
    Camera* cam = MakeCamera();
    cam->clearFlags = CameraClearFlags::SolidColor;
    // The call only asks for a picture; the file is written during the next frame, hence the Step
    // before looking for it.
    ScreenCapture::CaptureScreenshot(path.string());
    Step();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    std::filesystem::remove(path);

    LogCapture log;
    ScreenCapture::CaptureScreenshot("/nonexistent-folder/shot.png");
    // A path that can't be written shows up as a logged error in the frame, not as a failure of
    // the call.
    Step();
    EXPECT_TRUE(log.Contains(LogType::Error, "Screenshot /nonexistent-folder/shot.png could not be written"));
}

}  // namespace
}  // namespace engine
