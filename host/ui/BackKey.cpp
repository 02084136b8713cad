/*
 * Delivers each press of the back key to the subscribed handlers and works out whether the back
 * button counts as enabled. Every static call goes through one shared state holding the receivers,
 * the switch and the ids of live blocks. A press turns switch and blocks into one signal, and the
 * wrapper made at subscription decides from it whether its handler runs.
 */
#include "host/ui/BackKey.h"

#include "host/engine/HookGuard.h"
#include "host/engine/ListenerRegistry.h"
#include "host/engine/ProcessState.h"

#include <memory>
#include <set>
#include <stdexcept>

namespace host {

namespace {

struct BackKeyState {
    ListenerRegistry<const BackSignal&> receivers;
    bool switchOn = true;
    // Ids rather than a count, so overlapping blocks may end in any order: with 1 and 2 held,
    // ending 1 leaves 2 and the button stays disabled.
    std::set<std::uint64_t> blocks;
    std::uint64_t nextBlock = 1;
};

// Subscriptions and blocks hold the state weakly: one that ends after a reset,
// or while the process shuts down, finds its state gone and does nothing.
std::shared_ptr<BackKeyState>& Current()
{
    static std::shared_ptr<BackKeyState> state = std::make_shared<BackKeyState>();
    return state;
}

BackKeyState& State()
{
    return *Current();
}

// Replaces the state instead of clearing it. Block ids restart at 1, so an old block acting on the
// new state could erase a newer block's id.
const ResetRegistration reset { [] { Current() = std::make_shared<BackKeyState>(); } };

} // namespace

Subscription BackKey::Subscribe(Handler handler, BackKeyDelivery delivery)
{
    if (!handler) {
        throw std::invalid_argument("BackKey::Subscribe needs a handler");
    }
    // The variant is tested at delivery, so a subscriber stays registered while the button is
    // disabled.
    const int id = State().receivers.Add([handler = std::move(handler), delivery](const BackSignal& signal) {
        if (delivery == BackKeyDelivery::Always || signal.backButtonEnabled) {
            handler(signal);
        }
    });
    return Subscription([weak = std::weak_ptr<BackKeyState>(Current()), id] {
        if (auto owner = weak.lock()) {
            owner->receivers.Remove(id);
        }
    });
}

void BackKey::Press()
{
    // Held: a receiver may reset the process state under us.
    auto owner = Current();
    auto& state = *owner;
    // Fixed before any receiver runs: one that flips the switch or takes a block affects the next
    // press, not the receivers after it.
    const BackSignal signal { state.switchOn && state.blocks.empty() };
    state.receivers.RaiseWith([&](const auto& receiver) { RunHook("back key receiver", [&] { receiver(signal); }); });
}

void BackKey::SetBackButtonEnabled(bool enabled)
{
    State().switchOn = enabled;
}

bool BackKey::IsBackButtonEnabled()
{
    return State().switchOn && State().blocks.empty();
}

std::size_t BackKey::SubscriberCount()
{
    return State().receivers.Count();
}

BackKey::Block BackKey::BlockBackButton()
{
    auto& state = State();
    const std::uint64_t id = state.nextBlock++;
    state.blocks.insert(id);
    return Block(Current(), id);
}

BackKey::Block::Block(Block&& other) noexcept
    : _state(std::exchange(other._state, {}))
    , _id(std::exchange(other._id, 0))
{
}

BackKey::Block& BackKey::Block::operator=(Block&& other) noexcept
{
    if (this != &other) {
        // Without this the old id would stay in the set and keep the button disabled.
        Release();
        _state = std::exchange(other._state, {});
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

BackKey::Block::~Block()
{
    Release();
}

void BackKey::Block::Release()
{
    if (auto state = std::static_pointer_cast<BackKeyState>(_state.lock())) {
        state->blocks.erase(_id);
    }
    _state.reset();
}

BackKeyReceiver::BackKeyReceiver(BackKey::Handler handler)
    : _handler(std::make_shared<BackKey::Handler>(std::move(handler)))
{
    // Checked here because the lambda `Connect` passes on is never empty, so the check in
    // `Subscribe` would not catch it.
    if (!*_handler) {
        throw std::invalid_argument("BackKeyReceiver needs a handler");
    }
}

void BackKeyReceiver::Connect(BackKeyDelivery delivery)
{
    _subscription
        = BackKey::Subscribe([handler = _handler](const BackSignal& signal) { (*handler)(signal); }, delivery);
}

void BackKeyReceiver::Disconnect()
{
    _subscription.Dispose();
}

} // namespace host
