#include "notation/BeamLayout.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/score/CStaff.h"
#include "model/score/ScoreLinks.h"
#include "model/score/TChainView.h"
#include "notation/BeamPlacement.h"
#include "notation/CBeam.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/CRest.h"
#include "notation/NoteLinks.h"
#include "music/NoteGlyphTable.h"
#include "prefs/TEngraverSettings.h"
#include "render/CArtist.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr std::uint16_t GLYPH_TUPLET_ZERO = 0xE880;
    // Handles are this long (scaled to the zoom).
    constexpr int HANDLE_SIZE = 3;

    // The metrics of one drawing of a beam, view units.
    struct TBeamMetrics
    {
        int row = 0;
        float fontSize = 1.0f;      // the staff's font unit
        float musicSize = 3.0f;     // the music font's size for the heads
        int headWidth = 1;
        float stemThickness = 1.0f;
        int beamThickness = 1;      // T
        int spacing = 1;            // S
        int fractionalWidth = 1;    // W
    };

    // The beam's percent applied to a length: (value × percent + 49) / 100.
    int ScaleByPercent (int value, int percent)
    {
        if (percent == 0 || percent == 100)
            return value;
        return (value * percent + 49) / 100;
    }

    // A line width of the engraver's settings (page units) on the staff, in
    // whole view units, scaled by the beam's percent, at least 1.
    int EngraverWidth (int pageUnits, const CStaff& staff, int row, int percent)
    {
        const int width = static_cast<int> (staff.PageToViewScaled (pageUnits, row) + 0.5f);
        return std::max (1, ScaleByPercent (width, percent));
    }

    // The metrics for the current staff: the beam's thickness and the gap
    // between its levels come from the engraver's settings.
    TBeamMetrics GetMetrics (const CBeam& beam, const CStaff& staff)
    {
        TBeamMetrics m;
        m.row = beam.GetStartStaff();
        m.fontSize = staff.GetFontSize (m.row);
        m.musicSize = 3.0f * m.fontSize;
        if (beam.m_scalePct != 0 && beam.m_scalePct != 100)
            m.musicSize = m.musicSize * beam.m_scalePct / 100.0f;
        gArtist->PushFont();
        gArtist->SetMusicFont (m.musicSize, 0);
        m.headWidth = std::max (1, static_cast<int> (gArtist->GetGlyphWidthAt (beam.Has (CBeam::GRACE) ? 0.0f : m.musicSize,
                                                                               GLYPH_BLACK_NOTEHEAD)));
        gArtist->PopFont();
        m.stemThickness = std::max (1.0f, staff.PageToViewScaled (gChainView.stemLineUnits, m.row));
        m.beamThickness = EngraverWidth (gEngraver.beamLineUnits, staff, m.row, beam.m_scalePct);
        m.spacing = EngraverWidth (gEngraver.beamGapUnits, staff, m.row, beam.m_scalePct);
        if (m.fontSize >= 2.0f * static_cast<float> (m.beamThickness))
            ++m.spacing;
        m.fractionalWidth = std::min (static_cast<int> (m.fontSize), m.headWidth);
        return m;
    }

    // The highest and lowest head positions of a note (0 for a rest).
    void GetHeadRange (const CBarItem& item, int& top, int& bottom)
    {
        const auto& head = static_cast<const CRawHead&> (item);
        top = head.GetTopScalePos();
        bottom = head.GetBottomScalePos();
    }

    // The beam line's y at x.
    int LineYAt (const TBeamEnds& ends, int x)
    {
        return CPoint::InterpolateY (ends.left, ends.right, x);
    }

    // How the current track shows the rhythm of tablature.
    enum class TTabRhythm
    {
        NOT_TABLATURE,
        HIDDEN,         // no rhythm drawn
        INSIDE,         // stems among the strings
        OUTSIDE,        // stems and beams kept off the staff
    };

    // Bits of the track's second staff-flag byte.
    constexpr std::uint8_t TAB_STEMS_OUTSIDE = 0x01;
    constexpr std::uint8_t TAB_RHYTHMS = 0x04;

    TTabRhythm GetTabRhythm()
    {
        const CTrack* track = gCurTrack;
        if (track == nullptr || ! track->IsTablature())
            return TTabRhythm::NOT_TABLATURE;
        if ((track->m_staffFlags2 & TAB_RHYTHMS) == 0)
            return TTabRhythm::HIDDEN;
        return (track->m_staffFlags2 & TAB_STEMS_OUTSIDE) != 0 ? TTabRhythm::OUTSIDE : TTabRhythm::INSIDE;
    }

    // Whether the chain view says the measures end before the offset.
    bool PastLastBar (int barOffset)
    {
        const auto& bars = gChainView.bars;
        for (int k = 0; k < barOffset && k < static_cast<int> (bars.size()); ++k)
            if (bars[static_cast<std::size_t> (k)].last)
                return true;
        return false;
    }
}

// The track-bar offset measures on in the track of the first.
CTrkBar* GetBeamTrkBar (CTrkBar& first, int offset)
{
    if (offset == 0)
        return &first;
    CTrack* track = GetScoreTrack (first.m_pScore, first.m_track);
    return track != nullptr ? track->GetTrkBar (first.GetBarIndex() + offset) : nullptr;
}

// The members bar by bar, in record order.
std::vector<TBeamMemberAt> FindBeamMembers (const CBeam& beam, CTrkBar& first, int limit)
{
    std::vector<TBeamMemberAt> members;
    for (int k = 0; k <= beam.m_firstLevel.m_endBar; ++k)
    {
        CTrkBar* trkBar = GetBeamTrkBar (first, k);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            break;
        for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            if (beam.IsMember (*item, k))
            {
                if (static_cast<int> (members.size()) >= limit)
                    return members;
                members.push_back ({ item, k });
            }
    }
    return members;
}

namespace
{
    // Whether a tuplet item of the voice stands over the beam's first note:
    // the item then shows the group's number itself (with its bracket,
    // handles and offsets), and the beam's own number on the primary would
    // stand beside it a second time.
    bool TupletItemShowsNumber (const CBeam& beam)
    {
        CTrkBar* first = gCurTrkBar;
        if (first == nullptr || gNoteLinkFinder == nullptr)
            return false;
        for (const TBeamMemberAt& found : FindBeamMembers (beam, *first))
        {
            if (! found.item->IsNote())
                continue;
            CTrkBar* trkBar = GetBeamTrkBar (*first, found.barOffset);
            if (trkBar == nullptr)
                return false;
            CTrkBar* foundIn = trkBar;
            return gNoteLinkFinder (*trkBar, static_cast<const CRawNote&> (*found.item), TNoteLink::TUPLET, 0, foundIn) != nullptr;
        }
        return false;
    }
}

// The end points (see the header).
TBeamEnds GetBeamEnds (CBeam& beam)
{
    TBeamLevel& primary = beam.m_firstLevel;
    if (PastLastBar (primary.m_endBar))
    {
        primary.m_endBar = 0;
        primary.m_endSlot = MAX_SLOT;
    }

    TBeamEnds ends;
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return ends;
    const TBeamMetrics m = GetMetrics (beam, *staff);
    const float sixteenth = staff->GetSpaceSize (m.row) / 16.0f;

    ends.left.m_x = ChainBarSlotToX (0, primary.m_startSlot) + static_cast<int> (primary.m_startHOffset * sixteenth);
    if (primary.Has (TBeamLevel::LEFT_UP))
        ends.left.m_x += m.headWidth;
    ends.right.m_x = ChainBarSlotToX (primary.m_endBar, primary.m_endSlot)
                     + static_cast<int> (primary.m_endHOffset * sixteenth);
    if (primary.Has (TBeamLevel::RIGHT_UP))
        ends.right.m_x += m.headWidth;
    ends.left.m_y = staff->PosToY (beam.m_startSPos, beam.GetStartStaff(), primary.m_startVOffset);
    ends.right.m_y = staff->PosToY (beam.m_endSPos, beam.GetEndStaff(), primary.m_endVOffset);
    // Tablature rhythm outside the staff: a beam above keeps a font size
    // above the top line.
    if (GetTabRhythm() == TTabRhythm::OUTSIDE && primary.Has (TBeamLevel::LEFT_UP))
    {
        const int limit = staff->GetTopLineY (m.row) - static_cast<int> (m.fontSize);
        ends.left.m_y = std::min (ends.left.m_y, limit);
        ends.right.m_y = std::min (ends.right.m_y, limit);
    }
    return ends;
}

// The members in order, their stems pointed at the beam (see the header).
std::vector<TBeamMember> LayoutBeamMembers (CBeam& beam, TBeamEnds& ends)
{
    std::vector<TBeamMember> members;
    CTrkBar* first = gCurTrkBar;
    const CStaff* staff = gCurStaff;
    if (first == nullptr || staff == nullptr)
        return members;
    const TBeamMetrics m = GetMetrics (beam, *staff);
    const TBeamLevel& primary = beam.m_firstLevel;
    const TTabRhythm tabRhythm = GetTabRhythm();

    for (const TBeamMemberAt& found : FindBeamMembers (beam, *first))
    {
        CBarItem* item = found.item;
        const int k = found.barOffset;
        beam.m_flags = static_cast<std::uint8_t> ((beam.m_flags & ~BAR_ITEM_MUTE) | (item->m_flags & BAR_ITEM_MUTE));
        // Notes drawn without stems from this beam are not laid out by it.
        if (beam.Has (CBeam::NO_STEMS))
            continue;
        TBeamMember member;
        member.item = item;
        member.barOffset = k;
        member.slot = item->m_slot;
        member.isRest = item->IsRest();
        member.x = ChainBarSlotToX (k, item->m_slot);
        if (k == 0 && item->m_slot == primary.m_startSlot)
            member.role = TBeamMember::ROLE_FIRST;
        else if (k == primary.m_endBar && item->m_slot == primary.m_endSlot)
            member.role = TBeamMember::ROLE_LAST;
        members.push_back (member);
    }

    beam.m_options2 = static_cast<std::uint8_t> (beam.m_options2 & ~CBeam::TABLATURE);
    for (std::size_t i = 0; i < members.size(); ++i)
    {
        TBeamMember& member = members[i];
        if (member.isRest)
        {
            // A rest after the first member moves the stem position past its glyph.
            if (i != 0)
            {
                const auto& rest = static_cast<const CRest&> (*member.item);
                gArtist->PushFont();
                gArtist->SetMusicFont (m.musicSize, 0);
                member.x += static_cast<int> (gArtist->GetGlyphWidthAt (m.musicSize,
                                                static_cast<std::uint16_t> (CRest::FIRST_GLYPH + rest.GetValueIndex())));
                gArtist->PopFont();
            }
            continue;
        }
        auto& note = static_cast<CRawNote&> (*member.item);
        if (note.IsShiftedRight())
            member.x += m.headWidth;
        const int row = note.GetStaff();
        member.attachY = staff->PosToY (note.GetBasePos(), row, 0);
        if (note.HasNoteFlag (CRawNote::TABLATURE))
        {
            // A fret number's stem stands at its middle.
            member.x += m.headWidth / 2 - static_cast<int> (m.stemThickness);
            beam.m_options2 = static_cast<std::uint8_t> (beam.m_options2 | CBeam::TABLATURE);
        }
        else
        {
            int top = 0, bottom = 0;
            GetHeadRange (note, top, bottom);
            const int lineY = LineYAt (ends, member.x);
            // The beam above the head: the stem goes up from the lowest head at
            // the head's right edge, and leaves the note at its base head.
            const bool up = staff->PosToY (bottom, row, 0) > lineY;
            if (up)
                member.x += m.headWidth;
            note.SetStemUp (up);
            const THeadPart* head = note.GetPart (0);
            if (up && tabRhythm != TTabRhythm::NOT_TABLATURE && head != nullptr && head->GetHeadType() == 2)
                member.x += m.headWidth / 2;
            // Heads beyond the beam send a stem of their own to it.
            for (int part = 0; part < note.GetNumParts(); ++part)
                if (note.GetPart (part)->IsOppositeSide())
                {
                    const int y = staff->PosToY (note.GetPartStaffPos (part), GetHeadStaff (note, part), 0);
                    if (! member.hasOpposite || (up ? y < member.oppositeY : y > member.oppositeY))
                        member.oppositeY = y;
                    member.hasOpposite = true;
                }
        }
        member.extra = (note.m_noteFlags & CRawNote::STEM_EXTRA) >> 3;
    }

    // The primary runs from the first member's stem to the last one's.
    if (! members.empty())
    {
        ends.left.m_y = LineYAt (ends, members.front().x);
        ends.right.m_y = LineYAt (ends, members.back().x);
        ends.left.m_x = members.front().x;
        ends.right.m_x = members.back().x;
    }

    // The stem ends, and the ends' up bits.
    TBeamLevel& levelZero = beam.m_firstLevel;
    for (std::size_t i = 0; i < members.size(); ++i)
    {
        TBeamMember& member = members[i];
        if (member.isRest)
            continue;
        const bool isFirst = i == 0;
        const bool isLast = i + 1 == members.size();
        if (isFirst)
        {
            member.endY = ends.left.m_y;
            levelZero.Set (TBeamLevel::LEFT_UP, member.attachY > ends.left.m_y);
        }
        else if (isLast)
        {
            member.endY = ends.right.m_y;
            levelZero.Set (TBeamLevel::RIGHT_UP, member.attachY > ends.right.m_y);
        }
        else
            member.endY = LineYAt (ends, member.x);

        const bool down = member.endY > member.attachY;
        if (member.extra > 0)
        {
            const int push = m.beamThickness / 2 + m.spacing * member.extra - 1;
            member.endY += down ? push : -push;
        }
        if (down)
            member.endY += (isFirst || isLast) ? m.beamThickness : m.beamThickness - 1;
        else if (! isFirst && ! isLast)
            member.endY += m.beamThickness / 2;
    }
    return members;
}

// Draws the beam (see the header).
void DrawBeam (CBeam& beam)
{
    const CStaff* staff = gCurStaff;
    const TTabRhythm tabRhythm = GetTabRhythm();
    if (staff == nullptr || beam.GetLevelCount() == 0 || tabRhythm == TTabRhythm::HIDDEN)
        return;
    TBeamEnds ends = GetBeamEnds (beam);
    const TBeamMetrics m = GetMetrics (beam, *staff);
    std::vector<TBeamMember> members = LayoutBeamMembers (beam, ends);
    if (tabRhythm == TTabRhythm::OUTSIDE)
    {
        // Stems and beam stay half a font size off the staff on the beam's side.
        const bool above = beam.m_firstLevel.Has (TBeamLevel::LEFT_UP);
        const int half = static_cast<int> (m.fontSize / 2.0f);
        const int limit = above ? staff->GetTopLineY (m.row) - half : staff->GetBottomLineY (m.row) + half;
        auto keepOff = [&] (int& y) { y = above ? std::min (y, limit) : std::max (y, limit); };
        for (TBeamMember& member : members)
            if (! member.isRest)
                keepOff (member.endY);
        keepOff (ends.left.m_y);
        keepOff (ends.right.m_y);
    }
    const TBeamLevel& primary = beam.m_firstLevel;
    const bool broken = beam.Has (CBeam::BROKEN);
    const bool leftUp = primary.Has (TBeamLevel::LEFT_UP);

    if (primary.Has (TBeamLevel::FRACTIONAL))
    {
        if (primary.Has (TBeamLevel::FRACTIONAL_LEFT))
            ends.left.m_x -= m.headWidth;
        else
            ends.right.m_x = ends.left.m_x + m.headWidth;
    }

    beam.SetDrawColor (beam.IsSelected() && ! gPrinting, beam.GetVoice());

    // Stems.
    if (! beam.Has (CBeam::NO_STEMS) || beam.Has (CBeam::TREMOLO))
        for (std::size_t i = 0; i < members.size(); ++i)
        {
            const TBeamMember& member = members[i];
            if (member.isRest || member.endY == member.attachY)
                continue;
            if (broken && i != 0 && i + 1 != members.size())
                continue;
            if (member.x < ends.left.m_x || member.x > ends.right.m_x)
                continue;
            const bool up = member.endY < member.attachY;
            gArtist->DrawStem (static_cast<float> (member.x), member.attachY, member.endY, up, m.stemThickness);
            // A slashed group of grace notes shows one slash, on its first stem.
            if (i == 0 && member.item != nullptr && member.item->GetType() == TItemType::NOTE_OBJ
                && static_cast<const CNote&> (*member.item).HasGraceSlash())
                CNote::DrawGraceSlash (static_cast<float> (member.x), member.endY, up, static_cast<float> (m.headWidth),
                                       m.stemThickness);
            if (member.hasOpposite)
            {
                const int past = static_cast<int> (staff->Scale (2.0f, m.row));
                const int end = member.endY + (member.oppositeY < member.endY ? past : -past);
                gArtist->DrawStem (static_cast<float> (member.x), member.oppositeY, end, member.oppositeY > end,
                                   m.stemThickness);
            }
        }

    const bool leftFeather = beam.Has (CBeam::LEFT_FEATHERED);
    const bool rightFeather = beam.Has (CBeam::RIGHT_FEATHERED);
    const int brokenLength = static_cast<int> (1.5f * m.fontSize);

    // One piece of a level between two points, or the two stubs of a broken beam.
    auto drawPiece = [&] (const CPoint& from, const CPoint& to, int depth)
    {
        if (broken)
        {
            CPoint a = from, b { from.m_x + brokenLength, 0 };
            b.m_y = CPoint::InterpolateY (from, to, b.m_x);
            gArtist->DrawBeam (a, b, a, b, m.beamThickness, false, false, depth, m.spacing, rightFeather, leftFeather);
            CPoint c { to.m_x - brokenLength, 0 }, d = to;
            c.m_y = CPoint::InterpolateY (from, to, c.m_x);
            gArtist->DrawBeam (c, d, c, d, m.beamThickness, false, false, depth, m.spacing, rightFeather, leftFeather);
            return;
        }
        CPoint a = from, b = to;
        gArtist->DrawBeam (from, to, a, b, m.beamThickness, false, false, depth, m.spacing, rightFeather, leftFeather);
    };

    // The primary, its right end past a down stem by the stem's thickness.
    CPoint right = ends.right;
    if (! primary.Has (TBeamLevel::RIGHT_UP))
        right.m_x += static_cast<int> (m.stemThickness);
    drawPiece (ends.left, right, 0);

    // A tuplet number: digits centred on the beam line's middle.
    auto drawTuplet = [&] (int number, int x0, int x1, int push)
    {
        if (number <= 0 || beam.HasStaffFlag (CBeam::HIDE_TUPLET) || broken)
            return;
        const int mx = (x0 + x1) / 2;
        int y = LineYAt (ends, mx);
        if (leftUp)
            y -= std::max (1, static_cast<int> (m.fontSize / 4.0f)) + push;
        else
            y += std::max (1, static_cast<int> (2.3f * m.fontSize)) + push;
        gArtist->PushFont();
        gArtist->SetMusicFont (m.musicSize, 0);
        const juce::String digits (number);
        float width = 0.0f;
        for (auto c : digits)
            width += gArtist->GetGlyphWidthF (static_cast<std::uint16_t> (GLYPH_TUPLET_ZERO + (c - '0')));
        float x = static_cast<float> (mx) - width / 2.0f;
        for (auto c : digits)
        {
            const auto glyph = static_cast<std::uint16_t> (GLYPH_TUPLET_ZERO + (c - '0'));
            gArtist->DrawGlyph (x, static_cast<float> (y), glyph);
            x += gArtist->GetGlyphWidthF (glyph);
        }
        gArtist->PopFont();
    };
    if (! TupletItemShowsNumber (beam))
        drawTuplet (primary.m_tuplet, ends.left.m_x, ends.right.m_x, 0);

    // The secondary levels.
    const float sixteenth = staff->GetSpaceSize (m.row) / 16.0f
                            * (beam.GetStartStaff() >= 3 ? 0.75f : 1.0f);
    const bool useMembers = ! members.empty() && ! beam.Has (CBeam::TREMOLO);
    for (int n = 1; n < beam.GetLevelCount(); ++n)
    {
        TBeamLevel& level = beam.GetLevels()[n];
        if (PastLastBar (level.m_endBar))
        {
            level.m_endBar = 0;
            level.m_endSlot = MAX_SLOT;
        }
        int x0 = 0, x1 = 0;
        if (useMembers)
        {
            const TBeamMember* start = nullptr;
            const TBeamMember* end = nullptr;
            for (const TBeamMember& member : members)
            {
                if (member.barOffset == level.m_startBar && member.slot == level.m_startSlot && start == nullptr)
                    start = &member;
                if (member.barOffset == level.m_endBar && member.slot == level.m_endSlot)
                    end = &member;
            }
            // A level whose ends match no member ends the drawing of the levels.
            if (start == nullptr || end == nullptr)
                break;
            x0 = start->x;
            x1 = end->x;
        }
        else
        {
            x0 = ChainBarSlotToX (level.m_startBar, level.m_startSlot) + static_cast<int> (level.m_startHOffset * sixteenth);
            x1 = ChainBarSlotToX (level.m_endBar, level.m_endSlot) + static_cast<int> (level.m_endHOffset * sixteenth);
            if (level.Has (TBeamLevel::LEFT_UP))
                x0 += m.headWidth;
            if (level.Has (TBeamLevel::RIGHT_UP))
                x1 += m.headWidth;
        }
        if (level.Has (TBeamLevel::FRACTIONAL))
        {
            if (level.Has (TBeamLevel::FRACTIONAL_LEFT))
                x1 = x0, x0 -= m.fractionalWidth;
            else
                x0 = x1, x1 += m.fractionalWidth;
        }
        CPoint from { x0, LineYAt (ends, x0) + static_cast<int> (level.m_startVOffset * sixteenth) };
        CPoint to { x1, LineYAt (ends, x1) + static_cast<int> (level.m_endVOffset * sixteenth) };
        int depth = level.GetLevel() - 1;
        // Depth counts away from the notes.
        if (! leftUp)
            depth = -depth;
        if (level.Has (TBeamLevel::FLIP_SIDE))
            depth = -depth;
        drawPiece (from, to, depth);
        drawTuplet (level.m_tuplet, x0, x1, std::abs (depth) * m.spacing);
    }

    if (beam.IsSelected() && ! gPrinting && ! gExportingImage)
    {
        const int size = std::max (1, static_cast<int> (staff->Scale (HANDLE_SIZE, m.row)));
        gArtist->DrawHandle (ends.left.m_x, ends.left.m_y, size, true);
        gArtist->DrawHandle (ends.right.m_x, ends.right.m_y, size, true);
    }
    beam.ResetDrawColor();
}

// The handle under the point (see the header).
int HitTestBeam (CBeam& beam, juce::Point<int> point)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return -1;
    TBeamEnds ends = GetBeamEnds (beam);
    const TBeamMetrics m = GetMetrics (beam, *staff);
    const int u = std::max (1, static_cast<int> (staff->Scale (2.0f, m.row)));
    if ((beam.m_options2 & CBeam::TABLATURE) != 0)
    {
        ends.left.m_x -= 2 * u;
        ends.right.m_x -= 2 * u;
    }
    const int t = std::min (u, 6);
    auto near = [&] (const CPoint& end)
    {
        return std::abs (point.x - end.m_x) <= t && std::abs (point.y - end.m_y) <= t;
    };
    if (near (ends.left))
        return 0;
    if (near (ends.right))
        return 100;
    if (point.x > ends.left.m_x && point.x < ends.right.m_x)
    {
        const int lineY = LineYAt (ends, point.x);
        if (point.y >= lineY && point.y <= lineY + m.beamThickness)
            return 1;
    }
    return -1;
}

// The end points, the line between them and the tuplet number's place.
bool BeamMeetsRect (const CBeam& beam, const juce::Rectangle<int>& rect)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return false;
    CBeam copy = beam;
    // The ends without the write-backs of the clamp.
    TBeamEnds ends = GetBeamEnds (copy);
    const float fs = staff->GetFontSize (beam.GetStartStaff());
    const TBeamLevel& primary = beam.m_firstLevel;
    if (! primary.Has (TBeamLevel::LEFT_UP))
        ends.left.m_y += static_cast<int> (fs / 4.0f);
    if (! primary.Has (TBeamLevel::RIGHT_UP))
        ends.right.m_y += static_cast<int> (fs / 4.0f);
    const juce::Point<int> left (ends.left.m_x, ends.left.m_y);
    const juce::Point<int> right (ends.right.m_x, ends.right.m_y);
    if (rect.contains (left) || rect.contains (right))
        return true;
    if (rect.toFloat().intersects (juce::Line<float> (left.toFloat(), right.toFloat())))
        return true;
    if (primary.m_tuplet == 0 || beam.HasStaffFlag (CBeam::HIDE_TUPLET) || beam.Has (CBeam::BROKEN) || TupletItemShowsNumber (beam))
        return false;
    // The number's place: half a font size above the line with the left
    // stem up, 2.5 font sizes below it with the stem down; a font size wide
    // per digit.
    const int mx = (left.x + right.x) / 2;
    const int lineY = LineYAt (ends, mx);
    const int digits = primary.m_tuplet >= 10 ? 2 : 1;
    const int width = static_cast<int> (fs * digits);
    const juce::Rectangle<int> number = primary.Has (TBeamLevel::LEFT_UP)
                                            ? juce::Rectangle<int> (mx - width / 2, lineY - static_cast<int> (fs / 2.0f), width,
                                                                    static_cast<int> (fs / 2.0f))
                                            : juce::Rectangle<int> (mx - width / 2, lineY, width, static_cast<int> (2.5f * fs));
    return number.intersects (rect);
}

// From the left end to the right end plus a quarter font size; from the
// higher end down to the lower plus half a font size per level depth; a
// shown tuplet number's place included.
juce::Rectangle<int> GetBeamBounds (const CBeam& beam)
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return {};
    CBeam copy = beam;
    // The ends without the write-backs of the clamp.
    const TBeamEnds ends = GetBeamEnds (copy);
    const float fs = staff->GetFontSize (beam.GetStartStaff());
    int depth = 1;
    for (int n = 1; n < beam.GetLevelCount(); ++n)
        depth = std::max (depth, beam.GetLevels()[n].GetLevel());
    int top = std::min (ends.left.m_y, ends.right.m_y);
    int bottom = std::max (ends.left.m_y, ends.right.m_y) + static_cast<int> (fs / 2.0f * depth);
    const int left = ends.left.m_x;
    const int right = ends.right.m_x + static_cast<int> (fs / 4.0f);
    // A tuplet number on the primary: below the line with the left stem
    // down, above it with the stem up.
    if (beam.m_firstLevel.m_tuplet != 0 && ! beam.HasStaffFlag (CBeam::HIDE_TUPLET) && ! beam.Has (CBeam::BROKEN)
        && ! TupletItemShowsNumber (beam))
    {
        const int lineY = LineYAt (ends, (left + ends.right.m_x) / 2);
        if (beam.m_firstLevel.Has (TBeamLevel::LEFT_UP))
            top = std::min (top, lineY - static_cast<int> (fs / 2.0f));
        else
            bottom = std::max (bottom, lineY + static_cast<int> (2.5f * fs));
    }
    return { left, top, std::max (0, right - left), std::max (0, bottom - top) };
}
