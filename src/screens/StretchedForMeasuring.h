#pragma once

#include "host/engine/GameObject.h"
#include "host/engine/Math.h"
#include "host/listview/ListView.h"

#include <limits>
#include <string>

namespace prankcall {

// The name of a chat list's row: "Cell " + first item + " to " + last item.
inline std::string RowName(int first, int perRow)
{
    return "Cell " + std::to_string(first) + " to " + std::to_string(first + perRow - 1);
}

// A chat list's measuring reload: while it lives the list is as high as a
// float allows, so every row is built, and the measuring flag is up; both are
// restored when it ends, also when a reload throws.
class StretchedForMeasuring {
public:
    StretchedForMeasuring(host::ListView& list, bool& measuring)
        : _rect(list.GetGameObject().Rect())
        , _size(_rect.sizeDelta)
        , _measuring(measuring)
    {
        _rect.sizeDelta.y = std::numeric_limits<float>::max();
        _measuring = true;
    }
    StretchedForMeasuring(const StretchedForMeasuring&) = delete;
    StretchedForMeasuring& operator=(const StretchedForMeasuring&) = delete;
    ~StretchedForMeasuring()
    {
        _rect.sizeDelta = _size;
        _measuring = false;
    }

private:
    host::RectTransform& _rect;
    host::Vector2 _size;
    bool& _measuring;
};

} // namespace prankcall
