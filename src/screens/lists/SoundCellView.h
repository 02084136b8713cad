#pragma once

#include "host/engine/Object.h"
#include "host/listview/ListViewCell.h"
#include "src/data/SoundConfig.h"

#include <vector>

namespace prankcall {

class SoundCellItem;

// A row of the character list: its tiles, left to right.
class SoundCellView : public host::ListViewCell {
public:
    // Editor fields.
    host::Ref<SoundCellItem> cellItemPrefab;
    std::vector<host::Ref<SoundCellItem>> rowViews;
    int numElements = 0;

    // Binds tile i to data[startingIndex + i], or to nothing past the end.
    void SetData(int startingIndex, const std::vector<SoundConfig>& data);

    // The tiles, for scenarios that address an item of the list.
    std::size_t ItemCount() const override { return rowViews.size(); }
    host::GameObject* ItemObject(std::size_t index) const override;
};

} // namespace prankcall
