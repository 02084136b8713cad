/*
 * Checks the catalogue parsers on small JSON texts, then the shipped assets against the rules
 * other code depends on. The fault tests damage a valid database and compare the error text; the
 * load test does this through files and verifies that a failed load changes nothing. The
 * shipped-data tests load the three real catalogues afresh for each test, derive media and
 * translation keys from their entries and look those up in media.json and terms.json. A new
 * catalogue entry therefore needs its pictures, videos and terms before these tests pass.
 */
#include "src/data/CatalogueJson.h"

#include "host/localization/Localization.h"
#include "src/core/GameConstants.h"

#include "tests/support/HostTest.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace prankcall;
using testing::HasSubstr;

const std::filesystem::path kAssets = PRANKCALL_ASSETS_DIR;

// A valid catalogue entry; cases break one field of it.
nlohmann::json Entry(int id, const char* type = "FAKECALLVIDEO")
{
    return { { "id", id }, { "type", type }, { "player", "Grinch" }, { "name", "n" }, { "unlock", true },
        { "iconBtn", "Sprites/a" }, { "iconCartoon", "" }, { "haveCartoon", false } };
}

nlohmann::json Database()
{
    // Four videos and two chats, so cases can address videos by index 0 to 3 and chats by 0 and 1.
    // Chat 0 may share its id with video 0, since the type is part of the character key.
    return { { "fakeVideoCallData", { Entry(0), Entry(1), Entry(2), Entry(3) } },
        { "fakeMessageData", { Entry(0, "FAKEMESSAGE"), Entry(1, "ADS") } } };
}

std::string ErrorOf(const std::function<void()>& action)
{
    // Catches only std::runtime_error and what derives from it; an exception of another type
    // escapes and fails the test. An action that does not throw yields "no error", which matches
    // none of the expected messages.
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

class CatalogueJsonTest : public testing_support::HostTest { };

TEST_F(CatalogueJsonTest, ReadsEveryFieldOfTheThreeCatalogues)
{
    auto text = Database();
    // Id 7 sits at position 2, so mixing up id and position would show. The extra editorOnly field
    // must be ignored rather than rejected.
    text["fakeVideoCallData"][2] = { { "id", 7 }, { "type", "FAKECALLVIDEO" }, { "player", "ChristmasSnowman" },
        { "name", "Frosty" }, { "unlock", false }, { "iconBtn", "Sprites/b" }, { "iconCartoon", "Sprites/b_cartoon" },
        { "haveCartoon", true }, { "editorOnly", 1 } };
    const SoundDatabase database = ParseSoundDatabase(text.dump(), "Database/SoundDatabase");
    ASSERT_EQ(database.fakeVideoCallData.size(), 4u);
    EXPECT_EQ(database.fakeVideoCallData[2],
        (SoundConfig { 7, SoundType::FAKECALLVIDEO, Player::ChristmasSnowman, "Frosty", false, "Sprites/b",
            "Sprites/b_cartoon", true }));
    ASSERT_EQ(database.fakeMessageData.size(), 2u);
    EXPECT_EQ(database.fakeMessageData[1].type, SoundType::ADS);

    const ModeSoundData modes = ParseModeSoundData(
        R"({"modeSounds": [{"id": -1, "soundType": "ADS", "visual": "v", "bgSprite": "b", "name": "ad"}]})", "m");
    ASSERT_EQ(modes.modeSounds.size(), 1u);
    EXPECT_EQ(modes.modeSounds[0].id, -1);
    EXPECT_EQ(modes.modeSounds[0].soundType, SoundType::ADS);
    EXPECT_EQ(modes.modeSounds[0].bgSprite, "b");

    const BackgroundDatabase backgrounds
        = ParseBackgroundDatabase(R"({"data": [{"id": 4, "isUnlock": true, "sprite": "s", "UISprite": "u"}]})", "b");
    EXPECT_EQ(backgrounds.data, (std::vector<BackgroundConfig> { { 4, true, "s", "u" } }));
}

TEST_F(CatalogueJsonTest, FaultsNameTheSourceAndTheField)
{
    struct Case {
        std::function<void(nlohmann::json&)> breakIt;
        const char* message;
    };
    // The numeric cases separate kind from range: 1.5 is no integer, while 4294967296 is one but
    // equals 2 to the 32nd, and cutting it to 32 bits would silently give 0.
    const std::vector<Case> cases {
        { [](auto& j) { j["fakeVideoCallData"][3].erase("unlock"); },
            "Database/SoundDatabase: fakeVideoCallData[3].unlock: missing" },
        { [](auto& j) { j["fakeVideoCallData"][3]["unlock"] = "yes"; },
            "Database/SoundDatabase: fakeVideoCallData[3].unlock: not a bool" },
        { [](auto& j) { j["fakeMessageData"][0]["id"] = "0"; },
            "Database/SoundDatabase: fakeMessageData[0].id: not an integer" },
        { [](auto& j) { j["fakeMessageData"][0]["id"] = 1.5; },
            "Database/SoundDatabase: fakeMessageData[0].id: not an integer" },
        { [](auto& j) { j["fakeMessageData"][0]["id"] = 4294967296LL; },
            "Database/SoundDatabase: fakeMessageData[0].id: out of the 32-bit range" },
        { [](auto& j) { j["fakeVideoCallData"][0]["type"] = "CALL"; },
            "Database/SoundDatabase: fakeVideoCallData[0].type: unknown SoundType 'CALL'" },
        { [](auto& j) { j["fakeVideoCallData"][0]["type"] = 0; },
            "Database/SoundDatabase: fakeVideoCallData[0].type: not a string" },
        { [](auto& j) { j["fakeVideoCallData"][1]["player"] = "Elf"; },
            "Database/SoundDatabase: fakeVideoCallData[1].player: unknown Player 'Elf'" },
        { [](auto& j) { j["fakeVideoCallData"][1].erase("iconCartoon"); },
            "Database/SoundDatabase: fakeVideoCallData[1].iconCartoon: missing" },
        { [](auto& j) { j["fakeVideoCallData"][1]["iconBtn"] = nullptr; },
            "Database/SoundDatabase: fakeVideoCallData[1].iconBtn: not a string" },
        { [](auto& j) { j["fakeVideoCallData"][2] = 5; },
            "Database/SoundDatabase: fakeVideoCallData[2]: not an object" },
        { [](auto& j) { j.erase("fakeMessageData"); }, "Database/SoundDatabase: fakeMessageData: missing" },
        { [](auto& j) { j["fakeMessageData"] = nlohmann::json::object(); },
            "Database/SoundDatabase: fakeMessageData: not an array" },
        { [](auto& j) { j = nlohmann::json::array(); }, "Database/SoundDatabase: not a JSON object" },
        // Video id 1 and chat id 1 differ by type; a second video id 1 repeats key 1.
        { [](auto& j) { j["fakeMessageData"].push_back(Entry(1)); },
            "Database/SoundDatabase: fakeMessageData[2]: character key 1 repeats fakeVideoCallData[1]" },
    };
    for (const auto& c : cases) {
        auto text = Database();
        c.breakIt(text);
        EXPECT_EQ(ErrorOf([&] { ParseSoundDatabase(text.dump(), "Database/SoundDatabase"); }), c.message);
    }
    // Only the prefix is compared, which leaves the detail after it free to vary.
    EXPECT_THAT(ErrorOf([] { ParseSoundDatabase(R"({"fakeVideoCallData": [)", "Database/SoundDatabase"); }),
        testing::StartsWith("Database/SoundDatabase: not valid JSON"));
    EXPECT_EQ(ErrorOf([] {
        ParseModeSoundData(
            R"({"modeSounds": [{"id": 0, "visual": "", "bgSprite": "", "name": ""}]})", "Database/ModeSoundData");
    }),
        "Database/ModeSoundData: modeSounds[0].soundType: missing");
    EXPECT_EQ(ErrorOf([] {
        // Row 0 is complete, so the error must carry index 1, showing that rows after the first
        // are checked too.
        ParseBackgroundDatabase(R"({"data": [{"id": 0, "isUnlock": true, "sprite": "s", "UISprite": "u"},
                                             {"id": 1, "isUnlock": true, "sprite": "s"}]})",
            "Database/BackgroundDatabase");
    }),
        "Database/BackgroundDatabase: data[1].UISprite: missing");
}

TEST_F(CatalogueJsonTest, FailedLoadLeavesTheLoadedRecordUntouched)
{
    const auto dir = std::filesystem::temp_directory_path() / "prankcall_catalogue_json_test";
    // The folder name is fixed, so leftovers of an aborted run are cleared first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Database");
    const auto write = [&](std::string_view resource, const std::string& text) {
        std::ofstream(CatalogueFile(dir, resource)) << text;
    };

    SoundDatabase sounds;
    write(GameConstants::SOUND_DATABASE_FILE_PATH, Database().dump());
    LoadSoundDatabase(dir, sounds);
    const SoundDatabase loaded = sounds;
    ASSERT_EQ(loaded.fakeVideoCallData.size(), 4u);

    auto broken = Database();
    // The extra video is valid and precedes the fault in the chats. A loader that filled the
    // record as it went would leave five videos behind; the expected result stays at four.
    broken["fakeVideoCallData"].push_back(Entry(9));
    broken["fakeMessageData"][1].erase("haveCartoon");
    write(GameConstants::SOUND_DATABASE_FILE_PATH, broken.dump());
    EXPECT_EQ(ErrorOf([&] { LoadSoundDatabase(dir, sounds); }),
        "Database/SoundDatabase: fakeMessageData[1].haveCartoon: missing");
    EXPECT_EQ(sounds.fakeVideoCallData, loaded.fakeVideoCallData);
    EXPECT_EQ(sounds.fakeMessageData, loaded.fakeMessageData);

    // Starts with one row so that clearing the record before the file is opened would be noticed.
    BackgroundDatabase backgrounds { { { 1, true, "s", "u" } } };
    const std::string missing = ErrorOf([&] { LoadBackgroundDatabase(dir, backgrounds); });
    EXPECT_THAT(missing, testing::StartsWith("Database/BackgroundDatabase: cannot open "));
    EXPECT_THAT(missing, HasSubstr("BackgroundDatabase.json"));
    EXPECT_EQ(backgrounds.data.size(), 1u);

    ModeSoundData modes;
    modes.modeSounds.push_back({});
    write(GameConstants::SOUNDMODE_DATA_FILE_PATH, R"({"modeSounds": "none"})");
    EXPECT_EQ(ErrorOf([&] { LoadModeSoundData(dir, modes); }), "Database/ModeSoundData: modeSounds: not an array");
    EXPECT_EQ(modes.modeSounds.size(), 1u);
    std::filesystem::remove_all(dir);
}

// The data shipped in assets/: what the screens and services rely on.
class ShippedDataTest : public testing_support::HostTest {
protected:
    // The loaders throw on bad data, so a faulty shipped file already fails here, before the test
    // body runs.
    void SetUp() override
    {
        HostTest::SetUp();
        LoadSoundDatabase(kAssets, sounds);
        LoadModeSoundData(kAssets, modes);
        LoadBackgroundDatabase(kAssets, backgrounds);
    }

    // Videos first, then chats. The pointers refer into the fixture's own vectors and stay valid
    // only while those are not resized.
    std::vector<const SoundConfig*> AllEntries() const
    {
        std::vector<const SoundConfig*> all;
        for (const auto& c : sounds.fakeVideoCallData) {
            all.push_back(&c);
        }
        for (const auto& c : sounds.fakeMessageData) {
            all.push_back(&c);
        }
        return all;
    }

    SoundDatabase sounds;
    ModeSoundData modes;
    BackgroundDatabase backgrounds;
};

TEST_F(ShippedDataTest, CatalogueContent)
{
    const auto& video = sounds.fakeVideoCallData;
    const auto callers = std::count_if(
        video.begin(), video.end(), [](const SoundConfig& c) { return c.type == SoundType::FAKECALLVIDEO; });
    EXPECT_GE(callers, 30);
    // The random popup's default caller positions.
    for (const std::size_t position : { 1, 3, 4, 9, 15, 19, 23 }) {
        // Stops the test before an index past the end is read; an EXPECT would continue into
        // video[position].
        ASSERT_LT(position, video.size());
        EXPECT_EQ(video[position].type, SoundType::FAKECALLVIDEO) << "position " << position;
    }
    for (const auto& c : video) {
        EXPECT_NE(c.type, SoundType::FAKEMESSAGE) << c.name;
    }

    std::set<Player> kinds;
    bool lockedChat = false;
    for (const auto& c : sounds.fakeMessageData) {
        EXPECT_NE(c.type, SoundType::FAKECALLVIDEO) << c.name;
        if (c.type == SoundType::FAKEMESSAGE) {
            kinds.insert(c.player);
            lockedChat = lockedChat || !c.unlock;
        }
    }
    EXPECT_EQ(kinds.size(), 5u);
    EXPECT_TRUE(lockedChat);

    std::set<int> keys;
    std::set<int> adIds;
    bool lockedCall = false;
    bool cartoon = false;
    for (const SoundConfig* c : AllEntries()) {
        SCOPED_TRACE(c->name);
        EXPECT_GE(c->id, 0);
        EXPECT_LE(c->id, 34);
        // Gives each pair of type and id its own key. With ids limited to 0..34, id 34 of type t
        // gives 35t + 34 and id 0 of the next type gives 35t + 35, so the ranges do not overlap;
        // an id of 35 would collide with that next type. For a repeated key, insert() returns
        // false in second.
        EXPECT_TRUE(keys.insert(static_cast<int>(c->type) * 35 + c->id).second);
        EXPECT_FALSE(c->iconBtn.empty());
        // The flag and the path must agree both ways: a cartoon without a picture fails, and so
        // does a picture without the flag.
        EXPECT_EQ(c->haveCartoon, !c->iconCartoon.empty());
        if (c->type == SoundType::ADS) {
            adIds.insert(c->id);
        } else if (c->type == SoundType::FAKECALLVIDEO) {
            lockedCall = lockedCall || !c->unlock;
        }
        cartoon = cartoon || c->haveCartoon;
    }
    EXPECT_TRUE(lockedCall);
    EXPECT_TRUE(cartoon);
    for (const int id : { 6, 13, 21 }) {
        EXPECT_TRUE(adIds.count(id)) << "ad tile " << id;
    }

    std::set<SoundType> modeTypes;
    bool adMode = false;
    for (const auto& m : modes.modeSounds) {
        adMode = adMode || m.id == -1;
        // The ad mode, id -1, stays out of the set, so what remains must cover exactly video calls
        // and chats. Several modes of one type are allowed, as the set merges them.
        if (m.id != -1) {
            modeTypes.insert(m.soundType);
        }
    }
    EXPECT_TRUE(adMode);
    EXPECT_EQ(modeTypes, (std::set<SoundType> { SoundType::FAKECALLVIDEO, SoundType::FAKEMESSAGE }));

    EXPECT_GE(backgrounds.data.size(), 2u);
    std::set<int> backgroundIds;
    for (const auto& b : backgrounds.data) {
        // Unlike the test catalogue with its double id 3, shipped ids must be unique, as a lookup
        // by id answers with just the first match.
        EXPECT_TRUE(backgroundIds.insert(b.id).second) << b.id;
    }
    EXPECT_TRUE(std::any_of(backgrounds.data.begin(), backgrounds.data.end(), [](auto& b) { return b.isUnlock; }));
    EXPECT_TRUE(std::any_of(backgrounds.data.begin(), backgrounds.data.end(), [](auto& b) { return !b.isUnlock; }));
}

TEST_F(ShippedDataTest, EveryMediaKeyIsInTheMediaCatalogue)
{
    std::ifstream file(kAssets / "media.json");
    ASSERT_TRUE(file) << "assets/media.json";
    const auto media = nlohmann::json::parse(file);
    std::map<std::string, nlohmann::json> entries;
    for (const auto& entry : media.at("entries")) {
        // emplace keeps the first entry of a key and reports false for a second, so duplicates in
        // media.json fail too.
        EXPECT_TRUE(entries.emplace(entry.at("key").get<std::string>(), entry).second) << entry.dump();
    }
    // Reports and carries on, so one run lists the missing keys together. The early return is
    // needed because the iterator is then at the end and must not be dereferenced.
    const auto expect = [&](const std::string& key, const char* kind) {
        const auto it = entries.find(key);
        if (it == entries.end()) {
            ADD_FAILURE() << "missing media " << key;
            return;
        }
        EXPECT_EQ(it->second.at("kind"), kind) << key;
        // A video needs a positive length; other kinds are measured by width and height. at()
        // throws if the field is absent, which ends the test.
        if (std::string(kind) == "video") {
            EXPECT_GT(it->second.at("length").get<double>(), 0.0) << key;
        } else {
            EXPECT_GT(it->second.at("width").get<int>(), 0) << key;
            EXPECT_GT(it->second.at("height").get<int>(), 0) << key;
        }
    };

    for (const SoundConfig* c : AllEntries()) {
        expect(c->iconBtn, "picture");
        if (c->haveCartoon) {
            expect(c->iconCartoon, "picture");
        }
        // Every entry that is not a chat can start a call, ad tiles 6 and 21 included.
        if (c->type != SoundType::FAKEMESSAGE) {
            // Keys come from the id alone, not the type: ad id 6 needs Videos/Video_6 and bgPath6,
            // plus bgPath6cartoon if it has a cartoon.
            const std::string id = std::to_string(c->id);
            expect("Videos/Video_" + id, "video");
            expect("bgPath" + id, "picture");
            if (c->haveCartoon) {
                expect("bgPath" + id + "cartoon", "picture");
            }
        }
    }
    for (const auto& m : modes.modeSounds) {
        expect(m.visual, "picture");
        expect(m.bgSprite, "picture");
    }
    for (const auto& b : backgrounds.data) {
        expect(b.sprite, "picture");
        expect(b.UISprite, "picture");
    }
}

TEST_F(ShippedDataTest, EveryTermIsTranslatedInEveryLanguage)
{
    auto& localization = host::Localization::Instance();
    localization.LoadTermsFile(kAssets / "localization" / "terms.json");

    std::vector<std::string> keys { "key_ads_unavail", "key_try_again", "key_tap_to_shock", "key_tap_to_fire",
        "key_alert", "key_camera_permission_message", "key_FAKECALLVIDEO", "key_FAKEMESSAGE",
        "key_FAKECALLVIDEO_christmas", "key_FAKEMESSAGE_christmas" };
    for (int i = 0; i <= 9; ++i) {
        keys.push_back("noti_title_" + std::to_string(i));
        keys.push_back("noti_message_" + std::to_string(i));
    }
    for (const SoundConfig* c : AllEntries()) {
        const std::string suffix = ToString(c->type) + "_" + std::to_string(c->id);
        keys.push_back("key_" + suffix);
        keys.push_back("key_gun_name_" + suffix);
        // The call screens name any entry that is not a chat as a caller.
        if (c->type != SoundType::FAKEMESSAGE) {
            // An ad tile with id 6 adds key_FAKECALLVIDEO_6 here, even if no video call has that
            // id.
            keys.push_back("key_FAKECALLVIDEO_" + std::to_string(c->id));
        }
    }
    for (const auto& m : modes.modeSounds) {
        // The ad mode needs no title term.
        if (m.id != -1) {
            keys.push_back("key_mode_" + ToString(m.soundType));
        }
    }
    // Reply options per character kind: greeting bot_0, then player_i / bot_i.
    const std::vector<std::pair<std::string, int>> scripts { { "SantaClaus", 19 }, { "Grinch", 10 },
        { "LittleMatchGirl", 7 }, { "HalloweenPumpkin", 10 }, { "ChristmasSnowman", 10 } };
    // A kind with n options adds 2n + 1 keys: Grinch with 10 gives the greeting plus ten pairs, 21
    // in total.
    for (const auto& [kind, options] : scripts) {
        keys.push_back("k_" + kind + "_bot_0");
        for (int i = 1; i <= options; ++i) {
            keys.push_back("k_" + kind + "_player_" + std::to_string(i));
            keys.push_back("k_" + kind + "_bot_" + std::to_string(i));
        }
    }

    std::vector<std::string> languages;
    // Languages are taken from the loaded terms, so adding one there makes this test demand the
    // full set of keys in it.
    for (const auto& language : localization.Languages()) {
        languages.push_back(language.name);
    }
    EXPECT_THAT(languages, testing::IsSupersetOf({ "English", "Vietnamese" }));
    for (const auto& key : keys) {
        for (const auto& language : languages) {
            const auto text = localization.TryTranslate(key, language);
            // An absent term and an empty one both count as untranslated; the presence check has
            // to come before the dereference.
            EXPECT_TRUE(text && !text->empty()) << key << " in " << language;
        }
    }
}

} // namespace
