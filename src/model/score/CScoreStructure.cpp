#include "model/score/CScoreStructure.h"

#include "model/score/CScore.h"
#include "model/score/CScoreTiming.h"

#include "model/items/ItemFieldOffsets.h"
#include "model/items/KeySigFields.h"
#include "model/items/TError.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// A 4/4 measure at the index with a track-bar per track, like its neighbour;
// it never answers null: running out of memory throws, as inside the model.
CBar* CScoreStructure::InsertBar (int index)
{
    const int count = m_score.GetNumBars();
    index = std::clamp (index, 0, count);
    CBar fresh;
    fresh.Init (&m_score);
    CBar& bar = m_score.m_pBars->Insert (index, fresh);
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
        (*m_score.m_pTracks)[t].InsertTrkBar (index, &m_score);

    const int neighbour = index > 0 ? index - 1 : (count > 0 ? 1 : -1);
    if (neighbour >= 0)
    {
        const CBar& from = (*m_score.m_pBars)[neighbour];
        bar.m_actualLength = from.m_actualLength;
        bar.m_meter = from.m_meter;
        bar.m_tempo = from.m_tempo;
        bar.m_tempoNoteHead = from.m_tempoNoteHead;
        bar.m_tempoNoteDot = from.m_tempoNoteDot;
        if (! bar.NewBeatChart (std::max<int> (1, from.m_meter.m_topNum), true))
            ThrowMemoryError();
        if (index > 0)
        {
            bar.m_meter.SetShowMain (false);
            bar.m_meter.SetShowComp (false);
        }
        else
        {
            CBar& oldFirst = (*m_score.m_pBars)[1];
            oldFirst.m_meter.SetShowMain (false);
            oldFirst.m_meter.SetShowComp (false);
        }
    }
    // The measures before the new one keep their numbers; the one just
    // before it may lose its last-measure mark. So appending costs the same
    // however many measures the score holds.
    for (int b = std::max (0, index - 1); b < m_score.GetNumBars(); ++b)
    {
        (*m_score.m_pBars)[b].m_number = static_cast<std::int16_t> (b);
        (*m_score.m_pBars)[b].SetLastElement (b == m_score.GetNumBars() - 1);
    }
    return &(*m_score.m_pBars)[index];
}

// Inserts the measures, then fills the last system up to the engraver's bars
// per line and opens new systems after it for the rest.
CBar* CScoreStructure::AddBars (int index, int count, bool paginate)
{
    if (m_score.m_pLines->GetCount() == 0)
    {
        if (! EnsureFirstLine())
            return nullptr;
        index = 0;
    }
    index = std::clamp (index, 0, m_score.GetNumBars());
    // Each new measure copies the one before it, so after the first they
    // go in one behind the other rather than each at the index, which would
    // move every measure already added once per measure. Before the first
    // measure each goes in at the front, as the first copies the second.
    for (int i = 0; i < count; ++i)
        InsertBar (index > 0 ? index + i : 0);

    const int perLine = std::max<int> (1, gEngraver.barsPerLine);
    int lineIndex = m_score.m_pLines->GetCount() - 1;
    const int oldLast = lineIndex;
    for (int i = 0; i < count; ++i)
    {
        CLine* line = &(*m_score.m_pLines)[lineIndex];
        if (line->m_numPhysicalBars >= perLine)
        {
            const int page = line->m_pageNumber;
            line = NewLine (lineIndex + 1, m_score.GetPage (page));
            if (line == nullptr)
                return nullptr;
            ++lineIndex;
        }
        ++line->m_numBars;
        ++line->m_numPhysicalBars;
    }
    m_score.RelinkAll (false);
    for (int l = std::max (0, oldLast); l < m_score.m_pLines->GetCount(); ++l)
        (*m_score.m_pLines)[l].Relayout();
    if (paginate)
        m_score.Paginate (true, false, nullptr);
    m_score.RecalcBars();
    return m_score.GetBar (index);
}

// A first system on the first page (made when missing).
bool CScoreStructure::EnsureFirstLine()
{
    if (m_score.m_pLines->GetCount() > 0)
        return true;
    if (m_score.m_pPages->GetCount() == 0 && m_score.AddPage (0) == nullptr)
        return false;
    return NewLine (0, &(*m_score.m_pPages)[0]) != nullptr;
}

// The measure goes into the given system, which counts it.
CBar* CScoreStructure::InsertBarInSystem (int index, int system)
{
    if (m_score.m_pLines->GetCount() == 0)
    {
        if (! EnsureFirstLine())
            return nullptr;
        index = 0;
    }
    if (system < 0 || system >= m_score.m_pLines->GetCount())
        return nullptr;
    index = std::clamp (index, 0, m_score.GetNumBars());
    InsertBar (index);
    CLine& line = (*m_score.m_pLines)[system];
    ++line.m_numBars;
    ++line.m_numPhysicalBars;
    // A measure added behind the last one of its system is linked from the
    // one before it: relinking every measure for each one added made a
    // reading that adds them one by one grow with the square of its length.
    if (index != m_score.GetNumBars() - 1 || ! CScoreTiming (m_score).RelinkAppendedBar())
        m_score.RelinkAll (false);
    return m_score.GetBar (index);
}

// Every page's system count goes to 0.
void CScoreStructure::ClearPageLineCounts()
{
    for (CPage& page : *m_score.m_pPages)
        page.m_numLines = 0;
}

// One track-bar of a track goes.
void CScoreStructure::RemoveTrackBar (int track, int bar)
{
    if (CTrack* t = m_score.GetTrack (track); t != nullptr && track >= 0 && bar >= 0 && bar < t->GetNumTrkBars())
        t->RemoveTrkBar (bar);
}

// One measure at the end of the score, outside the linear view.
CBar* CScoreStructure::AppendBar()
{
    const bool linear = m_score.m_bLinearView;
    m_score.m_bLinearView = false;
    CBar* bar = AddBars (m_score.GetNumBars(), 1);
    m_score.m_bLinearView = linear;
    return bar;
}

// An empty system at the index, a copy of its neighbour's settings and staves.
CLine* CScoreStructure::NewLine (int index, CPage* page)
{
    const int count = m_score.m_pLines->GetCount();
    if (index < 0 || index > count)
        return nullptr;
    const int neighbour = index > 0 ? index - 1 : (count > 0 ? 0 : -1);
    if (page == nullptr && neighbour >= 0)
        page = m_score.GetPage ((*m_score.m_pLines)[neighbour].m_pageNumber);
    if (page == nullptr)
        page = m_score.GetPage (-1);
    return PlaceNewLine (index, neighbour >= 0 ? &(*m_score.m_pLines)[neighbour] : nullptr, page);
}

// As NewLine, but the first place always takes a fresh system and the page
// is given by its index.
CLine* CScoreStructure::InsertSystemAt (int index, int pageIndex)
{
    if (index > m_score.m_pLines->GetCount())
        return nullptr;
    index = std::max (index, 0);
    return PlaceNewLine (index, index > 0 ? &(*m_score.m_pLines)[index - 1] : nullptr, m_score.GetPage (pageIndex));
}

// An empty system at the index, a copy of the model's settings and staves
// when there is one, counted on the page.
CLine* CScoreStructure::PlaceNewLine (int index, const CLine* model, CPage* page)
{
    CLine fresh;
    fresh.Init (&m_score, m_score.GetNumTracks());
    if (model != nullptr)
        fresh.Copy (*model);
    CLine& line = m_score.m_pLines->Insert (index, fresh);
    if (page != nullptr)
    {
        line.m_pageNumber = page->m_number;
        ++page->m_numLines;
    }
    line.m_hOffset = 0;
    line.m_numBars = 0;
    line.m_numPhysicalBars = 0;
    line.m_number = static_cast<std::int16_t> (index);
    return &line;
}

// A new page before or after the given one, with as many systems of as many
// empty measures, placed as the given page's systems are.
bool CScoreStructure::InsertPageWithSystems (int pageIndex, bool after)
{
    if (pageIndex < 0 || pageIndex >= m_score.m_pPages->GetCount())
        return false;
    struct TPlacement
    {
        std::int32_t hOffset = 0, vOffset = 0, nameOffset = 0;
        int numBars = 1;
    };
    std::vector<TPlacement> placements;
    const CPage& page = (*m_score.m_pPages)[pageIndex];
    for (int l = page.m_topLine; l < page.m_topLine + page.m_numLines && l < m_score.m_pLines->GetCount(); ++l)
    {
        const CLine& line = (*m_score.m_pLines)[l];
        placements.push_back ({ line.m_hOffset, line.m_vOffset, line.m_nameOffset, std::max (0, line.m_numBars) });
    }
    if (placements.empty())
        placements.push_back ({});
    const int firstLine = std::clamp<int> (after ? page.m_topLine + page.m_numLines : page.m_topLine, 0, m_score.m_pLines->GetCount());
    int barIndex = firstLine < m_score.m_pLines->GetCount() ? (*m_score.m_pLines)[firstLine].m_firstBar : m_score.GetNumBars();
    barIndex = std::clamp (barIndex, 0, m_score.GetNumBars());

    CPage* added = m_score.AddPage (pageIndex + (after ? 1 : 0));
    if (added == nullptr)
        return false;
    added->m_topLine = static_cast<std::int16_t> (firstLine);
    const int count = static_cast<int> (placements.size());
    for (int i = 0; i < count; ++i)
    {
        CLine* line = NewLine (firstLine + i, added);
        if (line == nullptr)
            return false;
        for (int b = 0; b < placements[i].numBars; ++b)
            InsertBar (barIndex++);
        line = &(*m_score.m_pLines)[firstLine + i];
        line->m_numBars = placements[i].numBars;
        line->m_numPhysicalBars = placements[i].numBars;
    }
    m_score.RelinkAll (false);
    for (int i = 0; i < count; ++i)
    {
        CLine& line = (*m_score.m_pLines)[firstLine + i];
        line.m_hOffset = placements[i].hOffset;
        line.m_vOffset = placements[i].vOffset;
        line.m_nameOffset = placements[i].nameOffset;
        line.Relayout();
    }
    if (pageIndex == 0)
        if (CLine* next = m_score.GetLine (firstLine + count))
        {
            const CLine* following = m_score.GetLine (firstLine + count + 1);
            next->m_hOffset = following != nullptr ? following->m_hOffset : 0;
            next->m_vOffset = 1200;
            next->Relayout();
        }
    const int newPage = pageIndex + (after ? 1 : 0);
    if (CPage* placed = m_score.GetPage (newPage))
        placed->Relayout();
    if (newPage + 1 < m_score.m_pPages->GetCount() - 1)
        (*m_score.m_pPages)[newPage + 1].Relayout();
    return true;
}

// The system, and its measures when asked, with the counts that point at them.
void CScoreStructure::DeleteLine (int index, bool withBars)
{
    if (index < 0 || index >= m_score.m_pLines->GetCount())
        return;
    CLine& line = (*m_score.m_pLines)[index];
    const int first = line.m_firstBar;
    const int removed = withBars ? std::clamp<int> (line.m_numBars, 0, std::max (0, m_score.GetNumBars() - std::max (first, 0))) : 0;
    if (removed > 0 && first >= 0)
    {
        for (int i = 0; i < removed; ++i)
        {
            m_score.m_pBars->Remove (first);
            for (int t = 0; t < m_score.GetNumTracks(); ++t)
                (*m_score.m_pTracks)[t].RemoveTrkBar (first);
        }
        for (int l = index + 1; l < m_score.m_pLines->GetCount(); ++l)
            (*m_score.m_pLines)[l].m_firstBar -= removed;
        for (int b = 0; b < m_score.GetNumBars(); ++b)
        {
            (*m_score.m_pBars)[b].m_number = static_cast<std::int16_t> (b);
            (*m_score.m_pBars)[b].SetLastElement (b == m_score.GetNumBars() - 1);
        }
    }
    if (CPage* page = m_score.GetPage (line.m_pageNumber); page != nullptr && page->m_numLines > 0)
        --page->m_numLines;
    m_score.m_pLines->Remove (index);
    for (int l = index; l < m_score.m_pLines->GetCount(); ++l)
        (*m_score.m_pLines)[l].m_number = static_cast<std::int16_t> (l);
}

// The page with its systems and measures; the first system's place survives
// the loss of the first page.
void CScoreStructure::DeletePage (int index)
{
    if (m_score.m_bLinearView || m_score.m_pPages->GetCount() <= 1 || index < 0 || index >= m_score.m_pPages->GetCount())
        return;
    const auto [hOffset, vOffset, nameOffset] = DropPage (index);
    m_score.RelinkAll (false);
    if (index == 0 && m_score.GetNumBars() > 0 && ! (*m_score.m_pPages)[0].m_isBlank && (*m_score.m_pPages)[0].m_numLines > 0)
        if (CLine* first = m_score.GetLine ((*m_score.m_pPages)[0].m_topLine))
        {
            first->m_hOffset = hOffset;
            first->m_vOffset = vOffset;
            first->m_nameOffset = nameOffset;
            first->Relayout();
            (*m_score.m_pPages)[0].Relayout();
        }
}

// The page's items, systems and measures, then the page itself.
std::array<std::int32_t, 3> CScoreStructure::DropPage (int index)
{
    CPage& page = (*m_score.m_pPages)[index];
    std::int32_t hOffset = 0, vOffset = 0, nameOffset = 0;
    if (const CLine* first = m_score.GetLine (page.m_topLine); first != nullptr && page.m_numLines > 0)
    {
        hOffset = first->m_hOffset;
        vOffset = first->m_vOffset;
        nameOffset = first->m_nameOffset;
    }
    // The page's own items go with it (page texts shown on several pages
    // stay); the items of later pages move one page back.
    for (int n = 0; n < m_score.GetNumPageItems();)
    {
        CBarItem* item = m_score.GetPageItem (n);
        if (item == nullptr)
            break;
        const int on = m_score.GetPageItemPage (*item);
        const bool onSeveral = item->IsPageText() && item->GetRecordInt16 (TextField::LOCATION) != 0;
        if (on == index && ! item->IsDeleted() && ! onSeveral)
        {
            m_score.RemovePageItem (item);
            continue;
        }
        if (on > index)
            m_score.SetPageItemPage (*item, on - 1);
        ++n;
    }
    if (! page.m_isBlank)
    {
        const int top = page.m_topLine;
        for (int n = page.m_numLines; n > 0 && top >= 0 && top < m_score.m_pLines->GetCount(); --n)
            DeleteLine (top, true);
    }
    m_score.m_pPages->Remove (index);
    return { hOffset, vOffset, nameOffset };
}

// A track with a staff in every system and the others' key signatures.
int CScoreStructure::InsertTrack (int index, bool after, int trackType)
{
    const int numTracks = m_score.GetNumTracks();
    if (index >= CScore::MAX_TRACKS || numTracks >= CScore::MAX_TRACKS)
        return -1;
    const int numBars = m_score.GetNumBars();
    int at = index < 0 ? numTracks : std::min (index + (after ? 1 : 0), numTracks);
    const int reference = index < 0 ? std::clamp (m_score.m_context.m_track, 0, std::max (numTracks - 1, 0))
                                    : std::min (index, numTracks - 1);

    CTrack track;
    track.Initialize (&m_score, at);
    for (int b = 0; b < numBars; ++b)
        track.InsertTrkBar (b, &m_score);
    int clef = 0;
    if (numTracks > 0)
    {
        const CTrack& from = (*m_score.m_pTracks)[reference];
        track.m_staffSize = from.m_staffSize;
        track.m_clef = from.m_clef;
        track.m_transposeClef = (trackType == 3 || trackType == 4) ? from.m_clef : from.m_transposeClef;
        track.m_key = from.m_key;
        track.m_imageIndex = from.m_imageIndex;
        clef = from.m_clef;
    }

    // The key signatures of the other tracks, taken in concert pitch; a copy
    // that finds no room leaves the score as it was.
    for (int b = 1; b < numBars; ++b)
    {
        const CBarItem* found = nullptr;
        for (int t = 0; t < numTracks && found == nullptr; ++t)
        {
            CTrkBar* trkBar = m_score.GetTrkBar (t, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                if (item->IsNonCourtesyKeySig())
                {
                    found = item;
                    break;
                }
        }
        if (found == nullptr)
            continue;
        std::vector<std::uint8_t> bytes (found->GetBytes(), found->GetBytes() + found->m_length);
        auto& copy = *reinterpret_cast<CBarItem*> (bytes.data());
        SetKeySigKey (copy, GetKeySigConcertKey (copy));
        if (track.GetTrkBar (b)->InsertItem (copy, false) == nullptr)
            return -1;
    }

    m_score.m_pTracks->Insert (at, track);
    ShiftGroupNames (at, true);
    for (int l = 0; l < m_score.m_pLines->GetCount(); ++l)
    {
        // AddStaff counts the new staff itself.
        (*m_score.m_pLines)[l].AddStaff (at, trackType, clef);
        (*m_score.m_pLines)[l].RenumberStaves();
    }
    ShiftBracketsForNewTrack (at);
    if (m_score.m_line.GetStaves() != nullptr && at <= m_score.m_line.GetStaves()->GetCount())
    {
        m_score.m_line.AddStaff (at, trackType, clef);
        m_score.m_line.RenumberStaves();
    }
    if (m_score.m_pLines->GetCount() > 0)
        if (CStaff* staff = (*m_score.m_pLines)[0].GetStaff (at))
            staff->SetKey ((*m_score.m_pTracks)[at].m_key);
    m_score.RelinkAll (false);
    NewTrackId (at);
    m_score.RecalcBars();
    return at;
}

// Brackets of the staves above a new track that reach down to its index
// take in its staff.
void CScoreStructure::ShiftBracketsForNewTrack (int track)
{
    for (int l = 0; l < m_score.m_pLines->GetCount(); ++l)
    {
        CLine& line = (*m_score.m_pLines)[l];
        for (int s = 0; s < track; ++s)
        {
            CStaff* staff = line.GetStaff (s);
            if (staff == nullptr)
                continue;
            for (TBracket& bracket : staff->m_brackets)
                if (bracket.type != 0 && bracket.type != 7 && s + bracket.staffSpan >= track)
                    ++bracket.staffSpan;
        }
    }
}

// Groups keep naming the same tracks when one comes or goes.
void CScoreStructure::ShiftGroupNames (int track, bool inserted)
{
    for (std::size_t i = m_score.m_groupNames.size(); i-- > 0;)
    {
        TGroupName& group = m_score.m_groupNames[i];
        if (inserted)
        {
            if (group.topTrack > track)
                ++group.topTrack;
            if (group.bottomTrack >= track)
                ++group.bottomTrack;
            continue;
        }
        if (group.Contains (track) && group.topTrack == group.bottomTrack)
        {
            m_score.RemoveGroupName (static_cast<int> (i));
            continue;
        }
        if (group.topTrack > track)
            --group.topTrack;
        if (group.bottomTrack >= track)
            --group.bottomTrack;
    }
}

// The next unique id of the score.
void CScoreStructure::NewTrackId (int track)
{
    if (CTrack* t = m_score.GetTrack (track))
        t->m_uniqueId = m_score.m_nextTrackId++;
}

// One measure at a time from the end of the last system. The measures of
// the range go from its end backwards, so that none moves more than once,
// and the score is relinked once they are gone: deleting many measures
// costs in proportion to their number.
void CScoreStructure::DeleteBars (int index, int count)
{
    if (index < 0 || index >= m_score.GetNumBars())
        count = 0;
    count = std::clamp (count, 0, std::max (0, m_score.GetNumBars() - index));
    for (int i = count - 1; i >= 0; --i)
    {
        m_score.m_pBars->Remove (index + i);
        for (int t = 0; t < m_score.GetNumTracks(); ++t)
            (*m_score.m_pTracks)[t].RemoveTrkBar (index + i);
        if (m_score.m_pLines->GetCount() == 0)
            continue;
        const int lastLine = m_score.m_pLines->GetCount() - 1;
        CLine& last = (*m_score.m_pLines)[lastLine];
        if (--last.m_numBars > 0)
            continue;
        const int pageIndex = last.m_pageNumber;
        m_score.m_pLines->Remove (lastLine);
        if (CPage* page = m_score.GetPage (pageIndex))
            if (--page->m_numLines <= 0 && m_score.m_pPages->GetCount() > 1)
            {
                // The page goes with its own page items; the score is
                // relinked once at the end, unless the first page goes,
                // whose successor takes over its first system's place.
                if (m_score.m_bLinearView)
                    m_score.m_pPages->Remove (pageIndex);
                else if (pageIndex == 0)
                    DeletePage (pageIndex);
                else
                    DropPage (pageIndex);
            }
    }
    if (count > 0)
        m_score.RelinkAll (false);
    if (m_score.GetNumBars() > 0)
    {
        m_score.Paginate (true, false, nullptr);
        m_score.SetCurPosition (-1, -1, -1, -1);
    }
}

// The track, its track-bars and its staves go.
void CScoreStructure::DeleteTrack (int index)
{
    if (index < 0 || index >= m_score.GetNumTracks())
        return;
    const bool linear = m_score.m_bLinearView;
    m_score.m_bLinearView = false;
    // A staff that is the only one shown hands that on to its neighbour, so
    // that no system is left without a shown staff.
    for (int l = 0; l < m_score.m_pLines->GetCount(); ++l)
    {
        CLine& line = (*m_score.m_pLines)[l];
        if (line.m_numStaves > 1 && line.IsStaffShown (index) && line.CountShownStaves() == 1)
        {
            const int neighbour = index + 1 < line.m_numStaves ? index + 1 : index - 1;
            if (CStaff* staff = line.GetStaff (neighbour))
                staff->m_flagsA |= CStaff::FLAGA_VISIBLE;
        }
    }
    ShiftGroupNames (index, false);
    m_score.m_pTracks->Remove (index);
    for (int l = 0; l < m_score.m_pLines->GetCount(); ++l)
    {
        CLine& line = (*m_score.m_pLines)[l];
        if (CStaffArray* staves = line.GetStaves(); staves != nullptr && index < staves->GetCount())
        {
            line.RemoveStaffFromBrackets (index);
            staves->Remove (index);
            line.m_numStaves = staves->GetCount();
            line.RenumberStaves();
            if (line.m_numStaves > 0)
                line.SpaceStaves();
        }
    }
    if (m_score.GetNumTracks() == 0)
    {
        while (m_score.m_pLines->GetCount() > 1)
            m_score.m_pLines->Remove (m_score.m_pLines->GetCount() - 1);
        while (m_score.m_pPages->GetCount() > 1)
            m_score.m_pPages->Remove (m_score.m_pPages->GetCount() - 1);
        m_score.m_pBars->Resize (0);
        for (CLine& line : *m_score.m_pLines)
        {
            line.m_numBars = 0;
            line.m_numPhysicalBars = 0;
        }
        if (m_score.m_pPages->GetCount() > 0)
            (*m_score.m_pPages)[0].m_numLines = static_cast<std::int16_t> (m_score.m_pLines->GetCount());
    }
    if (CStaffArray* staves = m_score.m_line.GetStaves(); staves != nullptr && index < staves->GetCount())
    {
        m_score.m_line.RemoveStaffFromBrackets (index);
        staves->Remove (index);
        m_score.m_line.m_numStaves = staves->GetCount();
        m_score.m_line.RenumberStaves();
    }
    m_score.RelinkAll (false);
    m_score.m_context.m_track = std::max (0, index - 1);
    m_score.m_bLinearView = linear;
}

// The track and its staff in every system take the new index.
void CScoreStructure::MoveTrack (int from, int to)
{
    const int count = m_score.GetNumTracks();
    if (from == to || from < 0 || to < 0 || from >= count || to >= count)
        return;
    const CTrack moved = (*m_score.m_pTracks)[from];
    m_score.m_pTracks->Remove (from);
    m_score.m_pTracks->Insert (to, moved);
    for (int l = 0; l < m_score.m_pLines->GetCount(); ++l)
    {
        CLine& line = (*m_score.m_pLines)[l];
        const CStaffArray* staves = line.GetStaves();
        if (staves == nullptr || from >= staves->GetCount() || to >= staves->GetCount())
            continue;
        line.MoveStaff (from, to);
    }
    m_score.RelinkAll (false);
    UpdateLayout();
    m_score.m_context.m_track = to;
}

// Pages and systems renumbered from their counts; see the header.
int CScoreStructure::UpdateLayout()
{
    m_score.RelinkAll (false);
    const int numBars = m_score.GetNumBars();
    int line = 0;
    int bar = 0;
    for (int p = 0; p < m_score.m_pPages->GetCount() && line < m_score.m_pLines->GetCount(); ++p)
    {
        CPage& page = (*m_score.m_pPages)[p];
        page.m_topLine = static_cast<std::int16_t> (line);
        page.SetLastElement (p == m_score.m_pPages->GetCount() - 1);
        page.Relayout();
        for (int i = 0; i < page.m_numLines && line < m_score.m_pLines->GetCount(); ++i, ++line)
        {
            CLine& system = (*m_score.m_pLines)[line];
            system.m_number = static_cast<std::int16_t> (line);
            system.m_firstBar = bar;
            for (int b = bar; b < bar + system.m_numBars && b < numBars; ++b)
                (*m_score.m_pBars)[b].m_lineIndex = line;
            system.Relayout();
            bar += system.m_numBars;
            if (bar >= numBars)
            {
                // No systems after the one that reaches the last measure.
                while (m_score.m_pLines->GetCount() > line + 1)
                    m_score.m_pLines->Remove (m_score.m_pLines->GetCount() - 1);
                page.m_numLines = static_cast<std::int16_t> (i + 1);
                break;
            }
        }
    }
    m_score.RelinkAll (true);
    // Names and brackets give every system its indent.
    for (int l = 0; l < m_score.m_pLines->GetCount(); ++l)
        (*m_score.m_pLines)[l].UpdateLayout();
    return m_score.m_pLines->GetCount();
}
