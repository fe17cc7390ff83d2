// Shaders, textures, sprites, materials and meshes.
#include "platform/json.h"
#include "platform/render.h"

#include <algorithm>
#include <deque>

namespace engine {

namespace {

RenderSystem& Store() { return Runtime::Current().System<RenderSystem>(); }

// Find hands out pointers into this array, so a shader pointer stays valid for the whole run and
// can be compared by address.
const Shader builtInShaders[] = {
    {"Standard", true, false},          {"Diffuse", true, false},          {"VertexLit", true, false},
    {"Unlit/Color", false, false},      {"Unlit/Texture", false, false},   {"Transparent/Diffuse", true, false},
    {"Sprites/Default", false, false},  {"UI/Default", false, false},      {"Particles/Additive", false, true},
};

// V is const when a const method calls this, so one search serves both getters and setters.
template <class V>
V* FindSlot(auto& slots, int id) {
    for (auto& s : slots) {
        if (s.id == id) return &s.value;
    }
    return nullptr;
}

}  // namespace

const Shader* Shader::Find(std::string_view name) {
    for (const auto& s : builtInShaders) {
        if (s.name() == name) return &s;
    }
    return nullptr;
}

// An id is the position at which its name was first asked for. It can differ between runs, so
// anything stored on disk must use the name.
int Shader::PropertyToID(std::string_view name) {
    // Names are few and asked for mostly once, at start-up; the deque keeps them in place.
    static std::deque<std::string> names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    names.emplace_back(name);
    return static_cast<int>(names.size() - 1);
}

// ---- Texture2D ----

Texture2D::Texture2D(int width, int height)
    : w(std::max(1, width)), h(std::max(1, height)), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Color::white) {}

Texture2D* Texture2D::Create(int width, int height) { return Store().Keep(new Texture2D(width, height)); }

bool Texture2D::InRange(int x, int y, int blockWidth, int blockHeight) const {
    // The end of the block is exclusive: on a 4x4 texture, x = 2 with width 2 fits, while x = 3
    // with width 2 reaches 5 and is refused. An empty block passes. Failures are logged here, so
    // callers just return.
    if (x >= 0 && y >= 0 && blockWidth >= 0 && blockHeight >= 0 && x + blockWidth <= w && y + blockHeight <= h) return true;
    Debug::LogError("Texture " + assetName + ": the block " + std::to_string(x) + "," + std::to_string(y) + " " +
                    std::to_string(blockWidth) + "x" + std::to_string(blockHeight) + " is outside its " +
                    std::to_string(w) + "x" + std::to_string(h) + " pixels");
    return false;
}

Color Texture2D::GetPixel(int x, int y) const {
    // Reads outside the texture take the nearest edge pixel, whereas SetPixel ignores writes
    // outside it. At width 4, x = 9 reads column 3.
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    // Pixels lie row by row: at width 4, the pixel (1, 2) is at index 2 * 4 + 1 = 9.
    return pixels[static_cast<std::size_t>(y * w + x)];
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    pixels[static_cast<std::size_t>(y * w + x)] = color;
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    std::vector<Color> out;
    // An empty result means either a refused block or a block of zero size; only the refused one
    // is logged.
    if (!InRange(x, y, blockWidth, blockHeight)) return out;
    out.reserve(static_cast<std::size_t>(blockWidth * blockHeight));
    for (int row = y; row < y + blockHeight; ++row) {
        const auto begin = pixels.begin() + row * w + x;
        out.insert(out.end(), begin, begin + blockWidth);
    }
    return out;
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors) {
    if (!InRange(x, y, blockWidth, blockHeight)) return;
    // The count is checked before the first copy, so a mismatch leaves the texture unchanged and
    // copy_n cannot read past the end of colors.
    if (colors.size() != static_cast<std::size_t>(blockWidth * blockHeight)) {
        Debug::LogError("Texture " + assetName + ": " + std::to_string(colors.size()) + " colours for a block of " +
                        std::to_string(blockWidth * blockHeight) + " pixels");
        return;
    }
    for (int row = 0; row < blockHeight; ++row) {
        std::copy_n(colors.begin() + row * blockWidth, blockWidth, pixels.begin() + (y + row) * w + x);
    }
}

// ---- Sprite ----

Sprite* Sprite::Create(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    auto* sprite = Store().Keep(new Sprite());
    sprite->tex = texture;
    sprite->area = rect;
    sprite->pivotPoint = pivot;
    // Zero or less becomes 100, which keeps the divisions in bounds() away from zero.
    sprite->perUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return sprite;
}

// The box is relative to the pivot, which is a fraction of the size. A 200x100 area at 100 pixels
// per unit measures 2x1; with pivot (0, 0) its centre is (1, 0.5), and with pivot (0.5, 0.5) it is
// the origin.
Bounds Sprite::bounds() const {
    const Vector3 size{area.width / perUnit, area.height / perUnit, 0};
    const Vector3 center{(0.5f - pivotPoint.x) * size.x, (0.5f - pivotPoint.y) * size.y, 0};
    return {center, size};
}

// ---- Material ----

const int Material::colorId = Shader::PropertyToID("_Color");
// Both ids are set during static initialization, so static initializers in other source files
// cannot rely on them.
const int Material::mainTexId = Shader::PropertyToID("_MainTex");

Material* Material::Create(const Shader* shader) {
    auto* m = Store().Keep(new Material());
    // This must come before the name is read: it sets shaderUsed and turns a null shader into
    // "Standard".
    m->SetShader(shader);
    m->assetName = m->shaderUsed->name();
    return m;
}

// Members are copied one by one, so a member added to Material must be added here too, or copies
// will lose it.
Material* Material::Create(const Material& source) {
    auto* m = Store().Keep(new Material());
    m->assetName = source.assetName;
    m->shaderUsed = source.shaderUsed;
    m->texture = source.texture;
    m->textureScale = source.textureScale;
    m->colors = source.colors;
    m->floats = source.floats;
    m->offsets = source.offsets;
    m->keywords = source.keywords;
    return m;
}

// In JSON a material is just its colour or null. Shader, texture, floats and keywords are not
// written, so they do not survive a write followed by a read.
void FieldCodec<Material*>::Read(const Json& v, Material*& out, ReferenceResolver* refs) {
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    Color color;
    FieldCodec<Color>::Read(v, color, refs);
    out = Store().ColorMaterial(color);
}

void FieldCodec<Material*>::Write(const Material* v, Json& out) {
    if (v) {
        FieldCodec<Color>::Write(v->color(), out);
    } else {
        out = nullptr;
    }
}

void Material::SetShader(const Shader* shader) { shaderUsed = shader ? shader : Shader::Find("Standard"); }

// Tells whether a value has been set, not whether the shader uses it. The main texture has its own
// member, so it is tested apart from the slots.
bool Material::HasProperty(int id) const {
    const auto has = [id](const auto& slots) { return std::any_of(slots.begin(), slots.end(), [id](const auto& s) { return s.id == id; }); };
    return has(colors) || has(floats) || has(offsets) || (id == mainTexId && texture);
}

Color Material::GetColor(int id) const {
    const Color* c = FindSlot<const Color>(colors, id);
    // An unset colour reads as white, just like one set to white; HasProperty tells the two apart.
    return c ? *c : Color::white;
}

void Material::SetColor(int id, Color value) {
    if (Color* c = FindSlot<Color>(colors, id)) *c = value;
    else colors.push_back({id, value});
}

float Material::GetFloat(int id) const {
    const float* f = FindSlot<const float>(floats, id);
    return f ? *f : 0.0f;
}

void Material::SetFloat(int id, float value) {
    if (float* f = FindSlot<float>(floats, id)) *f = value;
    else floats.push_back({id, value});
}

Vector2 Material::GetTextureOffset(int id) const {
    const Vector2* v = FindSlot<const Vector2>(offsets, id);
    return v ? *v : Vector2::zero;
}

void Material::SetTextureOffset(int id, Vector2 value) {
    if (Vector2* v = FindSlot<Vector2>(offsets, id)) *v = value;
    else offsets.push_back({id, value});
}

void Material::EnableKeyword(std::string_view keyword) {
    // The check keeps each keyword in the list once, however often it is enabled.
    if (!IsKeywordEnabled(keyword)) keywords.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) { std::erase(keywords, keyword); }

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

// ---- Mesh ----

Mesh* Mesh::Create() { return Store().Keep(new Mesh()); }

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    triangles.clear();
    box = {};
    ++revision;
}

// Only the box changes here, so revision stays as it is, unlike in Clear and RecalculateNormals.
void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        box = {};
        return;
    }
    // Starting at the first vertex keeps the origin out of the box: vertices with x from 5 to 7
    // give 5 to 7, not 0 to 7.
    box = {vertices.front(), Vector3::zero};
    for (const auto& v : vertices) box.Encapsulate(v);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero);
    // An incomplete triangle at the end is skipped: 7 indices give two triangles.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const auto a = static_cast<std::size_t>(triangles[i]), b = static_cast<std::size_t>(triangles[i + 1]),
                   c = static_cast<std::size_t>(triangles[i + 2]);
        // A negative index turns into a huge unsigned value in the casts above, so this one
        // comparison catches it as well.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise triangles face the viewer in a left-handed world.
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product is left at its full length, twice the triangle's area, so larger
        // triangles weigh more in a shared vertex's normal. The last loop then reduces each sum to
        // a direction.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) n = n.normalized();
    ++revision;
}

}  // namespace engine
