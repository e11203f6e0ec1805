#pragma once

// The handheld's screen as the forms see it, in logical pixels.
namespace platform::device {

inline constexpr int kScreenWidth = 240;
inline constexpr int kScreenHeight = 320;
inline constexpr int kTopBarHeight = 26;

inline constexpr int kWorkAreaLeft = 0;
inline constexpr int kWorkAreaTop = kTopBarHeight;
inline constexpr int kWorkAreaRight = kScreenWidth;
inline constexpr int kWorkAreaBottom = kScreenHeight;

inline constexpr int kBorderWidth = 1;
inline constexpr int kMenuBarHeight = 26;

} // namespace platform::device
