#pragma once

#include "host/engine/Object.h"
#include "host/listview/ListViewCell.h"
#include "src/data/BackgroundRecords.h"

#include <cstdint>
#include <vector>

namespace prankcall {

class BackgroundCellView;

// A row of the background grid: its tiles, left to right.
class BackgroundRowView : public host::ListViewCell {
public:
    // Editor fields.
    host::Ref<BackgroundCellView> cellItemPrefab;
    std::vector<host::Ref<BackgroundCellView>> rowViews;

    // Tile j shows entry startingIndex + j when there is one and nothing
    // otherwise, then marks itself when it shows the selected id.
    void SetData(int startingIndex, const std::vector<BackgroundConfig>& data, int32_t selectedId);

    // The tiles, for scenarios that address an item of the list.
    std::size_t ItemCount() const override { return rowViews.size(); }
    host::GameObject* ItemObject(std::size_t index) const override;
};

} // namespace prankcall
