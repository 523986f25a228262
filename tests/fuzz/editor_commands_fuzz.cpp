// Any bytes as a sequence of editor commands (paint at, pick at, move the
// palette, navigate on the minimap, scroll to, clear, fill, load these
// bytes, grow a file, save, load, give a file a second name), run against the
// real map, views and file commands the way the windows call them, with
// saves and loads in a scratch folder. After each command the map, the visible canvas, the minimap, the
// selection, the scroll position and every file must agree with a plain
// model of what the editor should hold.
#include <cstdint>
#include <memory>
#include <string>

#include "persistence/file_commands.h"
#include "tests/fuzz/map_model.h"
#include "tests/support/files.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"
#include "tests/support/click_paint.h"
#include "views/map_view.h"
#include "views/minimap.h"
#include "views/tile_palette.h"

using namespace quelt;

namespace {

// File names the commands may type: four plain names, the scratch folder
// itself and a name in a missing folder (both can neither save nor load).
constexpr const char* Names[] = {"a.map", "b", "c.map", "d", ".", "missing/e.map"};
constexpr int FileSlots = 4;
constexpr int NameCount = 6;

// Reads the input front to back; past its end every byte is 0. Every read
// is a statement of its own, so that the order does not depend on how a
// compiler orders the operands of one expression.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int Word() {
        const int low = Byte();
        return low | Byte() << 8;
    }
    // A position in quarter pixels from low to low + span + 3/4.
    float Position(int low, int span) { return low + static_cast<float>(Word() % (span * 4 + 4)) / 4.0f; }
};

class Editor {
public:
    Editor() : commands_(map_, dialogs_, scratch_.path().string(), [this] { DrawMap(); }, [this] { return canvas_; }) {}

    void Run(Reader& in) {
        Reset();
        while (in.More()) {
            Command(in);
            Tick();
            Check();
        }
        RemoveFiles();
    }

private:
    // What the two timers do: ChangeValue carries ScrollX/ScrollY into the
    // scroll bars (each change redraws the view), GetInfo redraws a dirty
    // minimap.
    void Tick() {
        if (h_ != state_.ScrollX || v_ != state_.ScrollY) {
            SetScroll(0, state_.ScrollX);
            SetScroll(1, state_.ScrollY);
        }
        if (state_.IsMiniMapDirty()) minimap::DrawMiniMap(miniMap_, map_, storage_, state_);
    }

    // A scroll bar's setValue: clamped to its range, and the change handler
    // runs only when the value changes.
    void SetScroll(int bar, int value) {
        int& scroll = bar == 0 ? h_ : v_;
        const int maximum = bar == 0 ? ScrollMaxX(DefaultMapScreens) : ScrollMaxY(DefaultMapScreens);
        value = value < 0 ? 0 : value > maximum ? maximum : value;
        if (value == scroll) return;
        scroll = value;
        (bar == 0 ? state_.ScrollX : state_.ScrollY) = static_cast<int16_t>(value);
        DrawMap();
    }

    void DrawMap() { view_.DrawMap(h_, v_); }

    // Each input starts from an empty folder; what it keeps in memory is
    // freed before it ends, so the fuzzer sees no growth to report as a leak.
    void RemoveFiles() {
        for (int slot = 0; slot < FileSlots; ++slot) {
            std::error_code ignored;
            if (files_[slot]) std::filesystem::remove(scratch_ / Names[slot], ignored);
            files_[slot].reset();
        }
    }

    void Reset() {
        map_.Clear();
        model_.Clear();
        state_ = EditorState{};
        state_.CurrentTool = NormalPaintTool;
        h_ = v_ = first_ = 0;
        selX_ = selY_ = 0;
        tile_palette::DrawPalette(palette_, storage_, first_);
        DrawMap();
        Tick();
        miniModel_.Draw(model_, storage_);
    }

    void Command(Reader& in) {
        switch (in.Byte() % 12) {
        case 0: {
            const float x = in.Position(-8, 704);
            return PaintAt(x, in.Position(-8, 544));
        }
        case 1: {
            const float x = in.Position(0, 127);
            return PickAt(x, in.Position(0, 95));
        }
        case 2:
            first_ = in.Byte() % (tile_palette::ScrollMaximum(storage_.Width()) + 1);
            return tile_palette::DrawPalette(palette_, storage_, first_);
        case 3: {
            const int button = in.Byte() % 4;
            const float x = in.Position(-20, 130);
            return NavigateTo(button, x, in.Position(-20, 100));
        }
        case 4: {
            const int bar = in.Byte() % 2;
            return SetScroll(bar, in.Byte() % 80);
        }
        case 5:
            map_.Clear();
            model_.Clear();
            return Changed();
        case 6:
            map_.Fill(state_.SelTileX, state_.SelTileY);
            model_.Fill(selX_, selY_);
            return Changed();
        case 7: return LoadBytes(in);
        case 8: {
            const int slot = in.Byte() % FileSlots;
            return Grow(slot, in.Word());
        }
        case 9: return Save(in.Byte() % NameCount);
        case 10: return Load(in.Byte() % NameCount);
        default: {
            const int from = in.Byte() % FileSlots;
            return Link(from, in.Byte() % FileSlots);
        }
        }
    }

    void Changed() {
        DrawMap();
        miniModel_.Draw(model_, storage_);
    }

    // The canvas's mouse-down with the left button.
    void PaintAt(float x, float y) {
        canvas_.Show(painter_.Click(x, y, h_, v_));
        if (x < 0 || x > fuzz::CanvasWidth || y < 0 || y > fuzz::CanvasHeight) return;
        const int column = fuzz::CellOf(x) + h_;
        const int row = fuzz::CellOf(y) + v_;
        if (column >= fuzz::ModelColumns || row >= fuzz::ModelRows) return;
        model_.At(column, row) = {selX_, selY_, 1};
        miniModel_.Draw(model_, storage_);
    }

    // The palette's mouse-down with the left button.
    void PickAt(float x, float y) {
        QUELT_FUZZ_CHECK(tile_palette::Pick(1, x, y, first_, palette_, preview_, state_));
        selX_ = static_cast<int16_t>(first_ * 32 + fuzz::CellOf(x) * 32);
        selY_ = static_cast<int16_t>(fuzz::CellOf(y) * 32);
    }

    // The minimap's mouse-down: the rectangle's corner goes to the press,
    // kept inside the minimap, and becomes the scroll position asked for.
    void NavigateTo(int button, float x, float y) {
        minimap::Navigate(button, x, y, minimap::StandardGeometry, state_);
        if (button != 1) {
            QUELT_FUZZ_CHECK(state_.ScrollX == h_ && state_.ScrollY == v_);
            return;
        }
        // The rectangle is 330 x 248 twips, the minimap 91 x 65 pixels.
        constexpr double Width = 22, Height = 248.0 / 15.0;
        const double left = x < 0 ? 0 : x + Width > 91 ? 91 - Width : x;
        const double top = y < 0 ? 0 : y + Height > 65 ? 65 - Height : y;
        QUELT_FUZZ_CHECK(state_.ScrollX == std::nearbyint(left) && state_.ScrollY == std::nearbyint(top));
    }

    std::string PathOf(int name) const { return commands_.PathFor(Names[name]); }

    // A file of the input's next bytes put into the scratch folder, then
    // loaded with File > Load.
    void LoadBytes(Reader& in) {
        const int slot = in.Byte() % FileSlots;
        std::string bytes(in.Word(), '\0');
        for (char& byte : bytes) byte = static_cast<char>(in.Byte());
        testing::WriteAll(scratch_ / Names[slot], bytes);
        Written(slot, bytes);
        Load(slot);
    }

    // A file's new content. Rewriting a file keeps its inode, so every name
    // of it shows the new bytes.
    void Written(int slot, const std::string& bytes) {
        if (files_[slot]) *files_[slot] = bytes;
        else files_[slot] = std::make_shared<std::string>(bytes);
    }

    // A second name for a file (a hard link, as another program or the user
    // may make): a save must then write in place, or the other name would
    // keep the old bytes.
    void Link(int from, int to) {
        if (from == to || !files_[from]) return;
        std::error_code error;
        std::filesystem::remove(scratch_ / Names[to], error);
        std::filesystem::create_hard_link(scratch_ / Names[from], scratch_ / Names[to], error);
        QUELT_FUZZ_CHECK(!error);
        files_[to] = files_[from];
    }

    // Bytes added at a file's end, past what a map covers or not.
    void Grow(int slot, int extra) {
        if (!files_[slot]) return;
        files_[slot]->append(static_cast<size_t>(extra), '\xA5');
        testing::WriteAll(scratch_ / Names[slot], *files_[slot]);
    }

    void Save(int name) {
        dialogs_.answers = {Names[name]};
        commands_.SaveMap();
        const bool saves = name < FileSlots;
        ExpectMessage(PathOf(name) + (saves ? " was succesfully saved" : " was not saved properly"));
        if (saves) Written(name, model_.SavedOver(files_[name] ? *files_[name] : std::string()));
        CheckFiles();
    }

    void Load(int name) {
        dialogs_.answers = {Names[name]};
        commands_.LoadMap();
        const bool loads = name < FileSlots && files_[name];
        ExpectMessage(PathOf(name) + (loads ? " was succesfully loaded" : " was not found or could not be properly loaded"));
        if (loads) {
            const std::string& bytes = *files_[name];
            model_.Load(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            miniModel_.Draw(model_, storage_);
        }
        CheckFiles();
    }

    void ExpectMessage(const std::string& text) {
        QUELT_FUZZ_CHECK(dialogs_.messages.size() == 1);
        if (dialogs_.messages.front().text != text)
            std::fprintf(stderr, "message \"%s\", not \"%s\"\n", dialogs_.messages.front().text.c_str(), text.c_str());
        QUELT_FUZZ_CHECK(dialogs_.messages.front().text == text);
        dialogs_.messages.clear();
        dialogs_.prompts.clear();
    }

    // Every file holds what the model says, and nothing else is left in
    // the folder (no temporary file, nothing under another name).
    void CheckFiles() {
        size_t expected = 0;
        for (int slot = 0; slot < FileSlots; ++slot) {
            if (!files_[slot]) continue;
            ++expected;
            QUELT_FUZZ_CHECK(testing::ReadAll(scratch_ / Names[slot]) == *files_[slot]);
        }
        QUELT_FUZZ_CHECK(testing::Listing(scratch_.path()).size() == expected);
    }

    void Check() {
        QUELT_FUZZ_CHECK(fuzz::SameCells(map_, model_));
        QUELT_FUZZ_CHECK(state_.ScrollX == h_ && state_.ScrollY == v_);
        QUELT_FUZZ_CHECK(state_.SelTileX == selX_ && state_.SelTileY == selY_);
        QUELT_FUZZ_CHECK(!state_.IsMiniMapDirty());
        fuzz::CheckView(canvas_, tiles_, model_, h_, v_);
        miniModel_.Check(miniMap_);
    }

    // The main window's tileset copy and the tool window's own.
    const Surface tiles_ = fuzz::Tileset();
    const Surface storage_ = fuzz::Tileset();
    Map map_ = StandardMap();
    EditorState state_;
    Surface canvas_{fuzz::CanvasWidth, fuzz::CanvasHeight, fuzz::CanvasBackground};
    MapView view_{map_, state_, canvas_, tiles_};
    testing::ClickPainter painter_{map_, state_, view_, canvas_};
    Surface palette_{128, 96, fuzz::LightGrey};
    Surface preview_{32, 32, fuzz::LightGrey};
    Surface miniMap_{minimap::Width, minimap::Height, Qt::black};
    int h_ = 0, v_ = 0, first_ = 0;  // the scroll bars' and the palette bar's values

    // One per process, in memory where the system has a folder for that, so
    // that the flush of every save costs no disk write.
    testing::TempDir scratch_{std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                        : std::filesystem::temp_directory_path()};
    ScriptedDialogs dialogs_;
    FileCommands commands_;

    fuzz::MapModel model_;
    fuzz::MiniMapModel miniModel_;
    int16_t selX_ = 0, selY_ = 0;
    std::shared_ptr<std::string> files_[FileSlots];  // names of one file share it
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Editor editor;
    Reader in{data, size};
    editor.Run(in);
    return 0;
}
