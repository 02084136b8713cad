/*
 * Drives the ad slot of a list cell through the bindings a recycled cell receives and checks
 * whether the cell shows ad content, the cross-promotion tile or neither. MakeCell builds the
 * object tree, Cell::Bind plays the part of the list, and the loader that the factory hands out
 * decides how a request ends. With UseManualLoaders, each request parks its callback in a
 * LoaderLog shared by the fixture and the loaders, so a test can finish requests late, out of
 * order or after the cell is gone. The AdsHelper registered in SetUp must be in the ServiceLocator
 * before a slot asks for an ad.
 */
#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/engine/Log.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "src/bridge/AdsHelper.h"
#include "src/bridge/AdsNativeView.h"
#include "src/bridge/EditorAdsNative.h"
#include "src/bridge/EditorBridge.h"
#include "src/bridge/FakeAdsView.h"
#include "src/bridge/NativeLoaderFactory.h"
#include "src/core/ServiceLocator.h"
#include "tests/src/bridge/BridgeTestSupport.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace prankcall {

// Nothing in the app sets the facade's native flag; tests do.
struct AdsHelperAccess {
    // Set this before Bind(true): with the flag off, the slot shows the cross-promotion tile and
    // creates no loader.
    static void SetNativeInit(AdsHelper& ads, bool nativeInit) { ads._nativeInit = nativeInit; }
};

} // namespace prankcall

namespace {

using prankcall::AdsHelper;
using prankcall::AdsHelperAccess;
using prankcall::Scipts::Services::AdsNative::EditorAdsNative;
using prankcall::Scipts::Services::AdsNative::IAdsNativeLoader;
using prankcall::Scipts::Services::AdsNative::NativeLoaderFactory;
using prankcall::Scipts::Services::AdsNative::Views::AdsNativeView;
using prankcall::Scipts::Services::AdsNative::Views::FakeAdsView;
using testing::ElementsAre;
using testing::IsEmpty;

// A loader whose request the test completes by hand.
struct LoaderLog {
    // One entry per RequestAds call, in request order, across all loaders that share the log.
    // Entries are never removed, so a test can still run the callback of an outdated request.
    std::vector<std::function<void()>> callbacks;
    // The answer of IsLoaded for every loader on this log. The test sets it by hand and OnDestroy
    // clears it.
    bool loaded = false;
    // Counts OnDestroy calls, not C++ destructor runs.
    int destroyed = 0;
    // Role and object name in call order, such as "cta CtaArea".
    std::vector<std::string> registered;
};

// Holds no state besides the log, so what the test sees does not depend on how long the slot keeps
// the loader.
class ManualLoader : public IAdsNativeLoader {
public:
    explicit ManualLoader(std::shared_ptr<LoaderLog> log)
        : _log(std::move(log))
    {
    }

    void RequestAds(std::function<void()> callBackOnAdLoaded) override
    {
        // Storing the callback instead of running it leaves the request pending until the test
        // calls the entry.
        _log->callbacks.push_back(std::move(callBackOnAdLoaded));
    }
    void OnDestroy() override
    {
        ++_log->destroyed;
        _log->loaded = false;
    }
    bool IsLoaded() override { return _log->loaded; }
    // These getters each return a different text, so a slot that puts one into the wrong field
    // fails the comparison.
    std::string IconTexture() const override { return "icon.png"; }
    std::string AdChoicesTexture() const override { return "choices.png"; }
    std::string HeadLineStr() const override { return "Headline"; }
    std::string CTA() const override { return "Install"; }
    std::string Advertiser() const override { return "Someone"; }
    void RegisterIcon(host::GameObject& object) override { Note("icon", object); }
    void RegisterAdChoicesIcon(host::GameObject& object) override { Note("choices", object); }
    void RegisterCTA(host::GameObject& object) override { Note("cta", object); }
    void RegisterHeadLine(host::GameObject& object) override { Note("headline", object); }

private:
    void Note(const std::string& what, host::GameObject& object)
    {
        // Recording the object's name as well as the role shows a mix-up between similar objects:
        // the call-to-action role must get "CtaArea", not "CtaText".
        _log->registered.push_back(what + " " + object.Name());
    }

    // Shared ownership keeps the log alive for a loader that outlives the fixture's own pointer.
    std::shared_ptr<LoaderLog> _log;
};

// One list cell with its ad slot, laid out as a cell template would be.
struct Cell {
    // These are plain pointers that own nothing. They must not be followed once the cell's object
    // has been destroyed.
    host::GameObject* object = nullptr;
    host::GameObject* content = nullptr;
    host::GameObject* ctaArea = nullptr;
    host::Image* background = nullptr;
    host::CanvasGroup* contentGroup = nullptr;
    host::CanvasGroup* mainGroup = nullptr;
    host::RawImage* icon = nullptr;
    host::RawImage* choices = nullptr;
    host::Text* headline = nullptr;
    host::Text* cta = nullptr;
    host::Text* advertiser = nullptr;
    FakeAdsView* fake = nullptr;
    AdsNativeView* slot = nullptr;

    // The binding of a character-list cell: an ad tile asks the slot for an
    // ad; any other tile hides the cross-promotion tile and deactivates the slot.
    void Bind(bool adTile) const
    {
        if (adTile) {
            slot->RequestAd();
        } else {
            fake->GetGameObject().SetActive(false);
            // If an ad is loaded, deactivating the slot also releases it, which the tests see in
            // the destroyed count.
            slot->SetActive(false);
        }
    }

    bool ContentShown() const { return content->ActiveSelf(); }
    bool FakeShown() const { return fake->GetGameObject().ActiveSelf(); }
    std::string FakePicture() const
    {
        const auto& sprite = fake->_image->GetSprite();
        // A picture that was never set reads as "none", so a comparison fails with a readable text
        // instead of dereferencing an empty sprite.
        return sprite ? sprite->key : "none";
    }
};

Cell MakeCell()
{
    Cell cell;
    // The root starts inactive and is switched on as the last step, after all references of the
    // slot are set. A field wired after that would still be null when the cell is activated.
    cell.object = &host::GameObject::CreateInactive("Cell");
    cell.background = &cell.object->AddComponent<host::Image>();
    cell.mainGroup = &cell.object->AddComponent<host::CanvasGroup>();
    cell.content = &host::GameObject::Create("Content", cell.object);
    cell.contentGroup = &cell.content->AddComponent<host::CanvasGroup>();
    cell.icon = &host::GameObject::Create("Icon", cell.content).AddComponent<host::RawImage>();
    cell.choices = &host::GameObject::Create("AdChoices", cell.content).AddComponent<host::RawImage>();
    cell.headline = &host::GameObject::Create("Headline", cell.content).AddComponent<host::Text>();
    cell.cta = &host::GameObject::Create("CtaText", cell.content).AddComponent<host::Text>();
    cell.advertiser = &host::GameObject::Create("Advertiser", cell.content).AddComponent<host::Text>();
    // Separate from the "CtaText" label: the slot writes the text there but registers this object
    // with the loader.
    cell.ctaArea = &host::GameObject::Create("CtaArea", cell.content);
    auto& fakeObject = host::GameObject::Create("FakeAds", cell.object);
    auto& picture = fakeObject.AddComponent<host::Image>();
    cell.fake = &fakeObject.AddComponent<FakeAdsView>();
    cell.fake->_image = &picture;
    // The order matters: the first sprite belongs to isGameOne being true, the second to the
    // default.
    cell.fake->listFakeAdsView
        = { host::Sprite { "cross_game_1", 200, 200 }, host::Sprite { "cross_game_2", 200, 200 } };
    cell.slot = &cell.object->AddComponent<AdsNativeView>();
    cell.slot->contentGameObject = cell.content;
    cell.slot->fakeAdsView = cell.fake;
    cell.slot->adsIcon = cell.icon;
    cell.slot->adsChoicesIcon = cell.choices;
    cell.slot->adsHeadLine = cell.headline;
    cell.slot->adsCTAText = cell.cta;
    cell.slot->advertiserText = cell.advertiser;
    cell.slot->adsCtatGameObject = cell.ctaArea;
    cell.slot->bgImage = cell.background;
    cell.slot->contentCanvasGroup = cell.contentGroup;
    cell.slot->mainCanvasGroup = cell.mainGroup;
    cell.object->SetActive(true);
    return cell;
}

class NativeAdsTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        bridge_test::RegisterHub();
        prankcall::EditorBridge bridge;
        ads = std::make_shared<AdsHelper>(bridge);
        prankcall::ServiceLocator::Instance().Register<AdsHelper>(ads);
    }

    void UseManualLoaders()
    {
        // The lambda holds its own copy of the log pointer, and each call makes a fresh loader on
        // that same log. Call this before the Bind(true) whose loader the test wants to control.
        NativeLoaderFactory::SetLoaderMaker([log = loaderLog] { return std::make_unique<ManualLoader>(log); });
    }

    std::shared_ptr<AdsHelper> ads;
    std::shared_ptr<LoaderLog> loaderLog = std::make_shared<LoaderLog>();
};

TEST_F(NativeAdsTest, TheDesktopLoaderAnswersFixedTextsAndNeverLoads)
{
    EditorAdsNative loader;
    bool called = false;

    loader.RequestAds([&] { called = true; });
    // Running some frames gives a deferred callback the chance to arrive, so the check below does
    // not pass just because it looked too early.
    host::Engine::StepFrames(5);

    EXPECT_FALSE(called);
    EXPECT_FALSE(loader.IsLoaded());
    EXPECT_EQ(loader.IconTexture(), "");
    EXPECT_EQ(loader.AdChoicesTexture(), "");
    EXPECT_EQ(loader.HeadLineStr(), "Test HEAD LINE Ads");
    EXPECT_EQ(loader.CTA(), "Test CTA");
    EXPECT_EQ(loader.Advertiser(), "Test ADS");
}

TEST_F(NativeAdsTest, TheFactoryMakesANewDesktopLoaderOnEveryCall)
{
    // Both loaders are kept alive at once. If the first were freed before the second was made, its
    // address could be reused and the comparison would prove nothing.
    const auto first = NativeLoaderFactory::GetAdsNativeLoader();
    const auto second = NativeLoaderFactory::GetAdsNativeLoader();

    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(dynamic_cast<EditorAdsNative*>(first.get()), nullptr);
    EXPECT_NE(dynamic_cast<EditorAdsNative*>(second.get()), nullptr);
}

TEST_F(NativeAdsTest, TheCrossPromotionTileShowsTheSecondTargetUnlessMarkedFirst)
{
    const Cell cell = MakeCell();

    cell.fake->SetUp();
    EXPECT_EQ(cell.FakePicture(), "cross_game_2");

    cell.fake->SetIsgameOneTrue();
    EXPECT_TRUE(cell.fake->isGameOne);
    EXPECT_EQ(cell.FakePicture(), "cross_game_1");

    // The two setters differ: the one above swaps the picture at once, while this one just clears
    // the flag. The first picture therefore stays until the next SetUp.
    cell.fake->SetIsgameOneFasle();
    EXPECT_FALSE(cell.fake->isGameOne);
    EXPECT_EQ(cell.FakePicture(), "cross_game_1");
    cell.fake->SetUp();
    EXPECT_EQ(cell.FakePicture(), "cross_game_2");

    cell.fake->isGameOne = true;
    cell.fake->SetUp();
    EXPECT_EQ(cell.FakePicture(), "cross_game_1");
}

TEST_F(NativeAdsTest, ATileWithoutItsTwoPicturesFailsClearly)
{
    const Cell cell = MakeCell();
    cell.fake->listFakeAdsView = { host::Sprite { "only_one", 1, 1 } };

    // With isGameOne set, the single sprite at index 0 is enough. Clearing the flag makes SetUp
    // ask for index 1 of a one-element list, which throws.
    cell.fake->isGameOne = true;
    cell.fake->SetUp();
    EXPECT_EQ(cell.FakePicture(), "only_one");
    cell.fake->isGameOne = false;
    EXPECT_THROW(cell.fake->SetUp(), std::out_of_range);
}

TEST_F(NativeAdsTest, AnAdTileShowsTheCrossPromotionTileWhileTheNativeFlagIsOff)
{
    const Cell cell = MakeCell();
    // The manual maker is installed although no loader should be made, so a request sent in spite
    // of the flag would leave a callback in the log.
    UseManualLoaders();

    cell.Bind(true);

    EXPECT_FALSE(cell.ContentShown());
    EXPECT_TRUE(cell.FakeShown());
    EXPECT_EQ(cell.FakePicture(), "cross_game_2");
    EXPECT_FALSE(cell.slot->IsActive());
    EXPECT_EQ(cell.slot->AdsLoader(), nullptr);
    EXPECT_THAT(loaderLog->callbacks, IsEmpty());
    EXPECT_FALSE(host::Log::Contains("Request Native Ads"));
}

TEST_F(NativeAdsTest, WithTheDesktopLoaderNoAdIsEverBoundEvenWithTheNativeFlagSet)
{
    const Cell cell = MakeCell();
    AdsHelperAccess::SetNativeInit(*ads, true);

    cell.Bind(true);
    host::Engine::StepFrames(10);

    EXPECT_TRUE(host::Log::Contains("Request Native Ads"));
    // A loader was created this time, but it never calls back, so the cell stays on the
    // cross-promotion tile.
    EXPECT_NE(dynamic_cast<EditorAdsNative*>(cell.slot->AdsLoader()), nullptr);
    EXPECT_FALSE(cell.ContentShown());
    EXPECT_TRUE(cell.FakeShown());
    EXPECT_FALSE(cell.slot->IsActive());
    // The loader has a fixed headline to offer, so an empty label shows that nothing was copied
    // from it.
    EXPECT_EQ(cell.headline->GetText(), "");
}

TEST_F(NativeAdsTest, ARecycledCellHidesTheAdContentAndTheCrossPromotionTileForACharacter)
{
    const Cell cell = MakeCell();
    // The sequence contains each possible step between two bindings: ad to character, character to
    // character, character to ad, and ad to ad.
    const bool bindings[] = { true, false, false, true, true, false };

    for (const bool adTile : bindings) {
        cell.Bind(adTile);

        EXPECT_FALSE(cell.ContentShown()) << adTile;
        EXPECT_EQ(cell.FakeShown(), adTile);
        EXPECT_FALSE(cell.slot->IsActive());
    }
    // The flag is changed on a cell already in use, which shows that each ad binding chooses the
    // picture again.
    cell.fake->isGameOne = true;
    cell.Bind(true);
    EXPECT_EQ(cell.FakePicture(), "cross_game_1");
}

TEST_F(NativeAdsTest, ALoadedAdReplacesTheCrossPromotionTileAndIsReleasedWhenTheCellIsRecycled)
{
    const Cell cell = MakeCell();
    AdsHelperAccess::SetNativeInit(*ads, true);
    UseManualLoaders();

    cell.Bind(true);
    ASSERT_EQ(loaderLog->callbacks.size(), 1U);
    EXPECT_TRUE(cell.FakeShown());
    // Binding does not depend on this flag: in the late-load test the content appears while it is
    // still false.
    loaderLog->loaded = true;
    loaderLog->callbacks[0]();

    EXPECT_TRUE(cell.ContentShown());
    EXPECT_FALSE(cell.FakeShown());
    EXPECT_TRUE(cell.slot->IsActive());
    EXPECT_FALSE(cell.background->raycastTarget);
    EXPECT_FALSE(cell.contentGroup->interactable);
    EXPECT_FALSE(cell.mainGroup->interactable);
    EXPECT_EQ(cell.icon->texture, "icon.png");
    EXPECT_EQ(cell.choices->texture, "choices.png");
    EXPECT_EQ(cell.headline->GetText(), "Headline");
    EXPECT_EQ(cell.cta->GetText(), "Install");
    EXPECT_EQ(cell.advertiser->GetText(), "Someone");
    // The match is strict on order and count. The advertiser text is filled in but never
    // registered.
    EXPECT_THAT(
        loaderLog->registered, ElementsAre("icon Icon", "headline Headline", "choices AdChoices", "cta CtaArea"));

    cell.Bind(false);
    EXPECT_EQ(loaderLog->destroyed, 1);
    EXPECT_FALSE(cell.ContentShown());
    EXPECT_FALSE(cell.FakeShown());
    EXPECT_FALSE(cell.slot->IsActive());
    // Releasing the ad does not drop the loader, so the slot still returns a pointer here.
    EXPECT_NE(cell.slot->AdsLoader(), nullptr);

    // Hiding a slot whose ad is already released must not release it again, so the count stays at
    // 1.
    cell.Bind(false);
    EXPECT_EQ(loaderLog->destroyed, 1);
}

TEST_F(NativeAdsTest, ALateLoadDoesNotBindOntoACellThatMovedOn)
{
    const Cell cell = MakeCell();
    AdsHelperAccess::SetNativeInit(*ads, true);
    UseManualLoaders();

    cell.Bind(true);
    cell.Bind(false);
    // This callback belongs to a request that Bind(false) has already overtaken.
    loaderLog->callbacks[0]();
    EXPECT_FALSE(cell.ContentShown());
    EXPECT_FALSE(cell.slot->IsActive());

    // Two requests in a row leave entries 1 and 2 pending. Entry 1 is outdated and must change
    // nothing; entry 2 is the latest and may bind.
    cell.Bind(true);
    cell.Bind(true);
    ASSERT_EQ(loaderLog->callbacks.size(), 3U);
    loaderLog->callbacks[1]();
    EXPECT_FALSE(cell.ContentShown());
    EXPECT_TRUE(cell.FakeShown());
    loaderLog->callbacks[2]();
    EXPECT_TRUE(cell.ContentShown());
    EXPECT_FALSE(cell.FakeShown());

    cell.Bind(true);
    host::Engine::Destroy(*cell.object);
    // The step lets the destruction finish before entry 3 runs. From here the pointers in cell are
    // dead, so the test looks at the error log instead.
    host::Engine::Step();
    loaderLog->callbacks[3]();
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error), 0U);
}

TEST_F(NativeAdsTest, DisablingTheSlotReleasesALoadedAd)
{
    const Cell cell = MakeCell();
    AdsHelperAccess::SetNativeInit(*ads, true);
    UseManualLoaders();
    cell.Bind(true);
    loaderLog->loaded = true;
    loaderLog->callbacks[0]();

    // The whole cell is switched off here, without Bind, so the release must follow from the
    // deactivation itself.
    cell.object->SetActive(false);

    EXPECT_EQ(loaderLog->destroyed, 1);
}

TEST_F(NativeAdsTest, RequestingAnAdNeedsTheAdsFacade)
{
    const Cell cell = MakeCell();
    // Cleared after the cell is built, so the exception comes from the request and not from the
    // set-up.
    prankcall::ServiceLocator::Instance().Clear();

    EXPECT_THROW(cell.slot->RequestAd(), std::invalid_argument);
}

} // namespace
