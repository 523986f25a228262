#pragma once

#include <Qt>

#include <cstdint>

class QWidget;

namespace quelt {

// The Motif window-manager hints (the _MOTIF_WM_HINTS property on X11):
// which functions the window manager offers for a window and what its frame
// shows. Values as window managers read them.
struct MotifHints {
    enum : uint32_t { HasFunctions = 1, HasDecorations = 2 };
    enum : uint32_t { Resize = 2, Move = 4, Minimize = 8, Maximize = 16, Close = 32 };
    enum : uint32_t { Border = 2, ResizeHandle = 4, Title = 8, Menu = 16, MinimizeButton = 32, MaximizeButton = 64 };
    uint32_t flags = 0;
    uint32_t functions = 0;
    uint32_t decorations = 0;
};

// The hints that say exactly what `flags` ask for: a title bar when they ask
// for a title, each button only when they ask for it (the window menu stands
// for the control box) and a resize handle only on a `resizable` window.
MotifHints MotifHintsFor(Qt::WindowFlags flags, bool resizable);

// Qt writes these hints from a window's flags, but for a title bar without
// any button it leaves the decorations out, and window managers then draw
// their own default buttons. On X11 this writes the hints in full for
// `window`, from its flags, whenever it is about to be shown; elsewhere the
// flags alone speak.
void KeepFrameAsFlagged(QWidget* window);

}  // namespace quelt
