#pragma once

namespace vokra {

// The name of the application's desktop entry, without ".desktop".
inline constexpr char DESKTOP_FILE_NAME[] = "vokra-ja";

// Tells the desktop which application the windows belong to: the icon of every window, and the
// desktop entry, by which Wayland shells match a window to its menu entry and icon. Needs the
// application object.
void present_to_desktop();

}  // namespace vokra
