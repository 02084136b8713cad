/*
 * Gives access to a load shared by copied handles, through Checked, which throws for an empty or
 * released handle. Waiters join the load by its completion source, callbacks by a list kept in the
 * operation.
 */
#include "host/assets/AssetHandle.h"

#include <stdexcept>

namespace host {

namespace {

// Drops the std::monostate result. The task is taken by value so that it lives in the coroutine's
// frame while suspended.
Task<void> AwaitCompletion(Task<std::monostate> completion)
{
    co_await std::move(completion);
}

} // namespace

detail::AssetOperation& AssetHandle::Checked() const
{
    if (!IsValid()) {
        throw std::logic_error(_operation ? "Use of a released asset handle of '" + _operation->key + "'"
                                          : "Use of an empty asset handle");
    }
    return *_operation;
}

bool AssetHandle::IsDone() const
{
    return Checked().done;
}

AsyncOperationStatus AssetHandle::Status() const
{
    return Checked().status;
}

std::exception_ptr AssetHandle::OperationException() const
{
    return Checked().error;
}

const std::string& AssetHandle::Key() const
{
    // Checked is not used here, so the key can still be read after release.
    if (!_operation) {
        throw std::logic_error("Use of an empty asset handle");
    }
    return _operation->key;
}

const AnyAsset& AssetHandle::Result() const
{
    return Checked().asset;
}

Task<void> AssetHandle::Wait() const
{
    // Wait is no coroutine itself, so these errors are thrown at the call, not at the co_await.
    auto& operation = Checked();
    if (!operation.completion) {
        throw std::logic_error("The asset catalogue was reset while '" + operation.key + "' loaded");
    }
    return AwaitCompletion(operation.completion->GetTask());
}

void AssetHandle::OnCompleted(std::function<void(const AssetHandle&)> callback) const
{
    auto& operation = Checked();
    // A finished load runs the callback inside this call, before OnCompleted returns.
    if (operation.done) {
        callback(*this);
        return;
    }
    operation.callbacks.push_back(std::move(callback));
}

GameObject* InstanceHandle::Result() const
{
    return Checked().instance.Get();
}

int SceneHandle::SceneIndex() const
{
    return Checked().sceneIndex;
}

} // namespace host
