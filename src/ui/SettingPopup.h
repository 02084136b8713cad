#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"

namespace host {
class Button;
class Toggle;
class UIPopup;
} // namespace host

namespace prankcall {

// The settings popup: three switches read from the settings service each
// time it shows, every switch change published on the broker for the service
// to store, the app's sound muted or unmuted here, and the way to the
// language and rating popups. Fetched fresh for every opening.
class SettingPopup : public host::Component {
public:
    // Editor fields.
    host::Ref<host::Button> closeButton;
    host::Ref<host::Toggle> soundToggle;
    host::Ref<host::Toggle> vibrationToggle;
    host::Ref<host::Toggle> flashToggle;

    host::Ref<host::UIPopup> popupRef;

    void OpenLanguagePopup();
    void OpenRateUsPopup();
    // Sets the three switches from the saved settings, which re-runs their
    // actions (a toggle outside a group raises its events on every set), and
    // shows the rectangle ad.
    void OnShowCallback();
    // Hides the rectangle ad and brings back the ad the settings button
    // remembered.
    void OnHideCallback();

protected:
    void Awake() override;

private:
    static void OnSoundOn();
    static void OnSoundOff();
};

} // namespace prankcall
