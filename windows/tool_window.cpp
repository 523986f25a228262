#include "tool_window.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyleHints>

#include <algorithm>

#include "core/geometry.h"
#include "core/grid_math.h"
#include "platform/rect_copy.h"
#include "platform/window_frame.h"
#include "views/map_view.h"
#include "views/tile_palette.h"
#include "windows/picture_box.h"
#include "windows/scroll_bar.h"

namespace quelt {
namespace {

const QColor LightGrey(192, 192, 192);
constexpr double MinimumToolNamePoints = 6;
const QColor Yellow(255, 255, 0);

QGroupBox* Frame(QWidget* parent, const char* name, const char* caption, QRect geometry) {
    auto* frame = new QGroupBox(QString::fromUtf8(caption), parent);
    frame->setObjectName(name);
    frame->setGeometry(geometry);
    return frame;
}

QLabel* Label(QWidget* parent, const char* name, QRect geometry, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

}  // namespace

ToolWindow::ToolWindow(Map& map, EditorState& state, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      map_(map),
      state_(state),
      mainWindow_(mainWindow),
      storage_(1, 1, Qt::black),
      palette_(tile_palette::Columns * TileSize, tile_palette::Rows * TileSize, LightGrey),
      selected_(TileSize, TileSize, LightGrey),
      miniMap_(minimap::Width, minimap::Height, Qt::black),
      getInfo_([this] { GetInfo_Timer(); }) {
    KeepFrameAsFlagged(this);  // a title bar and no button, also where Qt's hints leave that open
    setObjectName("Tools");
    setWindowTitle(Caption);
    setFixedSize(Width, Height);
    BuildControls();
}

ToolWindow::~ToolWindow() {
    for (Surface* surface : {&palette_, &selected_, &miniMap_}) surface->SetShowHandler(nullptr);
}

void ToolWindow::BuildControls() {
    QGroupBox* frame1 = Frame(this, "Frame1", "Choose Tile", {0, 0, 145, 129});
    hScroll_ = new ScrollBar(Qt::Horizontal, frame1);
    hScroll_->setObjectName("HScroll1");
    hScroll_->setGeometry(0, 112, 145, 17);
    hScroll_->setRange(0, 2);
    hScroll_->setSingleStep(1);
    hScroll_->setPageStep(1);
    connect(hScroll_, &QScrollBar::valueChanged, this, [this](int value) { HScroll1_Change(value); });

    // The palette lies on the window, over its frame.
    picDisplay_ = new PictureBox(this);
    picDisplay_->setObjectName("picDisplay");
    picDisplay_->setGeometry(8, 16, palette_.Width(), palette_.Height());
    picDisplay_->SetSurface(&palette_);
    picDisplay_->OnMouseDown([this](int b, float x, float y) { picDisplay_MouseDown(b, x, y); });
    picDisplay_->OnMouseMove([this](int b, float x, float y) { picDisplay_MouseMove(b, x, y); });
    picDisplay_->OnMouseUp([this](int b, float x, float y) { picDisplay_MouseUp(b, x, y); });
    picDisplay_->SetOverlay([this](QPainter& painter) {
        const QRect r = paletteDrag_.Outline(PalettePosition());
        if (r.isEmpty()) return;
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    });
    // The desktop's drag distance tells a click that slipped from a drag.
    QStyleHints* hints = QGuiApplication::styleHints();
    paletteDrag_.SetDragDistance(hints->startDragDistance());
    connect(hints, &QStyleHints::startDragDistanceChanged, this,
            [this](int pixels) { paletteDrag_.SetDragDistance(pixels); });
    picDisplay_->OnWheel([this](int angleX, int angleY, bool shift) { picDisplay_Wheel(angleX, angleY, shift); });

    QGroupBox* frame2 = Frame(this, "Frame2", "Selected Tile", {32, 130, 81, 57});
    picSelected_ = new PictureBox(frame2);
    picSelected_->setObjectName("picSelected");
    picSelected_->setGeometry(24, 16, TileSize, TileSize);
    picSelected_->SetSurface(&selected_);

    QGroupBox* frame10 = Frame(this, "Frame10", "Selected Tool", {8, 192, 137, 41});
    labelSelectedTool_ = Label(frame10, "LabelSelectedTool", {8, 16, 121, 17}, Qt::AlignHCenter);
    toolNameFont_ = labelSelectedTool_->font();

    // "Cordinates" is the frame's own spelling, kept on purpose.
    QGroupBox* frame3 = Frame(this, "Frame3", "Tile Cordinates", {8, 240, 129, 65});
    QGroupBox* frame4 = Frame(frame3, "Frame4", "Tile X", {8, 16, 49, 41});
    label1_ = Label(frame4, "Label1", {8, 16, 33, 17}, Qt::AlignLeft);
    QGroupBox* frame5 = Frame(this, "Frame5", "Tile Y", {80, 256, 49, 41});
    label2_ = Label(frame5, "Label2", {8, 16, 33, 17}, Qt::AlignLeft);

    QGroupBox* frame6 = Frame(this, "Frame6", "MiniMap", {10, 312, 126, 89});
    miniMapBox_ = new PictureBox(frame6);
    miniMapBox_->setObjectName("MiniMap");
    miniMapBox_->setGeometry(16, 16, minimap::Width, minimap::Height);
    miniMapBox_->SetSurface(&miniMap_);
    miniMapBox_->SetOverlay([this](QPainter& painter) {
        painter.setPen(QPen(Yellow, 1));
        painter.setBrush(Qt::NoBrush);
        const QRect r = Shape1Bounds();
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    });
    miniMapBox_->OnMouseDown([this](int b, float x, float y) { MiniMap_MouseDown(b, x, y); });
    miniMapBox_->OnMouseMove([this](int b, float x, float y) { MiniMap_MouseMove(b, x, y); });
}

void ToolWindow::Load(const QImage& tileset) {
    storage_.Take(tileset);
    CopyRect(selected_, 0, 0, TileSize, TileSize, storage_, 0, 0);
    selected_.Show();
    hScroll_->setValue(0);
    hScroll_->setMaximum(tile_palette::ScrollMaximum(storage_.Width()));
    paletteRow_ = 0;
    paletteRowMaximum_ = tile_palette::RowMaximum(storage_.Height());
    tile_palette::DrawPalette(palette_, storage_, hScroll_->value(), paletteRow_);
}

void ToolWindow::picDisplay_MouseDown(int button, float x, float y) {
    if (tile_palette::Pick(button, x, y, hScroll_->value(), palette_, selected_, state_, paletteRow_)) {
        boxTerrain_.reset();
        if (palettePicked_) palettePicked_(x, y);
        ShowTerrainTile(Terrain());
    }
    paletteDrag_.Press(button, x, y, PalettePosition());
}

void ToolWindow::picDisplay_MouseMove(int buttons, float x, float y) {
    if (!paletteDrag_.InProgress()) return;
    if (!(buttons & tile_palette::LeftButton)) {
        // The release went elsewhere (a pop-up took the mouse).
        paletteDrag_.Cancel();
    } else {
        paletteDrag_.Move(x, y, PalettePosition());
    }
    UpdatePaletteOutline();
}

void ToolWindow::picDisplay_MouseUp(int button, float x, float y) {
    std::optional<Stamp> stamp =
        paletteDrag_.Release(button, x, y, PalettePosition(), storage_.Width(), storage_.Height());
    UpdatePaletteOutline();
    if (stamp && paletteStamp_) paletteStamp_(std::move(*stamp));
}

tile_palette::Position ToolWindow::PalettePosition() const { return {hScroll_->value(), paletteRow_}; }

void ToolWindow::UpdatePaletteOutline() {
    const QRect outline = paletteDrag_.Outline(PalettePosition());
    if (outline == paletteOutline_) return;
    picDisplay_->update(paletteOutline_.united(outline));
    paletteOutline_ = outline;
}

void ToolWindow::ShowTerrainTile(const std::optional<ShownTerrain>& shown) {
    const std::optional<MapCell> wanted = shown ? shown->tile : std::nullopt;
    if (wanted == boxTerrain_) return;
    const MapCell tile = wanted ? *wanted : MapCell{state_.SelTileX, state_.SelTileY, CellUsed};
    CopyRect(selected_, 0, 0, TileSize, TileSize, storage_, tile.TileX, tile.TileY);
    selected_.Show();
    boxTerrain_ = wanted;
}

void ToolWindow::picDisplay_Wheel(int angleX, int angleY, bool shift) {
    const tile_palette::WheelSteps steps = tile_palette::WheelTurn(angleX, angleY, shift, wheelPending_);
    const tile_palette::Position here{hScroll_->value(), paletteRow_};
    ShowPaletteAt(tile_palette::Scrolled(here, steps.columns, steps.rows, {hScroll_->maximum(), paletteRowMaximum_}));
}

// Columns move through the scroll bar, whose change handler redraws; a
// change of row alone redraws here.
void ToolWindow::ShowPaletteAt(tile_palette::Position position) {
    const bool rowChanged = position.row != paletteRow_;
    paletteRow_ = position.row;
    if (position.column != hScroll_->value()) hScroll_->setValue(position.column);
    else if (rowChanged) tile_palette::DrawPalette(palette_, storage_, hScroll_->value(), paletteRow_);
}

void ToolWindow::SelectFromMap(const MapCell& cell) {
    if (const auto tile = tile_palette::PickFromMap(cell, storage_, selected_, state_)) {
        boxTerrain_.reset();
        ShowPaletteAt({tile_palette::FirstShowing(tile->column, hScroll_->value(), hScroll_->maximum()),
                       tile_palette::FirstRowShowing(tile->row, paletteRow_, paletteRowMaximum_)});
    }
}

void ToolWindow::HScroll1_Change(int value) { tile_palette::DrawPalette(palette_, storage_, value, paletteRow_); }

void ToolWindow::MiniMap_MouseDown(int button, float x, float y) {
    minimap::Navigate(button, x, y, minimap::GeometryAt(Scale(), map_.Columns(), map_.Rows(), Sight()), state_);
}

void ToolWindow::MiniMap_MouseMove(int buttons, float x, float y) {
    minimap::Navigate(buttons, x, y, minimap::GeometryAt(Scale(), map_.Columns(), map_.Rows(), Sight()), state_);
}

QRect ToolWindow::Shape1Bounds() const {
    return minimap::RectBounds(shape1_, Scale(), map_.Columns(), map_.Rows(), Sight());
}

void ToolWindow::GetInfo_Timer() {
    if (state_.IsMiniMapDirty()) {
        minimap::DrawMiniMap(miniMap_, map_, storage_, state_);
        ++miniMapRedraws_;
    }

    // The rectangle follows the scroll position and the view's cell size.
    shape1_ = QPoint(state_.ScrollX, state_.ScrollY);
    if (Shape1Bounds() != shape1Drawn_) {
        miniMapBox_->update(shape1Drawn_);
        shape1Drawn_ = Shape1Bounds();
        miniMapBox_->update(shape1Drawn_);
    }

    // Follow the main window's state; a fixed-size tool window is never
    // maximized, so a maximized main window leaves it normal.
    const bool mainMinimized = mainWindow_->windowState() & Qt::WindowMinimized;
    const bool minimized = windowState() & Qt::WindowMinimized;
    if (mainMinimized && !minimized) showMinimized();
    if (!mainMinimized && minimized) showNormal();

    if (!mainMinimized) {
        const QPoint docked = DockedPosition();
        if (pos() != docked) move(docked);
    }

    ShowCellUnderMouse();
    const std::optional<ShownTerrain> terrain = Terrain();
    ShowToolName(QString::fromStdString(terrain ? state_.CurrentTool + ": " + terrain->name : state_.CurrentTool));
    ShowTerrainTile(terrain);
}

// A tool name too wide for the label (a long terrain name) is set in a
// smaller font until it fits; every other keeps the label's own font.
void ToolWindow::ShowToolName(const QString& text) {
    if (text != labelSelectedTool_->text()) {
        QFont font = toolNameFont_;
        const int room = labelSelectedTool_->contentsRect().width();
        while (QFontMetrics(font).horizontalAdvance(text) > room && font.pointSizeF() > MinimumToolNamePoints)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        if (labelSelectedTool_->font() != font) labelSelectedTool_->setFont(font);
    }
    labelSelectedTool_->setText(text);
}

// A position too far out to snap (a drag far outside the window) keeps the
// last text. Over the canvas past the map's last column or row, which a
// smaller cell size or an enlarged window shows, there is no cell to name:
// both labels are empty.
void ToolWindow::ShowCellUnderMouse() {
    const ViewScale scale = Scale();
    const auto column = scale.CellUnder(state_.MouseX, state_.ScrollX);
    const auto row = scale.CellUnder(state_.MouseY, state_.ScrollY);
    const QSize canvas = view_ ? view_->DrawableSize() : ViewSight::DesignedCanvas;
    const bool overCanvas =
        state_.MouseX >= 0 && state_.MouseX <= canvas.width() && state_.MouseY >= 0 && state_.MouseY <= canvas.height();
    if (overCanvas && column && row && !map_.Contains(*column, *row)) {
        label1_->setText(QString());
        label2_->setText(QString());
        return;
    }
    if (column) label1_->setText(QString::number(*column));
    if (row) label2_->setText(QString::number(*row));
}

void ToolWindow::keyPressEvent(QKeyEvent* event) {
    if (forwardKeys_ && forwardKeys_(event)) return event->accept();
    QWidget::keyPressEvent(event);
}

void ToolWindow::keyReleaseEvent(QKeyEvent* event) {
    if (forwardKeys_ && forwardKeys_(event)) return event->accept();
    QWidget::keyReleaseEvent(event);
}

// Beside the main window's right edge, top edges level, as long as the
// whole tool window fits on the screen's available area there; with no room
// (a main window as wide as the screen, or maximized by a window manager
// that ignores its missing maximize box) it moves left and up just enough
// to stay wholly on the area, over the main window.
QPoint ToolWindow::DockedPosition() const {
    const QRect main = mainWindow_->frameGeometry();
    QPoint docked(main.x() + main.width(), main.y());
    const QScreen* screen = mainWindow_->screen();
    if (!screen) return docked;
    const QRect area = screen->availableGeometry();
    const QSize frame = frameGeometry().size();
    docked.setX(std::max(std::min(docked.x(), area.x() + area.width() - frame.width()), area.x()));
    docked.setY(std::max(std::min(docked.y(), area.y() + area.height() - frame.height()), area.y()));
    return docked;
}

void ToolWindow::closeEvent(QCloseEvent* event) {
    // Only the program closes the tool window, when it ends.
    if (closeAllowed_) event->accept();
    else event->ignore();
}

}  // namespace quelt
