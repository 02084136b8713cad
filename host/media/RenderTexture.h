#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "host/ui/Color.h"

#include <string>

namespace host {

// A texture that a camera or video player draws into, an editor asset held
// by its scene object. Its picture is data: the key of what drew into it
// last, or empty once cleared.
class RenderTexture : public Component {
public:
    int width = 0;
    int height = 0;

    const std::string& Content() const { return _content; }
    const Color& ClearColor() const { return _clearColor; }
    void Draw(std::string content) { _content = std::move(content); }

    // The render target that clears apply to; none by default.
    static RenderTexture* Active();
    static void SetActive(RenderTexture* texture);

    // Clears the active render target to `color`; without one, nothing.
    static void ClearActive(bool clearDepth, bool clearColor, const Color& color);

private:
    std::string _content;
    Color _clearColor;
};

} // namespace host
