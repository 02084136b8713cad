/*
 * Supplies a list view with rows cut from a copy of the background catalogue. ReadCatalogue fills
 * the copy and the selected id and registers the grid as delegate; the list then asks it for the
 * row count, the height and the rows. A changed selection re-reads the id and reloads at once,
 * while an unlock reloads a frame later.
 */
#include "src/screens/extras/BackgroundGrid.h"

#include "host/listview/ListView.h"
#include "host/messaging/MessageBroker.h"
#include "host/schedule/Scheduler.h"
#include "host/schedule/Timing.h"
#include "src/core/DLog.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"
#include "src/data/BackgroundDataController.h"
#include "src/screens/extras/BackgroundRowView.h"

#include <stdexcept>
#include <string>

namespace prankcall {

int BackgroundGrid::GetNumberOfCells(host::ListView& /*listView*/)
{
    const auto count = static_cast<int>(_data.size());
    // Rounds up so that a last, partly filled row counts: 5 entries at 2 per row give (5 + 1) / 2
    // = 3 rows, and an empty catalogue gives 1 / 2 = 0.
    return (count + _numberCellPerRow - 1) / _numberCellPerRow;
}

float BackgroundGrid::GetCellViewSize(host::ListView& /*listView*/, int /*dataIndex*/)
{
    return ROW_HEIGHT;
}

host::ListViewCell& BackgroundGrid::GetCellView(host::ListView& listView, int dataIndex, int /*cellIndex*/)
{
    if (!rowPrefab) {
        throw std::logic_error("the background picker has no row template");
    }
    auto& row = listView.GetCellView<BackgroundRowView>(*rowPrefab);
    // Turns a row number into the index of its first entry: row 2 starts at 2 * 2 = 4 and is named
    // "Cell 4 to 5".
    const int first = dataIndex * _numberCellPerRow;
    row.GetGameObject().SetName("Cell " + std::to_string(first) + " to " + std::to_string(first + 1));
    row.SetData(first, _data, _selectedBackgroundId);
    return row;
}

void BackgroundGrid::ReadCatalogue()
{
    const auto service = ServiceLocator::Instance().Resolve<BackgroundDataController>();
    const auto configs = service->GetBackgroundConfigs();
    const std::size_t count = configs ? configs->size() : 0;
    DLog::Log("Total: " + std::to_string(count));
    // Cleared before the check, so a service without a catalogue leaves an empty grid and not the
    // entries of an earlier read.
    _data.clear();
    if (configs) {
        _data.assign(configs->begin(), configs->end());
    }
    _selectedBackgroundId = service->CurrentBackground();
    if (host::ListView* list = scroller.Get()) {
        // Comes last because the list may call the delegate from here on and needs the entries and
        // the selected id in place.
        list->SetDelegate(this);
    }
}

void BackgroundGrid::Reload()
{
    if (host::ListView* list = scroller.Get()) {
        list->ReloadData(0);
    }
}

void BackgroundGrid::OnRefreshBackground(const RefreshBackground& /*message*/)
{
    // Must come before the reload: rows are handed this id as they are bound, so the other order
    // would mark the previous selection again.
    _selectedBackgroundId = ServiceLocator::Instance().Resolve<BackgroundDataController>()->CurrentBackground();
    Reload();
}

void BackgroundGrid::OnBackgroundUnlocked(const prankcall::OnBackgroundUnlocked& /*message*/)
{
    // The wait runs on the root object's scheduler; it stops if the picker
    // is gone by the next frame.
    host::Routine wait = ReloadNextFrame();
    if (host::Timing* timing = GameSingleton::Instance().GameTiming()) {
        timing->RunRoutine(std::move(wait));
    } else {
        host::Scheduler::Default().RunRoutine(std::move(wait));
    }
}

host::Routine BackgroundGrid::ReloadNextFrame()
{
    const host::Ref<BackgroundGrid> self(this);
    co_await host::WaitForOneFrame {};
    if (BackgroundGrid* live = self.Get()) {
        live->Reload();
    }
}

void BackgroundGrid::OnEnable()
{
    auto& broker = host::MessageBroker::Default();
    // The handlers capture this directly and rely on OnDisable to end the subscriptions.
    _compositeDisposable.Add(
        broker.Receive<RefreshBackground>([this](const RefreshBackground& message) { OnRefreshBackground(message); }));
    _compositeDisposable.Add(broker.Receive<prankcall::OnBackgroundUnlocked>(
        [this](const prankcall::OnBackgroundUnlocked& message) { OnBackgroundUnlocked(message); }));
}

void BackgroundGrid::OnDisable()
{
    _compositeDisposable.Clear();
}

} // namespace prankcall
