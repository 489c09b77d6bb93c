#include "model/score/CScoreBuilder.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/NoteCodeLinks.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Pages, measures, tracks with their track-bars and systems for the counts.
// A bars-per-system setting of 0 (possible in files) counts as 1.
bool CScoreBuilder::BuildStructure (int tracks, int bars, int reflowStart)
{
    tracks = std::clamp (tracks, 0, CScore::MAX_TRACKS);
    bars = std::max (bars, 0);
    const int quotient = tracks > 0 ? 10 / tracks : 10;
    const int perPage = quotient < 2 ? 1 : std::max (1, std::min<int> (quotient, m_score.m_engraver.linesPerPage));
    const int perLine = std::max<int> (1, m_score.m_engraver.barsPerLine);
    const int numLines = std::max (1, (bars + perLine - 1) / perLine);
    const int numPages = std::max (1, (numLines + perPage - 1) / perPage);

    BuildPages (numPages, numLines, perPage);
    BuildBars (bars);
    BuildTracks (tracks, bars);
    BuildSystems (numLines, perPage, perLine, tracks, bars);

    m_score.m_line.Init (&m_score, tracks);
    m_score.m_linePage.Init (&m_score);
    m_score.m_context.Reset();

    m_score.UpdateLayout();
    m_score.RelinkAll (false);
    if (reflowStart != 0)
    {
        m_score.ReflowBars (false, false, reflowStart, nullptr);
        m_score.RecalcBars();
    }
    if (tracks > 0 && bars > 0)
        m_score.SetCurPosition (0, -1, 0, -1);
    m_score.m_name = "untitled";
    return true;
}

// Each page bound to the score, its first system and count set.
void CScoreBuilder::BuildPages (int numPages, int numLines, int perPage)
{
    m_score.m_pPages->Resize (numPages);
    for (int p = 0; p < numPages; ++p)
    {
        const int top = p * perPage;
        (*m_score.m_pPages)[p].Init (&m_score, p, top, std::min (perPage, numLines - top));
        (*m_score.m_pPages)[p].SetLastElement (p == numPages - 1);
    }
}

// Each measure with its meter's width.
void CScoreBuilder::BuildBars (int bars)
{
    m_score.m_pBars->Resize (bars);
    for (int b = 0; b < bars; ++b)
    {
        CBar& bar = (*m_score.m_pBars)[b];
        bar.InitWithMeter (&m_score, b, TMeter::KIND_4_4);
        bar.m_meter.CalcWidth();
        bar.SetLastElement (b == bars - 1);
    }
}

// A track-bar that cannot be made throws TError 2.
void CScoreBuilder::BuildTracks (int tracks, int bars)
{
    m_score.m_pTracks->Resize (tracks);
    for (int t = 0; t < tracks; ++t)
    {
        CTrack& track = (*m_score.m_pTracks)[t];
        track.Initialize (&m_score, t);
        m_score.NewTrackId (t);
        track.SetLastElement (t == tracks - 1);
        track.SetNumTrkBars (bars);
        for (int b = 0; b < bars; ++b)
            if (track.GetTrkBar (b)->InitializeAt (&m_score, t, b) == nullptr)
                ThrowMemoryError();
    }
}

// The first system 1800 below the page's top, the others the engraver's
// system space apart; the last one takes what measures are left.
void CScoreBuilder::BuildSystems (int numLines, int perPage, int perLine, int tracks, int bars)
{
    const int width = m_score.GetPaperWidth (true) - m_score.m_paper.leftMargin - m_score.m_paper.rightMargin;
    m_score.m_pLines->Resize (numLines);
    for (int l = 0; l < numLines; ++l)
    {
        CLine& line = (*m_score.m_pLines)[l];
        line.InitAt (&m_score, l, l / perPage, tracks);
        line.SetWidth (width);
        line.m_vOffset = l == 0 ? 1800 : m_score.m_engraver.systemSpace;
        line.m_firstBar = l * perLine;
        line.m_numBars = std::max (0, std::min (perLine, bars - l * perLine));
        line.SetLastElement (l == numLines - 1);
    }
}

// One meter for every measure; the first one's pickup flag.
void CScoreBuilder::SetAllMeters (int meterKind, bool pickup)
{
    if (m_score.GetNumBars() == 0)
        return;
    CBar& first = (*m_score.m_pBars)[0];
    first.m_flags = static_cast<std::uint8_t> (pickup ? (first.m_flags | CBar::PICKUP) : (first.m_flags & ~CBar::PICKUP));
    first.m_meter.Init (meterKind, false);
    first.m_meter.CalcWidth();
    const TMeter meter = first.m_meter;
    for (int b = 0; b < m_score.GetNumBars(); ++b)
    {
        CBar& bar = (*m_score.m_pBars)[b];
        bar.m_meter = meter;
        bar.Recalc();
    }
}

// The first track-bar of each track loses its key signatures and takes the new one.
void CScoreBuilder::SetAllKeySigs (int key, bool noKey)
{
    if (m_score.GetNumBars() == 0)
        return;
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
    {
        CTrkBar* trkBar = m_score.GetTrkBar (t, 0);
        if (trkBar == nullptr)
            continue;
        CBarItem* item = nullptr;
        while (trkBar->FindNextOfType (item, KEYSIG_OBJ))
            item->MarkDeleted();
        trkBar->PurgeDeletedItems();
        if (gNoteCodeLinks.addOpeningKeySig != nullptr)
            gNoteCodeLinks.addOpeningKeySig (*trkBar, key, noKey);
    }
    m_score.RecalcBars();
}

// Over the first live tempo mark at slot 0, else into the list.
void CScoreBuilder::SetOpeningTempo (const CBarItem& tempo)
{
    CBar* first = m_score.GetBar (0);
    if (first == nullptr)
        return;
    if (CItemArray* items = first->GetItems())
        for (CBarItem* item : items->GetLiveRecords())
            if (item->m_type == TEMPO_OBJ && item->m_slot == 0 && item->GetRecordSize() == tempo.GetRecordSize())
            {
                std::memcpy (static_cast<void*> (item), &tempo, static_cast<std::size_t> (tempo.GetRecordSize()));
                first->LinkItems();
                return;
            }
    first->AddBarItem (tempo);
}
