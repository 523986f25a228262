#pragma once

#include <Qt>

namespace quelt {

// The editor's mouse button codes. In a press or a release the code names
// the button that changed; in a move it is the set of buttons held, so the
// left code there means the left button alone.
namespace mouse_button {

constexpr int None = 0;
constexpr int Left = 1;
constexpr int Right = 2;
constexpr int Middle = 4;

// The code of the toolkit's `button`; None for the other buttons.
inline int Code(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return Left;
        case Qt::RightButton: return Right;
        case Qt::MiddleButton: return Middle;
        default: return None;
    }
}

// The codes of the toolkit's `buttons` held together.
inline int Codes(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? Left : None) | (buttons & Qt::RightButton ? Right : None) |
           (buttons & Qt::MiddleButton ? Middle : None);
}

}  // namespace mouse_button
}  // namespace quelt
