/*
 * Collects trace entries in one numbered queue and hands them out as copies, spans or visits. The
 * listeners set up on attaching turn log lines, saves and URL openings into host trace entries,
 * which come back through the store into Add. Add puts them in the queue, or in a side list while
 * other threads are held. A mutex guards both lists, and two atomics let the frequent calls see
 * without it that there is nothing to do.
 */
#include "app/TraceRecorder.h"

#include "app/ScenarioRules.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/savefile/SaveFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

namespace prankcall {

namespace {

// A JSON text, parsed; the text itself when it is not JSON.
nlohmann::ordered_json ParsedOrText(const std::string& text)
{
    // With exceptions turned off, bad text gives a discarded value instead of a throw. The ordered
    // type keeps an object's keys in the order of the text.
    auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    return parsed.is_discarded() ? nlohmann::ordered_json(text) : parsed;
}

// The three parts in one string, made in one allocation.
std::string Joined(std::string_view head, std::string_view separator, std::string_view tail)
{
    std::string text;
    text.reserve(head.size() + separator.size() + tail.size());
    text.append(head).append(separator).append(tail);
    return text;
}

// The JSON text with the characters a terminal would reorder or break the
// line on, which JSON may carry raw, written as \u escapes. The text is valid
// UTF-8, so every 0xE2 byte starts a three-byte sequence.
void EscapeReordering(std::string& json)
{
    if (json.find('\xE2') == std::string::npos) {
        return;
    }
    std::string out;
    // An escape turns three bytes into six, so 16 spare bytes hold five escapes before the string
    // has to grow.
    out.reserve(json.size() + 16);
    for (std::size_t at = 0; at < json.size(); ++at) {
        const auto byte = static_cast<unsigned char>(json[at]);
        if (byte == 0xE2 && at + 2 < json.size()) {
            const auto second = static_cast<unsigned char>(json[at + 1]);
            const auto third = static_cast<unsigned char>(json[at + 2]);
            const auto code = static_cast<char32_t>(0x2000 | ((second & 0x3FU) << 6U) | (third & 0x3FU));
            if (ReordersText(code)) {
                static constexpr char digits[] = "0123456789abcdef";
                out += "\\u";
                for (const unsigned shift : { 12U, 8U, 4U, 0U }) {
                    out += digits[(code >> shift) & 0xFU];
                }
                // Passes the two following bytes; the loop's own step passes the lead byte.
                at += 2;
                continue;
            }
        }
        out += json[at];
    }
    json = std::move(out);
}

} // namespace

TraceRecorder::~TraceRecorder()
{
    Detach();
}

void TraceRecorder::Attach()
{
    {
        // Add compares this id on whichever thread an entry arrives, so it is written under the
        // same lock.
        std::lock_guard lock(_mutex);
        _thread = std::this_thread::get_id();
    }
    // The store goes in before the listeners, which post to the host trace and need it there. It
    // captures this, so the recorder must be detached before it goes away, as the destructor does.
    host::Trace::SetStore([this](host::TraceEntry&& entry) { Add(std::move(entry)); });
    _logListener = host::Log::AddListener([](const host::LogLine& line) {
        host::Trace::Add(host::TraceEntry { "log", Joined(host::ToString(line.level), ": ", line.text) });
    });
    _saveListener = host::SaveFile::AddListener([](const std::string& name, const std::string& json) {
        host::Trace::Add(host::TraceEntry { "save", Joined(name, " ", json) });
    });
    _urlListener = host::Application::AddOpenURLListener([](const std::string& url) { host::Trace::Add("url", url); });
    _attached = true;
}

void TraceRecorder::Detach()
{
    if (!_attached) {
        return;
    }
    // The reverse of Attach: the listeners go first and the store they feed goes last.
    host::Application::RemoveOpenURLListener(_urlListener);
    host::SaveFile::RemoveListener(_saveListener);
    host::Log::RemoveListener(_logListener);
    host::Trace::SetStore({});
    _attached = false;
}

void TraceRecorder::Add(host::TraceEntry&& entry)
{
    std::lock_guard lock(_mutex);
    const bool held = _holdOtherThreads && std::this_thread::get_id() != _thread;
    if (held) {
        _otherThreads.push_back(std::move(entry));
        _otherThreadsHeld.store(true, std::memory_order_release);
    } else {
        _entries.push_back(std::move(entry));
        // The count is the next number, not the queue's length: with _first 3 and two entries kept
        // it is 5.
        _count.store(_first + _entries.size(), std::memory_order_release);
    }
}

void TraceRecorder::HoldOtherThreads(bool hold)
{
    std::lock_guard lock(_mutex);
    _holdOtherThreads = hold;
}

void TraceRecorder::FlushHeld()
{
    std::lock_guard lock(_mutex);
    // Held entries get their numbers here, after everything already queued, and keep their order
    // among themselves.
    _entries.insert(
        _entries.end(), std::make_move_iterator(_otherThreads.begin()), std::make_move_iterator(_otherThreads.end()));
    _otherThreads.clear();
    _otherThreadsHeld.store(false, std::memory_order_relaxed);
    _count.store(_first + _entries.size(), std::memory_order_release);
}

void TraceRecorder::Clear()
{
    std::lock_guard lock(_mutex);
    _entries.clear();
    _otherThreads.clear();
    _otherThreadsHeld.store(false, std::memory_order_relaxed);
    _first = 0;
    _count.store(0, std::memory_order_release);
}

void TraceRecorder::Forget(std::size_t number)
{
    std::lock_guard lock(_mutex);
    // Forgetting below 10 with entries 3 to 5 kept drops all three and leaves _first at 6. The
    // next number stays 6, so _count needs no update.
    while (!_entries.empty() && _first < number) {
        _entries.pop_front();
        ++_first;
    }
}

std::vector<host::TraceEntry> TraceRecorder::Entries() const
{
    std::lock_guard lock(_mutex);
    return { _entries.begin(), _entries.end() };
}

TraceRecorder::Span TraceRecorder::SpanFrom(std::size_t first) const
{
    std::lock_guard lock(_mutex);
    Span span;
    // With entries 5 to 8 kept, asking from 2 starts at 5, asking from 7 skips two and gives 7 and
    // 8, and asking from 20 gives an empty span whose first is 20.
    span.first = std::max(first, _first);
    const std::size_t skip = span.first - _first;
    if (skip < _entries.size()) {
        span.entries.assign(_entries.begin() + static_cast<std::ptrdiff_t>(skip), _entries.end());
    }
    return span;
}

std::size_t TraceRecorder::VisitFrom(std::size_t first, const std::function<void(const host::TraceEntry&)>& visit)
{
    // Most calls come while nothing arrived: they take no lock.
    if (first >= _count.load(std::memory_order_acquire)) {
        return first;
    }
    std::size_t next = 0;
    {
        std::lock_guard lock(_mutex);
        next = _first + _entries.size();
        // Checked again, since the load above was made without the lock.
        if (first >= next) {
            return next;
        }
        _visiting.clear();
        for (auto at = _entries.begin() + static_cast<std::ptrdiff_t>(std::max(first, _first) - _first);
             at != _entries.end(); ++at) {
            _visiting.push_back(&*at);
        }
    }
    // The lock is free here, so visit may cause new entries; they are numbered from next on and
    // wait for the following call. It must not call VisitFrom itself, which would refill the list
    // being walked.
    for (const host::TraceEntry* entry : _visiting) {
        visit(*entry);
    }
    return next;
}

std::size_t TraceRecorder::Count() const
{
    return _count.load(std::memory_order_acquire);
}

std::string TraceRecorder::Line(const host::TraceEntry& entry)
{
    return entry.kind + " " + entry.text;
}

std::string TraceRecorder::JsonLine(const host::TraceEntry& entry)
{
    nlohmann::ordered_json json;
    json["kind"] = entry.kind;
    json["text"] = entry.text;
    const auto space = entry.text.find(' ');
    // The first space ends the name and the rest is the JSON. An entry without a space keeps only
    // kind and text.
    if ((entry.kind == "analytics" || entry.kind == "save") && space != std::string::npos) {
        const bool analytics = entry.kind == "analytics";
        json[analytics ? "event" : "file"] = entry.text.substr(0, space);
        json[analytics ? "params" : "json"] = ParsedOrText(entry.text.substr(space + 1));
    } else if (entry.kind == "log") {
        // The first ": " ends the level, so "L: a: b" gives "L" and "a: b".
        const auto colon = entry.text.find(": ");
        if (colon != std::string::npos) {
            json["level"] = entry.text.substr(0, colon);
            json["message"] = entry.text.substr(colon + 2);
        }
    }
    // Invalid UTF-8 is replaced instead of throwing, which also gives EscapeReordering the valid
    // text it relies on. The indent of -1 keeps the object on one line.
    std::string line = json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    EscapeReordering(line);
    return line;
}

} // namespace prankcall
