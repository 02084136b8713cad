#pragma once

#include "host/engine/Object.h"
#include "host/listview/ListViewCell.h"
#include "src/data/SoundConfig.h"

#include <vector>

namespace prankcall {

class GunRowView;

// A row of the older character grid: its tiles, left to right.
class GunCellView : public host::ListViewCell {
public:
    // Editor fields.
    host::Ref<GunRowView> cellItemPrefab;
    std::vector<host::Ref<GunRowView>> rowViews;

    // Tile i shows entry startingIndex + i when there is one, else nothing.
    void SetData(int startingIndex, const std::vector<SoundConfig>& data);

    // The tiles, for scenarios that address an item of the list.
    std::size_t ItemCount() const override { return rowViews.size(); }
    host::GameObject* ItemObject(std::size_t index) const override;
};

} // namespace prankcall
