/*
 * Keeps one process-wide render target behind a function-local static and clears whichever texture
 * is set there; a process-state reset unsets it.
 */
#include "host/media/RenderTexture.h"

#include "host/engine/ProcessState.h"

namespace host {

namespace {

Ref<RenderTexture>& ActiveTarget()
{
    static Ref<RenderTexture> active;
    return active;
}

const ResetRegistration reset { [] { ActiveTarget().Reset(); } };

} // namespace

RenderTexture* RenderTexture::Active()
{
    return ActiveTarget().Get();
}

void RenderTexture::SetActive(RenderTexture* texture)
{
    ActiveTarget() = Ref<RenderTexture>(texture);
}

void RenderTexture::ClearActive(bool /*clearDepth*/, bool clearColor, const Color& color)
{
    RenderTexture* target = Active();
    // Only the colour flag counts: a depth-only clear leaves content and clear colour as they
    // were.
    if (target == nullptr || !clearColor) {
        return;
    }
    target->_content.clear();
    target->_clearColor = color;
}

} // namespace host
