/*
 * Keeps what a scenario scripts for the bridge and hands it out as typed values. The setters check
 * a text against the kind of its key or question and store it as text; the getters parse it again
 * on the way out, so a stored value parses whenever it is asked for by its own kind. Remote values
 * stay put between sets, while each question has its own position in a list of answers, which Next
 * moves forward. An empty result means that nothing was scripted, or that the text is not of the
 * kind asked for.
 */
#include "app/BridgeScript.h"

#include "app/ScenarioRules.h"
#include "src/bridge/RemoteConfigKeys.h"

#include <charconv>
#include <stdexcept>

namespace prankcall {

namespace {

struct Question {
    std::string_view operation;
    BridgeScript::Kind kind;
};

// The kind decides how SetAnswer checks an answer and also whether it splits it at commas. An
// operation that is not listed here, apart from "playback", is refused.
constexpr Question QUESTIONS[] = {
    { "IsVideoRewardAvailable", BridgeScript::Kind::Bool },
    { "IsOnline", BridgeScript::Kind::Bool },
    { "IsInterAdsAvailable", BridgeScript::Kind::Bool },
    { "GetGameplayAdType", BridgeScript::Kind::Int },
    { "GetRectAdType", BridgeScript::Kind::Int },
    { "GetRefCodeCached", BridgeScript::Kind::Text },
    { "GetCurrentAccessToken", BridgeScript::Kind::Text },
    { "DeepLinkHandle", BridgeScript::Kind::Bool },
    { "IsCameraPermissionGranted", BridgeScript::Kind::Bool },
    { "IsShowReloadAd", BridgeScript::Kind::Bool },
    { "IsShowSettingAd", BridgeScript::Kind::Bool },
    { "IsOpenAppAdsAvailable", BridgeScript::Kind::Bool },
    { "IsConsentFlowFinish", BridgeScript::Kind::Bool },
    { "AdMobCanRequestAds", BridgeScript::Kind::Bool },
};

// A switch and not a question of the bridge, so SetAnswer handles it before it looks into the
// table.
constexpr std::string_view PLAYBACK = "playback";

std::optional<bool> ParseBool(std::string_view text)
{
    if (text == "true") {
        return true;
    }
    if (text == "false") {
        return false;
    }
    return std::nullopt;
}

// Takes the whole text or nothing. "12" gives 12 and "-3" gives -3; "12a" stops before the end,
// and "+5" or " 5" fail at the first character because from_chars skips neither a plus sign nor
// blanks. A number outside 32 bits is reported as an error and gives none as well.
std::optional<int32_t> ParseInt(std::string_view text)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc {} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

bool IsOfKind(std::string_view text, BridgeScript::Kind kind)
{
    switch (kind) {
    case BridgeScript::Kind::Bool:
        return ParseBool(text).has_value();
    case BridgeScript::Kind::Int:
        return ParseInt(text).has_value();
    case BridgeScript::Kind::Text:
        return true;
    }
    return false;
}

const char* KindName(BridgeScript::Kind kind)
{
    switch (kind) {
    case BridgeScript::Kind::Bool:
        return "true or false";
    case BridgeScript::Kind::Int:
        return "a whole number";
    case BridgeScript::Kind::Text:
        return "a text";
    }
    return "?";
}

// Returns at least one element, even for an empty text, and Next relies on that. Nothing is
// trimmed or dropped: "1,,2" gives "1", "" and "2", and "true, false" keeps the blank before
// "false", so SetAnswer rejects both lists for the kinds it splits.
std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> values;
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        values.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            return values;
        }
        start = comma + 1;
    }
}

// Translates the table's own kinds into the script's, so that IsOfKind and KindName serve remote
// values and answers alike. No result means that the key is not in the table.
std::optional<BridgeScript::Kind> RemoteKind(std::string_view key)
{
    for (const auto& entry : RemoteConfigKeys::ALL) {
        if (entry.key == key) {
            switch (entry.kind) {
            case RemoteConfigKind::Bool:
                return BridgeScript::Kind::Bool;
            case RemoteConfigKind::Int:
                return BridgeScript::Kind::Int;
            case RemoteConfigKind::String:
                return BridgeScript::Kind::Text;
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<BridgeScript::Kind> BridgeScript::QuestionKind(std::string_view operation)
{
    for (const Question& question : QUESTIONS) {
        if (question.operation == operation) {
            return question.kind;
        }
    }
    return std::nullopt;
}

void BridgeScript::SetRemote(const std::string& key, const std::string& value)
{
    const auto kind = RemoteKind(key);
    if (!kind) {
        throw std::invalid_argument("the app reads no remote-configuration key " + Quoted(key));
    }
    if (!IsOfKind(value, *kind)) {
        throw std::invalid_argument("remote " + Quoted(key) + " needs " + KindName(*kind) + ", not " + Quoted(value));
    }
    // Reached only after both checks, so a refused value leaves the earlier one in place. Setting
    // a key again replaces its value.
    _remote[key] = value;
}

void BridgeScript::SetAnswer(const std::string& operation, const std::string& value)
{
    if (operation == PLAYBACK) {
        // Only "on" and "off" count here, not "true" and "false", and a bad word throws before the
        // switch changes.
        const bool on = value == "on";
        if (!on && value != "off") {
            throw std::invalid_argument("answer playback needs on or off, not " + Quoted(value));
        }
        _playback = on;
        return;
    }
    const auto kind = QuestionKind(operation);
    if (!kind) {
        throw std::invalid_argument(Quoted(operation) + " is not a question of the bridge");
    }
    // A text is kept whole, commas included: "a,b" is one answer for a Text question, while
    // "true,false" is two for a Bool question.
    std::vector<std::string> values = *kind == Kind::Text ? std::vector<std::string> { value } : SplitList(value);
    // The whole list is checked before the map is touched, so one bad entry leaves the question's
    // earlier answers and position as they were.
    for (const std::string& answer : values) {
        if (!IsOfKind(answer, *kind)) {
            throw std::invalid_argument(
                "answer " + operation + " needs " + KindName(*kind) + ", not " + Quoted(answer));
        }
    }
    // Scripting a question again drops what was left of its old list and starts at the first new
    // answer.
    _answers[operation] = Answers { std::move(values), 0 };
}

std::optional<bool> BridgeScript::RemoteBool(std::string_view key) const
{
    // The map compares with std::less<>, so the view is looked up directly, without building a
    // std::string for it.
    const auto found = _remote.find(key);
    return found == _remote.end() ? std::nullopt : ParseBool(found->second);
}

std::optional<int32_t> BridgeScript::RemoteInt(std::string_view key) const
{
    const auto found = _remote.find(key);
    return found == _remote.end() ? std::nullopt : ParseInt(found->second);
}

std::optional<std::string> BridgeScript::RemoteText(std::string_view key) const
{
    const auto found = _remote.find(key);
    return found == _remote.end() ? std::nullopt : std::optional<std::string>(found->second);
}

// Hands out the current answer and moves on unless it is the last. With "true,false" the calls
// give true, false, false and so on. The index stays in range because SetAnswer stores at least
// one value and the step below stops at the last one.
std::optional<std::string> BridgeScript::Next(std::string_view operation)
{
    const auto found = _answers.find(operation);
    if (found == _answers.end()) {
        return std::nullopt;
    }
    Answers& answers = found->second;
    const std::string& value = answers.values[answers.next];
    if (answers.next + 1 < answers.values.size()) {
        ++answers.next;
    }
    return value;
}

std::optional<bool> BridgeScript::NextBool(std::string_view operation)
{
    // The position moves before the text is parsed, so asking a question as the wrong kind still
    // uses up an answer.
    const auto value = Next(operation);
    return value ? ParseBool(*value) : std::nullopt;
}

std::optional<int32_t> BridgeScript::NextInt(std::string_view operation)
{
    const auto value = Next(operation);
    return value ? ParseInt(*value) : std::nullopt;
}

std::optional<std::string> BridgeScript::NextText(std::string_view operation)
{
    return Next(operation);
}

} // namespace prankcall
