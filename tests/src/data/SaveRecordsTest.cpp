/*
 * Checks how four saved records (settings, characters, analytics counters and backgrounds) turn
 * into file text and back. The saving tests compare what was written with expected JSON, while the
 * loading tests write a file by hand and check the record, the empty result or the error that
 * LoadLocalRecord gives. The character record is tested further because its text can be read in
 * two ways, directly by ReadSaveText or through the JSON library, and both have to give the same
 * record. The tests share no records: each one saves or writes the files it needs before it reads
 * them.
 */
#include "src/data/AnalyticData.h"
#include "src/data/BackgroundRecords.h"
#include "src/data/LocalRecordFile.h"
#include "src/data/SaveGameData.h"
#include "src/data/SettingData.h"
#include "tests/src/data/DataTestSupport.h"

#include <gmock/gmock.h>

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace prankcall;
using data_test::DataTest;
using testing::ElementsAreArray;
using testing::HasSubstr;

using SaveRecordsTest = DataTest;

// Takes the ordered form because plain nlohmann::json sorts its keys, while ordered_json keeps
// them as they stood in the file, which is what a check of field order needs.
std::vector<std::string> KeysOf(const nlohmann::ordered_json& json)
{
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it) {
        keys.push_back(it.key());
    }
    return keys;
}

// One row for each record type. The save step is a closure because each row saves a different
// type, while the loop that runs the rows needs just the file name and the expected JSON.
struct FileForm {
    const char* file;
    std::function<void()> save;
    std::vector<std::string> keys;
    const char* json;
};

TEST_F(SaveRecordsTest, FilesListTheFieldsInDeclaredOrderWithTheirDefaults)
{
    // A default character record writes its use map as {}, not null, so the optional map starts
    // out present but empty. Tests below rely on this when they dereference gunUsed on a fresh
    // record.
    const FileForm forms[] = {
        { "setting.data", [] { host::SaveFile::Save("setting.data", SettingData {}); },
            { "isShowRatePopup", "isSoundOn", "isFlashOn", "isVibrateOn", "isShowTutHome" },
            R"({"isShowRatePopup":false,"isSoundOn":true,"isFlashOn":true,"isVibrateOn":true,"isShowTutHome":false})" },
        { "savegame.data", [] { host::SaveFile::Save("savegame.data", SaveGameData {}); },
            { "gunIdUnlocked", "gunUsed" }, R"({"gunIdUnlocked":[],"gunUsed":{}})" },
        { "analytic.data", [] { host::SaveFile::Save("analytic.data", AnalyticData {}); },
            { "countCall", "countMessage", "countCallxxx", "countMessagexxx", "countCallEnded", "openCount",
                "completedLevel", "isPassFirstGameplay" },
            R"({"countCall":0,"countMessage":0,"countCallxxx":{},"countMessagexxx":{},"countCallEnded":0,)"
            R"("openCount":0,"completedLevel":0,"isPassFirstGameplay":false})" },
        { "bg.data", [] { host::SaveFile::Save("bg.data", BgLocalData {}); },
            { "backgroundIdUnlocked", "SelectedBackgroundId" },
            R"({"backgroundIdUnlocked":[],"SelectedBackgroundId":0})" },
    };
    for (const auto& form : forms) {
        form.save();

        const auto json = SaveFileJson(form.file);
        EXPECT_THAT(KeysOf(json), ElementsAreArray(form.keys)) << form.file;
        EXPECT_EQ(json, nlohmann::ordered_json::parse(form.json)) << form.file;
    }
}

TEST_F(SaveRecordsTest, RecordsComeBackFromTheirFilesAsTheyWereSaved)
{
    // Neighbouring switches differ, so a value that crossed into the next field on the way out or
    // back would show.
    SettingData settings { true, false, true, false, true };
    // The second 7 has to survive, as the unlock list is a sequence and not a set. INT_MIN tries
    // the longest key text, sign included.
    SaveGameData game { { 7, 42, 7, -3 }, FlatKeyMap<bool> { { 7, true }, { 42, false }, { INT_MIN, true } } };
    AnalyticData counters { 3, 4, { { 3, 1 }, { 12, INT_MAX } }, { { 0, 2 } }, 5, 6, 7, true };
    BgLocalData backgrounds { { 4, 2 }, 4 };
    host::SaveFile::Save("setting.data", settings);
    host::SaveFile::Save("savegame.data", game);
    host::SaveFile::Save("analytic.data", counters);
    host::SaveFile::Save("bg.data", backgrounds);

    // The map keys are expected in numeric order, INT_MIN, 7, 42, although 7 was given first.
    // Sorted as text, "42" would come before "7".
    EXPECT_EQ(SaveFileJson("savegame.data"),
        nlohmann::ordered_json::parse(
            R"({"gunIdUnlocked":[7,42,7,-3],"gunUsed":{"-2147483648":true,"7":true,"42":false}})"));
    EXPECT_EQ(
        SaveFileJson("analytic.data")["countCallxxx"], nlohmann::ordered_json::parse(R"({"3":1,"12":2147483647})"));
    // LoadLocalRecord returns an optional, and an empty optional never equals a record, so these
    // comparisons also fail if nothing was loaded.
    EXPECT_EQ(LoadLocalRecord<SettingData>("setting.data"), settings);
    EXPECT_EQ(LoadLocalRecord<SaveGameData>("savegame.data"), game);
    EXPECT_EQ(LoadLocalRecord<AnalyticData>("analytic.data"), counters);
    EXPECT_EQ(LoadLocalRecord<BgLocalData>("bg.data"), backgrounds);
}

TEST_F(SaveRecordsTest, AManyMarkRecordListsItsKeysInNumericOrderOnce)
{
    // Marked out of order, some twice, negative keys included.
    SaveGameData game;
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < 600; ++i) {
        // 7919 and 600 share no factor, so the remainder takes each value from 0 to 599 once, in
        // scrambled order: i = 1 gives 119 and i = 2 gives 238. Taking off 100 makes the keys 19
        // and 138, and the whole range -100 to 499.
        keys.push_back((i * 7919) % 600 - 100);
    }
    // Key 5 is first stored as false, since 5 % 3 is 2, and then set to true after the loop. That
    // second mark must change the entry in place, not add another.
    for (const int32_t key : keys) {
        (*game.gunUsed)[key] = key % 3 == 0;
    }
    (*game.gunUsed)[5] = true;
    std::string expected = R"({"gunIdUnlocked":[],"gunUsed":{)";
    // The expected text is built by counting upwards, so it does not depend on how the map sorts.
    // The first key alone goes without a leading comma.
    for (int32_t key = -100; key < 500; ++key) {
        expected += (key == -100 ? "\"" : ",\"") + std::to_string(key)
            + "\":" + (key % 3 == 0 || key == 5 ? "true" : "false");
    }
    expected += "}}";

    // Compared as plain strings, so spacing and key order count, and the file must hold exactly
    // what Text returns.
    EXPECT_EQ(host::SaveFile::Text(game), expected);
    host::SaveFile::Save("savegame.data", game);
    EXPECT_EQ(SaveFileText("savegame.data"), expected);
    EXPECT_EQ(LoadLocalRecord<SaveGameData>("savegame.data"), game);
}

TEST_F(SaveRecordsTest, TheCharacterRecordsWrittenTextIsItsOrderedJson)
{
    SaveGameData many;
    // Mixes signs and lengths: i = 7 is stored as -7, i = 8 as 280. The map keys climb in steps of
    // 13 from -1000 to 2887.
    for (int32_t i = 0; i < 300; ++i) {
        many.gunIdUnlocked.push_back(i % 7 == 0 ? -i : i * 35);
        (*many.gunUsed)[i * 13 - 1000] = i % 2 == 0;
    }
    // The second row has no use map and the fourth has an empty one. They are different states,
    // written as null and {}, and must not be merged.
    const SaveGameData records[] = {
        {},
        { {}, std::nullopt },
        { { INT_MIN, INT_MAX, 0, -1 }, FlatKeyMap<bool> { { INT_MIN, true }, { INT_MAX, false }, { 0, true } } },
        { { 7 }, FlatKeyMap<bool> {} },
        many,
    };
    for (const auto& record : records) {
        // Text has to match the library's compact dump character for character, so a change to the
        // record's fields must reach both forms.
        EXPECT_EQ(host::SaveFile::Text(record), nlohmann::ordered_json(record).dump());
    }
}

TEST_F(SaveRecordsTest, AbsentFieldsKeepTheirDefaultsAndUnknownFieldsAreIgnored)
{
    WriteSaveFile("setting.data", R"({"isSoundOn": false, "volume": 3})");
    WriteSaveFile("analytic.data", R"({"openCount": 9})");
    WriteSaveFile("bg.data", R"({"SelectedBackgroundId": 4})");

    // The expected records start from the defaults and change just the field that the file holds,
    // so this test still fits if a default is altered.
    SettingData settings;
    settings.isSoundOn = false;
    AnalyticData counters;
    counters.openCount = 9;
    EXPECT_EQ(LoadLocalRecord<SettingData>("setting.data"), settings);
    EXPECT_EQ(LoadLocalRecord<AnalyticData>("analytic.data"), counters);
    EXPECT_EQ(LoadLocalRecord<BgLocalData>("bg.data"), (BgLocalData { {}, 4 }));
}

TEST_F(SaveRecordsTest, ACharacterRecordWithoutAUseMapLoadsWithoutOne)
{
    // A missing key and an explicit null both give an empty optional, although a default record
    // has a map. This is the exception to absent fields keeping their defaults, so code that loads
    // a record must check gunUsed before using it.
    for (const char* text : { R"({"gunIdUnlocked": [3]})", R"({"gunIdUnlocked": [3], "gunUsed": null})" }) {
        WriteSaveFile("savegame.data", text);

        const auto loaded = LoadLocalRecord<SaveGameData>("savegame.data");

        // Has to stop the test here on failure, because the next lines dereference the optional.
        ASSERT_TRUE(loaded.has_value()) << text;
        EXPECT_EQ(loaded->gunIdUnlocked, std::vector<int32_t> { 3 }) << text;
        EXPECT_FALSE(loaded->gunUsed.has_value()) << text;
    }
    // The missing map goes back out as null, not {}, so the state lasts through a save and the
    // next load.
    host::SaveFile::Save("savegame.data", SaveGameData { { 3 }, std::nullopt });
    EXPECT_EQ(SaveFileText("savegame.data"), R"({"gunIdUnlocked":[3],"gunUsed":null})");
}

TEST_F(SaveRecordsTest, AFileHoldingNullLoadsAsNothing)
{
    // The space and newline check that whitespace around null is accepted. An empty result is not
    // a default record, so a caller can tell the two apart.
    for (const char* file : { "setting.data", "savegame.data", "analytic.data", "bg.data" }) {
        WriteSaveFile(file, " null\n");
    }

    EXPECT_FALSE(LoadLocalRecord<SettingData>("setting.data").has_value());
    EXPECT_FALSE(LoadLocalRecord<SaveGameData>("savegame.data").has_value());
    EXPECT_FALSE(LoadLocalRecord<AnalyticData>("analytic.data").has_value());
    EXPECT_FALSE(LoadLocalRecord<BgLocalData>("bg.data").has_value());
}

struct Malformed {
    const char* file;
    const char* text;
    const char* error;
};

// The record type is a template argument and cannot be picked at run time, so the file name
// selects the call; a name other than the first three is read as the background record. A file
// holding null also gives "no error", since an empty result is not a failure. Exceptions of other
// types are not caught and would fail the test.
std::string LoadError(const std::string& file)
{
    try {
        if (file == "setting.data") {
            (void)LoadLocalRecord<SettingData>(file);
        } else if (file == "savegame.data") {
            (void)LoadLocalRecord<SaveGameData>(file);
        } else if (file == "analytic.data") {
            (void)LoadLocalRecord<AnalyticData>(file);
        } else {
            (void)LoadLocalRecord<BgLocalData>(file);
        }
    } catch (const host::SaveFileError& error) {
        return error.what();
    }
    return "no error";
}

TEST_F(SaveRecordsTest, FilesOfAnotherShapeFailNamingTheFileAndTheField)
{
    // The range rows sit one step outside the limits: 2147483648 is INT_MAX + 1 and -2147483649 is
    // INT_MIN - 1. A number written with a fraction is refused even when it is whole, as with 4.0.
    // Map keys must be spelt the way the writer spells them, so "07", "+7" and "-0" fail although
    // each could be read as a number.
    const Malformed cases[] = {
        { "setting.data", "[]", "SettingData: expected an object, found array" },
        { "setting.data", "true", "SettingData: expected an object, found boolean" },
        { "setting.data", R"({"isSoundOn": 1})", "SettingData.isSoundOn: expected a boolean, found number" },
        { "setting.data", R"({"isFlashOn": null})", "SettingData.isFlashOn: expected a boolean, found null" },
        { "savegame.data", R"({"gunIdUnlocked": [1, "2"]})",
            "SaveGameData.gunIdUnlocked[1]: expected an integer, found string" },
        { "savegame.data", R"({"gunIdUnlocked": [2147483648]})",
            "SaveGameData.gunIdUnlocked[0]: integer 2147483648 is outside 32 bits" },
        { "savegame.data", R"({"gunIdUnlocked": [-2147483649]})", "integer -2147483649 is outside 32 bits" },
        { "savegame.data", R"({"gunIdUnlocked": [1.5]})", "SaveGameData.gunIdUnlocked[0]: expected an integer" },
        { "savegame.data", R"({"gunIdUnlocked": [1e300]})", "SaveGameData.gunIdUnlocked[0]: expected an integer" },
        { "savegame.data", R"({"gunIdUnlocked": {}})", "SaveGameData.gunIdUnlocked: expected an array, found object" },
        { "savegame.data", R"({"gunUsed": []})", "SaveGameData.gunUsed: expected an object, found array" },
        { "savegame.data", R"({"gunUsed": {"x": true}})", R"(SaveGameData.gunUsed: key "x" is not a 32-bit integer)" },
        { "savegame.data", R"({"gunUsed": {"": true}})", R"(key "" is not a 32-bit integer)" },
        { "savegame.data", R"({"gunUsed": {"07": true}})", R"(key "07" is not a 32-bit integer)" },
        { "savegame.data", R"({"gunUsed": {"+7": true}})", R"(key "+7" is not a 32-bit integer)" },
        { "savegame.data", R"({"gunUsed": {" 7": true}})", R"(key " 7" is not a 32-bit integer)" },
        { "savegame.data", R"({"gunUsed": {"-0": true}})", R"(key "-0" is not a 32-bit integer)" },
        { "savegame.data", R"({"gunUsed": {"2147483648": true}})", R"(key "2147483648" is not a 32-bit integer)" },
        { "savegame.data", R"({"gunUsed": {"7": 1}})", "SaveGameData.gunUsed.7: expected a boolean, found number" },
        { "analytic.data", R"({"openCount": "1"})", "AnalyticData.openCount: expected an integer, found string" },
        { "analytic.data", R"({"countCallxxx": {"3": -2147483649}})",
            "AnalyticData.countCallxxx.3: integer -2147483649 is outside 32 bits" },
        { "analytic.data", R"({"countMessagexxx": {"3": true}})",
            "AnalyticData.countMessagexxx.3: expected an integer, found boolean" },
        { "analytic.data", R"({"isPassFirstGameplay": "yes"})",
            "AnalyticData.isPassFirstGameplay: expected a boolean, found string" },
        { "bg.data", R"({"backgroundIdUnlocked": [true]})",
            "BgLocalData.backgroundIdUnlocked[0]: expected an integer, found boolean" },
        { "bg.data", R"({"SelectedBackgroundId": 4.0})", "BgLocalData.SelectedBackgroundId: expected an integer" },
        { "bg.data", "", "is not valid JSON" },
        { "bg.data", R"({"SelectedBackgroundId": )", "is not valid JSON" },
    };
    for (const auto& row : cases) {
        WriteSaveFile(row.file, row.text);

        const std::string error = LoadError(row.file);

        // A substring match, so a row may give just the part of the message that matters to it.
        EXPECT_THAT(error, HasSubstr(row.error)) << row.file << " " << row.text;
        // The message must also carry the file name in double quotes, whichever kind of error it
        // was.
        EXPECT_THAT(error, HasSubstr(std::string("\"") + row.file + "\"")) << row.text;
    }
}

struct CharacterText {
    const char* text;
    // Whether the straight reader takes the text; the rest goes the JSON way.
    bool straight;
};

// Each text is read three ways: by ReadSaveText, by the JSON library, and by LoadLocalRecord from
// the file. The first must match the second whenever it accepts the text, and the third must match
// the second for every row, failures included.
TEST_F(SaveRecordsTest, TheCharacterRecordReadStraightIsTheOneTheJsonPathReads)
{
    // A false row is not always a bad file: an escaped key, a repeated field, an unknown field and
    // null are all readable as JSON. Others, such as [1,] or a trailing x, fail both ways. When a
    // map key is repeated, the last value wins, so key 3 ends up false. The value -0 is accepted
    // in the list, where it is 0, but not as a key.
    const CharacterText cases[] = {
        { R"({"gunIdUnlocked":[7,42,7,-3],"gunUsed":{"-2147483648":true,"7":true,"42":false}})", true },
        { " {\n\t\"gunUsed\" : { \"3\" : true ,\"1\":false } ,\r\n \"gunIdUnlocked\" : [ 2147483647 , -0 ] }\n", true },
        { R"({"gunIdUnlocked":[],"gunUsed":{}})", true },
        { R"({"gunIdUnlocked":[1],"gunUsed":null})", true },
        { R"({"gunIdUnlocked":[1]})", true },
        { "{}", true },
        { R"({"gunUsed":{"3":true,"5":true,"3":false}})", true },
        { R"({"gunIdUnlocked":[1.5]})", false },
        { R"({"gunIdUnlocked":[1e3]})", false },
        { R"({"gunIdUnlocked":[2147483648]})", false },
        { R"({"gunIdUnlocked":[-2147483649]})", false },
        { R"({"gunIdUnlocked":[12345678901]})", false },
        { R"({"gunIdUnlocked":[01]})", false },
        { R"({"gunIdUnlocked":[1,]})", false },
        { R"({"gunIdUnlocked":[1})", false },
        { R"({"gunUsed":{"07":true}})", false },
        { R"({"gunUsed":{"-0":true}})", false },
        { R"({"gunUsed":{"+1":true}})", false },
        { R"({"gunUsed":{"1":1}})", false },
        { R"({"gunUsed":nullx})", false },
        { R"({"gunUsed":{"1":truex}})", false },
        { R"({"gun\u0055sed":{"1":true}})", false },
        { R"({"gunIdUnlocked":[1],"gunIdUnlocked":[2]})", false },
        { R"({"gunIdUnlocked":[1],"other":2})", false },
        { R"({"gunIdUnlocked":[1]} x)", false },
        { "null", false },
        { "[]", false },
        { "", false },
    };
    for (const auto& row : cases) {
        WriteSaveFile("savegame.data", row.text);
        LocalRecord<SaveGameData> straight;

        EXPECT_EQ(ReadSaveText(row.text, straight), row.straight) << row.text;

        std::optional<SaveGameData> viaJson;
        std::string jsonError = "no error";
        try {
            // The wrapper's record is an optional, which lets null come back as no record instead
            // of an error.
            viaJson = nlohmann::json::parse(row.text).get<LocalRecord<SaveGameData>>().record;
        } catch (const std::exception& error) {
            jsonError = error.what();
        }
        // After a refusal the contents of straight are not looked at, so they carry no meaning
        // then.
        if (row.straight) {
            EXPECT_EQ(straight.record, viaJson) << row.text;
        }
        std::optional<SaveGameData> loaded;
        std::string loadError = "no error";
        try {
            loaded = LoadLocalRecord<SaveGameData>("savegame.data");
        } catch (const host::SaveFileError& error) {
            loadError = error.what();
        }
        // If both readings throw, both optionals are still empty and compare equal. The next check
        // is therefore needed to tell a failure from a file that holds null.
        EXPECT_EQ(loaded, viaJson) << row.text;
        // Compares just whether each reading failed, because the loader's message also names the
        // file and so differs from the library's.
        EXPECT_EQ(loadError == "no error", jsonError == "no error") << row.text << ": " << loadError;
    }
}

TEST_F(SaveRecordsTest, TheLargestAndSmallestIntegersLoad)
{
    // The accepted side of the range rule: both limits load, while the values one step beyond them
    // are refused above.
    WriteSaveFile("bg.data", R"({"backgroundIdUnlocked": [2147483647, -2147483648], "SelectedBackgroundId": -1})");

    EXPECT_EQ(LoadLocalRecord<BgLocalData>("bg.data"), (BgLocalData { { INT_MAX, INT_MIN }, -1 }));
}

} // namespace
