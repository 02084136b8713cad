/*
 * Fills one pooled row of reply options and passes the option by reference, so that a measuring
 * pass can write the height back into the caller's vector.
 */
#include "src/screens/chat/MessCellView.h"

#include "src/screens/chat/MeasuringPass.h"

#include "src/screens/chat/MessCellItem.h"

namespace prankcall {

void MessCellView::SetData(int startingIndex, std::vector<MessageData>& options, bool isCalculateLayout)
{
    // An index outside the options leaves the items showing what they showed before.
    if (startingIndex < 0 || static_cast<std::size_t>(startingIndex) >= options.size()) {
        return;
    }
    for (const auto& ref : rowViews) {
        if (MessCellItem* item = ref.Get()) {
            item->SetData(options[static_cast<std::size_t>(startingIndex)], isCalculateLayout);
        }
    }
}

host::GameObject* MessCellView::ItemObject(std::size_t index) const
{
    return ItemAt(rowViews, index);
}

void MessCellView::NameFor(int first, int perRow)
{
    // The name string is built only when the first item changes; the initial -1 lets a row for
    // item 0 get its name too.
    if (first != _namedFirst) {
        GetGameObject().SetName(RowName(first, perRow));
        _namedFirst = first;
    }
}

} // namespace prankcall
