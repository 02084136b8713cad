/*
 * Adds delayed sorting, auto-hide and back-button blocking to a view. The show and hide hooks
 * record the starting frame and time, NextExtraTick reports when work is next due, and ExtraTick
 * does it.
 */
#include "host/ui/UIPopup.h"

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"

namespace host {

void UIPopup::SetAutoHide(double delay)
{
    autoHide = true;
    autoHideDelay = delay;
    RequestTick();
}

void UIPopup::OnShowBegan()
{
    _showFrame = Engine::FrameCount();
    _sortingPending = true;
    if (blockBackButton && !_backBlock) {
        _backBlock = BackKey::BlockBackButton();
    }
}

void UIPopup::OnBecameVisible()
{
    _visibleSince = Engine::Time();
    RequestTick();
}

void UIPopup::OnBecameHidden()
{
    // Drops a sorting step that was still waiting when the popup was hidden.
    _sortingPending = false;
    _backBlock.reset();
    if (destroyOnHidden) {
        Engine::Destroy(GetGameObject());
    }
}

double UIPopup::NextExtraTick() const
{
    if (_sortingPending) {
        return detail::EveryFrame;
    }
    // The hide is due at the very moment ExtraTick tests below.
    if (autoHide && IsVisible()) {
        return _visibleSince + autoHideDelay;
    }
    return detail::NoTick;
}

void UIPopup::ExtraTick()
{
    // A show that began on frame 100 is sorted on the first tick at frame 103 or later.
    if (_sortingPending && !IsHidden() && Engine::FrameCount() >= _showFrame + SortingDelayFrames) {
        // Cleared even when overrideSorting is off, otherwise the popup would ask for a tick every
        // frame.
        _sortingPending = false;
        if (overrideSorting) {
            sortingOrder = _customSortingOrder;
            TraceMoment(" order " + std::to_string(sortingOrder));
        }
    }
    if (autoHide && IsVisible() && detail::IsTickDue(Engine::Time(), _visibleSince + autoHideDelay)) {
        Hide();
    }
}

} // namespace host
