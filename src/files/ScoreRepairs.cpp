#include "files/ScoreRepairs.h"

#include "items/CHitPoint.h"
#include "items/CExpression.h"
#include "items/CSlur.h"
#include "model/items/FileVersion.h"
#include "model/items/CTrkBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "notation/CKeySig.h"
#include "notation/CRawHead.h"
#include "prefs/TEngraverSettings.h"
#include "model/items/TemplatePreview.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
    // The staff flag of a track that asks for bar numbers.
    constexpr std::uint8_t DRAW_BAR_NUMBERS = 0x10;
    // The note byte and bit that older files muted notes by.
    constexpr int OLD_MUTE_BYTE = 29;
    constexpr std::uint8_t OLD_MUTE_BIT = 0x02;

    // Drops the marks flagged removed and, for old files, converts the old
    // mark kinds. Answers where the item lies now.
    CBarItem* RepairMarks (CItemArray& buffer, CBarItem* item)
    {
        auto* head = static_cast<CRawHead*> (item);
        for (int n = 0; n < head->GetNumMarks();)
        {
            TNoteMark* mark = head->GetMark (n);
            if (mark == nullptr)
                break;
            if (mark->IsDeleted())
            {
                CRawHead* moved = head->RemoveMark (buffer, n);
                if (moved == nullptr)
                    break;
                head = moved;
                n = 0;
                continue;
            }
            if (gFileVersion < ScoreRepairs::MARK_KIND_VERSION)
            {
                if (mark->m_code == 22 || mark->m_code == 23)
                {
                    mark->m_code = static_cast<std::uint8_t> (mark->m_code - 3);
                    mark->m_flags |= TNoteMark::FLIP;
                }
                else if (mark->m_code == 49)
                    mark->m_code = 22;
            }
            ++n;
        }
        return head;
    }

    // A hit point found in a track-bar (older files kept them there) joins
    // the score's list at the time of its clock, titled "Hit n" when it has
    // no title, and leaves the track-bar. The measures' times are computed
    // for the first one (the timing pass proper runs after the walk).
    void MoveHitPointToScore (CScore& score, int bar, CBarItem& item, bool& timed)
    {
        item.m_flags |= BAR_ITEM_DELETED;
        if (item.m_length < CHitPoint::RECORD_LENGTH)
            return;
        if (! timed)
        {
            score.RecalcTiming();
            timed = true;
        }
        CHitPoint point;
        std::memcpy (static_cast<void*> (&point), &item, sizeof (CHitPoint));
        point.SetLength (CHitPoint::RECORD_LENGTH);
        point.m_flags = static_cast<std::uint8_t> (point.m_flags & ~BAR_ITEM_DELETED);
        point.m_videoPosition = score.GetClockTime (bar, point.m_clock);
        if (point.GetTitle().isEmpty())
            point.SetTitle ("Hit " + juce::String (score.GetNumHitPoints() + 1));
        score.AddHitPoint (point);
    }

    // A tempo expression, or one extracted on all tracks, belongs to its
    // measure's bar-level items: a copy goes there and this one is deleted.
    void MoveExpressionToBar (CTrkBar& trkBar, CBarItem& item)
    {
        if (item.m_length < CExpression::RECORD_LENGTH)
            return;
        const auto& expression = static_cast<const CExpression&> (item);
        if (expression.GetExprKind() != CExpression::TEMPO_CHANGE && ! expression.HasFlag2 (CExpression::ALL_TRACKS))
            return;
        CBar* bar = trkBar.GetBar();
        if (bar == nullptr)
            return;
        item.m_flags = static_cast<std::uint8_t> (item.m_flags | BAR_ITEM_DELETED);
        if (CBarItem* copy = bar->AddBarItem (item))
            copy->m_flags = static_cast<std::uint8_t> (copy->m_flags & ~BAR_ITEM_DELETED);
        else
            item.m_flags = static_cast<std::uint8_t> (item.m_flags & ~BAR_ITEM_DELETED);
    }

    // The items of one track-bar, then its deleted items purged.
    void RepairTrkBar (CScore& score, int bar, CTrack& track, CTrkBar& trkBar, bool& timed)
    {
        CItemArray* buffer = trkBar.GetItems();
        if (buffer == nullptr)
            return;
        trkBar.LinkChain();
        CBarItem* cursor = nullptr;
        while (trkBar.FindNextOfType (cursor, ANY_ITEM_TYPE))
        {
            if (gFileVersion < ScoreRepairs::VOICE_CHANNEL_VERSION)
                cursor->ConvertVoiceToChannel (track);
            if (cursor->m_type == NOTE_OBJ && gFileVersion < ScoreRepairs::NOTE_MUTE_VERSION
                && cursor->m_length > OLD_MUTE_BYTE && (cursor->GetBytes()[OLD_MUTE_BYTE] & OLD_MUTE_BIT) != 0)
                cursor->m_flags = static_cast<std::uint8_t> (cursor->m_flags & ~BAR_ITEM_MUTE);
            if (cursor->m_type == NOTE_OBJ || cursor->m_type == REST_OBJ)
                cursor = RepairMarks (*buffer, cursor);
            else if (cursor->m_type == HITPOINT_OBJ)
                MoveHitPointToScore (score, bar, *cursor, timed);
            else if (cursor->m_type == KEYSIG_OBJ && track.m_aTonal != 0)
                static_cast<CKeySig*> (cursor)->m_atonal = 1;
            else if (cursor->m_type == EXPRESSION_OBJ)
                MoveExpressionToBar (trkBar, *cursor);
            else if (cursor->m_type == SLUR_OBJ && cursor->m_length >= CSlur::RECORD_LENGTH
                     && gFileVersion < ScoreRepairs::SLUR_OFFSET_VERSION)
                static_cast<CSlur&> (*cursor).UpgradeOffsets (gFileVersion);
        }
        trkBar.PurgeDeletedItems();
    }
}

// Relink, lengths, the per-item pass, timing, bar numbers.
void ScoreRepairs::RepairItems (CScore& score, int numTracks, int numBars)
{
    score.RelinkAll (false);
    for (int b = 0; b < score.GetNumBars(); ++b)
        score.GetBar (b)->Recalc();

    bool timed = false;
    const int tracks = std::min (numTracks, score.GetNumTracks());
    for (int t = 0; t < tracks; ++t)
    {
        CTrack& track = *score.GetTrack (t);
        const int bars = std::min (numBars, track.GetNumTrkBars());
        for (int b = 0; b < bars; ++b)
            RepairTrkBar (score, b, track, *track.GetTrkBar (b), timed);
    }

    AdoptEngraving (score);
    score.RecalcBars();
    score.RecalcTiming();
    if (! gPreviewOpen)
        score.SnapLyricsToNotes();

    bool anyBarNumbers = false;
    for (int t = 0; t < score.GetNumTracks(); ++t)
        anyBarNumbers = anyBarNumbers || (score.GetTrack (t)->m_staffFlags2 & DRAW_BAR_NUMBERS) != 0;
    if (! anyBarNumbers && score.GetNumTracks() > 0)
        score.GetTrack (0)->m_staffFlags2 |= DRAW_BAR_NUMBERS;
}

// Relink, drop empty systems, trim the pages, respace the systems.
void ScoreRepairs::FixUpAfterLoad (CScore& score)
{
    score.RelinkAll (false);

    // Empty systems go in one pass: the kept ones slide down, their pages
    // lose one system per removed one, and the numbers are set once.
    CLineArray& lines = *score.m_pLines;
    const int count = lines.GetCount();
    int kept = 0;
    for (int l = 0; l < count; ++l)
    {
        const bool lastLeft = kept == 0 && l == count - 1;
        if (lines[l].m_numBars <= 0 && ! lastLeft)
        {
            if (CPage* page = score.GetPage (lines[l].m_pageNumber); page != nullptr && page->m_numLines > 0)
                --page->m_numLines;
            continue;
        }
        if (kept != l)
            lines[kept] = std::move (lines[l]);
        ++kept;
    }
    const bool removed = kept < count;
    lines.Resize (kept);
    for (int l = 0; l < kept; ++l)
        lines[l].m_number = static_cast<std::int16_t> (l);
    if (removed)
    {
        score.RelinkAll (false);
        score.ReflowBars (false, false, 0, nullptr);
    }

    const int numLines = score.m_pLines->GetCount();
    for (int p = 0; p < score.m_pPages->GetCount(); ++p)
    {
        CPage& page = (*score.m_pPages)[p];
        if (page.m_topLine + page.m_numLines > numLines)
            page.m_numLines = static_cast<std::int16_t> (std::max (0, numLines - page.m_topLine));
    }

    // The opening widths are not stored: every system measures its clef,
    // key and meter column again. The key signatures of the
    // measures that open the systems were brought up to date, with the
    // courtesy flags of the measures before them, by the score's measure
    // recalculation of the item pass and of the re-flow above; nothing since
    // has moved a measure to another system.
    for (CLine& line : *score.m_pLines)
        line.ResetSpacing();
}

// A read score's engraving is the program's, unless it is only previewed.
void ScoreRepairs::AdoptEngraving (const CScore& score)
{
    if (! gPreviewOpen)
        gEngraver = score.m_engraver;
}
