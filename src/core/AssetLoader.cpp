#include "src/core/AssetLoader.h"

#include <stdexcept>

namespace prankcall {

namespace {

template<class Handle> void ReleaseAll(std::vector<Handle>& handles)
{
    for (const Handle& handle : handles) {
        host::Assets::ReleaseIfValid(handle);
    }
    handles.clear();
}

} // namespace

host::Task<std::shared_ptr<const host::Sprite>> AssetLoader::LoadSprite(std::string key, AssetTag tag)
{
    host::SpriteHandle handle = host::Assets::LoadSpriteAsync(std::move(key));
    // The new load holds the sprite from its start, so the tag's finished
    // loads of the same key can go now: a view that loads its background at
    // every show (the random popup, for days on the home screen) keeps one
    // handle per key, not one per show, until the tag is cleaned.
    std::vector<host::SpriteHandle>& handles = GetSpriteCacheList(tag);
    std::erase_if(handles, [&handle](const host::SpriteHandle& earlier) {
        if (!earlier.IsValid()) {
            return true;
        }
        if (!earlier.IsDone() || earlier.Key() != handle.Key()) {
            return false;
        }
        host::Assets::Release(earlier);
        return true;
    });
    handles.push_back(handle);
    co_await handle.Wait();
    if (!handle.IsValid()) {
        co_return nullptr;
    }
    co_return handle.Result();
}

void AssetLoader::CleanAssetWithTag(AssetTag tag)
{
    ReleaseAll(GetCacheList(tag));
    ReleaseAll(GetCacheListGO(tag));
    ReleaseAll(GetSpriteCacheList(tag));
    host::Assets::UnloadUnusedAssets();
}

host::Task<host::Ref<host::GameObject>> AssetLoader::InstantiateAssetAsyncU(
    std::string key, AssetTag tag, host::Vector3 position, host::GameObject* parent)
{
    if (auto found = _idToAsyncInstance.find(key); found != _idToAsyncInstance.end()) {
        if (found->second.IsValid()) {
            co_return host::Ref<host::GameObject>(found->second.Result());
        }
        _idToAsyncInstance.erase(found);
    }
    host::InstanceHandle handle = host::Assets::InstantiateAsync(key, parent);
    GetCacheListGO(tag).push_back(handle);
    co_await handle.Wait();
    host::GameObject* object = handle.Result();
    if (object != nullptr) {
        object->Rect().localPosition = position;
    }
    co_return host::Ref<host::GameObject>(object);
}

host::Task<void> AssetLoader::LoadScene(std::string key)
{
    // Checked before the load starts, so that a refused key loads nothing.
    if (_sceneInstanceDictionary.contains(key)) {
        throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
    }
    host::SceneHandle handle = host::Assets::LoadSceneAsync(key);
    _sceneInstanceDictionary.emplace(key, handle);
    co_await handle.Wait();
}

host::Task<void> AssetLoader::UnloadScene(std::string key)
{
    const auto found = _sceneInstanceDictionary.find(key);
    if (found == _sceneInstanceDictionary.end()) {
        throw std::out_of_range("The given key '" + key + "' was not present in the dictionary.");
    }
    co_await host::Assets::UnloadSceneAsync(found->second);
}

host::AssetHandle AssetLoader::LoadAssetAsync(const std::string& key, AssetTag tag)
{
    host::AssetHandle handle = host::Assets::LoadAssetAsync(key);
    GetCacheList(tag).push_back(handle);
    return handle;
}

std::vector<host::AssetHandle>& AssetLoader::GetCacheList(AssetTag tag)
{
    return _cache[tag];
}

std::vector<host::InstanceHandle>& AssetLoader::GetCacheListGO(AssetTag tag)
{
    return _instanceCache[tag];
}

std::vector<host::SpriteHandle>& AssetLoader::GetSpriteCacheList(AssetTag tag)
{
    return _spriteCache[tag];
}

} // namespace prankcall
