#pragma once

#include "app/BridgeChoice.h"
#include "app/BridgeScript.h"
#include "app/Scenario.h"
#include "app/TraceRecorder.h"
#include "src/ui/StartupServices.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace host {
class GameObject;
class ListView;
} // namespace host

namespace prankcall {

// The exit statuses of a run.
enum class RunStatus : int {
    Passed = 0, // every expectation held
    Failed = 1, // an expectation did not hold, or a tap found nothing to tap
    Malformed = 2, // the scenario or the options are malformed; nothing ran
    Error = 3, // the run could not go on (a data file, the data folder, the JVM)
};

enum class TraceFormat { Text, Json };

// The device's cameras: a back and a front camera, a back camera only, or none.
enum class CameraSet { Front, Back, None };

// The device names of the cameras a run gives the device.
inline constexpr const char* BackCameraName = "Back Camera";
inline constexpr const char* FrontCameraName = "Front Camera";

struct RunOptions {
    // Empty: the main road shipped with the app; "-": read from `input`.
    std::filesystem::path scenario;
    // Where a scenario "-" is read from; none: standard input.
    std::istream* input = nullptr;
    // Empty: the user's data folder for prankcall.
    std::filesystem::path dataDir;
    BridgeKind bridge = BridgeKind::Desktop;
    TraceFormat trace = TraceFormat::Text;
    // "YYYY-MM-DDTHH:MM", the device's local time at the launch, from where
    // the clock runs on with the app's time; none: the real time.
    std::optional<std::string> clock;
    // A tz database name; empty: the device's own zone.
    std::string timeZone;
    int screenWidth = 1080;
    int screenHeight = 2400;
    // Seeds the random service; none: the device's tick count.
    std::optional<int32_t> seed;
    // Empty: the assets shipped with the app (DefaultAssetsDir).
    std::filesystem::path assetsDir;
    CameraSet camera = CameraSet::Front;
    // The URL the app is launched with, as a phone launches it from a link;
    // empty: launched from its icon. A restart is a launch from the icon.
    std::string deeplink;
    // Sees every trace entry as it is printed (tests); the runner itself
    // keeps only the latest ones.
    std::function<void(const host::TraceEntry&)> traceObserver;
    // Why the trace's stream failed (the system's reason), for the message
    // of a run that stops because its trace cannot be written; none: unknown.
    std::function<std::string()> traceFault;
};

// The object a scenario's NAME/CHILD names inside NAME's object: CHILD as a
// path when it has a '/', else any object below of that name; where several
// carry it (a popup with several layouts), the one active in the hierarchy,
// else the first. None when no object has the name.
host::GameObject* FindScenarioObject(host::GameObject& container, const std::string& child);

// Boots the app in the host, plays a scenario on it as a user would and
// prints the trace, one line per entry, as the run goes. The runner owns the
// process state: a run starts from a process-state reset, and `restart`
// resets it again, keeping what a device keeps across app launches (the data
// folder, the scheduled notifications, the clock and the native side).
class Runner {
public:
    Runner(RunOptions options, std::ostream& out, std::ostream& err);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Loads the options' scenario (or the main road) and runs it.
    RunStatus Run();
    RunStatus Run(const Scenario& scenario);

    // Launches of the app in the last run: 1, plus one per restart.
    int Launches() const { return _launches; }

    // $XDG_DATA_HOME/prankcall, else ~/.local/share/prankcall.
    static std::filesystem::path DefaultDataDir();
    // The main road scenario shipped with the app (ShippedData).
    static std::filesystem::path MainRoadScenario();

private:
    class Failure;
    class Unhonoured;

    // Throws ScenarioSyntaxError for lines the chosen bridge cannot take.
    void Check(const Scenario& scenario) const;
    void PrepareProcess();
    void AddProcessHooks();
    void Launch();
    void Restart();
    void Execute(const ScenarioCommand& command);
    void ApplySetting(const ScenarioCommand& command);
    void Tap(const std::string& target);
    void ExpectScreen(const std::string& viewId);
    void ExpectPopup(const std::string& name, bool any);
    void ExpectTrace(const std::string& text, int line);
    void ExpectNoTrace(const std::string& text);
    void ExpectFile(const std::string& file, const std::string& field, const std::string& value);
    void WaitUntil(const std::string& text, double seconds, int line);
    void MoveCursor(std::size_t next, const host::TraceEntry& matched, int line, const char* command);
    // "after ..." or "since ...": where the trace expectations search from.
    std::string SearchedAfter() const;
    // The lines a search went through: those after the search point, or the
    // latest ones when the window cut the span short.
    std::string SearchedLines(std::size_t spanFirst) const;
    void ExpectText(const std::string& target, const std::string& text);
    void ExpectActive(const std::string& target, bool active);
    void Scroll(const std::string& target, int index);
    void ExpectRows(const std::string& target, int rows) const;
    // Prints the object tree under the target, or under every view and popup up.
    void Dump(const std::string& target);
    // The popup NAME that is up (the topmost of that name), else the view
    // with that id; for anything but a tap also a hidden view.
    host::GameObject& FindContainer(const std::string& name, const std::string& what, bool tapping) const;
    // The object CHILD inside NAME, or inside an item of one of its lists;
    // an item's row is scrolled into view first.
    host::GameObject& FindTarget(const std::string& target, const std::string& purpose);
    host::ListView& FindList(const std::string& target, const std::string& purpose) const;
    host::GameObject& BringItemIntoView(const ItemAddress& item, const std::string& purpose);
    // The row holding the item: rows hold as many items as a built row has.
    static int RowOfItem(const host::ListView& list, int index, const std::string& listName);
    void SetCameras() const;
    // Waits for the saves issued so far and joins what their writes logged
    // to the trace.
    void DrainSaves();
    // Prints the trace entries not printed yet.
    void Print();
    void Flush();
    // Why the trace could not be written, when it could not: a run whose
    // trace is lost stops with an error.
    std::optional<std::string> TraceFault() const;
    // "passed: N expectations, S s of app time, L trace lines".
    std::string Summary() const;

    RunOptions _options;
    std::ostream& _out;
    std::ostream& _err;
    TraceRecorder _recorder;
    std::shared_ptr<BridgeScript> _script;
    StartupServices::BridgeFactory _bridgeFactory;
    std::filesystem::path _dataDir;
    std::filesystem::path _assetsDir;
    std::size_t _printed = 0;
    // The line being printed, kept so that printing does not allocate.
    std::string _line;
    std::size_t _traceCursor = 0;
    // What moved the cursor last, for the failures that search after it:
    // the scenario line (0: nothing yet), its command and the trace line it matched.
    int _cursorLine = 0;
    std::string _cursorCommand;
    std::string _cursorMatch;
    int _launches = 0;
    // For the last line of a run: the expectations that held and the app
    // time of the launches before the current one.
    int _expectations = 0;
    double _earlierAppTime = 0;
    // The frame hook that moves the clock and joins other threads' trace
    // lines; 0 for none.
    int _frameHook = 0;
    // Why the device clock stopped following the app's time; empty while it follows.
    std::shared_ptr<std::string> _clockFault = std::make_shared<std::string>();
};

} // namespace prankcall
