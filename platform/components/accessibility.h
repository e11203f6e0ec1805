#pragma once

namespace platform {

// Gives accessibility clients what the plain Qt widgets would hide: pictures with a click handler are
// buttons with a press action, forms covered by another are not showing, the device screen is a window,
// and a control that makes its widget on demand makes it when a client looks inside it. Installing it again
// puts it ahead of every factory installed since.
void InstallAccessibleFactory();

} // namespace platform
