#include "interchange/CMusicXmlTies.h"

#include "interchange/MusicXmlSpannerValues.h"

#include "items/CTie.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CurrentChain.h"
#include "model/items/HeadFields.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"

#include <algorithm>

namespace
{
    // The slot past a measure's last: its bar line, where a tie that leaves
    // the measure's last note ends.
    constexpr int BAR_END_SLOT = MAX_SLOT + 1;
}

// A tie start opens a pending tie, a let-ring one a tie that leaves its
// note (made once the note is, with no stop); a stop only flags the head.
void CMusicXmlTies::ReadTied (TXmlNote& note, const juce::XmlElement& element)
{
    const juce::String type = element.getStringAttribute ("type");
    if (type == "stop")
        note.tieIn = true;
    if (type != "start" && type != "let-ring")
        return;
    const bool leaving = type == "let-ring";
    note.tieOut = true;
    TXmlTie tie;
    BeginAtNote (tie, note, m_import.NoteClock());
    if (! leaving)
    {
        tie.string = note.string;
        tie.fret = note.fret;
    }
    tie.side = SideOf (element);
    tie.startNote = note.serial;
    tie.grace = note.grace;
    tie.leaving = leaving;
    m_import.Part().ties.push_back (tie);
}

// The bit of a tie type.
std::uint8_t CMusicXmlTies::TieBit (const juce::String& type)
{
    return type == "start" ? TIE_START_BIT : (type == "stop" ? TIE_STOP_BIT : 0);
}

// A "tie" without its "tied": the stop first, as a "tied" pair of a middle note is read.
void CMusicXmlTies::ReadSoundTies (TXmlNote& note)
{
    const std::uint8_t missing = static_cast<std::uint8_t> (note.soundTies & ~note.notatedTies);
    for (const std::uint8_t bit : { TIE_STOP_BIT, TIE_START_BIT })
        if ((missing & bit) != 0)
        {
            juce::XmlElement tied ("tied");
            tied.setAttribute ("type", bit == TIE_START_BIT ? "start" : "stop");
            note.notatedTies |= bit;
            ReadTied (note, tied);
        }
}

// A tie when the next note of its voice is the stop note; automatic ties
// take the note's own tie directions.
bool CMusicXmlTies::AddTie (const TXmlTie& request)
{
    TXmlTie tie = request;
    if (tie.endMeasure - tie.startMeasure > 1)
    {
        tie.endMeasure = tie.startMeasure + 1;
        tie.endClock = 0;
    }
    const int span = std::max (0, tie.endMeasure - tie.startMeasure);
    CTrkBar* trkBar = m_import.PlaceVoiceAt (tie.startMeasure, tie.startClock, tie.staff, tie.voice);
    if (trkBar == nullptr)
        return true;
    int slot = m_import.m_insert.slot;
    CBar* endBar = m_import.m_pScore->GetBar (tie.endMeasure);
    if (endBar == nullptr)
        return true;
    int endSlot = std::clamp (endBar->ClockToPos (tie.endClock, false), 0, MAX_SLOT);
    const int startPos = m_import.StaffPosition (*trkBar, slot, tie.staff, tie.step, tie.octave);
    const int pitch = PitchOf (tie.step, tie.octave, tie.alter);

    // The next note of the voice must be the one the tie ends on.
    const TItemSV sv { tie.staff, tie.voice };
    CBarItem* start = CTrkBarSearch (*trkBar).FindHeadAtClock (sv, tie.startClock, tie.grace);
    if (start != nullptr && start->m_type == NOTE_OBJ && tie.grace)
    {
        // Grace notes share their clock with the note after them until the
        // measure's places are laid out: the end is the first note after
        // the start (in the buffer) at the end clock.
        CBarItem* end = FindNoteAfter (tie, *start);
        if (end == nullptr)
            return true;
        slot = start->m_slot;
        endSlot = end->m_slot;
        TieOutHeads (*start, pitch);
    }
    else if (start != nullptr && start->m_type == NOTE_OBJ && ! tie.leaving)
    {
        int measure = tie.startMeasure;
        CBarItem* next = CTrkBarSearch (*trkBar).FindNextNote (sv, start->m_slot, &measure);
        trkBar->LinkChain();
        if (next == nullptr || measure != tie.endMeasure || next->m_slot != endSlot)
        {
            // A tie into a note further on (an arpeggio tie into a chord)
            // passes over the notes between.
            const CBarItem* end = FindTieEndNote (tie, *start);
            trkBar->LinkChain();
            if (end == nullptr)
                return true;
            endSlot = end->m_slot;
        }
    }
    if (tie.leaving)
    {
        // A tie with no end note leaves its note to the right: towards the
        // next note of its voice in the measure, else the bar line.
        if (start == nullptr || start->m_type != NOTE_OBJ)
            return true;
        slot = start->m_slot;
        endSlot = BAR_END_SLOT;
        trkBar->LinkChain();
        for (CBarItem* cursor = nullptr; trkBar->GetNextNote (cursor, sv);)
            if (cursor->m_slot > slot && ! IsGraceHead (*cursor))
                endSlot = std::min (endSlot, static_cast<int> (cursor->m_slot));
        TieOutHeads (*start, pitch);
    }

    CBarItem* item = trkBar->CreateItem (TIE_OBJ, tie.startClock);
    if (item == nullptr)
        return false;
    item->IBarItem (tie.voice, tie.startClock, slot);
    auto& made = static_cast<CTie&> (*item);
    made.SetStaff (tie.staff);
    made.SetStartStaff (tie.staff);
    made.SetEndStaff (tie.staff);
    made.SetEnd (tie.leaving ? 0 : span, endSlot);
    made.SetStartSPos (SPos (startPos));
    made.SetEndSPos (SPos (startPos));
    made.SetPitch (pitch);
    const bool above = tie.side == 1 || (tie.side == 0 && startPos > 0);
    made.SetAbove (above);
    made.m_height = static_cast<std::int16_t> (above ? (tie.heightFactor + 1) * 25 : -25 * tie.heightFactor);
    CTrack* track = m_import.Track();
    if (track != nullptr && tie.string >= 0 && tie.fret >= 0)
    {
        std::int8_t positions[CTrack::MAX_STRINGS] = {};
        const int strings = std::min (8, track->GetLinePositions (positions));
        if (tie.string < strings)
            made.SetStartSPos (positions[tie.string]);
    }
    const int madeSPos = made.m_startSPos;
    if (! tie.leaving)
        MarkTieEnd (tie, endSlot, pitch);
    if (tie.side != 0)
    {
        m_import.m_placedSides.push_back ({ TIE_OBJ, tie.startMeasure, tie.staff, tie.voice, tie.startClock, above });
        return true;
    }
    // The note that owns the tie places its ties when the side is automatic;
    // it is looked for in the start track-bar, then in the one before it.
    CTrkBar* ownerBar = trkBar;
    CBarItem* owner = FindTieOwner (*trkBar, sv, slot, madeSPos);
    if (owner == nullptr && tie.startMeasure > 0)
        if (CTrkBar* previous = m_import.TrkBar (tie.startMeasure - 1); previous != nullptr)
        {
            previous->LinkChain();
            ownerBar = previous;
            owner = FindTieOwner (*previous, sv, slot, madeSPos);
        }
    if (owner != nullptr)
        PlaceOwnedTies (*ownerBar, static_cast<CNote&> (*owner));
    return true;
}

// The note a tie from a grace note ends on: the first note of its staff and
// voice after the start in the end measure's buffer at the tie's end clock;
// null when there is none.
CBarItem* CMusicXmlTies::FindNoteAfter (const TXmlTie& tie, CBarItem& start)
{
    CTrkBar* endTrkBar = m_import.TrkBar (tie.endMeasure);
    if (endTrkBar == nullptr)
        return nullptr;
    endTrkBar->LinkChain();
    bool passed = tie.endMeasure != tie.startMeasure;
    CBarItem* found = nullptr;
    for (CBarItem* cursor = nullptr; found == nullptr && endTrkBar->GetNextNote (cursor, { tie.staff, tie.voice });)
    {
        if (cursor == &start)
            passed = true;
        else if (passed && cursor->m_clock == tie.endClock)
            found = cursor;
    }
    if (CTrkBar* startTrkBar = m_import.TrkBar (tie.startMeasure))
        startTrkBar->LinkChain();
    return found;
}

// The measure's let-ring ties, once all its notes are read (each leaves its
// note towards the next note of its voice).
bool CMusicXmlTies::AddLetRingTies()
{
    TXmlPart& part = m_import.Part();
    bool built = true;
    for (auto let = part.ties.begin(); let != part.ties.end();)
    {
        if (! let->leaving)
        {
            ++let;
            continue;
        }
        const TXmlTie tie = *let;
        let = part.ties.erase (let);
        built = m_import.KeepingInsertion ([&] { return AddTie (tie); }) && built;
    }
    return built;
}

// A later note than the start in the end measure, at the end clock, of the
// tie's staff and voice, with a head of its pitch; null when there is none
// or when a note between does not tie on.
CBarItem* CMusicXmlTies::FindTieEndNote (const TXmlTie& tie, const CBarItem& start)
{
    CTrkBar* endTrkBar = m_import.TrkBar (tie.endMeasure);
    if (endTrkBar == nullptr || (tie.endMeasure == tie.startMeasure && tie.endClock <= start.m_clock))
        return nullptr;
    // Every note between ties on as well (an arpeggio into a chord); a note
    // between that does not ends the tie's reach.
    const auto tiesOn = [] (const CBarItem& item) {
        const auto& note = static_cast<const CRawNote&> (item);
        for (int h = 0; h < note.m_numParts; ++h)
            if (const THeadPart* head = note.GetPart (h); head != nullptr && (head->m_links & THeadPart::TIE_OUT) != 0)
                return true;
        return false;
    };
    const TItemSV sv { tie.staff, tie.voice };
    if (CTrkBar* startTrkBar = m_import.TrkBar (tie.startMeasure); startTrkBar != nullptr && tie.endMeasure != tie.startMeasure)
    {
        startTrkBar->LinkChain();
        for (CBarItem* cursor = nullptr; startTrkBar->GetNextNote (cursor, sv);)
            if (cursor != &start && cursor->m_clock > start.m_clock && ! IsGraceHead (*cursor) && ! tiesOn (*cursor))
                return nullptr;
    }
    endTrkBar->LinkChain();
    for (CBarItem* cursor = nullptr; endTrkBar->GetNextNote (cursor, sv);)
        if (cursor != &start && ! IsGraceHead (*cursor) && cursor->m_clock < tie.endClock
            && (tie.endMeasure != tie.startMeasure || cursor->m_clock > start.m_clock) && ! tiesOn (*cursor))
            return nullptr;
    const int pitch = PitchOf (tie.step, tie.octave, tie.alter);
    for (CBarItem* cursor = nullptr; endTrkBar->GetNextNote (cursor, sv);)
        if (cursor != &start && cursor->m_clock == tie.endClock && ! IsGraceHead (*cursor) && HasHeadOfPitch (*cursor, pitch))
            return cursor;
    return nullptr;
}

// The head a tie ends on is tied in, as the score keeps it for every tie,
// also where the file's note said nothing of the tie's end: the note at the
// tie's end clock (else the first at its end slot) with a head of its pitch.
void CMusicXmlTies::MarkTieEnd (const TXmlTie& tie, int endSlot, int pitch)
{
    CTrkBar* endTrkBar = m_import.TrkBar (tie.endMeasure);
    if (endTrkBar == nullptr)
        return;
    endTrkBar->LinkChain();
    THeadPart* atSlot = nullptr;
    for (CBarItem* cursor = nullptr; endTrkBar->GetNextNote (cursor, { tie.staff, tie.voice });)
    {
        if (cursor->m_slot != endSlot)
            continue;
        auto& note = static_cast<CRawNote&> (*cursor);
        for (int h = 0; h < note.m_numParts; ++h)
        {
            THeadPart* head = note.GetPart (h);
            if (head == nullptr || head->m_pitch != pitch)
                continue;
            if (cursor->m_clock == tie.endClock)
            {
                head->SetLinkBits (THeadPart::TIE_IN, true);
                return;
            }
            if (atSlot == nullptr)
                atSlot = head;
        }
    }
    if (atSlot != nullptr)
        atSlot->SetLinkBits (THeadPart::TIE_IN, true);
}

// Ties whose stop never came, at the part's end: each ends on the next note
// of its voice when that note has the tie's pitch, as a player reads it.
bool CMusicXmlTies::FinishOpenTies()
{
    TXmlPart& part = m_import.Part();
    bool built = true;
    const std::vector<TXmlTie> open = std::move (part.ties);
    part.ties.clear();
    for (TXmlTie tie : open)
    {
        CTrkBar* trkBar = m_import.TrkBar (tie.startMeasure);
        if (trkBar == nullptr)
            continue;
        trkBar->LinkChain();
        const TItemSV sv { tie.staff, tie.voice };
        CBarItem* start = CTrkBarSearch (*trkBar).FindHeadAtClock (sv, tie.startClock, tie.grace);
        if (start == nullptr || start->m_type != NOTE_OBJ)
            continue;
        int measure = tie.startMeasure;
        CBarItem* next = CTrkBarSearch (*trkBar).FindNextNote (sv, start->m_slot, &measure);
        if (next == nullptr)
            continue;
        if (! HasHeadOfPitch (*next, PitchOf (tie.step, tie.octave, tie.alter)))
            continue;
        tie.endMeasure = measure;
        tie.endClock = next->m_clock;
        built = m_import.KeepingInsertion ([&] { return AddTie (tie); }) && built;
    }
    return built;
}

// The note of the staff and voice at the slot with a head at the staff
// position that starts a tie; null when the track-bar has none.
CBarItem* CMusicXmlTies::FindTieOwner (CTrkBar& trkBar, TItemSV sv, int slot, int sPos)
{
    for (CBarItem* cursor = nullptr; trkBar.GetNextNote (cursor, sv);)
    {
        if (cursor->m_slot != slot)
            continue;
        const auto& note = static_cast<const CRawNote&> (*cursor);
        for (int h = 0; h < note.m_numParts; ++h)
        {
            const THeadPart* head = note.GetPart (h);
            if (head != nullptr && head->m_sPos == sPos && (head->m_links & THeadPart::TIE_OUT) != 0)
                return cursor;
        }
    }
    return nullptr;
}

// The note lays its ties out with the owner's track-bar current; each takes
// its side and height from the note's head (the ties are automatic here).
void CMusicXmlTies::PlaceOwnedTies (CTrkBar& trkBar, CNote& note)
{
    CTrkBar* const savedCurrent = gCurTrkBar;
    gCurTrkBar = &trkBar;
    note.AlignTies (m_import.m_partIndex, true);
    gCurTrkBar = savedCurrent;
}

// A stop ends the latest tie of its pitch opened before this note (a note in
// a tied chain opens one too): a start left without its stop keeps waiting
// rather than taking this one.
bool CMusicXmlTies::CompleteTie (const TXmlNote& note)
{
    if (! note.tieIn)
        return true;
    TXmlPart& part = m_import.Part();
    const auto samePitch = [&note] (const TXmlTie& t) {
        return t.staff == note.staff && t.step == note.step && t.octave == note.octave && t.alter == note.alter
               && t.startNote != note.serial && ! t.leaving;
    };
    const auto latest = std::find_if (part.ties.rbegin(), part.ties.rend(), [&note, &samePitch] (const TXmlTie& t) {
        return samePitch (t) && t.voice == note.voice;
    });
    // A score's tie stays in its voice: one from another voice (of this
    // measure or the one before) leaves its note instead, and this head
    // is struck.
    const auto otherVoice = std::find_if (part.ties.rbegin(), part.ties.rend(), [&note, &samePitch] (const TXmlTie& t) {
        return samePitch (t) && t.voice != note.voice && note.measure - t.startMeasure <= 1;
    });
    if (latest == part.ties.rend() && otherVoice == part.ties.rend())
        return true;
    const auto taken = latest != part.ties.rend() ? latest : otherVoice;
    TXmlTie tie = *taken;
    part.ties.erase (std::next (taken).base());
    tie.endMeasure = note.measure;
    tie.endClock = m_import.NoteClock();
    tie.leaving = taken == otherVoice;
    return m_import.KeepingInsertion ([&] { return AddTie (tie); });
}

// Every head of the pitch is flagged as starting a tie.
void CMusicXmlTies::TieOutHeads (CBarItem& item, int pitch)
{
    auto& note = static_cast<CRawNote&> (item);
    for (int h = 0; h < note.m_numParts; ++h)
        if (THeadPart* head = note.GetPart (h); head != nullptr && head->m_pitch == pitch)
            head->SetLinkBits (THeadPart::TIE_OUT, true);
}

// Any head of the note sounds the pitch.
bool CMusicXmlTies::HasHeadOfPitch (const CBarItem& item, int pitch)
{
    const auto& note = static_cast<const CRawNote&> (item);
    for (int h = 0; h < note.m_numParts; ++h)
        if (const THeadPart* head = note.GetPart (h); head != nullptr && head->m_pitch == pitch)
            return true;
    return false;
}
