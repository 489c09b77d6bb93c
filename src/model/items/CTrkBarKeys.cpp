/*
 * Works out which clef and key govern a place in a measure, then which accidental each note head
 * there has to store and show. The look-up starts from the staff's own clef and key and replays
 * the changes from the system's first measure on. The recomputation takes that state at slot 0,
 * walks the measure's notes, clefs and key signatures in clock order, and asks the pitch routine
 * for each head's code. It compares that code with the one in force at the same place, so the
 * order of the walk decides the result.
 */
#include "model/items/CTrkBarKeys.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CStaff.h"
#include "notation/CKeySig.h"
#include "notation/CRawNote.h"
#include "notation/PitchSpelling.h"
#include "notation/PitchTables.h"

#include <algorithm>
#include <vector>

namespace
{
    // Semitones above the tonic for each degree of a major scale, so the index is a scale degree
    // and not a note letter.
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
    const CStaff* staff = m_trkBar.GetStaff();
    int row = staffSelector;
    // Selectors 3 and 5 are names rather than rows, so they have to be translated before the
    // clamp, which would otherwise turn them into the last clef row.
    if (staffSelector == FIRST_STAFF_SELECTOR)
        row = 0;
    else if (staffSelector == LAST_STAFF_SELECTOR)
        row = (staff != nullptr && staff->m_staffType >= 0 && staff->m_staffType < 3) ? staff->m_staffType : 0;
    row = std::clamp (row, 0, CStaff::NUM_CLEF_ROWS - 1);

    outClef = staff != nullptr ? ValidClefIndex (staff->m_clefs[row]) : 0;
    outKey = staff != nullptr ? ValidKeyIndex (staff->m_key) : 0;

    const int here = m_trkBar.GetResolvedBarIndex();
    const CLine* line = m_trkBar.GetLine();
    // Without a line only this measure is searched. The clamp keeps the walk from starting after
    // this measure, so the loop reaches it whenever its index is not negative.
    const int first = line != nullptr ? std::clamp (static_cast<int> (line->m_firstBar), 0, std::max (0, here)) : here;
    for (int b = first; b <= here; ++b)
    {
        CTrkBar* trkBar = b == here ? &m_trkBar : m_trkBar.GetSibling (b);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        // In earlier measures every change counts, as no 16-bit slot exceeds 32767; only in this
        // measure does the slot asked for cut the search.
        const int limit = b == here ? slot : 32767;
        CBarItem* cursor = nullptr;
        while (trkBar->FindNextOfType (cursor, 0))
        {
            if (cursor->m_type == KEYSIG_OBJ && ! IsCourtesyKeySig (*cursor))
            {
                // The first change beyond the slot ends the search before it is applied, so the
                // outputs keep what holds at the slot. This relies on the items standing in slot
                // order.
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
    return here;
}

// The accidental a pitch needs at a diatonic position (from middle C).
int CTrkBarKeys::GetRequiredAccidental (int key, int diatonic, int pitch, int present, int& keyAccidental)
{
    key = ValidKeyIndex (key);
    const TKeyInfo& k = KeyInfo (key);
    // The 56 is eight octaves of seven steps, which keeps ordinary positions positive. With a
    // tonic step of 0, middle C (0) gives octave 8 and step 0, and the B below it (-1) gives
    // octave 7 and step 6.
    const int g = diatonic - k.tonicStep + 56;
    const int octave = FloorDiv (g, 7);
    const int step = g - 7 * octave;
    const int h = k.degreeAcc[step];
    keyAccidental = h;

    int t;
    // Ordinary keys count up from the tonic's pitch, so the scale already contains the key's
    // accidentals. The extra keys count from a fixed pitch, 12 * (8 - 3) = 60 at middle C, and add
    // the step's sharp or flat themselves.
    if (key < EXTRA_KEY_INDEX)
        t = MAJOR_SEMITONES[step] + 12 * (octave - 8) + k.tonicPitch;
    else
        t = MAJOR_SEMITONES[step] + 12 * (octave - 3) + (h == ACC_SHARP ? 1 : 0) - (h == ACC_FLAT ? 1 : 0);
    // Pitches outside 0 to 127 are folded into the nearest octave inside, keeping the note name:
    // -1 becomes 11, -13 also 11, and 128 becomes 116.
    if (t < 0)
        t = 11 - ((-1 - t) % 12);
    else if (t > 127)
        t = (t - 128) % 12 + 116;

    switch (pitch - t)
    {
        case 0: return h;
        // A semitone above a step the key flattens normally needs a natural, but a code already
        // stored is kept, so an earlier spelling choice survives. The case below does the same for
        // steps the key sharpens.
        case 1: return h == ACC_SHARP ? ACC_DOUBLE_SHARP : h == 0 ? ACC_SHARP : (present != 0 ? present : ACC_NATURAL);
        case -1: return h == ACC_FLAT ? ACC_DOUBLE_FLAT : h == 0 ? ACC_FLAT : (present != 0 ? present : ACC_NATURAL);
        case 2: return h == ACC_FLAT ? ACC_SHARP : ACC_DOUBLE_SHARP;
        case -2: return h == ACC_SHARP ? ACC_FLAT : ACC_DOUBLE_FLAT;
        case 3: return ACC_DOUBLE_SHARP;
        case -3: return ACC_DOUBLE_FLAT;
        default: return 0;
    }
}

// The accidentals of the track-bar's notes.
void CTrkBarKeys::RedoAccidentals()
{
    if (m_trkBar.GetItems() == nullptr)
        return;
    const CTrack* track = m_trkBar.GetTrack();
    const int trackType = track != nullptr ? track->m_trackType : 0;
    int staves = 1;
    if (m_trkBar.m_ossiaAbove > 0 || m_trkBar.m_ossiaBelow > 0)
        staves = NUM_STAVES;
    else if (trackType >= 0 && trackType <= 2)
        staves = trackType + 1;
    // Drum and tablature tracks still get their codes computed and stored, but no accidental is
    // shown on them.
    const bool drumTab = trackType == CTrack::TYPE_DRUM || trackType == CTrack::TYPE_TABLATURE;

    // Every staff a head part can name starts with a clef and a key; those
    // beyond the track's own staves take the first staff's.
    int clef[NUM_STAVES] = {};
    int key[NUM_STAVES] = {};
    for (int j = 0; j < staves; ++j)
    {
        // Slot 0 gives the state at the measure's start; changes further right are applied by the
        // walk over the sorted list.
        GetClefAndKey (0, j, clef[j], key[j], nullptr);
        if (m_trkBar.m_noKey != 0)
            key[j] = 0;
    }
    for (int j = staves; j < NUM_STAVES; ++j)
    {
        clef[j] = clef[0];
        key[j] = key[0];
    }

    // The notes, raw notes, clefs and key signatures by clock; a clef or a
    // key signature that counts goes before the other items of its clock.
    std::vector<CBarItem*> list;
    CBarItem* cursor = nullptr;
    while (m_trkBar.FindNextOfType (cursor, 0))
    {
        const int type = cursor->m_type;
        if (type == NOTE_OBJ || type == RAWNOTE_OBJ || type == CLEF_OBJ || type == KEYSIG_OBJ)
            list.push_back (cursor);
    }
    auto leads = [] (const CBarItem* item) {
        return item->m_type == CLEF_OBJ || (item->m_type == KEYSIG_OBJ && ! IsCourtesyKeySig (*item));
    };
    // A clef or key change has to be applied before the notes sounding at its clock, or they would
    // be read under the old one. The stable sort leaves other items of equal clock in buffer
    // order.
    std::stable_sort (list.begin(), list.end(), [&] (const CBarItem* a, const CBarItem* b) {
        if (a->m_clock != b->m_clock)
            return a->m_clock < b->m_clock;
        return leads (a) && ! leads (b);
    });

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
            // Subtracting the clef's offset gives diatonic steps from middle C, so the same
            // written pitch finds the same entry even after a clef change within the measure.
            const int p = part.m_sPos - BaseOf (clef[d]);
            const int entry = std::clamp (p + referenceBase + 128, 0, NUM_POSITIONS - 1);

            int h = 0;
            const int present = part.GetAccidental();
            int c = GetRequiredAccidental (key[d], p, part.m_pitch, present, h);
            // Until a note has counted at this entry, the key's own accidental is in force. In a
            // key with F sharp, a first F natural therefore differs from it and shows its natural.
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
                // Plain notes are stored as naturals here, so a second plain note compares 0 with
                // 3. Treating the two as equal keeps it from showing a sign.
                shown = ! drumTab && ! Equivalent (c, inForceCode);
                if (c == 0)
                    c = ACC_NATURAL;
            }
            else if (c != inForceCode)
            {
                shown = ! drumTab && ! tieIn;
                // A plain note after a sharp changes from 0 to 3 so that it has a natural to show.
                if (c == 0 && inForceCode != ACC_NATURAL)
                    c = ACC_NATURAL;
            }

            if (c != present || shown != part.ShowsAccidental())
                note.SetNeedsUpdate (true);
            std::uint8_t acc = static_cast<std::uint8_t> ((part.m_accFlags & 0x1F) | (c << THeadPart::ACC_SHIFT));
            acc = static_cast<std::uint8_t> (shown ? (acc | THeadPart::SHOW_ACC) : (acc & ~THeadPart::SHOW_ACC));
            part.m_accFlags = acc;

            // A head tied in at clock 0 leaves the entry unseen, so the next note there is
            // compared with the key again. An F sharp held over the barline does not spare a later
            // F sharp its sign in a key without one.
            if (! (tieIn && note.m_clock == 0))
                seen[d][entry] = true;
            inForce[d][entry] = static_cast<std::uint8_t> (c);
        }
        // Layout waits until all head parts are settled, so a note is laid out at most once, and
        // also when it was already marked before this pass.
        if (note.NeedsUpdate())
        {
            if (gMarkedItemServices.layoutHead != nullptr)
                gMarkedItemServices.layoutHead (note);
            note.SetNeedsUpdate (false);
        }
    }
}
