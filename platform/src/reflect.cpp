/*
 * Finds types by name at run time and moves field values between objects, plain records and JSON.
 * RegisterTypeName fills one process-wide registry, which TypeInfo::Find searches. For objects,
 * field reads and copies also cover the base types; records use only the fields of the type
 * itself. The actual conversion is done by each field's own read, write or copy function, and the
 * codecs below reject JSON of the wrong shape with a ContentError. The field loops put the field
 * name in front of that error, so a nested failure reads like a path.
 */
#include "platform/reflect.h"

#include "platform/engine/game_object.h"
#include "platform/json.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

namespace engine {
namespace {

struct Registry {
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::map<std::string, std::vector<TypeInfo*>, std::less<>> byShortName;
};

// Built on first use, so types can register during static initialization whichever source file is
// initialized first.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

std::string ShortName(std::string_view name) {
    const std::size_t colon = name.rfind("::");
    // The 2 skips the "::" itself: "engine::ui::Button" gives "Button", and a name without "::"
    // comes back whole.
    return std::string(colon == std::string_view::npos ? name : name.substr(colon + 2));
}

}  // namespace

namespace detail {

std::string DemangledName(const std::type_info& info) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : info.name();
    // The demangler allocates its result with malloc, so it must be released with free. After a
    // failure the pointer is null, which free accepts, and name already holds the raw type name.
    std::free(demangled);
    // Only a leading "engine::" (8 characters) is dropped; the same prefix inside template
    // arguments stays.
    if (name.rfind("engine::", 0) == 0) name = name.substr(8);
    return name;
}

void ThrowFieldError(const std::string& expected, const Json& got) {
    std::string text = got.dump();
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    throw ContentError("expected " + expected + ", got " + text);
}

// The list must have exactly count items. Callers pass the address of their first component, so
// the components must be floats lying one after another. Items are stored as they are checked: if
// the third is not a number, the first two have already been overwritten.
void ReadFloats(const Json& v, float* out, int count, const char* expected) {
    if (!v.is_array() || v.size() != static_cast<std::size_t>(count)) ThrowFieldError(expected, v);
    for (int i = 0; i < count; ++i) {
        if (!v[static_cast<std::size_t>(i)].is_number()) ThrowFieldError(expected, v);
        out[i] = v[static_cast<std::size_t>(i)].get<float>();
    }
}

std::int64_t ReadInteger(const Json& v) {
    if (!v.is_number()) ThrowFieldError("a number", v);
    return ReadWholeNumber(v);
}

std::int64_t ReadWholeNumber(const Json& v) {
    // The test looks at how the number is stored, not at its value, so 2.0 is refused although it
    // has no fraction.
    if (!v.is_number_integer()) ThrowFieldError("a whole number", v);
    return v.get<std::int64_t>();
}

float ReadFloat(const Json& v) {
    if (!v.is_number()) ThrowFieldError("a number", v);
    return v.get<float>();
}

double ReadDouble(const Json& v) {
    if (!v.is_number()) ThrowFieldError("a number", v);
    return v.get<double>();
}

void WriteNumber(std::int64_t v, Json& out) { out = v; }
void WriteNumber(std::uint64_t v, Json& out) { out = v; }
void WriteNumber(double v, Json& out) { out = v; }

void WriteList(Json& out) { out = Json::array(); }

// The reference points into the list and may dangle once the list grows, so fill one item before
// appending the next.
Json& AppendItem(Json& list) {
    list.push_back(nullptr);
    return list.back();
}

std::size_t ListSize(const Json& v) {
    if (!v.is_array()) ThrowFieldError("a list", v);
    return v.size();
}

const Json& ListItem(const Json& v, std::size_t index) { return v[index]; }

void WriteName(const Object* object, Json& out) {
    if (object) {
        out = object->name();
    } else {
        out = nullptr;
    }
}

std::string WriteText(const void* value, void (*write)(const void* value, Json& out)) {
    Json out;
    write(value, out);
    return DumpJson(out);
}

// False means that the text did not parse or that read threw a ContentError; other exceptions pass
// through. In the second case value may already be partly changed.
bool ReadText(std::string_view text, void* value, void (*read)(const Json& v, void* value)) {
    const Json parsed = TryParseJson(text);
    if (parsed.is_discarded()) return false;
    try {
        read(parsed, value);
    } catch (const ContentError&) {
        return false;
    }
    return true;
}

GameObject* ReadReference(const Json& v, ReferenceResolver* refs) {
    if (v.is_null()) return nullptr;
    if (!v.is_object() || !(v.contains("ref") || v.contains("template"))) {
        ThrowFieldError("{\"ref\": id}, {\"template\": path} or null", v);
    }
    // A null reference has already returned and a malformed one has already thrown, so only a
    // well-formed reference needs a resolver.
    if (!refs) throw ContentError("object references cannot be read here");
    return refs->Resolve(v);
}

void ThrowMissingComponent(const GameObject& object, const std::string& wanted) {
    throw ContentError("object '" + object.name() + "' has no " + wanted);
}

}  // namespace detail

void RegisterTypeName(TypeInfo& type, const char* name) {
    Registry& registry = TheRegistry();
    type.typeName = ShortName(name);
    registry.byName[name] = &type;
    auto& shorts = registry.byShortName[ShortName(name)];
    // A type registered twice must appear once here, because Find accepts a short name only when
    // its list holds exactly one type.
    if (std::find(shorts.begin(), shorts.end(), &type) == shorts.end()) shorts.push_back(&type);
}

// Tries the exact name, then the name with dots turned into "::", then the last part alone.
// "Game.UI.Button" is looked up as "Game::UI::Button" and then as "Button". The last step ignores
// the namespace that was asked for, and a short name shared by several types gives null instead of
// an arbitrary choice.
const TypeInfo* TypeInfo::Find(std::string_view name) {
    Registry& registry = TheRegistry();
    if (auto it = registry.byName.find(name); it != registry.byName.end()) return it->second;
    std::string dotted(name);
    for (std::size_t i; (i = dotted.find('.')) != std::string::npos;) dotted.replace(i, 1, "::");
    if (auto it = registry.byName.find(dotted); it != registry.byName.end()) return it->second;
    if (auto it = registry.byShortName.find(ShortName(dotted)); it != registry.byShortName.end() && it->second.size() == 1) {
        return it->second.front();
    }
    return nullptr;
}

// A type counts as its own kind, since the walk starts at this. Types are compared by address, so
// each must have a single TypeInfo.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->baseType) {
        if (t == &other) return true;
    }
    return false;
}

// The search runs from the derived type towards the base, so a derived field hides a base field of
// the same name.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->baseType) {
        for (const FieldInfo& f : t->fields) {
            if (f.name == field) return &f;
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->baseType) {
        for (const MethodInfo& m : t->methods) {
            if (m.name == method) return &m;
        }
    }
    return nullptr;
}

void TypeInfo::ReadFields(Object& component, const Json& object, ReferenceResolver* refs,
                          std::initializer_list<std::string_view> skip) const {
    if (!object.is_object()) detail::ThrowFieldError("an object of fields", object);
    for (const auto& [key, value] : object.items()) {
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
        const TypeInfo* owner = nullptr;
        const FieldInfo* field = nullptr;
        for (const TypeInfo* t = this; t && !field; t = t->baseType) {
            for (const FieldInfo& f : t->fields) {
                if (f.name == key) {
                    field = &f;
                    owner = t;
                    break;
                }
            }
        }
        // Unlike ReadRecord, an unknown key is an error here. Fields read before it keep their new
        // values, because nothing is rolled back.
        if (!field) throw ContentError(key + ": " + typeName + " has no such field");
        try {
            // The field's functions expect a pointer to the type that declares the field, so the
            // conversion goes through owner, which may be a base of this.
            field->read(owner->fromObject(&component), value, refs);
        } catch (const ContentError& e) {
            // With a record inside a component, the prefixes add up: "body: size: expected a
            // number, got true".
            throw ContentError(key + ": " + e.what());
        } catch (const std::exception& e) {
            // Other standard exceptions become ContentError too, so callers get the key and have
            // one type to catch.
            throw ContentError(key + ": " + e.what());
        }
    }
}

void TypeInfo::CopyFields(Object& target, const Object& source, const CloneMap& map) const {
    // Base fields are copied first, and each level converts both objects to its own type before
    // its copy functions run.
    if (baseType) baseType->CopyFields(target, source, map);
    for (const FieldInfo& f : fields) f.copy(fromObject(&target), fromConstObject(&source), map);
}

void TypeInfo::ReadRecord(void* record, const Json& object, ReferenceResolver* refs) const {
    if (!object.is_object()) detail::ThrowFieldError("an object", object);
    // Plain records take what fits: unknown members are skipped, missing ones keep their values.
    for (const FieldInfo& f : fields) {
        auto it = object.find(f.name);
        if (it == object.end()) continue;
        try {
            f.read(record, *it, refs);
        } catch (const ContentError& e) {
            throw ContentError(f.name + ": " + e.what());
        }
    }
}

void TypeInfo::CopyRecord(void* target, const void* source, const CloneMap& map) const {
    for (const FieldInfo& f : fields) f.copy(target, source, map);
}

void TypeInfo::WriteRecord(const void* record, Json& out) const {
    out = Json::object();
    // Indexing adds the member as null, and the field's write function then fills it in place.
    for (const FieldInfo& f : fields) f.write(record, out[f.name]);
}

void FieldCodec<bool>::Read(const Json& v, bool& out, ReferenceResolver*) {
    if (!v.is_boolean()) detail::ThrowFieldError("true or false", v);
    out = v.get<bool>();
}

void FieldCodec<bool>::Write(bool v, Json& out) { out = v; }

void FieldCodec<std::string>::Read(const Json& v, std::string& out, ReferenceResolver*) {
    if (!v.is_string()) detail::ThrowFieldError("a text", v);
    out = v.get<std::string>();
}

void FieldCodec<std::string>::Write(const std::string& v, Json& out) { out = v; }

void FieldCodec<Vector2>::Read(const Json& v, Vector2& out, ReferenceResolver*) {
    detail::ReadFloats(v, &out.x, 2, "[x, y]");
}

void FieldCodec<Vector2>::Write(const Vector2& v, Json& out) { out = Json::array({v.x, v.y}); }

void FieldCodec<Vector3>::Read(const Json& v, Vector3& out, ReferenceResolver*) {
    detail::ReadFloats(v, &out.x, 3, "[x, y, z]");
}

void FieldCodec<Vector3>::Write(const Vector3& v, Json& out) { out = Json::array({v.x, v.y, v.z}); }

void FieldCodec<Vector4>::Read(const Json& v, Vector4& out, ReferenceResolver*) {
    detail::ReadFloats(v, &out.x, 4, "[x, y, z, w]");
}

void FieldCodec<Vector4>::Write(const Vector4& v, Json& out) { out = Json::array({v.x, v.y, v.z, v.w}); }

void FieldCodec<Quaternion>::Read(const Json& v, Quaternion& out, ReferenceResolver*) {
    Vector3 e;
    // Reading into a local leaves out unchanged when the list is refused. The JSON form is three
    // angles, so a list of four quaternion components is an error.
    detail::ReadFloats(v, &e.x, 3, "Euler angles [x, y, z]");
    out = Quaternion::Euler(e);
}

void FieldCodec<Quaternion>::Write(const Quaternion& q, Json& out) { FieldCodec<Vector3>::Write(q.eulerAngles(), out); }

void FieldCodec<Color>::Read(const Json& v, Color& out, ReferenceResolver*) {
    // Three numbers mean an opaque colour. Any other length goes to the four-number check, whose
    // message names both forms.
    if (v.is_array() && v.size() == 3) {
        detail::ReadFloats(v, &out.r, 3, "[r, g, b] or [r, g, b, a]");
        out.a = 1;
        return;
    }
    detail::ReadFloats(v, &out.r, 4, "[r, g, b] or [r, g, b, a]");
}

void FieldCodec<Color>::Write(const Color& c, Json& out) { out = Json::array({c.r, c.g, c.b, c.a}); }

}  // namespace engine
