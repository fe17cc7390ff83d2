/*
 * Draws the scene with a single OpenGL shader program and adds the UI, GUI and service overlays to
 * ImGui draw lists. RenderFrame sets the uniforms shared by the frame, then RenderCamera culls,
 * sorts and draws for each active camera. Meshes and textures are cached on the GPU by instance ID
 * and uploaded again when their version changes. Lines, trails, sprites and particles instead
 * append world-space vertices to the shared stream, which DrawStream sends and empties. All GL
 * work needs a current context, and the define must precede the GL headers for them to declare the
 * newer functions.
 */
#define GL_GLEXT_PROTOTYPES
#include "platform/src/gl_renderer.h"

#include <GL/glext.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The attribute locations must match the order in SetupVertexLayout. The world position is passed
// on for the fog distance, and normals take only the 3x3 part of the model matrix so that
// translation doesn't affect them.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMvp;
uniform mat4 uModel;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = (uModel * vec4(aPos, 1.0)).xyz;
    vNormal = mat3(uModel) * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// Material, vertex and texture colours multiply, then light and fog change rgb but leave alpha
// alone. uLightDir is the way the light travels, hence the minus sign. The fog factor is 1 at the
// start distance and 0 at the end: with a range of 10 to 50, a point 30 away gets (50 - 30) / 40 =
// 0.5, half its own colour and half fog. The 0.001 floor avoids dividing by zero when start and
// end are equal.
const char* kFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uEye;
uniform int uTextured;
uniform sampler2D uTex;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec4 outColor;
void main() {
    vec4 c = uColor * vColor;
    if (uTextured == 1) c *= texture(uTex, vUv * uUvScale + uUvOffset);
    if (uLit == 1) {
        float d = max(dot(normalize(vNormal), -uLightDir), 0.0);
        c.rgb *= uAmbient + uLightColor * d;
    }
    if (uFog == 1) {
        float f = clamp((uFogRange.y - length(vWorld - uEye)) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        c.rgb = mix(uFogColor, c.rgb, f);
    }
    outColor = c;
}
)";

// A failed compile is logged, not thrown, and the shader's handle is still returned. The caller
// owns the handle.
GLuint Compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Debug::LogError(std::string("Shader compile failed: ") + log);
    }
    return s;
}

// Describes the 12 floats of a Vertex: position, normal, uv and colour start at floats 0, 3, 6 and
// 8, which is bytes 0, 12, 24 and 32 of a 48-byte stride. The settings go into the bound vertex
// array and refer to the bound GL_ARRAY_BUFFER, so both must be bound first. A change to Vertex
// has to be matched here and in the vertex shader.
void SetupVertexLayout() {
    constexpr GLsizei stride = 12 * sizeof(float);
    const GLint sizes[] = {3, 3, 2, 4};
    std::size_t offset = 0;
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[i]);
    }
}

// Decides which pass a renderer is drawn in. No material counts as opaque; one with a solid colour
// still blends if its shader is additive or its name starts with "Transparent".
bool Transparent(const Material* m) {
    return m && (m->color().a < 0.999f || m->shader()->name().starts_with("Transparent") || m->shader()->additive());
}

// Clamping comes before the cast because the macro packs the channels by shifting, and a value
// above 255 would spill into its neighbour. Fractions are cut off: 0.5 gives 127.
ImU32 ToImColor(Color c) {
    return IM_COL32(static_cast<int>(Mathf::Clamp01(c.r) * 255), static_cast<int>(Mathf::Clamp01(c.g) * 255),
                    static_cast<int>(Mathf::Clamp01(c.b) * 255), static_cast<int>(Mathf::Clamp01(c.a) * 255));
}

}  // namespace

GlRenderer::GlRenderer() {
    program = glCreateProgram();
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader), fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them here and frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    // uTex isn't looked up: a sampler uniform starts at 0, which is the texture unit the drawing
    // code binds to. A name the linker dropped gives -1, and GL ignores writes to that location.
    const auto at = [this](const char* name) { return glGetUniformLocation(program, name); };
    uMvp = at("uMvp"), uModel = at("uModel"), uColor = at("uColor"), uLit = at("uLit"), uLightDir = at("uLightDir");
    uLightColor = at("uLightColor"), uAmbient = at("uAmbient"), uFog = at("uFog"), uFogColor = at("uFogColor");
    uFogRange = at("uFogRange"), uEye = at("uEye"), uTextured = at("uTextured"), uUvScale = at("uUvScale"), uUvOffset = at("uUvOffset");

    glGenVertexArrays(1, &streamVao);
    glGenBuffers(1, &streamVbo);
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    // The vertex array remembers which buffer its attributes read, so DrawStream can refill
    // streamVbo without describing the layout again.
    SetupVertexLayout();
    glBindVertexArray(0);
    stream.reserve(4096);
}

// Must run while the GL context is still current, since every handle is released through it.
GlRenderer::~GlRenderer() {
    for (auto& [id, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
    glDeleteVertexArrays(1, &streamVao);
    glDeleteBuffers(1, &streamVbo);
    glDeleteProgram(program);
}

// Returns the GPU copy of a mesh, rebuilding it only when the mesh's version differs from the one
// last uploaded. The GL names are made once and kept, so later uploads replace just the buffer
// contents.
GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
    GpuMesh& gpu = meshes[mesh.GetInstanceID()];
    if (gpu.version == mesh.version()) return gpu;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    std::vector<Vertex> vertices(mesh.vertices.size());
    // Normals and uvs may be shorter than the vertex list; the gaps are filled with an up normal
    // and a zero uv. Vertex colour is white so that it leaves the material's colour unchanged.
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 p = mesh.vertices[i];
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up;
        const Vector2 t = i < mesh.uv.size() ? mesh.uv[i] : Vector2::zero;
        vertices[i] = {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, 1, 1, 1, 1};
    }
    // Indices past the vertex list would read outside the buffer: drop those triangles.
    std::vector<GLuint> indices;
    indices.reserve(mesh.triangles.size());
    // Adding to i rather than subtracting from the unsigned size keeps an empty list from wrapping
    // round. One or two indices left over at the end are ignored. With 4 vertices, the triangle 1,
    // 2, 4 is dropped, as the highest valid index is 3.
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const bool valid = std::all_of(mesh.triangles.begin() + static_cast<std::ptrdiff_t>(i), mesh.triangles.begin() + static_cast<std::ptrdiff_t>(i + 3),
                                       [&](int v) { return v >= 0 && static_cast<std::size_t>(v) < vertices.size(); });
        if (valid) indices.insert(indices.end(), mesh.triangles.begin() + static_cast<std::ptrdiff_t>(i), mesh.triangles.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    // The vertex array must be bound before the index buffer, because that binding is stored in
    // it. DrawMesh relies on this and binds only the vertex array.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(), GL_STATIC_DRAW);
    SetupVertexLayout();
    glBindVertexArray(0);
    // The count covers the indices that were kept, which can be fewer than the mesh lists.
    gpu.count = static_cast<GLsizei>(indices.size());
    gpu.version = mesh.version();
    return gpu;
}

// Works like Upload, with version deciding whether the pixels are sent again. On a cache hit the
// texture isn't bound, so callers that draw with it directly bind the returned name themselves.
GLuint GlRenderer::TextureFor(const Texture2D& texture) {
    GpuTexture& gpu = textures[texture.GetInstanceID()];
    if (gpu.version == texture.version()) return gpu.id;
    if (!gpu.id) glGenTextures(1, &gpu.id);
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(texture.width() * texture.height() * 4));
    for (const Color& c : texture.GetPixels()) {
        // Each channel is clamped before it is scaled, since a float outside the byte's range has
        // no defined conversion.
        for (float v : {c.r, c.g, c.b, c.a}) rgba.push_back(static_cast<std::uint8_t>(Mathf::Clamp01(v) * 255));
    }
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Only level 0 is uploaded, while GL's default minifying filter expects mipmaps and would
    // treat the texture as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gpu.version = texture.version();
    return gpu.id;
}

// Draws one whole frame. The size is stored because ReadPixels later reads back that same area.
void GlRenderer::RenderFrame(RenderSystem& scene) {
    frameWidth = Screen::width();
    frameHeight = Screen::height();
    glViewport(0, 0, frameWidth, frameHeight);
    // glClear obeys the scissor rectangle, so the test must be off for the clear to reach the
    // whole window, including parts no camera covers.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // glUniform calls write to the program in use, so it has to be active before any of the
    // settings below.
    glUseProgram(program);
    // Clockwise triangles face the viewer in the engine's left-handed world; the view matrix's
    // flip of z keeps that true in clip space.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    // The first active directional light in the list is the only one that lights the scene; other
    // lights are passed over.
    const Light* sun = nullptr;
    for (const Light* l : scene.lights()) {
        if (l->type == LightType::Directional && l->isActiveAndEnabled()) {
            sun = l;
            break;
        }
    }
    // Without a sun the light colour is black, which leaves just the ambient term. The downward
    // direction then only keeps the uniform a valid vector.
    const Vector3 dir = sun ? sun->transform()->forward() : Vector3::down;
    const Color light = sun ? Color(sun->color.r * sun->intensity, sun->color.g * sun->intensity, sun->color.b * sun->intensity) : Color::black;
    glUniform3f(uLightDir, dir.x, dir.y, dir.z);
    glUniform3f(uLightColor, light.r, light.g, light.b);
    glUniform3f(uAmbient, scene.ambient.r, scene.ambient.g, scene.ambient.b);
    glUniform1i(uFog, scene.fog.enabled ? 1 : 0);
    glUniform3f(uFogColor, scene.fog.color.r, scene.fog.color.g, scene.fog.color.b);
    glUniform2f(uFogRange, scene.fog.start, scene.fog.end);

    // Cameras draw in list order, so a later one lands on top of an earlier one where their
    // rectangles overlap.
    for (Camera* camera : scene.cameras()) {
        if (camera->isActiveAndEnabled()) RenderCamera(scene, *camera);
    }
    glUseProgram(0);
    glBindVertexArray(0);
}

void GlRenderer::RenderCamera(RenderSystem& scene, Camera& camera) {
    const Rect px = camera.pixelRect();
    // The viewport doesn't limit glClear but the scissor does. Without it, a camera covering part
    // of the window would wipe what the others drew.
    glEnable(GL_SCISSOR_TEST);
    glViewport(static_cast<GLint>(px.x), static_cast<GLint>(px.y), static_cast<GLsizei>(px.width), static_cast<GLsizei>(px.height));
    glScissor(static_cast<GLint>(px.x), static_cast<GLint>(px.y), static_cast<GLsizei>(px.width), static_cast<GLsizei>(px.height));
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox: {
        // No sky dome: the horizon colour, or the fog's so distant objects melt into it.
        const Color sky = scene.fog.enabled ? scene.fog.color : Color(0.55f, 0.7f, 0.9f, 1);
        glClearColor(sky.r, sky.g, sky.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClearFlags::SolidColor:
        glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    // Keeps the colours already drawn but forgets their depth, so this camera's objects appear
    // over them whatever their distance.
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);

    // The rightmost matrix applies first: world to camera, then projection. The frustum planes
    // come from the same product, so culling and drawing agree on what is visible.
    const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    CalculateFrustumPlanes(viewProjection, frustum);
    const Vector3 eye = camera.transform()->position();
    glUniform3f(uEye, eye.x, eye.y, eye.z);

    // The lists are members, so clearing them keeps their capacity for the next camera or frame.
    opaque.clear();
    transparent.clear();
    for (const Renderer* r : scene.renderers()) {
        if (!r->isActiveAndEnabled() || !LayerMask::Contains(camera.cullingMask, r->gameObject()->layer())) continue;
        const Bounds b = r->bounds();
        if (!TestPlanesAABB(frustum, b)) continue;
        // Sprites go to the blended pass whatever their material. Squared distance to the bounds'
        // centre is enough for sorting and saves a root: 3 and 4 compare the same way as 9 and 16.
        const bool blended = Transparent(r->sharedMaterial()) || dynamic_cast<const SpriteRenderer*>(r);
        (blended ? transparent : opaque).push_back({r, (b.center - eye).sqrMagnitude()});
    }
    // Near opaque objects first, so the depth test rejects what they hide before it is shaded.
    std::sort(opaque.begin(), opaque.end(), [](const Draw& a, const Draw& b) { return a.distance < b.distance; });
    // Blending mixes with what is already in the colour buffer, so the farthest must be drawn
    // first.
    std::sort(transparent.begin(), transparent.end(), [](const Draw& a, const Draw& b) { return a.distance > b.distance; });

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    for (const Draw& d : opaque) DrawRenderer(*d.renderer, viewProjection, eye);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test stays on, so opaque objects still hide transparent ones. Writing depth is
    // off, so one transparent surface can't reject another.
    glDepthMask(GL_FALSE);
    for (const Draw& d : transparent) DrawRenderer(*d.renderer, viewProjection, eye);

    // Particles glow additively over everything else.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    const Vector3 up = camera.transform()->up();
    for (const ParticleSystem* p : scene.particleSystems()) {
        if (!p->isActiveAndEnabled() || !LayerMask::Contains(camera.cullingMask, p->gameObject()->layer())) continue;
        // Each particle's own colour travels in its vertices, so the material is set once and the
        // system's billboards share a single draw call.
        UseMaterial(p->material, Color::white, false);
        for (const auto& particle : p->particles()) {
            Color c = particle.color;
            // Alpha fades linearly with age: a particle 1 second into a lifetime of 4 keeps 0.75
            // of its alpha.
            c.a *= 1 - particle.age / particle.lifetime;
            Billboard(particle.position, particle.size, c, eye, up);
        }
        DrawStream(GL_TRIANGLES, viewProjection);
    }
    // Depth writes must be back on before the next camera, because glClear skips the depth buffer
    // while they are masked.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Sets the surface uniforms for the next draw. Lighting needs both the caller's consent and a lit
// shader; a missing material counts as white, untextured and willing to be lit. The uv scale and
// offset are set only with a texture, since the shader doesn't read them otherwise.
void GlRenderer::UseMaterial(const Material* material, Color tint, bool lit) {
    const Color c = material ? material->color() : Color::white;
    glUniform4f(uColor, c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
    glUniform1i(uLit, lit && (!material || material->shader()->lit()) ? 1 : 0);
    const Texture2D* texture = material ? material->mainTexture() : nullptr;
    glUniform1i(uTextured, texture ? 1 : 0);
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(*texture));
        const Vector2 scale = material->mainTextureScale(), offset = material->mainTextureOffset();
        glUniform2f(uUvScale, scale.x, scale.y);
        glUniform2f(uUvOffset, offset.x, offset.y);
    }
}

// Picks the drawing path from the renderer's actual type, and a type not handled here draws
// nothing. Uniforms keep their values between draws, so each path sets the surface state it
// depends on. The stream paths set it before DrawStream, which issues the draw.
void GlRenderer::DrawRenderer(const Renderer& renderer, const Matrix4x4& viewProjection, const Vector3& eye) {
    if (const auto* mesh = dynamic_cast<const MeshRenderer*>(&renderer)) {
        DrawMesh(*mesh, viewProjection);
    } else if (const auto* line = dynamic_cast<const LineRenderer*>(&renderer)) {
        std::vector<Vector3> points(static_cast<std::size_t>(line->positionCount()));
        for (int i = 0; i < line->positionCount(); ++i) points[static_cast<std::size_t>(i)] = line->WorldPoint(i);
        UseMaterial(line->sharedMaterial(), Color::white, false);
        Ribbon(points, line->startWidth, line->endWidth, line->startColor, line->endColor, eye);
        DrawStream(GL_TRIANGLES, viewProjection);
    } else if (const auto* trail = dynamic_cast<const TrailRenderer*>(&renderer)) {
        std::vector<Vector3> points;
        // Points are taken from the back of the list, so the last one gets startWidth and full
        // alpha, and the first gets endWidth and fades to nothing.
        for (auto it = trail->points().rbegin(); it != trail->points().rend(); ++it) points.push_back(it->position);
        UseMaterial(trail->sharedMaterial(), Color::white, false);
        Ribbon(points, trail->startWidth, trail->endWidth, Color::white, Color(1, 1, 1, 0), eye);
        DrawStream(GL_TRIANGLES, viewProjection);
    } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(&renderer)) {
        const Sprite* s = sprite->sprite.Get();
        if (!s || !s->texture()) return;
        const Texture2D& t = *s->texture();
        // The sprite's colour goes in through the uniform and its vertices stay white; setting it
        // in both would multiply it twice.
        glUniform4f(uColor, sprite->color.r, sprite->color.g, sprite->color.b, sprite->color.a);
        glUniform1i(uLit, 0);
        glUniform1i(uTextured, 1);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(t));
        glUniform2f(uUvScale, 1, 1);
        glUniform2f(uUvOffset, 0, 0);
        // The sprite's rectangle is in texels and becomes fractions of the texture: x 32 and width
        // 64 in a 256-wide texture give 0.125 and 0.25.
        const Rect r = s->rect();
        const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
        const Bounds b = sprite->bounds();
        Billboard(b.center, std::max(b.size().x, b.size().z), Color::white, eye, sprite->transform()->up(), {r.x / w, r.y / h, r.width / w, r.height / h});
        DrawStream(GL_TRIANGLES, viewProjection);
    }
}

void GlRenderer::DrawMesh(const MeshRenderer& renderer, const Matrix4x4& viewProjection) {
    const Mesh* mesh = renderer.mesh();
    if (!mesh) return;
    GpuMesh& gpu = Upload(*mesh);
    const Transform& t = *renderer.transform();
    // The model matrix takes vertices to world space, where light and fog are worked out; the
    // product with viewProjection takes them straight to clip space.
    const Matrix4x4 model = Matrix4x4::TRS(t.position(), t.rotation(), t.lossyScale());
    const Matrix4x4 mvp = viewProjection * model;
    glUniformMatrix4fv(uMvp, 1, GL_FALSE, mvp.m);
    glUniformMatrix4fv(uModel, 1, GL_FALSE, model.m);
    UseMaterial(renderer.sharedMaterial(), Color::white, true);
    glBindVertexArray(gpu.vao);
    glVertexAttrib4f(3, 1, 1, 1, 1);
    // Back faces are hidden, or a faded box would show its far side through its near one.
    glEnable(GL_CULL_FACE);
    // With an index buffer bound through the vertex array, the null pointer means offset 0 in that
    // buffer.
    glDrawElements(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr);
    // Culling is switched off again because stream quads are drawn without it, so their winding
    // doesn't matter.
    glDisable(GL_CULL_FACE);
}

// Sends the gathered vertices in one draw and empties the stream, so the next shape starts clean.
// The vertices are already in world space, hence the identity model matrix. Material uniforms must
// be set beforehand. Clearing keeps the vector's capacity, so later shapes seldom allocate.
void GlRenderer::DrawStream(GLenum mode, const Matrix4x4& viewProjection) {
    if (stream.empty()) return;
    glUniformMatrix4fv(uMvp, 1, GL_FALSE, viewProjection.m);
    glUniformMatrix4fv(uModel, 1, GL_FALSE, Matrix4x4::identity.m);
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream.size() * sizeof(Vertex)), stream.data(), GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(stream.size()));
    stream.clear();
}

// A strip of quads facing the eye, its width blended from start to end.
void GlRenderer::Ribbon(const std::vector<Vector3>& points, float startWidth, float endWidth, Color start, Color end, const Vector3& eye) {
    const std::size_t n = points.size();
    // Fewer than two points give no quads, and the same condition keeps n - 1 above zero in the
    // divisions below.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Vector3 a = points[i], b = points[i + 1];
        const Vector3 along = b - a;
        // The cross product is at right angles to both the segment and the line to the eye, which
        // turns the strip's flat side to the viewer.
        Vector3 side = Vector3::Cross(along, eye - (a + b) * 0.5f).normalized();
        // The cross product vanishes when both points coincide or the segment points straight at
        // the eye, so a fixed direction stands in.
        if (side == Vector3::zero) side = Vector3::right;
        // Width and colour blend by point index, not by length. With 5 points and widths from 1 to
        // 0, the segment at i = 1 runs from t 0.25 to 0.5, so its width goes from 0.75 to 0.5. The
        // next segment starts at that same 0.5.
        const float ta = static_cast<float>(i) / static_cast<float>(n - 1), tb = static_cast<float>(i + 1) / static_cast<float>(n - 1);
        const Vector3 sa = side * (Mathf::Lerp(startWidth, endWidth, ta) * 0.5f), sb = side * (Mathf::Lerp(startWidth, endWidth, tb) * 0.5f);
        const Color ca = Color::Lerp(start, end, ta), cb = Color::Lerp(start, end, tb);
        // The normal is only a filler, because ribbons are drawn unlit.
        const auto v = [](Vector3 p, Color c) { return Vertex{p.x, p.y, p.z, 0, 1, 0, 0, 0, c.r, c.g, c.b, c.a}; };
        for (const Vertex& vertex : {v(a - sa, ca), v(a + sa, ca), v(b + sb, cb), v(a - sa, ca), v(b + sb, cb), v(b - sb, cb)}) stream.push_back(vertex);
    }
}

// Appends a square of side `size` that faces the eye, with `up` only steering its roll. Nothing is
// drawn until DrawStream runs.
void GlRenderer::Billboard(Vector3 center, float size, Color color, const Vector3& eye, const Vector3& up, Rect uv) {
    const Vector3 toEye = (eye - center).normalized();
    Vector3 right = Vector3::Cross(up, toEye).normalized() * (size * 0.5f);
    // right already has half the size as its length, so the product is normalized before it is
    // scaled; otherwise the size would count twice.
    const Vector3 top = Vector3::Cross(toEye, right).normalized() * (size * 0.5f);
    const auto v = [&](Vector3 p, float u, float w) { return Vertex{p.x, p.y, p.z, toEye.x, toEye.y, toEye.z, u, w, color.r, color.g, color.b, color.a}; };
    const float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
    // Two triangles share the diagonal from (u0, v0) to (u1, v1), with v0 on the edge away from
    // top.
    for (const Vertex& vertex : {v(center - right - top, u0, v0), v(center + right - top, u1, v0), v(center + right + top, u1, v1),
                                 v(center - right - top, u0, v0), v(center + right + top, u1, v1), v(center - right + top, u0, v1)}) {
        stream.push_back(vertex);
    }
}

// Reads back the area of the last rendered frame as tightly packed RGBA with the top row first. It
// returns false, leaving the pixel vector alone, when that area is empty.
bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    width = frameWidth;
    height = frameHeight;
    if (width <= 0 || height <= 0) return false;
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run from the bottom; images from the top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Each row trades places with its mirror row: at height 5, rows 0 and 4 swap, then 1 and 3,
    // and row 2 stays put.
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y + 1) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row));
    }
    // Blending also changes the alpha in the frame buffer, so it is set to opaque to keep the
    // image from showing through where something transparent was drawn.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

void GlRenderer::DrawUi(ImDrawList& list, const UiDrawList& draws) {
    // Our rectangles are in pixels from the bottom left; ImGui's in window points from the top left.
    const float k = 1.0f / std::max(ImGui::GetIO().DisplayFramebufferScale.x, 1e-3f);
    const float h = static_cast<float>(Screen::height());
    for (const UiDrawCommand& c : draws.commands) {
        // The flip turns a rectangle's upper edge into the smaller y. With h 1000 and k 0.5, a
        // rectangle from y 100 to 150 runs from (1000 - 150) * 0.5 = 425 down to (1000 - 100) *
        // 0.5 = 450.
        const ImVec2 lo{c.rect.x * k, (h - c.rect.yMax()) * k}, hi{c.rect.xMax() * k, (h - c.rect.y) * k};
        // The last argument intersects this clip with the one already in force, so a command can't
        // draw outside the enclosing area. Each push is matched by the pop at the end of the loop.
        list.PushClipRect({c.clip.x * k, (h - c.clip.yMax()) * k}, {c.clip.xMax() * k, (h - c.clip.y) * k}, true);
        if (c.kind == UiDrawCommand::Quad) {
            const Texture2D* texture = c.sprite ? c.sprite->texture() : nullptr;
            if (texture) {
                const Rect r = c.sprite->rect();
                const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
                const ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(TextureFor(*texture)));
                // The v values run from yMax to y because texture rows start at the bottom while
                // ImGui places its first corner at the top.
                list.AddImage(id, lo, hi, {r.x / tw, r.yMax() / th}, {r.xMax() / tw, r.y / th}, ToImColor(c.color));
            } else {
                list.AddRectFilled(lo, hi, ToImColor(c.color));
            }
        } else {
            ImFont* font = ImGui::GetFont();
            const float size = static_cast<float>(c.fontSize) * k;
            const float width = c.rect.width * k, height = c.rect.height * k;
            const ImVec2 extent = font->CalcTextSizeA(size, width, width, c.text.c_str());
            const int column = static_cast<int>(c.alignment) % 3, line = static_cast<int>(c.alignment) / 3;
            const ImVec2 at{lo.x + (width - extent.x) * 0.5f * static_cast<float>(column),
                            lo.y + (height - extent.y) * 0.5f * static_cast<float>(line)};
            // Wraps at the same width used to measure the text above; a different one would break
            // the alignment.
            list.AddText(font, size, at, ToImColor(c.color), c.text.c_str(), nullptr, width);
        }
        list.PopClipRect();
    }
}

void GlRenderer::DrawGui(ImDrawList& list, const std::vector<GuiDrawCall>& calls) {
    const float k = 1.0f / std::max(ImGui::GetIO().DisplayFramebufferScale.x, 1e-3f);
    ImFont* font = ImGui::GetFont();
    for (const GuiDrawCall& c : calls) {
        // These rectangles already count y downwards from the top, so there is no flip. Each
        // corner passes through the call's matrix, which lets quads be rotated or scaled.
        const auto corner = [&](float x, float y) {
            const Vector3 p = c.matrix.MultiplyPoint3x4({x, y, 0});
            return ImVec2{p.x * k, p.y * k};
        };
        const Rect r = c.rect;
        const ImVec2 a = corner(r.x, r.y), b = corner(r.xMax(), r.y), d = corner(r.xMax(), r.yMax()), e = corner(r.x, r.yMax());
        const bool framed = c.kind == GuiDrawCall::Box || c.kind == GuiDrawCall::Button || c.kind == GuiDrawCall::TextField ||
                            c.kind == GuiDrawCall::WindowFrame || c.kind == GuiDrawCall::Slider;
        if (framed) list.AddQuadFilled(a, b, d, e, IM_COL32(40, 40, 40, 200));
        if (c.kind == GuiDrawCall::Slider) {
            // The value is a fraction of the width: 0.25 on a slider at x 10 and 200 wide puts the
            // knob at x 60.
            const ImVec2 knob = corner(r.x + r.width * c.value, r.y + r.height * 0.5f);
            list.AddCircleFilled(knob, r.height * 0.4f * k, ToImColor(c.color));
        }
        if (c.kind == GuiDrawCall::Toggle) {
            // The tick box is 0.8 of the row's height with a tenth left above it: a height of 20
            // gives a 16-wide box starting 2 down. It is filled when the value is above zero and
            // outlined otherwise.
            const float side = r.height * 0.8f;
            const ImVec2 lo = corner(r.x, r.y + r.height * 0.1f), hi = corner(r.x + side, r.y + r.height * 0.1f + side);
            if (c.value > 0) list.AddRectFilled(lo, hi, ToImColor(c.color));
            else list.AddRect(lo, hi, ToImColor(c.color));
        }
        if (c.kind == GuiDrawCall::Texture && c.texture) {
            const ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(TextureFor(*c.texture)));
            // Texture rows start at the bottom.
            list.AddImageQuad(id, a, b, d, e, {0, 1}, {1, 1}, {1, 0}, {0, 0}, ToImColor(c.color));
        }
        if (!c.text.empty()) {
            const float size = static_cast<float>(c.fontSize > 0 ? c.fontSize : 13) * k;
            // A toggle's label starts one row height in, which clears the tick box.
            const float inset = c.kind == GuiDrawCall::Toggle ? r.height : 0;
            const ImVec2 extent = font->CalcTextSizeA(size, r.width * k, r.width * k, c.text.c_str());
            const int column = static_cast<int>(c.alignment) % 3, line = static_cast<int>(c.alignment) / 3;
            const bool centred = c.kind == GuiDrawCall::Button || c.kind == GuiDrawCall::Box;
            // Buttons and boxes centre their text whatever alignment they carry; the others use
            // the same 3 by 3 grid as DrawUi. A window frame's title stays at the top.
            const float fx = centred ? 0.5f : 0.5f * static_cast<float>(column), fy = centred ? 0.5f : 0.5f * static_cast<float>(line);
            const ImVec2 at = corner(r.x + inset, r.y);
            list.AddText(font, size, {at.x + (r.width * k - inset * k - extent.x) * fx, at.y + (c.kind == GuiDrawCall::WindowFrame ? 0 : (r.height * k - extent.y) * fy)},
                         ToImColor(c.color), c.text.c_str(), nullptr, r.width * k);
        }
    }
}

// Works in ImGui's window points throughout, so no framebuffer scale is needed. A null panel draws
// only the toasts.
void GlRenderer::DrawServices(ImDrawList& list, const SdkAdPanel* panel, const std::vector<SdkToast>& toasts, double now) {
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImFont* font = ImGui::GetFont();
    const auto centred = [&](float size, float y, ImU32 color, const std::string& text) {
        // A wrap width of 0 turns wrapping off, so each of these texts is centred without being
        // broken to fit.
        const ImVec2 extent = font->CalcTextSizeA(size, screen.x, 0, text.c_str());
        list.AddText(font, size, {(screen.x - extent.x) * 0.5f, y}, color, text.c_str());
    };
    if (panel) {
        list.AddRectFilled({0, 0}, screen, IM_COL32(12, 12, 18, 240));
        centred(40, screen.y * 0.4f, IM_COL32(255, 255, 255, 255), panel->unit);
        centred(20, screen.y * 0.4f + 50, IM_COL32(180, 180, 190, 255), panel->placement);
        // Rounding up shows 3 with 2.1 seconds left and reaches 0 only when the time is over; the
        // floor stops it going negative afterwards.
        const int left = std::max(0, static_cast<int>(std::ceil(panel->closesAt - now)));
        centred(20, screen.y * 0.4f + 80, IM_COL32(180, 180, 190, 255), "Closes in " + std::to_string(left) + " s");
    }
    constexpr float kSize = 18, kPad = 10, kGap = 8;
    float bottom = screen.y - 60;
    // Walks from the last toast, which sits lowest, and stacks earlier ones above it. A toast with
    // 18 points of text is 38 tall with its padding, so after the gap of 8 the next one ends 46
    // points higher.
    for (auto it = toasts.rbegin(); it != toasts.rend(); ++it) {
        const ImVec2 extent = font->CalcTextSizeA(kSize, screen.x * 0.8f, screen.x * 0.8f, it->text.c_str());
        const ImVec2 lo{(screen.x - extent.x) * 0.5f - kPad, bottom - extent.y - 2 * kPad};
        const ImVec2 hi{(screen.x + extent.x) * 0.5f + kPad, bottom};
        list.AddRectFilled(lo, hi, IM_COL32(50, 50, 50, 230), 12);
        list.AddText(font, kSize, {lo.x + kPad, lo.y + kPad}, IM_COL32(255, 255, 255, 255), it->text.c_str(), nullptr, screen.x * 0.8f);
        bottom = lo.y - kGap;
    }
}

}  // namespace engine
