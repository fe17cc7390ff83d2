// The render state of a runtime, the scene-wide settings, the screen and screenshots.
#include "platform/render.h"

#include <algorithm>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

namespace {

RenderSystem& Store() { return Runtime::Current().System<RenderSystem>(); }

struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 96;
    int sleepTimeout = Screen::kSleepNever;
};

// One state for the whole process: unlike the RenderSystem, the screen is shared between runtimes.
ScreenState& TheScreen() {
    static ScreenState state;
    return state;
}

template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
    // Keeps the order of the remaining entries, which Camera::main needs for its enabling order.
    // Removing an item that is not listed does nothing.
    std::erase(list, item);
}

}  // namespace

// ---- Screen ----

int Screen::width() { return TheScreen().width; }
int Screen::height() { return TheScreen().height; }
float Screen::dpi() { return TheScreen().dpi; }
// Width and height are kept at 1 or more, so code that sizes images or divides by them does not
// meet zero.
void Screen::SetSize(int width, int height, float dpi) {
    TheScreen().width = std::max(1, width);
    TheScreen().height = std::max(1, height);
    TheScreen().dpi = dpi;
}
int Screen::sleepTimeout() { return TheScreen().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { TheScreen().sleepTimeout = value; }

// ---- RenderSystem ----

RenderSystem::RenderSystem(Runtime& runtime) : runtime(runtime) {}

RenderSystem::~RenderSystem() = default;

// Sorts a copy, so cameraList stays in enabling order. The stable sort keeps cameras of equal
// depth in that order too: depths 1, 0, 0 come out as second, third, first. The returned reference
// is to byDepth, which the next call rewrites, so a caller that keeps the list needs its own copy.
const std::vector<Camera*>& RenderSystem::cameras() {
    byDepth = cameraList;
    std::stable_sort(byDepth.begin(), byDepth.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return byDepth;
}

void RenderSystem::SceneBuilt(Scene& scene) {
    constexpr std::size_t kCopiesRoom = 64;
    std::vector<Renderer*> renderers;
    std::vector<ParticleSystem*> particles;
    std::vector<Light*> lights;
    for (GameObject* root : scene.GetRootGameObjects()) {
        root->GetComponentsInChildren(renderers, true);
        root->GetComponentsInChildren(particles, true);
        root->GetComponentsInChildren(lights, true);
    }
    // Makes room ahead of time so that components enabled later seldom reallocate the lists. With
    // 10 renderers listed and 20 found, it reserves 10 + 20 + 64 = 94. Nothing is added here; the
    // entries come from each component's OnEnable.
    rendererList.reserve(rendererList.size() + renderers.size() + kCopiesRoom);
    particleList.reserve(particleList.size() + particles.size() + kCopiesRoom);
    lightList.reserve(lightList.size() + lights.size() + kCopiesRoom);
}

void RenderSystem::Add(Camera& camera) { cameraList.push_back(&camera); }
void RenderSystem::Remove(Camera& camera) { RemoveFrom(cameraList, &camera); }
void RenderSystem::Add(Renderer& renderer) {
    rendererList.push_back(&renderer);
    // Trails are listed twice: with the other renderers, and on their own so that AfterUpdate can
    // advance them without casting every renderer. Remove has to clear both lists, or a dead
    // pointer would stay behind.
    if (auto* trail = dynamic_cast<TrailRenderer*>(&renderer)) trails.push_back(trail);
}
void RenderSystem::Remove(Renderer& renderer) {
    RemoveFrom(rendererList, &renderer);
    if (auto* trail = dynamic_cast<TrailRenderer*>(&renderer)) RemoveFrom(trails, trail);
}
void RenderSystem::Add(Light& light) { lightList.push_back(&light); }
void RenderSystem::Remove(Light& light) { RemoveFrom(lightList, &light); }
void RenderSystem::Add(ParticleSystem& system) { particleList.push_back(&system); }
void RenderSystem::Remove(ParticleSystem& system) { RemoveFrom(particleList, &system); }

// Made on first use and kept for the runtime. Renderer::material copies it before giving it out,
// so one renderer's changes do not spread to others that fall back to it.
Material* RenderSystem::defaultMaterial() {
    if (!fallbackMaterial) {
        fallbackMaterial = Material::Create(Shader::Find("Standard"));
        fallbackMaterial->SetName("Default-Material");
    }
    return fallbackMaterial;
}

Material* RenderSystem::ColorMaterial(Color color) {
    const auto key = [](Color c) { return std::array<float, 4>{c.r, c.g, c.b, c.a}; };
    Ref<Material>& slot = colorMaterials[key(color)];
    // A new key starts with an empty slot. The colour is compared again because someone holding
    // the cached material may have changed it; a fresh one then takes the slot, and the changed
    // material keeps its new colour.
    if (!slot || key(slot->color()) != key(color)) {
        slot = Material::Create(Shader::Find("Standard"));
        slot->SetColor(color);
    }
    return slot.Get();
}

// Effects move in game time, after the frame's Updates have placed their objects.
void RenderSystem::AfterUpdate() {
    const float dt = Time::deltaTime();
    // Particles take the frame's step, while trails take the absolute time, because each trail
    // point stores when it was born.
    for (ParticleSystem* p : particleList) p->Simulate(dt);
    const float now = Time::time();
    for (TrailRenderer* t : trails) t->Advance(now);
}

void RenderSystem::Render() {
    // Without a drawer nothing is drawn, but queued screenshots are still written.
    if (drawer) drawer->RenderFrame(*this);
    else WriteScreenshots();
}

// The file is written later, by WriteScreenshots. A superSize below 1 becomes 1, since the
// enlargement divides by it.
void RenderSystem::QueueScreenshot(std::string path, int superSize) { screenshots.emplace_back(std::move(path), std::max(1, superSize)); }

void RenderSystem::WriteScreenshots() {
    // Leaves before ReadPixels, so frames without a request do not pay for a readback. One
    // readback then serves the whole queue.
    if (screenshots.empty()) return;
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    // The fallback also covers a drawer whose ReadPixels fails, so a request still gives an image
    // of the screen's size.
    if (!drawer || !drawer->ReadPixels(rgba, width, height)) {
        // Headless: the screen as the main camera would clear it.
        width = Screen::width();
        height = Screen::height();
        const Camera* main = Camera::main();
        const Color c = main && main->clearFlags == CameraClearFlags::SolidColor ? main->backgroundColor : Color::black;
        // The cast truncates: a channel of 0.5 becomes 127. Alpha is written as opaque whatever
        // the camera's colour says.
        const std::uint8_t px[4] = {static_cast<std::uint8_t>(Mathf::Clamp01(c.r) * 255), static_cast<std::uint8_t>(Mathf::Clamp01(c.g) * 255),
                                    static_cast<std::uint8_t>(Mathf::Clamp01(c.b) * 255), 255};
        rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = px[i % 4];
    }
    for (const auto& [path, superSize] : screenshots) {
        if (superSize == 1) {
            WritePng(path, width, height, rgba);
            continue;
        }
        // Nearest-pixel enlargement: the frame is not rendered again.
        const int w = width * superSize, h = height * superSize;
        std::vector<std::uint8_t> big(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Integer division maps each block of superSize x superSize pixels to one source
                // pixel. At superSize 2 and width 1280, target (3, 5) reads source (1, 2), at byte
                // (2 * 1280 + 1) * 4 = 10244.
                const std::size_t from = (static_cast<std::size_t>(y / superSize) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x / superSize)) * 4;
                std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(from), 4, big.begin() + (static_cast<std::ptrdiff_t>(y) * w + x) * 4);
            }
        }
        WritePng(path, w, h, big);
    }
    // Emptied even when a write failed: WritePng logs the failure and the request is not tried
    // again.
    screenshots.clear();
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // The size is checked before the call because the writer reads width * height * 4 bytes from
    // the bare pointer and cannot tell when the buffer is shorter.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 ||
        !stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Debug::LogError("Screenshot " + path + " could not be written");
        return false;
    }
    return true;
}

void ScreenCapture::CaptureScreenshot(const std::string& path, int superSize) { Store().QueueScreenshot(path, superSize); }

// ---- RenderSettings ----

bool RenderSettings::fog() { return Store().fog.enabled; }
// Fog, ambient light and skybox live in the current runtime's RenderSystem, so a second runtime
// has its own.
void RenderSettings::SetFog(bool value) { Store().fog.enabled = value; }
FogMode RenderSettings::fogMode() { return Store().fog.mode; }
void RenderSettings::SetFogMode(FogMode value) { Store().fog.mode = value; }
Color RenderSettings::fogColor() { return Store().fog.color; }
void RenderSettings::SetFogColor(Color value) { Store().fog.color = value; }
float RenderSettings::fogStartDistance() { return Store().fog.start; }
void RenderSettings::SetFogStartDistance(float value) { Store().fog.start = value; }
float RenderSettings::fogEndDistance() { return Store().fog.end; }
void RenderSettings::SetFogEndDistance(float value) { Store().fog.end = value; }
float RenderSettings::fogDensity() { return Store().fog.density; }
void RenderSettings::SetFogDensity(float value) { Store().fog.density = value; }
Color RenderSettings::ambientLight() { return Store().ambient; }
void RenderSettings::SetAmbientLight(Color value) { Store().ambient = value; }
Material* RenderSettings::skybox() { return Store().skybox.Get(); }
void RenderSettings::SetSkybox(Material* value) { Store().skybox = value; }

// ---- QualitySettings ----

const std::vector<QualitySettings::Level>& QualitySettings::levels() {
    // A level's number is its position here: 3 is "Good", 9 is "Ultra". Inserting a row in the
    // middle would change the meaning of the numbers after it.
    static const std::vector<Level> table = {
        {"Fastest", 0, 50},  {"Fast", 0, 100},   {"Simple", 0, 200},  {"Good", 2, 500},    {"Beautiful", 4, 1000},
        {"Fantastic", 4, 2000}, {"Low", 0, 100}, {"Medium", 0, 300},  {"High", 2, 1000},   {"Ultra", 4, 2000},
    };
    return table;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const auto& l : levels()) out.push_back(l.name);
    return out;
}

int QualitySettings::GetQualityLevel() { return Store().qualityLevel; }

// A bad index is logged and the old level stays. The second parameter is accepted but has no
// effect.
void QualitySettings::SetQualityLevel(int index, bool) {
    if (index < 0 || index >= static_cast<int>(levels().size())) {
        Debug::LogError("Quality level " + std::to_string(index) + " does not exist");
        return;
    }
    Store().qualityLevel = index;
}

// Indexes without a check and relies on SetQualityLevel refusing bad numbers; any other code that
// writes qualityLevel has to keep it in range.
const QualitySettings::Level& QualitySettings::current() {
    return levels()[static_cast<std::size_t>(GetQualityLevel())];
}

}  // namespace engine
