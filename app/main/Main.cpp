/*
 * Turns the command line into the options of one run, plays it and returns its status as the exit
 * status. The options are parsed and checked first, and a mistake ends the process before standard
 * output is moved or a runner exists. After that the trace gets the original standard output, the
 * runner gets the trace stream and standard error, and the host's process state is reset before
 * the function returns. Exceptions that leave this path are caught in main and become an error
 * status.
 */
#include "app/BridgeChoice.h"
#include "app/Runner.h"
#include "app/ScenarioRules.h"
#include "app/TraceStdout.h"
#include "host/engine/ProcessState.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <iostream>
#include <string>

namespace {

constexpr const char* Description = "Runs the prank app headless: boots it on the desktop host, plays a scenario "
                                    "on it as a user would and prints what a user would observe.";

// A raw literal, so quotes and backslashes print just as they stand here. It ends at the first
// closing bracket that is directly followed by a double quote, so the text itself must not hold
// that pair.
constexpr const char* Footer = R"(The trace, one entry per line on standard output: screens and popups shown and
hidden with the popups' drawing order, sounds, haptics and flash, bridge calls
with their arguments, analytics events with their JSON, save-file writes, URL
openings, notifications, the host log, and the runner's launches. Text lines
read "KIND TEXT"; JSON lines hold "kind" and "text" (and "event"/"params",
"file"/"json", "level"/"message" where they apply).

Scenario files hold one command per line; '#' at the start of a line or after
a blank starts a comment, and '\#' in a TEXT stands for a '#':
  wait SECONDS            run the app for that much app time (no real waiting)
  wait until "TEXT" [SECONDS]
  wait until TEXT [SECONDS]
                          run frames until a trace line containing TEXT comes
                          after the search point (below), and move the point
                          to it; fail after SECONDS of app time (default 60)
                          with "expected TEXT within N s"; a quoted TEXT is
                          taken whole, with \" for a quote inside it
                          ('wait until "frame rate 45"'); unquoted, a last
                          word that is a number is SECONDS
  frames N                run N frames
  tap NAME/CHILD          tap the button CHILD inside the popup NAME (the
                          topmost of that name) or the view with view id NAME;
                          where several objects inside NAME carry the name
                          CHILD, the one active in the hierarchy
  tap NAME/LIST[N]/CHILD  tap CHILD inside item N (from 0, in the list's data
                          order; in a grid the N-th tile across the rows) of
                          the list view LIST inside NAME, swiping the list
                          first, inside a frame, until that item's row is in
                          view; 'expect text', 'expect active' and 'expect
                          inactive' address items the same way, and
                          NAME/LIST[N] alone is the item itself
  scroll NAME/LIST N      swipe the list view until item N is in view
  back                    press the device's back key
  native METHOD [ARG]     a native SDK callback, delivered at the next frame;
                          METHOD is one the receiver takes (another is a
                          malformed scenario, whose message lists them)
  deeplink URL            open a deep link while the app runs (--deeplink URL
                          launches the app from one)
  remote KEY VALUE        a remote-configuration value (--bridge scripted)
  answer OPERATION VALUE  the bridge's answer to a question, e.g.
                          'answer IsConsentFlowFinish false,false,true' (one
                          per call, the last one stays); 'answer playback off'
                          stops playing back interstitial ends, rewards and the
                          camera grant at once (--bridge scripted)
  clock YYYY-MM-DDTHH:MM  set the device's clock; 'clock +HOURS' moves it
  restart                 end the app and launch it again, keeping the data
                          folder, the scheduled notifications and the clock
  expect screen VIEWID    the fully visible main screen
  expect popup NAME       a popup that is up
  expect no popup
  expect trace TEXT       a trace line containing TEXT after the search point;
                          moves the point to it
  expect no trace TEXT    no line containing TEXT after the search point
  expect text NAME/CHILD TEXT
                          the text the label CHILD inside NAME shows (a
                          localised label in the current language)
  expect active NAME/CHILD
  expect inactive NAME/CHILD
                          the object CHILD inside NAME is, or is not, active
                          in the hierarchy
  expect rows NAME/LIST N the list view LIST inside NAME has N rows
  expect file FILE FIELD VALUE
                          a field of the save file FILE of the data folder
                          (a.b or a JSON pointer), compared as JSON; VALUE is
                          UTF-8
  dump [NAME[/CHILD]]     print the objects under CHILD inside NAME (an item
                          is NAME/LIST[N]), under NAME, or under every view and
                          popup up: each one's name, active or inactive, a
                          button as a button, a label's text, a list's items as
                          [N]; as 'dump' trace lines, which no expectation
                          searches; a failed lookup lists the children found
remote, answer and clock lines before the first other command take effect
before the app starts.
The search point of 'expect trace', 'expect no trace' and 'wait until' is the
line that the last 'expect trace' or 'wait until' matched (before any, the
run's first line); no other command moves it.

The data folder persists between runs: a second run is a second launch. A run
locks its data folder; another run on it at the same time stops at once with
"data folder in use" (exit status 3), and so does a run on a folder whose
.lock is not a regular file.
Without --clock the device's clock is the real local time; with it (or after a
'clock' line) the clock starts there and runs on with the app's time. Without
--seed the random service is seeded from the tick count. With both a run is
reproducible.

Standard error ends with a line that says what the run did: "passed: N
expectations, S s of app time, L trace lines", or what stopped it.

Exit status: 0 every expectation held, 1 an expectation failed
("SCENARIO:LINE: expected ..., got ..."), 2 a malformed scenario or option
(nothing ran), 3 the app could not be run or its trace could not be written.)";

// Reads "1080x2400" as two whole numbers around the first x. On failure width may already be
// written, as "1080x" leaves 1080 in it, so a caller must not go on with the values after false.
bool ParseScreen(const std::string& text, int& width, int& height)
{
    const auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const auto [w, we] = std::from_chars(begin, begin + x, width);
    const auto [h, he] = std::from_chars(begin + x + 1, end, height);
    // Each number must end exactly where its half ends: "1080x2400x1" stops at the second x and
    // fails, and so does "1080 x2400" at the blank. An empty half or a number too large for int
    // sets an error code, and "0x5" fails the test for positive sizes.
    return we == std::errc {} && he == std::errc {} && w == begin + x && h == end && width > 0 && height > 0;
}

int Run(int argc, char** argv)
{
    CLI::App app { Description, "prankcall" };
    // The limits are added at run time from ScenarioLimits, so the literal above does not have to
    // repeat them.
    app.footer(std::string(Footer) + "\n\n" + prankcall::ScenarioLimits::Help());

    prankcall::RunOptions options;
    std::string scenario;
    std::string dataDir;
    std::string assetsDir;
    // The values set here are the defaults that the help shows: capture_default_str reads the
    // variable when the option is added, so they must be set before that.
    std::string bridge = "desktop";
    std::string trace = "text";
    std::string clock;
    std::string screen;
    std::string camera = "front";
    int32_t seed = 0;

    // The parser writes into the bound variables and owns the options, so the variables must
    // outlive the parsing and the pointer is good only while app lives. The pointers kept here
    // serve the checks after parsing, which need to know whether an option was given.
    auto* scenarioOption = app.add_option("SCENARIO", scenario,
        "The scenario file; '-': read from standard input (the same size limit); none: the main road shipped with the "
        "app");
    auto* dataDirOption = app.add_option("--data-dir", dataDir,
        "The app's data folder (save files); default: $XDG_DATA_HOME/prankcall or ~/.local/share/prankcall");
    auto* assetsDirOption = app.add_option("--assets-dir", assetsDir,
        "The app's data files (catalogues, media catalogue, localisation terms); default: those installed with "
        "prankcall");
    // The check refuses other names during parsing, an empty one included, so this option, --trace
    // and --camera are left out of the test for empty values below.
    app.add_option("--bridge", bridge,
           "desktop: the desktop stub; scripted: the stub with the scenario's remote values and answers; "
           "jni: the JNI bridge against the Java test double, in an embedded JVM")
        ->check(CLI::IsMember({ "desktop", "scripted", "jni" }))
        ->capture_default_str();
    app.add_option("--trace", trace, "The trace's form: text or JSON lines")
        ->check(CLI::IsMember({ "text", "json" }))
        ->capture_default_str();
    auto* clockOption = app.add_option(
        "--clock", clock, "The device's local time at the launch, YYYY-MM-DDTHH:MM; default: real time");
    // The time zone and the deep link go straight into the run's options; the other values pass
    // through locals, because they are converted or checked first or are set only when given.
    auto* zoneOption
        = app.add_option("--time-zone", options.timeZone, "The device's time zone (tz name); default: the system's");
    auto* screenOption = app.add_option("--screen", screen, "The screen size in pixels, WxH; default: 1080x2400");
    app.add_option("--camera", camera,
           "The device's cameras. front: a back and a front camera; back: a back camera only; none: no camera")
        ->check(CLI::IsMember({ "front", "back", "none" }))
        ->capture_default_str();
    auto* seedOption = app.add_option("--seed", seed, "Seeds the random service; default: the device's tick count");
    auto* deeplinkOption = app.add_option("--deeplink", options.deeplink,
        "Launches the app cold from this deep link (a URL with its scheme), as a phone does when a link opens it; "
        "default: from its icon");

    app.set_version_flag("--version", std::string("prankcall ") + PRANKCALL_VERSION, "Prints the version and exits");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        // Called for the message it prints; the parser's own exit code is dropped in favour of the
        // run's status for malformed input.
        app.exit(error);
        return static_cast<int>(prankcall::RunStatus::Malformed);
    }

    // An empty value, an unset shell variable most often, is a mistake and
    // never a way to ask for the default.
    struct Needs {
        const CLI::Option* option;
        const char* what;
    };
    // Options that take free text or a number are listed with the words that complete their
    // message, as in "--screen needs WxH, not ''". A new option of that kind belongs in this list.
    for (const auto& [option, what] :
        { Needs { scenarioOption, "a file, or '-' for standard input" }, Needs { dataDirOption, "a folder" },
            Needs { assetsDirOption, "a folder" }, Needs { clockOption, "YYYY-MM-DDTHH:MM" },
            Needs { zoneOption, "a tz name" }, Needs { screenOption, "WxH" }, Needs { seedOption, "a number" },
            Needs { deeplinkOption, "a URL with its scheme" } }) {
        // The count tells an option given as '' from one left out, which the empty variable alone
        // cannot. The value is read back as text whatever the variable's type, so the numeric
        // --seed is covered as well.
        if (option->count() > 0 && option->as<std::string>().empty()) {
            std::cerr << "prankcall: " << option->get_name() << " needs " << what << ", not ''\n";
            return static_cast<int>(prankcall::RunStatus::Malformed);
        }
    }
    // An empty string can only mean that the option was not given, since '' was refused above; the
    // sizes in the options then keep their defaults.
    if (!screen.empty() && !ParseScreen(screen, options.screenWidth, options.screenHeight)) {
        std::cerr << "prankcall: --screen needs WxH with positive sizes, not '" << screen << "'\n";
        return static_cast<int>(prankcall::RunStatus::Malformed);
    }
    options.scenario = scenario;
    options.dataDir = dataDir;
    options.assetsDir = assetsDir;
    // Dereferenced without a test, which holds because parsing lets just three names through. A
    // name added to that check must also be one that ParseBridgeKind knows.
    options.bridge = *prankcall::ParseBridgeKind(bridge);
    options.trace = trace == "json" ? prankcall::TraceFormat::Json : prankcall::TraceFormat::Text;
    // The clock stays unset unless one was given, which is how the runner can tell it from real
    // time. Its form is not checked here.
    if (!clock.empty()) {
        options.clock = clock;
    }
    // Parsing has refused other names, so what is neither back nor none is front.
    options.camera = camera == "back" ? prankcall::CameraSet::Back
        : camera == "none"            ? prankcall::CameraSet::None
                                      : prankcall::CameraSet::Front;
    // The count decides and not the value, because 0 is a seed like any other: --seed 0 sets it,
    // while no option leaves it unset.
    if (seedOption->count() > 0) {
        options.seed = seed;
    }

    // Standard output holds the trace alone, whatever the embedded JVM prints.
    prankcall::TraceStdout out;
    // Holds a reference to out and reads the error when called, not now, so it reports a failure
    // that comes later in the run.
    options.traceFault = [&out] { return "standard output: " + out.Error().message(); };
    // The options are moved from here on and must not be read again below.
    prankcall::Runner runner(std::move(options), out.Stream(), std::cerr);
    const prankcall::RunStatus status = runner.Run();
    // Ends the app's objects and threads before the process's own teardown.
    host::ProcessState::ResetAll();
    // On return the runner is destroyed first and then out, whose destructor writes what is left
    // in the trace buffer.
    return static_cast<int>(status);
}

} // namespace

// The last stop for exceptions: one such as the system_error thrown when the descriptors cannot be
// moved becomes a line on standard error and the error status, instead of ending the process
// abruptly.
int main(int argc, char** argv)
{
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "prankcall: " << error.what() << '\n';
        return static_cast<int>(prankcall::RunStatus::Error);
    }
}
