/*
 * Checks the loader that files each asset handle under a tag and releases a whole tag at once.
 * Loads are started first and finish when the engine steps a frame, so the tests look at the lists
 * before the step and at the results after it. Reference counts and IsLoaded in the host's asset
 * store show whether a release really reached the asset. Some loads are also recorded by key, and
 * then serve later requests under any tag. Scenes and instantiated objects follow at the end.
 */
#include "src/core/AssetLoader.h"

#include "host/assets/Assets.h"
#include "host/engine/Engine.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using host::Assets;
using host::Engine;
using host::GameObject;
using host::Sprite;
using host::VideoClip;
using prankcall::AssetLoader;
using prankcall::AssetTag;
using testing::HasSubstr;

constexpr const char* kClip = "Videos/Video_3";
constexpr const char* kPicture = "bgPath3";

// Gives the message of a failed task, or "no error" if it succeeded, so a missing failure shows up
// as a text mismatch. The task must be completed before this is called.
template<class T> std::string ErrorOf(host::Task<T>& task)
{
    try {
        task.Result();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

// Writes a small catalogue to disk for each test and loads it, so that the keys used here exist in
// the asset store.
class AssetLoaderTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // The process id and the test name keep test runs going on at the same time out of each
        // other's files.
        _dir = std::filesystem::temp_directory_path()
            / ("prankcall-assetloader-" + std::to_string(::getpid()) + "-"
                + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when the catalogue is read. 29.5 has an exact binary form, which lets a test compare the
        // length with plain equality.
        std::ofstream(_dir / "media.json") << R"({"entries": [
            {"key": "Videos/Video_3", "kind": "video", "length": 29.5},
            {"key": "bgPath3", "kind": "picture", "width": 720, "height": 1280},
            {"key": "bgPath3cartoon", "kind": "picture", "width": 720, "height": 1280}]})";
        Assets::LoadCatalogue(_dir / "media.json");
    }

    void TearDown() override
    {
        std::filesystem::remove_all(_dir);
        HostTest::TearDown();
    }

    std::filesystem::path _dir;
    // Made anew with the fixture for each test, so no lists or recorded keys carry over.
    AssetLoader _loader;
};

// A handle is listed when its load starts, not when it ends, so a tag released in between still
// covers it.
TEST_F(AssetLoaderTest, LoadsMediaOnTheFrameLoopUnderTheTag)
{
    auto clip = _loader.LoadAssetAsyncU<VideoClip>(kClip, AssetTag::GameplayScene);
    auto picture = _loader.LoadSprite(kPicture, AssetTag::GameplayScene);
    EXPECT_FALSE(clip.IsCompleted());
    EXPECT_FALSE(picture.IsCompleted());
    EXPECT_EQ(_loader.GetCacheList(AssetTag::GameplayScene).size(), 1u) << "listed when the load starts";
    EXPECT_EQ(_loader.GetSpriteCacheList(AssetTag::GameplayScene).size(), 1u);

    Engine::Step();
    ASSERT_TRUE(clip.IsCompleted());
    EXPECT_DOUBLE_EQ(clip.Result()->length, 29.5);
    ASSERT_TRUE(picture.IsCompleted());
    EXPECT_EQ(picture.Result()->key, kPicture);
    EXPECT_EQ(picture.Result()->width, 720);
}

// Both loads start before either has finished, so each takes its own handle and its own reference.
// The tag must remember both, or one reference would stay behind and keep the asset in memory.
TEST_F(AssetLoaderTest, TwoLoadsOfOneKeyUnderOneTagAreBothReleased)
{
    auto clipA = _loader.LoadAssetAsyncU<VideoClip>(kClip, AssetTag::GameplayScene);
    auto clipB = _loader.LoadAssetAsyncU<VideoClip>(kClip, AssetTag::GameplayScene);
    auto pictureA = _loader.LoadSprite(kPicture, AssetTag::GameplayScene);
    auto pictureB = _loader.LoadSprite(kPicture, AssetTag::GameplayScene);
    Engine::Step();

    // Copies taken before the release. The loader empties its own lists, and the copies are what
    // lets the test see that each handle became invalid.
    const auto handles = _loader.GetCacheList(AssetTag::GameplayScene);
    const auto sprites = _loader.GetSpriteCacheList(AssetTag::GameplayScene);
    ASSERT_EQ(handles.size(), 2u);
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_FALSE(handles[0] == handles[1]);
    // Two loads, two references; the release below has to give back both to reach zero.
    EXPECT_EQ(Assets::ReferenceCount(kClip), 2);
    EXPECT_EQ(Assets::ReferenceCount(kPicture), 2);

    _loader.CleanAssetWithTag(AssetTag::GameplayScene);
    for (const auto& handle : handles) {
        EXPECT_FALSE(handle.IsValid());
    }
    for (const auto& handle : sprites) {
        EXPECT_FALSE(handle.IsValid());
    }
    EXPECT_TRUE(_loader.GetCacheList(AssetTag::GameplayScene).empty());
    EXPECT_TRUE(_loader.GetSpriteCacheList(AssetTag::GameplayScene).empty());
    EXPECT_FALSE(Assets::IsLoaded(kClip));
    EXPECT_FALSE(Assets::IsLoaded(kPicture));
}

// The counterpart of two loads at once: here the earlier load has finished, so the new handle
// takes its place and the tag doesn't grow with each show.
TEST_F(AssetLoaderTest, ASpriteLoadedAgainAfterItsLoadFinishedKeepsOneHandleUnderTheTag)
{
    auto other = _loader.LoadSprite("bgPath3cartoon", AssetTag::GameplayScene);
    auto first = _loader.LoadSprite(kPicture, AssetTag::GameplayScene);
    Engine::Step();
    ASSERT_TRUE(first.IsCompleted());
    // The picture was loaded after the cartoon one, so the last entry is its handle.
    const host::SpriteHandle earlier = _loader.GetSpriteCacheList(AssetTag::GameplayScene).back();

    // A popup's background, loaded at each of its shows.
    for (int show = 0; show < 50; ++show) {
        auto again = _loader.LoadSprite(kPicture, AssetTag::GameplayScene);
        Engine::Step();
        ASSERT_TRUE(again.IsCompleted());
        EXPECT_EQ(again.Result()->key, kPicture);
    }
    // The replaced handle was released, not just dropped from the list. That is why the count
    // below is 1 and not 51 after one load and 50 repeats.
    EXPECT_FALSE(earlier.IsValid());
    const auto sprites = _loader.GetSpriteCacheList(AssetTag::GameplayScene);
    ASSERT_EQ(sprites.size(), 2u) << "one handle per key";
    // The other key keeps its place and its handle; replacing concerns the repeated key alone.
    EXPECT_EQ(sprites[0].Key(), "bgPath3cartoon");
    EXPECT_EQ(sprites[1].Key(), kPicture);
    EXPECT_TRUE(Assets::IsLoaded(kPicture));
    EXPECT_EQ(Assets::ReferenceCount(kPicture), 1);

    _loader.CleanAssetWithTag(AssetTag::GameplayScene);
    EXPECT_FALSE(Assets::IsLoaded(kPicture));
    EXPECT_FALSE(Assets::IsLoaded("bgPath3cartoon"));
}

// Releasing a handle twice must not stop the cleaning halfway, so the loader has to pass over
// handles that are no longer valid.
TEST_F(AssetLoaderTest, AHandleLetGoElsewhereIsSkippedByTheTagsRelease)
{
    auto clip = _loader.LoadAssetAsyncU<VideoClip>(kClip, AssetTag::GameplayScene);
    auto picture = _loader.LoadSprite(kPicture, AssetTag::GameplayScene);
    Engine::Step();
    // The listed load let go of by its user before the call's media go.
    Assets::Release(_loader.GetCacheList(AssetTag::GameplayScene).front());

    EXPECT_NO_THROW(_loader.CleanAssetWithTag(AssetTag::GameplayScene));
    EXPECT_TRUE(_loader.GetCacheList(AssetTag::GameplayScene).empty());
    EXPECT_FALSE(Assets::IsLoaded(kPicture)) << "the rest of the tag is still released";
    EXPECT_FALSE(Assets::IsLoaded(kClip));
}

// Each tag holds its own reference to the shared picture, so the asset goes when the second tag is
// released.
TEST_F(AssetLoaderTest, OneKeyUnderTwoTagsIsReleasedPerTag)
{
    auto call = _loader.LoadSprite(kPicture, AssetTag::GameplayScene);
    auto chat = _loader.LoadSprite(kPicture, AssetTag::CallingScreen);
    Engine::Step();
    const auto gameplay = _loader.GetSpriteCacheList(AssetTag::GameplayScene);
    const auto calling = _loader.GetSpriteCacheList(AssetTag::CallingScreen);

    _loader.CleanAssetWithTag(AssetTag::GameplayScene);
    EXPECT_FALSE(gameplay.at(0).IsValid());
    ASSERT_TRUE(calling.at(0).IsValid());
    // The handle left under the other tag still gives the same sprite object, so nothing was
    // reloaded.
    EXPECT_EQ(calling.at(0).Result(), chat.Result());
    EXPECT_TRUE(Assets::IsLoaded(kPicture)) << "still referenced under the other tag";
    EXPECT_EQ(Assets::ReferenceCount(kPicture), 1);

    _loader.CleanAssetWithTag(AssetTag::CallingScreen);
    EXPECT_FALSE(Assets::IsLoaded(kPicture));
}

// Cleaning a tag does two things: it releases the tag's handles and then lets the store drop
// whatever has no references. The second part must happen even when the tag has no handles.
TEST_F(AssetLoaderTest, ReleasingAnUnusedTagStillUnloadsUnreferencedAssets)
{
    // Loaded and released outside the loader: in memory, referenced by nothing.
    const host::AssetHandle outside = Assets::LoadAssetAsync(kClip);
    Engine::Step();
    Assets::Release(outside);
    auto kept = _loader.LoadSprite(kPicture, AssetTag::GameplayScene);
    Engine::Step();
    // Releasing the last reference did not unload the clip by itself, so its unloading below is
    // the work of the cleaning.
    ASSERT_TRUE(Assets::IsLoaded(kClip));

    // A tag with nothing under it. The picture is still referenced by its own tag and must
    // survive.
    _loader.CleanAssetWithTag(AssetTag::MessageScreen);
    EXPECT_FALSE(Assets::IsLoaded(kClip));
    EXPECT_TRUE(Assets::IsLoaded(kPicture));
    EXPECT_TRUE(_loader.GetSpriteCacheList(AssetTag::GameplayScene).at(0).IsValid());
    EXPECT_TRUE(_loader.GetCacheList(AssetTag::MessageScreen).empty());
    EXPECT_TRUE(_loader.GetCacheListGO(AssetTag::MessageScreen).empty());
    EXPECT_TRUE(_loader.GetSpriteCacheList(AssetTag::MessageScreen).empty());
}

// Three ways to fail: an unknown clip, an unknown picture, and a known key asked for as the wrong
// type. None of them throws at the call; the task carries the error after the next frame.
TEST_F(AssetLoaderTest, KeyTheCatalogueDoesNotHoldFailsNamingTheKey)
{
    auto clip = _loader.LoadAssetAsyncU<VideoClip>("Videos/Video_404", AssetTag::GameplayScene);
    auto picture = _loader.LoadSprite("bgPath404", AssetTag::GameplayScene);
    auto wrongKind = _loader.LoadAssetAsyncU<Sprite>(kClip, AssetTag::GameplayScene);
    Engine::Step();

    ASSERT_TRUE(clip.IsFaulted());
    EXPECT_THAT(ErrorOf(clip), HasSubstr("'Videos/Video_404'"));
    ASSERT_TRUE(picture.IsFaulted());
    EXPECT_THAT(ErrorOf(picture), HasSubstr("'bgPath404'"));
    ASSERT_TRUE(wrongKind.IsFaulted());
    EXPECT_THAT(ErrorOf(wrongKind), HasSubstr("Specified cast is not valid: 'Videos/Video_3' is a host::VideoClip"));

    // The failed handles stay listed and go with their tag.
    const auto handles = _loader.GetCacheList(AssetTag::GameplayScene);
    // The unknown clip and the wrongly typed load; the picture is in the sprite list.
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_EQ(handles[0].Status(), host::AsyncOperationStatus::Failed);
    ASSERT_EQ(_loader.GetSpriteCacheList(AssetTag::GameplayScene).size(), 1u);
    _loader.CleanAssetWithTag(AssetTag::GameplayScene);
    EXPECT_FALSE(handles[0].IsValid());
}

// A deferred load is recorded by its key once it succeeds, and later requests for that key share
// its handle.
TEST_F(AssetLoaderTest, DeferredResultRecordsTheHandleByKey)
{
    auto deferred = _loader.LoadAssetAsyncV2<VideoClip>(kClip, AssetTag::GameplayScene);
    EXPECT_FALSE(deferred.IsSet());
    // Taken before the step, so the test waits on the same result that the load will fill in.
    auto awaited = deferred.GetTask();
    Engine::Step();
    ASSERT_TRUE(awaited.IsCompleted());
    const auto clip = awaited.Result();
    EXPECT_EQ(clip->key, kClip);

    // Found by key: no new handle, the task completes at once.
    auto again = _loader.LoadAssetAsyncU<VideoClip>(kClip, AssetTag::CallingScreen);
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_EQ(again.Result(), clip);
    auto deferredAgain = _loader.LoadAssetAsyncV2<VideoClip>(kClip, AssetTag::CallingScreen);
    ASSERT_TRUE(deferredAgain.IsSet());
    EXPECT_EQ(deferredAgain.GetTask().Result(), clip);
    // The second tag gets no handle of its own, so the clip still hangs on the first tag and is
    // released with that one.
    EXPECT_TRUE(_loader.GetCacheList(AssetTag::CallingScreen).empty());
    EXPECT_EQ(_loader.GetCacheList(AssetTag::GameplayScene).size(), 1u);
    EXPECT_EQ(Assets::ReferenceCount(kClip), 1);
}

// A recorded handle may have been released since, so the loader must check that it is valid before
// using it.
TEST_F(AssetLoaderTest, DeferredResultAfterAReleaseLoadsAgain)
{
    auto first = _loader.LoadAssetAsyncV2<VideoClip>(kClip, AssetTag::GameplayScene).GetTask();
    Engine::Step();
    const auto firstClip = first.Result();
    _loader.CleanAssetWithTag(AssetTag::GameplayScene);
    ASSERT_FALSE(Assets::IsLoaded(kClip));

    auto second = _loader.LoadAssetAsyncV2<VideoClip>(kClip, AssetTag::GameplayScene);
    EXPECT_FALSE(second.IsSet()) << "the recorded handle is no longer valid";
    // The old entry went with the release; this is the handle of the new load.
    ASSERT_EQ(_loader.GetCacheList(AssetTag::GameplayScene).size(), 1u);
    auto task = second.GetTask();
    Engine::Step();
    ASSERT_TRUE(task.IsCompleted());
    // firstClip still holds the old object, so the new one can't have the same address by chance.
    EXPECT_NE(task.Result(), firstClip) << "loaded anew after the unload";
    EXPECT_EQ(task.Result()->length, 29.5);

    // The new handle is recorded in place of the released one.
    auto byKey = _loader.LoadAssetAsyncU<VideoClip>(kClip, AssetTag::GameplayScene);
    ASSERT_TRUE(byKey.IsCompleted());
    EXPECT_EQ(byKey.Result(), task.Result());
}

// Covers a key that doesn't exist and a load whose tag is released before the frame that would
// finish it.
TEST_F(AssetLoaderTest, FailedDeferredLoadIsRejectedPlainlyAndNotRecorded)
{
    struct Case {
        const char* key;
        bool releaseFirst;
    };
    for (const Case& c : { Case { "Videos/Video_404", false }, Case { kClip, true } }) {
        SCOPED_TRACE(c.key);
        // Each round starts from an empty host, so the catalogue has to be loaded again before its
        // keys can be used.
        host::ProcessState::ResetAll();
        Assets::LoadCatalogue(_dir / "media.json");
        AssetLoader loader;
        auto task = loader.LoadAssetAsyncV2<VideoClip>(c.key, AssetTag::GameplayScene).GetTask();
        // Must come before the step, while the load is still open; afterwards it would be an
        // ordinary release.
        if (c.releaseFirst) {
            loader.CleanAssetWithTag(AssetTag::GameplayScene);
        }
        Engine::Step();
        ASSERT_TRUE(task.IsFaulted());
        // A deferred load fails with the plain exception text and, unlike the other loads, doesn't
        // name the key.
        EXPECT_EQ(ErrorOf(task), std::exception().what());

        auto byKey = loader.LoadAssetAsyncU<VideoClip>(c.key, AssetTag::GameplayScene);
        // A recorded key would complete at once, so a task still open means that a new load was
        // started.
        EXPECT_FALSE(byKey.IsCompleted()) << "nothing was recorded by key";
        Engine::Step();
    }
}

// The loader is destroyed when the lambda returns, before the load is done. Finishing the load
// must therefore not touch the loader.
TEST_F(AssetLoaderTest, DeferredResultOutlivesItsLoader)
{
    host::Task<std::shared_ptr<const VideoClip>> task = [] {
        AssetLoader loader;
        return loader.LoadAssetAsyncV2<VideoClip>(kClip, AssetTag::GameplayScene).GetTask();
    }();
    Engine::Step();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result()->key, kClip);
}

// This call returns the handle itself instead of a task, and it is the same handle that the tag
// lists.
TEST_F(AssetLoaderTest, LoadAssetAsyncListsTheHandleAtOnce)
{
    host::AssetHandle handle = _loader.LoadAssetAsync(kPicture, AssetTag::CallEndingScreen);
    ASSERT_EQ(_loader.GetCacheList(AssetTag::CallEndingScreen).size(), 1u);
    EXPECT_TRUE(_loader.GetCacheList(AssetTag::CallEndingScreen)[0] == handle);
    EXPECT_FALSE(handle.IsDone());
    Engine::Step();
    EXPECT_EQ(handle.ResultAs<Sprite>()->height, 1280);
}

// For a prefab the tag stands for the object made from it, so releasing the tag destroys that
// object.
TEST_F(AssetLoaderTest, InstantiatePlacesTheObjectAndTheTagDestroysIt)
{
    Assets::RegisterTemplate("Prefabs/Sticker", [](GameObject* parent) -> GameObject& {
        GameObject& root = GameObject::Create("Sticker", parent);
        // A position the caller never asks for. Finding {1, 2, 0} afterwards proves that the
        // loader set it.
        root.Rect().localPosition = { 9, 9, 9 };
        return root;
    });
    GameObject& canvas = GameObject::Create("Canvas");
    auto made = _loader.InstantiateAssetAsyncU("Prefabs/Sticker", AssetTag::GameplayScene, { 1, 2, 0 }, &canvas);
    EXPECT_EQ(_loader.GetCacheListGO(AssetTag::GameplayScene).size(), 1u);
    Engine::Step();

    ASSERT_TRUE(made.IsCompleted());
    const host::Ref<GameObject> sticker = made.Result();
    ASSERT_TRUE(sticker.IsAlive());
    EXPECT_EQ(sticker->Parent(), &canvas);
    EXPECT_EQ(sticker->Rect().localPosition, (host::Vector3 { 1, 2, 0 }));

    _loader.CleanAssetWithTag(AssetTag::GameplayScene);
    // The object is checked after a frame has run, so the test doesn't depend on it being
    // destroyed within the release call.
    Engine::Step();
    EXPECT_FALSE(sticker.IsAlive());

    auto missing = _loader.InstantiateAssetAsyncU("Prefabs/None", AssetTag::GameplayScene, {}, nullptr);
    Engine::Step();
    EXPECT_THAT(ErrorOf(missing), HasSubstr("'Prefabs/None'"));
}

// Scenes are tracked by key, and a key that has been loaded is refused from then on, even after
// its unload.
TEST_F(AssetLoaderTest, ScenesLoadAndUnloadByKey)
{
    int builds = 0;
    // The counter tells a refused load from one that built the scene a second time.
    Engine::RegisterScene(2, "Gameplay", [&builds] {
        ++builds;
        GameObject::Create("GameplayRoot");
    });
    Assets::RegisterScene("Scenes/Gameplay", 2);

    auto load = _loader.LoadScene("Scenes/Gameplay");
    Engine::StepFrames(2);
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_NO_THROW(load.Result());
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(Engine::ActiveSceneIndex(), 2);

    auto twice = _loader.LoadScene("Scenes/Gameplay");
    // Refused at once, without waiting for a frame. The frames run below make sure that no load
    // was started behind the error.
    ASSERT_TRUE(twice.IsFaulted());
    EXPECT_THAT(ErrorOf(twice), HasSubstr("Scenes/Gameplay"));
    Engine::StepFrames(2);
    EXPECT_EQ(builds, 1) << "a refused key loads nothing";

    auto unload = _loader.UnloadScene("Scenes/Gameplay");
    Engine::Step();
    ASSERT_TRUE(unload.IsCompleted());
    EXPECT_NO_THROW(unload.Result());
    // The scene's objects went with it, not just its entry as the active scene.
    EXPECT_EQ(Engine::FindObject("GameplayRoot"), nullptr);

    // A key that was never loaded through this loader also fails right at the call.
    auto unknown = _loader.UnloadScene("Scenes/Other");
    ASSERT_TRUE(unknown.IsFaulted());
    EXPECT_THAT(ErrorOf(unknown), HasSubstr("'Scenes/Other'"));
    auto reload = _loader.LoadScene("Scenes/Gameplay");
    EXPECT_TRUE(reload.IsFaulted()) << "the unloaded scene's entry stays";
}

} // namespace
