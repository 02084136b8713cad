#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/engine/ProcessState.h"
#include "host/listview/IListViewDelegate.h"
#include "host/listview/ListView.h"
#include "host/listview/ListViewCell.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using host::GameObject;
using host::ListView;
using host::ListViewCell;

class Row : public ListViewCell { };

const host::Template rowTemplate("Rows/Row", [](GameObject* parent) -> GameObject& {
    auto& row = GameObject::Create("Row", parent);
    row.AddComponent<Row>();
    return row;
});

class Rows : public host::IListViewDelegate {
public:
    int count = 0;
    int GetNumberOfCells(ListView&) override { return count; }
    float GetCellViewSize(ListView&, int) override { return 100; }
    ListViewCell& GetCellView(ListView& list, int, int) override { return list.GetCellView<Row>(rowTemplate); }
};

// One scroll frame of a list of N rows of 100 px in a 1,000 px viewport,
// scrolled back and forth around its middle, so that rows leave and come
// back: its cost should not grow with the rows above the viewport.
void BM_ListScroll(benchmark::State& state)
{
    host::ProcessState::ResetAll();
    auto& object = GameObject::Create("Scroller");
    object.Rect().sizeDelta = host::Vector2 { 1000, 1000 };
    auto& list = object.AddComponent<ListView>();
    Rows rows;
    rows.count = static_cast<int>(state.range(0));
    list.SetDelegate(&rows);
    list.ReloadData(0.5F);
    host::Engine::Step();
    if (list.ActiveCellViews().size() < 10) {
        throw std::logic_error("the list shows the wrong rows");
    }
    const float middle = list.ScrollPosition();
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 16;
        list.SetScrollPosition(middle + static_cast<float>((step < 8 ? step : 16 - step) * 37));
        host::Engine::Step();
    }
    list.SetDelegate(nullptr);
    host::ProcessState::ResetAll();
}
BENCHMARK(BM_ListScroll)->Arg(20)->Arg(10000);

} // namespace
