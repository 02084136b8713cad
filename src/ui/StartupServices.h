#pragma once

#include "src/bridge/IZelvoBridge.h"

#include <functional>
#include <memory>

namespace prankcall {

class GameSingleton;

// The root object's service set-up: the bridge, then the eleven services in
// their fixed order (the hub before everything that subscribes to it, the
// bridge before the ads facade, which reads remote configuration when it is
// built). A second root object runs it again: each new service replaces the
// one of its type, and the replaced one is released with its subscriptions,
// so that one message is never answered twice.
class StartupServices {
public:
    // Makes the root object's bridge. Empty: the default bridge (MakeDefaultBridge).
    // The bridge made is wrapped in a TracingBridge, which writes its trace.
    using BridgeFactory = std::function<std::unique_ptr<IZelvoBridge>()>;

    // Installs the set-up as the one every root object runs when it comes alive.
    static void Install(BridgeFactory factory);

    static void Run(GameSingleton& root, const BridgeFactory& factory);
};

} // namespace prankcall
