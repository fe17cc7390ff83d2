/*
 * Runs a scene load and its waiting screen as two coroutines started by LoadScene. Load publishes
 * the progress and Spin turns the angle, while OnGUI draws both from the shared fields. All three
 * depend on loadingFlag, which Load clears at the end to stop the spinner and the drawing.
 */
#include "core/async_scene_loader.h"

#include "platform/gui.h"

using namespace engine;

namespace {

Texture2D* PlainTexture(Color color) {
    Texture2D* texture = Texture2D::Create(1, 1);
    texture->SetPixel(0, 0, color);
    texture->Apply();
    return texture;
}

// A texture holding the pixels of the sprite's rectangle of its atlas.
Texture2D* CutOut(const Sprite& sprite) {
    // The sprite's rectangle is in atlas pixels; fractions are cut off because pixels are read in
    // whole numbers.
    const Rect area = sprite.rect();
    const int x = static_cast<int>(area.x), y = static_cast<int>(area.y);
    const int width = static_cast<int>(area.width), height = static_cast<int>(area.height);
    Texture2D* texture = Texture2D::Create(width, height);
    texture->SetPixels(sprite.texture()->GetPixels(x, y, width, height));
    texture->Apply();
    return texture;
}

}  // namespace

void AsyncSceneLoader::Awake() {
    if (!back) back = PlainTexture({0.15f, 0.15f, 0.15f, 0.8f});
    if (!bar) bar = PlainTexture(Color::white);
    if (!spinner) spinner = PlainTexture(Color::white);
}

void AsyncSceneLoader::SetTexturesFromAtlas() {
    // A sprite that is unset or has no texture leaves the image drawn so far in place.
    if (Spinner && Spinner->texture()) spinner = CutOut(*Spinner);
    if (Back && Back->texture()) back = CutOut(*Back);
    if (Bar && Bar->texture()) bar = CutOut(*Bar);
}

void AsyncSceneLoader::LoadScene(const std::string& scene) {
    // Set before the coroutines start, since Spin leaves its loop as soon as it finds the flag
    // false.
    loadingFlag = true;
    StartCoroutine(Spin());
    StartCoroutine(Load(scene));
}

Routine AsyncSceneLoader::Spin() {
    co_await WaitForSecondsRealtime(0.5f);
    while (loadingFlag) {
        // Five degrees every 0.1 seconds is about 50 degrees a second, so a full turn takes some
        // 7.2 seconds.
        angleValue -= 5;
        co_await WaitForSecondsRealtime(0.1f);
    }
}

// The name is taken by value because the coroutine reads it after its first wait, when a reference
// to the caller's string could be dangling.
Routine AsyncSceneLoader::Load(std::string scene) {
    co_await WaitForSecondsRealtime(0.5f);
    AsyncOperation* operation = SceneManager::LoadSceneAsync(scene);
    // An unknown scene was reported by the scene loader; there is nothing to wait for.
    while (operation && !operation->isDone()) {
        progressValue = operation->progress();
        co_await NextFrame();
    }
    loadingFlag = false;
}

void AsyncSceneLoader::OnGUI() {
    if (!loadingFlag) return;
    const int w = Screen::width();
    const int h = Screen::height();
    const float width = static_cast<float>(w), height = static_cast<float>(h);
    GUI::DrawTexture({0.1f * width, 0.8f * height, 0.8f * width, 0.05f * height}, back.Get());
    // Drawn over the background from the same left edge: on a screen 1000 wide, progress 0.5 gives
    // a bar 400 wide out of 800.
    GUI::DrawTexture({0.1f * width, 0.8f * height, progressValue * 0.8f * width, 0.05f * height}, bar.Get());

    const float size = static_cast<float>(w / 10);
    // Centres the square: for a width of 1280 the size is 128 and the left edge 640 - 64 = 576,
    // putting the middle at 640.
    const Rect place{static_cast<float>(w / 2 - w / 20), 0.5f * height, size, size};
    const Matrix4x4 unturned = GUI::matrix();
    GUIUtility::RotateAroundPivot(angleValue, {place.x + size / 2, place.y + size / 2});
    GUI::DrawTexture(place, spinner.Get());
    // The rotation applies to everything drawn after it, so the earlier matrix is put back.
    GUI::SetMatrix(unturned);
}

void AsyncSceneLoader::Describe(TypeBuilder<AsyncSceneLoader>& t) {
    t.Method("LoadScene", &AsyncSceneLoader::LoadScene);
    t.Method("SetTexturesFromAtlas", &AsyncSceneLoader::SetTexturesFromAtlas);
}

ENGINE_TYPE(AsyncSceneLoader, engine::Behaviour)
