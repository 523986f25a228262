/*
 * Steers Qt through an environment variable, so it must run before the QApplication is
 * constructed.
 */
#include "platform_choice.h"

#include <QByteArray>
#include <QtGlobal>

namespace quelt {

void PreferX11UnderWayland() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
    const bool wayland =
        qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == QByteArray("wayland");
    // Qt lets a -platform argument override this variable.
    if (wayland && qEnvironmentVariableIsSet("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");
}

}  // namespace quelt
