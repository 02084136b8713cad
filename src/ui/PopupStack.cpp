/*
 * Keeps popups in a list whose back is the top. A push sets the drawing order and leaves placing
 * and showing to the given behaviour. The hiding methods take the entry off first and call Hide
 * afterwards, so the list is already up to date when hide actions run and may call back into
 * Remove.
 */
#include "src/ui/PopupStack.h"

#include "host/ui/UIPopup.h"
#include "src/core/ListExt.h"

namespace prankcall {

void PopupStack::ShowPopup(host::UIPopup& newPopup, const IBehaviourOnShow& actionOnShow, int baseSortingOrder)
{
    // The size is read before the behaviour changes the list: with base 3276 and two entries the
    // popup gets 3279.
    newPopup._customSortingOrder = baseSortingOrder + static_cast<int>(_popups.size()) + 1;
    actionOnShow.Process(_popups, newPopup);
}

void PopupStack::HidePopupOnTop(bool isBackPressed)
{
    // A popup destroyed without hiding is no longer on screen: it is passed
    // over rather than read.
    while (!_popups.empty() && !_popups.back()) {
        ListExt::RemoveLast(_popups);
    }
    if (_popups.empty()) {
        return;
    }
    host::UIPopup& top = *_popups.back();
    if (!isBackPressed || top.HideOnBackButton) {
        // Off the list before the hide starts, so its hide-started action
        // finds nothing more to remove.
        ListExt::RemoveLast(_popups);
        top.Hide();
    }
}

void PopupStack::HidePopup(const host::UIPopup* popup)
{
    const int index = FindFromTop(popup);
    if (index < 0) {
        return;
    }
    host::UIPopup& found = *_popups[static_cast<std::size_t>(index)];
    _popups.erase(_popups.begin() + index);
    found.Hide();
}

void PopupStack::Remove(const host::UIPopup* popup)
{
    const int index = FindFromTop(popup);
    if (index >= 0) {
        // Taking A out of A, B, C leaves C, B, so this can change which popup is on top.
        ListExt::RemoveBySwap(_popups, index);
    }
}

void PopupStack::HideAll()
{
    // Tested afresh each round, since a hide action may change the list.
    while (!_popups.empty()) {
        const host::Ref<host::UIPopup> last = ListExt::GetLastItem(_popups);
        ListExt::RemoveLast(_popups);
        host::UIPopup* popup = last.Get();
        if (popup == nullptr) {
            return;
        }
        popup->Hide();
    }
}

int PopupStack::FindFromTop(const host::UIPopup* popup) const
{
    if (popup == nullptr) {
        return -1;
    }
    for (int i = static_cast<int>(_popups.size()) - 1; i >= 0; --i) {
        if (_popups[static_cast<std::size_t>(i)].Get() == popup) {
            return i;
        }
    }
    return -1;
}

} // namespace prankcall
