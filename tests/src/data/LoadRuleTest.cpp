/*
 * Runs four data services through one shared table of expectations about what a start does with a
 * save file that is missing, null, broken, unreadable for the system or valid. A builder per
 * service wraps it in a Subject of closures, Services() pairs that builder with the expected
 * files, answers and write counts, and the tests loop over the rows. A pass calls Restart, lays
 * down a file or a fault where the case needs one, makes and starts the subject, then compares
 * log, memory, file and writes. Restart leaves save files in place, so a file carries over to
 * later passes on the same service.
 */
#include "src/core/LoadingEvents.h"
#include "src/data/AnalyticDataController.h"
#include "src/data/BackgroundDataController.h"
#include "src/data/GunDataController.h"
#include "src/data/SettingController.h"
#include "src/data/ToggleEvents.h"
#include "tests/src/data/DataTestSupport.h"
#include "tests/support/savefile/FaultyFileSystem.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace prankcall;
using data_test::DataTest;
using nlohmann::json;
using testing::HasSubstr;
using testing::StartsWith;
using testing_support::FaultyFileSystem;
using testing_support::FileCall;

using LoadRuleTest = DataTest;

// One started data service, seen through its queries.
struct Subject {
    // The closures share one service through a shared_ptr, so it lives as long as the Subject
    // does. Dropping the Subject is not the same as calling end(), which runs the service's
    // Destroy.
    std::function<void()> start;
    // What the queries answer, as JSON.
    std::function<json()> memory;
    // Two changes of the user's in a row, with no frame between them.
    std::function<void()> twoChanges;
    // The changes the app makes of itself, none where it makes none.
    std::function<void()> appChanges;
    // The end of the run.
    std::function<void()> end;
};

// Services() fills this by position, so a new field needs its value at the same place in the rows.
// Neighbours of one type, such as the three write counts, can be swapped without a compile error.
struct ServiceCase {
    const char* name;
    const char* file;
    // A call builds a new service that has not been started, so a loop over several faults does
    // not reuse one that has already loaded.
    std::function<Subject()> make;
    const char* missingFileLog;
    // The file after a first launch, and after a load that gave nothing or failed.
    json firstLaunchFile;
    // Differs from firstLaunchFile for the counters alone. A missing file is saved with openCount
    // 1, while a broken one is replaced by defaults with openCount 0 and the open is counted in
    // memory, where defaultMemory has 1.
    json defaultsFile;
    json defaultMemory;
    // Saves the service makes during start(). The file a test lays down itself is not counted,
    // which is why a valid file can give 0. Characters and backgrounds save once even when they
    // adopt a valid file.
    int writesWhenMissing;
    int writesWhenBroken;
    int writesWhenValid;
    // Its values differ from the defaults, so adopting the file can be told from falling back. It
    // is kept as text because some tests compare it character for character and others parse it
    // first.
    const char* validFile;
    json validMemory;
    // Counted from the defaults and not from validFile, so it fits a first launch as well as a run
    // whose file could not be read.
    json fileAfterTwoChanges;
    // What a second start answers after those two changes. For the counters openCount is 2 here:
    // the file holds 1 and the second start adds its own open.
    json memoryInTheNextRun;
    // What the app's own changes make of the record, as a JSON merge patch.
    json appChangesPatch = json::object();
};

// The one builder with app changes of its own. The user's switches arrive as broker messages,
// while the two one-time flags are set by direct calls, and the load rule treats the two kinds
// differently after a failed read.
Subject Settings()
{
    auto service = std::make_shared<SettingController>();
    return { [service] { service->Start(); },
        [service] {
            return json { { "isShowRatePopup", service->IsShowRatingPopup() }, { "isSoundOn", service->IsSoundOn() },
                { "isFlashOn", service->IsFlashOn() }, { "isVibrateOn", service->IsVibrateOn() },
                { "isShowTutHome", service->IsShowTutHome() } };
        },
        [] {
            host::MessageBroker::Default().Publish(ToggleSoundEvent { false });
            host::MessageBroker::Default().Publish(ToggleFlashEvent { false });
        },
        [service] {
            service->SetIsShowTutHome(true);
            service->SetIsShowRatingPopup(true);
        },
        [service] { service->Destroy(); } };
}

// The character list fixes the order of both answer arrays, and JSON arrays compare in order, so
// the expected lists in Services() must follow it. Without a save file the free ones are unlocked
// and two are locked: FAKECALLVIDEO 4 and FAKEMESSAGE 2, the pair that twoChanges unlocks.
Subject Characters()
{
    auto service = std::make_shared<GunDataController>();
    const std::vector<std::pair<SoundType, int>> characters { { SoundType::FAKECALLVIDEO, 1 },
        { SoundType::FAKECALLVIDEO, 2 }, { SoundType::FAKECALLVIDEO, 3 }, { SoundType::FAKECALLVIDEO, 4 },
        { SoundType::FAKECALLVIDEO, 5 }, { SoundType::ADS, 13 }, { SoundType::FAKEMESSAGE, 1 },
        { SoundType::FAKEMESSAGE, 2 }, { SoundType::ADS, 21 } };
    return { [service] { service->Start(); },
        [service, characters] {
            json unlocked = json::array();
            json used = json::array();
            for (const auto& [type, id] : characters) {
                if (service->IsGunUnlocked(type, id)) {
                    // SoundId folds type and id into the single number the save file uses. By the
                    // expected values FAKECALLVIDEO 4 stays 4, FAKEMESSAGE 2 becomes 37 and ADS 13
                    // becomes 34978.
                    unlocked.push_back(GunDataController::SoundId(type, id));
                }
                if (service->IsGunUsed(type, id)) {
                    used.push_back(GunDataController::SoundId(type, id));
                }
            }
            return json { { "unlocked", unlocked }, { "used", used } };
        },
        [service] {
            service->OnUnlockNewGun(SoundType::FAKECALLVIDEO, 4);
            service->OnUnlockNewGun(SoundType::FAKEMESSAGE, 2);
        },
        [] {}, [service] { service->Destroy(); } };
}

// The per-character counts are asked for character 3 alone, under keys made up for the test, so
// CounterMemory has to use the same keys.
Subject Counters()
{
    auto service = std::make_shared<AnalyticDataController>();
    return { [service] { service->Start(); },
        [service] {
            return json { { "countCall", service->CountCall() }, { "countMessage", service->CountMessage() },
                { "call 3", service->GetCharacterCallCount(3) }, { "message 3", service->GetCharaterMessageCount(3) },
                { "countCallEnded", service->CountCallEnded() }, { "openCount", service->OpenCount() },
                { "completedLevel", service->CompletedLevel() },
                { "isPassFirstGameplay", service->IsPassFirstGameplay() } };
        },
        [service] {
            // The first change raises the total and the second the count of character 3. From the
            // defaults this gives countCall 1 and {"3":1}, so showing the calling view does not
            // raise the total a second time.
            service->SetCountCall(service->CountCall() + 1);
            service->OnShowCallingView(3);
        },
        [] {}, [service] { service->Destroy(); } };
}

// Ids 0 and 1 answer as unlocked even when the saved list is empty, so a file with [3] reads back
// as 0, 1, 3.
Subject Backgrounds()
{
    auto service = std::make_shared<BackgroundDataController>();
    return { [service] { service->Start(); },
        [service] {
            json unlocked = json::array();
            for (int id = 0; id <= 5; ++id) {
                if (service->IsBackgroundUnlocked(id)) {
                    unlocked.push_back(id);
                }
            }
            return json { { "selected", service->CurrentBackground() }, { "unlocked", unlocked } };
        },
        [] {
            // Background 2 is selected without being unlocked. The expected memory keeps it that
            // way: selected 2, unlocked 0, 1, 3.
            host::MessageBroker::Default().Publish(SelectBackground { 2 });
            host::MessageBroker::Default().Publish(UnlockBackground { 3 });
        },
        [] {}, [service] { service->Destroy(); } };
}

// The count of messages for character 3 is fixed at 0 because no case in the table records one.
json CounterMemory(int call, int message, int call3, int ended, int open, int completed, bool passed)
{
    return { { "countCall", call }, { "countMessage", message }, { "call 3", call3 }, { "message 3", 0 },
        { "countCallEnded", ended }, { "openCount", open }, { "completedLevel", completed },
        { "isPassFirstGameplay", passed } };
}

// Takes just the three values that vary between the expected files and leaves the others at their
// defaults. The keys of calls are character ids written as strings, as in {"3":1}, since JSON
// object keys are strings.
json CounterFile(int call, const json& calls, int open)
{
    return { { "countCall", call }, { "countMessage", 0 }, { "countCallxxx", calls },
        { "countMessagexxx", json::object() }, { "countCallEnded", 0 }, { "openCount", open }, { "completedLevel", 0 },
        { "isPassFirstGameplay", false } };
}

// Builds the table anew on each call. The settings row alone ends with a merge patch; the other
// rows leave it out and get an empty object, which changes nothing when merged.
std::vector<ServiceCase> Services()
{
    const json settingsDefaults = json::parse(
        R"({"isShowRatePopup":false,"isSoundOn":true,"isFlashOn":true,"isVibrateOn":true,"isShowTutHome":false})");
    const json charactersDefaults = json::parse(R"({"gunIdUnlocked":[],"gunUsed":{}})");
    // The characters that are unlocked with nothing saved, in the order the Characters() builder
    // asks for them. 4 and 37 are left out because they have to be unlocked first.
    const json freeCharacters = json::array({ 1, 2, 3, 5, 34978, 36, 34986 });
    const json bgDefaults = json::parse(R"({"backgroundIdUnlocked":[],"SelectedBackgroundId":0})");
    return {
        { "settings", "setting.data", &Settings, "LoadLocalData", settingsDefaults, settingsDefaults, settingsDefaults,
            1, 1, 0,
            R"({"isShowRatePopup":true,"isSoundOn":false,"isFlashOn":true,"isVibrateOn":false,"isShowTutHome":true})",
            json::parse(R"({"isShowRatePopup":true,"isSoundOn":false,"isFlashOn":true,"isVibrateOn":false,)"
                        R"("isShowTutHome":true})"),
            json::parse(R"({"isShowRatePopup":false,"isSoundOn":false,"isFlashOn":false,"isVibrateOn":true,)"
                        R"("isShowTutHome":false})"),
            json::parse(R"({"isShowRatePopup":false,"isSoundOn":false,"isFlashOn":false,"isVibrateOn":true,)"
                        R"("isShowTutHome":false})"),
            json::parse(R"({"isShowRatePopup":true,"isShowTutHome":true})") },
        { "characters", "savegame.data", &Characters, "LoadLocalData -1", charactersDefaults, charactersDefaults,
            { { "unlocked", freeCharacters }, { "used", json::array() } }, 2, 1, 1,
            R"({"gunIdUnlocked":[4,37],"gunUsed":{"2":true}})",
            { { "unlocked", json::array({ 1, 2, 3, 4, 5, 34978, 36, 37, 34986 }) }, { "used", json::array({ 2 }) } },
            json::parse(R"({"gunIdUnlocked":[4,37],"gunUsed":{}})"),
            { { "unlocked", json::array({ 1, 2, 3, 4, 5, 34978, 36, 37, 34986 }) }, { "used", json::array() } } },
        { "counters", "analytic.data", &Counters, "LoadLocalData", CounterFile(0, json::object(), 1),
            CounterFile(0, json::object(), 0), CounterMemory(0, 0, 0, 0, 1, 0, false), 1, 1, 0,
            R"({"countCall":3,"countMessage":1,"countCallxxx":{"3":2},"countMessagexxx":{},"countCallEnded":2,)"
            R"("openCount":5,"completedLevel":4,"isPassFirstGameplay":true})",
            CounterMemory(3, 1, 2, 2, 6, 4, true), CounterFile(1, json { { "3", 1 } }, 1),
            CounterMemory(1, 0, 1, 0, 2, 0, false) },
        { "backgrounds", "bg.data", &Backgrounds, "LoadLocalData", bgDefaults, bgDefaults,
            { { "selected", 0 }, { "unlocked", json::array({ 0, 1 }) } }, 2, 1, 1,
            R"({"backgroundIdUnlocked":[3],"SelectedBackgroundId":1})",
            { { "selected", 1 }, { "unlocked", json::array({ 0, 1, 3 }) } },
            json::parse(R"({"backgroundIdUnlocked":[3],"SelectedBackgroundId":2})"),
            { { "selected", 2 }, { "unlocked", json::array({ 0, 1, 3 }) } } },
    };
}

// Counts over the whole log, so a test that runs several cases relies on the Restart before each
// one for a count that belongs to that case.
int ErrorLines()
{
    int count = 0;
    for (const auto& line : host::Log::Lines()) {
        count += line.level == host::LogLevel::Error ? 1 : 0;
    }
    return count;
}

// Gives an empty string when nothing was logged as an error, so a prefix check on it fails as an
// ordinary mismatch.
std::string FirstErrorLine()
{
    for (const auto& line : host::Log::Lines()) {
        if (line.level == host::LogLevel::Error) {
            return line.text;
        }
    }
    return "";
}

TEST_F(LoadRuleTest, AMissingFileMeansTheDefaultsWhichAreSaved)
{
    for (const auto& service : Services()) {
        Restart();
        Subject subject = service.make();

        subject.start();

        // A missing file is an expected state: it is told by exactly one info line, and the next
        // check holds that no error line goes with it.
        EXPECT_EQ(LinesAt(host::LogLevel::Info, service.missingFileLog), 1) << service.name;
        EXPECT_EQ(ErrorLines(), 0) << service.name;
        EXPECT_EQ(subject.memory(), service.defaultMemory) << service.name;
        EXPECT_EQ(SaveFileValue(service.file), service.firstLaunchFile) << service.name;
        EXPECT_EQ(Writes(service.file), service.writesWhenMissing) << service.name;
    }
}

TEST_F(LoadRuleTest, AFileThatLoadsAsNothingIsReplacedByTheDefaults)
{
    for (const auto& service : Services()) {
        Restart();
        // The text null is well-formed JSON that holds no record. It therefore counts as a load
        // that gave nothing and logs no error, unlike the empty file in the next test.
        WriteSaveFile(service.file, "null");
        Subject subject = service.make();

        subject.start();

        EXPECT_EQ(ErrorLines(), 0) << service.name;
        EXPECT_EQ(subject.memory(), service.defaultMemory) << service.name;
        EXPECT_EQ(SaveFileValue(service.file), service.defaultsFile) << service.name;
        EXPECT_EQ(Writes(service.file), service.writesWhenBroken) << service.name;
    }
}

TEST_F(LoadRuleTest, AFileThatCannotBeReadLogsOneErrorLineAndIsRewrittenWithTheDefaults)
{
    // One list serves the four services. The last entry puts a wrong type into a field of each
    // record, such as a number for isSoundOn and a string for openCount, so whichever service
    // reads it meets at least one bad field of its own.
    const std::pair<const char*, const char*> broken[] = {
        { "garbage", "\x01\xfe not json {" },
        { "empty", "" },
        { "truncated", R"({"isSoundOn": fal)" },
        { "another shape", "[1, 2, 3]" },
        { "a field of another kind",
            R"({"isSoundOn": 1, "gunIdUnlocked": "4", "openCount": "x",)"
            R"( "SelectedBackgroundId": [], "isFlashOn": 0})" },
    };
    for (const auto& service : Services()) {
        for (const auto& [what, text] : broken) {
            Restart();
            WriteSaveFile(service.file, text);
            Subject subject = service.make();

            subject.start();

            EXPECT_EQ(ErrorLines(), 1) << service.name << ", " << what;
            EXPECT_THAT(FirstErrorLine(), StartsWith("EEEEEEEE :Save file \"" + std::string(service.file) + "\""))
                << service.name << ", " << what;
            EXPECT_EQ(subject.memory(), service.defaultMemory) << service.name << ", " << what;
            // The broken text is gone after the start: unreadable content is overwritten at once,
            // in contrast to a file that the system failed to hand over.
            EXPECT_EQ(SaveFileValue(service.file), service.defaultsFile) << service.name << ", " << what;
            EXPECT_EQ(Writes(service.file), service.writesWhenBroken) << service.name << ", " << what;
        }
    }
}

// The system failing a valid file's read at launch: the cases a passing
// fault or a lasting one gives.
struct ReadFault {
    const char* what;
    FileCall call;
    int error;
    // What the error line says of it.
    const char* reason;
};

// The part of a reason before the colon tells which step failed, the part after it is the system's
// text for the error number. The two Stat rows matter because a failed existence check must not
// pass for a missing file, which would be overwritten with defaults.
const ReadFault kReadFaults[] = {
    { "an I/O error on open", FileCall::Open, EIO, "cannot be opened: Input/output error" },
    { "an I/O error on read", FileCall::Read, EIO, "cannot be read: Input/output error" },
    { "too many open files", FileCall::Open, EMFILE, "cannot be opened: Too many open files" },
    { "an I/O error on the existence check", FileCall::Stat, EIO, "cannot be inspected: Input/output error" },
    { "no permission for the existence check", FileCall::Stat, EACCES, "cannot be inspected: Permission denied" },
};

TEST_F(LoadRuleTest, AFileTheSystemCannotReadIsLeftAsItIsWhileTheServiceRunsOnTheDefaults)
{
    for (const auto& service : Services()) {
        for (const ReadFault& fault : kReadFaults) {
            SCOPED_TRACE(std::string(service.name) + ", " + fault.what);
            Restart();
            WriteSaveFile(service.file, service.validFile);
            // No count is given, so the fault lasts and a repeated read fails too. The retry test
            // passes 1 instead.
            FaultyFileSystem::Install()->Fail(fault.call, service.file, fault.error);
            Subject subject = service.make();

            EXPECT_NO_THROW(subject.start());

            EXPECT_EQ(ErrorLines(), 1);
            EXPECT_THAT(FirstErrorLine(), StartsWith("EEEEEEEE :Save file \"" + std::string(service.file) + "\""));
            EXPECT_THAT(FirstErrorLine(), HasSubstr(fault.reason));
            EXPECT_THAT(FirstErrorLine(), HasSubstr("not saved over it"));
            EXPECT_EQ(subject.memory(), service.defaultMemory);
            // Compares the raw text, so even a save of equal content in another layout would be
            // noticed.
            EXPECT_EQ(SaveFileText(service.file), service.validFile);
            EXPECT_EQ(Writes(service.file), 0);

            // The user's next change is saved as any change is.
            subject.twoChanges();
            // The save starts from the defaults the service runs on, so the old content is given
            // up here. The counters end with countCall 1, not with the valid file's 3 plus one.
            EXPECT_EQ(SaveFileValue(service.file), service.fileAfterTwoChanges);
        }
    }
}

// Holds that after a failed read the file is protected from app changes and from the save in
// Destroy, and that a change by the user lifts this. The combinations run for each service and
// fault.
TEST_F(LoadRuleTest, AnUnreadFileOutlivesTheAppsOwnChangesAndTheEndOfTheRunButNotTheUsersChange)
{
    enum class Then { TheRunEnds, TheAppChangesTheRecord, TheUserChangesTheRecord };
    const std::pair<Then, const char*> thens[] = {
        { Then::TheRunEnds, "the run ends" },
        { Then::TheAppChangesTheRecord, "the app changes the record, then the run ends" },
        { Then::TheUserChangesTheRecord, "the app, then the user change the record, then the run ends" },
    };
    for (const auto& service : Services()) {
        for (const ReadFault& fault : kReadFaults) {
            for (const auto& [then, what] : thens) {
                SCOPED_TRACE(std::string(service.name) + ", " + fault.what + ", " + what);
                Restart();
                WriteSaveFile(service.file, service.validFile);
                FaultyFileSystem::Install()->Fail(fault.call, service.file, fault.error);
                Subject subject = service.make();
                subject.start();

                // The app's changes come first so that they are still unsaved when the user's
                // change arrives.
                if (then != Then::TheRunEnds) {
                    subject.appChanges();
                }
                if (then == Then::TheUserChangesTheRecord) {
                    subject.twoChanges();
                }
                subject.end();

                if (then == Then::TheUserChangesTheRecord) {
                    // The user's save writes the whole record, app changes included. For the
                    // settings that means sound and flash off from the user, plus both one-time
                    // flags true from the patch.
                    json expected = service.fileAfterTwoChanges;
                    expected.merge_patch(service.appChangesPatch);
                    EXPECT_EQ(SaveFileValue(service.file), expected);
                } else {
                    EXPECT_EQ(SaveFileText(service.file), service.validFile);
                    EXPECT_EQ(Writes(service.file), 0);
                }
            }
        }
    }
}

TEST_F(LoadRuleTest, TheEndOfTheRunSavesTheRecordOfAFileThatWasReadOrMissing)
{
    for (const auto& service : Services()) {
        // The missing case has to run first: it leaves a file behind that Restart does not remove,
        // and the read case then writes its own over it. In the other order the missing case would
        // find a file.
        for (const bool missing : { true, false }) {
            SCOPED_TRACE(std::string(service.name) + (missing ? ", missing" : ", read"));
            Restart();
            if (!missing) {
                WriteSaveFile(service.file, service.validFile);
            }
            Subject subject = service.make();
            subject.start();
            subject.appChanges();
            // Taken after the app's changes, which may save by themselves, so the difference below
            // belongs to the end of the run alone.
            const int writes = Writes(service.file);

            subject.end();

            // The background service does not save at its end.
            EXPECT_EQ(Writes(service.file), writes + (std::string(service.name) == "backgrounds" ? 0 : 1));
            json expected = missing ? service.firstLaunchFile : json::parse(service.validFile);
            expected.merge_patch(service.appChangesPatch);
            if (!missing && std::string(service.name) == "counters") {
                // A start adds one open in memory and the end saves it, so the file goes from 5 to
                // 6. The missing case needs no such step because firstLaunchFile already holds 1.
                expected["openCount"] = expected["openCount"].get<int>() + 1;
            }
            EXPECT_EQ(SaveFileValue(service.file), expected);
        }
    }
}

TEST_F(LoadRuleTest, AReadThatFailsOnceIsTriedAgainAndTheFileAdopted)
{
    for (const auto& service : Services()) {
        for (const ReadFault& fault : kReadFaults) {
            SCOPED_TRACE(std::string(service.name) + ", " + fault.what);
            Restart();
            WriteSaveFile(service.file, service.validFile);
            // The fault hits one call and is then used up, so a second attempt succeeds.
            FaultyFileSystem::Install()->Fail(fault.call, service.file, fault.error, 1);
            Subject subject = service.make();

            subject.start();

            // A retry that succeeds leaves no error line, and the write count below is the same as
            // for a file read at the first attempt.
            EXPECT_EQ(ErrorLines(), 0);
            EXPECT_EQ(subject.memory(), service.validMemory);
            EXPECT_EQ(SaveFileValue(service.file), json::parse(service.validFile));
            EXPECT_EQ(Writes(service.file), service.writesWhenValid);
        }
    }
}

TEST_F(LoadRuleTest, AValidFileIsAdopted)
{
    for (const auto& service : Services()) {
        Restart();
        WriteSaveFile(service.file, service.validFile);
        Subject subject = service.make();

        subject.start();

        EXPECT_EQ(ErrorLines(), 0) << service.name;
        EXPECT_EQ(subject.memory(), service.validMemory) << service.name;
        // For the counters the file still holds openCount 5 while memory answers 6, as the open is
        // not saved during this start.
        EXPECT_EQ(SaveFileValue(service.file), json::parse(service.validFile)) << service.name;
        EXPECT_EQ(Writes(service.file), service.writesWhenValid) << service.name;
    }
}

TEST_F(LoadRuleTest, TwoChangesInOneFrameBothReachTheFile)
{
    for (const auto& service : Services()) {
        Restart();
        Subject subject = service.make();
        subject.start();

        // No frame passes between the two changes or before the check, so a save put off to a
        // later frame, or one that kept just the first change, would show here.
        subject.twoChanges();

        EXPECT_EQ(SaveFileValue(service.file), service.fileAfterTwoChanges) << service.name;
    }
}

TEST_F(LoadRuleTest, AFileWrittenInOneRunIsReadInTheNext)
{
    for (const auto& service : Services()) {
        Restart();
        {
            // The scope drops the first subject without calling end(), so what the next run reads
            // comes from the saves made by the changes themselves.
            Subject first = service.make();
            first.start();
            first.twoChanges();
        }
        Restart();
        Subject second = service.make();

        second.start();

        EXPECT_EQ(ErrorLines(), 0) << service.name;
        EXPECT_EQ(second.memory(), service.memoryInTheNextRun) << service.name;
    }
}

TEST_F(LoadRuleTest, AFirstStepAfterTheLoadThatThrowsIsLoggedOnceAndRunAgainWhoseErrorGoesOn)
{
    // The counters announce no load: their first step after it asks the
    // root's bridge, which is taken away. The others announce it to a
    // receiver that throws. The step's second run is outside the rule's
    // catch: its error leaves the start, or, where the load runs when the
    // catalogues arrive, ends the catalogue stream with an error line.
    struct BrokenCase {
        const char* service;
        bool throwingReceiver;
        // Logged by the rule's catch, then raised by the step's second run.
        const char* logged;
        const char* raised;
        bool startRaises;
    };
    const BrokenCase cases[] = {
        { "settings", true, "a loading receiver failed", "a loading receiver failed", true },
        { "characters", true, "a loading receiver failed", "a loading receiver failed", false },
        // The second run starts from the defaults: a first open, told through the bridge.
        { "counters", false, "the root object has no bridge for switching interstitials",
            "the root object has no bridge for sending \"first_loading_complete\"", true },
        { "backgrounds", true, "a loading receiver failed", "a loading receiver failed", false },
    };
    const auto services = Services();
    for (const auto& c : cases) {
        // Builds a std::string from one side so that the names are compared by content and not as
        // pointers.
        const auto service = std::find_if(
            services.begin(), services.end(), [&](const ServiceCase& s) { return s.name == std::string(c.service); });
        ASSERT_NE(service, services.end()) << c.service;
        Restart();
        WriteSaveFile(service->file, service->validFile);
        Subject subject = service->make();
        int runs = 0;
        // Declared outside the branch so that the subscription lasts through the start below. It
        // is declared after runs, which its callback refers to, and is therefore destroyed before
        // it.
        std::optional<host::Subscription> receiver;
        if (c.throwingReceiver) {
            receiver = host::MessageBroker::Default().Receive<LoadingEvents>([&runs](const LoadingEvents&) {
                ++runs;
                throw std::runtime_error("a loading receiver failed");
            });
        } else {
            GameSingleton::Instance().nativeBridge.reset();
        }

        std::string raised;
        try {
            subject.start();
        } catch (const std::exception& error) {
            raised = error.what();
        }

        // The first error line comes from the rule's catch and carries the message of the step's
        // first run, whichever way the second run's error goes.
        EXPECT_EQ(FirstErrorLine(), std::string("EEEEEEEE :") + c.logged) << c.service;
        if (c.startRaises) {
            EXPECT_EQ(raised, c.raised) << c.service;
            EXPECT_EQ(ErrorLines(), 1) << c.service;
        } else {
            // Nothing leaves the start here, so the second run's error has to be found in the log:
            // two lines, with the later error last.
            EXPECT_EQ(raised, "") << c.service;
            ASSERT_EQ(ErrorLines(), 2) << c.service;
            EXPECT_THAT(host::Log::Lines().back().text, HasSubstr(c.raised)) << c.service;
        }
        if (c.throwingReceiver) {
            // Two calls show that the step was repeated exactly once, with no third attempt after
            // the second throw.
            EXPECT_EQ(runs, 2) << c.service;
        }
    }
}

} // namespace
