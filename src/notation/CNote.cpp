#include "notation/CNote.h"
#include "notation/EditActionLinks.h"
#include "notation/CNoteAttachments.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/ScoreLinks.h"
#include "model/items/CurrentChain.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/CBeam.h"
#include "music/NoteGlyphTable.h"
#include "music/PitchTables.h"
#include "model/items/FileVersion.h"
#include "render/CArtist.h"
#include "render/FontTable.h"
#include "render/SaturatedShort.h"
#include "render/TFontStorage.h"
#include "notation/DragState.h"
#include "model/items/DragTaskLinks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

bool gAutoBeaming = false;

// The layout keeps no state between notes.
void ResetNoteGlobals()
{
    gAutoBeaming = false;
}

namespace
{
    constexpr std::uint16_t GLYPH_DOUBLE_WHOLE_HEAD = 0xE0A0;
    constexpr std::uint16_t GLYPH_WHOLE_HEAD = 0xE0A2;
    constexpr std::uint16_t GLYPH_HALF_HEAD = 0xE0A3;
    constexpr std::uint16_t GLYPH_BLACK_HEAD = 0xE0A4;
    constexpr std::uint16_t GLYPH_FLAG_8TH_UP = 0xE240;    // down flags follow each up flag
    constexpr std::uint16_t GLYPH_PAREN_LEFT = 0xE26A;
    constexpr std::uint16_t GLYPH_PAREN_RIGHT = 0xE26B;
    constexpr std::uint16_t GLYPH_HEAD_PAREN_LEFT = 0xE0F5;
    constexpr std::uint16_t GLYPH_HEAD_PAREN_RIGHT = 0xE0F6;

    constexpr int FIRST_FRET_HEAD = 32;
    constexpr int LAST_FRET_HEAD = 58;

    // Whether a head type is a tablature fret number.
    bool IsFretHead (int type) { return type >= FIRST_FRET_HEAD && type <= LAST_FRET_HEAD; }

    // The points of a fret number when neither the track nor the score
    // names a tablature font size.
    constexpr int DEFAULT_FRET_POINTS = 9;

    // A fret number centred on its string's line, in the track's tablature
    // font (else the score's) scaled with the staff: the music font the
    // heads use has no digits.
    void DrawFretNumber (const CStaff& staff, int row, float x, int y, int fret)
    {
        TFontInfo font;
        if (gChainScore != nullptr)
            gChainScore->GetTablatureFont (font);
        if (gCurTrack != nullptr && gCurTrack->m_tabFont.m_size != 0)
            font = gCurTrack->m_tabFont;
        if (font.m_size <= 0)
            font.m_size = DEFAULT_FRET_POINTS;
        font.m_size = SaturatedShort (std::max (1.0f, staff.Scale (static_cast<float> (font.m_size), row)));
        gArtist->PushFont();
        gArtist->SetFontInfo (font);
        gArtist->DrawNumberCentred (x, static_cast<float> (y) + static_cast<float> (font.m_size) * 0.35f, fret);
        gArtist->PopFont();
    }

    // One occupied vertical range of an accidental column.
    struct TColumnEntry
    {
        int top;
        int bottom;
        int pos;
    };

    // The columns of the accidental layout: a fixed table on the stack.
    struct TColumns
    {
        std::array<std::array<TColumnEntry, CNote::MAX_COLUMN_ENTRIES>, CNote::MAX_ACC_COLUMNS> entries {};
        std::array<int, CNote::MAX_ACC_COLUMNS> counts {};

        // Whether a range may stand in the column: no entry overlaps it
        // less than 6 positions away, and the column has room.
        bool Fits (int column, const TColumnEntry& range) const
        {
            const auto c = static_cast<std::size_t> (column);
            if (counts[c] >= CNote::MAX_COLUMN_ENTRIES)
                return false;
            for (int i = 0; i < counts[c]; ++i)
            {
                const auto& e = entries[c][static_cast<std::size_t> (i)];
                const bool overlaps = e.bottom <= range.top && e.top >= range.bottom;
                if (overlaps && std::abs (e.pos - range.pos) < 6)
                    return false;
            }
            return true;
        }

        // Stores a range; a full column drops it.
        void Store (int column, const TColumnEntry& range)
        {
            const auto c = static_cast<std::size_t> (column);
            if (counts[c] < CNote::MAX_COLUMN_ENTRIES)
                entries[c][static_cast<std::size_t> (counts[c]++)] = range;
        }
    };

    // Adds to an accidental offset, kept to its byte.
    void AddAccOffset (THeadPart& head, int delta)
    {
        head.m_accOffset = static_cast<std::uint8_t> (std::clamp (head.m_accOffset + delta, 0, 255));
    }

    // The sort order of the chord layout: hidden parts last; with the stem up
    // higher staves first and ascending positions, with it down lower staves
    // first and descending positions.
    bool HeadComesBefore (const THeadPart& a, const THeadPart& b, bool stemUp)
    {
        if (a.IsHidden() != b.IsHidden())
            return ! a.IsHidden();
        if (a.GetStaff() != b.GetStaff())
            return stemUp ? a.GetStaff() > b.GetStaff() : a.GetStaff() < b.GetStaff();
        return stemUp ? a.m_sPos < b.m_sPos : a.m_sPos > b.m_sPos;
    }

    // The music-font size of the note's heads (three font units, scaled).
    float NoteFontSize (const CNote& note, const CStaff& staff)
    {
        const float fs = staff.GetFontSize (note.GetStaff());
        const int pct = note.m_scalePct != 0 ? note.m_scalePct : 100;
        return 3.0f * fs * static_cast<float> (pct) / 100.0f;
    }
}

// ---------------------------------------------------------------------------
// Dots and marks.

// The rhythm base's dot cycle, then the performed lengths and the layout.
void CNote::CycleDots()
{
    CRawHead::CycleDots();
    const int duration = static_cast<int> (GetDuration());
    for (int n = 0; n < m_numParts; ++n)
        if (THeadPart* h = GetPart (n))
            h->m_clocks = static_cast<std::uint16_t> (std::clamp (duration, 0, 65535));
    ArrangeHeads();
}

// Trills get their note clocks from the value before the mark is added.
CRawHead* CNote::ToggleMark (CItemArray& buffer, const TNoteMark& mark)
{
    if (GetNumMarks() >= MAX_MARKS)
        return this;
    TNoteMark copy = mark;
    if ((copy.m_code == TNoteMark::CODE_MAJOR_TRILL || copy.m_code == TNoteMark::CODE_MINOR_TRILL) && copy.m_trill.clocks == 0)
    {
        const int index = GetValueIndex();
        copy.m_trill.clocks = static_cast<std::uint8_t> (index >= THIRTY_SECOND_NOTE_INDEX ? CLOCKS_PER_QUARTER >> (index - HALF_NOTE_INDEX) : 60);
    }
    return CRawHead::ToggleMark (buffer, copy);
}

// The record, its side, its code's defaults, then its place among the others.
void CNote::SetMark (TNoteMark& mark, int code, int value, bool useStem)
{
    mark.SetSymbol (code, value);
    code = mark.m_code;
    if (code == 39 || code == 40)
    {
        auto* playback = reinterpret_cast<std::uint8_t*> (&mark.m_playback);
        playback[0] = static_cast<std::uint8_t> (playback[0] | 0x20);
        playback[8] = 10;
    }
    // A mark the track has an articulation for plays as the track says;
    // trills keep their own playback (their notes come from the trill).
    if (const int articulation = TNoteMark::GetArticulation (code); articulation >= 0 && ! mark.IsTrill() && gCurTrack != nullptr)
        gCurTrack->GetArticulationEvent (articulation, mark.m_playback);

    const bool up = StemIsUp();
    bool side = false;
    switch (mark.GetPlacementKind())
    {
        case 1: side = ! up; break;
        case 2: side = up; break;
        case 3: side = true; break;
        default: side = false; break;
    }
    bool flip = false;
    bool drawAbove = side;
    if (gAltDown)
    {
        flip = ! side;
        drawAbove = true;
    }
    else if (gShiftDown)
    {
        flip = side;
        drawAbove = side;
    }
    else if (useStem)
    {
        flip = side != up;
        drawAbove = side || up;
    }
    else
    {
        const int trackDir = gCurTrack != nullptr ? gCurTrack->GetStemDir (std::max (0, GetVoice())) : 0;
        if (trackDir == 1)
        {
            flip = ! side;
            drawAbove = true;
        }
        else if (trackDir == 2)
        {
            flip = side;
            drawAbove = side;
        }
    }
    mark.m_flags = static_cast<std::uint8_t> ((mark.m_flags & ~(TNoteMark::FLIP | TNoteMark::DRAW_ABOVE))
                                              | (flip ? TNoteMark::FLIP : 0) | (drawAbove ? TNoteMark::DRAW_ABOVE : 0));

    const int index = GetValueIndex();
    if (code <= 2)
    {
        auto& trill = mark.m_trill;
        if (code <= 1)
        {
            trill.interval = mark.GetGlyph() != 0xE566 ? 1 : 0;
            trill.sectionHOffset = 200;
        }
        mark.m_flags = static_cast<std::uint8_t> (code == 2 ? (mark.m_flags | TNoteMark::HAS_SECTION)
                                                            : (mark.m_flags & ~TNoteMark::HAS_SECTION));
        trill.sectionVOffset = 0;
        trill.endBar = 0;
        trill.endSlot = static_cast<std::int16_t> (GetSlot() + (code == 2 ? 128 : 0));
        const int speed = index <= 3 ? 2 : index - 1;
        trill.style = static_cast<std::uint8_t> ((trill.style & 0x0F) | (speed << 4));
        trill.clocks = static_cast<std::uint8_t> (CLOCKS_PER_QUARTER >> (speed + 1));
    }
    else if (code >= 8 && code <= 12)
        mark.m_hOffset = 16;
    else if (code == TNoteMark::CODE_ARPEGGIO)
    {
        mark.SetArpeggioReach();
        return;
    }
    else if (code >= TNoteMark::FIRST_TREMOLO_CODE && code <= TNoteMark::LAST_TREMOLO_CODE)
    {
        const int clocks = std::clamp (static_cast<int> (GetDuration()) - 1, 0, 65535);
        for (int n = 0; n < m_numParts; ++n)
            if (THeadPart* h = GetPart (n))
                h->m_clocks = static_cast<std::uint16_t> (clocks);
        return;
    }

    if (mark.IsJazz())
        mark.m_flags = static_cast<std::uint8_t> (mark.m_flags & ~TNoteMark::FLIP);
    else
        StackMark (mark, mark.IsDrawnAbove());
}

// Text marks by the lowest text mark; others beyond the marks on their side.
void CNote::StackMark (TNoteMark& mark, bool above)
{
    const auto isText = [] (const TNoteMark& m) { return m.m_code >= 100 && m.m_code <= 107; };
    if (isText (mark))
    {
        int lowest = mark.m_vOffset - 150;
        for (int i = 0; i < GetNumMarks(); ++i)
            if (const TNoteMark* m = GetMark (i); m != nullptr && isText (*m))
                lowest = std::min (lowest, m->m_vOffset - 150);
        mark.m_vOffset = static_cast<std::int16_t> (mark.m_vOffset + lowest);
        return;
    }
    bool anyAbove = false;
    bool anyBelow = false;
    int largest = 0;
    int smallest = 0;
    for (int i = 0; i < GetNumMarks(); ++i)
    {
        const TNoteMark* m = GetMark (i);
        if (m == nullptr || m == &mark || m->IsDeleted() || m->IsArpeggio() || m->IsTremolo())
            continue;
        if (m->IsFlipped() != m->IsDrawnAbove())
        {
            const int reach = m->m_vOffset + 150 + (m->IsTrill() ? 50 : 0);
            largest = anyAbove ? std::max (largest, reach) : reach;
            anyAbove = true;
        }
        else
        {
            smallest = anyBelow ? std::min (smallest, static_cast<int> (m->m_vOffset)) : m->m_vOffset;
            anyBelow = true;
        }
    }
    if (above && anyAbove && mark.m_vOffset <= largest)
        mark.m_vOffset = static_cast<std::int16_t> (mark.m_vOffset + largest);
    else if (! above && anyBelow && mark.m_vOffset >= smallest)
        mark.m_vOffset = static_cast<std::int16_t> (mark.m_vOffset + 150);
}

// ---------------------------------------------------------------------------
// Chord layout.

// A raw note of the input position that becomes a note.
void CNote::InitFromPlacement (const TPlacement& placement)
{
    CRawNote::InitFromPlacement (placement);
    m_type = NOTE_OBJ;
    m_length = NATURAL_LENGTH;
    ArrangeHeads();
}

// Columns of accidental ranges, then the fine pulls and the courtesy room.
void CNote::StackAccidentals (const std::vector<int>& heads, const std::vector<int>& accidentals)
{
    TColumns columns;
    const auto lowered = [] (const THeadPart& h, int top, int bottom) {
        const int drop = 32 * h.GetStaff();
        return TColumnEntry { top - drop, bottom - drop, h.m_sPos };
    };

    for (const int n : heads)
    {
        const THeadPart* h = GetPart (n);
        if (h != nullptr && h->GetHOffset() < 0)
            columns.Store (0, lowered (*h, h->m_sPos + 1, h->m_sPos - 1));
    }

    std::vector<int> order = accidentals;
    if (order.size() == 3)
        std::swap (order[1], order[2]);
    for (const int n : order)
    {
        THeadPart* h = GetPart (n);
        if (h == nullptr)
            continue;
        const int bottom = h->m_sPos - (h->GetAccidental() == ACC_FLAT ? 1 : 3);
        const TColumnEntry range = lowered (*h, h->m_sPos + 3, bottom);
        h->m_accOffset = static_cast<std::uint8_t> (MAX_ACC_COLUMNS * ACC_COLUMN);
        for (int column = 0; column < MAX_ACC_COLUMNS; ++column)
            if (columns.Fits (column, range))
            {
                columns.Store (column, range);
                h->m_accOffset = static_cast<std::uint8_t> (column * ACC_COLUMN);
                break;
            }
    }

    const int count = static_cast<int> (accidentals.size());
    const auto part = [&] (int i) { return GetPart (accidentals[static_cast<std::size_t> (i)]); };
    THeadPart* first = count > 0 ? part (0) : nullptr;
    if (first != nullptr && first->GetAccidental() == ACC_NATURAL)
    {
        // A natural above pulls the sign below it back toward the head.
        const auto pull = [&] (const THeadPart& other) {
            if (other.GetStaff() != first->GetStaff())
                return 0;
            const int above = first->m_sPos - other.m_sPos;
            if (above == 5)
                return ACC_COLUMN;
            if (above == 4 && (other.GetAccidental() == ACC_FLAT || other.GetAccidental() == ACC_NATURAL))
                return ACC_COLUMN / 2;
            return 0;
        };
        if (count == 2)
            AddAccOffset (*part (1), -pull (*part (1)));
        else if (count == 3)
        {
            const int drop = pull (*part (2));
            AddAccOffset (*part (1), -drop);
            AddAccOffset (*part (2), -drop);
        }
        else if (count >= 5)
        {
            THeadPart& last = *part (count - 1);
            THeadPart& second = *part (count - 2);
            THeadPart& third = *part (count - 3);
            if (second.m_accOffset > third.m_accOffset)
                std::swap (second.m_accOffset, last.m_accOffset < second.m_accOffset ? third.m_accOffset
                                                                                      : last.m_accOffset);
        }
    }

    for (int i = 0; i < count; ++i)
    {
        THeadPart* courtesy = part (i);
        if (courtesy == nullptr || ! courtesy->IsCourtesy())
            continue;
        AddAccOffset (*courtesy, 3);
        const int room = courtesy->GetAccidental() == ACC_DOUBLE_FLAT ? 54 : 24;
        for (int k = 0; k < count; ++k)
        {
            THeadPart* other = part (k);
            if (k != i && other != nullptr && ! other->IsCourtesy() && other->m_accOffset > courtesy->m_accOffset
                && std::abs (other->m_sPos - courtesy->m_sPos) < 6)
                AddAccOffset (*other, room);
        }
    }
}

// Each played mark takes the entry of the track's articulation map that
// plays its code; trills (codes 0 and 1) keep their own playback.
void CNote::Ops::ChangeTrack (CNote& self, const CTrack& track)
{
    constexpr int FIRST_MAPPED_MARK = 2;
    for (int n = 0; n < self.GetNumMarks(); ++n)
    {
        TNoteMark* mark = self.GetMark (n);
        if (mark == nullptr || mark->m_code < FIRST_MAPPED_MARK)
            continue;
        const int entry = TNoteMark::GetArticulation (mark->m_code);
        if (entry >= 0 && entry < TSoundMap::NUM_ENTRIES)
            mark->m_playback = track.m_articulationMap.m_entries[entry];
    }
}

// The head layout, whoever asks for it.
void CNote::Ops::UpdateForNotes (CNote& self)
{
    ArrangeHeads (self);
}

// Sorts the heads, puts seconds on the other side of the stem, moves dots
// off the lines and lays out the accidentals.
void CNote::Ops::ArrangeHeads (CNote& self)
{
    self.SetRhythmFlag (DOTS_RIGHT, false);
    const bool keepOffsets = gAutoBeaming;
    const int numParts = self.m_numParts;
    if (numParts <= 0 || self.GetPart (numParts - 1) == nullptr)
        return;

    const auto layOut = [&] (THeadPart& h) {
        h.SetHOffset (0);
        if (! keepOffsets)
            h.m_accOffset = 0;
        h.SetDotVOffset ((h.m_sPos & 1) == 0 ? 1 : 0);
    };

    if (numParts == 1)
    {
        THeadPart& h = *self.GetPart (0);
        layOut (h);
        self.SetNoteFlag (TABLATURE, IsFretHead (h.GetHeadType()));
        return;
    }

    const bool up = self.StemIsUp();
    std::vector<THeadPart> sorted (static_cast<std::size_t> (numParts));
    std::memcpy (sorted.data(), self.GetPart (0), sorted.size() * sizeof (THeadPart));
    std::stable_sort (sorted.begin(), sorted.end(),
                      [up] (const THeadPart& a, const THeadPart& b) { return HeadComesBefore (a, b, up); });
    std::memcpy (self.GetPart (0), sorted.data(), sorted.size() * sizeof (THeadPart));

    std::vector<int> heads;
    std::vector<int> accidentals;
    self.SetNoteFlag (TABLATURE, false);
    const bool rhythmic = self.HasFlag (RHYTHMIC);
    for (int k = 0; k < numParts; ++k)
    {
        const int n = up ? numParts - 1 - k : k;
        THeadPart& h = *self.GetPart (n);
        if (IsFretHead (h.GetHeadType()))
            self.SetNoteFlag (TABLATURE, true);
        layOut (h);
        if (h.IsHidden())
            continue;
        heads.push_back (n);
        if (h.GetAccidental() != 0 && h.ShowsAccidental() && ! rhythmic)
            accidentals.push_back (n);
    }

    // The visible heads run from the highest to the lowest in both directions.
    const auto head = [&] (std::size_t i) -> THeadPart& { return *self.GetPart (heads[i]); };
    if (! heads.empty() && up)
    {
        std::size_t ref = heads.size() - 1;
        for (std::size_t i = heads.size() - 1; i-- > 0;)
        {
            THeadPart& h = head (i);
            THeadPart& r = head (ref);
            const int above = h.m_sPos - r.m_sPos;
            if (h.GetStaff() == r.GetStaff() && (above == 0 || above == 1) && r.GetHOffset() == 0)
            {
                h.SetHOffset (1);
                self.SetRhythmFlag (DOTS_RIGHT, true);
                if ((r.m_sPos & 1) == 0)
                    r.SetDotVOffset (-1);
            }
            ref = i;
        }
        // From the first head displaced right down to the lowest, line heads
        // take their dots into the space above.
        bool from = false;
        for (int n = static_cast<int> (heads.size()) - 2; n >= 0; --n)
        {
            THeadPart& h = *self.GetPart (n);
            from = from || h.GetHOffset() == 1;
            if (from && (h.m_sPos & 1) == 0)
                h.SetDotVOffset (1);
        }
    }
    else if (! heads.empty())
    {
        bool lowerDots = false;
        std::size_t ref = 0;
        for (std::size_t i = 1; i < heads.size(); ++i)
        {
            THeadPart& h = head (i);
            THeadPart& r = head (ref);
            const int below = r.m_sPos - h.m_sPos;
            if (h.GetStaff() == r.GetStaff() && (below == 0 || below == 1) && r.GetHOffset() == 0)
            {
                h.SetHOffset (H_OFFSET_LEFT);
                lowerDots = true;
            }
            if (lowerDots && (h.m_sPos & 1) == 0)
                h.SetDotVOffset (-1);
            ref = i;
        }
    }

    if (! keepOffsets)
    {
        if (accidentals.size() == 1)
        {
            THeadPart& a = *self.GetPart (accidentals[0]);
            a.m_accOffset = a.GetHOffset() < 0 ? ACC_COLUMN : 0;
            if (! up && a.GetHOffset() == 0)
            {
                const int reachBelow = a.GetAccidental() == ACC_SHARP ? 3 : 2;
                for (int n = 0; n < numParts; ++n)
                {
                    const THeadPart& other = *self.GetPart (n);
                    if (n != accidentals[0] && other.GetHOffset() < 0 && other.m_sPos >= a.m_sPos - reachBelow
                        && other.m_sPos <= a.m_sPos + 3)
                        a.m_accOffset = ACC_COLUMN;
                }
            }
        }
        else
            self.StackAccidentals (heads, accidentals);

        if (self.GetValueIndex() <= WHOLE_NOTE_INDEX)
            for (const int n : accidentals)
                if (self.GetPart (n)->m_accOffset >= ACC_COLUMN)
                    AddAccOffset (*self.GetPart (n), 8);
    }

    const bool beamed = self.HasFlag (HAS_BEAM);
    for (int n = 0; n < numParts; ++n)
    {
        THeadPart& h = *self.GetPart (n);
        if (! beamed)
            h.SetLinkBits (THeadPart::OPPOSITE, false);
        else if (h.IsOppositeSide())
            h.SetHOffset ((h.GetHOffset() + (up ? 1 : -1)) & 3);
    }
}

// ---------------------------------------------------------------------------
// Attached items.

// Forwarded to the note's attachments.
void CNote::CollectAttachedItems (TAttachedItems& list, int part)
{
    CNoteAttachments (*this).CollectAttachedItems (list, part);
}

// Each attached item queues its area with its own track-bar current; the
// note's track-bar (current on entry) is made current again.
void CNote::RepaintAttached()
{
    CTrkBar* own = gCurTrkBar;
    TAttachedItems list;
    CollectAttachedItems (list, WHOLE_ITEM_PART);
    for (int i = 0; i < list.count; ++i)
    {
        const TAttachedItem& entry = list.entries[static_cast<std::size_t> (i)];
        if (entry.trkBar != nullptr)
            entry.trkBar->LinkChain();
        entry.item->AddUpdateRect();
    }
    if (own != nullptr)
        own->LinkChain();
}

// The beam through the finder, with the measures from its bar to the note's.
const CBeam* CNote::FindNoteBeam (int& barOffset) const
{
    barOffset = 0;
    if (! HasFlag (HAS_BEAM) || gCurTrkBar == nullptr || gNoteLinkFinder == nullptr)
        return nullptr;
    CTrkBar* where = nullptr;
    CBarItem* beam = gNoteLinkFinder (*gCurTrkBar, *this, TNoteLink::BEAM, 0, where);
    if (beam == nullptr || beam->m_type != BEAM_OBJ)
        return nullptr;
    if (where != nullptr)
        barOffset = std::max (0, gCurTrkBar->GetBarIndex() - where->GetBarIndex());
    return static_cast<const CBeam*> (beam);
}

namespace
{
    // A value given at a beam's two ends, read at the note's slot on the
    // straight line between them (slots of later measures count 1024 each).
    int AlongBeam (const CBeam& beam, int slot, int barOffset, int startValue, int endValue)
    {
        const TBeamLevel& level = *beam.GetLevels();
        const int from = level.m_startSlot;
        const int to = level.m_endSlot + 1024 * level.m_endBar;
        const int at = slot + 1024 * barOffset;
        if (at <= from || to <= from)
            return startValue;
        if (at >= to)
            return endValue;
        return startValue + static_cast<int> (static_cast<long long> (endValue - startValue) * (at - from) / (to - from));
    }

    // Whether the beam starts on the staff of a head part.
    bool BeamOnStaffOf (const CBeam& beam, const THeadPart& head)
    {
        return (beam.m_staves & CBeam::START_STAFF_MASK) == head.GetStaff();
    }
}

// Half the stem, scaled as the note is (or its first head, grace notes unscaled).
int CNote::GetHalfStem() const
{
    const THeadPart* head0 = GetPart (0);
    int half = GetStemLength (false) / 2;
    const int pct = m_scalePct != 0 ? m_scalePct : (IsGrace() || head0 == nullptr ? 0 : head0->m_scalePct);
    if (pct != 0)
        half = (half * pct + 49) / 100;
    return half;
}

// From the outer heads, the base head, the tip head, the beam's line at
// the note or the stem's middle.
int CNote::GetOuterSPos (bool above, bool tipHead) const
{
    const THeadPart* head0 = GetPart (0);
    if (head0 == nullptr)
        return 0;
    const bool up = StemIsUp();
    const int side = above ? 1 : -1;
    if (GetValueIndex() <= WHOLE_NOTE_INDEX || (HasNoteFlag (TABLATURE) && HasNoteFlag (HIDE_STEM)))
        return above ? GetTopScalePos() + 1 : GetBottomScalePos() - 1;
    if (above != up)
        return GetBasePos() + side;
    const THeadPart* tip = GetPart (std::max (0, m_numParts - 1));
    if (tip == nullptr)
        tip = head0;
    if (tipHead)
        return tip->m_sPos + side;
    int barOffset = 0;
    if (const CBeam* beam = FindNoteBeam (barOffset); beam != nullptr && BeamOnStaffOf (*beam, *tip))
    {
        const TBeamLevel& level = *beam->GetLevels();
        const int start = beam->m_startSPos - (level.m_startVOffset + 12) / 50;
        const int end = beam->m_endSPos + (-level.m_endVOffset - 12) / 50;
        return AlongBeam (*beam, GetSlot(), barOffset, start, end) + side;
    }
    return up ? GetBasePos() + GetHalfStem() : GetBasePos() - GetHalfStem() - 1;
}

// Fiftieths of a step: the beam's line on the stem side, outer heads of
// stemless notes, the base away from the stem, the tip head, or half the stem.
int CNote::GetMarkBasePos (bool above, bool tipHead) const
{
    const THeadPart* head0 = GetPart (0);
    if (head0 == nullptr)
        return 0;
    const bool up = StemIsUp();
    const THeadPart* tip = GetPart (std::max (0, m_numParts - 1));
    if (tip == nullptr)
        tip = head0;
    if (above == up)
    {
        int barOffset = 0;
        if (const CBeam* beam = FindNoteBeam (barOffset); beam != nullptr && BeamOnStaffOf (*beam, *tip))
        {
            const TBeamLevel& level = *beam->GetLevels();
            const int start = beam->m_startSPos * 50 + (level.Has (TBeamLevel::LEFT_UP) ? 60 : 0) - level.m_startVOffset - 60;
            const int end = beam->m_endSPos * 50 + (level.Has (TBeamLevel::RIGHT_UP) ? 60 : 0) - level.m_endVOffset - 60;
            return AlongBeam (*beam, GetSlot(), barOffset, start, end);
        }
    }
    if (HasFlag (HAS_BEAM) && gCurTrkBar != nullptr && gNoteLinkFinder != nullptr)
    {
        // A beam bit whose beam is gone is repaired where it is met.
        int barOffset = 0;
        if (FindNoteBeam (barOffset) == nullptr)
            const_cast<CNote*> (this)->SetRhythmFlag (HAS_BEAM, false);
    }
    int pos = 0;
    if (GetValueIndex() <= WHOLE_NOTE_INDEX || (HasNoteFlag (TABLATURE) && HasNoteFlag (HIDE_STEM)))
        pos = above ? GetTopScalePos() + (up ? 1 : 2) : GetBottomScalePos() - (up ? 2 : 1);
    else if (above != up)
        pos = GetBasePos() + (above ? 1 : -1);
    else if (tipHead)
        pos = tip->m_sPos + (up ? 1 : -1);
    else
        pos = up ? GetBasePos() + GetHalfStem() : GetBasePos() - GetHalfStem();
    return pos * 50;
}

// The outer position for a slur end, one lower over a stem-up unbeamed
// stem, pushed clear of the marks; worked out on the given track-bar.
int CNote::GetSlurSPos (CTrkBar* trkBar, bool above, bool graceOnly)
{
    CTrkBar* saved = gCurTrkBar;
    if (trkBar != nullptr && trkBar != saved)
        trkBar->LinkChain();
    int pos = GetOuterSPos (above, false);
    if (above && StemIsUp() && GetValueIndex() >= HALF_NOTE_INDEX && ! HasFlag (HAS_BEAM))
        --pos;
    const CStaff* staff = gCurStaff;
    if (staff != nullptr && GetNumMarks() > 0 && (! graceOnly || IsGrace()))
    {
        const int row = GetStaff();
        const int x = static_cast<int> (GetHeadX());
        std::int16_t fine = 0;
        for (int i = 0; i < GetNumMarks(); ++i)
        {
            TNoteMark* mark = GetMark (i);
            if (mark == nullptr || mark->IsDeleted() || ! mark->HasMetrics())
                continue;
            const auto box = GetMarkBounds (*mark, x);
            const int top = staff->YToPosClamped (box.getY(), row, fine);
            const int bottom = staff->YToPosClamped (box.getBottom(), row, fine);
            if (above)
            {
                if (mark->m_code == 25)
                    pos = top + 1;
                else if (pos > 3 && top + 1 > pos)
                    pos = top + 1;
            }
            else
            {
                if (mark->m_code == 25)
                    pos = top;
                else if (pos < -3 && bottom - 1 < pos)
                    pos = bottom - 1;
            }
        }
    }
    if (trkBar != nullptr && trkBar != saved && saved != nullptr)
        saved->LinkChain();
    return pos;
}

// Forwarded to the note's attachments.
void CNote::ShiftHeadPosLinked (int n, int steps, int oldPitch)
{
    CNoteAttachments (*this).ShiftHeadPosLinked (n, steps, oldPitch);
}

// Forwarded to the note's attachments.
void CNote::DeleteHeadLinks (int n)
{
    CNoteAttachments (*this).DeleteHeadLinks (n);
}

// Forwarded to the note's attachments.
void CNote::SortGlissPositions (TNoteLink link)
{
    CNoteAttachments (*this).SortGlissPositions (link);
}

// The ties, glissandi, slides and lyrics follow the note to the new slot;
// then the note moves.
void CNote::Ops::SetSlotRaw (CNote& self, int slot)
{
    CNoteAttachments (self).MoveLinksToSlot (slot);
    CRawNote::Ops::SetSlotRaw (self, slot);
}

// ---------------------------------------------------------------------------
// Ties and what hangs on the note, worked by CNoteAttachments.

// Forwarded to the note's attachments.
void CNote::AlignTies (int track, bool setDirection)
{
    CNoteAttachments (*this).AlignTies (track, setDirection);
}

// Forwarded to the note's attachments.
void CNote::RelinkTies()
{
    CNoteAttachments (*this).RelinkTies();
}

// Forwarded to the note's attachments.
void CNote::GetAffectedBars (int& first, int& last)
{
    CNoteAttachments (*this).GetAffectedBars (first, last);
}

// Forwarded to the note's attachments.
void CNote::FlagAttachedItems()
{
    CNoteAttachments (*this).FlagAttachedItems();
}

// ---------------------------------------------------------------------------
// Drawing.

// Double whole, whole, half or black; a shaped head (slashes among them)
// filled or open by the value; none for a hidden head or a fret number.
std::uint16_t CNote::GetHeadGlyph (const THeadPart& head) const
{
    const int type = head.GetHeadType();
    const int index = GetValueIndex();
    if (type == 1 || IsFretHead (type))
        return 0;
    if (type > 0 && type < NUM_HEAD_SHAPES)
        return GetHeadShapeGlyph (type, index <= HALF_NOTE_INDEX);
    switch (index)
    {
        case 0: return GLYPH_DOUBLE_WHOLE_HEAD;
        case 1: return GLYPH_WHOLE_HEAD;
        case 2: return GLYPH_HALF_HEAD;
        default: return GLYPH_BLACK_HEAD;
    }
}

// The slot's x.
float CNote::GetHeadX() const
{
    return static_cast<float> (ChainSlotToX (GetSlot()));
}

// Ledger lines, the accidental left of the column, and the head beside the
// stem's side by its displacement.
void CNote::DrawHead (int n, float x, float headWidth)
{
    const CStaff* staff = gCurStaff;
    const THeadPart* head = GetPart (n);
    if (staff == nullptr || head == nullptr)
        return;
    const int row = head->GetStaff();
    const int y = staff->PosToY (head->m_sPos, row, 0);
    const int hOffset = head->GetHOffset();
    const float hx = x + (hOffset == 1 ? headWidth : (hOffset < 0 ? -headWidth : 0.0f));

    if ((staff->m_flagsB & CStaff::FLAGB_SHOW_LEGERS) != 0)
        staff->DrawLedgerLines (hx, head->m_sPos, row);

    PickDrawColour (IsSelected() && (head->IsSelected() || CountSelectedParts() == 0));
    if (head->GetAccidental() != 0 && head->ShowsAccidental() && ! HasFlag (RHYTHMIC))
        DrawAccidental (x, n);

    if (IsFretHead (head->GetHeadType()))
        DrawFretNumber (*staff, row, hx + headWidth / 2.0f, y, head->GetHeadType() - FIRST_FRET_HEAD);
    else if (const std::uint16_t glyph = GetHeadGlyph (*head); glyph != 0)
        gArtist->DrawGlyph (hx, static_cast<float> (y), glyph);
    if ((head->m_links & THeadPart::PAREN) != 0)
        DrawHeadParens (hx, y, headWidth);
}

// Left of the column by the scaled column offset, the gap and the sign's
// width; a courtesy sign stands between its parentheses, the closing one
// where the sign alone would end.
void CNote::DrawAccidental (float x, int n)
{
    const CStaff* staff = gCurStaff;
    const THeadPart* head = GetPart (n);
    if (staff == nullptr || head == nullptr)
        return;
    const std::uint16_t glyph = GetAccidentalGlyph (head->GetAccidental());
    if (glyph == 0)
        return;
    const int row = head->GetStaff();
    const auto y = static_cast<float> (staff->PosToY (head->m_sPos, row, 0));
    const int pct = head->m_scalePct != 0 ? head->m_scalePct : (m_scalePct != 0 ? m_scalePct : 100);
    const float offset = staff->HundredthsOfSpace (row, static_cast<float> (4 * head->m_accOffset * pct) / 100.0f + ACCIDENTAL_GAP);
    float right = x - offset;
    if (head->IsCourtesy())
    {
        right -= gArtist->GetGlyphWidthF (GLYPH_PAREN_RIGHT);
        gArtist->DrawGlyph (right, y, GLYPH_PAREN_RIGHT);
    }
    const float ax = right - gArtist->GetGlyphWidthF (glyph);
    gArtist->DrawGlyph (ax, y, glyph);
    if (head->IsCourtesy())
        gArtist->DrawGlyph (ax - gArtist->GetGlyphWidthF (GLYPH_PAREN_LEFT), y, GLYPH_PAREN_LEFT);
}

// The notehead parentheses on either side of a head.
void CNote::DrawHeadParens (float hx, int y, float headWidth)
{
    const float left = gArtist->GetGlyphWidthF (GLYPH_HEAD_PAREN_LEFT);
    gArtist->DrawGlyph (hx - left, static_cast<float> (y), GLYPH_HEAD_PAREN_LEFT);
    gArtist->DrawGlyph (hx + headWidth, static_cast<float> (y), GLYPH_HEAD_PAREN_RIGHT);
}

// Head 0's staff when all the heads share it and it is not the note's.
int CNote::GetStemRow() const
{
    const THeadPart* first = GetPart (0);
    if (first == nullptr || first->GetStaff() == GetStaff())
        return GetStaff();
    for (int n = 1; n < m_numParts; ++n)
        if (const THeadPart* h = GetPart (n); h != nullptr && h->GetStaff() != first->GetStaff())
            return GetStaff();
    return first->GetStaff();
}

// The y of the stem tip: the base head moved by the stem length.
int CNote::GetStemTipY() const
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return 0;
    const int row = GetStemRow();
    const int base = staff->PosToY (GetBasePos(), row, 0);
    const float length = staff->GetSpaceSize (row) * static_cast<float> (GetStemLength (false)) / 4.0f;
    return StemIsUp() ? base - static_cast<int> (length) : base + static_cast<int> (length);
}

// From the farthest head to the tip, on the right of the column with the
// stem up and on its left with it down; an unbeamed note's flags at the tip.
// A beamed note's stem is drawn by its beam, which knows where it ends.
void CNote::DrawStem (float x, float headWidth)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || GetValueIndex() <= WHOLE_NOTE_INDEX || HasNoteFlag (HIDE_STEM) || HasFlag (HAS_BEAM))
        return;
    const int row = GetStemRow();
    const bool up = StemIsUp();
    int far = GetBasePos();
    for (int n = 0; n < m_numParts; ++n)
        if (const THeadPart* h = GetPart (n); h != nullptr && ! h->IsHidden() && h->GetStaff() == GetPart (0)->GetStaff())
            far = up ? std::max (far, static_cast<int> (h->m_sPos)) : std::min (far, static_cast<int> (h->m_sPos));
    const float thickness = staff->PageToViewScaled (gChainView.stemLineUnits, row);
    const float sx = up ? x + headWidth - thickness / 2.0f : x + thickness / 2.0f;
    const int tip = GetStemTipY();
    const int yFrom = staff->PosToY (up ? std::min (far, GetBasePos()) : std::max (far, GetBasePos()), row, 0);
    gArtist->DrawStem (sx, yFrom, tip, up, thickness);

    if (! HasFlag (HAS_BEAM) && GetNumFlags() > 0)
    {
        const auto glyph = static_cast<std::uint16_t> (GLYPH_FLAG_8TH_UP + 2 * (GetNumFlags() - 1) + (up ? 0 : 1));
        gArtist->DrawGlyph (sx - thickness / 2.0f, static_cast<float> (tip), glyph);
    }
    if (HasGraceSlash())
        DrawGraceSlash (sx, tip, up, headWidth, thickness);
}

// Grace notes are slashed unless the slash was taken away.
bool CNote::HasGraceSlash() const
{
    return IsGrace() && ! HasNoteFlag (HIDE_SLASH);
}

// Centred on the stem a little more than a head's width in from the tip,
// where it crosses the flag, and one and a half heads wide.
void CNote::DrawGraceSlash (float stemX, int tipY, bool up, float headWidth, float thickness)
{
    const float centreY = static_cast<float> (tipY) + (up ? 1.1f : -1.1f) * headWidth;
    const float dx = 0.75f * headWidth;
    const float dy = 0.55f * headWidth;
    const float rise = up ? dy : -dy;
    gArtist->DrawThickLine (stemX - dx, centreY + rise, stemX + dx, centreY - rise, std::max (1.0f, thickness));
}

// One dot per dot count behind the column (a head further right when the
// dots are shifted), moved by each head's dot offset.
void CNote::DrawDots (float x, float headWidth)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr || GetNumDots() == 0)
        return;
    const float space = staff->GetSpaceSize (GetStaff());
    const float startX = x + headWidth * (HasFlag (DOTS_RIGHT) ? 2.0f : 1.0f) + space / 4.0f;
    for (int n = 0; n < m_numParts; ++n)
    {
        const THeadPart* h = GetPart (n);
        if (h == nullptr || h->IsHidden())
            continue;
        const int y = staff->PosToY (h->m_sPos + h->GetDotVOffset(), h->GetStaff(), 0);
        for (int d = 0; d < GetNumDots(); ++d)
            gArtist->DrawAugDot (startX + static_cast<float> (d) * space / 2.0f, y);
    }
}

// The trills that reach on; the note itself stays on its own system.
void CNote::Ops::DrawContinuation (CNote& self, int x)
{
    self.DrawMarkContinuations (x);
}

// The heads with their accidentals, the stem and flags, the dots and the
// marks; in the edit-MIDI-data view the raw note's bars.
// The marks' editor, through the command router.
void CNote::Ops::EditAction (CNote& self)
{
    if (gEditActionLinks.editMarks)
        gEditActionLinks.editMarks (self);
}

void CNote::Ops::Draw (CNote& self)
{
    const CStaff* staff = gCurStaff;
    if (gEditMidiData)
    {
        CRawNote::Ops::Draw (self);
        return;
    }
    if (staff == nullptr)
        return;
    gArtist->PushFont();
    gArtist->SetMusicFont (NoteFontSize (self, *staff), 0);
    const THeadPart* first = self.GetPart (0);
    const float headWidth = first != nullptr ? gArtist->GetGlyphWidthF (self.GetHeadGlyph (*first)) : 0.0f;
    gChainView.headWidth = static_cast<int> (headWidth);
    const float x = self.GetHeadX();

    for (int n = 0; n < self.m_numParts; ++n)
        if (const THeadPart* h = self.GetPart (n); h != nullptr && (! h->IsHidden() || (h->IsSelected() && ! gPrinting)))
            self.DrawHead (n, x, headWidth);
    self.PickDrawColour (self.IsSelected());
    self.DrawStem (x, headWidth);
    self.DrawDots (x, headWidth);
    self.DrawMarks (static_cast<int> (x));
    gArtist->SetColour (juce::Colours::black);
    gArtist->PopFont();
}

// The raw view's span in the edit-MIDI-data mode; else the first trill's.
int CNote::Ops::GetBarSpan (const CNote& self)
{
    if (gEditMidiData)
        return CRawNote::Ops::GetBarSpan (self);
    for (int i = 0; i < self.GetNumMarks(); ++i)
        if (const TNoteMark* mark = self.GetMark (i); mark != nullptr && (mark->m_code == 0 || mark->m_code == 1))
            return mark->m_trill.endBar;
    return 0;
}

// Some but not all heads selected: those heads take the percent; else the note.
void CNote::Ops::SetScale (CNote& self, int percent)
{
    // A bare header of the note's code has no head parts to read.
    const int selected = self.m_length >= FIXED_SIZE ? self.CountSelectedParts() : 0;
    if (selected == 0 || selected == self.m_numParts)
    {
        CRawNote::Ops::SetScale (self, percent);
        return;
    }
    for (int n = 0; n < self.m_numParts; ++n)
        if (THeadPart* h = self.GetPart (n); h != nullptr && h->IsSelected())
            h->m_scalePct = static_cast<std::uint8_t> (percent);
}

// The marks' symbol and text fonts by name through the file's font table;
// text marks 100-107 take the default text font at 12 points; older files'
// sizes shrink to 0.7.
void CNote::Ops::ConvertOldFont (CNote& self, std::span<const TFontStorage> fontTable)
{
    for (int i = 0; i < self.GetNumMarks(); ++i)
    {
        TNoteMark* mark = self.GetMark (i);
        if (mark == nullptr || mark->IsDeleted())
            continue;
        if (! mark->IsSymbol())
            continue;
        TFontInfo font = mark->GetFont();
        if (mark->m_code <= 107)
        {
            font.m_id = gTextFont.m_id;
            font.m_size = 12;
        }
        else
            font.m_id = static_cast<std::int16_t> (MapFileFontId (fontTable, font.m_id));
        if (gFileVersion < 1280)
            font.m_size = static_cast<std::int16_t> (std::lround (font.m_size * 0.7));
        mark->SetFont (font);
    }
}

// Never re-placed by the generic drop.
bool CNote::Ops::IsMovable (const CNote&) { return false; }

// ---------------------------------------------------------------------------
// Hit tests.

// A square of three staff-line thicknesses (at least 1 each) on the tip.
juce::Rectangle<int> CNote::GetStemHandle() const
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return {};
    const int row = GetStaff();
    const int line = std::max (1, static_cast<int> (staff->PageToViewScaled (gChainView.staffLineUnits, row)));
    const int size = 3 * line;
    const float headWidth = static_cast<float> (gChainView.headWidth);
    const int x = static_cast<int> (StemIsUp() ? GetHeadX() + headWidth : GetHeadX());
    return { x - size / 2, GetStemTipY() - size / 2, size, size };
}

// A head's glyph box beside the column, the stem handle, or the union of
// the heads, their accidentals, the dots and the stem.
void CNote::Ops::GetPartBounds (const CNote& self, juce::Rectangle<int>& bounds, int part)
{
    bounds = {};
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return;
    if (gEditMidiData)
    {
        CRawNote::Ops::GetPartBounds (self, bounds, part);
        return;
    }
    if (part == -2)
    {
        bounds = self.GetStemHandle();
        return;
    }
    const float space = staff->GetSpaceSize (self.GetStaff());
    const int pct = self.m_scalePct != 0 ? self.m_scalePct : 100;
    const int headWidth = gChainView.headWidth > 0 ? gChainView.headWidth : static_cast<int> (space * 1.18f * pct / 100.0f);
    const int height = static_cast<int> (space * pct / 100.0f);
    const int x = static_cast<int> (self.GetHeadX());
    const auto headBox = [&] (const THeadPart& h) {
        const int hOffset = h.GetHOffset();
        const int hx = x + (hOffset == 1 ? headWidth : (hOffset < 0 ? -headWidth : 0));
        const int y = staff->PosToY (h.m_sPos, h.GetStaff(), 0);
        return juce::Rectangle<int> (hx, y - height / 2, headWidth, height);
    };
    if (part != WHOLE_ITEM_PART)
    {
        if (const THeadPart* h = self.GetPart (part))
            bounds = headBox (*h);
        return;
    }
    for (int n = 0; n < self.m_numParts; ++n)
    {
        const THeadPart* h = self.GetPart (n);
        if (h == nullptr || h->IsHidden())
            continue;
        auto box = headBox (*h);
        if (h->ShowsAccidental() && h->GetAccidental() != 0)
        {
            float widen = space * static_cast<float> (h->m_accOffset * 4 + 100) / 100.0f;
            if (h->GetStaff() >= 3)
                widen *= 0.75f;
            box = box.withLeft (box.getX() - static_cast<int> (widen));
        }
        bounds = bounds.isEmpty() ? box : bounds.getUnion (box);
    }
    if (self.GetNumDots() > 0)
        bounds = bounds.withRight (bounds.getRight() + headWidth * self.GetNumDots());
    if (self.GetValueIndex() > WHOLE_NOTE_INDEX && ! self.HasNoteFlag (HIDE_STEM))
    {
        const int tip = self.GetStemTipY();
        bounds = bounds.getUnion (juce::Rectangle<int> (bounds.getX(), tip, 1, 1));
        if (self.StemIsUp() && ! self.HasFlag (HAS_BEAM) && self.GetNumFlags() > 0)
            bounds = bounds.withRight (bounds.getRight() + headWidth);
    }
}

// One sign's width (two with its parentheses) left of the head's box by
// its column offset and the gap, a space and a half high on the head.
juce::Rectangle<int> CNote::GetAccidentalBounds (int n) const
{
    const CStaff* staff = gCurStaff;
    const THeadPart* h = GetPart (n);
    if (staff == nullptr || h == nullptr || ! h->ShowsAccidental() || h->GetAccidental() == 0)
        return {};
    juce::Rectangle<int> box;
    Ops::GetPartBounds (*this, box, n);
    const float space = staff->GetSpaceSize (h->GetStaff());
    const int width = static_cast<int> (space * (h->IsCourtesy() ? 2.0f : 1.0f));
    const int right = box.getX() - static_cast<int> (space * (4.0f * h->m_accOffset + ACCIDENTAL_GAP) / 100.0f);
    const int y = staff->PosToY (h->m_sPos, h->GetStaff(), 0);
    const int height = static_cast<int> (space * 1.5f);
    return { right - width, y - height / 2, width, height };
}

// Heads and accidentals, then marks, then the stem handle.
bool CNote::Ops::PointInside (CNote& self, juce::Point<int> point)
{
    if (! self.IsVisible() && ! self.IsSelected())
        return false;
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return false;
    for (int n = 0; n < self.m_numParts; ++n)
    {
        const THeadPart* h = self.GetPart (n);
        if (h == nullptr || (h->IsHidden() && ! h->IsSelected()))
            continue;
        juce::Rectangle<int> box;
        GetPartBounds (self, box, n);
        if (box.contains (point))
        {
            gHitPart = n;
            gHitArea = HIT_AREA_HEAD;
            return true;
        }
        if (self.GetAccidentalBounds (n).contains (point))
        {
            gHitPart = n;
            gHitArea = HIT_AREA_ACCIDENTAL;
            return true;
        }
    }
    if (self.HitTestMarks (point, static_cast<int> (self.GetHeadX())))
        return true;
    const int index = self.GetValueIndex();
    const bool beamed = self.HasFlag (HAS_BEAM);
    if (index >= HALF_NOTE_INDEX && (! beamed || index <= QUARTER_NOTE_INDEX) && self.GetStemHandle().contains (point))
    {
        gHitPart = STEM_HANDLE;
        gHitArea = HIT_AREA_HEAD;
        return true;
    }
    return false;
}

// The mark area, the accidental, the stem handle (head part -2), else the
// head itself.
CDragTask* CNote::Ops::CreateDragTask (CNote&)
{
    if (gDragTaskLinks.create == nullptr)
        return nullptr;
    if (gHitArea == HIT_AREA_MARK)
        return gDragTaskLinks.create (TDragTaskKind::mark);
    if (gHitArea == HIT_AREA_ACCIDENTAL)
        return gDragTaskLinks.create (TDragTaskKind::accidental);
    if (gHitPart == STEM_HANDLE)
        return gDragTaskLinks.create (TDragTaskKind::stem);
    return gDragTaskLinks.create (TDragTaskKind::note);
}
