// Renders a small scene in a real window (Xvfb and Mesa on CI) and checks what the pixels show.
#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/window.h"

#include "platform/ads.h"
#include "platform/android.h"

#include "sdk_test_support.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <SDL.h>

#include <filesystem>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// D-Bus and the Mesa driver, opened by the window, keep a few blocks for the life of the process.
#define IGNORE_SYSTEM_LIBRARY_LEAKS __lsan::ScopedDisabler systemLibraries
#else
#define IGNORE_SYSTEM_LIBRARY_LEAKS
#endif

namespace engine {
namespace {

// Channels run from 0 to 255 but are kept as int, so that differences can go below zero.
struct Pixel {
    int r, g, b;
};

// An image file decoded into memory. The object owns the buffer and frees it at its end, so keep
// one object per image and don't copy it. Check loaded() before reading a pixel.
class Picture {
public:
    // The 3 asks for red, green and blue whatever the file holds, which is what the three bytes a
    // pixel in At rely on. A file that can't be read leaves a null pointer.
    explicit Picture(const std::string& path) { data = stbi_load(path.c_str(), &w, &h, nullptr, 3); }
    ~Picture() { stbi_image_free(data); }
    bool loaded() const { return data != nullptr; }
    int width() const { return w; }
    int height() const { return h; }
    // (x, y) from the bottom left, as screen points are.
    Pixel At(float x, float y) const {
        // Rows are stored from the top, so y is flipped: in a picture 480 high, y 440 is row 480 -
        // 1 - 440 = 39. Clamping turns a point on or past the edge into the nearest pixel.
        const int px = std::clamp(static_cast<int>(x), 0, w - 1), py = std::clamp(h - 1 - static_cast<int>(y), 0, h - 1);
        const unsigned char* p = data + (py * w + px) * 3;
        return {p[0], p[1], p[2]};
    }

private:
    unsigned char* data = nullptr;
    int w = 0, h = 0;
};

::testing::AssertionResult Near(Pixel p, Pixel want, int tolerance) {
    // Each channel must be within the tolerance by itself; a large error in one is not evened out
    // by the others.
    if (std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance && std::abs(p.b - want.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel " << p.r << "," << p.g << "," << p.b << " is not near " << want.r << "," << want.g << "," << want.b;
}

// Every object gets a material of its own, so a test can recolour one without touching the rest.
// The default shader ignores light, which lets a test expect the very colour it passed in.
GameObject* Solid(PrimitiveType type, Vector3 at, Color color, const char* shader = "Unlit/Color") {
    GameObject* o = CreatePrimitive(type);
    o->transform()->SetPosition(at);
    Material* m = Material::Create(Shader::Find(shader));
    m->SetColor(color);
    o->GetComponent<MeshRenderer>()->SetSharedMaterial(m);
    return o;
}

// With both anchors in the parent's bottom left corner, `center` counts pixels from there, just as
// Picture::At does. What is placed at (100, 440) can be sampled at (100, 440).
RectTransform* Place(GameObject* o, Vector2 center, Vector2 size) {
    auto* r = o->AddComponent<RectTransform>();
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({0, 0});
    r->SetAnchoredPosition(center);
    r->SetSizeDelta(size);
    return r;
}

// Renders three frames and writes the last to `path`; false if the window closed.
bool Capture(Window& window, Runtime& runtime, const std::string& path) {
    for (int frame = 0; frame < 3; ++frame) {
        if (!window.BeginFrame()) return false;
        // Asked for before runtime.Frame, because the picture is taken in the course of the frame
        // that follows the request.
        if (frame == 2) ScreenCapture::CaptureScreenshot(path);
        runtime.Frame(1.0 / 60);
        window.EndFrame();
    }
    return true;
}

class RenderWindow : public testing::EngineTest {};

TEST_F(RenderWindow, ASceneRendersItsPrimitivesFogLineFadeAndCanvas) {
    // Has to come before the window opens, as it covers only blocks allocated while it is in
    // scope.
    IGNORE_SYSTEM_LIBRARY_LEAKS;
    auto window = Window::Open({"render test", 640, 480, false}, runtime);
    // A machine without a display skips the test instead of failing it.
    if (!window) GTEST_SKIP() << "no display";
    ASSERT_EQ(Screen::width(), 640);

    GameObject* camObject = GameObject::Create("Camera");
    camObject->SetTag("MainCamera");
    Camera* cam = camObject->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black;
    cam->transform()->SetPosition({0, 1, -10});
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>();
    sun->transform()->SetEulerAngles({50, 30, 0});

    RenderSettings::SetFog(true);
    // In bytes this is 0.2 * 255 = 51 and 0.8 * 255 = 204, the colour expected of the far cube
    // below.
    RenderSettings::SetFogColor({0.2f, 0.8f, 0.2f, 1});
    // The camera is at z -10, so objects at z 0 are about 10 away and keep their colours, while
    // the cube at z 90 is far past the end at 60.
    RenderSettings::SetFogStartDistance(20);
    RenderSettings::SetFogEndDistance(60);

    GameObject* lit = Solid(PrimitiveType::Cube, {-3, 1, 0}, Color::red, "Diffuse");
    GameObject* sphere = Solid(PrimitiveType::Sphere, {0, -1.5f, 0}, Color::white);
    GameObject* fogged = Solid(PrimitiveType::Cube, {20, 10, 90}, Color::white);
    // Ten times the size puts the front face 5 units before the centre, which is where it is
    // sampled.
    fogged->transform()->SetLocalScale({10, 10, 10});
    GameObject* faded = Solid(PrimitiveType::Cube, {3, 1, 0}, Color::white);
    // Safe to edit in place, since Solid made this material for this cube alone. Half of white
    // over black comes to about 128.
    faded->GetComponent<MeshRenderer>()->sharedMaterial()->SetColor({1, 1, 1, 0.5f});

    auto* line = GameObject::Create("Beam")->AddComponent<LineRenderer>();
    line->SetPositions({{-6, 3.5f, 0}, {6, 3.5f, 0}});
    line->startWidth = line->endWidth = 0.5f;
    line->startColor = line->endColor = Color::blue;

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* buttonObject = GameObject::Create("Play", canvas->transform());
    Place(buttonObject, {100, 440}, {160, 50});
    buttonObject->AddComponent<Image>()->color = Color::yellow;
    buttonObject->AddComponent<Button>();
    GameObject* label = GameObject::Create("Label", canvas->transform());
    Place(label, {540, 440}, {180, 60});
    auto* text = label->AddComponent<Text>();
    text->text = "SCORE";
    text->fontSize = 40;
    text->color = Color::white;
    text->alignment = TextAnchor::MiddleCenter;

    const auto path = (std::filesystem::temp_directory_path() / "render_window_test.png").string();
    ASSERT_TRUE(Capture(*window, runtime, path));
    Picture picture(path);
    ASSERT_TRUE(picture.loaded());
    ASSERT_EQ(picture.width(), 640);

    // Finds the pixel that shows a world point. This holds because the camera hasn't moved since
    // the capture and the picture is as large as the screen.
    const auto at = [&](Vector3 world) {
        const Vector3 s = cam->WorldToScreenPoint(world);
        return picture.At(s.x, s.y);
    };
    // Lit red: red dominates and the light adds to the ambient.
    const Pixel red = at(lit->transform()->position() + Vector3(0, 0, -1));
    // Only a lower bound, as the exact brightness depends on the light and its angle. The sampled
    // point is just in front of the cube's face and still projects onto it.
    EXPECT_GT(red.r, 80);
    EXPECT_LT(red.g, 20);
    EXPECT_LT(red.b, 20);
    EXPECT_TRUE(Near(at(sphere->transform()->position()), {255, 255, 255}, 3));
    // Beyond the fog's end only the fog colour is left.
    EXPECT_TRUE(Near(at(fogged->transform()->position() + Vector3(0, 0, -5)), {51, 204, 51}, 4));
    // Half-transparent white over black.
    EXPECT_TRUE(Near(at(faded->transform()->position() + Vector3(0, 0, -1)), {128, 128, 128}, 4));
    EXPECT_TRUE(Near(at({0, 3.5f, 0}), {0, 0, 255}, 3));
    // Above the line nothing is drawn: the background stays black, so fog doesn't colour the
    // cleared screen.
    EXPECT_TRUE(Near(at({0, 5.5f, 0}), {0, 0, 0}, 1));

    // The engine's yellow is not the pure 255, 255, 0. The point is the middle of the button's
    // image.
    EXPECT_TRUE(Near(picture.At(100, 440), {255, 235, 4}, 3));
    // The text's strokes are white on the black background somewhere in its box, and not everywhere.
    int bright = 0, total = 0;
    // The label covers x 450 to 630 and y 410 to 470; this samples its inner part at every second
    // pixel, 80 by 20 = 1600 points. More than 20 bright ones prove that something was drawn,
    // fewer than 800 that it isn't a filled box.
    for (int y = 420; y < 460; y += 2) {
        for (int x = 460; x < 620; x += 2) {
            const Pixel p = picture.At(static_cast<float>(x), static_cast<float>(y));
            bright += p.r > 200 && p.g > 200 && p.b > 200;
            ++total;
        }
    }
    EXPECT_GT(bright, 20);
    EXPECT_LT(bright, total / 2);
    std::filesystem::remove(path);
}

// Under a phone's rules the left button touches the screen as the first finger; the other
// buttons and a move without a button touch nothing.
TEST_F(RenderWindow, UnderAPhonesRulesTheMouseIsTheFirstFinger) {
    IGNORE_SYSTEM_LIBRARY_LEAKS;
    Application::SetMobilePlatform(true);
    auto window = Window::Open({"touch test", 640, 480, false}, runtime);
    if (!window) GTEST_SKIP() << "no display";
    // Runs one whole frame with one made-up mouse event. The event is queued before BeginFrame so
    // that this very frame handles it. `button` counts only for presses and releases, `held` only
    // for moves. The lambda must return void for ASSERT_TRUE to compile in it.
    auto frame = [&](Uint32 type, int x, int y, Uint8 button, Uint32 held) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = held;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
        }
        SDL_PushEvent(&e);
        ASSERT_TRUE(window->BeginFrame());
        runtime.Frame(1.0 / 60);
        window->EndFrame();
    };
    frame(SDL_MOUSEMOTION, 50, 50, 0, 0);
    EXPECT_EQ(Input::touchCount(), 0) << "hovering touches nothing";
    frame(SDL_MOUSEBUTTONDOWN, 100, 80, SDL_BUTTON_LEFT, 0);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // SDL counts y from the top and the engine from the bottom: 480 - 80 = 400.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 400));
    // The mask says that the left button is still down, which makes this a drag; the same event
    // without it was the hover above.
    frame(SDL_MOUSEMOTION, 160, 80, 0, SDL_BUTTON_LMASK);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::mousePosition(), Vector3(160, 400, 0)) << "the finger moves the pointer";
    frame(SDL_MOUSEBUTTONUP, 160, 80, SDL_BUTTON_LEFT, 0);
    // A lifted finger is still reported for the frame in which it ended, and is gone in the next.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    frame(SDL_MOUSEBUTTONDOWN, 160, 80, SDL_BUTTON_RIGHT, 0);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(1)) << "a phone has no mouse buttons";
}

class RenderServicesWindow : public testing::SdkTest {};

// The stand-ins' toasts sit above the bottom edge; a shown ad covers the whole screen.
TEST_F(RenderServicesWindow, ToastsAndTheAdPanelAreDrawnOverTheScene) {
    IGNORE_SYSTEM_LIBRARY_LEAKS;
    auto window = Window::Open({"services test", 640, 480, false}, runtime);
    if (!window) GTEST_SKIP() << "no display";
    // Needed before the ad is shown: without a window on record, the service closes an ad at once
    // and there would be no panel to draw.
    Sdk::SetWindowed(true);
    Camera* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    // White makes the dark toast and panel easy to tell from the scene.
    cam->backgroundColor = Color::white;

    Android::Current().ShowToast("Saved", ToastLength::LENGTH_LONG);
    const auto path = (std::filesystem::temp_directory_path() / "render_services_test.png").string();
    ASSERT_TRUE(Capture(*window, runtime, path));
    {
        // The inner block frees this picture before the second capture writes to the same path.
        Picture picture(path);
        ASSERT_TRUE(picture.loaded());
        // The toast's padding under its text, dark grey over the white scene.
        EXPECT_TRUE(Near(picture.At(320, 64), {64, 64, 64}, 12));
        // The middle and the corner stay white, so the toast covers only its own small box.
        EXPECT_TRUE(Near(picture.At(320, 240), {255, 255, 255}, 1));
        EXPECT_TRUE(Near(picture.At(20, 20), {255, 255, 255}, 1));
    }

    // Without a delay, Settle alone completes the load. Five seconds on screen far outlast the
    // three frames of Capture, so the panel is still up when the picture is taken.
    WriteSdkFile("ads.json", R"({"appKey": "1a2b3c4d", "loadDelay": 0, "noVideo": true, "showSeconds": 5})");
    Ads& ads = Ads::Current();
    ads.Init("1a2b3c4d", {AdUnit::Interstitial});
    Settle();
    ads.LoadInterstitial();
    Settle();
    ASSERT_TRUE(ads.IsInterstitialReady());
    ads.ShowInterstitial("fa_end_game");
    ASSERT_NE(Sdk::adPanel(), nullptr);
    ASSERT_TRUE(Capture(*window, runtime, path));
    Picture picture(path);
    ASSERT_TRUE(picture.loaded());
    // Nearly opaque dark blue-grey over the white scene, corner to corner.
    EXPECT_TRUE(Near(picture.At(20, 20), {26, 26, 32}, 4));
    EXPECT_TRUE(Near(picture.At(620, 460), {26, 26, 32}, 4));
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace engine
