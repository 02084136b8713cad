#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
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

    JsonValue() noexcept = default;
    JsonValue(std::nullptr_t) noexcept { }
    JsonValue(bool value) noexcept
        : _value(value)
    {
    }
    template<std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) JsonValue(T value)
        : _value(ToInteger(value))
    {
    }
    JsonValue(double value) noexcept
        : _value(value)
    {
    }
    JsonValue(std::string value) noexcept
        : _value(std::move(value))
    {
    }
    JsonValue(std::string_view value)
        : _value(std::string(value))
    {
    }
    JsonValue(const char* value)
        : _value(std::string(value))
    {
    }
    JsonValue(Array value) noexcept
        : _value(std::move(value))
    {
    }
    JsonValue(Object value) noexcept
        : _value(std::move(value))
    {
    }

    JsonValue(const JsonValue&) = default;
    JsonValue(JsonValue&&) noexcept = default;
    JsonValue& operator=(const JsonValue&) = default;
    JsonValue& operator=(JsonValue&&) noexcept = default;
    // Takes nested arrays and objects apart level by level instead of
    // recursing, so a deep value costs no deep stack.
    ~JsonValue();

    Kind GetKind() const noexcept { return static_cast<Kind>(_value.index()); }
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

    friend bool operator==(const JsonValue&, const JsonValue&) = default;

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
    bool HasNestedContainers() const noexcept;
    void MoveChildrenTo(std::vector<JsonValue>& out);

    // Alternatives in the order of Kind.
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> _value;
};

const char* ToString(JsonValue::Kind kind);

} // namespace prankcall
