#pragma once

#include "host/assets/AssetHandle.h"
#include "host/assets/Media.h"
#include "host/resources/Template.h"
#include "host/schedule/Task.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace host {

class GameObject;

// Raised by a load of a key the catalogue does not hold (as the asked kind).
class InvalidKeyException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The asset catalogue: assets addressed by key, loaded asynchronously and
// held by handles. It holds media (the entries of a media catalogue file, or
// added in code), templates and scenes registered in code.
//
// Every load completes at the start of the next frame (a scene load one frame
// later, once the scene is built). A load holds a reference on its key from
// the moment it starts until its handle is released; the loaded asset is
// shared by every load of the key and stays in memory, unreferenced, until
// UnloadUnusedAssets.
class Assets {
public:
    // Replaces the media with the entries of a catalogue file:
    // {"entries": [{"key": k, "kind": "video", "length": s},
    //              {"key": k, "kind": "audio", "length": s},
    //              {"key": k, "kind": "picture", "width": w, "height": h}]}
    // Unknown fields are ignored; a malformed file raises std::runtime_error
    // naming the file and the entry and changes nothing.
    static void LoadCatalogue(const std::filesystem::path& file);
    static void AddMedia(const VideoClip& clip);
    static void AddMedia(const Sprite& picture);
    static void RegisterTemplate(std::string key, TemplateBuilder build);
    static void RegisterScene(std::string key, int buildIndex);
    static bool Contains(const std::string& key);
    // The audio clip of the key, as editor data names it (a screen's sound
    // field), without a load; InvalidKeyException when the key holds none.
    static std::shared_ptr<const AudioClip> AudioClipOf(const std::string& key);
    // The same for a picture that editor data or a catalogue record names.
    static Sprite SpriteOf(const std::string& key);

    // Any asset of the key: a VideoClip, an AudioClip, a Sprite or a Template.
    static AssetHandle LoadAssetAsync(std::string key);
    static SpriteHandle LoadSpriteAsync(std::string key);
    // Builds the template of the key under `parent` (null: a root object), in
    // the parent's local space, with the handle tracking the object.
    static InstanceHandle InstantiateAsync(std::string key, GameObject* parent);
    // Loads the scene of the key, replacing the open scenes; it is active once loaded.
    static SceneHandle LoadSceneAsync(std::string key);
    // Unloads the scene of a loaded scene handle, releasing the handle; the
    // scene's objects are destroyed when it is still the active scene.
    static Task<void> UnloadSceneAsync(const SceneHandle& handle);

    // Drops the handle's reference; an instance handle destroys its object.
    // std::invalid_argument for a handle that is not valid.
    static void Release(const AssetHandle& handle);
    // The same for a handle that someone else may have released already
    // (a loader's lists and its by-key records can name the same load):
    // false, and nothing happens, when it is not valid.
    static bool ReleaseIfValid(const AssetHandle& handle);

    // Unloads every loaded asset that no handle references; returns how many.
    static int UnloadUnusedAssets();
    // Unloads the one loaded asset of the key, provided no handle references
    // it: an asset still held by a load stays. True when it was unloaded.
    static bool UnloadAsset(const std::string& key);

    static bool IsLoaded(const std::string& key);
    static int ReferenceCount(const std::string& key);
    static int LoadedCount();
};

} // namespace host
