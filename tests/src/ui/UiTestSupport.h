#pragma once

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/messaging/MessageHub.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/UIPopup.h"
#include "src/bridge/AdsHelper.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"
#include "src/ui/CustomViewShowAds.h"
#include "src/ui/IRandomMessagePopup.h"
#include "src/ui/PopupStackRegistry.h"
#include "src/ui/SimpleViewController.h"
#include "tests/support/HostTest.h"
#include "tests/support/bridge/RecordingBridge.h"

#include <memory>
#include <string>
#include <vector>

namespace ui_test {

using testing_support::RecordingBridge;

// A main screen that counts the back presses it hears and the ones it acts on.
class TestScreen : public prankcall::CustomViewShowAds {
public:
    std::string id = "TestScreen";
    bool showAds = false;
    int32_t adsCode = 9999;
    int pressesHeard = 0;
    int pressesActedOn = 0;

    std::string ViewId() const override { return id; }
    bool IsShowAdsOnVisible() const override { return showAds; }
    int32_t InterAdsCode() const override { return adsCode; }
    void OnBackPressed(const host::BackSignal& /*signal*/) override
    {
        ++pressesHeard;
        if (CanBack()) {
            ++pressesActedOn;
        }
    }
};

// Stands in for the random call/message popup's component.
class FakeRandomPopup : public host::Component, public prankcall::IRandomMessagePopup {
public:
    std::vector<int> inits;
    void Init(int typeView) override { inits.push_back(typeView); }
};

// A popup template: a UIPopup with the given hide-on-back setting and a
// quarter-second animation each way.
inline host::TemplateBuilder PopupTemplate(std::string name, bool hideOnBack = true)
{
    return [name, hideOnBack](host::GameObject* parent) -> host::GameObject& {
        auto& root = host::GameObject::Create(name, parent);
        auto& popup = root.AddComponent<host::UIPopup>();
        popup.HideOnBackButton = hideOnBack;
        popup.showDuration = 0.25;
        popup.hideDuration = 0.25;
        return root;
    };
}

// The services the screen framework needs, set up as the root object does:
// the hub, the root object with a recording bridge, the screen registry and
// the ads facade; popups get the default drawing order when fetched.
class UiTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        host::Application::SetTargetFrameRate(60);
        hub = std::make_shared<host::MessageHub>();
        prankcall::ServiceLocator::Instance().Register<host::IMessageHub>(hub);
        bridge = std::make_shared<RecordingBridge::State>();
        auto owned = std::make_unique<RecordingBridge>(bridge);
        auto& recording = *owned;
        prankcall::GameSingleton::Instance().nativeBridge = std::move(owned);
        controller = std::make_shared<prankcall::SimpleViewController>();
        prankcall::ServiceLocator::Instance().Register<prankcall::SimpleViewController>(controller);
        ads = std::make_shared<prankcall::AdsHelper>(recording);
        prankcall::ServiceLocator::Instance().Register<prankcall::AdsHelper>(ads);
        prankcall::PopupStackRegistry::InstallPopupValidation();
        for (const char* name : { "A", "B", "C", "D" }) {
            host::PopupCatalogue::Register(name, PopupTemplate(name));
        }
        host::PopupCatalogue::Register("Sticky", PopupTemplate("Sticky", false));
        bridge->calls.clear();
    }

    // A hidden main screen under `parent`, started (its first frame has run).
    TestScreen& MakeScreen(const std::string& id, host::GameObject* parent = nullptr)
    {
        auto& object = host::GameObject::CreateInactive(id, parent);
        auto& screen = object.AddComponent<TestScreen>();
        screen.id = id;
        screen.showDuration = 0.25;
        screen.hideDuration = 0.25;
        object.SetActive(true);
        controller->ViewRegister(id, screen);
        host::Engine::Step();
        return screen;
    }

    static void ShowFully(host::UIView& view)
    {
        view.Show();
        ASSERT_TRUE(host::Engine::RunUntil([&] { return view.IsVisible(); }, 120));
    }

    // Fetches and pushes on "None" at the ordinary base order.
    static host::Ref<host::UIPopup> Push(const std::string& name)
    {
        auto popup = host::PopupCatalogue::Get(name);
        prankcall::PopupStackRegistry::AddPopupToStack(popup, prankcall::KeepCurrent {},
            prankcall::PopupStackRegistry::BASE_ORDER_POPUP, prankcall::PopupStackRegistry::STACK_NONE);
        return popup;
    }

    static std::vector<std::string> StackNames(std::string_view stack = prankcall::PopupStackRegistry::STACK_NONE)
    {
        std::vector<std::string> names;
        for (const auto& popup : prankcall::PopupStackRegistry::GetStack(stack).Popups()) {
            names.push_back(popup ? popup->PopupName() : "<gone>");
        }
        return names;
    }

    static void Settle() { host::Engine::RunFor(0.5); }

    std::shared_ptr<host::MessageHub> hub;
    std::shared_ptr<RecordingBridge::State> bridge;
    std::shared_ptr<prankcall::SimpleViewController> controller;
    std::shared_ptr<prankcall::AdsHelper> ads;
};

} // namespace ui_test
