/*
 * Extracts from a quest task the few stored values its callers need, by sending a visitor over the
 * task's own list of fields. Each callback gets a key and a reference to the stored value; the
 * visitor copies those whose key it knows and ignores the rest. A value the task does not have
 * keeps its default, so callers can test `hasPoint` or a null `returnTask`.
 */
#include "app/quest_task_fields.h"

#include "core/enum_names.h"
#include "quests/base_task.h"
#include "quests/task_field_visitor.h"

using namespace engine;
using Game::GlobalComponent::EnumFromName;
using Game::GlobalComponent::Qwest::BaseTask;
using Game::GlobalComponent::Qwest::TaskFieldVisitor;
using Game::GlobalComponent::Qwest::UniversalReward;

namespace app {

namespace {

// Reads the fields it knows and leaves every field as it is.
class FieldReader final : public TaskFieldVisitor {
public:
    explicit FieldReader(QuestTaskFields& out) : out(out) {}

    void Field(std::string_view, int&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view key, Vector3& value) override {
        if (key != "PointPosition") return;
        out.hasPoint = true;
        out.point = value;
    }
    void Field(std::string_view, Quaternion&) override {}
    void Field(std::string_view key, BaseTask*& value) override {
        if (key == "ReturnTask") out.returnTask = value;
    }
    void Field(std::string_view, std::vector<UniversalReward>&) override {}

protected:
    // A name the enum does not know leaves the default, None or Any, so it does not narrow the
    // choice of car.
    bool EnumField(std::string_view key, std::string& name) override {
        if (key == "SpecificVehicleName") {
            if (const auto model = EnumFromName<Game::Vehicle::VehicleList>(name)) out.car.model = *model;
        } else if (key == "VehicleType") {
            if (const auto type = EnumFromName<VehicleType>(name)) out.car.type = *type;
        }
        // As a writer does: the task keeps its value.
        return false;
    }
    void UnknownEnumName(std::string_view, std::string_view, std::string_view) override {}

private:
    QuestTaskFields& out;
};

}  // namespace

QuestTaskFields QuestTaskFields::Of(BaseTask& task) {
    QuestTaskFields fields;
    const std::string_view type = task.TypeName();
    const std::size_t dot = type.rfind('.');
    // A view into the characters `TypeName` returned, not a copy: "A.B.ComboTask" gives
    // "ComboTask", and a name without a dot is kept whole.
    fields.kind = dot == std::string_view::npos ? type : type.substr(dot + 1);
    FieldReader reader(fields);
    task.VisitFields(reader);
    return fields;
}

}  // namespace app
