/*
 * Runs a ListView against a delegate whose row heights each test chooses, and checks which rows
 * get views, where those lie, and when a view is reused, pooled or destroyed. The fixture makes a
 * 1000 by 1000 scroller with Rows as its delegate. A reload asks Rows for the row count, the
 * heights and a view for each row it builds, and Rows in turn takes that view from the list
 * through rowTemplate. Template runs and disabled views are counted in namespace variables that
 * SetUp sets back to zero. Tests set heights, spacing, padding and viewport size first and then
 * reload.
 */
#include "host/listview/ListView.h"
#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/listview/IListViewDelegate.h"
#include "host/listview/ListViewCell.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <cfloat>
#include <set>
#include <vector>

namespace {

using host::Engine;
using host::GameObject;
using host::ListView;
using host::ListViewCell;
using testing::ElementsAre;
using testing::IsEmpty;

// Goes up once per run of the template. A view that is recycled or comes from the pool does not
// pass through the template again, so an unchanged count proves reuse.
int rowsBuilt = 0;
// Counts OnDisable calls over all row views, which tells a row that was really switched off from
// one that was never active.
int rowsDisabled = 0;

class RowView : public ListViewCell {
public:
    // Row last written by Rows::GetCellView, or -1 before the first binding. Comparing it with
    // DataIndex() catches a recycled view that still carries its former row.
    int bound = -1;
    int refreshes = 0;
    void RefreshCellView() override { ++refreshes; }

protected:
    void OnDisable() override { ++rowsDisabled; }
};

// The lambda captures nothing and counts through the namespace variable, so one template can serve
// all tests. The RowView has to sit on the returned object itself, since the list looks there for
// the cell.
const host::Template rowTemplate("Rows/Row", [](GameObject* parent) -> GameObject& {
    ++rowsBuilt;
    auto& row = GameObject::Create("Row", parent);
    row.AddComponent<RowView>();
    GameObject::Create("Tile", &row);
    return row;
});

// Rows of given heights; each row view is taken from the list and bound.
class Rows : public host::IListViewDelegate {
public:
    // One fill of a row: the row, its view, and whether the view was active.
    struct Fill {
        int dataIndex;
        ListViewCell* view;
        bool active;
    };
    // The size of this vector is also the row count, so assigning it sets both the number of rows
    // and their heights.
    std::vector<float> heights;
    // Grows with each binding, in the order the list asks, until a test clears it. Tests clear it
    // right before the call whose bindings they want to see.
    std::vector<Fill> fills;

    int GetNumberOfCells(ListView&) override { return static_cast<int>(heights.size()); }
    // at() throws std::out_of_range if the list ever asks for a row outside the heights.
    float GetCellViewSize(ListView&, int dataIndex) override { return heights.at(static_cast<std::size_t>(dataIndex)); }
    ListViewCell& GetCellView(ListView& list, int dataIndex, int) override
    {
        // The list may hand back a view that showed another row before, so the index and the name
        // are written on each call and not only for a new view.
        auto& row = list.GetCellView<RowView>(rowTemplate);
        row.bound = dataIndex;
        row.GetGameObject().SetName("Cell " + std::to_string(dataIndex));
        // The active flag is read during the binding, because the list may switch the row on
        // afterwards. The measuring test depends on this moment.
        fills.push_back(Fill { dataIndex, &row, row.GetGameObject().ActiveSelf() });
        return row;
    }

    std::vector<int> FilledRows() const
    {
        std::vector<int> filled;
        for (const Fill& fill : fills) {
            filled.push_back(fill.dataIndex);
        }
        return filled;
    }
};

class ListViewTest : public testing_support::HostTest {
protected:
    // The counters outlive a single test, so they are cleared before the list can build anything.
    // The size is set before the first reload, which needs the viewport height to choose the rows.
    void SetUp() override
    {
        HostTest::SetUp();
        rowsBuilt = 0;
        rowsDisabled = 0;
        auto& object = GameObject::Create("Scroller");
        object.Rect().sizeDelta = host::Vector2 { 1000, 1000 };
        list = &object.AddComponent<ListView>();
        list->SetDelegate(&rows);
    }

    // Six rows of mixed heights with spacing and padding, loaded from the top.
    void ReloadSpacedRows()
    {
        // With the spacing and padding below, the tops are 20, 130, 640, 700, 760 and 1570. Row 1,
        // for example, starts at 20 + 100 + 10 = 130. The content is 1800 high, which leaves a
        // scroll range of 800.
        rows.heights = { 100, 500, 50, 50, 800, 200 };
        list->spacing = 10;
        list->paddingTop = 20;
        list->paddingBottom = 30;
        list->ReloadData(0);
    }

    // Returns the data indexes in the list's own order and checks each cell on the way. The cast
    // holds only for rows made from rowTemplate, and the binding check only for rows filled by
    // Rows, so tests with another delegate don't call this.
    std::vector<int> ActiveRows() const
    {
        std::vector<int> indexes;
        for (ListViewCell* cell : list->ActiveCellViews()) {
            EXPECT_TRUE(cell->GetGameObject().ActiveSelf());
            EXPECT_EQ(static_cast<RowView*>(cell)->bound, cell->DataIndex()) << "each active row is bound to its row";
            indexes.push_back(cell->DataIndex());
        }
        return indexes;
    }

    // Row objects under the content that are active.
    std::size_t ActiveObjects() const
    {
        // Counts from the object tree instead of the list's records, so a row the list forgot but
        // left active shows up as a difference. Objects with a requested destroy stay children
        // until the engine steps and are therefore left out.
        std::size_t count = 0;
        GameObject& content = list->Content();
        for (std::size_t i = 0; i < content.ChildCount(); ++i) {
            count += content.Child(i).ActiveSelf() && !content.Child(i).IsDestroyRequested() ? 1 : 0;
        }
        return count;
    }

    // A set drops the order, so two calls compare equal when the same views are in use, whichever
    // rows they show now.
    std::set<ListViewCell*> ActiveSet() const
    {
        auto cells = list->ActiveCellViews();
        return { cells.begin(), cells.end() };
    }

    Rows rows;
    // Borrowed pointer; the component belongs to the Scroller object.
    ListView* list = nullptr;
};

TEST_F(ListViewTest, OnlyTheRowsInTheVisibleRangeExistAsRowViews)
{
    // Twenty rows of 300 give 6000 of content, and 6000 - 1000 leaves 5000 to scroll. Row 4 would
    // start at 1200, below the viewport, so it has no view.
    rows.heights.assign(20, 300);
    list->ReloadData(0);
    EXPECT_THAT(ActiveRows(), ElementsAre(0, 1, 2, 3)); // the fourth row starts at 900 < 1000
    EXPECT_EQ(ActiveObjects(), 4U);
    EXPECT_EQ(rowsBuilt, 4);
    EXPECT_FLOAT_EQ(list->ContentHeight(), 6000);
    EXPECT_FLOAT_EQ(list->ScrollSize(), 5000);
    EXPECT_EQ(list->GetCellViewAtDataIndex(4), nullptr);
    EXPECT_EQ(list->GetCellViewAtDataIndex(2)->GetGameObject().Name(), "Cell 2");
}

TEST_F(ListViewTest, ScrollingRecyclesTheRowViewsThatLeaveTheRange)
{
    rows.heights.assign(20, 300);
    list->ReloadData(0);
    const auto before = ActiveSet();
    // The viewport now covers 600 to 1600. Row 5 starts at 1500 and is in, row 6 starts at 1800
    // and is out.
    list->ScrollBy(600);
    EXPECT_THAT(ActiveRows(), ElementsAre(2, 3, 4, 5)); // a row ending at 600 has left
    EXPECT_EQ(rowsBuilt, 4) << "rows 4 and 5 reuse the views of rows 0 and 1";
    EXPECT_EQ(ActiveSet(), before);
    // Both freed views went straight to the new rows, so none is left over in the pool.
    EXPECT_EQ(list->PooledCount(), 0U);
    EXPECT_EQ(rowsDisabled, 2);

    list->SetScrollPosition(100000); // clamped to the end
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 5000);
    EXPECT_FLOAT_EQ(list->NormalizedScrollPosition(), 1);
    // At 5000 row 15 ends exactly at the upper edge and is out, while row 16 spans 4800 to 5100.
    // No row is shared with the previous range, yet the same four views are enough.
    EXPECT_THAT(ActiveRows(), ElementsAre(16, 17, 18, 19));
    EXPECT_EQ(rowsBuilt, 4);
    EXPECT_EQ(ActiveObjects(), 4U);
}

// The rows a scroll position shows, read off every row from the top: the
// first that overlaps the viewport and those right after it that do too.
std::vector<int> ShownRows(const std::vector<float>& heights, float spacing, float position, float viewport)
{
    std::vector<int> shown;
    double top = 0;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        const double size = heights[i];
        // A row with height must end below the upper edge, so one ending exactly there is out. A
        // row of height 0 has no inside and counts when its top is at the edge or below it. At
        // position 600, a row from 300 to 600 is out and an empty row at 600 is in.
        const bool overlaps = top < position + viewport && (size > 0 ? top + size > position : top >= position);
        if (overlaps) {
            shown.push_back(static_cast<int>(i));
        } else if (!shown.empty()) {
            // Stops at the first gap after the shown rows. Tops need not rise steadily: with a
            // spacing of -30, an empty row is followed by one that starts 30 higher.
            break;
        }
        top += size + spacing;
    }
    return shown;
}

TEST_F(ListViewTest, AnyScrollShowsTheRowsAWalkFromTheTopWouldFind)
{
    // Rows of mixed heights, empty ones among them, with and without spacing.
    std::vector<float> heights;
    for (int i = 0; i < 2000; ++i) {
        // Every fifth row is empty and the others are 50 to 449 high; row 1 gets 50 + 37 = 87.
        heights.push_back(i % 5 == 0 ? 0.0F : static_cast<float>(50 + (i * 37) % 400));
    }
    for (const float spacing : { 0.0F, 12.0F, -30.0F }) {
        list->spacing = spacing;
        rows.heights = heights;
        list->ReloadData(0);
        for (int step = 0; step <= 400; ++step) {
            // 401 is prime and doesn't divide 7919, so the 401 steps visit each fraction from
            // 0/400 to 400/400 once, in a jumping order: 0, 300, 199, 98 and so on. The list thus
            // has to find its rows after long moves in both directions.
            const float position = list->ScrollSize() * static_cast<float>((step * 7919) % 401) / 400.0F;
            list->SetScrollPosition(position);
            // The expected rows are computed from the position read back from the list, so
            // rounding or clamping in the setter can't cause a false difference.
            ASSERT_EQ(ActiveRows(), ShownRows(heights, spacing, list->ScrollPosition(), 1000))
                << "spacing " << spacing << ", position " << list->ScrollPosition();
        }
    }
}

TEST_F(ListViewTest, ARowThatMovesByLessThanTheRangeIsKeptNotRebound)
{
    rows.heights.assign(20, 300);
    list->ReloadData(0);
    auto* row1 = list->GetCellViewAtDataIndex(1);
    static_cast<RowView*>(row1)->bound = 1000; // a rebind would overwrite this
    // The viewport moves to 50 to 1050 and still covers rows 0 to 3, so no row enters or leaves.
    // ActiveRows is not used here because the marker would fail its binding check.
    list->ScrollBy(50);
    EXPECT_EQ(list->GetCellViewAtDataIndex(1), row1);
    EXPECT_EQ(static_cast<RowView*>(row1)->bound, 1000);
}

TEST_F(ListViewTest, AReloadAtTheReadFractionKeepsThePosition)
{
    rows.heights.assign(20, 300);
    list->ReloadData(0);
    list->SetScrollPosition(1234);
    // The fraction is the position divided by the scroll range, 1234 / 5000 = 0.2468, and
    // ReloadData takes the same measure.
    const float fraction = list->NormalizedScrollPosition();
    EXPECT_NEAR(fraction, 1234.0 / 5000.0, 1e-6);
    const auto visible = ActiveRows();
    list->ReloadData(fraction);
    EXPECT_NEAR(list->ScrollPosition(), 1234, 1e-3);
    EXPECT_EQ(ActiveRows(), visible);
    EXPECT_EQ(rowsBuilt, 4) << "a reload rebinds the same views";

    list->ReloadData(0.5F);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 2500);
    list->ReloadData(7); // fractions are clamped
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 5000);
}

TEST_F(ListViewTest, RowsOfDifferentHeightsAreLaidOutWithSpacingAndPadding)
{
    ReloadSpacedRows();
    EXPECT_FLOAT_EQ(list->ContentHeight(), 20 + 1700 + 50 + 30);
    EXPECT_THAT(ActiveRows(), ElementsAre(0, 1, 2, 3, 4)); // row 4 starts at 760
    // Each top is the one before plus that row's height plus 10. They are compared as negative y
    // because positions below the content's top edge count downwards from zero.
    const float tops[] = { 20, 130, 640, 700, 760 };
    for (int i = 0; i < 5; ++i) {
        const auto& rect = list->GetCellViewAtDataIndex(i)->GetGameObject().Rect();
        EXPECT_FLOAT_EQ(rect.anchoredPosition.y, -tops[i]) << "row " << i;
        EXPECT_FLOAT_EQ(rect.sizeDelta.y, rows.heights[static_cast<std::size_t>(i)]) << "row " << i;
    }
    list->SetScrollPosition(700);
    EXPECT_THAT(ActiveRows(), ElementsAre(3, 4, 5)); // row 2 ends at 690
    // The content moves up by the scroll position, hence a positive y here against the negative y
    // of the rows.
    EXPECT_FLOAT_EQ(list->Content().Rect().anchoredPosition.y, 700);
}

TEST_F(ListViewTest, JumpPlacesAPointOfTheRowAtAPointOfTheViewport)
{
    ReloadSpacedRows();
    // Three quarters down row 4 (top 760, span 800 + 10) at three quarters of the viewport.
    list->JumpToDataIndex(4, 0.75F, 0.75F);
    // The row's point lies at 760 + 607.5 = 1367.5 and the viewport's at 750, which gives a
    // position of 617.5. The span of the row includes the spacing after it.
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 760 + 0.75F * 810 - 750);
    EXPECT_THAT(ActiveRows(), ElementsAre(1, 2, 3, 4, 5)); // row 1 ends at 630

    list->JumpToDataIndex(1); // top of row 1 at the top
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 130);
    // Row 5 starts at 1570, beyond the scroll range of 800.
    list->JumpToDataIndex(5); // as far as the range allows
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->ScrollSize());
    // The second argument is the point in the viewport and the third the point in the row: top 20
    // at the lower edge would need 20 - 1000 = -980, which is clamped to 0.
    list->JumpToDataIndex(0, 1, 0); // would go above the top
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
    EXPECT_THROW(list->JumpToDataIndex(6), std::out_of_range);
}

TEST_F(ListViewTest, AViewportAsTallAsAFloatAllowsBuildsEveryRowForMeasuring)
{
    rows.heights.assign(12, 0); // not measured yet
    list->GetGameObject().Rect().sizeDelta.y = FLT_MAX;
    list->ReloadData(1);
    // Rows of height 0 leave nothing to scroll, so even fraction 1 ends at 0. All twelve tops lie
    // at 0 inside the huge viewport and each row gets a view.
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
    EXPECT_EQ(ActiveRows().size(), 12U);

    rows.heights.assign(12, 300);
    list->GetGameObject().Rect().sizeDelta.y = 1000;
    list->ReloadData(0);
    EXPECT_THAT(ActiveRows(), ElementsAre(0, 1, 2, 3));
    // Of the twelve views built for measuring, four are shown again and eight wait in the pool.
    EXPECT_EQ(list->PooledCount(), 8U);
    EXPECT_EQ(ActiveObjects(), 4U);
}

TEST_F(ListViewTest, AMeasuringPassFillsEveryRowOnceOnItsOwnViewThatStaysInactive)
{
    rows.heights.assign(12, 300);
    list->ReloadData(0);
    list->MeasureEveryRow();
    // Four views existed from the reload, so the pass has to build eight more.
    EXPECT_EQ(rowsBuilt, 12) << "the shown rows' views and one for each other row";
    list->ReloadData(0);
    // Moves the shown rows away from the top, so the pass can't succeed merely by pairing the
    // shown views with the first rows.
    list->ScrollBy(1500);
    ASSERT_THAT(ActiveRows(), ElementsAre(5, 6, 7, 8));
    const int disabledBefore = rowsDisabled;
    rows.fills.clear();
    list->MeasureEveryRow();
    EXPECT_THAT(rows.FilledRows(), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
    for (const auto& fill : rows.fills) {
        EXPECT_FALSE(fill.active) << "row " << fill.dataIndex;
    }
    std::set<ListViewCell*> views;
    for (const auto& fill : rows.fills) {
        views.insert(fill.view);
    }
    EXPECT_EQ(views.size(), 12U) << "a view of its own per row";
    EXPECT_EQ(rowsBuilt, 12);
    EXPECT_EQ(rowsDisabled, disabledBefore + 4) << "only the shown rows went, none came alive";
    EXPECT_THAT(list->ActiveCellViews(), IsEmpty());
    EXPECT_EQ(ActiveObjects(), 0U);
    EXPECT_EQ(list->PooledCount(), 12U);
    // After the pass the list holds no rows, only pooled views, until the next reload.
    EXPECT_EQ(list->NumberOfCells(), 0);

    // The next reload reads the new heights and gives each row the view
    // filled for it.
    const auto measured = rows.fills;
    rows.heights.assign(12, 500);
    list->ReloadData(1);
    EXPECT_FLOAT_EQ(list->ContentHeight(), 6000);
    // Fraction 1 of a 5000 range puts the viewport at 5000 to 6000. Row 9 ends at 5000 and is out.
    EXPECT_THAT(ActiveRows(), ElementsAre(10, 11));
    for (const int row : { 10, 11 }) {
        EXPECT_EQ(list->GetCellViewAtDataIndex(row), measured[static_cast<std::size_t>(row)].view) << "row " << row;
    }
    EXPECT_EQ(rowsBuilt, 12);

    // More rows: each new row gets a view of its own.
    rows.heights.assign(30, 100);
    list->MeasureEveryRow();
    EXPECT_EQ(rowsBuilt, 30) << "a view for each new row";
}

TEST_F(ListViewTest, AReloadWithAJumpEndsWhereAReloadAndTheJumpWouldWithoutTheTopRows)
{
    ReloadSpacedRows();
    list->JumpToDataIndex(4, 0.75F, 0.75F);
    const float position = list->ScrollPosition();
    const auto shown = ActiveRows();
    ASSERT_THAT(shown, ElementsAre(1, 2, 3, 4, 5));

    // Puts the list back at the top, so the views of rows 0 to 4 are in use when the jump is asked
    // for.
    list->ReloadData(0);
    rows.fills.clear();
    list->ReloadDataAndJump(4, 0.75F, 0.75F);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), position);
    EXPECT_EQ(ActiveRows(), shown);
    EXPECT_THAT(rows.FilledRows(), ElementsAre(1, 2, 3, 4, 5)) << "row 0 is not built on the way";

    // The bad index throws, but the list is still usable: it stands reloaded at the top instead of
    // at the earlier jump.
    EXPECT_THROW(list->ReloadDataAndJump(6), std::out_of_range);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
    EXPECT_THAT(ActiveRows(), ElementsAre(0, 1, 2, 3, 4));
}

TEST_F(ListViewTest, ClearAllDestroysEveryRowViewAtOnceForTheList)
{
    rows.heights.assign(20, 300);
    list->ReloadData(0);
    list->ScrollBy(3000);
    // A viewport of 400 needs only rows 0 and 1, while four views were in use before, so two go to
    // the pool.
    list->GetGameObject().Rect().sizeDelta.y = 400;
    list->ReloadData(0); // leaves rows in the pool
    ASSERT_GT(list->PooledCount(), 0U);
    const int disabledBefore = rowsDisabled;
    const auto active = list->ActiveCellViews().size();
    list->ClearAll();
    // Pooled views are already inactive and add nothing to the count.
    EXPECT_EQ(rowsDisabled, disabledBefore + static_cast<int>(active)) << "active rows stop at once";
    EXPECT_THAT(list->ActiveCellViews(), IsEmpty());
    EXPECT_EQ(list->PooledCount(), 0U);
    EXPECT_EQ(list->NumberOfCells(), 0);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
    // Destroyed objects leave the tree only when the engine steps, so the child count is checked
    // after it.
    Engine::Step();
    EXPECT_EQ(list->Content().ChildCount(), 0U);

    const int builtBefore = rowsBuilt;
    list->ReloadData(0);
    EXPECT_EQ(rowsBuilt, builtBefore + 2) << "fresh rows after a clear";
}

TEST_F(ListViewTest, RefreshRunsOnTheActiveRowsOnly)
{
    rows.heights.assign(20, 300);
    list->ReloadData(0);
    list->ScrollBy(600);
    list->RefreshActiveCellViews();
    for (ListViewCell* cell : list->ActiveCellViews()) {
        EXPECT_EQ(static_cast<RowView*>(cell)->refreshes, 1);
    }
}

TEST_F(ListViewTest, WithoutADelegateOrAfterItIsGoneTheListIsEmpty)
{
    {
        // Going out of scope is the only thing that detaches this delegate; SetDelegate(nullptr)
        // is never called. The list has to notice by itself and then treat the reload as having no
        // rows.
        Rows temporary;
        temporary.heights.assign(3, 100);
        list->SetDelegate(&temporary);
        list->ReloadData(0);
        EXPECT_EQ(ActiveRows().size(), 3U);
    }
    EXPECT_EQ(list->Delegate(), nullptr);
    list->ReloadData(0);
    EXPECT_EQ(list->NumberOfCells(), 0);
    EXPECT_THAT(list->ActiveCellViews(), IsEmpty());
}

// A delegate that breaks the contract in a chosen way.
class BadRows : public host::IListViewDelegate {
public:
    enum class Fault { NegativeCount, NegativeHeight, ForeignRow, TakesTwo, NoCell, Throws };
    Fault fault;
    explicit BadRows(Fault f)
        : fault(f)
    {
    }
    int GetNumberOfCells(ListView&) override { return fault == Fault::NegativeCount ? -1 : 2; }
    float GetCellViewSize(ListView&, int) override { return fault == Fault::NegativeHeight ? -5.0F : 100.0F; }
    ListViewCell& GetCellView(ListView& list, int, int) override
    {
        switch (fault) {
        case Fault::ForeignRow:
            // This row has a proper view but was not taken from the list. It isn't under the
            // content either, so ActiveObjects doesn't count it.
            return GameObject::Create("Stray").AddComponent<RowView>();
        // The first row is taken and dropped. The list must not leave it active beside the
        // returned one.
        case Fault::TakesTwo:
            (void)list.GetCellView(rowTemplate);
            return list.GetCellView(rowTemplate);
        case Fault::NoCell:
            return list.GetCellView(host::Template(
                "Rows/Empty", [](GameObject* parent) -> GameObject& { return GameObject::Create("Empty", parent); }));
        // A row is taken before the throw, so the list has one in hand that it must put away while
        // the error passes through.
        case Fault::Throws:
            (void)list.GetCellView(rowTemplate);
            throw std::runtime_error("bind failed");
        default:
            return list.GetCellView(rowTemplate);
        }
    }
};

TEST_F(ListViewTest, DelegateFaultsAreErrorsThatLeaveNoStrayRows)
{
    using Fault = BadRows::Fault;
    struct Case {
        const char* name;
        Fault fault;
        bool throws;
    };
    const Case cases[] = {
        { "negative count", Fault::NegativeCount, true },
        { "negative height", Fault::NegativeHeight, true },
        { "a row not from the list", Fault::ForeignRow, true },
        { "a row without a row view", Fault::NoCell, true },
        { "a throwing bind", Fault::Throws, true },
        { "two rows taken, one returned", Fault::TakesTwo, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BadRows bad(c.fault);
        list->SetDelegate(&bad);
        if (c.throws) {
            EXPECT_ANY_THROW(list->ReloadData(0));
        } else {
            list->ReloadData(0);
            EXPECT_EQ(list->ActiveCellViews().size(), 2U);
        }
        // Holds after failed and successful reloads alike: a row taken but not listed would make
        // the object count larger.
        EXPECT_EQ(ActiveObjects(), list->ActiveCellViews().size()) << "every active row object is a listed row";
        // Detached while bad is still alive; the reload without a delegate then empties the list
        // for the next case.
        list->SetDelegate(nullptr);
        list->ReloadData(0);
    }
    EXPECT_THROW((void)list->GetCellView(rowTemplate), std::logic_error) << "only while a row is built";
}

} // namespace
