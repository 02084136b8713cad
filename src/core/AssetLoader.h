#pragma once

#include "host/assets/AssetHandle.h"
#include "host/assets/Assets.h"
#include "host/assets/Media.h"
#include "host/engine/GameObject.h"
#include "host/engine/Math.h"
#include "host/engine/Object.h"
#include "host/schedule/Task.h"
#include "src/core/AssetTag.h"

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace prankcall {

// Loads media from the asset catalogue under a tag, and releases everything
// loaded under one tag at once. Main thread only; the tasks complete on the
// frame loop.
class AssetLoader {
public:
    AssetLoader() = default;
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    // A new load of the key every time, unless the deferred-result path
    // recorded a handle of the key that is still valid. A load let go (its
    // tag released) before it arrived gives no asset.
    template<class T> host::Task<std::shared_ptr<const T>> LoadAssetAsyncU(std::string key, AssetTag tag)
    {
        if (auto found = _idToAsyncOperationHandle.find(key); found != _idToAsyncOperationHandle.end()) {
            if (found->second.IsValid()) {
                co_return found->second.template ResultAs<T>();
            }
            _idToAsyncOperationHandle.erase(found);
        }
        host::AssetHandle handle = host::Assets::LoadAssetAsync(key);
        GetCacheList(tag).push_back(handle);
        co_await handle.Wait();
        if (!handle.IsValid()) {
            co_return nullptr;
        }
        co_return handle.ResultAs<T>();
    }

    // The same rule: none for a load let go before it arrived. The tag keeps
    // the newest load of a key: earlier finished loads of it are released.
    host::Task<std::shared_ptr<const host::Sprite>> LoadSprite(std::string key, AssetTag tag);

    // Releases every handle listed under the tag, then unloads every asset
    // that nothing references any more.
    void CleanAssetWithTag(AssetTag tag);

    host::Task<host::Ref<host::GameObject>> InstantiateAssetAsyncU(
        std::string key, AssetTag tag, host::Vector3 position, host::GameObject* parent);

    host::Task<void> LoadScene(std::string key);
    host::Task<void> UnloadScene(std::string key);

    host::AssetHandle LoadAssetAsync(const std::string& key, AssetTag tag);

    template<class T>
    host::TaskCompletionSource<std::shared_ptr<const T>> LoadAssetAsyncV2(const std::string& key, AssetTag tag)
    {
        host::TaskCompletionSource<std::shared_ptr<const T>> result;
        if (auto found = _idToAsyncOperationHandle.find(key); found != _idToAsyncOperationHandle.end()) {
            if (found->second.IsValid()) {
                result.TrySetResult(found->second.template ResultAs<T>());
                return result;
            }
            _idToAsyncOperationHandle.erase(found);
        }
        LoadAsset<T>(key, tag, result);
        return result;
    }

    // Settles `result` when the load completes: resolved with the asset (the
    // handle is then recorded by key), or rejected with a plain failure.
    template<class T>
    void LoadAsset(const std::string& key, AssetTag tag, host::TaskCompletionSource<std::shared_ptr<const T>> result)
    {
        host::AssetHandle handle = host::Assets::LoadAssetAsync(key);
        GetCacheList(tag).push_back(handle);
        handle.OnCompleted(
            [this, life = std::weak_ptr<const int>(_life), key, result](const host::AssetHandle& done) mutable {
                if (!done.IsValid() || !done.Succeeded()) {
                    result.TrySetException(std::make_exception_ptr(std::exception()));
                    return;
                }
                if (!life.expired()) {
                    _idToAsyncOperationHandle.insert_or_assign(key, done);
                }
                try {
                    result.TrySetResult(done.ResultAs<T>());
                } catch (...) {
                    result.TrySetException(std::current_exception());
                }
            });
    }

    std::vector<host::AssetHandle>& GetCacheList(AssetTag tag);
    std::vector<host::InstanceHandle>& GetCacheListGO(AssetTag tag);
    std::vector<host::SpriteHandle>& GetSpriteCacheList(AssetTag tag);

private:
    std::map<AssetTag, std::vector<host::AssetHandle>> _cache;
    std::map<std::string, host::AssetHandle> _idToAsyncOperationHandle;
    std::map<AssetTag, std::vector<host::InstanceHandle>> _instanceCache;
    std::map<std::string, host::InstanceHandle> _idToAsyncInstance;
    std::map<std::string, host::SceneHandle> _sceneInstanceDictionary;
    std::map<AssetTag, std::vector<host::SpriteHandle>> _spriteCache;
    // Completions that arrive after this loader is gone must not touch it.
    std::shared_ptr<const int> _life = std::make_shared<const int>(0);
};

} // namespace prankcall
