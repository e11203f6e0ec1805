#pragma once

class QWidget;

namespace platform {

// Gives accessibility clients what the plain Qt widgets would hide: pictures with a click handler are
// buttons with a press action, forms covered by another are not showing, the device screen is a window,
// and a control that makes its widget on demand makes it when a client looks inside it. Installing it again
// puts it ahead of every factory installed since.
void InstallAccessibleFactory();

// Hands `widget` (or its list entry `entry`) to accessibility clients anew, as an element that takes the
// focus, when it holds the focus: called after its name or description changed. A screen reader speaks
// such a change only this way: Orca drops renamed list entries, and cannot speak Qt's change events,
// which carry the element where the new text belongs.
void AnnounceFocusedChange(QWidget* widget, int entry = -1);

} // namespace platform
