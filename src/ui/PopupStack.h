#pragma once

#include "src/ui/IBehaviourOnShow.h"

namespace prankcall {

// One named stack of popups, bottom first. A popup is on it from its push
// until its hide starts.
class PopupStack {
public:
    // Drawing order: base + popups already on the stack + 1; then the
    // behaviour places and shows it.
    void ShowPopup(host::UIPopup& newPopup, const IBehaviourOnShow& actionOnShow, int baseSortingOrder);
    bool IsStackEmpty() const { return _popups.empty(); }
    // Takes the top popup off and hides it; on the back key only when the
    // popup allows it (HideOnBackButton).
    void HidePopupOnTop(bool isBackPressed);
    // Takes the topmost entry of that popup off and hides it; the others stay
    // in their order.
    void HidePopup(const host::UIPopup* popup);
    // Takes the topmost entry of that popup off without hiding it; the last
    // entry moves into its place.
    void Remove(const host::UIPopup* popup);
    void HideAll();

    const PopupList& Popups() const { return _popups; }

private:
    // Index of the topmost entry of that live popup, or -1.
    int FindFromTop(const host::UIPopup* popup) const;

    PopupList _popups;
};

} // namespace prankcall
