#pragma once

#include "host/engine/Object.h"
#include "host/schedule/Task.h"
#include "src/data/SoundConfig.h"

#include <memory>
#include <string>

namespace host {
class Component;
struct VideoClip;
} // namespace host

namespace prankcall {

struct CameraPermissionDeniedEvent;

// What the home screen and the character list share in serving a pick: the
// one-second lock against double picks, the end of a flow that came from the
// random popup, the camera alert, and the clip load and screen openings of
// the flows that a pick from the popup runs. Main thread only.
class PickFlow {
public:
    static constexpr float LOCK_SECONDS = 1.0F;
    static constexpr float CHAT_FROM_NOTIFICATION_DELAY = 1.0F;
    static constexpr float CALL_FROM_NOTIFICATION_DELAY = 0.59F;

    // False while an earlier pick holds the lock; otherwise takes it for
    // one second and answers true.
    static bool TryLock();

    // A flow that started from the random popup ended without opening its
    // screen: the next ordinary pick must not pass for one from the popup
    // (which skips the lock and its rewarded video).
    static void EndNotificationFlow();

    // The alert for a refused camera permission, when the native side asks
    // for it ("ShowAlert"); its confirm opens the app's system settings.
    static void OnCameraPermissionDenied(const CameraPermissionDeniedEvent& record);

    // The character's clip, loaded under the call media's tag; none when the
    // load fails or gives something else than a clip.
    static host::Task<std::shared_ptr<const host::VideoClip>> LoadCallClip(SoundConfig soundConfig);
    // Forgets the clip; the asset is unloaded only when no load holds it any
    // more (the loads of a call are released with their tag).
    static void ReleaseClip(std::shared_ptr<const host::VideoClip>& clip);

    // Whether the flow of a pick from the popup writes the clip's path to
    // the log before it loads the clip (the character list does).
    enum class ClipPathLog { Silent, Written };

    // The flows that a pick from the random popup runs over the home screen
    // or the character list. `owner` is that screen's controller and
    // `soundConfig` and `clip` its fields: each flow stops at its next step
    // once the owner is gone, and touches the fields only while it lives.
    // The chat opens after CHAT_FROM_NOTIFICATION_DELAY.
    static host::Task<void> ChatFromNotification(host::Ref<host::Component> owner, const SoundConfig& soundConfig);
    // The small loading popup while the clip loads into `clip`, then the call
    // after CALL_FROM_NOTIFICATION_DELAY; a clip that does not load ends the
    // flow with the small popup hidden.
    static host::Task<void> CallFromNotification(host::Ref<host::Component> owner, const SoundConfig& soundConfig,
        std::shared_ptr<const host::VideoClip>& clip, ClipPathLog log);

    // The chat with the character over the current screen, with its
    // interstitial when "inter_notification_to_chat" is on.
    static void OpenChatFromNotification(const SoundConfig& soundConfig);
    // The call itself with the clip, the ringing screen skipped; the current
    // screen becomes the one to return to after the call.
    static void OpenCallFromNotification(
        const SoundConfig& soundConfig, const std::shared_ptr<const host::VideoClip>& clip);
};

} // namespace prankcall
