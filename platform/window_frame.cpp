#include "window_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>

#if defined(QUELT_HAVE_XCB) && QT_CONFIG(xcb)
#define QUELT_WRITES_MOTIF_HINTS 1
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace quelt {

MotifHints MotifHintsFor(Qt::WindowFlags flags, bool resizable) {
    MotifHints hints;
    hints.flags = MotifHints::HasFunctions | MotifHints::HasDecorations;
    hints.functions = MotifHints::Move;
    if (flags & Qt::FramelessWindowHint) return hints;
    hints.decorations = MotifHints::Border;
    if (resizable) {
        hints.functions |= MotifHints::Resize;
        hints.decorations |= MotifHints::ResizeHandle;
    }
    if (flags & Qt::WindowTitleHint) hints.decorations |= MotifHints::Title;
    if (flags & Qt::WindowSystemMenuHint) hints.decorations |= MotifHints::Menu;
    if (flags & Qt::WindowMinimizeButtonHint) {
        hints.functions |= MotifHints::Minimize;
        hints.decorations |= MotifHints::MinimizeButton;
    }
    if (flags & Qt::WindowMaximizeButtonHint) {
        hints.functions |= MotifHints::Maximize;
        hints.decorations |= MotifHints::MaximizeButton;
    }
    if (flags & Qt::WindowCloseButtonHint) hints.functions |= MotifHints::Close;
    return hints;
}

namespace {

#if QUELT_WRITES_MOTIF_HINTS
void WriteHints(QWidget& window) {
    // The offscreen platform answers as an X11 application too, without a
    // connection of its own.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.internalWinId()) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection)) return;
    static const xcb_atom_t atom = [connection] {
        const char name[] = "_MOTIF_WM_HINTS";
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    }();
    if (atom == XCB_ATOM_NONE) return;
    const MotifHints hints = MotifHintsFor(window.windowFlags(), window.minimumSize() != window.maximumSize());
    // Five 32-bit fields; the last two (input mode, status) stay 0.
    const uint32_t property[5] = {hints.flags, hints.functions, hints.decorations, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.internalWinId()), atom,
                        atom, 32, 5, property);
    xcb_flush(connection);
}

// The native window exists, and is not yet mapped, when the show event
// comes; Qt writes its own hints when it creates the window or its flags
// change, so ours go on top each time.
class FrameKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) WriteHints(*static_cast<QWidget*>(watched));
        return false;
    }
};
#endif

}  // namespace

void KeepFrameAsFlagged(QWidget* window) {
#if QUELT_WRITES_MOTIF_HINTS
    window->installEventFilter(new FrameKeeper(window));
#else
    (void)window;
#endif
}

}  // namespace quelt
