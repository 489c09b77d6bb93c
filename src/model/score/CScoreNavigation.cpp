#include "model/score/CScoreNavigation.h"

#include "model/items/CItemArray.h"
#include "model/items/CPageItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HeadFields.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/PartLinks.h"
#include "model/score/SelectionLinks.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/TPrefs.h"
#include "render/CMeasureGraphics.h"

#include <algorithm>
#include <memory>
#include <vector>

TToolPanelLinks gToolPanelLinks;
TActivationLinks gActivationLinks;

// The activation's steps above the score left out again.
void ResetActivationLinks()
{
    gActivationLinks = TActivationLinks {};
}

// No panel entry.
void ResetToolPanelLinks()
{
    gToolPanelLinks = TToolPanelLinks {};
}

namespace
{
    // Whether the tool panel is there to read or write a layout.
    bool ToolPanelExists()
    {
        return gToolPanelLinks.exists != nullptr && gToolPanelLinks.exists();
    }

    // Whether scores keep and apply the palette layout ("PalettesWithScore").
    bool ScoresKeepPalettes()
    {
        return gPrefs.m_palettesWithScore;
    }
}

// The score's engraver settings, view flag and chord settings become the
// program's, the chain and the position go to the current track and
// measure, the score's fonts are installed and the cursor shown there.
void CScoreNavigation::Activate()
{
    gEngraver = m_score.m_engraver;
    m_score.m_context.m_flags[TScoreContext::FLAG_LINEAR_VIEW] = m_score.IsLinearView() ? 1 : 0;
    if (gActivationLinks.copyChordSettings != nullptr)
        gActivationLinks.copyChordSettings (m_score);
    TScoreContext& context = m_score.GetContext();
    const int track = context.m_track;
    const int staff = context.m_staff;
    const int measure = context.m_measure;
    LinkChainAt (track, measure);
    m_score.SetCurPosition (track, staff, measure, -1);
    if (ScoresKeepPalettes() && ToolPanelExists() && m_score.m_pToolPanel != nullptr
        && gToolPanelLinks.readLayout != nullptr)
        gToolPanelLinks.readLayout (*m_score.m_pToolPanel);
    m_score.InstallFonts();
    if (gActivationLinks.refreshPanels != nullptr)
        gActivationLinks.refreshPanels();
    if (gActivationLinks.moveCursor != nullptr)
        gActivationLinks.moveCursor (m_score);
}

// The panel's layout written afresh over the score's element, while scores
// keep the palette layout; the panel's layout, not the one stored in the
// preferences, so that a section moved while the score is open stays moved
// when the score is shown again.
void CScoreNavigation::SaveToolPanel()
{
    if (! ScoresKeepPalettes() || ! ToolPanelExists() || gToolPanelLinks.writeLayout == nullptr)
        return;
    auto element = std::make_unique<juce::XmlElement> ("ToolPanel");
    gToolPanelLinks.writeLayout (*element);
    m_score.m_pToolPanel = std::move (element);
}

// The chain at a track (-1: current; the first or last shown staff of the
// system for CLine's stand-ins) and a measure (-1: current): the score,
// track, track-bar and measure, then the page and system that hold the
// measure, counted by the systems' stored measure counts, and the track's
// staff there.
void CScoreNavigation::LinkChainAt (int track, int measure)
{
    TScoreContext& context = m_score.GetContext();
    if (measure == -1)
        measure = context.m_measure;
    const bool standIn = track == CLine::FIRST_SHOWN_STAFF || track == CLine::LAST_SHOWN_STAFF;
    const int trackIndex = track == -1 ? context.m_track : track;

    gChainScore = &m_score;
    gCurTrack = standIn ? nullptr : m_score.GetTrack (trackIndex);
    gCurTrkBar = standIn ? nullptr : m_score.GetTrkBar (trackIndex, measure);
    gCurBar = m_score.GetBar (measure);
    m_score.InstallFonts();

    int first = 0;
    for (int p = 0; p < m_score.GetNumPages(); ++p)
    {
        CPage& page = *m_score.GetPage (p);
        const int top = m_score.IsLinearView() ? 0 : page.m_topLine;
        for (int l = 0; l < page.m_numLines; ++l)
        {
            CLine* line = m_score.GetLine (top + l);
            if (line == nullptr)
                break;
            const int count = line->GetNumBars (true);
            if (measure >= first && measure < first + count)
            {
                gCurPage = &page;
                gCurLine = line;
                gCurStaff = line->m_numStaves > 0 ? line->GetStaff (trackIndex) : nullptr;
                if (standIn && line->m_numStaves > 0)
                {
                    // The stand-in's staff names the track.
                    const int shown = track == CLine::FIRST_SHOWN_STAFF ? line->GetFirstStaff() : line->GetLastStaff();
                    gCurTrack = m_score.GetTrack (shown);
                    gCurTrkBar = m_score.GetTrkBar (shown, measure);
                }
                return;
            }
            first += count;
        }
    }
}

// The measures recomputed; the last filed task lays everything out again,
// and the track-bar that was current is current again.
void CScoreNavigation::RecalcBarsKeepChain()
{
    const int track = gCurTrkBar != nullptr ? gCurTrkBar->GetResolvedTrackIndex() : -1;
    const int measure = gCurTrkBar != nullptr ? gCurTrkBar->GetResolvedBarIndex() : -1;
    m_score.RecalcBars();
    if (CScoreTask* task = m_score.GetLastTask(); task != nullptr)
        task->m_bRelayoutPages = true;
    if (CTrkBar* trkBar = m_score.GetTrkBar (track, measure); trkBar != nullptr && track >= 0 && measure >= 0)
        trkBar->LinkChain();
}

// The records of the arrays by their counts, the page items' bytes, the
// score record and every track-bar with its items.
std::int64_t CScoreNavigation::GetMemorySize()
{
    std::int64_t size = static_cast<std::int64_t> (m_score.GetNumBars()) * static_cast<std::int64_t> (sizeof (CBar))
                        + static_cast<std::int64_t> (m_score.GetNumPages()) * static_cast<std::int64_t> (sizeof (CPage))
                        + static_cast<std::int64_t> (m_score.GetNumLines()) * static_cast<std::int64_t> (sizeof (CLine))
                        + static_cast<std::int64_t> (m_score.GetNumTracks()) * static_cast<std::int64_t> (sizeof (CTrack))
                        + static_cast<std::int64_t> (sizeof (CScore));
    if (m_score.m_pPageItems != nullptr)
        size += static_cast<std::int64_t> (m_score.m_pPageItems->GetSize());
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
        for (int b = 0; b < m_score.GetNumBars(); ++b)
            if (const CTrkBar* trkBar = m_score.GetTrkBar (t, b); trkBar != nullptr)
                size += trkBar->GetDataSize();
    return size;
}

// The play position's measure and clock, its clocks split into beats of
// the measure's meter (the last measure's beyond the score).
void CScoreNavigation::SplitBeats (TBeatPosition& position)
{
    TScoreContext at = m_score.m_context;
    m_score.SetPlayPos (gPlayTime, at);
    position.measure = at.m_measure;
    position.clocks = static_cast<std::int32_t> (at.m_clock);
    const int numBars = m_score.GetNumBars();
    const CBar* bar = numBars > 0 ? m_score.GetBar (std::clamp (position.measure, 0, numBars - 1)) : nullptr;
    const int beat = bar != nullptr ? std::max<int> (1, bar->m_meter.m_beatClocks) : 480;
    position.beat = position.clocks / beat;
    position.tick = position.clocks % beat;
}

namespace
{
    // How far around the cursor's position a note or rest counts as at it.
    constexpr int STEP_CURSOR_TOLERANCE = 16;

    // The first selected head part of a note, or -1.
    int FirstSelectedPart (const CBarItem& note)
    {
        for (int p = 0; p < note.GetNumParts(); ++p)
            if (note.IsPartSelected (p))
                return p;
        return -1;
    }

    // Whether a note's stem points up.
    bool IsStemUp (const CBarItem& note)
    {
        return (note.GetRecordByte (RhythmField::STEM) & 1) != 0;
    }
}

// From the cursor's note or rest (atCursor: its next or previous head
// part; else the next or previous note or rest of the staff and voice, in
// this or another measure): the target becomes the current item and
// position, selected with select. The target, or null (the position then 0).
CBarItem* CScoreNavigation::StepCursor (int direction, bool atCursor, bool select)
{
    TScoreContext& context = m_score.GetContext();
    const int track = context.m_track;
    int measure = context.m_measure;
    CTrkBar* trkBar = m_score.GetTrkBar (track, measure);
    if (trkBar == nullptr)
        return nullptr;
    const TItemSV filter { context.m_staff, context.m_voice };
    const bool forward = direction > 0;

    CBarItem* target = nullptr;
    int part = WHOLE_ITEM_PART;
    bool endPart = false;
    bool followsPart = false;
    if (atCursor)
    {
        target = CTrkBarSearch (*trkBar).FindHeadAtSlot (filter, context.m_hPos, STEP_CURSOR_TOLERANCE, false);
        if (target != nullptr && target->IsNote())
        {
            const int count = target->GetNumParts();
            const int selected = FirstSelectedPart (*target);
            if (selected >= 0 && count > 0)
            {
                // Up the chord when the step goes the stem's way, else down,
                // wrapping round at either end.
                const int step = forward == IsStemUp (*target) ? 1 : -1;
                part = (selected + step + count) % count;
            }
        }
    }
    else
    {
        const int selectedCount = gSelectionLinks.countSelected != nullptr ? gSelectionLinks.countSelected (m_score) : 0;
        CBarItem* selectedNote = nullptr;
        if (selectedCount == 1 && gSelectionLinks.firstSelectedNote != nullptr)
            selectedNote = gSelectionLinks.firstSelectedNote (m_score, nullptr);
        if (selectedNote != nullptr && selectedNote->IsNote())
        {
            const int selected = FirstSelectedPart (*selectedNote);
            followsPart = selected >= 0;
            endPart = selected > 0 && selected == selectedNote->GetNumParts() - 1;
        }
        target = CTrkBarSearch (*trkBar).FindAdjacentHead (filter, context.m_hPos, &measure, forward);
    }

    const int selectedBefore = gSelectionLinks.countSelected != nullptr ? gSelectionLinks.countSelected (m_score) : 0;
    if (selectedBefore > 0 && gSelectionLinks.deselectAll != nullptr)
        gSelectionLinks.deselectAll();

    if (target == nullptr)
    {
        context.m_hPos = 0;
        context.m_clock = 0;
        m_score.SetCurPosition (track, -1, measure, -1);
        return nullptr;
    }
    context.m_pItem = target;
    context.m_hPos = target->GetSlot();
    context.m_clock = target->GetClock();
    m_score.SetCurPosition (track, -1, measure, -1);
    CTrkBar* targetBar = m_score.GetTrkBar (track, measure);
    if (select && targetBar != nullptr && gSelectionLinks.selectItem != nullptr)
    {
        if (followsPart && target->IsNote())
            part = endPart ? target->GetNumParts() - 1 : 0;
        targetBar->LinkChain();
        gSelectionLinks.selectItem (m_score, *target, part, *targetBar);
    }
    if (gPartLinks.scrollViewsToBar)
        gPartLinks.scrollViewsToBar (measure);
    return target;
}

// A single selected note's selected head passes to the new note at the same
// rank from the stem's end (the base of a stem-down chord is its last head).
void CScoreNavigation::SelectAtCursor (int track, int measure)
{
    CMeasureGraphics::Scope offscreen;
    TScoreContext& context = m_score.m_context;
    if (track == -1)
        track = context.m_track;
    if (measure == -1)
        measure = context.m_measure;
    CTrkBar* trkBar = m_score.GetTrkBar (track, measure);
    context.m_hPos = 0;
    context.m_clock = 0;
    const auto rankOf = [] (const CBarItem& note, int part) {
        return IsStemUp (note) ? part : note.GetNumParts() - 1 - part;
    };
    int rank = -1;
    if (gSelectionLinks.countSelected != nullptr && gSelectionLinks.firstSelectedNote != nullptr
        && gSelectionLinks.countSelected (m_score) == 1)
        if (const CBarItem* note = gSelectionLinks.firstSelectedNote (m_score, nullptr); note != nullptr)
            for (int part = 0; part < note->GetNumParts() && rank < 0; ++part)
                if (note->IsPartSelected (part))
                    rank = rankOf (*note, part);
    if (gSelectionLinks.deselectAll != nullptr)
        gSelectionLinks.deselectAll();
    if (trkBar != nullptr)
    {
        trkBar->LinkChain();
        for (CBarItem* item = nullptr; trkBar->GetNextItem (item, TItemSV { -1, -1 });)
        {
            if (! item->IsNoteOrRest())
                continue;
            context.m_pItem = item;
            context.m_hPos = item->GetSlot();
            context.m_clock = item->GetClock();
            int part = WHOLE_ITEM_PART;
            if (rank >= 0 && item->IsNote())
                part = std::clamp (rankOf (*item, std::min (rank, item->GetNumParts() - 1)), 0, item->GetNumParts() - 1);
            if (gSelectionLinks.selectItem != nullptr)
                gSelectionLinks.selectItem (m_score, *item, part, *trkBar);
            break;
        }
    }
    m_score.SetCurPosition (context.m_track, context.m_staff, trkBar != nullptr ? measure : -1, -1);
}

namespace
{
    // A note or rest of one staff and voice of a track, by measure and item.
    struct TVoiceHeadStep
    {
        int measure = -1;
        CBarItem* item = nullptr;
        CTrkBar* trkBar = nullptr;
    };

    // The notes and rests of a track's staff and voice, in time order.
    std::vector<TVoiceHeadStep> ScoreNotesOfVoice (CScore& score, int track, TItemSV sv)
    {
        std::vector<TVoiceHeadStep> steps;
        for (int b = 0; b < score.GetNumBars(); ++b)
            if (CTrkBar* trkBar = score.GetTrkBar (track, b))
                for (CBarItem* item = nullptr; trkBar->GetNextItem (item, sv);)
                    if (item->IsNoteOrRest() && ! item->IsDeleted())
                        steps.push_back ({ b, item, trkBar });
        return steps;
    }
}

// The neighbour in time, or the next head of the chord; from the cursor
// when no note or rest is current.
CScore::TNoteStep CScoreNavigation::FindNoteStep (bool forward, bool vertical)
{
    const TScoreContext& context = m_score.m_context;
    // The context's item counts only while it is a live item of the track:
    // an edit that grew a measure's buffer has moved its items away from the
    // address the context keeps.
    CBarItem* current = nullptr;
    for (int b = 0; context.m_pItem != nullptr && current == nullptr && b < m_score.GetNumBars(); ++b)
        if (CTrkBar* trkBar = m_score.GetTrkBar (context.m_track, b); trkBar != nullptr && trkBar->GetItems() != nullptr)
            for (CBarItem* live : trkBar->GetItems()->GetLiveRecords())
                if (static_cast<CScoreItem*> (live) == context.m_pItem && live->IsNoteOrRest())
                    current = live;
    if (current == nullptr && gSelectionLinks.firstSelectedNote != nullptr)
        current = gSelectionLinks.firstSelectedNote (m_score, nullptr);
    const int track = context.m_track;
    if (m_score.GetTrack (track) == nullptr)
        return {};
    if (current == nullptr)
        return vertical ? CScore::TNoteStep {} : FindNoteStepFromCursor (forward);
    const int svCode = current->GetSVCode();
    const std::vector<TVoiceHeadStep> steps = ScoreNotesOfVoice (m_score, track, TItemSV { svCode / 8, svCode % 8 });
    const auto at = std::find_if (steps.begin(), steps.end(), [current] (const TVoiceHeadStep& s) { return s.item == current; });
    if (at == steps.end())
        return {};
    if (vertical && current->IsNote())
    {
        int selected = 0;
        for (int p = 0; p < current->GetNumParts(); ++p)
            if (current->IsPartSelected (p))
                selected = p;
        const int next = selected + (forward ? 1 : -1);
        if (next >= 0 && next < current->GetNumParts())
            return { at->item, next, at->measure, at->trkBar };
    }
    if (forward ? at + 1 == steps.end() : at == steps.begin())
        return {};
    const TVoiceHeadStep& target = forward ? *(at + 1) : *(at - 1);
    int part = WHOLE_ITEM_PART;
    if (vertical && target.item->IsNote())
        part = forward ? 0 : target.item->GetNumParts() - 1;
    return { target.item, part, target.measure, target.trkBar };
}

// Any staff and voice of the current track: the first note or rest at or
// after the cursor's measure and clock, or the last one before them.
CScore::TNoteStep CScoreNavigation::FindNoteStepFromCursor (bool forward)
{
    const TScoreContext& context = m_score.m_context;
    const std::vector<TVoiceHeadStep> steps = ScoreNotesOfVoice (m_score, context.m_track, TItemSV { -1, -1 });
    const auto before = [&context] (const TVoiceHeadStep& s) {
        return s.measure < context.m_measure
            || (s.measure == context.m_measure && s.item->GetClock() < context.m_clock);
    };
    const auto firstAtOrAfter = std::find_if_not (steps.begin(), steps.end(), before);
    if (forward ? firstAtOrAfter == steps.end() : firstAtOrAfter == steps.begin())
        return {};
    const TVoiceHeadStep& target = forward ? *firstAtOrAfter : *(firstAtOrAfter - 1);
    return { target.item, WHOLE_ITEM_PART, target.measure, target.trkBar };
}

// The step's note or rest selected alone, made current, the position moved to it.
void CScoreNavigation::HitRawHead (bool forward, bool vertical, int)
{
    TScoreContext& context = m_score.m_context;
    const CScore::TNoteStep target = FindNoteStep (forward, vertical);
    if (target.item == nullptr)
        return;
    if (gSelectionLinks.deselectAll != nullptr)
        gSelectionLinks.deselectAll();
    target.trkBar->LinkChain();
    if (gSelectionLinks.selectItem != nullptr)
        gSelectionLinks.selectItem (m_score, *target.item, target.part, *target.trkBar);
    context.m_pItem = target.item;
    context.m_hPos = target.item->GetSlot();
    context.m_clock = target.item->GetClock();
    m_score.SetCurPosition (context.m_track, -1, target.measure, -1);
}
