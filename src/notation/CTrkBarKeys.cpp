/*
 * Works out which clef and key govern a slot of a track's measure, and keeps note spelling in step
 * when either changes. One walk underlies it all: it starts from the staff record of the system
 * and replays the clef and key signature items up to the slot. The accidental pass takes its
 * starting state from that walk, then goes through the measure by clock. The two change operations
 * go measure by measure, alter the items, and write the new clef or key into the staff record of a
 * system that begins on the way before that measure's accidentals are redone. The changed clef or
 * signature must therefore be in the measure before its followers are adjusted.
 */
#include "notation/CTrkBarKeys.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "notation/CTrkBarServices.h"
#include "notation/CTrkBarVoices.h"
#include "model/items/CurrentChain.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CKeySig.h"
#include "notation/CRawNote.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"

#include <algorithm>
#include <vector>

void (*gRespellItemForKey) (CBarItem& item, int oldKey, int newKey, int clef, bool respell) = nullptr;

namespace
{
    // Semitones of the seven major scale steps above the tonic; the step must already be reduced
    // to 0-6.
    constexpr int MAJOR_SEMITONES[7] = { 0, 2, 4, 5, 7, 9, 11 };

    // Whether a key signature only announces the next one.
    bool IsCourtesyKeySig (const CBarItem& item)
    {
        return static_cast<const CKeySig&> (item).HasFlag (CKeySig::COURTESY);
    }

    // The key code of a key signature, kept to the table.
    int KeyOf (const CBarItem& item)
    {
        return ValidKeyIndex (item.GetValue());
    }

    // The clef code of a clef item, kept to the table.
    int ClefOf (const CBarItem& item)
    {
        return ValidClefIndex (item.GetValue());
    }

    // The position of middle C under a clef.
    int BaseOf (int clef)
    {
        return ClefInfo (clef).posOffset;
    }

    // Whether two accidental codes say the same (0 and natural are alike).
    bool Equivalent (int c, int d)
    {
        return c == d || (c == 0 && d == ACC_NATURAL) || (c == ACC_NATURAL && d == 0);
    }
}

// The clef and key in effect at a slot.
int CTrkBarKeys::GetClefAndKey (int slot, int staffSelector, int& outClef, int& outKey, CBarItem** outKeySig)
{
    return WalkClefAndKey (nullptr, slot, staffSelector, outClef, outKey, outKeySig);
}

// The clef in effect at a slot, walked on from where the run stopped.
int CTrkBarKeys::GetClefAt (TClefRun& run, int slot, int staffSelector, int& outClef)
{
    int key = 0;
    return WalkClefAndKey (&run, slot, staffSelector, outClef, key, nullptr);
}

// The clef and key in effect at a slot, walked on from where the run stopped.
int CTrkBarKeys::GetClefAndKeyAt (TClefRun& run, int slot, int staffSelector, int& outClef, int& outKey)
{
    return WalkClefAndKey (&run, slot, staffSelector, outClef, outKey, nullptr);
}

// The clef and key from the system's start (or the run's measure) to the slot.
int CTrkBarKeys::WalkClefAndKey (TClefRun* run, int slot, int staffSelector, int& outClef, int& outKey, CBarItem** outKeySig)
{
    const CStaff* staff = m_trkBar.GetStaff();
    int row = staffSelector;
    // Selectors 3 and 5 are names, not rows, so they are resolved before the clamp. The last staff
    // comes from the staff type, which counts as a row only when it is 0 to 2. Any other value is
    // clamped, so a selector of 7 reads the last clef row.
    if (staffSelector == FIRST_STAFF_SELECTOR)
        row = 0;
    else if (staffSelector == LAST_STAFF_SELECTOR)
        row = (staff != nullptr && staff->m_staffType >= 0 && staff->m_staffType < 3) ? staff->m_staffType : 0;
    row = std::clamp (row, 0, CStaff::NUM_CLEF_ROWS - 1);

    // The staff record holds what applies where the system begins, so the items of earlier systems
    // need no visit. Without a record both codes start at 0.
    outClef = staff != nullptr ? ValidClefIndex (staff->m_clefs[row]) : 0;
    outKey = staff != nullptr ? ValidKeyIndex (staff->m_key) : 0;

    const int here = m_trkBar.GetResolvedBarIndex();
    const CLine* line = m_trkBar.GetLine();
    // Without a line only this measure is walked. The clamp keeps the start from lying behind the
    // current measure.
    const int first = line != nullptr ? std::clamp (static_cast<int> (line->m_firstBar), 0, std::max (0, here)) : here;
    int start = first;
    const int staffClef = staff != nullptr ? staff->m_clefs[row] : -1;
    const int staffKey = staff != nullptr ? staff->m_key : -1;
    // The run is taken up only if all it was found under still holds; otherwise the walk starts
    // again at the system's first measure. Comparing the staff's own clef and key catches a record
    // rewritten since. For a system starting at measure 4 and a run stopped at 5, a call for
    // measure 7 resumes at 6.
    if (run != nullptr && run->bar >= first && run->bar < here && run->row == row && run->line == line
        && run->firstBar == first && run->staff == staff && run->staffClef == staffClef && run->staffKey == staffKey
        && run->trkBar == m_trkBar.GetSibling (run->bar))
    {
        start = run->bar + 1;
        outClef = run->clef;
        outKey = run->key;
    }
    for (int b = start; b <= here; ++b)
    {
        CTrkBar* trkBar = b == here ? &m_trkBar : m_trkBar.GetSibling (b);
        // Saved before this measure's own items are read, so the run holds the state at the end of
        // the previous measure. The same run can then serve another slot of this measure, and
        // edits made in this measure do not spoil it.
        if (run != nullptr && b == here)
            *run = { here - 1, outClef, outKey, row, m_trkBar.GetSibling (here - 1), line, first, staff, staffClef, staffKey };
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        // Earlier measures count as a whole; only in the current one does the slot cut the walk
        // short.
        const int limit = b == here ? slot : 32767;
        CBarItem* cursor = nullptr;
        while (trkBar->FindNextOfType (cursor, ANY_ITEM_TYPE))
        {
            if (cursor->m_type == KEYSIG_OBJ && ! IsCourtesyKeySig (*cursor))
            {
                // A change standing exactly at the slot is already in force; only one further
                // right ends the walk. Its slot is the answer, and the outputs keep what held
                // before it.
                if (limit < cursor->m_slot)
                    return cursor->m_slot;
                outKey = KeyOf (*cursor);
                if (outKeySig != nullptr)
                    *outKeySig = cursor;
            }
            else if (cursor->m_type == CLEF_OBJ && cursor->GetStaff() == row)
            {
                if (limit < cursor->m_slot)
                    return cursor->m_slot;
                outClef = ClefOf (*cursor);
            }
        }
    }
    // Nothing changes right of the slot, so the answer is the measure number instead of a slot.
    // Callers cannot tell the two apart by the value alone.
    return here;
}

// The accidental a pitch needs at a diatonic position (from middle C).
int CTrkBarKeys::GetRequiredAccidental (int key, int diatonic, int pitch, int present, int& keyAccidental)
{
    key = ValidKeyIndex (key);
    const TKeyInfo& k = KeyInfo (key);
    // Counts scale steps from the tonic; the added 56 is eight octaves of seven steps, taken off
    // again below. With a tonic step of 0, position -1 gives g 55, octave 7 and step 6, which is
    // the seventh just below the tonic.
    const int g = diatonic - k.tonicStep + 56;
    const int octave = FloorDiv (g, 7);
    const int step = g - 7 * octave;
    const int h = k.degreeAcc[step];
    keyAccidental = h;

    int t;
    // Table keys build the pitch on their tonic, so the major pattern already contains the key's
    // accidentals. From EXTRA_KEY_INDEX on, the pitch is built on C and the step's sharp or flat
    // is added by hand. There octave 8 with step 0 gives 12 * 5 = 60, middle C.
    if (key < EXTRA_KEY_INDEX)
        t = MAJOR_SEMITONES[step] + 12 * (octave - 8) + k.tonicPitch;
    else
        t = MAJOR_SEMITONES[step] + 12 * (octave - 3) + (h == ACC_SHARP ? 1 : 0) - (h == ACC_FLAT ? 1 : 0);
    // Folds a pitch outside 0-127 back into range with its pitch class kept: -1 becomes 11, and
    // 128 becomes 116.
    if (t < 0)
        t = 11 - ((-1 - t) % 12);
    else if (t > 127)
        t = (t - 128) % 12 + 116;

    // Compares the wanted pitch with the one the key gives at this position. If the key sharpens
    // the step to 66 and the note is 65, the difference is -1 and the answer is a natural, unless
    // the head already has a code, which is then kept. A difference of 0 returns the key's own
    // accidental, not 0, so the caller must compare it with what is in force. Beyond three
    // semitones no code fits and 0 is returned.
    switch (pitch - t)
    {
        case 0: return h;
        case 1: return h == ACC_SHARP ? ACC_DOUBLE_SHARP : h == 0 ? ACC_SHARP : (present != 0 ? present : ACC_NATURAL);
        case -1: return h == ACC_FLAT ? ACC_DOUBLE_FLAT : h == 0 ? ACC_FLAT : (present != 0 ? present : ACC_NATURAL);
        case 2: return h == ACC_FLAT ? ACC_SHARP : ACC_DOUBLE_SHARP;
        case -2: return h == ACC_SHARP ? ACC_FLAT : ACC_DOUBLE_FLAT;
        case 3: return ACC_DOUBLE_SHARP;
        case -3: return ACC_DOUBLE_FLAT;
        default: return 0;
    }
}

namespace
{
    // The notes, raw notes, clefs and key signatures by clock; a clef or a key
    // signature that counts goes before the other items of its clock.
    std::vector<CBarItem*> GetSpellingItemsByClock (CTrkBar& trkBar)
    {
        std::vector<CBarItem*> list;
        CBarItem* cursor = nullptr;
        while (trkBar.FindNextOfType (cursor, ANY_ITEM_TYPE))
        {
            const TItemType type = cursor->m_type;
            if (type == NOTE_OBJ || type == RAWNOTE_OBJ || type == CLEF_OBJ || type == KEYSIG_OBJ)
                list.push_back (cursor);
        }
        auto leads = [] (const CBarItem* item) {
            return item->m_type == CLEF_OBJ || (item->m_type == KEYSIG_OBJ && ! IsCourtesyKeySig (*item));
        };
        // The sort has to be stable: heads of one clock keep their walk order, and that order
        // decides which of them meets a position first and so shows its accidental.
        std::stable_sort (list.begin(), list.end(), [&] (const CBarItem* a, const CBarItem* b) {
            if (a->m_clock != b->m_clock)
                return a->m_clock < b->m_clock;
            return leads (a) && ! leads (b);
        });
        return list;
    }
}

// The accidentals of the track-bar's notes.
void CTrkBarKeys::RedoAccidentals (TStaffRuns* runs)
{
    if (m_trkBar.GetItems() == nullptr)
        return;
    const CTrack* track = m_trkBar.GetTrack();
    const int trackType = track != nullptr ? track->m_trackType : 0;
    // With an ossia every staff gets its own walk; otherwise track types 0, 1 and 2 stand for one,
    // two and three staves, and other types use one.
    int staves = 1;
    if (m_trkBar.m_ossiaAbove > 0 || m_trkBar.m_ossiaBelow > 0)
        staves = NUM_STAVES;
    else if (trackType >= 0 && trackType <= 2)
        staves = trackType + 1;
    const bool drumTab = trackType == CTrack::TYPE_DRUM || trackType == CTrack::TYPE_TABLATURE;

    // Every staff a head part can name starts with a clef and a key; those
    // beyond the track's own staves take the first staff's.
    int clef[NUM_STAVES] = {};
    int key[NUM_STAVES] = {};
    for (int j = 0; j < staves; ++j)
    {
        // Slot 0 gives the state at the start of the measure; clefs and signatures further on take
        // effect in the item loop below.
        if (runs != nullptr)
            GetClefAndKeyAt ((*runs)[static_cast<std::size_t> (j)], 0, j, clef[j], key[j]);
        else
            GetClefAndKey (0, j, clef[j], key[j], nullptr);
        if (m_trkBar.m_noKey != 0)
            key[j] = 0;
    }
    for (int j = staves; j < NUM_STAVES; ++j)
    {
        clef[j] = clef[0];
        key[j] = key[0];
    }

    const std::vector<CBarItem*> list = GetSpellingItemsByClock (m_trkBar);

    // An entry records that a head has set the accidental for this staff and position. Until then
    // the key's own accidental counts as in force, so a key change inside the measure still
    // reaches the positions not yet used.
    bool seen[NUM_STAVES][NUM_POSITIONS] = {};
    std::uint8_t inForce[NUM_STAVES][NUM_POSITIONS] = {};
    const int referenceBase = BaseOf (0);
    m_trkBar.LinkChain();

    for (CBarItem* item : list)
    {
        const int itemStaff = std::clamp (item->GetStaff(), 0, NUM_STAVES - 1);
        if (item->m_type == CLEF_OBJ)
        {
            clef[itemStaff] = ClefOf (*item);
            continue;
        }
        if (item->m_type == KEYSIG_OBJ)
        {
            if (! IsCourtesyKeySig (*item))
                key[itemStaff] = KeyOf (*item);
            continue;
        }
        auto& note = static_cast<CRawNote&> (*item);
        const int parts = GetNumHeadParts (note);
        for (int n = 0; n < parts; ++n)
        {
            THeadPart& part = *note.GetPart (n);
            const int d = part.GetStaff();
            // Taking off the clef's offset gives the distance from middle C, so the same pitch
            // step shares one entry even when the clef changes within the measure. Positions
            // beyond the table share its outermost entries.
            const int p = part.m_sPos - BaseOf (clef[d]);
            const int entry = std::clamp (p + referenceBase + 128, 0, NUM_POSITIONS - 1);

            int h = 0;
            const int present = part.GetAccidental();
            int c = GetRequiredAccidental (key[d], p, part.m_pitch, present, h);
            if (! seen[d][entry])
                inForce[d][entry] = static_cast<std::uint8_t> (h);
            const int inForceCode = inForce[d][entry];
            const bool tieIn = (part.m_links & THeadPart::TIE_IN) != 0;

            bool shown = false;
            if ((part.m_accFlags & THeadPart::LOCK_ACC) != 0)
            {
                // A forced accidental always has a code to show (a natural
                // where the pitch needs none), so it shows from the first
                // pass on, not only once an earlier pass has written a code.
                if (c == 0)
                    c = ACC_NATURAL;
                shown = ! drumTab;
            }
            else if (m_trkBar.m_noKey != 0 && ! tieIn)
            {
                shown = ! drumTab && ! Equivalent (c, inForceCode);
                if (c == 0)
                    c = ACC_NATURAL;
            }
            else if (c != inForceCode)
            {
                shown = ! drumTab && ! tieIn;
                if (c == 0 && inForceCode != ACC_NATURAL)
                    c = ACC_NATURAL;
            }

            // Compared before the flags are overwritten, so that only heads whose code or
            // visibility changes cause a new layout.
            if (c != present || shown != part.ShowsAccidental())
                note.SetNeedsUpdate (true);
            // Keeps the low five flag bits and puts the new code above them; the show bit is then
            // set or cleared on its own.
            std::uint8_t acc = static_cast<std::uint8_t> ((part.m_accFlags & 0x1F) | (c << THeadPart::ACC_SHIFT));
            acc = static_cast<std::uint8_t> (shown ? (acc | THeadPart::SHOW_ACC) : (acc & ~THeadPart::SHOW_ACC));
            part.m_accFlags = acc;

            // A head tied over the barline does not claim its position. If a tied sharp opens the
            // measure on a step the key leaves plain, the next sharp there is again measured
            // against 0 and shows its sign.
            if (! (tieIn && note.m_clock == 0))
                seen[d][entry] = true;
            inForce[d][entry] = static_cast<std::uint8_t> (c);
        }
        if (note.NeedsUpdate())
        {
            // The hook may be absent; the mark is cleared all the same.
            if (gMarkedItemServices.layoutHead != nullptr)
                gMarkedItemServices.layoutHead (note);
            note.SetNeedsUpdate (false);
        }
    }
}

namespace
{
    // The staff record of a track in the system that a measure starts,
    // null when the measure starts none.
    CStaff* StaffWhereSystemStarts (CTrkBar& trkBar)
    {
        CLine* line = trkBar.GetLine();
        if (line == nullptr || line->m_firstBar != trkBar.GetResolvedBarIndex())
            return nullptr;
        return line->GetStaff (trkBar.GetResolvedTrackIndex());
    }

    // The last measure a walk over the track may reach: lastBar, kept to
    // the track's measures.
    int LastReachableBar (const CTrkBar& trkBar, int lastBar)
    {
        const CTrack* track = trkBar.GetTrack();
        // Without a track the limit is this measure itself. The result can lie before the starting
        // measure, in which case the callers' loops do not run.
        const int count = track != nullptr ? track->GetNumTrkBars() : trkBar.GetResolvedBarIndex() + 1;
        return std::min (lastBar, count - 1);
    }
}

// Positions of the following notes move by the difference of the clefs.
void CTrkBarKeys::ApplyClefChange (int slot, int staff, int oldClef)
{
    const CTrack* track = m_trkBar.GetTrack();
    if (track != nullptr && track->IsDrumTrack())
        return;
    staff = std::clamp (staff, 0, NUM_STAVES - 1);
    int clef = 0;
    int key = 0;
    // Reads the clef now in effect, so the clef item must already carry its new value; only the
    // old one is passed in.
    GetClefAndKey (slot, staff, clef, key, nullptr);
    // A pitch keeps its distance from middle C if the head moves by as much as the clef's offset.
    // With offsets of 0 and 12, a head at 3 goes to 15, and 3 - 0 equals 15 - 12.
    const int shift = BaseOf (clef) - BaseOf (ValidClefIndex (oldClef));
    // Positions, as written under the old clef, at which a head has been moved. It is kept across
    // measures so that ties over barlines can be followed.
    bool seen[NUM_POSITIONS] = {};
    int current = clef;

    const int first = m_trkBar.GetResolvedBarIndex();
    const int last = LastReachableBar (m_trkBar, 32767);
    for (int b = first; b <= last; ++b)
    {
        CTrkBar* trkBar = b == first ? &m_trkBar : m_trkBar.GetSibling (b);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            break;
        trkBar->LinkChain();
        const CTrack* owner = trkBar->GetTrack();
        const int limit = b == first ? slot : -32767;
        // The next clef of the staff ends the walk after this measure; the
        // notes behind it are written for that clef and stay.
        bool nextClefMet = false;
        for (CBarItem* item : trkBar->GetItemsBySlot())
        {
            // A clef at the slot itself is the change being applied; one further right, or any of
            // this staff in a later measure, is the next one. The scan goes on after it so that
            // later key signatures still get their clef.
            if (item->m_type == CLEF_OBJ && item->GetStaff() == staff)
            {
                if (item->m_slot > limit)
                    nextClefMet = true;
                current = ClefOf (*item);
                continue;
            }
            if (item->m_type == KEYSIG_OBJ)
            {
                static_cast<CKeySig&> (*item).m_clef = static_cast<std::uint8_t> (current);
                continue;
            }
            if (nextClefMet || item->m_slot < limit || (item->m_type != NOTE_OBJ && item->m_type != RAWNOTE_OBJ))
                continue;
            auto& note = static_cast<CRawNote&> (*item);
            const int parts = GetNumHeadParts (note);
            // A tied-in head at a position where nothing has moved continues a note from before
            // the change. The whole note is then left alone, since moving it would tear the tie
            // apart. All parts are checked before any is shifted.
            bool tiedFromUnmoved = false;
            for (int n = 0; n < parts; ++n)
            {
                const THeadPart& part = *note.GetPart (n);
                if (part.GetStaff() == staff && (part.m_links & THeadPart::TIE_IN) != 0
                    && ! seen[std::clamp (part.m_sPos + 128, 0, NUM_POSITIONS - 1)])
                    tiedFromUnmoved = true;
            }
            if (tiedFromUnmoved)
                continue;
            for (int n = 0; n < parts; ++n)
            {
                if (note.GetPart (n)->GetStaff() != staff)
                    continue;
                // Marked before the shift, because a later tied head is looked up by its position
                // under the old clef.
                seen[std::clamp (note.GetPart (n)->m_sPos + 128, 0, NUM_POSITIONS - 1)] = true;
                note.ShiftHeadPos (n, shift);
            }
            if (owner != nullptr && owner->IsStemAuto (note.GetVoice()))
                note.SetStemDir (0, false);
        }
        trkBar->UpdateMarkedItems (0);
        CTrkBarKeys (*trkBar).RedoAccidentals();
        if (nextClefMet || b == last)
            break;
        // The next system's record takes the clef before its first measure is handled, since the
        // accidental pass there starts from that record. When the next clef has been met the loop
        // has already ended, and later records stay as they are.
        if (staff < CStaff::NUM_CLEF_ROWS - 1)
            if (CTrkBar* next = m_trkBar.GetSibling (b + 1))
                if (CStaff* record = StaffWhereSystemStarts (*next))
                    record->m_clefs[staff] = current;
    }
}

// The old signature at the start gives way to the new one; the measures up
// to lastBar are respelled unless it only announces the change.
bool CTrkBarKeys::AddKeySig (int slot, int lastBar, int key, bool noKey, bool respell, bool beforeBar, int cancelType,
                             bool warning, bool courtesy, int color)
{
    CTrack* track = m_trkBar.GetTrack();
    if (track != nullptr && (track->IsDrumTrack() || track->IsTablature()))
        return true;
    key = ValidKeyIndex (key);
    int clef = 0;
    int oldKey = 0;
    // Read while the old signature is still in place, as it is the key the notes are spelled in
    // now.
    GetClefAndKey (slot, 0, clef, oldKey, nullptr);
    const int clock = std::max (0, CTrkBarServices (m_trkBar).GetVoiceClockAtSlot (TItemSV { 0, 0 }, 0));

    CBarItem* cursor = nullptr;
    while (m_trkBar.FindNextOfType (cursor, KEYSIG_OBJ))
        if (cursor->m_clock == clock)
        {
            // Signatures of this clock go, courtesy ones included. For a real change the key of
            // the removed one replaces the old key found at the slot.
            cursor->MarkDeleted();
            if (! courtesy)
                oldKey = KeyOf (*cursor);
        }
    // Set before the respelling, which copies it into the staff records and works out the
    // accidentals by it.
    m_trkBar.m_noKey = noKey ? 1 : 0;

    auto* sig = static_cast<CKeySig*> (m_trkBar.CreateItem (KEYSIG_OBJ, clock));
    if (sig != nullptr)
    {
        sig->IBarItem (0, clock, 0);
        sig->m_concertKey = static_cast<std::int8_t> (key);
        int shown = key;
        if (track != nullptr && gChainScore != nullptr && gChainScore->m_settings.transposed)
        {
            // Brings the transposition into 0-11 for negative values too: -3 gives column 9, and
            // 14 gives 2. The concert key is stored apart, so the shown key can differ from it.
            const int column = ((track->GetTransposition() % 12) + 12) % 12;
            shown = ValidKeyIndex (KeyInfo (key).transposeKey[column]);
        }
        sig->m_key = static_cast<std::int8_t> (shown);
        // Only the minor bit survives from the item's earlier flags; the rest is built from the
        // arguments, with the cancel type cut to two bits.
        sig->m_flags2 = static_cast<std::uint8_t> ((sig->m_flags2 & CKeySig::MINOR) | (warning ? CKeySig::WARNING : 0)
                                                   | (beforeBar ? CKeySig::BEFORE_BAR : 0)
                                                   | ((cancelType & 3) << CKeySig::CANCEL_SHIFT)
                                                   | (courtesy ? CKeySig::COURTESY : 0));
        sig->m_color = static_cast<std::uint8_t> (color);
        sig->m_atonal = noKey ? 1 : 0;
    }
    // An announcement leaves the notes and the track's key untouched.
    if (courtesy)
        return sig != nullptr;
    RespellForKey (lastBar, key, oldKey, respell);
    // A change at the very start of the piece also becomes the track's own key.
    if (sig != nullptr && m_trkBar.GetResolvedBarIndex() == 0 && clock == 0 && track != nullptr)
        track->m_key = static_cast<std::int16_t> (key);
    return sig != nullptr;
}

// Each measure from here to lastBar follows the key change.
void CTrkBarKeys::RespellForKey (int lastBar, int newKey, int oldKey, bool respell)
{
    const CTrack* track = m_trkBar.GetTrack();
    if (track != nullptr && track->IsDrumTrack())
        return;
    int clef = 0;
    int key = newKey;
    // The key written into the records is the one found at the start of this measure and overrides
    // the argument, which is why AddKeySig puts the signature in first.
    GetClefAndKey (0, 0, clef, key, nullptr);
    const std::uint8_t noKey = m_trkBar.m_noKey;

    const int first = m_trkBar.GetResolvedBarIndex();
    const int last = LastReachableBar (m_trkBar, lastBar);
    // One set of runs serves the whole loop. That holds because a run stops before the measure at
    // hand, and each later measure loses its key signatures before the accidental pass reads it.
    TStaffRuns runs {};
    for (int b = first; b <= last; ++b)
    {
        CTrkBar* trkBar = b == first ? &m_trkBar : m_trkBar.GetSibling (b);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            break;
        if (CStaff* record = StaffWhereSystemStarts (*trkBar))
        {
            // Done before this measure's accidentals, as the walk in a new system begins with the
            // record's key.
            record->SetKey (key);
            record->m_flagsA = static_cast<std::uint8_t> (noKey != 0 ? (record->m_flagsA | CStaff::FLAGA_ATONAL)
                                                                     : (record->m_flagsA & ~CStaff::FLAGA_ATONAL));
        }
        trkBar->LinkChain();
        const int staves = std::clamp (trkBar->GetTrackStaffCount(), 1, NUM_STAVES);
        bool loneVoice[NUM_STAVES] = {};
        for (int s = 0; s < staves; ++s)
        {
            TVoiceRanges ranges {};
            // Fewer than two voice ranges on the staff means the voice is alone, so its stems are
            // free to be set again below.
            loneVoice[s] = CTrkBarVoices (*trkBar).GetVoiceRanges (s, ranges, false) < 2;
        }
        int currentClef = 0;
        int ignoredKey = 0;
        GetClefAndKey (0, 0, currentClef, ignoredKey, nullptr);
        const int limit = b == first ? 0 : -32767;

        CBarItem* cursor = nullptr;
        while (trkBar->FindNextOfType (cursor, ANY_ITEM_TYPE))
        {
            if (CTrkBar::IsMidiDataItem (*cursor))
                continue;
            if (cursor->m_type == CLEF_OBJ)
            {
                currentClef = ClefOf (*cursor);
                continue;
            }
            const bool realKeySig = cursor->m_type == KEYSIG_OBJ && ! IsCourtesyKeySig (*cursor);
            if (realKeySig)
            {
                // The signature in the first measure is the change itself and stays. Later ones
                // are removed, since the new key is to hold up to lastBar.
                if (b != first)
                {
                    cursor->MarkDeleted();
                    const CTrkBar* previous = trkBar->GetSibling (b - 1);
                    if (CBar* before = previous != nullptr ? previous->GetBar() : nullptr; before != nullptr)
                        if (before->GetRightType() == 1)
                            before->SetRightType (0);
                    // Items behind a removed signature were spelled in its key. If it had code 4,
                    // they are handed on with old key 4, not the key that held where the change
                    // began.
                    oldKey = KeyOf (*cursor);
                }
                continue;
            }
            if (cursor->m_slot >= limit && gRespellItemForKey != nullptr)
                gRespellItemForKey (*cursor, oldKey, newKey, currentClef, respell);
            if (cursor->m_type != NOTE_OBJ)
                continue;
            auto& note = static_cast<CRawNote&> (*cursor);
            const int parts = GetNumHeadParts (note);
            // Released before the accidental pass, which would otherwise go on showing each forced
            // sign under the new key.
            for (int n = 0; n < parts; ++n)
                note.GetPart (n)->m_accFlags = static_cast<std::uint8_t> (note.GetPart (n)->m_accFlags & ~THeadPart::LOCK_ACC);
            if (loneVoice[std::clamp (note.GetStaff(), 0, NUM_STAVES - 1)])
                note.SetStemDir (3, false);
        }
        // Only this measure changed since the runs' walk, so each measure
        // is walked once.
        CTrkBarKeys (*trkBar).RedoAccidentals (&runs);
        trkBar->UpdateMarkedItems (3);
    }
}

// Walks from the item on through the track's later measures.
int CTrkBarKeys::FindNextChangeBar (const CBarItem& change)
{
    const int first = m_trkBar.GetResolvedBarIndex();
    const int last = LastReachableBar (m_trkBar, 32767);
    for (int b = first; b <= last; ++b)
    {
        CTrkBar* walked = b == first ? &m_trkBar : m_trkBar.GetSibling (b);
        CBarItem* cursor = nullptr;
        while (walked != nullptr && walked->FindNextOfType (cursor, change.m_type))
        {
            // Skips the item itself and everything at or before its slot, so a second change
            // further right in the same measure returns that measure.
            if (cursor == &change || (b == first && cursor->m_slot <= change.m_slot))
                continue;
            // Only clefs are compared by staff; any other kind counts whichever staff it names.
            if (change.m_type != CLEF_OBJ || cursor->GetStaff() == change.GetStaff())
                return b;
        }
    }
    return -1;
}

// Up to the next change, or the end the kind of change reaches alone.
void CTrkBarKeys::GetAffectedBars (const CBarItem& change, int& first, int& last)
{
    CTrkBar* trkBar = gCurTrkBar;
    first = last = trkBar != nullptr ? trkBar->GetResolvedBarIndex() : 0;
    if (trkBar == nullptr)
        return;
    const int next = CTrkBarKeys (*trkBar).FindNextChangeBar (change);
    // The measure of the next change is included, as its beginning may still lie under this one. A
    // key signature without a successor keeps last equal to first.
    if (next >= 0)
        last = next;
    else if (change.m_type == CLEF_OBJ)
        last = std::max (first, LastReachableBar (*trkBar, 32767));
}

// The score's pass first, so the current track-bar sees the keys it carries.
void CTrkBarKeys::RecalcCurrent()
{
    CTrkBar* current = gCurTrkBar;
    if (current == nullptr)
        return;
    if (CScore* score = current->GetScore())
        score->RecalcBars();
    // Clocks come before accidentals, because RedoAccidentals orders the items by clock.
    current->RecalcClocks (nullptr, nullptr);
    CTrkBarKeys (*current).RedoAccidentals();
}
