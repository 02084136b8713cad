#pragma once

#include "host/resources/AnyAsset.h"
#include "host/resources/AsyncOperation.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <typeindex>

namespace host {

// One asynchronous load of a resource path as an asset type, made by
// Resources::LoadAsync. Left alone it reports progress 0.5 one frame after it
// started and is done after two; taking the asset finishes it on the spot.
class ResourceRequest : public AsyncOperation {
public:
    ResourceRequest(std::string path, std::type_index type);

    const std::string& Path() const { return _path; }
    std::type_index AssetType() const { return _type; }

    bool IsDone() override;
    float Progress() override;

    // The loaded asset, finishing the load first when it still runs; the
    // empty value when nothing is stored under the path. Rethrows the load's
    // failure (InvalidCastException for an asset of another type).
    const AnyAsset& Asset();

    template<class T> std::shared_ptr<const T> AssetAs() { return Asset().As<T>(_path); }

    static constexpr int FramesToLoad = 2;

private:
    void Finish();

    std::string _path;
    std::type_index _type;
    int64_t _startFrame;
    bool _done = false;
    AnyAsset _asset;
    std::exception_ptr _error;
};

} // namespace host
