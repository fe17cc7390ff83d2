// Rendering: the screen, cameras, meshes and materials, renderers of meshes, sprites, lines,
// trails and particles, lights, fog, quality levels and screenshots.
//
// Everything here is state. Headless nothing draws; with a window the renderer reads this state
// each frame. Screen and viewport coordinates put (0, 0) at the bottom left, in pixels.
//
// Assets (meshes, materials, textures, sprites) are made by their `Create` functions and live as
// long as the runtime. `Renderer::material()` copies the shared material the first time it is
// asked, so edits stay on that renderer; edits to `sharedMaterial()` reach every user.
//
// Scene files name a `MeshFilter`'s mesh by its primitive ("mesh": "Cube") and give a
// `MeshRenderer` its material by colour ("color": [r, g, b]); renderers of one colour share one
// material.
#pragma once

#include "platform/engine.h"
#include "platform/math.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // Set by the window (or the headless runner) when the drawable size changes.
    static void SetSize(int width, int height, float dpi);
    static constexpr int kSleepNever = -1;
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
};

// ---- Assets ----

class Asset : public Object {
public:
    const std::string& name() const override { return assetName; }
    void SetName(std::string value) { assetName = std::move(value); }

protected:
    Asset() = default;
    std::string assetName;
};

class Shader {
public:
    // One of the built-in shaders, or null: "Standard", "Diffuse", "VertexLit", "Unlit/Color",
    // "Unlit/Texture", "Transparent/Diffuse", "Sprites/Default", "UI/Default", "Particles/Additive".
    static const Shader* Find(std::string_view name);
    // A number for a property name, the same for every material.
    static int PropertyToID(std::string_view name);

    const std::string& name() const { return shaderName; }
    bool isSupported() const { return true; }
    bool lit() const { return isLit; }
    bool additive() const { return isAdditive; }

    Shader(std::string name, bool lit, bool additive) : shaderName(std::move(name)), isLit(lit), isAdditive(additive) {}

private:
    std::string shaderName;
    bool isLit;
    bool isAdditive;
};

class Texture2D final : public Asset {
public:
    static Texture2D* Create(int width, int height);

    int width() const { return w; }
    int height() const { return h; }
    // Pixel (0, 0) is the bottom left.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    // The block in rows from the bottom, left to right; out-of-range blocks are refused with an error.
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    std::vector<Color> GetPixels() const { return pixels; }
    void SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);
    void SetPixels(const std::vector<Color>& colors) { SetPixels(0, 0, w, h, colors); }
    // Makes the pixel edits visible to the renderer.
    void Apply() { ++revision; }
    std::uint64_t version() const { return revision; }

private:
    Texture2D(int width, int height);
    bool InRange(int x, int y, int blockWidth, int blockHeight) const;
    int w, h;
    std::vector<Color> pixels;
    std::uint64_t revision = 1;
};

// A rectangle of a texture, in its pixels.
class Sprite final : public Asset {
public:
    static Sprite* Create(Texture2D* texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
    Texture2D* texture() const { return tex.Get(); }
    Rect rect() const { return area; }
    Vector2 pivot() const { return pivotPoint; }
    float pixelsPerUnit() const { return perUnit; }
    // In local units, around the pivot.
    Bounds bounds() const;

private:
    Sprite() = default;
    Ref<Texture2D> tex;
    Rect area;
    Vector2 pivotPoint;
    float perUnit = 100;
};

class Material final : public Asset {
public:
    // A null shader means "Standard".
    static Material* Create(const Shader* shader);
    static Material* Create(const Material& source);

    const Shader* shader() const { return shaderUsed; }
    void SetShader(const Shader* shader);

    // "_Color".
    Color color() const { return GetColor(colorId); }
    void SetColor(Color value) { SetColor(colorId, value); }
    Texture2D* mainTexture() const { return texture.Get(); }
    void SetMainTexture(Texture2D* value) { texture = value; }
    // "_MainTex"'s tiling and offset.
    Vector2 mainTextureScale() const { return textureScale; }
    void SetMainTextureScale(Vector2 value) { textureScale = value; }
    Vector2 mainTextureOffset() const { return GetTextureOffset(mainTexId); }
    void SetMainTextureOffset(Vector2 value) { SetTextureOffset(mainTexId, value); }

    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }
    bool HasProperty(int id) const;
    // An unset colour reads white, an unset float 0.
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;
    void SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
    void SetColor(int id, Color value);
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetFloat(int id, float value);
    Vector2 GetTextureOffset(std::string_view name) const { return GetTextureOffset(Shader::PropertyToID(name)); }
    Vector2 GetTextureOffset(int id) const;
    void SetTextureOffset(std::string_view name, Vector2 value) { SetTextureOffset(Shader::PropertyToID(name), value); }
    void SetTextureOffset(int id, Vector2 value);

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;

private:
    Material() = default;
    template <class V> struct Slot {
        int id;
        V value;
    };
    static const int colorId;
    static const int mainTexId;

    const Shader* shaderUsed = nullptr;
    Ref<Texture2D> texture;
    Vector2 textureScale = Vector2::one;
    std::vector<Slot<Color>> colors;
    std::vector<Slot<float>> floats;
    std::vector<Slot<Vector2>> offsets;
    std::vector<std::string> keywords;
};

class Mesh final : public Asset {
public:
    static Mesh* Create();

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;

    void Clear();
    void RecalculateBounds();
    void RecalculateNormals();
    Bounds bounds() const { return box; }
    // Call after editing the lists so the renderer uploads them again.
    void MarkModified() { ++revision; }
    std::uint64_t version() const { return revision; }

private:
    Mesh() = default;
    Bounds box;
    std::uint64_t revision = 1;
};

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// The shared mesh of a primitive shape: unit size, centred on the origin (the plane is 10 by 10
// units facing up, the quad 1 by 1 facing -Z).
Mesh* PrimitiveMesh(PrimitiveType type);

// ---- Components ----

class MeshFilter final : public Component {
public:
    Mesh* sharedMesh() const { return meshUsed.Get(); }
    void SetSharedMesh(Mesh* mesh) { meshUsed = mesh; }

    static void Describe(TypeBuilder<MeshFilter>& t);

private:
    Ref<Mesh> meshUsed;
};

class Renderer : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* material);
    std::vector<Material*> sharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& materials);
    // This renderer's own copy of its first material, made on first use.
    Material* material();
    // World-space bounds.
    virtual Bounds bounds() const = 0;

protected:
    std::vector<Ref<Material>> slots;
    bool ownsFirst = false;
};

class MeshRenderer final : public Renderer {
public:
    Bounds bounds() const override;
    Mesh* mesh() const;

    static void Describe(TypeBuilder<MeshRenderer>& t);
};

class SpriteRenderer final : public Renderer {
public:
    Ref<Sprite> sprite;
    Color color = Color::white;
    Bounds bounds() const override;
};

class LineRenderer final : public Renderer {
public:
    bool useWorldSpace = true;
    float startWidth = 1;
    float endWidth = 1;
    Color startColor = Color::white;
    Color endColor = Color::white;

    int positionCount() const { return static_cast<int>(points.size()); }
    void SetPositionCount(int count);
    // An index outside 0..positionCount-1 is refused with an error.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& positions) { points = positions; }
    // The points in world space.
    Vector3 WorldPoint(int index) const;
    Bounds bounds() const override;

    static void Describe(TypeBuilder<LineRenderer>& t);

private:
    std::vector<Vector3> points;
};

// A ribbon following its object over the last `time` seconds.
class TrailRenderer final : public Renderer {
public:
    float time = 0.5f;
    float startWidth = 0.2f;
    float endWidth = 0;
    bool emitting = true;
    void Clear() { trail.clear(); }
    struct Point {
        Vector3 position;
        float born;
    };
    const std::vector<Point>& points() const { return trail; }
    Bounds bounds() const override;
    // Adds the object's position and drops points older than `time`.
    void Advance(float now);

    static void Describe(TypeBuilder<TrailRenderer>& t);

private:
    std::vector<Point> trail;
};

// Sparks and puffs: particles from the object's position, drawn as coloured quads.
class ParticleSystem final : public Behaviour {
public:
    float startLifetime = 1;
    float startSpeed = 2;
    float startSize = 0.2f;
    Color startColor = Color::white;
    // Particles per second while playing.
    float emissionRate = 10;
    bool loop = true;
    float duration = 1;
    // Plays each time the object is enabled, so a pooled effect plays on every take.
    bool playOnAwake = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Play();
    void Stop();
    void Clear() { live.clear(); }
    void Emit(int count);
    bool isPlaying() const { return playing; }
    int particleCount() const { return static_cast<int>(live.size()); }

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age;
        float lifetime;
        float size;
        Color color;
    };
    const std::vector<Particle>& particles() const { return live; }
    void Simulate(float dt);
    // The most particles the emission keeps alive at once, within the budget: the buffer is
    // this big from the start, so that showing the effect in play allocates nothing.
    int MostAlive() const;
    Material* material = nullptr;

    static void Describe(TypeBuilder<ParticleSystem>& t);

private:
    std::vector<Particle> live;
    bool playing = false;
    float elapsed = 0;
    float owed = 0;
    std::uint32_t seed = 1;
};

enum class LightType { Directional, Point };

class Light final : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    LightType type = LightType::Directional;
    Color color = Color::white;
    float intensity = 1;
    float range = 10;
    static void Describe(TypeBuilder<Light>& t);
};

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera final : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras, lowest depth first.
    static std::vector<Camera*> allCameras();

    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;
    float depth = 0;
    int cullingMask = LayerMask::kAllLayers;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    // The viewport in 0..1 of the screen.
    Rect rect{0, 0, 1, 1};

    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // From the pixel rect unless set.
    float aspect() const;
    void SetAspect(float value) { aspectOverride = value; }
    void ResetAspect() { aspectOverride = 0; }

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Ray ScreenPointToRay(Vector3 screenPoint) const;
    Ray ViewportPointToRay(Vector3 viewportPoint) const;
    // z is the distance in front of the camera; negative behind it, with x and y mirrored.
    Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
    Vector3 WorldToViewportPoint(Vector3 worldPoint) const;
    Vector3 ViewportToScreenPoint(Vector3 viewportPoint) const;
    Vector3 ScreenToViewportPoint(Vector3 screenPoint) const;
    // z is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
    Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;
    // Left, right, bottom, top, near, far, normals inward.
    void CalculateFrustumPlanes(Plane planes[6]) const;

    static void Describe(TypeBuilder<Camera>& t);

private:
    float aspectOverride = 0;
};

// ---- Scene-wide state ----

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
public:
    static bool fog();
    static void SetFog(bool value);
    static FogMode fogMode();
    static void SetFogMode(FogMode value);
    static Color fogColor();
    static void SetFogColor(Color value);
    static float fogStartDistance();
    static void SetFogStartDistance(float value);
    static float fogEndDistance();
    static void SetFogEndDistance(float value);
    static float fogDensity();
    static void SetFogDensity(float value);
    static Color ambientLight();
    static void SetAmbientLight(Color value);
    // Its float "_Rotation" (degrees) turns the sky.
    static Material* skybox();
    static void SetSkybox(Material* value);
};

// Whole engine presets by index. 0..5 are the usual ladder; 6..9 are the game's own.
class QualitySettings {
public:
    struct Level {
        std::string name;
        // Multisampling asked of the window, 0 for none.
        int antiAliasing;
        // The most particles one system keeps alive.
        int particleBudget;
    };
    static const std::vector<Level>& levels();
    static std::vector<std::string> names();
    static int GetQualityLevel();
    // An index out of range is refused with an error.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static const Level& current();
};

class ScreenCapture {
public:
    // Written as a PNG at the end of this frame's rendering, `superSize` times the screen size.
    // Headless the image is the cleared screen.
    static void CaptureScreenshot(const std::string& path, int superSize = 1);
};

// Draws the frame; the window installs one. Absent headless.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void RenderFrame(class RenderSystem& scene) = 0;
    // The last frame's pixels, RGBA rows from the top.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
};

class RenderSystem final : public EngineSystem {
public:
    explicit RenderSystem(Runtime& runtime);
    ~RenderSystem() override;

    void AfterUpdate() override;
    void Render() override;
    // Room in every list for what the scene holds and for the copies its pools make as it wakes,
    // so that the first burst of effects in play grows no list.
    void SceneBuilt(Scene& scene) override;

    void SetBackend(RenderBackend* backend) { drawer = backend; }
    RenderBackend* backend() const { return drawer; }

    // What the renderer reads. Cameras lowest depth first.
    const std::vector<Camera*>& cameras();
    // In the order they were enabled.
    const std::vector<Camera*>& enabledCameras() const { return cameraList; }
    const std::vector<Renderer*>& renderers() const { return rendererList; }
    const std::vector<Light*>& lights() const { return lightList; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particleList; }

    struct Fog {
        bool enabled = false;
        FogMode mode = FogMode::Linear;
        Color color{0.5f, 0.5f, 0.5f, 1};
        float start = 0;
        float end = 300;
        float density = 0.01f;
    } fog;
    Color ambient{0.2f, 0.2f, 0.2f, 1};
    Ref<Material> skybox;
    int qualityLevel = 3;

    // ---- Used by the components and assets ----
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void Add(Light& light);
    void Remove(Light& light);
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    template <class A> A* Keep(A* asset) {
        assets.emplace_back(asset);
        return asset;
    }
    Material* defaultMaterial();
    // The shared "Standard" material of this colour, made on first use. One whose colour has
    // since been edited no longer stands for the old colour.
    Material* ColorMaterial(Color color);
    // The shared primitive meshes, made on first use.
    std::array<Mesh*, 6> primitives{};
    void QueueScreenshot(std::string path, int superSize);
    // Writes the queued screenshots from the backend's last frame. Headless this runs at the end
    // of Render; a window calls it once the overlay is drawn too.
    void WriteScreenshots();

private:

    Runtime& runtime;
    RenderBackend* drawer = nullptr;
    std::vector<Camera*> cameraList;
    std::vector<Camera*> byDepth;
    std::vector<Renderer*> rendererList;
    std::vector<Light*> lightList;
    std::vector<ParticleSystem*> particleList;
    std::vector<TrailRenderer*> trails;
    std::vector<std::unique_ptr<Asset>> assets;
    Material* fallbackMaterial = nullptr;
    std::map<std::array<float, 4>, Ref<Material>> colorMaterials;
    std::vector<std::pair<std::string, int>> screenshots;
};

// Content names meshes by primitive: "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad".
template <>
struct FieldCodec<Mesh*> {
    static void Read(const Json& v, Mesh*& out, ReferenceResolver*);
    static void Write(const Mesh* v, Json& out) { detail::WriteName(v, out); }
    static void Copy(Mesh*& d, Mesh* s, const CloneMap&) { d = s; }
};

// Content gives a material by its colour; the same colour is the same shared material.
template <>
struct FieldCodec<Material*> {
    static void Read(const Json& v, Material*& out, ReferenceResolver*);
    static void Write(const Material* v, Json& out);
    static void Copy(Material*& d, Material* s, const CloneMap&) { d = s; }
};

// A new object with the primitive's mesh and the default material.
GameObject* CreatePrimitive(PrimitiveType type);

// Writes RGBA rows (from the top) as a PNG; false with an error logged when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine
