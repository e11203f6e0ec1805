#pragma once

// The handheld's screen as the forms see it, in logical pixels.
namespace platform::device {

inline constexpr int ScreenWidth = 240;
// The designed height. A taller screen is chosen once, before any form is made (SetScreenHeight).
inline constexpr int DesignedScreenHeight = 320;
inline constexpr int TopBarHeight = 26;

inline constexpr int WorkAreaLeft = 0;
inline constexpr int WorkAreaTop = TopBarHeight;
inline constexpr int WorkAreaRight = ScreenWidth;

inline constexpr int BorderWidth = 1;
inline constexpr int MenuBarHeight = 26;

int ScreenHeight();
void SetScreenHeight(int height);
inline int WorkAreaBottom() {
    return ScreenHeight();
}

} // namespace platform::device
