#include "host/ui/UIPopup.h"

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/engine/Trace.h"

namespace host {

namespace {

constexpr double TimeEpsilon = 1e-9;

} // namespace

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
    _sortingPending = false;
    _backBlock.reset();
    if (destroyOnHidden) {
        Engine::Destroy(GetGameObject());
    }
}

bool UIPopup::NeedsExtraTick() const
{
    return _sortingPending || (autoHide && IsVisible());
}

void UIPopup::ExtraTick()
{
    if (_sortingPending && !IsHidden() && Engine::FrameCount() >= _showFrame + SortingDelayFrames) {
        _sortingPending = false;
        if (overrideSorting) {
            sortingOrder = _customSortingOrder;
            Trace::Add("popup", PopupName() + " order " + std::to_string(sortingOrder));
        }
    }
    if (autoHide && IsVisible() && Engine::Time() + TimeEpsilon >= _visibleSince + autoHideDelay) {
        Hide();
    }
}

} // namespace host
