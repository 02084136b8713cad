#pragma once

#include "host/listview/ListView.h"

#include <string>

namespace prankcall {

// The name of a chat list's row: "Cell " + first item + " to " + last item.
inline std::string RowName(int first, int perRow)
{
    return "Cell " + std::to_string(first) + " to " + std::to_string(first + perRow - 1);
}

// A chat list's measuring pass: every row is filled once with the measuring
// flag up, so that each item stores its height, on pooled row views that do
// not come alive. The flag drops also when a fill throws. The list shows no
// rows until the next reload.
inline void MeasureEveryRow(host::ListView& list, bool& measuring)
{
    class Raised {
    public:
        explicit Raised(bool& flag)
            : _flag(flag)
        {
            _flag = true;
        }
        Raised(const Raised&) = delete;
        Raised& operator=(const Raised&) = delete;
        ~Raised() { _flag = false; }

    private:
        bool& _flag;
    };
    const Raised raised(measuring);
    list.MeasureEveryRow();
}

} // namespace prankcall
