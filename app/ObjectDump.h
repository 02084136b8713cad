#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace host {
class GameObject;
} // namespace host

namespace prankcall {

// How far `dump` goes: objects deeper than `depth` below the dumped one are
// counted, not shown, and a dump stops after `lines` lines.
struct DumpBounds {
    int depth = 0;
    std::size_t lines = 0;
};

// An object to dump and the name its first line shows.
struct DumpRoot {
    const host::GameObject* object = nullptr;
    std::string label;
};

// The object trees under `roots` as `dump` prints them, one line per object,
// indented two blanks per level: its name (the label for a root), whether it
// is active in the hierarchy, and what it is to a scenario: a button (or a
// toggle, or another control), a label with its text, a list view with its
// rows. A list's built items stand in place of its content, each as "[N]",
// the index NAME/LIST[N] takes.
std::vector<std::string> DumpObjectTrees(const std::vector<DumpRoot>& roots, DumpBounds bounds);

// The deepest object that `path` (names separated by '/') reaches from
// `from`, direct child after direct child, and its path from there.
struct PathReach {
    const host::GameObject* object = nullptr;
    std::string found;
};
PathReach ReachPath(const host::GameObject& from, const std::string& fromName, const std::string& path);

// The children of `parent` as a failed lookup lists them: the active ones
// first, at most `shown` names, then "and N more"; "no children" for none.
std::string ListChildren(const host::GameObject& parent, std::size_t shown);

} // namespace prankcall
