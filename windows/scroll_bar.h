#pragma once

#include <QScrollBar>

namespace quelt {

// A scroll bar whose Left and Right keys move a horizontal bar the way its
// arrows point. Qt 6 inverts a scroll bar's controls so that the wheel
// scrolls naturally, which also turns Right into a step back; this undoes
// that for the two keys only.
class ScrollBar : public QScrollBar {
public:
    ScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace quelt
