// One description per type: its name, base, fields and methods callable by name.
//
// Scene and template files set fields by name, `Instantiate` copies them, and `Invoke`,
// `SendMessage` and animation events call methods by name, all through this table. A class
// describes itself in a static `Describe(TypeBuilder<T>&)` and is registered once in its .cpp:
//
//     void Spinner::Describe(TypeBuilder<Spinner>& t) {
//         t.Field("speed", &Spinner::speed);
//         t.Method("Stop", &Spinner::Stop);
//     }
//     ENGINE_TYPE(Spinner, Behaviour)
//
// Plain records (structs with a `Describe`) go to and from JSON with `ToJson` / `FromJson`.
#pragma once

#include "platform/engine/object.h"
#include "platform/json_fwd.h"
#include "platform/math.h"

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Collider;

// A content file that cannot be read; the text names the file and the place.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one argument a method called by name may take.
using MessageArg = std::variant<std::monostate, std::string, float, int, Object*>;

// Resolves object references while fields are read from content.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    // `value` is {"ref": id} or {"template": path}; returns the object or throws ContentError.
    virtual GameObject* Resolve(const Json& value) = 0;
};

// Maps an object of a cloned tree to its copy; objects outside the tree map to themselves.
class CloneMap {
public:
    virtual ~CloneMap() = default;
    virtual Object* Map(Object* original) const = 0;
};

struct FieldInfo {
    std::string name;
    std::function<void(void* self, const Json& value, ReferenceResolver* refs)> read;
    std::function<void(const void* self, Json& out)> write;
    std::function<void(void* self, const void* source, const CloneMap& map)> copy;
};

struct MethodInfo {
    std::string name;
    std::function<void(Object& self, const MessageArg& arg)> call;
};

// Per-frame messages a behaviour class implements; only these put it on the frame lists.
enum MessageBits : std::uint32_t {
    kUpdateMessage = 1,
    kFixedUpdateMessage = 2,
    kLateUpdateMessage = 4,
    kOnGUIMessage = 8,
    // Not frame lists: the animator asks which behaviours receive its callbacks.
    kOnAnimatorMoveMessage = 16,
    kOnAnimatorIKMessage = 32,
};

class TypeInfo {
public:
    const std::string& name() const { return typeName; }
    const TypeInfo* base() const { return baseType; }
    bool IsA(const TypeInfo& other) const;

    // Searches this type, then its bases.
    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;

    // Null for abstract types.
    Component* Create() const { return create ? create() : nullptr; }
    // Any default-constructible object type (state behaviours, assets); null otherwise.
    Object* CreateObject() const { return createObject ? createObject() : nullptr; }
    std::uint32_t messages() const { return messageMask; }
    int executionOrder() const { return order; }

    // Reads every member of `object` except `skip` into the component, bases first.
    void ReadFields(Object& component, const Json& object, ReferenceResolver* refs,
                    std::initializer_list<std::string_view> skip) const;
    void CopyFields(Object& target, const Object& source, const CloneMap& map) const;

    template <class T> static TypeInfo& Of();
    // Registered types by name; a namespaced name is also found by its last part.
    static const TypeInfo* Find(std::string_view name);

    // For records: fields on a plain struct.
    void ReadRecord(void* record, const Json& object, ReferenceResolver* refs) const;
    void WriteRecord(const void* record, Json& out) const;
    // A record's copy within a copied tree: its references point into the copy too.
    void CopyRecord(void* target, const void* source, const CloneMap& map) const;

private:
    template <class T> friend class TypeBuilder;
    friend void RegisterTypeName(TypeInfo& type, const char* name);

    std::string typeName;
    const TypeInfo* baseType = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    Component* (*create)() = nullptr;
    Object* (*createObject)() = nullptr;
    void* (*fromObject)(Object*) = nullptr;
    const void* (*fromConstObject)(const Object*) = nullptr;
    std::uint32_t messageMask = 0;
    int order = 0;
    bool described = false;
};

// How a field type is read from content, written to JSON and copied by Instantiate.
template <class T, class = void>
struct FieldCodec;

template <class T, class = void>
struct HasDescribe : std::false_type {};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& type) : type(type) {}

    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        type.baseType = &TypeInfo::Of<B>();
        return *this;
    }

    template <class M>
    TypeBuilder& Field(const char* name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.read = [member](void* self, const Json& value, ReferenceResolver* refs) {
            FieldCodec<M>::Read(value, static_cast<T*>(self)->*member, refs);
        };
        f.write = [member](const void* self, Json& out) { FieldCodec<M>::Write(static_cast<const T*>(self)->*member, out); };
        f.copy = [member](void* self, const void* source, const CloneMap& map) {
            FieldCodec<M>::Copy(static_cast<T*>(self)->*member, static_cast<const T*>(source)->*member, map);
        };
        type.fields.push_back(std::move(f));
        return *this;
    }

    // A field reached through a getter and a setter (engine components keep their state private).
    template <class V>
    TypeBuilder& Property(const char* name, V (T::*getter)() const, void (T::*setter)(V)) {
        using Value = std::remove_cvref_t<V>;
        FieldInfo f;
        f.name = name;
        f.read = [setter](void* self, const Json& json, ReferenceResolver* refs) {
            Value value{};
            FieldCodec<Value>::Read(json, value, refs);
            (static_cast<T*>(self)->*setter)(value);
        };
        f.write = [getter](const void* self, Json& out) { FieldCodec<Value>::Write((static_cast<const T*>(self)->*getter)(), out); };
        f.copy = [getter, setter](void* self, const void* source, const CloneMap& map) {
            Value value{};
            FieldCodec<Value>::Copy(value, (static_cast<const T*>(source)->*getter)(), map);
            (static_cast<T*>(self)->*setter)(value);
        };
        type.fields.push_back(std::move(f));
        return *this;
    }

    TypeBuilder& Method(const char* name, void (T::*method)()) {
        type.methods.push_back({name, [method](Object& self, const MessageArg&) { (static_cast<T&>(self).*method)(); }});
        return *this;
    }

    template <class A>
    TypeBuilder& Method(const char* name, void (T::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        type.methods.push_back({name, [method, name = std::string(name)](Object& self, const MessageArg& arg) {
            (static_cast<T&>(self).*method)(ArgAs<Arg>(arg, name));
        }});
        return *this;
    }

    TypeBuilder& Order(int executionOrder) {
        type.order = executionOrder;
        return *this;
    }

    // Lets T list its fields and methods, once however many ways the type is reached.
    void Describe() {
        if (type.described) return;
        type.described = true;
        T::Describe(*this);
    }

private:
    template <class Arg>
    static Arg ArgAs(const MessageArg& arg, const std::string& method) {
        if constexpr (std::is_same_v<Arg, std::string>) {
            if (auto* s = std::get_if<std::string>(&arg)) return *s;
        } else if constexpr (std::is_same_v<Arg, float>) {
            if (auto* f = std::get_if<float>(&arg)) return *f;
            if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
        } else if constexpr (std::is_same_v<Arg, int>) {
            if (auto* i = std::get_if<int>(&arg)) return *i;
        } else if constexpr (std::is_same_v<Arg, bool>) {
            if (auto* i = std::get_if<int>(&arg)) return *i != 0;
        } else if constexpr (std::is_pointer_v<Arg>) {
            if (auto* o = std::get_if<Object*>(&arg)) {
                if (*o == nullptr) return nullptr;
                if (auto* typed = dynamic_cast<Arg>(*o)) return typed;
            }
            if (std::holds_alternative<std::monostate>(arg)) return nullptr;
        }
        throw std::invalid_argument("method " + method + " called with an argument of the wrong kind");
    }

    TypeInfo& type;
};

namespace detail {

std::string DemangledName(const std::type_info& info);

// Defined with Behaviour: which per-frame messages T overrides.
template <class T>
std::uint32_t MessageMaskOf();

template <class T>
Component* CreateComponent() {
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T> || !std::is_base_of_v<Component, T>) {
        return nullptr;
    } else {
        return new T();
    }
}

template <class T>
Object* CreateObject() {
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
        return nullptr;
    } else {
        return new T();
    }
}

}  // namespace detail

template <class T>
TypeInfo& TypeInfo::Of() {
    static TypeInfo type = [] {
        TypeInfo t;
        t.typeName = detail::DemangledName(typeid(T));
        if constexpr (std::is_base_of_v<Object, T>) {
            t.create = &detail::CreateComponent<T>;
            t.createObject = &detail::CreateObject<T>;
            t.fromObject = [](Object* o) -> void* { return static_cast<T*>(o); };
            t.fromConstObject = [](const Object* o) -> const void* { return static_cast<const T*>(o); };
            t.messageMask = detail::MessageMaskOf<T>();
        }
        return t;
    }();
    return type;
}

// Registers T under `name` with base B, and lets T describe itself.
template <class T, class B>
struct TypeRegistrar {
    explicit TypeRegistrar(const char* name) {
        TypeInfo& type = TypeInfo::Of<T>();
        TypeBuilder<T> builder(type);
        if constexpr (!std::is_void_v<B>) builder.template Base<B>();
        if constexpr (HasDescribe<T>::value) builder.Describe();
        RegisterNamed(type, name);
    }
    static void RegisterNamed(TypeInfo& type, const char* name);
};

// Names the type for content and lookups; its shown name is the last part of a namespaced name.
void RegisterTypeName(TypeInfo& type, const char* name);

template <class T, class B>
void TypeRegistrar<T, B>::RegisterNamed(TypeInfo& type, const char* name) {
    RegisterTypeName(type, name);
}

#define ENGINE_TYPE_CAT2(a, b) a##b
#define ENGINE_TYPE_CAT(a, b) ENGINE_TYPE_CAT2(a, b)
// Registers a component or record type with its base (`void` for none).
#define ENGINE_TYPE(T, B) \
    static const ::engine::TypeRegistrar<T, B> ENGINE_TYPE_CAT(engineTypeRegistrar_, __LINE__){#T};

// Only a Describe of T's own: a derived class does not inherit its base's description.
template <class T>
struct HasDescribe<T, std::void_t<decltype(static_cast<void (*)(TypeBuilder<T>&)>(&T::Describe))>> : std::true_type {};

// ---- Field codecs ----
//
// A codec reads from `const Json&` and writes into a `Json&` the caller owns, so no template
// here needs the complete JSON type: what touches a value is defined in platform/src/reflect.cpp.

namespace detail {
[[noreturn]] void ThrowFieldError(const std::string& expected, const Json& got);
void ReadFloats(const Json& v, float* out, int count, const char* expected);
// Converted as the library converts numbers. `ReadInteger` names a value that is no number "a
// number", a fractional one "a whole number"; `ReadWholeNumber` names both "a whole number".
std::int64_t ReadInteger(const Json& v);
std::int64_t ReadWholeNumber(const Json& v);
float ReadFloat(const Json& v);
double ReadDouble(const Json& v);
void WriteNumber(std::int64_t v, Json& out);
void WriteNumber(std::uint64_t v, Json& out);
void WriteNumber(double v, Json& out);
// Makes `out` an empty list; `AppendItem` adds a null to it and returns that item to write into.
void WriteList(Json& out);
Json& AppendItem(Json& list);
// The number of items of the list `v` (throws ContentError when it is none), and one of them.
std::size_t ListSize(const Json& v);
const Json& ListItem(const Json& v, std::size_t index);
// An object by its name, or null.
void WriteName(const Object* object, Json& out);
// The text form of a value, and the value from a text (false when the text is no JSON or does
// not fit); `write` and `read` are the value's codec.
std::string WriteText(const void* value, void (*write)(const void* value, Json& out));
bool ReadText(std::string_view text, void* value, void (*read)(const Json& v, void* value));
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void Read(const Json& v, bool& out, ReferenceResolver*);
    static void Write(bool v, Json& out);
    static void Copy(bool& d, bool s, const CloneMap&) { d = s; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& v, T& out, ReferenceResolver*) {
        if constexpr (std::is_integral_v<T>) {
            out = static_cast<T>(detail::ReadInteger(v));
        } else if constexpr (std::is_same_v<T, float>) {
            out = detail::ReadFloat(v);
        } else {
            out = static_cast<T>(detail::ReadDouble(v));
        }
    }
    static void Write(T v, Json& out) {
        if constexpr (std::is_floating_point_v<T>) {
            detail::WriteNumber(static_cast<double>(v), out);
        } else if constexpr (std::is_signed_v<T>) {
            detail::WriteNumber(static_cast<std::int64_t>(v), out);
        } else {
            detail::WriteNumber(static_cast<std::uint64_t>(v), out);
        }
    }
    static void Copy(T& d, T s, const CloneMap&) { d = s; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using Number = std::underlying_type_t<T>;
    static void Read(const Json& v, T& out, ReferenceResolver*) {
        out = static_cast<T>(static_cast<Number>(detail::ReadWholeNumber(v)));
    }
    static void Write(T v, Json& out) { FieldCodec<Number>::Write(static_cast<Number>(v), out); }
    static void Copy(T& d, T s, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& v, std::string& out, ReferenceResolver*);
    static void Write(const std::string& v, Json& out);
    static void Copy(std::string& d, const std::string& s, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<Vector2> {
    static void Read(const Json& v, Vector2& out, ReferenceResolver*);
    static void Write(const Vector2& v, Json& out);
    static void Copy(Vector2& d, const Vector2& s, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<Vector3> {
    static void Read(const Json& v, Vector3& out, ReferenceResolver*);
    static void Write(const Vector3& v, Json& out);
    static void Copy(Vector3& d, const Vector3& s, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<Vector4> {
    static void Read(const Json& v, Vector4& out, ReferenceResolver*);
    static void Write(const Vector4& v, Json& out);
    static void Copy(Vector4& d, const Vector4& s, const CloneMap&) { d = s; }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static void Read(const Json& v, Quaternion& out, ReferenceResolver*);
    static void Write(const Quaternion& q, Json& out);
    static void Copy(Quaternion& d, const Quaternion& s, const CloneMap&) { d = s; }
};

// [r, g, b] or [r, g, b, a].
template <>
struct FieldCodec<Color> {
    static void Read(const Json& v, Color& out, ReferenceResolver*);
    static void Write(const Color& c, Json& out);
    static void Copy(Color& d, const Color& s, const CloneMap&) { d = s; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& v, std::vector<T>& out, ReferenceResolver* refs) {
        const std::size_t count = detail::ListSize(v);
        out.clear();
        out.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            try {
                FieldCodec<T>::Read(detail::ListItem(v, i), out[i], refs);
            } catch (const ContentError& e) {
                throw ContentError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    static void Write(const std::vector<T>& v, Json& out) {
        detail::WriteList(out);
        for (const T& item : v) FieldCodec<T>::Write(item, detail::AppendItem(out));
    }
    static void Copy(std::vector<T>& d, const std::vector<T>& s, const CloneMap& map) {
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Copy(d[i], s[i], map);
    }
};

namespace detail {
// Reads {"ref": id}, {"template": path} or null; throws ContentError otherwise.
GameObject* ReadReference(const Json& v, ReferenceResolver* refs);
[[noreturn]] void ThrowMissingComponent(const GameObject& object, const std::string& wanted);
}

template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const Json& v, Ref<T>& out, ReferenceResolver* refs) {
        GameObject* object = detail::ReadReference(v, refs);
        out = object ? Cast(object) : nullptr;
    }
    static void Write(const Ref<T>& v, Json& out) { detail::WriteName(v.Get(), out); }
    static void Copy(Ref<T>& d, const Ref<T>& s, const CloneMap& map) {
        T* source = s.Get();
        if (!source) {
            d = nullptr;
            return;
        }
        Object* mapped = map.Map(const_cast<Object*>(static_cast<const Object*>(source)));
        d = dynamic_cast<T*>(mapped);
    }

private:
    // The object itself, or its component of type T (defined with GameObject).
    static T* Cast(GameObject* object);
};

// A plain record with a `Describe`.
template <class T>
struct FieldCodec<T, std::enable_if_t<HasDescribe<T>::value && !std::is_base_of_v<Object, T>>> {
    static void Read(const Json& v, T& out, ReferenceResolver* refs) { Info().ReadRecord(&out, v, refs); }
    static void Write(const T& v, Json& out) { Info().WriteRecord(&v, out); }
    static void Copy(T& d, const T& s, const CloneMap& map) {
        d = s;
        Info().CopyRecord(&d, &s, map);
    }

    static const TypeInfo& Info() {
        static const TypeInfo& info = [] () -> const TypeInfo& {
            TypeInfo& type = TypeInfo::Of<T>();
            TypeBuilder<T>(type).Describe();
            return type;
        }();
        return info;
    }
};

// The plain-record utility: members in field order, no whitespace.
template <class T>
std::string ToJson(const T& record) {
    return detail::WriteText(&record, [](const void* value, Json& out) {
        FieldCodec<T>::Write(*static_cast<const T*>(value), out);
    });
}

// Fills `record` from `text`; returns false (and leaves `record` as it was) when the text does not fit.
template <class T>
bool FromJson(std::string_view text, T& record) {
    T parsed = record;
    const bool read = detail::ReadText(text, &parsed, [](const Json& v, void* value) {
        FieldCodec<T>::Read(v, *static_cast<T*>(value), nullptr);
    });
    if (read) record = std::move(parsed);
    return read;
}

}  // namespace engine
