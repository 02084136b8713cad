/*
 * Puts a new popup on a stack's list and shows it, with or without hiding the top one first.
 */
#include "src/ui/IBehaviourOnShow.h"

#include "host/ui/UIPopup.h"
#include "src/core/ListExt.h"

namespace prankcall {

namespace {

// With [A, B] and a push of C, B hides and leaves the list, C is shown, and the list ends as [A,
// C].
void HideTopThenShow(PopupList& popups, host::UIPopup& newPopup)
{
    if (!popups.empty()) {
        // Copied: the hide-started action of its push takes it out of the list.
        const host::Ref<host::UIPopup> top = ListExt::GetLastItem(popups);
        if (host::UIPopup* shown = top.Get()) {
            shown->Hide();
        }
    }
    newPopup.Show();
    popups.emplace_back(&newPopup);
}

} // namespace

void KeepCurrent::Process(PopupList& popups, host::UIPopup& newPopup) const
{
    // Listed before Show, so code that Show runs already finds it on top.
    popups.emplace_back(&newPopup);
    newPopup.Show();
}

void HideCurrent::Process(PopupList& popups, host::UIPopup& newPopup) const
{
    HideTopThenShow(popups, newPopup);
}

void RemoveCurrent::Process(PopupList& popups, host::UIPopup& newPopup) const
{
    HideTopThenShow(popups, newPopup);
}

} // namespace prankcall
