/*
 * Exercises the host's asset service against a small media catalogue: loads by key, shared
 * results, failures, callbacks, reference counts, unloading, templates, scenes and process resets.
 * A load hands back a handle at once and finishes when the engine steps a frame, so the tests
 * start loads, step, and then read the handle. Releasing a handle lowers the key's reference
 * count, and a separate unload call drops assets whose count is zero. The catalogue and the loaded
 * assets are reached through static calls, so the fixture loads its own catalogue before each test
 * body.
 */
#include "host/assets/Assets.h"
#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/engine/Trace.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace {

using host::AssetHandle;
using host::Assets;
using host::AsyncOperationStatus;
using host::Engine;
using host::GameObject;
using host::Sprite;
using host::VideoClip;
using testing::HasSubstr;

// Rethrowing is the standard way to reach the object behind an exception_ptr, so the text is read
// inside a catch.
std::string ErrorText(const std::exception_ptr& error)
{
    // Rethrowing a null pointer is undefined behaviour; the words returned here instead show up in
    // a failed match.
    if (!error) {
        return "no error";
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return caught.what();
    }
}

// Gives each test a folder of its own and a catalogue with one video and two pictures, so that a
// test body can load by key straight away.
class AssetsTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so the folder made here exists only while
        // the base is in force.
        HostTest::SetUp();
        _dir = OwnFolder("assets-");
        std::filesystem::create_directories(_dir);
        // The two pictures differ in both width and height, so either number tells which key a
        // loaded sprite came from.
        Assets::LoadCatalogue(Write(R"({"version": 2, "entries": [
            {"key": "Videos/Video_1", "kind": "video", "length": 12.5, "codec": "none"},
            {"key": "bgPath1", "kind": "picture", "width": 720, "height": 1280},
            {"key": "bgPath1cartoon", "kind": "picture", "width": 360, "height": 640}]})"));
    }

    void TearDown() override
    {
        std::filesystem::remove_all(_dir);
        HostTest::TearDown();
    }

    // Each call overwrites the same file, so a path returned earlier then leads to the newest
    // text. The temporary stream is flushed and closed at the end of its statement, before the
    // path is returned, so a reader that opens it next finds the whole text.
    std::filesystem::path Write(const std::string& text)
    {
        auto file = _dir / "media.json";
        std::ofstream(file) << text;
        return file;
    }

    std::filesystem::path _dir;
};

// The handle is taken by value, so the coroutine frame keeps its own copy while it is suspended; a
// reference could outlive the caller's variable.
host::Task<double> LengthOf(AssetHandle handle)
{
    co_await handle.Wait();
    co_return handle.ResultAs<VideoClip>()->length;
}

// Before the step the handle is valid but has no status and an empty result; one step takes it to
// done and succeeded.
TEST_F(AssetsTest, LoadCompletesOnTheNextFrame)
{
    AssetHandle handle = Assets::LoadAssetAsync("Videos/Video_1");
    EXPECT_TRUE(handle.IsValid());
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::None);
    EXPECT_TRUE(handle.Result().IsEmpty());
    // Taken while the load is pending, so the single step below must both finish the load and
    // carry this waiter to its end.
    auto length = LengthOf(handle);

    Engine::Step();
    EXPECT_TRUE(handle.IsDone());
    EXPECT_TRUE(handle.Succeeded());
    EXPECT_EQ(handle.OperationException(), nullptr);
    // An ASSERT, so that the result is read only from a task that has completed.
    ASSERT_TRUE(length.IsCompleted());
    EXPECT_DOUBLE_EQ(length.Result(), 12.5);
    EXPECT_EQ(handle.ResultAs<VideoClip>()->key, "Videos/Video_1");
    // Asking for the wrong type throws rather than giving a null result: the key holds a video,
    // not a picture.
    EXPECT_THAT([&] { handle.ResultAs<Sprite>(); }, testing::Throws<host::InvalidCastException>());
}

// Two loads of one key are separate loads with separate handles, yet both hand out the same
// picture.
TEST_F(AssetsTest, PictureLoadsShareTheKeysPicture)
{
    host::SpriteHandle first = Assets::LoadSpriteAsync("bgPath1");
    host::SpriteHandle second = Assets::LoadSpriteAsync("bgPath1");
    AssetHandle any = Assets::LoadAssetAsync("bgPath1cartoon");
    // Handles compare by load and not by key, so these two differ although both name 'bgPath1'.
    EXPECT_FALSE(first == second);
    Engine::Step();

    ASSERT_TRUE(first.Result());
    EXPECT_EQ(first.Result()->width, 720);
    EXPECT_EQ(first.Result()->height, 1280);
    EXPECT_EQ(first.Result(), second.Result());
    EXPECT_EQ(any.ResultAs<Sprite>()->height, 640);
    // The count follows the loads, not the assets: one picture, two unreleased loads, so 2.
    EXPECT_EQ(Assets::ReferenceCount("bgPath1"), 2);
}

// Covers the four ways to start a load, each with its own wording for a missing key. Failure is
// reported through the handle and its waiters, not by the call that starts the load.
TEST_F(AssetsTest, KeyTheCatalogueDoesNotHoldFailsNamingTheKey)
{
    struct Case {
        AssetHandle handle;
        const char* message;
    };
    // The second case uses a key that does exist but belongs to a video, so a picture load treats
    // a key of another kind like a missing one.
    std::vector<Case> cases {
        { Assets::LoadAssetAsync("Videos/Video_99"), "No asset under the key 'Videos/Video_99'" },
        { Assets::LoadSpriteAsync("Videos/Video_1"), "No picture under the key 'Videos/Video_1'" },
        { Assets::InstantiateAsync("Prefabs/None", nullptr), "No template under the key 'Prefabs/None'" },
        { Assets::LoadSceneAsync("Scenes/None"), "No scene under the key 'Scenes/None'" },
    };
    // The waits are taken before any frame runs, so the failure has to reach tasks that are
    // already waiting.
    std::vector<host::Task<void>> waits;
    waits.reserve(cases.size());
    for (auto& c : cases) {
        waits.push_back(c.handle.Wait());
    }
    // Two frames, because a scene load needs one more than an asset load, as
    // SceneLoadsByKeyAndUnloads shows.
    Engine::StepFrames(2);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].message);
        const AssetHandle& handle = cases[i].handle;
        EXPECT_TRUE(handle.IsDone());
        EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
        EXPECT_THAT(ErrorText(handle.OperationException()), HasSubstr(cases[i].message));
        EXPECT_TRUE(handle.IsValid()) << "a failed handle stays valid until released";
        // The waiting task keeps the failure and throws it when its result is read, so the step
        // itself does not throw.
        EXPECT_THAT(
            [&] { waits[i].Result(); }, testing::ThrowsMessage<host::InvalidKeyException>(HasSubstr(cases[i].message)));
        Assets::Release(handle);
    }
    // A failed load leaves no asset behind, even before any unload call.
    EXPECT_EQ(Assets::LoadedCount(), 0);
}

// Receivers added while the load is pending run in the order they were added; one added after
// completion runs inside OnCompleted itself.
TEST_F(AssetsTest, CompletionCallbacksRunInOrderAndAtOnceWhenDone)
{
    AssetHandle handle = Assets::LoadAssetAsync("bgPath1");
    std::vector<std::string> calls;
    handle.OnCompleted(
        [&](const AssetHandle& done) { calls.push_back("first " + std::to_string(done.ResultAs<Sprite>()->width)); });
    // Placed in the middle on purpose: its exception must be logged with the key and must not keep
    // the third receiver from running.
    handle.OnCompleted([&](const AssetHandle&) { throw std::runtime_error("broken receiver"); });
    handle.OnCompleted([&](const AssetHandle& done) { calls.push_back(done.Succeeded() ? "third" : "?"); });
    EXPECT_TRUE(calls.empty());

    Engine::Step();
    EXPECT_EQ(calls, (std::vector<std::string> { "first 720", "third" }));
    EXPECT_TRUE(host::Log::Contains("Exception in the completion of asset 'bgPath1': broken receiver"));

    // No step follows, so 'late' can be in the list only if the receiver was called at once.
    handle.OnCompleted([&](const AssetHandle&) { calls.push_back("late"); });
    EXPECT_EQ(calls.back(), "late");
}

// Validity belongs to the load and not to the handle object, so a release through one copy ends
// all copies.
TEST_F(AssetsTest, ReleasedHandleIsNoLongerValid)
{
    AssetHandle handle = Assets::LoadAssetAsync("Videos/Video_1");
    const AssetHandle copy = handle;
    Engine::Step();
    Assets::Release(handle);

    EXPECT_FALSE(handle.IsValid());
    EXPECT_FALSE(copy.IsValid());
    // The key stays readable after the release, which lets the exception below name the asset.
    EXPECT_EQ(copy.Key(), "Videos/Video_1");
    EXPECT_THAT([&] { copy.Result(); }, testing::ThrowsMessage<std::logic_error>(HasSubstr("'Videos/Video_1'")));
    EXPECT_THAT([&] { Assets::Release(copy); }, testing::Throws<std::invalid_argument>());
    // A default handle never had a load: it is invalid from the start, and releasing it throws
    // just as a second release does.
    EXPECT_FALSE(AssetHandle {}.IsValid());
    EXPECT_THAT([] { Assets::Release(AssetHandle {}); }, testing::Throws<std::invalid_argument>());
}

// Walks one key's count from 2 down to 0 and shows that reaching zero does not unload by itself;
// the unload call does.
TEST_F(AssetsTest, UnloadUnusedAssetsUnloadsWhatNoHandleReferences)
{
    AssetHandle clipA = Assets::LoadAssetAsync("Videos/Video_1");
    AssetHandle clipB = Assets::LoadAssetAsync("Videos/Video_1");
    host::SpriteHandle picture = Assets::LoadSpriteAsync("bgPath1");
    Engine::Step();
    // Kept to the end of the test as a user's own hold on the asset, apart from the handles.
    const auto clip = clipA.ResultAs<VideoClip>();
    EXPECT_EQ(Assets::LoadedCount(), 2);
    EXPECT_EQ(Assets::ReferenceCount("Videos/Video_1"), 2);

    Assets::Release(clipA);
    // The count goes from 2 to 1 here, so nothing qualifies and the call returns 0.
    EXPECT_EQ(Assets::UnloadUnusedAssets(), 0) << "the clip is still referenced by the second load";
    EXPECT_TRUE(Assets::IsLoaded("Videos/Video_1"));

    Assets::Release(clipB);
    Assets::Release(picture);
    EXPECT_TRUE(Assets::IsLoaded("bgPath1")) << "released assets stay until unloaded";
    // The return value is the number of assets unloaded: the clip and the picture, both at count
    // zero.
    EXPECT_EQ(Assets::UnloadUnusedAssets(), 2);
    EXPECT_EQ(Assets::LoadedCount(), 0);
    EXPECT_EQ(Assets::UnloadUnusedAssets(), 0);
    EXPECT_EQ(clip->length, 12.5) << "an asset still held by its user outlives the unload";

    AssetHandle again = Assets::LoadAssetAsync("Videos/Video_1");
    Engine::Step();
    // The old clip is still held here, so the new one cannot happen to sit at the same address and
    // the comparison means what it says.
    EXPECT_NE(again.ResultAs<VideoClip>(), clip) << "a load after the unload makes the asset anew";
}

// UnloadAsset tells whether it unloaded something. False stands for three cases below: the asset
// is still referenced, it is already unloaded, or the key is unknown.
TEST_F(AssetsTest, UnloadAssetLeavesAnAssetThatALoadStillHolds)
{
    AssetHandle clip = Assets::LoadAssetAsync("Videos/Video_1");
    AssetHandle picture = Assets::LoadAssetAsync("bgPath1");
    Engine::Step();
    Assets::Release(picture);

    EXPECT_FALSE(Assets::UnloadAsset("Videos/Video_1")) << "its load still holds it";
    EXPECT_TRUE(Assets::IsLoaded("Videos/Video_1"));
    EXPECT_TRUE(Assets::UnloadAsset("bgPath1"));
    EXPECT_FALSE(Assets::IsLoaded("bgPath1"));
    EXPECT_FALSE(Assets::UnloadAsset("bgPath1")) << "already unloaded";
    EXPECT_FALSE(Assets::UnloadAsset("no/such/key"));

    Assets::Release(clip);
    // The same call that was refused above succeeds once the last load has been released.
    EXPECT_TRUE(Assets::UnloadAsset("Videos/Video_1"));
    EXPECT_EQ(Assets::LoadedCount(), 0);
}

// A release before completion drops the count at once, but a task already waiting must still
// finish normally, or it would hang for good.
TEST_F(AssetsTest, HandleReleasedWhileLoadingStillCompletes)
{
    AssetHandle handle = Assets::LoadAssetAsync("bgPath1");
    auto wait = handle.Wait();
    Assets::Release(handle);
    EXPECT_EQ(Assets::ReferenceCount("bgPath1"), 0);
    Engine::Step();
    EXPECT_TRUE(wait.IsCompleted());
    EXPECT_NO_THROW(wait.Result());
    // Zero means that the finished load did not leave an unreferenced asset behind to be
    // collected.
    EXPECT_EQ(Assets::UnloadUnusedAssets(), 0) << "nothing was kept for the released load";
}

// Follows an instance from its template to its destruction: the template callback builds the
// object under the parent it is given, and the release takes the object away again.
TEST_F(AssetsTest, InstanceIsMadeUnderItsParentAndDestroyedOnRelease)
{
    Assets::RegisterTemplate("Prefabs/Card", [](GameObject* parent) -> GameObject& {
        GameObject& root = GameObject::Create("Card", parent);
        root.Rect().localPosition = { 1, 2, 3 };
        return root;
    });
    GameObject& canvas = GameObject::Create("Canvas");
    host::InstanceHandle handle = Assets::InstantiateAsync("Prefabs/Card", &canvas);
    // The instance is not built by the call; the pointer stays null until a frame has run.
    EXPECT_EQ(handle.Result(), nullptr);
    Engine::Step();

    GameObject* card = handle.Result();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Parent(), &canvas);
    EXPECT_EQ(card->Rect().localPosition, (host::Vector3 { 1, 2, 3 })) << "kept in the parent's local space";
    // The handle's general result is the template, while Result() on an instance handle is the
    // object made from it.
    EXPECT_TRUE(handle.ResultAs<host::Template>());
    EXPECT_EQ(Assets::ReferenceCount("Prefabs/Card"), 1);

    // The raw pointer must not be used after the release, so a Ref is taken beforehand to ask
    // whether the object still lives.
    const host::Ref<GameObject> ref(card);
    Assets::Release(handle);
    Engine::Step();
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_EQ(canvas.ChildCount(), 0u);
}

// Covers two instance loads that must make no object: one whose parent is destroyed before its
// turn, and one released before its turn.
TEST_F(AssetsTest, InstanceWhoseParentIsGoneFails)
{
    Assets::RegisterTemplate(
        "Prefabs/Card", [](GameObject* parent) -> GameObject& { return GameObject::Create("Card", parent); });
    GameObject& canvas = GameObject::Create("Canvas");
    host::InstanceHandle handle;
    // Inside a frame, so that the parent is gone at its end, before the instance is made.
    Engine::PostToNextFrame([&] {
        // The handle is captured by reference, so it stays a default one until the first frame
        // runs this lambda.
        handle = Assets::InstantiateAsync("Prefabs/Card", &canvas);
        Engine::Destroy(canvas);
    });
    host::InstanceHandle released = Assets::InstantiateAsync("Prefabs/Card", nullptr);
    Assets::Release(released);
    // The first frame runs the posted lambda, and the load started there needs the next one to
    // come to its end.
    Engine::StepFrames(2);

    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    EXPECT_THAT(ErrorText(handle.OperationException()), HasSubstr("parent of the instance of 'Prefabs/Card'"));
    // Both templates would name their object 'Card', so this finds an object left by either load.
    EXPECT_EQ(Engine::FindObject("Card"), nullptr) << "a released instance load makes nothing";
}

// The key leads to a scene index (here 3), which the engine must already know. The scene becomes
// active one frame before the handle reports it done.
TEST_F(AssetsTest, SceneLoadsByKeyAndUnloads)
{
    Engine::RegisterScene(0, "Start", [] { GameObject::Create("StartRoot"); });
    Engine::RegisterScene(3, "Gameplay", [] { GameObject::Create("GameplayRoot"); });
    Engine::LoadScene(0);
    GameObject& kept = GameObject::Create("Kept");
    // Marked to survive scene changes, so it must outlive both the load of 'Gameplay' and its
    // unload, unlike the two scene roots.
    Engine::DontDestroyOnLoad(kept);
    Assets::RegisterScene("Scenes/Gameplay", 3);

    host::SceneHandle scene = Assets::LoadSceneAsync("Scenes/Gameplay");
    Engine::Step();
    // After one step the old scene's root is gone and index 3 is active, yet the handle completes
    // only with the second step.
    EXPECT_FALSE(scene.IsDone());
    EXPECT_EQ(Engine::ActiveSceneIndex(), 3);
    EXPECT_EQ(Engine::FindObject("StartRoot"), nullptr);
    Engine::Step();
    ASSERT_TRUE(scene.Succeeded());
    EXPECT_EQ(scene.SceneIndex(), 3);

    // The handle is invalid as soon as the unload is asked for, while the returned task completes
    // a frame later.
    auto unload = Assets::UnloadSceneAsync(scene);
    EXPECT_FALSE(scene.IsValid());
    EXPECT_FALSE(unload.IsCompleted());
    Engine::Step();
    EXPECT_TRUE(unload.IsCompleted());
    EXPECT_NO_THROW(unload.Result());
    EXPECT_EQ(Engine::FindObject("GameplayRoot"), nullptr);
    EXPECT_NE(Engine::FindObject("Kept"), nullptr);

    // The handle was used up by the first unload, so a second one throws at the call; the cast
    // only discards the returned task.
    EXPECT_THAT([&] { (void)Assets::UnloadSceneAsync(scene); }, testing::Throws<std::logic_error>());
}

// Each bad text must throw an error that names both the file and the problem, and the fixture's
// catalogue must still answer afterwards.
TEST_F(AssetsTest, MalformedCatalogueIsRejectedAndChangesNothing)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // An entry is named by its index, and by its key too once that is known. The last three texts
    // break JSON itself: an unclosed list, a number with no digit after its point, and a byte that
    // is not valid UTF-8.
    const Case cases[] = {
        { "[1, 2]", "'entries' is missing or not a list" },
        { R"({"entries": [{"kind": "video", "length": 1}]})", "entries[0]: 'key' is missing" },
        { R"({"entries": [{"key": "a", "kind": "sound"}]})", "entries[0] 'a': 'kind' is not" },
        { R"({"entries": [{"key": "a", "kind": "audio"}]})", "entries[0] 'a': 'length' is missing" },
        { R"({"entries": [{"key": "a", "kind": "video"}]})", "entries[0] 'a': 'length' is missing" },
        { R"({"entries": [{"key": "a", "kind": "picture", "width": -4, "height": 2}]})", "'width' is out of range" },
        { R"({"entries": [{"key": "a", "kind": "picture", "width": 4.5, "height": 2}]})", "'width' is missing or not" },
        { R"({"entries": [{"key": "a", "kind": "video", "length": 1}, {"key": "a", "kind": "video", "length": 2}]})",
            "entries[1] 'a': duplicate key 'a'" },
        { "{\"entries\": [", "not valid JSON" },
        { R"({"entries": [{"key": "a", "kind": "video", "length": 1.}]})", "not valid JSON" },
        { "{\"entries\": [{\"key\": \"\xff\", \"kind\": \"video\", \"length\": 1}]}", "not valid JSON" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto file = Write(c.text);
        EXPECT_THAT([&] { Assets::LoadCatalogue(file); },
            testing::ThrowsMessage<std::runtime_error>(testing::AllOf(HasSubstr(file.string()), HasSubstr(c.message))));
    }
    EXPECT_TRUE(Assets::Contains("Videos/Video_1")) << "the earlier catalogue stays";
    // A file that cannot be found is reported with the same exception type as a malformed one.
    EXPECT_THAT([this] { Assets::LoadCatalogue(_dir / "absent.json"); }, testing::Throws<std::runtime_error>());
}

// Media added by code follows the catalogue's rules: keys are unique, a length may not be
// negative, and templates share the same set of keys.
TEST_F(AssetsTest, MediaAddedInCodeJoinsTheCatalogue)
{
    Assets::AddMedia(VideoClip { "Videos/Video_2", 3.0 });
    Assets::AddMedia(Sprite { "bgPath2", 10, 20 });
    EXPECT_THAT(
        [] {
            // The fixture's catalogue already holds this key, and the different size does not make
            // it a new one.
            Assets::AddMedia(Sprite { "bgPath1", 1, 1 });
        },
        testing::ThrowsMessage<std::runtime_error>(HasSubstr("duplicate key 'bgPath1'")));
    EXPECT_THAT(
        [] {
            Assets::AddMedia(VideoClip { "Videos/Video_9", -1.0 });
        },
        testing::Throws<std::invalid_argument>());
    EXPECT_THAT(
        [] {
            // The key was given to a sprite a few lines above, so a template cannot take it as
            // well.
            Assets::RegisterTemplate(
                "bgPath2", [](GameObject* p) -> GameObject& { return GameObject::Create("x", p); });
        },
        testing::Throws<std::invalid_argument>());

    host::SpriteHandle picture = Assets::LoadSpriteAsync("bgPath2");
    AssetHandle clip = Assets::LoadAssetAsync("Videos/Video_2");
    Engine::Step();
    EXPECT_EQ(picture.Result()->height, 20);
    EXPECT_DOUBLE_EQ(clip.ResultAs<VideoClip>()->length, 3.0);
}

// Sets the caller's flag when the last holder of the probe is destroyed. The flag must outlive the
// probe.
struct Probe {
    bool* destroyed;
    explicit Probe(bool* flag)
        : destroyed(flag)
    {
    }
    // The source is left with a null pointer, so destroying a moved-from temporary does not set
    // the flag.
    Probe(Probe&& other) noexcept
        : destroyed(std::exchange(other.destroyed, nullptr))
    {
    }
    ~Probe()
    {
        if (destroyed != nullptr) {
            *destroyed = true;
        }
    }
};

// Coroutine parameters are moved into the coroutine's frame, so the probe is destroyed when that
// frame is freed, which shows when the task goes away.
host::Task<void> WaitHolding(AssetHandle handle, [[maybe_unused]] Probe probe)
{
    co_await handle.Wait();
}

// A reset neither completes nor frees a task that waits on a load; freeing it is left to the
// task's owner.
TEST_F(AssetsTest, ResetGivesUpTheTasksThatWait)
{
    bool destroyed = false;
    {
        auto task = WaitHolding(Assets::LoadAssetAsync("bgPath1"), Probe(&destroyed));
        host::ProcessState::ResetAll();
        EXPECT_FALSE(task.IsCompleted());
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed) << "the given-up task is freed with its owner";
    // A forgotten task has no owner left, so this time the reset meets a waiting task that nobody
    // holds.
    WaitHolding(Assets::LoadAssetAsync("bgPath1"), Probe(&destroyed)).Forget();
    host::ProcessState::ResetAll();
    EXPECT_FALSE(Assets::Contains("bgPath1"));
}

// Runs outside the fixture, on the catalogue the app ships, and therefore clears the process state
// before and after itself.
TEST(ShippedMediaCatalogue, LoadsAndServesTheCallMedia)
{
    host::ProcessState::ResetAll();
    Assets::LoadCatalogue(std::filesystem::path(PRANKCALL_ASSETS_DIR) / "media.json");
    AssetHandle clip = Assets::LoadAssetAsync("Videos/Video_1");
    host::SpriteHandle picture = Assets::LoadSpriteAsync("bgPath1");
    Engine::Step();
    ASSERT_TRUE(clip.Succeeded());
    // Only a positive length is asked for, so the shipped media can change without breaking the
    // test.
    EXPECT_GT(clip.ResultAs<VideoClip>()->length, 0);
    ASSERT_TRUE(picture.Succeeded());
    EXPECT_GT(picture.Result()->width, 0);
    host::ProcessState::ResetAll();
}

} // namespace

namespace {

// Picks the asset entries out of the engine's trace in the order they were recorded, so that a
// test can compare them as a whole.
std::vector<std::string> AssetLines()
{
    std::vector<std::string> lines;
    for (const auto& entry : host::Trace::Entries()) {
        if (entry.kind == "asset") {
            lines.push_back(entry.text);
        }
    }
    return lines;
}

// The direct lookups answer from the catalogue alone: no handle, no step, and an exception at the
// call when the key is missing or of another kind.
TEST_F(AssetsTest, ClipsAndPicturesAreNamedByEditorDataWithoutALoad)
{
    // This catalogue holds 'bgPath1' although the fixture's does too; keys clash within one file,
    // not with the file loaded before.
    Assets::LoadCatalogue(Write(R"({"entries": [
        {"key": "Sounds/Ringtone", "kind": "audio", "length": 25},
        {"key": "bgPath1", "kind": "picture", "width": 720, "height": 1280}]})"));
    const auto clip = Assets::AudioClipOf("Sounds/Ringtone");
    EXPECT_EQ(clip->name, "Sounds/Ringtone");
    EXPECT_EQ(clip->length, 25);
    EXPECT_THROW(Assets::AudioClipOf("bgPath1"), host::InvalidKeyException);
    EXPECT_THROW(Assets::AudioClipOf("Sounds/None"), host::InvalidKeyException);

    EXPECT_EQ(Assets::SpriteOf("bgPath1").height, 1280);
    EXPECT_THROW(Assets::SpriteOf("Sounds/Ringtone"), host::InvalidKeyException);

    AssetHandle handle = Assets::LoadAssetAsync("Sounds/Ringtone");
    Engine::Step();
    EXPECT_EQ(handle.ResultAs<host::AudioClip>()->length, 25);
}

// Unlike Release, ReleaseIfValid answers false for a handle that is spent or empty instead of
// throwing.
TEST_F(AssetsTest, ReleaseIfValidLetsGoOnceAndTracesEachLetGo)
{
    AssetHandle clip = Assets::LoadAssetAsync("Videos/Video_1");
    const AssetHandle sameLoad = clip;
    host::SpriteHandle picture = Assets::LoadSpriteAsync("bgPath1");
    Engine::Step();

    EXPECT_TRUE(Assets::ReleaseIfValid(clip));
    EXPECT_FALSE(Assets::ReleaseIfValid(sameLoad)) << "a copy names the load released already";
    EXPECT_FALSE(Assets::ReleaseIfValid(AssetHandle {}));
    EXPECT_EQ(Assets::ReferenceCount("Videos/Video_1"), 0) << "the second release must not count down again";
    Assets::Release(picture);

    // Four release calls leave two lines, so the refused ones are not traced, and neither are the
    // loads.
    EXPECT_THAT(AssetLines(), testing::ElementsAre("release Videos/Video_1", "release bgPath1"));
}

} // namespace
