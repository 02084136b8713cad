#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "host/listview/IListViewDelegate.h"
#include "host/messaging/DisposableBag.h"
#include "src/data/BackgroundRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace host {
class Routine;
class Template;
} // namespace host

namespace prankcall {

// What the two background pickers (the popup and the screen) share: the grid
// of tiles two to a row over a copy of the background catalogue, the selected
// id as last read, and, while enabled, the service's two answers.
class BackgroundGrid : public host::Component, public host::IListViewDelegate {
public:
    static constexpr float ROW_HEIGHT = 284.0F;

    // Editor fields.
    host::Ref<host::ListView> scroller;
    // The row template: a BackgroundRowView with its tiles.
    std::shared_ptr<const host::Template> rowPrefab;

    int _numberCellPerRow = 2;
    // Empty until the picker starts; a service without a catalogue gives none.
    std::vector<BackgroundConfig> _data;
    host::DisposableBag _compositeDisposable;
    int32_t _selectedBackgroundId = 0;

    int GetNumberOfCells(host::ListView& listView) override;
    float GetCellViewSize(host::ListView& listView, int dataIndex) override;
    host::ListViewCell& GetCellView(host::ListView& listView, int dataIndex, int cellIndex) override;

    void OnRefreshBackground(const RefreshBackground& message);
    void OnBackgroundUnlocked(const prankcall::OnBackgroundUnlocked& message);

protected:
    // Copies the catalogue and the selection and becomes the list's delegate.
    void ReadCatalogue();
    void Reload();
    void OnEnable() override;
    void OnDisable() override;

private:
    host::Routine ReloadNextFrame();
};

} // namespace prankcall
