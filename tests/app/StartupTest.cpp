#include "tests/app/AppTestSupport.h"

#include "app/ScriptedBridge.h"
#include "host/engine/Device.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/messaging/MessageBroker.h"
#include "host/messaging/MessageHub.h"
#include "host/savefile/SaveFile.h"
#include "src/bridge/AdsHelper.h"
#include "src/bridge/AnalyticHelper.h"
#include "src/bridge/AndroidNotificationHelper.h"
#include "src/bridge/EditorBridge.h"
#include "src/bridge/InterAdsCallback.h"
#include "src/bridge/NetworkStateEvent.h"
#include "src/bridge/VideoAdsCallback.h"
#include "src/core/AssetLoader.h"
#include "src/core/CustomRandom.h"
#include "src/core/DLog.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/core/IRandomService.h"
#include "src/core/ServiceLocator.h"
#include "src/core/UseGunEvent.h"
#include "src/data/AnalyticDataController.h"
#include "src/data/BackgroundDataController.h"
#include "src/data/GunDataController.h"
#include "src/data/SettingController.h"
#include "src/data/ToggleEvents.h"
#include "src/ui/SimpleViewController.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

using prankcall::GameSingleton;
using prankcall::ServiceLocator;

// The eleven service types, as the registry is asked for them.
using Services = std::tuple<host::IMessageHub, prankcall::AnalyticHelper, prankcall::SettingController,
    prankcall::AnalyticDataController, prankcall::BackgroundDataController, prankcall::GunDataController,
    prankcall::IRandomService, prankcall::AssetLoader, prankcall::SimpleViewController, prankcall::AdsHelper,
    prankcall::AndroidNotificationHelper>;

// Each service is held as a shared_ptr<void>, which still shares ownership with the typed pointer,
// so one vector can keep all the types alive. The braces make the calls run from left to right in
// tuple order.
template<std::size_t... I> std::vector<std::shared_ptr<void>> ResolveAll(std::index_sequence<I...>)
{
    return { std::shared_ptr<void>(ServiceLocator::Instance().Resolve<std::tuple_element_t<I, Services>>())... };
}

std::vector<std::shared_ptr<void>> ResolveAll()
{
    return ResolveAll(std::make_index_sequence<std::tuple_size_v<Services>>());
}

// Which of the eleven types are registered now, in their order: "11100000000".
template<std::size_t... I> std::string RegisteredNow(std::index_sequence<I...>)
{
    // The braces build the string from a list of characters, one for each type. With only the
    // first three registered the result is 11100000000.
    return { (ServiceLocator::Instance().IsRegistered<std::tuple_element_t<I, Services>>() ? '1' : '0')... };
}

std::string RegisteredNow()
{
    return RegisteredNow(std::make_index_sequence<std::tuple_size_v<Services>>());
}

// The desktop stub that tells when the ads facade reads its first kind.
class ProbeBridge : public prankcall::EditorBridge {
public:
    explicit ProbeBridge(std::function<void()> onFirstKindRead)
        : _onFirstKindRead(std::move(onFirstKindRead))
    {
    }

    // The callback runs before the value is handed back, so it sees the registry while the ads
    // facade is still being built. The answer itself stays the stub's, and only the key that the
    // facade reads first sets it off.
    int32_t GetRemoteConfigIntValue(const std::string& key) override
    {
        if (key == "banner_type_of_screen_1" && _onFirstKindRead) {
            _onFirstKindRead();
        }
        return EditorBridge::GetRemoteConfigIntValue(key);
    }

private:
    std::function<void()> _onFirstKindRead;
};

// Each call of the factory makes a new bridge, which matters because a boot asks it for more than
// one.
prankcall::StartupServices::BridgeFactory Desktop()
{
    return [] { return std::make_unique<prankcall::EditorBridge>(); };
}

class StartupTest : public app_test::AppTest { };

TEST_F(StartupTest, EveryServiceResolvesAfterStartUpButTheRandomServiceOnlyUnderItsInterface)
{
    Boot(Desktop());
    for (const auto& service : ResolveAll()) {
        EXPECT_NE(service, nullptr);
    }
    // The cast shows which class stands behind the interface, while the lookup under the class's
    // own name has to throw.
    EXPECT_NE(std::dynamic_pointer_cast<prankcall::CustomRandom>(
                  ServiceLocator::Instance().Resolve<prankcall::IRandomService>()),
        nullptr);
    try {
        ServiceLocator::Instance().Resolve<prankcall::CustomRandom>();
        ADD_FAILURE() << "CustomRandom resolved";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Type 'CustomRandom' has not been registered.");
    }
}

TEST_F(StartupTest, TheBridgeAndTheHubComeBeforeTheServicesThatUseThem)
{
    Boot(Desktop());
    host::Engine::Step();
    const auto lines = TraceLines();
    const auto first = IndexOf(lines, "log info: Hahahha InitServices 11111111");
    // The closing line is the beginning of the opening one, so a search by partial text could stop
    // at the wrong line. std::find compares whole lines. If it finds nothing, last equals the
    // number of lines, and the check against open_scene fails.
    const auto last = std::find(lines.begin(), lines.end(), "log info: Hahahha InitServices") - lines.begin();
    ASSERT_GE(first, 0);
    // The ads facade reads its five kinds through the bridge while it is built,
    // and the notification scheduler, built last, schedules after that.
    std::vector<std::ptrdiff_t> reads;
    for (const char* key : { "banner_type_of_screen_1", "banner_type_of_screen_2", "banner_type_of_screen_3",
             "banner_type_of_screen_4", "mrec_type" }) {
        reads.push_back(IndexOf(lines, std::string("bridge GetRemoteConfigIntValue(") + key + ")"));
    }
    // A missing read would be -1. In first place it fails the check against first, and later on it
    // breaks the sorting, so the two checks together also prove that all five reads took place.
    EXPECT_TRUE(std::is_sorted(reads.begin(), reads.end()));
    EXPECT_GT(reads.front(), first);
    const auto scheduled = IndexOf(lines, "notification send #1 ");
    EXPECT_GT(scheduled, reads.back());
    EXPECT_GT(last, scheduled);
    EXPECT_LT(last, IndexOf(lines, "analytics open_scene"));
    // Every subscriber found the hub that is registered: it was there first.
    auto hub = std::dynamic_pointer_cast<host::MessageHub>(ServiceLocator::Instance().Resolve<host::IMessageHub>());
    ASSERT_NE(hub, nullptr);
    // One subscriber for each message also rules out a service that was built, and subscribed,
    // twice.
    EXPECT_EQ(hub->SubscriberCount<prankcall::UseGunEvent>(), 1U);
    EXPECT_EQ(hub->SubscriberCount<prankcall::NetworkStateEvent>(), 1U);
    EXPECT_EQ(hub->SubscriberCount<prankcall::VideoAdsCallback>(), 1U);
    EXPECT_EQ(hub->SubscriberCount<prankcall::InterAdsCallback>(), 1U);
    EXPECT_EQ(host::MessageBroker::Default().ReceiverCount<prankcall::ToggleSoundEvent>(), 1U);
}

TEST_F(StartupTest, TheElevenServicesAreRegisteredInTheirFixedOrder)
{
    // What the registry holds at each moment a constructor or the set-up shows.
    std::vector<std::string> moments;
    auto note = [&moments](const std::string& what) { moments.push_back(what + " " + RegisteredNow()); };
    // A constructor runs before its service is registered, so the moment it shows counts only the
    // services ahead of it. The random service is seventh in the tuple, and reading the tick count
    // while it is built must show six ones: 11111100000.
    host::Device::SetTickCount([&note] {
        note("random seeded");
        return 1;
    });
    // The listeners go in before Boot, since the moments they note happen during it. They hold
    // references to locals of this test and are removed right after.
    const int log = host::Log::AddListener([&note](const host::LogLine& line) {
        if (line.text.starts_with("Hahahha InitServices")) {
            note(line.text);
        }
    });
    bool scheduled = false;
    const int trace = host::Trace::AddListener([&note, &scheduled](const host::TraceEntry& entry) {
        // The flag keeps only the first notification, so further ones don't add moments to the
        // exact list below.
        if (entry.kind == "notification" && !scheduled) {
            scheduled = true;
            note("first notification");
        }
    });
    // The callback receiver makes a bridge of its own from the same factory.
    int bridges = 0;
    Boot([&note, &bridges] {
        if (bridges++ == 0) {
            note("root bridge made");
        }
        return std::make_unique<ProbeBridge>([&note] { note("ads facade reads"); });
    });
    host::Trace::RemoveListener(trace);
    host::Log::RemoveListener(log);
    // The list must match in full, so a moment that is missing, doubled or out of place fails. The
    // ads facade is tenth and shows nine ones, the notification helper is eleventh and shows ten,
    // and the closing line sees all eleven.
    EXPECT_THAT(moments,
        testing::ElementsAre("Hahahha InitServices 11111111 00000000000", "root bridge made 00000000000",
            "random seeded 11111100000", "ads facade reads 11111111100", "first notification 11111111110",
            "Hahahha InitServices 11111111111"));
}

TEST_F(StartupTest, TheRemoteKindsTheAdsFacadeKeepsComeFromTheRootObjectsBridge)
{
    auto script = std::make_shared<prankcall::BridgeScript>();
    // Only screen 3 and the mrec kind are scripted, with values unlike the stub's. Screen 1 is
    // left out and must still give the stub's 1, which shows that the script replaces single keys
    // and not the whole set.
    script->SetRemote("banner_type_of_screen_3", "7");
    script->SetRemote("mrec_type", "5");
    Boot([script] { return std::make_unique<prankcall::ScriptedBridge>(script); });
    const auto ads = ServiceLocator::Instance().Resolve<prankcall::AdsHelper>();
    EXPECT_EQ(ads->GetBannerType(3), 7);
    EXPECT_EQ(ads->GetBannerType(1), 1);
    EXPECT_EQ(ads->MrecType(), 5);
}

TEST_F(StartupTest, TheScreenRatioIsTakenOnceAtStartUp)
{
    struct Case {
        int width;
        int height;
        float ratio;
    };
    for (const Case c : { Case { 1080, 2400, 0.45F }, Case { 720, 1280, 0.5625F }, Case { 2400, 1080, 2.2222223F } }) {
        EndProcess();
        host::Screen::SetSize(c.width, c.height);
        Boot(Desktop());
        EXPECT_FLOAT_EQ(GameSingleton::Instance().ScreenRatio(), c.ratio) << c.width << "x" << c.height;
        host::Screen::SetSize(c.height, c.width);
        host::Engine::StepFrames(3);
        EXPECT_FLOAT_EQ(GameSingleton::Instance().ScreenRatio(), c.ratio) << "after rotating";
    }
}

TEST_F(StartupTest, WithoutShowLogTheTwoStartUpLinesStillReachTheHostLog)
{
    // The switch has to be off before the boot, or the start-up's own debug lines would already be
    // in the log.
    prankcall::GameConstants::SHOW_LOG = false;
    Boot(Desktop());
    host::Engine::RunFor(3);
    const auto info = LogTexts(host::LogLevel::Info);
    // Whole texts are compared here, so the longer line isn't counted as the shorter one, and each
    // must appear exactly once.
    EXPECT_EQ(std::count(info.begin(), info.end(), "Hahahha InitServices 11111111"), 1);
    EXPECT_EQ(std::count(info.begin(), info.end(), "Hahahha InitServices"), 1);
    // The start-up ran to its end, but nothing written through the debug log got out.
    EXPECT_FALSE(TraceLines().empty());
    EXPECT_TRUE(host::SaveFile::Exists("analytic.data"));
    for (const char* text : { "Load Open Ads", "LoadLocalData", "ScheduleNextNotification", "cant load data from" }) {
        EXPECT_FALSE(host::Log::Contains(text)) << text;
    }
    // A direct call proves the switch itself, for errors as well as plain messages, whatever the
    // start-up happened to write.
    prankcall::DLog::Log("probe");
    prankcall::DLog::LogError("probe");
    EXPECT_FALSE(host::Log::Contains("probe"));
}

TEST_F(StartupTest, AReloadedFirstSceneReplacesEveryServiceButKeepsTheRootObjectAndItsBridge)
{
    Boot(Desktop());
    host::Engine::RunFor(3);
    GameSingleton* root = &GameSingleton::Instance();
    prankcall::IZelvoBridge* bridge = root->NativeBridge();
    auto before = ResolveAll();
    // The weak pointers watch the old services without keeping them alive. The strong ones in
    // before stay until the comparison is done, so no new service can land on an old address and
    // look unchanged.
    const std::vector<std::weak_ptr<void>> replaced(before.begin(), before.end());

    // The reset button's reload, from inside a frame.
    host::Engine::PostToNextFrame([] { host::Engine::LoadScene(0); });
    host::Engine::StepFrames(2);
    const auto after = ResolveAll();
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_NE(after[i], before[i]) << "service " << i;
    }
    EXPECT_EQ(&GameSingleton::Instance(), root);
    EXPECT_EQ(GameSingleton::Instance().NativeBridge(), bridge);
    // The reloaded scene brings a second root object with it. The count covers the children of
    // every root object and must be back to one after the two frames.
    std::size_t roots = 0;
    for (host::GameObject* object : host::Engine::RootObjects()) {
        roots += object->GetComponentsInChildren<GameSingleton>(true).size();
    }
    EXPECT_EQ(roots, 1U) << "the copy went at the end of its frame";

    // The replaced services are released with their subscriptions: one toggle
    // is answered, and saved, once.
    before.clear();
    for (std::size_t i = 0; i < replaced.size(); ++i) {
        EXPECT_TRUE(replaced[i].expired()) << "service " << i << " is still alive";
    }
    host::Engine::RunFor(1);
    // Pending saves are written out before the listener is added, so only those caused by the
    // toggle are counted.
    host::SaveFile::Drain();
    int settingSaves = 0;
    const int listener = host::SaveFile::AddListener([&settingSaves](const std::string& name, const std::string&) {
        settingSaves += name == "setting.data" ? 1 : 0;
    });
    // An old setting controller that was still subscribed would save too, making the count 2. The
    // listener is removed straight after publishing, so the save has to be reported before Publish
    // returns.
    host::MessageBroker::Default().Publish(prankcall::ToggleSoundEvent { false });
    host::SaveFile::RemoveListener(listener);
    EXPECT_EQ(settingSaves, 1);
    EXPECT_EQ(host::MessageBroker::Default().ReceiverCount<prankcall::ToggleSoundEvent>(), 1U);
}

} // namespace
