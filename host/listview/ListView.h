#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "host/listview/IListViewDelegate.h"
#include "host/listview/ListViewCell.h"
#include "host/resources/Template.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace host {

class GameObject;

// A vertical recycling list. Its object's rectangle is the viewport; the rows
// sit one below the other in a "Content" child, with `spacing` between rows
// and padding above the first and below the last. Only the rows that overlap
// the viewport exist as active row views; rows that leave it are recycled
// into a pool per row template and handed out again by GetCellView.
//
// Positions are in pixels from the top of the content; the scroll range is
// the content height less the viewport height (at least 0), and a normalised
// position is a fraction of it: 0 top, 1 bottom. Row heights and the row
// count are read from the delegate on a reload only.
class ListView : public Component {
public:
    // Editor values.
    float spacing = 0;
    float paddingTop = 0;
    float paddingBottom = 0;

    void SetDelegate(IListViewDelegate* listDelegate);
    IListViewDelegate* Delegate() const;

    // For the delegate, while the list builds a row: a pooled row view of
    // the template, or a new one built from it under the content, active.
    // Throws std::logic_error outside a row build and for a template whose
    // root has no ListViewCell; std::invalid_argument for a template without
    // a path (the path names its pool).
    ListViewCell& GetCellView(const Template& cellTemplate);
    template<class T> T& GetCellView(const Template& cellTemplate)
    {
        auto* cell = dynamic_cast<T*>(&GetCellView(cellTemplate));
        if (cell == nullptr) {
            throw std::logic_error("row template '" + cellTemplate.Path() + "' builds another kind of row view");
        }
        return *cell;
    }

    // Re-reads the delegate, recycles every row and builds the visible rows
    // at the position `scrollPositionFactor` (0 top .. 1 bottom, clamped) of
    // the new scroll range.
    void ReloadData(float scrollPositionFactor = 0);
    // Destroys every row view, active and pooled; the list is empty until
    // the next reload.
    void ClearAll();
    void RefreshActiveCellViews();

    float ScrollPosition() const { return static_cast<float>(_position); }
    void SetScrollPosition(float position);
    void ScrollBy(float pixels);
    float NormalizedScrollPosition() const;
    void SetNormalizedScrollPosition(float position);
    float ScrollSize() const;

    // Places the point `itemOffset` of the way down the row's span (its
    // height plus the spacing after it) at `listOffset` of the way down the
    // viewport, as far as the scroll range allows. std::out_of_range for a
    // row that does not exist.
    void JumpToDataIndex(int dataIndex, float listOffset = 0, float itemOffset = 0);

    int NumberOfCells() const { return static_cast<int>(_sizes.size()); }
    float CellSize(int dataIndex) const;
    float ViewportHeight() const;
    float ContentHeight() const { return static_cast<float>(_contentHeight); }

    // Active row views by data index, top first.
    std::vector<ListViewCell*> ActiveCellViews() const;
    ListViewCell* GetCellViewAtDataIndex(int dataIndex) const;
    std::size_t PooledCount() const;

    GameObject& Content();

private:
    double Viewport() const;
    double Range() const;
    void Layout();
    // The first row that may overlap the viewport: every row before it ends above it.
    std::size_t FirstCandidate() const;
    void Build(int dataIndex);
    void Recycle(ListViewCell& cell);
    void RecycleAll();
    void Place(ListViewCell& cell) const;

    IListViewDelegate* _delegate = nullptr;
    std::weak_ptr<const void> _delegateLife;
    std::vector<double> _sizes;
    std::vector<double> _tops;
    double _contentHeight = 0;
    bool _rowsInOrder = true;
    double _position = 0;
    std::map<int, Ref<ListViewCell>> _active;
    std::vector<Ref<ListViewCell>> _pool;
    std::vector<Ref<ListViewCell>> _handedOut;
    Ref<GameObject> _content;
    bool _building = false;
};

} // namespace host
