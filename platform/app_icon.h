#pragma once

#include <QIcon>

#include <string_view>

namespace platform {

// The application's icon from an icon file that stays in memory as long as the icon (a resource built
// into the executable). Nothing is decoded until a size is asked for, and the window system is offered
// the sizes the file stores as plain bitmaps: those are copied, not decompressed, when a window is
// created. A compressed image (the 256-pixel one) is decoded only when a size that needs it is asked
// for. A file that is not a well-formed icon, or whose directory and images disagree on a size, gives a
// null icon.
QIcon IconFromIco(std::string_view file);

} // namespace platform
