/*
 * Turns record fields into compact JSON text and back, and checks map keys for the JSON path. The
 * append functions add to the end of the caller's string, so a record is built by calling them in
 * output order. PlainRecordText moves one pointer through text it does not own. A step that
 * succeeds leaves the pointer just past what it read; a failed one may leave it midway, so the
 * whole attempt is then given up. Take, Name, Int32 and Bool do not skip blanks, so their callers
 * do it between tokens.
 */
#include "src/data/SaveRecordJson.h"

#include <charconv>
#include <iterator>
#include <stdexcept>

namespace prankcall::save_record_json {

// An empty field leaves out the dot, so a problem with the whole record reads "SettingData: ..."
// and one with a field "SettingData.isSoundOn: ...".
void Fail(std::string_view record, std::string_view field, const std::string& problem)
{
    std::string where(record);
    if (!field.empty()) {
        where.append(".").append(field);
    }
    throw std::runtime_error(where + ": " + problem);
}

int32_t ParseKey(std::string_view key, std::string_view record, std::string_view field)
{
    const std::string_view digits = key.starts_with('-') ? key.substr(1) : key;
    // from_chars alone would take "007" and "-0", which would let two different names in a file
    // stand for one key.
    const bool canonical = !digits.empty() && (digits == "0" || digits.front() != '0') && key != "-0";
    int32_t value = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    // The end check refuses trailing text: "12a" parses as 12 but stops at the "a".
    if (!canonical || error != std::errc() || end != key.data() + key.size()) {
        Fail(record, field, "key \"" + std::string(key) + "\" is not a 32-bit integer");
    }
    return value;
}

void AppendInt(std::string& text, int32_t value)
{
    // The longest value, "-2147483648", takes 11 characters, so to_chars always has room and its
    // error needs no check.
    char digits[12];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
    text.append(digits, written.ptr);
}

void AppendName(std::string& text, std::string_view name)
{
    text.push_back('"');
    text.append(name);
    text.append("\":");
}

void AppendList(std::string& text, const std::vector<int32_t>& list)
{
    text.push_back('[');
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            text.push_back(',');
        }
        AppendInt(text, list[i]);
    }
    text.push_back(']');
}

void PlainRecordText::SkipBlanks()
{
    while (_at != _end && (*_at == ' ' || *_at == '\n' || *_at == '\t' || *_at == '\r')) {
        ++_at;
    }
}

bool PlainRecordText::Take(char c)
{
    if (_at == _end || *_at != c) {
        return false;
    }
    ++_at;
    return true;
}

// Printable ASCII without escapes.
bool PlainRecordText::Name(std::string_view& name)
{
    if (!Take('"')) {
        return false;
    }
    // The name is handed out as a view into the text, without a copy, and is valid only as long as
    // the text is.
    const char* const start = _at;
    while (_at != _end && *_at != '"') {
        const auto c = static_cast<unsigned char>(*_at);
        if (c < 0x20 || c > 0x7E || c == '\\') {
            return false;
        }
        ++_at;
    }
    if (_at == _end) {
        return false;
    }
    name = std::string_view(start, static_cast<std::size_t>(_at - start));
    ++_at;
    return true;
}

// A JSON integer (no leading zeros) of at most ten digits that fits 32 bits.
bool PlainRecordText::Int32(int32_t& value)
{
    const bool negative = Take('-');
    const char* const digits = _at;
    int64_t number = 0;
    // Stops at the eleventh digit: enough to tell that the number is too long, and few enough that
    // the int64_t cannot overflow.
    while (_at != _end && *_at >= '0' && *_at <= '9' && _at - digits < 11) {
        number = number * 10 + (*_at - '0');
        ++_at;
    }
    const auto count = _at - digits;
    // The empty case comes first because digits may then point at the end of the text, which must
    // not be read.
    if (count == 0 || count > 10 || (*digits == '0' && count > 1)) {
        return false;
    }
    if (_at != _end && (*_at == '.' || *_at == 'e' || *_at == 'E')) {
        return false;
    }
    // The sign is applied before the range check, so that -2147483648 passes while 2147483648 is
    // refused.
    if (negative) {
        number = -number;
    }
    if (number < INT32_MIN || number > INT32_MAX) {
        return false;
    }
    value = static_cast<int32_t>(number);
    return true;
}

bool PlainRecordText::Bool(bool& value)
{
    // What follows the word is not looked at here: "truex" passes, and the caller then fails on
    // the "x" where it wants a comma or a brace.
    const auto rest = std::string_view(_at, static_cast<std::size_t>(_end - _at));
    if (rest.starts_with("true")) {
        _at += 4;
        value = true;
        return true;
    }
    if (rest.starts_with("false")) {
        _at += 5;
        value = false;
        return true;
    }
    return false;
}

bool PlainRecordText::Null()
{
    // A mismatch leaves the position alone, so ReadSaveText can go on to try a map at the same
    // place.
    if (!std::string_view(_at, static_cast<std::size_t>(_end - _at)).starts_with("null")) {
        return false;
    }
    _at += 4;
    return true;
}

bool PlainRecordText::List(std::vector<int32_t>& list)
{
    if (!Take('[')) {
        return false;
    }
    list.clear();
    SkipBlanks();
    if (Take(']')) {
        return true;
    }
    while (true) {
        int32_t value = 0;
        if (!Int32(value)) {
            return false;
        }
        list.push_back(value);
        SkipBlanks();
        if (Take(']')) {
            return true;
        }
        if (!Take(',')) {
            return false;
        }
        // After a comma the loop demands another integer, so "[1,]" is refused.
        SkipBlanks();
    }
}

bool PlainRecordText::BoolMap(FlatKeyMap<bool>& map)
{
    if (!Take('{')) {
        return false;
    }
    // Gathered apart from the target, so that the map is replaced only once the closing brace has
    // been read.
    std::vector<std::pair<int32_t, bool>> entries;
    SkipBlanks();
    if (!Take('}')) {
        while (true) {
            int32_t key = 0;
            bool used = false;
            // The key as ParseKey takes it: "-0" is no key.
            if (!Take('"') || (_at != _end && *_at == '-' && _end - _at > 1 && _at[1] == '0') || !Int32(key)
                || !Take('"')) {
                return false;
            }
            SkipBlanks();
            if (!Take(':')) {
                return false;
            }
            SkipBlanks();
            if (!Bool(used)) {
                return false;
            }
            entries.emplace_back(key, used);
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
    map = FlatKeyMap<bool>(std::move(entries));
    return true;
}

} // namespace prankcall::save_record_json
