#include "files/BinaryScoreFixups.h"

#include "items/COttava.h"
#include "items/CSlur.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/FileVersion.h"
#include "model/score/CScore.h"
#include "model/items/FieldCast.h"

#include <algorithm>

namespace
{
    constexpr int TREBLE_CLEF = 0;
    constexpr int BASS_CLEF = 1;
    constexpr int TWO_STAVES = 1;               // the track type of a grand staff
    constexpr int MERGED_NAME_H_OFFSET = -100;
    constexpr int MERGED_NAME_V_OFFSET = 50;
    constexpr int OLD_STAFF_STEP = 400;         // what a staff at 100 % stood below the one above
    constexpr int FIRST_SYSTEM_DROP = 200;

    // The live items of a track-bar; none without a buffer.
    std::vector<CBarItem*> LiveItemsOf (CScore& score, int t, int b)
    {
        CTrkBar* trkBar = score.GetTrkBar (t, b);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            return {};
        return trkBar->GetItems()->GetLiveRecords();
    }

    // The first live ottava of a chain number in a track-bar; null none.
    COttava* ChainOttavaIn (CScore& score, int t, int b, int chain)
    {
        for (CBarItem* item : LiveItemsOf (score, t, b))
            if (item->GetType() == OTTAVA_OBJ && static_cast<COttava&> (*item).m_chainNumber == chain)
                return static_cast<COttava*> (item);
        return nullptr;
    }

    // An item and its ends on one staff.
    void PutOnStaff (CBarItem& item, int staff)
    {
        item.SetStaff (staff);
        item.SetStartStaff (staff);
        item.SetEndStaff (staff);
    }

    // Whether the track's staff in the first system opens a brace.
    bool OpensBrace (CScore& score, int t)
    {
        const CLine* line = score.m_pLines->GetCount() > 0 ? &(*score.m_pLines)[0] : nullptr;
        const CStaff* staff = line != nullptr ? line->GetStaff (t) : nullptr;
        return staff != nullptr && (staff->m_brackets[0].type == TBracket::BRACE || staff->m_brackets[1].type == TBracket::BRACE);
    }

    // The staff of the upper track of a merged pair, in every system: no
    // brace, and its old offset to the lower half as the second row's
    // distance.
    void MergePairStaves (CScore& score, int t)
    {
        for (int l = 0; l < score.m_pLines->GetCount(); ++l)
        {
            CStaff* staff = (*score.m_pLines)[l].GetStaff (t);
            if (staff == nullptr)
                continue;
            for (int row = 0; row < 2; ++row)
                if (staff->m_brackets[row].type == TBracket::BRACE)
                    staff->m_brackets[row].type = 0;
            staff->m_distance[1] = staff->m_scalePct != 0 ? staff->m_vOffset * 100 / staff->m_scalePct : 1000;
        }
    }

    // Track t takes the items of track t + 1 on its second staff and
    // becomes a two-staff track; track t + 1 goes.
    void MergePair (CScore& score, int t)
    {
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            CTrkBar* upper = score.GetTrkBar (t, b);
            if (upper == nullptr)
                continue;
            for (CBarItem* item : LiveItemsOf (score, t + 1, b))
            {
                if (item->GetType() == EOB_OBJ)
                    continue;
                PutOnStaff (*item, 1);
                upper->InsertItem (*item, true);
            }
        }
        MergePairStaves (score, t);
        score.m_settings.leftEdge = true;
        CTrack& track = *score.GetTrack (t);
        track.m_trackType = TWO_STAVES;
        track.SetStaffType (TWO_STAVES, true);
        track.SetClef (TREBLE_CLEF, true);
        track.SetTransposeClef (0);
        track.SetLineMap (CStaff::FIVE_LINES, true);
        track.m_nameHOffset = MERGED_NAME_H_OFFSET;
        track.m_nameVOffset = MERGED_NAME_V_OFFSET;
        track.m_numVoices = CTrack::NUM_VOICES;
        track.m_flags |= CTrack::SHOW_VOICES;
        score.DeleteTrack (t + 1);
    }
}

// Ottava chains bar after bar, then the slurs of the track-bar.
void JoinOldSpanners (CScore& score)
{
    for (int t = 0; t < score.GetNumTracks(); ++t)
        for (int b = 0; b < score.GetNumBars(); ++b)
            for (CBarItem* item : LiveItemsOf (score, t, b))
            {
                if (item->IsMarkedDeleted())
                    continue;
                if (item->GetType() == SLUR_OBJ)
                {
                    static_cast<CSlur&> (*item).UpgradeOffsets (gFileVersion);
                    continue;
                }
                if (item->GetType() != OTTAVA_OBJ)
                    continue;
                auto& ottava = static_cast<COttava&> (*item);
                std::fill (std::begin (ottava.m_lineVOffsets), std::end (ottava.m_lineVOffsets), ottava.m_vOffset);
                int joined = 0;
                for (int next = b + 1; next < score.GetNumBars(); ++next)
                {
                    COttava* part = ChainOttavaIn (score, t, next, ottava.m_chainNumber);
                    if (part == nullptr)
                        break;
                    ottava.m_endBar = static_cast<std::int16_t> (++joined);
                    part->MarkDeleted();
                }
            }
}

// From the second-last track up: a treble track braced to a bass track
// below takes it in; any other track's items go on staff 0.
void MergeGrandStaffTracks (CScore& score)
{
    for (int t = score.GetNumTracks() - 2; t >= 0; --t)
    {
        const bool pair = OpensBrace (score, t) && score.GetTrack (t)->GetClef() == TREBLE_CLEF
                          && score.GetTrack (t + 1)->GetClef() == BASS_CLEF;
        if (pair)
        {
            MergePair (score, t);
            continue;
        }
        for (int b = 0; b < score.GetNumBars(); ++b)
            for (CBarItem* item : LiveItemsOf (score, t, b))
                if (item->GetType() != EOB_OBJ)
                    PutOnStaff (*item, 0);
    }
}

namespace
{
    // The old files measured a system's distance from the last staff of the
    // system above; the current layout measures it from that system's
    // first staff. Every system not starting a page is lowered by the
    // height of the system above, from its first to its last shown staff,
    // and twice the first shown staff's scaled size.
    void LowerBelowPreviousSystems (CScore& score)
    {
        for (int l = 1; l < score.m_pLines->GetCount(); ++l)
        {
            CLine& line = (*score.m_pLines)[l];
            line.SpaceStaves();
            if (line.m_firstOnPage != 0)
                continue;
            const CLine& above = (*score.m_pLines)[l - 1];
            const CStaff* first = above.GetStaff (above.GetFirstStaff());
            const CStaff* last = above.GetStaff (above.GetLastStaff());
            if (first == nullptr || last == nullptr)
                continue;
            float z = static_cast<float> (first->m_scalePct != 0 ? first->m_scalePct : 100);
            if (first->m_pointSize != CStaff::NORMAL_POINT_SIZE)
                z = z * static_cast<float> (first->m_pointSize) / CStaff::NORMAL_POINT_SIZE;
            const float drop = static_cast<float> (last->m_staffY) - (static_cast<float> (first->m_staffY) - 2.0f * z);
            line.m_vOffset = ClampToField<std::int32_t> (static_cast<double> (line.m_vOffset) - drop);
        }
    }
}

// Staff sizes from the track scales, the staves' and systems' offsets.
void ConvertOldSpacing (CScore& score)
{
    for (int t = 0; t < score.GetNumTracks(); ++t)
    {
        CTrack& track = *score.GetTrack (t);
        const int scale = track.m_scalePct != 0 ? track.m_scalePct : 100;
        track.m_scalePct = 0;
        track.SetStaffSize (scale * CStaff::NORMAL_POINT_SIZE / 100, true);
    }

    const int printPct = score.m_pageScale;
    int previousDrop = 0;
    for (int l = 0; l < score.m_pLines->GetCount(); ++l)
    {
        CLine& line = (*score.m_pLines)[l];
        for (int s = 1; s < line.m_numStaves; ++s)
        {
            CStaff* staff = line.GetStaff (s);
            if (staff == nullptr)
                continue;
            int lift = staff->m_scalePct != 0 ? staff->m_scalePct * OLD_STAFF_STEP / 100 : OLD_STAFF_STEP;
            if (staff->m_pointSize != CStaff::NORMAL_POINT_SIZE)
                lift = ClampToField<int> (static_cast<double> (staff->m_pointSize) * lift / CStaff::NORMAL_POINT_SIZE);
            staff->m_vOffset = ClampToField<std::int32_t> (static_cast<double> (staff->m_vOffset) - lift);
            staff->m_scalePct = 0;
        }

        const int d = ClampToField<int> (static_cast<double> (line.m_vOffset) - static_cast<float> (printPct - 15) / 100.0f * 100.0f);
        const int amount = l == 0 ? FIRST_SYSTEM_DROP : line.m_firstOnPage != 0 ? 0 : previousDrop;
        line.m_vOffset = ClampToField<std::int32_t> (static_cast<double> (d) - amount);
        if (l > 0 && d == amount && line.m_pageNumber == (*score.m_pLines)[l - 1].m_pageNumber)
            line.m_split = 1;
        previousDrop = d;
        line.SpaceStaves();
    }
    LowerBelowPreviousSystems (score);
}
