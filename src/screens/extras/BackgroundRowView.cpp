/*
 * Spreads a slice of the catalogue over the row's tiles.
 */
#include "src/screens/extras/BackgroundRowView.h"

#include "src/screens/extras/BackgroundCellView.h"

#include <optional>

namespace prankcall {

void BackgroundRowView::SetData(int startingIndex, const std::vector<BackgroundConfig>& data, int32_t selectedId)
{
    for (std::size_t j = 0; j < rowViews.size(); ++j) {
        BackgroundCellView* tile = rowViews[j].Get();
        if (tile == nullptr) {
            continue;
        }
        // With startingIndex 4 and 5 entries, tile 0 gets entry 4 and tile 1 gets index 5, which
        // is past the end and binds nothing.
        const auto index = static_cast<std::size_t>(startingIndex) + j;
        const auto entry = index < data.size() ? std::optional<BackgroundConfig>(data[index]) : std::nullopt;
        tile->SetData(static_cast<int>(index), entry);
        // Has to follow SetData, because the tile compares the id with the entry just stored.
        tile->RefreshSelectState(selectedId);
    }
}

host::GameObject* BackgroundRowView::ItemObject(std::size_t index) const
{
    return ItemAt(rowViews, index);
}

} // namespace prankcall
