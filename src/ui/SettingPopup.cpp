/*
 * Links the settings switches to the broker and to the app's sound. Awake adds the listeners; each
 * show loads the saved values into the switches, whose actions then publish them and apply the
 * mute, so loading and a user's tap take the same path. The show also puts up the rectangle ad,
 * and the hide swaps it for the remembered one. The language and rating popups are pushed on the
 * same stack as this one.
 */
#include "src/ui/SettingPopup.h"

#include "host/engine/GameObject.h"
#include "host/media/SoundManager.h"
#include "host/messaging/MessageBroker.h"
#include "host/ui/Button.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/Toggle.h"
#include "host/ui/UIPopup.h"
#include "src/bridge/AdsHelper.h"
#include "src/core/DLog.h"
#include "src/core/GameConstants.h"
#include "src/core/ServiceLocator.h"
#include "src/data/SettingController.h"
#include "src/data/ToggleEvents.h"
#include "src/ui/GamePlaySound.h"
#include "src/ui/PopupLookup.h"
#include "src/ui/PopupStackRegistry.h"

#include <string>
#include <string_view>

namespace prankcall {

namespace {

// The event type alone tells the subscribers which setting changed, so each switch needs its own
// type.
template<class Event> void Publish(bool isOn)
{
    host::MessageBroker::Default().Publish(Event { isOn });
}

// Takes plain function pointers, so the actions cannot capture the popup; they work through global
// services alone. An unassigned switch is skipped.
void Wire(const host::Ref<host::Toggle>& field, void (*on)(), void (*off)())
{
    if (host::Toggle* toggle = field.Get()) {
        toggle->onToggleOn.AddListener(on);
        toggle->onToggleOff.AddListener(off);
    }
}

void Set(const host::Ref<host::Toggle>& field, bool isOn)
{
    if (host::Toggle* toggle = field.Get()) {
        toggle->SetIsOn(isOn);
    }
}

// Fetches a fresh popup and pushes it over the settings popup. A popup
// without a template is skipped: the catalogue has already warned.
void PushOver(std::string_view name)
{
    const host::Ref<host::UIPopup> popup = host::PopupCatalogue::Get(std::string(name));
    if (!popup) {
        return;
    }
    // Same base as the settings popup: if that one is alone on the stack at 3277, the new popup
    // gets 3278 and draws above it.
    PopupStackRegistry::AddPopupToStack(
        popup, KeepCurrent {}, PopupStackRegistry::BASE_ORDER_POPUP, PopupStackRegistry::STACK_NONE);
}

// The gameplay sound may be absent from a scene: then only the global mute
// changes.
void MuteGamePlaySound(bool mute)
{
    if (GamePlaySound* sound = GamePlaySound::Instance()) {
        sound->OnOffSound(mute);
    }
}

} // namespace

void SettingPopup::Awake()
{
    host::UIPopup& popup = PopupOf(GetGameObject(), "SettingPopup");
    popupRef = host::Ref<host::UIPopup>(&popup);
    // The listeners live on this popup's own events and buttons, which go
    // with the component's object.
    popup.onShowStarted.AddListener([this] { OnShowCallback(); });
    // Tied to the hide itself rather than to the close button, so the ads also come back when the
    // back key or a stack call hides the popup.
    popup.onHideStarted.AddListener([this] { OnHideCallback(); });
    if (host::Button* close = closeButton.Get()) {
        close->onPointerUp.AddListener([this] {
            if (host::UIPopup* live = popupRef.Get()) {
                live->Hide();
            }
        });
    }
    Wire(soundToggle, &SettingPopup::OnSoundOn, &SettingPopup::OnSoundOff);
    Wire(
        vibrationToggle,
        [] {
            DLog::Log("Vibration On");
            Publish<ToggleVibrateEvent>(true);
        },
        [] {
            DLog::Log("Vibration Off");
            Publish<ToggleVibrateEvent>(false);
        });
    Wire(
        flashToggle,
        [] {
            DLog::Log("flashToggle On");
            Publish<ToggleFlashEvent>(true);
        },
        [] {
            DLog::Log("flashToggle Off");
            Publish<ToggleFlashEvent>(false);
        });
}

void SettingPopup::OnSoundOn()
{
    DLog::Log("Sound On");
    Publish<ToggleSoundEvent>(true);
    host::SoundManager::SetMuted(false);
    // The argument means mute, not on: false lets the gameplay sound be heard.
    MuteGamePlaySound(false);
}

void SettingPopup::OnSoundOff()
{
    DLog::Log("Sound Off");
    Publish<ToggleSoundEvent>(false);
    // Two mutes are kept in step: the sound manager's here and the gameplay sound's own below.
    host::SoundManager::SetMuted(true);
    MuteGamePlaySound(true);
}

void SettingPopup::OpenLanguagePopup()
{
    PushOver(GameConstants::LANGUAGE_POPUP);
}

void SettingPopup::OpenRateUsPopup()
{
    PushOver(GameConstants::POPUP_RATE_NAME);
}

void SettingPopup::OnShowCallback()
{
    const auto settings = ServiceLocator::Instance().Resolve<SettingController>();
    // All three values are read before any switch is set, because setting one publishes an event
    // that can reach the settings service.
    const bool sound = settings->IsSoundOn();
    const bool vibrate = settings->IsVibrateOn();
    const bool flash = settings->IsFlashOn();
    Set(soundToggle, sound);
    Set(vibrationToggle, vibrate);
    Set(flashToggle, flash);
    ServiceLocator::Instance().Resolve<AdsHelper>()->ShowRectAds();
}

void SettingPopup::OnHideCallback()
{
    const auto ads = ServiceLocator::Instance().Resolve<AdsHelper>();
    // The hide must come first: the remembered ad may be the rectangle itself, and the other order
    // would remove it again.
    ads->HideRectAds();
    ads->ShowLastAds();
}

} // namespace prankcall
