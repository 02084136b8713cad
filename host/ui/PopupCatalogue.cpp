/*
 * Stores popup templates by name and turns one into a fresh, hidden popup on each fetch.
 * Registration and the setters write to one process-wide state. A fetch looks the template up,
 * instantiates it under the canvas, names and hides the result, runs the validation callback and
 * returns a weak handle. The canvas is made when first needed and then remembered. The list of
 * shown popups is read from the canvas's children, so a popup placed elsewhere does not appear in
 * it.
 */
#include "host/ui/PopupCatalogue.h"

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"
#include "host/ui/RectLayout.h"
#include "host/ui/UIPopup.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

namespace host {

namespace {

struct CatalogueState {
    // Shared, so that a fetch holds its template cheaply while a builder
    // that registers templates replaces it.
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates;
    Ref<GameObject> canvas;
    std::function<void(UIPopup&)> validate;
};

// A function-local static is built on first use, so registering a template works even during
// static initialisation.
CatalogueState& State()
{
    static CatalogueState state;
    return state;
}

const ResetRegistration reset { [] { State() = CatalogueState {}; } };

} // namespace

void PopupCatalogue::Register(std::string name, TemplateBuilder build)
{
    if (name.empty()) {
        throw std::invalid_argument("a popup template needs a name");
    }
    if (!build) {
        throw std::invalid_argument("popup template '" + name + "' has no builder");
    }
    // The template takes a copy of the name first, because the next statement moves the name into
    // the map key.
    auto popupTemplate = std::make_shared<const Template>(name, std::move(build));
    State().templates[std::move(name)] = std::move(popupTemplate);
}

bool PopupCatalogue::Contains(const std::string& name)
{
    return State().templates.contains(name);
}

Ref<UIPopup> PopupCatalogue::Get(const std::string& name)
{
    auto& state = State();
    auto found = state.templates.find(name);
    if (found == state.templates.end()) {
        Log::Warning("Popup '" + name + "' is not in the popup catalogue");
        return {};
    }
    // Held: a builder may register templates while it runs.
    const std::shared_ptr<const Template> popupTemplate = found->second;
    GameObject& root = popupTemplate->Instantiate(&Canvas());
    auto* popup = root.GetComponent<UIPopup>();
    if (popup == nullptr) {
        // Destruction is only requested here, so the object is switched off first and does not
        // stay active until it goes.
        root.SetActive(false);
        Engine::Destroy(root);
        throw std::logic_error("popup template '" + name + "' builds no UIPopup on its root");
    }
    if (popup->traceName.empty()) {
        popup->traceName = name;
    }
    popup->MakeHidden();
    if (root.ActiveSelf()) {
        root.SetActive(false);
    }
    // Runs last, so the callback sees a popup that is already named, hidden and inactive.
    if (state.validate) {
        state.validate(*popup);
    }
    return Ref<UIPopup>(popup);
}

void PopupCatalogue::SetCanvas(GameObject* canvas)
{
    State().canvas = Ref<GameObject>(canvas);
}

GameObject& PopupCatalogue::Canvas()
{
    auto& state = State();
    GameObject* canvas = state.canvas.Get();
    // A canvas already marked for destruction can still resolve through the handle, so the mark is
    // tested separately.
    if (canvas == nullptr || canvas->IsDestroyRequested()) {
        canvas = &GameObject::Create("PopupCanvas");
        StretchOverParent(canvas->Rect());
        state.canvas = Ref<GameObject>(canvas);
    }
    return *canvas;
}

void PopupCatalogue::SetValidation(std::function<void(UIPopup&)> validate)
{
    State().validate = std::move(validate);
}

std::vector<UIPopup*> PopupCatalogue::ShownPopups()
{
    std::vector<UIPopup*> shown;
    GameObject* canvas = State().canvas.Get();
    // Reads the handle instead of calling Canvas(), so that asking for the shown popups never
    // creates a canvas.
    if (canvas == nullptr) {
        return shown;
    }
    for (std::size_t i = 0; i < canvas->ChildCount(); ++i) {
        GameObject& child = canvas->Child(i);
        auto* popup = child.GetComponent<UIPopup>();
        if (popup != nullptr && !popup->IsHidden() && !child.IsDestroyRequested()) {
            shown.push_back(popup);
        }
    }
    // Stability keeps child order among equals: children A, B, C with orders 5, 0, 5 come out as
    // B, A, C.
    std::stable_sort(shown.begin(), shown.end(),
        [](const UIPopup* a, const UIPopup* b) { return a->SortingOrder() < b->SortingOrder(); });
    return shown;
}

} // namespace host
