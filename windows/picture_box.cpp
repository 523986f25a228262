#include "picture_box.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>

#include "platform/surface.h"
#include "views/mouse_buttons.h"

namespace quelt {
namespace {

// The event's position in `widget`, in logical pixels. On a scaled screen Qt
// rounds the position it gives a widget inside a window to whole pixels, so
// a press on a cell's last screen pixel would land on the next cell; the
// position in the window keeps the fraction. An event not routed through the
// window (one sent to the widget itself) has no such position, and keeps its own.
QPointF PositionIn(const QWidget& widget, const QMouseEvent& event) {
    const QPointF local = event.position();
    const QPointF fromWindow = event.scenePosition() - widget.mapTo(widget.window(), QPointF(0, 0));
    if (std::abs(fromWindow.x() - local.x()) <= 0.5 && std::abs(fromWindow.y() - local.y()) <= 0.5) return fromWindow;
    return local;
}

}  // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    // The image covers the whole widget: nothing to erase before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool PictureBox::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip || !toolTip_) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString text = toolTip_(help->pos());
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), text, this);
    }
    return true;
}

void PictureBox::SetSurface(Surface* surface) {
    if (surface_) surface_->SetShowHandler(nullptr);
    surface_ = surface;
    if (surface_) surface_->SetShowHandler([this](const QRect& area) { update(area); });
    update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect area = event->rect();
    if (surface_) {
        painter.drawImage(area.topLeft(), surface_->Image(), area);
        // Beyond the image (a widget larger than its surface) shows the
        // surface's background.
        const QRegion rest = QRegion(area) - QRegion(surface_->Image().rect());
        for (const QRect& r : rest) painter.fillRect(r, surface_->Background());
    } else {
        painter.fillRect(area, palette().window());
    }
    if (overlay_) overlay_(painter);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    keys_ = event->modifiers();
    if (mouseDown_) {
        const QPointF p = PositionIn(*this, *event);
        mouseDown_(mouse_button::Code(event->button()), static_cast<float>(p.x()), static_cast<float>(p.y()));
    }
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    keys_ = event->modifiers();
    if (mouseMove_) {
        const QPointF p = PositionIn(*this, *event);
        mouseMove_(mouse_button::Codes(event->buttons()), static_cast<float>(p.x()), static_cast<float>(p.y()));
    }
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    keys_ = event->modifiers();
    if (mouseUp_) {
        const QPointF p = PositionIn(*this, *event);
        mouseUp_(mouse_button::Code(event->button()), static_cast<float>(p.x()), static_cast<float>(p.y()));
    }
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (resized_) resized_(size());
}

void PictureBox::wheelEvent(QWheelEvent* event) {
    // Without a handler the wheel goes on to the parent.
    if (!wheel_) return QWidget::wheelEvent(event);
    const QPoint angle = event->angleDelta();
    wheel_(angle.x(), angle.y(), event->modifiers() & Qt::ShiftModifier);
    event->accept();
}

}  // namespace quelt
