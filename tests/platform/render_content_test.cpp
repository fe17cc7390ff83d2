// Scene files draw primitives: a MeshFilter names its mesh, a MeshRenderer its colour.
#include "platform/render.h"

#include "engine_test_support.h"

namespace engine::testing {
namespace {

// The scenes loaded by name here come from the fixture content folder, so these tests check the
// reading of files as well as the resulting components.
class RenderContent : public EngineTest {
protected:
    RenderContent() : EngineTest(FixtureContent()) {}

    // The step after LoadScene runs one frame, so that by the time Load returns, lookups by name
    // see the objects of the new scene.
    void Load(const char* name) {
        SceneManager::LoadScene(name);
        Step();
    }

    // Null stands both for a missing object and for one without a MeshRenderer, so one ASSERT_TRUE
    // on the result catches either.
    static MeshRenderer* RendererOf(const char* name) {
        GameObject* object = GameObject::Find(name);
        return object ? object->GetComponent<MeshRenderer>() : nullptr;
    }
};

TEST_F(RenderContent, MeshNamesGiveTheSharedPrimitiveMeshes) {
    Load("Primitives");
    const std::pair<const char*, PrimitiveType> cases[] = {
        {"Sphere", PrimitiveType::Sphere}, {"Capsule", PrimitiveType::Capsule}, {"Cylinder", PrimitiveType::Cylinder},
        {"Cube", PrimitiveType::Cube},     {"Plane", PrimitiveType::Plane},     {"Quad", PrimitiveType::Quad}};
    for (const auto& [name, type] : cases) {
        const MeshRenderer* renderer = RendererOf(name);
        ASSERT_TRUE(renderer) << name;
        // Comparing pointers is the point: an equal but separate copy of the primitive's mesh
        // would fail.
        EXPECT_EQ(renderer->mesh(), PrimitiveMesh(type)) << name;
    }
}

// Thousands of buildings in a few colours make a few materials, not thousands.
TEST_F(RenderContent, RenderersOfOneColourShareOneMaterial) {
    Load("Primitives");
    const Material* red = RendererOf("Sphere")->sharedMaterial();
    ASSERT_TRUE(red);
    EXPECT_EQ(red->shader()->name(), "Standard");
    EXPECT_EQ(red->color().r, 1);
    EXPECT_EQ(red->color().a, 1);
    // [1, 0, 0] and [1, 0, 0, 1] are the same colour.
    EXPECT_EQ(RendererOf("Capsule")->sharedMaterial(), red);
    EXPECT_EQ(RendererOf("Quad")->sharedMaterial(), red);

    const Material* blue = RendererOf("Cylinder")->sharedMaterial();
    const Material* fadedBlue = RendererOf("Cube")->sharedMaterial();
    EXPECT_NE(blue, red);
    // Alpha is part of what tells materials apart, so the half-transparent cube must not be given
    // the cylinder's material.
    EXPECT_NE(fadedBlue, blue);
    EXPECT_EQ(fadedBlue->color().a, 0.5f);
    // No colour: the renderer keeps no material and draws with the default one.
    EXPECT_EQ(RendererOf("Plane")->sharedMaterial(), nullptr);
}

TEST_F(RenderContent, CopiesKeepTheMeshAndTheSharedMaterial) {
    Load("Primitives");
    // The cube has a colour of its own in the scene, so a copy that lost its material would show
    // as null or as another pointer.
    GameObject* copy = Instantiate(GameObject::Find("Cube"));
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(), PrimitiveMesh(PrimitiveType::Cube));
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial(), RendererOf("Cube")->sharedMaterial());
}

// A shared material edited by the game no longer stands for the colour it was made with.
TEST_F(RenderContent, AnEditedColourMaterialIsNotHandedOutAgain) {
    RenderSystem& render = runtime.System<RenderSystem>();
    Material* red = render.ColorMaterial(Color::red);
    // Asking twice before the edit proves that the material is kept and reused; without this
    // check, a new material on every call would also pass the test.
    EXPECT_EQ(render.ColorMaterial(Color::red), red);
    // SetColor changes the object in place, so whoever holds `red` now sees green. The next
    // request for red must therefore get a new material, and the edited one must keep its green.
    red->SetColor(Color::green);
    Material* fresh = render.ColorMaterial(Color::red);
    EXPECT_NE(fresh, red);
    EXPECT_EQ(fresh->color().g, 0);
    EXPECT_EQ(red->color().g, 1);
}

// A scene that must fail to load, with the message its failure must log.
struct BadScene {
    const char* name;
    const char* error;
};

class BrokenPrimitiveScenes : public RenderContent, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BrokenPrimitiveScenes, AreReportedWithFileAndPlaceAndNotLoaded) {
    // A good scene goes first, so that there is an active scene for the failed load to leave in
    // place. The capture starts after it and sees only what the bad load logs.
    Load("Second");
    LogCapture log;
    Load(GetParam().name);
    EXPECT_TRUE(log.Contains(LogType::Error, GetParam().error)) << (log.entries().empty() ? "" : log.entries().back().message);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
    // Neither name may be found, as a refused scene must not leave behind objects that were built
    // before the error was met.
    EXPECT_EQ(GameObject::Find("Cone"), nullptr);
    EXPECT_EQ(GameObject::Find("Box"), nullptr);
}

// The place in each message counts from zero: the mesh error is in the first component of the
// first object, the colour error in its second. The paths are relative, so they match only while
// the fixture content is given by the same relative path.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenPrimitiveScenes,
    ::testing::Values(BadScene{"BadMesh", "tests/fixtures/content/scenes/BadMesh.json: objects[0].components[0] (MeshFilter): mesh: "
                                          "expected a primitive: \"Sphere\", \"Capsule\", \"Cylinder\", \"Cube\", \"Plane\" or \"Quad\", got \"Cone\""},
                      BadScene{"BadColor", "tests/fixtures/content/scenes/BadColor.json: objects[0].components[1] (MeshRenderer): color: "
                                           "expected [r, g, b] or [r, g, b, a], got \"red\""}));

}  // namespace
}  // namespace engine::testing
