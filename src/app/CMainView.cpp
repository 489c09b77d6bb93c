/*
 * Builds the program's main view and keeps its parts in step: the transport bar, the middle area
 * with score pane, track view and graphic editor, the side panels and the preview pane. Size and
 * visibility changes go through resized, which shares out the width and calls LayoutMiddle and
 * LayoutScorePane. SetViewMode decides which view stands and then lays everything out again, so
 * visibility has to be set before resized reads it. One timer drives the periodic checks and the
 * panel slides, and stops when nothing moves until Wake starts it. Keys enter at keyPressed and
 * are offered to the tool panel, graphic editor and score handlers in a set order.
 */
#include "app/CMainView.h"
#include "platform/AsciiCase.h"
#include "commands/AutoSave.h"
#include "commands/EditKeys.h"
#include "commands/DocumentLinks.h"
#include "items/CGuitarLib.h"
#include "render/InstrumentList.h"

#include "app/CMainWindow.h"
#include "app/CPreviewPane.h"
#include "app/CTransportMenus.h"
#include "app/Gestures.h"
#include "app/MainViewLinks.h"
#include "app/CommandIds.h"
#include "app/ContentComp.h"
#include "app/RoutingSeams.h"
#include "commands/CommandLinks.h"
#include "app/ShellSeams.h"
#include "audio/CAudioEngine.h"
#include "commands/CTapeDeck.h"
#include "commands/CListWnd.h"
#include "commands/CurrentScore.h"
#include "commands/DocumentSeams.h"
#include "commands/ScoreAccessors.h"
#include "commands/OpenScores.h"
#include "files/ScoreXmlFile.h"
#include "items/HairpinTexts.h"
#include "model/items/CTrack.h"
#include "model/items/ExpressionLibrary.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CScoreHitTest.h"
#include "model/score/CScoreTask.h"
#include "tasks/core/CSelect.h"
#include "notation/DragState.h"
#include "platform/DataFolders.h"
#include "prefs/TPrefs.h"
#include "render/BundledResources.h"
#include "render/CArtist.h"
#include "render/Palette.h"
#include "render/PageViewGlobals.h"
#include "ui/controls/CColorListener.h"
#include "ui/palettes/CToolPanel.h"
#include "ui/panels/CBrowserView.h"
#include "ui/panels/CInfoPanel.h"
#include "ui/panels/CLayoutPanel.h"
#include "ui/panels/CLibraryPanel.h"
#include "ui/panels/CPartsPanel.h"

#include <algorithm>

// Set at the start of the constructor, before the child components are built, and cleared at the
// end of the destructor only if it still points to the view being destroyed.
CMainView* gMainView = nullptr;
int gSidePanelWidth = 280;
bool gNarrowLayout = false;
bool gWideLayout = false;
// The panel now sliding, or null. While it is set and the counter is not 0, resized leaves a
// right-hand panel's bounds alone, because SlideStep is moving them.
CPane* gSlidingPanel = nullptr;
// Ticks left in the slide, with the direction in the sign: it counts from -5 up to 0 while a panel
// opens, from 5 down to 0 while it closes, and is 0 at rest.
int gSlideCounter = 0;
// Pixels moved per tick. It is positive for both directions; SlideStep takes the direction from
// the counter's sign.
int gSlideStep = 0;
std::function<bool (const juce::KeyPress&)> gHandleScoreKey, gHandleToolPanelKey, gHandleGraphicEditorKey;

namespace
{
    // A window 1199 pixels wide is narrow, one of 3400 is wide, and widths from 1200 to 3399 are
    // neither.
    constexpr int NARROW_WIDTH = 1200;
    constexpr int WIDE_WIDTH = 3400;
    constexpr int WIDE_BAR_HEIGHT = 70;
    constexpr int BAR_HEIGHT = 50;
    constexpr int BORDER_MARGIN = 16;
    constexpr int RULER_SIZE = 16;
    constexpr int SIDE_PANEL_WIDTH = 280;
    constexpr int LARGE_SIDE_PANEL_WIDTH = 300;
    constexpr int RIGHT_PANEL_WIDTH = 300;
    // A right-hand panel's 300 pixels and a gap of 2. The layout panel takes one pixel more from
    // the middle area but is placed like the others.
    constexpr int RIGHT_PANEL_ROOM = 302;
    constexpr int LAYOUT_PANEL_ROOM = 303;
    constexpr int SPLITTER_HEIGHT = 8;
    // The height the track view or score keeps above the editor when the
    // editor is held at the height its controls need.
    constexpr int UPPER_PANE_KEPT = 120;
    constexpr int SLIDE_TICKS = 5;
    // Five ticks of 60 pixels cover the 300 of a right-hand panel's width, so a change to
    // SLIDE_TICKS or to the panel width needs this number changed with it.
    constexpr int RIGHT_SLIDE_STEP = 60;
    constexpr int TICK_MS = 100;
    constexpr int SLIDE_TICK_MS = 10;
    constexpr int PREVIEW_ROOM = 90;
    constexpr int TAB_KEY = 9;
    // Saved visibility for the playback view: tool panel, inspector, browser,
    // layout panel, library panel, bar slider; and for SaveAndHideSidePanels:
    // tool panel, library panel, layout panel, browser, inspector.
    bool gPlaybackSaved[6] = {};
    // The two arrays list the panels in different orders, so an index into one does not name the
    // same panel in the other. Each order has to match the local panels array of the function that
    // fills it, HidePanels or SaveAndHideSidePanels.
    bool gPanelsSaved[5] = {};

    // The score's current page zoom or linear zoom.
    int ShownZoom (const CScore& score)
    {
        return score.IsLinearView() ? score.m_linearZoom : score.m_zoom;
    }

    // The page width a fit zoom divides by, in 1/16 of a score unit: the
    // linear width, or the paper at the page scale; a page scale of 0 read
    // from a file is taken as 100.
    int FitPageWidth (const CScore& score)
    {
        if (score.IsLinearView())
            return score.m_linearWidth / 16;

        const int scale = score.m_pageScale > 0 ? score.m_pageScale : 100;
        const int paper = score.m_settings.landScape ? score.m_paper.height : score.m_paper.width;
        // A smaller page scale gives a wider page in score units. Paper 9600 wide at scale 100
        // gives 9600 and then 600 after the division by 16; at scale 50 it gives 19200 and then
        // 1200.
        return (paper * 100 + scale / 2 - 1) / scale / 16;
    }

    // The zoom kept in the score like CScoreView::SetZoom keeps it.
    void StoreZoom (CScore& score, int zoom)
    {
        score.SetZoomValue (std::clamp (zoom, MIN_ZOOM, MAX_ZOOM));
    }

    // A button's tooltip with a command's key text.
    void SetTip (juce::SettableTooltipClient* button, const juce::String& text, int command)
    {
        // A null button is passed over, since the callers ask for transport buttons that may not
        // exist. Command 0 leaves the key text off.
        if (button != nullptr)
            button->setTooltip (TRANS (text) + (command != 0 ? GetCommandKeyText (command) : juce::String()));
    }
}

// The layout numbers of a window width.
void ComputeWindowLayout (int width)
{
    gNarrowLayout = width < NARROW_WIDTH;
    gWideLayout = width >= WIDE_WIDTH;
}

// See the header; the construction follows the order the parts depend on.
CMainView::CMainView()
{
    setName ("Main View");
    gMainView = this;
    m_thumb = LoadResourceImage ("Thumb_png");
    const juce::File backgroundFile (LoadScoreBackground());
    // A missing file and one that cannot be decoded both leave an invalid image, and the check
    // below then takes the bundled background for either.
    m_background = backgroundFile.existsAsFile() ? juce::ImageFileFormat::loadFrom (backgroundFile) : juce::Image();

    if (! m_background.isValid())
        m_background = LoadResourceImage ("ST5Background_png");
    m_bToolPanelWanted = m_bLayoutPanelWanted = false;

    if (gLookAndFeel != nullptr)
        setLookAndFeel (gLookAndFeel);

    gCrescendoText = "cresc.";
    gDecrescendoText = "decresc.";

    m_pMiddle = std::make_unique<CMiddleContainer>();
    addAndMakeVisible (m_pMiddle.get());

    m_pTransport = std::make_unique<CTransport>();
    // Held by a plain global pointer but owned by this view: the destructor deletes it.
    gTapeDeck = new CTapeDeck();
    addAndMakeVisible (m_pTransport.get());
    // These links capture this view, so they must not outlive it; the destructor empties
    // gTransportLinks for that reason.
    gTransportLinks.panelButton = [this] (int command) { TogglePanel (command); };
    gTransportLinks.repaintMainView = [this] { repaint(); };
    // The part of the row or the full score shown, and the parts panel's row marked.
    gTransportLinks.selectPartsRow = [this] (int row)
    {
        // Without a main score there is no part to choose, and the parts panel's mark stays where
        // it was.
        if (gMainScore == nullptr)
            return;
        gMainScore->ShowPart (CTransportMenus::PartOfRow (row), true);
        if (gPartsPanel != nullptr)
            gPartsPanel->MarkRow (row);
        m_pTransport->UpdatePartsButton();
    };
    gRoutes.doTransportCommand = TransportCommand;
    // This route and the next capture nothing and look up gTransport at each call, so they do
    // nothing while no transport exists.
    gRoutes.doViewCommand = [] (int id) { if (gTransport != nullptr) gTransport->DoViewCommand (id); };
    gRoutes.setTool = [] (int tool, int second) { if (gTransport != nullptr) gTransport->SetTool (tool, second); };
    gCommandLinks.transportCommand = TransportCommand;
    m_pTransport->BuildControls();

    m_pViewport = std::make_unique<CScoreViewPort>();
    gScoreViewPort = m_pViewport.get();
    m_pScoreView = std::make_unique<CScoreView>();
    gScoreView = m_pScoreView.get();
    m_pBarSlider = std::make_unique<CBarSlider>();
    m_pBarSlider->setPopupDisplayEnabled (true, false, this);
    m_pBarSlider->setColour (juce::Slider::backgroundColourId, juce::Colour (0xff202020));
    m_pBarSlider->setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xff202020));
    m_pBarSlider->setColour (juce::Slider::trackColourId, juce::Colours::slategrey.withAlpha (0.4f));
    m_pBarSlider->setColour (juce::Slider::thumbColourId, juce::Colour (gPrefs.m_theme.panelBackC));
    m_pBarSlider->setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (gPrefs.m_theme.panelBackC));

    m_pScorePane = std::make_unique<CPane>();
    m_pScorePane->setName ("Score Pane");
    m_pMiddle->addAndMakeVisible (m_pScorePane.get());
    m_pScorePane->setAlwaysOnTop (true);
    m_pMiddle->addAndMakeVisible (m_closeBox);
    m_closeBox.setAlwaysOnTop (true);
    m_pScorePane->addAndMakeVisible (m_pBarSlider.get());
    m_pScorePane->addAndMakeVisible (m_pViewport.get());
    m_pScoreView->setVisible (true);
    m_pScorePane->addAndMakeVisible (m_insertBox);
    // With the delete box at 2 to 16 and this one at 19 to 33, both stay clear of the bar slider
    // and the linear header, which LayoutScorePane starts at 36.
    m_insertBox.setBounds (19, 3, 14, 14);
    m_pScorePane->addAndMakeVisible (m_deleteBox);
    m_deleteBox.setBounds (2, 3, 14, 14);
    m_pLinearEdge = std::make_unique<CLinearEdge>();
    m_pViewport->addChildComponent (m_pLinearEdge.get());
    m_pScorePane->addChildComponent (m_linearHeader);
    m_pScorePane->addAndMakeVisible (m_hRuler);
    m_pScorePane->addAndMakeVisible (m_vRuler);
    // The false keeps ownership with m_pScoreView; the viewport would otherwise delete the score
    // view as well when it lets go of it.
    m_pViewport->setViewedComponent (m_pScoreView.get(), false);

    m_pTrackView = std::make_unique<CTrackViewContainer>();
    m_pMiddle->addAndMakeVisible (m_pTrackView.get());
    m_pTrackView->m_list.m_pStripHost = this;
    m_pGraphic = std::make_unique<CGraphicViewContainer>();
    m_pMiddle->addChildComponent (m_pGraphic.get());

    m_pToolPanel = std::make_unique<CToolPanel>();
    gToolPanel = m_pToolPanel.get();
    addChildComponent (m_pToolPanel.get());
    m_pLibraryPanel = std::make_unique<CLibraryPanel>();
    addChildComponent (m_pLibraryPanel.get());

    m_pLayoutPanel = std::make_unique<CLayoutPanel>();
    addChildComponent (m_pLayoutPanel.get());
    m_pInspector = std::make_unique<CInfoPanel>();
    addChildComponent (m_pInspector.get());
    m_pBrowser = std::make_unique<CBrowserView> (juce::File::getSpecialLocation (juce::File::currentExecutableFile));
    addChildComponent (m_pBrowser.get());
    // The listener list holds a plain pointer, so the destructor takes the browser off the list
    // before it deletes it. Adding it also calls its ColoursChanged at once.
    AddColorListener (m_pBrowser.get());
    // The expression palette and dialog draw on the library.
    LoadExpressionLibrary();
    // The chord panel, chord names and chord recognition draw on the chord library.
    gGuitarLib.Load();
    // The instrument list that the library panel extends and the imports search.
    CopyInstrumentTable();

    // Negative sizes are shares of the whole height and positive ones are pixels. The upper pane
    // may shrink to 1 pixel and prefers half; the splitter is fixed at 8; the lower pane prefers
    // 444 pixels and may take 95 %. LayoutMiddle raises the lower pane's minimum at each layout.
    m_layout.setItemLayout (0, 1, -1.0, -0.5);
    m_layout.setItemLayout (1, SPLITTER_HEIGHT, SPLITTER_HEIGHT, SPLITTER_HEIGHT);
    m_layout.setItemLayout (2, 1, -0.95, 444);
    m_pSplitter = std::make_unique<CSplitter> (&m_layout, false);
    m_pMiddle->addChildComponent (m_pSplitter.get());
    m_pShownScore = nullptr;

    m_pPreviewPane = std::make_unique<CPreviewPane>();
    gPreviewPane = m_pPreviewPane.get();
    addChildComponent (m_pPreviewPane.get());

    m_pTransport->UpdatePartsButton();
    BuildPalette();
    UpdatePanelButtons();
    // Has to come after all the panes and panels are created: the empty mode hides most of them
    // and then runs resized, which uses the transport, browser and preview pane without null
    // checks.
    SetViewMode (NO_SCORE_MODE);

    InstallMainViewLinks();
    // The first timer call only clears this flag and changes the interval from 10 to 100 ms; the
    // regular checks start with the call after it.
    m_bSkipNextTick = true;
    startTimer (SLIDE_TICK_MS);
    setWantsKeyboardFocus (true);

    if (isShowing())
        grabKeyboardFocus();

    ApplyThemeColours();
}

// The pictures and the look go first, the empty mode, then the tape deck
// and the audio engine (cleared, input stopped), then the parts.
CMainView::~CMainView()
{
    // Comes first because timerCallback uses the transport, the shown score and the panels, which
    // are taken apart below.
    stopTimer();
    RemoveMainViewLinks();
    m_thumb = {};
    m_background = {};
    setLookAndFeel (nullptr);
    // Still needs every pane alive, since it runs through SetViewMode and resized, so it stands
    // before the first reset.
    ShowNoScore();
    delete gTapeDeck;
    gTapeDeck = nullptr;
    DeleteAudioEngine();

    RemoveColorListener (m_pBrowser.get());
    gSlidingPanel = nullptr;
    gSlideCounter = 0;

    // Cleared only if the global still points to this view's panel; a pointer set to some other
    // panel is left as it is.
    if (gToolPanel == m_pToolPanel.get())
        gToolPanel = nullptr;
    if (gPreviewPane == m_pPreviewPane.get())
        gPreviewPane = nullptr;

    // The viewport and the middle container let go of their children before these are destroyed,
    // so that neither is left holding a component its unique_ptr has already deleted.
    m_pViewport->setViewedComponent (nullptr, false);
    m_pViewport->removeChildComponent (m_pLinearEdge.get());
    m_pScoreView->DeletePagePanes();
    m_pLibraryPanel.reset();
    m_pBarSlider.reset();
    m_pInspector.reset();
    m_pToolPanel.reset();
    m_pLayoutPanel.reset();
    m_pMiddle->removeAllChildren();
    m_pTrackView.reset();
    m_pLinearEdge.reset();
    m_pSplitter.reset();
    m_pGraphic.reset();
    m_pScoreView.reset();
    gScoreView = nullptr;
    m_pViewport.reset();
    gScoreViewPort = nullptr;
    m_pBrowser.reset();
    m_pTransport.reset();
    // Drops the lambdas that captured this view, which would otherwise point to a destroyed
    // object.
    gTransportLinks = {};
    m_pScorePane.reset();
    m_pMiddle.reset();

    if (gMainView == this)
        gMainView = nullptr;
}

// ---------------------------------------------------------------------------
// Layout

// See the header; the numbers follow the window's width and the open panels.
void CMainView::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const bool border = gPrefs.m_showBorder && ! gPlaybackView;
    const int margin = border ? BORDER_MARGIN : 0;
    ComputeWindowLayout (w);
    m_barHeight = gWideLayout ? WIDE_BAR_HEIGHT : BAR_HEIGHT;
    gSidePanelWidth = gPrefs.m_largeTools ? LARGE_SIDE_PANEL_WIDTH : SIDE_PANEL_WIDTH;
    // The border takes 18 pixels from each side, 36 in all. The open side panels are taken off
    // this width further down.
    m_middleWidth = border ? w - 36 : w;

    m_pTransport->setBounds (margin + 2, 1, w - 2 * (margin + 2), m_barHeight);
    // The area below the bar starts 2 pixels under its height and ends 1 above the bottom. A
    // height of 900 with a bar of 50 gives top 52 and height 847, ending at 899.
    int top = m_barHeight + 2;
    int height = h - m_barHeight - 3;

    // The playback view has no transport bar on show, so the area takes the full height.
    if (gPlaybackView)
    {
        top = 0;
        height = h;
    }

    int left = border ? 18 : 0;
    m_pToolPanel->setBounds (left, top, gSidePanelWidth - 2, height);
    m_pLibraryPanel->setBounds (left, top, gSidePanelWidth - 2, height);

    // The tool and library panels share one place on the left, so their width is taken off once.
    // ShowPanel keeps to this by hiding one when it opens the other.
    if (m_pToolPanel->isVisible() || m_pLibraryPanel->isVisible())
    {
        m_middleWidth -= gSidePanelWidth;
        left += gSidePanelWidth;
    }

    const int right = w - margin;

    for (auto* panel : { static_cast<CPane*> (m_pInspector.get()), static_cast<CPane*> (m_pBrowser.get()),
                         static_cast<CPane*> (m_pLayoutPanel.get()) })
    {
        // Setting bounds here would undo the last SlideStep. The panel's room is not taken off
        // either until the slide has ended, when gSlidingPanel is null and resized runs again.
        if (panel == gSlidingPanel && gSlideCounter != 0)
            continue;

        const bool visible = panel->isVisible();
        // A hidden panel is parked with its left edge at right - 2. Opening moves it five times by
        // 60, which brings it to right - 302, exactly where this line puts a visible one.
        panel->setBounds (visible ? right - RIGHT_PANEL_ROOM : right - 2, top, RIGHT_PANEL_WIDTH, height);

        // For example, a window 1400 wide without border, with the tool panel (280) and inspector
        // (302) open, leaves 818 for the middle.
        if (visible)
            m_middleWidth -= panel == m_pLayoutPanel.get() ? LAYOUT_PANEL_ROOM : RIGHT_PANEL_ROOM;
    }

    m_pMiddle->setBounds (left, top, m_middleWidth, height);
    LayoutMiddle (top, height);

    if (m_pPreviewPane->isVisible())
        m_pPreviewPane->setBounds (19, m_barHeight + 3, w - 38, h - m_barHeight - 7);
}

// The middle container's area stacked by the mode, then the score pane.
void CMainView::LayoutMiddle (int, int)
{
    // Two pixels are kept free on each side, which is why the parts below are placed at 2, 2.
    const int w = m_pMiddle->getWidth() - 4;
    const int h = m_pMiddle->getHeight() - 4;
    const bool linear = gScore != nullptr && gScore->IsLinearView();

    // The editor below is kept tall enough to show its info column's
    // controls whole, as long as the view above keeps a useful height; the
    // splitter cannot squeeze it further.
    double minimum = 0.0, maximum = 0.0, preferred = 0.0;
    m_layout.getItemLayout (2, minimum, maximum, preferred);
    // With h at 400 the editor can claim at most 400 - 8 - 120 = 272, even if its controls need
    // 300. In a very low window the result turns negative, and the next line then uses a minimum
    // of 1.
    const int needed = std::min (m_pGraphic->GetNeededHeight(), h - SPLITTER_HEIGHT - UPPER_PANE_KEPT);
    m_layout.setItemLayout (2, std::max (1, needed), maximum, preferred);

    if (m_pTrackView->isVisible())
    {
        if (m_pGraphic->isVisible())
        {
            juce::Component* parts[] = { m_pTrackView.get(), m_pSplitter.get(), m_pGraphic.get() };
            m_layout.layOutComponents (parts, 3, 2, 2, w, h, true, true);
        }
        else
        {
            m_pTrackView->setBounds (2, 2, w, h);
        }
    }
    else
    {
        // Outside the track view the lower pane stands only for linear view data or the mixer, and
        // only while the score is shown. Its visibility is set here too, so a change of these
        // flags takes effect with the next layout.
        const bool lower = LinearShowsData (linear) || gMixerShown;
        m_pGraphic->setVisible (lower && m_bScoreViewShown);
        m_pSplitter->setVisible (lower && m_bScoreViewShown);

        if (lower && m_bScoreViewShown)
        {
            juce::Component* parts[] = { m_pScorePane.get(), m_pSplitter.get(), m_pGraphic.get() };
            m_layout.layOutComponents (parts, 3, 2, 2, w, h, true, true);
        }
        else
        {
            m_pScorePane->setBounds (2, 2, w, h);
        }
    }

    LayoutScorePane();
}

// Bar slider or linear header, rulers, viewport, the content width, the
// close box and the fit zoom.
void CMainView::LayoutScorePane()
{
    const bool linear = gScore != nullptr && gScore->IsLinearView();
    // The rulers belong to the page view alone. A size of 0 collapses them and gives their room to
    // the viewport through x0 and y0.
    const int ruler = m_pShownScore != nullptr && m_pShownScore->m_settings.showRulers && ! m_pShownScore->IsLinearView()
                          ? RULER_SIZE
                          : 0;
    const int paneWidth = m_pScorePane->getWidth();
    const int paneHeight = m_pScorePane->getHeight();
    // The widths of all bars added up. The linear header, track view and graphic editor get the
    // same number, and it stays 0 without a score.
    int contentWidth = 0;

    if (gScore != nullptr)
        for (int i = 0; i < gScore->GetNumBars(); ++i)
            contentWidth += gScore->GetBar (i)->GetWidth();

    if (linear)
    {
        m_linearHeader.setBounds (36, 1, contentWidth, 18);
        m_linearHeader.m_offsetX = -m_pViewport->getViewPositionX();
        m_linearHeader.m_offsetY = m_pViewport->getViewPositionY();
        m_linearHeader.repaint();
    }
    else
    {
        m_pBarSlider->setBounds (36, 2, paneWidth, 18);
    }

    // With the slider at y 2 and 18 high this is 21; the playback view hides the slider and starts
    // at 0. With rulers shown, the viewport then begins at x 26 and y 47.
    const int below = gPlaybackView ? 0 : m_pBarSlider->getBottom() + 1;
    m_hRuler.setBounds (0, below, paneWidth, ruler);
    m_vRuler.setBounds (0, below, ruler, paneHeight - (linear ? 40 : 0));

    const int x0 = ruler + 10;
    const int y0 = below + ruler + 10;

    if (linear)
        m_pViewport->setBounds (gPlaybackView ? x0 - 6 : x0 - 4, y0, paneWidth - x0 + 2, paneHeight - y0 - 2);
    else
        m_pViewport->setBounds (x0, y0, paneWidth - x0 - 2, paneHeight - y0 - 2);

    m_pTrackView->m_contentWidth = contentWidth;
    m_pGraphic->m_contentWidth = contentWidth;
    UpdateBarSlider();
    m_closeBox.setBounds (m_middleWidth - 19, 4, 16, 16);

    // A fit zoom depends on the viewport's size, so it is worked out again after each layout. A
    // fit type outside 1 to 3, such as the 0 that ZoomOneStep sets, leaves the zoom alone.
    if (m_pShownScore != nullptr && gScore != nullptr && ! gScore->IsLinearView())
    {
        const int fit = m_pShownScore->GetViewFitType();

        if (fit >= 1 && fit <= 3)
            ApplyFitZoom (fit);
    }
}

// Only with a shown score and outside preview mode; a page of no width or
// height (sizes of 0 read from a file) gives no zoom.
void CMainView::ApplyFitZoom (int mode)
{
    if (m_pShownScore == nullptr || gPreviewMode)
        return;

    const int pageWidth = FitPageWidth (*m_pShownScore);
    const int pageHeight = m_pShownScore->GetPaperHeight (false) / 16;
    const int vw = m_pViewport->getWidth();
    const int vh = m_pViewport->getHeight();
    int zoom = -1;

    // Mode 1 fits the width, mode 2 the height, and mode 3 fits the height in a viewport wider
    // than high, otherwise the width. In mode 1 a viewport of 1211 and a page of 600 give 121100 /
    // 611 = 198, less 25 = 173. A zoom of -1 stands for no result.
    if (mode == 1 && pageWidth > 0)
        zoom = vw * 100 / (pageWidth + 11) - 25;
    else if ((mode == 2 || (mode == 3 && vw > vh)) && pageHeight > 0)
        zoom = vh * 100 / pageHeight - 25;
    else if (mode == 3 && vw <= vh && pageWidth > 0)
        zoom = vw * 100 / pageWidth - 25;

    // The comparison uses the clamped value because that is what the score stores. A fit beyond
    // the limits therefore counts as reached and is not set again at every layout.
    if (zoom == -1 || std::clamp (zoom, MIN_ZOOM, MAX_ZOOM) == ShownZoom (*m_pShownScore))
        return;

    ::SetZoom (zoom);
}

// See the header.
void CMainView::ZoomToRect (juce::Rectangle<int> area)
{
    CScore* score = m_pShownScore;

    if (score == nullptr)
        return;

    if (area.getWidth() > 0 && area.getHeight() > 0)
    {
        // The viewport less 32 pixels over the area, in percent and rounded; the smaller of the
        // two directions is cut to tens and lowered by 5. For an area of 200 x 100 in a viewport
        // of 632 x 432 the ratios are 300 and 400, so the factor is 295, and a zoom of 50 becomes
        // 147 before clamping.
        const int fh = ((m_pViewport->getHeight() - 32) * 100 + area.getHeight() / 2 - 1) / area.getHeight();
        const int fw = ((m_pViewport->getWidth() - 32) * 100 + area.getWidth() / 2 - 1) / area.getWidth();
        const int factor = (std::min (fh, fw) / 10) * 10 - 5;
        TScoreContext context;
        score->CopyContext (context);
        const auto centre = area.getCentre();

        // The linear view has its single pane at index 0. The centre is moved into the pane's own
        // coordinates before the hit test, which works on a copy of the score's context that is
        // stored back below.
        if (CPagePane* pane = m_pScoreView->GetPagePane (score->IsLinearView() ? 0 : context.m_page))
        {
            context.m_page = pane->GetPageIndex();
            score->HitTest (centre - pane->getPosition(), context);
        }

        score->m_context = context;
        const int zoom = std::clamp ((ShownZoom (*score) * factor + 49) / 100, MIN_ZOOM, MAX_ZOOM);
        SetZoom (zoom);
        // Comes after the zoom, since SetZoom lays the pages out anew and a position scrolled to
        // before that would no longer fit.
        m_pScoreView->ScrollToPosition (context.m_track, context.m_measure, context.m_staff, -1);
        return;
    }

    // An area without width or height gives no ratio and would divide by zero above, so it counts
    // as a plain step in.
    ZoomOneStep (true);
}

// One zoom step in or out; the fit mode ends.
void CMainView::ZoomOneStep (bool in)
{
    CScore* score = m_pShownScore;

    if (score == nullptr)
        return;

    // Without this, LayoutScorePane would apply the fit again at the next layout of a page view
    // and undo the step.
    score->m_settings.viewFitType = 0;
    const int zoom = StepZoom (ShownZoom (*score), in);

    // A step that leads outside the limits is dropped, not clamped, and the zoom stays as it was.
    if (zoom >= MIN_ZOOM && zoom <= MAX_ZOOM)
        ::SetZoom (zoom);

    m_pTransport->repaint();
}

// ---------------------------------------------------------------------------
// The shown score and the view modes

// See the header; the preview fit zoom skips a base of 0.
void CMainView::SetShownScore (CScore* score)
{
    // The shown score is replaced only outside preview mode; in preview mode it stays, and the
    // score goes to gPreviewScore.
    if (! gPreviewMode)
    {
        m_pShownScore = score;
        return;
    }

    gPreviewScore = score;

    if (score != nullptr)
    {
        int available = 0;
        int base = 0;

        // The shorter side of the window decides: the page is fitted to the height of a window
        // wider than high, otherwise to the width. A height of 990 leaves 900; for a page height
        // of 600 that is 150, less 25 = 125.
        if (getHeight() < getWidth())
        {
            available = getHeight() - PREVIEW_ROOM;
            base = score->GetPaperHeight (false) / 16;
        }
        else
        {
            available = getWidth() - PREVIEW_ROOM;
            base = FitPageWidth (*score);
        }

        if (base > 0)
            StoreZoom (*score, available * 100 / base - 25);
    }

    if (gPreviewPane != nullptr)
        gPreviewPane->repaint();
}

// See the header.
void CMainView::ShowScore (CScore& score)
{
    // ForgetScore is called only when a different score comes in; showing the same score again
    // goes straight on to its page panes.
    if (m_pShownScore != &score)
        m_pScoreView->ForgetScore();

    m_pScoreView->UpdatePagePanes (&score);
    ShowScoreOpened (score.GetZoom());
    Wake();
}

// See the header.
void CMainView::ShowNoScoreLeft()
{
    m_pScoreView->ForgetScore();
    // The shown score goes before the empty mode is set, so that outside preview mode the layout
    // run by ShowNoScore finds none to apply a fit zoom to.
    SetShownScore (nullptr);
    ShowNoScore();
    Wake();
}

// See the header; 19 pixels in from the sides, 3 below the transport bar,
// 4 above the bottom.
void CMainView::ShowPreviewPane (bool shown)
{
    // A repeated call has to stop here: SaveAndHideSidePanels would store the panels it has
    // already hidden, and closing the preview would then bring none of them back.
    if (m_pPreviewPane == nullptr || shown == m_bPreviewPaneShown)
        return;
    m_bPreviewPaneShown = shown;

    if (shown)
    {
        const int barHeight = m_pTransport->getHeight();
        m_pPreviewPane->setBounds (19, m_pTransport->getBottom() + 3, getWidth() - 38, getHeight() - 7 - barHeight);
        addAndMakeVisible (*m_pPreviewPane);
        m_pPreviewPane->toFront (false);
        m_pMiddle->setVisible (false);
        SaveAndHideSidePanels (false);
        return;
    }

    m_pPreviewPane->setVisible (false);
    removeChildComponent (m_pPreviewPane.get());
    m_pMiddle->setVisible (true);
    SaveAndHideSidePanels (true);
}

// See the header.
void CMainView::ShowScoreOpened (int zoom)
{
    SetZoom (zoom);
    UpdateBarSlider();
    SetViewMode (SCORE_VIEW_MODE);
    m_pTransport->repaint();
    m_pTransport->UpdatePartsButton();
    m_pTransport->SetTool (0, -1);
}

// See the header.
void CMainView::ShowNoScore()
{
    SetViewMode (NO_SCORE_MODE);
    m_pTransport->repaint();
    m_pTransport->UpdatePartsButton();
}

// -1 when neither view shows.
int CMainView::GetViewMode() const
{
    return m_bScoreViewShown ? SCORE_VIEW_MODE : (m_bDataViewShown ? DATA_VIEW_MODE : NO_SCORE_MODE);
}

// See the header.
void CMainView::SetViewMode (int mode)
{
    m_bScoreViewShown = mode == SCORE_VIEW_MODE;
    m_bDataViewShown = mode == DATA_VIEW_MODE;
    m_hRuler.setVisible (mode == SCORE_VIEW_MODE);
    m_vRuler.setVisible (mode == SCORE_VIEW_MODE);
    const bool linear = gScore != nullptr && gScore->IsLinearView();

    if (mode == NO_SCORE_MODE)
    {
        // With these cleared, the next score view opens neither panel by itself. The browser is
        // left standing, since it can be used without a score.
        m_bToolPanelWanted = m_bLayoutPanelWanted = false;
        m_pToolPanel->ShowPane (false);
        m_pLibraryPanel->ShowPane (false);
        m_pLayoutPanel->ShowPane (false);
        m_pInspector->ShowPane (false);
        m_pScorePane->setVisible (false);
        gMixerShown = false;
        m_pGraphic->setVisible (false);
        m_pSplitter->setVisible (false);
        m_pTrackView->setVisible (false);
        UpdateGraphicContainer();
        m_closeBox.setVisible (false);
        resized();
        return;
    }

    if (mode == SCORE_VIEW_MODE)
    {
        // Opens again what the data view put away: the flags hold the state the two panels had
        // when it was entered.
        if (m_bToolPanelWanted)
            m_pToolPanel->ShowPane (true);
        if (m_bLayoutPanelWanted)
            m_pLayoutPanel->ShowPane (true);

        if (gPreviewMode)
            m_pViewport->setScrollBarsShown (false, false);
        else
        {
            m_pViewport->setScrollBarsShown (true, true, true, true);
            m_pViewport->getVerticalScrollBar().setAutoHide (false);
            m_pViewport->getHorizontalScrollBar().setAutoHide (false);
        }

        m_pScorePane->setVisible (true);
        m_pTrackView->setVisible (false);
        m_pGraphic->setVisible (LinearShowsData (linear) || gMixerShown);
        // The slider belongs to the page view. The transport's visibility is asked because
        // HidePanels hides both for the playback view, and a mode change there must not bring the
        // slider back.
        m_pBarSlider->setVisible (! linear && ! gPreviewMode && m_pTransport->isVisible());
    }
    else
    {
        // Both states are read before the panels are hidden below; read afterwards they would be
        // false.
        m_bToolPanelWanted = m_pToolPanel->isVisible();
        m_bLayoutPanelWanted = m_pLayoutPanel->isVisible();
        m_pToolPanel->ShowPane (false);
        m_pLayoutPanel->ShowPane (false);
        m_pScorePane->setVisible (false);
        m_pTrackView->setVisible (true);

        if (gScore != nullptr)
        {
            m_pTrackView->ScrollToBar (GetCurrentBarNumber());
            m_pGraphic->ScrollToBar (GetCurrentBarNumber());
        }

        m_pGraphic->setVisible (true);
        m_pBarSlider->setVisible (false);
    }

    UpdateGraphicContainer();
    UpdateViewButtons();
    // Runs after the visibility has been settled, since both the widths and the split between the
    // panes are worked out from what is visible.
    resized();

    if (m_pShownScore != nullptr && m_pGraphic->m_viewport.isVisible())
        m_pGraphic->ScrollToBar (m_pShownScore->GetContext().m_measure);
}

// See the header.
void CMainView::UpdateGraphicContainer()
{
    m_pGraphic->ShowMixerParts (gMixerShown);
    const bool linear = gScore != nullptr && gScore->IsLinearView();
    // The data view has the lower pane in every case; the score view has it only for the mixer or
    // for linear view data.
    const bool shown = (m_bScoreViewShown || m_bDataViewShown)
                       && (LinearShowsData (linear) || m_bDataViewShown || gMixerShown);
    m_pGraphic->setVisible (shown);
    m_pSplitter->setVisible (shown);
}

// The preference opens the graphic data under the strip; with no data
// editor in the lower container it would open an empty pane over half the
// score area, so the strip keeps the whole area then.
bool CMainView::LinearShowsData (bool linear) const
{
    return linear && gPrefs.m_linearHasData && m_pGraphic->HasDataEditor();
}

// See the header; only with a shown score.
void CMainView::SetZoom (int zoom)
{
    CScore* score = m_pShownScore;

    if (score == nullptr)
        return;

    // A zoom of -1 keeps the stored value and only lays the pages out again.
    if (zoom != -1)
    {
        // This member keeps the number as it was asked for, while the score gets it clamped, so
        // the two can differ at the limits.
        m_zoom = zoom;
        StoreZoom (*score, zoom);
        m_pTransport->repaint();
    }

    m_pScoreView->LayoutPages();
}

// See the header; the value follows without notifying at once.
void CMainView::UpdateBarSlider()
{
    if (m_pShownScore == nullptr)
        return;

    const int count = m_pShownScore->GetNumBars();
    // The values are bar indices, so 12 bars give 0 to 11. The end is held at 1 or more because a
    // score with one bar, or none, would otherwise give the slider an empty range.
    m_pBarSlider->setRange (0.0, std::max (1, count - 1), 1.0);
    m_pBarSlider->setValue (m_pShownScore->GetContext().m_measure, juce::sendNotificationAsync);
    m_pBarSlider->repaint();
}

// The tooltips of the buttons that exist.
void CMainView::UpdatePanelButtons()
{
    const bool linear = gScore != nullptr && gScore->IsLinearView();
    auto button = [] (int command) { return CTransport::GetPanelButton (command); };
    SetTip (button (CMD_PAGE_LINEAR_VIEW), linear ? "Switch to Page View" : "Switch to Linear View", CMD_PAGE_LINEAR_VIEW);
    SetTip (&m_closeBox, "Close Score", CMD_CLOSE);
    SetTip (&m_insertBox, "Insert Track", 0);
    SetTip (&m_deleteBox, "Delete Track", 0);
    SetTip (button (CMD_INSPECTOR_PANEL), m_pInspector->isVisible() ? "Close Inspector" : "Open Inspector",
            CMD_INSPECTOR_PANEL);
    SetTip (button (CMD_LIBRARY_PANEL), m_pLibraryPanel->isVisible() ? "Close Library Panel" : "Open Library Panel",
            CMD_LIBRARY_PANEL);
    SetTip (button (CMD_BROWSER_PANEL), m_pBrowser->isVisible() ? "Close Browser" : "Open Browser", CMD_BROWSER_PANEL);
    SetTip (button (CMD_LAYOUT_PANEL), m_pLayoutPanel->isVisible() ? "Close Score Layout" : "Open Score Layout",
            CMD_LAYOUT_PANEL);
    SetTip (button (CMD_MIXER_VIEW), m_pGraphic->m_mixerView.isVisible() ? "Close Mixer" : "Open Mixer", CMD_MIXER_VIEW);
    SetTip (button (CMD_PARTS_VIEW), "Switch between Score and Parts", CMD_PARTS_VIEW);
    SetTip (button (CMD_SCORE_VIEW), m_bDataViewShown ? "Open Score View" : "Close Score View", CMD_SCORE_VIEW);
    SetTip (button (CMD_DATA_VIEW), m_bDataViewShown ? "Close Data View" : "Open Data View", CMD_DATA_VIEW);

    // The tool panel's text follows the button's on state, not the panel's visibility as with the
    // other panels. ShowPanel therefore switches the buttons before it asks for new tooltips.
    if (auto* tools = button (CMD_TOOL_PANEL))
        SetTip (tools, tools->getToggleState() ? "Close Tools Panel" : "Open Tools Panel", CMD_TOOL_PANEL);
}

// The close box and track boxes; the bar's buttons are switched when they exist.
void CMainView::UpdateViewButtons()
{
    m_closeBox.setVisible (! gPreviewMode);
    m_insertBox.setVisible (m_bScoreViewShown && ! gPreviewMode);
    m_deleteBox.setVisible (m_bScoreViewShown && ! gPreviewMode);

    // These commands work from the data view as well, so they are enabled without a condition; the
    // three in the next loop need the score view.
    for (int command : { CMD_INSPECTOR_PANEL, CMD_LIBRARY_PANEL, CMD_SCORE_VIEW, CMD_DATA_VIEW, CMD_MIXER_VIEW,
                         CMD_PAGE_LINEAR_VIEW })
        if (auto* b = CTransport::GetPanelButton (command))
            b->setEnabled (true);

    for (int command : { CMD_TOOL_PANEL, CMD_LAYOUT_PANEL, CMD_PARTS_VIEW })
        if (auto* b = CTransport::GetPanelButton (command))
            b->setEnabled (m_bScoreViewShown);

    // The buttons show which view is up, and their tooltips say where a
    // press leads ("Switch to Page View" from the strip), so that the way
    // back to the pages is plain from every view.
    const bool linear = gScore != nullptr && gScore->IsLinearView();
    const std::pair<int, bool> states[] = { { CMD_PAGE_LINEAR_VIEW, m_bScoreViewShown && linear },
                                            { CMD_SCORE_VIEW, m_bScoreViewShown },
                                            { CMD_DATA_VIEW, m_bDataViewShown },
                                            { CMD_MIXER_VIEW, gMixerShown } };
    // The states are set without notification: a notified change counts as a click and would run
    // the button's command while the view is only being marked.
    for (const auto& [command, on] : states)
        if (auto* b = CTransport::GetPanelButton (command))
            b->setToggleState (on, juce::dontSendNotification);
    UpdatePanelButtons();
}

// See the header.
void CMainView::ShowViewStrips (bool barSlider, bool linear)
{
    // True only leaves the slider as it is. Showing it is left to SetViewMode and HidePanels,
    // which know the other conditions.
    if (! barSlider)
        m_pBarSlider->setVisible (false);

    m_linearHeader.setVisible (linear);
    m_pLinearEdge->setVisible (linear);
}

// The look and feel's menu colours, then every listener in order.
void CMainView::ApplyThemeColours()
{
    if (gLookAndFeel != nullptr)
    {
        gLookAndFeel->setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0x00ffffffu));
        gLookAndFeel->setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (gPrefs.m_theme.accentC));
        gLookAndFeel->setColour (juce::DirectoryContentsDisplayComponent::highlightColourId,
                                 juce::Colour (gPrefs.m_theme.accentC));
        gLookAndFeel->setColour (juce::PopupMenu::textColourId, juce::Colours::white);
    }

    for (auto* listener : m_colorListeners)
        listener->ColoursChanged();
}

// Added once; its colours at once.
void CMainView::AddColorListener (CColorListener* listener)
{
    if (listener == nullptr)
        return;

    // The list keeps plain pointers and owns nothing, so a listener has to be removed before it is
    // deleted. One added twice is listed once, but its colours are set again by the next line.
    m_colorListeners.addIfNotAlreadyThere (listener);
    listener->ColoursChanged();
}

// Leaves the list.
void CMainView::RemoveColorListener (CColorListener* listener)
{
    m_colorListeners.removeAllInstancesOf (listener);
}

// The marks 19 pixels inside the rulers' origins.
void CMainView::SetRulerMarks (juce::Point<int> point)
{
    const auto h = m_hRuler.getLocalPoint (this, point);
    const auto v = m_vRuler.getLocalPoint (this, point);

    // The marker is kept 19 below the mouse position, so 119 gives a marker of 100. Comparing with
    // the stored marker plus 19 avoids a repaint when this direction has not changed.
    if (h.x != m_hRuler.GetMarker() + 19)
    {
        m_hRuler.SetMarker (h.x - 19);
        m_hRuler.repaint();
    }

    if (v.y != m_vRuler.GetMarker() + 19)
    {
        m_vRuler.SetMarker (v.y - 19);
        m_vRuler.repaint();
    }
}

// See the header.
void CMainView::RepaintRulers()
{
    m_hRuler.repaint();
    m_vRuler.repaint();
}

// See the header.
void CMainView::LayoutLinearHeader()
{
    const auto position = m_pViewport->getViewPosition();
    const int visibleHeight = m_pViewport->getViewHeight();
    m_linearHeader.m_offsetX = -position.x;
    m_linearHeader.m_offsetY = position.y;
    m_linearHeader.repaint();
    int width = m_pLinearEdge->getWidth();

    // In the linear view the edge gets its width once the view has been scrolled past the line's
    // left end, and 0 before that. In the page view it keeps the width it had.
    if (m_pShownScore != nullptr && m_pShownScore->IsLinearView())
        width = position.x > m_pShownScore->m_line.GetLeft() ? LINEAR_EDGE_WIDTH : 0;

    // The edge starts as far above the viewport as the view is scrolled down and is longer by the
    // same amount. Scrolled by 100 with 600 visible, it runs from -100 for 700 pixels and ends at
    // the viewport's bottom.
    m_pLinearEdge->setBounds (-8, gPlaybackView ? 3 - position.y : -position.y, width, position.y + visibleHeight);
}

// See the header.
void CMainView::TogglePanel (int commandId)
{
    // If the transport has a button for the command, the button is clicked and its own handler
    // does the work, after this function has returned. The switch below serves only commands
    // without a button.
    if (auto* button = m_pTransport->GetButton (commandId))
    {
        button->triggerClick();
        return;
    }

    switch (commandId)
    {
        case CMD_TOOL_PANEL: ShowPanel (TOOL_PANEL, ! m_pToolPanel->isVisible()); break;
        case CMD_INSPECTOR_PANEL: ShowPanel (INSPECTOR_PANEL, ! m_pInspector->isVisible()); break;
        case CMD_LIBRARY_PANEL: ShowPanel (LIBRARY_PANEL, ! m_pLibraryPanel->isVisible()); break;
        case CMD_BROWSER_PANEL: ShowPanel (BROWSER_PANEL, ! m_pBrowser->isVisible()); break;
        case CMD_LAYOUT_PANEL: ShowPanel (LAYOUT_PANEL, ! m_pLayoutPanel->isVisible()); break;
        case CMD_DATA_VIEW: SetViewMode (m_bDataViewShown ? SCORE_VIEW_MODE : DATA_VIEW_MODE); break;
        case CMD_SCORE_VIEW: SetViewMode (m_bScoreViewShown ? DATA_VIEW_MODE : SCORE_VIEW_MODE); break;
        case CMD_MIXER_VIEW: ShowMixer (! gMixerShown); break;
        case CMD_PAGE_LINEAR_VIEW: m_pTransport->TogglePageLinear(); break;
        case CMD_PARTS_VIEW: m_pTransport->SwitchScoreAndPart(); break;
        default: break;
    }
}

// ---------------------------------------------------------------------------
// The track view, graphic editor and mixer

// See the header.
void CMainView::RepaintViews()
{
    m_pTrackView->repaint();
    m_pGraphic->repaint();
    m_pGraphic->m_mixerView.repaint();
}

// See the header.
void CMainView::RepaintGraphicHeader()
{
    m_pTrackView->m_list.repaint();
}

// See the header.
void CMainView::UpdateTrackView()
{
    m_pTrackView->m_list.repaint();
    m_pTrackView->UpdateData();
}

// The record holds the value already (the commands layer's
// SetTrackController stored it); only the row's control follows.
void CMainView::ShowTrackController (int track, int voice, int controller, int value)
{
    // Only controllers 7 and 10, in MIDI the channel volume and the pan, have a control in the
    // track's row, and only for voice 0 or -1. Other values are ignored here.
    if ((controller != 7 && controller != 10) || (voice != 0 && voice != -1))
        return;
    m_pTrackView->m_list.ShowCellController (track, controller, std::clamp (value, 0, 127));
}

// See the header.
void CMainView::SetPlayLine (int measure, int clock)
{
    m_playLine = { measure, clock };
    m_pTrackView->m_data.SetPlayPosition (measure, clock);
    m_pTrackView->m_data.repaint();
    // The editor follows the played measure with its lanes' play lines.
    if (m_pGraphic->isVisible())
        m_pGraphic->m_data.ScrollTo (measure, clock);
    else
    {
        // A hidden editor is not scrolled. Its three lanes get measure -1 instead, so that they do
        // not keep an old play position until the editor is shown again.
        m_pGraphic->m_data.m_pianoLane.SetPlayPosition (-1, 0);
        m_pGraphic->m_data.m_staffLane.SetPlayPosition (-1, 0);
        m_pGraphic->m_data.m_dataLane.SetPlayPosition (-1, 0);
    }
    m_pGraphic->m_data.repaint();
}

// See the header.
void CMainView::UpdateTrackPanels (CScore*, int, bool scroll)
{
    m_pInspector->repaint();
    m_pTrackView->m_list.repaint();

    if (scroll)
        m_pTrackView->m_viewport.repaint();

    m_pGraphic->m_mixerView.repaint();
}

// See the header.
void CMainView::RepaintTrackListAndMixer()
{
    m_pTrackView->m_list.UpdateCells();
    m_pTrackView->m_list.repaint();
    m_pGraphic->m_mixerView.repaint();
}

// See the header.
void CMainView::SetLinearZoom (int zoom)
{
    m_linearZoom = zoom;
    m_pTrackView->m_viewport.repaint();
    m_pGraphic->m_viewport.repaint();
}

// See the header.
juce::Rectangle<int> CMainView::GetCurrentArea (int, bool fromScore)
{
    // The result is in screen coordinates in both cases: the whole track list, or the staff of the
    // score's current position. Without a score, track bar or page pane the fixed rectangle is
    // returned.
    if (! fromScore)
        return m_pTrackView->m_list.getScreenBounds();

    const juce::Rectangle<int> fallback (100, 100, 100, 100);
    CScore* score = gScore;

    if (score == nullptr || score->IsEmpty())
        return fallback;

    const TScoreContext& context = score->GetContext();
    CTrkBar* trkBar = score->GetTrkBar (context.m_track, context.m_measure);
    CPagePane* pane = m_pScoreView->GetPagePane (score->IsLinearView() ? 0 : context.m_page);

    if (trkBar == nullptr || pane == nullptr)
        return fallback;

    juce::Rectangle<int> area;
    trkBar->GetStaffRect (area, context.m_staff);
    return pane->localAreaToGlobal (area);
}

// See the header.
void CMainView::RepaintGraphicInfo()
{
    m_pGraphic->m_info.repaint();
}

// See the header.
void CMainView::RepaintTrackDataHeader()
{
    m_pTrackView->m_dataHeader.repaint();
}

// ---------------------------------------------------------------------------
// Side panels

// The panel of a kind.
CPane& CMainView::GetPanel (int kind)
{
    // Kinds not listed give the inspector, so callers check the range first, as ShowPanel does.
    switch (kind)
    {
        case TOOL_PANEL: return *m_pToolPanel;
        case LIBRARY_PANEL: return *m_pLibraryPanel;
        case LAYOUT_PANEL: return *m_pLayoutPanel;
        case BROWSER_PANEL: return *m_pBrowser;
        default: return *m_pInspector;
    }
}

// The tool and library panels open on the left.
bool CMainView::IsLeftPanel (const CPane& panel) const
{
    return &panel == m_pToolPanel.get() || &panel == m_pLibraryPanel.get();
}

// See the header; a panel already in the asked state changes nothing.
void CMainView::ShowPanel (int kind, bool show)
{
    // Relies on the tool panel being the first kind and the inspector the last. The array below is
    // sized by the same assumption, so a new kind has to go between them.
    if (kind < TOOL_PANEL || kind > INSPECTOR_PANEL)
        return;

    CPane& panel = GetPanel (kind);

    if (panel.isVisible() == show)
        return;

    // Which panels were open before: the tool and layout panels also while
    // they are wanted back. The slid panel's state turns over.
    bool open[INSPECTOR_PANEL + 1] {};
    // Taken before the switch hides the displaced panels, so the array describes the state at the
    // time of the call.
    for (int other = TOOL_PANEL; other <= INSPECTOR_PANEL; ++other)
        open[other] = GetPanel (other).isVisible();
    open[TOOL_PANEL] = open[TOOL_PANEL] || m_bToolPanelWanted;
    open[LAYOUT_PANEL] = open[LAYOUT_PANEL] || m_bLayoutPanelWanted;
    // A closing panel stays visible while it slides, so visibility alone would leave its button
    // on. The turned value makes the button go off, or on, at the start of the slide.
    open[kind] = ! panel.isVisible();

    // Two panels compete for the left side and three for the right, and opening one hides its
    // rivals. The wanted flag of a displaced tool or layout panel is cleared too, or the next
    // change to the score view would open it again in the same place.
    switch (kind)
    {
        case TOOL_PANEL:
            m_bToolPanelWanted = ! panel.isVisible();
            m_pLibraryPanel->ShowPane (false);
            break;
        case LIBRARY_PANEL:
            m_bToolPanelWanted = false;
            m_pToolPanel->ShowPane (false);
            break;
        case LAYOUT_PANEL:
            m_bLayoutPanelWanted = ! panel.isVisible();
            m_pBrowser->ShowPane (false);
            m_pInspector->ShowPane (false);
            break;
        case BROWSER_PANEL:
            m_bLayoutPanelWanted = false;
            m_pLayoutPanel->ShowPane (false);
            m_pInspector->ShowPane (false);
            break;
        default:
            m_bLayoutPanelWanted = false;
            m_pLayoutPanel->ShowPane (false);
            m_pBrowser->ShowPane (false);
            break;
    }

    SlidePanel (panel);

    // A panel's button is on while the panel stands (one sliding out still
    // does) and is open; all but the browser's need a shown score.
    const std::pair<int, int> buttons[] = { { TOOL_PANEL, CMD_TOOL_PANEL },
                                            { LIBRARY_PANEL, CMD_LIBRARY_PANEL },
                                            { LAYOUT_PANEL, CMD_LAYOUT_PANEL },
                                            { BROWSER_PANEL, CMD_BROWSER_PANEL },
                                            { INSPECTOR_PANEL, CMD_INSPECTOR_PANEL } };
    // The browser is exempt from the shown score because it is there to open one.
    for (const auto& [other, command] : buttons)
        if (auto* button = CTransport::GetPanelButton (command))
            button->setToggleState (GetPanel (other).isVisible() && open[other]
                                        && (other == BROWSER_PANEL || m_pShownScore != nullptr),
                                    juce::dontSendNotification);
    UpdatePanelButtons();
}

// See the header: five ticks of 10 ms.
void CMainView::SlidePanel (CPane& panel)
{
    const auto bounds = panel.getBounds();
    const bool opening = ! panel.isVisible();
    panel.SlideStart (opening);
    gSlidingPanel = &panel;
    // A left panel of 280 moves 56 pixels per tick and a large one of 300 moves 60, so five ticks
    // cover the whole width.
    const int step = IsLeftPanel (panel) ? gSidePanelWidth / SLIDE_TICKS : RIGHT_SLIDE_STEP;

    if (opening)
    {
        gSlideCounter = -SLIDE_TICKS;
        gSlideStep = step;

        // A left panel grows from width 0 at its place. A right-hand one needs no preparation,
        // since resized has parked it at the edge.
        if (IsLeftPanel (panel))
            panel.setBounds (bounds.withWidth (0));

        panel.toFront (false);
        panel.ShowPane (true);
    }
    else
    {
        gSlideCounter = SLIDE_TICKS;
        // The panel is hidden just long enough for resized to give a left panel's room to the
        // middle area. It is then shown again at its old bounds, because that layout has set a
        // left panel's bounds anew, and slides away from there.
        panel.ShowPane (false);
        resized();
        panel.ShowPane (true);
        panel.setBounds (bounds);
        gSlideStep = step;
    }

    // Restarting with 10 ms also wakes a timer that had gone to sleep; without it the slide would
    // not move.
    startTimer (SLIDE_TICK_MS);
}

// See the header.
void CMainView::SlideStep()
{
    CPane* panel = gSlidingPanel;

    if (gSlideCounter == 0 || panel == nullptr)
        return;

    const bool opening = gSlideCounter < 0;
    const int x = panel->getX();

    if (IsLeftPanel (*panel))
        panel->setSize (std::max (0, panel->getWidth() + (opening ? gSlideStep : -gSlideStep)), panel->getHeight());
    else
    {
        // The left edge moves while the right edge stays 16 pixels inside the window. In a window
        // 1400 wide, a panel closing from x 1098 goes to 1158 and is 226 wide.
        const int newX = x + (opening ? -gSlideStep : gSlideStep);
        panel->setBounds (newX, panel->getY(), getWidth() - 16 - newX, panel->getHeight());
    }

    if (opening)
    {
        if (++gSlideCounter == 0)
        {
            // Cleared before resized, which would otherwise still have a reason to treat the panel
            // as moving; now it gets its final bounds and its room is taken off the middle area.
            gSlidingPanel = nullptr;
            resized();
            panel->SlideEnd (true);
            panel->resized();
            startTimer (TICK_MS);
            m_quietTicks = 0;
        }
    }
    else if (--gSlideCounter == 0)
    {
        gSlidingPanel = nullptr;
        // Hidden before resized, so that the layout parks the panel and gives its room to the
        // middle area.
        panel->ShowPane (false);
        panel->SlideEnd (false);
        repaint();
        resized();
        startTimer (TICK_MS);
        m_quietTicks = 0;
    }
}

// See the header.
void CMainView::OpenLibraryPanelNow()
{
    // These bounds only hold until resized at the end, which places the now visible panel like any
    // other. No slide is started.
    m_pLibraryPanel->setBounds (m_pLibraryPanel->getX(), m_pLibraryPanel->getY(), gSidePanelWidth,
                                getHeight() - m_barHeight - 6);
    m_pLibraryPanel->ShowPane (true);
    m_bToolPanelWanted = false;
    if (auto* button = CTransport::GetPanelButton (CMD_LIBRARY_PANEL))
        button->setToggleState (true, juce::dontSendNotification);
    resized();
}

// See the header.
void CMainView::OpenToolPanelNow()
{
    m_pToolPanel->setBounds (m_pToolPanel->getX(), m_pToolPanel->getY(), gSidePanelWidth,
                             getHeight() - m_barHeight - 6);
    m_pToolPanel->ShowPane (true);
    m_bToolPanelWanted = true;
    if (auto* button = CTransport::GetPanelButton (CMD_TOOL_PANEL))
        button->setToggleState (true, juce::dontSendNotification);
    resized();
}

// See the header; the kiosk mode follows the playback view.
void CMainView::HidePanels (bool hide)
{
    CPane* panels[] = { m_pToolPanel.get(), m_pInspector.get(), m_pBrowser.get(), m_pLayoutPanel.get(),
                        m_pLibraryPanel.get() };

    if (hide)
    {
        // The saved states are written at each hiding call, so hiding twice without showing in
        // between would store the hidden state and nothing would come back.
        for (int i = 0; i < 5; ++i)
            gPlaybackSaved[i] = panels[i]->isVisible();

        gPlaybackSaved[5] = m_pBarSlider->isVisible();
        m_closeBox.setVisible (false);
        m_insertBox.setVisible (false);
        m_deleteBox.setVisible (false);
        m_pTransport->setVisible (false);
        m_pBarSlider->setVisible (false);

        for (auto* panel : panels)
            panel->setVisible (false);
    }
    else
    {
        const bool shown = m_bScoreViewShown || m_bDataViewShown;
        m_closeBox.setVisible (shown);
        m_insertBox.setVisible (shown);
        m_deleteBox.setVisible (shown);
        m_pBarSlider->setVisible (gPlaybackSaved[5]);

        for (int i = 0; i < 5; ++i)
            panels[i]->setVisible (gPlaybackSaved[i]);

        m_pTransport->setVisible (true);
    }

    // Kiosk mode and the page layout after it read gPlaybackView, not the argument, so the caller
    // has to change that flag before calling. Without a display the kiosk mode is not touched.
    if (juce::Desktop::getInstance().getDisplays().displays.size() > 0)
        juce::Desktop::getInstance().setKioskModeComponent (gPlaybackView ? gMainWindow : nullptr);

    m_pScoreView->LayoutPages();
}

// See the header.
void CMainView::SaveAndHideSidePanels (bool restore)
{
    CPane* panels[] = { m_pToolPanel.get(), m_pLibraryPanel.get(), m_pLayoutPanel.get(), m_pBrowser.get(),
                        m_pInspector.get() };

    for (int i = 0; i < 5; ++i)
    {
        // Restoring uses whatever the last hiding call stored, so the two calls have to come in
        // pairs. ShowPreviewPane sees to that with its own flag.
        if (restore)
            panels[i]->ShowPane (gPanelsSaved[i]);
        else
        {
            gPanelsSaved[i] = panels[i]->isVisible();
            panels[i]->ShowPane (false);
        }
    }

    resized();
}

// See the header.
void CMainView::ShowMixer (bool show)
{
    // The flag is set first because SetViewMode and UpdateGraphicContainer decide from it whether
    // the lower pane stands.
    gMixerShown = show;
    m_pGraphic->ShowMixerParts (show);
    SetViewMode (m_bScoreViewShown ? SCORE_VIEW_MODE : DATA_VIEW_MODE);
    resized();
    if (show)
    {
        m_pGraphic->m_mixerInfo.UpdateAddGroupButton();
        m_pGraphic->m_mixerView.Layout();
    }
}

// See the header; with no split remembered the lower pane takes the whole height.
void CMainView::ToggleSplit()
{
    const int size = static_cast<int> (m_layout.getItemCurrentAbsoluteSize (0));
    const int total = (m_bScoreViewShown ? m_pScorePane->getHeight() : m_pTrackView->getHeight())
                      + m_pGraphic->getHeight();

    if (total <= 0)
        return;

    // An upper pane within 2 pixels of the total counts as fully open, and the splitter goes back
    // to the remembered share. Otherwise the share is stored first: 600 of 800 is 75 %, which
    // later gives position 600 again.
    if (size >= total - 2)
        m_layout.setItemPosition (1, static_cast<int> (total * m_splitPercent / 100.0f));
    else
    {
        m_splitPercent = static_cast<float> (size) * 100.0f / static_cast<float> (total);
        m_layout.setItemPosition (1, total);
    }

    resized();
}

// ---------------------------------------------------------------------------
// Timer and keys

// One look: the cursor, hover and Redo Pitches, the still transport's
// displays, the automatic save, the slide; then asleep once quiet.
void CMainView::timerCallback()
{
    // The whole look is skipped while a score is loading or printing, but the timer goes on and
    // tries again at its next tick.
    if (gLoadingScore || gPrinting)
        return;

    if (m_bSkipNextTick)
    {
        m_bSkipNextTick = false;
        startTimer (TICK_MS);
        return;
    }

    bool moved = false;
    if (m_pShownScore != nullptr && ! gPreviewMode)
    {
        moved = EditTimerTick();

        m_pTransport->SyncZoomSlider();
        // A score with a parent is a part. Tracks are inserted and deleted only in the main score,
        // so both boxes are off for parts.
        const bool mainScore = m_pShownScore->m_pParent == nullptr;
        m_insertBox.setEnabled (mainScore);
        m_deleteBox.setEnabled (mainScore);
    }
    // A still transport has no tick of its own: its displays follow here,
    // as does the tool panel's insert tool state.
    if (! m_pTransport->isTimerRunning())
        m_pTransport->Refresh();
    if (gToolPanelPane != nullptr)
        gToolPanelPane->PanelTick();

    AutoSaveIfDue();
    m_autoSaveTimer.Follow();
    // Stands before SleepWhenQuiet, which keeps the timer awake as long as the slide counter is
    // not 0. During a slide the whole look runs every 10 ms, so the steps above run more often
    // too.
    SlideStep();
    SleepWhenQuiet (moved);
}

// See the header.
void CMainView::Wake()
{
    m_quietTicks = 0;
    // A running timer is left alone, because starting it again would replace a slide's 10 ms with
    // 100.
    if (! isTimerRunning())
        startTimer (TICK_MS);
}

// Playing (the cursor follows the play line), a slide, Redo Pitches (it
// reads the MIDI input on this look) or a look that found the cursor moved
// keep it awake.
void CMainView::SleepWhenQuiet (bool moved)
{
    if (moved || gPlaying || gSlideCounter != 0 || m_bSkipNextTick || gRedoPitches)
    {
        m_quietTicks = 0;
        return;
    }
    // The looks have to be quiet in a row; one that finds a reason to stay awake starts the count
    // at 0 again. Once stopped, the timer needs Wake or SlidePanel to run again.
    if (++m_quietTicks >= QUIET_TICKS)
        stopTimer();
}

// When "Save" is on and nothing else runs, after SaveMinutes x 60 seconds.
void CMainView::AutoSaveIfDue()
{
    // In whole seconds, which IsAutoSaveDue is given. A clock set in gDocumentLinks takes the
    // place of the system's and has to use the same unit.
    const juce::int64 now = gDocumentLinks.now ? gDocumentLinks.now() : juce::Time::currentTimeMillis() / 1000;

    if (IsAutoSaveDue (now))
    {
        gAutoSaving = true;
        AutoSaveScore();
        gAutoSaving = false;
    }
}

// The look wakes; a key while a mouse button is held is swallowed.
bool CMainView::keyPressed (const juce::KeyPress& key)
{
    Wake();
    if (key.getModifiers().isAnyMouseButtonDown())
        return true;

    return HandleKey (key);
}

// See the header.
bool CMainView::HandleKey (const juce::KeyPress& key)
{
    // While a score file is written or read the key is taken and does nothing.
    if (IsScoreFileBusy())
        return true;
    const auto mods = key.getModifiers();
    gShiftDown = mods.isShiftDown();
    gAltDown = mods.isAltDown();
    gCtrlDown = mods.isCtrlDown();
    gCommandDown = mods.isCtrlDown();

    if (gScoreView == nullptr)
        return false;

    // Tab is taken only if the key mappings give it to the MIDI data command. Otherwise it is
    // returned unhandled and none of the handlers below see it.
    if (key.getKeyCode() == TAB_KEY)
    {
        if (gCommandManager != nullptr
            && gCommandManager->getKeyMappings()->findCommandForKeyPress (key) == CMD_EDIT_MIDI_DATA
            && gRoutes.doEditCommand)
        {
            gRoutes.doEditCommand (CMD_EDIT_MIDI_DATA, -1);
            return true;
        }

        return false;
    }

    if (key.getKeyCode() == juce::KeyPress::F11Key && mods.isShiftDown())
    {
        if (ToggleEventListWindow() && isShowing())
            grabKeyboardFocus();

        return true;
    }

    const bool plainEscape = key.getKeyCode() == juce::KeyPress::escapeKey && ! mods.isShiftDown()
                             && ! mods.isCtrlDown() && ! mods.isAltDown();

    // The tool panel gets a plain escape first and its answer is ignored, so the same key still
    // reaches the graphic editor and the score. For other keys the editor is asked first, then the
    // tool panel, and the first to take the key ends the search.
    if (plainEscape && gHandleToolPanelKey)
        gHandleToolPanelKey (key);

    if (m_pGraphic->m_data.isShowing() && gHandleGraphicEditorKey && gHandleGraphicEditorKey (key))
        return true;

    if (! plainEscape && gHandleToolPanelKey && gHandleToolPanelKey (key))
        return true;

    // A score handler that has been set replaces HandleEditKey completely; it is not tried first
    // with HandleEditKey as a fallback.
    return gHandleScoreKey ? gHandleScoreKey (key) : HandleEditKey (key);
}

// The look wakes; a release ends a held nudge.
bool CMainView::keyStateChanged (bool isKeyDown)
{
    Wake();
    // The release of whichever key ends the nudge, since the call does not say which one went up.
    if (! isKeyDown && gNudgeHeld)
    {
        gNudgeHeld = false;
        return true;
    }

    return false;
}

// ---------------------------------------------------------------------------
// Drops

// Only the file browser's drags.
bool CMainView::isInterestedInDragSource (const SourceDetails& details)
{
    return details.description.toString() == "FileTree";
}

// The browser's first selected file, while fewer than four scores are open.
void CMainView::itemDropped (const SourceDetails& details)
{
    if (details.description.toString() != "FileTree")
        return;

    auto* tree = dynamic_cast<juce::FileTreeComponent*> (details.sourceComponent.get());

    // The cast fails if the source is gone or is another kind of component, and the drop is then
    // ignored.
    if (tree == nullptr)
        return;

    const auto file = tree->getSelectedFile (0);

    if (gOpenScores.GetOpenScoreCount() < TOpenScoreList::MAX_OPEN_SCORES)
        OpenScoreFile (gOpenScores, file, true);
    else
        ShowNoRoomToOpen (file);
}

// Judged by the first path alone.
bool CMainView::isInterestedInFileDrag (const juce::StringArray& files)
{
    // No drop while a dialog runs: it may point into the score's items.
    if (isCurrentlyBlockedByAnotherModalComponent())
        return false;
    // An empty list gives a file with an empty path, so the first entry is read only if there is
    // one.
    const juce::File first (files.isEmpty() ? juce::String() : files[0]);
    return AsciiCase::HasExtension (first, "mid;stvx");
}

// The first path opens, or is told to have no room; the others are passed
// over.
void CMainView::filesDropped (const juce::StringArray& files, int, int)
{
    const juce::File file (files.isEmpty() ? juce::String() : files[0]);

    if (gOpenScores.GetOpenScoreCount() >= TOpenScoreList::MAX_OPEN_SCORES)
    {
        ShowNoRoomToOpen (file);
        return;
    }

    OpenScoreFile (gOpenScores, file, true);
}

// Every global of the main view back to its start.
void ResetMainViewGlobals()
{
    // Pointers are only set to null here and nothing is deleted. It is meant for a time when no
    // main view lives: the destructor deletes the tape deck through gTapeDeck, which would be lost
    // if it were cleared first.
    gSidePanelWidth = SIDE_PANEL_WIDTH;
    gNarrowLayout = false;
    gWideLayout = false;
    gSlidingPanel = nullptr;
    gSlideCounter = 0;
    gSlideStep = 0;
    gHandleScoreKey = nullptr;
    gHandleToolPanelKey = nullptr;
    gHandleGraphicEditorKey = nullptr;
    gMixerShown = false;
    gPreviewScore = nullptr;
    gLastMagnifyTime = 0;
    gProgressFraction = 0.0;
    gMainView = nullptr;
    gScoreView = nullptr;
    gScoreViewPort = nullptr;
    gTransport = nullptr;
    gPreviewPane = nullptr;
    gTapeDeck = nullptr;
    gAudioEngine = nullptr;
    gEventListWindow = nullptr;
    gToolPanelPane = nullptr;
    gLibraryPanel = nullptr;
    gLayoutPanel = nullptr;
    gInfoPanel = nullptr;
    gBrowserView = nullptr;
    ResetGestureState();
    ResetPageViewGlobals();
    ResetHairpinTexts();
    std::fill (std::begin (gPlaybackSaved), std::end (gPlaybackSaved), false);
    std::fill (std::begin (gPanelsSaved), std::end (gPanelsSaved), false);
}
