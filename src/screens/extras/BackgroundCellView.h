#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "src/data/BackgroundRecords.h"

#include <cstdint>
#include <optional>

namespace host {
class Button;
class GameObject;
class Image;
} // namespace host

namespace prankcall {

// A tile of the background grid: the background's picture, a lock mark while
// it is locked and a selection mark while it is the selected one. A tap
// selects an unlocked background or offers to unlock a locked one.
class BackgroundCellView : public host::Component {
public:
    // Editor fields.
    host::Ref<host::Image> bgImage;
    host::Ref<host::GameObject> selectedStateGameObject;
    host::Ref<host::Button> mainFuncButton;
    host::Ref<host::GameObject> lockView;

    // The entry shown; none for the empty second tile of an odd catalogue.
    std::optional<BackgroundConfig> _config;

    // Rows are recycled: every binding sets every part, so nothing of an
    // earlier entry is left. Without an entry the tile shows nothing and
    // ignores taps. The index is not used.
    void SetData(int index, const std::optional<BackgroundConfig>& bgConfig);
    // The argument is a background id.
    void RefreshSelectState(int32_t selectedIndex);
    void OnClick();

protected:
    void Start() override;
};

} // namespace prankcall
