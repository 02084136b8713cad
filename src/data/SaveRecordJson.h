#pragma once

#include "src/data/FlatKeyMap.h"

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace prankcall {

// The JSON value types the save records are written to and read from: the
// host reads files as nlohmann::json and writes them as ordered_json, so that
// a file lists the fields in the record's declared order.
template<class Json>
concept SaveJson = std::same_as<Json, nlohmann::json> || std::same_as<Json, nlohmann::ordered_json>;

// Shared reading and writing of the save records' fields.
//
// A record is a JSON object. A field that is absent keeps the record's
// default, so a file written before a field existed still loads; unknown
// fields are ignored. A field of the wrong kind, an integer that is not a
// 32-bit signed integer (fractions included) or a map key that is not one
// throws std::runtime_error "<record>.<field>: <problem>". Maps keyed by
// integers are JSON objects whose keys are the decimal numbers.
namespace save_record_json {

[[noreturn]] void Fail(std::string_view record, std::string_view field, const std::string& problem);

// The key as a 32-bit signed decimal integer, without sign '+', leading
// zeros or white space, as KeyText writes it.
int32_t ParseKey(std::string_view key, std::string_view record, std::string_view field);

inline std::string KeyText(int32_t key)
{
    return std::to_string(key);
}

template<SaveJson Json> void RequireObject(const Json& json, std::string_view record)
{
    if (!json.is_object()) {
        Fail(record, "", std::string("expected an object, found ") + json.type_name());
    }
}

template<SaveJson Json> int32_t ToInt32(const Json& value, std::string_view record, std::string_view field)
{
    if (value.is_number_unsigned()) {
        const auto number = value.template get<uint64_t>();
        if (number <= static_cast<uint64_t>(INT32_MAX)) {
            return static_cast<int32_t>(number);
        }
    } else if (value.is_number_integer()) {
        const auto number = value.template get<int64_t>();
        if (number >= INT32_MIN && number <= INT32_MAX) {
            return static_cast<int32_t>(number);
        }
    } else {
        Fail(record, field, std::string("expected an integer, found ") + value.type_name());
    }
    Fail(record, field, "integer " + value.dump() + " is outside 32 bits");
}

// The value when it is an integer that fits 32 bits, else nothing.
template<SaveJson Json> std::optional<int32_t> PlainInt32(const Json& value)
{
    if (value.is_number_unsigned()) {
        const auto number = value.template get<uint64_t>();
        if (number <= static_cast<uint64_t>(INT32_MAX)) {
            return static_cast<int32_t>(number);
        }
    } else if (value.is_number_integer()) {
        const auto number = value.template get<int64_t>();
        if (number >= INT32_MIN && number <= INT32_MAX) {
            return static_cast<int32_t>(number);
        }
    }
    return std::nullopt;
}

template<SaveJson Json> bool ToBool(const Json& value, std::string_view record, std::string_view field)
{
    if (!value.is_boolean()) {
        Fail(record, field, std::string("expected a boolean, found ") + value.type_name());
    }
    return value.template get<bool>();
}

template<SaveJson Json> const Json* Find(const Json& object, std::string_view name)
{
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

template<SaveJson Json> void Read(const Json& object, std::string_view record, std::string_view name, bool& target)
{
    if (const Json* value = Find(object, name)) {
        target = ToBool(*value, record, name);
    }
}

template<SaveJson Json> void Read(const Json& object, std::string_view record, std::string_view name, int32_t& target)
{
    if (const Json* value = Find(object, name)) {
        target = ToInt32(*value, record, name);
    }
}

template<SaveJson Json>
void Read(const Json& object, std::string_view record, std::string_view name, std::vector<int32_t>& target)
{
    const Json* value = Find(object, name);
    if (value == nullptr) {
        return;
    }
    if (!value->is_array()) {
        Fail(record, name, std::string("expected an array, found ") + value->type_name());
    }
    std::vector<int32_t> list;
    list.reserve(value->size());
    for (std::size_t i = 0; i < value->size(); ++i) {
        const Json& element = (*value)[i];
        // The field's name is made only for the error.
        const std::optional<int32_t> plain = PlainInt32(element);
        list.push_back(plain ? *plain : ToInt32(element, record, std::string(name) + "[" + std::to_string(i) + "]"));
    }
    target = std::move(list);
}

// Map is std::map<int32_t, V> or FlatKeyMap<V>, V bool or int32_t.
template<class Map, SaveJson Json> Map ReadMap(const Json& value, std::string_view record, std::string_view name)
{
    if (!value.is_object()) {
        Fail(record, name, std::string("expected an object, found ") + value.type_name());
    }
    using V = typename Map::mapped_type;
    // Gathered first: the keys come in text order, not in numeric order.
    std::vector<std::pair<int32_t, V>> entries;
    entries.reserve(value.size());
    for (auto entry = value.begin(); entry != value.end(); ++entry) {
        const int32_t key = ParseKey(entry.key(), record, name);
        // The field's name is made only for the error.
        const auto field = [&] { return std::string(name) + "." + entry.key(); };
        if constexpr (std::same_as<V, bool>) {
            const Json& held = entry.value();
            entries.emplace_back(key, held.is_boolean() ? held.template get<bool>() : ToBool(held, record, field()));
        } else {
            const std::optional<int32_t> plain = PlainInt32(entry.value());
            entries.emplace_back(key, plain ? *plain : ToInt32(entry.value(), record, field()));
        }
    }
    if constexpr (std::same_as<Map, FlatKeyMap<V>>) {
        return Map(std::move(entries));
    } else {
        return Map(entries.begin(), entries.end());
    }
}

template<SaveJson Json, class V>
void Read(const Json& object, std::string_view record, std::string_view name, std::map<int32_t, V>& target)
{
    if (const Json* value = Find(object, name)) {
        target = ReadMap<std::map<int32_t, V>>(*value, record, name);
    }
}

// Absent or null: the record has no such map.
template<SaveJson Json, class V>
void Read(const Json& object, std::string_view record, std::string_view name, std::optional<FlatKeyMap<V>>& target)
{
    const Json* value = Find(object, name);
    if (value == nullptr || value->is_null()) {
        target.reset();
        return;
    }
    target = ReadMap<FlatKeyMap<V>>(*value, record, name);
}

// Map is std::map<int32_t, V> or FlatKeyMap<V>.
template<SaveJson Json, class Map> Json MapJson(const Map& map)
{
    Json json = Json::object();
    auto& members = json.template get_ref<typename Json::object_t&>();
    if constexpr (std::same_as<Json, nlohmann::ordered_json>) {
        // The keys are unique, so they are appended without the ordered
        // object's search for an equal key, which made a save quadratic.
        members.reserve(map.size());
        for (const auto& [key, value] : map) {
            members.emplace_back(KeyText(key), value);
        }
    } else {
        for (const auto& [key, value] : map) {
            members.emplace_hint(members.end(), KeyText(key), value);
        }
    }
    return json;
}

// Writing a record's text straight, as ordered JSON without white space
// writes it, for records large enough that building the JSON value first
// shows. Names are written as they are: they must need no escape.
void AppendInt(std::string& text, int32_t value);
void AppendName(std::string& text, std::string_view name);
void AppendList(std::string& text, const std::vector<int32_t>& list);

// Map is std::map<int32_t, V> or FlatKeyMap<V>, V bool or int32_t.
template<class Map> void AppendMap(std::string& text, const Map& map)
{
    text.push_back('{');
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first) {
            text.push_back(',');
        }
        first = false;
        text.push_back('"');
        AppendInt(text, key);
        text.append("\":");
        if constexpr (std::same_as<typename Map::mapped_type, bool>) {
            text.append(value ? "true" : "false");
        } else {
            AppendInt(text, value);
        }
    }
    text.push_back('}');
}

// Reads a record's text straight when it has the plain form the records
// write: one object whose names need no escape, lists of integers, maps of
// integer keys to booleans, null. Each step returns false, and leaves the text
// to the JSON path, on anything else, an integer outside 32 bits, a fraction
// or a key that ParseKey refuses included, so that what it reads is what
// from_json reads from the same text.
class PlainRecordText {
public:
    explicit PlainRecordText(std::string_view text)
        : _at(text.data())
        , _end(text.data() + text.size())
    {
    }

    // Reads the whole text as one object: `field(name)` reads the value of
    // each member, from the first character after its colon.
    template<class Field> bool Object(Field field)
    {
        SkipBlanks();
        if (!Take('{')) {
            return false;
        }
        SkipBlanks();
        if (!Take('}')) {
            while (true) {
                std::string_view name;
                if (!Name(name)) {
                    return false;
                }
                SkipBlanks();
                if (!Take(':')) {
                    return false;
                }
                SkipBlanks();
                if (!field(name)) {
                    return false;
                }
                SkipBlanks();
                if (Take('}')) {
                    break;
                }
                if (!Take(',')) {
                    return false;
                }
                SkipBlanks();
            }
        }
        SkipBlanks();
        return _at == _end;
    }

    bool Null();
    bool List(std::vector<int32_t>& list);
    // A key given twice keeps its last value, as in the JSON path.
    bool BoolMap(FlatKeyMap<bool>& map);

private:
    void SkipBlanks();
    bool Take(char c);
    bool Name(std::string_view& name);
    bool Int32(int32_t& value);
    bool Bool(bool& value);

    const char* _at;
    const char* _end;
};

} // namespace save_record_json

} // namespace prankcall
