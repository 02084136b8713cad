/*
 * Plays a scenario against the app inside one process: it checks the commands, prepares the host's
 * process-wide state, launches the app and executes the commands in order, turning the outcome
 * into a RunStatus. Failure ends the run as failed and Unhonoured as malformed. Trace entries wait
 * in the recorder, where _printed marks how far they have been written and _traceCursor how far
 * expectations have matched; both only move forward during a run. A restart resets the host state
 * but keeps these positions and the counts.
 */
#include "app/Runner.h"

#include "app/App.h"
#include "app/DataFolders.h"
#include "app/ObjectDump.h"
#include "app/ScenarioRules.h"
#include "host/engine/Device.h"
#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"
#include "host/engine/Trace.h"
#include "host/listview/ListView.h"
#include "host/listview/ListViewCell.h"
#include "host/media/WebCam.h"
#include "host/messaging/IMessageHub.h"
#include "host/notifications/LocalClock.h"
#include "host/notifications/LocalNotifications.h"
#include "host/savefile/SaveFile.h"
#include "host/ui/BackKey.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/Selectable.h"
#include "host/ui/Text.h"
#include "host/ui/UIPopup.h"
#include "host/ui/UIView.h"
#include "src/bridge/ZelvoConstants.h"
#include "src/bridge/ZelvoSdkHelper.h"
#include "src/core/ServiceLocator.h"
#include "src/ui/BaseCustomUIView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace prankcall {

// A scenario line that did not hold: "expected ..., got ...".
class Runner::Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A scenario line whose value the app cannot take once it runs (a clock move
// past the clock's years): a malformed scenario, found late.
class Runner::Unhonoured : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace {

constexpr double SecondsPerHour = 3600.0;

// Throws std::invalid_argument for text it cannot parse, so Check can convert the clock option
// just to test it, and PrepareProcess converts the same text again later.
host::LocalTime ToLocalTime(const std::string& text)
{
    LocalDateTime parsed;
    if (!ParseLocalDateTime(text, parsed)) {
        throw std::invalid_argument("a date and time needs YYYY-MM-DDTHH:MM in the years "
            + std::to_string(ScenarioLimits::MinYear) + " to " + std::to_string(ScenarioLimits::MaxYear) + ", not "
            + Quoted(text));
    }
    return host::MakeLocalTime(parsed.year, static_cast<unsigned>(parsed.month), static_cast<unsigned>(parsed.day),
        parsed.hour, parsed.minute);
}

// Milliseconds of app time added to the seed: the same seed gives the same
// readings at the same moments of every run.
void SeedTickCount(int32_t seed)
{
    host::Device::SetTickCount([seed] {
        // The sum is made in uint32_t, where overflow wraps by definition: a seed of 2147483647
        // reads -2147483648 one millisecond later.
        const auto elapsed = static_cast<uint32_t>(std::llround(host::Engine::Time() * 1000.0));
        return static_cast<int32_t>(static_cast<uint32_t>(seed) + elapsed);
    });
}

// Whole ticks in `seconds` (not negative), rounded half away from zero as
// std::llround does, without its library call: the fraction of a double
// below 2^52 is exact, and so is the comparison with one half.
host::Ticks RoundedTicks(double seconds)
{
    const double ticks = seconds * 1e7;
    constexpr double exactBelow = 4503599627370496.0; // 2^52
    // The condition is a negated range so that a NaN, which fails every comparison, takes the
    // library call as well.
    if (!(ticks >= 0 && ticks < exactBelow)) {
        return host::Ticks { std::llround(ticks) };
    }
    const auto whole = static_cast<std::int64_t>(ticks);
    // For 2.5 ticks the whole part is 2 and the fraction 0.5, which gives 3; 2.4 ticks give 2.
    return host::Ticks { whole + (ticks - static_cast<double>(whole) >= 0.5 ? 1 : 0) };
}

// What the runner does at every frame's regular step, in one hook.
//
// A fixed device clock moves on with the app's time, as a phone's clock
// would while the app runs. A move past the clock's years stops it there and
// leaves the reason in `fault` for the runner to report.
//
// Then what the hub's worker was given in the frame is delivered, and the
// trace lines it made join the trace there, whatever the timing of the
// threads.
int FollowEachFrame(TraceRecorder& recorder, const std::shared_ptr<std::string>& fault)
{
    // Lives inside the hook's lambda, so every installed hook starts with its own zero. That fits
    // a restart, where the engine's time begins again at zero too.
    struct Following {
        // Whole ticks of the app time followed so far, so that rounding never
        // accumulates.
        host::Ticks followed {};
        std::shared_ptr<std::string> fault;
        const ServiceLocator& services = ServiceLocator::Instance();
        // The hub as the registry held it at `version`: while the version
        // reads the same, the registry still holds that hub, so it is alive.
        std::optional<std::uint64_t> version;
        host::IMessageHub* hub = nullptr;
    };
    return host::Engine::AddFrameHook(host::FramePhase::Regular,
        [&recorder, following = Following { .fault = fault, .version = {}, .hub = nullptr }]() mutable {
            // Rounds the total and passes on only the difference. Frames of 1/60 s reach totals of
            // 166667, 333333 and 500000 ticks, so the steps are 166667, 166666 and 166667 and no
            // error builds up.
            const host::Ticks now = RoundedTicks(host::Engine::Time());
            // After the first fault the clock is left alone. The string is shared with the runner,
            // which looks at it after each command.
            if (following.fault->empty()) {
                try {
                    host::LocalClock::AdvanceIfFixed(now - following.followed);
                } catch (const std::out_of_range& error) {
                    *following.fault = error.what();
                }
            }
            // Kept up even while the clock is not fixed; otherwise a clock fixed later would jump
            // by all the app time before it.
            following.followed = now;

            const ServiceLocator& services = following.services;
            // An empty optional differs from every version, so the first frame always looks the
            // hub up.
            if (following.version != services.Version()) {
                following.version = services.Version();
                following.hub = services.IsRegistered<host::IMessageHub>() ? services.Resolve<host::IMessageHub>().get()
                                                                           : nullptr;
            }
            if (following.hub != nullptr) {
                following.hub->Drain();
            }
            recorder.FlushOtherThreads();
        });
}

// RFC 3986's scheme: a letter, then letters, digits, '+', '-' or '.', then ':'.
bool HasScheme(const std::string& url)
{
    const auto colon = url.find(':');
    // The casts to unsigned char matter, since isalpha and isalnum are undefined for negative
    // values, which bytes outside ASCII can have. "a+b:x" has a scheme; "1a:x" and ":x" have none.
    if (colon == std::string::npos || colon == 0 || std::isalpha(static_cast<unsigned char>(url[0])) == 0) {
        return false;
    }
    return std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon),
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.'; });
}

// Decides which commands Summary counts as expectations. A new kind that checks something has to
// be listed here, or it runs without being counted.
bool IsExpectation(CommandKind kind)
{
    switch (kind) {
    case CommandKind::WaitUntil:
    case CommandKind::ExpectScreen:
    case CommandKind::ExpectPopup:
    case CommandKind::ExpectNoPopup:
    case CommandKind::ExpectTrace:
    case CommandKind::ExpectNoTrace:
    case CommandKind::ExpectFile:
    case CommandKind::ExpectText:
    case CommandKind::ExpectActive:
    case CommandKind::ExpectInactive:
    case CommandKind::ExpectRows:
        return true;
    default:
        return false;
    }
}

// What the trace expectations search: every line but what `dump` printed.
bool Searched(const host::TraceEntry& entry)
{
    // Without this, a dump that prints a label's text could itself satisfy an expectation that
    // looks for that text.
    return entry.kind != "dump";
}

std::string Joined(const std::vector<std::string>& names, const std::string& none)
{
    if (names.empty()) {
        return none;
    }
    std::string text;
    for (const auto& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

// The popups that are up and not on their way out, bottom first.
std::vector<host::UIPopup*> PopupsUp()
{
    std::vector<host::UIPopup*> up;
    for (host::UIPopup* popup : host::PopupCatalogue::ShownPopups()) {
        // A popup that has begun to hide no longer counts, so "no popup" can hold before its fade
        // has ended.
        if (!popup->IsHiding()) {
            up.push_back(popup);
        }
    }
    return up;
}

// Every view of the loaded scenes that is not hidden (or every one, hidden
// too), in hierarchy order, with the name a scenario calls it by: its view
// id, else its trace name.
std::vector<std::pair<std::string, host::UIView*>> ViewsUp(bool hiddenToo = false)
{
    std::vector<std::pair<std::string, host::UIView*>> up;
    for (host::GameObject* root : host::Engine::RootObjects()) {
        for (host::UIView* view : root->GetComponentsInChildren<host::UIView>(hiddenToo)) {
            // Popups are views as well and turn up in this search; they are left out here because
            // PopupsUp lists them.
            if ((view->IsHidden() && !hiddenToo) || dynamic_cast<host::UIPopup*>(view) != nullptr) {
                continue;
            }
            auto* screen = dynamic_cast<BaseCustomUIView*>(view);
            up.emplace_back(screen != nullptr ? screen->ViewId() : view->TraceName(), view);
        }
    }
    return up;
}

// The deepest part of `path` found inside the object NAME names, and what it holds.
std::string WhatIsThere(const host::GameObject& container, const std::string& name, const std::string& path)
{
    const PathReach reach = ReachPath(container, name, path);
    return "found " + Shown(reach.found) + ", holding " + ListChildren(*reach.object, ScenarioLimits::ChildrenListed);
}

std::string DescribeUp()
{
    std::vector<std::string> names;
    for (host::UIPopup* popup : PopupsUp()) {
        names.push_back("popup " + popup->PopupName());
    }
    for (const auto& [name, view] : ViewsUp()) {
        names.push_back("view " + name);
    }
    return Joined(names, "nothing up");
}

// Whether the entry's line, as TraceRecorder::Line reads it ("KIND TEXT"),
// holds `text`, read where the entry keeps it.
bool LineContains(const host::TraceEntry& entry, std::string_view text)
{
    // First looks for the text wholly inside one of the two parts, which needs no joined line to
    // be built.
    if (entry.text.find(text) != std::string::npos || entry.kind.find(text) != std::string::npos) {
        return true;
    }
    // Across the blank between the kind and the text.
    for (auto blank = text.find(' '); blank != std::string_view::npos; blank = text.find(' ', blank + 1)) {
        // For kind "run" and text "launch 1", a search for "un launch" is split at its blank: the
        // kind ends with "un" and the text starts with "launch", so it matches. Each blank of the
        // search text is tried as the joint.
        if (std::string_view(entry.kind).ends_with(text.substr(0, blank))
            && std::string_view(entry.text).starts_with(text.substr(blank + 1))) {
            return true;
        }
    }
    return false;
}

// A value as a message shows it: its JSON text, written without recursion and
// only as far as Shown keeps it, so that no value is too deep or too long to show.
std::string ShownJson(const nlohmann::json& value)
{
    constexpr auto replace = nlohmann::json::error_handler_t::replace;
    // Enough bytes for Shown's characters, and one more to tell it to cut.
    const std::size_t enough = 4 * ScenarioLimits::QuotedChars + 1;
    // A container that has been entered but not closed, with the element to write next. The vector
    // of these takes the place of the call stack.
    struct Open {
        const nlohmann::json* container;
        nlohmann::json::const_iterator next;
    };
    std::vector<Open> open;
    std::string text;
    // The value to write next, or null when the innermost open container has to supply it. For
    // {"a":[1,2]} the loop writes the brace, the key and the bracket, then 1, a comma and 2, and
    // closes both containers as their elements run out.
    const nlohmann::json* at = &value;
    while (text.size() < enough) {
        if (at != nullptr) {
            if (at->is_structured()) {
                text += at->is_object() ? '{' : '[';
                open.push_back(Open { at, at->cbegin() });
            } else {
                // Only scalars get here, so dump does not recurse. Bytes that are not valid UTF-8
                // are replaced, where the default handler would throw.
                text += at->dump(-1, ' ', false, replace);
            }
            at = nullptr;
        }
        if (open.empty()) {
            break;
        }
        Open& top = open.back();
        if (top.next == top.container->cend()) {
            text += top.container->is_object() ? '}' : ']';
            open.pop_back();
            continue;
        }
        if (top.next != top.container->cbegin()) {
            text += ',';
        }
        if (top.container->is_object()) {
            // Wrapping the key in a JSON value gives it the same quotes and escapes as any other
            // string.
            text += nlohmann::json(top.next.key()).dump(-1, ' ', false, replace);
            text += ':';
        }
        at = &*top.next;
        ++top.next;
    }
    return Shown(text);
}

// A field of a save file: a JSON pointer ("/a/0/b") or a dotted path ("a.b").
const nlohmann::json* FindField(const nlohmann::json& root, const std::string& field)
{
    if (field.starts_with('/')) {
        // A malformed pointer makes the library throw; it is treated like a pointer that leads
        // nowhere.
        try {
            const nlohmann::json::json_pointer pointer(field);
            return root.contains(pointer) ? &root.at(pointer) : nullptr;
        } catch (const nlohmann::json::exception&) {
            return nullptr;
        }
    }
    const nlohmann::json* at = &root;
    std::string::size_type start = 0;
    while (at != nullptr) {
        const auto dot = field.find('.', start);
        // Takes one key per round: "items.2.id" goes to "items", then element 2, then "id". The
        // same "2" on an object is looked up as a key, because the type of the current value
        // decides.
        const std::string key = field.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (at->is_object()) {
            const auto found = at->find(key);
            at = found == at->end() ? nullptr : &*found;
        } else if (at->is_array() && !key.empty() && key.find_first_not_of("0123456789") == std::string::npos) {
            // An index too large for a size_t names no element either.
            std::size_t index = 0;
            const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
            // The index counts only if the whole key was read without overflow and lies inside the
            // array, so "7" on three elements gives null.
            at = error == std::errc {} && end == key.data() + key.size() && index < at->size() ? &(*at)[index]
                                                                                               : nullptr;
        } else {
            at = nullptr;
        }
        if (dot == std::string::npos) {
            break;
        }
        start = dot + 1;
    }
    return at;
}

// Every object named `name` below `root`, in hierarchy order.
void CollectNamed(host::GameObject& root, const std::string& name, std::vector<host::GameObject*>& found)
{
    // Adds a child before going into it, so matches come parents first. The root itself is not
    // tested, and inactive objects are collected too.
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        host::GameObject& child = root.Child(i);
        if (child.Name() == name) {
            found.push_back(&child);
        }
        CollectNamed(child, name, found);
    }
}

} // namespace

// A child containing '/' is handed to Find as a path, while a plain name is searched at any depth.
// Among several objects of that name the first active one wins. If none is active the first in
// hierarchy order is returned, so that an inactive object can still be found and checked.
host::GameObject* FindScenarioObject(host::GameObject& container, const std::string& child)
{
    if (child.find('/') != std::string::npos) {
        return container.Find(child);
    }
    std::vector<host::GameObject*> named;
    CollectNamed(container, child, named);
    for (host::GameObject* object : named) {
        if (object->ActiveInHierarchy()) {
            return object;
        }
    }
    return named.empty() ? nullptr : named.front();
}

namespace {

// A stream's default format drops trailing zeros: 2.5 stays "2.5", where std::to_string would give
// "2.500000".
std::string Seconds(double seconds)
{
    std::ostringstream text;
    text << seconds;
    return text.str();
}

} // namespace

// The two streams are held by reference and have to outlive the runner. Process-wide state is not
// touched here; that waits for PrepareProcess.
Runner::Runner(RunOptions options, std::ostream& out, std::ostream& err)
    : _options(std::move(options))
    , _out(out)
    , _err(err)
    , _script(std::make_shared<BridgeScript>())
{
}

Runner::~Runner()
{
    // The hook holds the recorder, which goes with this runner.
    host::Engine::RemoveFrameHook(_frameHook);
}

std::filesystem::path Runner::DefaultDataDir()
{
    // A relative XDG_DATA_HOME is passed over, as the XDG rules ask, and HOME is tried next. An
    // empty HOME counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "prankcall";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "prankcall";
    }
    throw std::runtime_error("no data folder: neither XDG_DATA_HOME nor HOME is set; give --data-dir");
}

std::filesystem::path Runner::MainRoadScenario()
{
    return ShippedData().scenarios / "main-road.scenario";
}

RunStatus Runner::Run()
{
    const std::filesystem::path file = _options.scenario.empty() ? MainRoadScenario() : _options.scenario;
    std::optional<Scenario> scenario;
    try {
        // A single dash reads the scenario from the stream in the options, or from standard input
        // when none is given.
        if (file == "-") {
            scenario = Scenario::Read(
                _options.input != nullptr ? *_options.input : std::cin, "<stdin>", "the scenario on standard input");
        } else {
            scenario = Scenario::Load(file);
        }
    } catch (const ScenarioSyntaxError& error) {
        _err << error.what() << '\n';
        return RunStatus::Malformed;
    } catch (const std::exception& error) {
        _err << "prankcall: " << error.what() << '\n';
        return RunStatus::Malformed;
    }
    return Run(*scenario);
}

// Refuses what can be known to be wrong before the app starts, so a mistake on the last line is
// reported before the first line runs. It changes nothing the run uses.
void Runner::Check(const Scenario& scenario) const
{
    if (_options.screenWidth <= 0 || _options.screenHeight <= 0) {
        throw std::invalid_argument("the screen size must be positive");
    }
    if (_options.clock) {
        try {
            // Converted only for the exception it may throw; the result is dropped.
            ToLocalTime(*_options.clock);
        } catch (const std::invalid_argument& error) {
            throw std::invalid_argument(std::string("--clock: ") + error.what());
        }
    }
    if (!_options.timeZone.empty()) {
        static_cast<void>(host::TimeZone(_options.timeZone));
    }
    if (!_options.deeplink.empty() && !HasScheme(_options.deeplink)) {
        throw std::invalid_argument(
            "--deeplink needs a URL with a scheme (SCHEME:REST), not " + Quoted(_options.deeplink));
    }
    const auto callbacks = ZelvoSdkHelper::CallbackNames();
    // Takes the remote values and answers in place of the real script, so that its checks run here
    // while _script stays empty until the commands are applied.
    BridgeScript scratch;
    for (const ScenarioCommand& command : scenario.Commands()) {
        if (command.kind == CommandKind::Native
            && std::find(callbacks.begin(), callbacks.end(), command.args.at(0)) == callbacks.end()) {
            throw ScenarioSyntaxError(scenario.Name(), command.line,
                "native needs a callback the receiver takes, not " + Quoted(command.args.at(0))
                    + "; the callbacks, nearest first: " + NearestFirst(command.args.at(0), callbacks));
        }
        if (command.kind != CommandKind::Remote && command.kind != CommandKind::Answer) {
            continue;
        }
        const char* verb = command.kind == CommandKind::Remote ? "remote" : "answer";
        if (_options.bridge != BridgeKind::Scripted) {
            throw ScenarioSyntaxError(scenario.Name(), command.line,
                std::string(verb) + " needs --bridge scripted, not --bridge " + ToString(_options.bridge));
        }
        try {
            if (command.kind == CommandKind::Remote) {
                scratch.SetRemote(command.args.at(0), command.args.at(1));
            } else {
                scratch.SetAnswer(command.args.at(0), command.args.at(1));
            }
        } catch (const std::invalid_argument& error) {
            // The script's exception knows nothing of the scenario, so it is thrown again with the
            // scenario's name and line.
            throw ScenarioSyntaxError(scenario.Name(), command.line, error.what());
        }
    }
}

// Both loops over the commands share the index `next`: the first applies the leading settings
// before the launch, and the second goes on from the first command that runs frames, so no setting
// is applied twice.
RunStatus Runner::Run(const Scenario& scenario)
{
    try {
        Check(scenario);
    } catch (const ScenarioSyntaxError& error) {
        _err << error.what() << '\n';
        return RunStatus::Malformed;
    } catch (const std::invalid_argument& error) {
        _err << "prankcall: " << error.what() << '\n';
        return RunStatus::Malformed;
    }

    const auto& commands = scenario.Commands();
    std::size_t next = 0;
    auto where = [&scenario](const ScenarioCommand& command) {
        return scenario.Name() + ":" + std::to_string(command.line) + ": ";
    };
    try {
        // Finding the folders can throw, so it happens inside this block and is reported as a
        // failure to start.
        _dataDir = _options.dataDir.empty() ? DefaultDataDir() : _options.dataDir;
        _assetsDir = _options.assetsDir.empty() ? DefaultAssetsDir() : _options.assetsDir;
        _bridgeFactory = MakeBridgeFactory(_options.bridge, _script);
        PrepareProcess();
        // Settings before the first command that runs frames reach the app before it starts.
        for (; next < commands.size() && !Scenario::RunsFrames(commands[next].kind); ++next) {
            try {
                // ApplySetting takes remote, answer and clock and throws std::logic_error for the
                // rest. RunsFrames therefore has to be true for every other kind of command.
                ApplySetting(commands[next]);
            } catch (const Unhonoured& error) {
                _err << where(commands[next]) << error.what() << '\n';
                return RunStatus::Malformed;
            }
        }
        Launch();
        Flush();
    } catch (const std::exception& error) {
        Flush();
        _err << "prankcall: cannot start the app: " << error.what() << '\n';
        return RunStatus::Error;
    }
    // A failed write shows up in the stream's state and not as an exception here, so it is asked
    // for after the flush.
    if (const auto fault = TraceFault()) {
        _err << "prankcall: " << *fault << '\n';
        return RunStatus::Error;
    }

    for (; next < commands.size(); ++next) {
        const ScenarioCommand& command = commands[next];
        try {
            Execute(command);
            // The frame hook leaves its fault in the shared string. Here it becomes an exception,
            // so the command whose frames moved the clock too far is the one reported.
            if (!_clockFault->empty()) {
                throw Unhonoured(*_clockFault);
            }
            // Counted only after the command has returned and the clock has held, so a failed
            // expectation is not in the sum.
            _expectations += IsExpectation(command.kind) ? 1 : 0;
            Flush();
            if (const auto fault = TraceFault()) {
                throw std::runtime_error(*fault);
            }
        } catch (const Failure& failure) {
            // The saves are drained before the flush, so what their writer reported is printed
            // ahead of the message. This handler and the next have to stand before the one for
            // std::exception, which would catch both types as plain errors.
            DrainSaves();
            Flush();
            _err << where(command) << failure.what() << '\n';
            return RunStatus::Failed;
        } catch (const Unhonoured& error) {
            DrainSaves();
            Flush();
            _err << where(command) << error.what() << '\n';
            return RunStatus::Malformed;
        } catch (const std::bad_alloc&) {
            // Unlike the other handlers, this one does not drain the saves first.
            Flush();
            _err << where(command) << "error: out of memory\n";
            return RunStatus::Error;
        } catch (const std::exception& error) {
            DrainSaves();
            Flush();
            _err << where(command) << "error: " << error.what() << '\n';
            return RunStatus::Error;
        }
    }
    DrainSaves();
    Flush();
    // Draining and flushing may have written the last lines, so the stream is asked once more
    // before the run counts as passed.
    if (const auto fault = TraceFault()) {
        _err << "prankcall: " << *fault << '\n';
        return RunStatus::Error;
    }
    // Goes to the error stream, so that the output stream holds trace lines alone.
    _err << Summary() << '\n';
    return RunStatus::Passed;
}

std::string Runner::Summary() const
{
    std::ostringstream text;
    // The engine's time starts again at every restart, so the time of earlier launches is added. A
    // run may read "passed: 3 expectations, 12.5 s of app time, 40 trace lines".
    text << "passed: " << _expectations << (_expectations == 1 ? " expectation, " : " expectations, ") << std::fixed
         << std::setprecision(1) << _earlierAppTime + host::Engine::Time() << " s of app time, " << _printed
         << (_printed == 1 ? " trace line" : " trace lines");
    return text.str();
}

// The reset comes first, because the steps below set up state that it would wipe. The zone is set
// before the local time, since a wall-clock reading needs a zone to stand for a moment.
void Runner::PrepareProcess()
{
    host::ProcessState::ResetAll();
    _recorder.Clear();
    _recorder.Attach();
    // Lines made on other threads wait in the recorder until FlushOtherThreads, which the frame
    // hook and DrainSaves call, so their place in the trace does not depend on thread timing.
    _recorder.HoldOtherThreads(true);
    _printed = 0;
    _traceCursor = 0;
    _cursorLine = 0;
    _cursorCommand.clear();
    _cursorMatch.clear();
    _launches = 0;
    _expectations = 0;
    _earlierAppTime = 0;
    // Made anew for each run and before AddProcessHooks, which hands it to the frame hook. A
    // restart passes the same string on to its new hook.
    _clockFault = std::make_shared<std::string>();
    host::Screen::SetSize(_options.screenWidth, _options.screenHeight);
    SetCameras();
    if (_options.seed) {
        SeedTickCount(*_options.seed);
    }
    host::LocalClock::SetTimeZone(_options.timeZone);
    if (_options.clock) {
        host::LocalClock::SetLocalTime(ToLocalTime(*_options.clock));
    }
    AddProcessHooks();
    host::SaveFile::SetDataFolder(_dataDir);
}

void Runner::SetCameras() const
{
    switch (_options.camera) {
    // The front set holds both cameras, with the back one first in the list.
    case CameraSet::Front:
        host::CameraDevices::SetDevices({ { BackCameraName, false }, { FrontCameraName, true } });
        break;
    case CameraSet::Back:
        host::CameraDevices::SetDevices({ { BackCameraName, false } });
        break;
    case CameraSet::None:
        host::CameraDevices::SetDevices({});
        break;
    }
}

// Has to run again after every ResetAll, as it does in PrepareProcess and Restart, since each
// launch needs both hooks.
void Runner::AddProcessHooks()
{
    _frameHook = FollowEachFrame(_recorder, _clockFault);
    // The log's lines reach the trace through the recorder, which keeps no
    // more of it than the window that expectations look at; the log keeping
    // them too would grow with a long wait.
    host::Log::KeepLines(false);
    // Printing during the run also lets Print drop old entries, so a long wait does not pile them
    // up in the recorder.
    host::Engine::AddFrameHook(host::FramePhase::Slow, [this] { Print(); });
}

void Runner::Launch()
{
    InstallApp(AppSetup { _assetsDir, _bridgeFactory });
    // Only the first launch is opened by the link; a restart comes up without it. The URL is set
    // before LaunchApp so that the app can find it as it starts.
    if (_launches == 0 && !_options.deeplink.empty()) {
        host::Application::SetAbsoluteURL(_options.deeplink);
    }
    ++_launches;
    host::Trace::Add("run", "launch " + std::to_string(_launches));
    LaunchApp();
}

// Imitates the app's process ending and a new one starting on the same device. The clock, the
// zone, the notification state and the save folder are read before the reset and put back after
// it, while the bridge script and the trace positions live in the runner and simply carry on.
void Runner::Restart()
{
    // Pending saves have to be written before the new launch reads the folder.
    DrainSaves();
    host::Trace::Add("run", "restart");
    const std::filesystem::path folder = host::SaveFile::DataFolder();
    const bool fixedClock = host::LocalClock::IsFixed();
    // Read from the clock and not from the options, because clock commands and passing frames may
    // have moved it since the start.
    const host::Instant now = host::LocalClock::NowInstant();
    const std::string zone = host::LocalClock::Zone().Name();
    const host::NotificationServiceState notifications = host::LocalNotifications::SaveState();

    // Has to be read before the reset, which starts the engine's time from zero.
    _earlierAppTime += host::Engine::Time();
    // Detached for the reset and attached again without a Clear, so the entries and the positions
    // into them stay valid across the restart.
    _recorder.Detach();
    host::ProcessState::ResetAll();
    _recorder.Attach();

    host::Screen::SetSize(_options.screenWidth, _options.screenHeight);
    SetCameras();
    if (_options.seed) {
        SeedTickCount(*_options.seed);
    }
    host::LocalClock::SetTimeZone(zone);
    if (fixedClock) {
        host::LocalClock::SetInstant(now);
    }
    AddProcessHooks();
    // Restored after the clock and before the launch, so the starting app finds the notifications
    // and the time as they were.
    host::LocalNotifications::RestoreState(notifications);
    host::SaveFile::SetDataFolder(folder);
    Launch();
}

// Serves both the settings before the launch and those between later commands; neither case runs a
// frame here.
void Runner::ApplySetting(const ScenarioCommand& command)
{
    switch (command.kind) {
    case CommandKind::Remote:
        _script->SetRemote(command.args.at(0), command.args.at(1));
        break;
    case CommandKind::Answer:
        _script->SetAnswer(command.args.at(0), command.args.at(1));
        break;
    case CommandKind::Clock:
        try {
            if (command.relative) {
                // The number is in hours: 1.5 gives 1.5 * 3600 * 1e7 = 54000000000 ticks.
                const auto ticks = std::llround(command.number * SecondsPerHour * 1e7);
                host::LocalClock::Advance(host::Ticks { ticks });
            } else {
                host::LocalClock::SetLocalTime(ToLocalTime(command.args.at(0)));
            }
        } catch (const std::out_of_range& error) {
            // Turned into Unhonoured so that the run ends as malformed with the line named, and
            // not as an error of the program.
            throw Unhonoured(error.what());
        }
        break;
    default:
        throw std::logic_error("not a setting");
    }
}

// Arguments that a command must have are read with at(), so a missing one would throw instead of
// reading past the end. Arguments that may be left out are tested by size first.
void Runner::Execute(const ScenarioCommand& command)
{
    switch (command.kind) {
    case CommandKind::Wait:
        host::Engine::RunFor(command.number);
        break;
    case CommandKind::WaitUntil:
        WaitUntil(command.args.at(0), command.number, command.line);
        break;
    case CommandKind::Frames:
        host::Engine::StepFrames(static_cast<int>(command.number));
        break;
    case CommandKind::Tap:
        Tap(command.args.at(0));
        break;
    case CommandKind::Back:
        // Input reaches the app inside a frame, as on the device.
        host::Engine::PostToNextFrame([] { host::BackKey::Press(); });
        host::Engine::Step();
        break;
    case CommandKind::Native:
        // A callback without a payload is sent with an empty string.
        host::Engine::PostNativeMessage(std::string(ZelvoConstants::SDK_OBJECT_NAME), command.args.at(0),
            command.args.size() > 1 ? command.args[1] : std::string());
        break;
    case CommandKind::Deeplink:
        host::Application::ActivateDeepLink(command.args.at(0));
        break;
    case CommandKind::Remote:
    case CommandKind::Answer:
    case CommandKind::Clock:
        ApplySetting(command);
        break;
    case CommandKind::Restart:
        Restart();
        break;
    case CommandKind::ExpectScreen:
        ExpectScreen(command.args.at(0));
        break;
    case CommandKind::ExpectPopup:
        ExpectPopup(command.args.at(0), false);
        break;
    case CommandKind::ExpectNoPopup:
        ExpectPopup({}, true);
        break;
    case CommandKind::ExpectTrace:
        ExpectTrace(command.args.at(0), command.line);
        break;
    case CommandKind::ExpectNoTrace:
        ExpectNoTrace(command.args.at(0));
        break;
    case CommandKind::ExpectFile:
        ExpectFile(command.args.at(0), command.args.at(1), command.args.at(2));
        break;
    case CommandKind::ExpectText:
        ExpectText(command.args.at(0), command.args.at(1));
        break;
    case CommandKind::ExpectActive:
        ExpectActive(command.args.at(0), true);
        break;
    case CommandKind::ExpectInactive:
        ExpectActive(command.args.at(0), false);
        break;
    case CommandKind::Scroll:
        Scroll(command.args.at(0), static_cast<int>(command.number));
        break;
    case CommandKind::ExpectRows:
        ExpectRows(command.args.at(0), static_cast<int>(command.number));
        break;
    case CommandKind::Dump:
        Dump(command.args.empty() ? std::string() : command.args[0]);
        break;
    }
}

// Looks among the popups that are up, then the views that are not hidden, and last, unless the
// object is to be tapped, among the hidden views. So a popup wins over a view of the same name.
// `what` only fills the message.
host::GameObject& Runner::FindContainer(const std::string& name, const std::string& what, bool tapping) const
{
    host::GameObject* container = nullptr;
    const auto popups = PopupsUp();
    // PopupsUp lists the bottom one first, so going backwards finds the topmost of several popups
    // with the same name.
    for (auto it = popups.rbegin(); it != popups.rend() && container == nullptr; ++it) {
        if ((*it)->PopupName() == name) {
            container = &(*it)->GetGameObject();
        }
    }
    if (container == nullptr) {
        for (const auto& [id, view] : ViewsUp()) {
            if (id == name) {
                container = &view->GetGameObject();
            }
        }
    }
    // What is read or checked may sit on a hidden screen; what is tapped may not.
    if (container == nullptr && !tapping) {
        for (const auto& [id, view] : ViewsUp(true)) {
            if (id == name && container == nullptr) {
                container = &view->GetGameObject();
            }
        }
    }
    if (container == nullptr) {
        throw Failure("expected " + Shown(name) + " up to " + Shown(what) + ", got " + DescribeUp());
    }
    return *container;
}

// Resolves a target in one of two forms. NAME/LIST[N], with an optional child, goes through the
// list; anything else is split at its first slash, so "Home/top/close" looks for the path
// "top/close" inside "Home".
host::GameObject& Runner::FindTarget(const std::string& target, const std::string& purpose)
{
    // The purpose is mostly words for a message, but "tap" also changes the search: hidden screens
    // are then left out.
    const bool tapping = purpose == "tap";
    if (const auto item = ParseItemAddress(target)) {
        // This can scroll the list and run a frame, even when the item is only to be read or
        // dumped.
        host::GameObject& object = BringItemIntoView(*item, purpose);
        if (item->child.empty()) {
            return object;
        }
        host::GameObject* child = FindScenarioObject(object, item->child);
        if (child == nullptr) {
            throw Failure("expected " + Shown(item->child) + " inside item " + std::to_string(item->index) + " of "
                + Shown(item->list) + ", got no such object; "
                + WhatIsThere(
                    object, item->name + "/" + item->list + "[" + std::to_string(item->index) + "]", item->child));
        }
        return *child;
    }
    const auto slash = target.find('/');
    const std::string name = target.substr(0, slash);
    const std::string child = target.substr(slash + 1);
    host::GameObject& container = FindContainer(name, purpose + " " + child, tapping);
    host::GameObject* object = FindScenarioObject(container, child);
    if (object == nullptr) {
        throw Failure("expected " + Shown(child) + " inside " + Shown(name) + ", got no such object; "
            + WhatIsThere(container, name, child));
    }
    return *object;
}

// Starts from the names every time and keeps no list, so a caller can ask again after a frame that
// may have rebuilt the screen.
host::ListView& Runner::FindList(const std::string& target, const std::string& purpose) const
{
    const auto slash = target.find('/');
    const std::string name = target.substr(0, slash);
    const std::string list = target.substr(slash + 1);
    host::GameObject& container = FindContainer(name, purpose + " " + list, purpose == "tap");
    host::GameObject* object = FindScenarioObject(container, list);
    if (object == nullptr) {
        throw Failure(
            "expected " + list + " inside " + name + ", got no such object; " + WhatIsThere(container, name, list));
    }
    auto* view = object->GetComponent<host::ListView>();
    if (view == nullptr) {
        throw Failure("expected a list view on " + target + ", got an object without one");
    }
    return *view;
}

// Returns the object of an item, scrolling first if its row is not built. When the row is already
// there no frame runs, so the app's time stands still.
host::GameObject& Runner::BringItemIntoView(const ItemAddress& item, const std::string& purpose)
{
    const std::string listName = item.name + "/" + item.list;
    host::ListView& list = FindList(listName, purpose);
    const int row = RowOfItem(list, item.index, listName);
    if (list.GetCellViewAtDataIndex(row) == nullptr) {
        // A swipe, as a user brings a row into view: it reaches the app inside
        // a frame and moves the list no further than it has to.
        const auto active = list.ActiveCellViews();
        // A row before the first active cell is lined up with offsets of 0 and any other with 1:
        // when that cell shows row 5, row 2 gets 0 and row 12 gets 1.
        const bool above = !active.empty() && row < active.front()->DataIndex();
        host::Engine::PostToNextFrame([ref = host::Ref<host::ListView>(&list), row, above] {
            // The list may be gone or shorter by the time the frame runs, so both are tested again
            // there.
            if (host::ListView* live = ref.Get(); live != nullptr && row < live->NumberOfCells()) {
                live->JumpToDataIndex(row, above ? 0.0F : 1.0F, above ? 0.0F : 1.0F);
            }
        });
        host::Engine::Step();
    }
    // Looked up again because the frame may have replaced the list, which would leave the first
    // reference dangling.
    host::ListView& moved = FindList(listName, purpose);
    host::ListViewCell* cell = moved.GetCellViewAtDataIndex(row);
    if (cell == nullptr) {
        throw Failure("expected row " + std::to_string(row) + " of " + listName + " in view, got "
            + std::to_string(moved.NumberOfCells()) + " rows and none of them there");
    }
    // The remainder is the slot within the row: with three items per row, item 13 lies in row 13 /
    // 3 = 4 at slot 13 % 3 = 1.
    host::GameObject* object = cell->ItemObject(static_cast<std::size_t>(item.index) % cell->ItemCount());
    if (object == nullptr) {
        throw Failure(
            "expected item " + std::to_string(item.index) + " in " + listName + ", got a row without that item");
    }
    return *object;
}

// Takes the first active cell's item count as the width of every row. With no active cell a width
// of 1 is assumed, so the index is then the row itself. An index past the last row is a Failure,
// not a clamp.
int Runner::RowOfItem(const host::ListView& list, int index, const std::string& listName)
{
    const auto active = list.ActiveCellViews();
    const std::size_t perRow = active.empty() ? 1 : std::max<std::size_t>(1, active.front()->ItemCount());
    const auto row = static_cast<std::size_t>(index) / perRow;
    if (row >= static_cast<std::size_t>(list.NumberOfCells())) {
        throw Failure("expected item " + std::to_string(index) + " in " + listName + ", got "
            + std::to_string(list.NumberOfCells()) + " rows of " + std::to_string(perRow) + " item"
            + (perRow == 1 ? "" : "s"));
    }
    return static_cast<int>(row);
}

void Runner::Scroll(const std::string& target, int index)
{
    const auto slash = target.find('/');
    BringItemIntoView(ItemAddress { target.substr(0, slash), target.substr(slash + 1), index, {} }, "scroll");
}

void Runner::ExpectRows(const std::string& target, int rows) const
{
    const host::ListView& list = FindList(target, "count the rows of");
    if (list.NumberOfCells() != rows) {
        throw Failure("expected " + std::to_string(rows) + " rows in " + target + ", got "
            + std::to_string(list.NumberOfCells()));
    }
}

void Runner::Tap(const std::string& target)
{
    host::GameObject* object = &FindTarget(target, "tap");
    // Any Selectable will do here, so toggles and other controls can be tapped as well as buttons.
    auto* control = object->GetComponent<host::Selectable>();
    if (control == nullptr) {
        throw Failure("expected a button on " + Shown(target) + ", got an object without one");
    }
    // Input reaches the app inside a frame, as on the device: a handler may
    // destroy its own object or reload the scene.
    auto taken = std::make_shared<bool>(false);
    // The flag is shared with the posted function and starts as false, so a control that is gone
    // by then counts as a tap not taken, like one that refuses it.
    host::Engine::PostToNextFrame([control = host::Ref<host::Selectable>(control), taken] {
        if (auto* live = control.Get()) {
            *taken = live->Tap();
        }
    });
    host::Engine::Step();
    if (!*taken) {
        throw Failure("expected " + Shown(target) + " to take the tap, got a control that is not interactable");
    }
}

void Runner::ExpectScreen(const std::string& viewId)
{
    std::vector<std::string> visible;
    for (host::GameObject* root : host::Engine::RootObjects()) {
        for (auto* screen : root->GetComponentsInChildren<BaseCustomUIView>()) {
            // Asks for full visibility, which is stricter than the test in ViewsUp: a view can be
            // not hidden and still not count as the screen expected here.
            if (screen->IsVisible()) {
                if (screen->ViewId() == viewId) {
                    return;
                }
                visible.push_back(screen->ViewId());
            }
        }
    }
    throw Failure("expected screen " + Shown(viewId) + ", got " + Joined(visible, "no fully visible screen"));
}

void Runner::ExpectPopup(const std::string& name, bool none)
{
    std::vector<std::string> names;
    for (host::UIPopup* popup : PopupsUp()) {
        names.push_back(popup->PopupName());
    }
    if (none) {
        if (!names.empty()) {
            throw Failure("expected no popup, got " + Joined(names, ""));
        }
        return;
    }
    // The popup may be anywhere in the stack; it does not have to be the topmost one.
    for (const auto& shown : names) {
        if (shown == name) {
            return;
        }
    }
    throw Failure("expected popup " + Shown(name) + ", got " + Joined(names, "no popup"));
}

// `next` is the position just after the matched entry, so one trace line cannot satisfy two
// expectations in a row. The line and the command are kept for SearchedAfter, which names them
// when a later search fails.
void Runner::MoveCursor(std::size_t next, const host::TraceEntry& matched, int line, const char* command)
{
    _traceCursor = next;
    _recorder.Forget(_traceCursor);
    _cursorLine = line;
    _cursorCommand = command;
    _cursorMatch = TraceRecorder::Line(matched);
}

std::string Runner::SearchedAfter() const
{
    if (_cursorLine == 0) {
        return "since the launch (no 'expect trace' or 'wait until' matched before)";
    }
    return "after the one line " + std::to_string(_cursorLine) + " (" + _cursorCommand + ") matched, "
        + Quoted(_cursorMatch, '"');
}

// Judges only what the trace already holds and runs no frame, unlike WaitUntil.
void Runner::ExpectTrace(const std::string& text, int line)
{
    // Printing has to come first: a match makes the recorder forget everything before the cursor,
    // and entries not yet written would be lost.
    Print();
    const auto span = _recorder.SpanFrom(_traceCursor);
    std::size_t searched = 0;
    for (std::size_t i = 0; i < span.entries.size(); ++i) {
        if (!Searched(span.entries[i])) {
            continue;
        }
        ++searched;
        if (LineContains(span.entries[i], text)) {
            // The index is relative to the span, so its start is added: a span from position 40
            // with a match at index 2 moves the cursor to 43.
            MoveCursor(span.first + i + 1, span.entries[i], line, "expect trace");
            return;
        }
    }
    throw Failure("expected a trace line containing " + Quoted(text, '"') + ", got none among the "
        + std::to_string(searched) + SearchedLines(span.first));
}

// Leaves the cursor where it is, so a following expectation searches the same lines again.
void Runner::ExpectNoTrace(const std::string& text)
{
    Print();
    const auto span = _recorder.SpanFrom(_traceCursor);
    for (const auto& entry : span.entries) {
        if (!Searched(entry)) {
            continue;
        }
        if (LineContains(entry, text)) {
            throw Failure("expected no trace line containing " + Quoted(text, '"') + ", got "
                + Quoted(TraceRecorder::Line(entry), '"') + " among the" + SearchedLines(span.first));
        }
    }
}

std::string Runner::SearchedLines(std::size_t spanFirst) const
{
    // A span that starts after the cursor means older lines were already dropped, so the message
    // must not claim that everything since the last match was searched.
    return spanFirst > _traceCursor ? " latest lines (expectations look that far back)" : " lines " + SearchedAfter();
}

void Runner::ExpectFile(const std::string& file, const std::string& field, const std::string& value)
{
    // Saves are written in the background, so they have to be finished before the file is looked
    // at.
    host::SaveFile::Drain();
    // Parsing is told not to throw. A value that is not JSON is taken as a plain string: 3 is the
    // number, while abc stands for "abc".
    auto expected = nlohmann::json::parse(value, nullptr, false);
    if (expected.is_discarded()) {
        expected = value;
    }
    const std::string what = "expected " + Shown(file) + " " + Shown(field) + " = " + ShownJson(expected);
    if (!host::SaveFile::Exists(file)) {
        throw Failure(what + ", got no file " + Shown(file));
    }
    nlohmann::json json;
    try {
        json = host::SaveFile::LoadJson(file);
    } catch (const host::SaveFileError& error) {
        throw Failure(what + ", got " + EscapedText(error.what()));
    }
    const nlohmann::json* actual = FindField(json, field);
    if (actual == nullptr) {
        throw Failure(what + ", got no field " + Shown(field));
    }
    // Compares no deeper than the expected value, which the scenario bounds.
    if (*actual != expected) {
        throw Failure(what + ", got " + ShownJson(*actual));
    }
}

void Runner::WaitUntil(const std::string& text, double seconds, int line)
{
    const double start = host::Engine::Time();
    // Each line is looked at once, where it is kept, as it comes.
    std::size_t scanned = _traceCursor;
    // Looks before stepping, so a line that is already there matches without any time passing. The
    // deadline is tested after the look, so the last frame's lines still count.
    for (;;) {
        Print();
        std::size_t visited = 0;
        std::optional<std::size_t> found;
        std::optional<host::TraceEntry> matched;
        scanned = _recorder.VisitFrom(scanned, [&](const host::TraceEntry& entry) {
            // Only the first match is kept, but the visitor goes on, because `visited` has to
            // count every entry up to the new value of `scanned`.
            if (!found && Searched(entry) && LineContains(entry, text)) {
                found = visited;
                matched = entry;
            }
            ++visited;
        });
        // If 10 entries were visited and `scanned` is now 50, a match at index 5 sits at position
        // 45, and the cursor moves to 46.
        if (found) {
            // The visited entries are the last ones before `scanned`.
            MoveCursor(scanned - visited + *found + 1, *matched, line, "wait until");
            return;
        }
        if (host::Engine::Time() - start >= seconds) {
            throw Failure(
                "expected " + Shown(text) + " within " + Seconds(seconds) + " s, in the lines " + SearchedAfter());
        }
        host::Engine::Step();
        // Shows the run's progress as it goes, as the other commands do.
        Flush();
    }
}

void Runner::ExpectText(const std::string& target, const std::string& text)
{
    host::GameObject& object = FindTarget(target, "read");
    auto* label = object.GetComponent<host::Text>();
    if (label == nullptr) {
        throw Failure("expected a text label on " + Shown(target) + ", got an object without one");
    }
    // The whole text has to be equal; a part of it is not enough, unlike in the trace
    // expectations.
    if (label->GetText() != text) {
        throw Failure(
            "expected " + Shown(target) + " to show " + Quoted(text, '"') + ", got " + Quoted(label->GetText(), '"'));
    }
}

void Runner::ExpectActive(const std::string& target, bool active)
{
    host::GameObject& object = FindTarget(target, "find");
    // An object whose own flag is on still counts as inactive below an inactive parent. For a
    // plain name the lookup prefers an active object, so expecting inactive fails while any object
    // of that name in the container is active.
    if (object.ActiveInHierarchy() != active) {
        throw Failure("expected " + Shown(target) + (active ? " active" : " inactive") + ", got it "
            + (active ? "inactive" : "active"));
    }
}

// Without a target it takes all views that are not hidden and then the popups, bottom first. A
// bare name takes one container, which may be a hidden view, and a target with a slash takes one
// object inside it.
void Runner::Dump(const std::string& target)
{
    std::vector<DumpRoot> roots;
    if (target.empty()) {
        for (const auto& [id, view] : ViewsUp()) {
            roots.push_back({ &view->GetGameObject(), "view " + id });
        }
        for (host::UIPopup* popup : PopupsUp()) {
            roots.push_back({ &popup->GetGameObject(), "popup " + popup->PopupName() });
        }
    } else if (target.find('/') == std::string::npos) {
        roots.push_back({ &FindContainer(target, "dump", false), target });
    } else {
        roots.push_back({ &FindTarget(target, "dump"), target });
    }
    if (roots.empty()) {
        host::Trace::Add("dump", "nothing up");
        return;
    }
    // The lines join the trace instead of going straight to the output, so they keep their place
    // among the others and come out in either format.
    for (std::string& line :
        DumpObjectTrees(roots, DumpBounds { ScenarioLimits::DumpDepth, ScenarioLimits::DumpLines })) {
        host::Trace::Add("dump", std::move(line));
    }
}

// Writes each entry once: the visit starts at _printed and returns the position after the last
// entry, which becomes the next start.
void Runner::Print()
{
    const std::size_t printed = _recorder.VisitFrom(_printed, [this](const host::TraceEntry& entry) {
        if (_options.trace == TraceFormat::Json) {
            _line = TraceRecorder::JsonLine(entry);
        } else {
            // The text line as TraceRecorder::Line reads it, escaped, built in one reused buffer.
            _line.assign(entry.kind).push_back(' ');
            AppendEscaped(_line, entry.text);
        }
        _line.push_back('\n');
        _out.write(_line.data(), static_cast<std::streamsize>(_line.size()));
        if (_options.traceObserver) {
            _options.traceObserver(entry);
        }
    });
    if (printed == _printed) {
        return;
    }
    _printed = printed;
    // Expectations look only after the last match, and at most a window back.
    const std::size_t window = ScenarioLimits::TraceWindow;
    // With 5000 entries printed and a window of 1000, a cursor at 300 drops everything before
    // 4000, and a cursor at 4500 everything before 4500. The comparison comes before the
    // subtraction because the unsigned result would wrap around.
    _recorder.Forget(std::max(_traceCursor, _printed > window ? _printed - window : 0));
}

void Runner::DrainSaves()
{
    host::SaveFile::Drain();
    // What the writer said (a save that failed) is held as another thread's
    // line until a frame flushes it; no frame comes after the run's end or
    // before a restart's launch.
    _recorder.FlushOtherThreads();
}

// Flushing the stream also brings a write error to light, which is why callers ask TraceFault only
// afterwards.
void Runner::Flush()
{
    Print();
    _out.flush();
}

std::optional<std::string> Runner::TraceFault() const
{
    // bad() stands for a write that was really lost. The optional callback may add a reason, and
    // an empty reason leaves the message without one.
    if (!_out.bad()) {
        return std::nullopt;
    }
    const std::string reason = _options.traceFault ? _options.traceFault() : std::string();
    return "the trace cannot be written" + (reason.empty() ? std::string() : ": " + reason);
}

} // namespace prankcall
