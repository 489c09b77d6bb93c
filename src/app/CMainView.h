#pragma once

#include "app/CAutoSaveTimer.h"
#include "app/CBarSlider.h"
#include "app/CGraphicViewContainer.h"
#include "app/CInsDelBox.h"
#include "app/CLinearEdge.h"
#include "app/CLinearHeader.h"
#include "app/CMiddleContainer.h"
#include "app/CRuler.h"
#include "app/CScoreView.h"
#include "ui/controls/CSplitter.h"
#include "app/CTrackViewContainer.h"
#include "app/CTransport.h"
#include "ui/controls/CCloseBox.h"
#include "ui/controls/CPane.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CBrowserView;
class CColorListener;
class CInfoPanel;
class CLayoutPanel;
class CLibraryPanel;
class CPreviewPane;
class CScore;
class CToolPanel;

// The one component that fills the main window below the menu bar: the
// transport bar along the top, the tool and library panels on the left,
// the score layout panel, browser and inspector on the right, and between
// them the middle container with the score area (score view in its
// viewport, rulers, bar slider, track boxes, linear header) or the data
// view, the graphic editor or mixer below a splitter. It lays them out,
// switches the view modes, keeps the buttons and tooltips in step, slides
// the panels, runs the 100 ms look after events (cursor, hover, automatic
// save, the slide) and is the last stop of the keys and the drop target of the window.
class CMainView : public juce::Component,
                  public juce::Timer,
                  public juce::DragAndDropTarget,
                  public juce::FileDragAndDropTarget
{
public:
    // Panel kinds of ShowPanel.
    static constexpr int TOOL_PANEL = 2;
    static constexpr int LIBRARY_PANEL = 3;
    static constexpr int LAYOUT_PANEL = 4;
    static constexpr int BROWSER_PANEL = 5;
    static constexpr int INSPECTOR_PANEL = 6;

    // View modes.
    static constexpr int NO_SCORE_MODE = -1;
    static constexpr int SCORE_VIEW_MODE = 0;
    static constexpr int DATA_VIEW_MODE = 1;

    CMainView();
    ~CMainView() override;

    // --- Component, timer and keys ---
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
    void resized() override;
    void timerCallback() override;
    // Runs the 100 ms look (cursor, hover, Redo Pitches, the still
    // transport's displays, the automatic save when due) from now on, until
    // QUIET_TICKS looks in a row found nothing moved while nothing plays,
    // slides, loads or redoes pitches. The mouse over the window's content,
    // keys, commands, an opened or closed score and a repaint of the view
    // wake it; a running slide keeps its own 10 ms steps.
    void Wake();
    static constexpr int QUIET_TICKS = 20;
    // Whether the automatic save's own timer runs (only with something to save).
    bool IsAutoSaveTimerRunning() const { return m_autoSaveTimer.IsRunning(); }
    // The key chain: Tab with "Edit MIDI Data", Shift+F11, the tool panel,
    // the graphic editor, the score. True when taken.
    bool HandleKey (const juce::KeyPress& key);

    // --- Drops ---
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // --- The shown score and the view modes ---
    // Outside preview mode the score laid out for; in preview mode the
    // previewed score, with its fit zoom.
    void SetShownScore (CScore* score);
    CScore* GetShownScore() const { return m_pShownScore; }
    // After a score was opened, made or switched: its zoom, the bar slider,
    // the score view mode.
    void ShowScoreOpened (int zoom);
    // After the last score closed: the empty mode.
    void ShowNoScore();
    // The document layer made a score the shown one: its pages, its zoom,
    // the score view; the timer restarts at 100 ms.
    void ShowScore (CScore& score);
    // The document layer closed the last score: no pages, the empty mode.
    void ShowNoScoreLeft();
    // The New Score dialog's preview pane over the score area below the
    // transport bar, the score area and the side panels hidden (the
    // panels' visibility remembered); or the pane gone and both back.
    void ShowPreviewPane (bool shown);
    // -1 empty, 0 score view, 1 data view.
    void SetViewMode (int mode);
    int GetViewMode() const;
    bool IsScoreViewShown() const { return m_bScoreViewShown; }
    bool IsDataViewShown() const { return m_bDataViewShown; }
    // The score view's zoom (-1 keeps it), stored in the shown score; the
    // pages laid out again.
    void SetZoom (int zoom);
    // The fit zoom of a mode (1 page width, 2 page height, 3 the whole page).
    void ApplyFitZoom (int mode);
    // Zooms so that a rectangle of the score view fills the viewport; an
    // empty rectangle zooms in one step.
    void ZoomToRect (juce::Rectangle<int> area);
    // One zoom step in or out of the shown score (the fit mode ends).
    void ZoomOneStep (bool in);
    void UpdateBarSlider();
    void UpdatePanelButtons();
    void UpdateViewButtons();
    // The bar slider is hidden outside page view (where it shows is the view
    // mode's choice), the linear header and edge show in the linear view
    // (the score view's layout asks).
    void ShowViewStrips (bool barSlider, bool linear);
    void ApplyThemeColours();
    void AddColorListener (CColorListener* listener);
    void RemoveColorListener (CColorListener* listener);
    void SetRulerMarks (juce::Point<int> point);
    void RepaintRulers();
    void LayoutLinearHeader();
    // The button of a Windows command clicked; without the button its click's work.
    void TogglePanel (int commandId);

    // --- Side panels ---
    void ShowPanel (int kind, bool show);
    void SlidePanel (CPane& panel);
    void HidePanels (bool hide);
    void SaveAndHideSidePanels (bool restore);
    void OpenLibraryPanelNow();
    void OpenToolPanelNow();
    void ShowMixer (bool show);
    void ToggleSplit();
    // One step of a running slide (the timer calls it every 10 ms).
    void SlideStep();

    // --- The track view, graphic editor and mixer, for the other parts ---
    // Repaints the track view, the graphic editor and the mixer.
    void RepaintViews();
    // Repaints the track list.
    void RepaintGraphicHeader();
    // The track list's rows refreshed, the track data sized to the measures
    // and the rows, the view position kept.
    void UpdateTrackView();
    // A volume (controller 7) or pan (10) a track's playback voice (-1 all
    // eight) took, shown on the track list, whose row shows voice 0.
    void ShowTrackController (int track, int voice, int controller, int value);
    // The playback line at a measure and clock (measure -1 removes it).
    void SetPlayLine (int measure, int clock);
    // The track-dependent panels and views follow a track.
    void UpdateTrackPanels (CScore* score, int track, bool scroll);
    void RepaintTrackListAndMixer();
    // The horizontal zoom of the linear views.
    void SetLinearZoom (int zoom);
    int GetLinearZoom() const { return m_linearZoom; }
    // The screen area a call-out opens near: the current position's staff on
    // its page (100, 100, 100, 100 without tracks or measures), or the track
    // list's row.
    juce::Rectangle<int> GetCurrentArea (int trackRow, bool fromScore);
    void RepaintGraphicInfo();
    void RepaintTrackDataHeader();

    // --- Parts, for the containers, panels and tests ---
    CTransport& GetTransport() { return *m_pTransport; }
    CMiddleContainer& GetMiddleContainer() { return *m_pMiddle; }
    CPane& GetScorePane() { return *m_pScorePane; }
    CScoreViewPort& GetViewport() { return *m_pViewport; }
    CScoreView& GetScoreView() { return *m_pScoreView; }
    CBarSlider& GetBarSlider() { return *m_pBarSlider; }
    CTrackViewContainer& GetTrackViewContainer() { return *m_pTrackView; }
    CGraphicViewContainer& GetGraphicContainer() { return *m_pGraphic; }
    CRuler& GetRuler (bool horizontal) { return horizontal ? m_hRuler : m_vRuler; }
    CInsDelBox& GetTrackBox (bool add) { return add ? m_insertBox : m_deleteBox; }
    CCloseBox& GetCloseBox() { return m_closeBox; }
    CPane& GetPanel (int kind);
    const juce::Image& GetBackgroundPicture() const { return m_background; }
    int GetBarHeight() const { return m_barHeight; }
    int GetMiddleWidth() const { return m_middleWidth; }
    bool m_bToolPanelWanted = false;
    bool m_bLayoutPanelWanted = false;

private:
    // The middle container's inside: score pane, track view, splitter and
    // graphic container by the mode.
    void LayoutMiddle (int top, int height);
    // The score pane's inside: bar slider or linear header, rulers, viewport.
    void LayoutScorePane();
    // The graphic container shows the mixer or the lanes and follows the mode.
    void UpdateGraphicContainer();
    // Whether the lower container opens under the linear strip.
    bool LinearShowsData (bool linear) const;
    // Whether a panel counts as open for the button states.
    bool IsLeftPanel (const CPane& panel) const;
    // The automatic save when it is due.
    void AutoSaveIfDue();

    // Stops the timer once QUIET_TICKS looks found nothing to follow.
    void SleepWhenQuiet (bool moved);

    bool m_bSkipNextTick = false;
    // Looks in a row that found nothing moved.
    int m_quietTicks = 0;
    CAutoSaveTimer m_autoSaveTimer;
    int m_zoom = 100;
    int m_linearZoom = 20;              // pixels per 200 clocks, the graphic editor's start zoom
    juce::Point<int> m_playLine { -1, 0 };   // measure (-1 none) and clock of the playback line
    int m_middleWidth = 0;
    int m_barHeight = 50;
    bool m_bScoreViewShown = false;
    bool m_bDataViewShown = false;
    float m_splitPercent = 0.0f;
    juce::Array<CColorListener*> m_colorListeners;
    CScore* m_pShownScore = nullptr;
    juce::Image m_thumb;
    juce::Image m_background;

    CRuler m_hRuler { true };
    CRuler m_vRuler { false };
    CInsDelBox m_insertBox { true };
    CInsDelBox m_deleteBox { false };
    CCloseBox m_closeBox;
    CLinearHeader m_linearHeader;

    std::unique_ptr<CPane> m_pScorePane;
    std::unique_ptr<CTransport> m_pTransport;
    std::unique_ptr<CBrowserView> m_pBrowser;
    std::unique_ptr<CScoreViewPort> m_pViewport;
    std::unique_ptr<CScoreView> m_pScoreView;
    std::unique_ptr<CGraphicViewContainer> m_pGraphic;
    juce::StretchableLayoutManager m_layout;
    std::unique_ptr<CSplitter> m_pSplitter;
    std::unique_ptr<CLinearEdge> m_pLinearEdge;
    std::unique_ptr<CTrackViewContainer> m_pTrackView;
    std::unique_ptr<CMiddleContainer> m_pMiddle;
    std::unique_ptr<CLayoutPanel> m_pLayoutPanel;
    std::unique_ptr<CToolPanel> m_pToolPanel;
    std::unique_ptr<CInfoPanel> m_pInspector;
    std::unique_ptr<CBarSlider> m_pBarSlider;
    std::unique_ptr<CLibraryPanel> m_pLibraryPanel;
    std::unique_ptr<CPreviewPane> m_pPreviewPane;
    bool m_bPreviewPaneShown = false;
};

extern CMainView* gMainView;
// The side panels' width: 280, or 300 with "LargeTools".
extern int gSidePanelWidth;
// The window is narrower than 1200 pixels / at least 3400 pixels wide.
extern bool gNarrowLayout;
extern bool gWideLayout;
// The slide: the panel sliding, the steps left (negative while sliding in,
// positive while sliding out, 0 at rest) and the pixels per step.
extern CPane* gSlidingPanel;
extern int gSlideCounter;
extern int gSlideStep;

// The key handlers of the tool panel and the graphic editor (empty ones
// take no key) and one that stands in for the score's editing keys
// (HandleEditKey while empty).
extern std::function<bool (const juce::KeyPress&)> gHandleScoreKey, gHandleToolPanelKey, gHandleGraphicEditorKey;

// The layout numbers of a window width: narrow and wide layouts, the bar height.
void ComputeWindowLayout (int width);
// The main view's globals back to their start values.
void ResetMainViewGlobals();
