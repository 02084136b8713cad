#include "src/screens/random_popup/RandomCallAndMessagePopup.h"

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/engine/Log.h"
#include "host/messaging/MessageBroker.h"
#include "host/ui/UIPopup.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/bridge/RemoteConfigKeys.h"
#include "src/core/DLog.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/core/IRandomService.h"
#include "src/core/IntegerList.h"
#include "src/core/ServiceLocator.h"
#include "src/data/GunDataController.h"
#include "src/screens/random_popup/HiddenPopupNotification.h"
#include "src/screens/random_popup/MessageNotificationView.h"
#include "src/screens/random_popup/ShowPopupNotification.h"
#include "src/screens/random_popup/VideoCallNotificationView.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace prankcall {

namespace {

// Redraws of the chat pick after the first draw.
constexpr int CHAT_REDRAWS = 100;

constexpr std::string_view BridgeUser = "the random call/message popup";

IRandomService& Random()
{
    return *ServiceLocator::Instance().Resolve<IRandomService>();
}

void SetActive(BaseNotificationView* view, bool active)
{
    if (view != nullptr) {
        view->GetGameObject().SetActive(active);
    }
}

} // namespace

void RandomCallAndMessagePopup::Init(int type)
{
    _indexOfActiveView = type;
}

void RandomCallAndMessagePopup::Start()
{
    host::Application::SetTargetFrameRate(FRAME_RATE);
    popupRef = host::Ref<host::UIPopup>(GetGameObject().GetComponent<host::UIPopup>());
    host::UIPopup* popup = popupRef.Get();
    if (popup == nullptr) {
        throw std::logic_error("the random call/message popup has no popup on its object");
    }
    const host::Ref<RandomCallAndMessagePopup> self(this);
    popup->onShowStarted.AddListener([self] {
        if (RandomCallAndMessagePopup* live = self.Get()) {
            live->OnShowCallback();
        }
    });
    popup->onShowFinished.AddListener([self] {
        if (RandomCallAndMessagePopup* live = self.Get()) {
            live->OnVisibleCallback();
        }
    });
    popup->onHideStarted.AddListener([self] {
        if (RandomCallAndMessagePopup* live = self.Get()) {
            live->OnHideCallback();
        }
    });
    IZelvoBridge& bridge = GameSingleton::RequireBridge(BridgeUser);
    _lifeTime = static_cast<float>(bridge.GetRemoteConfigIntValue(
        std::string(_indexOfActiveView != 0 ? RemoteConfigKeys::TIMER_CLOSE_CALLER_NOTIFICATION
                                            : RemoteConfigKeys::TIMER_CLOSE_MESSENGER_NOTIFICATION)));
    if (_lifeTime > 0) {
        popup->SetAutoHide(_lifeTime);
    }
    _callerNotificationType = bridge.GetRemoteConfigIntValue(std::string(RemoteConfigKeys::CALLER_NOTIFICATION_TYPE));
}

std::vector<int> RandomCallAndMessagePopup::CallerPositions(std::string_view text, const std::vector<SoundConfig>& list)
{
    std::vector<int> positions;
    for (const std::size_t position :
        IntegerList::Positions(text, list.size(), RemoteConfigKeys::LIST_CALLER_ID_NOTIFICATION, "video-call list")) {
        // An ad tile of the list is no caller.
        if (list[position].type == SoundType::FAKECALLVIDEO) {
            positions.push_back(static_cast<int>(position));
        }
    }
    return positions;
}

std::optional<SoundConfig> RandomCallAndMessagePopup::PickCaller(const std::vector<SoundConfig>& list) const
{
    const std::string text
        = GameSingleton::RequireBridge(BridgeUser)
              .GetRemoteConfigStringValue(std::string(RemoteConfigKeys::LIST_CALLER_ID_NOTIFICATION));
    host::Log::Info("List:: " + text);
    const std::vector<int> positions = CallerPositions(text, list);
    if (positions.empty()) {
        return std::nullopt;
    }
    const int drawn = Random().GetInt(0, static_cast<int>(positions.size()));
    return list[static_cast<std::size_t>(positions[static_cast<std::size_t>(drawn)])];
}

std::optional<SoundConfig> RandomCallAndMessagePopup::PickChat(const std::vector<SoundConfig>& list)
{
    const auto isChat = [](const SoundConfig& entry) { return entry.type == SoundType::FAKEMESSAGE; };
    if (std::none_of(list.begin(), list.end(), isChat)) {
        return std::nullopt;
    }
    const int count = static_cast<int>(list.size());
    IRandomService& random = Random();
    int index = random.GetInt(0, count);
    for (int redraw = 0; redraw < CHAT_REDRAWS && !isChat(list[static_cast<std::size_t>(index)]); ++redraw) {
        index = random.GetInt(0, count);
    }
    // Out of redraws on an ad tile: the next chat character after it.
    while (!isChat(list[static_cast<std::size_t>(index)])) {
        index = (index + 1) % count;
    }
    return list[static_cast<std::size_t>(index)];
}

VideoCallNotificationView* RandomCallAndMessagePopup::CallLayout() const
{
    if (videoCallNotificationView.empty()) {
        return nullptr;
    }
    // A layout index the popup does not have falls back to the first layout.
    const bool known = _callerNotificationType >= 0
        && static_cast<std::size_t>(_callerNotificationType) < videoCallNotificationView.size();
    return videoCallNotificationView[known ? static_cast<std::size_t>(_callerNotificationType) : 0].Get();
}

void RandomCallAndMessagePopup::OnShowCallback()
{
    host::MessageBroker::Default().Publish(ShowPopupNotification {});
    const auto list = ServiceLocator::Instance().Resolve<GunDataController>()->GetSoundByType(_indexOfActiveView);
    const std::vector<SoundConfig> none;
    const std::vector<SoundConfig>& entries = list ? *list : none;
    const bool isCall = _indexOfActiveView != 0;
    const std::optional<SoundConfig> pick = isCall ? PickCaller(entries) : PickChat(entries);
    BaseNotificationView* view = nullptr;
    if (pick) {
        if (isCall) {
            view = CallLayout();
            SetActive(messageNotificationView.Get(), false);
        } else {
            view = messageNotificationView.Get();
            for (const auto& layout : videoCallNotificationView) {
                SetActive(layout.Get(), false);
            }
        }
    }
    if (view == nullptr) {
        DLog::Log(isCall ? "No caller to show" : "No message to show");
        popupRef->HideInstant();
        return;
    }
    SetActive(view, true);
    _shownView = host::Ref<BaseNotificationView>(view);
    view->Init(*popupRef);
    view->SetData(*pick);
}

void RandomCallAndMessagePopup::OnVisibleCallback()
{
    if (BaseNotificationView* view = _shownView.Get()) {
        view->Active();
    }
}

void RandomCallAndMessagePopup::OnHideCallback()
{
    if (BaseNotificationView* view = _shownView.Get()) {
        view->Deactive();
    }
    GameSingleton::Instance().ShowRandomMessage().Forget();
    host::MessageBroker::Default().Publish(HiddenPopupNotification {});
}

} // namespace prankcall
