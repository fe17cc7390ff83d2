/*
 * Checks how animator controllers and avatars are read from JSON, and how scene descriptions refer
 * to them. Resources::Load goes by path and hands out one shared object, logging an error and
 * returning null when the controller file is malformed. Parse works on a description in memory and
 * throws ContentError, which lets the tests check the message for each mistake without a file. The
 * last test goes through the runtime: a template is created from a description, copied, and the
 * copy's animator is checked against the loaded controller.
 */
#include "animation_test_support.h"
#include "platform/json.h"

namespace engine::testing {
namespace {

using ControllerTest = AnimatorTest;

// 0xCBF43926 is the standard CRC-32 check value for the text "123456789". It has the top bit set,
// so the comparison is made as unsigned. The hash is case-sensitive: "Forward" and "forward" are
// different parameters.
TEST(AnimatorHashTest, IdsAreTheCrc32OfTheName) {
    EXPECT_EQ(static_cast<unsigned>(Animator::StringToHash("123456789")), 0xCBF43926u);
    EXPECT_EQ(Animator::StringToHash(""), 0);
    EXPECT_NE(Animator::StringToHash("Forward"), Animator::StringToHash("forward"));
}

TEST_F(ControllerTest, LoadsOnceByPathWithHashedParametersAndLayers) {
    auto* controller = Resources::Load<RuntimeAnimatorController>("Animators/Humanoid");
    ASSERT_NE(controller, nullptr);
    // The same pointer comes back, so a second load shares the first controller instead of parsing
    // the file again.
    EXPECT_EQ(Resources::Load<RuntimeAnimatorController>("Animators/Humanoid"), controller);
    EXPECT_EQ(controller->name(), "Animators/Humanoid");
    ASSERT_EQ(controller->parameters().size(), 6u);
    // The lookup takes a hash and returns the index in the parameter list, here the third entry,
    // not the hash itself.
    EXPECT_EQ(controller->FindParameter(Animator::StringToHash("Jump")), 2);
    EXPECT_EQ(controller->parameters()[1].defaultBool, true);
    ASSERT_EQ(controller->layers().size(), 2u);
    const AnimatorState& walk = controller->layers()[0].states[1];
    EXPECT_EQ(walk.clip.name(), "WalkForward");
    // The full path is the layer's name, a dot and the state's name, so states of the same name in
    // different layers hash differently.
    EXPECT_EQ(walk.fullPathHash, Animator::StringToHash("Base Layer.Walk"));
    EXPECT_EQ(controller->layers()[0].states[0].clip.name(), "Idle");  // a clip takes its state's name
    EXPECT_EQ(controller->animationClips().size(), 8u);
    EXPECT_EQ(Resources::Load<RuntimeAnimatorController>("Animators/Missing"), nullptr);
}

TEST_F(ControllerTest, AMalformedFileLogsWhereAndLoadsNothing) {
    LogCapture log;
    EXPECT_EQ(Resources::Load<RuntimeAnimatorController>("Animators/Broken"), nullptr);
    // An assertion rather than an expectation, since front() below is undefined on an empty list.
    ASSERT_EQ(log.Count(LogType::Error), 1);
    const std::string& message = log.entries().front().message;
    EXPECT_NE(message.find("tests/fixtures/content/resources/Animators/Broken.controller.json"), std::string::npos) << message;
    EXPECT_NE(message.find("layers[0].states[0].transitions[0].to: no state named 'Walk'"), std::string::npos) << message;
}

TEST_F(ControllerTest, ContentMistakesAreNamedWithTheirPlace) {
    // Wraps one state in a single layer "L", so a case need spell out only the part that is wrong.
    // Parameters default to an empty list; cases about conditions pass their own.
    const auto controllerWith = [](const Json& state, const Json& parameters = Json::array()) {
        return Json{{"parameters", parameters}, {"layers", Json::array({{{"name", "L"}, {"states", Json::array({state})}}})}};
    };
    // One Float parameter. A condition that names it without a mode is read as If, which a Float
    // does not accept, and one of the cases relies on that.
    const Json speed = Json::array({{{"name", "Speed"}, {"type", "Float"}}});
    const Json clip = {{"length", 1}};
    struct Case {
        Json description;
        std::string expected;
    };
    // Each entry pairs a description holding one mistake with the text its message must contain.
    // For example, an event at time 2 in a clip of length 1 must be reported at
    // clip.events[0].time.
    const Case cases[] = {
        {Json{{"layers", Json::array()}}, "layers: a controller needs at least one layer"},
        {controllerWith({{"name", "A"}, {"clip", {{"length", 0}}}}), "layers[0].states[0].clip.length: a clip needs a length above 0"},
        {controllerWith({{"name", "A"}, {"clip", clip}, {"sped", 1}}), "layers[0].states[0]: unknown member 'sped'"},
        {controllerWith({{"name", "A"}, {"clip", {{"length", 1}, {"events", Json::array({{{"time", 2}, {"function", "F"}}})}}}}),
         "clip.events[0].time: an event lies within its clip"},
        {controllerWith({{"name", "A"}, {"clip", clip}, {"behaviours", Json::array({{{"type", "Nobody"}}})}}),
         "behaviours[0].type: no state behaviour named 'Nobody'"},
        {controllerWith({{"name", "A"}, {"clip", clip}, {"behaviours", Json::array({{{"type", "StateProbe"}, {"label", 3}}})}}),
         "behaviours[0]: label: expected a text"},
        {controllerWith({{"name", "A"}, {"clip", clip}, {"transitions", Json::array({{{"to", "A"}}})}}),
         "transitions[0]: a transition needs conditions or an exit time"},
        {controllerWith({{"name", "A"}, {"clip", clip},
                         {"transitions", Json::array({{{"to", "A"}, {"conditions", Json::array({{{"parameter", "Sped"}}})}}})}},
                        speed),
         "conditions[0].parameter: no parameter named 'Sped'"},
        {controllerWith({{"name", "A"}, {"clip", clip},
                         {"transitions", Json::array({{{"to", "A"}, {"conditions", Json::array({{{"parameter", "Speed"}}})}}})}},
                        speed),
         "conditions[0].mode: If does not apply to a Float parameter"},
        {controllerWith({{"name", "A"}, {"clip", clip}}, Json::array({{{"name", "X"}, {"type", "Int"}}, {{"name", "X"}, {"type", "Bool"}}})),
         "parameters[1]: parameter 'X' is listed twice"},
        {controllerWith({{"name", "A"}, {"clip", clip}}, Json::array({{{"name", "X"}, {"type", "Number"}}})),
         "parameters[0].type: expected one of Float, Int, Bool, Trigger"},
    };
    for (const Case& c : cases) {
        try {
            RuntimeAnimatorController::Parse(c.description, "Test", "test.controller.json");
            // Reached only when Parse accepts the bad description; without it such a case would
            // pass unnoticed.
            ADD_FAILURE() << "accepted; expected: " << c.expected;
        } catch (const ContentError& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the message begins with the source name.
            EXPECT_EQ(message.rfind("test.controller.json: ", 0), 0u) << message;
            // A substring match, so a case may leave out the leading layers[0].states[0] of the
            // place.
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
}

TEST_F(ControllerTest, AvatarsMapKnownBonesOnly) {
    auto* avatar = Resources::Load<Avatar>("Animators/Humanoid");
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->BoneName(HumanBodyBones::LeftToes), "LeftToes");
    // A known bone that the avatar does not map gives an empty name, while a bone name outside the
    // known set, such as "Tail" below, makes Parse throw.
    EXPECT_TRUE(avatar->BoneName(HumanBodyBones::Spine).empty());
    EXPECT_THROW(Avatar::Parse(Json{{"bones", {{"Tail", "Tail"}}}}, "A", "a.avatar.json"), ContentError);
}

TEST_F(ControllerTest, SceneFilesNameTheControllerAndAvatarByPathAndCopiesShareThem) {
    const Json description = {
        {"name", "Npc"},
        {"components", Json::array({{{"type", "Animator"}, {"controller", "Animators/Humanoid"}, {"avatar", "Animators/Humanoid"},
                                     {"applyRootMotion", true}, {"updateMode", 1}}})},
        {"children", Json::array({{{"name", "Hips"}, {"children", Json::array({{{"name", "Head"}}})}}})},
    };
    GameObject* original = runtime.CreateTemplate(description, "npc");
    // The checks run on the copy, so they also show that Instantiate carries the animator's
    // settings over from the template.
    GameObject* copy = Instantiate(original);
    auto* animator = copy->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->runtimeAnimatorController(), Resources::Load<RuntimeAnimatorController>("Animators/Humanoid"));
    EXPECT_TRUE(animator->applyRootMotion());
    // The description gives the mode as a number, and 1 stands for AnimatePhysics.
    EXPECT_EQ(animator->updateMode(), AnimatorUpdateMode::AnimatePhysics);
    ASSERT_NE(animator->GetBoneTransform(HumanBodyBones::Head), nullptr);
    // The bone must belong to the copy's own hierarchy; one still pointing at the template's Head
    // would pose the wrong body.
    EXPECT_TRUE(animator->GetBoneTransform(HumanBodyBones::Head)->IsChildOf(copy->transform()));

    const Json missing = {{"name", "Bad"}, {"components", Json::array({{{"type", "Animator"}, {"controller", "Animators/None"}}})}};
    // A path that leads to no controller is an error here, although Resources::Load itself returns
    // null for one.
    EXPECT_THROW(runtime.CreateTemplate(missing, "bad"), ContentError);
}

}  // namespace
}  // namespace engine::testing
