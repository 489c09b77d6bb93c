#include "app/MainViewLinks.h"

#include "app/CGraphicViewContainer.h"
#include "app/CMainView.h"
#include "app/ContentComp.h"
#include "app/CMainWindow.h"
#include "app/CommandIds.h"
#include "app/CPagePane.h"
#include "app/CPreviewPane.h"
#include "app/CTransport.h"
#include "audio/CAudioEngine.h"
#include "app/PageContextMenu.h"
#include "app/PageEditing.h"
#include "app/PageMouseState.h"
#include "app/RoutingSeams.h"
#include "app/TextPageLinks.h"
#include "app/TransportRemote.h"
#include "commands/CommandLinks.h"
#include "commands/CurrentScore.h"
#include "commands/OpenScores.h"
#include "commands/DocumentLinks.h"
#include "commands/ScoreAccessors.h"
#include "model/score/CScore.h"
#include "model/items/CTrkBar.h"
#include "model/items/TrackOutputLinks.h"
#include "model/score/CPageDrawing.h"
#include "model/score/CScoreHitTest.h"
#include "model/score/CScoreTask.h"
#include "tasks/core/CDragTask.h"
#include "tasks/core/CPageTextDrag.h"
#include "model/score/PartLinks.h"
#include "notation/TToolState.h"
#include "tasks/core/CSelect.h"
#include "ui/controls/CCloseBox.h"
#include "ui/controls/CColorListener.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/DragBubble.h"
#include "ui/graphic/CPianoLane.h"
#include "ui/graphic/CTrackData.h"
#include "ui/graphic/GraphicEditorLinks.h"
#include "ui/palettes/CMixerTools.h"
#include "ui/palettes/CQuickSymbols.h"
#include "ui/palettes/CToolBox.h"
#include "ui/palettes/CToolPanel.h"
#include "ui/panels/CBrowserView.h"
#include "ui/panels/CInfoPanel.h"
#include "ui/panels/CEngraverPanel.h"
#include "ui/panels/CLayoutPanel.h"
#include "ui/panels/CPartsPanel.h"
#include "ui/panels/CScorePanel.h"

#include <algorithm>

namespace
{
    // Set while one linear view moves the other, so that it does not move back.
    bool gMvlFollowingViews = false;

    // An area of a page (view units) repainted on its pane.
    void RepaintPageArea (int page, const juce::Rectangle<int>& area)
    {
        if (gScoreView == nullptr)
            return;

        if (auto* pane = gScoreView->GetPagePane (page))
            pane->repaint (area);
    }

    // The centre of a track's staff in the current measure on its page, on
    // the screen; the current staff for the current track, the whole track
    // for another. None when the centre is off the main display (a call-out
    // there could not be seen) or the track has no staff shown.
    std::optional<juce::Point<int>> TrackScreenCentre (int track)
    {
        CScore* score = gScore;
        if (score == nullptr || score->IsEmpty() || gScoreView == nullptr)
            return std::nullopt;

        const TScoreContext& context = score->GetContext();
        CTrkBar* trkBar = score->GetTrkBar (track, context.m_measure);
        CPagePane* pane = gScoreView->GetPagePane (score->IsLinearView() ? 0 : context.m_page);
        if (trkBar == nullptr || pane == nullptr || ! pane->isShowing())
            return std::nullopt;

        juce::Rectangle<int> area;
        trkBar->GetStaffRect (area, track == context.m_track ? context.m_staff : -1);
        if (area.isEmpty())
            return std::nullopt;

        const juce::Point<int> centre = pane->localAreaToGlobal (area).getCentre();
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        if (display == nullptr || ! display->userArea.contains (centre))
            return std::nullopt;
        return centre;
    }

    // The page pane a drag on the score runs in: the pane its press went
    // to (the score's context keeps it), when that pane is still one of the
    // shown score's. The pointer is compared, never followed, until found.
    CPagePane* DragPane (CScore& score)
    {
        if (gScoreView == nullptr || gScoreView->GetShownScore() != &score)
            return nullptr;

        const void* pressed = score.GetContext().m_pView;

        for (int i = 0; i < gScoreView->GetNumPanes(); ++i)
            if (CPagePane* pane = gScoreView->GetPagePane (i); pane != nullptr && pane == pressed)
                return pane;

        return nullptr;
    }

    // The view port scrolls when the drag's point (in its pane) comes
    // within the border of the port's edge, by at most speed pixels a step.
    void AutoScrollDrag (CScore& score, juce::Point<int> point, int border, int speed)
    {
        CPagePane* pane = DragPane (score);

        if (pane == nullptr || gScoreViewPort == nullptr)
            return;

        const juce::Point<int> inPort = gScoreViewPort->getLocalPoint (pane, point);
        gScoreViewPort->autoScroll (inPort.x, inPort.y, border, speed);
    }
}

// See the header.
void InstallMainViewLinks()
{
    gTrackOutputLinks.getTrackPanel = [] (const CTrack& track) -> juce::Component* {
        if (gMainView == nullptr || gScore == nullptr)
            return nullptr;
        const int count = std::min (gScore->GetNumTracks(), CTrackList::NUM_CELLS);
        for (int t = 0; t < count; ++t)
            if (gScore->GetTrack (t) == &track)
                return &gMainView->GetTrackViewContainer().m_list.GetCell (t);
        return nullptr;
    };
    gDialogFocusMainView = [] {
        if (gMainView != nullptr && gMainView->isShowing())
            gMainView->grabKeyboardFocus();
    };
    gColorListenerLinks.add = [] (CColorListener* listener) {
        if (gMainView != nullptr)
            gMainView->AddColorListener (listener);
    };
    gColorListenerLinks.remove = [] (CColorListener* listener) {
        if (gMainView != nullptr)
            gMainView->RemoveColorListener (listener);
    };
    gOpenScoreViews.scoreShown = [] (CScore& score) {
        if (gMainView != nullptr)
            gMainView->ShowScore (score);
        ShowScoreOnTextPages (score);
    };
    gOpenScoreViews.noScoreShown = [] {
        if (gMainView != nullptr)
            gMainView->ShowNoScoreLeft();
    };
    gOpenScoreViews.previewShown = [] (CScore* score) {
        if (gMainView != nullptr)
            gMainView->SetShownScore (score);
    };
    gCurrentScoreViews.setViewZoom = [] (int percent) {
        if (gMainView != nullptr)
            gMainView->SetZoom (percent);
    };
    // The page's zoom tool and Alt band, and the hand's scrolling.
    gPageMouseLinks.zoom = [] (int step, CPagePane& pane, juce::Rectangle<int> area) {
        if (gMainView == nullptr)
            return;
        if (step == 0)
            gMainView->ZoomToRect (area + pane.getPosition());
        else
            gMainView->ZoomOneStep (step > 0);
    };
    gPageMouseLinks.scroll = [] (float dx, float dy) { CScoreView::WheelScroll (dx, dy); };
    gCurrentScoreViews.repaintScoreView = [] {
        if (gScoreView != nullptr)
            gScoreView->repaint();
    };
    gCurrentScoreViews.scrollScoreView = [] (int track, int measure, int staff, int slot) {
        if (gScoreView != nullptr)
            gScoreView->ScrollToPosition (track, measure, staff, slot);
    };
    gCurrentScoreViews.updateBarSlider = [] (int, int) {
        if (gMainView != nullptr)
            gMainView->UpdateBarSlider();
    };
    // The track view's data area and its zoom step.
    gCurrentScoreViews.repaintTrackView = [] {
        if (gMainView != nullptr)
        {
            gMainView->GetTrackViewContainer().m_dataHeader.repaint();
            gMainView->GetTrackViewContainer().m_data.repaint();
        }
    };
    gCurrentScoreViews.scrollTrackView = [] (int measure) {
        if (gMainView != nullptr)
            gMainView->GetTrackViewContainer().ScrollToBar (measure);
    };
    // After a play-state change: the inspector, the track list and the mixer.
    gCommandLinks.refreshTrackViews = [] {
        if (gMainView == nullptr)
            return;
        if (gCurrentScoreViews.refreshTrackPanels != nullptr)
            gCurrentScoreViews.refreshTrackPanels (-1);
        if (gCurrentScoreViews.refreshMixer != nullptr)
            gCurrentScoreViews.refreshMixer (-1);
        gMainView->RepaintTrackListAndMixer();
        gMainView->GetTrackViewContainer().m_data.repaint();
    };
    // The track view and the graphic editor show the same measures at the
    // same zoom: a move of either moves the other, once.
    gGraphicEditorLinks.followTrackView = [] (int zoom, int x) {
        if (gMainView == nullptr || gMvlFollowingViews)
            return;
        const juce::ScopedValueSetter<bool> once (gMvlFollowingViews, true);
        gMainView->GetTrackViewContainer().m_viewport.SetHorizontalZoom (zoom, x);
    };
    if (gMainView != nullptr)
        gMainView->GetTrackViewContainer().m_followGraphic = [] (int zoom, int x) {
            // A hidden track view leads nothing (the editor may follow the score).
            if (gMainView == nullptr || gMvlFollowingViews || ! gMainView->GetTrackViewContainer().isVisible())
                return;
            const juce::ScopedValueSetter<bool> once (gMvlFollowingViews, true);
            gMainView->SetLinearZoom (zoom);
            gMainView->GetGraphicContainer().m_viewport.SetZoomAndPosition (zoom, x);
        };
    // A right press on a block opens the graphic editor's menu of that
    // track-bar; the pointer over the blocks moves the editor's readout.
    if (gMainView != nullptr)
    {
        CTrackData& blocks = gMainView->GetTrackViewContainer().m_data;
        blocks.m_trackBarMenu = [] (int track, int bar) {
            if (gMainView != nullptr)
                gMainView->GetGraphicContainer().m_info.ShowTrackBarMenu (track, bar);
        };
        blocks.m_pointerMoved = [] (const juce::MouseEvent& event) {
            if (gMainView == nullptr)
                return;
            CPianoLane& lane = gMainView->GetGraphicContainer().m_data.m_pianoLane;
            lane.mouseMove (event.getEventRelativeTo (&lane));
        };
        // The header's double-click playback hides the panels as the
        // transport's play does.
        gMainView->GetTrackViewContainer().m_dataHeader.m_hidePanels = [] (bool hide) {
            gPlaybackView = hide;
            if (gMainView != nullptr)
                gMainView->HidePanels (hide);
        };
    }
    // A jump to a marked measure: both linear views scrolled and repainted.
    gTransportLinks.scrollGraphicViewsToBar = [] (int bar) {
        if (gMainView == nullptr)
            return;
        gMainView->GetTrackViewContainer().ScrollToBar (bar);
        gMainView->GetGraphicContainer().ScrollToBar (bar);
    };
    gTransportLinks.repaintGraphicViews = [] {
        if (gMainView == nullptr)
            return;
        gMainView->GetTrackViewContainer().m_dataHeader.repaint();
        gMainView->GetTrackViewContainer().m_data.repaint();
        gMainView->GetGraphicContainer().m_data.RepaintAll();
    };
    gTransportLinks.stepGraphicZoom = [] (int step) {
        if (gMainView != nullptr)
            gMainView->GetTrackViewContainer().m_viewport.StepZoom (true, step > 0);
    };
    // The score's tasks, selection and hit tests reach the page panes (the
    // tasks' and selection's rectangles go through RepaintPageRects, which
    // unites them per pane, installed with the program's links).
    // While the New Score dialog previews, its pane shows the changes.
    // What an edit repaints wakes the main view's look (the transport's
    // displays, the cursor and the automatic save follow there).
    gTaskLinks.repaintScoreView = [] {
        WakeMainView();
        if (gPreviewMode && gPreviewPane != nullptr)
            gPreviewPane->repaint();
        else if (gScoreView != nullptr)
            gScoreView->repaint();
    };
    gTaskLinks.repaintPage = [] (int page) {
        WakeMainView();
        if (gScoreView != nullptr)
            if (auto* pane = gScoreView->GetPagePane (page))
                pane->repaint();
    };
    gTaskLinks.updatePagePanes = [] (CScore& score) {
        WakeMainView();
        if (gScoreView != nullptr)
            gScoreView->UpdatePagePanes (&score);
    };
    gTaskLinks.scrollToPosition = [] (CScore& score, bool) {
        if (gScoreView != nullptr && gScoreView->GetShownScore() == &score)
        {
            const TScoreContext& c = score.GetContext();
            gScoreView->ScrollToPosition (c.m_track, c.m_measure, c.m_staff, -1);
        }
    };
    gTaskLinks.repaintViews = [] {
        WakeMainView();
        if (gMainView != nullptr)
            gMainView->RepaintViews();
    };
    // A shown part takes its own zoom.
    gPartLinks.setViewZoom = [] (int percent) {
        if (gMainView != nullptr)
            gMainView->SetZoom (percent);
    };
    // The hit record names its pane only as an address: the tip goes to
    // the score view's pane of that address, never to a pane that is gone.
    gScoreViewLinks.setTooltip = [] (void* pane, const juce::String& text) {
        if (gScoreView == nullptr || pane == nullptr)
            return;
        for (int i = 0; i < gScoreView->GetNumPanes(); ++i)
            if (CPagePane* candidate = gScoreView->GetPagePane (i); candidate != nullptr && static_cast<void*> (candidate) == pane)
                candidate->setTooltip (text);
    };
    // The remote keyboard's mixer button shows and hides the mixer's place.
    gRemoteMixerLinks.mixerShown = [] { return gMixerShown; };
    gRemoteMixerLinks.showMixer = [] (bool show) {
        if (gMainView != nullptr)
            gMainView->ShowMixer (show);
    };
    gSelectionViewLinks.isPageShowing = [] (CScore& score, int page) {
        return gScoreView != nullptr && gScoreView->GetShownScore() == &score
            && CScoreView::GetValidPagePane (page) != nullptr;
    };
    gSelectionViewLinks.repaintMainView = [] {
        if (gMainView != nullptr)
            gMainView->repaint();
    };
    gScoreViewLinks.repaintPageArea = [] (int page, const juce::Rectangle<int>& area) { RepaintPageArea (page, area); };
    gScoreViewLinks.showCurrentMeasure = [] (int measure) {
        if (gMainView != nullptr)
            gMainView->GetBarSlider().setValue (measure, juce::dontSendNotification);
    };
    gScoreAccessLinks.pageToScreen = [] (const juce::Rectangle<int>& rect) {
        CPagePane* pane = gScore != nullptr && gScoreView != nullptr
                              ? gScoreView->GetPagePane (gScore->IsLinearView() ? 0 : gScore->GetContext().m_page)
                              : nullptr;
        return pane != nullptr ? pane->localAreaToGlobal (rect) : rect;
    };
    gCommandLinks.trackScreenCentre = TrackScreenCentre;
    // A new tool shows in the hover of the page under the mouse.
    gCurrentScoreViews.repaintPaneUnderMouse = [] {
        if (gScoreView == nullptr)
            return;
        const juce::Point<int> mouse = juce::Desktop::getMousePosition();
        if (CPagePane* pane = gScoreView->GetPagePaneAt (mouse.x, mouse.y))
            pane->repaint();
    };
    gCommandLinks.setMainViewTimer = [] (bool on) {
        if (gMainView == nullptr)
            return;
        if (on)
            gMainView->Wake();
        else
            gMainView->stopTimer();
    };
    gScoreAccessLinks.showPanel = [] (int panel) {
        if (gMainView != nullptr)
            gMainView->ShowPanel (panel, true);
    };
    gScoreAccessLinks.activateToolBox = [] (int kind) {
        if (gToolBoxHost.findBox)
            gToolBoxHost.findBox (kind);
        ActivatePaletteKind (kind);
    };
    // A double-clicked lyric brings the tool panel's Lyrics tab.
    gPageEditLinks.selectLyricsToolBox = [] {
        if (gMainView != nullptr)
            gMainView->ShowPanel (CMainView::TOOL_PANEL, true);
        ActivatePaletteKind (CToolBox::FIRST_TAB_KIND + CToolPanel::LYRICS_TAB);
    };
    gRoutes.togglePanel = [] (int id) {
        if (gMainView != nullptr)
            gMainView->TogglePanel (id);
    };
    gRoutes.repaintScoreView = [] {
        if (gScoreView != nullptr)
            gScoreView->repaint();
    };
    gRoutes.repaintMainView = [] {
        if (gMainView != nullptr)
            gMainView->repaint();
    };
    gRoutes.layoutMainView = [] {
        if (gMainView != nullptr)
            gMainView->resized();
    };
    // A tool panel command opens the panel and slides in the tab's page.
    gRoutes.showToolPanelTab = [] (int tab) {
        if (gMainView != nullptr)
            gMainView->ShowPanel (CMainView::TOOL_PANEL, true);
        if (gToolPanelPane != nullptr)
            gToolPanelPane->SelectTab (tab, true);
    };
    // The page commands move the score view port: to a point of the view,
    // to its far end (clamped by the port to the last place it can show),
    // to a page pane's corner (where the port stands for a page without one).
    gCommandLinks.scrollViewPort = [] (juce::Point<int> position) {
        if (gScoreViewPort != nullptr)
            gScoreViewPort->setViewPosition (position);
    };
    gCommandLinks.viewPortEnd = [] {
        return gScoreView != nullptr ? juce::Point<int> (gScoreView->getWidth(), gScoreView->getHeight()) : juce::Point<int>();
    };
    gCommandLinks.pagePaneOrigin = [] (int page) {
        if (gScoreView != nullptr)
            if (CPagePane* pane = gScoreView->GetPagePane (page))
                return pane->getPosition();
        return gScoreViewPort != nullptr ? gScoreViewPort->getViewPosition() : juce::Point<int>();
    };
    gDragLinks.autoScroll = AutoScrollDrag;
    // The close box closes the shown score the way File > Close does.
    gCloseScoreLink = [] (CScore& score) {
        if (&score == gScore)
            CloseScore (false);
    };
    gTransportLinks.cpuLoad = [] { return gAudioEngine != nullptr ? gAudioEngine->GetCpuUsage() : 0.0; };
    // The position bubble of a dragged title block lies on the score view;
    // the drag's points are its page pane's.
    gPageTextDragLinks.showBubble = [] {
        if (gScoreView != nullptr)
            ShowDragBubble (*gScoreView);
    };
    gPageTextDragLinks.updateBubble = [] (juce::Point<int> point) {
        if (gScore != nullptr)
            UpdateDragBubble (*gScore, static_cast<juce::Component*> (gDragContext.m_pView), point, true,
                              juce::BubbleComponent::below);
    };
    gPageTextDragLinks.hideBubble = [] { HideDragBubble(); };
    // A tool chosen through a score accessor lights its transport button.
    gScoreAccessLinks.setTool = [] (int tool) {
        if (gTransport != nullptr)
            gTransport->SetTool (tool, gToolState.m_cursorState);
        else
            gToolState.m_tool = tool;
    };
    // The tool panel: its keys come before the main view's own, its tabs'
    // tooltips name their commands, and its closing swipe is a click of the
    // tool bar's button.
    gHandleToolPanelKey = [] (const juce::KeyPress& key) {
        return gToolPanelPane != nullptr && gToolPanelPane->HandleToolKey (key);
    };
    gToolPanelShellLinks.describeCommand = [] (int command) {
        if (gCommandManager == nullptr)
            return juce::String();
        return gCommandManager->getNameOfCommand (command) + GetCommandKeyText (command);
    };
    gToolPanelShellLinks.commandKeyText = GetCommandKeyText;
    gToolPanelShellLinks.clickPanelButton = [] {
        if (gMainView != nullptr)
            gMainView->TogglePanel (CMD_TOOL_PANEL);
    };
    // The inspector closes through its button and opens from the page's
    // context menu on its Track tab.
    gInfoPanelShellLinks.clickPanelButton = [] {
        if (gMainView != nullptr)
            gMainView->TogglePanel (CMD_INSPECTOR_PANEL);
    };
    // The layout panel closes through its button; its pages are reloaded
    // from the shown score after undo, redo, activation and page edits.
    gLayoutPanelShellLinks.clickPanelButton = [] {
        if (gMainView != nullptr)
            gMainView->TogglePanel (CMD_LAYOUT_PANEL);
    };
    gTaskLinks.refreshEngraverPanel = [] {
        if (gEngraverPanel != nullptr)
            gEngraverPanel->UpdateFromScore();
    };
    gDocumentLinks.refreshEngraverPanel = [] {
        if (gEngraverPanel != nullptr)
            gEngraverPanel->UpdateFromScore();
    };
    gPageMenuLinks.refreshPanels = [] { CLayoutPanel::RefreshSubPanels(); };
    gScoreAccessLinks.refreshScorePanels = [] { CLayoutPanel::RefreshSubPanels(); };
    // The parts page of the layout panel follows the parts list.
    gPartLinks.updatePartsList = [] {
        if (gPartsPanel != nullptr)
            gPartsPanel->UpdatePartsList (true);
    };
    gPartLinks.refreshParts = [] {
        if (gPartsPanel != nullptr)
            gPartsPanel->RefreshParts();
    };
    gDocumentLinks.selectPartRow = [] (int row) {
        if (gPartsPanel != nullptr)
            gPartsPanel->SelectPartRow (row);
    };
    gCommandLinks.rebuildPartsPanel = [] {
        if (gPartsPanel != nullptr)
            gPartsPanel->UpdatePartsList (true);
    };
    gTaskLinks.rebuildPartsPanel = [] {
        if (gPartsPanel != nullptr)
            gPartsPanel->UpdatePartsList (true);
    };
    // The browser closes through its button.
    gBrowserShellLinks.clickPanelButton = [] {
        if (gMainView != nullptr)
            gMainView->TogglePanel (CMD_BROWSER_PANEL);
    };
    gPageMenuLinks.showInspector = [] {
        if (gMainView == nullptr)
            return;
        gMainView->ShowPanel (CMainView::INSPECTOR_PANEL, true);
        if (gInfoPanel != nullptr)
            gInfoPanel->SelectTab (CInfoPanel::TRACK_TAB, true);
    };
    // The quick symbols open at the mouse.
    gCommandLinks.showQuickSymbols = [] {
        ShowQuickSymbols (juce::Desktop::getMousePosition());
    };
    // The tool panel's mixer box follows the track at the cursor and the
    // track and mixer changes of the command layer; the cursor's refresh
    // lays the mixer view out too, through the command layer's own entry.
    gCommandLinks.updateMixerTools = RefreshMixerTools;
    gCommandLinks.showTrackController = [] (int track, int voice, int controller, int value) {
        if (gMainView != nullptr)
            gMainView->ShowTrackController (track, voice, controller, value);
    };
    // A track added, removed or changed: the track list and the blocks laid
    // out again; a renamed track: its name wherever a track is listed.
    gCommandLinks.updateTrackView = [] {
        if (gMainView != nullptr)
            gMainView->UpdateTrackView();
    };
    gCommandLinks.repaintTrackNames = [] {
        if (gMainView != nullptr)
            gMainView->RepaintTrackListAndMixer();
        RefreshMixerTools();
    };
    // The remote's button 114: on a main score, the current track's device
    // as its cells, its strip and the inspector show it.
    gRemoteMixerLinks.refreshTrackDeviceName = [] {
        if (gScore == nullptr || gScore->IsPartScore())
            return;
        if (gCommandLinks.repaintTrackInfo)
            gCommandLinks.repaintTrackInfo();
        if (gMainView != nullptr)
            gMainView->RepaintTrackListAndMixer();
        RefreshMixerTools();
    };
    gCurrentScoreViews.refreshMixer = [] (int) {
        if (gCommandLinks.layoutMixer)
            gCommandLinks.layoutMixer();
        RefreshMixerTools();
    };
    // Items are measured on a page only while a pane shows it.
    gHasLivePagePane = [] (const CPage& page) {
        CScore* score = gScoreView != nullptr ? gScoreView->GetShownScore() : nullptr;
        if (score == nullptr)
            return false;
        for (int index = 0; index < score->GetNumPages(); ++index)
            if (score->GetPage (index) == &page)
                return CScoreView::GetValidPagePane (index) != nullptr;
        return false;
    };
}

// See the header.
void RemoveMainViewLinks()
{
    gTrackOutputLinks.getTrackPanel = nullptr;
    gColorListenerLinks = TColorListenerLinks {};
    gOpenScoreViews = TOpenScoreViews {};
    gCurrentScoreViews.setViewZoom = nullptr;
    gPageMouseLinks.zoom = nullptr;
    gPageMouseLinks.scroll = nullptr;
    gCurrentScoreViews.repaintScoreView = nullptr;
    gCurrentScoreViews.scrollScoreView = nullptr;
    gCurrentScoreViews.updateBarSlider = nullptr;
    gCurrentScoreViews.repaintTrackView = nullptr;
    gCurrentScoreViews.scrollTrackView = nullptr;
    gTransportLinks.stepGraphicZoom = nullptr;
    gGraphicEditorLinks.followTrackView = nullptr;
    gTransportLinks.scrollGraphicViewsToBar = nullptr;
    gTransportLinks.repaintGraphicViews = nullptr;
    if (gMainView != nullptr)
    {
        gMainView->GetTrackViewContainer().m_followGraphic = nullptr;
        gMainView->GetTrackViewContainer().m_data.m_trackBarMenu = nullptr;
        gMainView->GetTrackViewContainer().m_data.m_pointerMoved = nullptr;
        gMainView->GetTrackViewContainer().m_dataHeader.m_hidePanels = nullptr;
    }
    gCommandLinks.refreshTrackViews = nullptr;
    gScoreAccessLinks.pageToScreen = nullptr;
    gScoreAccessLinks.showPanel = nullptr;
    gCommandLinks.trackScreenCentre = nullptr;
    gCurrentScoreViews.repaintPaneUnderMouse = nullptr;
    gCommandLinks.setMainViewTimer = nullptr;
    gTaskLinks.repaintScoreView = nullptr;
    gTaskLinks.repaintPage = nullptr;
    gTaskLinks.updatePagePanes = nullptr;
    gTaskLinks.scrollToPosition = nullptr;
    gSelectionViewLinks.isPageShowing = nullptr;
    gTaskLinks.repaintViews = nullptr;
    gPartLinks.setViewZoom = nullptr;
    gScoreViewLinks.setTooltip = nullptr;
    gRemoteMixerLinks.mixerShown = nullptr;
    gRemoteMixerLinks.showMixer = nullptr;
    gSelectionViewLinks.repaintMainView = nullptr;
    gScoreViewLinks.repaintPageArea = nullptr;
    gScoreViewLinks.showCurrentMeasure = nullptr;
    gCommandLinks.scrollViewPort = nullptr;
    gCommandLinks.viewPortEnd = nullptr;
    gCommandLinks.pagePaneOrigin = nullptr;
    gDragLinks.autoScroll = nullptr;
    gCloseScoreLink = nullptr;
    gTransportLinks.cpuLoad = nullptr;
    gRoutes.doTransportCommand = nullptr;
    gRoutes.doViewCommand = nullptr;
    gRoutes.setTool = nullptr;
    gRoutes.togglePanel = nullptr;
    gRoutes.repaintScoreView = nullptr;
    gRoutes.repaintMainView = nullptr;
    gRoutes.layoutMainView = nullptr;
    gRoutes.showToolPanelTab = nullptr;
    gPageTextDragLinks = TPageTextDragLinks {};
    gScoreAccessLinks.setTool = nullptr;
    gScoreAccessLinks.activateToolBox = nullptr;
    gPageEditLinks.selectLyricsToolBox = nullptr;
    gHasLivePagePane = nullptr;
    gHandleToolPanelKey = nullptr;
    gInfoPanelShellLinks = TInfoPanelShellLinks {};
    gLayoutPanelShellLinks = TLayoutPanelShellLinks {};
    gTaskLinks.refreshEngraverPanel = nullptr;
    gDocumentLinks.refreshEngraverPanel = nullptr;
    gPageMenuLinks.refreshPanels = nullptr;
    gScoreAccessLinks.refreshScorePanels = nullptr;
    gPartLinks.updatePartsList = nullptr;
    gPartLinks.refreshParts = nullptr;
    gDocumentLinks.selectPartRow = nullptr;
    gCommandLinks.rebuildPartsPanel = nullptr;
    gTaskLinks.rebuildPartsPanel = nullptr;
    gBrowserShellLinks = TBrowserShellLinks {};
    gPageMenuLinks.showInspector = nullptr;
    gToolPanelShellLinks = {};
    gCommandLinks.showQuickSymbols = nullptr;
    gCommandLinks.updateMixerTools = nullptr;
    gCommandLinks.showTrackController = nullptr;
    gCommandLinks.updateTrackView = nullptr;
    gCommandLinks.repaintTrackNames = nullptr;
    gRemoteMixerLinks.refreshTrackDeviceName = nullptr;
    gCurrentScoreViews.refreshMixer = nullptr;
    HideDragBubble();
}

