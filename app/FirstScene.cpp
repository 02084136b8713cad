/*
 * Builds the first scene's objects in code. The root object, the loading view and the gameplay
 * sound are each created inactive, given their components and references, and only then activated,
 * so that no hook runs on a half-filled object. BuildFirstScene fixes the order in which
 * everything comes alive, and RegisterFirstScene gives that function to the engine under the
 * scene's index.
 */
#include "app/FirstScene.h"

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/media/AudioSource.h"
#include "host/schedule/Timing.h"
#include "host/ui/Image.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/ProgressBar.h"
#include "host/ui/ProgressText.h"
#include "host/ui/RectLayout.h"
#include "host/ui/Text.h"
#include "host/ui/UITag.h"
#include "host/ui/UIView.h"
#include "src/bridge/ZelvoConstants.h"
#include "src/bridge/ZelvoSdkHelper.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/ui/FirstLoadingView.h"
#include "src/ui/GamePlaySound.h"
#include "src/ui/ProgressTargetLocalize.h"

#include <string>

namespace prankcall {

namespace {

using host::GameObject;

constexpr double LoadingHideDuration = 0.3;
constexpr double BarAnimationDuration = 0.1;
constexpr const char* LoadingTerm = "key_loading";

// Created without a parent, so each canvas is a root of its own, and active from the start, unlike
// the objects that are filled in before they come alive.
GameObject& Canvas(const std::string& name)
{
    auto& canvas = GameObject::Create(name);
    host::StretchOverParent(canvas.Rect());
    return canvas;
}

void BuildRootObject()
{
    // Built inactive so that the scheduler is in place before the root
    // object's come-alive hook runs.
    auto& object = GameObject::CreateInactive("GameSingleton");
    auto& timing = object.AddComponent<host::Timing>();
    auto& root = object.AddComponent<GameSingleton>();
    root.timing = host::Ref<host::Timing>(&timing);
    object.SetActive(true);
}

void BuildLoadingView(GameObject& canvas)
{
    auto& object = GameObject::CreateInactive(std::string(GameConstants::FIRST_VIEW_NAME), &canvas);
    host::StretchOverParent(object.Rect());
    auto& view = object.AddComponent<host::UIView>();
    // The view begins in its shown state, so it needs a hide duration but no show duration.
    view.startVisible = true;
    view.hideDuration = LoadingHideDuration;
    GameObject::Create("Background", &object).AddComponent<host::Image>().raycastTarget = false;

    auto& barObject = GameObject::Create("LoadingBar", &object);
    auto& bar = barObject.AddComponent<host::ProgressBar>();
    bar.animationDuration = BarAnimationDuration;
    auto& fill = GameObject::Create("Fill", &barObject);
    fill.AddComponent<host::Image>();
    bar.fill = host::Ref<GameObject>(&fill);

    // Three components share this object: the text, the progress text that the bar updates, and
    // the localiser, which gets the term's key and not a finished wording.
    auto& label = GameObject::Create("LoadingText", &barObject);
    label.AddComponent<host::Text>();
    auto& percent = label.AddComponent<host::ProgressText>();
    label.AddComponent<ProgressTargetLocalize>()._localizedString = LoadingTerm;
    bar.AddTextTarget(percent);

    // Added once the bar has its fill and its text target. The object is still inactive, so the
    // bar reference is set before the view's hook can run.
    object.AddComponent<FirstLoadingView>().loadingProgressor = host::Ref<host::ProgressBar>(&bar);
    object.SetActive(true);
}

void BuildGamePlaySound()
{
    auto& object = GameObject::CreateInactive("GamePlaySound");
    auto& source = object.AddComponent<host::AudioSource>();
    // The sound needs its source on coming alive at the latest, so the reference is set before the
    // activation below.
    object.AddComponent<GamePlaySound>().audioSource = host::Ref<host::AudioSource>(&source);
    object.SetActive(true);
}

} // namespace

void BuildFirstScene()
{
    // Comes first so that the objects made after it come alive with the root object and its
    // scheduler already running.
    BuildRootObject();
    // The receiver renames its object to the name the native side calls.
    GameObject::Create(std::string(ZelvoConstants::SDK_OBJECT_NAME)).AddComponent<ZelvoSdkHelper>();

    // The canvas the screens go under carries a category and a name as its tag, separate from its
    // object name.
    auto& mainCanvas = Canvas("MainCanvas");
    mainCanvas.AddComponent<host::UITag>(std::string(GameConstants::TAG_UI), std::string(GameConstants::TAG_NAME_MAIN));
    // Drawn over the screens until it has hidden.
    BuildLoadingView(Canvas("LoadingCanvas"));
    // Popups get a canvas of their own, made after the main and loading ones, and the catalogue is
    // told of it here.
    host::PopupCatalogue::SetCanvas(&Canvas("PopupCanvas"));
    BuildGamePlaySound();
}

void RegisterFirstScene()
{
    // Passes the function itself, so the scene's objects are made when LaunchApp loads this index
    // and not at registration.
    host::Engine::RegisterScene(FIRST_SCENE_INDEX, FIRST_SCENE_NAME, BuildFirstScene);
}

} // namespace prankcall
