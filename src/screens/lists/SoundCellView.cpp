#include "src/screens/lists/SoundCellView.h"

#include "src/screens/lists/SoundCellItem.h"

#include <cstddef>

namespace prankcall {

void SoundCellView::SetData(int startingIndex, const std::vector<SoundConfig>& data)
{
    for (std::size_t i = 0; i < rowViews.size(); ++i) {
        SoundCellItem* tile = rowViews[i].Get();
        if (tile == nullptr) {
            continue;
        }
        const auto index = static_cast<std::size_t>(startingIndex) + i;
        if (startingIndex >= 0 && index < data.size()) {
            tile->SetData(&data[index]);
        } else {
            tile->SetData(nullptr);
        }
    }
}

host::GameObject* SoundCellView::ItemObject(std::size_t index) const
{
    return ItemAt(rowViews, index);
}

} // namespace prankcall
