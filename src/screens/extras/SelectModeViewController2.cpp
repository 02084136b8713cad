/*
 * Serves the mode catalogue to a list view as rows of tiles. Start makes this object the list's
 * delegate and hooks the view's show, which copies the catalogue through Init and then reloads the
 * list. The row count and the row cells that the list asks for come from that copy in _data.
 */
#include "src/screens/extras/SelectModeViewController2.h"

#include "host/effects/Tween.h"
#include "host/listview/ListView.h"
#include "host/ui/UIView.h"
#include "src/bridge/AdsHelper.h"
#include "src/core/ServiceLocator.h"
#include "src/data/GunDataController.h"
#include "src/screens/extras/ModeCellView.h"

#include <stdexcept>
#include <string>

namespace prankcall {

void SelectModeViewController2::Start()
{
    if (host::ListView* list = scroller.Get()) {
        list->SetDelegate(this);
    }
    host::UIView* view = GetGameObject().GetComponent<host::UIView>();
    _refView = host::Ref<host::UIView>(view);
    if (view != nullptr) {
        // The listener sits on this object's own view and goes with it.
        view->onShowStarted.AddListener([this] {
            // The copy comes before the reload, or the list would count and fill its rows from the
            // previous one.
            Init();
            if (host::ListView* list = scroller.Get()) {
                list->ReloadData(0);
            }
        });
    }
    ServiceLocator::Instance().Resolve<AdsHelper>()->ShowRectAds();
}

void SelectModeViewController2::Init()
{
    const auto modes = ServiceLocator::Instance().Resolve<GunDataController>()->GetModeSound();
    _data = modes ? *modes : std::vector<ModeSound> {};
}

void SelectModeViewController2::ButtonEffect(host::GameObject& rect, float diffX, float duration)
{
    rect.SetActive(true);
    const float start = rect.Rect().anchoredPosition.x;
    // An object resting at x 20 with diffX 300 jumps to 320 and is tweened back to 20.
    rect.Rect().anchoredPosition.x = start + diffX;
    host::Tween::AnchorPosX(rect, start, duration);
}

int SelectModeViewController2::GetNumberOfCells(host::ListView& /*listView*/)
{
    if (!_data) {
        return 0;
    }
    const auto count = static_cast<int>(_data->size());
    // Rounds up so that an odd last mode still gets a row: 5 modes give (5 + 1) / 2 = 3 rows, and
    // none give 1 / 2 = 0.
    return (count + _numberCellPerRow - 1) / _numberCellPerRow;
}

float SelectModeViewController2::GetCellViewSize(host::ListView& /*listView*/, int /*dataIndex*/)
{
    return ROW_HEIGHT;
}

host::ListViewCell& SelectModeViewController2::GetCellView(host::ListView& listView, int dataIndex, int /*cellIndex*/)
{
    if (!modeCellPrefab) {
        throw std::logic_error("the mode grid has no row template");
    }
    auto& row = listView.GetCellView<ModeCellView>(*modeCellPrefab);
    const int first = dataIndex * _numberCellPerRow;
    row.GetGameObject().SetName("Cell " + std::to_string(first) + " to " + std::to_string(first + 1));
    row.SetData(first, _data ? *_data : std::vector<ModeSound> {});
    return row;
}

} // namespace prankcall
