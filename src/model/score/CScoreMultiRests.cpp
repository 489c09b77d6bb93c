/*
 * Walks a range of measures, first undoing the old gathering measure by measure, then testing
 * whether each one can extend the run that is open. A measure that cannot closes the run, which is
 * written as a count on its first measure, a rest on each staff and hidden flags on the others.
 * Records are handled as raw byte buffers, since an item may be longer than the default rest.
 * Relinking, reflow and pagination come last, once the flags and items are settled.
 */
#include "model/score/CScoreMultiRests.h"

#include "model/items/CBarItem.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
    // The bytes of the default rest record.
    std::vector<std::uint8_t> DefaultRest()
    {
        // The buffer starts as zeros, so every field not set below, the flags among them, reads 0.
        std::vector<std::uint8_t> bytes (CScoreMultiRests::REST_LENGTH, 0);
        auto& item = *reinterpret_cast<CBarItem*> (bytes.data());
        item.m_length = CScoreMultiRests::REST_LENGTH;
        item.m_type = MULTIREST_OBJ;
        return bytes;
    }

    // The text kinds that end a run: system texts and rehearsal marks.
    constexpr int SYSTEM_TEXT_KIND = 1;
    constexpr int REHEARSAL_TEXT_KIND = 2;
    constexpr int TEXT_KIND_OFFSET = 28;     // int16 of a text record
    // The repeat kind of the jump family, which lets a run go on.
    constexpr int REPEAT_JUMP_KIND = 8;

    // Relies on the item types from AFTERTOUCH_OBJ to DATA_LAST_OBJ being one unbroken block of
    // the enumeration.
    bool IsMidiData (TItemType type)
    {
        return type >= TItemType::AFTERTOUCH_OBJ && type <= TItemType::DATA_LAST_OBJ;
    }
}

// See the header.
int CScoreMultiRests::ShownBarsOfSystem (const CBar& bar)
{
    const CLine* line = bar.GetLine();
    if (line == nullptr)
        return 1;
    int shown = 0;
    // The result depends on the hidden flags at the moment of the call, so it changes as a run is
    // being hidden.
    for (int b = line->m_firstBar; b < line->m_firstBar + line->m_numBars; ++b)
        if (const CBar* other = m_score.GetBar (b); other != nullptr && ! other->IsHidden())
            ++shown;
    return shown;
}

// Notes and raw notes that are not hidden.
bool CScoreMultiRests::HasVisibleNotes()
{
    // Looks through the whole score, not just the range being gathered, and stops at the first
    // hit.
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
        for (int b = 0; b < m_score.GetNumBars(); ++b)
            if (CTrkBar* trkBar = m_score.GetTrkBar (t, b); trkBar != nullptr && trkBar->GetItems() != nullptr)
                for (const CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                    if ((item->m_type == NOTE_OBJ || item->m_type == RAWNOTE_OBJ) && (item->m_flags & BAR_ITEM_HIDDEN) == 0)
                        return true;
    return false;
}

// The measure's bar-level items and its track-bars, as the gathering asks.
CScoreMultiRests::TBarTest CScoreMultiRests::TestBar (int bar, int runStart, int lastOfRange)
{
    // The two answers are independent: a measure can break the run before it and still be empty,
    // and then it may open the next run.
    TBarTest test;
    CBar& measure = *m_score.GetBar (bar);
    // Items of the measure itself can ask for a break but never make it non-empty. A jump of
    // another kind than REPEAT_JUMP_KIND counts only while more than one measure of the range
    // follows: with lastOfRange 10, up to measure 8.
    for (CBarItem* item : measure.GetItems() != nullptr ? measure.GetItems()->GetLiveRecords() : std::vector<CBarItem*> {})
    {
        // The kind takes bytes 28 and 29, so a record needs at least 30 bytes before it may be
        // read.
        if (item->m_type == TEXT_OBJ && item->m_length > TEXT_KIND_OFFSET + 1)
        {
            const int kind = item->GetRecordInt16 (TEXT_KIND_OFFSET);
            test.wantsBreak |= kind == SYSTEM_TEXT_KIND || kind == REHEARSAL_TEXT_KIND;
        }
        else if (item->m_type == ENDING_OBJ)
            test.wantsBreak = true;
        else if ((item->m_type == JUMPER_OBJ || item->m_type == TEXTJUMPER_OBJ) && lastOfRange - bar > 1)
            test.wantsBreak |= item->GetKind() != REPEAT_JUMP_KIND;
    }
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
    {
        CTrkBar* trkBar = m_score.GetTrkBar (t, bar);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        for (const CBarItem* item : trkBar->GetItems()->GetLiveRecords())
        {
            const TItemType type = item->m_type;
            // Rests, data, alterations, hidden items and the run's own rests
            // leave a measure empty.
            if (type == REST_OBJ || type == MULTIREST_OBJ || IsMidiData (type) || type == ITEMALTERED_OBJ
                || (item->m_flags & BAR_ITEM_HIDDEN) != 0)
                continue;
            if (type == KEYSIG_OBJ || type == TEMPO_OBJ)
            {
                // A key signature or tempo may stand on the run's first measure; on a later one it
                // closes the run, and that measure can start a new one.
                test.wantsBreak |= bar != runStart;
                continue;
            }
            test.wantsBreak = true;
            // Texts end the run but leave the measure empty; whatever else gets this far counts as
            // content.
            if (type != PAGETEXT_OBJ && type != TEXT_OBJ)
                test.empty = false;
        }
    }
    return test;
}

// See the header.
bool CScoreMultiRests::MakeMultiRest (int first, int end, int minRun, const CBarItem* rest)
{
    end = std::min (end, m_score.GetNumBars());
    // With first 4 and minRun 3, an end of 6 is below 7, so nothing is changed and the call still
    // succeeds.
    if (end < first + std::max (minRun, 1) || first < 0)
        return true;
    CBar& firstBar = *m_score.GetBar (first);
    firstBar.m_multiBarAmount = static_cast<std::int16_t> (end - first);

    // Must outlive record, which refers into these bytes when no rest is passed.
    const std::vector<std::uint8_t> fallback = DefaultRest();
    const CBarItem& record = rest != nullptr ? *rest : *reinterpret_cast<const CBarItem*> (fallback.data());
    // At least REST_LENGTH bytes are read, whatever m_length says, so a passed rest must have that
    // many. Copying before old rests are marked deleted also keeps the caller's record unchanged
    // when the staff is set.
    std::vector<std::uint8_t> copy (reinterpret_cast<const std::uint8_t*> (&record),
                                    reinterpret_cast<const std::uint8_t*> (&record) + std::max<int> (record.m_length, REST_LENGTH));
    auto& item = *reinterpret_cast<CBarItem*> (copy.data());
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
    {
        // On failure the count and the rests placed so far stay as they are.
        CTrkBar* trkBar = m_score.GetTrkBar (t, first);
        if (trkBar == nullptr)
            return false;
        // A run made again keeps one rest a staff.
        if (trkBar->GetItems() != nullptr)
            for (CBarItem* old : trkBar->GetItems()->GetLiveRecords())
                if (old->m_type == MULTIREST_OBJ)
                    old->MarkDeleted();
        for (int row = 0; row < trkBar->GetTrackStaffCount(); ++row)
        {
            item.SetStaff (row);
            if (trkBar->InsertItem (item, false) == nullptr)
                return false;
        }
    }
    firstBar.m_numMBLineBars = static_cast<std::int16_t> (ShownBarsOfSystem (firstBar));
    for (int b = first + 1; b < end; ++b)
    {
        CBar& bar = *m_score.GetBar (b);
        bar.m_flags |= CBar::HIDDEN;
        const CLine* line = bar.GetLine();
        // Only a hidden measure that opens a later system than the run's first measure gets a
        // count; the others get 0.
        bar.m_numMBLineBars = static_cast<std::int16_t> (line != nullptr && line != firstBar.GetLine() && line->m_firstBar == b
                                                             ? ShownBarsOfSystem (bar) : 0);
    }
    return true;
}

// See the header.
bool CScoreMultiRests::MakeMultiRests (int start, int count, int minRun, int maxRun, const CBarItem* rest)
{
    const int numBars = m_score.GetNumBars();
    if (start < 0)
        start = m_score.GetContext().m_measure;
    if (start < 0 || start >= numBars || count < 1)
        return true;
    if (m_score.GetNumTracks() == 0 || ! HasVisibleNotes())
        maxRun = UNLIMITED_RUN;
    const int lastOfRange = start + count - 1;
    // The range may run past the score: start 0 and count 40 in 32 measures give lastOfRange 39
    // and lastBar 31, and the tail is handled after the loop.
    const int lastBar = std::min (lastOfRange, numBars - 1);

    bool dissolveOnly = false;
    int runStart = start;
    for (int b = start; b <= lastBar; ++b)
    {
        CBar& bar = *m_score.GetBar (b);
        bar.m_flags &= static_cast<std::uint8_t> (~CBar::HIDDEN);
        if (bar.m_multiBarAmount > 0)
        {
            // A run shorter than the minimum was set by hand: the walk only
            // shows the rest of the range again.
            dissolveOnly |= bar.m_multiBarAmount < minRun;
            bar.m_multiBarAmount = 0;
        }
        if (dissolveOnly)
            continue;
        const bool last = b == lastOfRange;
        // The range's last measure is not tested: it closes the open run and never joins it.
        const TBarTest test = last ? TBarTest {} : TestBar (b, runStart, lastOfRange);
        const CBar* before = b > 0 ? m_score.GetBar (b - 1) : nullptr;
        // With runStart 0 and maxRun 4, measure 4 fails the last test, so measures 0 to 3 form the
        // run and measure 4 opens the next.
        const bool continues = ! test.wantsBreak && ! last && test.empty
                               && (before == nullptr || bar.m_meter.IsSameMeter (before->m_meter))
                               && bar.GetLeftType() == 0 && (before == nullptr || before->GetRightType() == 0)
                               && b - runStart < maxRun;
        if (continues)
            continue;
        // Two measures are the floor here even for a smaller minRun; MakeMultiRest applies minRun
        // itself.
        if (b - runStart >= 2 && ! MakeMultiRest (runStart, b, minRun, rest))
            return false;
        // If measure 7 holds notes, the next run can start at 8; if it only carries a tempo
        // change, it starts at 7 itself.
        runStart = test.empty && ! last ? b : b + 1;
    }
    // The range runs past the score: the open run goes to the score's end.
    if (! dissolveOnly && lastOfRange > numBars - 1 && runStart < numBars)
    {
        std::vector<std::uint8_t> fallback = DefaultRest();
        const CBarItem& base = rest != nullptr ? *rest : *reinterpret_cast<const CBarItem*> (fallback.data());
        std::vector<std::uint8_t> record (reinterpret_cast<const std::uint8_t*> (&base),
                                          reinterpret_cast<const std::uint8_t*> (&base) + std::max<int> (base.m_length, REST_LENGTH));
        // Written into the copy: 100 percent when the open run starts at the score's first
        // measure, otherwise the score's setting.
        record[REST_PCT_WIDTH] = static_cast<std::uint8_t> (runStart == 0 ? 100 : m_score.m_settings.multiRestPct);
        // Equals numBars only when start is 0; the minimum then drops to 1, so an open run of two
        // measures is gathered even with a larger minRun.
        const int left = numBars - start;
        if (numBars - runStart >= 2
            && ! MakeMultiRest (runStart, numBars, left == numBars ? 1 : minRun, reinterpret_cast<const CBarItem*> (record.data())))
            return false;
    }

    // Also reached when runs were only dissolved, because measures shown again change the layout
    // too.
    m_score.RelinkAll (false);
    const CBar* startBar = m_score.GetBar (start);
    // Falls back to system 0 when the measure has no system or its number is negative.
    const int startSystem = startBar != nullptr && startBar->GetLine() != nullptr ? std::max (0, static_cast<int> (startBar->GetLine()->m_number)) : 0;
    const bool redraw = ! m_score.IsPartScore();
    m_score.ReflowBars (redraw, false, startSystem, nullptr);
    m_score.Paginate (redraw, false, nullptr);
    return true;
}
