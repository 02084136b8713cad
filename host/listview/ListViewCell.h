#pragma once

#include "host/engine/Component.h"
#include "host/engine/GameObject.h"
#include "host/engine/Object.h"

#include <cstddef>
#include <string>
#include <vector>

namespace host {

class ListView;

// The row view of a ListView: the component on the root of a row built from
// a row template. The list recycles row views: a row that leaves the visible
// range is deactivated and kept for the next row of the same template, so a
// row view keeps whatever its previous binding left in it.
class ListViewCell : public Component {
public:
    // The row it shows while active; -1 while pooled.
    int DataIndex() const { return _dataIndex; }
    // The list does not loop, so this equals the data index.
    int CellIndex() const { return _cellIndex; }
    // The path of the template it was built from.
    const std::string& CellIdentifier() const { return _identifier; }

    // Re-reads what the row shows; run by ListView::RefreshActiveCellViews.
    virtual void RefreshCellView() { }

    // The items the row shows side by side, left to right, so that item k of
    // the list's data sits in row k / ItemCount(). A plain row is one item,
    // its own object; the rows of a grid answer with their tiles.
    virtual std::size_t ItemCount() const { return 1; }
    // Item `index` of the row, or null past the end.
    virtual GameObject* ItemObject(std::size_t index) const { return index == 0 ? &GetGameObject() : nullptr; }

protected:
    // ItemObject of a row that lists its items' components.
    template<class T> static GameObject* ItemAt(const std::vector<Ref<T>>& items, std::size_t index)
    {
        T* item = index < items.size() ? items[index].Get() : nullptr;
        return item != nullptr ? &item->GetGameObject() : nullptr;
    }

private:
    friend class ListView;

    int _dataIndex = -1;
    int _cellIndex = -1;
    std::string _identifier;
    const ListView* _owner = nullptr;
};

} // namespace host
