#pragma once

#include "app/CPartsMenuPane.h"
#include "app/CPencilBtn.h"
#include "app/CProgressBar.h"
#include "app/CQuantizeBtn.h"
#include "app/CSelectBtn.h"
#include "app/CTimePane.h"
#include "app/CTransposeBtn.h"
#include "app/CViewMenuPane.h"
#include "app/CVoiceMenuPane.h"
#include "ui/controls/CButton.h"
#include "ui/controls/CColorListener.h"
#include "ui/controls/CFontCharBtn.h"
#include "ui/controls/CPane.h"
#include "ui/controls/CSlider.h"

#include <functional>
#include <memory>

// A stretch of the score for playback: two positions of track, measure
// index and clock.
struct TTransportRange
{
    int startTrack = 0;
    int startBar = 0;
    int startClock = 0;
    int endTrack = 0;
    int endBar = 0;
    int endClock = 0;
};

// The sizes the transport bar's layout takes from the bar's mode: button
// width and height, the gap between button groups (before doubling), and
// the time pane's width and height.
struct TTransportMetrics
{
    int buttonWidth = 40;
    int buttonHeight = 30;
    int gap = 4;
    int timeWidth = 190;
    int timeHeight = 42;
};

// The layout sizes for narrow or wide bars, with the undo buttons, the time
// code display and the tempo and meter display on or off.
TTransportMetrics GetTransportMetrics (bool narrow, bool wide, bool undoButtons, bool timeCode, bool tempoMeter);

// What the transport hands to the main view and to the panels:
// its panel buttons' clicks (a Windows or View command id), a repaint of
// the score area, the parts list's row to select (0 the full score), a step
// of the graphic editor's horizontal zoom (+1 in, -1 out) and a repaint of
// the graphic views. Empty until their owners install them.
struct TTransportLinks
{
    std::function<void (int commandId)> panelButton;
    std::function<void()> repaintMainView;
    std::function<void (int row)> selectPartsRow;
    std::function<void (int step)> stepGraphicZoom;
    std::function<void()> repaintGraphicViews;
    // The track view and graphic editor scrolled to a measure.
    std::function<void (int bar)> scrollGraphicViewsToBar;
    // The engine's load (0..1).
    std::function<double()> cpuLoad;
};

extern TTransportLinks gTransportLinks;

// The transport's buttons the main view shows, hides and updates (toggle
// states, tooltips): set when the bar's controls are built, null before
// and after.
struct TTransportButtons
{
    juce::Button* select = nullptr;
    juce::Button* insert = nullptr;
    juce::Button* eraser = nullptr;
    juce::Button* transposed = nullptr;
    juce::Button* toolsPanel = nullptr;
    juce::Button* library = nullptr;
    juce::Button* inspector = nullptr;
    juce::Button* browser = nullptr;
    juce::Button* layout = nullptr;
    juce::Button* scoreView = nullptr;
    juce::Button* dataView = nullptr;
    juce::Button* mixer = nullptr;
    juce::Button* pageLinear = nullptr;
    juce::Button* scoreParts = nullptr;
};

extern TTransportButtons gTransportButtons;

// The strip across the top of the main view: transport (rewind, play from
// start, play, stop, record, loop and replay, metronome), the mouse tools,
// undo and redo, the panel and view switches, the menu buttons, the
// quantize and transposed buttons, the tempo and view sliders, the place of
// the time pane and the progress bar along its bottom edge.
class CTransport : public CPane, public juce::Slider::Listener, public CColorListener, public juce::Timer
{
public:
    CTransport();
    ~CTransport() override;

    // Makes the bar's controls once, publishes the transport and starts its timer.
    void BuildControls();
    // The tool button of a tool command id, or null (the main view's panel
    // buttons answer null: their clicks reach the main view through its link).
    juce::Button* GetButton (int commandId) const;
    // The published button of a panel or view switch command id (inspector,
    // library, browser, layout, tools, score, data, mixer, page/linear,
    // score/parts), or null.
    static juce::Button* GetPanelButton (int commandId);

    // Carries out a transport command (play path, record toggles, loop,
    // tools; Quantize on a still transport chooses the quantize value).
    void DoTransportCommand (int commandId);
    // Carries out a View command (view kind, zoom, fit, voice) from a key or the menu bar.
    void DoViewCommand (int commandId);

    // The pop-up menus of the tool, play, record and menu buttons, shown at
    // their button; the choice comes back through OnTransportMenuResult.
    void ShowToolMenu();
    void ShowInsertMenu();
    void ShowVoiceMenu();
    void ShowViewMenu();
    void ShowSwingMenu();
    void ShowRecordMenu();
    // The parts menu, shown and answered before it returns.
    void ShowPartsMenu();
    // Makes a tool current (insertController: -1 symbols, else a MIDI
    // controller); while a part is shown the insert and eraser tools are
    // greyed and the selection tool is taken for them.
    void SetTool (int tool, int insertController);
    // The insert tool with an insert mode, the tool panel opened when asked.
    void SetInsertTool (int insertMode, bool openPanel);
    // The transport buttons follow gPlayState, and the tick its rate.
    void UpdatePlayButtons();
    // The tick's interval in ms: TICK_MS while playing or recording (the
    // play line follows the sound) or while a remote control's takeover
    // counts down in ticks; 0 when still: no tick then, the displays are
    // brought up to date by Refresh when something they show may have
    // changed.
    static constexpr int TICK_MS = 20;
    int ChooseTickInterval() const;
    // One look at everything the bar shows: carries out what the MIDI input
    // left pending, lets the views follow the play position, updates the
    // time display, the undo buttons and the buttons that need a score with
    // tracks and bars, then runs or stops the tick by ChooseTickInterval.
    // The tick calls it; while still, the main view's look after an event
    // and the MIDI input's wake do.
    void Refresh();
    // Lights the record button or puts it out (a recording inside its range).
    void ShowRecordLit (bool lit);
    // Toggles the loop over the selected measures (or the cursor's measure).
    void SetLoop();
    // Toggles replay from the cursor.
    void SetReplay();
    // Undo and redo enabled by the main score's undo list.
    void UpdateUndoButtons();
    // The parts menu button names the shown part or "Master Score".
    void UpdatePartsButton();
    // Enables the view, voice and parts menu buttons together.
    void EnableMenuButtons (bool enable);
    // The view percentage slider follows the shown score's zoom.
    void SyncZoomSlider();
    // Copies the current score's loop range into a range record (tracks kept).
    void GetPlayRange (TTransportRange& range) const;
    // Copies a range record's measures and clocks into the current score's loop range.
    void SetPlayRange (const TTransportRange& range);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void ColoursChanged() override;
    void timerCallback() override;

    // The time pane's place, laid out for the time display.
    juce::Rectangle<int> m_timeBounds;

    CViewMenuPane m_viewMenu;
    CVoiceMenuPane m_voiceMenu;
    CPartsMenuPane m_partsMenu;
    CSelectBtn m_selectBtn;
    CPencilBtn m_insertBtn;
    CFontCharBtn m_eraserBtn;
    CFontCharBtn m_inspectorBtn, m_browserBtn, m_layoutBtn;
    CFontCharBtn m_undoBtn, m_redoBtn;
    CFontCharBtn m_toolsBtn, m_libraryBtn;
    CFontCharBtn m_loopBtn, m_pageLinearBtn;
    CFontCharBtn m_dataViewBtn, m_scoreViewBtn, m_mixerBtn, m_scorePartsBtn;
    CFontCharBtn m_rewindBtn, m_playStartBtn, m_stopBtn, m_playBtn, m_recordBtn;
    CFontCharBtn m_metronomeBtn;
    CTransposeBtn m_transposedBtn;
    CQuantizeBtn m_quantizeBtn;
    CSlider m_tempoSlider, m_zoomSlider;
    CProgressBar m_progress;
    std::unique_ptr<CTimePane> m_pTimePane;

    // The full score when a part is shown, else the part of the current track.
    void SwitchScoreAndPart();
    // The shown score between its page and its linear view.
    void TogglePageLinear();

private:
    // Runs the tick at ChooseTickInterval, or stops it for 0.
    void KeepTickRate();
    // The command id a glyph button carries (0 for none).
    static int CommandOf (const juce::Button* button);
    // Sets the tooltips: the label and the key of its command.
    void SetTooltips();
    // The quantize value chosen at the button, which is held down meanwhile.
    void ChooseQuantize();
    // The fourteen buttons published for the main view (null when clearing).
    void PublishButtons (bool publish);
    // The play range for a start from stopped, handed to the tape deck.
    void PreparePlayRange();
    // Whether a press lay in the button's lower right 12 x 12 pixels.
    static bool InMenuCorner (const CButton& button);
    // Shows a menu at a button unless it is empty; its choice goes to
    // OnTransportMenuResult with the kind, while this transport lives.
    void ShowMenuAt (juce::PopupMenu menu, juce::Component& button, int menuKind);
    // The theme-0 on colour of a glyph button, or the theme's button colour.
    juce::uint32 OnColourOf (const CFontCharBtn& button) const;

    bool m_bBuilt = false;
};

extern CTransport* gTransport;
// The tool current before the last SetTool.
extern int gPrevTool;
// Replay: the loop range collapsed to the cursor.
extern bool gReplayOn;
// The time pane shows tempo and meter (set by the layout).
extern bool gShowTempoMeter;

// The zoom one step of 5 percent in or out from a zoom, or -1 when the
// result would lie above 800 or below 5 percent.
int StepZoom (int zoom, bool in);

// Forwards a transport command to the transport, when there is one.
void TransportCommand (int commandId);
// The transport's switches back to their start values.
void ResetTransportState();
