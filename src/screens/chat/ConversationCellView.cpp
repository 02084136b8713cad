#include "src/screens/chat/ConversationCellView.h"

#include "src/screens/chat/MeasuringPass.h"

#include "src/screens/chat/ConversationCellItem.h"

namespace prankcall {

void ConversationCellView::SetData(int startingIndex, std::vector<MessageData>& entries, bool isCalculateLayout)
{
    for (std::size_t i = 0; i < rowViews.size(); ++i) {
        const std::size_t index = static_cast<std::size_t>(startingIndex) + i;
        ConversationCellItem* item = rowViews[i].Get();
        if (item != nullptr && startingIndex >= 0 && index < entries.size()) {
            item->SetData(entries[index], isCalculateLayout, index + 1 == entries.size());
        }
    }
}

host::GameObject* ConversationCellView::ItemObject(std::size_t index) const
{
    return ItemAt(rowViews, index);
}

void ConversationCellView::NameFor(int first, int perRow)
{
    if (first != _namedFirst) {
        GetGameObject().SetName(RowName(first, perRow));
        _namedFirst = first;
    }
}

} // namespace prankcall
