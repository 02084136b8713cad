#pragma once

#include "host/engine/Object.h"
#include "host/listview/ListViewCell.h"
#include "src/screens/chat/MessageData.h"

#include <vector>

namespace prankcall {

class ConversationCellItem;

// A row of the conversation: its bubbles (one).
class ConversationCellView : public host::ListViewCell {
public:
    // Editor fields.
    host::Ref<ConversationCellItem> cellItemPrefab;
    std::vector<host::Ref<ConversationCellItem>> rowViews;

    // Item i shows entries[startingIndex + i]; the last entry of the list is
    // marked as such.
    void SetData(int startingIndex, std::vector<MessageData>& entries, bool isCalculateLayout);

    // Names the row after the items it holds: "Cell FIRST to LAST".
    void NameFor(int first, int perRow);

    std::size_t ItemCount() const override { return rowViews.size(); }
    host::GameObject* ItemObject(std::size_t index) const override;

private:
    int _namedFirst = -1;
};

} // namespace prankcall
