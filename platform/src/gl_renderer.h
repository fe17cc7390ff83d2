// Draws the render state with OpenGL 3.3 core: meshes lit by the first directional light with
// ambient and linear fog, transparent materials blended back to front, camera-facing ribbons
// for lines and trails, particles and sprites as quads. UI widgets go to an ImGui draw list.
#pragma once

#include "platform/render.h"
#include "platform/sdk.h"
#include "platform/gui.h"
#include "platform/ui.h"

#include <GL/gl.h>

#include <unordered_map>

struct ImDrawList;

namespace engine {

class GlRenderer final : public RenderBackend {
public:
    GlRenderer();
    ~GlRenderer() override;

    void RenderFrame(RenderSystem& scene) override;
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

    // The UI widgets' draws onto `list` (top-left origin, like ImGui).
    void DrawUi(ImDrawList& list, const UiDrawList& draws);
    // The overlay's record onto `list`.
    void DrawGui(ImDrawList& list, const std::vector<GuiDrawCall>& calls);
    // The outside services' stand-ins on screen: the full-screen ad panel with its countdown (`now`
    // is the frame loop's real time), and the toasts stacked above the bottom edge, newest lowest.
    void DrawServices(ImDrawList& list, const SdkAdPanel* panel, const std::vector<SdkToast>& toasts, double now);
    // A GL texture for the texture's current pixels.
    GLuint TextureFor(const Texture2D& texture);

private:
    struct Vertex {
        float x, y, z, nx, ny, nz, u, v, r, g, b, a;
    };
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;
        std::uint64_t version = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        std::uint64_t version = 0;
    };
    struct Draw {
        const Renderer* renderer;
        float distance;
    };

    void RenderCamera(RenderSystem& scene, Camera& camera);
    void DrawRenderer(const Renderer& renderer, const Matrix4x4& viewProjection, const Vector3& eye);
    void DrawMesh(const MeshRenderer& renderer, const Matrix4x4& viewProjection);
    void DrawStream(GLenum mode, const Matrix4x4& viewProjection);
    void Ribbon(const std::vector<Vector3>& points, float startWidth, float endWidth, Color start, Color end, const Vector3& eye);
    void Billboard(Vector3 center, float size, Color color, const Vector3& eye, const Vector3& up, Rect uv = {0, 0, 1, 1});
    void UseMaterial(const Material* material, Color tint, bool lit);
    GpuMesh& Upload(const Mesh& mesh);

    GLuint program = 0;
    GLint uMvp = -1, uModel = -1, uColor = -1, uLit = -1, uLightDir = -1, uLightColor = -1, uAmbient = -1;
    GLint uFog = -1, uFogColor = -1, uFogRange = -1, uEye = -1, uTextured = -1, uUvScale = -1, uUvOffset = -1;
    GLuint streamVao = 0, streamVbo = 0;
    std::vector<Vertex> stream;
    std::vector<Draw> opaque, transparent;
    std::unordered_map<int, GpuMesh> meshes;
    std::unordered_map<int, GpuTexture> textures;
    Plane frustum[6];
    int frameWidth = 0, frameHeight = 0;
};

}  // namespace engine
