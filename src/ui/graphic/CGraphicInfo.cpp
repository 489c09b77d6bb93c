#include "ui/graphic/CGraphicInfo.h"

#include "commands/CurrentScore.h"
#include "commands/TrackStateOps.h"
#include "devices/DeviceLookups.h"
#include "items/CData.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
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

CGraphicInfo* gGraphicInfo = nullptr;
CFontCharBtn* gSelectToolBtn = nullptr;
CFontCharBtn* gPencilToolBtn = nullptr;
CFontCharBtn* gEraserToolBtn = nullptr;
CFontCharBtn* gScrubToolBtn = nullptr;

namespace
{
    constexpr int INFO_HEADER_HEIGHT = 40;
    constexpr int INFO_ROW_HEIGHT = 19;
    constexpr int INFO_TOOL_SIZE = 30;
    constexpr int INFO_TOOL_Y = 70;
    constexpr int INFO_NOTES_BOTTOM = 104;
    constexpr int INFO_LIST_WIDTH = 170;
    constexpr int INFO_MARKER_CORNER = 12;
    // The tempo range's limits in beats per minute and its rounding.
    constexpr int INFO_TEMPO_LOWEST = 10;
    constexpr int INFO_TEMPO_HIGHEST = 300;
    constexpr int INFO_TEMPO_ROUNDING = 10;
    // The grid menu's "Triplets" and the quantize menu's switches.
    constexpr int INFO_MENU_TRIPLETS = 33;
    constexpr int INFO_MENU_SNAP = 8;
    constexpr int INFO_MENU_QUANTIZE = 9;
    // The controller list's quick entries in the data-type menu.
    constexpr int INFO_QUICK_CONTROLLERS[] = { 1, 2, 4, 7, 8, 10, 11, 64 };
    // More controllers than this make a submenu of the track-bar menu.
    constexpr int INFO_BAR_MENU_INLINE = 7;
    constexpr juce::uint32 INFO_SILVER = 0xffc0c0c0;
    constexpr juce::uint32 INFO_DIM_GREY = 0xff696969;
    constexpr juce::uint32 INFO_LIGHT_GREY = 0xffd3d3d3;

    const char* const kInfoDataTypeNames[CGraphicInfo::NUM_DATA_TYPES] = {
        "Velocity", "Controller", "Pitch Bend", "Prg Change", "Tempo", "After Touch", "Channel Pressure"
    };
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
        if (step <= 0)
            return clock;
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
    for (std::size_t i = 0; i < m_toolButtons.size(); ++i)
    {
        m_toolButtons[i] = std::make_unique<CFontCharBtn>();
        CFontCharBtn& button = *m_toolButtons[i];
        button.setName (toolNames[i]);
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
    addChildComponent (m_pianoKeys);

    AddLabel (m_positionLabel, { 104, 3, 71, 21 }, false, juce::String::formatted ("%d:%d:%03d", 1, 1, 0),
              juce::Justification::centred);
    AddLabel (m_pitchLabel, { 104, 16, 71, 21 }, false, "C3", juce::Justification::centred);
    for (CLabel* label : { &m_positionLabel, &m_pitchLabel })
    {
        label->setColour (juce::Label::textColourId, juce::Colour (INFO_LIGHT_GREY));
        label->setInterceptsMouseClicks (false, false);
    }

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
    m_tempoMinField.SetRange (INFO_TEMPO_LOWEST, m_tempoMax, m_tempoMin);
    m_tempoMaxField.SetRange (m_tempoMin, INFO_TEMPO_HIGHEST, m_tempoMax);
    for (juce::Component* part : std::initializer_list<juce::Component*> { &m_fromLabel, &m_toLabel, &m_tempoMinField, &m_tempoMaxField })
        part->setVisible (false);

    AddColorListener (this);
}

// The global goes with the bar.
CGraphicInfo::~CGraphicInfo()
{
    if (gGraphicInfo == this)
        gGraphicInfo = nullptr;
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
    const int grid = CLOCKS_PER_WHOLE >> std::clamp (m_gridValue, 0, NUM_GRID_VALUES - 1);
    return m_triplets != 0 ? grid * 2 / 3 : grid;
}

// See the header.
int CGraphicInfo::GetQuantizeClocks() const
{
    if (m_snapToGrid != 0)
        return GetGridClocks();
    return CLOCKS_PER_WHOLE >> std::clamp (m_quantizeValue, 0, NUM_GRID_VALUES - 1);
}

// See the header.
int CGraphicInfo::GetDataStep() const
{
    return GetGridClocks();
}

// See the header.
int CGraphicInfo::SnapClock (int clock) const
{
    if (m_snapToGrid == 0 && m_quantize == 0)
        return clock;
    return InfoSnapTo (clock, GetQuantizeClocks());
}

// ---------------------------------------------------------------------------
// Settings

// See the header.
void CGraphicInfo::SetTrack (int dataType, int controller)
{
    if (gScore == nullptr || gScore->GetNumTracks() <= 0)
        return;

    if (controller != -1)
        m_controller = controller;
    SetDataType (dataType == -1 ? m_dataType : dataType);
    FillControllerList();
    ShowTypeControls();

    if (m_pData != nullptr)
        m_pData->SetPianoRollMode (m_pianoRoll != 0);
    repaint();
}

// See the header.
void CGraphicInfo::SetDataType (int dataType)
{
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
    const TItemVoiceSound sound = TItemVoiceSound::Of (*track, std::clamp (GetCurrentVoice(), 0, CTrack::NUM_VOICES - 1));
    FillControllerCombo (m_controllerList, sound.deviceId, sound.libraryIndex, TPatchContext { sound.voiceName, {} },
                         gPrefs.m_showAllPopupNames, {});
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
    m_tempoMinField.SetRange (INFO_TEMPO_LOWEST, m_tempoMax, m_tempoMin);
    m_tempoMaxField.SetRange (m_tempoMin, INFO_TEMPO_HIGHEST, m_tempoMax);
    CTrack* track = InfoCurrentTrack();
    m_diamondHeads.setVisible (track != nullptr && track->IsDrumTrack());
}

// See the header.
void CGraphicInfo::FillTrackList()
{
    CScore* main = gMainScore != nullptr ? gMainScore : gScore;
    if (main == nullptr)
        return;
    m_trackList.clear (juce::dontSendNotification);
    for (int t = 0; t < main->GetNumTracks(); ++t)
        if (CTrack* track = main->GetTrack (t))
            m_trackList.addItem (juce::String::fromUTF8 (track->m_name).isEmpty() ? " " : juce::String::fromUTF8 (track->m_name), t + 1);
    if (gScore != nullptr && gScore->GetNumTracks() > 0)
        m_trackList.setSelectedId (GetCurrentTrack() + 1, juce::dontSendNotification);
}

// See the header.
void CGraphicInfo::ShowToolPressed (int tool)
{
    const int tools[] = { TOOL_SELECT, TOOL_PENCIL, TOOL_ERASER, TOOL_SCRUB };
    for (std::size_t i = 0; i < m_toolButtons.size(); ++i)
        m_toolButtons[i]->setToggleState (tools[i] == tool, juce::dontSendNotification);
}

// See the header.
void CGraphicInfo::SetTool (int tool)
{
    m_tool = tool;
    ShowToolPressed (tool);
}

// See the header.
void CGraphicInfo::UpdateToolButtons()
{
    const int tool = gToolState.m_tool;
    m_tool = tool == TOOL_PENCIL || tool == TOOL_ERASER ? tool : TOOL_SELECT;
    ShowToolPressed (m_tool);
}

// See the header.
void CGraphicInfo::SetPianoRoll (bool pianoRoll)
{
    m_pianoRoll = pianoRoll ? 1 : 0;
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
    return dataType >= 0 && dataType < NUM_DATA_TYPES ? kInfoDataTypeNames[dataType] : "";
}

// See the header.
juce::String CGraphicInfo::NoteValueName (int index)
{
    return index >= 0 && index < NUM_GRID_VALUES ? "1/" + juce::String (1 << index) : juce::String();
}

// See the header.
juce::PopupMenu CGraphicInfo::MakeDataTypeMenu() const
{
    juce::PopupMenu menu;
    for (int t = 0; t < NUM_DATA_TYPES; ++t)
    {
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
    if (id <= 0)
        return;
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
    m_controller = id - MENU_CONTROLLER_BASE - 1;
    SetTrack (DATA_CONTROLLER, -1);
}

// See the header.
juce::PopupMenu CGraphicInfo::MakeGridMenu() const
{
    juce::PopupMenu menu;
    for (int v = 0; v < NUM_GRID_VALUES; ++v)
        menu.addItem (v + 1, NoteValueName (v), true, m_gridValue == v);
    menu.addItem (INFO_MENU_TRIPLETS, TRANS ("Triplets"), true, m_triplets != 0);
    return menu;
}

// See the header.
void CGraphicInfo::ChooseGridItem (int id)
{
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
    for (int v = 0; v < NUM_GRID_VALUES; ++v)
        menu.addItem (v + 1, NoteValueName (v), true, m_quantizeValue == v);
    menu.addItem (INFO_MENU_SNAP, TRANS ("Snap to Grid"), true, m_snapToGrid != 0);
    menu.addItem (INFO_MENU_QUANTIZE, TRANS ("Enable Quantize"), true, m_quantize != 0);
    return menu;
}

// See the header.
void CGraphicInfo::ChooseQuantizeItem (int id)
{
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
    CTrack* record = gScore != nullptr ? gScore->GetTrack (track) : nullptr;
    const bool soloed = record != nullptr && (record->m_flags & CTrack::SOLO) != 0;
    const bool muted = record != nullptr && (record->m_flags & CTrack::MUTE) != 0;
    menu.addItem (BAR_MENU_SOLO, TRANS ("Solo Track"), record != nullptr, soloed);
    menu.addItem (BAR_MENU_MUTE, TRANS ("Mute Track"), record != nullptr, muted);
    menu.addItem (BAR_MENU_CLEAR, TRANS ("Clear Solo and Mute on all tracks"));
    menu.addSeparator();

    CTrkBar* trkBar = gScore != nullptr ? gScore->GetTrkBar (track, bar) : nullptr;
    if (trkBar == nullptr || trkBar->GetItems() == nullptr)
        return menu;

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

    if (afterTouch)
        menu.addItem (BAR_MENU_KIND_BASE + DATA_AFTER_TOUCH, TRANS (DataTypeName (DATA_AFTER_TOUCH)));
    if (pressure)
        menu.addItem (BAR_MENU_KIND_BASE + DATA_CHANNEL_PRESSURE, TRANS (DataTypeName (DATA_CHANNEL_PRESSURE)));
    if (bends)
        menu.addItem (BAR_MENU_KIND_BASE + DATA_PITCH_BEND, TRANS (DataTypeName (DATA_PITCH_BEND)));
    if (programs)
        menu.addItem (BAR_MENU_KIND_BASE + DATA_PROGRAM, TRANS (DataTypeName (DATA_PROGRAM)));

    const auto controllerText = [] (int number) {
        return juce::String (number).paddedLeft ('0', 3) + " - "
               + juce::String (number >= 0 && number < 128 ? gControllerNames[static_cast<std::size_t> (number)] : "");
    };
    const juce::String word = TRANS (DataTypeName (DATA_CONTROLLER));
    const juce::String gap = gPrefs.m_language == 5 || gPrefs.m_language == 6 ? "" : " ";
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
    CTrack* record = gScore->GetTrack (track);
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

    const juce::Rectangle<int> bevel ((w - 71) / 2, 4, 71, 32);
    g.setColour (juce::Colours::black);
    g.fillRect (bevel.getX(), bevel.getY(), bevel.getWidth(), 2);
    g.fillRect (bevel.getX(), bevel.getY(), 2, bevel.getHeight());
    g.setColour (juce::Colours::white);
    g.fillRect (bevel.getX(), bevel.getBottom() - 2, bevel.getWidth(), 2);
    g.fillRect (bevel.getRight() - 2, bevel.getY(), 2, bevel.getHeight());
}

// Tools, the check boxes, the data-type button and the controller list.
void CGraphicInfo::resized()
{
    for (std::size_t i = 0; i < m_toolButtons.size(); ++i)
        m_toolButtons[i]->setBounds (4 + 29 * static_cast<int> (i), INFO_TOOL_Y, INFO_TOOL_SIZE, INFO_TOOL_SIZE);
    const int a = INFO_NOTES_BOTTOM;
    m_autoTranscribe.setTopLeftPosition (m_autoTranscribe.getX(), a + 10);
    m_diamondHeads.setTopLeftPosition (m_diamondHeads.getX(), a + 30);
    m_dataTypeBtn.setBounds (4, a + 54, INFO_LIST_WIDTH, 20);
    m_controllerList.setBounds (4, a + 74, INFO_LIST_WIDTH, 20);
    m_controllerList.setVisible (m_dataType == DATA_CONTROLLER);
    const int tempoY = a + 76;
    m_fromLabel.setTopLeftPosition (m_fromLabel.getX(), tempoY);
    m_tempoMinField.setTopLeftPosition (m_tempoMinField.getX(), tempoY);
    m_toLabel.setTopLeftPosition (m_toLabel.getX(), tempoY);
    m_tempoMaxField.setTopLeftPosition (m_tempoMaxField.getX(), tempoY);
}

// The view cells' tooltips.
void CGraphicInfo::mouseMove (const juce::MouseEvent& event)
{
    const auto p = event.getPosition();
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
    if (event.mods.isPopupMenu() && ! event.mods.isCtrlDown())
    {
        if (gMixerInfo != nullptr && gMixerInfo->isVisible())
            gMixerInfo->ShowOptionsMenu();
        return;
    }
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
        const auto press = m_toolButtons[1]->getMouseXYRelative();
        if (press.x >= INFO_TOOL_SIZE - INFO_MARKER_CORNER && press.y >= INFO_TOOL_SIZE - INFO_MARKER_CORNER)
        {
            juce::PopupMenu menu;
            for (int s = 0; s < 4; ++s)
                menu.addItem (s + 1, TRANS (kInfoShapeNames[s]), true, m_drawShape == s);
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
        ChooseDataTypeItem (RunToolMenu (MakeDataTypeMenu()));
}

// The controller list and the track list.
void CGraphicInfo::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &m_controllerList)
    {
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
    const int low = m_tempoMinField.GetValue() / INFO_TEMPO_ROUNDING * INFO_TEMPO_ROUNDING;
    const int high = (m_tempoMaxField.GetValue() + INFO_TEMPO_ROUNDING - 1) / INFO_TEMPO_ROUNDING * INFO_TEMPO_ROUNDING;
    m_tempoMinField.SetRange (INFO_TEMPO_LOWEST, high, low);
    m_tempoMaxField.SetRange (low, INFO_TEMPO_HIGHEST, high);
    m_tempoMin = m_tempoMinField.GetValue();
    m_tempoMax = m_tempoMaxField.GetValue();
    if (m_pData != nullptr)
        m_pData->resized();
}

// The tool buttons take the theme's button colours.
void CGraphicInfo::ColoursChanged()
{
    for (auto& button : m_toolButtons)
    {
        button->m_offColour = ThemeColour (TThemeRole::btnText).getARGB();
        button->m_onColour = ThemeColour (TThemeRole::btnTextOn).getARGB();
        button->repaint();
    }
}
