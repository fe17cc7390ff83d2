#include "platform/reflect.h"

#include "platform/engine/game_object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

namespace engine {
namespace {

struct Registry {
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::map<std::string, std::vector<TypeInfo*>, std::less<>> byShortName;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

std::string ShortName(std::string_view name) {
    const std::size_t colon = name.rfind("::");
    return std::string(colon == std::string_view::npos ? name : name.substr(colon + 2));
}

}  // namespace

namespace detail {

std::string DemangledName(const std::type_info& info) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : info.name();
    std::free(demangled);
    if (name.rfind("engine::", 0) == 0) name = name.substr(8);
    return name;
}

void ThrowFieldError(const std::string& expected, const Json& got) {
    std::string text = got.dump();
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    throw ContentError("expected " + expected + ", got " + text);
}

void ReadFloats(const Json& v, float* out, int count, const char* expected) {
    if (!v.is_array() || v.size() != static_cast<std::size_t>(count)) ThrowFieldError(expected, v);
    for (int i = 0; i < count; ++i) {
        if (!v[static_cast<std::size_t>(i)].is_number()) ThrowFieldError(expected, v);
        out[i] = v[static_cast<std::size_t>(i)].get<float>();
    }
}

GameObject* ReadReference(const Json& v, ReferenceResolver* refs) {
    if (v.is_null()) return nullptr;
    if (!v.is_object() || !(v.contains("ref") || v.contains("template"))) {
        ThrowFieldError("{\"ref\": id}, {\"template\": path} or null", v);
    }
    if (!refs) throw ContentError("object references cannot be read here");
    return refs->Resolve(v);
}

void ThrowMissingComponent(const GameObject& object, const std::string& wanted) {
    throw ContentError("object '" + object.name() + "' has no " + wanted);
}

}  // namespace detail

void RegisterTypeName(TypeInfo& type, const char* name) {
    Registry& registry = TheRegistry();
    registry.byName[name] = &type;
    auto& shorts = registry.byShortName[ShortName(name)];
    if (std::find(shorts.begin(), shorts.end(), &type) == shorts.end()) shorts.push_back(&type);
}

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

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->baseType) {
        if (t == &other) return true;
    }
    return false;
}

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
        if (!field) throw ContentError(key + ": " + typeName + " has no such field");
        try {
            field->read(owner->fromObject(&component), value, refs);
        } catch (const ContentError& e) {
            throw ContentError(key + ": " + e.what());
        } catch (const std::exception& e) {
            throw ContentError(key + ": " + e.what());
        }
    }
}

void TypeInfo::CopyFields(Object& target, const Object& source, const CloneMap& map) const {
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

Json TypeInfo::WriteRecord(const void* record) const {
    Json out = Json::object();
    for (const FieldInfo& f : fields) out[f.name] = f.write(record);
    return out;
}

void FieldCodec<Color>::Read(const Json& v, Color& out, ReferenceResolver*) {
    if (v.is_array() && v.size() == 3) {
        detail::ReadFloats(v, &out.r, 3, "[r, g, b] or [r, g, b, a]");
        out.a = 1;
        return;
    }
    detail::ReadFloats(v, &out.r, 4, "[r, g, b] or [r, g, b, a]");
}

}  // namespace engine
