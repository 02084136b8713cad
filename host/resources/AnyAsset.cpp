/*
 * Turns a compiler's internal type name into readable C++ with the ABI's demangler, keeping the
 * raw name if that fails.
 */
#include "host/resources/AnyAsset.h"

#include <cstdlib>
#include <cxxabi.h>

namespace host {

std::string TypeName(std::type_index type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !demangled) {
        return type.name();
    }
    return demangled.get();
}

} // namespace host
