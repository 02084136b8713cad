/*
 * Runs the shared popups through their buttons and checks the bridge calls, label terms and popup
 * states that follow. The fixture registers the common templates; a test then fetches a popup by
 * name, fills it in, pushes it on the stack and settles the engine before tapping. Closing starts
 * within the tap, but a popup leaves the stack's count only when its hide has finished, so tests
 * look for the hiding state first and settle before checking that nothing is shown. Other popups
 * are raised indirectly, by a network event or an unavailable video.
 */
#include "app/Popups.h"
#include "host/engine/GameObject.h"
#include "host/ui/BackKey.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"
#include "src/bridge/NetworkStateEvent.h"
#include "src/ui/AlertPopup.h"
#include "src/ui/BrokenScreenPopup.h"
#include "src/ui/CommonMessagePopup.h"
#include "src/ui/LoginPopup.h"
#include "src/ui/ReloadPopup.h"
#include "tests/src/ui/UiTestSupport.h"

#include <gmock/gmock.h>

namespace {

using host::Button;
using host::Engine;
using host::GameObject;
using host::PopupCatalogue;
using host::Ref;
using host::UIPopup;
using prankcall::PopupStackRegistry;
using testing::ElementsAre;
using testing::IsEmpty;
using ui_test::UiTest;

class CommonPopupsTest : public UiTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and the templates are registered on top of it; every
        // fetch by name below relies on them.
        UiTest::SetUp();
        prankcall::RegisterCommonPopups();
    }

    static Button& ButtonNamed(const Ref<UIPopup>& popup, const std::string& name)
    {
        GameObject* object = popup->GetGameObject().Find(name);
        if (object == nullptr || object->GetComponent<Button>() == nullptr) {
            // The helper returns a reference, so it cannot return null, and a fatal test assertion
            // works only in functions returning void. Throwing ends the test with the missing
            // name.
            throw std::logic_error("no button " + name);
        }
        return *object->GetComponent<Button>();
    }

    // Fetches an alert with its terms and pushes it as the camera alerts do.
    Ref<UIPopup> PushAlert()
    {
        auto popup = PopupCatalogue::Get("AlertPopup");
        auto* alert = popup->GetGameObject().GetComponent<prankcall::AlertPopup>();
        alert->SetTitleTermKey("key_alert");
        alert->SetMessageTermKey("key_camera_permission_message");
        // Two separate actions are set on purpose: the second call must add to the first, not
        // replace it, and each has its own counter.
        alert->SetConfirmButton([this] { ++confirms; });
        alert->SetConfirmButton([this] { ++secondConfirms; });
        PopupStackRegistry::AddPopupToStack(popup, prankcall::KeepCurrent {}, 3276, "None");
        // Lets the show finish, so callers receive an alert that is ready for a tap.
        Settle();
        return popup;
    }

    int confirms = 0;
    int secondConfirms = 0;
};

TEST_F(CommonPopupsTest, EveryTemplateIsFetchableAtTheOrdinaryOrder)
{
    struct Case {
        const char* name;
        bool hideOnBack;
    };
    for (const Case& c : { Case { "LostInternetPopup", false }, Case { "MiniLoadingPopup", false },
             Case { "CommonMessagePopup", true }, Case { "AlertPopup", true }, Case { "ReloadPopup", true } }) {
        auto popup = PopupCatalogue::Get(c.name);
        ASSERT_TRUE(popup) << c.name;
        // Fetching creates the popup without showing it; it appears once it is pushed on the
        // stack.
        EXPECT_TRUE(popup->IsHidden()) << c.name;
        EXPECT_EQ(popup->_customSortingOrder, 3276) << c.name;
        // The two popups marked false stay open on the back key, so something other than that key
        // has to close them.
        EXPECT_EQ(popup->HideOnBackButton, c.hideOnBack) << c.name;
        EXPECT_GT(popup->hideDuration, 0) << c.name << ": the count must outlast the press that closes it";
    }
}

TEST_F(CommonPopupsTest, AnAlertConfirmRunsEveryAddedActionAndCloses)
{
    auto popup = PushAlert();
    auto* alert = popup->GetGameObject().GetComponent<prankcall::AlertPopup>();
    EXPECT_EQ(alert->_titleLocalize->Term(), "key_alert");
    EXPECT_EQ(alert->_messageLocalize->Term(), "key_camera_permission_message");

    ASSERT_TRUE(ButtonNamed(popup, "confirmButton").Tap());
    // Both counters are read without a step, so the actions have run by the time Tap returns,
    // while the popup is only beginning to hide.
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(secondConfirms, 1);
    EXPECT_TRUE(popup->IsHiding());
}

TEST_F(CommonPopupsTest, AnAlertCancelClosesWithoutTheConfirmActions)
{
    auto popup = PushAlert();
    ASSERT_TRUE(ButtonNamed(popup, "cancelButton").Tap());
    EXPECT_TRUE(popup->IsHiding());
    // Settling before the counters are read also catches a confirm action that would run late, at
    // the end of the hide.
    Settle();
    EXPECT_EQ(confirms, 0);
    EXPECT_EQ(secondConfirms, 0);
    EXPECT_FALSE(PopupStackRegistry::HasPopupBeingShown());
}

TEST_F(CommonPopupsTest, AnAlertNeedsItsButtons)
{
    auto& object = GameObject::Create("Bare");
    object.AddComponent<UIPopup>();
    auto& alert = object.AddComponent<prankcall::AlertPopup>();
    // The object has a popup but no buttons or labels. Both setters throw instead of silently
    // doing nothing, so a badly wired template shows up at once.
    EXPECT_THROW(alert.SetConfirmButton([] {}), std::logic_error);
    EXPECT_THROW(alert.SetTitleTermKey("key_alert"), std::logic_error);
}

TEST_F(CommonPopupsTest, TheLostInternetButtonOpensTheNetworkSettingsAndLeavesThePopupUp)
{
    // The event is given an empty sender and no availability, and in that form it is handled as a
    // lost connection.
    prankcall::NetworkStateEvent offline { Ref<host::Object> {} };
    hub->Publish(offline);
    Settle();
    auto popup = controller->NetworkLostPopup();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(ButtonNamed(popup, "settingButton").Tap());
    // Time for a hide to finish, so the visibility check below would notice a popup that closes
    // itself after the tap.
    Settle();
    EXPECT_THAT(bridge->Actions(), ElementsAre("OpenInternetSetting()"));
    EXPECT_TRUE(popup->IsVisible());
    host::BackKey::Press();
    Settle();
    EXPECT_TRUE(popup->IsVisible()) << "the back key does not close it";
}

TEST_F(CommonPopupsTest, NoRewardedVideoShowsTheMessagePopup)
{
    ads->ShowVideoAds(99 + 3, [] {});
    Engine::Step();
    // The popup is raised by the ads code, so the test holds no reference to it and has to look it
    // up among those shown.
    auto shown = PopupCatalogue::ShownPopups();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0]->PopupName(), "CommonMessagePopup");
    // One above the 3276 with which the catalogue hands a popup out, so the order was raised when
    // it was shown.
    EXPECT_EQ(shown[0]->_customSortingOrder, 3277);
    auto* message = shown[0]->GetGameObject().GetComponent<prankcall::CommonMessagePopup>();
    EXPECT_EQ(message->_titleLocalize->Term(), "key_ads_unavail");
    EXPECT_EQ(message->_messageLocalize->Term(), "key_try_again");

    // The terms can be read after one step, but the button is tapped once the popup is fully up.
    Settle();
    ASSERT_TRUE(ButtonNamed(Ref<UIPopup>(shown[0]), "okButton").Tap());
    Settle();
    EXPECT_FALSE(PopupStackRegistry::HasPopupBeingShown());
}

// Adds a way to bring up the reload popup. Answers that affect its showing, such as
// IsShowReloadAd, must be set before ShowReload, because the popup asks while it is being shown.
class ReloadPopupTest : public CommonPopupsTest {
protected:
    Ref<UIPopup> ShowReload()
    {
        auto popup = PopupCatalogue::Get("ReloadPopup");
        PopupStackRegistry::AddPopupToStack(popup, prankcall::KeepCurrent {}, 3276, "None");
        Settle();
        return popup;
    }
};

TEST_F(ReloadPopupTest, ItsButtonRequestsTheReloadInterstitialEvenWhenNoneIsReadyAndCloses)
{
    auto popup = ShowReload();
    // Showing the popup already queried the bridge; clearing leaves just what the tap causes.
    bridge->calls.clear();
    ASSERT_TRUE(ButtonNamed(popup, "reloadButton").Tap());
    // With nothing ready the attempt still logs eligibility and asks once for availability, but no
    // interstitial is requested. Actions leaves out such queries, so that one is counted
    // separately.
    EXPECT_THAT(bridge->Actions(), ElementsAre("LogEvent(af_inters_ad_eligible, {})"));
    EXPECT_EQ(bridge->Count("IsInterAdsAvailable()"), 1U);
    EXPECT_TRUE(popup->IsHiding());

    bridge->answers["IsInterAdsAvailable"] = true;
    // A second popup is needed because the first is already closing. With an interstitial ready,
    // the same tap adds the request with code 9 after the event.
    auto second = ShowReload();
    bridge->calls.clear();
    ASSERT_TRUE(ButtonNamed(second, "reloadButton").Tap());
    EXPECT_THAT(bridge->Actions(), ElementsAre("LogEvent(af_inters_ad_eligible, {})", "ShowInterAds(9)"));
}

TEST_F(ReloadPopupTest, WithoutTheReloadAdShowingAndHidingTouchesNoAd)
{
    auto popup = ShowReload();
    popup->Hide();
    Settle();
    // The popup asks once when it shows and once when it hides. Both answers are no, so neither
    // direction touches an ad.
    EXPECT_EQ(bridge->Count("IsShowReloadAd()"), 2U);
    EXPECT_THAT(bridge->Actions(), IsEmpty());
}

TEST_F(ReloadPopupTest, WithTheReloadAdItShowsTheRectangleAdAndRestoresTheBanner)
{
    bridge->answers["IsShowReloadAd"] = true;
    auto popup = ShowReload();
    EXPECT_THAT(bridge->Actions(), ElementsAre("ShowRECTAds()")) << "mrec_type 0: the MREC";
    // Drops the call made by the show, so the next check sees the hide's calls alone.
    bridge->calls.clear();
    popup->Hide();
    // Checked without settling: the ads are swapped as the hide starts, and the rectangle is
    // removed before the banner comes back.
    EXPECT_THAT(bridge->Actions(), ElementsAre("HideRECTAds()", "ShowBanner()"));
}

TEST_F(ReloadPopupTest, SetKeyTermSetsTheThreeTerms)
{
    auto popup = PopupCatalogue::Get("ReloadPopup");
    auto* reload = popup->GetGameObject().GetComponent<prankcall::ReloadPopup>();
    // The terms are given in the order title, message, button; swapping two of them would put a
    // text on the wrong label.
    reload->SetKeyTerm({ "key_title", "key_message", "key_button" });
    EXPECT_EQ(reload->_titleLocalize->Term(), "key_title");
    EXPECT_EQ(reload->_messageLocalize->Term(), "key_message");
    EXPECT_EQ(reload->_buttonLocalize->Term(), "key_button");
}

TEST_F(CommonPopupsTest, TheBrokenScreenAndLoginComponentsActWhenAPopupCarriesThem)
{
    // Both components sit on one popup to share a single run, and their references are wired by
    // hand since this template is built in the test.
    PopupCatalogue::Register("BrokenScreen_Popup", [](GameObject* parent) -> GameObject& {
        GameObject& root = ui_test::PopupTemplate("BrokenScreen_Popup")(parent);
        auto& broken = root.AddComponent<prankcall::BrokenScreenPopup>();
        broken.closeButton = Ref<Button>(&GameObject::Create("closeButton", &root).AddComponent<Button>());
        auto& login = root.AddComponent<prankcall::LoginPopup>();
        auto& user = GameObject::Create("usernameTextField", &root).AddComponent<prankcall::TextInputField>();
        user.placeholder
            = Ref<host::Text>(&GameObject::Create("placeholder", &user.GetGameObject()).AddComponent<host::Text>());
        login.usernameTextField = Ref<prankcall::TextInputField>(&user);
        // The password field is left without a placeholder on purpose: the login component must
        // set its content type without needing one.
        login.passwordTextField = Ref<prankcall::TextInputField>(
            &GameObject::Create("passwordTextField", &root).AddComponent<prankcall::TextInputField>());
        return root;
    });
    auto popup = Push("BrokenScreen_Popup");
    // The content types and the placeholder text are set by the component itself, not by the
    // template, so the popup has to run before they are read.
    Settle();
    auto* login = popup->GetGameObject().GetComponent<prankcall::LoginPopup>();
    EXPECT_EQ(login->usernameTextField->contentType, prankcall::ContentType::EmailAddress);
    EXPECT_EQ(login->usernameTextField->placeholder->GetText(), "Enter username or email");
    EXPECT_EQ(login->passwordTextField->contentType, prankcall::ContentType::Password);
    EXPECT_FALSE(login->passwordTextField->placeholder);

    // The release alone closes this popup; no full tap is needed.
    ASSERT_TRUE(ButtonNamed(popup, "closeButton").PointerUp());
    EXPECT_TRUE(popup->IsHiding());
}

} // namespace
