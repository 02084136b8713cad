#pragma once

#include "host/engine/Object.h"

#include <vector>

namespace host {
class UIPopup;
}

namespace prankcall {

using PopupList = std::vector<host::Ref<host::UIPopup>>;

// What a push does to its stack's list and to the new popup. Stateless, so a
// push can take a temporary.
class IBehaviourOnShow {
public:
    virtual ~IBehaviourOnShow() = default;
    virtual void Process(PopupList& popups, host::UIPopup& newPopup) const = 0;
};

// Appends the new popup and shows it; the popups below stay shown.
class KeepCurrent final : public IBehaviourOnShow {
public:
    void Process(PopupList& popups, host::UIPopup& newPopup) const override;
};

// Hides the top popup (it leaves the list when its hide starts), then shows
// and appends the new one.
class HideCurrent final : public IBehaviourOnShow {
public:
    void Process(PopupList& popups, host::UIPopup& newPopup) const override;
};

// The same steps as HideCurrent.
class RemoveCurrent final : public IBehaviourOnShow {
public:
    void Process(PopupList& popups, host::UIPopup& newPopup) const override;
};

} // namespace prankcall
