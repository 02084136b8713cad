#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "host/listview/IListViewDelegate.h"
#include "src/data/SoundConfig.h"

#include <memory>
#include <optional>
#include <vector>

namespace host {
class GameObject;
class Template;
class UIView;
} // namespace host

namespace prankcall {

// The grid form of the home screen: the mode catalogue as tiles two to a
// row, each opening the character list of its mode. No flow of the app
// creates it; it behaves so wherever a view carries it.
class SelectModeViewController2 : public host::Component, public host::IListViewDelegate {
public:
    static constexpr float ROW_HEIGHT = 400.0F;

    host::Ref<host::UIView> _refView;
    // Editor fields.
    host::Ref<host::ListView> scroller;
    // The row template: a ModeCellView with its tiles.
    std::shared_ptr<const host::Template> modeCellPrefab;

    int _numberCellPerRow = 2;
    // Absent until the first Init.
    std::optional<std::vector<ModeSound>> _data;

    // Copies the mode catalogue, in its order.
    void Init();
    // Slides the object in: moves it diffX along x, then back over `duration`.
    void ButtonEffect(host::GameObject& rect, float diffX, float duration);

    int GetNumberOfCells(host::ListView& listView) override;
    float GetCellViewSize(host::ListView& listView, int dataIndex) override;
    host::ListViewCell& GetCellView(host::ListView& listView, int dataIndex, int cellIndex) override;

protected:
    void Start() override;
};

} // namespace prankcall
