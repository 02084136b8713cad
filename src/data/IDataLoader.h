#pragma once

namespace prankcall {

// The data services. Start loads the service's catalogue assets, if it has
// any, and its save file; Destroy saves the file (unless the file could not
// be read and the user has changed nothing since) and releases the service's
// subscriptions, as far as each service has them.
class IDataLoader {
public:
    virtual ~IDataLoader() = default;

    virtual void Start() = 0;
    virtual void Destroy() = 0;

protected:
    IDataLoader() = default;
    IDataLoader(const IDataLoader&) = default;
    IDataLoader& operator=(const IDataLoader&) = default;
};

} // namespace prankcall
