#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "src/data/SoundConfig.h"
#include "src/ui/IRandomMessagePopup.h"

#include <optional>
#include <vector>

namespace host {
class UIPopup;
}

namespace prankcall {

class BaseNotificationView;
class MessageNotificationView;
class VideoCallNotificationView;

// The random call/message popup "RandomNotification": the screen registry
// tells it the kind, and on its show it draws the character, lays out the
// chat view or the remotely chosen video-call layout, rings or taps when it
// has finished showing, and hides by itself after the remote close time.
// Its hide re-arms the random timer; an accept has disarmed it before.
//
// A fresh popup is fetched for every show, so the set-up here runs once per
// popup. When no character can be drawn (no valid caller position, no chat
// character) the popup hides at once and shows nothing.
class RandomCallAndMessagePopup : public host::Component, public IRandomMessagePopup {
public:
    static constexpr int FRAME_RATE = 60;

    // Editor values: the video-call layouts, by "caller_notification_type".
    std::vector<host::Ref<VideoCallNotificationView>> videoCallNotificationView;
    host::Ref<MessageNotificationView> messageNotificationView;

    // 0 the chat view, 1 the video call; set before the push.
    void Init(int type) override;

    void OnShowCallback();
    void OnVisibleCallback();
    void OnHideCallback();

    float LifeTime() const { return _lifeTime; }
    int IndexOfActiveView() const { return _indexOfActiveView; }
    int CallerNotificationType() const { return _callerNotificationType; }
    // The view of this show; none before the show or when nothing is shown.
    BaseNotificationView* ShownView() const { return _shownView.Get(); }

    // The caller positions of "list_caller_id_notification" that name a
    // video-call character of `list`, in text order: pieces that are not
    // numbers, empty pieces and positions outside the list are dropped.
    static std::vector<int> CallerPositions(std::string_view text, const std::vector<SoundConfig>& list);

protected:
    void Start() override;

private:
    std::optional<SoundConfig> PickCaller(const std::vector<SoundConfig>& list) const;
    static std::optional<SoundConfig> PickChat(const std::vector<SoundConfig>& list);
    VideoCallNotificationView* CallLayout() const;

    float _lifeTime = 10;
    host::Ref<host::UIPopup> popupRef;
    int _indexOfActiveView = 0;
    int _callerNotificationType = 0;
    host::Ref<BaseNotificationView> _shownView;
};

} // namespace prankcall
