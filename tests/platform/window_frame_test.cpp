/*
 * Checks how Qt window flags and the resizable switch become the function and decoration bits of
 * MotifHints. A table gives the input and the expected bits for three kinds of window, and one
 * loop compares them.
 */
#include "platform/window_frame.h"

#include <gtest/gtest.h>

namespace quelt {
namespace {

struct FrameCase {
    const char* window;
    Qt::WindowFlags flags;
    bool resizable;
    uint32_t functions, decorations;
};

using H = MotifHints;

// Both flag fields are always set, so no window manager falls back to its
// default buttons for the part that was left out.
TEST(MotifHintsFor, AskForExactlyTheFrameTheFlagsDescribe) {
    // Close adds a function bit but no decoration bit, while minimize adds both. Frameless
    // overrides the rest: although the last row asks for a maximize button and is resizable, only
    // Move remains.
    const FrameCase cases[] = {
        {"tool window: a title, no control box, no buttons, fixed border",
         Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint, false, H::Move, H::Border | H::Title},
        {"main window: sizable, control box and minimize box, no maximize box",
         Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint,
         true, H::Move | H::Resize | H::Minimize | H::Close,
         H::Border | H::ResizeHandle | H::Title | H::Menu | H::MinimizeButton},
        {"frameless", Qt::Window | Qt::FramelessWindowHint | Qt::WindowMaximizeButtonHint, true, H::Move, 0},
    };
    for (const FrameCase& c : cases) {
        const MotifHints hints = MotifHintsFor(c.flags, c.resizable);
        EXPECT_EQ(hints.flags, H::HasFunctions | H::HasDecorations) << c.window;
        EXPECT_EQ(hints.functions, c.functions) << c.window;
        EXPECT_EQ(hints.decorations, c.decorations) << c.window;
    }
}

}  // namespace
}  // namespace quelt
