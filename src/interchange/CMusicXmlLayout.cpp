#include "interchange/CMusicXmlLayout.h"

#include "items/CSlur.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/TError.h"
#include "notation/AutoBeam.h"
#include "notation/CBeam.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarVoices.h"
#include "music/PitchTables.h"
#include "render/CMeasureGraphics.h"

#include <algorithm>

namespace
{
    // Grace notes of one voice waiting for their main note.
    struct TGraceVoice
    {
        int count = 0;
        std::array<CBarItem*, CMusicXmlImport::MAX_PENDING_GRACE> notes {};
        CBarItem* lastMain = nullptr;
    };

    // Sets the clock offsets of a run of grace notes so that they end at
    // the main note (offset end), when the run does not already climb.
    void SpreadGraceNotes (CBarItem* const* notes, int count, int endOffset)
    {
        if (count < 2)
            return;
        bool climbs = true;
        for (int i = 1; i < count; ++i)
        {
            const auto& before = static_cast<const CRawNote&> (*notes[i - 1]);
            const auto& after = static_cast<const CRawNote&> (*notes[i]);
            if (after.GetClock() + after.m_firstPart.m_offsetTime <= before.GetClock() + before.m_firstPart.m_offsetTime)
                climbs = false;
        }
        if (climbs)
            return;
        int total = 0;
        for (int i = 0; i < count; ++i)
            total += static_cast<const CRawNote&> (*notes[i]).m_firstPart.m_clocks;
        const int average = total / count;
        for (int i = 0; i < count; ++i)
        {
            auto& note = static_cast<CRawNote&> (*notes[i]);
            for (int n = 0; n < note.m_numParts; ++n)
                if (THeadPart* head = note.GetPart (n))
                    head->m_offsetTime = static_cast<std::int16_t> (endOffset - (total - i * average));
        }
    }
}

// The layout of a score with the part groups its import read.
CMusicXmlLayout::CMusicXmlLayout (CScore& score, const std::array<TXmlGroup, CMusicXmlImport::MAX_GROUPS>& groups, int groupCount,
                                  bool autoSlurPlacement)
    : m_score (score), m_groups (groups), m_groupCount (groupCount), m_autoSlurPlacement (autoSlurPlacement)
{
}

// Each measure's beat chart; each system's measures at their chart widths, justified.
bool CMusicXmlLayout::BuildBeatCharts()
{
    CScore& score = m_score;
    const int numBars = score.GetNumBars();
    for (int b = 0; b < numBars; ++b)
    {
        if (gMusicXmlLinks.updateProgress != nullptr)
            gMusicXmlLinks.updateProgress ("Formatting Score", static_cast<double> (b) / numBars);
        if (! score.GetBar (b)->BuildBeatChart())
            return false;
    }
    for (int l = 0; l < score.GetNumLines(); ++l)
    {
        CLine* line = score.GetLine (l);
        for (int b = line->m_firstBar; b < line->m_firstBar + line->m_numBars && b < numBars; ++b)
        {
            CBar* bar = score.GetBar (b);
            bar->m_userWidth = bar->m_bcWidth;
        }
        line->JustifyBars();
        line->Relayout();
    }
    return true;
}

// Sound set-up, beat charts and widths, grace notes, accidentals, part groups, pages.
bool CMusicXmlLayout::Run()
{
    CScore& score = m_score;
    score.RelayoutAllPages();
    for (int t = 0; t < score.GetNumTracks(); ++t)
        if (gMusicXmlLinks.sendVoiceSetup != nullptr)
            gMusicXmlLinks.sendVoiceSetup (*score.GetTrack (t));

    {
        CMeasureGraphics::Scope measuring;
        CScore* const shown = gScore;
        gScore = &score;
        struct TShownScore
        {
            CScore* previous;
            ~TShownScore() { gScore = previous; }
        } restore { shown };

        if (! BuildBeatCharts())
            return false;
        // The beat charts put grace notes at the clock of their main note;
        // their playing times are spread from there.
        for (int t = 0; t < score.GetNumTracks(); ++t)
            for (int b = 0; b < score.GetNumBars(); ++b)
                if (CTrkBar* trkBar = score.GetTrkBar (t, b))
                {
                    SpreadGraceRuns (*trkBar);
                    if (! UpdateGraceBeams (*trkBar))
                        return false;
                }
        for (int t = 0; t < score.GetNumTracks(); ++t)
        {
            // No clef or key signature changes here: each measure's clefs
            // and keys are walked on from the measure before.
            CTrkBarKeys::TStaffRuns runs {};
            for (int b = 0; b < score.GetNumBars(); ++b)
                if (CTrkBar* trkBar = score.GetTrkBar (t, b))
                {
                    trkBar->LinkChain();
                    SettleAccidentals (*trkBar, *score.GetTrack (t), runs);
                    FitSlurs (*trkBar);
                }
        }
    }
    ApplyPartGroups();
    return score.Paginate (false, false, nullptr);
}

// A slur the file placed keeps its side; an unplaced one goes to the side
// away from the stems of a lone voice, or to the side of its last note's
// stem among several voices. Every slur is fitted: as read, its ends lie on
// its heads and its curve is flat, a line through the heads.
void CMusicXmlLayout::FitSlurs (CTrkBar& trkBar)
{
    for (CBarItem* cursor = nullptr; trkBar.GetNextItemOfType (cursor, SLUR_OBJ, { -1, -1 });)
    {
        auto& slur = static_cast<CSlur&> (*cursor);
        trkBar.LinkChain();
        if (m_autoSlurPlacement)
        {
            CTrkBarSearch search (trkBar);
            CBarItem* first = search.FindStartNote (slur);
            CBarItem* last = search.FindEndNote (slur);
            CTrkBar* endTrkBar = last != nullptr && gFoundTrkBar != nullptr ? gFoundTrkBar : &trkBar;
            TVoiceRanges ranges;
            const int voices = CTrkBarVoices (*endTrkBar).GetVoiceRanges (slur.GetStaff(), ranges, true);
            trkBar.LinkChain();
            const auto stemUp = [] (CBarItem* note) { return static_cast<CRawNote&> (*note).StemIsUp(); };
            if (voices < 2)
            {
                if (first != nullptr && last != nullptr && first->IsNote() && last->IsNote() && stemUp (first) == stemUp (last))
                    slur.SetAbove (! stemUp (first));
            }
            else if (last != nullptr && last->IsNote())
                slur.SetAbove (stemUp (last));
        }
        slur.FitToNotes (true, false);
    }
}

// Each marked grace beam in turn (records move as a beam is rebuilt).
bool CMusicXmlLayout::UpdateGraceBeams (CTrkBar& trkBar)
{
    for (;;)
    {
        trkBar.LinkChain();
        CBeam* beam = nullptr;
        for (CBarItem* cursor = nullptr; beam == nullptr && trkBar.GetNextItemOfType (cursor, BEAM_OBJ, { -1, -1 });)
            if ((cursor->m_staffByte & BAR_ITEM_NEEDS_UPDATE) != 0 && static_cast<CBeam&> (*cursor).Has (CBeam::GRACE))
                beam = static_cast<CBeam*> (cursor);
        if (beam == nullptr)
            return true;
        beam->m_staffByte = static_cast<std::uint8_t> (beam->m_staffByte & ~BAR_ITEM_NEEDS_UPDATE);
        try
        {
            InitAutoBeam (&m_score, trkBar, false, 0, true);
            UpdateBeam (*beam, 1);
        }
        catch (const TError&)
        {
            return false;
        }
    }
}

// Per voice: the grace notes before a main note end at it, and the main
// note before them ends where they begin.
void CMusicXmlLayout::SpreadGraceRuns (CTrkBar& trkBar)
{
    std::array<TGraceVoice, 8> voices {};
    CBarItem* cursor = nullptr;
    while (trkBar.GetNextAnyNote (cursor))
    {
        auto& note = static_cast<CRawNote&> (*cursor);
        TGraceVoice& voice = voices[static_cast<std::size_t> (note.GetVoice() & 7)];
        if (note.HasFlag (CRawHead::GRACE))
        {
            // A run longer than the table keeps its further grace notes where they stand.
            if (voice.count < CMusicXmlImport::MAX_PENDING_GRACE)
                voice.notes[static_cast<std::size_t> (voice.count++)] = cursor;
            continue;
        }
        if (voice.count > 0)
        {
            SpreadGraceNotes (voice.notes.data(), voice.count, 0);
            const auto& first = static_cast<const CRawNote&> (*voice.notes[0]);
            const int graceStart = first.GetClock() + first.m_firstPart.m_offsetTime;
            if (voice.lastMain != nullptr)
            {
                auto& previous = static_cast<CRawNote&> (*voice.lastMain);
                for (int n = 0; n < previous.m_numParts; ++n)
                    if (THeadPart* head = previous.GetPart (n))
                    {
                        const int start = previous.GetClock() + head->m_offsetTime;
                        const int end = start + head->m_clocks;
                        if (end > graceStart)
                            head->m_clocks = static_cast<std::uint16_t> (std::max (0, graceStart - start));
                    }
            }
            voice.count = 0;
        }
        voice.lastMain = cursor;
    }
}

// The track-bar works its accidentals out; then in a staff of several
// voices (not in a pickup) every head with an accidental shows it. The
// showing comes after the working out, which would hide the repeated ones.
void CMusicXmlLayout::SettleAccidentals (CTrkBar& trkBar, CTrack& track, CTrkBarKeys::TStaffRuns& runs)
{
    CTrkBarKeys (trkBar).RedoAccidentals (&runs);
    CBar* bar = trkBar.GetBar();
    if (bar == nullptr || bar->IsPickup())
        return;
    for (int s = 0; s < track.GetNumStaves(); ++s)
    {
        TVoiceRanges ranges;
        if (CTrkBarVoices (trkBar).GetVoiceRanges (s, ranges, true) <= 1)
            continue;
        CBarItem* cursor = nullptr;
        while (trkBar.GetNextNote (cursor, { s, -1 }))
        {
            auto& note = static_cast<CRawNote&> (*cursor);
            for (int n = 0; n < note.m_numParts; ++n)
                if (THeadPart* head = note.GetPart (n);
                    head != nullptr && ! head->ShowsAccidental() && ! head->IsLocked() && head->GetAccidental() != ACC_NONE)
                    head->SetAccBits (THeadPart::SHOW_ACC, true);
        }
    }
}

// Groups from the highest slot down: barlines joined over the group, brackets and braces.
void CMusicXmlLayout::ApplyPartGroups()
{
    CScore& score = m_score;
    const int numLines = score.IsLinearView() ? 1 : score.GetNumLines();
    for (int l = 0; l < numLines; ++l)
    {
        CLine* line = score.GetLine (l);
        if (line == nullptr)
            continue;
        for (int g = m_groupCount - 1; g >= 0; --g)
        {
            const TXmlGroup& group = m_groups[static_cast<std::size_t> (g)];
            if (line->m_numStaves <= 0 || group.last < group.first || group.last >= line->m_numStaves)
                continue;
            for (int s = group.first; s < group.last; ++s)
                if (CStaff* staff = line->GetStaff (s))
                    staff->m_flagsA |= CStaff::FLAGA_CONNECTED;
            if (group.first > 0)
                if (CStaff* above = line->GetStaff (group.first - 1))
                    above->m_flagsA = static_cast<std::uint8_t> (above->m_flagsA & ~CStaff::FLAGA_CONNECTED);
            line->UpdateLayout();
            if (group.symbol != 0)
                line->SetBracket (group.symbol, group.first, group.last, true);
        }
        line->SetStaffDistances (-1);
    }
}

