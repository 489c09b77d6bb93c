#include "notation/AutoBeam.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "notation/CTrkBarServices.h"
#include "notation/CTrkBarVoices.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CStaff.h"
#include "model/score/ScoreLinks.h"
#include "notation/BeamLayout.h"
#include "notation/BeamPlacement.h"
#include "notation/CBeam.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/NoteLinks.h"
#include "music/PitchTables.h"
#include "music/TMeter.h"
#include "notation/TNoteMark.h"
#include "model/items/TError.h"

#include <algorithm>
#include <cstring>

TBeamContext gBeamContext;
bool gBatchRelayout = false;

namespace
{
    // The end of the bar as a "to" clock.
    constexpr int TO_BAR_END = 0x7fff;
    // The work buffer UpdateBeam rebuilds a beam in.
    constexpr int UPDATE_WORK_SIZE = 4096;
    // The track's staff switch that draws every beam flat.
    constexpr int TRACK_FLAT_BEAMS = 6;
    // The deepest level a record's three bits hold.
    constexpr int MAX_LEVEL_NUMBER = 7;

    // The meter of the context's bar; 4/4 without a bar.
    const TMeter& ContextMeter()
    {
        static TMeter common = []
        {
            TMeter m {};
            m.Init (TMeter::KIND_4_4, false);
            return m;
        }();
        return gBeamContext.bar != nullptr ? gBeamContext.bar->m_meter : common;
    }

    // A window of secondary-beam breaks: pattern units / divisor long from
    // the group's start, its end the first past the clock; without breaks
    // the group itself.
    void SetSecondaryWindow (bool breaks, int pattern, int divisor, int clock, int& length, int& end)
    {
        const TBeamContext& ctx = gBeamContext;
        if (! breaks || pattern <= 0)
        {
            end = ctx.groupEnd;
            length = ctx.firstGroupClocks;
            return;
        }
        length = std::max (1, pattern * ctx.unitClocks / divisor);
        end = ctx.groupStart + length;
        while (clock >= end)
            end += length;
    }

    // The rhythm view of an item.
    CRawHead& Head (CBarItem* item)
    {
        return *static_cast<CRawHead*> (item);
    }

    bool IsGraceItem (const CBarItem* item)
    {
        return static_cast<const CRawHead*> (item)->HasFlag (CRawHead::GRACE);
    }

    bool InTuplet (const CBarItem* item)
    {
        return static_cast<const CRawHead*> (item)->m_tupletTop != 0;
    }

    // Flags of a note; a note with a hidden stem counts none.
    int FlagCount (const CBarItem* item)
    {
        if (item->IsNote() && static_cast<const CRawNote*> (item)->HasNoteFlag (CRawNote::HIDE_STEM))
            return 0;
        return static_cast<const CRawHead*> (item)->GetNumFlags();
    }

    int Duration (const CBarItem* item)
    {
        return static_cast<int> (static_cast<const CRawHead*> (item)->GetDuration());
    }

    // The bars from the context's first member's track-bar to an entry's.
    int BarOffset (const TBeamEntry& base, const TBeamEntry& entry)
    {
        if (base.trkBar == nullptr || entry.trkBar == nullptr)
            return 0;
        return entry.trkBar->GetBarIndex() - base.trkBar->GetBarIndex();
    }

    // Leaves only the notes of the first beat in the group; the others go
    // back to the items still to be read.
    void CutBackToFirstBeat (std::vector<int>& group, int firstBeat, int beatLength)
    {
        std::size_t keep = 0;
        while (keep < group.size()
               && gBeamContext.items[static_cast<std::size_t> (group[keep])].item->m_clock / beatLength == firstBeat)
            ++keep;
        if (keep < group.size())
            gBeamContext.readPos = group[keep];
        group.resize (keep);
    }

    // One group by the meter's beats, from the read position (CollectBeatGroup).
    std::vector<int> CollectBeatGroup()
    {
        TBeamContext& ctx = gBeamContext;
        const TMeter& meter = ContextMeter();
        std::vector<int> group;
        int firstBeat = 0, beatLength = CLOCKS_PER_QUARTER, firstDuration = 0, firstIndex = 0;
        bool otherFlags = false;

        while (ctx.readPos < static_cast<int> (ctx.items.size()))
        {
            const int at = ctx.readPos;
            CBarItem* item = ctx.items[static_cast<std::size_t> (at)].item;
            if (IsGraceItem (item))
            {
                ++ctx.graceMet;
                ++ctx.readPos;
                continue;
            }
            const bool rest = item->IsRest();
            if ((rest && ! InTuplet (item)) || (! rest && FlagCount (item) < 1))
            {
                ++ctx.readPos;
                break;
            }

            if (group.empty())
            {
                InitBeatGroups (item->m_clock);
                const int beatClocks = std::max<int> (1, meter.m_beatClocks);
                const bool onBeat = item->m_clock % beatClocks == 0;
                beatLength = meter.m_botNum == 2 ? CLOCKS_PER_QUARTER : std::max (1, ctx.pulseClocks);
                firstBeat = item->m_clock / beatLength;
                firstDuration = Duration (item);
                firstIndex = Head (item).GetValueIndex();
                if (InTuplet (item) && onBeat)
                    ctx.groupEnd = std::max ({ ctx.groupEnd, item->m_clock + firstDuration * Head (item).m_tupletTop,
                                               item->m_clock + beatLength });
                // An off-beat note right after a quarter or longer stays alone.
                if (beatClocks == CLOCKS_PER_QUARTER && ! onBeat && at > 0 && ! InTuplet (item)
                    && Head (ctx.items[static_cast<std::size_t> (at - 1)].item).GetValueIndex() <= QUARTER_NOTE_INDEX)
                {
                    ++ctx.readPos;
                    group.push_back (at);
                    break;
                }
                otherFlags = ! rest && FlagCount (item) != ctx.unitLevel;
                group.push_back (at);
                ++ctx.readPos;
                continue;
            }

            if (item->m_clock >= ctx.groupEnd)
                break;
            if (ctx.tremolo > 0 && group.size() >= 2)
                break;
            const int beat = item->m_clock / beatLength;
            if (beat != firstBeat)
            {
                bool cut = false;
                if (InTuplet (item))
                {
                    const int span = Duration (item) * Head (item).m_tupletTop;
                    cut = span > 0 && item->m_clock % span == 0;
                }
                else if (! rest)
                {
                    const int flags = FlagCount (item);
                    cut = flags < ctx.unitLevel;
                    if (meter.m_botNum < 8)
                        cut = cut || Duration (item) != firstDuration || otherFlags
                              || Head (item).GetValueIndex() != firstIndex || flags > 1;
                }
                if (cut)
                {
                    CutBackToFirstBeat (group, firstBeat, beatLength);
                    return group;
                }
            }
            if (! rest && FlagCount (item) != ctx.unitLevel)
                otherFlags = true;
            group.push_back (at);
            ++ctx.readPos;
        }
        return group;
    }

    // One group outside the beat rules, or of grace notes (CollectBeamGroup).
    std::vector<int> CollectBeamGroup()
    {
        TBeamContext& ctx = gBeamContext;
        std::vector<int> group;
        int graceClock = -1;
        while (ctx.readPos < static_cast<int> (ctx.items.size()))
        {
            const int at = ctx.readPos;
            CBarItem* item = ctx.items[static_cast<std::size_t> (at)].item;
            const bool grace = IsGraceItem (item);
            if (grace != ctx.gracePass)
            {
                if (! ctx.gracePass)
                    ++ctx.graceMet;
                ++ctx.readPos;
                // A regular note after grace notes ends a grace group.
                if (ctx.gracePass && ! group.empty())
                    break;
                continue;
            }
            if (ctx.beatBound && item->IsNote() && FlagCount (item) < 1)
            {
                ++ctx.readPos;
                break;
            }
            if (grace)
            {
                if (graceClock >= 0 && item->m_clock != graceClock)
                    break;
                graceClock = item->m_clock;
            }
            if (ctx.tremolo > 0 && group.size() >= 2)
                break;
            group.push_back (at);
            ++ctx.readPos;
        }
        return group;
    }

    // Whether any member after index j is a note with at least level beams.
    bool NoteFollows (const std::vector<int>& counts, int j, int level)
    {
        const auto& notes = gBeamContext.notes;
        for (std::size_t k = static_cast<std::size_t> (j) + 1; k < notes.size(); ++k)
            if (! notes[k].item->IsRest() && counts[k] >= level)
                return true;
        return false;
    }

    // The context's tuplet span and unit and the beam's first secondary level
    // from its members.
    void ApplyTupletSubdivision (CBeam& beam)
    {
        TBeamContext& ctx = gBeamContext;
        std::vector<TSubdivisionMember> members;
        for (const TBeamEntry& entry : ctx.notes)
        {
            const auto& head = static_cast<const CRawHead&> (*entry.item);
            members.push_back ({ Duration (entry.item), head.GetValueIndex(), head.m_tupletTop });
        }
        const TTupletSubdivision sub = SetTupletSubdivision (members, beam.m_firstSecondary);
        ctx.tupletSpan = sub.span;
        ctx.tupletUnit = sub.unit;
        beam.m_firstSecondary = static_cast<std::uint8_t> (std::min (sub.firstSecondary, 255));
    }

    // Whether two members are tuplet members of one kind: ratio and value.
    bool SameTupletKind (const CBarItem* a, const CBarItem* b)
    {
        const CRawHead& x = Head (const_cast<CBarItem*> (a));
        const CRawHead& y = Head (const_cast<CBarItem*> (b));
        return x.m_tupletTop == y.m_tupletTop && x.m_tupletBot == y.m_tupletBot && x.GetValueIndex() == y.GetValueIndex();
    }

    // Where a tuplet member's secondary beam is cut on its own: the members
    // from the previous one on are all tuplets of its kind, and the member
    // starts a new tuplet (the span doubled when the beam holds exactly two).
    bool StartsTupletSpan (int j, long long beamClocks)
    {
        const auto& notes = gBeamContext.notes;
        const CBarItem* prev = notes[static_cast<std::size_t> (j - 1)].item;
        if (! InTuplet (prev))
            return false;
        for (std::size_t k = static_cast<std::size_t> (j); k < notes.size(); ++k)
            if (! SameTupletKind (prev, notes[k].item))
                return false;
        long long span = static_cast<long long> (Duration (prev)) * Head (const_cast<CBarItem*> (prev)).m_tupletTop;
        if (span > 0 && beamClocks == 2 * span)
            span *= 2;
        return span > 0 && notes[static_cast<std::size_t> (j)].item->m_clock % span == 0;
    }

    // The secondary-beam rules of a tuplet member j of a record starting at
    // start (level level): whether the record ends before it. runClocks is
    // the running position in the sixteenth windows, grown here.
    bool TupletStopsRecord (int j, int start, int level, int& runClocks)
    {
        const TBeamContext& ctx = gBeamContext;
        const TMeter& meter = ContextMeter();
        const auto& notes = ctx.notes;
        CBarItem* item = notes[static_cast<std::size_t> (j)].item;
        const CRawHead& head = Head (item);
        const int top = head.m_tupletTop;

        // A run of one tuplet's members of equal value ends before it.
        if (top % 3 == 0)
        {
            int run = 0;
            for (int k = j - 1; k >= start && SameTupletKind (notes[static_cast<std::size_t> (k)].item, item); --k)
                ++run;
            if (run == top)
                return true;
        }
        if (meter.IsBreakSecondary() && ctx.window16 > 0 && runClocks >= ctx.window16)
        {
            runClocks %= ctx.window16;
            return true;
        }
        if (level > 2 && meter.IsBreakSecondary32() && ctx.window32 > 0 && runClocks >= ctx.window32)
            return true;
        runClocks += Duration (item);
        // A subdivided group cuts on its unit.
        if (ctx.tupletUnit > 0 && (top % 2 == 0 || top % 3 == 0) && item->m_clock % ctx.tupletUnit == 0)
            return true;
        // Written beats of the tuplet: twice its value's length times the
        // notes whose time it takes.
        const int valueIndex = head.GetValueIndex();
        const int beat = ValidNoteValueIndex (valueIndex) ? gNoteDurations[valueIndex] * head.m_tupletBot * 2 : 0;
        return j - start >= 2 && beat > 0 && item->m_clock % beat == 0;
    }

    // The last member of a level record starting at a member (FindPartEnd).
    // runClocks carries the running position of the level's tuplet members.
    // firstSecondary above 1 subdivides plain members by their index.
    int FindPartEnd (const std::vector<int>& counts, int level, int start, bool firstRecord, int firstSecondary,
                     int& runClocks)
    {
        const TBeamContext& ctx = gBeamContext;
        const TMeter& meter = ContextMeter();
        const auto& notes = ctx.notes;
        const int n = static_cast<int> (notes.size());
        const bool breaks = meter.IsBreakSecondary() || meter.IsBreakSecondary32();
        long long beamClocks = 0;
        for (const TBeamEntry& entry : notes)
            beamClocks += Duration (entry.item);
        if (InTuplet (notes[static_cast<std::size_t> (start)].item))
            runClocks += Duration (notes[static_cast<std::size_t> (start)].item);

        for (int j = start + 1; j < n; ++j)
        {
            const TBeamEntry& entry = notes[static_cast<std::size_t> (j)];
            CBarItem* item = entry.item;
            if (! item->IsRest() && counts[static_cast<std::size_t> (j)] < level)
                return j - 1;
            if (level > 1 && breaks && entry.trkBar != notes[static_cast<std::size_t> (start)].trkBar)
                return j - 1;
            if (item->IsRest())
            {
                if ((ctx.beatBound || ! firstRecord) && ! NoteFollows (counts, j, level))
                    return j - 1;
                if (level > 1 && FlagCount (item) < level)
                    return j - 1;
                continue;
            }
            if (level > 1 && j + 1 < n && ! InTuplet (item))
            {
                const int duration = Duration (item);
                const CRawHead& next = Head (notes[static_cast<std::size_t> (j + 1)].item);
                if (duration > 0 && item->m_clock % (2 * duration) == 0 && next.GetNumDots() > 0
                    && next.GetValueIndex() + next.GetNumDots() == Head (item).GetValueIndex())
                    return j - 1;
            }
            if (firstRecord || IsGraceItem (item))
                continue;

            const CBarItem* prev = notes[static_cast<std::size_t> (j - 1)].item;
            if (InTuplet (item) && StartsTupletSpan (j, beamClocks))
                return j - 1;
            // A tuplet boundary: another ratio, or another value inside a tuplet.
            const CRawHead& head = Head (item);
            const CRawHead& before = Head (const_cast<CBarItem*> (prev));
            const bool boundary = head.m_tupletTop != before.m_tupletTop
                                  || (InTuplet (item) && head.GetValueIndex() != before.GetValueIndex());
            if (boundary && ! prev->IsRest() && counts[static_cast<std::size_t> (j)] <= level
                && counts[static_cast<std::size_t> (j - 1)] <= level)
                return j - 1;

            if (InTuplet (item))
            {
                if (TupletStopsRecord (j, start, level, runClocks))
                    return j - 1;
                continue;
            }
            if (firstSecondary > 1 && j % firstSecondary == 0)
                return j - 1;
            if (meter.IsBreakSecondary() && item->m_clock >= ctx.window16End)
                return j - 1;
            if (level > 2 && meter.IsBreakSecondary32() && item->m_clock >= ctx.window32End)
                return j - 1;
        }
        return n - 1;
    }

    // A one-member record becomes a stub (SetFractionalBeam).
    void SetFractionalBeam (int index, TBeamLevel& record)
    {
        const auto& notes = gBeamContext.notes;
        record.Set (TBeamLevel::FRACTIONAL, true);
        bool left = index != 0;
        const bool last = index + 1 == static_cast<int> (notes.size());
        if (index != 0 && ! last)
        {
            CBarItem* item = notes[static_cast<std::size_t> (index)].item;
            const int duration = Duration (item);
            if (! InTuplet (item))
                left = duration > 0 && item->m_clock % (2 * duration) != 0;
            else
            {
                const CRawHead& prev = Head (notes[static_cast<std::size_t> (index - 1)].item);
                left = prev.m_tupletTop == Head (item).m_tupletTop || prev.GetValueIndex() == Head (item).GetValueIndex();
                if (gBeamContext.tupletUnit > 0 && item->m_clock % gBeamContext.tupletUnit == 0)
                    left = false;
            }
        }
        record.Set (TBeamLevel::FRACTIONAL_LEFT, left);
    }

    // The stem direction of a member: its own for a note, the first note's for a rest.
    bool MemberStemUp (int index, bool firstNoteUp)
    {
        CBarItem* item = gBeamContext.notes[static_cast<std::size_t> (index)].item;
        return item->IsRest() ? firstNoteUp : static_cast<CRawNote*> (item)->StemIsUp();
    }

    // Stores a note's extra stem levels (bits 3-5 of its note flags).
    void SetStemExtra (CBarItem* item, int extra)
    {
        if (! item->IsNote())
            return;
        auto& note = static_cast<CRawNote&> (*item);
        note.m_noteFlags = static_cast<std::uint8_t> ((note.m_noteFlags & ~CRawNote::STEM_EXTRA)
                                                      | ((std::clamp (extra, 0, 7) << 3) & CRawNote::STEM_EXTRA));
    }

    // Whether level record a covers the stretch from one bar and slot to another.
    bool Covers (const TBeamLevel& a, int startBar, int startSlot, int endBar, int endSlot)
    {
        const int from = a.m_startBar * 1024 + a.m_startSlot;
        const int to = a.m_endBar * 1024 + a.m_endSlot;
        return from <= startBar * 1024 + startSlot && to >= endBar * 1024 + endSlot;
    }

    // The highest level among the records before index that cover a stretch
    // and lie on the flipped side or not; 0 when none does.
    int HighestCovering (const TBeamLevel* levels, int index, bool flipped, int startBar, int startSlot, int endBar,
                         int endSlot)
    {
        int highest = 0;
        for (int k = 0; k < index; ++k)
            if (levels[k].Has (TBeamLevel::FLIP_SIDE) == flipped && Covers (levels[k], startBar, startSlot, endBar, endSlot))
                highest = std::max (highest, levels[k].GetLevel());
        return highest;
    }

    // A secondary record of a beam whose stems point both ways: which side
    // of the primary it lies on, how high it stacks there, and how many
    // extra levels its members' stems reach through (PlaceMixedStemPart).
    void PlaceMixedStemPart (int first, int end, TBeamLevel* levels, int index, bool firstNoteUp)
    {
        const auto& notes = gBeamContext.notes;
        const TBeamEntry& base = notes.front();
        TBeamLevel& record = levels[index];
        auto stemUp = [&] (int k) { return MemberStemUp (k, firstNoteUp); };
        auto barOf = [&] (int k) { return BarOffset (base, notes[static_cast<std::size_t> (k)]); };
        auto slotOf = [&] (int k) { return notes[static_cast<std::size_t> (k)].item->m_slot; };
        // The highest covering record of a side over one member.
        auto coveringAt = [&] (int k, bool flipped)
        {
            return HighestCovering (levels, index, flipped, barOf (k), slotOf (k), barOf (k), slotOf (k));
        };
        auto stackAbove = [&] (bool flipped)
        {
            return std::max (flipped ? 1 : 0, HighestCovering (levels, index, flipped, record.m_startBar,
                                                                record.m_startSlot, record.m_endBar, record.m_endSlot))
                   + 1;
        };

        int others = 0;
        for (int k = first; k <= end; ++k)
            if (! notes[static_cast<std::size_t> (k)].item->IsRest() && stemUp (k) != firstNoteUp)
            {
                SetStemExtra (notes[static_cast<std::size_t> (k)].item, record.GetLevel() - 1);
                ++others;
            }

        const TBeamLevel& primary = levels[0];
        const bool atPrimaryStart = record.m_startBar == primary.m_startBar && record.m_startSlot == primary.m_startSlot;
        const int members = end - first + 1;
        const int n = static_cast<int> (notes.size());
        if ((members == 1 && others == 1) || (! atPrimaryStart && members > 1))
        {
            const bool secondTurns = n > 1 && stemUp (1) != firstNoteUp;
            if (secondTurns || stemUp (end) != firstNoteUp)
            {
                record.Set (TBeamLevel::FLIP_SIDE, true);
                record.SetLevel (stackAbove (true));
                for (int k = first; k <= end; ++k)
                    SetStemExtra (notes[static_cast<std::size_t> (k)].item, coveringAt (k, false) - 1);
            }
            return;
        }

        int last = end;
        while (last > first && notes[static_cast<std::size_t> (last)].item->IsRest())
            --last;
        const bool endsFirstWay = stemUp (first) == firstNoteUp && stemUp (last) == firstNoteUp;
        const bool atBeamEnd = last == n - 1 || end == n - 1;
        if (endsFirstWay || (first != 0 && ! atBeamEnd))
        {
            record.SetLevel (stackAbove (false));
            return;
        }
        record.Set (TBeamLevel::FLIP_SIDE, true);
        record.SetLevel (stackAbove (true));
        for (int k = first; k <= end; ++k)
            SetStemExtra (notes[static_cast<std::size_t> (k)].item,
                          stemUp (k) == firstNoteUp ? record.GetLevel() : coveringAt (k, false) - 1);
    }

    // The tuplet item of the voice over a note in a track-bar; null for
    // rests, without one, or while no search is installed.
    CBarItem* FindTupletOver (CTrkBar& trkBar, const CBarItem& item)
    {
        if (! item.IsNote() || gNoteLinkFinder == nullptr)
            return nullptr;
        CTrkBar* foundIn = &trkBar;
        return gNoteLinkFinder (trkBar, static_cast<const CRawNote&> (item), TNoteLink::TUPLET, 0, foundIn);
    }

    // Whether a tuplet item of the voice covers a member note.
    bool TupletItemCovers (const TBeamEntry& entry)
    {
        return entry.trkBar != nullptr && FindTupletOver (*entry.trkBar, *entry.item) != nullptr;
    }

    // The line height of the beam at a member, staff positions.
    double LineHeightAt (const CBeam& beam, int startAbs, int endAbs, int slotAbs)
    {
        if (endAbs == startAbs)
            return beam.m_startSPos;
        return beam.m_startSPos + static_cast<double> (beam.m_endSPos - beam.m_startSPos) * (slotAbs - startAbs)
                                      / (endAbs - startAbs);
    }

    // Where the beam line passes a note: on one staff as a staff position,
    // for a beam or note on other staves of the track as a page height on
    // the current staff's rows.
    struct TLineAtNote
    {
        bool oneStaff = true;
        double height = 0.0;    // staff position of the line
        double y = 0.0;         // page height of the line
    };

    // The beam line at a note's slot.
    TLineAtNote LineAtNote (const CBeam& beam, int startAbs, int endAbs, int slotAbs, const CRawNote& note)
    {
        TLineAtNote line;
        line.oneStaff = beam.GetStartStaff() == beam.GetEndStaff();
        for (int part = 0; part < note.GetNumParts(); ++part)
            line.oneStaff = line.oneStaff && GetHeadStaff (note, part) == beam.GetStartStaff();
        line.oneStaff = line.oneStaff || gCurStaff == nullptr;
        line.height = LineHeightAt (beam, startAbs, endAbs, slotAbs);
        if (line.oneStaff)
            return line;
        const TBeamLevel& primary = beam.m_firstLevel;
        const double y0 = gCurStaff->PosToY (beam.m_startSPos, beam.GetStartStaff(), primary.m_startVOffset);
        const double y1 = gCurStaff->PosToY (beam.m_endSPos, beam.GetEndStaff(), primary.m_endVOffset);
        line.y = endAbs == startAbs ? y0 : y0 + (y1 - y0) * (slotAbs - startAbs) / (endAbs - startAbs);
        return line;
    }

    // How far a head lies above the line: positive above, negative below.
    double HeadAboveLine (const TLineAtNote& line, const CRawNote& note, int part)
    {
        if (line.oneStaff)
            return note.GetPartStaffPos (part) - line.height;
        return line.y - gCurStaff->PosToY (note.GetPartStaffPos (part), GetHeadStaff (note, part), 0);
    }

    // Whether the stem of a note points up to the beam: the line passes
    // above its lowest head. Heads beyond the line on the stem's far side
    // are marked opposite (not on slash notes); a changed mark asks for a
    // new layout of the note.
    bool PointStemAtLine (const TLineAtNote& line, CRawNote& note)
    {
        double lowest = HeadAboveLine (line, note, 0);
        for (int part = 1; part < note.GetNumParts(); ++part)
            lowest = std::min (lowest, HeadAboveLine (line, note, part));
        const bool up = lowest < 0.0;
        if (note.HasFlag (CRawHead::RHYTHMIC))
            return up;
        for (int part = 0; part < note.GetNumParts(); ++part)
        {
            THeadPart& head = *note.GetPart (part);
            const double above = HeadAboveLine (line, note, part);
            const bool opposite = up ? above > 0.0 : above < 0.0;
            if (head.IsOppositeSide() != opposite)
                note.SetNeedsUpdate (true);
            head.SetLinkBits (THeadPart::OPPOSITE, opposite);
        }
        return up;
    }

    // The level records of the beam over the context's members
    // (BuildBeamParts); the record count, 0 without a note.
    int BuildBeamParts (CBeam& beam, int capacity)
    {
        TBeamContext& ctx = gBeamContext;
        auto& notes = ctx.notes;
        const int n = static_cast<int> (notes.size());
        if (n == 0)
            return 0;
        const TBeamEntry& base = notes.front();
        auto absSlot = [&] (int i)
        {
            const TBeamEntry& e = notes[static_cast<std::size_t> (i)];
            return e.item->m_slot + 1024 * BarOffset (base, e);
        };

        // Each note's stem toward the beam line.
        const int startAbs = beam.m_firstLevel.m_startSlot;
        const int endAbs = beam.m_firstLevel.m_endSlot + 1024 * beam.m_firstLevel.m_endBar;
        bool anyNote = false;
        bool firstNoteUp = true;
        for (int i = 0; i < n; ++i)
        {
            CBarItem* item = notes[static_cast<std::size_t> (i)].item;
            auto& head = Head (item);
            head.SetRhythmFlag (CRawHead::HAS_BEAM, true);
            if (item->IsRest())
                continue;
            auto& note = static_cast<CRawNote&> (*item);
            const bool up = PointStemAtLine (LineAtNote (beam, startAbs, endAbs, absSlot (i), note), note);
            if (note.StemIsUp() != up)
                note.SetNeedsUpdate (true);
            note.SetStemUp (up);
            note.SetNoteFlag (CRawNote::STEM_EXTRA, false);
            note.SetTremoloBeam (ctx.tremolo > 0);
            if (! anyNote)
                firstNoteUp = up;
            anyNote = true;
        }
        if (! anyNote)
        {
            beam.MarkDeleted();
            return 0;
        }
        // Notes whose stem turned lay their chords out again, keeping their
        // accidental offsets.
        gAutoBeaming = true;
        for (const TBeamEntry& entry : notes)
            if (entry.item->IsNote() && entry.item->NeedsUpdate())
            {
                entry.item->SetNeedsUpdate (false);
                entry.item->ArrangeHeads();
            }
        gAutoBeaming = false;

        if (ctx.tremolo > 0 || beam.Has (CBeam::GRACE))
            ctx.tupletSpan = ctx.tupletUnit = 0;
        else
            ApplyTupletSubdivision (beam);

        std::vector<int> counts (static_cast<std::size_t> (n));
        for (int i = 0; i < n; ++i)
        {
            CBarItem* item = notes[static_cast<std::size_t> (i)].item;
            int c = ctx.tremolo > 0 ? ctx.tremolo : FlagCount (item);
            if (! ctx.beatBound)
                c = std::max (c, 1);
            else if (item->IsRest())
                c = 0;
            counts[static_cast<std::size_t> (i)] = c;
        }

        // Stems on both sides of the beam place its secondary records apart.
        bool mixedStems = false;
        for (int i = 0; i < n; ++i)
            mixedStems = mixedStems || MemberStemUp (i, firstNoteUp) != firstNoteUp;

        const int room = std::min (CBeam::MAX_LEVELS, (capacity - CBeam::FIXED_SIZE) / CBeam::LEVEL_SIZE);
        int records = 0;
        int primaryTuplet = 0;
        TBeamLevel* levels = beam.GetLevels();
        for (int level = 1; level <= MAX_LEVEL_NUMBER && records < room; ++level)
        {
            if (std::none_of (counts.begin(), counts.end(), [level] (int c) { return c >= level; }))
                break;
            // The running position of the level's tuplet members starts in
            // the window of its first member.
            int runClocks = 0;
            for (int k = 0; k < n && counts[static_cast<std::size_t> (k)] < level; ++k)
                runClocks += Duration (notes[static_cast<std::size_t> (k)].item);
            InitBeatGroups (notes.front().item->m_clock);
            if (ctx.window16 > 0)
                runClocks %= ctx.window16;
            int i = 0;
            while (i < n && records < room)
            {
                CBarItem* item = notes[static_cast<std::size_t> (i)].item;
                const bool rest = item->IsRest();
                if (counts[static_cast<std::size_t> (i)] < level || (records > 0 && rest))
                {
                    ++i;
                    continue;
                }
                const bool firstRecord = records == 0;
                InitBeatGroups (item->m_clock);
                int end = FindPartEnd (counts, level, i, firstRecord, ctx.tremolo > 0 ? 0 : beam.m_firstSecondary,
                                       runClocks);
                // A record does not end on rests.
                if (ctx.beatBound || (end + 1 < n && end - i + 1 > 2) || ! firstRecord)
                    while (end > i && notes[static_cast<std::size_t> (end)].item->IsRest())
                        --end;

                TBeamLevel& record = levels[records++];
                // A record keeps the ends' offsets already in the buffer: the
                // primary's from the placement or a user's drag, a tremolo's
                // stroke insets; other beams' secondary levels start at their
                // first member.
                const TBeamLevel kept = record;
                record = TBeamLevel {};
                record.m_startHOffset = firstRecord || ctx.tremolo > 0 ? kept.m_startHOffset : 0;
                record.m_endHOffset = kept.m_endHOffset;
                record.m_startVOffset = kept.m_startVOffset;
                record.m_endVOffset = kept.m_endVOffset;
                record.SetLevel (level);
                record.m_startSlot = item->m_slot;
                record.m_startBar = static_cast<std::uint8_t> (BarOffset (base, notes[static_cast<std::size_t> (i)]));
                if (record.m_startBar != 0)
                    Head (item).SetRhythmFlag (CRawHead::CROSS_BEAM, true);
                record.Set (TBeamLevel::LEFT_UP, MemberStemUp (i, firstNoteUp));
                const TBeamEntry& last = notes[static_cast<std::size_t> (end)];
                record.m_endSlot = last.item->m_slot;
                record.m_endBar = static_cast<std::uint8_t> (BarOffset (base, last));
                record.Set (TBeamLevel::RIGHT_UP, last.item->IsRest() || MemberStemUp (end, firstNoteUp));
                for (int k = i + 1; k <= end; ++k)
                    if (BarOffset (base, notes[static_cast<std::size_t> (k)]) != 0)
                        Head (notes[static_cast<std::size_t> (k)].item).SetRhythmFlag (CRawHead::CROSS_BEAM, true);
                if (! firstRecord && mixedStems)
                    PlaceMixedStemPart (i, end, levels, records - 1, firstNoteUp);
                if (end == i)
                {
                    SetFractionalBeam (i, record);
                    const bool up = MemberStemUp (i, firstNoteUp);
                    record.Set (TBeamLevel::LEFT_UP, up);
                    record.Set (TBeamLevel::RIGHT_UP, up);
                }
                const int tuplet = Head (item).m_tupletTop;
                if (firstRecord)
                    primaryTuplet = record.m_tuplet = static_cast<std::uint8_t> (tuplet);
                else if (tuplet != primaryTuplet || (level == 2 && ctx.notationMode))
                    record.m_tuplet = static_cast<std::uint8_t> (tuplet);
                // A tuplet item over the first secondary level's start shows the number itself.
                if (level == 2 && record.m_tuplet != 0 && TupletItemCovers (notes[static_cast<std::size_t> (i)]))
                    record.m_tuplet = 0;
                i = end + 1;
            }
        }

        beam.SetOption (CBeam::BEAT_BOUND, ctx.beatBound);
        beam.SetOption (CBeam::TREMOLO, ctx.tremolo > 0);
        beam.m_numLevels = static_cast<std::uint8_t> (std::max (1, records));
        beam.SetLength (CBeam::FIXED_SIZE + CBeam::LEVEL_SIZE * beam.m_numLevels);
        // The primary's right end follows the last note.
        for (int i = n - 1; i >= 0; --i)
            if (! notes[static_cast<std::size_t> (i)].item->IsRest())
            {
                levels[0].Set (TBeamLevel::RIGHT_UP, MemberStemUp (i, firstNoteUp));
                break;
            }
        return records;
    }

    // Whether the beam may choose its stem side for a note: not while another
    // voice has notes or rests on the note's staff in the track-bar, nor
    // when the track fixes the voice's stem direction.
    bool StemSideIsFree (const CRawNote& note)
    {
        const TBeamContext& ctx = gBeamContext;
        if (ctx.keepStems)
            return false;
        if (! ctx.freeStem || ctx.trkBar == nullptr || ctx.trkBar->GetItems() == nullptr)
            return ctx.freeStem;
        if (const CTrack* track = GetScoreTrack (ctx.trkBar->GetScore(), ctx.trkBar->m_track))
            if (! track->IsStemAuto (note.GetVoice()))
                return false;
        TVoiceRanges ranges {};
        return CTrkBarVoices (*ctx.trkBar).GetVoiceRanges (note.GetStaff(), ranges, false) <= 1;
    }

    // The placement switches for a beam over the context's notes: whether
    // its stem side is free, the track's flat beams, the stem-flip task, the
    // context's tuplet span, tremolo and staff.
    TPlaceOptions PlaceOptionsFor (const CRawNote& first)
    {
        const TBeamContext& ctx = gBeamContext;
        TPlaceOptions options;
        options.freeStem = StemSideIsFree (first);
        options.flipTask = ctx.flippingStems;
        options.tremoloStrokes = ctx.tremolo;
        options.tupletSpan = ctx.tupletSpan != 0;
        options.staff = gCurStaff;
        if (ctx.trkBar != nullptr)
            if (const CTrack* track = GetScoreTrack (ctx.trkBar->GetScore(), ctx.trkBar->m_track))
                options.flatBeams = track->GetStaffFlag (TRACK_FLAT_BEAMS);
        return options;
    }

    // The notes (not rests) of the context's members and their bar offsets.
    void NotesOf (std::vector<CRawNote*>& out, std::vector<int>& offsets)
    {
        const auto& notes = gBeamContext.notes;
        for (const TBeamEntry& e : notes)
            if (! e.item->IsRest())
            {
                out.push_back (static_cast<CRawNote*> (e.item));
                offsets.push_back (BarOffset (notes.front(), e));
            }
    }

    // The live record that starts at a byte offset of a track-bar's buffer.
    CBarItem* RecordAt (CTrkBar& trkBar, std::int64_t offset)
    {
        for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
            if (item->GetBytes() - trkBar.GetItems()->GetData() == offset)
                return item;
        return nullptr;
    }

    // Deletes a beam in its own track-bar, the context kept.
    void DeleteBeamIn (CTrkBar& trkBar, CBeam& beam)
    {
        CTrkBar* saved = gCurTrkBar;
        gCurTrkBar = &trkBar;
        beam.Delete();
        gCurTrkBar = saved;
    }

    // The marked-item pass's entries.
    void InitForMarkedItems (CScore* score, CTrkBar& trkBar, int mode)
    {
        InitAutoBeam (score, trkBar, mode == 1, 0, false);
    }

    CBarItem* UpdateForMarkedItems (CBarItem& beam, int flags)
    {
        return UpdateBeam (static_cast<CBeam&> (beam), flags);
    }

    bool HasBeamForMarkedItems (CTrkBar& trkBar, const CBarItem& head)
    {
        return FindBeam (trkBar, head) != nullptr;
    }
}

// The context's start values, and the beaming entries of the marked-item pass.
void ResetAutoBeamGlobals()
{
    gBeamContext = TBeamContext {};
    gBatchRelayout = false;
}

// The marked-item pass beams through this module.
void InstallAutoBeamLinks()
{
    gMarkedItemServices.initAutoBeam = &InitForMarkedItems;
    gMarkedItemServices.updateBeam = &UpdateForMarkedItems;
    gMarkedItemServices.findBeam = &HasBeamForMarkedItems;
}

// Makes the track-bar current and records its measure and the mode.
bool InitAutoBeam (CScore* score, CTrkBar& trkBar, bool beatBound, int tremolo, bool gracePass)
{
    TBeamContext& ctx = gBeamContext;
    trkBar.LinkChain();
    ctx.trkBar = &trkBar;
    ctx.bar = trkBar.GetBar();
    if (ctx.bar == nullptr)
        ctx.bar = gCurBar;
    ctx.score = score;
    ctx.track = trkBar.m_track;
    ctx.items.clear();
    ctx.readPos = 0;
    ctx.notes.clear();
    ctx.graceMet = 0;
    ctx.fixedGrace = false;
    ctx.notationMode = false;
    ctx.beatBound = beatBound;
    ctx.tremolo = tremolo;
    ctx.gracePass = gracePass;
    return gracePass;
}

// The groups of the bar's beam pattern up to the clock (see the header).
void InitBeatGroups (int clock)
{
    TBeamContext& ctx = gBeamContext;
    const TMeter& meter = ContextMeter();
    switch (meter.m_botNum)
    {
        case 16: ctx.unitClocks = 120; ctx.unitLevel = 2; break;
        case 32: ctx.unitClocks = 60; ctx.unitLevel = 3; break;
        case 64: ctx.unitClocks = 30; ctx.unitLevel = 4; break;
        case 128: ctx.unitClocks = 15; ctx.unitLevel = 5; break;
        default: ctx.unitClocks = 240; ctx.unitLevel = 1; break;
    }
    ctx.pulseClocks = meter.m_barClocks / std::max<int> (1, meter.m_numPulses);
    ctx.groupIndex = 0;
    ctx.groupUnits = meter.m_beamPat[0];
    ctx.groupStart = 0;
    // Without a pattern the bar is one group.
    ctx.groupEnd = ctx.groupUnits > 0 ? ctx.unitClocks * ctx.groupUnits : std::max<int> (1, meter.m_barClocks);
    ctx.firstGroupClocks = ctx.groupEnd;
    while (clock >= ctx.groupEnd && ctx.groupUnits > 0)
        NextBeatGroup();

    SetSecondaryWindow ((meter.m_flags2 & TMeter::FLAG2_BREAK_SECONDARY) != 0, meter.m_secondaryPat, 2, clock,
                        ctx.window16, ctx.window16End);
    SetSecondaryWindow ((meter.m_flags2 & TMeter::FLAG2_BREAK_SECONDARY_32) != 0, meter.m_secondaryPat32, 4, clock,
                        ctx.window32, ctx.window32End);
}

// The next group of the pattern, wrapping to the first where it holds 0.
int NextBeatGroup()
{
    TBeamContext& ctx = gBeamContext;
    const TMeter& meter = ContextMeter();
    ctx.groupIndex = (ctx.groupIndex + 1) % 4;
    if (meter.m_beamPat[ctx.groupIndex] == 0)
        ctx.groupIndex = 0;
    ctx.groupUnits = meter.m_beamPat[ctx.groupIndex];
    const int length = ctx.unitClocks * ctx.groupUnits;
    ctx.groupStart = ctx.groupEnd;
    ctx.groupEnd += length;
    return length;
}

namespace
{
    // Marks for re-layout the tuplet over a note of an eighth or shorter
    // that belongs to one; true when one was marked.
    bool MarkTupletOf (CTrkBar& trkBar, CBarItem& item)
    {
        if (! item.IsNote())
            return false;
        const auto& note = static_cast<const CRawNote&> (item);
        if (note.GetValueIndex() < EIGHTH_NOTE_INDEX || ! note.HasFlag (CRawHead::HAS_TUPLET))
            return false;
        CBarItem* tuplet = FindTupletOver (trkBar, item);
        if (tuplet == nullptr)
            return false;
        tuplet->SetNeedsUpdate (true);
        return true;
    }

    // Where the window of an automatic beaming starts: at the start of the
    // beat group holding from, unless the group's notes before from are
    // beamed on their own: other values than the group's unit from a pulse
    // on (the window starts one pulse into the group), or a tuplet that
    // starts exactly at from (the window starts there).
    template <typename TOfKind>
    int FindWindowStart (CTrkBar& trkBar, TItemSV filter, int from, int to, TOfKind ofKind)
    {
        const TBeamContext& ctx = gBeamContext;
        const int groupStart = ctx.groupStart;
        int firstTop = -1;
        for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
        {
            if (! item->IsNoteOrRest() || ! item->PassesFilter (filter) || ! ofKind (item))
                continue;
            if (item->m_clock < groupStart || item->m_clock > to)
                continue;
            if (item->m_clock >= ctx.groupEnd)
                break;
            const int top = Head (item).m_tupletTop;
            if (firstTop < 0)
                firstTop = top;
            if (FlagCount (item) != ctx.unitLevel && from >= groupStart + ctx.pulseClocks
                && (top == 0 || top != firstTop))
                return groupStart + ctx.pulseClocks;
            const long long span = static_cast<long long> (Duration (item)) * top;
            if (item->m_clock == from && top != 0 && span > 0 && item->m_clock % span == 0)
                return from;
        }
        return groupStart;
    }
}

// Beams the filter's notes and rests in the context's track-bar (see the header).
void AutoBeam (int, TItemSV filter, int from, int to)
{
    TBeamContext& ctx = gBeamContext;
    CTrkBar* trkBar = ctx.trkBar;
    if (trkBar == nullptr || trkBar->GetItems() == nullptr)
        return;
    if (ctx.bar != nullptr && ctx.bar->IsPickup())
        from = 0;
    trkBar->LinkChain();

    const bool savedGracePass = ctx.gracePass;
    bool hasGrace = false;
    if (! ctx.gracePass)
        for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            if (item->IsNoteOrRest() && item->PassesFilter (filter) && IsGraceItem (item))
                hasGrace = true;

    const int passes = (! ctx.gracePass && hasGrace) ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
    {
        if (pass == 1)
            ctx.gracePass = true;
        InitBeatGroups (from);
        InitBeatGroups (from - from % std::max (1, ctx.firstGroupClocks));
        auto ofKind = [&] (const CBarItem* item)
        {
            return item->IsBeam() ? item->IsGrace() == ctx.gracePass
                                  : item->IsNoteOrRest() && IsGraceItem (item) == ctx.gracePass;
        };
        const int windowStart = FindWindowStart (*trkBar, filter, from, to, ofKind);
        auto inWindow = [&] (const CBarItem* item)
        {
            return item->m_clock >= windowStart && item->m_clock <= to;
        };

        // Old beams in the window go; beams reaching into it from before are
        // rebuilt without the window's notes.
        std::vector<std::pair<CTrkBar*, std::int64_t>> rebuild;
        bool unbeamedBefore = false;
        for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
        {
            if (item->IsDeleted() || ! item->PassesFilter (filter) || ! ofKind (item) || ! inWindow (item))
                continue;
            if (item->IsBeam())
            {
                auto& beam = static_cast<CBeam&> (*item);
                if (to < TO_BAR_END && beam.GetBarSpan() == 0)
                    to = std::max (to, CTrkBarServices (*trkBar).GetVoiceClockAtSlot (filter, beam.GetEndSlot()));
                else if (to < TO_BAR_END)
                    to = TO_BAR_END;
                beam.Delete();
                continue;
            }
            auto& head = Head (item);
            if (! head.HasFlag (CRawHead::HAS_BEAM))
            {
                unbeamedBefore = true;
                continue;
            }
            CTrkBar* owner = nullptr;
            CBeam* beam = FindBeam (*trkBar, *item, &owner);
            if (beam == nullptr)
                continue;
            if (head.HasFlag (CRawHead::CROSS_BEAM) && unbeamedBefore && owner != trkBar)
            {
                // Cut the beam from the earlier bar at its barline.
                beam->SetEnd (0, 1024);
                head.SetRhythmFlag (CRawHead::CROSS_BEAM, false);
            }
            head.SetRhythmFlag (CRawHead::HAS_BEAM, false);
            const std::pair<CTrkBar*, std::int64_t> key { owner, beam->GetBytes() - owner->GetItems()->GetData() };
            if (std::find (rebuild.begin(), rebuild.end(), key) == rebuild.end())
                rebuild.push_back (key);
        }
        // Later records first, so that a resize leaves the earlier offsets.
        std::sort (rebuild.begin(), rebuild.end(),
                   [] (const auto& a, const auto& b) { return a.first != b.first ? a.first < b.first : a.second > b.second; });
        for (const auto& [owner, offset] : rebuild)
        {
            TBeamContext saved = ctx;
            CBarItem* record = RecordAt (*owner, offset);
            if (record != nullptr && record->IsBeam())
            {
                InitAutoBeam (ctx.score, *owner, saved.beatBound, 0, saved.gracePass);
                UpdateBeam (static_cast<CBeam&> (*record), 3);
            }
            ctx = saved;
            trkBar->LinkChain();
        }

        // The window's notes and rests, unbeamed, into the item list.
        ctx.items.clear();
        ctx.readPos = 0;
        ctx.graceMet = 0;
        for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
        {
            if (! item->IsNoteOrRest() || ! item->PassesFilter (filter) || ! ofKind (item) || ! inWindow (item))
                continue;
            if (static_cast<int> (ctx.items.size()) >= TBeamContext::MAX_ITEMS)
                break;
            Head (item).SetRhythmFlag (CRawHead::HAS_BEAM, false);
            ctx.items.push_back ({ item, trkBar });
        }
        // Tuplets over eighths and shorter are laid out again with the beams.
        bool tupletMarked = false;
        for (const TBeamEntry& entry : ctx.items)
            tupletMarked = MarkTupletOf (*trkBar, *entry.item) || tupletMarked;
        if (ctx.items.size() > 1 || (ctx.items.size() == 1 && ctx.tremolo > 0))
            BeamCollectedNotes (false);
        if (tupletMarked)
        {
            // The track-bar's pass prepares the context for itself.
            const TBeamContext saved = ctx;
            trkBar->UpdateMarkedItems (0);
            ctx = saved;
            trkBar->LinkChain();
        }
    }
    ctx.gracePass = savedGracePass;
}

// Groups the collected items and inserts their beams (see the header).
bool BeamCollectedNotes (bool markNew)
{
    TBeamContext& ctx = gBeamContext;
    if (ctx.items.size() == 1 && ctx.tremolo > 0)
    {
        // A tremolo on one note is a mark.
        const TBeamEntry entry = ctx.items.front();
        auto* head = static_cast<CRawHead*> (entry.item);
        if (entry.trkBar == nullptr || entry.trkBar->GetItems() == nullptr)
            return false;
        CItemArray& buffer = *entry.trkBar->GetItems();
        for (int n = head->GetNumMarks() - 1; n >= 0 && head != nullptr; --n)
        {
            const TNoteMark* mark = head->GetMark (n);
            if (mark != nullptr && mark->IsTremolo())
                head = head->RemoveMark (buffer, n);
        }
        if (head == nullptr)
            return false;
        // More strokes than a tremolo mark has would name another mark.
        TNoteMark mark = TNoteMark::Make();
        mark.SetSymbol (TNoteMark::CODE_TREMOLO_BASE + std::min (ctx.tremolo, TNoteMark::MAX_TREMOLO_STROKES), 0);
        return head->ToggleMark (buffer, mark) != nullptr;
    }

    std::vector<std::pair<std::vector<std::uint8_t>, CTrkBar*>> built;
    const bool savedGracePass = ctx.gracePass;
    ctx.graceMet = 0;
    for (int run = 0; run < 2; ++run)
    {
        if (run == 1)
        {
            if (savedGracePass || ctx.graceMet == 0)
                break;
            ctx.gracePass = true;
        }
        ctx.readPos = 0;
        while (ctx.readPos < static_cast<int> (ctx.items.size())
               && static_cast<int> (built.size()) < TBeamContext::MAX_BEAMS)
        {
            const std::vector<int> group = (ctx.beatBound && ! ctx.gracePass) ? CollectBeatGroup() : CollectBeamGroup();
            const std::size_t minimum = ctx.beatBound ? 2 : 1;
            if (group.size() < minimum)
                continue;
            ctx.notes.clear();
            for (const int index : group)
                ctx.notes.push_back (ctx.items[static_cast<std::size_t> (index)]);
            // The group's track-bar and system are current while it is built.
            if (ctx.notes.front().trkBar != nullptr)
                ctx.notes.front().trkBar->LinkChain();
            std::vector<std::uint8_t> work (TBeamContext::WORK_SIZE, 0);
            auto& beam = *reinterpret_cast<CBeam*> (work.data());
            if (BuildBeam (beam) > 0)
            {
                work.resize (static_cast<std::size_t> (beam.m_length));
                built.emplace_back (std::move (work), ctx.notes.front().trkBar);
            }
        }
    }
    ctx.gracePass = savedGracePass;

    for (auto& [bytes, trkBar] : built)
    {
        auto& beam = *reinterpret_cast<CBeam*> (bytes.data());
        CBarItem* inserted = trkBar->InsertItem (beam, false);
        if (inserted == nullptr)
            return false;
        if (markNew)
            inserted->AddUpdateRect();
        trkBar->RecalcClocks (nullptr, nullptr);
    }
    return true;
}

// Builds a beam over the context's notes (see the header).
int BuildBeam (CBeam& work)
{
    TBeamContext& ctx = gBeamContext;
    auto& notes = ctx.notes;
    work.m_type = BEAM_OBJ;
    work.SetLength (CBeam::NATURAL_SIZE);
    work.m_numLevels = 1;
    work.SetOption (CBeam::GRACE, false);
    work.m_flags = static_cast<std::uint8_t> (work.m_flags | BAR_ITEM_HIDDEN);

    const TBeamEntry* firstNote = nullptr;
    const TBeamEntry* lastNote = nullptr;
    bool endsStillBeamed = false;
    for (const TBeamEntry& entry : notes)
    {
        CBarItem* item = entry.item;
        auto& head = Head (item);
        if (head.HasFlag (CRawHead::HAS_BEAM))
        {
            CTrkBar* owner = nullptr;
            if (CBeam* old = FindBeam (*entry.trkBar, *item, &owner))
                if (! old->Has (CBeam::TREMOLO) || old->GetSlot() == item->m_slot)
                    DeleteBeamIn (*owner, *old);
        }
        if (IsGraceItem (item))
            work.SetOption (CBeam::GRACE, true);
        if (! item->IsHidden())
            work.m_flags = static_cast<std::uint8_t> (work.m_flags & ~BAR_ITEM_HIDDEN);
        if (! item->IsRest())
        {
            if (firstNote == nullptr)
                firstNote = &entry;
            lastNote = &entry;
        }
    }
    if (firstNote != nullptr)
        endsStillBeamed = Head (firstNote->item).HasFlag (CRawHead::HAS_BEAM)
                          || Head (lastNote->item).HasFlag (CRawHead::HAS_BEAM);
    if (ctx.tremolo > 0)
    {
        work.m_firstSecondary = 0;
        ctx.tupletSpan = ctx.tupletUnit = 0;
    }
    else
        ApplyTupletSubdivision (work);

    if (firstNote == nullptr)
        return 0;
    const auto& first = static_cast<const CRawNote&> (*firstNote->item);
    const auto& last = static_cast<const CRawNote&> (*lastNote->item);
    work.m_flags = static_cast<std::uint8_t> ((work.m_flags & ~BAR_ITEM_MUTE) | (first.m_flags & BAR_ITEM_MUTE));
    if ((first.m_scalePct != 0 && last.m_scalePct != 0) || work.Has (CBeam::GRACE))
        work.m_scalePct = first.m_scalePct;
    if (ctx.beatBound && firstNote == lastNote)
        return 0;

    work.SetVoice (first.GetVoice());
    work.SetStaff (first.GetStaff());
    std::vector<CRawNote*> noteList;
    std::vector<int> offsets;
    NotesOf (noteList, offsets);
    PlaceBeam (work, noteList, offsets, ! endsStillBeamed, PlaceOptionsFor (first));
    work.SetOption (CBeam::NO_STEMS, first.GetValueIndex() < HALF_NOTE_INDEX);
    work.m_options2 = static_cast<std::uint8_t> ((work.m_options2 & ~CBeam::FIXED_GRACE)
                                                  | (ctx.fixedGrace ? CBeam::FIXED_GRACE : 0));

    const TBeamEntry& startEntry = ctx.beatBound ? *firstNote : notes.front();
    const TBeamEntry& endEntry = ctx.beatBound ? *lastNote : notes.back();
    work.m_clock = startEntry.item->m_clock;
    work.SetSlot (startEntry.item->m_slot);
    work.SetEnd (ctx.beatBound ? 0 : BarOffset (startEntry, endEntry), endEntry.item->m_slot);

    const int records = BuildBeamParts (work, TBeamContext::WORK_SIZE);

    if (ctx.tremolo > 0 && records > 0)
    {
        const int firstParts = first.m_numParts, lastParts = last.m_numParts;
        if (firstParts == lastParts)
        {
            work.m_tremoloNotes = static_cast<std::int8_t> (ctx.tremolo);
            // The first note sounds the whole pair, alternating with the
            // second (its next like note in playback), so the second is the
            // one kept silent.
            static_cast<CRawNote&> (*lastNote->item).m_flags |= BAR_ITEM_MUTE;
        }
        const int index = first.GetValueIndex();
        const bool connected = index == HALF_NOTE_INDEX || index >= EIGHTH_NOTE_INDEX;
        work.SetStaffFlag (CBeam::CONNECTED_TREMOLOS, connected);
        int from = 0;
        if (connected)
            from = index <= EIGHTH_NOTE_INDEX ? 1 : std::max (1, index - QUARTER_NOTE_INDEX);
        work.m_firstSecondary = static_cast<std::uint8_t> (from);
        const bool stemless = work.Has (CBeam::NO_STEMS);
        for (int n = from; n < work.GetLevelCount(); ++n)
        {
            TBeamLevel& level = work.GetLevels()[n];
            level.m_startHOffset = static_cast<std::int16_t> (stemless ? 200 : 100);
            level.m_endHOffset = static_cast<std::int16_t> (stemless ? -200 : -100);
            if (stemless && ! level.Has (TBeamLevel::LEFT_UP))
                level.m_startHOffset = 300;
            if (stemless && level.Has (TBeamLevel::RIGHT_UP))
                level.m_endHOffset = -300;
        }
    }
    return records;
}

// The beam's members from its track-bar (the context's) on (see the header).
void CollectBeamNotes (CBeam& beam)
{
    TBeamContext& ctx = gBeamContext;
    ctx.notes.clear();
    if (ctx.trkBar == nullptr)
        return;
    bool ended = false;
    for (int k = 0; k <= beam.GetBarSpan() && ! ended; ++k)
    {
        CTrkBar* trkBar = GetBeamTrkBar (*ctx.trkBar, k);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            break;
        for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
        {
            if (! beam.IsMember (*item, k))
                continue;
            auto& head = Head (item);
            if (ended)
            {
                head.SetRhythmFlag (CRawHead::HAS_BEAM, false);
                continue;
            }
            if (item->IsRest())
            {
                if (beam.Has (CBeam::BEAT_BOUND) && ! InTuplet (item))
                {
                    head.SetRhythmFlag (CRawHead::HAS_BEAM, false);
                    continue;
                }
                ctx.beatBound = false;
            }
            else
            {
                const bool hidden = static_cast<CRawNote*> (item)->HasNoteFlag (CRawNote::HIDE_STEM);
                if (hidden || (beam.Has (CBeam::BEAT_BOUND) && head.GetValueIndex() <= QUARTER_NOTE_INDEX))
                {
                    head.SetRhythmFlag (CRawHead::HAS_BEAM, false);
                    ended = ! hidden;
                    continue;
                }
            }
            if (static_cast<int> (ctx.notes.size()) < TBeamContext::MAX_ITEMS)
                ctx.notes.push_back ({ item, trkBar });
        }
    }
}

// Rebuilds the beam over its members (see the header).
CBeam* UpdateBeam (CBeam& beam, int flags)
{
    TBeamContext& ctx = gBeamContext;
    if (ctx.trkBar == nullptr || ctx.trkBar->GetItems() == nullptr)
        return &beam;
    ctx.beatBound = beam.Has (CBeam::BEAT_BOUND);
    ctx.fixedGrace = (beam.m_options2 & CBeam::FIXED_GRACE) != 0;
    ctx.tremolo = beam.Has (CBeam::TREMOLO) ? beam.GetLevelCount() : 0;
    CollectBeamNotes (beam);
    auto& notes = ctx.notes;
    if (! beam.Has (CBeam::GRACE))
        for (const TBeamEntry& entry : notes)
            if (entry.item->IsNote() && InTuplet (entry.item))
                Head (entry.item).SetRhythmFlag (CRawHead::HAS_TUPLET, true);
    if (notes.size() == 1 && notes.front().item->IsRest())
        return &beam;

    std::vector<CRawNote*> noteList;
    std::vector<int> offsets;
    NotesOf (noteList, offsets);
    if ((flags & 1) != 0 && ! noteList.empty())
    {
        // The span of the members' tuplets decides flat figures.
        if (ctx.tremolo > 0 || beam.Has (CBeam::GRACE))
            ctx.tupletSpan = ctx.tupletUnit = 0;
        else
            ApplyTupletSubdivision (beam);
        PlaceBeam (beam, noteList, offsets, (flags & 2) != 0, PlaceOptionsFor (*noteList.front()));
    }

    const bool sameSlot = notes.size() >= 2 && notes.front().item->m_slot == notes.back().item->m_slot
                          && notes.front().trkBar == notes.back().trkBar;
    if (notes.empty() || (ctx.beatBound && notes.size() < 2) || sameSlot)
    {
        DeleteBeamIn (*ctx.trkBar, beam);
        return &beam;
    }

    std::vector<std::uint8_t> work (UPDATE_WORK_SIZE, 0);
    std::memcpy (work.data(), beam.GetBytes(), static_cast<std::size_t> (std::min<int> (beam.m_length, UPDATE_WORK_SIZE)));
    auto& copy = *reinterpret_cast<CBeam*> (work.data());
    copy.m_flags = static_cast<std::uint8_t> (copy.m_flags & ~BAR_ITEM_SELECTED);
    const TBeamEntry& first = notes.front();
    const TBeamEntry& last = notes.back();
    copy.m_clock = first.item->m_clock;
    copy.SetSlot (first.item->m_slot);
    copy.m_firstLevel.m_startBar = 0;
    // The ends' staves: of the head at the stem's end with the stem up, else head 0's.
    const bool leftUp = copy.m_firstLevel.Has (TBeamLevel::LEFT_UP);
    auto endStaff = [leftUp] (const CBarItem& item)
    {
        return item.IsNote() ? GetBeamEndStaff (static_cast<const CRawNote&> (item), leftUp) : item.GetStaff();
    };
    copy.SetStartStaff (endStaff (*first.item));
    copy.SetEnd (BarOffset (first, last), last.item->m_slot);
    copy.SetEndStaff (endStaff (*last.item));
    BuildBeamParts (copy, UPDATE_WORK_SIZE);

    const int delta = copy.m_length - beam.m_length;
    CBarItem* target = &beam;
    if (delta != 0)
    {
        target = ctx.trkBar->GetItems()->ResizeItem (&beam, delta);
        if (target == nullptr)
            ThrowMemoryError();
    }
    std::memcpy (target->GetBytes(), work.data(), static_cast<std::size_t> (copy.m_length));
    return static_cast<CBeam*> (target);
}

// The live beam whose members include the head (see the header).
CBeam* FindBeam (CTrkBar& trkBar, const CBarItem& head, CTrkBar** outTrkBar)
{
    const int barIndex = trkBar.GetBarIndex();
    CTrack* track = GetScoreTrack (trkBar.GetScore(), trkBar.m_track);
    for (int k = 0; k <= 255 && k <= std::max (0, barIndex); ++k)
    {
        CTrkBar* candidate = k == 0 ? &trkBar : (track != nullptr ? track->GetTrkBar (barIndex - k) : nullptr);
        if (candidate == nullptr || candidate->GetItems() == nullptr)
            break;
        for (CBarItem* item : candidate->GetItems()->GetLiveRecords())
            if (item->IsBeam() && ! item->IsDeleted() && static_cast<CBeam*> (item)->IsMember (head, k))
            {
                if (outTrkBar != nullptr)
                    *outTrkBar = candidate;
                return static_cast<CBeam*> (item);
            }
    }
    return nullptr;
}

// The span, unit and first secondary level of a group (see the header).
TTupletSubdivision SetTupletSubdivision (const std::vector<TSubdivisionMember>& members, int firstSecondary)
{
    TTupletSubdivision sub;
    sub.firstSecondary = firstSecondary > 0 ? firstSecondary : 1;
    long long total = 0;
    int shortest = 0;
    int top = 0;
    for (const TSubdivisionMember& m : members)
    {
        total += std::max (m.duration, 0);
        if (m.duration > 0 && (shortest == 0 || m.duration < shortest))
            shortest = m.duration;
        if (top == 0)
            top = m.tupletTop;
    }
    // Members without length give no span: nothing is cut.
    if (shortest == 0)
        return sub;
    const long long count = static_cast<long long> (members.size());
    long long m = shortest;
    if (total > count * m)
        m *= 2;
    long long span = m * (top != 0 ? top : 1);
    const long long tuplet = span;
    while (span < total)
        span *= 2;

    if (firstSecondary == 0 && top != 0 && tuplet < total && span == 6 * m)
    {
        // The members meeting at the first half-span boundary.
        long long clock = 0;
        for (std::size_t i = 0; i + 1 < members.size(); ++i)
        {
            clock += std::max (members[i].duration, 0);
            if (clock == span / 2)
            {
                if (members[i].valueIndex == members[i + 1].valueIndex)
                    sub.firstSecondary = 2;
                break;
            }
            if (clock > span / 2)
                break;
        }
    }
    sub.span = static_cast<int> (std::min<long long> (span, 0x7fffffff));
    sub.unit = static_cast<int> ((total + 1) / sub.firstSecondary);
    return sub;
}
