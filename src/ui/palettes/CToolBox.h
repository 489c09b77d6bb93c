#pragma once

#include "notation/TToolState.h"
#include "ui/controls/CPane.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

// A tool box of the symbol page: a grid of square cells, each cell a tool
// (a note value, an articulation, a clef ...). A click on a cell makes it
// the current palette tool, published in gToolState (kind, code, variant),
// which the page view and the insert tasks read; a click with Ctrl, or with
// Alt and Shift, while the score has a selection instead applies the cell
// to the selection through the command layer and leaves the current tool as
// it was. The kinds and their titles, icon strips and cell counts are the
// tool-box table (FindToolBoxInfo, render/UiNameTables); the cells' names
// are the palette name tables (GetPaletteItems). Subclasses draw some cells
// differently, publish a variant or add controls.
class CToolBox : public CPane
{
public:
    // The box kinds, as gToolState.m_kind, the palette layout and the
    // palette commands name them.
    static constexpr int NOTES_KIND = 0;
    static constexpr int GROUPS_KIND = 1;
    static constexpr int ARTICULATIONS_KIND = 2;
    static constexpr int ORNAMENTS_KIND = 3;
    static constexpr int HEADS_KIND = 4;
    static constexpr int GUITAR_KIND = 5;
    static constexpr int DRUMS_KIND = 6;
    static constexpr int JAZZ_KIND = 7;
    static constexpr int DYNAMICS_KIND = 8;
    static constexpr int GRAPHICS_KIND = 9;
    static constexpr int CLEFS_KIND = 10;
    static constexpr int BARLINES_KIND = 11;
    static constexpr int MIXER_KIND = 12;
    // m_kind of gToolState while the insert tool works on the Text, Chords
    // and Lyrics tabs (tab 1-3 gives 15-17).
    static constexpr int FIRST_TAB_KIND = 14;

    static constexpr int MAX_CELLS = 64;
    static constexpr int NUM_COLUMNS = 9;
    // Cell sizes in pixels with and without the "LargeTools" preference,
    // and the side of one icon of a strip.
    static constexpr int LARGE_CELL_SIZE = 30;
    static constexpr int SMALL_CELL_SIZE = 28;
    static constexpr int ICON_SIZE = 24;
    // The code of an empty cell: never drawn, never hit.
    static constexpr int EMPTY_CELL = -1;

    CToolBox();

    // Makes the box one of its kind: origin of its bounds, kind, cell count
    // (at most MAX_CELLS), columns and the current cell. Cell i gets code i,
    // every cell enabled, only the current one highlighted; the title and
    // the icon strip come from the tool-box table (a kind missing there
    // leaves the box untitled with blank cells).
    void InitBox (juce::Point<int> origin, int kind, int cellCount, int columns, int currentCell);

    // The rectangle of a cell in box coordinates.
    juce::Rectangle<int> GetCellRect (int cell) const;

    // The first cell whose rectangle holds the point (left and top edges in,
    // right and bottom out); -1 for none or an empty cell.
    int HitCell (juce::Point<int> point) const;

    // Copies the highlights, enabled flags, variant and current cell of one
    // box into another, which becomes a quick copy.
    static void CopyState (const CToolBox& from, CToolBox& to);

    // --- Operations a box may override ---
    // One cell: its highlight when it is lit in the current box, then its icon.
    virtual void DrawCell (juce::Graphics& g, int cell);
    // The cell's icon from the strip at (x + 4, y + 4), 24 or 18 pixels,
    // tinted with the current colour.
    virtual void DrawIcon (juce::Graphics& g, int x, int y, int cell);
    // The icon of the code scaled to side pixels times the device scale, its
    // alpha the icon's; made at its first use and kept.
    const juce::Image& IconMask (int code, int side, float deviceScale);
    // Rows times the cell size.
    virtual int GetHeight() const;
    // Makes a cell the box's current cell and the tool's code and variant;
    // a cell outside the box changes no cell but still makes the box
    // current and repaints.
    virtual void SelectCell (int cell);
    // Applies a cell to the selection without changing the current tool.
    virtual void ApplyCell (int cell);
    // 30 with the "LargeTools" preference, else 28.
    virtual int GetCellSize() const;
    // Sizes the box to its cells at its current position; answers the bounds.
    virtual juce::Rectangle<int> Layout();
    // Writes the box's kind, current code and variant into gToolState;
    // answers the variant.
    virtual int PublishTool();
    // Hook after a selection; nothing in the base.
    virtual void UpdateCells() {}
    // Hook that makes a box's own controls (called by InitBox); nothing in the base.
    virtual void AddControls() {}

    // Whether this box is the tool panel's current box.
    bool IsCurrentBox() const;
    // Whether a press on the cell would do something now. A cell chooses or
    // applies what goes into the shown music, which a part shown holds
    // only as a copy its next showing builds again: there every cell
    // waits for the full score but the mixer's.
    virtual bool IsCellAnswered (int cell) const;

    // The transport's mouse tool, with symbols drawn (cursor state -1);
    // the record alone while there is no transport.
    static void SetMouseTool (int tool);
    // Dims a cell (or a page's row, with rounded corners) whose press
    // waits, as the boxes and the text page draw it.
    static void DimWaitingCell (juce::Graphics& g, juce::Rectangle<float> cell, float cornerSize = 0.0f);

    // --- Component ---
    // The cells, those that wait (IsCellAnswered) dimmed.
    void paint (juce::Graphics& g) override;
    // The cell's name, with its palette command's key for kinds 0-3.
    void mouseMove (const juce::MouseEvent& event) override;
    // Applies or selects the cell under the press; nothing on a cell that
    // waits.
    void mouseDown (const juce::MouseEvent& event) override;
    // Closes the quick-symbols pop-over the box lies in.
    void mouseUp (const juce::MouseEvent& event) override;

    std::array<int, MAX_CELLS> m_codes {};
    std::array<std::uint8_t, MAX_CELLS> m_selected {};   // cell lit
    std::array<std::uint8_t, MAX_CELLS> m_enabled {};
    bool m_bQuickCopy = false;   // a copy in the quick-symbols pop-over
    int m_kind = 0;
    int m_columns = NUM_COLUMNS;
    int m_rows = 0;
    int m_count = 0;             // cells, at most MAX_CELLS
    int m_sub = 0;               // the variant PublishTool publishes
    int m_cell = 0;              // the current cell
    int m_cellSize = SMALL_CELL_SIZE;
    juce::Image m_icons;         // the icon strip: icon n at x = 24 n
    // The icons as drawn, scaled once per icon and size in device pixels:
    // scaling from the strip at every paint was most of a box's painting.
    std::map<std::pair<int, int>, juce::Image> m_iconMasks;
    int m_downX = 0;             // the last press in the box (box coordinates)
    int m_downY = 0;
    bool m_bDetached = false;    // shown outside the tool panel

protected:
    // Whether a cell index lies inside the box.
    bool IsCell (int cell) const { return cell >= 0 && cell < m_count; }
    // A command to the command layer (the current score's selection).
    static void SendCommand (int id, int parameter);
    // The page pane under the mouse repaints when a score is open.
    static void RepaintPageUnderMouse();
    // Puts a saved tool back whole after an apply: the kind's box current
    // again, the transport's tool, and the record exactly as saved.
    void RestoreTool (const TToolState& saved);

private:
    // The command that applies a cell of a kind to the selection; false
    // when the cell has none.
    static bool FindApplyCommand (int kind, int code, int& id, int& parameter);
    // Ctrl (or Alt and Shift) with a selection: the cell goes to the
    // selection with the current bar at the selection's start.
    void ApplyAtSelection (int cell);
    // A plain click: the cell becomes the tool (in a quick copy, the tool
    // panel's own box of the kind takes it).
    void SelectAsTool (int cell);
};

// What the tool boxes ask of the symbol page that holds them; start-up
// installs the entries, which answer through the tool panel's symbol page
// (gSymbolPanel) while it lives. Without them a box makes no box current
// and is never the current box.
struct TToolBoxHost
{
    // Makes the box of a kind the tool panel's current box (its section
    // marked, its tool published) and answers it; null, changing nothing,
    // for the mixer (12) or a kind without a box.
    std::function<CToolBox* (int kind)> findBox;
    // The tool panel's current box, or null.
    std::function<CToolBox*()> currentBox;
};

extern TToolBoxHost gToolBoxHost;

// Makes the palette insert tool current with the box kind as its kind, on
// the tool panel tab of the kind (15, 16, 17 the Text, Chords and Lyrics
// tabs, every other kind Symbols); with a score open the context's
// dynamics flag follows (insert tool on a dynamics box).
void ActivatePaletteKind (int kind);

// Every entry of gToolBoxHost empty.
void ResetToolBoxHost();
