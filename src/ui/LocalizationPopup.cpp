#include "src/ui/LocalizationPopup.h"

#include "host/engine/GameObject.h"
#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"
#include "host/localization/LanguageSelector.h"
#include "host/localization/Localization.h"
#include "host/schedule/Scheduler.h"
#include "host/schedule/Timing.h"
#include "host/ui/Toggle.h"
#include "host/ui/ToggleGroup.h"
#include "host/ui/UIPopup.h"
#include "src/core/DLog.h"
#include "src/core/GameSingleton.h"
#include "src/ui/PopupLookup.h"

#include <string>
#include <utility>

namespace prankcall {

namespace {

LocalizationPopup::ChatResizers& Resizers()
{
    static LocalizationPopup::ChatResizers resizers;
    return resizers;
}

const host::ResetRegistration reset { [] { Resizers() = {}; } };

} // namespace

void LocalizationPopup::SetChatResizers(ChatResizers resizers)
{
    Resizers() = std::move(resizers);
}

void LocalizationPopup::Start()
{
    popupRef = host::Ref<host::UIPopup>(&PopupOf(GetGameObject(), "LocalizationPopup"));
    if (host::ToggleGroup* group = _toggleGroup.Get()) {
        group->SetAllowSwitchOff(false);
    }
    _setLanguages.clear();
    if (host::Timing* timing = GameSingleton::Instance().GameTiming()) {
        timing->RunRoutine(PostInit());
    } else {
        host::Scheduler::Default().RunRoutine(PostInit());
    }
}

host::Routine LocalizationPopup::PostInit()
{
    const host::Ref<LocalizationPopup> self(this);
    // The toggles and their group finish their own set-up first.
    co_await host::WaitForOneFrame {};
    // The popup may have closed and gone in that frame.
    if (LocalizationPopup* live = self.Get()) {
        live->SetUpToggles();
    }
}

void LocalizationPopup::SetUpToggles()
{
    DLog::Log("~~~~~~~~~~~~~ _PostInit");
    host::Localization& localization = host::Localization::Instance();
    const std::string current = localization.CurrentLanguage();
    for (const host::Ref<host::Toggle>& field : _toggles) {
        host::Toggle* toggle = field.Get();
        if (toggle == nullptr) {
            continue;
        }
        auto* selector = toggle->GetGameObject().GetComponent<host::LanguageSelector>();
        // A toggle for a language the terms do not have could never become
        // the app's language; turning it on would show a language the app did
        // not switch to. It is hidden instead.
        if (selector == nullptr || !localization.HasLanguage(selector->Language())) {
            host::Log::Warning("language popup: no such language for toggle " + toggle->GetGameObject().Name());
            toggle->GetGameObject().SetActive(false);
            continue;
        }
        _setLanguages.emplace_back(selector);
        const std::string& language = selector->Language();
        const bool isOn = language == current;
        toggle->SetIsOn(isOn);
        DLog::Log("language : " + language);
        DLog::Log("currentLanguage : " + current);
        DLog::Log(std::string("isOn : ") + (isOn ? "True" : "False"));
        // Added after the toggle's initial state, so the set-up applies nothing.
        toggle->onToggleOn.AddListener([chosen = host::Ref<host::LanguageSelector>(selector)] {
            if (host::LanguageSelector* live = chosen.Get()) {
                live->Apply();
            }
        });
    }
}

void LocalizationPopup::ResizeScrollMessageView()
{
    const ChatResizers& resizers = Resizers();
    if (ConversationViewController* conversation = conversationViewController.Get();
        conversation != nullptr && resizers.conversation) {
        resizers.conversation(*conversation);
    }
    if (MessageViewController* message = messageViewController.Get(); message != nullptr && resizers.message) {
        resizers.message(*message);
    }
}

} // namespace prankcall
