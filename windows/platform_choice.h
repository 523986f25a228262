#pragma once

namespace quelt {

// The tool window docks by placing itself beside the main window, and a
// Wayland client cannot place its windows. Under a Wayland session that also
// offers X11 (XWayland), the editor therefore runs on Qt's X11 platform
// plugin, unless the user chose a platform (QT_QPA_PLATFORM or -platform).
void PreferX11UnderWayland();

}  // namespace quelt
