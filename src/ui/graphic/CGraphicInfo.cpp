/*
 * Keeps the graphic editor's settings (data type, controller, grid, quantize, tempo range, tool)
 * and draws the side bar where the user changes them. A press opens a menu built from the
 * settings, and the chosen id goes to the matching Choose method; a new data type then runs
 * through SetTrack and a new grid through RepaintEditor, which lay out and redraw the lanes
 * through m_pData. Menu ids mostly carry an index plus one, because 0 means no choice, so building
 * and choosing have to agree on the offsets. Score and current track are globals read afresh, and
 * m_pData and m_pViewPort may be null.
 */
#include "ui/graphic/CGraphicInfo.h"

#include "commands/CurrentScore.h"
#include "commands/TrackStateOps.h"
#include "devices/DeviceLookups.h"
#include "items/CData.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CStaff.h"
#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "tasks/edit/TItemVoiceSound.h"
#include "ui/controls/ControlColours.h"
#include "ui/controls/DeviceCombos.h"
#include "ui/graphic/CGraphicData.h"
#include "ui/graphic/CGraphicViewPort.h"
#include "ui/graphic/GraphicEditorLinks.h"
#include "ui/mixer/CMixerInfo.h"
#include "ui/mixer/CMixerView.h"
#include "notation/TToolState.h"
#include "ui/palettes/ToolMenus.h"
#include "ui/panels/DrawPanelTab.h"

#include <algorithm>
#include <cstdlib>
#include <set>

// Points at the bar built last; it is null again once that bar is destroyed, so users have to test
// it.
CGraphicInfo* gGraphicInfo = nullptr;
CNoteBox* gGraphicNoteBox = nullptr;
CFontCharBtn* gSelectToolBtn = nullptr;
CFontCharBtn* gPencilToolBtn = nullptr;
CFontCharBtn* gEraserToolBtn = nullptr;
CFontCharBtn* gScrubToolBtn = nullptr;

namespace
{
    // Also the offset between the two components: a lane's y in CGraphicData plus this height is
    // its y in the bar. CGraphicData::resized places the piano keys with the same 40 written out,
    // so the two have to change together.
    constexpr int INFO_HEADER_HEIGHT = 40;
    constexpr int INFO_ROW_HEIGHT = 19;
    // The rows under the note box, from its foot: the two check boxes, the
    // data-type button, then the controller list or the tempo range.
    constexpr int INFO_TRANSCRIBE_GAP = 10;
    constexpr int INFO_DIAMOND_GAP = 30;
    constexpr int INFO_TYPE_GAP = 54;
    // The data-type button fills 54 to 74, so the list follows directly. The tempo row uses the
    // same place, since ShowTypeControls shows at most one of the two.
    constexpr int INFO_CONTROLLER_GAP = 74;
    constexpr int INFO_TEMPO_GAP = 76;
    constexpr int INFO_BUTTON_HEIGHT = 20;
    constexpr int INFO_FOOT_MARGIN = 4;
    constexpr int INFO_TOOL_SIZE = 30;
    constexpr int INFO_TOOL_Y = 70;
    // Four pixels below the tool buttons, which end at 70 + 30 = 100.
    constexpr int INFO_NOTES_Y = 104;
    // The note box's place in its section, below the section's title.
    constexpr int INFO_NOTES_INSET = 6;
    constexpr int INFO_NOTES_TITLE = 22;
    constexpr int INFO_LIST_WIDTH = 170;
    // Side of the square in the pencil button's lower right corner where a press also opens the
    // shape menu; on the 30 pixel button it begins at 18 in x and y.
    constexpr int INFO_MARKER_CORNER = 12;
    constexpr int INFO_FIRST_TOOL_PICTURE = 0x2600;
    // The key signature's glyphs, and the key index of the extra key (two
    // flats and a sharp).
    constexpr std::uint16_t INFO_SHARP_GLYPH = 0xE262;
    constexpr std::uint16_t INFO_FLAT_GLYPH = 0xE260;
    constexpr int INFO_EXTRA_KEY = 15;
    // Key indexes 1 to 7 stand for that many flats, 8 to 14 for the index less 7 sharps, and 0 has
    // no signature: 3 gives three flats, 9 two sharps.
    constexpr int INFO_FLAT_KEYS = 7;
    // The tempo range's limits in beats per minute and its rounding.
    constexpr int INFO_TEMPO_LOWEST = 10;
    constexpr int INFO_TEMPO_HIGHEST = 300;
    constexpr int INFO_TEMPO_ROUNDING = 10;
    // The grid menu's "Triplets" and the quantize menu's switches.
    constexpr int INFO_MENU_TRIPLETS = 33;
    // The note values take the ids 1 to NUM_GRID_VALUES and ChooseQuantizeItem tests them first,
    // so that count has to stay below 8 for the two switches to be reached.
    constexpr int INFO_MENU_SNAP = 8;
    constexpr int INFO_MENU_QUANTIZE = 9;
    // The controller list's quick entries in the data-type menu.
    constexpr int INFO_QUICK_CONTROLLERS[] = { 1, 2, 4, 7, 8, 10, 11, 64 };
    // More controllers than this make a submenu of the track-bar menu.
    constexpr int INFO_BAR_MENU_INLINE = 7;
    constexpr juce::uint32 INFO_SILVER = 0xffc0c0c0;
    constexpr juce::uint32 INFO_DIM_GREY = 0xff696969;
    constexpr juce::uint32 INFO_LIGHT_GREY = 0xffd3d3d3;
    constexpr juce::uint32 INFO_SCALE_GREY = 0xffb0b0b0;
    // The value scale's labels may stand this far above the lane's top.
    constexpr int INFO_SCALE_OVERHANG = 5;

    // Indexed by the DATA_ constants, so the order has to follow them; the texts are also the keys
    // handed to TRANS.
    const char* const kInfoDataTypeNames[CGraphicInfo::NUM_DATA_TYPES] = {
        "Velocity", "Controller", "Pitch Bend", "Prg Change", "Tempo", "After Touch", "Channel Pressure"
    };
    // The index is the value kept in m_drawShape; the shape menu's ids are one higher.
    const char* const kInfoShapeNames[] = { "Free Form", "Straight Line", "Parabola", "Random" };

    // The current track's record, or null.
    CTrack* InfoCurrentTrack()
    {
        if (gScore == nullptr || gScore->GetNumTracks() <= 0)
            return nullptr;
        return gScore->GetTrack (GetCurrentTrack());
    }

    // The nearest multiple of a step, halves rounding down, the sign kept.
    int InfoSnapTo (int clock, int step)
    {
        // A zero step would make the remainder below a division by zero, so the clock comes back
        // unchanged.
        if (step <= 0)
            return clock;
        // Adding half a step less one before cutting down to a multiple sends an exact half to the
        // lower one: with step 240, clock 120 gives d = 239 and so 0, clock 121 gives d = 240 and
        // so 240. The work is done on the absolute value, so -121 becomes -240.
        const int d = step / 2 + std::abs (clock) - 1;
        const int snapped = d - d % step;
        return clock < 0 ? -snapped : snapped;
    }
}

// The settings at their start, the controls in their places.
CGraphicInfo::CGraphicInfo()
{
    setName ("Graphic Info");
    gGraphicInfo = this;

    AddComboBox (m_trackList, this, { 4, 46, INFO_LIST_WIDTH, 20 }, false);

    const char* const toolNames[] = { "Select", "Pencil", "Eraser", "Scrub" };
    // The order select, pencil, eraser, scrub is relied on by the button globals, ShowToolPressed,
    // UpdateToolButtons and buttonClicked.
    for (std::size_t i = 0; i < m_toolButtons.size(); ++i)
    {
        m_toolButtons[i] = std::make_unique<CFontCharBtn>();
        CFontCharBtn& button = *m_toolButtons[i];
        button.setName (toolNames[i]);
        // The program's tool pictures: arrow, pencil, eraser, and the hand for scrubbing.
        button.m_charCode = INFO_FIRST_TOOL_PICTURE + static_cast<int> (i);
        // A click leaves the lit state alone; ShowToolPressed sets it from the tool in force, so a
        // refused tool does not stay lit.
        button.setClickingTogglesState (false);
        button.setConnectedEdges ((i > 0 ? juce::Button::ConnectedOnLeft : 0)
                                  | (i + 1 < m_toolButtons.size() ? juce::Button::ConnectedOnRight : 0));
        button.addListener (this);
        addAndMakeVisible (button);
    }
    m_toolButtons[1]->m_bMarker = true;
    gSelectToolBtn = m_toolButtons[0].get();
    gPencilToolBtn = m_toolButtons[1].get();
    gEraserToolBtn = m_toolButtons[2].get();
    gScrubToolBtn = m_toolButtons[3].get();
    ShowToolPressed (TOOL_SELECT);
    m_pianoKeys.m_pInfo = this;
    // Added hidden; CGraphicData::resized gives the keys their place and shows them in piano-roll
    // view.
    addChildComponent (m_pianoKeys);

    AddLabel (m_positionLabel, { 104, 3, 71, 21 }, false, juce::String::formatted ("%d:%d:%03d", 1, 1, 0),
              juce::Justification::centred);
    AddLabel (m_pitchLabel, { 104, 16, 71, 21 }, false, "C3", juce::Justification::centred);
    for (CLabel* label : { &m_positionLabel, &m_pitchLabel })
    {
        label->setColour (juce::Label::textColourId, juce::Colour (INFO_LIGHT_GREY));
        label->setInterceptsMouseClicks (false, false);
    }

    m_notesPane = std::make_unique<CSectionPane>();
    m_notesPane->SetTitle ("Notes");
    m_noteBox = std::make_unique<CNoteBox>();
    m_noteBox->setTopLeftPosition (INFO_NOTES_INSET, INFO_NOTES_TITLE + INFO_NOTES_INSET / 2);
    m_notesPane->addAndMakeVisible (m_noteBox.get());
    // The pane takes its size from the note box, so the box has to be built and positioned first.
    m_notesPane->setBounds (4, INFO_NOTES_Y, m_noteBox->getWidth() + 2 * INFO_NOTES_INSET,
                            m_noteBox->getBottom() + INFO_NOTES_INSET);
    addAndMakeVisible (m_notesPane.get());
    gGraphicNoteBox = m_noteBox.get();

    // The y of 0 here and in the rows that follow is provisional: resized sets it from the notes
    // pane's bottom.
    AddButton (m_autoTranscribe, this, { 4, 0, 230, 16 }, 0, TRANS ("Auto-transcribe edits"));
    AddButton (m_diamondHeads, this, { 4, 0, 230, 16 }, 0, TRANS ("Diamond note heads"));
    m_autoTranscribe.setClickingTogglesState (true);
    m_diamondHeads.setClickingTogglesState (true);
    m_autoTranscribe.setWantsKeyboardFocus (false);
    m_diamondHeads.setWantsKeyboardFocus (false);

    addAndMakeVisible (m_dataTypeBtn);
    m_dataTypeBtn.setButtonText (TRANS (DataTypeName (DATA_VELOCITY)));
    m_dataTypeBtn.setTooltip (TRANS ("Choose data type to edit"));
    m_dataTypeBtn.addListener (this);
    AddComboBox (m_controllerList, this, { 4, 0, INFO_LIST_WIDTH, 20 }, false);
    m_controllerList.setTooltip (TRANS ("Choose controller type to edit"));
    m_controllerList.setVisible (false);

    const juce::Font labelFont (15.0f);
    AddLabel (m_fromLabel, { 4, 0, 100, INFO_ROW_HEIGHT }, false, TRANS ("From"), juce::Justification::centredRight);
    m_fromLabel.setFont (labelFont);
    AddNumeric (m_tempoMinField, this, { 106, 0, 30, INFO_ROW_HEIGHT }, false, 0);
    AddLabel (m_toLabel, { 138, 0, 24, INFO_ROW_HEIGHT }, false, TRANS ("to"), juce::Justification::centred);
    m_toLabel.setFont (labelFont);
    AddNumeric (m_tempoMaxField, this, { 164, 0, 30, INFO_ROW_HEIGHT }, false, 0);
    // Each field gets the other's value as its inner limit, to keep the low tempo from passing the
    // high one.
    m_tempoMinField.SetRange (INFO_TEMPO_LOWEST, m_tempoMax, m_tempoMin);
    m_tempoMaxField.SetRange (m_tempoMin, INFO_TEMPO_HIGHEST, m_tempoMax);
    for (juce::Component* part : std::initializer_list<juce::Component*> { &m_fromLabel, &m_toLabel, &m_tempoMinField, &m_tempoMaxField })
        part->setVisible (false);

    // ColoursChanged dereferences the tool buttons, so registering comes after they are made.
    AddColorListener (this);
}

// The global goes with the bar.
CGraphicInfo::~CGraphicInfo()
{
    // A newer bar may have taken the global over, so it is cleared just when it still points here.
    if (gGraphicInfo == this)
        gGraphicInfo = nullptr;
    if (gGraphicNoteBox == m_noteBox.get())
        gGraphicNoteBox = nullptr;
    // The constructor sets the four button globals together, so the first one decides for all.
    // Left alone they would dangle, because the buttons are destroyed with the bar.
    if (gSelectToolBtn == m_toolButtons[0].get())
    {
        gSelectToolBtn = nullptr;
        gPencilToolBtn = nullptr;
        gEraserToolBtn = nullptr;
        gScrubToolBtn = nullptr;
    }
}

// ---------------------------------------------------------------------------
// Grid queries

// See the header.
int CGraphicInfo::GetGridClocks() const
{
    // Each step of m_gridValue halves the whole note: 0 is a whole note, 2 a quarter, 3 an eighth.
    // The clamp keeps the shift within the values the menu offers.
    const int grid = CLOCKS_PER_WHOLE >> std::clamp (m_gridValue, 0, NUM_GRID_VALUES - 1);
    // Three triplet notes fill the time of two plain ones, hence two thirds. Multiplying first
    // means rounding can happen just once: 240 clocks give 480 / 3 = 160.
    return m_triplets != 0 ? grid * 2 / 3 : grid;
}

// See the header.
int CGraphicInfo::GetQuantizeClocks() const
{
    // Snap to Grid overrides the quantize value, so the result then follows the grid with its
    // triplets; the quantize value has no triplet form.
    if (m_snapToGrid != 0)
        return GetGridClocks();
    return CLOCKS_PER_WHOLE >> std::clamp (m_quantizeValue, 0, NUM_GRID_VALUES - 1);
}

// See the header.
int CGraphicInfo::GetDataStep() const
{
    // Drawn data is spaced by the grid whether or not a snapping switch is on.
    return GetGridClocks();
}

// See the header.
int CGraphicInfo::SnapClock (int clock) const
{
    // Either switch alone turns snapping on. Quantize alone uses its own note value; with Snap to
    // Grid set, the grid decides, also when both are on.
    if (m_snapToGrid == 0 && m_quantize == 0)
        return clock;
    return InfoSnapTo (clock, GetQuantizeClocks());
}

// ---------------------------------------------------------------------------
// Settings

// See the header.
void CGraphicInfo::SetTrack (int dataType, int controller)
{
    // Without a track nothing changes, not even the settings passed in.
    if (gScore == nullptr || gScore->GetNumTracks() <= 0)
        return;

    // -1 keeps the controller in force. A new one is stored before FillControllerList runs,
    // because that method selects m_controller in the list.
    if (controller != -1)
        m_controller = controller;
    // -1 keeps the data type, yet SetDataType still runs, so the track list and the rows under the
    // note box are brought up to date for the current track.
    SetDataType (dataType == -1 ? m_dataType : dataType);
    FillControllerList();
    ShowTypeControls();

    // SetPianoRollMode also lays the data area out again, which places this bar's piano keys and
    // shows or hides them.
    if (m_pData != nullptr)
        m_pData->SetPianoRollMode (m_pianoRoll != 0);
    m_noteBox->RefreshFromTool();
    repaint();
}

// See the header.
void CGraphicInfo::SetDataType (int dataType)
{
    // An out-of-range type lands on the nearest valid one, so the name table and the menu tick get
    // a usable index.
    m_dataType = std::clamp (dataType, 0, NUM_DATA_TYPES - 1);
    m_dataTypeBtn.setButtonText (TRANS (DataTypeName (m_dataType)));
    FillTrackList();
    ShowTypeControls();
    resized();
    repaint();
}

// The controller list for the track's first voice's sound, the kept
// controller selected.
void CGraphicInfo::FillControllerList()
{
    CTrack* track = InfoCurrentTrack();
    if (track == nullptr)
        return;
    // Uses the sound of the current voice, clamped to the voices a track has, so the list depends
    // on the voice as well as on the track.
    const TItemVoiceSound sound = TItemVoiceSound::Of (*track, std::clamp (GetCurrentVoice(), 0, CTrack::NUM_VOICES - 1));
    FillControllerCombo (m_controllerList, sound.deviceId, sound.libraryIndex, TPatchContext { sound.voiceName, {} },
                         gPrefs.m_showAllPopupNames, {});
    // The selection is made again after filling, from m_controller and not from what the list
    // showed before.
    SelectComboValue (m_controllerList, m_controller);
}

// Controller list for Controller, tempo range for Tempo, diamond heads on
// drum tracks.
void CGraphicInfo::ShowTypeControls()
{
    m_controllerList.setVisible (m_dataType == DATA_CONTROLLER);
    const bool tempo = m_dataType == DATA_TEMPO;
    for (juce::Component* part : std::initializer_list<juce::Component*> { &m_fromLabel, &m_toLabel, &m_tempoMinField, &m_tempoMaxField })
        part->setVisible (tempo);
    // The fields are set from the same two members that GetValueScale reads, so the numbers shown
    // and the scale agree.
    m_tempoMinField.SetRange (INFO_TEMPO_LOWEST, m_tempoMax, m_tempoMin);
    m_tempoMaxField.SetRange (m_tempoMin, INFO_TEMPO_HIGHEST, m_tempoMax);
    CTrack* track = InfoCurrentTrack();
    // The box is hidden without a track as well as on a track that is no drum track.
    m_diamondHeads.setVisible (track != nullptr && track->IsDrumTrack());
}

// See the header. The lanes draw the shown score's current track, so the
// box lists the shown score's tracks: a part's own while a part is shown.
// The items are made again only when the names changed.
void CGraphicInfo::FillTrackList()
{
    if (gScore == nullptr)
        return;
    // JUCE does not allow a combo box item with empty text, so a nameless track is listed as a
    // single space.
    juce::StringArray names;
    for (int t = 0; t < gScore->GetNumTracks(); ++t)
        if (CTrack* track = gScore->GetTrack (t))
            names.add (juce::String::fromUTF8 (track->m_name).isEmpty() ? " " : juce::String::fromUTF8 (track->m_name));
    // A different count settles it at once; with equal counts the names are compared one by one up
    // to the first difference.
    bool same = names.size() == m_trackList.getNumItems();
    for (int i = 0; same && i < names.size(); ++i)
        same = m_trackList.getItemText (i) == names[i];
    if (! same)
    {
        // Clearing and selecting send no notification, since comboBoxChanged would answer with
        // MoveCursor as if the user had picked a track. Ids start at 1 because JUCE uses 0 for
        // nothing selected.
        m_trackList.clear (juce::dontSendNotification);
        for (int i = 0; i < names.size(); ++i)
            m_trackList.addItem (names[i], i + 1);
    }
    if (gScore->GetNumTracks() > 0)
        m_trackList.setSelectedId (GetCurrentTrack() + 1, juce::dontSendNotification);
}

// See the header.
void CGraphicInfo::ShowToolPressed (int tool)
{
    // The same order as m_toolButtons. Every button is set from the one tool value, so the former
    // one goes dark, and without a notification this does not come back as a click.
    const int tools[] = { TOOL_SELECT, TOOL_PENCIL, TOOL_ERASER, TOOL_SCRUB };
    for (std::size_t i = 0; i < m_toolButtons.size(); ++i)
        m_toolButtons[i]->setToggleState (tools[i] == tool, juce::dontSendNotification);
}

// See the header.
void CGraphicInfo::SetTool (int tool)
{
    // While the insert tools are refused, a request for pencil or eraser ends in Select; Select
    // and Scrub pass unchanged.
    if (InsertToolRefused() && (tool == TOOL_PENCIL || tool == TOOL_ERASER))
        tool = TOOL_SELECT;
    m_tool = tool;
    ShowToolPressed (tool);
}

// See the header.
void CGraphicInfo::UpdateToolButtons()
{
    // A part's notes and data are a copy its next showing builds again: the
    // pencil and the eraser are greyed while a part is shown.
    const bool partShown = InsertToolRefused();
    m_toolButtons[1]->setEnabled (! partShown);
    m_toolButtons[2]->setEnabled (! partShown);
    // The program's tool is taken over for pencil and eraser; with any other the bar goes back to
    // Select, even if Scrub was chosen here before.
    const int tool = gToolState.m_tool;
    m_tool = ! partShown && (tool == TOOL_PENCIL || tool == TOOL_ERASER) ? tool : TOOL_SELECT;
    ShowToolPressed (m_tool);
    m_noteBox->RefreshFromTool();
}

// See the header.
const TToolState& GetGraphicInsertState()
{
    if (gGraphicNoteBox != nullptr)
        return gGraphicNoteBox->GetInsertState();
    static TToolState lone;
    // Without a note box the program's tool state is copied and turned into an insert state for
    // notes, its note cell serving as the code. The static copy is made anew at each call and
    // handed out by reference, so a reference kept from an earlier call changes with the next one.
    lone = gToolState;
    lone.m_tool = TToolState::INSERT_TOOL;
    lone.m_tab = 0;
    lone.m_kind = CToolBox::NOTES_KIND;
    lone.m_code = lone.m_noteCell;
    lone.m_cursorState = -1;
    return lone;
}

// See the header.
void CGraphicInfo::SetPianoRoll (bool pianoRoll)
{
    m_pianoRoll = pianoRoll ? 1 : 0;
    // SetTrack lays the data area out again, so the horizontal place is noted first and put back
    // afterwards.
    const int x = m_pViewPort != nullptr ? m_pViewPort->getViewPositionX() : 0;
    SetTrack (-1, -1);
    if (m_pViewPort != nullptr)
    {
        m_pViewPort->setViewPosition (x, m_pViewPort->getViewPositionY());
        m_pViewPort->SyncZoomSliders();
    }
    RepaintEditor();
}

// See the header.
void CGraphicInfo::RepaintEditor()
{
    if (m_pData != nullptr)
    {
        // The layout goes before the repaint, as it fits the roll's height to the row height and
        // places the piano keys.
        m_pData->resized();
        m_pData->RepaintAll();
    }
    repaint();
}

// ---------------------------------------------------------------------------
// Menus

// See the header.
juce::String CGraphicInfo::DataTypeName (int dataType)
{
    // A number outside the table gives an empty text.
    return dataType >= 0 && dataType < NUM_DATA_TYPES ? kInfoDataTypeNames[dataType] : "";
}

// See the header.
juce::String CGraphicInfo::NoteValueName (int index)
{
    // The denominator is two to the power of the index, matching the shift in GetGridClocks: 0 is
    // 1/1, 3 is 1/8.
    return index >= 0 && index < NUM_GRID_VALUES ? "1/" + juce::String (1 << index) : juce::String();
}

// See the header.
juce::PopupMenu CGraphicInfo::MakeDataTypeMenu() const
{
    juce::PopupMenu menu;
    for (int t = 0; t < NUM_DATA_TYPES; ++t)
    {
        // The controller type has no plain item; it opens the controller list as a submenu. A list
        // id is the controller number plus one, so controller 7 gets MENU_CONTROLLER_BASE + 8.
        if (t == DATA_CONTROLLER)
        {
            juce::PopupMenu controllers;
            for (int i = 0; i < m_controllerList.getNumItems(); ++i)
                controllers.addItem (MENU_CONTROLLER_BASE + m_controllerList.getItemId (i), m_controllerList.getItemText (i));
            menu.addSubMenu (TRANS (DataTypeName (t)), controllers, true, nullptr, m_dataType == t);
            continue;
        }
        menu.addItem (t + 1, TRANS (DataTypeName (t)), true, m_dataType == t);
    }
    menu.addSeparator();
    // These are positions in the controller list, not controller numbers; the number comes from
    // the item's id. A position past the end of a shorter list is left out.
    for (const int position : INFO_QUICK_CONTROLLERS)
        if (position < m_controllerList.getNumItems())
        {
            const int id = m_controllerList.getItemId (position);
            menu.addItem (MENU_CONTROLLER_BASE + id, m_controllerList.getItemText (position), true,
                          m_dataType == DATA_CONTROLLER && m_controller == id - 1);
        }
    menu.addSeparator();
    menu.addItem (MENU_EXPRESSIONS, TRANS ("Expressions"), true, gPrefs.m_showDataExpressions);
    return menu;
}

// See the header.
void CGraphicInfo::ChooseDataTypeItem (int id)
{
    // 0 comes from a menu closed without a choice.
    if (id <= 0)
        return;
    // Tested before the id ranges, so it cannot be taken for a type or a controller. It flips a
    // preference that the track view uses as well, hence both repaints, and leaves the data type
    // alone.
    if (id == MENU_EXPRESSIONS)
    {
        gPrefs.m_showDataExpressions = ! gPrefs.m_showDataExpressions;
        if (gCurrentScoreViews.repaintTrackView != nullptr)
            gCurrentScoreViews.repaintTrackView();
        if (m_pData != nullptr)
            m_pData->RepaintAll();
        return;
    }
    if (id < MENU_CONTROLLER_BASE)
    {
        SetTrack (id - 1, -1);
        return;
    }
    // Undoes both offsets: MENU_CONTROLLER_BASE + 8 becomes controller 7. As it is stored here
    // already, SetTrack gets -1 and keeps it.
    m_controller = id - MENU_CONTROLLER_BASE - 1;
    SetTrack (DATA_CONTROLLER, -1);
}

// See the header.
juce::PopupMenu CGraphicInfo::MakeGridMenu() const
{
    juce::PopupMenu menu;
    for (int v = 0; v < NUM_GRID_VALUES; ++v)
        menu.addItem (v + 1, NoteValueName (v), true, m_gridValue == v);
    // Triplets is a switch beside the chosen value, not a value of its own, so two ticks can show
    // at once.
    menu.addItem (INFO_MENU_TRIPLETS, TRANS ("Triplets"), true, m_triplets != 0);
    return menu;
}

// See the header.
void CGraphicInfo::ChooseGridItem (int id)
{
    // A new value leaves the triplet switch as it was. Id 0 or an unknown one returns before the
    // repaint.
    if (id >= 1 && id <= NUM_GRID_VALUES)
        m_gridValue = id - 1;
    else if (id == INFO_MENU_TRIPLETS)
        m_triplets = m_triplets != 0 ? 0 : 1;
    else
        return;
    RepaintEditor();
}

// See the header.
juce::PopupMenu CGraphicInfo::MakeQuantizeMenu() const
{
    juce::PopupMenu menu;
    // The tick marks the stored value even while Snap to Grid makes GetQuantizeClocks pass it
    // over.
    for (int v = 0; v < NUM_GRID_VALUES; ++v)
        menu.addItem (v + 1, NoteValueName (v), true, m_quantizeValue == v);
    menu.addItem (INFO_MENU_SNAP, TRANS ("Snap to Grid"), true, m_snapToGrid != 0);
    menu.addItem (INFO_MENU_QUANTIZE, TRANS ("Enable Quantize"), true, m_quantize != 0);
    return menu;
}

// See the header.
void CGraphicInfo::ChooseQuantizeItem (int id)
{
    // Choosing a value turns neither switch on: with both off, SnapClock goes on returning clocks
    // unchanged.
    if (id >= 1 && id <= NUM_GRID_VALUES)
        m_quantizeValue = id - 1;
    else if (id == INFO_MENU_SNAP)
        m_snapToGrid = m_snapToGrid != 0 ? 0 : 1;
    else if (id == INFO_MENU_QUANTIZE)
        m_quantize = m_quantize != 0 ? 0 : 1;
    else
        return;
    RepaintEditor();
}

// See the header.
int CGraphicInfo::ShowMenuAtPoint (const juce::PopupMenu& menu, juce::Point<int> screenPoint)
{
    return RunToolMenuAt (menu, screenPoint);
}

// Solo, mute and clear, then the kinds of data the track-bar holds.
juce::PopupMenu CGraphicInfo::MakeTrackBarMenu (int track, int bar) const
{
    juce::PopupMenu menu;
    // Without a score or track record, Solo and Mute are shown greyed and unticked.
    CTrack* record = gScore != nullptr ? gScore->GetTrack (track) : nullptr;
    const bool soloed = record != nullptr && (record->m_flags & CTrack::SOLO) != 0;
    const bool muted = record != nullptr && (record->m_flags & CTrack::MUTE) != 0;
    menu.addItem (BAR_MENU_SOLO, TRANS ("Solo Track"), record != nullptr, soloed);
    menu.addItem (BAR_MENU_MUTE, TRANS ("Mute Track"), record != nullptr, muted);
    menu.addItem (BAR_MENU_CLEAR, TRANS ("Clear Solo and Mute on all tracks"));
    menu.addSeparator();

    // A track-bar that is missing or has no item array ends the menu after the three fixed
    // entries.
    CTrkBar* trkBar = gScore != nullptr ? gScore->GetTrkBar (track, bar) : nullptr;
    if (trkBar == nullptr || trkBar->GetItems() == nullptr)
        return menu;

    // One pass notes which kinds occur, so each is listed once however many items there are; the
    // set does the same for controller numbers and sorts them.
    bool afterTouch = false, programs = false, pressure = false, bends = false;
    std::set<int> controllers;
    for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
        switch (item->m_type)
        {
            case AFTERTOUCH_OBJ: afterTouch = true; break;
            case PATCHCHANGE_OBJ: programs = true; break;
            case CHANNELPRESSURE_OBJ: pressure = true; break;
            case PITCHBEND_OBJ: bends = true; break;
            case CONTROLLER_OBJ: controllers.insert (static_cast<CData*> (item)->GetData1()); break;
            default: break;
        }

    // These ids are BAR_MENU_KIND_BASE plus the data type, which ChooseTrackBarItem subtracts
    // again.
    if (afterTouch)
        menu.addItem (BAR_MENU_KIND_BASE + DATA_AFTER_TOUCH, TRANS (DataTypeName (DATA_AFTER_TOUCH)));
    if (pressure)
        menu.addItem (BAR_MENU_KIND_BASE + DATA_CHANNEL_PRESSURE, TRANS (DataTypeName (DATA_CHANNEL_PRESSURE)));
    if (bends)
        menu.addItem (BAR_MENU_KIND_BASE + DATA_PITCH_BEND, TRANS (DataTypeName (DATA_PITCH_BEND)));
    if (programs)
        menu.addItem (BAR_MENU_KIND_BASE + DATA_PROGRAM, TRANS (DataTypeName (DATA_PROGRAM)));

    // The number is padded to three digits, so 7 reads 007 and sorts visually with 064. One
    // outside 0 to 127 gets no name, which keeps the index inside the name table.
    const auto controllerText = [] (int number) {
        return juce::String (number).paddedLeft ('0', 3) + " - "
               + juce::String (number >= 0 && number < 128 ? gControllerNames[static_cast<std::size_t> (number)] : "");
    };
    const juce::String word = TRANS (DataTypeName (DATA_CONTROLLER));
    // For two language settings the word and the number are joined without a space.
    const juce::String gap = gPrefs.m_language == 5 || gPrefs.m_language == 6 ? "" : " ";
    // Up to seven controllers stand in the menu itself; from eight on they move into a submenu.
    // The ids are the number plus one in both places, so the choice is handled alike.
    if (static_cast<int> (controllers.size()) > INFO_BAR_MENU_INLINE)
    {
        juce::PopupMenu sub;
        for (const int number : controllers)
            sub.addItem (number + 1, controllerText (number));
        menu.addSubMenu (word, sub);
    }
    else
        for (const int number : controllers)
            menu.addItem (number + 1, word + gap + controllerText (number));
    return menu;
}

// See the header.
void CGraphicInfo::ChooseTrackBarItem (int id)
{
    if (gScore == nullptr || id <= 0)
        return;
    const int track = GetCurrentTrack();
    // Solo and mute read the track's flags again at the moment of the choice and set the opposite
    // state.
    CTrack* record = gScore->GetTrack (track);
    // Lower ids are controller numbers plus one, so 8 shows controller 7. The highest controller,
    // 127, has id 128, and BAR_MENU_SOLO has to stay above that.
    if (id < BAR_MENU_SOLO)
        SetTrack (DATA_CONTROLLER, id - 1);
    else if (id == BAR_MENU_SOLO && record != nullptr)
        SetTrackSolo (track, -1, (record->m_flags & CTrack::SOLO) == 0, false, *gScore);
    else if (id == BAR_MENU_MUTE && record != nullptr)
        SetTrackMute (track, -1, (record->m_flags & CTrack::MUTE) == 0, false, *gScore);
    else if (id == BAR_MENU_CLEAR)
    {
        SetTrackSolo (track, -1, false, true, *gScore);
        SetTrackMute (track, -1, false, true, *gScore);
    }
    else if (id >= BAR_MENU_KIND_BASE)
        SetTrack (id - BAR_MENU_KIND_BASE, -1);
}

// See the header.
void CGraphicInfo::ShowTrackBarMenu (int track, int bar)
{
    ChooseTrackBarItem (RunToolMenu (MakeTrackBarMenu (track, bar)));
}

// ---------------------------------------------------------------------------
// Component

// Panel colour with a gradient head, the view and grid cells, the bevel.
void CGraphicInfo::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const juce::Colour panel = ThemeColour (TThemeRole::panel);
    g.fillAll (panel);
    g.setGradientFill (juce::ColourGradient (panel, 0.0f, 0.0f, panel.darker (0.5f), 0.0f, (float) INFO_HEADER_HEIGHT, false));
    g.fillRect (0, 0, w - 2, INFO_HEADER_HEIGHT);
    g.setColour (juce::Colour (INFO_DIM_GREY));
    g.fillRect (w - 1, 0, 1, getHeight());

    DrawPanelTab (g, 1, 1, CELL_WIDTH, m_pianoRoll != 0, TRANS ("Piano Roll"));
    DrawPanelTab (g, 1, 20, CELL_WIDTH, m_pianoRoll == 0, TRANS ("Staff View"));
    // An eighth grid with triplets reads G 1/8 (3). While Snap to Grid is on, its name replaces
    // the quantize value, which is then out of use; the cell is still lit by Enable Quantize
    // alone.
    const juce::String grid = "G " + NoteValueName (m_gridValue) + (m_triplets != 0 ? " (3)" : "");
    const juce::String quantize = m_snapToGrid != 0 ? TRANS ("Snap to Grid") : "Q " + NoteValueName (m_quantizeValue);
    DrawPanelTab (g, w - CELL_WIDTH - 2, 1, CELL_WIDTH, false, grid);
    DrawPanelTab (g, w - CELL_WIDTH - 2, 20, CELL_WIDTH, m_quantize != 0, quantize);
    g.setColour (juce::Colour (INFO_SILVER));
    for (const int x : { 1, w - CELL_WIDTH - 2 })
    {
        g.drawRect (x, 1, CELL_WIDTH, 38);
        g.fillRect (x, 20, CELL_WIDTH, 1);
    }

    if (m_pData != nullptr)
    {
        const auto lane = m_pData->GetDataLaneBounds();
        // The lane's bounds are empty while it is collapsed. Three pixels are taken off the bottom
        // below, so a height of 3 or less would leave no span for the scale.
        if (lane.getHeight() > 3)
        {
            g.setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
            g.setColour (juce::Colour (INFO_SCALE_GREY));
            const int top = lane.getY() + INFO_HEADER_HEIGHT;
            // JUCE takes the y as the text's baseline, so 4 pixels are added to bring the middle
            // of the digits to about the height of their value.
            for (const auto& label : GetValueScale (top, top + lane.getHeight() - 3))
                g.drawSingleLineText (label.text, w - 4, label.y + 4, juce::Justification::right);
        }
    }

    PaintStaffHeader (g);

    // Black on top and left, white at bottom and right, which makes the frame look sunken.
    const juce::Rectangle<int> bevel ((w - 71) / 2, 4, 71, 32);
    g.setColour (juce::Colours::black);
    g.fillRect (bevel.getX(), bevel.getY(), bevel.getWidth(), 2);
    g.fillRect (bevel.getX(), bevel.getY(), 2, bevel.getHeight());
    g.setColour (juce::Colours::white);
    g.fillRect (bevel.getX(), bevel.getBottom() - 2, bevel.getWidth(), 2);
    g.fillRect (bevel.getRight() - 2, bevel.getY(), 2, bevel.getHeight());
}

// See the header.
std::vector<CGraphicInfo::TScaleLabel> CGraphicInfo::GetValueScale (int top, int bottom) const
{
    std::vector<TScaleLabel> labels;
    const float span = static_cast<float> (bottom - top);
    // With a span of 0 the unit would be 0 too, y would never climb past the top, and the loops
    // below would not end.
    if (span <= 0.0f)
        return labels;
    if (m_dataType == DATA_PITCH_BEND)
    {
        // The bend's range is spread over 256 units of 64. In a span of 256 pixels the unit is 1
        // and labels stand 16 units apart: -8192 at the bottom, then -7168, and 0 at n = 128. At n
        // = 256 the sum is 8192 and is cut to 8191, the highest bend. A smaller span is labelled
        // half as often.
        const float unit = span / 256.0f;
        const int step = unit >= 1.0f ? 16 : 32;
        for (int n = 0;; n += step)
        {
            const int y = static_cast<int> (static_cast<float> (bottom) - static_cast<float> (n) * unit);
            if (y < top)
                break;
            labels.push_back ({ y, juce::String (std::min (n * 64 - 8192, 8191)) });
        }
        return labels;
    }
    const bool tempo = m_dataType == DATA_TEMPO;
    const int low = tempo ? m_tempoMin : 0;
    // A tempo range whose ends meet counts as 1, to avoid a division by zero. For 60 to 180 over
    // 240 pixels the unit is 2 and the step 10, giving 13 labels from 60 at the bottom to 180 at
    // the top; 190 would lie 20 pixels higher and ends the loop.
    const float unit = span / static_cast<float> (tempo ? std::max (1, m_tempoMax - m_tempoMin) : 128);
    // Above 1.5 pixels per value, a step of ten leaves more than 15 pixels between labels; below
    // that the step doubles.
    const int step = unit > 1.5f ? 10 : 20;
    for (int v = low;; v += step)
    {
        const int y = static_cast<int> (static_cast<float> (bottom) - static_cast<float> (v - low) * unit);
        if (y < top - INFO_SCALE_OVERHANG)
            break;
        labels.push_back ({ y, juce::String (v) });
    }
    return labels;
}

// The clef starts so far left that the signature ends near the right edge;
// a track of two or three staves gets its brace and a joining line.
void CGraphicInfo::PaintStaffHeader (juce::Graphics& g)
{
    CTrack* track = InfoCurrentTrack();
    // The track is tested before gScore is used: InfoCurrentTrack returns null without a score,
    // and the chain stops at the first test that holds.
    if (m_pianoRoll != 0 || m_pData == nullptr || gArtist == nullptr || track == nullptr || gScore->GetNumBars() <= 0)
        return;
    CStaffLane& lane = m_pData->m_staffLane;
    // Called before m_staffY is read below, so that the clefs stand at the present places of the
    // lane's staves.
    lane.LayOutStaves();
    const float viewX = static_cast<float> ((m_pViewPort != nullptr ? m_pViewPort->getViewPositionX() : 0) + 2);
    // Looks for the first measure whose right end reaches the left edge of the view, so clef and
    // key follow the scrolling. The last measure serves when the view lies beyond the end of the
    // score.
    int bar = gScore->GetNumBars() - 1;
    for (int b = 0; b < gScore->GetNumBars(); ++b)
        if (const CBar* measure = gScore->GetBar (b); measure != nullptr && measure->m_linearX + measure->m_linearWidth >= viewX)
        {
            bar = b;
            break;
        }
    const CTrkBar* trkBar = gScore->GetTrkBar (GetCurrentTrack(), bar);
    const CStaff* staff = trkBar != nullptr ? trkBar->GetStaff() : nullptr;
    if (staff == nullptr)
        return;

    const int key = std::clamp (staff->GetKey(), 0, NUM_KEYS - 1);
    const int count = key == INFO_EXTRA_KEY ? 3 : (key > INFO_FLAT_KEYS ? key - INFO_FLAT_KEYS : key);
    const float space = static_cast<float> (std::max (CStaffLane::MIN_SPACE, m_staffSpace));
    // Keeps one space free per accidental and six and a half more. With a space of 8 and two
    // accidentals the clef starts 4 + 64 = 68 pixels from the right edge, and the accidentals,
    // four spaces further on, at 36 and 28 pixels from it.
    const float clefX = static_cast<float> (getWidth()) - space / 2.0f - space * static_cast<float> (count + 6);
    const int staves = std::clamp (track->GetNumStaves(), 1, CStaffLane::MAX_STAVES);
    const int laneTop = lane.getY() + INFO_HEADER_HEIGHT;

    juce::Graphics::ScopedSaveState saved (g);
    const CArtistScope drawing (g);
    gArtist->SetMusicFont (2.0f * space, 0);
    gArtist->SetColour (juce::Colour (INFO_LIGHT_GREY));
    g.setColour (juce::Colour (INFO_LIGHT_GREY));
    for (int s = 0; s < staves; ++s)
    {
        const float middle = static_cast<float> (laneTop + lane.m_staffY[static_cast<std::size_t> (s)]);
        // The table's positions count half spaces upwards from the middle line: with a space of 8,
        // position 3 lies 12 pixels above it.
        const TClefInfo& clef = gClefTable[std::clamp (staff->GetClef (s), 0, NUM_CLEFS - 1)];
        gArtist->DrawCharAt (clefX, middle - static_cast<float> (clef.refPos) * space / 2.0f,
                             static_cast<std::uint16_t> (clef.glyph));
        for (int i = 0; i < count; ++i)
        {
            // The extra key: B and E flat, then F sharp.
            const bool sharp = key == INFO_EXTRA_KEY ? i == 2 : key > INFO_FLAT_KEYS;
            // F sharp comes first in the order of sharps, so the extra key's third sign takes
            // sharpPos[0], while its two flats take the first two flat positions.
            const int position = key == INFO_EXTRA_KEY && i == 2 ? clef.sharpPos[0]
                                                                 : (sharp ? clef.sharpPos[i] : clef.flatPos[i]);
            gArtist->DrawCharAt (clefX + space * static_cast<float> (4 + i), middle - static_cast<float> (position) * space / 2.0f,
                                 sharp ? INFO_SHARP_GLYPH : INFO_FLAT_GLYPH);
        }
    }
    if (staves > 1 && (track->m_trackType == 1 || track->m_trackType == 2))
    {
        // A staff of five lines reaches two spaces to either side of its middle, so the brace runs
        // from the top line of the first staff to the bottom line of the last. The joining line
        // stands between brace and clef, half a space left of the clef.
        const int top = laneTop + lane.m_staffY[0] - static_cast<int> (2.0f * space);
        const int bottom = laneTop + lane.m_staffY[static_cast<std::size_t> (staves - 1)] + static_cast<int> (2.0f * space);
        const int braceX = static_cast<int> (clefX - 1.25f * space);
        gArtist->DrawBrace (braceX, top, bottom, static_cast<int> (space));
        g.fillRect (static_cast<int> (clefX - space / 2.0f), top, 1, bottom - top);
    }
}

// Tools, the check boxes, the data-type button and the controller list.
void CGraphicInfo::resized()
{
    // Buttons 30 wide are set 29 apart, so neighbours overlap by one pixel and share an edge.
    for (std::size_t i = 0; i < m_toolButtons.size(); ++i)
        m_toolButtons[i]->setBounds (4 + 29 * static_cast<int> (i), INFO_TOOL_Y, INFO_TOOL_SIZE, INFO_TOOL_SIZE);
    m_notesPane->setTopLeftPosition (m_notesPane->getX(), INFO_NOTES_Y);
    // The rows below hang from this edge, so a taller note box moves them all down.
    const int a = m_notesPane->getBottom();
    m_autoTranscribe.setTopLeftPosition (m_autoTranscribe.getX(), a + INFO_TRANSCRIBE_GAP);
    m_diamondHeads.setTopLeftPosition (m_diamondHeads.getX(), a + INFO_DIAMOND_GAP);
    m_dataTypeBtn.setBounds (4, a + INFO_TYPE_GAP, INFO_LIST_WIDTH, INFO_BUTTON_HEIGHT);
    m_controllerList.setBounds (4, a + INFO_CONTROLLER_GAP, INFO_LIST_WIDTH, INFO_BUTTON_HEIGHT);
    m_controllerList.setVisible (m_dataType == DATA_CONTROLLER);
    const int tempoY = a + INFO_TEMPO_GAP;
    m_fromLabel.setTopLeftPosition (m_fromLabel.getX(), tempoY);
    m_tempoMinField.setTopLeftPosition (m_tempoMinField.getX(), tempoY);
    m_toLabel.setTopLeftPosition (m_toLabel.getX(), tempoY);
    m_tempoMaxField.setTopLeftPosition (m_tempoMaxField.getX(), tempoY);
}

// The lowest of the rows under the note box is the controller list or the
// tempo range, whichever the data type shows.
int CGraphicInfo::GetNeededHeight() const
{
    // Both rows count whichever is shown, so the height does not change with the data type: 74 +
    // 20 = 94 against 76 + 19 = 95, and with the margin of 4 the bar ends 99 pixels below the
    // notes pane.
    const int rows = std::max (INFO_CONTROLLER_GAP + INFO_BUTTON_HEIGHT, INFO_TEMPO_GAP + INFO_ROW_HEIGHT);
    return m_notesPane->getBottom() + rows + INFO_FOOT_MARGIN;
}

// The view cells' tooltips.
void CGraphicInfo::mouseMove (const juce::MouseEvent& event)
{
    const auto p = event.getPosition();
    // The sensitive zone is 20 pixels wider than the drawn cell; mouseDown uses the same limits,
    // so tooltip and click agree.
    if (p.x < CELL_WIDTH + 20 && p.y < 20)
        setTooltip (TRANS ("Use Piano Roll View"));
    else if (p.x < CELL_WIDTH + 20 && p.y < INFO_HEADER_HEIGHT)
        setTooltip (TRANS ("Use Staff View"));
    else
        setTooltip ({});
}

// The view cells, the grid and quantize menus, the mixer's options menu and
// the dark lanes.
void CGraphicInfo::mouseDown (const juce::MouseEvent& event)
{
    const auto p = event.getPosition();
    const int w = getWidth();
    // The return below covers this left strip over its full height, so the right click and Ctrl
    // click further down act only to the right of it.
    if (p.x < CELL_WIDTH + 20)
    {
        if (p.y < 20)
            SetPianoRoll (true);
        else if (p.y < INFO_HEADER_HEIGHT)
            SetPianoRoll (false);
        return;
    }
    if (p.x > w - CELL_WIDTH && p.y < 20)
    {
        ChooseGridItem (ShowMenuAtPoint (MakeGridMenu(), localPointToGlobal (juce::Point<int> (w - CELL_WIDTH, 20))));
        return;
    }
    if (p.x > w - CELL_WIDTH && p.y < INFO_HEADER_HEIGHT)
    {
        ChooseQuantizeItem (ShowMenuAtPoint (MakeQuantizeMenu(), localPointToGlobal (juce::Point<int> (w - CELL_WIDTH, INFO_HEADER_HEIGHT))));
        return;
    }
    // On macOS JUCE counts a Ctrl click as a popup click, so Ctrl is excluded here to leave it for
    // the dark lanes.
    if (event.mods.isPopupMenu() && ! event.mods.isCtrlDown())
    {
        if (gMixerInfo != nullptr && gMixerInfo->isVisible())
            gMixerInfo->ShowOptionsMenu();
        return;
    }
    // The dark setting is a global and not part of this bar, so the track view is repainted along
    // with the lanes.
    if (event.mods.isCtrlDown())
    {
        gGraphicDarkMode = ! gGraphicDarkMode;
        if (gCurrentScoreViews.repaintTrackView != nullptr)
            gCurrentScoreViews.repaintTrackView();
        if (m_pData != nullptr)
            m_pData->RepaintAll();
    }
}

// The tools, the diamond heads and the data-type menu.
void CGraphicInfo::buttonClicked (juce::Button* button)
{
    // The link to the program's tool may be unset; then the bar changes its own tool alone. Scrub
    // does not use the link at all.
    const auto setProgramTool = [] (int tool) {
        if (gGraphicEditorLinks.setTool)
            gGraphicEditorLinks.setTool (tool);
    };
    if (button == m_toolButtons[0].get())
    {
        setProgramTool (TOOL_SELECT);
        SetTool (TOOL_SELECT);
    }
    else if (button == m_toolButtons[1].get())
    {
        setProgramTool (TOOL_PENCIL);
        SetTool (TOOL_PENCIL);
        // The press is judged within the button: at (20, 25) both values reach 18 and the menu
        // opens, at (10, 25) the pencil is chosen without it.
        const auto press = m_toolButtons[1]->getMouseXYRelative();
        if (press.x >= INFO_TOOL_SIZE - INFO_MARKER_CORNER && press.y >= INFO_TOOL_SIZE - INFO_MARKER_CORNER)
        {
            juce::PopupMenu menu;
            for (int s = 0; s < 4; ++s)
                menu.addItem (s + 1, TRANS (kInfoShapeNames[s]), true, m_drawShape == s);
            // Closing the menu without a choice keeps the former shape; the pencil stays chosen
            // either way.
            if (const int id = RunToolMenu (menu); id > 0)
                m_drawShape = id - 1;
        }
    }
    else if (button == m_toolButtons[2].get())
    {
        setProgramTool (TOOL_ERASER);
        SetTool (TOOL_ERASER);
    }
    else if (button == m_toolButtons[3].get())
        SetTool (TOOL_SCRUB);
    else if (button == &m_diamondHeads)
    {
        if (m_pData != nullptr)
            m_pData->RepaintAll();
    }
    else if (button == &m_dataTypeBtn)
    {
        // The controllers of the track's sound as it is now: the list is
        // otherwise filled only when a data type was chosen, and a view
        // opened on another type offered an empty "Controller" entry.
        FillControllerList();
        ChooseDataTypeItem (RunToolMenu (MakeDataTypeMenu()));
    }
}

// The controller list and the track list.
void CGraphicInfo::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &m_controllerList)
    {
        // Data type and list contents stay as they are, so a repaint is enough and SetTrack, which
        // would fill this same list again, is not called.
        m_controller = m_controllerList.getSelectedId() - 1;
        if (m_pData != nullptr)
            m_pData->RepaintAll();
    }
    else if (box == &m_trackList && gScore != nullptr && m_trackList.getSelectedId() > 0)
        MoveCursor (false, m_trackList.getSelectedId() - 1, -1, -1);
    repaint();
}

// Either tempo field.
void CGraphicInfo::labelTextChanged (juce::Label* label)
{
    if (label == &m_tempoMinField || label == &m_tempoMaxField)
        ApplyTempoRange();
}

// See the header.
void CGraphicInfo::ApplyTempoRange()
{
    // The range widens to full tens, the low end downwards and the high end upwards: 63 to 141
    // becomes 60 to 150, while 140 stays 140.
    const int low = m_tempoMinField.GetValue() / INFO_TEMPO_ROUNDING * INFO_TEMPO_ROUNDING;
    const int high = (m_tempoMaxField.GetValue() + INFO_TEMPO_ROUNDING - 1) / INFO_TEMPO_ROUNDING * INFO_TEMPO_ROUNDING;
    m_tempoMinField.SetRange (INFO_TEMPO_LOWEST, high, low);
    m_tempoMaxField.SetRange (low, INFO_TEMPO_HIGHEST, high);
    // Read back from the fields after their limits are set, so the members hold what the fields
    // show.
    m_tempoMin = m_tempoMinField.GetValue();
    m_tempoMax = m_tempoMaxField.GetValue();
    // CGraphicData::resized also repaints this bar, which redraws the tempo scale for the new
    // range.
    if (m_pData != nullptr)
        m_pData->resized();
}

// The tool buttons take the theme's button colours.
void CGraphicInfo::ColoursChanged()
{
    for (auto& button : m_toolButtons)
    {
        // Each button holds its own copy of the colours, so a theme change has to be written into
        // every one before it repaints.
        button->m_offColour = ThemeColour (TThemeRole::btnText).getARGB();
        button->m_onColour = ThemeColour (TThemeRole::btnTextOn).getARGB();
        button->repaint();
    }
}
