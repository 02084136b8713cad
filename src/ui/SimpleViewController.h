#pragma once

#include "host/engine/GameObject.h"
#include "host/engine/Object.h"
#include "host/messaging/SubscriptionToken.h"
#include "host/ui/BackKey.h"
#include "host/ui/UIView.h"

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class UIPopup;
} // namespace host

namespace prankcall {

class NetworkStateEvent;

// A screen that the app's composition registers at start-up is not there (or
// lacks its controller): a wiring fault, never a state a user can reach.
class MissingViewError : public std::logic_error {
public:
    MissingViewError(std::string_view viewName, std::string_view what);
    const std::string& ViewName() const { return _viewName; }

private:
    std::string _viewName;
};

// The screen registry: the main screens by view id, the current screen and
// the one that started hiding last, the app-wide back key while a popup is
// up, and the app-wide popups (lost internet, small loading, random
// call/message). A plain service, made once by the root object. Main thread
// only.
class SimpleViewController {
public:
    // Resolves the hub and subscribes to NetworkStateEvent; connects to the
    // back key, in the variant that also hears presses while the framework's
    // back button is disabled.
    SimpleViewController();
    ~SimpleViewController();
    SimpleViewController(const SimpleViewController&) = delete;
    SimpleViewController& operator=(const SimpleViewController&) = delete;

    void ConnectToBackButton();

    // Replaces an earlier view of that name.
    void ViewRegister(const std::string& name, host::UIView& view);
    // None for a name never registered (or a view that is gone).
    host::UIView* GetView(const std::string& name) const;
    template<class T> T* GetView(const std::string& name) const { return dynamic_cast<T*>(GetView(name)); }
    // The form for a screen that must be there: MissingViewError otherwise.
    host::UIView& RequireView(std::string_view name) const;
    // The controller component T on that screen's object.
    template<class T> T& RequireController(std::string_view name) const
    {
        T* controller = RequireView(name).GetGameObject().GetComponent<T>();
        if (controller == nullptr) {
            throw MissingViewError(name, "has no controller of its kind");
        }
        return *controller;
    }
    // Shows the view (animated) and remembers its name as the current one.
    host::UIView* OpenView(const std::string& name);
    // Hides the view that finished showing last and returns it; none before
    // any view has.
    host::UIView* HideCurrentView(bool instantHide);
    void CacheLastViewOfCall(host::UIView* view);
    void BackFromCall();

    // A view has finished showing.
    void OnShowView(host::UIView& view);
    // A view has finished hiding; nothing to do.
    void OnHideView(host::UIView& view);
    const std::string& LastViewName() const { return _lastViewName; }
    void OnViewHide(const std::string& viewName);

    // 0 chat, 1 call; ignored while a random popup is up.
    void ShowRandomMessagePopup(int typeView);
    // Only a fully shown popup is hidden.
    void HideRandomMessagePopup();
    // What the screens of a call and the chat do as they show: the random
    // call/message timer stopped and its popup, if fully shown, hidden.
    void StopRandomMessage();
    void ShowMiniLoading();
    void HideMiniLoading();

    void ActionOnNetworkStateChange(const NetworkStateEvent& data);
    void OnBackPressed(const host::BackSignal& signal);

    host::UIView* CurrentView() const { return _currentView.Get(); }
    host::UIView* LastView() const { return _lastView.Get(); }
    const std::string& CurrentViewName() const { return _currentViewName; }
    const host::Ref<host::UIPopup>& NetworkLostPopup() const { return _networkLostPopup; }
    const host::Ref<host::UIPopup>& MiniLoadingPopup() const { return _miniLoadingPopup; }
    const host::Ref<host::UIPopup>& RandomMessagePopup() const { return _randomMessagePopup; }

    // The view to return to after a call; the call and chat flows also set it directly.
    host::Ref<host::UIView> _lastViewToBackFromCall;

private:
    // Sets _lastViewName when a view starts hiding.
    friend class BaseCustomUIView;

    // Fetches the popup when none is live; false when one is live and not
    // hidden, or when the catalogue has no such popup.
    static bool FetchUnlessShown(host::Ref<host::UIPopup>& cached, std::string_view popupName);

    std::map<std::string, host::Ref<host::UIView>, std::less<>> _nameToView;
    host::BackKeyReceiver backButtonReceiver;
    std::vector<host::SubscriptionToken> _subscriptionTokens;
    host::Ref<host::UIPopup> _networkLostPopup;
    host::Ref<host::UIPopup> _miniLoadingPopup;
    std::string _currentViewName;
    std::string _lastViewName;
    host::Ref<host::UIPopup> _randomMessagePopup;
    host::Ref<host::UIView> _currentView;
    host::Ref<host::UIView> _lastView;
};

} // namespace prankcall
