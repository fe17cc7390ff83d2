// The static fronts of the engine, each acting on the running Runtime.
#include "platform/engine/application.h"
#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/runtime.h"
#include "platform/engine/time.h"
#include "platform/files.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {
namespace {

// Looked up at each call, so the functions below follow whichever Runtime is current.
Runtime::Clock& TheClock() { return Runtime::Current().clock(); }

}  // namespace

// ---- Time ----

float Time::time() { return static_cast<float>(TheClock().time); }
// Inside a fixed step this is the step's length, so the same movement code works in both places:
// with a step of 0.02 and a frame of 0.016 it gives 0.02 there and 0.016 elsewhere.
float Time::deltaTime() {
    const auto& c = TheClock();
    return c.inFixedStep ? c.fixedDeltaTime : static_cast<float>(c.deltaTime);
}
float Time::fixedTime() { return static_cast<float>(TheClock().fixedTime); }
float Time::fixedDeltaTime() { return TheClock().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float value) {
    // Zero and negative steps are logged and dropped, and the old step stays in force.
    if (value <= 0) {
        Debug::LogError("Time.fixedDeltaTime must be positive.");
        return;
    }
    TheClock().fixedDeltaTime = value;
}
float Time::unscaledTime() { return static_cast<float>(TheClock().unscaledTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(TheClock().unscaledDeltaTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(TheClock().realtime); }
// Subtracted as double and only then narrowed, so a short time stays exact late in a long run.
float Time::timeSinceLevelLoad() { return static_cast<float>(TheClock().time - TheClock().levelLoadTime); }
float Time::timeScale() { return TheClock().timeScale; }
void Time::SetTimeScale(float value) {
    // The negated test refuses NaN as well as negative values; 0 is allowed.
    if (!(value >= 0)) {
        Debug::LogError("Time.timeScale is out of range: it must be 0 or more.");
        return;
    }
    TheClock().timeScale = value;
}
int Time::frameCount() { return TheClock().frameCount; }
float Time::maximumDeltaTime() { return TheClock().maximumDeltaTime; }
// Never below the fixed step at the time of the call: asking for 0.01 with a step of 0.02 sets
// 0.02. The change is made without a message.
void Time::SetMaximumDeltaTime(float value) { TheClock().maximumDeltaTime = std::max(value, TheClock().fixedDeltaTime); }
bool Time::inFixedTimeStep() { return TheClock().inFixedStep; }

// ---- Application ----

bool Application::isPlaying() {
    // Can be asked with no Runtime at all, which counts as not playing.
    Runtime* runtime = Runtime::TryCurrent();
    return runtime && runtime->app().playing;
}
bool Application::isMobilePlatform() { return Runtime::Current().app().mobile; }
// Follows the flag set by SetMobilePlatform, not the machine the program runs on.
RuntimePlatform Application::platform() { return isMobilePlatform() ? RuntimePlatform::Android : RuntimePlatform::LinuxPlayer; }
void Application::SetMobilePlatform(bool mobile) { Runtime::Current().app().mobile = mobile; }
// Creates the folder if needed, and throws when none can be chosen or made.
std::string Application::persistentDataPath() { return DataFolders::persistentDataPath(); }
// The same folder as persistentDataPath, so files written through one are found through the other.
std::string Application::dataPath() { return DataFolders::persistentDataPath(); }
std::string Application::identifier() { return "com.herocity.game"; }
std::string Application::productName() { return "Hero City"; }
std::string Application::version() { return "1.3.0"; }
int Application::targetFrameRate() { return Runtime::Current().app().targetFrameRate; }
void Application::SetTargetFrameRate(int value) { Runtime::Current().app().targetFrameRate = value; }
// Only raises a flag; the code after the call still runs.
void Application::Quit() { Runtime::Current().app().quitRequested = true; }
bool Application::quitRequested() { return Runtime::Current().app().quitRequested; }
// Writes the address to the log and opens nothing.
void Application::OpenURL(std::string_view url) { Debug::Log("OpenURL: " + std::string(url)); }
void Application::Sleep(int milliseconds) {
    // Blocks the calling thread; zero or a negative time returns at once.
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// ---- Layers and tags ----

int LayerMask::NameToLayer(std::string_view name) {
    const auto& layers = Runtime::Current().layerNames();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // Slots without a name are passed over, so an empty name gives -1 and not the first free
        // slot.
        if (!layers[i].empty() && layers[i] == name) return static_cast<int>(i);
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    // A mask has one bit for each of 32 layers; a number outside 0 to 31 gives an empty string.
    if (layer < 0 || layer >= 32) return {};
    return Runtime::Current().layerNames()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // Layers 3 and 5 give 8 | 32 = 40. An unknown name adds no bit and no message, since
        // shifting by its -1 would be undefined.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

int Tags::IndexOf(std::string_view tag) {
    const auto& tags = Runtime::Current().tagNames();
    auto it = std::find(tags.begin(), tags.end(), tag);
    return it == tags.end() ? -1 : static_cast<int>(it - tags.begin());
}

// An index out of range throws; the -1 that IndexOf gives for an unknown tag turns into a huge
// unsigned number and throws too.
const std::string& Tags::Name(int index) { return Runtime::Current().tagNames().at(static_cast<std::size_t>(index)); }

// ---- Scenes and objects ----

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) { Runtime::Current().LoadScene(name, mode); }
AsyncOperation* SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    return Runtime::Current().LoadSceneAsync(name, mode);
}
Scene& SceneManager::GetActiveScene() { return Runtime::Current().activeScene(); }
Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() { return Runtime::Current().sceneLoaded(); }
Event<Scene&>& SceneManager::sceneUnloaded() { return Runtime::Current().sceneUnloaded(); }
void DontDestroyOnLoad(GameObject* root) { Runtime::Current().DontDestroyOnLoad(root); }

// The asset type picks the loader at compile time: a TextAsset goes to LoadText, a GameObject to
// LoadTemplate.
template <> TextAsset* Resources::Load<TextAsset>(std::string_view path) { return Runtime::Current().LoadText(path); }
template <> GameObject* Resources::Load<GameObject>(std::string_view path) { return Runtime::Current().LoadTemplate(path); }

GameObject* Instantiate(const GameObject* original) { return Instantiate(original, nullptr, false); }

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    // The Runtime takes a reference, so null has to be caught here. It is logged and null is
    // returned, which the caller must be ready for.
    if (!original) {
        Debug::LogError("The Object you want to instantiate is null.");
        return nullptr;
    }
    return Runtime::Current().Instantiate(*original, parent, worldPositionStays);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    if (!original) {
        Debug::LogError("The Object you want to instantiate is null.");
        return nullptr;
    }
    return Runtime::Current().InstantiateAt(*original, position, rotation, parent);
}

// Unlike in Instantiate, null is not tested here but passed on to the Runtime.
void Destroy(Object* object, float delay) { Runtime::Current().Destroy(object, delay); }
void DestroyImmediate(Object* object) { Runtime::Current().DestroyImmediate(object); }

}  // namespace engine
