// Every road's flows that fetch a screen, booted with that screen's template
// replaced by an object without a view, so that the registry never holds it.
// The extras' executable links every road, so the table lives here.
#include "tests/src/screens/ScreensTestSupport.h"

#include "host/engine/Log.h"
#include "host/resources/Resources.h"
#include "host/ui/BackKey.h"
#include "host/ui/Button.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/UIPopup.h"
#include "src/core/GameConstants.h"
#include "src/data/AnalyticDataController.h"
#include "src/screens/call/GunViewController.h"
#include "src/screens/call/InComingController.h"
#include "src/screens/chat/MessageViewController.h"
#include "src/screens/lists/SelectModeViewController.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace screens_test {

namespace {

using host::Engine;
using prankcall::GameConstants;
using prankcall::SoundType;

// One flow to run with one screen left out. The name becomes part of the test's name, so it must
// be unique and made of letters, digits and underscores. The two string_views own nothing and
// point at constants of GameConstants. The drive runs after the boot, and an empty one means that
// the boot itself reaches the missing screen.
struct Case {
    std::string name;
    std::string_view templatePath;
    std::string_view viewId;
    std::function<void()> drive;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class MissingScreenTest : public ScreensTest {
public:
    // The flows, one case each: the screen left out and how the user gets to it.
    static const std::vector<Case>& Cases()
    {
        // A local static is built on the first call, so the table does not depend on the
        // initialisation order of other globals. The lambdas only run inside a test, when the app
        // is up.
        static const std::vector<Case> cases {
            { "LoadingViewHideOpensHome", GameConstants::PREFAB_SELECT_MODE, GameConstants::SELECT_MODE_VIEW_NAME,
                [] {} },
            { "ModeButtonOpensList", GameConstants::PREFAB_SELECT_GUN, GameConstants::SELECT_GUN_VIEW_NAME,
                [] {
                    View("SelectModeView")
                        .GetGameObject()
                        .GetComponent<prankcall::SelectModeViewController>()
                        ->fakeCallVideoButton->PointerUp();
                } },
            { "ListBackButtonOpensHome", GameConstants::PREFAB_SELECT_MODE, GameConstants::SELECT_MODE_VIEW_NAME,
                [] {
                    // The home is the screen left out, so the list cannot be reached through it.
                    // It is filled and shown directly, and the back button then asks for the home.
                    List().Init(SoundType::FAKEMESSAGE);
                    ShowAndSettle("SelectGunView");
                    List().backButton->PointerUp();
                } },
            { "ChatPickOpensChat", GameConstants::PREFAB_MESSAGE_VIEW, GameConstants::MESSAGE_VIEW_NAME,
                [] {
                    OpenList(SoundType::FAKEMESSAGE);
                    TapTile(SoundType::FAKEMESSAGE);
                } },
            { "CallPickOpensIncomingCall", GameConstants::PREFAB_IN_COMING, GameConstants::IN_COMING_VIEW_NAME,
                [] {
                    OpenList(SoundType::FAKECALLVIDEO);
                    TapTile(SoundType::FAKECALLVIDEO);
                } },
            { "AnswerOpensInCall", GameConstants::PREFAB_GAME_VIEW, GameConstants::GUN_VIEW_NAME,
                [] {
                    ShowIncoming();
                    Incoming().openGunViewButton->Tap();
                } },
            { "DeclineOpensCallEnded", GameConstants::PREFAB_CALL_ENDED, GameConstants::CALL_ENDED_VIEW_NAME,
                [] {
                    ShowIncoming();
                    Incoming().declineButton->Tap();
                } },
            { "InCallBackKeyReturnsToList", GameConstants::PREFAB_SELECT_GUN, GameConstants::SELECT_GUN_VIEW_NAME,
                [] {
                    ShowCall();
                    // The key is pressed in a later frame and not during the drive itself, so it
                    // is handled inside the engine run that FailureOf does after the drive.
                    Engine::PostToNextFrame([] { host::BackKey::Press(); });
                } },
            { "ChatBackButtonReturnsToList", GameConstants::PREFAB_SELECT_GUN, GameConstants::SELECT_GUN_VIEW_NAME,
                [] {
                    auto& chat = *View("MessageView").GetGameObject().GetComponent<prankcall::MessageViewController>();
                    // The chat is given its character before it is shown, and the list that its
                    // back button wants is the missing screen.
                    chat.Init(First(SoundType::FAKEMESSAGE), false);
                    ShowAndSettle("MessageView");
                    chat.backButton->PointerUp();
                } },
        };
        return cases;
    }

protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        // Like the other answers here, this is set before BootWithout, so it already holds when
        // the app starts.
        bridge->answers["IsCameraPermissionGranted"] = true;
        // No random popup over the flows.
        bridge->remoteInts["timer_recome_caller_notification"] = 0;
        bridge->remoteInts["timer_recome_messenger_notification"] = 0;
    }

    // Boots with the template at the path building a bare object; runs until
    // the loading view has started to hide.
    void BootWithout(std::string_view templatePath)
    {
        host::SaveFile::SetDataFolder(dataDir);
        prankcall::InstallApp(prankcall::AppSetup {
            prankcall::DefaultAssetsDir(), [state = bridge] { return std::make_unique<RecordingBridge>(state); } });
        host::Resources::RegisterTemplate(std::string(templatePath),
            [](host::GameObject* parent) -> host::GameObject& { return host::GameObject::Create("Bare", parent); });
        prankcall::LaunchApp();
        // The loading view may already be destroyed when the condition is checked, hence the null
        // test before its UIView is read.
        ASSERT_TRUE(Engine::RunUntil(
            [] {
                const host::GameObject* loading = Engine::FindObject("FirstView");
                return loading == nullptr || !loading->GetComponent<host::UIView>()->IsVisible();
            },
            600))
            << "the loading view never started to hide";
        // Hiding has only begun at this point. The extra time lets it finish and open the home,
        // which is the whole flow of the first case.
        Engine::RunFor(1.5);
    }

    // Shows a view directly instead of through the app's flow, so a case can start at its screen
    // without passing through others. It returns only when the view is fully visible, since a
    // handler may ignore input during the animation.
    static void ShowAndSettle(const std::string& id)
    {
        View(id).Show();
        ASSERT_TRUE(Engine::RunUntil([&id] { return View(id).IsVisible(); }, 120)) << id;
    }

    static prankcall::SoundConfig First(SoundType type) { return Catalogue(type).front(); }

    // A tap on the first character of the shown list, unlocked from the start.
    static void TapTile(SoundType type)
    {
        // A null tile means that the list has no cell for the character, so the check has to come
        // before the tap.
        prankcall::SoundCellItem* tile = TileOf(type, First(type).id);
        ASSERT_NE(tile, nullptr);
        tile->openInComingViewButton->Tap();
    }

    static void ShowCall()
    {
        auto& call = *View("GunView").GetGameObject().GetComponent<prankcall::GunViewController>();
        // The call gets its character before it is shown. Going to GunView directly leaves the
        // incoming call out of the flow.
        call.Init(First(SoundType::FAKECALLVIDEO));
        ShowAndSettle("GunView");
    }

    static prankcall::InComingController& Incoming()
    {
        return *View("InComingView").GetGameObject().GetComponent<prankcall::InComingController>();
    }

    static void ShowIncoming()
    {
        // Init hands back work that finishes over several frames. The handle stays alive in this
        // scope while the engine runs, and the view is shown only after completion.
        auto setUp = Incoming().Init(First(SoundType::FAKECALLVIDEO), false);
        ASSERT_TRUE(Engine::RunUntil([&setUp] { return setUp.IsCompleted(); }, 600));
        ShowAndSettle("InComingView");
    }

    // The failure of the drive: what it threw, or else the error line that the
    // host logged for a handler that threw.
    static std::optional<std::string> FailureOf(std::size_t before, const std::function<void()>& drive)
    {
        try {
            drive();
            Engine::RunFor(1);
        } catch (const prankcall::MissingViewError& error) {
            return error.what();
        }
        const std::vector<host::LogLine> lines = host::Log::Lines();
        for (std::size_t i = before; i < lines.size(); ++i) {
            // Matches the middle of a line too, so a message that wraps the missing-screen error
            // in a longer sentence is found as well.
            if (lines[i].level == host::LogLevel::Error && lines[i].text.find("the screen \"") != std::string::npos) {
                return lines[i].text;
            }
        }
        return std::nullopt;
    }
};

// The parameter is added in a derived class because MissingScreenTest also serves a plain TEST_F,
// which has no parameter to offer.
class MissingScreenFlowTest : public MissingScreenTest, public testing::WithParamInterface<Case> { };

TEST_P(MissingScreenFlowTest, FailsNamingTheScreen)
{
    const Case& c = GetParam();
    // Counted before the boot, since in the case with an empty drive the error is logged while
    // booting.
    const std::size_t from = host::Log::Lines().size();
    BootWithout(c.templatePath);
    // Makes sure the setup worked: if the view were registered after all, the flow would succeed
    // and the test would prove nothing.
    ASSERT_EQ(Views()->GetView(std::string(c.viewId)), nullptr);
    const std::optional<std::string> failure = FailureOf(from, c.drive);
    ASSERT_TRUE(failure.has_value()) << "nothing failed";
    // Checks the id as well as the wording, so that a failure over some other screen does not
    // pass.
    EXPECT_NE(failure->find("the screen \"" + std::string(c.viewId) + "\" is not registered"), std::string::npos)
        << *failure;
    // The small loading popup ignores the back key: no failure may leave it up.
    for (host::UIPopup* popup : host::PopupCatalogue::ShownPopups()) {
        EXPECT_NE(popup->PopupName(), prankcall::GameConstants::POPUP_MINILOADING_NAME);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, MissingScreenFlowTest, testing::ValuesIn(MissingScreenTest::Cases()),
    [](const testing::TestParamInfo<Case>& entry) { return entry.param.name; });

// The one flow that goes on: a call whose end screen is missing still ends.
TEST_F(MissingScreenTest, TheEndOfACallWithoutItsEndScreenStillHidesTheCallAndCountsIt)
{
    const std::size_t from = host::Log::Lines().size();
    BootWithout(GameConstants::PREFAB_CALL_ENDED);
    ShowCall();
    auto& counters = *prankcall::ServiceLocator::Instance().Resolve<prankcall::AnalyticDataController>();
    // Read before the call ends, so that the check is on the increase by one and not on an
    // absolute count.
    const int32_t completed = counters.CompletedLevel();
    auto& call = *View("GunView").GetGameObject().GetComponent<prankcall::GunViewController>();
    // In contrast to the flows above, the handler must deal with the missing screen itself. An
    // escaping exception could leave the call on screen or uncounted.
    ASSERT_NO_THROW(call.backButton->PointerUp());
    EXPECT_TRUE(View("GunView").IsHidden());
    EXPECT_EQ(counters.CompletedLevel(), completed + 1);
    // Nothing is left to drive; the empty function only reuses the search through the log lines
    // written since the start of the test.
    const std::optional<std::string> failure = FailureOf(from, [] {});
    ASSERT_TRUE(failure.has_value()) << "the missing end screen was not told";
    EXPECT_EQ(*failure, "the call ended without its end screen: the screen \"CallEndedView\" is not registered");
}

} // namespace

} // namespace screens_test
