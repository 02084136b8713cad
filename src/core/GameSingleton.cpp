#include "src/core/GameSingleton.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/core/DLog.h"
#include "src/core/GameConstants.h"

namespace prankcall {

namespace {

GameSingleton::ServiceSetup& Setup()
{
    static GameSingleton::ServiceSetup setup;
    return setup;
}

const host::ResetRegistration reset { [] { Setup() = nullptr; } };

} // namespace

void GameSingleton::SetServiceSetup(ServiceSetup setup)
{
    Setup() = std::move(setup);
}

GameSingleton::GameSingleton() = default;
GameSingleton::~GameSingleton() = default;

void GameSingleton::Awake()
{
    PersistentSingleton::Awake();
    InitServices();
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
