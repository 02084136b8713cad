#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace prankcall {

// The process-wide registry of plain services, keyed by the type a service
// was registered under (its declared type, never its own class).
class ServiceLocator {
public:
    static ServiceLocator& Instance();

    // Stores `service` under T, replacing an earlier entry; an empty pointer
    // is stored too. The service's own class is remembered for
    // CreateNewInstanceOfService.
    template<class T, class U>
    requires std::is_convertible_v<U*, T*>
    void Register(std::shared_ptr<U> service)
    {
        Entry entry;
        entry.service = std::shared_ptr<T>(std::move(service));
        if constexpr (std::is_default_constructible_v<U> && !std::is_abstract_v<U>) {
            entry.create = [] { return std::shared_ptr<void>(std::shared_ptr<T>(std::make_shared<U>())); };
        }
        _serviceCache[std::type_index(typeid(T))] = std::move(entry);
        ++_version;
    }

    // The service stored under T; raises std::invalid_argument
    // "Type 'T' has not been registered." when there is none.
    template<class T> std::shared_ptr<T> Resolve() const
    {
        return std::static_pointer_cast<T>(Find(typeid(T)).service);
    }

    // A fresh object of the registered service's own class; not registered.
    template<class T> std::shared_ptr<T> CreateNewInstanceOfService() const
    {
        const Entry& entry = Find(typeid(T));
        if (!entry.create) {
            throw std::invalid_argument("Type '" + SimpleName(typeid(T)) + "' cannot be created.");
        }
        return std::static_pointer_cast<T>(entry.create());
    }

    template<class T> bool IsRegistered() const { return _serviceCache.contains(std::type_index(typeid(T))); }

    // The type's name without namespaces or template arguments.
    static std::string SimpleName(const std::type_info& type);

    // Drops every entry (process reset between tests).
    void Clear();

    // Changes whenever an entry is stored or the registry is cleared: while
    // it reads the same, a service resolved before is still the one stored.
    std::uint64_t Version() const { return _version; }

private:
    struct Entry {
        std::shared_ptr<void> service;
        std::function<std::shared_ptr<void>()> create;
    };

    const Entry& Find(const std::type_info& type) const;

    std::unordered_map<std::type_index, Entry> _serviceCache;
    std::uint64_t _version = 0;
};

} // namespace prankcall
