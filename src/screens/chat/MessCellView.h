#pragma once

#include "host/engine/Object.h"
#include "host/listview/ListViewCell.h"
#include "src/screens/chat/MessageData.h"

#include <vector>

namespace prankcall {

class MessCellItem;

// A row of the reply options: its items (one).
class MessCellView : public host::ListViewCell {
public:
    // Editor fields.
    host::Ref<MessCellItem> cellItemPrefab;
    std::vector<host::Ref<MessCellItem>> rowViews;

    // Every item of the row shows options[startingIndex].
    void SetData(int startingIndex, std::vector<MessageData>& options, bool isCalculateLayout);

    // Names the row after the items it holds: "Cell FIRST to LAST".
    void NameFor(int first, int perRow);

    std::size_t ItemCount() const override { return rowViews.size(); }
    host::GameObject* ItemObject(std::size_t index) const override;

private:
    int _namedFirst = -1;
};

} // namespace prankcall
