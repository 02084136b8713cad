#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace prankcall {

// A value of JSON text as the reader gives it and the writer takes it: absent
// (null), bool, 64-bit integer, double, string, array or object. Strings hold
// UTF-8. An object keeps its members in the order they were first added.
class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    using Member = std::pair<std::string, JsonValue>;
    using Object = std::vector<Member>;

    enum class Kind { Absent, Bool, Integer, Double, String, Array, Object };

    JsonValue() noexcept
        : _integer(0)
    {
    }
    JsonValue(std::nullptr_t) noexcept
        : _integer(0)
    {
    }
    JsonValue(bool value) noexcept
        : _kind(Kind::Bool)
        , _bool(value)
    {
    }
    template<std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) JsonValue(T value)
        : _kind(Kind::Integer)
        , _integer(ToInteger(value))
    {
    }
    JsonValue(double value) noexcept
        : _kind(Kind::Double)
        , _double(value)
    {
    }
    JsonValue(std::string value) noexcept
        : _kind(Kind::String)
        , _string(std::move(value))
    {
    }
    JsonValue(std::string_view value)
        : _kind(Kind::String)
        , _string(value)
    {
    }
    JsonValue(const char* value)
        : _kind(Kind::String)
        , _string(value)
    {
    }
    JsonValue(Array value) noexcept
        : _kind(Kind::Array)
        , _array(std::move(value))
    {
    }
    JsonValue(Object value) noexcept
        : _kind(Kind::Object)
        , _object(std::move(value))
    {
    }

    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&& other) noexcept
        : _kind(other._kind)
    {
        PayloadFrom(std::move(other));
    }
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other) noexcept;
    // Takes nested arrays and objects apart level by level instead of
    // recursing, so a deep value costs no deep stack. Scalars cost a test.
    ~JsonValue()
    {
        if (_kind == Kind::String) {
            _string.~basic_string();
        } else if (_kind > Kind::String) {
            Release();
        }
    }

    Kind GetKind() const noexcept { return _kind; }
    bool IsAbsent() const noexcept { return GetKind() == Kind::Absent; }
    bool IsBool() const noexcept { return GetKind() == Kind::Bool; }
    bool IsInteger() const noexcept { return GetKind() == Kind::Integer; }
    bool IsDouble() const noexcept { return GetKind() == Kind::Double; }
    bool IsString() const noexcept { return GetKind() == Kind::String; }
    bool IsArray() const noexcept { return GetKind() == Kind::Array; }
    bool IsObject() const noexcept { return GetKind() == Kind::Object; }

    // Each throws std::logic_error when the value is of another kind.
    bool AsBool() const;
    std::int64_t AsInteger() const;
    double AsDouble() const;
    const std::string& AsString() const;
    const Array& AsArray() const;
    const Object& AsObject() const;

    // The member of that name of an object, or nullptr when this is no object
    // or has no such member (a member holding null is found, and is absent).
    const JsonValue* Find(std::string_view name) const noexcept;

    friend bool operator==(const JsonValue& left, const JsonValue& right);

private:
    template<std::integral T> static std::int64_t ToInteger(T value)
    {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            if (value > static_cast<T>(INT64_MAX)) {
                ThrowIntegerOutOfRange();
            }
        }
        return static_cast<std::int64_t>(value);
    }
    [[noreturn]] static void ThrowIntegerOutOfRange();
    // Builds the payload of `other`, whose kind this value already has, by
    // copy from an lvalue and by move from an rvalue; a string, array or
    // object moved from stays one, empty.
    template<class Other> void PayloadFrom(Other&& other) noexcept(!std::is_lvalue_reference_v<Other>)
    {
        switch (_kind) {
        case Kind::Absent:
            _integer = 0;
            break;
        case Kind::Bool:
            _bool = other._bool;
            break;
        case Kind::Integer:
            _integer = other._integer;
            break;
        case Kind::Double:
            _double = other._double;
            break;
        case Kind::String:
            std::construct_at(&_string, std::forward<Other>(other)._string);
            break;
        case Kind::Array:
            std::construct_at(&_array, std::forward<Other>(other)._array);
            break;
        case Kind::Object:
            std::construct_at(&_object, std::forward<Other>(other)._object);
            break;
        }
    }
    void Release() noexcept;
    bool HasNestedContainers() const noexcept;
    void MoveChildrenTo(std::vector<JsonValue>& out);

    Kind _kind = Kind::Absent;
    // The member of `_kind`: a hand-made variant, whose moves and destruction
    // of scalars are a switch the compiler sees instead of a visit.
    union {
        bool _bool;
        std::int64_t _integer;
        double _double;
        std::string _string;
        Array _array;
        Object _object;
    };
};

const char* ToString(JsonValue::Kind kind);

} // namespace prankcall
