#pragma once

#include <QScrollBar>

namespace quelt {

// A scroll bar whose arrow keys step the same way on both orientations:
// Left and Up go back one step, Right and Down forward. Qt 6 inverts a
// scroll bar's controls so that the wheel scrolls naturally, which turns
// Right into a step back on a horizontal bar and Left and Right round on a
// vertical one; this undoes that for the four keys only.
class ScrollBar : public QScrollBar {
public:
    ScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace quelt
