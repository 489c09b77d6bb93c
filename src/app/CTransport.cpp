/*
 * Turns presses, commands, menu choices and remote input into changes of tool, view and playback,
 * and keeps the buttons in step with the result. buttonClicked knows some buttons by address and
 * the others by the command CommandOf finds for their glyph; playback commands go through
 * DoTransportCommand, and UpdatePlayButtons shows the state they leave. Refresh does the recurring
 * work, called by a timer that runs only while needed and by a wake from the MIDI thread. Until
 * BuildControls has run there are no buttons to lay out or look up. The main view is reached
 * through gMainView and gTransportLinks, which may be empty.
 */
#include "app/CTransport.h"
#include "commands/PlayFollower.h"

#include "app/CBarSlider.h"
#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "app/CTransportMenus.h"
#include "app/CommandIds.h"
#include "app/TransportRemote.h"
#include "audio/PendingTransportInput.h"
#include "app/ViewCommands.h"
#include "commands/CTapeDeck.h"
#include "audio/TapeDeckSeams.h"
#include "commands/CommandRouter.h"
#include "commands/CurrentScore.h"
#include "commands/OpenScores.h"
#include "commands/ScoreAccessors.h"
#include "model/score/BarEditLinks.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "ui/dialogs/NoteValueMenu.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/panels/PartRows.h"

#include <algorithm>
#include <utility>

// Set by the constructor and cleared by the destructor, so code that runs later, such as posted
// calls and menu results, has to check it for null.
CTransport* gTransport = nullptr;
// Callbacks into the main view. Each may be empty and is tested before it is called.
TTransportLinks gTransportLinks;
// Plain pointers to buttons owned by the transport; PublishButtons fills them and empties them
// again before the buttons go.
TTransportButtons gTransportButtons;
// The tool to return to when the command of the tool in hand is given again.
int gPrevTool = 0;
// Replay is a form of loop: SetReplay switches this and gLoopOn together, and SetLoop ends both
// when this is on.
bool gReplayOn = false;
// The preference cut down by the layout: resized makes it true only when the tempo is wanted and
// the layout is not narrow. Code that lays out or fills the time pane reads this, not the
// preference.
bool gShowTempoMeter = false;

namespace
{
    constexpr int TRANSPORT_FLIP_TRANSPOSED = 0x3533;

    // The end of the score as a play position.
    constexpr int TRANSPORT_END_OF_SCORE = 32767;
    // The width of the menu column and of its view menu button.
    constexpr int TRANSPORT_MENU_COLUMN = 144;
    // The voice menu gets the rest of the column, 144 - 78 = 66 pixels.
    constexpr int TRANSPORT_VIEW_MENU_WIDTH = 78;
    // The size of the corner of a button that opens its menu.
    constexpr int TRANSPORT_MENU_CORNER = 12;
    // Places a row of buttons from x, each overlapping the last by one pixel;
    // answers the x after the row.
    int PlaceTransportRow (std::initializer_list<juce::Component*> row, int x, int y, int w, int h)
    {
        // The shared pixel makes neighbouring borders one line. Two buttons 40 wide from x 8 stand
        // at 8 and 47, and the answer is 87, the right edge of the last, since the final overlap
        // is given back.
        for (juce::Component* c : row)
        {
            c->setBounds (x, y, w, h);
            x += w - 1;
        }
        return x + 1;
    }

    // Called on the MIDI thread after it left a command or a control: the
    // transport takes it on the message thread.
    void WakeTransportForInput()
    {
        // The pointer is read when the call runs, not when it is posted, because the transport may
        // be deleted in between.
        juce::MessageManager::callAsync ([] {
            if (gTransport != nullptr)
                gTransport->Refresh();
        });
    }
}

// See the header.
TTransportMetrics GetTransportMetrics (bool narrow, bool wide, bool undoButtons, bool timeCode, bool tempoMeter)
{
    // Narrow wins over wide if both are set, and the undo buttons matter only in the narrow
    // layout, where two more buttons have to fit. The zeros are placeholders for the time pane's
    // size, filled in below.
    TTransportMetrics m;
    if (narrow && undoButtons)
        m = { 28, 28, 2, 0, 0 };
    else if (narrow)
        m = { 32, 30, 4, 0, 0 };
    else if (wide)
        m = { 50, 48, 4, 0, 0 };
    else
        m = { 40, 30, 4, 0, 0 };

    // The time pane's width is built in two steps: the usual layout with the measure display takes
    // 190, and 230 with the tempo and meter; the wide one takes 250, and 310 with them.
    if (wide)
        m.timeWidth = timeCode ? 210 : 250;
    else
        m.timeWidth = timeCode ? 170 : 190;
    if (tempoMeter)
        m.timeWidth += wide ? 60 : 40;
    m.timeHeight = wide ? 60 : 42;
    return m;
}

// Published at once; the controls come with BuildControls.
CTransport::CTransport()
    : m_tempoSlider(), m_zoomSlider()
{
    setName ("Transport");
    gTransport = this;
}

// The MIDI input's wake gone, timer stopped, listeners gone, unpublished.
CTransport::~CTransport()
{
    // First of all, so that the MIDI thread stops posting wakes while the transport is being taken
    // down.
    SetPendingInputWake (nullptr);
    stopTimer();
    // Done while the buttons still exist, so nobody can fetch a pointer to one that is gone.
    PublishButtons (false);
    m_pTimePane.reset();
    m_tempoSlider.removeListener (this);
    m_zoomSlider.removeListener (this);
    // Another transport may have published itself since; its pointer must stay.
    if (gTransport == this)
        gTransport = nullptr;
}

// The glyph buttons, menu buttons, sliders, progress bar and timer, once;
// the MIDI input wakes the transport from then on.
void CTransport::BuildControls()
{
    gTransport = this;
    // Only installed now, so that a wake is not asked for before the controls are being built.
    SetPendingInputWake (WakeTransportForInput);
    gShowTempoMeter = false;

    // The character given to each button is what CommandOf later maps back to a command; a changed
    // character needs its case changed there too.
    AddCommandButton (m_libraryBtn, this, this, 0x260F, false);
    AddCommandButton (m_toolsBtn, this, this, 0x2605, false);
    AddCommandButton (m_scoreViewBtn, this, this, 0x2604, false);
    AddCommandButton (m_dataViewBtn, this, this, 0x2607, false);
    AddCommandButton (m_mixerBtn, this, this, 0x2606, false);
    // The edge flags are JUCE's: 1 joined on the left, 2 on the right, 3 on both. They follow the
    // order in which resized places the row, so moving a button means changing both.
    m_scoreViewBtn.setConnectedEdges (2);
    m_dataViewBtn.setConnectedEdges (3);
    m_mixerBtn.setConnectedEdges (1);
    // The starting states are set without notification, so that building the bar does not act like
    // a click.
    m_scoreViewBtn.setToggleState (true, juce::dontSendNotification);
    // These three are added by hand, so this transport has to be made their listener here for
    // buttonClicked to hear them.
    for (CMenuButton* menu : std::initializer_list<CMenuButton*> { &m_viewMenu, &m_voiceMenu, &m_partsMenu })
    {
        addAndMakeVisible (menu);
        menu->addListener (this);
    }

    AddCommandButton (m_undoBtn, this, this, 0x2616, false);
    AddCommandButton (m_redoBtn, this, this, 0x2617, false);
    AddCommandButton (m_selectBtn, this, this, 0x2600, true);
    m_selectBtn.setToggleState (true, juce::dontSendNotification);
    AddCommandButton (m_insertBtn, this, this, 0x2601, true);
    AddCommandButton (m_eraserBtn, this, this, 0x2602, false);
    m_selectBtn.setConnectedEdges (2);
    m_insertBtn.setConnectedEdges (3);
    m_eraserBtn.setConnectedEdges (1);
    m_undoBtn.setConnectedEdges (2);
    m_redoBtn.setConnectedEdges (1);
    AddCommandButton (m_layoutBtn, this, this, 0x2608, false);
    AddCommandButton (m_browserBtn, this, this, 0x260A, false);
    AddCommandButton (m_inspectorBtn, this, this, 0x2609, false);
    m_layoutBtn.setConnectedEdges (2);
    m_browserBtn.setConnectedEdges (3);
    m_inspectorBtn.setConnectedEdges (1);

    AddCommandButton (m_rewindBtn, this, this, 0x2610, false);
    AddCommandButton (m_playStartBtn, this, this, 0x2611, false);
    AddCommandButton (m_stopBtn, this, this, 0x2613, false);
    // Stop and play from the beginning share one place in the row; UpdatePlayButtons shows one of
    // them at a time.
    m_stopBtn.setVisible (false);
    AddCommandButton (m_playBtn, this, this, 0x2612, true);
    AddCommandButton (m_recordBtn, this, this, 0x2614, true);
    m_rewindBtn.setConnectedEdges (2);
    m_playStartBtn.setConnectedEdges (3);
    m_stopBtn.setConnectedEdges (3);
    m_playBtn.setConnectedEdges (3);
    m_recordBtn.setConnectedEdges (1);
    AddCommandButton (m_loopBtn, this, this, 0x260B, false);
    AddCommandButton (m_pageLinearBtn, this, this, 0x260D, false);
    AddCommandButton (m_scorePartsBtn, this, this, 0x260E, false);
    AddCommandButton (m_metronomeBtn, this, this, 0x260C, false);
    m_metronomeBtn.setToggleState (gPrefs.m_clickInPlay, juce::dontSendNotification);

    addAndMakeVisible (m_tempoSlider);
    m_tempoSlider.addListener (this);
    m_tempoSlider.setRange (25.0, 200.0, 1.0);
    // Set without notification, so building the bar does not write gTempoPercent. The slider's
    // lower limit of 25 is the same floor that sliderValueChanged applies.
    m_tempoSlider.setValue (100.0, juce::dontSendNotification);
    m_tempoSlider.SetDefaultValue (100.0);
    m_tempoSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    m_tempoSlider.setTextValueSuffix ("%");
    m_tempoSlider.setTooltip ("Tempo");
    m_tempoSlider.SetValueName ("Tempo");

    addAndMakeVisible (m_zoomSlider);
    m_zoomSlider.addListener (this);
    // The same limits and step as StepZoom uses, so the slider can show what a zoom step leads to.
    m_zoomSlider.setRange (5.0, 800.0, 5.0);
    m_zoomSlider.setValue (100.0, juce::dontSendNotification);
    m_zoomSlider.SetDefaultValue (100.0);
    m_zoomSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    m_zoomSlider.setTextValueSuffix ("%");
    m_zoomSlider.setTooltip ("View Percentage");
    m_zoomSlider.SetValueName ("View");

    // This button carries no character code that CommandOf knows; buttonClicked recognises it by
    // its address.
    AddCommandButton (m_transposedBtn, this, this, 0, false);
    AddCommandButton (m_quantizeBtn, this, this, 'Q', true);
    m_metronomeBtn.setConnectedEdges (2);
    m_loopBtn.setConnectedEdges (3);
    m_quantizeBtn.setConnectedEdges (3);
    m_transposedBtn.setConnectedEdges (1);

    // Matches the lit selection button above; the two are kept together by SetTool from then on.
    gToolState.m_tool = 0;
    // Must be set before the time pane is made: SetTimeCodeDisplay below calls back into resized,
    // which leaves the buttons alone while this is false.
    m_bBuilt = true;
    PublishButtons (true);

    // Stored in the member before SetTimeCodeDisplay is called, so that the resized it triggers
    // can already give the pane its bounds.
    m_pTimePane = std::make_unique<CTimePane>();
    addAndMakeVisible (m_pTimePane.get());
    m_pTimePane->SetTimeCodeDisplay (gPrefs.m_showTimeCode);

    AddColorListener (this);
    SetTooltips();
    // Also sets the timer going or leaves it stopped, through KeepTickRate, to suit the current
    // play state.
    UpdatePlayButtons();
    resized();
}

// The select, insert and eraser buttons by their tool commands.
juce::Button* CTransport::GetButton (int commandId) const
{
    // The button members exist from construction, but they are not handed out before BuildControls
    // has set them up.
    if (! m_bBuilt)
        return nullptr;
    switch (commandId)
    {
        case CMD_SELECTION_TOOL: return const_cast<CSelectBtn*> (&m_selectBtn);
        case CMD_PENCIL_TOOL: return const_cast<CPencilBtn*> (&m_insertBtn);
        case CMD_ERASER_TOOL: return const_cast<CFontCharBtn*> (&m_eraserBtn);
        default: return nullptr;
    }
}

// See the header.
void CTransport::PublishButtons (bool publish)
{
    if (! publish)
    {
        // Cleared only when the published set is this transport's own, recognised by its selection
        // button; a set published by another transport is left in place.
        if (gTransportButtons.select == &m_selectBtn)
            gTransportButtons = {};
        return;
    }
    // Filled by position, so the order here must follow the order of the members in
    // TTransportButtons. A swap would compile if the types fit and send the main view to the wrong
    // button.
    gTransportButtons = { &m_selectBtn,  &m_insertBtn,  &m_eraserBtn,    &m_transposedBtn, &m_toolsBtn,
                          &m_libraryBtn, &m_inspectorBtn, &m_browserBtn, &m_layoutBtn,     &m_scoreViewBtn,
                          &m_dataViewBtn, &m_mixerBtn,  &m_pageLinearBtn, &m_scorePartsBtn };
}

// By the published pointers, so that the main view reaches them without
// their clicks, which come back to it through its link.
juce::Button* CTransport::GetPanelButton (int commandId)
{
    // Every member is null while nothing is published, so callers must be ready for null even with
    // a known command.
    const TTransportButtons& b = gTransportButtons;
    switch (commandId)
    {
        case CMD_TOOL_PANEL: return b.toolsPanel;
        case CMD_LIBRARY_PANEL: return b.library;
        case CMD_INSPECTOR_PANEL: return b.inspector;
        case CMD_BROWSER_PANEL: return b.browser;
        case CMD_LAYOUT_PANEL: return b.layout;
        case CMD_SCORE_VIEW: return b.scoreView;
        case CMD_DATA_VIEW: return b.dataView;
        case CMD_MIXER_VIEW: return b.mixer;
        case CMD_PAGE_LINEAR_VIEW: return b.pageLinear;
        case CMD_PARTS_VIEW: return b.scoreParts;
        default: return nullptr;
    }
}

// The command a glyph button carries: its character's command.
int CTransport::CommandOf (const juce::Button* button)
{
    // Menu buttons and other buttons without a glyph answer 0, which buttonClicked takes as
    // nothing to do.
    const auto* glyph = dynamic_cast<const CFontCharBtn*> (button);
    if (glyph == nullptr)
        return 0;
    // Undo, redo, loop, metronome, transposed, page or linear and score or part have no case here
    // and give 0. buttonClicked deals with those by address before it asks for a command.
    switch (glyph->m_charCode)
    {
        case 0x2600: return CMD_SELECTION_TOOL;
        case 0x2601: return CMD_PENCIL_TOOL;
        case 0x2602: return CMD_ERASER_TOOL;
        case 0x2610: return CMD_REWIND;
        case 0x2611: return CMD_PLAY_FROM_START;
        case 0x2612: return CMD_PLAY;
        case 0x2613: return CMD_STOP;
        case 0x2614: return CMD_RECORD;
        case 'Q': return CMD_QUANTIZE;
        case 0x2605: return CMD_TOOL_PANEL;
        case 0x260F: return CMD_LIBRARY_PANEL;
        case 0x2604: return CMD_SCORE_VIEW;
        case 0x2607: return CMD_DATA_VIEW;
        case 0x2606: return CMD_MIXER_VIEW;
        case 0x2609: return CMD_INSPECTOR_PANEL;
        case 0x260A: return CMD_BROWSER_PANEL;
        case 0x2608: return CMD_LAYOUT_PANEL;
        default: return 0;
    }
}

// Each tooltip with the key of its command where it has one.
void CTransport::SetTooltips()
{
    // Command 0 means that no key text is appended.
    auto tip = [] (juce::SettableTooltipClient& b, const juce::String& text, int command)
    { b.setTooltip (text + (command != 0 ? GetCommandKeyText (command) : juce::String())); };

    tip (m_selectBtn, "Selection Tool", CMD_SELECTION_TOOL);
    tip (m_insertBtn, "Insert Tool", CMD_PENCIL_TOOL);
    tip (m_eraserBtn, "Eraser Tool", CMD_ERASER_TOOL);
    tip (m_stopBtn, "Stop", CMD_STOP);
    tip (m_rewindBtn, "Rewind", CMD_REWIND);
    tip (m_playStartBtn, "Play From Beginning", CMD_PLAY_FROM_START);
    tip (m_playBtn, "Play", CMD_PLAY);
    tip (m_recordBtn, "Record", CMD_RECORD);
    // Two lines, because one button does two things: a plain click sets the loop and a Ctrl click
    // the replay.
    m_loopBtn.setTooltip ("Enable Loop" + GetCommandKeyText (CMD_SET_LOOP) + "\nEnable Replay"
                          + GetCommandKeyText (CMD_SET_REPLAY));
    tip (m_metronomeBtn, "Metronome", 0);
    tip (m_viewMenu, "Choose Current View", 0);
    tip (m_voiceMenu, "Choose Current Voice", 0);
    tip (m_partsMenu, "Choose Part to Edit", 0);
    tip (m_quantizeBtn, "Set Quantize Value", 0);
    tip (m_transposedBtn, "Show Transposed Score", 0);
    tip (m_undoBtn, "Undo", 0);
    tip (m_redoBtn, "Redo", 0);
}

// A vertical gradient between the theme's transport colours, black lines
// along the top and bottom edges.
void CTransport::paint (juce::Graphics& g)
{
    const TTheme& theme = gPrefs.m_theme;
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (theme.transportC1), 0.0f,
                                                       juce::Colour (theme.transportC2),
                                                       static_cast<float> (getHeight())));
    g.fillAll();
    g.setColour (juce::Colours::black);
    g.fillRect (0, 0, getWidth(), 1);
    g.fillRect (0, getHeight() - 1, getWidth(), 1);
}

// Button groups from the left, the time pane in the middle, the transport
// left of it and the metronome group right of it, the panel buttons and the
// menu column at the right edge; the progress bar along the bottom.
void CTransport::resized()
{
    // The progress bar is placed even before the controls are built. It is added as a hidden
    // child, once, and it is up to others to show it.
    m_progress.setBounds (0, getHeight() - 3, getWidth(), 3);
    if (m_progress.getParentComponent() != this)
        addChildComponent (m_progress);
    if (! m_bBuilt)
        return;

    const bool undo = gPrefs.m_showUndoBtns;
    // Worked out before anything that depends on it: the metrics below, and the time pane's own
    // resized, which runs when its bounds are set.
    gShowTempoMeter = gPrefs.m_showTempo && ! gNarrowLayout;
    const TTransportMetrics m =
        GetTransportMetrics (gNarrowLayout, gWideLayout, undo, gPrefs.m_showTimeCode, gShowTempoMeter);
    const int w = m.buttonWidth;
    const int h = m.buttonHeight;
    const int gap = gNarrowLayout ? m.gap : 2 * m.gap;
    const int y = (getHeight() - h) / 2;

    // Each call starts where the previous row ended plus the gap, so a wider row pushes the
    // following ones to the right.
    int x = PlaceTransportRow ({ &m_libraryBtn, &m_toolsBtn }, 8, y, w, h);
    x = PlaceTransportRow ({ &m_scoreViewBtn, &m_dataViewBtn, &m_mixerBtn }, x + gap, y, w, h);
    x = PlaceTransportRow ({ &m_selectBtn, &m_insertBtn, &m_eraserBtn }, x + gap, y, w, h);
    m_undoBtn.setVisible (undo);
    m_redoBtn.setVisible (undo);
    int lowerBound = m_eraserBtn.getX() + 10;
    if (undo)
    {
        x = PlaceTransportRow ({ &m_undoBtn, &m_redoBtn }, x + gap, y, w, h);
        // With undo shown, this edge plus four button widths is the leftmost place for the time
        // pane. The transport row then starts at the redo button's right + 9 + 4w - 7 - (4w - 3),
        // that is 5 pixels clear of it.
        lowerBound = m_redoBtn.getRight() + 9;
    }
    else
    {
        // Empty bounds, so the hidden pair keeps no place from an earlier layout.
        m_undoBtn.setBounds ({});
        m_redoBtn.setBounds ({});
    }
    lowerBound += 4 * w;

    // Centred in the bar unless the groups on the left need the room: in a bar 1200 wide a pane of
    // 190 starts at 505, or further right if lowerBound is larger.
    const int timeX = std::max ((getWidth() - m.timeWidth) / 2, lowerBound);
    m_timeBounds = { timeX, (getHeight() - m.timeHeight) / 2, m.timeWidth, m.timeHeight };
    if (m_pTimePane != nullptr)
        m_pTimePane->setBounds (m_timeBounds);

    // Four buttons overlapping by a pixel each: 157 pixels at width 40. The row is placed
    // backwards from the time pane, ending 7 pixels before it.
    const int transportWidth = 4 * w - 3;
    const int tx = timeX - 7 - transportWidth;
    PlaceTransportRow ({ &m_rewindBtn, &m_playStartBtn, &m_playBtn, &m_recordBtn }, tx, y, w, h);
    // Taken from the button just placed, so the two swap without the row moving.
    m_stopBtn.setBounds (m_playStartBtn.getBounds());
    PlaceTransportRow ({ &m_metronomeBtn, &m_loopBtn, &m_quantizeBtn, &m_transposedBtn }, m_timeBounds.getRight() + 8, y, w,
              h);

    // Both sliders lie directly under the buttons: the tempo under the metronome group and the
    // zoom under the transport group, each a little wider than its row.
    const int sliderY = y + h;
    m_tempoSlider.setBounds (m_metronomeBtn.getX() - 2, sliderY,
                             m_transposedBtn.getRight() - m_metronomeBtn.getX() + 6, 10);
    m_zoomSlider.setBounds (m_rewindBtn.getX() - 2, sliderY, m_recordBtn.getRight() - m_rewindBtn.getX() + 6, 10);

    // Three overlapping buttons, 118 pixels at width 40, ending 7 pixels from the right edge.
    const int rightX = getWidth() - 7 - (3 * w - 2);
    PlaceTransportRow ({ &m_layoutBtn, &m_browserBtn, &m_inspectorBtn }, rightX, y, w, h);

    // The column is placed from the right edge leftwards. Its two rows lie on either side of the
    // bar's middle, halfGap away from it, with the small buttons for score or part and page or
    // linear view 28 pixels to their left.
    const int columnX = rightX - gap - TRANSPORT_MENU_COLUMN;
    const int middle = getHeight() / 2;
    const int rowHeight = gWideLayout ? 22 : 19;
    const int halfGap = gWideLayout ? 2 : 1;
    m_partsMenu.setBounds (columnX, middle - halfGap - rowHeight, TRANSPORT_MENU_COLUMN, rowHeight);
    m_viewMenu.setBounds (columnX, middle + halfGap, TRANSPORT_VIEW_MENU_WIDTH, rowHeight);
    m_voiceMenu.setBounds (columnX + TRANSPORT_VIEW_MENU_WIDTH, middle + halfGap, TRANSPORT_MENU_COLUMN - TRANSPORT_VIEW_MENU_WIDTH,
                           rowHeight);
    m_scorePartsBtn.setBounds (columnX - 28, middle - halfGap - rowHeight, 24, rowHeight);
    m_pageLinearBtn.setBounds (columnX - 28, middle + halfGap, 24, rowHeight);

    // Only filled when empty, so a new layout does not overwrite the part name that
    // UpdatePartsButton has put there.
    if (m_partsMenu.getButtonText().isEmpty())
        m_partsMenu.setButtonText ("Master Score");
    m_viewMenu.setButtonText ("100%");
    m_voiceMenu.setButtonText ("Voice");
}

// Whether the last press lay in the lower right corner of the button.
bool CTransport::InMenuCorner (const CButton& button)
{
    // On a button 40 by 30 the corner is x above 28 and y above 18. It reads the position kept
    // from the press, as the click callback brings none.
    return button.m_pressX > button.getWidth() - TRANSPORT_MENU_CORNER && button.m_pressY > button.getHeight() - TRANSPORT_MENU_CORNER;
}

// Dispatches a click by the button pressed.
void CTransport::buttonClicked (juce::Button* button)
{
    // Ctrl changes two buttons: the loop button sets the replay, and the data view button has a
    // second meaning in the linear view.
    const bool ctrl = juce::ModifierKeys::getCurrentModifiers().isCtrlDown();

    if (button == &m_pageLinearBtn)
    {
        TogglePageLinear();
        return;
    }
    if (button == &m_undoBtn || button == &m_redoBtn)
    {
        // Undo and redo act on the main score even while a part is shown. The buttons are updated
        // here at once, since the timer may be stopped.
        if (gMainScore != nullptr)
            button == &m_undoBtn ? gMainScore->Undo() : gMainScore->Redo();
        UpdateUndoButtons();
        return;
    }
    if (button == &m_loopBtn)
    {
        ctrl ? SetReplay() : SetLoop();
        return;
    }
    if (button == &m_metronomeBtn)
    {
        gPrefs.m_clickInPlay = ! gPrefs.m_clickInPlay;
        m_metronomeBtn.setToggleState (gPrefs.m_clickInPlay, juce::dontSendNotification);
        return;
    }
    if (button == &m_transposedBtn)
    {
        m_transposedBtn.setToggleState (! m_transposedBtn.getToggleState(), juce::dontSendNotification);
        if (! gPlaying)
            DoCommand (gOpenScores, TRANSPORT_FLIP_TRANSPOSED, -1);
        return;
    }
    if (button == &m_partsMenu)
    {
        // This menu blocks until it is closed, so the button can be released right after it. The
        // view and voice menus return while still open and bring their choice back later.
        ShowPartsMenu();
        m_partsMenu.setToggleState (false, juce::dontSendNotification);
        return;
    }
    if (button == &m_viewMenu)
    {
        ShowViewMenu();
        return;
    }
    if (button == &m_voiceMenu)
    {
        ShowVoiceMenu();
        return;
    }
    if (button == &m_scorePartsBtn)
    {
        SwitchScoreAndPart();
        return;
    }

    // The buttons tested above have all returned; the ones left are known by the command of their
    // glyph.
    const int command = CommandOf (button);
    switch (command)
    {
        case CMD_SELECTION_TOOL:
        case CMD_PENCIL_TOOL:
            // The corner opens the menu of the button, the rest of its face picks the tool. The
            // play and record buttons below are divided in the same way.
            if (InMenuCorner (*static_cast<CButton*> (button)))
                command == CMD_SELECTION_TOOL ? ShowToolMenu() : ShowInsertMenu();
            else
                SetTool (GetToolOfCommand (command), -1);
            return;
        case CMD_ERASER_TOOL:
            SetTool (GetToolOfCommand (command), -1);
            return;
        case CMD_PLAY:
        case CMD_RECORD:
            if (InMenuCorner (*static_cast<CButton*> (button)))
            {
                command == CMD_PLAY ? ShowSwingMenu() : ShowRecordMenu();
                return;
            }
            DoTransportCommand (command);
            return;
        case CMD_REWIND:
        case CMD_PLAY_FROM_START:
        case CMD_STOP:
            DoTransportCommand (command);
            return;
        case CMD_QUANTIZE:
            ChooseQuantize();
            return;
        case 0:
            return;
        default:
            break;
    }

    // In the linear view, a Ctrl click on the data view button flips whether that view has data
    // instead of switching to the data view.
    if (command == CMD_DATA_VIEW && ctrl && gScore != nullptr && gScore->IsLinearView())
    {
        gPrefs.m_linearHasData = ! gPrefs.m_linearHasData;
        return;
    }
    // What remains are the panel and view buttons. The main view carries them out, and without the
    // link the click does nothing.
    if (gTransportLinks.panelButton)
        gTransportLinks.panelButton (command);
}

// The tempo slider sets the playback's tempo percent, the view slider the zoom.
void CTransport::sliderValueChanged (juce::Slider* slider)
{
    // The fraction is cut off, and 25 is kept as the lowest tempo percent whatever the slider
    // answers.
    if (slider == &m_tempoSlider)
        gTempoPercent = std::max (25, static_cast<int> (slider->getValue()));
    else if (slider == &m_zoomSlider)
        SetZoom (static_cast<int> (slider->getValue()));
}

// The on colour of a glyph button: the fixed colour of its group in theme 0,
// otherwise the theme's button colour.
juce::uint32 CTransport::OnColourOf (const CFontCharBtn& b) const
{
    if (gPrefs.m_themeIndex != 0)
        return gPrefs.m_theme.buttonOnTextC;

    const CFontCharBtn* yellow[] = { &m_libraryBtn, &m_toolsBtn, &m_inspectorBtn, &m_loopBtn, &m_quantizeBtn };
    const CFontCharBtn* orchid[] = { &m_scoreViewBtn, &m_dataViewBtn, &m_mixerBtn, &m_browserBtn };
    const CFontCharBtn* lime[] = { &m_selectBtn, &m_insertBtn, &m_eraserBtn, &m_playBtn, &m_metronomeBtn, &m_layoutBtn };
    const CFontCharBtn* sky[] = { &m_rewindBtn, &m_playStartBtn, &m_stopBtn, &m_pageLinearBtn };
    // Membership goes by address, so a button belongs to the first group that lists it. A new
    // button needs an entry here or it falls through to the last colour.
    auto in = [&b] (const auto& group) { return std::find (std::begin (group), std::end (group), &b) != std::end (group); };

    if (in (yellow))
        return juce::Colours::yellow.getARGB();
    if (in (orchid))
        return juce::Colours::orchid.getARGB();
    if (in (lime))
        return juce::Colours::lime.darker (0.2f).getARGB();
    if (in (sky))
        return juce::Colours::skyblue.getARGB();
    if (&b == &m_recordBtn)
        return juce::Colours::red.getARGB();
    if (&b == &m_undoBtn || &b == &m_redoBtn)
        return juce::Colours::deepskyblue.getARGB();
    if (&b == &m_transposedBtn)
        return juce::Colours::skyblue.brighter (0.5f).getARGB();
    // Of the buttons that ColoursChanged passes in, only the score or part button gets this far.
    return juce::Colours::orange.getARGB();
}

// Both glyph colours of every glyph button from the theme.
void CTransport::ColoursChanged()
{
    // Run again when the theme changes, since the buttons hold copies of the colours. This also
    // puts the insert button back to its group colour, which SetTool may have changed for an
    // insert state.
    for (CFontCharBtn* b : std::initializer_list<CFontCharBtn*> { &m_selectBtn, &m_insertBtn, &m_eraserBtn, &m_inspectorBtn, &m_browserBtn, &m_layoutBtn,
                             &m_undoBtn, &m_redoBtn, &m_toolsBtn, &m_libraryBtn, &m_loopBtn, &m_pageLinearBtn,
                             &m_dataViewBtn, &m_scoreViewBtn, &m_mixerBtn, &m_scorePartsBtn, &m_rewindBtn,
                             &m_playStartBtn, &m_stopBtn, &m_playBtn, &m_recordBtn, &m_metronomeBtn, &m_quantizeBtn,
                             &m_transposedBtn })
    {
        b->m_offColour = gPrefs.m_theme.buttonTextC;
        b->m_onColour = OnColourOf (*b);
    }
}

// One look while playing, recording or while a takeover counts down.
void CTransport::timerCallback()
{
    Refresh();
}

// See the header; nothing but the remote work and the play position
// without a current score.
void CTransport::Refresh()
{
    // Remote work and the play position come first, so that the fields and buttons below show what
    // they have changed in the same pass.
    RunTransportRemote (*this);
    FollowPlayPosition();
    const bool playable = gScore != nullptr && gScore->GetNumTracks() > 0 && gScore->GetNumBars() > 0;
    if (gScore != nullptr)
    {
        if (m_pTimePane != nullptr)
            m_pTimePane->Update();
        UpdateUndoButtons();
        // This turns on buttons that a running transport keeps off, so UpdatePlayButtons has to
        // follow it. For a score without tracks or bars only KeepTickRate follows, because the
        // stopped branch of UpdatePlayButtons would turn play and record on again.
        for (juce::Button* b : std::initializer_list<juce::Button*> {
                 &m_rewindBtn, &m_playBtn, &m_recordBtn, &m_loopBtn, &m_pageLinearBtn, &m_dataViewBtn, &m_scoreViewBtn,
                 &m_mixerBtn, &m_toolsBtn, &m_scorePartsBtn, &m_inspectorBtn, &m_layoutBtn, &m_transposedBtn,
                 &m_quantizeBtn, &m_metronomeBtn })
            b->setEnabled (playable);
    }
    // A recording or playing transport keeps its own disabled buttons.
    if (playable)
        UpdatePlayButtons();
    else
        KeepTickRate();
}

// See the header.
void CTransport::KeepTickRate()
{
    // The timer is restarted only when the interval differs. This runs at every refresh, and
    // starting a JUCE timer anew resets its countdown.
    const int interval = ChooseTickInterval();
    if (interval == 0)
        stopTimer();
    else if (getTimerInterval() != interval)
        startTimer (interval);
}

// See the header.
int CTransport::ChooseTickInterval() const
{
    if (gPlayState != 0 || gPlaying)
        return TICK_MS;
    // One counter above 0 is enough to keep the tick going, so a takeover runs out even while
    // nothing plays.
    for (const auto& row : gTakeoverCounters)
        for (const int counter : row)
            if (counter > 0)
                return TICK_MS;
    // 0 tells KeepTickRate to stop the timer. From then on Refresh runs only when something calls
    // it, such as the wake for MIDI input.
    return 0;
}

// The play range of a start from stopped: the loop range (to the end of the
// score when it is empty or reversed) with the cursor moved to its start,
// else the whole score.
void CTransport::PreparePlayRange()
{
    gPrefs.m_countBars = 1;
    SetUpPlayRange();
}

// See the header.
void CTransport::DoTransportCommand (int commandId)
{
    if (gScore == nullptr)
        return;

    // A negative answer means that this is no tool command. Giving the command of the tool in hand
    // goes back: with the eraser in hand and selection before it, the first press selects and the
    // next brings the eraser back, because SetTool swaps the remembered tool each time.
    if (const int tool = GetToolOfCommand (commandId); tool >= 0)
    {
        SetTool (tool == gToolState.m_tool ? gPrevTool : tool, -1);
        return;
    }
    switch (commandId)
    {
        // The three record commands change only the button's light and return before anything
        // starts or stops.
        case CMD_RECORD_OFF: m_recordBtn.setToggleState (false, juce::dontSendNotification); return;
        case CMD_RECORD_ON: m_recordBtn.setToggleState (true, juce::dontSendNotification); return;
        case CMD_RECORD_FLIP:
            m_recordBtn.setToggleState (! m_recordBtn.getToggleState(), juce::dontSendNotification);
            return;
        case CMD_SET_REPLAY: SetReplay(); return;
        case CMD_SET_LOOP: SetLoop(); return;
        default: break;
    }

    // Still, the quantize command does what its button does; running, it
    // stops the transport as every transport command does.
    if (commandId == CMD_QUANTIZE && gPlayState == 0 && ! gPlaying)
    {
        ChooseQuantize();
        return;
    }
    // Only a start from stopped sets the range up; a command given while running must not move the
    // cursor or the range under the playback.
    if (gPlayState == 0)
        PreparePlayRange();
    // Play acts as a toggle. The change to stop comes before the full-screen test below, so that
    // stopping this way brings the panels back.
    if (commandId == CMD_PLAY && gPlaying)
        commandId = CMD_STOP;
    if (gPrefs.m_playInFullScreen)
    {
        // True for the two play commands and false for all others, so the panels are hidden at a
        // start and shown again by stop, rewind or record.
        gPlaybackView = commandId == CMD_PLAY_FROM_START || commandId == CMD_PLAY;
        if (gMainView != nullptr)
            gMainView->HidePanels (gPlaybackView);
    }
    // The play state changes in here, which is why the buttons are updated after it and not
    // before.
    HandleRecordCommand (commandId);
    UpdatePlayButtons();
}

// See the header.
void CTransport::ChooseQuantize()
{
    // The button is drawn pressed while the choice is open and released below whether or not a
    // value was chosen.
    m_quantizeBtn.setState (juce::Button::buttonDown);
    int index = gPrefs.m_quantizeIndex;
    // The choice works on a local copy of the index, so a cancelled menu leaves the preference as
    // it was.
    if (ChooseNoteValue (m_quantizeBtn.getScreenBounds().getBottomLeft(), index))
    {
        gPrefs.m_quantizeIndex = index;
        repaint();
    }
    m_quantizeBtn.setState (juce::Button::buttonNormal);
}

// See the header.
void CTransport::SwitchScoreAndPart()
{
    if (gScore == nullptr || gMainScore == nullptr)
        return;
    // Row 0 leads from a part back to the score. The other way needs more than one part and a part
    // found for the tracks.
    if (gScore->IsPartScore())
    {
        if (gTransportLinks.selectPartsRow)
            gTransportLinks.selectPartsRow (0);
    }
    else if (gMainScore->CountParts() > 1)
    {
        // The row of the part's first line (rows count every line).
        const int part = gMainScore->PartForTrack (-1);
        if (part >= 0 && gTransportLinks.selectPartsRow)
            gTransportLinks.selectPartsRow (PartRows::FirstRowOfPart (part));
    }
    // gScore is read again rather than kept from above, because the link may have switched the
    // current score. A switch that did not happen puts the light back to the true state.
    m_scorePartsBtn.setToggleState (gScore != nullptr && gScore->IsPartScore(), juce::dontSendNotification);
}

// See the header.
void CTransport::TogglePageLinear()
{
    // The view is switched first; UpdateViewButtons then shows the new state, and the time area is
    // repainted since the page field depends on it.
    if (gScore != nullptr)
        gScore->SetLinearView (! gScore->IsLinearView(), true);
    if (gMainView != nullptr)
        gMainView->UpdateViewButtons();
    repaint (m_timeBounds);
}

// See the header.
void CTransport::DoViewCommand (int commandId)
{
    CTransportMenus::DoViewCommand (*this, commandId, false);
}

// Shown asynchronously over the button's screen bounds; the callback is
// dropped when the transport is deleted first.
void CTransport::ShowMenuAt (juce::PopupMenu menu, juce::Component& button, int menuKind)
{
    // An empty menu is not shown, so its handler gets no call for it.
    if (menu.getNumItems() == 0)
        return;
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (button.getScreenBounds()),
                        juce::ModalCallbackFunction::forComponent (OnTransportMenuResult, this, menuKind));
}

// See the header.
void CTransport::ShowToolMenu()
{
    ShowMenuAt (CTransportMenus::BuildToolMenu(), m_selectBtn, TRANSPORT_MENU_TOOL);
}

// See the header.
void CTransport::ShowInsertMenu()
{
    ShowMenuAt (CTransportMenus::BuildInsertMenu(), m_insertBtn, TRANSPORT_MENU_INSERT);
}

// See the header.
void CTransport::ShowVoiceMenu()
{
    // Uses the same menu kind as the view menu. The handler gets only the result and the kind, so
    // the item numbers of the two menus must not overlap.
    ShowMenuAt (CTransportMenus::BuildVoiceMenu(), m_voiceMenu, TRANSPORT_MENU_VIEW);
}

// See the header.
void CTransport::ShowViewMenu()
{
    ShowMenuAt (CTransportMenus::BuildViewMenu(), m_viewMenu, TRANSPORT_MENU_VIEW);
}

// See the header.
void CTransport::ShowSwingMenu()
{
    ShowMenuAt (CTransportMenus::BuildSwingMenu(), m_playBtn, TRANSPORT_MENU_SWING);
}

// See the header.
void CTransport::ShowRecordMenu()
{
    ShowMenuAt (CTransportMenus::BuildRecordMenu(), m_recordBtn, TRANSPORT_MENU_RECORD);
}

// Blocks in the menu's own loop, then hands the row on.
void CTransport::ShowPartsMenu()
{
    juce::PopupMenu menu = CTransportMenus::BuildPartsMenu();
    if (menu.getNumItems() == 0)
        return;
    // A dismissed menu gives 0, which is handed on like any other row.
    const int result = menu.showAt (&m_partsMenu);
    CTransportMenus::ApplyPartsChoice (*this, result);
}

// See the header.
void CTransport::UpdatePlayButtons()
{
    // State 1 is playing and 2 recording, as the branches below treat them. Either one puts the
    // stop button in place of the play from the beginning button.
    const bool running = gPlayState == 1 || gPlayState == 2;
    m_stopBtn.setVisible (running);
    m_playStartBtn.setVisible (! running);
    // While recording, the record button stays enabled so that it can be pressed again, but play
    // and rewind are locked. While playing it is the other way round for record, and rewind is
    // left as it is.
    if (gPlayState == 2)
    {
        m_recordBtn.setToggleState (true, juce::dontSendNotification);
        m_recordBtn.setEnabled (true);
        m_playBtn.setEnabled (false);
        m_rewindBtn.setEnabled (false);
    }
    else if (gPlayState == 1)
    {
        m_playBtn.setToggleState (true, juce::dontSendNotification);
        m_playBtn.setEnabled (true);
        m_recordBtn.setEnabled (false);
    }
    else
    {
        // Stopped: lights out and the three buttons enabled. A score that cannot be played has
        // them disabled by Refresh.
        m_recordBtn.setEnabled (true);
        m_recordBtn.setToggleState (false, juce::dontSendNotification);
        m_playBtn.setEnabled (true);
        m_playBtn.setToggleState (false, juce::dontSendNotification);
        m_rewindBtn.setEnabled (true);
    }

    // Each change of the play state comes through here, so the timer starts with the playback and
    // stops after it.
    KeepTickRate();
}

// See the header.
void CTransport::ShowRecordLit (bool lit)
{
    m_recordBtn.setToggleState (lit, juce::dontSendNotification);
}

// See the header.
void CTransport::SetTool (int tool, int insertController)
{
    // A part's copy of the music is built again from the main score at
    // each showing: the insert and eraser tools would edit nothing there,
    // so while a part is shown their buttons are greyed and the selection
    // tool is taken instead.
    const bool partShown = InsertToolRefused();
    // Tool 1 is insert and 2 the eraser. Changing the request here, before anything is stored,
    // lets the rest of the method treat it as a plain choice of the selection tool.
    if (partShown && (tool == 1 || tool == 2))
        tool = 0;
    m_insertBtn.setEnabled (! partShown);
    m_eraserBtn.setEnabled (! partShown);
    // Choosing the tool already in hand keeps the one to go back to.
    if (tool != gToolState.m_tool)
        gPrevTool = gToolState.m_tool;
    // Stored after gPrevTool has taken the old value. Any tool other than 1 and 2 lights the
    // selection button, so its menu's variants all show there.
    gToolState.m_tool = tool;
    m_selectBtn.setToggleState (tool != 1 && tool != 2, juce::dontSendNotification);
    m_eraserBtn.setToggleState (tool == 2, juce::dontSendNotification);
    m_insertBtn.setToggleState (tool == 1, juce::dontSendNotification);

    // On tabs 1 to 3 the insert tool sets the kind to 15, 16 or 17. In every other case the note
    // tools are refreshed instead.
    if (tool == 1 && gToolState.m_tab >= 1 && gToolState.m_tab <= 3)
        gToolState.m_kind = 14 + gToolState.m_tab;
    else if (gRefreshNoteTools != nullptr)
        gRefreshNoteTools();

    // Compared before the new state is stored below; afterwards the two would be equal and the
    // main view would not be redrawn.
    if (insertController != gToolState.m_cursorState && gTransportLinks.repaintMainView)
        gTransportLinks.repaintMainView();
    // The eraser leaves the insert state alone, so it is still there afterwards. A state of 0 or
    // more lights the insert button orange, and -1 lights it lime.
    if (tool != 2)
    {
        gToolState.m_cursorState = insertController;
        const juce::Colour lit = insertController < 0 ? juce::Colours::lime : juce::Colours::orange;
        m_insertBtn.m_offColour = gPrefs.m_theme.buttonTextC;
        m_insertBtn.m_onColour = lit.darker (0.2f).getARGB();
        m_insertBtn.repaint();
    }

    if (gGraphicInfo != nullptr)
        gGraphicInfo->UpdateToolButtons();
}

// See the header.
void CTransport::SetInsertTool (int insertMode, bool openPanel)
{
    // SetTool comes first because it may set m_kind itself from the current tab; the mode asked
    // for is written last so that it wins.
    SetTool (1, -1);
    // The panel link is used only while the tools button is unlit, so a panel that is already open
    // is not asked for again.
    if (openPanel && gTransportLinks.panelButton && ! m_toolsBtn.getToggleState())
        gTransportLinks.panelButton (CMD_TOOL_PANEL);
    gToolState.m_kind = insertMode;
}

// See the header.
void CTransport::SetReplay()
{
    if (gScore == nullptr || gScore->GetNumTracks() == 0 || gScore->GetNumBars() == 0)
        return;
    // The two flags are set together, so turning the replay off ends the loop as well, even one
    // that was on before.
    const bool on = ! gReplayOn;
    m_loopBtn.setToggleState (on, juce::dontSendNotification);
    gLoopOn = on;
    gReplayOn = on;
    if (on)
    {
        const TScoreContext& context = gScore->GetContext();
        const int clock = static_cast<int> (context.m_clock);
        // Start and end are both the cursor, an empty range. Turning the replay off leaves the
        // range where it is.
        gScore->m_loop = { context.m_measure, clock, context.m_measure, clock };
    }
    if (gTransportLinks.repaintMainView)
        gTransportLinks.repaintMainView();
}

// See the header.
void CTransport::SetLoop()
{
    if (gScore == nullptr || gScore->GetNumTracks() == 0 || gScore->GetNumBars() == 0)
        return;
    // While the replay is on, the loop command only switches it off, together with the loop; a
    // second call is needed to loop the cursor's bar.
    if (gReplayOn)
    {
        gLoopOn = false;
        gReplayOn = false;
        m_loopBtn.setToggleState (false, juce::dontSendNotification);
    }
    else
    {
        const bool on = ! gLoopOn;
        m_loopBtn.setToggleState (on, juce::dontSendNotification);
        gLoopOn = on;
        if (on)
        {
            // The range runs from the start of the cursor's bar to the start of the next: with the
            // cursor in measure 4 it is 4, clock 0 to 5, clock 0.
            const int bar = gScore->GetContext().m_measure;
            gScore->m_loop = { bar, 0, bar + 1, 0 };
        }
    }
    if (gTransportLinks.repaintMainView)
        gTransportLinks.repaintMainView();
}

// See the header.
void CTransport::UpdateUndoButtons()
{
    // The index says how many tasks can be undone. With 5 tasks, index 5 allows undo only, 2
    // allows both and 0 redo only; without a main score both buttons are off.
    const bool undo = gMainScore != nullptr && gMainScore->GetUndoIndex() > 0;
    const bool redo = gMainScore != nullptr && gMainScore->GetUndoIndex() < gMainScore->GetNumUndoTasks();
    m_undoBtn.setEnabled (undo);
    m_redoBtn.setEnabled (redo);
}

// See the header.
void CTransport::UpdatePartsButton()
{
    if (gScore == nullptr || gMainScore == nullptr)
        return;
    // A score with a parent is a part and shows its own name.
    m_partsMenu.setButtonText (gScore->m_pParent != nullptr ? gScore->m_name : juce::String ("Master Score"));
}

// See the header.
void CTransport::EnableMenuButtons (bool enable)
{
    m_viewMenu.setEnabled (enable);
    m_voiceMenu.setEnabled (enable);
    m_partsMenu.setEnabled (enable);
    UpdatePartsButton();
}

// See the header.
void CTransport::SyncZoomSlider()
{
    if (gPreviewMode)
        return;
    // The notification comes later from the message loop: if the value changed, sliderValueChanged
    // runs then and passes it to SetZoom. The slider keeps to steps of 5.
    m_zoomSlider.setValue (gScore != nullptr ? gScore->GetZoom() : 100, juce::sendNotificationAsync);
}

// See the header.
void CTransport::GetPlayRange (TTransportRange& range) const
{
    // Without a score the caller's range is left as it came, so it should hold usable values
    // beforehand.
    if (gScore == nullptr)
        return;
    const TLoopRange& loop = gScore->m_loop;
    range.startBar = loop.m_startBar;
    range.startClock = loop.m_startClock;
    range.endBar = loop.m_endBar;
    range.endClock = loop.m_endClock;
}

// See the header.
void CTransport::SetPlayRange (const TTransportRange& range)
{
    if (gScore == nullptr)
        return;
    gScore->m_loop = { range.startBar, range.startClock, range.endBar, range.endClock };
}

// See the header.
int StepZoom (int zoom, bool in)
{
    // Integer division snaps the result to a multiple of 5: 100 goes to 105 or 95, and 103 also to
    // 105 or 95. Beyond the limits the answer is -1, so 800 has no step in and 5 no step out.
    const int stepped = in ? ((zoom + 5) / 5) * 5 : ((zoom - 5) / 5) * 5;
    return stepped > 800 || stepped < 5 ? -1 : stepped;
}

// See the header.
void TransportCommand (int commandId)
{
    if (gTransport != nullptr)
        gTransport->DoTransportCommand (commandId);
}

// See the header.
void ResetTransportState()
{
    // Puts the shared state back to its start values. gTransport itself stays as it is, and a
    // transport that lives on must publish its buttons again before GetPanelButton can find them.
    gPrevTool = 0;
    gReplayOn = false;
    gShowTempoMeter = false;
    gTransportLinks = {};
    gTransportButtons = {};
    gBarMenuOpen = false;
}
