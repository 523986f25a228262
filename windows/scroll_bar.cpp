/*
 * Turns an arrow key, pressed alone, into one single-step slider action in that key's direction,
 * and leaves all other presses to QScrollBar.
 */
#include "scroll_bar.h"

#include <QKeyEvent>

namespace quelt {

void ScrollBar::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    int step = key == Qt::Key_Left || key == Qt::Key_Up ? -1 : key == Qt::Key_Right || key == Qt::Key_Down ? 1 : 0;
    // A right-to-left horizontal bar has its back arrow on the right.
    const bool sideways = key == Qt::Key_Left || key == Qt::Key_Right;
    if (sideways && orientation() == Qt::Horizontal && isRightToLeft()) step = -step;
    // The keypad flag alone does not disqualify an arrow; Ctrl or Shift does.
    if (step != 0 && !(event->modifiers() & ~Qt::KeypadModifier)) {
        triggerAction(step > 0 ? SliderSingleStepAdd : SliderSingleStepSub);
        event->accept();
        return;
    }
    QScrollBar::keyPressEvent(event);
}

}  // namespace quelt
