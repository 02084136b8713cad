/*
 * Sets up the run's shared services and runs one timer that ends in a random chat or call popup.
 * Awake claims the singleton slot, sets the log switches and runs the installed setup, so
 * SetServiceSetup has to come before the root object wakes. The timer keeps two flags: armed,
 * which callers set, and waiting, which turns away a second start. Arming alone starts nothing;
 * ShowRandomMessage must follow.
 */
#include "src/core/GameSingleton.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/core/DLog.h"
#include "src/core/GameConstants.h"
#include "src/core/IRandomService.h"
#include "src/core/ServiceLocator.h"

#include <stdexcept>
#include <string>

namespace prankcall {

namespace {

// A function-local static is built on first use, so a setter called during another file's static
// initialisation still finds it ready.
GameSingleton::ServiceSetup& Setup()
{
    static GameSingleton::ServiceSetup setup;
    return setup;
}

GameSingleton::RandomMessagePresenter& Presenter()
{
    static GameSingleton::RandomMessagePresenter presenter;
    return presenter;
}

const host::ResetRegistration reset { [] {
    Setup() = nullptr;
    Presenter() = nullptr;
} };

constexpr const char* MessengerDelayKey = "timer_recome_messenger_notification";
constexpr const char* CallerDelayKey = "timer_recome_caller_notification";
constexpr int KindMessage = 0;
constexpr int KindCall = 1;

} // namespace

void GameSingleton::SetServiceSetup(ServiceSetup setup)
{
    Setup() = std::move(setup);
}

void GameSingleton::SetRandomMessagePresenter(RandomMessagePresenter presenter)
{
    Presenter() = std::move(presenter);
}

GameSingleton::GameSingleton() = default;
GameSingleton::~GameSingleton() = default;

IZelvoBridge& GameSingleton::RequireBridge(std::string_view user)
{
    // Instance() makes a root object when none exists, so null here means that object has no
    // bridge.
    IZelvoBridge* bridge = Instance().NativeBridge();
    if (bridge == nullptr) {
        throw std::logic_error("the root object has no bridge for " + std::string(user));
    }
    return *bridge;
}

void GameSingleton::Awake()
{
    PersistentSingleton::Awake();
    InitServices();
    // The casts come before the division: 1080 by 1920 gives 0.5625, where integers would give 0.
    _screenRatioCache = static_cast<float>(host::Screen::Width()) / static_cast<float>(host::Screen::Height());
}

void GameSingleton::InitServices()
{
    DLog::enableLogInfo = GameConstants::SHOW_LOG;
    DLog::enableLogWarning = GameConstants::SHOW_LOG;
    DLog::enableLogError = GameConstants::SHOW_LOG;
    host::Log::Info("Hahahha InitServices 11111111");
    if (Setup()) {
        Setup()(*this);
    }
    host::Log::Info("Hahahha InitServices");
}

} // namespace prankcall

namespace prankcall {

void GameSingleton::EnableShowRandomMessage(bool active)
{
    _isShowRandomMessageActive = active;
}

host::Task<void> GameSingleton::ShowRandomMessage()
{
    if (!_isShowRandomMessageActive || _isWaitingRandomMessage) {
        co_return;
    }
    // The root object may be destroyed during the wait (a second copy, a
    // reset); the wait then ends without touching it.
    const host::Ref<GameSingleton> self(this);
    try {
        // Each wait gets its own source, so an earlier cancel cannot end this one.
        _cancellationTokenSource = host::CancellationTokenSource {};
        _isWaitingRandomMessage = true;
        // The upper bound is exclusive, so this draws 0 or 1.
        const int drawn = ServiceLocator::Instance().Resolve<IRandomService>()->GetInt(0, 2);
        IZelvoBridge* bridge = nativeBridge.get();
        if (bridge == nullptr) {
            throw std::logic_error("the root object has no native bridge");
        }
        const int32_t messenger = bridge->GetRemoteConfigIntValue(MessengerDelayKey);
        const int32_t caller = bridge->GetRemoteConfigIntValue(CallerDelayKey);
        int kind = drawn;
        int32_t delay = 0;
        // The draw counts only when both delays are positive: with messenger 30 and caller 45, a
        // draw of 1 waits 45. With caller 0 the same draw becomes a message after 30.
        if (messenger > 0 && caller > 0) {
            delay = kind == KindMessage ? messenger : caller;
        } else if (caller > 0) {
            kind = KindCall;
            delay = caller;
        } else if (messenger > 0) {
            kind = KindMessage;
            delay = messenger;
        } else {
            // Both kinds are off: not waiting, so that delays that turn
            // positive later in the run take effect at the next arming.
            _isWaitingRandomMessage = false;
            co_return;
        }
        _delayTime = static_cast<float>(delay);
        co_await host::Delay(_delayTime, _cancellationTokenSource.Token());
        if (!self) {
            co_return;
        }
        if (!Presenter()) {
            throw std::logic_error("no presenter for the random call/message popup");
        }
        Presenter()(kind);
        _isWaitingRandomMessage = false;
    } catch (...) {
        DLog::Log("Cancel Show random Message");
    }
}

void GameSingleton::CancelShowRandomMessage()
{
    // The catch block of the wait leaves this flag as it is, so it is cleared here; otherwise the
    // next ShowRandomMessage would return at once.
    _isWaitingRandomMessage = false;
    _cancellationTokenSource.Cancel();
}

void GameSingleton::StopRandomMessage()
{
    // Disarmed first, so a ShowRandomMessage call made during the cancel returns at once.
    EnableShowRandomMessage(false);
    CancelShowRandomMessage();
}

} // namespace prankcall
