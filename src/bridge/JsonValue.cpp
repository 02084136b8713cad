/*
 * Implements a hand-made tagged union, where _kind says which union member is alive and the code
 * must touch only that one. Copying sets _kind first and then lets PayloadFrom build the matching
 * member; move assignment ends the old payload before it changes _kind. The checked accessors
 * report a wrong kind through ThrowKind. Release, HasNestedContainers and MoveChildrenTo together
 * take nested values apart with a list on the heap in place of recursion.
 */
#include "src/bridge/JsonValue.h"

#include <stdexcept>

namespace prankcall {

namespace {

// Calling AsString on an integer gives "JSON value is an integer, not a string".
[[noreturn]] void ThrowKind(JsonValue::Kind wanted, JsonValue::Kind actual)
{
    throw std::logic_error(std::string("JSON value is ") + ToString(actual) + ", not " + ToString(wanted));
}

} // namespace

// _kind must be set before the body runs, because PayloadFrom switches on it. Nested values are
// copied recursively.
JsonValue::JsonValue(const JsonValue& other)
    : _kind(other._kind)
{
    PayloadFrom(other);
}

// The copy is made first: `other` may live inside this value.
JsonValue& JsonValue::operator=(const JsonValue& other)
{
    // Hands the finished copy to the move assignment; if copying throws, this value is still
    // unchanged.
    if (this != &other) {
        *this = JsonValue(other);
    }
    return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept
{
    if (this == &other) {
        return *this;
    }
    if (_kind == Kind::Array || _kind == Kind::Object) {
        // `other` may live inside this value, so it moves out before this
        // value lets go of what it holds.
        JsonValue taken(std::move(other));
        // Release ends the payload but leaves _kind as it was, so the new kind and payload must
        // follow directly.
        Release();
        _kind = taken._kind;
        PayloadFrom(std::move(taken));
        return *this;
    }
    // A string cannot contain `other`, so it can be destroyed before the move without a temporary.
    if (_kind == Kind::String) {
        _string.~basic_string();
    }
    _kind = other._kind;
    PayloadFrom(std::move(other));
    return *this;
}

// Kinds must match first, so integer 1 and double 1.0 differ. Objects compare as lists: the same
// members in another order are unequal. A double NaN does not equal itself.
bool operator==(const JsonValue& left, const JsonValue& right)
{
    if (left._kind != right._kind) {
        return false;
    }
    switch (left._kind) {
    case JsonValue::Kind::Absent:
        return true;
    case JsonValue::Kind::Bool:
        return left._bool == right._bool;
    case JsonValue::Kind::Integer:
        return left._integer == right._integer;
    case JsonValue::Kind::Double:
        return left._double == right._double;
    case JsonValue::Kind::String:
        return left._string == right._string;
    case JsonValue::Kind::Array:
        return left._array == right._array;
    case JsonValue::Kind::Object:
        return left._object == right._object;
    }
    return false;
}

bool JsonValue::AsBool() const
{
    if (_kind != Kind::Bool) {
        ThrowKind(Kind::Bool, _kind);
    }
    return _bool;
}

std::int64_t JsonValue::AsInteger() const
{
    if (_kind != Kind::Integer) {
        ThrowKind(Kind::Integer, _kind);
    }
    return _integer;
}

// Does not convert: an integer value throws here, so callers that accept both must test IsInteger
// first.
double JsonValue::AsDouble() const
{
    if (_kind != Kind::Double) {
        ThrowKind(Kind::Double, _kind);
    }
    return _double;
}

const std::string& JsonValue::AsString() const
{
    if (_kind != Kind::String) {
        ThrowKind(Kind::String, _kind);
    }
    return _string;
}

const JsonValue::Array& JsonValue::AsArray() const
{
    if (_kind != Kind::Array) {
        ThrowKind(Kind::Array, _kind);
    }
    return _array;
}

const JsonValue::Object& JsonValue::AsObject() const
{
    if (_kind != Kind::Object) {
        ThrowKind(Kind::Object, _kind);
    }
    return _object;
}

// Searches linearly; if a name occurs twice, the first member is returned. The pointer lasts only
// while the object is neither changed nor destroyed.
const JsonValue* JsonValue::Find(std::string_view name) const noexcept
{
    if (_kind != Kind::Object) {
        return nullptr;
    }
    for (const Member& member : _object) {
        if (member.first == name) {
            return &member.second;
        }
    }
    return nullptr;
}

void JsonValue::Release() noexcept
{
    switch (_kind) {
    case Kind::String:
        _string.~basic_string();
        break;
    case Kind::Array:
    case Kind::Object:
        // Flat containers skip the list and its allocation.
        if (HasNestedContainers()) {
            std::vector<JsonValue> pending;
            MoveChildrenTo(pending);
            while (!pending.empty()) {
                // Each value popped gives up its non-empty containers before it dies, so its own
                // destructor finds nothing nested. For [[[1]]], the list holds [[1]], then [1],
                // then nothing, and destruction never goes deeper than a flat array.
                JsonValue last = std::move(pending.back());
                pending.pop_back();
                last.MoveChildrenTo(pending);
            }
        }
        // _kind still names the live member, since moving the children out left the container
        // itself in place.
        if (_kind == Kind::Array) {
            _array.~Array();
        } else {
            _object.~Object();
        }
        break;
    default:
        break;
    }
}

namespace {

// Empty containers do not count, as they add no further depth. A container whose contents were
// moved out is empty too, which is what stops the teardown from visiting it again.
bool IsNonEmptyContainer(const JsonValue& value)
{
    return (value.IsArray() && !value.AsArray().empty()) || (value.IsObject() && !value.AsObject().empty());
}

} // namespace

bool JsonValue::HasNestedContainers() const noexcept
{
    if (_kind == Kind::Array) {
        for (const JsonValue& element : _array) {
            if (IsNonEmptyContainer(element)) {
                return true;
            }
        }
    } else if (_kind == Kind::Object) {
        for (const Member& member : _object) {
            if (IsNonEmptyContainer(member.second)) {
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
        if (IsNonEmptyContainer(child)) {
            // The moved child stays behind as an empty array or object, so the parent's size does
            // not change during the loop.
            out.push_back(std::move(child));
        }
    };
    if (_kind == Kind::Array) {
        for (JsonValue& element : _array) {
            take(element);
        }
    } else if (_kind == Kind::Object) {
        for (Member& member : _object) {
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
