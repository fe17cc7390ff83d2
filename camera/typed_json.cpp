/*
 * Converts between plain JSON and a form in which values carry their type names. Both directions
 * recurse through maps and arrays and build a new tree, leaving the input untouched.
 * Plain(Typed(x)) gives x back, except that floats come back rounded and a map's own "$type" entry
 * is lost.
 */
#include "camera/typed_json.h"

#include "platform/text.h"

#include <string>

using engine::Json;

namespace typed_json {

namespace {

constexpr const char* kDictionaryType =
    "System.Collections.Generic.Dictionary`2[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089],[System.Object, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

Json Scalar(Json content, const char* type) {
    Json out = Json::object();
    out["$content"] = std::move(content);
    out["$type"] = type;
    return out;
}

// Rounded to 7 significant digits, then held as a double so the text shows those digits.
double SingleAsWritten(double value) {
    const float single = static_cast<float>(value);
    return std::stod(engine::Format(single, "G7"));
}

}  // namespace

Json Plain(const Json& typed) {
    if (typed.is_object()) {
        // This test comes first: an object with "$content" is a wrapped value, and its other
        // members are dropped.
        if (auto content = typed.find("$content"); content != typed.end()) return Plain(*content);
        Json out = Json::object();
        for (auto it = typed.begin(); it != typed.end(); ++it) {
            if (it.key() == "$type") continue;
            out[it.key()] = Plain(it.value());
        }
        return out;
    }
    if (typed.is_array()) {
        Json out = Json::array();
        for (const Json& item : typed) out.push_back(Plain(item));
        return out;
    }
    return typed;
}

Json Typed(const Json& plain) {
    if (plain.is_object()) {
        Json out = Json::object();
        for (auto it = plain.begin(); it != plain.end(); ++it) out[it.key()] = Typed(it.value());
        // Set after the entries, so it replaces an entry of the same name.
        out["$type"] = kDictionaryType;
        return out;
    }
    if (plain.is_array()) {
        Json out = Json::array();
        for (const Json& item : plain) out.push_back(Typed(item));
        return out;
    }
    if (plain.is_boolean()) return Scalar(plain, "System.Boolean");
    if (plain.is_string()) return Scalar(plain, "System.String");
    if (plain.is_number_float()) return Scalar(SingleAsWritten(plain.get<double>()), "System.Single");
    if (plain.is_number_integer()) return Scalar(plain, "System.Int32");
    // Null has no type name and passes through as it is.
    return plain;
}

}  // namespace typed_json
