#pragma once

#include "host/engine/Object.h"
#include "host/schedule/Cancellation.h"
#include "host/schedule/Task.h"
#include "src/core/PersistentSingleton.h"

#include <functional>
#include <memory>
#include <string_view>

namespace host {
class Timing;
} // namespace host

namespace prankcall {

class IZelvoBridge;

// The root object of the app: sets the log switches, creates the bridge and
// registers every service, and holds the run-wide state the screens share.
class GameSingleton : public PersistentSingleton<GameSingleton> {
public:
    // What InitServices creates between its two log lines: the bridge and
    // the services, in their fixed order. The composition of the app installs
    // it, since the root object's subsystem cannot see the later ones.
    using ServiceSetup = std::function<void(GameSingleton&)>;
    static void SetServiceSetup(ServiceSetup setup);

    // How the random call/message timer shows its popup when its wait runs
    // out: 0 chat message, 1 video call. The screen registry sits above the
    // root object's subsystem, so the composition of the app installs it.
    using RandomMessagePresenter = std::function<void(int kind)>;
    static void SetRandomMessagePresenter(RandomMessagePresenter presenter);

    GameSingleton();
    ~GameSingleton() override;

    IZelvoBridge* NativeBridge() const { return nativeBridge.get(); }
    // The root object's bridge; throws std::logic_error naming `user` when
    // there is no root object or it has no bridge.
    static IZelvoBridge& RequireBridge(std::string_view user);
    float ScreenRatio() const { return _screenRatioCache; }
    host::Timing* GameTiming() const { return timing.Get(); }

    void InitServices();

    // The random call/message timer. Arming only sets the flag; a running
    // wait goes on.
    void EnableShowRandomMessage(bool active);
    // Starts a wait while armed and not already waiting; callers start it
    // and leave it. Every failure or cancel inside ends it with one log line.
    host::Task<void> ShowRandomMessage();
    void CancelShowRandomMessage();
    // Disarmed and its wait cancelled: a pick from the popup, or a screen
    // that the popup must not cover, stops the timer so.
    void StopRandomMessage();
    bool IsWaitingRandomMessage() const { return _isWaitingRandomMessage; }
    float DelayTime() const { return _delayTime; }

    // Editor field: the scene's frame scheduler.
    host::Ref<host::Timing> timing;
    std::unique_ptr<IZelvoBridge> nativeBridge;
    int countReject = 0;
    bool IsOpenFromNotification = false;
    bool IsLockOpenGame = false;
    // The timer is armed.
    bool _isShowRandomMessageActive = false;

protected:
    void Awake() override;
    void OnDestroy() override { }

private:
    float _screenRatioCache = 0;
    // One of the root object's declared fields that nothing reads or writes.
    [[maybe_unused]] bool _isActive = false;
    host::CancellationTokenSource _cancellationTokenSource;
    bool _isWaitingRandomMessage = false;
    float _delayTime = 0;
};

} // namespace prankcall
