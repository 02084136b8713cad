/*
 * Turns row heights from the delegate into tops and a content height, then keeps views only for
 * rows under the viewport. Reloads, scrolls and jumps set the position and end in Layout, which
 * pools departing views before it builds arriving ones. Build calls the delegate, which must call
 * back into GetCellView for a pooled or new view, and checks what comes back. The building flag
 * spans that callback and makes reloads, layouts and clears throw. Pool and Unpool keep three
 * structures in step: the views, their last rows, and the row-to-slot index.
 */
#include "host/listview/ListView.h"

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/ui/RectLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace host {

namespace {

// Does the row [top, top + size) overlap the viewport [position, position +
// viewport)? A row of no height counts when its top lies inside.
bool Overlaps(double top, double size, double position, double viewport)
{
    // Both ends are half-open: with a viewport from 100 to 300, a row starting at 300 is out, and
    // so is a 50 high row starting at 50. An empty row at 100 is in.
    if (top >= position + viewport) {
        return false;
    }
    return size > 0 ? top + size > position : top >= position;
}

// The guard of a row build: the flag drops even when the delegate throws.
struct BuildScope {
    bool& flag;
    explicit BuildScope(bool& building)
        : flag(building)
    {
        flag = true;
    }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
    ~BuildScope() { flag = false; }
};

} // namespace

void ListView::SetDelegate(IListViewDelegate* listDelegate)
{
    _delegate = listDelegate;
    // The weak reference follows the delegate's life token, so Delegate() can answer null once
    // that token is gone instead of handing out the stale raw pointer.
    _delegateLife
        = listDelegate != nullptr ? std::weak_ptr<const void>(listDelegate->_life) : std::weak_ptr<const void> {};
}

IListViewDelegate* ListView::Delegate() const
{
    return _delegateLife.expired() ? nullptr : _delegate;
}

GameObject& ListView::Content()
{
    // The cached object is used until its destruction is requested; after that the child is looked
    // up by name, or created, and set up again.
    if (GameObject* content = _content.Get(); content != nullptr && !content->IsDestroyRequested()) {
        return *content;
    }
    GameObject* content = GetGameObject().Find("Content");
    if (content == nullptr) {
        content = &GameObject::Create("Content", &GetGameObject());
    }
    RectTransform& rect = content->Rect();
    // Anchored and pivoted at the top edge and stretched to the full width, so that Layout scrolls
    // by writing only the height and the y offset.
    rect.anchorMin = Vector2 { 0, 1 };
    rect.anchorMax = Vector2 { 1, 1 };
    rect.pivot = Vector2 { 0.5F, 1 };
    rect.sizeDelta = Vector2 { 0, 0 };
    rect.anchoredPosition = Vector2 { 0, 0 };
    _content = Ref<GameObject>(content);
    return *content;
}

ListViewCell& ListView::GetCellView(const Template& cellTemplate)
{
    if (!_building) {
        throw std::logic_error("ListView::GetCellView is for the delegate while the list builds a row");
    }
    if (cellTemplate.Path().empty()) {
        throw std::invalid_argument("a row template needs a path");
    }
    if (ListViewCell* cell = TakePooled(cellTemplate.Path())) {
        // Pooled views are inactive already, so a measuring build just leaves them as they are.
        if (!_measuring) {
            cell->GetGameObject().SetActive(true);
        }
        // Each view given out is noted, so that Build can tell the returned one from the others
        // and pool those again.
        _handedOut.emplace_back(*cell);
        return *cell;
    }
    GameObject& root = cellTemplate.Instantiate(&Content());
    auto* cell = root.GetComponent<ListViewCell>();
    if (cell == nullptr) {
        // The new object is of no use as a row: it is deactivated and destroyed before the throw,
        // so nothing of the failed template stays under the content.
        root.SetActive(false);
        Engine::Destroy(root);
        throw std::logic_error("row template '" + cellTemplate.Path() + "' builds no ListViewCell on its root");
    }
    // The path becomes the pool key that TakePooled compares, and the owner lets Build recognise
    // the view as this list's.
    cell->_identifier = cellTemplate.Path();
    cell->_owner = this;
    root.SetActive(!_measuring);
    _handedOut.emplace_back(*cell);
    return *cell;
}

ListViewCell* ListView::TakePooled(const std::string& identifier)
{
    // A slot can outlive its view, because the pool holds references and a view may be destroyed
    // elsewhere. Such a slot fits no template.
    const auto fits = [&](std::size_t slot) {
        const ListViewCell* cell = _pool[slot].Get();
        return cell != nullptr && cell->_identifier == identifier;
    };
    // The direct lookup spares a scan when a row returns. It can still miss, since the view pooled
    // last for the row may be of another template; the scans below then take over.
    if (_buildIndex >= 0 && static_cast<std::size_t>(_buildIndex) < _poolSlotOfRow.size()) {
        const int slot = _poolSlotOfRow[static_cast<std::size_t>(_buildIndex)];
        if (slot >= 0 && fits(static_cast<std::size_t>(slot))) {
            return Unpool(static_cast<std::size_t>(slot));
        }
    }
    // Another view of the row (the pool may hold more than one), then any
    // view of the template.
    for (std::size_t slot = _poolRows.size(); slot-- > 0;) {
        if (_poolRows[slot] == _buildIndex && fits(slot)) {
            return Unpool(slot);
        }
    }
    // The measuring pass keeps one view per row: it takes no view that still
    // holds another of the rows it fills, but builds one.
    for (std::size_t slot = _poolRows.size(); slot-- > 0;) {
        const int row = _poolRows[slot];
        // With 10 rows to measure, a view last used for row 4 is left alone, while one remembered
        // for row 12, or for no row (-1), may be taken.
        const bool free = !_measuring || row < 0 || row >= _measuredCount;
        if (free && fits(slot)) {
            return Unpool(slot);
        }
    }
    return nullptr;
}

ListViewCell* ListView::Unpool(std::size_t slot)
{
    ListViewCell* cell = _pool[slot].Get();
    const auto forget = [this](std::size_t at) {
        const int row = _poolRows[at];
        // The row's index entry is dropped only if it names this slot. When a later view was
        // pooled for the same row, the entry names that one and must stay.
        if (row >= 0 && _poolSlotOfRow[static_cast<std::size_t>(row)] == static_cast<int>(at)) {
            _poolSlotOfRow[static_cast<std::size_t>(row)] = -1;
        }
    };
    // This comes before the move below, which overwrites the slot's row.
    forget(slot);
    // The pool keeps no order: the last slot fills the gap.
    const std::size_t last = _pool.size() - 1;
    if (slot != last) {
        const int row = _poolRows[last];
        // Taking slot 1 of a pool of 5 moves slot 4 into slot 1, so a row indexed at 4 must now
        // say 1. A row whose entry names another slot keeps it.
        const bool indexed = row >= 0 && _poolSlotOfRow[static_cast<std::size_t>(row)] == static_cast<int>(last);
        _pool[slot] = std::move(_pool[last]);
        _poolRows[slot] = row;
        if (indexed) {
            _poolSlotOfRow[static_cast<std::size_t>(row)] = static_cast<int>(slot);
        }
    }
    _pool.pop_back();
    _poolRows.pop_back();
    return cell;
}

void ListView::ReloadData(float scrollPositionFactor)
{
    if (_building) {
        throw std::logic_error("ListView::ReloadData called while the list builds a row");
    }
    // The rows are read first because the factor applies to the new range: content of 1000 in a
    // viewport of 400 gives a range of 600, and 0.5 then means position 300.
    ReadRows();
    const double factor = std::isnan(scrollPositionFactor) ? 0.0 : std::clamp<double>(scrollPositionFactor, 0, 1);
    _position = factor * Range();
    Layout();
}

void ListView::ReloadDataAndJump(int dataIndex, float listOffset, float itemOffset)
{
    if (_building) {
        throw std::logic_error("ListView::ReloadDataAndJump called while the list builds a row");
    }
    ReadRows();
    _position = 0;
    // For a row out of range the list is laid out at the top here, and JumpTarget below then
    // throws. A valid row skips this layout, so the top rows are not built for nothing.
    if (dataIndex < 0 || dataIndex >= NumberOfCells()) {
        Layout();
    }
    SetScrollPosition(static_cast<float>(JumpTarget(dataIndex, listOffset, itemOffset)));
}

void ListView::ReadRows()
{
    // Views go to the pool while their old row numbers still hold, before the delegate is asked
    // for anything.
    RecycleAll();
    IListViewDelegate* source = Delegate();
    const int count = source != nullptr ? source->GetNumberOfCells(*this) : 0;
    if (count < 0) {
        throw std::invalid_argument("the list's delegate gives a negative number of rows");
    }
    // Heights and tops are gathered aside and stored only when every row has passed, so a bad
    // height or a throwing delegate leaves the old figures whole. The active rows are recycled by
    // then all the same.
    std::vector<double> sizes;
    std::vector<double> tops;
    sizes.reserve(static_cast<std::size_t>(count));
    tops.reserve(static_cast<std::size_t>(count));
    double top = count > 0 ? paddingTop : 0;
    for (int i = 0; i < count; ++i) {
        const double size = source->GetCellViewSize(*this, i);
        // Written as a negation so that NaN is refused along with negative heights; a height of 0
        // is allowed.
        if (!(size >= 0)) {
            throw std::invalid_argument("the list's delegate gives row " + std::to_string(i) + " no valid height");
        }
        tops.push_back(top);
        sizes.push_back(size);
        // Spacing goes between rows only. With padding 10 above and below, spacing 5 and heights
        // 20 and 30, the tops are 10 and 35 and the content height is 75.
        top += size + (i + 1 < count ? spacing : 0);
    }
    _sizes = std::move(sizes);
    _tops = std::move(tops);
    // Negative spacing makes rows overlap, and FirstCandidate may then not use its binary search.
    _rowsInOrder = spacing >= 0;
    _contentHeight = count > 0 ? top + paddingBottom : 0;
}

void ListView::ClearAll()
{
    if (_building) {
        throw std::logic_error("ListView::ClearAll called while the list builds a row");
    }
    auto destroy = [](const Ref<ListViewCell>& ref) {
        if (ListViewCell* cell = ref.Get()) {
            // Deactivated first, so that the row is inactive at once, whenever the engine carries
            // out the destruction.
            cell->GetGameObject().SetActive(false);
            Engine::Destroy(cell->GetGameObject());
        }
    };
    for (const auto& entry : _active) {
        destroy(entry.second);
    }
    for (const auto& ref : _pool) {
        destroy(ref);
    }
    // All the pool's structures are emptied together: an index entry left behind would point at a
    // slot that no longer exists.
    _active.clear();
    _pool.clear();
    _poolRows.clear();
    _poolSlotOfRow.clear();
    _sizes.clear();
    _tops.clear();
    _contentHeight = 0;
    _position = 0;
    Layout();
}

void ListView::MeasureEveryRow()
{
    if (_building) {
        throw std::logic_error("ListView::MeasureEveryRow called while the list builds a row");
    }
    RecycleAll();
    // The list is emptied before the delegate is asked, so it stays consistently empty if the
    // delegate throws halfway.
    _sizes.clear();
    _tops.clear();
    _contentHeight = 0;
    _position = 0;
    Layout();
    IListViewDelegate* source = Delegate();
    const int count = source != nullptr ? source->GetNumberOfCells(*this) : 0;
    if (count < 0) {
        throw std::invalid_argument("the list's delegate gives a negative number of rows");
    }
    // TakePooled compares against this count to keep each row's view for that row, so it is set
    // before the first build.
    _measuredCount = count;
    for (int i = 0; i < count; ++i) {
        Build(i, BuildFor::Measuring);
    }
}

void ListView::RefreshActiveCellViews()
{
    // The loop runs over a copy of the active views, so a refresh that scrolls the list does not
    // upset the iteration.
    for (ListViewCell* cell : ActiveCellViews()) {
        cell->RefreshCellView();
    }
}

void ListView::SetScrollPosition(float position)
{
    // NaN is caught apart because std::clamp would let it through.
    _position = std::isnan(position) ? 0.0 : std::clamp<double>(position, 0, Range());
    Layout();
}

void ListView::ScrollBy(float pixels)
{
    SetScrollPosition(static_cast<float>(_position + pixels));
}

float ListView::NormalizedScrollPosition() const
{
    const double range = Range();
    // The position was clamped at the last layout. If the viewport has grown since, it can exceed
    // the range, hence the clamp here; a range of 0 reads as the top.
    return range > 0 ? static_cast<float>(std::clamp(_position / range, 0.0, 1.0)) : 0.0F;
}

void ListView::SetNormalizedScrollPosition(float position)
{
    const double factor = std::isnan(position) ? 0.0 : std::clamp<double>(position, 0, 1);
    SetScrollPosition(static_cast<float>(factor * Range()));
}

float ListView::ScrollSize() const
{
    return static_cast<float>(Range());
}

void ListView::JumpToDataIndex(int dataIndex, float listOffset, float itemOffset)
{
    SetScrollPosition(static_cast<float>(JumpTarget(dataIndex, listOffset, itemOffset)));
}

double ListView::JumpTarget(int dataIndex, float listOffset, float itemOffset) const
{
    if (dataIndex < 0 || dataIndex >= NumberOfCells()) {
        throw std::out_of_range("ListView::JumpToDataIndex: no row " + std::to_string(dataIndex) + " among "
            + std::to_string(NumberOfCells()));
    }
    const auto index = static_cast<std::size_t>(dataIndex);
    const double span = _sizes[index] + spacing;
    // A row with top 500, height 90 and spacing 10, both offsets 0.5 and a viewport of 400 gives
    // 500 + 50 - 200 = 350: the middle of the span sits at the middle of the viewport.
    const double target = _tops[index] + itemOffset * span - listOffset * Viewport();
    return std::clamp(target, 0.0, Range());
}

float ListView::CellSize(int dataIndex) const
{
    if (dataIndex < 0 || dataIndex >= NumberOfCells()) {
        throw std::out_of_range("ListView::CellSize: no row " + std::to_string(dataIndex));
    }
    return static_cast<float>(_sizes[static_cast<std::size_t>(dataIndex)]);
}

float ListView::ViewportHeight() const
{
    return static_cast<float>(Viewport());
}

std::vector<ListViewCell*> ListView::ActiveCellViews() const
{
    std::vector<ListViewCell*> cells;
    for (const auto& entry : _active) {
        if (ListViewCell* cell = entry.second.Get()) {
            cells.push_back(cell);
        }
    }
    return cells;
}

ListViewCell* ListView::GetCellViewAtDataIndex(int dataIndex) const
{
    auto found = _active.find(dataIndex);
    // Null stands both for a row that is not active and for one whose view has been destroyed.
    return found == _active.end() ? nullptr : found->second.Get();
}

std::size_t ListView::PooledCount() const
{
    // Slots of destroyed views stay in the pool but are not counted.
    return static_cast<std::size_t>(
        std::count_if(_pool.begin(), _pool.end(), [](const auto& ref) { return ref.IsAlive(); }));
}

double ListView::Viewport() const
{
    // Read afresh on each call, so a resized rectangle counts from the next layout on.
    return std::max(0.0, RectSize(GetGameObject()).height);
}

double ListView::Range() const
{
    return std::max(0.0, _contentHeight - Viewport());
}

std::size_t ListView::FirstCandidate() const
{
    // Laid out without negative spacing, no row reaches below the top of
    // the next, so the rows that end above the scroll position are a prefix:
    // it is skipped.
    if (!_rowsInOrder) {
        return 0;
    }
    const double position = _position;
    // This mirrors the lower edge test of Overlaps, including its rule for empty rows. With three
    // rows of 50 and position 50, row 0 has ended (50 <= 50) and the search returns 1.
    const auto ended
        = [&](std::size_t i) { return _sizes[i] > 0 ? _tops[i] + _sizes[i] <= position : _tops[i] < position; };
    std::size_t low = 0;
    std::size_t high = _sizes.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (ended(middle)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

void ListView::Layout()
{
    if (_building) {
        throw std::logic_error("the list cannot scroll or reload while it builds a row");
    }
    const double viewport = Viewport();
    // The content may have shrunk or the viewport grown since the position was set, so it is
    // brought back into the range before rows are chosen.
    _position = std::clamp(_position, 0.0, Range());
    // With no visible row these values make the loop below drop every active view and the build
    // loop run zero times.
    int first = -1;
    int last = -2;
    for (std::size_t i = FirstCandidate(); i < _sizes.size(); ++i) {
        if (Overlaps(_tops[i], _sizes[i], _position, viewport)) {
            if (first < 0) {
                first = static_cast<int>(i);
            }
            last = static_cast<int>(i);
        } else if (first >= 0) {
            break;
        }
    }
    // Rows that leave are recycled before any is built, so their views can serve the rows that
    // enter in the same pass.
    for (auto it = _active.begin(); it != _active.end();) {
        ListViewCell* cell = it->second.Get();
        if (cell == nullptr || it->first < first || it->first > last) {
            if (cell != nullptr) {
                Recycle(*cell);
            }
            it = _active.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i <= last; ++i) {
        if (!_active.contains(i)) {
            Build(i, BuildFor::Showing);
        }
    }
    RectTransform& content = Content().Rect();
    content.sizeDelta.y = static_cast<float>(_contentHeight);
    content.anchoredPosition.y = static_cast<float>(_position);
}

void ListView::Build(int dataIndex, BuildFor purpose)
{
    IListViewDelegate* source = Delegate();
    if (source == nullptr) {
        return;
    }
    _handedOut.clear();
    _buildIndex = dataIndex;
    _measuring = purpose == BuildFor::Measuring;
    // Row views the delegate took and did not return go back to the pool.
    auto returnUnused = [this](const ListViewCell* built) {
        for (const auto& ref : _handedOut) {
            if (ListViewCell* cell = ref.Get(); cell != nullptr && cell != built) {
                Recycle(*cell);
            }
        }
    };
    ListViewCell* built = nullptr;
    try {
        // The scope ends before the catch block runs, so the building flag is down again by the
        // time views are recycled.
        BuildScope scope(_building);
        built = &source->GetCellView(*this, dataIndex, dataIndex);
    } catch (...) {
        returnUnused(nullptr);
        _handedOut.clear();
        throw;
    }
    returnUnused(built);
    // Looked up in the noted views first, so the owner is read only from a view this build handed
    // out.
    const bool handedOut = std::any_of(
        _handedOut.begin(), _handedOut.end(), [&](const Ref<ListViewCell>& ref) { return ref.Get() == built; });
    _handedOut.clear();
    if (!handedOut || built->_owner != this) {
        throw std::logic_error("the list's delegate returned a row view it did not take from this list for row "
            + std::to_string(dataIndex));
    }
    if (purpose == BuildFor::Measuring) {
        // Filled, and so measured: back to the pool, still inactive.
        Pool(*built, dataIndex);
        return;
    }
    // The indexes are set only now, so DataIndex() reads -1 while the delegate fills the row.
    // Place needs the data index to find the top and height.
    built->_dataIndex = dataIndex;
    built->_cellIndex = dataIndex;
    Place(*built);
    _active[dataIndex] = Ref<ListViewCell>(built);
}

void ListView::Place(ListViewCell& cell) const
{
    const auto index = static_cast<std::size_t>(cell._dataIndex);
    RectTransform& rect = cell.GetGameObject().Rect();
    rect.anchorMin = Vector2 { 0, 1 };
    rect.anchorMax = Vector2 { 1, 1 };
    rect.pivot = Vector2 { 0.5F, 1 };
    // The y axis points up, so a row with top 35 sits at -35, and Layout moves the content up by
    // the scroll position.
    rect.anchoredPosition = Vector2 { 0, static_cast<float>(-_tops[index]) };
    rect.sizeDelta = Vector2 { 0, static_cast<float>(_sizes[index]) };
}

void ListView::Recycle(ListViewCell& cell)
{
    cell.GetGameObject().SetActive(false);
    // A view handed out and not returned (index -1) is remembered for no row.
    Pool(cell, cell._dataIndex);
    cell._dataIndex = -1;
    cell._cellIndex = -1;
}

void ListView::Pool(ListViewCell& cell, int lastRow)
{
    if (lastRow >= 0) {
        const auto row = static_cast<std::size_t>(lastRow);
        if (row >= _poolSlotOfRow.size()) {
            _poolSlotOfRow.resize(row + 1, -1);
        }
        // The slot is the pool's size before the view is added. An earlier view of the same row
        // loses its index entry but keeps its row number, by which TakePooled still finds it.
        _poolSlotOfRow[row] = static_cast<int>(_pool.size());
    }
    _pool.emplace_back(cell);
    _poolRows.push_back(lastRow);
}

void ListView::RecycleAll()
{
    // Each view is pooled with its row: the next build of that row gets it back.
    for (const auto& entry : _active) {
        if (ListViewCell* cell = entry.second.Get()) {
            Recycle(*cell);
        }
    }
    _active.clear();
}

} // namespace host
