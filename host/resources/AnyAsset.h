#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace host {

// Raised when an asset is taken as a type it does not have.
class InvalidCastException : public std::runtime_error {
public:
    explicit InvalidCastException(const std::string& detail)
        : std::runtime_error("Specified cast is not valid: " + detail)
    {
    }
};

// A readable name of a C++ type, for error messages.
std::string TypeName(std::type_index type);

// A loaded asset of any type, shared and read-only, or the empty value.
class AnyAsset {
public:
    AnyAsset() = default;

    template<class T> static AnyAsset From(std::shared_ptr<const T> value)
    {
        AnyAsset asset;
        if (value) {
            asset._type = typeid(T);
            asset._value = std::move(value);
        }
        return asset;
    }

    bool IsEmpty() const { return _value == nullptr; }
    explicit operator bool() const { return !IsEmpty(); }
    // typeid(void) for the empty value.
    std::type_index Type() const { return _type; }

    template<class T> bool Is() const { return !IsEmpty() && _type == std::type_index(typeid(T)); }

    // The asset as T: null for the empty value, InvalidCastException for an
    // asset of another type. `what` names the asset in the error.
    template<class T> std::shared_ptr<const T> As(std::string_view what) const
    {
        if (IsEmpty()) {
            return nullptr;
        }
        if (!Is<T>()) {
            throw InvalidCastException(
                "'" + std::string(what) + "' is a " + TypeName(_type) + ", not a " + TypeName(typeid(T)));
        }
        return std::static_pointer_cast<const T>(_value);
    }

private:
    std::type_index _type = typeid(void);
    std::shared_ptr<const void> _value;
};

} // namespace host
