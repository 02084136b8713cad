#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace prankcall {

// The prank type of a catalogue entry. The names are also text: they go into
// term keys and resource paths character for character.
enum class SoundType : int32_t {
    FAKECALLVIDEO = 0,
    FAKEMESSAGE = 1,
    // A tile of the character list that holds an ad slot.
    ADS = 999,
};

// The character kind; the chat picks its script by it.
enum class Player : int32_t {
    SantaClaus = 0,
    Grinch = 1,
    LittleMatchGirl = 2,
    HalloweenPumpkin = 3,
    ChristmasSnowman = 4,
};

// The enumerator's name, or its number when the value has none.
inline std::string ToString(SoundType type)
{
    switch (type) {
    case SoundType::FAKECALLVIDEO:
        return "FAKECALLVIDEO";
    case SoundType::FAKEMESSAGE:
        return "FAKEMESSAGE";
    case SoundType::ADS:
        return "ADS";
    }
    return std::to_string(static_cast<int32_t>(type));
}

inline std::string ToString(Player player)
{
    switch (player) {
    case Player::SantaClaus:
        return "SantaClaus";
    case Player::Grinch:
        return "Grinch";
    case Player::LittleMatchGirl:
        return "LittleMatchGirl";
    case Player::HalloweenPumpkin:
        return "HalloweenPumpkin";
    case Player::ChristmasSnowman:
        return "ChristmasSnowman";
    }
    return std::to_string(static_cast<int32_t>(player));
}

// One catalogue entry. Pictures are asset keys; an empty key is no picture.
struct SoundConfig {
    // Unique within its type; type * 35 + id is the character key.
    int32_t id = 0;
    SoundType type = SoundType::FAKECALLVIDEO;
    Player player = Player::SantaClaus;
    // An editor label, never shown.
    std::string name;
    // Free from the start; otherwise locked until unlocked with a rewarded video.
    bool unlock = false;
    std::string iconBtn;
    std::string iconCartoon;
    bool haveCartoon = false;

    bool operator==(const SoundConfig&) const = default;

    // Editor check: flags an entry whose picture is missing.
    static bool MustNonNull(const std::string& picture) { return !picture.empty(); }
};

// The character catalogue asset.
struct SoundDatabase {
    std::vector<SoundConfig> fakeVideoCallData;
    std::vector<SoundConfig> fakeMessageData;

    // Editor-time placeholders: 30 video-call and 8 chat entries, all free.
    void CreateDatabase()
    {
        fakeVideoCallData.clear();
        fakeMessageData.clear();
        for (int32_t id = 1; id <= 30; ++id) {
            fakeVideoCallData.push_back(Placeholder(id, SoundType::FAKECALLVIDEO, "Fake Video Call "));
        }
        for (int32_t id = 1; id <= 8; ++id) {
            fakeMessageData.push_back(Placeholder(id, SoundType::FAKEMESSAGE, "Fake Message "));
        }
    }

private:
    static SoundConfig Placeholder(int32_t id, SoundType type, const std::string& label)
    {
        SoundConfig config;
        config.id = id;
        config.type = type;
        config.player = Player::SantaClaus;
        config.name = label + std::to_string(id);
        config.unlock = true;
        return config;
    }
};

// One tile of the mode grid.
struct ModeSound {
    // -1 marks a tile that holds an ad slot.
    int32_t id = 0;
    SoundType soundType = SoundType::FAKECALLVIDEO;
    std::string visual;
    std::string bgSprite;
    std::string name;
};

// The mode grid asset.
struct ModeSoundData {
    std::vector<ModeSound> modeSounds;
};

} // namespace prankcall
