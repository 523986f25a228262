#include "picture_box.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include "platform/surface.h"
#include "views/mouse_buttons.h"

namespace quelt {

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
        const QPointF p = event->position();
        mouseDown_(mouse_button::Code(event->button()), static_cast<float>(p.x()), static_cast<float>(p.y()));
    }
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    keys_ = event->modifiers();
    if (mouseMove_) {
        const QPointF p = event->position();
        mouseMove_(mouse_button::Codes(event->buttons()), static_cast<float>(p.x()), static_cast<float>(p.y()));
    }
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    keys_ = event->modifiers();
    if (mouseUp_) {
        const QPointF p = event->position();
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
