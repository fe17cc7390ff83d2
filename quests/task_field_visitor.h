// How a task's stored fields meet the quest file: a task names each field once, in
// `BaseTask::VisitFields`, and the file's reader and writer are visitors of that list.
#pragma once

#include "core/enum_names.h"
#include "platform/math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Game::GlobalComponent::Qwest {

class BaseTask;
struct UniversalReward;

class TaskFieldVisitor {
public:
    virtual ~TaskFieldVisitor() = default;

    virtual void Field(std::string_view key, int& value) = 0;
    virtual void Field(std::string_view key, float& value) = 0;
    virtual void Field(std::string_view key, bool& value) = 0;
    virtual void Field(std::string_view key, std::string& value) = 0;
    virtual void Field(std::string_view key, engine::Vector3& value) = 0;
    virtual void Field(std::string_view key, engine::Quaternion& value) = 0;
    // A link to another task of the file, written once in full and then as a "$ref".
    virtual void Field(std::string_view key, BaseTask*& value) = 0;
    virtual void Field(std::string_view key, std::vector<UniversalReward>& value) = 0;

    // An enumeration travels as its value's name.
    template <NamedEnum E>
    void Field(std::string_view key, E& value) {
        std::string name(EnumName(value));
        if (!EnumField(key, name)) return;
        if (const auto read = EnumFromName<E>(name)) {
            value = *read;
        } else {
            UnknownEnumName(key, name, EnumNames<E>::typeName);
        }
    }

protected:
    // A writer writes `name` and returns false; a reader puts the text's name into `name` and
    // returns true, or returns false when the key is absent.
    virtual bool EnumField(std::string_view key, std::string& name) = 0;
    virtual void UnknownEnumName(std::string_view key, std::string_view name, std::string_view typeName) = 0;
};

}  // namespace Game::GlobalComponent::Qwest
