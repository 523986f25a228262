#pragma once

#include <QWidget>

#include <functional>

namespace quelt {

class Surface;

// A widget that shows a Surface's persistent image at one image pixel per
// logical pixel (scaled without smoothing on high-DPI screens, so tiles stay
// crisp), with an optional overlay painted above it, and reports mouse events
// with the editor's button codes (views/mouse_buttons.h): 1 left, 2 right,
// 4 middle; in moves the set of buttons held.
class PictureBox : public QWidget {
public:
    using MouseHandler = std::function<void(int button, float x, float y)>;
    using OverlayPainter = std::function<void(QPainter&)>;
    // The wheel's angle in eighths of a degree (120 to a notch) across and
    // down, and whether Shift was held.
    using WheelHandler = std::function<void(int angleX, int angleY, bool shift)>;

    explicit PictureBox(QWidget* parent = nullptr);

    // Shows `surface` (or nothing); the surface's Show() repaints this widget.
    void SetSurface(Surface* surface);

    void SetOverlay(OverlayPainter painter) { overlay_ = std::move(painter); }
    void OnMouseDown(MouseHandler handler) { mouseDown_ = std::move(handler); }
    void OnMouseMove(MouseHandler handler) { mouseMove_ = std::move(handler); }
    void OnMouseUp(MouseHandler handler) { mouseUp_ = std::move(handler); }
    void OnWheel(WheelHandler handler) { wheel_ = std::move(handler); }
    void OnResize(std::function<void(QSize)> handler) { resized_ = std::move(handler); }
    // The tooltip for the pointer resting at a position: no tooltip when
    // the handler gives no text.
    void OnToolTip(std::function<QString(QPoint)> handler) { toolTip_ = std::move(handler); }

    // The modifier keys held at the last mouse event.
    Qt::KeyboardModifiers Keys() const { return keys_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    Surface* surface_ = nullptr;
    Qt::KeyboardModifiers keys_;
    OverlayPainter overlay_;
    MouseHandler mouseDown_;
    MouseHandler mouseMove_;
    MouseHandler mouseUp_;
    WheelHandler wheel_;
    std::function<void(QSize)> resized_;
    std::function<QString(QPoint)> toolTip_;
};

}  // namespace quelt
