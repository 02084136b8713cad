/*
 * Turns the text of a scenario into a list of checked commands, and gives up at the first
 * malformed line with an error that names the scenario and the line. Load checks and opens a file,
 * Read takes in a stream up to a size limit, and Parse cuts the text into lines, strips their
 * comments and hands what is left to ParseLine. ParseLine handles `expect`, `scroll` and `wait
 * until` itself and looks the other verbs up in Table, which settles the argument count before a
 * switch checks the values. Nothing is run here: a command keeps its arguments as text, beside a
 * number where it has one.
 */
#include "app/Scenario.h"

#include "app/ScenarioRules.h"
#include "host/engine/Utf8.h"
#include "host/savefile/SaveFile.h"
#include "src/bridge/Parser.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <istream>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

namespace prankcall {

namespace {

// One row of Table. `words` counts the free-text argument too, so `remote` with 2 words has one
// fixed word and a tail. A row with restText or optionalLast needs `words` of at least 1, because
// ParseLine subtracts 1 from it and casts the result to an unsigned size.
struct Syntax {
    CommandKind kind;
    int words; // fixed words after the name
    bool restText; // the last argument takes the rest of the line
    bool optionalLast;
};

// Drops the comment and the blanks around the command, and turns every `\#`
// into a '#' that starts no comment.
std::string StripComment(std::string_view line)
{
    std::string kept;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Tested before the comment rule, so that the '#' of a `\#` after a blank is kept: `expect
        // trace \#1` yields the text `#1`. A backslash before anything else stays in the text as
        // it is.
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '#') {
            kept += '#';
            ++i;
            continue;
        }
        // Looks at the raw line, not at `kept`. A '#' inside a word starts no comment: `a#b` stays
        // whole, while `a #b` is cut to `a`.
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            break;
        }
        kept += line[i];
    }
    // '\r' counts as a blank because std::getline cuts at '\n' only, which leaves a '\r' on lines
    // that end in CRLF. A line of blanks or of a comment alone comes back empty, and Parse skips
    // it.
    const auto first = kept.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = kept.find_last_not_of(" \t\r");
    return kept.substr(first, last - first + 1);
}

// Only the first '/' is tested, for a text on both sides of it: `A/B` and `A/B/C` pass, `A`, `/B`
// and `A/` do not. Brackets are not looked at, so callers that refuse an item address must test
// for '[' themselves.
bool IsObjectPath(const std::string& target)
{
    const auto slash = target.find('/');
    return slash != std::string::npos && slash != 0 && slash + 1 != target.size();
}

// A whole number of at least 0, and nothing else.
bool ParseCount(const std::string& text, int& value)
{
    // Digits only: from_chars takes a sign, and with it "-0".
    if (text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    // An empty text passes the digit test above and is refused here. A number too large for int
    // makes from_chars report an error and leaves `value` unchanged.
    auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc {} && ptr == text.data() + text.size() && value >= 0;
}

// Splits off `count` words; the remainder (trimmed) is returned in `rest`.
std::vector<std::string> Words(std::string_view text, std::size_t count, std::string& rest)
{
    // With "A/B  two words" and a count of 1, the result is { "A/B" } and `rest` is "two words".
    // When the text runs out early, fewer words come back and `rest` is empty, so callers check
    // the size before they index. A count of 0 puts the whole text into `rest`.
    std::vector<std::string> words;
    std::size_t at = 0;
    while (words.size() < count) {
        at = text.find_first_not_of(" \t", at);
        if (at == std::string_view::npos) {
            break;
        }
        const auto end = text.find_first_of(" \t", at);
        words.emplace_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        at = end;
        if (at == std::string_view::npos) {
            break;
        }
    }
    // `text` must not be a view of the string passed as `rest`: it is cleared here, before the
    // remainder is read from `text`.
    rest.clear();
    if (at != std::string_view::npos) {
        // Only the blanks before the remainder go; those inside it stay, so free text keeps its
        // spacing. Blanks at the end of the line were already removed by StripComment.
        const auto start = text.find_first_not_of(" \t", at);
        if (start != std::string_view::npos) {
            rest = std::string(text.substr(start));
        }
    }
    return words;
}

// NAME/CHILD, or an item address that ParseItemAddress takes; `needs` says
// what the command takes.
template<class Fail>
void CheckTarget(const Fail& fail, const std::string& verb, const std::string& needs, const std::string& target)
{
    // ParseItemAddress knows no line number, so its std::invalid_argument is turned into the error
    // that `fail` builds. The parsed address is dropped: this only checks, and the command keeps
    // the target as text.
    try {
        if (ParseItemAddress(target)) {
            return;
        }
    } catch (const std::invalid_argument& error) {
        throw fail(verb + ": " + error.what());
    }
    // Reached only when the target holds no bracket at all, since ParseItemAddress either returns
    // an address or throws for the others.
    if (!IsObjectPath(target)) {
        throw fail(needs + ", not " + Quoted(target) + " (or an item, NAME/LIST[N]/CHILD)");
    }
}

// `scroll NAME/LIST N` and `expect rows NAME/LIST N`: a list and a count.
template<class Fail>
void ParseListAndCount(const Fail& fail, const std::string& verb, const std::string& text, ScenarioCommand& command)
{
    std::string extra;
    auto words = Words(text, 2, extra);
    int count = 0;
    // The '[' test is needed because IsObjectPath alone would take `Shop/List[2]`. A third word
    // lands in `extra` and is refused as well.
    if (words.size() < 2 || !extra.empty() || !IsObjectPath(words[0]) || words[0].find('[') != std::string::npos
        || !ParseCount(words[1], count)) {
        throw fail(verb + " needs NAME/LIST N, with N a whole number");
    }
    // `scroll Shop/List 12` gives args { "Shop/List" } and number 12. The kind is left to the
    // caller, as two commands share this function.
    command.args = { words[0] };
    command.number = count;
}

bool IsUtf8(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        // DecodeUtf8 answers malformed bytes with the replacement character, but a text may also
        // contain that character properly encoded, as EF BF BD. Comparing the bytes tells the two
        // apart.
        if (host::DecodeUtf8(bytes + at, text.size() - at, length) == host::ReplacementCharacter
            && text.substr(at, length) != "\xEF\xBF\xBD") {
            return false;
        }
        // The walk moves on by the length DecodeUtf8 reports, so the loop ends only if that is at
        // least 1 for each character.
        at += length;
    }
    return true;
}

// Reads a JSON text only to learn whether it nests arrays and objects deeper
// than `limit`; stops there.
class DepthProbe : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit DepthProbe(std::size_t limit)
        : _limit(limit)
    {
    }

    bool TooDeep() const { return _tooDeep; }

    // Scalars and keys add no depth. Returning true tells the JSON reader to go on.
    bool null() override { return true; }
    bool boolean(bool /*value*/) override { return true; }
    bool number_integer(number_integer_t /*value*/) override { return true; }
    bool number_unsigned(number_unsigned_t /*value*/) override { return true; }
    bool number_float(number_float_t /*value*/, const string_t& /*text*/) override { return true; }
    bool string(string_t& /*value*/) override { return true; }
    bool binary(binary_t& /*value*/) override { return true; }
    bool key(string_t& /*value*/) override { return true; }
    bool start_object(std::size_t /*elements*/) override { return Open(); }
    bool start_array(std::size_t /*elements*/) override { return Open(); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool parse_error(
        std::size_t /*position*/, const std::string& /*token*/, const nlohmann::detail::exception& /*error*/) override
    {
        // Ends the reading without setting _tooDeep: a value that is no JSON, such as `hello`, is
        // allowed and counts as plain text.
        return false;
    }

private:
    bool Open()
    {
        // With a limit of 2, `[[1]]` passes and the third '[' of `[[[1]]]` sets the flag.
        // Returning false then stops the reader at once, which matters because a later call at a
        // lower depth would overwrite the flag.
        _tooDeep = ++_depth > _limit;
        return !_tooDeep;
    }
    bool Close()
    {
        // Cannot drop below 0, because the reader reports an end only for an array or object whose
        // start it has reported.
        --_depth;
        return true;
    }

    std::size_t _limit;
    std::size_t _depth = 0;
    bool _tooDeep = false;
};

// FILE must name a save file of the data folder; VALUE, compared as JSON
// where it is JSON, must be UTF-8 and nest no deeper than the app's JSON
// reader takes, so that comparing and showing it stays bounded.
template<class Fail> void CheckExpectedFile(const Fail& fail, const std::string& file, const std::string& value)
{
    // NameProblem returns a description when the name is refused, so a set value is the failing
    // case here.
    if (const auto problem = host::SaveFile::NameProblem(file)) {
        throw fail("expect file needs the name of a save file, not " + Quoted(file) + ", which " + *problem);
    }
    if (!IsUtf8(value)) {
        throw fail("expect file needs a value in UTF-8, not " + Quoted(value));
    }
    DepthProbe probe(Parser::MAX_DEPTH);
    // The result is ignored on purpose: it is false both for a value that is no JSON and for one
    // that nests too deep. Only TooDeep tells them apart.
    nlohmann::json::sax_parse(value, &probe);
    if (probe.TooDeep()) {
        throw fail("expect file needs a value that nests arrays and objects at most "
            + std::to_string(Parser::MAX_DEPTH) + " deep");
    }
}

// Holds the commands whose arguments are a fixed number of words, perhaps with a free or optional
// last one. `expect`, `scroll` and `wait until` are missing because ParseLine handles them before
// the lookup. The map is built on the first call and shared by later ones.
const std::map<std::string, Syntax, std::less<>>& Table()
{
    static const std::map<std::string, Syntax, std::less<>> table {
        { "wait", { CommandKind::Wait, 1, false, false } },
        { "frames", { CommandKind::Frames, 1, false, false } },
        { "tap", { CommandKind::Tap, 1, false, false } },
        { "back", { CommandKind::Back, 0, false, false } },
        { "native", { CommandKind::Native, 2, true, true } },
        { "deeplink", { CommandKind::Deeplink, 1, false, false } },
        { "remote", { CommandKind::Remote, 2, true, false } },
        { "answer", { CommandKind::Answer, 2, true, false } },
        { "restart", { CommandKind::Restart, 0, false, false } },
        { "clock", { CommandKind::Clock, 1, false, false } },
        { "dump", { CommandKind::Dump, 1, false, true } },
    };
    return table;
}

// The text of `"TEXT"` at the start of `text`, with `\"` for a quote, and
// where the closing quote ends; none when no quote closes it.
std::optional<std::pair<std::string, std::size_t>> QuotedText(const std::string& text)
{
    std::string inside;
    // Starts at 1 to step over the opening quote, which the caller has already seen. For `"ab" 5`
    // the result is `ab` and 4, the position just behind the closing quote.
    for (std::size_t at = 1; at < text.size(); ++at) {
        if (text[at] == '\\' && at + 1 < text.size() && text[at + 1] == '"') {
            inside += '"';
            ++at;
        } else if (text[at] == '"') {
            return std::make_pair(inside, at + 1);
        } else {
            inside += text[at];
        }
    }
    return std::nullopt;
}

// `wait until TEXT [SECONDS]`: a last word that is a number is the limit,
// unless TEXT is quoted, which takes it whole.
template<class Fail> ScenarioCommand ParseWaitUntil(const Fail& fail, ScenarioCommand command, const std::string& rest)
{
    std::string text = rest;
    const auto first = text.find_first_not_of(" \t");
    text = first == std::string::npos ? std::string() : text.substr(first);
    command.kind = CommandKind::WaitUntil;
    // Stands unless a limit is given. hasNumber is set only for a written limit, so a written 60
    // can be told from the default.
    command.number = DefaultWaitUntilSeconds;
    std::optional<std::string> quoted;
    if (text.starts_with('"')) {
        const auto closed = QuotedText(text);
        if (!closed) {
            throw fail("wait until's quoted text needs its closing '\"' (\\\" for a quote inside it)");
        }
        quoted = closed->first;
        // From here `text` is only what follows the closing quote: nothing, or a blank and the
        // limit. The check below refuses `"ab"5`, where the two run together.
        text = text.substr(closed->second);
        if (!text.empty() && text.front() != ' ' && text.front() != '\t') {
            throw fail("wait until takes \"TEXT\" [SECONDS], not " + Quoted(rest));
        }
    }
    // Without a blank there is no limit to split off, so in `wait until 5` the 5 is the text.
    // `wait until Ready now 5` gives the text `Ready now` and a limit of 5.
    const auto lastBlank = text.find_last_of(" \t");
    if (lastBlank != std::string::npos) {
        double seconds = 0;
        const std::string last = text.substr(lastBlank + 1);
        if (ParseScenarioNumber(last, seconds)) {
            // A last word that is a number but out of range is an error and does not fall back to
            // being text. `wait until Level 0` is therefore refused, and a text that ends in such
            // a number has to be quoted.
            if (seconds <= 0 || !CheckSeconds(last, seconds).empty()) {
                throw fail("wait until needs a positive number of seconds, not " + Quoted(last) + " (at most "
                    + std::to_string(static_cast<std::int64_t>(ScenarioLimits::MaxWaitSeconds)) + ")");
            }
            command.number = seconds;
            command.hasNumber = true;
            // Also cuts the blanks between text and limit. After a quoted text only blanks precede
            // the limit; find_last_not_of then returns npos, npos + 1 wraps to 0, and `text`
            // becomes empty as the check below expects.
            text = text.substr(0, text.find_last_not_of(" \t", lastBlank) + 1);
        }
    }
    if (quoted) {
        // Catches what is left beside the limit, such as the 5 in `"ab" 5 6`, and a tail that is
        // no number.
        if (text.find_first_not_of(" \t") != std::string::npos) {
            throw fail("wait until takes \"TEXT\" [SECONDS], not " + Quoted(rest));
        }
        text = *quoted;
    }
    // Catches both a bare `wait until` and an empty pair of quotes.
    if (text.empty()) {
        throw fail("wait until needs a text");
    }
    command.args = { text };
    return command;
}

// Expects a line that StripComment has trimmed and that is not empty: the verb is taken from the
// first word without a check that there is one.
ScenarioCommand ParseLine(const std::string& name, int lineNumber, const std::string& line)
{
    // Builds the exception and leaves the `throw` to the caller, so that the path visibly ends
    // where the error is found. The helpers take it as a parameter and so need not know the
    // scenario's name or line.
    auto fail = [&](const std::string& message) -> ScenarioSyntaxError {
        return ScenarioSyntaxError(name, lineNumber, message);
    };
    std::string rest;
    auto head = Words(line, 1, rest);
    const std::string& verb = head.front();
    ScenarioCommand command;
    command.line = lineNumber;

    if (verb == "expect") {
        std::string afterWhat;
        auto what = Words(rest, 1, afterWhat);
        if (what.empty()) {
            throw fail(
                "expect needs what to expect (screen, popup, no popup, trace, file, text, active, inactive, rows)");
        }
        if (what[0] == "screen" || what[0] == "popup") {
            std::string extra;
            auto words = Words(afterWhat, 1, extra);
            if (words.empty() || !extra.empty()) {
                throw fail("expect " + what[0] + " needs exactly one name");
            }
            command.kind = what[0] == "screen" ? CommandKind::ExpectScreen : CommandKind::ExpectPopup;
            command.args = words;
        } else if (what[0] == "no") {
            std::string text;
            auto words = Words(afterWhat, 1, text);
            // An exact comparison is enough because the blanks on both sides are gone by now. It
            // also refuses `expect no popup NAME`, which has a word too many.
            if (afterWhat == "popup") {
                command.kind = CommandKind::ExpectNoPopup;
            } else if (!words.empty() && words[0] == "trace" && !text.empty()) {
                command.kind = CommandKind::ExpectNoTrace;
                command.args = { text };
            } else {
                throw fail("expected 'expect no popup' or 'expect no trace TEXT'");
            }
        } else if (what[0] == "trace") {
            if (afterWhat.empty()) {
                throw fail("expect trace needs a text");
            }
            command.kind = CommandKind::ExpectTrace;
            command.args = { afterWhat };
        } else if (what[0] == "text") {
            std::string value;
            // Splits off the target only; the rest of the line, with its inner blanks, is the
            // expected text.
            auto words = Words(afterWhat, 1, value);
            if (words.empty() || value.empty()) {
                throw fail("expect text needs NAME/CHILD TEXT");
            }
            CheckTarget(fail, "expect text", "expect text needs NAME/CHILD TEXT", words[0]);
            command.kind = CommandKind::ExpectText;
            command.args = { words[0], value };
        } else if (what[0] == "active" || what[0] == "inactive") {
            std::string extra;
            auto words = Words(afterWhat, 1, extra);
            if (words.empty() || !extra.empty()) {
                throw fail("expect " + what[0] + " needs exactly one NAME/CHILD");
            }
            CheckTarget(fail, "expect " + what[0], "expect " + what[0] + " needs exactly one NAME/CHILD", words[0]);
            command.kind = what[0] == "active" ? CommandKind::ExpectActive : CommandKind::ExpectInactive;
            command.args = words;
        } else if (what[0] == "rows") {
            command.kind = CommandKind::ExpectRows;
            ParseListAndCount(fail, "expect rows", afterWhat, command);
        } else if (what[0] == "file") {
            std::string value;
            auto words = Words(afterWhat, 2, value);
            if (words.size() < 2 || value.empty()) {
                throw fail("expect file needs FILE FIELD VALUE");
            }
            CheckExpectedFile(fail, words[0], value);
            command.kind = CommandKind::ExpectFile;
            command.args = { words[0], words[1], value };
        } else {
            // This list of names is kept by hand, apart from the branches above, so a new
            // expectation has to be added in both places.
            throw fail("unknown expectation " + Quoted(what[0]) + "; the expectations, nearest first: "
                + NearestFirst(what[0],
                    { "screen", "popup", "no popup", "no trace", "trace", "file", "text", "active", "inactive",
                        "rows" }));
        }
        return command;
    }

    if (verb == "scroll") {
        command.kind = CommandKind::Scroll;
        ParseListAndCount(fail, "scroll", rest, command);
        return command;
    }

    // Must come before the lookup, which would take `until` as the argument of plain `wait`. The
    // blank test keeps `wait until5` out of here; it goes on to plain `wait`, where CheckSeconds
    // judges `until5`.
    if (verb == "wait" && rest.starts_with("until") && (rest.size() == 5 || rest[5] == ' ' || rest[5] == '\t')) {
        return ParseWaitUntil(fail, command, rest.substr(5));
    }

    auto found = Table().find(verb);
    if (found == Table().end()) {
        // The list is separate from Table and also names the verbs handled above, so a new command
        // has to be added here too.
        throw fail("unknown command " + Quoted(verb) + "; the commands, nearest first: "
            + NearestFirst(verb,
                { "wait", "wait until", "frames", "tap", "scroll", "back", "native", "deeplink", "remote", "answer",
                    "clock", "restart", "expect", "dump" }));
    }
    const Syntax& syntax = found->second;
    command.kind = syntax.kind;
    std::string tail;
    // For `remote a b c`, one word is fixed: args starts as { "a" } and the tail "b c" becomes the
    // second argument. For a command without free text, a tail means too many words.
    const auto fixed = static_cast<std::size_t>(syntax.restText ? syntax.words - 1 : syntax.words);
    command.args = Words(rest, fixed, tail);
    if (syntax.restText) {
        if (!tail.empty()) {
            command.args.push_back(tail);
        }
    } else if (!tail.empty()) {
        throw fail(verb + " takes " + std::to_string(syntax.words) + " argument(s)");
    }
    // Too few words show up only here. `native a` passes with one argument because its last is
    // optional, while `remote a` has one of two and fails.
    const auto needed = static_cast<std::size_t>(syntax.optionalLast ? syntax.words - 1 : syntax.words);
    if (command.args.size() < needed) {
        throw fail(verb + " is missing an argument");
    }

    // Runs after the count check, so args[0] exists for Wait, Frames, Tap and Clock. Dump may have
    // no argument and tests for that itself.
    switch (command.kind) {
    case CommandKind::Wait:
        // CheckSeconds does two jobs: it stores the seconds in command.number and returns what is
        // wrong with them, or an empty string.
        if (const std::string wrong = CheckSeconds(command.args[0], command.number); !wrong.empty()) {
            throw fail("wait " + wrong);
        }
        break;
    case CommandKind::Frames: {
        std::int64_t frames = 0;
        const auto& text = command.args[0];
        // from_chars stops at the first character that fits no whole number, so `1.5` is caught by
        // the test that the whole text was read.
        auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), frames);
        if (error != std::errc {} || ptr != text.data() + text.size() || frames < 0
            || frames > ScenarioLimits::MaxFrames) {
            throw fail("frames needs a whole number of frames from 0 to " + std::to_string(ScenarioLimits::MaxFrames)
                + ", not " + Quoted(text));
        }
        command.number = static_cast<double>(frames);
        break;
    }
    case CommandKind::Tap:
        CheckTarget(fail, "tap", "tap needs NAME/CHILD", command.args[0]);
        break;
    case CommandKind::Dump:
        // A bare NAME goes through unchecked. Brackets lead to CheckTarget even without a '/', so
        // that `dump A[1]` is refused as a malformed item.
        if (!command.args.empty() && command.args[0].find_first_of("/[]") != std::string::npos) {
            CheckTarget(fail, "dump", "dump takes nothing, NAME or NAME/CHILD", command.args[0]);
        }
        break;
    case CommandKind::Clock: {
        const auto& text = command.args[0];
        // The leading '+' alone decides between a move by hours, stored in command.number with
        // `relative` set, and a date and time.
        if (!text.empty() && text[0] == '+') {
            if (!ParseScenarioNumber(text, command.number) || command.number > ScenarioLimits::MaxClockMoveHours) {
                throw fail("clock +HOURS needs a number of hours from 0 to "
                    + std::to_string(static_cast<std::int64_t>(ScenarioLimits::MaxClockMoveHours)) + ", not "
                    + Quoted(text));
            }
            command.relative = true;
        } else {
            // Parsed only to refuse a bad date before the scenario runs. The fields are dropped
            // and args[0] keeps the text.
            LocalDateTime parsed;
            if (!ParseLocalDateTime(text, parsed)) {
                throw fail("clock needs YYYY-MM-DDTHH:MM or +HOURS (years " + std::to_string(ScenarioLimits::MinYear)
                    + " to " + std::to_string(ScenarioLimits::MaxYear) + "), not " + Quoted(text));
            }
        }
        break;
    }
    default:
        break;
    }
    return command;
}

} // namespace

// `Shop/List[3]/Price` gives name `Shop`, list `List`, index 3 and child `Price`. A target without
// brackets is no error but gives nullopt, which lets the caller treat it as a plain object path.
std::optional<ItemAddress> ParseItemAddress(const std::string& target)
{
    const auto open = target.find('[');
    if (open == std::string::npos) {
        if (target.find(']') != std::string::npos) {
            throw std::invalid_argument("a ']' without its '[' in " + Quoted(target));
        }
        return std::nullopt;
    }
    const auto close = target.find(']', open);
    const auto slash = target.find('/');
    ItemAddress address;
    // `slash + 1 >= open` covers two cases: an empty list name, as in `A/[1]`, and a first '/'
    // that comes after the bracket, as in `A[1]/B`.
    if (slash == std::string::npos || slash == 0 || slash + 1 >= open || close == std::string::npos) {
        throw std::invalid_argument("an item is NAME/LIST[N] or NAME/LIST[N]/CHILD, not " + Quoted(target));
    }
    address.name = target.substr(0, slash);
    address.list = target.substr(slash + 1, open - slash - 1);
    if (!ParseCount(target.substr(open + 1, close - open - 1), address.index)) {
        throw std::invalid_argument("an item's index is a whole number from 0, not "
            + Quoted(target.substr(open + 1, close - open - 1)) + " in " + Quoted(target));
    }
    // When ']' is the last character, close + 1 equals the size; substr allows that and returns an
    // empty string, so the child stays empty and the item itself is meant.
    const std::string after = target.substr(close + 1);
    if (!after.empty()) {
        // Refuses text glued to the bracket, as in `A/B[1]x`, and a '/' with no child after it.
        if (after.front() != '/' || after.size() == 1) {
            throw std::invalid_argument("an item is NAME/LIST[N] or NAME/LIST[N]/CHILD, not " + Quoted(target));
        }
        address.child = after.substr(1);
    }
    // Everything behind the first ']' ends up in the child, so a second index, as in
    // `A/B[1]/C[2]`, is found here.
    if (address.child.find_first_of("[]") != std::string::npos) {
        throw std::invalid_argument("one item index per target, not " + Quoted(target));
    }
    return address;
}

bool ParseLocalDateTime(std::string_view text, LocalDateTime& out)
{
    // The length is tested first, which keeps the reads at fixed positions within the text. It
    // also means that seconds or a time zone after the minutes are refused.
    if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':') {
        return false;
    }
    // Digits only: from_chars would take a sign ("-001").
    auto field = [&text](std::size_t at, std::size_t length, int& value) {
        const std::string_view digits = text.substr(at, length);
        if (digits.find_first_not_of("0123456789") != std::string_view::npos) {
            return false;
        }
        auto [ptr, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return error == std::errc {} && ptr == digits.data() + digits.size();
    };
    LocalDateTime parsed;
    if (!field(0, 4, parsed.year) || !field(5, 2, parsed.month) || !field(8, 2, parsed.day)
        || !field(11, 2, parsed.hour) || !field(14, 2, parsed.minute)) {
        return false;
    }
    // February has 29 days here; the leap year test further down takes the 29th back for other
    // years.
    static constexpr int days[] = { 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // The month is checked before it indexes `days`, so the order of these conditions matters.
    // Hour and minute need no lower bound, as the digits-only rule excludes negative values.
    if (parsed.year < ScenarioLimits::MinYear || parsed.year > ScenarioLimits::MaxYear || parsed.month < 1
        || parsed.month > 12 || parsed.day < 1 || parsed.day > days[parsed.month - 1] || parsed.hour > 23
        || parsed.minute > 59) {
        return false;
    }
    // 2024 and 2000 are leap years, 2023 and 2100 are not: a year divisible by 100 must also be
    // divisible by 400.
    const bool leap = (parsed.year % 4 == 0 && parsed.year % 100 != 0) || parsed.year % 400 == 0;
    if (parsed.month == 2 && parsed.day == 29 && !leap) {
        return false;
    }
    // Written only once all checks have passed, so a caller's value is unchanged after a false.
    out = parsed;
    return true;
}

Scenario Scenario::Parse(std::string_view text, std::string name)
{
    Scenario scenario;
    scenario._name = std::move(name);
    std::istringstream lines { std::string(text) };
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        // Counts blank and comment lines too, so the number in an error matches the line in the
        // file.
        ++number;
        const std::string line = StripComment(raw);
        if (line.empty()) {
            continue;
        }
        // The first bad line throws out of Parse, so a caller gets either the whole list or none
        // of it.
        scenario._commands.push_back(ParseLine(scenario._name, number, line));
    }
    return scenario;
}

Scenario Scenario::Load(const std::filesystem::path& file)
{
    // A folder would read as an empty scenario, a device or a pipe without end.
    std::error_code error;
    // Takes an error code, so that a failure is reported below with the scenario's path. status
    // follows symbolic links, so a link to a regular file is accepted.
    const auto status = std::filesystem::status(file, error);
    if (error) {
        throw std::runtime_error("cannot read scenario " + file.string() + ": " + error.message());
    }
    if (!std::filesystem::is_regular_file(status)) {
        throw std::runtime_error("scenario " + file.string() + " is not a regular file");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read scenario " + file.string());
    }
    return Read(in, file.string(), "scenario " + file.string());
}

Scenario Scenario::Read(std::istream& in, std::string name, const std::string& what)
{
    // Reads one byte past the limit, so a file that grew since the check is
    // refused too; in blocks, so that a short file costs no buffer of the
    // limit's size.
    constexpr std::size_t block = std::size_t { 64 } * 1024;
    constexpr auto limit = static_cast<std::size_t>(ScenarioLimits::MaxScenarioBytes);
    std::string text;
    while (in && text.size() <= limit) {
        const std::size_t read = text.size();
        // The last block is cut to end at limit + 1. With a limit of 100000 the reads ask for
        // 65536 and then 34465 bytes, and a size of 100001 ends the loop.
        text.resize(read + std::min(block, limit + 1 - read));
        in.read(text.data() + read, static_cast<std::streamsize>(text.size() - read));
        // Cuts off the part of the block that was not filled. A short read also puts the stream
        // into a failed state, which ends the loop.
        text.resize(read + static_cast<std::size_t>(in.gcount()));
    }
    // Tests bad() and not fail(), because running into the end of the stream sets the fail bit on
    // a normal read too.
    if (in.bad()) {
        throw std::runtime_error("cannot read " + what);
    }
    if (text.size() > ScenarioLimits::MaxScenarioBytes) {
        throw std::runtime_error(
            what + " is larger than " + std::to_string(ScenarioLimits::MaxScenarioBytes) + " bytes");
    }
    return Parse(text, std::move(name));
}

// Names the exceptions only, so a kind added to CommandKind counts as running frames until it is
// listed here.
bool Scenario::RunsFrames(CommandKind kind)
{
    switch (kind) {
    case CommandKind::Remote:
    case CommandKind::Answer:
    case CommandKind::Clock:
        return false;
    default:
        return true;
    }
}

} // namespace prankcall
