#pragma once

namespace host {

struct Vector2 {
    float x = 0;
    float y = 0;
    bool operator==(const Vector2&) const = default;
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;
    bool operator==(const Vector3&) const = default;
};

// A scene object's rectangle, laid out in its parent's rectangle: anchors and
// pivot are fractions of the parent, the rest are in pixels.
struct RectTransform {
    Vector2 anchorMin { 0.5F, 0.5F };
    Vector2 anchorMax { 0.5F, 0.5F };
    Vector2 pivot { 0.5F, 0.5F };
    Vector2 anchoredPosition {};
    Vector2 sizeDelta { 100.0F, 100.0F };
    Vector3 localPosition {};
    // Rotation about the x, y and z axes, in degrees.
    Vector3 localEulerAngles {};
    Vector3 localScale { 1.0F, 1.0F, 1.0F };
};

} // namespace host
