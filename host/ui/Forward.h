/*
 * Declares the UI types by name, so headers can mention them without including their definitions.
 */
#pragma once

namespace host {

class BackKey;
class BackKeyReceiver;
class Button;
class CanvasGroup;
class Dropdown;
class Image;
class PopupCatalogue;
class ProgressBar;
class ProgressText;
class RawImage;
class Selectable;
class Slider;
class Text;
class Toggle;
class ToggleGroup;
class UIPopup;
class UITag;
class UIView;
struct BackSignal;
struct Color;
// A scoped enum without a stated base uses int, so this matches the full definition.
enum class BackKeyDelivery;
enum class TextAlignment;
enum class VisibilityState;
template<class... Args> class UIEvent;

} // namespace host
