/*
 * Keeps track of which screen is open and drives the popups that can appear over any screen. Views
 * are registered by name and opened by name, while the current view handle moves only when a view
 * reports that it has finished showing. Each app-wide popup has a cached handle, which
 * FetchUnlessShown reuses or refills before the popup is pushed on the registry's stack. Network
 * changes arrive through the message hub and back presses through the receiver, both connected in
 * the constructor.
 */
#include "src/ui/SimpleViewController.h"

#include "host/engine/GameObject.h"
#include "host/messaging/IMessageHub.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/UIPopup.h"
#include "host/ui/UIView.h"
#include "src/bridge/NetworkStateEvent.h"
#include "src/core/DLog.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"
#include "src/ui/IRandomMessagePopup.h"
#include "src/ui/PopupStackRegistry.h"

#include <stdexcept>

namespace prankcall {

namespace {

// A fetched popup destroys itself at the end of the frame in which it
// finished hiding; from then on it is no longer one to show again.
host::UIPopup* LivePopup(const host::Ref<host::UIPopup>& popup)
{
    host::UIPopup* live = popup.Get();
    return live != nullptr && !live->GetGameObject().IsDestroyRequested() ? live : nullptr;
}

// A popup that is gone counts as not shown, so callers may use the handle directly once this
// returns true.
bool IsFullyShown(const host::Ref<host::UIPopup>& popup)
{
    host::UIPopup* live = LivePopup(popup);
    return live != nullptr && live->IsVisible();
}

} // namespace

// For a view named "home" and the text "is not registered", the message reads: the screen "home"
// is not registered. The name is copied, so it outlives the caller's view of it.
MissingViewError::MissingViewError(std::string_view viewName, std::string_view what)
    : std::logic_error("the screen \"" + std::string(viewName) + "\" " + std::string(what))
    , _viewName(viewName)
{
}

SimpleViewController::SimpleViewController()
    : backButtonReceiver([this](const host::BackSignal& signal) { OnBackPressed(signal); })
{
    ConnectToBackButton();
    auto hub = ServiceLocator::Instance().Resolve<host::IMessageHub>();
    // Without the hub no network change could ever arrive, so construction fails here instead of
    // leaving the lost-internet popup silent.
    if (!hub) {
        throw std::logic_error("SimpleViewController needs the message hub registered first");
    }
    // The token is kept as a member so that the subscription lasts as long as the controller,
    // whose address the callback holds.
    _subscriptionTokens.push_back(
        hub->Subscribe<NetworkStateEvent>([this](const NetworkStateEvent& data) { ActionOnNetworkStateChange(data); }));
}

SimpleViewController::~SimpleViewController() = default;

void SimpleViewController::ConnectToBackButton()
{
    backButtonReceiver.Connect(host::BackKeyDelivery::Always);
}

void SimpleViewController::ViewRegister(const std::string& name, host::UIView& view)
{
    _nameToView[name] = host::Ref<host::UIView>(&view);
}

host::UIView* SimpleViewController::GetView(const std::string& name) const
{
    auto found = _nameToView.find(name);
    return found == _nameToView.end() ? nullptr : found->second.Get();
}

// A name never registered and a view that has since gone raise the same error. The map's
// transparent comparison allows the lookup without building a string.
host::UIView& SimpleViewController::RequireView(std::string_view name) const
{
    auto found = _nameToView.find(name);
    host::UIView* view = found == _nameToView.end() ? nullptr : found->second.Get();
    if (view == nullptr) {
        throw MissingViewError(name, "is not registered");
    }
    return *view;
}

// With "A" current, opening "B" makes "A" the last name and "B" the current one before the show
// begins. An unknown name returns null and leaves both names alone. The view already on screen is
// not hidden here, and CurrentView follows only through OnShowView.
host::UIView* SimpleViewController::OpenView(const std::string& name)
{
    host::UIView* view = GetView(name);
    if (view == nullptr) {
        return nullptr;
    }
    _lastViewName = _currentViewName;
    _currentViewName = name;
    DLog::Log("_lastViewName " + _lastViewName);
    DLog::Log("_currentViewName " + _currentViewName);
    view->Show();
    return view;
}

// The handle is not cleared, so CurrentView keeps giving the hidden view until another one
// finishes showing.
host::UIView* SimpleViewController::HideCurrentView(bool instantHide)
{
    host::UIView* view = _currentView.Get();
    if (view == nullptr) {
        return nullptr;
    }
    if (instantHide) {
        view->HideInstant();
    } else {
        view->Hide();
    }
    return view;
}

void SimpleViewController::CacheLastViewOfCall(host::UIView* view)
{
    _lastViewToBackFromCall = host::Ref<host::UIView>(view);
}

// Shows the view directly and not through OpenView, so neither stored name is changed here. The
// handle stays set for a later call.
void SimpleViewController::BackFromCall()
{
    if (host::UIView* view = _lastViewToBackFromCall.Get()) {
        view->Show();
    }
}

void SimpleViewController::OnShowView(host::UIView& view)
{
    // Must come before the next assignment, or the previous view would be lost. A view that
    // reports twice in a row becomes both last and current.
    _lastView = _currentView;
    _currentView = host::Ref<host::UIView>(&view);
}

void SimpleViewController::OnHideView(host::UIView& /*view*/) { }

// Writes the same field as OpenView, so whichever ran later decides the last name.
void SimpleViewController::OnViewHide(const std::string& viewName)
{
    _lastViewName = viewName;
}

// True means the caller should now push the popup: either a live one that is hidden, or a fresh
// one. One that is showing, shown or still hiding gives false, which keeps it from being pushed
// twice. After a failed fetch the handle is empty, so the next call tries again.
bool SimpleViewController::FetchUnlessShown(host::Ref<host::UIPopup>& cached, std::string_view popupName)
{
    if (host::UIPopup* live = LivePopup(cached)) {
        return live->IsHidden();
    }
    // An unknown name logs the catalogue's warning and gives none.
    cached = host::PopupCatalogue::Get(std::string(popupName));
    return static_cast<bool>(cached);
}

void SimpleViewController::ShowRandomMessagePopup(int typeView)
{
    if (!FetchUnlessShown(_randomMessagePopup, GameConstants::RANDOM_MESSAGE_POPUP)) {
        return;
    }
    auto* content = _randomMessagePopup->GetGameObject().GetComponentInChildren<IRandomMessagePopup>(true);
    if (content == nullptr) {
        throw std::logic_error(
            "popup '" + std::string(GameConstants::RANDOM_MESSAGE_POPUP) + "' has no random call/message component");
    }
    // The content is set up before the push, so the popup never starts showing with an earlier
    // type. A missing component throws above, before anything reaches the stack.
    content->Init(typeView);
    PopupStackRegistry::AddPopupToStack(_randomMessagePopup, KeepCurrent {},
        PopupStackRegistry::BASE_ORDER_RANDOM_MESSAGE, PopupStackRegistry::STACK_NONE);
}

void SimpleViewController::StopRandomMessage()
{
    GameSingleton::Instance().StopRandomMessage();
    HideRandomMessagePopup();
}

// A request made while the popup is still animating in is dropped, not queued. Hiding it directly
// is enough, since the registry takes a popup off its stack whoever hides it.
void SimpleViewController::HideRandomMessagePopup()
{
    if (IsFullyShown(_randomMessagePopup)) {
        _randomMessagePopup->Hide();
    }
}

void SimpleViewController::ShowMiniLoading()
{
    if (!FetchUnlessShown(_miniLoadingPopup, GameConstants::POPUP_MINILOADING_NAME)) {
        return;
    }
    // With one popup already on the stack, this one draws at 3377 + 1 + 1 = 3379.
    PopupStackRegistry::AddPopupToStack(
        _miniLoadingPopup, KeepCurrent {}, PopupStackRegistry::BASE_ORDER_MINI_LOADING, PopupStackRegistry::STACK_NONE);
}

void SimpleViewController::HideMiniLoading()
{
    if (IsFullyShown(_miniLoadingPopup)) {
        _miniLoadingPopup->Hide();
    }
}

void SimpleViewController::ActionOnNetworkStateChange(const NetworkStateEvent& data)
{
    if (data.isAvailable) {
        if (IsFullyShown(_networkLostPopup)) {
            PopupStackRegistry::HidePopupOfStack(_networkLostPopup, PopupStackRegistry::STACK_NONE);
        }
        return;
    }
    // Repeated loss events end here while the popup is up.
    if (!FetchUnlessShown(_networkLostPopup, GameConstants::POPUP_LOST_INTERNET_NAME)) {
        return;
    }
    PopupStackRegistry::AddPopupToStack(_networkLostPopup, KeepCurrent {}, PopupStackRegistry::BASE_ORDER_LOST_INTERNET,
        PopupStackRegistry::STACK_NONE);
}

// The count includes popups still hiding, so a press during a hide also goes to the registry. With
// none left, the press is only logged here.
void SimpleViewController::OnBackPressed(const host::BackSignal& /*signal*/)
{
    if (PopupStackRegistry::HasPopupBeingShown()) {
        DLog::Log("Has popupppppppp");
        PopupStackRegistry::OnBackPressed();
    } else {
        DLog::Log("On Back!");
    }
}

} // namespace prankcall
