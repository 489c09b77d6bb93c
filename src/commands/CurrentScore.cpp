#include "commands/CurrentScore.h"

#include "commands/OpenScores.h"
#include "audio/CScorePlayer.h"
#include "model/score/TPart.h"
#include "model/items/CTrack.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "render/CArtist.h"
#include "tasks/core/CSelect.h"

#include <algorithm>

TCurrentScoreViews gCurrentScoreViews;

namespace
{
    // The cursor measure of the current score, null without one.
    CBar* CursorBar()
    {
        if (gScore == nullptr || gScore->GetNumBars() == 0)
            return nullptr;
        return gScore->GetContext().GetBar (*gScore);
    }

    // The track view and the graphic editor.
    void RepaintSideViews()
    {
        if (gCurrentScoreViews.repaintTrackView != nullptr)
            gCurrentScoreViews.repaintTrackView();
        if (gCurrentScoreViews.repaintGraphicEditor != nullptr)
            gCurrentScoreViews.repaintGraphicEditor();
    }
}

// No views reached.
void ResetCurrentScoreGlobals()
{
    gCurrentScoreViews = TCurrentScoreViews {};
}

// See the header.
void InstallCurrentScoreLinks()
{
    gCurrentScoreViews.getPlayingTempo = [] { return static_cast<int> (gScorePlayer.tempo.load()); };
    gCurrentScoreViews.setPartZoom = [] (CScore&, CScore& part, int percent) {
        if (TPart* entry = part.FindPart())
            entry->viewPct = percent;
    };
    gCurrentScoreViews.showTrackDeviceWindow = [] (CTrack& track) { track.ShowInstrumentWindow(); };
}

// Moves, then refreshes the panels, the mixer, the bar slider and (playing) the score view.
void MoveCursor (bool force, int track, int measure, int staff)
{
    CScore& score = *gScore;
    int panelTrack = track;
    if (score.GetNumBars() > 0 && score.GetNumTracks() > 0)
    {
        const TScoreContext& before = score.GetContext();
        const int oldTrack = before.m_track;
        const int oldMeasure = before.m_measure;
        const int oldStaff = before.m_staff;
        track = std::min (track == -1 ? oldTrack : track, score.GetNumTracks() - 1);
        measure = measure == -1 ? oldMeasure : measure;
        staff = staff == -1 ? oldStaff : staff;
        score.m_context.m_staff = staff;
        score.SetCurPosition (track, staff, measure, -1);
        panelTrack = track;
        if (! force && track == oldTrack && measure == oldMeasure && staff == oldStaff)
        {
            if (gCurrentScoreViews.refreshTrackPanels != nullptr)
                gCurrentScoreViews.refreshTrackPanels (track);
            return;
        }
        const TScoreContext& now = score.GetContext();
        if (gCurrentScoreViews.showPosition != nullptr)
            gCurrentScoreViews.showPosition (now.m_track + 1, now.m_measure + 1, now.m_voice + 1, now.m_staff + 1);
    }
    if (gCurrentScoreViews.refreshTrackPanels != nullptr)
        gCurrentScoreViews.refreshTrackPanels (panelTrack);
    if (! gPreviewMode && gCurrentScoreViews.refreshMixer != nullptr)
        gCurrentScoreViews.refreshMixer (panelTrack);
    if (gCurrentScoreViews.updateBarSlider != nullptr)
        gCurrentScoreViews.updateBarSlider (score.GetNumBars(), score.m_context.m_measure);
    if (gPlaying && gCurrentScoreViews.repaintScoreView != nullptr)
        gCurrentScoreViews.repaintScoreView();
}

// The view in force takes the clamped zoom; a part's entry keeps its page zoom too.
void SetZoom (int percent)
{
    if (gScore == nullptr)
        return;
    CScore& score = *gScore;
    percent = std::clamp (percent, MIN_ZOOM, MAX_ZOOM);
    score.SetZoomValue (percent);
    if (! score.IsLinearView() && score.m_pParent != nullptr && gMainScore != nullptr
        && gCurrentScoreViews.setPartZoom != nullptr)
        gCurrentScoreViews.setPartZoom (*gMainScore, score, percent);
    if (gCurrentScoreViews.setViewZoom != nullptr)
        gCurrentScoreViews.setViewZoom (percent);
}

// By fit mode; any mode above 3 fits the view.
juce::String GetZoomText()
{
    if (gScore == nullptr)
        return "100%";
    switch (gScore->GetViewFitType())
    {
        case 0: return juce::String (gScore->GetZoom()) + "%";
        case 1: return "Fit Width";
        case 2: return "Fit Height";
        default: return "Fit View";
    }
}

// Repaints only when the selection held something.
void DeselectAll()
{
    if (gScore == nullptr)
        return;
    if (! CSelect::Of (*gScore).DeselectItems())
        return;
    if (gCurrentScoreViews.repaintScoreView != nullptr)
        gCurrentScoreViews.repaintScoreView();
    RepaintSideViews();
}

// The score view to the position, the track view and the graphic editor to the measure.
void ScrollViewsTo (int track, int measure, int staff, int slot)
{
    if (gScore == nullptr)
        return;
    if (gCurrentScoreViews.scrollScoreView != nullptr)
        gCurrentScoreViews.scrollScoreView (track, measure, staff, slot);
    if (gCurrentScoreViews.scrollTrackView != nullptr)
        gCurrentScoreViews.scrollTrackView (measure);
    if (gCurrentScoreViews.scrollGraphicEditor != nullptr)
        gCurrentScoreViews.scrollGraphicEditor (measure);
}

// The score view is left to the task's own repaint.
void RepaintEditViews()
{
    RepaintSideViews();
}

// So that the hover shows a new tool.
void RepaintPaneUnderMouse()
{
    if (gCurrentScoreViews.repaintPaneUnderMouse != nullptr)
        gCurrentScoreViews.repaintPaneUnderMouse();
}

// The current track's device window.
void ShowTrackPluginWindow()
{
    if (gMainScore == nullptr || gScore == nullptr || gCurrentScoreViews.showTrackDeviceWindow == nullptr)
        return;
    if (CTrack* track = GetTrackRecord (-1); track != nullptr)
        gCurrentScoreViews.showTrackDeviceWindow (*track);
}

// The score's position record.
TScoreContext& GetCurrentContext()
{
    return gScore->GetContext();
}

// 0 without a score or tracks.
int GetCurrentTrack()
{
    if (gScore == nullptr || gScore->GetNumTracks() == 0)
        return 0;
    return gScore->GetContext().m_track;
}

// 0 without measures.
int GetCurrentBarNumber()
{
    return gScore->GetNumBars() == 0 ? 0 : gScore->GetContext().m_measure;
}

// 0 without measures.
int GetCurrentPage()
{
    return gScore->GetNumBars() == 0 ? 0 : gScore->GetContext().m_page;
}

// Null without a score.
CBar* GetCurrentBar()
{
    return gScore == nullptr ? nullptr : CursorBar();
}

// The cursor's track.
CTrack* GetCurrentTrackRecord()
{
    return gScore->GetContext().GetTrack (*gScore);
}

// -1 the current track; null outside the track array.
CTrack* GetTrackRecord (int index)
{
    if (index == -1)
        index = gScore->GetContext().m_track;
    if (index < 0 || index >= gScore->GetNumTracks())
        return nullptr;
    return gScore->GetTrack (index);
}

// The current voice.
int GetCurrentVoice()
{
    return gScore->GetContext().m_voice;
}

// The View menu's "All Voices".
bool GetAllVoices()
{
    return gScore->GetContext().m_flags[TScoreContext::FLAG_ALL_VOICES] != 0;
}

// The View menu's "Show handles".
bool GetShowHandles()
{
    return gScore->GetContext().m_flags[TScoreContext::FLAG_SHOW_HANDLES] != 0;
}

// As last counted.
int GetSelectedCount()
{
    return CSelect::Of (*gScore).m_numSelected;
}

// Whole beats of the clock.
int GetCurrentBeat()
{
    const CBar* bar = CursorBar();
    if (bar == nullptr || bar->m_meter.m_beatClocks <= 0)
        return 0;
    return static_cast<int> (gScore->GetContext().m_clock) / bar->m_meter.m_beatClocks;
}

// The clocks past the beat.
int GetCurrentTickInBeat()
{
    const CBar* bar = CursorBar();
    if (bar == nullptr || bar->m_meter.m_beatClocks <= 0)
        return 0;
    return static_cast<int> (gScore->GetContext().m_clock) % bar->m_meter.m_beatClocks;
}

// The sequencer's while playing, else the measure's.
int GetCurrentTempo()
{
    if (gPlaying && gCurrentScoreViews.getPlayingTempo != nullptr)
        return gCurrentScoreViews.getPlayingTempo();
    if (gScore == nullptr)
        return DEFAULT_TEMPO;
    const CBar* bar = CursorBar();
    return bar != nullptr ? bar->m_tempo : DEFAULT_TEMPO;
}

// 4/4 without a cursor measure.
void GetCurrentMeter (int& top, int& bottom)
{
    top = bottom = 4;
    if (const CBar* bar = CursorBar(); bar != nullptr)
    {
        top = bar->m_meter.m_topNum;
        bottom = bar->m_meter.m_botNum;
    }
}

// The linear view's or the page view's.
int GetZoomPercent()
{
    return gScore->GetZoom();
}

// 0 a percentage, 1 fit width, 2 fit height, 3 fit view.
int GetZoomFitMode()
{
    return gScore->GetViewFitType();
}

// 0 horizontal pages, 1 vertical pages.
int GetPageArrangement()
{
    return gScore->GetViewType();
}

// The score's flag.
bool IsLinearView()
{
    return gScore->IsLinearView();
}

// The Windows menu's score entries.
juce::String GetOpenScoreName (int index)
{
    if (index < 0 || index >= gOpenScores.GetOpenScoreCount() || gOpenScores.m_scores[index] == nullptr)
        return {};
    return gOpenScores.m_scores[index]->GetDocumentName (index);
}
