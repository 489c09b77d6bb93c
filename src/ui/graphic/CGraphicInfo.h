#pragma once

#include "ui/controls/CButton.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CColorListener.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CComboPopupBox.h"
#include "ui/controls/CFontCharBtn.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CMenuButton.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CPane.h"
#include "ui/controls/CSectionPane.h"
#include "ui/graphic/CGraphicPianoKeys.h"
#include "ui/graphic/CNoteBox.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CGraphicData;
class CGraphicViewPort;

// The 280-pixel column at the left of the graphic editor. It keeps the
// editor's settings that the lanes read (tool, pencil shape, data type and
// controller, grid and quantize, piano-roll or staff view, row height, staff
// zoom, tempo range), the controls that change them, the position read-out,
// and paints the view and grid cells at its top. The one instance is
// gGraphicInfo. The lower container hands it the data area and the view
// port it works with (m_pData, m_pViewPort).
class CGraphicInfo : public CPane, public CColorListener
{
public:
    // Tools of m_tool.
    static constexpr int TOOL_SELECT = 0;
    static constexpr int TOOL_PENCIL = 1;
    static constexpr int TOOL_ERASER = 2;
    static constexpr int TOOL_SCRUB = 6;
    // Data types of m_dataType.
    static constexpr int DATA_VELOCITY = 0;
    static constexpr int DATA_CONTROLLER = 1;
    static constexpr int DATA_PITCH_BEND = 2;
    static constexpr int DATA_PROGRAM = 3;
    static constexpr int DATA_TEMPO = 4;
    static constexpr int DATA_AFTER_TOUCH = 5;
    static constexpr int DATA_CHANNEL_PRESSURE = 6;
    static constexpr int NUM_DATA_TYPES = 7;
    // The info bar's width, and the width of its view and grid cells.
    static constexpr int WIDTH = 280;
    static constexpr int CELL_WIDTH = 80;
    // Note-value indexes of the grid and quantize values: n is 1920 >> n clocks.
    static constexpr int NUM_GRID_VALUES = 7;
    // The data-type menu's "Expressions" row and the base of its controller ids.
    static constexpr int MENU_EXPRESSIONS = 20000;
    static constexpr int MENU_CONTROLLER_BASE = 1000;
    // The track-bar menu's rows.
    static constexpr int BAR_MENU_SOLO = 1000;
    static constexpr int BAR_MENU_MUTE = 1001;
    static constexpr int BAR_MENU_CLEAR = 1002;
    static constexpr int BAR_MENU_KIND_BASE = 2000;

    CGraphicInfo();
    ~CGraphicInfo() override;

    // --- Grid queries the lanes use ---
    // A clock snapped to the nearest multiple of the step (halves round
    // down, the sign kept): the grid with "Snap to Grid", else the quantize
    // value; unchanged while neither switch is on.
    int SnapClock (int clock) const;
    // The grid (with triplets) with "Snap to Grid", else the quantize value.
    int GetQuantizeClocks() const;
    // The grid with triplets: the step of drawn data.
    int GetDataStep() const;
    // The grid value's clocks, two thirds of them with triplets.
    int GetGridClocks() const;

    // --- Settings ---
    // Refreshes the bar for the current track and chooses the data type
    // (-1 keeps it) and the controller (-1 keeps it). Nothing without a
    // score or tracks.
    void SetTrack (int dataType, int controller);
    // Stores the type, names it on the menu button, refills the track list,
    // lays out and repaints.
    void SetDataType (int dataType);
    // The editor's own tool: the buttons show it pressed. The pencil and
    // the eraser are not taken while a part is shown.
    void SetTool (int tool);
    // Follows the program's tool: pencil and eraser kept, anything else
    // select; the pencil and eraser greyed while a part is shown.
    void UpdateToolButtons();
    // One item per track of the shown score (a part's own while a part is
    // shown), the current one selected.
    void FillTrackList();
    // Switches between piano-roll and staff view.
    void SetPianoRoll (bool pianoRoll);

    // --- Menus ---
    // The data-type menu (types, controllers, "Expressions"), and a choice of it.
    juce::PopupMenu MakeDataTypeMenu() const;
    void ChooseDataTypeItem (int id);
    // The grid menu (values and "Triplets") and the quantize menu (values,
    // "Snap to Grid", "Enable Quantize"), and a choice of each.
    juce::PopupMenu MakeGridMenu() const;
    void ChooseGridItem (int id);
    juce::PopupMenu MakeQuantizeMenu() const;
    void ChooseQuantizeItem (int id);
    // The right-click menu of a track-bar (solo, mute, the kinds of data it
    // holds) and a choice of it.
    juce::PopupMenu MakeTrackBarMenu (int track, int bar) const;
    void ChooseTrackBarItem (int id);
    void ShowTrackBarMenu (int track, int bar);
    // A menu through the program's menu runner at a screen point; the
    // chosen id, 0 for none.
    static int ShowMenuAtPoint (const juce::PopupMenu& menu, juce::Point<int> screenPoint);

    // --- Value scale ---
    // One label of the value scale: the y of the line it marks and its text.
    struct TScaleLabel
    {
        int y;
        juce::String text;
        bool operator== (const TScaleLabel& other) const { return y == other.y && text == other.text; }
    };
    // The labels of the data lane's value lines from the bottom up, for the
    // lane's top and bottom lines (in any coordinates) and the data type:
    // 0..127 every 10 (20 when a unit is 1.5 pixels or less), the tempo
    // range from its minimum likewise, the bend every 16 steps of 64 (32
    // when a step is below a pixel) from -8192 to 8191.
    std::vector<TScaleLabel> GetValueScale (int top, int bottom) const;

    // --- Names ---
    static juce::String DataTypeName (int dataType);
    static juce::String NoteValueName (int index);

    // The height that shows every control whole: the data-type button and
    // the controller list or tempo range under it, and a margin (pixels).
    int GetNeededHeight() const;

    // --- Component ---
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void labelTextChanged (juce::Label* label) override;
    void ColoursChanged() override;

    // The tempo fields' values taken into the range (min down, max up to tens).
    void ApplyTempoRange();
    // The data area laid out again, and it and the info bar repainted.
    void RepaintEditor();

    // --- Settings, with their start values ---
    int m_tool = TOOL_SELECT;
    int m_drawShape = 0;
    int m_dataType = DATA_VELOCITY;
    int m_controller = 7;
    int m_quantizeValue = 3;
    int m_gridValue = 3;
    std::uint8_t m_snapToGrid = 0;
    std::uint8_t m_quantize = 0;
    std::uint8_t m_triplets = 0;
    std::uint8_t m_pianoRoll = 0;
    int m_rowHeight = 14;
    int m_staffZoom = 11;
    int m_staffSpace = 11;
    int m_tempoMax = 180;
    int m_tempoMin = 60;

    // --- Controls ---
    CCheckBox m_autoTranscribe;
    CCheckBox m_diamondHeads;
    CMenuButton m_dataTypeBtn;
    CComboPopupBox m_controllerList;
    CLabel m_positionLabel;
    CLabel m_pitchLabel;
    CComboBox m_trackList;
    CNumeric m_tempoMinField;
    CNumeric m_tempoMaxField;
    CLabel m_fromLabel;
    CLabel m_toLabel;
    // The keyboard level with the piano roll (piano-roll mode only).
    CGraphicPianoKeys m_pianoKeys;
    // Select, pencil, eraser and scrub, also gSelectToolBtn ... gScrubToolBtn.
    std::array<std::unique_ptr<CFontCharBtn>, 4> m_toolButtons;
    // The section "Notes" and the pencil's note box in it (gGraphicNoteBox).
    std::unique_ptr<CSectionPane> m_notesPane;
    std::unique_ptr<CNoteBox> m_noteBox;

    // The editor's data area and view port (not owned), set by the container.
    CGraphicData* m_pData = nullptr;
    CGraphicViewPort* m_pViewPort = nullptr;

private:
    // The buttons shown pressed for a tool.
    void ShowToolPressed (int tool);
    // In staff view, the clefs and key signatures of the current track's
    // staves at the first visible measure, level with the staff lane's staves.
    void PaintStaffHeader (juce::Graphics& g);
    // The controller list filled for the current track's sound.
    void FillControllerList();
    // The visibility of the parts that depend on the track and data type.
    void ShowTypeControls();
};

extern CGraphicInfo* gGraphicInfo;
extern CNoteBox* gGraphicNoteBox;

// The note-tool record the pencil inserts notes with: the info bar's note
// box's record with the program's current step-input settings copied in
// (value cell as note entry reads it, dots, tuplet, grace, accidental,
// heads). Without the info bar a note-tool record made from the program's
// tool record.
const TToolState& GetGraphicInsertState();
extern CFontCharBtn* gSelectToolBtn;
extern CFontCharBtn* gPencilToolBtn;
extern CFontCharBtn* gEraserToolBtn;
extern CFontCharBtn* gScrubToolBtn;
