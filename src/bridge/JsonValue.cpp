#include "src/bridge/JsonValue.h"

#include <stdexcept>

namespace prankcall {

namespace {

template<typename T, typename Variant>
const T& Get(const Variant& value, JsonValue::Kind wanted, JsonValue::Kind actual)
{
    if (const T* held = std::get_if<T>(&value)) {
        return *held;
    }
    throw std::logic_error(std::string("JSON value is ") + ToString(actual) + ", not " + ToString(wanted));
}

} // namespace

bool JsonValue::AsBool() const
{
    return Get<bool>(_value, Kind::Bool, GetKind());
}

std::int64_t JsonValue::AsInteger() const
{
    return Get<std::int64_t>(_value, Kind::Integer, GetKind());
}

double JsonValue::AsDouble() const
{
    return Get<double>(_value, Kind::Double, GetKind());
}

const std::string& JsonValue::AsString() const
{
    return Get<std::string>(_value, Kind::String, GetKind());
}

const JsonValue::Array& JsonValue::AsArray() const
{
    return Get<Array>(_value, Kind::Array, GetKind());
}

const JsonValue::Object& JsonValue::AsObject() const
{
    return Get<Object>(_value, Kind::Object, GetKind());
}

const JsonValue* JsonValue::Find(std::string_view name) const noexcept
{
    const Object* members = std::get_if<Object>(&_value);
    if (members == nullptr) {
        return nullptr;
    }
    for (const Member& member : *members) {
        if (member.first == name) {
            return &member.second;
        }
    }
    return nullptr;
}

JsonValue::~JsonValue()
{
    if (!HasNestedContainers()) {
        return;
    }
    std::vector<JsonValue> pending;
    MoveChildrenTo(pending);
    while (!pending.empty()) {
        JsonValue last = std::move(pending.back());
        pending.pop_back();
        last.MoveChildrenTo(pending);
    }
}

bool JsonValue::HasNestedContainers() const noexcept
{
    const auto nonEmptyContainer = [](const JsonValue& child) {
        if (const Array* elements = std::get_if<Array>(&child._value)) {
            return !elements->empty();
        }
        if (const Object* members = std::get_if<Object>(&child._value)) {
            return !members->empty();
        }
        return false;
    };
    if (const Array* elements = std::get_if<Array>(&_value)) {
        for (const JsonValue& element : *elements) {
            if (nonEmptyContainer(element)) {
                return true;
            }
        }
    } else if (const Object* members = std::get_if<Object>(&_value)) {
        for (const Member& member : *members) {
            if (nonEmptyContainer(member.second)) {
                return true;
            }
        }
    }
    return false;
}

void JsonValue::MoveChildrenTo(std::vector<JsonValue>& out)
{
    // Only the children that hold more move out; the rest go with this value
    // without being visited again.
    const auto take = [&out](JsonValue& child) {
        const Array* elements = std::get_if<Array>(&child._value);
        const Object* members = std::get_if<Object>(&child._value);
        if ((elements != nullptr && !elements->empty()) || (members != nullptr && !members->empty())) {
            out.push_back(std::move(child));
        }
    };
    if (Array* elements = std::get_if<Array>(&_value)) {
        for (JsonValue& element : *elements) {
            take(element);
        }
    } else if (Object* members = std::get_if<Object>(&_value)) {
        for (Member& member : *members) {
            take(member.second);
        }
    }
}

void JsonValue::ThrowIntegerOutOfRange()
{
    throw std::out_of_range("integer does not fit a JSON value's 64-bit signed integer");
}

const char* ToString(JsonValue::Kind kind)
{
    switch (kind) {
    case JsonValue::Kind::Absent:
        return "absent";
    case JsonValue::Kind::Bool:
        return "a bool";
    case JsonValue::Kind::Integer:
        return "an integer";
    case JsonValue::Kind::Double:
        return "a double";
    case JsonValue::Kind::String:
        return "a string";
    case JsonValue::Kind::Array:
        return "an array";
    case JsonValue::Kind::Object:
        return "an object";
    }
    return "unknown";
}

} // namespace prankcall
