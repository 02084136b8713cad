#pragma once

#include "host/assets/Media.h"
#include "host/engine/GameObject.h"
#include "host/engine/Object.h"
#include "host/resources/AnyAsset.h"
#include "host/schedule/Task.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace host {

enum class AsyncOperationStatus { None, Succeeded, Failed };

class AssetHandle;

namespace detail {

enum class AssetOperationKind { Asset, Sprite, Instance, Scene, SceneUnload };

// One load of the asset catalogue, shared by the handles that name it.
struct AssetOperation {
    AssetOperationKind kind = AssetOperationKind::Asset;
    std::string key;
    bool released = false;
    bool done = false;
    bool holdsReference = false; // counted on the key's loaded asset until released
    AsyncOperationStatus status = AsyncOperationStatus::None;
    std::exception_ptr error;
    AnyAsset asset;
    Ref<GameObject> parent;
    bool hasParent = false;
    Ref<GameObject> instance;
    int sceneIndex = -1;
    std::vector<std::function<void(const AssetHandle&)>> callbacks;
    // Reset with the catalogue: the tasks still waiting are given up.
    std::optional<TaskCompletionSource<std::monostate>> completion { std::in_place };
};

} // namespace detail

// A handle to one load of the asset catalogue (any asset). Copies name the
// same load. Valid from the load until it is released (Assets::Release);
// using a handle that is not valid raises std::logic_error.
class AssetHandle {
public:
    AssetHandle() = default;

    bool IsValid() const { return _operation && !_operation->released; }
    bool IsDone() const;
    AsyncOperationStatus Status() const;
    bool Succeeded() const { return Status() == AsyncOperationStatus::Succeeded; }
    // The failure of a failed load, else null.
    std::exception_ptr OperationException() const;
    const std::string& Key() const;

    // The loaded asset; the empty value until the load succeeded.
    const AnyAsset& Result() const;
    template<class T> std::shared_ptr<const T> ResultAs() const { return Result().As<T>(Key()); }

    // Completes on the frame loop when the load completes; raises its failure.
    Task<void> Wait() const;
    // Runs once when the load completes, after the handle's state is set; at
    // once when it has completed already.
    void OnCompleted(std::function<void(const AssetHandle&)> callback) const;

    friend bool operator==(const AssetHandle& a, const AssetHandle& b) { return a._operation == b._operation; }

protected:
    friend class Assets;
    explicit AssetHandle(std::shared_ptr<detail::AssetOperation> operation)
        : _operation(std::move(operation))
    {
    }
    detail::AssetOperation& Checked() const;

    std::shared_ptr<detail::AssetOperation> _operation;
};

// A picture load.
class SpriteHandle : public AssetHandle {
public:
    SpriteHandle() = default;
    std::shared_ptr<const Sprite> Result() const { return ResultAs<Sprite>(); }

private:
    friend class Assets;
    using AssetHandle::AssetHandle;
};

// A scene object made from a catalogue template; releasing the handle destroys it.
class InstanceHandle : public AssetHandle {
public:
    InstanceHandle() = default;
    // The object once made, null before or once destroyed.
    GameObject* Result() const;

private:
    friend class Assets;
    using AssetHandle::AssetHandle;
};

// A scene loaded by key.
class SceneHandle : public AssetHandle {
public:
    SceneHandle() = default;
    // The loaded scene's build index, -1 before.
    int SceneIndex() const;

private:
    friend class Assets;
    using AssetHandle::AssetHandle;
};

} // namespace host
