/*
 * Routes each popup request to the stack of its name and counts the popups on screen. A push shows
 * the popup through its stack, raises the count and adds two one-time listeners: hide start takes
 * the popup off the stack, hide finish lowers the count. The hide calls therefore only have to
 * start a hide, and the listeners do the rest. Both stack containers and the count live in one
 * process-wide state.
 */
#include "src/ui/PopupStackRegistry.h"

#include "host/engine/ProcessState.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/UIPopup.h"

#include <memory>
#include <stdexcept>

namespace prankcall {

namespace {

struct RegistryState {
    // Map entries do not move when others are added, so a stack reference stays valid while new
    // stacks are created.
    std::map<std::string, PopupStack, std::less<>> nameCategoryToStack;
    std::vector<std::string> categoryStacks;
    int currentActive = 0;
};

RegistryState& State()
{
    static RegistryState state;
    return state;
}

// Replaces the whole state, so stacks, names and count start over together and cannot disagree.
const host::ResetRegistration reset { [] { State() = RegistryState {}; } };

// Runs `action` on the first raise of `event` only, then drops itself.
void OnceOn(host::UIEvent<>& event, std::function<void()> action)
{
    // The listener lives inside the event, so the event is alive whenever it runs.
    auto id = std::make_shared<int>(0);
    *id = event.AddListener([id, source = &event, action = std::move(action)] {
        source->RemoveListener(*id);
        action();
    });
}

} // namespace

const std::map<std::string, PopupStack, std::less<>>& PopupStackRegistry::stacks()
{
    return State().nameCategoryToStack;
}

const std::vector<std::string>& PopupStackRegistry::allCategory()
{
    return State().categoryStacks;
}

PopupStack& PopupStackRegistry::GetStack(std::string_view category)
{
    auto& state = State();
    auto found = state.nameCategoryToStack.find(category);
    if (found != state.nameCategoryToStack.end()) {
        return found->second;
    }
    // Reached only for a new name, so each name is listed once; OnBackPressed finds its stacks
    // through this list.
    state.categoryStacks.emplace_back(category);
    return state.nameCategoryToStack.emplace(std::string(category), PopupStack {}).first->second;
}

void PopupStackRegistry::AddPopupToStack(const host::Ref<host::UIPopup>& popup, const IBehaviourOnShow& behaviourOnShow,
    int baseSortingOrder, std::string_view categoryName)
{
    host::UIPopup* pushed = popup.Get();
    if (pushed == nullptr) {
        throw std::invalid_argument("AddPopupToStack: no popup to push on stack '" + std::string(categoryName) + "'");
    }
    PopupStack& stack = GetStack(categoryName);
    stack.ShowPopup(*pushed, behaviourOnShow, baseSortingOrder);
    // Raised after the push, so a push that throws leaves the count as it was.
    ++State().currentActive;
    // The popup owns its events and is destroyed only after hiding, so both
    // actions run while it is alive.
    OnceOn(pushed->onHideStarted,
        [popup, category = std::string(categoryName)] { RemovePopupFromStack(popup, category); });
    // Separate from the removal above: between hide start and hide finish the popup is off its
    // stack but still counted.
    OnceOn(pushed->onHideFinished, [] { --State().currentActive; });
}

void PopupStackRegistry::HidePopupOfStack(const host::Ref<host::UIPopup>& popup, std::string_view categoryName)
{
    GetStack(categoryName).HidePopup(popup.Get());
}

void PopupStackRegistry::RemovePopupFromStack(const host::Ref<host::UIPopup>& popup, std::string_view categoryName)
{
    // Finds nothing when the stack itself began the hide, as the entry is already gone; a dead
    // handle gives null, which matches no entry.
    GetStack(categoryName).Remove(popup.Get());
}

void PopupStackRegistry::HideTopPopupOfStack(std::string_view categoryName)
{
    GetStack(categoryName).HidePopupOnTop(false);
}

void PopupStackRegistry::HideAllPopupOfStack(std::string_view categoryName)
{
    GetStack(categoryName).HideAll();
}

bool PopupStackRegistry::HasPopupBeingShown()
{
    return State().currentActive > 0;
}

int PopupStackRegistry::CurrentActive()
{
    return State().currentActive;
}

void PopupStackRegistry::OnBackPressed()
{
    // By index: a hide action may create a stack while we walk.
    auto& state = State();
    for (std::size_t i = 0; i < state.categoryStacks.size(); ++i) {
        // Copied because a stack created during the hide may make the vector reallocate and move
        // its strings.
        const std::string name = state.categoryStacks[i];
        GetStack(name).HidePopupOnTop(true);
    }
}

void PopupStackRegistry::ValidatePopup(host::UIPopup& popup)
{
    // A later push overwrites this: the first popup on an empty stack with this base gets 3277.
    popup._customSortingOrder = BASE_ORDER_POPUP;
}

void PopupStackRegistry::InstallPopupValidation()
{
    host::PopupCatalogue::SetValidation(&ValidatePopup);
}

} // namespace prankcall
