/*
 * Defers a resource load until somebody asks: IsDone() or Progress() runs it through Finish() once
 * enough frames have passed, and Asset() runs it at once.
 */
#include "host/resources/ResourceRequest.h"

#include "host/engine/Engine.h"
#include "host/resources/Resources.h"

#include <algorithm>

namespace host {

ResourceRequest::ResourceRequest(std::string path, std::type_index type)
    : _path(std::move(path))
    , _type(type)
    , _startFrame(Engine::FrameCount())
{
}

bool ResourceRequest::IsDone()
{
    if (!_done && Engine::FrameCount() - _startFrame >= FramesToLoad) {
        Finish();
    }
    return _done;
}

float ResourceRequest::Progress()
{
    if (IsDone()) {
        return 1.0F;
    }
    const auto elapsed = std::max<int64_t>(0, Engine::FrameCount() - _startFrame);
    return static_cast<float>(elapsed) / static_cast<float>(FramesToLoad);
}

const AnyAsset& ResourceRequest::Asset()
{
    if (!_done) {
        Finish();
    }
    if (_error) {
        std::rethrow_exception(_error);
    }
    return _asset;
}

void ResourceRequest::Finish()
{
    // Set before loading, so a failed load also counts as done and is not retried; Asset()
    // rethrows the kept exception on each call.
    _done = true;
    try {
        _asset = Resources::Load(_path, _type);
    } catch (...) {
        _error = std::current_exception();
    }
}

} // namespace host
