#include "commands/ScoreViewHelpers.h"

#include "commands/CommandLinks.h"
#include "commands/CurrentScore.h"
#include "commands/ScoreAccessors.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/CStaff.h"
#include "render/CArtist.h"
#include "tasks/core/CSelect.h"

#include <algorithm>

namespace
{
    // The zoom's offset and the printer's scale.
    constexpr int HELPER_ZOOM_OFFSET = 25;
    constexpr int HELPER_PRINT_SCALE = 4;
    // The active set's entries 7 and 8.
    constexpr int HELPER_FONT_ENTRY_7 = 7;
    constexpr int HELPER_FONT_ENTRY_8 = 8;
    // Anchor kinds and the right edge's inset in music font sizes.
    constexpr int HELPER_PAST_BOTH_WIDTHS = 1;
    constexpr int HELPER_PAST_SECOND_WIDTH = 2;
    constexpr float HELPER_RIGHT_INSET = 3.0f;
}

// Score view, then the track view and graphic editor.
void ScrollViewsToContext (const TScoreContext& position)
{
    if (gCurrentScoreViews.scrollScoreView != nullptr)
        gCurrentScoreViews.scrollScoreView (position.m_track, position.m_measure, position.m_staff, position.m_hPos);
    if (gCurrentScoreViews.scrollTrackView != nullptr)
        gCurrentScoreViews.scrollTrackView (position.m_measure);
    if (gCurrentScoreViews.scrollGraphicEditor != nullptr)
        gCurrentScoreViews.scrollGraphicEditor (position.m_measure);
}

// Through the page pane's conversion.
juce::Point<int> LocalToScreen (juce::Point<int> point)
{
    if (gScoreAccessLinks.pageToScreen == nullptr)
        return point;
    return gScoreAccessLinks.pageToScreen ({ point.x, point.y, 0, 0 }).getPosition();
}

// The active set's entry 7.
TFontInfo GetFontEntry7()
{
    return gScore != nullptr ? gScore->GetActiveFont (HELPER_FONT_ENTRY_7) : TFontInfo {};
}

// The active set's entry 8.
TFontInfo GetFontEntry8()
{
    return gScore != nullptr ? gScore->GetActiveFont (HELPER_FONT_ENTRY_8) : TFontInfo {};
}

// Into the running task's snapshot.
void SaveTrkBarInCurrentTask (CTrkBar& trkBar)
{
    if (gScore != nullptr && gScore->GetCurrentTask() != nullptr)
        gScore->GetCurrentTask()->SaveTrkBar (trkBar);
}

// The task's record and the selection's list.
void AddPageRepaintRect (int page, const juce::Rectangle<int>& rect)
{
    if (gScore == nullptr)
        return;
    if (CScoreTask* task = gScore->GetCurrentTask())
        task->AddPageRect (page, rect);
    CSelect::Of (*gScore).AddUpdateRect (rect, page);
}

// Through the main view.
void SetMainViewTimer (bool on)
{
    if (gCommandLinks.setMainViewTimer)
        gCommandLinks.setMainViewTimer (on);
}

// Through the side panel.
void RefreshScorePanels()
{
    if (gScoreAccessLinks.refreshScorePanels != nullptr)
        gScoreAccessLinks.refreshScorePanels();
}

// The zoom's scale, or the printer's.
int ScaleToZoom (int length)
{
    if (gPrinting)
        return length * HELPER_PRINT_SCALE;
    if (gScore == nullptr)
        return length;
    return length * (gScore->GetZoom() + HELPER_ZOOM_OFFSET) / 100;
}

// The byte, then the repaint.
void SetContextFlag (int index, int value)
{
    if (gScore == nullptr || index < 0 || index >= TScoreContext::NUM_FLAGS)
        return;
    gScore->GetContext().m_flags[index] = static_cast<std::uint8_t> (value);
    if (gCurrentScoreViews.repaintScoreView != nullptr)
        gCurrentScoreViews.repaintScoreView();
}

// The main score's sound sync, and the shown part's.
void SyncTrackSound (int track, int voice)
{
    if (gMainScore != nullptr)
        gMainScore->SyncChannelSettings (track, voice);
    if (gScore != nullptr && gScore != gMainScore)
        gScore->SyncChannelSettings (track, voice);
}

// The score's groove symbols into the program-wide copy, which answers.
bool CopyGrooveSymbolsSetting()
{
    if (gScore != nullptr)
        gChordMirrors.grooveSymbols = gScore->m_settings.grooveSymbols;
    return gChordMirrors.grooveSymbols;
}

// The score's Nashville numbers into the program-wide copy.
void CopyNashvilleSetting()
{
    if (gScore != nullptr)
        gChordMirrors.nashville = gScore->m_settings.nashville;
}

// The score's track.
CTrack* GetCurrentScoreTrack (int index)
{
    return gScore != nullptr ? gScore->GetTrack (index) : nullptr;
}

// The measure's edges on its page, the staff's top, then the screen.
juce::Point<int> GetMeasureAnchor (int kind)
{
    if (gScore == nullptr)
        return {};

    CScore& score = *gScore;
    const TScoreContext& context = score.GetContext();
    CBar* bar = score.GetBar (context.m_measure);
    CTrkBar* trkBar = score.GetTrkBar (context.m_track, context.m_measure);

    if (bar == nullptr || trkBar == nullptr)
        return {};

    trkBar->LinkChain();
    const CStaff* staff = gCurStaff;
    const int page = std::max (0, score.GetPageOfLine (context.m_measure));
    const int left = score.GetPageLeftMargin (page) + static_cast<int> (score.ScoreToViewF (static_cast<float> (bar->m_xPos)));
    const int right = left + static_cast<int> (score.ScoreToViewF (static_cast<float> (bar->m_width)));
    const int keyWidth = score.ToView (bar->m_keySigWidth);
    const int notesOffset = score.ToView (bar->m_notesOffset);
    const int row = context.m_staff;
    const int y = score.GetTopMarginView() + (staff != nullptr ? staff->GetTop (row) : 0);
    int x = right;

    if (kind == HELPER_PAST_BOTH_WIDTHS)
        x = left + keyWidth + notesOffset;
    else if (kind == HELPER_PAST_SECOND_WIDTH)
        x = left + notesOffset;
    else if (staff != nullptr)
        x = right - static_cast<int> (HELPER_RIGHT_INSET * staff->GetMusicFontSize (row));

    return LocalToScreen ({ x, y });
}
