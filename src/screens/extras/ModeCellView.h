#pragma once

#include "host/engine/Object.h"
#include "host/listview/ListViewCell.h"
#include "src/data/SoundConfig.h"

#include <vector>

namespace prankcall {

class ModeCellItem;

// A row of the mode grid: its tiles, left to right.
class ModeCellView : public host::ListViewCell {
public:
    // Editor fields.
    host::Ref<ModeCellItem> modeCellItem;
    std::vector<host::Ref<ModeCellItem>> rowViews;

    // Tile k shows entry startingIndex + k when there is one, else nothing.
    void SetData(int startingIndex, const std::vector<ModeSound>& data);

    // The tiles, for scenarios that address an item of the list.
    std::size_t ItemCount() const override { return rowViews.size(); }
    host::GameObject* ItemObject(std::size_t index) const override;
};

} // namespace prankcall
