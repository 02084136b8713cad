#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prankcall {

// What a scenario makes the scripted bridge answer: remote-configuration
// values by key, the answers of the bridge's questions, and whether the three
// answers the screens wait for (an interstitial's end, an earned reward, a
// granted camera permission) are played back at once, as the desktop stub
// does. Anything not set answers as the desktop stub would.
//
// A question's answer may be a comma-separated list: each call takes the
// next one and the last one stays.
class BridgeScript {
public:
    enum class Kind { Bool, Int, Text };

    // Throws std::invalid_argument for a key the app never reads or a value
    // that is not of the key's kind.
    void SetRemote(const std::string& key, const std::string& value);
    // "playback on|off", or a question of the bridge ("IsConsentFlowFinish",
    // "GetRectAdType", ...) with its answers. Throws std::invalid_argument
    // for another operation or a value that is not of its kind.
    void SetAnswer(const std::string& operation, const std::string& value);

    bool Playback() const { return _playback; }

    std::optional<bool> RemoteBool(std::string_view key) const;
    std::optional<int32_t> RemoteInt(std::string_view key) const;
    std::optional<std::string> RemoteText(std::string_view key) const;

    // The next scripted answer of the question, or none.
    std::optional<bool> NextBool(std::string_view operation);
    std::optional<int32_t> NextInt(std::string_view operation);
    std::optional<std::string> NextText(std::string_view operation);

    // The kind of a question of the bridge, or none for any other operation.
    static std::optional<Kind> QuestionKind(std::string_view operation);

private:
    struct Answers {
        std::vector<std::string> values;
        std::size_t next = 0;
    };

    std::optional<std::string> Next(std::string_view operation);

    std::map<std::string, std::string, std::less<>> _remote;
    std::map<std::string, Answers, std::less<>> _answers;
    bool _playback = true;
};

} // namespace prankcall
