#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "host/listview/IListViewDelegate.h"
#include "host/listview/ListViewCell.h"
#include "host/resources/Template.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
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
    // the template (the one that showed this row last, when the pool holds
    // it, so that its items find their content in place), or a new one built
    // from it under the content; active, except in the measuring pass.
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
    // ReloadData followed by JumpToDataIndex, without building the rows of
    // the top on the way. std::out_of_range for a row that does not exist,
    // the list then reloaded at the top.
    void ReloadDataAndJump(int dataIndex, float listOffset = 0, float itemOffset = 0);
    // Destroys every row view, active and pooled; the list is empty until
    // the next reload.
    void ClearAll();
    // The measuring pass of a delegate that stores each row's height while it
    // fills the row: recycles every row, then hands every row to the delegate
    // once, top first, each on an inactive row view that goes straight back
    // to the pool: the view that row had last, else a free one, else a new
    // one (deactivated at once), so that every row keeps a view of its own.
    // No row shows for it, and a reload afterwards reads every row's new
    // height. The list is empty, at the top, until that reload.
    void MeasureEveryRow();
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
    // The position JumpToDataIndex goes to.
    double JumpTarget(int dataIndex, float listOffset, float itemOffset) const;
    // The first row that may overlap the viewport: every row before it ends above it.
    std::size_t FirstCandidate() const;
    // A pooled view of that template, the one that last showed the row being
    // built first; null when the pool has none.
    ListViewCell* TakePooled(const std::string& identifier);
    ListViewCell* Unpool(std::size_t slot);
    // Recycles every row and reads the rows' number and heights.
    void ReadRows();
    enum class BuildFor { Showing, Measuring };
    void Build(int dataIndex, BuildFor purpose);
    void Recycle(ListViewCell& cell);
    void Pool(ListViewCell& cell, int lastRow);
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
    // The pooled views, and beside them the row each showed or was filled for
    // last (-1: none), so that a search by row reads the rows alone.
    std::vector<Ref<ListViewCell>> _pool;
    std::vector<int> _poolRows;
    // By row: the slot of the view pooled last for it, or -1.
    std::vector<int> _poolSlotOfRow;
    std::vector<Ref<ListViewCell>> _handedOut;
    Ref<GameObject> _content;
    bool _building = false;
    int _buildIndex = -1;
    bool _measuring = false;
    int _measuredCount = 0;
};

} // namespace host
