#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace prankcall {

// Writes a bridge operation on the host trace as "Name(arg, arg)". Texts
// stand as they are, numbers in decimal, flags as true or false; an access
// token never stands, only its length ("length: 12"). The TracingBridge
// around every bridge the app uses calls it, so a run reads alike on the
// phone's bridge and on the desktop stub.
class BridgeTrace {
public:
    BridgeTrace() = delete;

    static constexpr std::string_view KIND = "bridge";

    template<class... Args> static void Call(std::string_view operation, const Args&... args)
    {
        Record(Format(operation, args...));
    }

    // The text Call records, for test doubles that keep their own list of
    // calls in the trace's words.
    template<class... Args> static std::string Format(std::string_view operation, const Args&... args)
    {
        return Join(operation, { Text(args)... });
    }

private:
    // The arguments' texts may be temporaries of the caller's full expression.
    static std::string Join(std::string_view operation, std::initializer_list<std::string_view> arguments);
    static void Record(std::string text);

    static std::string_view Text(std::string_view text) { return text; }
    // A literal would otherwise convert to bool before string_view.
    static std::string_view Text(const char* text) { return text; }
    static std::string_view Text(bool flag) { return flag ? "true" : "false"; }
    template<std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) static std::string Text(T number)
    {
        return std::to_string(number);
    }
};

} // namespace prankcall
