#include "model/score/CScoreLists.h"

#include "model/items/CBarItem.h"
#include "model/items/CItemArray.h"
#include "model/items/CPageItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CScore.h"
#include "model/score/PartLinks.h"
#include "model/items/RepaintLinks.h"

// See the header.
int CScoreLists::AddImage (const juce::Image& picture)
{
    int id = 0;
    while (FindImage (id) != nullptr)
        ++id;
    m_score.m_images.push_back ({ picture, id });
    return id;
}

// See the header.
const TScoreImage* CScoreLists::FindImage (int id) const
{
    for (const TScoreImage& image : m_score.m_images)
        if (image.uniqueId == id)
            return &image;
    return nullptr;
}

// Every track-bar of every track, then the page items.
bool CScoreLists::IsImageUsed (int id)
{
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
        for (int b = 0; b < m_score.GetNumBars(); ++b)
            if (CTrkBar* trkBar = m_score.GetTrkBar (t, b); trkBar != nullptr && trkBar->HasImageItem (id))
                return true;
    for (int i = 0; i < m_score.GetNumPageItems(); ++i)
        if (const CBarItem* item = m_score.GetPageItem (i);
            item != nullptr && ! item->IsDeleted() && item->IsGraphicImage() && item->GetValue() == id)
            return true;
    return false;
}

// See the header.
void CScoreLists::GetGroupName (int n, TGroupName& out) const
{
    if (n < 0 || n >= static_cast<int> (m_score.m_groupNames.size()))
        out = TGroupName {};
    else
        out = m_score.m_groupNames[static_cast<std::size_t> (n)];
}

// The track-bar's own clock pass reports the track and the staff/voice
// that does not fit.
bool CScoreLists::FindNextMisfit()
{
    const int start = std::max (0, m_score.GetContext().m_measure);
    for (int b = start; b < m_score.GetNumBars(); ++b)
        for (int t = 0; t < m_score.GetNumTracks(); ++t)
        {
            CTrkBar* trkBar = m_score.GetTrkBar (t, b);
            if (trkBar == nullptr)
                continue;
            int track = t;
            int voice = 0;
            if (trkBar->RecalcClocks (&track, &voice) == 0)
                continue;
            constexpr int MIDDLE_OF_MEASURE = 512;
            m_score.SetCurPosition (track, 0, b, -1);
            m_score.SetHPos (MIDDLE_OF_MEASURE);
            m_score.m_context.m_staff = 0;
            if (gPartLinks.scrollViewsToBar)
                gPartLinks.scrollViewsToBar (b);
            return true;
        }
    return false;
}

namespace
{
    // The pitch byte of a head part, and the highest MIDI pitch.
    constexpr int HEAD_PART_PITCH = 7;
    constexpr int HIGHEST_MIDI_PITCH = 127;
    // The byte of a jump item that playback counts its passes in.
    constexpr int JUMP_PASS_COUNT = 22;

    // A pitch folded by octaves into 0-127: from 128 up into 116-127,
    // below 0 into 0-11.
    int FoldPitch (int pitch)
    {
        while (pitch > HIGHEST_MIDI_PITCH)
            pitch -= 12;
        while (pitch < 0)
            pitch += 12;
        return pitch;
    }
}

// The current track's notes from the current measure on, head by head.
bool CScoreLists::FindNextOutOfRange()
{
    TScoreContext& context = m_score.GetContext();
    const int track = context.m_track;
    const CTrack* owner = m_score.GetTrack (track);
    if (owner == nullptr)
        return false;
    const int high = owner->GetRangeHigh();
    const int low = owner->GetRangeLow();
    for (int b = std::max (0, context.m_measure); b < m_score.GetNumBars(); ++b)
    {
        CTrkBar* trkBar = m_score.GetTrkBar (track, b);
        CItemArray* items = trkBar != nullptr ? trkBar->GetItems() : nullptr;
        if (items == nullptr)
            continue;
        for (CBarItem* item : items->GetLiveRecords())
        {
            if (! item->IsNoteOrRawNote())
                continue;
            for (int n = 0; n < GetNumHeadParts (*item); ++n)
            {
                const int at = RhythmField::FIRST_PART + n * RhythmField::PART_SIZE + HEAD_PART_PITCH;
                const int pitch = FoldPitch (item->GetRecordByte (at));
                if (pitch <= high && pitch >= low)
                    continue;
                m_score.SetCurPosition (track, -1, b, -1);
                m_score.SetHPos (item->m_slot);
                if (gPartLinks.scrollViewsToBar)
                    gPartLinks.scrollViewsToBar (b);
                return true;
            }
        }
    }
    return false;
}

// A copy at the front of the page-item list.
void CScoreLists::AddPageItem (const CBarItem& item)
{
    if (m_score.m_pPageItems != nullptr)
        m_score.m_pPageItems->InsertItemAt (0, item);
}

// The first system that holds measures, or -1.
int CScoreLists::GetFirstFilledLine()
{
    for (int l = 0; l < m_score.GetNumLines(); ++l)
        if (m_score.GetLine (l)->m_numBars > 0)
            return l;
    return -1;
}

// In the first system with measures (the linear view's own one), the clef
// of one row of the staff and its key: kind 3 the first row, 5 the last of
// a one- to three-row staff, other kinds that row.
bool CScoreLists::GetStaffClefAndKey (int staff, int kind, int& clef, int& key)
{
    const int first = m_score.IsLinearView() ? 0 : GetFirstFilledLine();
    CLine* line = first >= 0 ? m_score.GetLine (first) : nullptr;
    if (line == nullptr || staff < 0 || staff >= line->m_numStaves)
        return false;
    return line->GetStaffClef (staff, kind, clef, key);
}

// Among the bar-level items of the first measures of the score, the first
// rehearsal text.
CBarItem* CScoreLists::FindFirstRehearsalText (int numBars)
{
    for (int b = 0; b < std::min (numBars, m_score.GetNumBars()); ++b)
    {
        CItemArray* items = m_score.GetBar (b)->GetItems();
        if (items == nullptr)
            continue;
        for (CBarItem* item : items->GetLiveRecords())
            if (item->IsText() && item->IsRehearsalText())
                return item;
    }
    return nullptr;
}

// Rehearsal marks in track-bars keep their numbers.
void CScoreLists::NumberRehearsalMarks()
{
    int count = 0;
    const auto number = [&count] (CBarItem& item) {
        if (item.m_type != TEXT_OBJ || item.IsDeleted() || item.GetRecordInt16 (TextField::KIND) != TextField::REHEARSAL_KIND)
            return;
        const int start = item.GetRecordInt16 (TextField::SEQUENCE_START);
        if (start == -1)
            return;
        if (start > 0)
            count = start - 1;
        item.SetRecordInt16 (TextField::SEQUENCE_NUMBER, count);
        ++count;
    };
    for (int b = 0; b < m_score.GetNumBars(); ++b)
    {
        CBar* bar = m_score.GetBar (b);
        if (bar == nullptr)
            continue;
        if (bar->m_pEditItem != nullptr)
            number (*bar->m_pEditItem);
        CBarItem* cursor = nullptr;
        while (bar->FindItemAt (cursor, TEXT_OBJ))
            number (*cursor);
    }
}

// Every jump item's pass counter back to 0, before playback starts.
void CScoreLists::ResetJumps()
{
    for (int b = 0; b < m_score.GetNumBars(); ++b)
    {
        CItemArray* items = m_score.GetBar (b)->GetItems();
        if (items == nullptr)
            continue;
        for (CBarItem* item : items->GetLiveRecords())
            if (item->IsJumper())
                item->SetRecordByte (JUMP_PASS_COUNT, 0);
    }
}

// Each live selected page item's bounds, grown by its own size on every
// side, into the selection's repaint list of the current page.
void CScoreLists::RepaintSelectedPageItems()
{
    if (gRepaintLinks.addSelectionRect == nullptr)
        return;
    const int page = m_score.GetContext().m_page;
    for (int i = 0; i < m_score.GetNumPageItems(); ++i)
    {
        CBarItem* item = m_score.GetPageItem (i);
        if (item == nullptr || item->IsDeleted() || ! item->IsSelected())
            continue;
        juce::Rectangle<int> bounds;
        item->GetBounds (bounds);
        gRepaintLinks.addSelectionRect (&m_score, page, bounds.expanded (bounds.getWidth(), bounds.getHeight()));
    }
}
