#pragma once

namespace platform {

// Gives accessibility clients what the plain Qt widgets would hide: pictures with a click handler are
// buttons with a press action, forms covered by another are not showing, and the device screen is a
// window. Installing it again does nothing.
void InstallAccessibleFactory();

} // namespace platform
