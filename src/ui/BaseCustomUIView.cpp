/*
 * Ties a screen's show and hide events to the SimpleViewController and subscribes it to the back
 * key. Awake hooks the finished events and the key, and Start adds the hook that records this
 * view's id as the last view when a hide begins. CanBack is a query for overrides of
 * OnBackPressed, which does nothing by itself.
 */
#include "src/ui/BaseCustomUIView.h"

#include "host/engine/GameObject.h"
#include "host/ui/RectLayout.h"
#include "src/core/DLog.h"
#include "src/core/ServiceLocator.h"
#include "src/ui/PopupStackRegistry.h"
#include "src/ui/SimpleViewController.h"

namespace prankcall {

void BaseCustomUIView::Awake()
{
    host::UIView::Awake();
    // Calls the virtual method, so an override that skips the base version also skips the report
    // to the controller.
    onShowFinished.AddListener([this] { ExtraActionOnVisible(); });
    onHideFinished.AddListener([this] { ExtraActionOnHidden(); });
    backButtonReceiver
        = std::make_unique<host::BackKeyReceiver>([this](const host::BackSignal& signal) { OnBackPressed(signal); });
    backButtonReceiver->Connect(host::BackKeyDelivery::Always);
}

void BaseCustomUIView::Start()
{
    host::UIView::Start();
    host::StretchOverParent(GetGameObject().Rect());
    // At the start of the hide, also of an instant one.
    onHideStarted.AddListener(
        [this] { ServiceLocator::Instance().Resolve<SimpleViewController>()->_lastViewName = ViewId(); });
}

void BaseCustomUIView::OnDestroy()
{
    host::UIView::OnDestroy();
    onShowFinished.RemoveAllListeners();
    onHideFinished.RemoveAllListeners();
}

void BaseCustomUIView::ExtraActionOnVisible()
{
    ServiceLocator::Instance().Resolve<SimpleViewController>()->OnShowView(*this);
}

void BaseCustomUIView::ExtraActionOnHidden()
{
    ServiceLocator::Instance().Resolve<SimpleViewController>()->OnHideView(*this);
}

bool BaseCustomUIView::CanBack()
{
    DLog::Log(GetGameObject().Name() + " Can Back " + host::ToString(State()));
    if (!IsVisible()) {
        return false;
    }
    // A view can be visible with a popup over it, so visibility alone does not permit going back.
    if (PopupStackRegistry::HasPopupBeingShown()) {
        DLog::Log("Has popupppppppp");
        return false;
    }
    return true;
}

void BaseCustomUIView::OnBackPressed(const host::BackSignal& /*signal*/) { }

} // namespace prankcall
