/*
 * Converts between the JSON quest file and the linked quest and task objects. ReadQwests parses
 * the text and hands it to a Reader, which indexes the "$id" values, builds the objects field by
 * field, rules out quests that could not run and moves the rest into a QwestList along with the
 * error texts. WriteQwests walks the same links and turns repeated records into "$ref". Both
 * directions use the same Visit functions, with FieldReader or FieldWriter as the visitor, so one
 * list of keys fixes the format. Objects are registered before their fields are handled, which
 * lets links form loops.
 */
#include "quests/qwest_file.h"

#include "core/sorvale_serializier.h"
#include "core/sorvale_text.h"
#include "platform/json.h"
#include "quests/task_kinds.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

using engine::Json;

namespace Game::GlobalComponent::Qwest {

namespace {

// Records nested deeper than this (a task chain written inline) are refused: the reader and the
// writer recurse once per record.
constexpr int MaxRecordDepth = 512;

// The quest and relation records are not task kinds, but travel in the same form: each lists
// its stored fields once, for the reader and the writer alike.
template <class Visitor>
void VisitReward(UniversalReward& reward, Visitor& visit) {
    visit.Field("ExperienceReward", reward.ExperienceReward);
    visit.Field("MoneyReward", reward.MoneyReward);
    visit.Field("RewardInGems", reward.RewardInGems);
    visit.Field("ItemRewardID", reward.ItemRewardID);
    visit.Field("RelationRewards", reward.RelationRewards);
}

template <class Visitor>
void VisitRelation(FactionRelationReward& relation, Visitor& visit) {
    visit.Field("Faction", relation.Faction);
    visit.Field("ChangeRelationValue", relation.ChangeRelationValue);
}

// A template rather than a function on TaskFieldVisitor, because the overloads for quest links and
// for a single reward exist only in FieldReader and FieldWriter. The order here is the order in
// the written file. A key renamed here is simply absent from older files, and an absent key leaves
// the field at its default without an error.
template <class Visitor>
void VisitQwest(Qwest& q, Visitor& visit) {
    // First, so that a fault further on can still be reported with the quest's name.
    visit.Field("Name", q.Name);
    visit.Field("QwestTitle", q.QwestTitle);
    visit.Field("Rewards", q.Rewards);
    visit.Field("ShowQwestCompletePanel", q.ShowQwestCompletePanel);
    visit.Field("TimerValue", q.TimerValue);
    visit.Field("RepeatableQuest", q.RepeatableQuest);
    visit.Field("MMMarkId", q.MMMarkId);
    // A run-time cache of the scene's mark; always null in the file.
    visit.Null("MarkForMiniMap");
    visit.Field("TasksList", q.TasksList);
    visit.Field("ParentQwest", q.ParentQwest);
    visit.Field("QwestTree", q.QwestTree);
    visit.Field("StartPosition", q.StartPosition);
    visit.Field("AdditionalStartPointRadius", q.AdditionalStartPointRadius);
    visit.Field("StartDialog", q.StartDialog);
    visit.Field("EndDialog", q.EndDialog);
}

// A value that cannot be read; `place` is the path from the document's root.
class ReadError : public std::runtime_error {
public:
    ReadError(const std::string& place, const std::string& what) : std::runtime_error(place + ": " + what) {}
};

// The text as a JSON string, used for the ids in the output and for names in error messages.
std::string Quoted(std::string_view text) {
    std::string out;
    sorvale::AppendString(out, text);
    return out;
}

// ---- Reading ----

class Reader;

// Reads the members of one JSON object into fields. A wrong type throws a ReadError with the
// member's path. A null is accepted for texts, single rewards and links, and refused for numbers,
// flags, vectors and lists.
class FieldReader final : public TaskFieldVisitor {
public:
    FieldReader(Reader& reader, const Json& object, std::string path) : reader(reader), object(object), path(std::move(path)) {}

    using TaskFieldVisitor::Field;
    void Field(std::string_view key, int& value) override;
    void Field(std::string_view key, float& value) override;
    void Field(std::string_view key, bool& value) override;
    void Field(std::string_view key, std::string& value) override;
    void Field(std::string_view key, engine::Vector3& value) override;
    void Field(std::string_view key, engine::Quaternion& value) override;
    void Field(std::string_view key, BaseTask*& value) override;
    void Field(std::string_view key, std::vector<UniversalReward>& value) override;

    void Field(std::string_view key, UniversalReward& value);
    void Field(std::string_view key, std::vector<FactionRelationReward>& value);
    void Field(std::string_view key, std::vector<BaseTask*>& value);
    void Field(std::string_view key, Qwest*& value);
    void Field(std::string_view key, std::vector<Qwest*>& value);
    // Whatever the file holds under such a key is ignored.
    void Null(std::string_view) {}

protected:
    bool EnumField(std::string_view key, std::string& name) override;
    void UnknownEnumName(std::string_view key, std::string_view name, std::string_view typeName) override {
        throw ReadError(Place(key), Quoted(name) + " is no value of " + std::string(typeName));
    }

private:
    // The member, or none when the key is absent (the field keeps its default).
    const Json* Find(std::string_view key) const {
        const auto found = object.find(std::string(key));
        return found == object.end() ? nullptr : &*found;
    }
    std::string Place(std::string_view key) const { return path + "." + std::string(key); }
    float Number(const Json& value, const std::string& place) const {
        if (!value.is_number()) throw ReadError(place, "a number expected");
        return sorvale::NarrowToSingle(value.get<double>());
    }
    const Json& Array(const Json& value, const std::string& place) const {
        if (!value.is_array()) throw ReadError(place, "an array expected");
        return value;
    }

    // Borrowed, like the object below; ReadQwests keeps both alive for the whole read.
    Reader& reader;
    const Json& object;
    std::string path;
};

// Holds the state of one document's read. QwestAt, TaskAt and FieldReader call each other as
// records nest. Quests stay owned by `made` until Keep hands on the good ones, while tasks go
// straight into the QwestList.
class Reader {
public:
    Reader(std::string_view fileName, QwestList& out) : fileName(fileName), out(out) {}

    void Document(const Json& document) {
        if (!document.is_array()) {
            out.errors.push_back(std::string(fileName) + ": the quest file is not an array of quests; no quest loaded");
            return;
        }
        // Must run before the first record is read, since QwestAt and TaskAt look up references in
        // this index.
        IndexIds(document);
        std::vector<Qwest*> listed;
        for (std::size_t i = 0; i < document.size(); ++i) {
            const std::string place = "[" + std::to_string(i) + "]";
            // What arrives here concerns the entry itself, such as an unknown "$ref" or a wrong
            // "$type"; faults in a quest's fields are put into `broken` by QwestAt. Either way the
            // next entry is still read.
            try {
                if (Qwest* q = QwestAt(document[i], place)) listed.push_back(q);
            } catch (const ReadError& error) {
                out.errors.push_back(std::string(fileName) + ": " + error.what() + "; the entry is left out");
            }
        }
        Validate();
        Keep(listed);
    }

    // Returns the quest that the node describes or refers to. A "$ref" gives the quest already
    // made under that id, or else reads its record on the spot, wherever it stands. When the
    // reading later comes to that record in its own place, it finds the id taken and returns the
    // same object. A record without an "$id" cannot be referred to.
    Qwest* QwestAt(const Json& node, const std::string& place) {
        if (node.is_null()) return nullptr;
        if (!node.is_object()) throw ReadError(place, "a quest record expected");
        if (const auto ref = node.find("$ref"); ref != node.end()) {
            const std::string id = RefId(*ref, place);
            if (const auto made = qwestsById.find(id); made != qwestsById.end()) return made->second;
            if (tasksById.contains(id)) throw ReadError(place, "\"$ref\" " + Quoted(id) + " names a task, not a quest");
            const auto& [record, recordPlace] = Indexed(id, place);
            return QwestAt(*record, recordPlace);
        }
        const std::string id = OwnId(node, place);
        if (const auto made = qwestsById.find(id); made != qwestsById.end()) return made->second;
        // The "$type" may be left out, but when present it must be the quest's.
        if (const auto type = node.find("$type"); type != node.end() && *type != Qwest::SorvaleTypeName) {
            throw ReadError(place, "\"$type\" " + Quoted(type->is_string() ? type->get<std::string>() : type->dump()) +
                                       " is not a quest");
        }
        // Taken before the object is made, so a record refused for its depth leaves no empty quest
        // in `made`.
        const Depth depth(*this, place);
        Qwest* q = made.emplace_back(std::make_unique<Qwest>()).get();
        places[q] = place;
        // Entered before the fields are read: a follow-up whose ParentQwest points back here gets
        // this pointer instead of starting the record over without end.
        if (!id.empty()) qwestsById[id] = q;
        // A fault inside a quest leaves out that quest alone; the quest that holds it in its
        // QwestTree reads on.
        try {
            FieldReader fields(*this, node, place);
            VisitQwest(*q, fields);
        } catch (const ReadError& error) {
            // The half-filled quest is still returned, so that links to it can be stored. Keep
            // later takes it out of the kept quests' QwestTree, and Validate rejects quests that
            // name it as parent.
            broken.emplace(q, error.what());
        }
        return q;
    }

    // Resolves ids and references as QwestAt does, but does not catch a fault in the fields. The
    // fault rises through the tasks around it to the quest being read, and that quest is left out.
    BaseTask* TaskAt(const Json& node, const std::string& place) {
        if (node.is_null()) return nullptr;
        if (!node.is_object()) throw ReadError(place, "a task record expected");
        if (const auto ref = node.find("$ref"); ref != node.end()) {
            const std::string id = RefId(*ref, place);
            if (const auto made = tasksById.find(id); made != tasksById.end()) return made->second;
            if (qwestsById.contains(id)) throw ReadError(place, "\"$ref\" " + Quoted(id) + " names a quest, not a task");
            const auto& [record, recordPlace] = Indexed(id, place);
            return TaskAt(*record, recordPlace);
        }
        const std::string id = OwnId(node, place);
        if (const auto made = tasksById.find(id); made != tasksById.end()) return made->second;
        // A record without a "$type" counts as a BaseTask.
        std::string typeName(BaseTask::SorvaleTypeName);
        if (const auto type = node.find("$type"); type != node.end()) {
            if (!type->is_string()) throw ReadError(place + ".$type", "a text expected");
            typeName = type->get<std::string>();
        }
        std::unique_ptr<BaseTask> task = MakeTask(typeName);
        if (!task) throw ReadError(place + ".$type", Quoted(typeName) + " is no task kind");
        const Depth depth(*this, place);
        // The list owns the task from here on, even if its fields fail or its quest is left out.
        BaseTask* made = out.tasks.emplace_back(std::move(task)).get();
        // Known before its fields are read, so that a link back to it (a loop) finds it.
        if (!id.empty()) tasksById[id] = made;
        FieldReader fields(*this, node, place);
        made->VisitFields(fields);
        return made;
    }

private:
    // Counts the records being read, inline one inside another.
    class Depth {
    public:
        Depth(Reader& reader, const std::string& place) : reader(reader) {
            // A destructor does not run when its constructor throws, so the count is taken back by
            // hand: with 512 records open, the next raises it to 513, is refused and leaves 512. A
            // record reached through a "$ref" counts too, as it is read inside the one that refers
            // to it.
            if (++reader.depth > MaxRecordDepth) {
                --reader.depth;
                throw ReadError(place, "records nested deeper than " + std::to_string(MaxRecordDepth));
            }
        }
        ~Depth() { --reader.depth; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;

    private:
        Reader& reader;
    };

    // Every "$id" of the document with its record and place, so that a "$ref" may also name a
    // record written further on.
    void IndexIds(const Json& document) {
        // A list instead of recursion, so that the document's depth costs no call stack here.
        // Places grow on the way down: the root is empty, then "[0]", "[0].TasksList" and
        // "[0].TasksList[1]".
        std::vector<std::pair<const Json*, std::string>> pending{{&document, ""}};
        while (!pending.empty()) {
            // Moved out before pop_back, and kept apart from the list because the pushes below may
            // move its storage.
            auto [node, place] = std::move(pending.back());
            pending.pop_back();
            if (node->is_array()) {
                for (std::size_t i = 0; i < node->size(); ++i) pending.emplace_back(&(*node)[i], place + "[" + std::to_string(i) + "]");
            } else if (node->is_object()) {
                // An "$id" that is not a text is passed over here; OwnId refuses it when the
                // record is read.
                if (const auto id = node->find("$id"); id != node->end() && id->is_string()) {
                    if (!ids.emplace(id->get<std::string>(), std::pair{node, place}).second) {
                        out.errors.push_back(std::string(fileName) + ": " + place + ": \"$id\" " + Quoted(id->get<std::string>()) +
                                             " given twice; the first record keeps it");
                    }
                }
                for (const auto& [key, value] : node->items()) {
                    if (value.is_structured()) pending.emplace_back(&value, place + "." + key);
                }
            }
        }
    }

    std::string RefId(const Json& ref, const std::string& place) const {
        if (!ref.is_string()) throw ReadError(place + ".$ref", "a text expected");
        return ref.get<std::string>();
    }

    // An empty result stands for no id. It is never entered in the id maps, so looking it up there
    // finds nothing.
    std::string OwnId(const Json& node, const std::string& place) const {
        const auto id = node.find("$id");
        if (id == node.end()) return {};
        if (!id->is_string()) throw ReadError(place + ".$id", "a text expected");
        return id->get<std::string>();
    }

    const std::pair<const Json*, std::string>& Indexed(const std::string& id, const std::string& place) const {
        const auto found = ids.find(id);
        if (found == ids.end()) throw ReadError(place, "\"$ref\" " + Quoted(id) + " names no record");
        return found->second;
    }

    // A quest that could start and run: a task to begin with, every task read, a parent that
    // loaded itself.
    void Validate() {
        for (const auto& q : made) {
            if (broken.contains(q.get())) continue;
            if (q->TasksList.empty()) {
                broken.emplace(q.get(), places[q.get()] + ".TasksList: no task");
                continue;
            }
            for (std::size_t i = 0; i < q->TasksList.size(); ++i) {
                // A null in the file arrives as a null pointer and has to be caught here, before
                // Keep calls Loaded() on the tasks.
                if (!q->TasksList[i]) {
                    broken.emplace(q.get(), places[q.get()] + ".TasksList[" + std::to_string(i) + "]: null is no task");
                    break;
                }
            }
        }
        // A follow-up of a quest that was left out could never unlock.
        for (bool changed = true; changed;) {
            // Repeats until a pass adds nothing, because one rejection can cause another. Say C
            // has parent B, B has parent A, A is broken, and they were made in the order C, B, A:
            // the first pass rejects B, the second C, and the third ends the loop. Every further
            // pass needs a new entry in `broken`, so even parents that form a ring cannot keep it
            // going.
            changed = false;
            for (const auto& q : made) {
                if (broken.contains(q.get()) || !q->ParentQwest || !broken.contains(q->ParentQwest)) continue;
                broken.emplace(q.get(), places[q.get()] + ".ParentQwest: its parent quest " + Quoted(q->ParentQwest->Name) +
                                            " was left out");
                changed = true;
            }
        }
    }

    // The quests that loaded: those the top level lists, in its order, then any other.
    void Keep(const std::vector<Qwest*>& listed) {
        // Runs while `made` still owns all the quests, since the messages need their names.
        for (const auto& q : made) {
            if (const auto fault = broken.find(q.get()); fault != broken.end()) {
                const std::string who = q->Name.empty() ? "a quest" : "quest " + Quoted(q->Name);
                out.errors.push_back(std::string(fileName) + ": " + who + ": " + fault->second + "; the quest is left out");
            }
        }
        std::unordered_set<const Qwest*> kept;
        const auto keep = [&](Qwest* q) {
            // A quest that is listed twice, or met again in `made`, is handled once.
            if (broken.contains(q) || !kept.insert(q).second) return;
            // Follow-ups that are null or left out go, so that no kept quest's list points to an
            // object that ends with the Reader.
            std::erase_if(q->QwestTree, [&](const Qwest* next) { return !next || broken.contains(next); });
            for (BaseTask* task : q->TasksList) {
                // A task shared by several quests gets the call once. It comes after the whole
                // document is read, so links to other tasks are already set; tasks listed only by
                // left-out quests do not get it.
                if (loaded.insert(task).second) task->Loaded();
            }
        };
        for (Qwest* q : listed) keep(q);
        for (const auto& q : made) keep(q.get());
        for (auto& q : made) {
            // Only the owning pointers move, not the quests, so the links between quests stay
            // valid.
            if (kept.contains(q.get())) ordered.push_back(std::move(q));
        }
        // Stable, because quests the top level does not list rank equal and should keep the order
        // they were made in. With A and C listed and B found only in A's QwestTree, they are made
        // as A, B, C, rank 0, 2, 1 and end as A, C, B.
        std::ranges::stable_sort(ordered, [&](const auto& a, const auto& b) { return Rank(a.get(), listed) < Rank(b.get(), listed); });
        out.qwests = std::move(ordered);
    }

    // A quest that is not listed gets the list's length, which is higher than any listed rank; one
    // listed twice gets its first position.
    static std::size_t Rank(const Qwest* q, const std::vector<Qwest*>& listed) {
        const auto found = std::find(listed.begin(), listed.end(), q);
        return static_cast<std::size_t>(found - listed.begin());
    }

    friend class FieldReader;

    std::string_view fileName;
    QwestList& out;
    // Filled by IndexIds and only read afterwards; the pointers lead into the parsed document.
    std::unordered_map<std::string, std::pair<const Json*, std::string>> ids;
    // This map and the next hold the objects made so far, including those still being read.
    std::unordered_map<std::string, Qwest*> qwestsById;
    std::unordered_map<std::string, BaseTask*> tasksById;
    // In the order of making. Growth of the vector does not move the quests, so raw pointers to
    // them can be handed out during the read.
    std::vector<std::unique_ptr<Qwest>> made;
    std::vector<std::unique_ptr<Qwest>> ordered;
    // Where each quest was read, for the faults that Validate finds after the reading.
    std::unordered_map<const Qwest*, std::string> places;
    // The quests to leave out, each with its first fault, as emplace does not replace an entry.
    std::unordered_map<const Qwest*, std::string> broken;
    std::unordered_set<BaseTask*> loaded;
    int depth = 0;
};

void FieldReader::Field(std::string_view key, int& value) {
    const Json* v = Find(key);
    if (!v) return;
    // is_number_integer is also true for unsigned values, which may not fit the signed read, so
    // they take the branch below. Each form is range-checked in its own type before the cast:
    // 2147483648 held as unsigned is refused instead of turning negative. A value held as floating
    // point fails both tests, even without a fraction.
    if (v->is_number_integer() && !v->is_number_unsigned()) {
        const std::int64_t n = v->get<std::int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) throw ReadError(Place(key), "number out of range");
        value = static_cast<int>(n);
        return;
    }
    if (v->is_number_unsigned()) {
        if (v->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) throw ReadError(Place(key), "number out of range");
        value = static_cast<int>(v->get<std::uint64_t>());
        return;
    }
    throw ReadError(Place(key), "a whole number expected");
}

void FieldReader::Field(std::string_view key, float& value) {
    if (const Json* v = Find(key)) value = Number(*v, Place(key));
}

void FieldReader::Field(std::string_view key, bool& value) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_boolean()) throw ReadError(Place(key), "true or false expected");
    value = v->get<bool>();
}

void FieldReader::Field(std::string_view key, std::string& value) {
    const Json* v = Find(key);
    if (!v || v->is_null()) return;
    if (!v->is_string()) throw ReadError(Place(key), "a text expected");
    value = v->get<std::string>();
}

void FieldReader::Field(std::string_view key, engine::Vector3& value) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_object()) throw ReadError(Place(key), "an {\"x\",\"y\",\"z\"} object expected");
    // Each axis is an optional member, so a missing one keeps its value. Errors name the full
    // path, such as "[0].StartPosition.x".
    FieldReader axes(reader, *v, Place(key));
    axes.Field("x", value.x);
    axes.Field("y", value.y);
    axes.Field("z", value.z);
}

void FieldReader::Field(std::string_view key, engine::Quaternion& value) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_object()) throw ReadError(Place(key), "an {\"x\",\"y\",\"z\",\"w\"} object expected");
    FieldReader axes(reader, *v, Place(key));
    axes.Field("x", value.x);
    axes.Field("y", value.y);
    axes.Field("z", value.z);
    axes.Field("w", value.w);
}

void FieldReader::Field(std::string_view key, BaseTask*& value) {
    // A null in the file clears the link, while an absent key leaves it as it was.
    if (const Json* v = Find(key)) value = reader.TaskAt(*v, Place(key));
}

void FieldReader::Field(std::string_view key, std::vector<UniversalReward>& value) {
    const Json* v = Find(key);
    if (!v) return;
    const Json& items = Array(*v, Place(key));
    // Filled apart and moved over at the end, so a fault in one element leaves the field
    // unchanged.
    std::vector<UniversalReward> read(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string place = Place(key) + "[" + std::to_string(i) + "]";
        if (!items[i].is_object()) throw ReadError(place, "a reward record expected");
        FieldReader fields(reader, items[i], place);
        VisitReward(read[i], fields);
    }
    value = std::move(read);
}

void FieldReader::Field(std::string_view key, UniversalReward& value) {
    const Json* v = Find(key);
    if (!v || v->is_null()) return;
    if (!v->is_object()) throw ReadError(Place(key), "a reward record expected");
    FieldReader fields(reader, *v, Place(key));
    VisitReward(value, fields);
}

void FieldReader::Field(std::string_view key, std::vector<FactionRelationReward>& value) {
    const Json* v = Find(key);
    if (!v) return;
    const Json& items = Array(*v, Place(key));
    std::vector<FactionRelationReward> read(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string place = Place(key) + "[" + std::to_string(i) + "]";
        if (!items[i].is_object()) throw ReadError(place, "a relation record expected");
        FieldReader fields(reader, items[i], place);
        VisitRelation(read[i], fields);
    }
    value = std::move(read);
}

void FieldReader::Field(std::string_view key, std::vector<BaseTask*>& value) {
    const Json* v = Find(key);
    if (!v) return;
    const Json& items = Array(*v, Place(key));
    // Null elements are stored too, so positions in the list match those in the file.
    value.clear();
    for (std::size_t i = 0; i < items.size(); ++i) value.push_back(reader.TaskAt(items[i], Place(key) + "[" + std::to_string(i) + "]"));
}

void FieldReader::Field(std::string_view key, Qwest*& value) {
    if (const Json* v = Find(key)) value = reader.QwestAt(*v, Place(key));
}

void FieldReader::Field(std::string_view key, std::vector<Qwest*>& value) {
    const Json* v = Find(key);
    if (!v) return;
    const Json& items = Array(*v, Place(key));
    value.clear();
    // A null or half-read quest is stored like any other, and Keep filters the list once all
    // faults are known. A bad reference throws instead and leaves out the quest that holds the
    // list.
    for (std::size_t i = 0; i < items.size(); ++i) value.push_back(reader.QwestAt(items[i], Place(key) + "[" + std::to_string(i) + "]"));
}

// False means that the key is absent and `name` was not touched. Whether the name belongs to the
// enum is not decided here; UnknownEnumName turns that case into an error.
bool FieldReader::EnumField(std::string_view key, std::string& name) {
    const Json* v = Find(key);
    if (!v) return false;
    if (!v->is_string()) throw ReadError(Place(key), "a value's name expected");
    name = v->get<std::string>();
    return true;
}

// ---- Writing ----

class Writer;

// Appends members to a JSON object that the caller has opened and will close. Fields come by
// non-const reference because the reader shares the signatures; nothing here changes them.
class FieldWriter final : public TaskFieldVisitor {
public:
    // `first`: no member was written yet into the open object.
    FieldWriter(Writer& writer, std::string& out, bool first = true) : writer(writer), out(out), first(first) {}

    using TaskFieldVisitor::Field;
    void Field(std::string_view key, int& value) override { Key(key) += std::to_string(value); }
    void Field(std::string_view key, float& value) override { sorvale::AppendSingle(Key(key), value); }
    void Field(std::string_view key, bool& value) override { Key(key) += value ? "true" : "false"; }
    void Field(std::string_view key, std::string& value) override { sorvale::AppendString(Key(key), value); }
    void Field(std::string_view key, engine::Vector3& value) override {
        // The axes get a writer with its own `first`, so x has no comma before it and the comma
        // state of the outer object is kept.
        FieldWriter axes = Object(key);
        axes.Field("x", value.x);
        axes.Field("y", value.y);
        axes.Field("z", value.z);
        out += '}';
    }
    void Field(std::string_view key, engine::Quaternion& value) override {
        FieldWriter axes = Object(key);
        axes.Field("x", value.x);
        axes.Field("y", value.y);
        axes.Field("z", value.z);
        axes.Field("w", value.w);
        out += '}';
    }
    void Field(std::string_view key, BaseTask*& value) override;
    void Field(std::string_view key, std::vector<UniversalReward>& value) override {
        Key(key) += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0) out += ',';
            Reward(value[i]);
        }
        out += ']';
    }

    void Field(std::string_view key, UniversalReward& value) {
        Key(key);
        Reward(value);
    }
    void Field(std::string_view key, std::vector<FactionRelationReward>& value) {
        Key(key) += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0) out += ',';
            out += '{';
            FieldWriter fields(writer, out);
            VisitRelation(value[i], fields);
            out += '}';
        }
        out += ']';
    }
    void Field(std::string_view key, std::vector<BaseTask*>& value);
    void Field(std::string_view key, Qwest*& value);
    void Field(std::string_view key, std::vector<Qwest*>& value);
    void Null(std::string_view key) { Key(key) += "null"; }

protected:
    // False has the same meaning as in the reader: no name was read.
    bool EnumField(std::string_view key, std::string& name) override {
        sorvale::AppendString(Key(key), name);
        return false;
    }
    void UnknownEnumName(std::string_view, std::string_view, std::string_view) override {}

private:
    std::string& Key(std::string_view key) {
        // The comma goes before a member and never after one, so the closing brace can follow at
        // any point. The output is returned so that the value can be appended in the same
        // expression.
        if (!first) out += ',';
        first = false;
        sorvale::AppendString(out, key);
        out += ':';
        return out;
    }
    // Opens the member's object; the caller closes it.
    FieldWriter Object(std::string_view key) {
        Key(key) += '{';
        return FieldWriter(writer, out);
    }
    void Reward(UniversalReward& reward) {
        out += '{';
        FieldWriter fields(writer, out);
        VisitReward(reward, fields);
        out += '}';
    }

    Writer& writer;
    std::string& out;
    bool first;
};

// Every quest and task gets an "$id" where it is first written, in document order; later
// occurrences are references.
class Writer {
public:
    explicit Writer(std::string& out) : out(out) {}

    void WriteQwest(Qwest* q) {
        if (!q) {
            out += "null";
            return;
        }
        if (Ref(q)) return;
        // NewId enters the quest before its fields are written, so a follow-up whose ParentQwest
        // leads back here writes a reference instead of recursing without end. `first` is false
        // below because "$id" already stands in the object.
        out += "{\"$id\":" + Quoted(NewId(q));
        FieldWriter fields(*this, out, false);
        VisitQwest(*q, fields);
        out += '}';
    }

    void WriteTask(BaseTask* task) {
        if (!task) {
            out += "null";
            return;
        }
        if (Ref(task)) return;
        // Tasks carry a "$type" because TaskAt picks the kind to make from it; a quest is read
        // without one.
        out += "{\"$id\":" + Quoted(NewId(task)) + ",\"$type\":" + Quoted(task->TypeName());
        FieldWriter fields(*this, out, false);
        task->VisitFields(fields);
        out += '}';
    }

private:
    bool Ref(const void* record) {
        const auto found = written.find(record);
        if (found == written.end()) return false;
        out += "{\"$ref\":" + Quoted(found->second) + "}";
        return true;
    }
    // The right side of the assignment is evaluated before the map gains the entry, so the first
    // record gets "1" and the second "2".
    std::string NewId(const void* record) { return written[record] = std::to_string(written.size() + 1); }

    std::string& out;
    // Quests and tasks share one map and one series of numbers, so an id names a single record in
    // the whole output.
    std::unordered_map<const void*, std::string> written;
};

void FieldWriter::Field(std::string_view key, BaseTask*& value) {
    Key(key);
    writer.WriteTask(value);
}

void FieldWriter::Field(std::string_view key, std::vector<BaseTask*>& value) {
    Key(key) += '[';
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (i > 0) out += ',';
        writer.WriteTask(value[i]);
    }
    out += ']';
}

void FieldWriter::Field(std::string_view key, Qwest*& value) {
    Key(key);
    writer.WriteQwest(value);
}

void FieldWriter::Field(std::string_view key, std::vector<Qwest*>& value) {
    Key(key) += '[';
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (i > 0) out += ',';
        writer.WriteQwest(value[i]);
    }
    out += ']';
}

}  // namespace

QwestList ReadQwests(std::string_view text, std::string_view fileName) {
    QwestList list;
    Json document;
    try {
        // A text that cannot be parsed gives an empty list with one message instead of an
        // exception.
        document = sorvale::Parse(text);
    } catch (const SorvaleError& error) {
        list.errors.push_back(std::string(fileName) + ": " + error.what() + "; no quest loaded");
        return list;
    }
    // The Reader ends with this statement and takes the left-out quests with it; the kept ones
    // belong to the list by then.
    Reader(fileName, list).Document(document);
    return list;
}

std::string WriteQwests(std::span<Qwest* const> qwests) {
    std::string out = "[";
    Writer writer(out);
    // Each entry starts on a new line, but a quest already written inside an earlier one is only a
    // reference there. If A has a single unlinked task and the follow-up B, A gets "1", the task
    // "2" and B "3" inside A's QwestTree, so B's own entry is {"$ref":"3"}. The order of the
    // entries is kept, which lets Keep restore it on reading.
    for (std::size_t i = 0; i < qwests.size(); ++i) {
        out += i > 0 ? ",\n" : "\n";
        writer.WriteQwest(qwests[i]);
    }
    out += "\n]\n";
    return out;
}

}  // namespace Game::GlobalComponent::Qwest
