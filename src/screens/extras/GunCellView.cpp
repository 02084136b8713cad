/*
 * Spreads a slice of the character list over the row's tiles.
 */
#include "src/screens/extras/GunCellView.h"

#include "src/screens/extras/GunRowView.h"

#include <optional>

namespace prankcall {

void GunCellView::SetData(int startingIndex, const std::vector<SoundConfig>& data)
{
    for (std::size_t i = 0; i < rowViews.size(); ++i) {
        GunRowView* tile = rowViews[i].Get();
        if (tile == nullptr) {
            continue;
        }
        const auto index = static_cast<std::size_t>(startingIndex) + i;
        // Tiles past the end are still bound, to nothing, so a reused row drops its earlier
        // entries: from index 2 of 3 entries, tile 1 is emptied.
        tile->SetData(index < data.size() ? std::optional<SoundConfig>(data[index]) : std::nullopt);
    }
}

host::GameObject* GunCellView::ItemObject(std::size_t index) const
{
    return ItemAt(rowViews, index);
}

} // namespace prankcall
