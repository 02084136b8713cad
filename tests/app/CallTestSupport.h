#pragma once

#include "tests/app/AppTestSupport.h"

#include "app/BridgeChoice.h"
#include "app/BridgeScript.h"
#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/media/WebCam.h"
#include "host/messaging/IMessageHub.h"
#include "host/savefile/SaveFile.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/Selectable.h"
#include "host/ui/UIPopup.h"
#include "host/ui/UIView.h"
#include "src/core/ServiceLocator.h"
#include "src/data/GunDataController.h"
#include "src/screens/call/CallEndedViewController.h"
#include "src/screens/call/GunViewController.h"
#include "src/screens/call/InComingController.h"
#include "src/ui/SimpleViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace app_test {

// The app booted on the scripted bridge past its loading screen, with the
// three call screens filed; the list that would open them is played by the
// test: Init, then show, as the character list does.
class CallTest : public AppTest {
protected:
    // A new process for the next case of a table, on a fresh data folder and
    // a fresh script.
    void Reset()
    {
        StartAfresh();
        script = std::make_shared<prankcall::BridgeScript>();
    }

    void Start(std::vector<host::CameraDevice> cameras = { { "Back Camera", false }, { "Front Camera", true } })
    {
        host::CameraDevices::SetDevices(std::move(cameras));
        Boot(prankcall::MakeBridgeFactory(prankcall::BridgeKind::Scripted, script));
        host::Engine::RunFor(3);
        ASSERT_NE(View("InComingView"), nullptr);
        ASSERT_NE(View("GunView"), nullptr);
        ASSERT_NE(View("CallEndedView"), nullptr);
        mark = recorder.Count();
    }

    static prankcall::SimpleViewController& Views()
    {
        return *prankcall::ServiceLocator::Instance().Resolve<prankcall::SimpleViewController>();
    }
    static host::UIView* View(const std::string& id) { return Views().GetView(id); }
    template<class T> static T& Controller(const std::string& id)
    {
        return *View(id)->GetGameObject().GetComponent<T>();
    }
    static prankcall::InComingController& InComing()
    {
        return Controller<prankcall::InComingController>("InComingView");
    }
    static prankcall::GunViewController& Gun() { return Controller<prankcall::GunViewController>("GunView"); }
    static prankcall::CallEndedViewController& Ended()
    {
        return Controller<prankcall::CallEndedViewController>("CallEndedView");
    }

    // The catalogue's video-call character at `index`.
    static prankcall::SoundConfig Character(std::size_t index = 0)
    {
        auto list = prankcall::ServiceLocator::Instance().Resolve<prankcall::GunDataController>()->GetSoundByType(
            prankcall::SoundType::FAKECALLVIDEO);
        return list->at(index);
    }

    // What the character list does for a call: Init, awaited, then the show.
    static void Ring(const prankcall::SoundConfig& character, bool interOnVisible = true)
    {
        auto init = InComing().Init(character, interOnVisible);
        ASSERT_TRUE(host::Engine::RunUntil([&init] { return init.IsCompleted(); }, 10));
        init.Result();
        View("InComingView")->Show();
    }

    static void RunUntilVisible(const std::string& id)
    {
        ASSERT_TRUE(host::Engine::RunUntil([id] { return View(id)->IsVisible(); }, 200)) << id;
    }

    // The popup of that name that is up and not on its way out, topmost first.
    static host::UIPopup* PopupUp(const std::string& name)
    {
        const auto shown = host::PopupCatalogue::ShownPopups();
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
            if ((*it)->PopupName() == name && !(*it)->IsHiding()) {
                return *it;
            }
        }
        return nullptr;
    }

    // A tap on a control inside a screen (or a popup that is up), inside a
    // frame, as the runner taps.
    static bool Tap(const std::string& id, const std::string& child)
    {
        host::UIView* container = PopupUp(id);
        if (container == nullptr) {
            container = View(id);
        }
        if (container == nullptr) {
            return false;
        }
        host::GameObject* object = container->GetGameObject().FindDeep(child);
        auto* control = object == nullptr ? nullptr : object->GetComponent<host::Selectable>();
        if (control == nullptr) {
            return false;
        }
        bool taken = false;
        host::Engine::PostToNextFrame([control = host::Ref<host::Selectable>(control), &taken] {
            if (auto* live = control.Get()) {
                taken = live->Tap();
            }
        });
        host::Engine::Step();
        return taken;
    }

    // The trace since Start, as "kind text" lines.
    std::vector<std::string> Since() const { return app_test::TraceLines(recorder.EntriesFrom(mark)); }
    int Count(const std::string& text) const
    {
        const auto lines = Since();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
            [&text](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
    // Forgets the trace so far: later counts start here.
    void Mark() { mark = recorder.Count(); }

    std::shared_ptr<prankcall::BridgeScript> script = std::make_shared<prankcall::BridgeScript>();
    std::size_t mark = 0;
};

} // namespace app_test
