/*
 * Turns trees of game objects into indented text lines, and answers two smaller questions for
 * failed lookups: how far a path reaches and which children an object has. One Dumper walks all
 * the roots depth first, with one line list and one count of left-out objects, so the line bound
 * holds for the whole dump and not for each root. Finish has to come last, because it adds the
 * closing count and moves the lines out.
 */
#include "app/ObjectDump.h"

#include "host/engine/GameObject.h"
#include "host/listview/ListView.h"
#include "host/listview/ListViewCell.h"
#include "host/ui/Button.h"
#include "host/ui/Selectable.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"

#include <algorithm>

namespace prankcall {

namespace {

// Counts the objects under this one by recursion, itself left out: two children, one of which has
// a child of its own, give (1 + 1) + (1 + 0) = 3.
std::size_t CountBelow(const host::GameObject& object)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        count += 1 + CountBelow(object.Child(i));
    }
    return count;
}

// The child of a list's object that holds its row views: its content.
bool HoldsRows(const host::GameObject& object)
{
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (object.Child(i).GetComponent<host::ListViewCell>() != nullptr) {
            return true;
        }
    }
    return false;
}

std::string Describe(const host::GameObject& object, const std::string& name)
{
    std::string line = name + (object.ActiveInHierarchy() ? " active" : " inactive");
    if (const auto* control = object.GetComponent<host::Selectable>()) {
        // GetComponent hands back the base type, so the casts tell the kinds apart; whatever is
        // neither a button nor a toggle gets the general word.
        line += dynamic_cast<const host::Button*>(control) != nullptr ? ", button"
            : dynamic_cast<const host::Toggle*>(control) != nullptr   ? ", toggle"
                                                                      : ", control";
    }
    if (const auto* label = object.GetComponent<host::Text>()) {
        line += ", text \"" + label->GetText() + "\"";
    }
    if (const auto* list = object.GetComponent<host::ListView>()) {
        line += ", list of " + std::to_string(list->NumberOfCells()) + " rows";
        const auto cells = list->ActiveCellViews();
        // The first active cell speaks for all rows, as in "list of 4 rows of 3 items". With no
        // active cell the row width is unknown and is left out.
        if (!cells.empty() && cells.front()->ItemCount() > 1) {
            line += " of " + std::to_string(cells.front()->ItemCount()) + " items";
        }
    }
    return line;
}

class Dumper {
public:
    explicit Dumper(DumpBounds bounds)
        : _bounds(bounds)
    {
    }

    void Visit(const host::GameObject& object, const std::string& name, int depth)
    {
        if (_lines.size() >= _bounds.lines) {
            // Counts the whole subtree here, so the walk need not descend; the siblings that
            // follow add their own counts in the same way.
            _left += 1 + CountBelow(object);
            return;
        }
        std::string line(static_cast<std::size_t>(depth) * 2, ' ');
        line += Describe(object, name);
        const auto* list = object.GetComponent<host::ListView>();
        // With a depth bound of 2, an object at depth 2 that has children gets the count on its
        // own line, while one without children falls through to a plain line.
        if (depth >= _bounds.depth && object.ChildCount() > 0) {
            const std::size_t below = CountBelow(object);
            line += " (" + std::to_string(below) + (below == 1 ? " object" : " objects") + " deeper, not shown)";
            _lines.push_back(std::move(line));
            return;
        }
        _lines.push_back(std::move(line));
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            const host::GameObject& child = object.Child(i);
            // The content's rows would otherwise be printed beside the items that VisitItems adds
            // for them.
            if (list == nullptr || !HoldsRows(child)) {
                Visit(child, child.Name(), depth + 1);
            }
        }
        if (list != nullptr) {
            VisitItems(*list, depth + 1);
        }
    }

    std::vector<std::string> Finish()
    {
        // This closing line comes on top of the line bound, so a cut dump has one line more than
        // the bound.
        if (_left > 0) {
            _lines.push_back("... and " + std::to_string(_left) + (_left == 1 ? " object" : " objects")
                + " more (dump NAME/CHILD shows a part)");
        }
        return std::move(_lines);
    }

private:
    // The built rows' items in data order, numbered as NAME/LIST[N] numbers
    // them; rows out of view are not built and pooled rows show nothing.
    void VisitItems(const host::ListView& list, int depth)
    {
        auto cells = list.ActiveCellViews();
        std::sort(cells.begin(), cells.end(),
            [](const host::ListViewCell* a, const host::ListViewCell* b) { return a->DataIndex() < b->DataIndex(); });
        // The lowest built row sets the width for all of them. With 3 items per row, slot 1 of row
        // 4 gets the index 4 * 3 + 1 = 13.
        const std::size_t perRow = cells.empty() ? 1 : std::max<std::size_t>(1, cells.front()->ItemCount());
        for (const host::ListViewCell* cell : cells) {
            for (std::size_t k = 0; k < cell->ItemCount(); ++k) {
                if (const host::GameObject* item = cell->ItemObject(k)) {
                    const std::size_t index = static_cast<std::size_t>(cell->DataIndex()) * perRow + k;
                    Visit(*item, "[" + std::to_string(index) + "] " + item->Name(), depth);
                }
            }
        }
    }

    DumpBounds _bounds;
    std::vector<std::string> _lines;
    // Objects left out by the line bound; those cut by the depth bound are counted on their
    // parent's line instead.
    std::size_t _left = 0;
};

} // namespace

std::vector<std::string> DumpObjectTrees(const std::vector<DumpRoot>& roots, DumpBounds bounds)
{
    Dumper dumper(bounds);
    for (const DumpRoot& root : roots) {
        dumper.Visit(*root.object, root.label, 0);
    }
    return dumper.Finish();
}

// Takes one name at a time and keeps the last object reached. For "a/b/c" where b has no child c,
// the result is b, found as "NAME/a/b".
PathReach ReachPath(const host::GameObject& from, const std::string& fromName, const std::string& path)
{
    PathReach reach { &from, fromName };
    std::string::size_type start = 0;
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const host::GameObject* next = reach.object->Find(name);
        // An empty name comes from an empty path, a doubled slash or a trailing one, and ends the
        // walk like a name without a match.
        if (name.empty() || next == nullptr) {
            break;
        }
        reach.object = next;
        reach.found += "/" + name;
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return reach;
}

std::string ListChildren(const host::GameObject& parent, std::size_t shown)
{
    std::vector<const host::GameObject*> children;
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
        children.push_back(&parent.Child(i));
    }
    if (children.empty()) {
        return "no children";
    }
    // A stable partition keeps the hierarchy order within both groups: for A (inactive), B and C
    // with two names shown, the text is "B, C and 1 more".
    std::stable_partition(
        children.begin(), children.end(), [](const host::GameObject* child) { return child->ActiveInHierarchy(); });
    std::string text;
    for (std::size_t i = 0; i < children.size() && i < shown; ++i) {
        text += (i == 0 ? "" : ", ") + children[i]->Name() + (children[i]->ActiveInHierarchy() ? "" : " (inactive)");
    }
    if (children.size() > shown) {
        text += " and " + std::to_string(children.size() - shown) + " more";
    }
    return text;
}

} // namespace prankcall
