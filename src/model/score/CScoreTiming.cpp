#include "model/score/CScoreTiming.h"

#include "model/score/CScore.h"

#include "model/items/ItemFieldOffsets.h"
#include "model/items/KeySigFields.h"
#include "model/score/TTempoMap.h"
#include "model/items/NoteCodeLinks.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace
{
    // Fields of the jump items (kinds 0-10) and of their endings.
    constexpr int JUMP_KIND_BYTE = 20;
    constexpr int JUMP_NUM_ENDINGS_BYTE = 21;
    constexpr int JUMP_PASS_COUNTER_BYTE = 22;
    constexpr int JUMP_BAR_FIELD = 26;        // int16: the target, or an ending's span in measures

    constexpr int JUMP_SEGNO = 0;
    constexpr int JUMP_CODA = 1;
    constexpr int JUMP_TO_CODA = 2;
    constexpr int JUMP_DS_AL_CODA = 3;
    constexpr int JUMP_DS_AL_FINE = 4;
    constexpr int JUMP_DC_AL_CODA = 5;
    constexpr int JUMP_DC_AL_FINE = 6;
    constexpr int JUMP_REPEAT = 8;
    constexpr int JUMP_ENDING_1 = 9;
    constexpr int JUMP_ENDING_2 = 10;

    // Segno and "To Coda" stacks hold this many entries; later pushes are ignored.
    constexpr std::size_t MAX_JUMP_STACK = 16;

    // Left barline kinds that start a repeat; right kinds that end one.
    bool IsRepeatStart (int leftType) { return leftType == 2 || leftType == 9; }
    bool IsRepeatEnd (int rightType) { return rightType == 3 || rightType == 10; }

    // Pushes onto a bounded stack; entries past the bound are dropped.
    template <typename T>
    void PushBounded (std::vector<T>& stack, T value)
    {
        if (stack.size() < MAX_JUMP_STACK)
            stack.push_back (value);
    }

    // Where end repeats without a start of their own go back to, walked over
    // the measures in order: the measure after the previous repeated
    // section, which ends with its end repeat or, when it has endings, with
    // its last ending; the end repeats of one group of endings all go back
    // where the group's first one does.
    struct TRepeatSections
    {
        int afterLastSection = 0;
        int endingUntil = -1;    // last measure of the current group of endings
        int groupTarget = -1;    // where the group's end repeats go back to

        // Entering measure b, which begins an ending of that span (0: none):
        // an ending right after the group's last one carries the group on.
        void Enter (int b, int endingSpan)
        {
            const bool carriesOn = endingSpan > 0 && b == endingUntil + 1;
            if (b > endingUntil && ! carriesOn)
                groupTarget = -1;
            if (endingSpan > 0)
                endingUntil = std::max (endingUntil, b + endingSpan - 1);
            if (groupTarget >= 0)
                afterLastSection = endingUntil + 1;
        }

        // The target of an end repeat in measure b: the group's, or the one
        // the stack of starts gives with the measure after the previous
        // section as its fallback.
        template <typename Pop>
        int Target (int b, Pop pop)
        {
            const bool inEnding = b <= endingUntil;
            const int target = inEnding && groupTarget >= 0 ? groupTarget : pop (afterLastSection);
            if (inEnding)
                groupTarget = target;
            afterLastSection = inEnding ? endingUntil + 1 : b + 1;
            return target;
        }
    };

    // The track's staff switches (CTrack::GetStaffFlag).
    constexpr int TRACK_DRAW_BARLINE = 0;
    constexpr int TRACK_DRAW_CLEFS = 1;
    constexpr int TRACK_DRAW_KEY_SIGS = 3;
    constexpr int TRACK_DRAW_METERS = 4;
    constexpr int TRACK_SHOWS_SINGLE_CLEFS = 7;   // hideSingleClefs off
    constexpr int TRACK_SHOWS_KEY_SIGS = 8;       // hideKeySigs off
}

// Numbers and links every element; the measures run their clocks and counts.
void CScoreTiming::RelinkAll (bool extend)
{
    const int numBars = m_score.GetNumBars();
    LinkTracks();

    const int numLines = m_score.m_pLines != nullptr ? m_score.m_pLines->GetCount() : 0;
    const int numPages = m_score.m_pPages != nullptr ? m_score.m_pPages->GetCount() : 0;
    int line = 0;
    int bar = 0;
    std::int64_t clock = 0;
    int counted = 0;
    int multiRunEnd = -1;
    int latestNumberBar = -1;
    int endingBar = -1;
    int endingLast = -1;

    for (int p = 0; p < numPages; ++p)
    {
        CPage& page = (*m_score.m_pPages)[p];
        page.m_number = static_cast<std::int16_t> (p);
        page.m_topLine = static_cast<std::int16_t> (line);
        page.m_pScore = &m_score;
        page.SetLastElement (p == numPages - 1);
        if (line >= numLines)
            page.m_numLines = 0;
        if (page.m_barsPerLine == 0)
        {
            page.m_barsPerLine = m_score.m_engraver.barsPerLine;
            page.m_linesPerPage = m_score.m_engraver.linesPerPage;
        }
        const int onPage = std::min<int> (page.m_numLines, numLines - line);
        for (int i = 0; i < onPage; ++i, ++line)
        {
            CLine& system = (*m_score.m_pLines)[line];
            system.m_number = static_cast<std::int16_t> (line);
            system.m_pageNumber = p;
            system.m_firstBar = bar;
            system.m_firstOnPage = i == 0 ? 1 : 0;
            system.m_lastOnPage = i == onPage - 1 ? 1 : 0;
            system.SetLastElement (line == numLines - 1);
            system.m_pScore = &m_score;
            system.m_numPhysicalBars = 0;
            if (bar >= numBars)
                system.m_numBars = 0;
            for (int j = 0; j < system.m_numBars && bar < numBars; ++j, ++bar)
            {
                CBar& measure = (*m_score.m_pBars)[bar];
                measure.m_number = static_cast<std::int16_t> (bar);
                measure.m_lineIndex = line;
                measure.m_pScore = &m_score;
                measure.m_scoreTime = static_cast<std::int32_t> (clock);
                measure.m_actualNumber = static_cast<std::int16_t> (counted);
                measure.m_underEndingBar = -1;
                measure.SetLastElement (bar == numBars - 1);
                measure.LinkItems();

                const bool hidden = bar < multiRunEnd;
                measure.m_flags = static_cast<std::uint8_t> (hidden ? (measure.m_flags | CBar::HIDDEN)
                                                                    : (measure.m_flags & ~CBar::HIDDEN));
                if (! hidden && measure.m_multiBarAmount > 0)
                    multiRunEnd = std::min (bar + measure.m_multiBarAmount, numBars);

                if (bar > endingBar && bar <= endingLast)
                    measure.m_underEndingBar = static_cast<std::int16_t> (endingBar);
                if (CBarItem* ending = measure.FindEnding())
                {
                    endingBar = bar;
                    endingLast = bar + ending->GetRecordInt16 (JUMP_BAR_FIELD) - 1;
                }

                if (measure.GetBarNumberItem (true) != nullptr)
                    latestNumberBar = bar;
                else
                    measure.m_barNumberBar = static_cast<std::int16_t> (latestNumberBar);

                if (! measure.IsPickup() || IsRepeatEnd (measure.GetRightType()))
                    ++counted;
                if (! hidden)
                    ++system.m_numPhysicalBars;
                clock += measure.GetLength();
            }
        }
    }

    if (extend && bar < numBars && numLines > 0 && numPages > 0)
    {
        AddSystemsForBars (numBars - bar);
        RelinkAll (false);
        return;
    }

    LinkJumps();
}

// The new last measure from the one before it, as RelinkAll's walk reaches it.
bool CScoreTiming::RelinkAppendedBar()
{
    const int numBars = m_score.GetNumBars();
    const int numLines = m_score.m_pLines != nullptr ? m_score.m_pLines->GetCount() : 0;
    const int numPages = m_score.m_pPages != nullptr ? m_score.m_pPages->GetCount() : 0;
    const int b = numBars - 1;
    if (b < 1 || numLines == 0 || numPages == 0)
        return false;
    const int lineIndex = numLines - 1;
    const int pageIndex = numPages - 1;
    CLine& system = (*m_score.m_pLines)[lineIndex];
    CPage& page = (*m_score.m_pPages)[pageIndex];
    CBar& previous = (*m_score.m_pBars)[b - 1];
    // The measure before was linked, and no multi-measure rest runs on from it.
    if (previous.m_number != b - 1 || previous.IsHidden() || previous.m_multiBarAmount > 0)
        return false;
    // The new measure joins the last system behind the one before, or opens
    // a new last system after the one before's system ends: on the last
    // page, or alone on a new last page after the page before ends.
    const bool opensSystem = previous.m_lineIndex == lineIndex - 1;
    bool opensPage = false;
    if (opensSystem)
    {
        const CLine& before = (*m_score.m_pLines)[lineIndex - 1];
        if (system.m_numBars != 1 || before.m_firstBar + before.m_numBars != b)
            return false;
        opensPage = before.m_pageNumber == pageIndex - 1;
        const bool pageLinked = opensPage ? (*m_score.m_pPages)[pageIndex - 1].m_topLine + (*m_score.m_pPages)[pageIndex - 1].m_numLines == lineIndex
                                                && page.m_numLines == 1
                                          : before.m_pageNumber == pageIndex && page.m_topLine + page.m_numLines == numLines;
        if (! pageLinked)
            return false;
    }
    else if (previous.m_lineIndex != lineIndex || system.m_firstBar >= b || system.m_firstBar + system.m_numBars != numBars
             || system.m_pageNumber != pageIndex || page.m_topLine + page.m_numLines != numLines)
        return false;
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
        if ((*m_score.m_pTracks)[t].GetNumTrkBars() != numBars)
            return false;

    for (int t = 0; t < m_score.GetNumTracks(); ++t)
    {
        CTrack& track = (*m_score.m_pTracks)[t];
        for (int i = b - 1; i <= b; ++i)
        {
            CTrkBar& trkBar = track.m_trkBars[i];
            trkBar.m_number = static_cast<std::int16_t> (i);
            trkBar.m_track = t;
            trkBar.m_pScore = &m_score;
            trkBar.SetLastElement (i == b);
        }
    }

    if (opensPage)
    {
        page.m_number = static_cast<std::int16_t> (pageIndex);
        page.m_topLine = static_cast<std::int16_t> (lineIndex);
        page.m_pScore = &m_score;
        page.SetLastElement (true);
        (*m_score.m_pPages)[pageIndex - 1].SetLastElement (false);
        if (page.m_barsPerLine == 0)
        {
            page.m_barsPerLine = m_score.m_engraver.barsPerLine;
            page.m_linesPerPage = m_score.m_engraver.linesPerPage;
        }
    }
    if (opensSystem)
    {
        CLine& before = (*m_score.m_pLines)[lineIndex - 1];
        before.SetLastElement (false);
        if (! opensPage)
            before.m_lastOnPage = 0;
        system.m_number = static_cast<std::int16_t> (lineIndex);
        system.m_pageNumber = pageIndex;
        system.m_firstBar = b;
        system.m_firstOnPage = lineIndex == page.m_topLine ? 1 : 0;
        system.m_lastOnPage = 1;
        system.SetLastElement (true);
        system.m_pScore = &m_score;
        system.m_numPhysicalBars = 1;
    }

    CBar& measure = (*m_score.m_pBars)[b];
    measure.m_number = static_cast<std::int16_t> (b);
    measure.m_lineIndex = lineIndex;
    measure.m_pScore = &m_score;
    measure.m_scoreTime = static_cast<std::int32_t> (static_cast<std::int64_t> (previous.m_scoreTime) + previous.GetLength());
    const bool previousCounts = ! previous.IsPickup() || IsRepeatEnd (previous.GetRightType());
    measure.m_actualNumber = static_cast<std::int16_t> (previous.m_actualNumber + (previousCounts ? 1 : 0));
    measure.m_underEndingBar = -1;
    previous.SetLastElement (false);
    measure.SetLastElement (true);
    measure.LinkItems();
    measure.m_flags = static_cast<std::uint8_t> (measure.m_flags & ~CBar::HIDDEN);

    // The latest ending the walk has met: the one before's own, else the one it lies under.
    int endingBar = -1;
    const CBarItem* ending = previous.FindEnding();
    if (ending != nullptr)
        endingBar = b - 1;
    else if (previous.m_underEndingBar >= 0 && previous.m_underEndingBar < b - 1)
    {
        endingBar = previous.m_underEndingBar;
        ending = (*m_score.m_pBars)[endingBar].FindEnding();
    }
    if (ending != nullptr && b <= endingBar + ending->GetRecordInt16 (JUMP_BAR_FIELD) - 1)
        measure.m_underEndingBar = static_cast<std::int16_t> (endingBar);

    if (measure.GetBarNumberItem (true) == nullptr)
        measure.m_barNumberBar = static_cast<std::int16_t> (previous.GetBarNumberItem (true) != nullptr ? b - 1 : previous.m_barNumberBar);
    return true;
}

// Every track and its track-bars numbered and bound to the score.
void CScoreTiming::LinkTracks()
{
    const int numTracks = m_score.GetNumTracks();
    for (int t = 0; t < numTracks; ++t)
    {
        CTrack& track = (*m_score.m_pTracks)[t];
        track.m_number = static_cast<std::int16_t> (t);
        track.m_pScore = &m_score;
        const int count = track.GetNumTrkBars();
        for (int b = 0; b < count; ++b)
        {
            CTrkBar& trkBar = track.m_trkBars[b];
            trkBar.m_number = static_cast<std::int16_t> (b);
            trkBar.m_track = t;
            trkBar.m_pScore = &m_score;
            trkBar.SetLastElement (b == count - 1);
        }
    }
}

// New systems on the last page repeat the last system's size; one without
// measures has no size to repeat, so the engraver's bars per system (at
// least one) is used. The last new system takes the remainder.
void CScoreTiming::AddSystemsForBars (int leftOver)
{
    // A copy: growing the array may move the system it is taken from.
    const CLine model = (*m_score.m_pLines)[m_score.m_pLines->GetCount() - 1];
    int size = model.m_numBars;
    if (size <= 0)
        size = std::max<int> (1, m_score.m_engraver.barsPerLine);
    CPage& lastPage = (*m_score.m_pPages)[m_score.m_pPages->GetCount() - 1];
    for (int left = leftOver; left > 0; left -= size)
    {
        CLine& added = m_score.m_pLines->Add (model);
        added.m_numBars = std::min (size, left);
        ++lastPage.m_numLines;
    }
}

// The measure an end repeat goes back to: the latest start on the stack
// still marked as one (the stack cut below it), else the oldest on it; with
// an empty stack the measure after the previous repeated section (the
// score's start when none), as a player reads |: A :| B :| as A A B B.
int CScoreTiming::PopRepeatTarget (std::vector<int>& repeatStarts, int afterLastSection)
{
    int target = afterLastSection;
    if (! repeatStarts.empty())
    {
        // The latest start still marked as one; the stack is cut below it.
        target = repeatStarts.front();
        while (! repeatStarts.empty())
        {
            const int candidate = repeatStarts.back();
            repeatStarts.pop_back();
            if (IsRepeatStart ((*m_score.m_pBars)[candidate].GetLeftType()))
            {
                target = candidate;
                break;
            }
        }
    }
    return target;
}

// Over the measures in order, with stacks of segno measures, "To Coda" items
// and repeat starts.
void CScoreTiming::LinkJumps()
{
    const int numBars = m_score.GetNumBars();
    std::vector<int> segnos;
    std::vector<CBarItem*> toCodas;
    std::vector<int> repeatStarts;
    TRepeatSections sections;

    for (int b = 0; b < numBars; ++b)
    {
        CBar& measure = (*m_score.m_pBars)[b];
        if (IsRepeatStart (measure.GetLeftType()))
        {
            repeatStarts.push_back (b);
        }
        const CBarItem* ending = measure.FindEnding();
        sections.Enter (b, ending != nullptr ? std::max<int> (1, ending->GetRecordInt16 (JUMP_BAR_FIELD)) : 0);
        for (int n = 0;; ++n)
        {
            CBarItem* jump = measure.GetJump (n);
            if (jump == nullptr)
                break;
            switch (jump->GetRecordByte (JUMP_KIND_BYTE))
            {
                case JUMP_SEGNO:
                    jump->SetRecordInt16 (JUMP_BAR_FIELD, -1);
                    PushBounded (segnos, b);
                    break;
                case JUMP_CODA:
                    jump->SetRecordInt16 (JUMP_BAR_FIELD, -1);
                    if (! toCodas.empty())
                    {
                        toCodas.back()->SetRecordInt16 (JUMP_BAR_FIELD, static_cast<std::int16_t> (b));
                        toCodas.pop_back();
                    }
                    break;
                case JUMP_TO_CODA:
                    jump->SetRecordInt16 (JUMP_BAR_FIELD, -1);
                    PushBounded (toCodas, jump);
                    break;
                case JUMP_DS_AL_CODA:
                case JUMP_DS_AL_FINE:
                {
                    int target = -1;
                    if (! segnos.empty())
                    {
                        target = segnos.back();
                        segnos.pop_back();
                    }
                    jump->SetRecordInt16 (JUMP_BAR_FIELD, static_cast<std::int16_t> (target));
                    break;
                }
                case JUMP_DC_AL_CODA:
                case JUMP_DC_AL_FINE:
                    jump->SetRecordInt16 (JUMP_BAR_FIELD, 0);
                    break;
                case JUMP_REPEAT:
                {
                    jump->SetRecordByte (JUMP_PASS_COUNTER_BYTE, 0);
                    const int target = sections.Target (b, [this, &repeatStarts] (int fallback) { return PopRepeatTarget (repeatStarts, fallback); });
                    jump->SetRecordInt16 (JUMP_BAR_FIELD, static_cast<std::int16_t> (target));
                    break;
                }
                case JUMP_ENDING_1:
                case JUMP_ENDING_2:
                {
                    const int span = jump->GetRecordInt16 (JUMP_BAR_FIELD);
                    if (b + span > numBars)
                        jump->SetRecordInt16 (JUMP_BAR_FIELD, static_cast<std::int16_t> (numBars - b));
                    break;
                }
                default:
                    break;
            }
        }
    }

    CountEndings();
}

// Each ending counts itself and the endings that follow it in its group,
// and one more when the group's last ending closes with an end repeat.
void CScoreTiming::CountEndings()
{
    const int numBars = m_score.GetNumBars();
    for (int b = 0; b < numBars; ++b)
    {
        CBarItem* ending = (*m_score.m_pBars)[b].FindEnding();
        if (ending == nullptr)
            continue;
        int count = 1;
        int at = b;
        CBarItem* current = ending;
        for (;;)
        {
            const int next = at + std::max<int> (1, current->GetRecordInt16 (JUMP_BAR_FIELD));
            CBarItem* following = next < numBars ? (*m_score.m_pBars)[next].FindEnding() : nullptr;
            if (following == nullptr)
            {
                const int lastCovered = std::min (next - 1, numBars - 1);
                if (IsRepeatEnd ((*m_score.m_pBars)[lastCovered].GetRightType()))
                    ++count;
                break;
            }
            ++count;
            at = next;
            current = following;
        }
        ending->SetRecordByte (JUMP_NUM_ENDINGS_BYTE, static_cast<std::uint8_t> (std::min (count, 255)));
    }
}

// Each staff of a system starts with its track's carried clefs, key and
// atonal state and shows the signs its track asks for.
void CScoreTiming::SetSystemStaves (CLine& system, const std::vector<TTrackState>& states)
{
    const bool first = system.m_number == 0;
    for (int t = 0; t < system.m_numStaves && t < static_cast<int> (states.size()); ++t)
    {
        CStaff* staff = system.GetStaff (t);
        const CTrack* track = m_score.GetTrack (t);
        if (staff == nullptr || track == nullptr)
            continue;
        const TTrackState& state = states[static_cast<std::size_t> (t)];
        for (int row = 0; row < 3; ++row)
            staff->m_clefs[row] = state.clefs[row];
        staff->SetKey (state.key);
        staff->SetStaffType (track->m_trackType);
        auto setA = [staff] (std::uint8_t bit, bool on) {
            staff->m_flagsA = static_cast<std::uint8_t> (on ? (staff->m_flagsA | bit) : (staff->m_flagsA & ~bit));
        };
        auto setB = [staff] (std::uint8_t bit, bool on) {
            staff->m_flagsB = static_cast<std::uint8_t> (on ? (staff->m_flagsB | bit) : (staff->m_flagsB & ~bit));
        };
        setA (CStaff::FLAGA_ATONAL, state.atonal);
        const bool hideMeter = ! track->GetStaffFlag (TRACK_DRAW_METERS);
        setB (CStaff::FLAGB_HIDE_METER, hideMeter);
        setB (CStaff::FLAGB_SHOW_CLEF, track->GetStaffFlag (TRACK_DRAW_CLEFS)
                                           && (first || track->GetStaffFlag (TRACK_SHOWS_SINGLE_CLEFS)));
        setB (CStaff::FLAGB_NO_START_KEY, ! track->GetStaffFlag (TRACK_DRAW_KEY_SIGS) || state.atonal
                                              || (! first && ! track->GetStaffFlag (TRACK_SHOWS_KEY_SIGS)));
        setB (CStaff::FLAGB_SHOW_METER, first && ! hideMeter);
        setA (CStaff::FLAGA_DRAW_BARLINE, track->GetStaffFlag (TRACK_DRAW_BARLINE));
    }
}

// Clef and key are carried through every track's track-bars; then the timing.
void CScoreTiming::RecalcBars()
{
    const int numBars = m_score.GetNumBars();
    if (numBars == 0)
        return;

    std::vector<TTrackState> states = GetStartStates();
    m_score.m_appendCarry.courtesyWidths.clear();

    const TMeter* compared = nullptr;
    for (int b = 0; b < numBars; ++b)
    {
        KeepCarry (b, states);
        RecalcBar (b, states, compared);
    }

    // The systems' measures share their widths again, now that the key
    // changes and courtesy signatures are known.
    if (! m_score.m_bLinearView)
        for (CLine& line : *m_score.m_pLines)
            line.JustifyBars();

    RecalcTimes (true);
}

// The measure's flags from its items and the states, which it carries on.
void CScoreTiming::RecalcBar (int b, std::vector<TTrackState>& states, const TMeter*& compared)
{
    const int numTracks = m_score.GetNumTracks();
    CBar& measure = (*m_score.m_pBars)[b];
    measure.m_flags = static_cast<std::uint8_t> (measure.m_flags & ~(CBar::HAS_WARNING | CBar::SHOW_METER));
    measure.m_warningWidth = 0;
    measure.m_keySigWidth = 0;
    measure.m_maxCrossBar = 0;
    CLine* system = measure.GetLine();
    const bool startsSystem = system == nullptr || system->m_firstBar == b;
    if (startsSystem && system != nullptr)
        SetSystemStaves (*system, states);
    if (CBarItem* ending = measure.FindEnding(); ending != nullptr && ! ending->IsHidden())
        measure.m_maxCrossBar = static_cast<std::int16_t> (std::max<int> (measure.m_maxCrossBar,
                                                                          ending->GetRecordInt16 (JUMP_BAR_FIELD)));

    for (int t = 0; t < numTracks; ++t)
    {
        TTrackState& state = states[static_cast<std::size_t> (t)];
        CTrkBar* trkBar = m_score.GetTrkBar (t, b);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        trkBar->m_keyAtStart = state.key;
        trkBar->m_noKey = state.atonal ? 1 : 0;
        for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
        {
            measure.m_maxCrossBar = static_cast<std::int16_t> (std::max<int> (measure.m_maxCrossBar, item->GetBarSpan()));
            if (item->m_type == CLEF_OBJ)
            {
                state.clefs[item->GetStaff() & 7] = ValidClefIndex (item->GetValue());
                continue;
            }
            if (item->m_type != KEYSIG_OBJ)
                continue;
            CarryKeySig (*item, state, b, t, system, startsSystem);
        }
    }

    ShowMeter (b, system, startsSystem, compared);
    // Barlines, key and meter give the measure its opening and closing room.
    measure.CalcAttributes();
    compared = &measure.m_meter;
}

// The state leading into the measure two before the last is the one the
// next measure appended starts its recalculation from.
void CScoreTiming::KeepCarry (int b, const std::vector<TTrackState>& states)
{
    if (b != m_score.GetNumBars() - 2)
        return;
    m_score.m_appendCarry.bar = b;
    m_score.m_appendCarry.tracks = states;
}

// The new measure and the two before it, from the kept state (see the header).
void CScoreTiming::RecalcAppendedBar()
{
    const int numBars = m_score.GetNumBars();
    const int first = std::max (0, numBars - 3);
    const TBarCarry& carry = m_score.m_appendCarry;
    if (first > 0 && (carry.bar != first || static_cast<int> (carry.tracks.size()) != m_score.GetNumTracks()))
    {
        RecalcBars();
        return;
    }
    if (numBars == 0)
        return;

    // The first measure's state comes from its system's staves, as in RecalcBars.
    std::vector<TTrackState> states = first == 0 ? GetStartStates() : carry.tracks;
    const TMeter* compared = first > 0 ? &(*m_score.m_pBars)[first - 1].m_meter : nullptr;
    for (int b = first; b < numBars; ++b)
    {
        KeepCarry (b, states);
        RecalcBar (b, states, compared);
    }

    // Each system of the three but the last shares its width out again,
    // once, in order; the last one, which grows with each measure added,
    // waits until a reader asks (JustifyAppendedSystem) or the next measure
    // opens a system after it, when it is one of the three's systems. The
    // courtesy room of the measures before the three is as the last
    // recalculation reckoned it: their items, meters and systems' staves
    // have not changed since (reckoning it again for every measure of a
    // long system walked its items for each measure added).
    if (! m_score.m_bLinearView)
    {
        std::vector<int>& courtesy = m_score.m_appendCarry.courtesyWidths;
        for (std::size_t m = static_cast<std::size_t> (std::max (0, first - 1)); m < courtesy.size(); ++m)
            courtesy[m] = -1;
        const CBar::CCourtesyWidthScope kept (m_score, courtesy);
        const int lastLine = (*m_score.m_pBars)[numBars - 1].m_lineIndex;
        int justified = -1;
        for (int b = first; b < numBars; ++b)
        {
            const int line = (*m_score.m_pBars)[b].m_lineIndex;
            if (line == justified || line == lastLine || line < 0 || line >= m_score.m_pLines->GetCount())
                continue;
            (*m_score.m_pLines)[line].JustifyBars();
            justified = line;
        }
    }
    CarryTempo (numBars - 1);
}

// The last measure's system shares its width out (see the header).
void CScoreTiming::JustifyAppendedSystem()
{
    const int numBars = m_score.GetNumBars();
    if (numBars == 0 || m_score.m_bLinearView)
        return;
    const int line = (*m_score.m_pBars)[numBars - 1].m_lineIndex;
    if (line < 0 || line >= m_score.m_pLines->GetCount())
        return;
    const CBar::CCourtesyWidthScope kept (m_score, m_score.m_appendCarry.courtesyWidths);
    (*m_score.m_pLines)[line].JustifyBars();
}

// The tempo in force where the measure before ends starts the measure, as
// the timing gives it; a tempo mark at the measure's start stands instead.
void CScoreTiming::CarryTempo (int b)
{
    if (b <= 0)
        return;
    CBar& before = (*m_score.m_pBars)[b - 1];
    int tempo = before.m_tempo;
    int noteValue = before.m_tempoNoteHead;
    int dotted = before.m_tempoNoteDot;
    CBarItem* cursor = nullptr;
    while (before.FindItemAt (cursor, TEMPO_OBJ))
    {
        const int flags = cursor->GetRecordByte (TempoField::FLAGS);
        tempo = static_cast<std::uint16_t> (cursor->GetRecordInt16 (TempoField::VALUE));
        noteValue = std::min (flags >> 4, TempoField::MAX_NOTE_HEAD);
        dotted = (flags & 0x04) != 0 ? 1 : 0;
    }
    CBar& measure = (*m_score.m_pBars)[b];
    measure.m_tempo = static_cast<std::uint16_t> (tempo);
    measure.m_tempoNoteHead = noteValue;
    measure.m_tempoNoteDot = dotted;
    cursor = nullptr;
    while (measure.FindItemAt (cursor, TEMPO_OBJ))
        if (cursor->GetClock() == 0)
        {
            const int flags = cursor->GetRecordByte (TempoField::FLAGS);
            measure.m_tempo = static_cast<std::uint16_t> (cursor->GetRecordInt16 (TempoField::VALUE));
            measure.m_tempoNoteHead = std::min (flags >> 4, TempoField::MAX_NOTE_HEAD);
            measure.m_tempoNoteDot = (flags & 0x04) != 0 ? 1 : 0;
        }
}

// Each track's clefs, key and atonal state where the score starts: from its
// staff on the first system, or from the track without one.
std::vector<CScoreTiming::TTrackState> CScoreTiming::GetStartStates()
{
    const int numTracks = m_score.GetNumTracks();
    std::vector<TTrackState> states (static_cast<std::size_t> (numTracks));
    CLine* firstLine = m_score.GetNumLines() > 0 ? m_score.GetLine (0) : nullptr;
    for (int t = 0; t < numTracks; ++t)
    {
        TTrackState& state = states[static_cast<std::size_t> (t)];
        const CTrack& track = (*m_score.m_pTracks)[t];
        const CStaff* staff = firstLine != nullptr ? firstLine->GetStaff (t) : nullptr;
        for (int row = 0; row < 3; ++row)
            state.clefs[row] = ValidClefIndex (staff != nullptr ? staff->GetClef (row) : track.m_clef);
        state.clefs[3] = state.clefs[0];
        state.clefs[5] = staff != nullptr ? ValidClefIndex (staff->GetClef (5)) : state.clefs[0];
        state.key = ValidKeyIndex (staff != nullptr ? staff->GetKey() : track.m_key);
        state.atonal = track.m_aTonal != 0 || (staff != nullptr && (staff->m_flagsA & CStaff::FLAGA_ATONAL) != 0);
    }
    return states;
}

// The meter shows where it changes (or always when asked); at the start of
// a system its staves draw it, and a courtesy signature can close the
// system before.
void CScoreTiming::ShowMeter (int b, CLine* system, bool startsSystem, const TMeter* compared)
{
    CBar& measure = (*m_score.m_pBars)[b];
    const TMeter& meter = measure.m_meter;
    const bool signature = meter.IsShowMain() || meter.IsShowComp();
    const bool changes = compared == nullptr || ! meter.IsSameMeter (*compared);
    if ((measure.m_flags & CBar::ALWAYS_SHOW_METER) != 0 || (signature && changes))
    {
        // The first measure of a system leaves its meter to the opening: the
        // staves in the page view, the left edge in the linear view, whose
        // one system starts at measure 0.
        if (signature && ! startsSystem)
            measure.m_flags |= CBar::SHOW_METER;
        if (startsSystem && ! m_score.m_bLinearView && system != nullptr)
        {
            for (int t = 0; t < system->m_numStaves; ++t)
            {
                CStaff* staff = system->GetStaff (t);
                const CTrack* track = m_score.GetTrack (t);
                if (staff != nullptr && track != nullptr && track->GetStaffFlag (TRACK_DRAW_METERS)
                    && (staff->m_flagsB & CStaff::FLAGB_HIDE_METER) == 0)
                    staff->m_flagsB |= CStaff::FLAGB_SHOW_METER;
            }
            if (meter.IsShowAtBreaks() && b > 0)
                (*m_score.m_pBars)[b - 1].m_flags |= CBar::HAS_WARNING;
        }
    }
}

// A key signature of track t in the measure at b learns the clef and key it
// follows and its width; a courtesy one widens the measure's warning, one
// that repeats the carried key goes, one at a system's start is drawn by the
// staff. The key it sets is carried on.
void CScoreTiming::CarryKeySig (CBarItem& signature, TTrackState& state, int b, int t, CLine* system, bool startsSystem)
{
    CBar& measure = (*m_score.m_pBars)[b];
    CTrkBar& trkBar = *m_score.GetTrkBar (t, b);
    SetKeySigClef (signature, state.clefs[signature.GetStaff() & 7]);
    SetKeySigPrevKey (signature, state.key);
    const int key = GetKeySigKey (signature);
    const bool atonal = IsKeySigAtonal (signature);
    const bool beforeBar = KeySigHasFlag (signature, KeySigField::BEFORE_BAR);
    int symbols = GetKeySigNumSymbols (signature);
    const int cancelType = GetKeySigCancelType (signature);
    const int cancels = cancelType == 2 ? CountKeySigAccidentals (state.key, key) - KeyInfo (key).numAccidentals
                                        : KeyInfo (state.key).numAccidentals;
    const bool cancelling = cancelType != 0 && state.key != 0 && state.key != key && ! atonal;
    if (beforeBar && cancelling)
        symbols -= cancels;
    SetKeySigNumSpaces (signature, std::max (symbols, 0));
    if (KeySigHasFlag (signature, KeySigField::COURTESY))
    {
        measure.m_flags |= CBar::HAS_WARNING;
        measure.m_warningWidth = static_cast<std::int16_t> (std::max<int> (measure.m_warningWidth, 100 * symbols));
        return;
    }
    SetKeySigFlag (signature, KeySigField::DONT_SHOW, false);
    if (key == state.key && atonal == state.atonal)
    {
        signature.MarkDeleted();
        return;
    }
    CBar* previous = b > 0 ? &(*m_score.m_pBars)[b - 1] : nullptr;
    if (! startsSystem || m_score.m_bLinearView)
    {
        measure.m_keySigWidth = static_cast<std::int16_t> (
            std::max<int> (measure.m_keySigWidth, atonal ? 0 : 97 * symbols));
        if (beforeBar && previous != nullptr && cancelling)
        {
            previous->m_warningWidth = static_cast<std::int16_t> (
                std::max<int> (previous->m_warningWidth, 97 * std::max (cancels, 0)));
            previous->m_flags |= CBar::HAS_WARNING;
        }
    }
    else
    {
        // The system's staff draws the key at its start.
        SetKeySigFlag (signature, KeySigField::DONT_SHOW, true);
        if (system != nullptr)
            if (CStaff* staff = system->GetStaff (t))
                staff->SetKey (key);
        if (key == 0 && system != nullptr && system->m_number == 0)
            signature.MarkDeleted();
        else if (KeySigHasFlag (signature, KeySigField::WARNING) && previous != nullptr)
            previous->m_flags |= CBar::HAS_WARNING;
    }
    state.key = key;
    state.atonal = atonal;
    trkBar.m_noKey = atonal ? 1 : 0;
}

TTimingLinks gTimingLinks;

// No entry.
void ResetTimingLinks() { gTimingLinks = TTimingLinks {}; }

// The timing pass alone: whole milliseconds per stretch.
void CScoreTiming::RecalcTiming()
{
    RecalcTimes (false);
}

// Tempo entries at every measure start and tempo mark, pauses from fermatas;
// then the milliseconds of every stretch, in 64-bit arithmetic: exact sums,
// or whole milliseconds per stretch. Only the whole-millisecond walk stops
// its pauses at the last measure.
void CScoreTiming::RecalcTimes (bool exact)
{
    m_score.m_tempoMap.Clear();
    m_score.m_pauses.clear();
    m_score.m_totalTime = 0;
    const int numBars = m_score.GetNumBars();
    if (numBars == 0)
        return;

    RecalcScoreTimes();
    CBar& first = (*m_score.m_pBars)[0];
    int tempo = first.m_tempo;
    int noteValue = first.m_tempoNoteHead;
    int dotted = first.m_tempoNoteDot;
    m_score.m_tempoMap.InsertTempoChange (0, first.m_scoreTime, TempoToQuarterBpm (tempo, noteValue, dotted != 0), tempo);

    for (int b = 0; b < numBars; ++b)
    {
        CBar& measure = (*m_score.m_pBars)[b];
        if (b > 0)
            m_score.m_tempoMap.InsertTempoChange (b, measure.m_scoreTime, 0, 0);
        measure.m_tempo = static_cast<std::uint16_t> (tempo);
        measure.m_tempoNoteHead = noteValue;
        measure.m_tempoNoteDot = dotted;

        CBarItem* cursor = nullptr;
        while (measure.FindItemAt (cursor, TEMPO_OBJ))
        {
            const int flags = cursor->GetRecordByte (TempoField::FLAGS);
            tempo = static_cast<std::uint16_t> (cursor->GetRecordInt16 (TempoField::VALUE));
            noteValue = std::min (flags >> 4, TempoField::MAX_NOTE_HEAD);
            dotted = (flags & 0x04) != 0 ? 1 : 0;
            m_score.m_tempoMap.InsertTempoChange (b, measure.m_scoreTime + cursor->GetClock(),
                                          TempoToQuarterBpm (tempo, noteValue, dotted != 0), tempo);
            if (cursor->GetClock() == 0)
            {
                measure.m_tempo = static_cast<std::uint16_t> (tempo);
                measure.m_tempoNoteHead = noteValue;
                measure.m_tempoNoteDot = dotted;
            }
        }
        // Tempo expressions add their changes, at once or along their line.
        cursor = nullptr;
        if (gTimingLinks.addExpressionTempo != nullptr)
            while (measure.FindItemAt (cursor, EXPRESSION_OBJ))
                if (cursor->GetKind() == 1)
                    gTimingLinks.addExpressionTempo (*cursor, m_score, b, noteValue, dotted != 0);

        CollectPauses (b);
    }

    ResolveTempoEntries();
    const auto& entries = m_score.m_tempoMap.m_entries;

    // The stretches summed; a measure starting at an entry's clock takes the
    // sum reached there (truncated).
    std::int64_t sum = 0;
    double exactSum = 0.0;
    int b = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        if (i > 0)
        {
            const std::int64_t scaled = static_cast<std::int64_t> (entries[i].clock - entries[i - 1].clock)
                                        * MS_PER_CLOCK_FACTOR;
            if (exact)
                exactSum += static_cast<double> (scaled) / entries[i - 1].quarterTempo;
            else
                sum += scaled / entries[i - 1].quarterTempo;
        }
        const std::int64_t reached = exact ? static_cast<std::int64_t> (exactSum) : sum;
        while (b < numBars && (*m_score.m_pBars)[b].m_scoreTime < entries[i].clock)
            ++b;
        while (b < numBars && (*m_score.m_pBars)[b].m_scoreTime == entries[i].clock)
            (*m_score.m_pBars)[b++].m_smpteTime = static_cast<std::int32_t> (reached);
    }
    if (exact)
        sum = static_cast<std::int64_t> (exactSum);

    const std::int64_t pauses = AddPauses (exact);

    const CBar& last = (*m_score.m_pBars)[numBars - 1];
    const std::int64_t end = static_cast<std::int64_t> (last.m_scoreTime) + last.GetLength();
    m_score.m_totalTime = sum + (end - entries.back().clock) * MS_PER_CLOCK_FACTOR / entries.back().quarterTempo + pauses;
}

// The pauses of the measure at b: fermata, breath-mark and caesura symbols,
// and fermatas on notes and rests whose playback asks for one.
void CScoreTiming::CollectPauses (int b)
{
    const CBar& measure = (*m_score.m_pBars)[b];
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
    {
        CTrkBar* trkBar = m_score.GetTrkBar (t, b);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
        {
            if (item->m_type == SYMBOL_OBJ)
            {
                const int tenths = gTimingLinks.symbolPause != nullptr ? gTimingLinks.symbolPause (*item) : 0;
                if (tenths > 0)
                    m_score.m_pauses.push_back ({ b, measure.m_scoreTime + item->GetClock(), tenths });
                continue;
            }
            if (item->m_type != NOTE_OBJ && item->m_type != REST_OBJ)
                continue;
            if (gNoteCodeLinks.headPauses == nullptr)
                continue;
            for (const int pause : gNoteCodeLinks.headPauses (*item))
                m_score.m_pauses.push_back ({ b, measure.m_scoreTime + item->GetClock(), pause });
        }
    }
}

// Each tempo entry learns its measure and, at tempo 0, the tempo before it.
void CScoreTiming::ResolveTempoEntries()
{
    const int numBars = m_score.GetNumBars();
    auto& entries = m_score.m_tempoMap.m_entries;
    int previousTempo = entries.front().quarterTempo;
    int holder = 0;
    for (auto& entry : entries)
    {
        while (holder < numBars - 1
               && (*m_score.m_pBars)[holder].m_scoreTime + (*m_score.m_pBars)[holder].GetLength() <= entry.clock)
            ++holder;
        entry.bar = holder;
        if (entry.quarterTempo == 0)
            entry.quarterTempo = previousTempo;
        entry.quarterTempo = std::max (entry.quarterTempo, 1);
        previousTempo = entry.quarterTempo;
    }
}

// Every pause delays the measures after its own; the whole-millisecond walk
// stops at the last measure. The milliseconds added.
std::int64_t CScoreTiming::AddPauses (bool exact)
{
    const int numBars = m_score.GetNumBars();
    std::int64_t pauses = 0;
    for (const auto& pause : m_score.m_pauses)
    {
        if (! exact && pause.bar >= numBars - 1)
            break;
        const std::int64_t ms = static_cast<std::int64_t> (pause.tenths) * 100;
        pauses += ms;
        for (int later = pause.bar + 1; later < numBars; ++later)
            (*m_score.m_pBars)[later].m_smpteTime = static_cast<std::int32_t> ((*m_score.m_pBars)[later].m_smpteTime + ms);
    }
    return pauses;
}

// The running sum of the measure lengths.
void CScoreTiming::RecalcScoreTimes()
{
    std::int64_t clock = 0;
    for (int b = 0; b < m_score.GetNumBars(); ++b)
    {
        CBar& measure = (*m_score.m_pBars)[b];
        measure.m_scoreTime = static_cast<std::int32_t> (clock);
        clock += measure.GetLength();
    }
}
