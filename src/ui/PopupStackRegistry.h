#pragma once

#include "host/engine/Object.h"
#include "src/ui/IBehaviourOnShow.h"
#include "src/ui/PopupStack.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace prankcall {

// The app's popup stacks and the count of pushed popups that have not yet
// finished hiding; the screens refuse the back key while that count is above
// zero. Process-wide state, main thread only.
class PopupStackRegistry {
public:
    // The one stack the app pushes on, and the base drawing orders in use.
    static constexpr std::string_view STACK_NONE = "None";
    static constexpr int BASE_ORDER_RANDOM_MESSAGE = 3275;
    static constexpr int BASE_ORDER_POPUP = 3276;
    static constexpr int BASE_ORDER_LOST_INTERNET = 3376;
    static constexpr int BASE_ORDER_MINI_LOADING = 3377;

    static const std::map<std::string, PopupStack, std::less<>>& stacks();
    // Stack names in creation order.
    static const std::vector<std::string>& allCategory();

    // Creates an empty stack for a name not seen before.
    static PopupStack& GetStack(std::string_view category);

    // Pushes a live popup (anything else throws std::invalid_argument): it
    // draws at base + popups on the stack + 1, counts as shown until its hide
    // finishes and leaves the stack when its hide starts, whoever hides it.
    static void AddPopupToStack(const host::Ref<host::UIPopup>& popup, const IBehaviourOnShow& behaviourOnShow,
        int baseSortingOrder, std::string_view categoryName);
    static void HidePopupOfStack(const host::Ref<host::UIPopup>& popup, std::string_view categoryName);
    static void RemovePopupFromStack(const host::Ref<host::UIPopup>& popup, std::string_view categoryName);
    static void HideTopPopupOfStack(std::string_view categoryName);
    static void HideAllPopupOfStack(std::string_view categoryName);

    static bool HasPopupBeingShown();
    // Pushes whose popup has not finished hiding.
    static int CurrentActive();

    // On every stack, in creation order, hides the top popup if it allows
    // hide-on-back.
    static void OnBackPressed();

    // The popup's validation step: the default drawing order.
    static void ValidatePopup(host::UIPopup& popup);
    // Makes every popup fetched from the catalogue run ValidatePopup.
    static void InstallPopupValidation();
};

} // namespace prankcall
