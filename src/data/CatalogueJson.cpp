/*
 * Turns catalogue JSON into typed records and stops at the first fault with an exception. The Load
 * functions read a file and give its text to a Parse function, which parses it and hands the
 * document to the FromJson function, so text, files and ready documents share the same checks.
 * Reader keeps only the source name; the path of the current entry travels down as an argument and
 * grows with each level. Results are built in locals and returned once complete, so a fault never
 * yields half a catalogue.
 */
#include "src/data/CatalogueJson.h"

#include "host/json/PlainJsonReader.h"
#include "src/core/GameConstants.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace prankcall {

namespace {

using nlohmann::json;

// Walks one catalogue document and reports every fault with its field path.
class Reader {
public:
    explicit Reader(std::string_view source)
        : _source(source)
    {
    }

    // Builds "source: path: what", for example "Database/SoundDatabase: data[2].id: missing". An
    // empty path, used for faults of the whole document or file, drops the middle part. Being
    // noreturn, it lets the value-returning helpers end in a failure without a dummy return.
    [[noreturn]] void Fail(std::string_view path, std::string_view what) const
    {
        std::string message = _source;
        message += ": ";
        if (!path.empty()) {
            message += path;
            message += ": ";
        }
        message += what;
        throw std::runtime_error(message);
    }

    // Translates only the library's parse errors into the common form; any other exception from
    // the parser passes through as it is.
    json Parse(std::string_view text) const
    {
        try {
            return host::PlainJsonReader::Parse(text);
        } catch (const json::parse_error& error) {
            Fail("", std::string("not valid JSON: ") + error.what());
        }
    }

    const json& Root(const json& root) const
    {
        if (!root.is_object()) {
            Fail("", "not a JSON object");
        }
        return root;
    }

    // An empty parent means the root, which gives "modeSounds" and not ".modeSounds".
    static std::string Join(const std::string& parent, const char* name)
    {
        return parent.empty() ? std::string(name) : parent + "." + name;
    }

    // The reference points into the caller's document, which must outlive it. A field that is
    // present but null gets through here and is refused by the type check of the helper that asked
    // for it.
    const json& Field(const json& object, const std::string& parent, const char* name) const
    {
        const auto it = object.find(name);
        if (it == object.end()) {
            Fail(Join(parent, name), "missing");
        }
        return *it;
    }

    const json& Array(const json& object, const std::string& parent, const char* name) const
    {
        const std::string path = Join(parent, name);
        const json& value = Field(object, parent, name);
        if (!value.is_array()) {
            Fail(path, "not an array");
        }
        return value;
    }

    // Takes the value with its finished path, since an array element has no field name to look up.
    const json& Object(const json& value, const std::string& path) const
    {
        if (!value.is_object()) {
            Fail(path, "not an object");
        }
        return value;
    }

    int32_t Int(const json& object, const std::string& parent, const char* name) const
    {
        const std::string path = Join(parent, name);
        const json& value = Field(object, parent, name);
        // True for signed and unsigned integers alike but not for floating-point numbers, so 3.0
        // is refused even though its value is whole.
        if (!value.is_number_integer()) {
            Fail(path, "not an integer");
        }
        // The unsigned case is compared as uint64_t because a conversion to int64_t could wrap:
        // 18446744073709551615 would become -1 and pass. So 2147483647 is accepted, 2147483648 is
        // refused, and a signed -2147483648 is still accepted.
        const bool fits = value.is_number_unsigned()
            ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
            : value.get<int64_t>() >= std::numeric_limits<int32_t>::min()
                && value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
        if (!fits) {
            Fail(path, "out of the 32-bit range");
        }
        return static_cast<int32_t>(value.get<int64_t>());
    }

    bool Bool(const json& object, const std::string& parent, const char* name) const
    {
        const std::string path = Join(parent, name);
        const json& value = Field(object, parent, name);
        if (!value.is_boolean()) {
            Fail(path, "not a bool");
        }
        return value.get<bool>();
    }

    // Empty text is accepted for names as well as for asset keys; only a missing field or another
    // type fails.
    std::string Text(const json& object, const std::string& parent, const char* name) const
    {
        const std::string path = Join(parent, name);
        const json& value = Field(object, parent, name);
        if (!value.is_string()) {
            Fail(path, "not a string");
        }
        return value.get<std::string>();
    }

    // Finds the enumerator by comparing the text exactly, case included, with ToString of each
    // listed value. An enumerator left out of `values` is refused as unknown, so a new one must be
    // added at the call as well.
    template<class Enum>
    Enum Name(const json& object, const std::string& parent, const char* name, const char* typeName,
        std::initializer_list<Enum> values) const
    {
        const std::string text = Text(object, parent, name);
        for (const Enum value : values) {
            if (ToString(value) == text) {
                return value;
            }
        }
        Fail(Join(parent, name), std::string("unknown ") + typeName + " '" + text + "'");
    }

private:
    // A copy, so the reader does not depend on the lifetime of the view it was given.
    std::string _source;
};

// The field name is a parameter because characters call it "type" and modes call it "soundType".
SoundType ReadSoundType(const Reader& reader, const json& object, const std::string& parent, const char* name)
{
    return reader.Name(
        object, parent, name, "SoundType", { SoundType::FAKECALLVIDEO, SoundType::FAKEMESSAGE, SoundType::ADS });
}

// Fields are checked in the order written here, so an entry with several faults reports the first
// of them in this order.
SoundConfig ReadSoundConfig(const Reader& reader, const json& value, const std::string& path)
{
    const json& object = reader.Object(value, path);
    SoundConfig config;
    config.id = reader.Int(object, path, "id");
    config.type = ReadSoundType(reader, object, path, "type");
    config.player = reader.Name(object, path, "player", "Player",
        { Player::SantaClaus, Player::Grinch, Player::LittleMatchGirl, Player::HalloweenPumpkin,
            Player::ChristmasSnowman });
    config.name = reader.Text(object, path, "name");
    config.unlock = reader.Bool(object, path, "unlock");
    config.iconBtn = reader.Text(object, path, "iconBtn");
    config.iconCartoon = reader.Text(object, path, "iconCartoon");
    config.haveCartoon = reader.Bool(object, path, "haveCartoon");
    return config;
}

// Binary mode keeps the bytes as stored, without newline translation. An empty file is no error at
// this point: inserting no characters marks only `text` as failed, and an empty string is
// returned.
std::string ReadFile(const std::filesystem::path& file, std::string_view source)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        Reader(source).Fail("", "cannot open " + file.string());
    }
    std::ostringstream text;
    text << stream.rdbuf();
    if (stream.bad()) {
        Reader(source).Fail("", "cannot read " + file.string());
    }
    return text.str();
}

} // namespace

SoundDatabase ParseSoundDatabase(std::string_view text, std::string_view source)
{
    return SoundDatabaseFromJson(Reader(source).Parse(text), source);
}

SoundDatabase SoundDatabaseFromJson(const nlohmann::json& value, std::string_view source)
{
    const Reader reader(source);
    const json& root = reader.Root(value);
    SoundDatabase database;
    // Unlock and use records store type * 35 + id, so a repeated key would
    // make two characters share one lock.
    std::map<int64_t, std::string> keys;
    // Both calls share `keys`, so a character key repeated across the two lists is caught just
    // like one repeated within a list.
    const auto readList = [&](const char* name, std::vector<SoundConfig>& list) {
        const json& array = reader.Array(root, "", name);
        for (std::size_t i = 0; i < array.size(); ++i) {
            const std::string path = std::string(name) + "[" + std::to_string(i) + "]";
            SoundConfig config = ReadSoundConfig(reader, array[i], path);
            // Worked out in 64 bits so that an id near the 32-bit limit cannot overflow. Different
            // types can meet too: type value 1 with id 2 gives 37, and so does type value 0 with
            // id 37.
            const int64_t key = static_cast<int64_t>(config.type) * 35 + config.id;
            // When the key is taken, emplace leaves the first entry's path in place, so the error
            // can name both the repeat and the entry it repeats.
            if (const auto [it, added] = keys.emplace(key, path); !added) {
                reader.Fail(path, "character key " + std::to_string(key) + " repeats " + it->second);
            }
            list.push_back(std::move(config));
        }
    };
    readList("fakeVideoCallData", database.fakeVideoCallData);
    readList("fakeMessageData", database.fakeMessageData);
    return database;
}

ModeSoundData ParseModeSoundData(std::string_view text, std::string_view source)
{
    return ModeSoundDataFromJson(Reader(source).Parse(text), source);
}

// Modes keep their document order. An empty "modeSounds" array gives an empty list, while a
// missing one fails.
ModeSoundData ModeSoundDataFromJson(const nlohmann::json& value, std::string_view source)
{
    const Reader reader(source);
    const json& root = reader.Root(value);
    ModeSoundData data;
    const json& array = reader.Array(root, "", "modeSounds");
    for (std::size_t i = 0; i < array.size(); ++i) {
        const std::string path = "modeSounds[" + std::to_string(i) + "]";
        const json& object = reader.Object(array[i], path);
        ModeSound mode;
        mode.id = reader.Int(object, path, "id");
        mode.soundType = ReadSoundType(reader, object, path, "soundType");
        mode.visual = reader.Text(object, path, "visual");
        mode.bgSprite = reader.Text(object, path, "bgSprite");
        mode.name = reader.Text(object, path, "name");
        data.modeSounds.push_back(std::move(mode));
    }
    return data;
}

BackgroundDatabase ParseBackgroundDatabase(std::string_view text, std::string_view source)
{
    return BackgroundDatabaseFromJson(Reader(source).Parse(text), source);
}

BackgroundDatabase BackgroundDatabaseFromJson(const nlohmann::json& value, std::string_view source)
{
    const Reader reader(source);
    const json& root = reader.Root(value);
    BackgroundDatabase database;
    const json& array = reader.Array(root, "", "data");
    // Appending in array order keeps the display order and makes position i of the list match
    // "data[i]" in error messages.
    for (std::size_t i = 0; i < array.size(); ++i) {
        const std::string path = "data[" + std::to_string(i) + "]";
        const json& object = reader.Object(array[i], path);
        BackgroundConfig config;
        config.id = reader.Int(object, path, "id");
        config.isUnlock = reader.Bool(object, path, "isUnlock");
        config.sprite = reader.Text(object, path, "sprite");
        config.UISprite = reader.Text(object, path, "UISprite");
        database.data.push_back(std::move(config));
    }
    return database;
}

std::filesystem::path CatalogueFile(const std::filesystem::path& assetsDir, std::string_view resourcePath)
{
    // The extension is appended as text, which keeps a dot in the resource path: "Database/v1.2"
    // becomes "Database/v1.2.json". The path must be relative, because joining an absolute one
    // would discard `assetsDir`.
    return assetsDir / (std::string(resourcePath) + ".json");
}

void LoadSoundDatabase(const std::filesystem::path& assetsDir, SoundDatabase& target)
{
    // The resource path serves twice, to locate the file and to head the error messages.
    const auto source = GameConstants::SOUND_DATABASE_FILE_PATH;
    target = ParseSoundDatabase(ReadFile(CatalogueFile(assetsDir, source), source), source);
}

void LoadModeSoundData(const std::filesystem::path& assetsDir, ModeSoundData& target)
{
    const auto source = GameConstants::SOUNDMODE_DATA_FILE_PATH;
    target = ParseModeSoundData(ReadFile(CatalogueFile(assetsDir, source), source), source);
}

void LoadBackgroundDatabase(const std::filesystem::path& assetsDir, BackgroundDatabase& target)
{
    const auto source = GameConstants::BACKGROUND_DATABASE_FILE_PATH;
    target = ParseBackgroundDatabase(ReadFile(CatalogueFile(assetsDir, source), source), source);
}

} // namespace prankcall
