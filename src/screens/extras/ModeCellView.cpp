/*
 * Spreads a slice of the mode list over the row's tiles.
 */
#include "src/screens/extras/ModeCellView.h"

#include "src/screens/extras/ModeCellItem.h"

#include <optional>

namespace prankcall {

void ModeCellView::SetData(int startingIndex, const std::vector<ModeSound>& data)
{
    for (std::size_t k = 0; k < rowViews.size(); ++k) {
        ModeCellItem* tile = rowViews[k].Get();
        if (tile == nullptr) {
            continue;
        }
        const auto index = static_cast<std::size_t>(startingIndex) + k;
        // An index past the end binds nothing, which hides the tile's open button: from index 4 of
        // 5 modes, tile 0 shows mode 4 and tile 1 is emptied.
        tile->SetData(index < data.size() ? std::optional<ModeSound>(data[index]) : std::nullopt);
    }
}

host::GameObject* ModeCellView::ItemObject(std::size_t index) const
{
    return ItemAt(rowViews, index);
}

} // namespace prankcall
