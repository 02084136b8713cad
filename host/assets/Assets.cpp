/*
 * Keeps the asset catalogue's state and runs its loads. Media, templates and scenes are registered
 * under text keys, and Start turns a request into a shared operation that Run carries out in a
 * call posted to the next frame. Finish then sets the outcome, runs the callbacks and completes
 * the waiting tasks. Assets are shared through a table with a reference count per key: starting a
 * load of a suitable key adds one and Release takes it back, but the asset stays in the table
 * until an unload call drops it. One function-local state holds all of this, and Reset replaces it
 * whole.
 */
#include "host/assets/Assets.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"
#include "host/engine/Trace.h"
#include "host/json/PlainJsonReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace host {

namespace {

using detail::AssetOperation;
using detail::AssetOperationKind;

enum class MediaKind { Video, Picture, Audio };

// The length belongs to video and audio, the width and height to pictures; the fields a kind does
// not use stay 0.
struct MediaRecord {
    MediaKind kind = MediaKind::Video;
    double length = 0;
    int width = 0;
    int height = 0;
};

struct LoadedAsset {
    AnyAsset asset; // empty while its first load is in flight
    // Counts the operations that hold the key and are not released, from Start on, so waiting
    // loads count too. A load that failed after it was counted also holds its reference until its
    // handle is released.
    int references = 0;
};

struct AssetsState {
    std::map<std::string, MediaRecord> media;
    std::map<std::string, TemplateBuilder> templates;
    std::map<std::string, int> scenes;
    std::map<std::string, LoadedAsset> loaded;
    // Operations started and not yet finished. Finish takes them out; Reset needs the list to find
    // the tasks it must give up.
    std::vector<std::shared_ptr<AssetOperation>> pending;
};

// The state is built on first use, so it can be reached while other static objects are still being
// constructed.
AssetsState& State()
{
    static AssetsState state;
    return state;
}

// Handles may keep their operations alive past the reset, so dropping the list alone would not end
// the waiting tasks; each completion source is destroyed explicitly. The list is moved out first
// because the next assignment empties the state.
void Reset()
{
    auto pending = std::move(State().pending);
    State() = AssetsState {};
    // Gives up the tasks that wait for loads that will never complete now.
    for (auto& operation : pending) {
        operation->completion.reset();
    }
}

const ResetRegistration reset { [] { Reset(); } };

// Tells whether a load of this kind can be served from the media or templates, and so whether
// Start counts a reference. A video key, for instance, holds for Asset but not for Sprite.
bool Holds(AssetOperationKind kind, const std::string& key)
{
    const auto& state = State();
    const auto media = state.media.find(key);
    switch (kind) {
    case AssetOperationKind::Asset:
        return media != state.media.end() || state.templates.contains(key);
    case AssetOperationKind::Sprite:
        return media != state.media.end() && media->second.kind == MediaKind::Picture;
    case AssetOperationKind::Instance:
        return state.templates.contains(key);
    // Scenes have no entry in the loaded table, so their operations count no reference; Run looks
    // the key up in the scenes itself.
    case AssetOperationKind::Scene:
    case AssetOperationKind::SceneUnload:
        return false;
    }
    return false;
}

// Builds a new asset at each call and stores nothing; sharing is up to SharedAsset. Media and
// templates cannot share a key, since both ways of adding check the other map, so the order of the
// two lookups does not matter.
AnyAsset MakeAsset(const std::string& key)
{
    const auto& state = State();
    if (const auto media = state.media.find(key); media != state.media.end()) {
        const MediaRecord& record = media->second;
        if (record.kind == MediaKind::Video) {
            return AnyAsset::From<VideoClip>(std::make_shared<const VideoClip>(VideoClip { key, record.length }));
        }
        if (record.kind == MediaKind::Audio) {
            return AnyAsset::From<AudioClip>(std::make_shared<const AudioClip>(AudioClip { key, record.length }));
        }
        return AnyAsset::From<Sprite>(std::make_shared<const Sprite>(Sprite { key, record.width, record.height }));
    }
    if (const auto found = state.templates.find(key); found != state.templates.end()) {
        return AnyAsset::From<Template>(std::make_shared<const Template>(key, found->second));
    }
    throw InvalidKeyException("No asset under the key '" + key + "' in the asset catalogue");
}

// The key's asset, shared with the other loads of the key while it is loaded.
AnyAsset SharedAsset(const std::string& key)
{
    auto& loaded = State().loaded;
    const auto found = loaded.find(key);
    // A loaded asset is given out even at count 0, and without looking at the catalogue again.
    // After a template is registered anew or the media are replaced, the old asset is therefore
    // still shared until it is unloaded.
    if (found != loaded.end() && found->second.asset) {
        return found->second.asset;
    }
    AnyAsset asset = MakeAsset(key);
    // Without a reference the asset goes to the caller alone and is not stored. This happens when
    // a load is released before it runs: Start made the entry with count 1, Release brought it to
    // 0, and storing now would leave an asset nobody holds.
    if (found != loaded.end() && found->second.references > 0) {
        found->second.asset = asset;
    }
    return asset;
}

// The handle's constructor is the catalogue's own.
struct HandleOf : AssetHandle {
    explicit HandleOf(std::shared_ptr<AssetOperation> operation)
        : AssetHandle(std::move(operation))
    {
    }
};

// Ends an operation. The state is set before the callbacks run, so they see a finished handle, and
// the callbacks run before the waiting tasks are completed.
void Finish(const std::shared_ptr<AssetOperation>& operation, const std::exception_ptr& error)
{
    std::erase(State().pending, operation);
    operation->done = true;
    operation->status = error ? AsyncOperationStatus::Failed : AsyncOperationStatus::Succeeded;
    operation->error = error;
    // The list is moved to a local one, so a callback that touches the operation's own list cannot
    // disturb this loop.
    auto callbacks = std::move(operation->callbacks);
    operation->callbacks.clear();
    // Copying the HandleOf into a plain AssetHandle loses nothing, as HandleOf adds no fields.
    const AssetHandle handle = HandleOf(operation);
    for (auto& callback : callbacks) {
        try {
            callback(handle);
        } catch (const std::exception& caught) {
            Log::Error("Exception in the completion of asset '" + operation->key + "': " + caught.what());
        }
    }
    // The source is empty once Reset has given the operation up; there is no task left to complete
    // then.
    if (operation->completion) {
        if (error) {
            operation->completion->TrySetException(error);
        } else {
            operation->completion->TrySetResult({});
        }
    }
}

// Carries out one operation in its posted call. Whatever is thrown on the way becomes the
// operation's failure, so the caller of the load learns of it through the handle and not from the
// call that started it.
void Run(const std::shared_ptr<AssetOperation>& operation)
{
    AssetOperation& op = *operation;
    try {
        switch (op.kind) {
        case AssetOperationKind::Asset:
            op.asset = SharedAsset(op.key);
            break;
        case AssetOperationKind::Sprite:
            // SharedAsset would make whatever lies under the key, a video too, so the kind is
            // checked first.
            if (!Holds(AssetOperationKind::Sprite, op.key)) {
                throw InvalidKeyException("No picture under the key '" + op.key + "' in the asset catalogue");
            }
            op.asset = SharedAsset(op.key);
            break;
        case AssetOperationKind::Instance: {
            // Release can destroy just an object that exists already. An instance released while
            // still waiting must not be made at all, or no handle would be left to destroy it.
            if (op.released) {
                throw std::runtime_error("The instance of '" + op.key + "' was released before it was made");
            }
            if (!Holds(AssetOperationKind::Instance, op.key)) {
                throw InvalidKeyException("No template under the key '" + op.key + "' in the asset catalogue");
            }
            GameObject* parent = op.parent.Get();
            // A null parent alone is ambiguous: none was asked for, or it was destroyed while the
            // load waited. The flag tells the two apart, so an orphan does not end up at the root
            // of the scene.
            if (op.hasParent && parent == nullptr) {
                throw std::runtime_error("The parent of the instance of '" + op.key + "' was destroyed");
            }
            op.asset = SharedAsset(op.key);
            op.instance = op.asset.As<Template>(op.key)->Instantiate(parent);
            break;
        }
        case AssetOperationKind::Scene: {
            const auto scene = State().scenes.find(op.key);
            if (scene == State().scenes.end()) {
                throw InvalidKeyException("No scene under the key '" + op.key + "' in the asset catalogue");
            }
            // The engine builds the scene at the end of this frame; the load
            // completes in the next one.
            Engine::LoadScene(scene->second);
            Engine::PostToNextFrame([operation, index = scene->second] {
                operation->sceneIndex = index;
                Finish(operation, nullptr);
            });
            // Leaves without finishing; the operation stays pending until the posted call above
            // sets the scene index and finishes it.
            return;
        }
        // Nothing to do here: UnloadSceneAsync has already posted the destruction, and this
        // operation just gives its caller something to wait for.
        case AssetOperationKind::SceneUnload:
            break;
        }
    } catch (...) {
        Finish(operation, std::current_exception());
        return;
    }
    // Stands outside the try block, so an exception that leaves Finish is not caught here and
    // cannot finish the operation a second time as failed.
    Finish(operation, nullptr);
}

std::shared_ptr<AssetOperation> Start(AssetOperationKind kind, std::string key)
{
    auto operation = std::make_shared<AssetOperation>();
    operation->kind = kind;
    operation->key = std::move(key);
    // The reference is taken now, not when the load runs, so an unload call in between leaves the
    // key's entry alone. An unknown key adds no entry; its load fails later in Run.
    if (Holds(kind, operation->key)) {
        ++State().loaded[operation->key].references;
        operation->holdsReference = true;
    }
    State().pending.push_back(operation);
    Engine::PostToNextFrame([operation] { Run(operation); });
    return operation;
}

// Adds to the map it is given, which is either the live media or a catalogue still being parsed,
// but checks templates in the live state. A key already present is refused, not overwritten.
void AddRecord(
    std::map<std::string, MediaRecord>& media, const std::string& key, MediaRecord record, const std::string& where)
{
    if (key.empty()) {
        throw std::runtime_error(where + ": empty key");
    }
    if (State().templates.contains(key)) {
        throw std::runtime_error(where + ": the key '" + key + "' is a template of the catalogue");
    }
    if (!media.emplace(key, record).second) {
        throw std::runtime_error(where + ": duplicate key '" + key + "'");
    }
}

double NonNegative(const nlohmann::json& entry, const char* field, const std::string& where)
{
    const auto found = entry.find(field);
    if (found == entry.end() || !found->is_number()) {
        throw std::runtime_error(where + ": '" + field + "' is missing or not a number");
    }
    const double value = found->get<double>();
    if (!(value >= 0)) {
        throw std::runtime_error(where + ": '" + field + "' is negative");
    }
    return value;
}

int Pixels(const nlohmann::json& entry, const char* field, const std::string& where)
{
    const auto found = entry.find(field);
    if (found == entry.end() || !found->is_number_integer()) {
        throw std::runtime_error(where + ": '" + field + "' is missing or not an integer");
    }
    // An unsigned number too large for int64_t wraps to a negative one, so 18446744073709551615
    // becomes -1 and the range check refuses it. A value such as 640.0 is a float in JSON and was
    // refused above.
    const auto value = found->get<int64_t>();
    if (value < 0 || value > std::numeric_limits<int>::max()) {
        throw std::runtime_error(where + ": '" + field + "' is out of range");
    }
    return static_cast<int>(value);
}

std::map<std::string, MediaRecord> ParseCatalogue(const nlohmann::json& root, const std::string& source)
{
    const auto entries = root.is_object() ? root.find("entries") : root.end();
    if (!root.is_object() || entries == root.end() || !entries->is_array()) {
        throw std::runtime_error(source + ": 'entries' is missing or not a list");
    }
    // Filled apart from the live state, so a bad entry anywhere in the list leaves the present
    // media as they were.
    std::map<std::string, MediaRecord> media;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const auto& entry = (*entries)[i];
        std::string where = source + ": entries[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            throw std::runtime_error(where + ": not an object");
        }
        const auto key = entry.find("key");
        if (key == entry.end() || !key->is_string()) {
            throw std::runtime_error(where + ": 'key' is missing or not a text");
        }
        const auto name = key->get<std::string>();
        where += " '" + name + "'";
        const auto kind = entry.find("kind");
        const std::string kindName = kind != entry.end() && kind->is_string() ? kind->get<std::string>() : "";
        MediaRecord record;
        if (kindName == "video") {
            record.kind = MediaKind::Video;
            record.length = NonNegative(entry, "length", where);
        } else if (kindName == "audio") {
            record.kind = MediaKind::Audio;
            record.length = NonNegative(entry, "length", where);
        } else if (kindName == "picture") {
            record.kind = MediaKind::Picture;
            record.width = Pixels(entry, "width", where);
            record.height = Pixels(entry, "height", where);
        } else {
            throw std::runtime_error(where + ": 'kind' is not \"video\", \"audio\" or \"picture\"");
        }
        AddRecord(media, name, record, where);
    }
    return media;
}

} // namespace

void Assets::LoadCatalogue(const std::filesystem::path& file)
{
    const std::string source = file.string();
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        throw std::runtime_error(source + ": cannot open the media catalogue");
    }
    std::ostringstream text;
    text << stream.rdbuf();
    if (stream.bad()) {
        throw std::runtime_error(source + ": cannot read the media catalogue");
    }
    nlohmann::json root;
    try {
        root = PlainJsonReader::Parse(text.view());
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error(source + ": not valid JSON: " + error.what());
    }
    // Replaces all media, also those added through AddMedia. Templates, scenes and assets already
    // loaded stay.
    State().media = ParseCatalogue(root, source);
}

void Assets::AddMedia(const VideoClip& clip)
{
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused as well.
    if (!(clip.length >= 0)) {
        throw std::invalid_argument("AddMedia: negative length of '" + clip.key + "'");
    }
    AddRecord(State().media, clip.key, MediaRecord { MediaKind::Video, clip.length, 0, 0 }, "AddMedia");
}

void Assets::AddMedia(const Sprite& picture)
{
    if (picture.width < 0 || picture.height < 0) {
        throw std::invalid_argument("AddMedia: negative size of '" + picture.key + "'");
    }
    AddRecord(
        State().media, picture.key, MediaRecord { MediaKind::Picture, 0, picture.width, picture.height }, "AddMedia");
}

// Answers at once from the catalogue: no operation, no reference, and a new clip object at each
// call that is not shared with loaded assets.
std::shared_ptr<const AudioClip> Assets::AudioClipOf(const std::string& key)
{
    const auto& media = State().media;
    const auto found = media.find(key);
    if (found == media.end() || found->second.kind != MediaKind::Audio) {
        throw InvalidKeyException("No audio clip under the key '" + key + "' in the asset catalogue");
    }
    return std::make_shared<const AudioClip>(AudioClip { key, found->second.length });
}

Sprite Assets::SpriteOf(const std::string& key)
{
    const auto& media = State().media;
    const auto found = media.find(key);
    if (found == media.end() || found->second.kind != MediaKind::Picture) {
        throw InvalidKeyException("No picture under the key '" + key + "' in the asset catalogue");
    }
    return Sprite { key, found->second.width, found->second.height };
}

void Assets::RegisterTemplate(std::string key, TemplateBuilder build)
{
    if (!build) {
        throw std::invalid_argument("RegisterTemplate: empty builder for '" + key + "'");
    }
    if (State().media.contains(key)) {
        throw std::invalid_argument("RegisterTemplate: the key '" + key + "' is media of the catalogue");
    }
    // Registering a template key again replaces its builder, while a media key may be added just
    // once.
    State().templates[std::move(key)] = std::move(build);
}

void Assets::RegisterScene(std::string key, int buildIndex)
{
    State().scenes[std::move(key)] = buildIndex;
}

bool Assets::Contains(const std::string& key)
{
    const auto& state = State();
    return state.media.contains(key) || state.templates.contains(key) || state.scenes.contains(key);
}

AssetHandle Assets::LoadAssetAsync(std::string key)
{
    return AssetHandle(Start(AssetOperationKind::Asset, std::move(key)));
}

SpriteHandle Assets::LoadSpriteAsync(std::string key)
{
    return SpriteHandle(Start(AssetOperationKind::Sprite, std::move(key)));
}

InstanceHandle Assets::InstantiateAsync(std::string key, GameObject* parent)
{
    auto operation = Start(AssetOperationKind::Instance, std::move(key));
    // The parent can be filled in after Start because Run reads it later, in the posted call. It
    // is held as a Ref so that its destruction in the meantime can be noticed.
    operation->parent = Ref<GameObject>(parent);
    operation->hasParent = parent != nullptr;
    return InstanceHandle(operation);
}

SceneHandle Assets::LoadSceneAsync(std::string key)
{
    return SceneHandle(Start(AssetOperationKind::Scene, std::move(key)));
}

// A plain function, not a coroutine: a wrong kind of handle or a scene not loaded raises from the
// call itself, before any task exists. The handle is released here, so the caller must not release
// it again.
Task<void> Assets::UnloadSceneAsync(const SceneHandle& handle)
{
    const AssetOperation& scene = handle.Checked();
    if (scene.kind != AssetOperationKind::Scene) {
        throw std::invalid_argument("UnloadSceneAsync: '" + scene.key + "' is not a scene handle");
    }
    if (scene.status != AsyncOperationStatus::Succeeded) {
        throw std::logic_error("UnloadSceneAsync: the scene '" + scene.key + "' is not loaded");
    }
    const int index = scene.sceneIndex;
    Release(handle);
    // Posted before the unload's completion, so the scene's objects are on
    // their way out when the awaiting task resumes.
    Engine::PostToNextFrame([index] {
        // Another scene may have become active before this call runs; its objects must not be
        // destroyed in place of the unloaded scene's.
        if (Engine::ActiveSceneIndex() != index) {
            return;
        }
        for (GameObject* root : Engine::RootObjects()) {
            if (!root->PersistsAcrossScenes()) {
                Engine::Destroy(*root);
            }
        }
    });
    return AssetHandle(Start(AssetOperationKind::SceneUnload, scene.key)).Wait();
}

void Assets::Release(const AssetHandle& handle)
{
    if (!handle.IsValid()) {
        throw std::invalid_argument(handle._operation
                ? "Release of an asset handle of '" + handle._operation->key + "' that was released already"
                : "Release of an empty asset handle");
    }
    AssetOperation& operation = *handle._operation;
    operation.released = true;
    Trace::Add("asset", "release " + operation.key);
    // The flag makes an operation give back its reference at most once. The entry is looked up
    // with care because a Reset since the load has emptied the table. At count 0 the asset stays
    // loaded, ready for the next load of the key.
    if (operation.holdsReference) {
        operation.holdsReference = false;
        auto& loaded = State().loaded;
        if (const auto found = loaded.find(operation.key); found != loaded.end() && found->second.references > 0) {
            --found->second.references;
        }
    }
    if (operation.kind == AssetOperationKind::Instance) {
        if (GameObject* object = operation.instance.Get()) {
            Engine::Destroy(*object);
        }
    }
}

bool Assets::ReleaseIfValid(const AssetHandle& handle)
{
    if (!handle.IsValid()) {
        return false;
    }
    Release(handle);
    return true;
}

// Drops all entries without references but counts those that held an asset. With A loaded at 0, B
// at 0 and still empty, and C at 1, both A and B go and the result is 1.
int Assets::UnloadUnusedAssets()
{
    int unloaded = 0;
    std::erase_if(State().loaded, [&unloaded](const auto& entry) {
        if (entry.second.references > 0) {
            return false;
        }
        unloaded += entry.second.asset ? 1 : 0;
        return true;
    });
    return unloaded;
}

// Refuses while a reference is held, waiting loads included. An entry that never got its asset
// also gives false and is left for UnloadUnusedAssets.
bool Assets::UnloadAsset(const std::string& key)
{
    auto& loaded = State().loaded;
    const auto found = loaded.find(key);
    if (found == loaded.end() || found->second.references > 0 || !found->second.asset) {
        return false;
    }
    loaded.erase(found);
    return true;
}

bool Assets::IsLoaded(const std::string& key)
{
    const auto& loaded = State().loaded;
    const auto found = loaded.find(key);
    return found != loaded.end() && found->second.asset;
}

// Can be above 0 while IsLoaded is still false: two loads of a key started in one frame give 2 at
// once, and the asset comes when the first of them runs.
int Assets::ReferenceCount(const std::string& key)
{
    const auto& loaded = State().loaded;
    const auto found = loaded.find(key);
    return found == loaded.end() ? 0 : found->second.references;
}

// Entries still waiting for their first asset are left out; loaded assets without references are
// counted.
int Assets::LoadedCount()
{
    const auto& loaded = State().loaded;
    return static_cast<int>(
        std::count_if(loaded.begin(), loaded.end(), [](const auto& entry) { return !entry.second.asset.IsEmpty(); }));
}

} // namespace host
