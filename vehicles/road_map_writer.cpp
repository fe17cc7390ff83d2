/*
 * Turns a graph of road points into one JSON text in which a point reached more than once is
 * written in full once and by number elsewhere. Write has Walk flatten the graph into a list of
 * items in text order, then prints that list in a single pass. Both work on the same numbering
 * table, and the printing needs its counts to be final, because a reference to a point can come
 * after the record of that point has closed.
 */
#include "core/sorvale_text.h"
#include "vehicles/road_map.h"

#include <stdexcept>
#include <unordered_map>

namespace Game::Traffic {

namespace {

using GlobalComponent::sorvale::AppendSingle;
using GlobalComponent::sorvale::AppendString;

// One step of the depth-first walk, in text order.
struct Item {
    enum Kind { Begin, Ref, LinkBegin, LinkEnd, End } kind;
    const RoadPoint* point = nullptr;
    float width = 0;
};

struct Numbering {
    int id = 0;
    int appearances = 0;
};

// Every record is numbered as it begins, link records too; a point appears in full the first
// time the walk meets it and as a reference after that.
std::vector<Item> Walk(std::span<const RoadPoint* const> points, std::unordered_map<const RoadPoint*, Numbering>& numbers) {
    // A point whose links are still being read. Keeping these on a stack of our own means a long
    // chain of roads does not deepen the call stack.
    struct Frame {
        const RoadPoint* point;
        std::size_t next;
        bool viaLink;
        float width;
    };
    std::vector<Item> items;
    std::vector<Frame> stack;
    int counter = 0;
    auto enter = [&](const RoadPoint* point, bool viaLink, float width) {
        Numbering& n = numbers[point];
        ++n.appearances;
        if (n.appearances > 1) {
            items.push_back({Item::Ref, point});
            // A reference opens no frame, so nothing later would close the link around it; it is
            // closed here.
            if (viaLink) items.push_back({Item::LinkEnd, nullptr, width});
            return;
        }
        // With A linking to B and B back to A, A is 1, its link 2, B 3 and B's link 4, and the
        // walk ends in a reference to 1.
        n.id = ++counter;
        items.push_back({Item::Begin, point});
        stack.push_back({point, 0, viaLink, width});
    };
    for (const RoadPoint* root : points) {
        if (!root) throw std::invalid_argument("a road map holds no empty point");
        enter(root, false, 0);
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next == top.point->RoadLinks.size()) {
                const Frame done = top;
                stack.pop_back();
                items.push_back({Item::End, done.point});
                if (done.viaLink) items.push_back({Item::LinkEnd, nullptr, done.width});
                continue;
            }
            // The index moves on before enter runs, since enter may grow the stack and leave top
            // dangling. The link itself lives in the point, so it stays valid.
            const RoadLink& link = top.point->RoadLinks[top.next++];
            if (!link.Link) throw std::invalid_argument("a road link reaches no point");
            ++counter;
            items.push_back({Item::LinkBegin});
            enter(link.Link, true, link.SpacerLineWidth);
        }
    }
    return items;
}

void AppendVector(std::string& out, const engine::Vector3& v) {
    out += "{\"x\":";
    AppendSingle(out, v.x);
    out += ",\"y\":";
    AppendSingle(out, v.y);
    out += ",\"z\":";
    AppendSingle(out, v.z);
    out += '}';
}

}  // namespace

std::string RoadMap::Write(std::span<const RoadPoint* const> points) {
    std::unordered_map<const RoadPoint*, Numbering> numbers;
    const std::vector<Item> items = Walk(points, numbers);
    std::string out = "{\"$content\":[";
    // Whether the next item follows a sibling in the same array.
    bool comma = false;
    for (const Item& item : items) {
        switch (item.kind) {
            case Item::Begin:
                if (comma) out += ',';
                out += "{\"Point\":";
                AppendVector(out, item.point->Point);
                out += ",\"RoadLinks\":[";
                comma = false;
                break;
            case Item::Ref:
                if (comma) out += ',';
                out += "{\"$ref\":";
                AppendString(out, std::to_string(numbers[item.point].id));
                out += '}';
                comma = true;
                break;
            case Item::LinkBegin:
                if (comma) out += ',';
                out += "{\"Link\":";
                // The link's value follows a colon, not a sibling, so the item after this one must
                // not put a comma first.
                comma = false;
                break;
            case Item::LinkEnd:
                out += ",\"SpacerLineWidth\":";
                AppendSingle(out, item.width);
                out += '}';
                comma = true;
                break;
            case Item::End: {
                const Numbering& n = numbers[item.point];
                out += "],\"LineCount\":";
                out += std::to_string(item.point->LineCount);
                out += ",\"SpeedLimit\":";
                AppendSingle(out, item.point->SpeedLimit);
                // Only a point that is referred to carries its number: in the loop of A and B
                // above, A gets one and B does not.
                if (n.appearances > 1) {
                    out += ",\"$id\":";
                    AppendString(out, std::to_string(n.id));
                }
                out += '}';
                comma = true;
                break;
            }
        }
    }
    out += "],\"$type\":";
    AppendString(out, TypeName);
    out += '}';
    return out;
}

}  // namespace Game::Traffic
