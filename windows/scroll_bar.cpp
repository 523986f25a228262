#include "scroll_bar.h"

#include <QKeyEvent>

namespace quelt {

void ScrollBar::keyPressEvent(QKeyEvent* event) {
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Up: step = -1; break;
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Down: step = 1; break;
    default: break;
    }
    // A right-to-left horizontal bar has its back arrow on the right.
    const bool sideways = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
    if (sideways && orientation() == Qt::Horizontal && isRightToLeft()) step = -step;
    if (step != 0 && !(event->modifiers() & ~Qt::KeypadModifier)) {
        triggerAction(step > 0 ? SliderSingleStepAdd : SliderSingleStepSub);
        event->accept();
        return;
    }
    QScrollBar::keyPressEvent(event);
}

}  // namespace quelt
