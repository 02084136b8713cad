/*
 * Copies the sprite's width and height into the owning object's `sizeDelta`, converted to float.
 */
#include "host/ui/Image.h"

#include "host/engine/GameObject.h"

namespace host {

void Image::SetNativeSize()
{
    if (!_sprite) {
        return;
    }
    GetGameObject().Rect().sizeDelta
        = Vector2 { static_cast<float>(_sprite->width), static_cast<float>(_sprite->height) };
}

} // namespace host
