#pragma once

// The handheld's screen as the forms see it, in logical pixels.
namespace platform::device {

inline constexpr int ScreenWidth = 240;
inline constexpr int ScreenHeight = 320;
inline constexpr int TopBarHeight = 26;

inline constexpr int WorkAreaLeft = 0;
inline constexpr int WorkAreaTop = TopBarHeight;
inline constexpr int WorkAreaRight = ScreenWidth;
inline constexpr int WorkAreaBottom = ScreenHeight;

inline constexpr int BorderWidth = 1;
inline constexpr int MenuBarHeight = 26;

} // namespace platform::device
