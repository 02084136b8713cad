/*
 * Implements the process-wide registry's lookup, its reset and the short type names used in its
 * error texts.
 */
#include "src/core/ServiceLocator.h"

#include "host/engine/ProcessState.h"

#include <cxxabi.h>
#include <stdexcept>

namespace prankcall {

namespace {

const host::ResetRegistration reset { [] { ServiceLocator::Instance().Clear(); } };

} // namespace

ServiceLocator& ServiceLocator::Instance()
{
    static ServiceLocator instance;
    return instance;
}

std::string ServiceLocator::SimpleName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Template arguments go first, as they may hold scopes of their own: "a::Box<b::Item>" becomes
    // "a::Box", then "Box"; the other order would leave "Item>".
    if (const auto args = name.find('<'); args != std::string::npos) {
        name.erase(args);
    }
    if (const auto scope = name.rfind("::"); scope != std::string::npos) {
        name.erase(0, scope + 2);
    }
    return name;
}

void ServiceLocator::Clear()
{
    // Services may look others up while they are destroyed: empty the map first.
    auto services = std::move(_serviceCache);
    // A moved-from map has no guaranteed content, so it is emptied explicitly.
    _serviceCache.clear();
    // Raised before the services die, so their destructors already see the new version.
    ++_version;
    services.clear();
}

const ServiceLocator::Entry& ServiceLocator::Find(const std::type_info& type) const
{
    auto found = _serviceCache.find(std::type_index(type));
    if (found == _serviceCache.end()) {
        throw std::invalid_argument("Type '" + SimpleName(type) + "' has not been registered.");
    }
    return found->second;
}

} // namespace prankcall
