#pragma once

#include "host/assets/Media.h"
#include "host/engine/Component.h"
#include "host/ui/Color.h"

#include <optional>
#include <string>

namespace host {

// A picture from the asset catalogue on a UI object. Disabled (the
// component's enabled flag) it draws nothing and takes no touches.
class Image : public Component {
public:
    Color color;
    bool raycastTarget = true;

    const std::optional<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::optional<Sprite> sprite) { _sprite = std::move(sprite); }

    // Sizes the rectangle to the picture's own size; without a picture
    // nothing changes.
    void SetNativeSize();

private:
    std::optional<Sprite> _sprite;
};

// A texture drawn as it is (a camera picture, a render texture), named by key.
class RawImage : public Component {
public:
    Color color;
    bool raycastTarget = true;
    std::string texture; // empty: nothing is drawn
};

} // namespace host
