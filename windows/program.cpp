#include "program.h"

#include <QScrollBar>

#include <iostream>

#include "core/geometry.h"
#include "persistence/map_file.h"
#include "persistence/recovery_folder.h"
#include "persistence/tiled/tsx_terrain_reader.h"
#include "platform/image_reading.h"
#include "views/view_scale.h"

namespace quelt {

Program::Program(Dialogs& dialogs, Locations locations, std::function<void(int)> endProgram)
    : dialogs_(dialogs),
      locations_(std::move(locations)),
      endProgram_(std::move(endProgram)),
      main_(std::make_unique<MainWindow>(map_, state_, history_, *this)),
      fileCommands_(
          map_, dialogs_, locations_, [this] { main_->DrawMap(); }, [this] { return main_->CanvasAsShown(); }),
      stampSlots_(dialogs_, locations_, *main_, state_) {}

Program::~Program() {
    history_.SetOnChange(nullptr);
    snapshots_.reset();  // waits for a snapshot being written
    // The tool window is a child of the main window: it goes first.
    tools_.reset();
    main_.reset();
}

std::string Program::TilesetPath() const { return quelt::TilesetPath(locations_); }

void Program::Fail(const std::string& path, const Status& status) {
    failed_ = true;
    quitting_ = true;
    dialogs_.Message("The tileset " + path + " could not be loaded (" + status.message() + ").", MainWindow::Caption,
                     MessageIcon::Critical);
    endProgram_(1);
}

bool Program::Start() {
    // The file is read and decoded once; each window's surface takes its
    // own copy of the image.
    const std::string tileset = TilesetPath();
    tiled::TerrainLoadReport terrain;
    if (const Status loaded = tiled::LoadTileset(tileset, tileset_, tiles_, terrain); !loaded) {
        Fail(tileset, loaded);
        return false;
    }
    main_->LoadTileset(tileset_);
    ReportTerrain(terrain);
    main_->SetTool(Tool::NormalPaint);
    state_.MapScreensX = DefaultMapScreens;
    state_.MapScreensY = DefaultMapScreens;

    if (!InitMap()) return false;
    ArrangeWindows();
    main_->HScroll1()->setFocus();
    return true;
}

bool Program::InitMap() {
    // The tool window loads inside the first ArrangeWindows, before the map
    // exists: its load touches neither the map nor the scroll bars.
    ArrangeWindows();
    if (failed_) return false;
    map_.Allocate(HighestColumn(state_.MapScreensX), HighestRow(state_.MapScreensY));
    main_->SetScrollMaxima(ScrollMaxX(state_.MapScreensX), ScrollMaxY(state_.MapScreensY));
    recovery::SnapshotWriter::Options snapshots;
    snapshots.primaryFolder = recovery::PrimaryFolder(locations_.filesFolder);
    snapshots.primaryParents = locations_.userFolder;
    snapshots.fallbackFolder = recovery::FallbackFolder();
    snapshots_ = std::make_unique<recovery::RecoverySnapshots>(
        std::move(snapshots), [this] { return EncodeMap(map_); }, [this] { return history_.InStroke(); });
    history_.SetOnChange([this] { snapshots_->MapChanged(); });
    return true;
}

bool Program::CreateTools() {
    if (!tools_) {
        tools_ = std::make_unique<ToolWindow>(map_, state_, main_.get());
        tools_->OnPalettePick([this](float x, float y) {
            // The pick's place inside the tile chooses among its terrains.
            const auto inTile = [](float position) {
                const auto edge = ViewScale().Snap(position);
                return edge ? static_cast<int>(ViewScale::PixelUnder(position)) - *edge : 0;
            };
            TilePicked(inTile(x), inTile(y));
        });
        tools_->OnPaletteStamp([this](Stamp stamp) { main_->HoldStamp(std::move(stamp)); });
        // The minimap's rectangle and the cell coordinates follow the zoom
        // and the window's size.
        tools_->FollowView(&main_->View());
        // The canvas's keys work from the tool window as from the main one.
        tools_->ForwardKeys([this](QKeyEvent* event) { return main_->CanvasKey(event); });
        tools_->FollowTerrain([this]() -> std::optional<ShownTerrain> {
            if (state_.CurrentTool != TerrainPaintTool) return std::nullopt;
            return ShowTerrain(main_->Terrain().Set(), main_->Terrain().Colour());
        });
        tools_->Load(tileset_);
        tileset_ = QImage();  // the two surfaces hold it now
    }
    return true;
}

void Program::ArrangeWindows() {
    // Placing the main window before it (or the tool window, its child) is
    // first created gives the window manager a user-chosen position, which it
    // keeps instead of placing the window by its own rules.
    if (!main_->isVisible()) main_->move(0, 0);
    if (!CreateTools()) return;
    // The tool window touches the main window's outer right edge; the
    // GetInfo timer keeps it there once the window manager has added frames.
    tools_->move(main_->frameGeometry().width(), 0);
    // A window manager keeps a tool window above its main window in every
    // state only when it knew the main window as the tool window came: the
    // main window is shown first.
    main_->show();
    tools_->show();
    main_->move(main_->x(), 0);
    main_->move(0, 0);
}

// The terrain sets of the .tsx beside the tileset (Tiles.tsx). A missing
// file is no fault (the tileset simply has none); a file that cannot be used
// is told on stderr, and the editor starts without terrain either way.
void Program::ReportTerrain(const tiled::TerrainLoadReport& terrain) {
    if (!terrain.problem.empty() && terrain.present) std::cerr << "quelt-editor: " << terrain.problem << "\n";
    for (const std::string& note : terrain.notes) std::cerr << "quelt-editor: Tiles.tsx: " << note << "\n";
    main_->SetTerrain(tiles_);
}

void Program::TerrainUnavailable(const std::string& reason) {
    dialogs_.Message("Terrain painting is not available: " + reason + ".", MainWindow::Caption, MessageIcon::None);
}

void Program::StampSlot(int slot, StampSlotAction action) { stampSlots_.Run(slot, action); }

void Program::PickTile(const MapCell& cell) {
    if (tools_) tools_->SelectFromMap(cell);
}

// A tile picked from the palette is what painting uses next, not a stamp.
void Program::TilePicked(int inTileX, int inTileY) {
    main_->DropStamp();
    main_->ChooseTerrain({state_.SelTileX, state_.SelTileY, CellUsed}, inTileX, inTileY);
}

// The picker's pick selects the tile as a palette pick would, and the
// palette scrolls to show it.
void Program::SelectTile(CellPlace tile, QPoint inTile) {
    if (!tools_) return;
    const MapCell cell{static_cast<int16_t>(tile.column * TileSize), static_cast<int16_t>(tile.row * TileSize),
                       CellUsed};
    tools_->SelectFromMap(cell);
    if (state_.SelTileX == cell.TileX && state_.SelTileY == cell.TileY) TilePicked(inTile.x(), inTile.y());
}

void Program::SnapshotNow() {
    if (snapshots_) snapshots_->SnapshotNow();
}

void Program::EndOnSignal(int) { QuitProgram(); }

void Program::QuitProgram() {
    if (quitting_) return;
    quitting_ = true;
    SnapshotNow();
    if (tools_) {
        tools_->AllowClose();
        tools_->close();
    }
    main_->close();
    endProgram_(0);
}

}  // namespace quelt
