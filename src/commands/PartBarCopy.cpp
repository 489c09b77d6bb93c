/*
 * Fills an extracted part score with the tracks, staves and measures of the main score, working
 * from the record and scores held in gExtract. The tracks have to be copied before the staves are
 * set up, since the staves take their flags and sizes from the part's tracks. The measures are
 * then copied at bar level, track by track with divisi and voice filtering, and finally spread,
 * transposed and laid out. The filters take the current track, split voice, voice count and
 * running unison use from gExtract, so those fields must be set before a track is walked. The copy
 * steps answer false on failure and leave the part partly filled.
 */
#include "commands/PartBarCopy.h"

#include "commands/TExtractContext.h"
#include "items/CExpression.h"
#include "model/items/CItemArray.h"
#include "model/items/CLineBreak.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CBarNumber.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarEditing.h"
#include "notation/CTrkBarLinks.h"
#include "notation/CTrkBarRests.h"
#include "music/TMeter.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
    // The track's staff flags the part's staves follow (the track's own bits).
    constexpr std::uint8_t PART_DRAW_LEGERS = 0x01;
    constexpr std::uint8_t PART_DRAW_CLEFS = 0x02;
    constexpr std::uint8_t PART_DRAW_METERS = 0x04;
    constexpr std::uint8_t PART_DRAW_KEY_SIGS = 0x08;
    constexpr std::uint8_t PART_DRAW_BARLINE = 0x10;
    constexpr std::uint8_t PART_DRAW_FILL_RESTS = 0x20;
    // Gets set for a one-track part whose showClefs is 0 and cleared for parts of several tracks.
    constexpr std::uint8_t PART_HIDE_SINGLE_CLEFS = 0x80;

    // The first staff of a track's rows in a system, and the system's staff
    // of a source index where -0x7fff is the first and 0x7fff the last one.
    constexpr int FIRST_SHOWN_STAFF = -0x7fff;
    constexpr int LAST_SHOWN_STAFF = 0x7fff;

    // The new first bar's number item of a part.
    constexpr int PART_BAR_NUMBER_START_CHAR = 65;
    constexpr int PART_BAR_NUMBER_V_OFFSET = -300;
    // Kinds of texts a part drops from its track-bars.
    constexpr int SYSTEM_TEXT_KIND = 1;
    constexpr int REHEARSAL_TEXT_KIND = 2;
    // The chords counted from the top that a "Selected notes" part consults.
    constexpr int DIVISI_SELECTION_REACH = 6;

    void SetPartFlag (std::uint8_t& bits, std::uint8_t bit, bool on)
    {
        // The operators work on int, so the result is cast back to a byte. With bits 0x15 and bit
        // 0x04, on leaves 0x15 and off gives 0x11.
        bits = static_cast<std::uint8_t> (on ? (bits | bit) : (bits & ~bit));
    }

    // The source track of a part track: its map entry or the current track.
    int SourceTrackOf (const TExtractTrack& entry)
    {
        // A negative entry of whatever value means the main score's cursor track, the same rule
        // CopyPartTrackBars applies.
        if (entry.srcTrack >= 0)
            return entry.srcTrack;
        return gExtract.mainScore->GetContext().m_track;
    }

    // Callers cast to CRawNote on the strength of this test, so a type added here must share that
    // record layout.
    bool IsNote (const CBarItem& item)
    {
        return item.m_type == RAWNOTE_OBJ || item.m_type == NOTE_OBJ;
    }

    // Head parts of an item: a note's count, 1 for anything else.
    int HeadCountOf (const CBarItem& item)
    {
        // The length test keeps m_numParts from being read out of a record too short to hold it. A
        // note that claims no parts still counts as one.
        if (! IsNote (item) || item.m_length < static_cast<int> (sizeof (CRawNote)))
            return 1;
        return std::max (1, static_cast<int> (static_cast<const CRawNote&> (item).m_numParts));
    }

    // The voice an item moves to, or -1 when its voice is dropped.
    int MappedVoice (const CBarItem& item)
    {
        const int voice = item.GetVoice();
        // Reads the map of gExtract.curTrack, so CopyPartTrackBars has to set that before any item
        // is tested. The voice is clamped to 0..7 to stay inside the map.
        return gExtract.tracks[gExtract.curTrack].voiceMap[std::clamp (voice, 0, 7)];
    }

    // Whether an item type is bound to one voice and dropped with it.
    bool IsVoiceBound (TItemType type)
    {
        // NOTE_OBJ is absent on purpose of the rule in DropPartItems, which tests it separately
        // and drops it by voice under a narrower condition.
        switch (type)
        {
            case RAWNOTE_OBJ: case REST_OBJ: case BEAM_OBJ: case HAIRPIN_OBJ: case GLISSANDO_OBJ:
            case LYRIC_OBJ: case SLUR_OBJ: case TIE_OBJ: case TUPLET_OBJ:
                return true;
            default:
                return false;
        }
    }

    // The multiple-parts use of an expression as the divisi walk reads it:
    // 1 "unison or tutti", 2 "solo"; a byte outside the record's ten entries
    // (file data) reads as none.
    int UnisonCountOf (const CBarItem& item)
    {
        if (item.m_type != EXPRESSION_OBJ || item.m_length < static_cast<int> (sizeof (CExpression)))
            return 0;
        const int value = static_cast<const CExpression&> (item).m_unisonType;
        // The value less one becomes an index into unisonType in KeepDivisiHead, so nothing
        // outside 1..NUM_UNISON may get through.
        return value >= 1 && value <= TPartTrack::NUM_UNISON ? value : 0;
    }

    // Such expressions survive FilterDivisi, and SpreadAllTrackExpressions copies them from the
    // measure into the track-bars. The length is tested before m_flags2 is read.
    bool ExpressionForAllTracks (const CBarItem& item)
    {
        return item.m_type == EXPRESSION_OBJ && item.m_length >= static_cast<int> (sizeof (CExpression))
               && (static_cast<const CExpression&> (item).m_flags2 & CExpression::ALL_TRACKS) != 0;
    }

    // Binds a copied track-bar to the part score.
    void BindTrkBar (CTrkBar& trkBar, CScore& score)
    {
        trkBar.m_pScore = &score;
    }

    // The part's walk of one track-bar for divisi: notes lose the heads the
    // part does not keep, single notes follow the last expression's use.
    void FilterDivisi (CTrkBar& trkBar)
    {
        CItemArray* items = trkBar.GetItems();
        if (items == nullptr)
            return;
        // Holds for this measure alone, while gExtract.unisonCount carries over the barline. A
        // "solo" therefore stays in force in later measures until another expression or a second
        // voice ends it.
        bool mayStartUnison = true;
        std::vector<CBarItem*> records = items->GetLiveRecords();
        for (std::size_t i = 0; i < records.size(); ++i)
        {
            CBarItem& item = *records[i];
            if (item.IsMarkedDeleted())
                continue;
            // A unison or solo use cannot hold where two voices meet. If a later live note or rest
            // has the same clock but another voice, say voices 0 and 1 both at clock 0, the use
            // ends and no expression in the rest of this measure can start a new one.
            if (gExtract.unisonCount != 0)
                for (std::size_t j = i + 1; j < records.size(); ++j)
                {
                    const CBarItem& later = *records[j];
                    if ((later.m_type == REST_OBJ || later.m_type == NOTE_OBJ) && later.m_clock == item.m_clock
                        && later.GetVoice() != item.GetVoice() && ! later.IsMarkedDeleted())
                    {
                        gExtract.unisonCount = 0;
                        mayStartUnison = false;
                        break;
                    }
                }
            if (item.m_type == EXPRESSION_OBJ)
            {
                // An expression without a multiple-parts use yields 0 here and so ends the running
                // one.
                if (mayStartUnison)
                    gExtract.unisonCount = UnisonCountOf (item);
                // Expressions have done their work once read, so the divisi part keeps just those
                // meant for all tracks.
                if (! ExpressionForAllTracks (item))
                    item.MarkDeleted();
                continue;
            }
            if (! IsNote (item))
                continue;
            auto& note = static_cast<CRawNote&> (item);
            // Heads are tested from the highest number down, so that removing one does not
            // renumber those still to be visited.
            for (int head = HeadCountOf (item) - 1; head >= 0; --head)
            {
                if (KeepDivisiHead (item, head))
                    continue;
                note.DeleteHeadPart (head);
                // Once the note itself is marked deleted there are no heads left to test.
                if (note.IsMarkedDeleted())
                    break;
            }
            // The move comes after the head tests because KeepDivisiHead compares the note's
            // original voice with the split voice.
            if (! note.IsMarkedDeleted() && gExtract.splitVoice >= 0)
                note.SetVoice (gExtract.splitVoice);
            // Marks the note for the UpdateMarkedItems call in TidySingleLine, which follows for
            // every divisi track.
            note.SetNeedsUpdate (true);
        }
    }

    // Items of dropped voices, and the texts and tempos a part never keeps.
    void DropPartItems (CTrkBar& trkBar)
    {
        CItemArray* items = trkBar.GetItems();
        if (items == nullptr)
            return;
        // With divisi on, FilterDivisi has already decided which notes stay, so the voice map must
        // not drop them a second time.
        const bool singleVoice = gExtract.voiceCount == 1 && ! gExtract.divisi;
        for (CBarItem* item : items->GetLiveRecords())
        {
            // Items are just marked here; the purge comes afterwards, in TidySingleLine or in
            // CopyPartTrackBars.
            const bool dropsVoice = MappedVoice (*item) == -1;
            if ((singleVoice && item->m_type == NOTE_OBJ && dropsVoice) || (IsVoiceBound (item->m_type) && dropsVoice))
                item->MarkDeleted();
            else if (item->m_type == TEMPO_OBJ || item->IsSystemText() || item->IsRehearsalText())
                item->MarkDeleted();
        }
    }

    // Divisi or single-voice parts: filled rests, automatic stems, accidentals
    // shown again where the copy needs them, the gaps filled with rests.
    void TidySingleLine (CTrack& track, CTrkBar& trkBar)
    {
        SetPartFlag (track.m_staffFlags, PART_DRAW_FILL_RESTS, true);
        CItemArray* items = trkBar.GetItems();
        if (items == nullptr)
            return;
        for (CBarItem* item : items->GetLiveRecords())
        {
            if (! IsNote (*item))
                continue;
            auto& note = static_cast<CRawNote&> (*item);
            // Clears the forced accidental on each head, then flags the note so that the update
            // below works out its display anew. GetPart may answer null, which is skipped.
            for (int n = 0; n < HeadCountOf (note); ++n)
                if (THeadPart* part = note.GetPart (n))
                    part->m_accFlags = static_cast<std::uint8_t> (part->m_accFlags & ~THeadPart::SHOW_ACC);
            note.SetNeedsUpdate (true);
        }
        // Deleted items must be gone before the update and the rest filling, or they would still
        // count as content of the measure.
        trkBar.PurgeDeletedItems();
        trkBar.UpdateMarkedItems (0);
        const int staves = std::max (1, trkBar.GetTrackStaffCount());
        for (int staff = 0; staff < staves; ++staff)
            for (int voice = 0; voice < TExtractTrack::NUM_VOICES; ++voice)
            {
                // Rests are filled only for a staff and voice that still hold a note. Without this
                // test each of the unused voices would get rests of its own.
                bool hasNotes = false;
                // The list is fetched again for each pair, since filling the previous one may have
                // changed the buffer.
                if (CItemArray* list = trkBar.GetItems())
                    for (CBarItem* item : list->GetLiveRecords())
                        hasNotes = hasNotes || (item->m_type == NOTE_OBJ && item->GetStaff() == staff && item->GetVoice() == voice);
                if (hasNotes)
                    CTrkBarRests (trkBar).FillRests (TItemSV { staff, voice }, 0, false, false);
            }
    }

    // The guitar frames of the chord track's measure copied into the part's track-bar.
    bool CopyChordFrames (CTrkBar& target, int bar)
    {
        // Answers true when there is nothing to copy: no chord track wanted, or no items in its
        // measure. Only a failed insertion gives false, which stops the extraction.
        const TPart& part = *gExtract.part;
        if (! part.trackChords || part.chordTrackId == -1)
            return true;
        CScore& main = *gExtract.mainScore;
        // chordTrackId is a track's unique id, not its index, so the track is looked up and may
        // have moved in the score. If no track has the id, the cursor track supplies the chords.
        int chordTrack = main.GetContext().m_track;
        for (int t = 0; t < main.GetNumTracks(); ++t)
            if (main.GetTrack (t)->m_uniqueId == part.chordTrackId)
            {
                chordTrack = t;
                break;
            }
        CTrkBar* source = main.GetTrkBar (chordTrack, bar);
        if (source == nullptr || source->GetItems() == nullptr)
            return true;
        for (CBarItem* item : source->GetItems()->GetLiveRecords())
            if (item->m_type == GUITARFRAME_OBJ && target.InsertItem (*item, true) == nullptr)
                return false;
        return true;
    }
}

// ---------------------------------------------------------------------------
// Tracks and staves.

// A list may be missing (a measure or track-bar without a buffer).
std::vector<CBarItem*> LiveItemsOf (CItemArray* items)
{
    return items != nullptr ? items->GetLiveRecords() : std::vector<CBarItem*> {};
}

// The part track's name survives the copy: it was made from the part's name.
bool CopyPartTracks()
{
    CScore& main = *gExtract.mainScore;
    CScore& part = *gExtract.partScore;
    const TPart& record = *gExtract.part;
    for (int k = 0; k < gExtract.numTracks; ++k)
    {
        CTrack* source = main.GetTrack (SourceTrackOf (gExtract.tracks[k]));
        CTrack* target = part.GetTrack (k);
        // Both scores need the track: the part must already have numTracks tracks before this
        // runs.
        if (source == nullptr || target == nullptr)
            return false;
        char name[CTrack::NAME_SIZE];
        char abbr[CTrack::NAME_SIZE];
        // CopyTo overwrites the whole target, so the names are put aside here and written back
        // after it.
        std::memcpy (name, target->m_name, sizeof (name));
        std::memcpy (abbr, target->m_abbr, sizeof (abbr));
        if (! source->CopyTo (*target))
            return false;
        std::memcpy (target->m_name, name, sizeof (name));
        std::memcpy (target->m_abbr, abbr, sizeof (abbr));
        target->m_pScore = &part;
        // Meters are switched on whatever the source track says; SetupPartStaves carries this bit
        // over to the staves.
        SetPartFlag (target->m_staffFlags, PART_DRAW_METERS, true);
        target->SetStaffSize (record.size, false);
        target->m_nameHOffset = source->m_partNameHOffset;
        // With several tracks the part name is not shown beside them and clefs are never hidden. A
        // single track shows the part name in place of its own.
        if (gExtract.numTracks > 1)
        {
            SetPartFlag (target->m_viewFlags, CTrack::SHOW_PART_NAME, false);
            SetPartFlag (target->m_staffFlags, PART_HIDE_SINGLE_CLEFS, false);
        }
        else
        {
            SetPartFlag (target->m_viewFlags, CTrack::SHOW_PART_NAME, true);
            SetPartFlag (target->m_flags, CTrack::SHOW_NAME, false);
            // When showClefs is not 0 the bit is left alone, so the source track's own setting
            // remains.
            if (gExtract.tracks[k].showClefs == 0)
                SetPartFlag (target->m_staffFlags, PART_HIDE_SINGLE_CLEFS, true);
        }
        // A track hidden in the main score must still be visible in its part.
        SetPartFlag (target->m_viewFlags, CTrack::HIDDEN, false);
        SetPartFlag (target->m_viewFlags, CTrack::HIDE_KEY_SIGS, record.showKeySigs == 0);
    }
    return true;
}

// Keys and clefs come from the main score's first system; every system's
// staves follow their part tracks.
bool SetupPartStaves()
{
    CScore& main = *gExtract.mainScore;
    CScore& part = *gExtract.partScore;
    CTrack* first = part.GetTrack (0);
    // Track types 1 and 2 are handled as grand staves, which affects the left edge and the
    // vertical offset of later systems.
    const bool firstIsGrand = first != nullptr && (first->m_trackType == 1 || first->m_trackType == 2);
    part.m_settings.leftEdge = gExtract.numTracks > 1 || gExtract.leftEdge || firstIsGrand;

    CLine* mainLine = main.GetLine (0);
    CLine* partLine = part.GetLine (0);
    if (mainLine != nullptr && partLine != nullptr && mainLine->m_numStaves > 0)
        for (int k = 0; k < gExtract.numTracks; ++k)
        {
            // Here srcTrack serves as a staff index in the main score's first system. With five
            // staves, 0x7fff gives 4, and -1 gives the cursor track held to 0..4. The clamp also
            // keeps a track number beyond the system's staves in range.
            int index = gExtract.tracks[k].srcTrack;
            if (index == FIRST_SHOWN_STAFF)
                index = 0;
            else if (index == LAST_SHOWN_STAFF)
                index = mainLine->m_numStaves - 1;
            index = std::clamp (index == -1 ? main.GetContext().m_track : index, 0, mainLine->m_numStaves - 1);
            CStaff* from = mainLine->GetStaff (index);
            CStaff* to = partLine->GetStaff (k);
            CTrack* track = part.GetTrack (k);
            if (from == nullptr || to == nullptr || track == nullptr)
                continue;
            to->m_key = from->m_key;
            SetPartFlag (to->m_flagsA, CStaff::FLAGA_ATONAL, (from->m_flagsA & CStaff::FLAGA_ATONAL) != 0);
            // The main staff's current clefs fit when the track is a drum or tablature track, or
            // when its transposing clef is no different. Otherwise the part starts with the
            // transposing clef, on the first row only.
            const bool realClef = track->IsDrumTrack() || track->IsTablature() || track->m_transposeClef == track->m_clef;
            if (realClef)
                for (int row = 0; row < std::min (3, track->GetNumStaves()); ++row)
                    to->m_clefs[row] = from->m_clefs[row];
            else
                to->m_clefs[0] = track->m_transposeClef;
        }

    for (int l = 0; l < part.GetNumLines(); ++l)
    {
        CLine* line = part.GetLine (l);
        if (line == nullptr)
            continue;
        line->m_nameOffset = 0;
        line->m_endHOffset = 0;
        // Only a one-track part indents its first system; every other system starts at 0.
        line->m_hOffset = (l == 0 && gExtract.numTracks == 1) ? 300 : 0;
        if (l > 0 && gExtract.numTracks < 3 && firstIsGrand)
            line->m_vOffset = 1400;
        for (int s = 0; s < line->m_numStaves; ++s)
        {
            CStaff* staff = line->GetStaff (s);
            // A system may have more staves than the part has tracks; the surplus staves follow
            // the last track. With two tracks, staff 3 uses track 1.
            CTrack* track = part.GetTrack (std::min (s, part.GetNumTracks() - 1));
            if (staff == nullptr || track == nullptr)
                continue;
            const std::uint8_t bits = track->m_staffFlags;
            SetPartFlag (staff->m_flagsA, CStaff::FLAGA_VISIBLE, true);
            SetPartFlag (staff->m_flagsA, CStaff::FLAGA_DRAW_BARLINE, (bits & PART_DRAW_BARLINE) != 0);
            SetPartFlag (staff->m_flagsB, CStaff::FLAGB_SHOW_LEGERS, (bits & PART_DRAW_LEGERS) != 0);
            // The clef and meter flags of a staff say "hide" where the track's bits say "draw", so
            // these two are inverted.
            SetPartFlag (staff->m_flagsB, CStaff::FLAGB_HIDE_CLEF, (bits & PART_DRAW_CLEFS) == 0);
            SetPartFlag (staff->m_flagsB, CStaff::FLAGB_HIDE_METER, (bits & PART_DRAW_METERS) == 0);
            SetPartFlag (staff->m_flagsB, CStaff::FLAGB_SHOW_KEY_SIG, (bits & PART_DRAW_KEY_SIGS) != 0);
            staff->m_lineMap = track->m_lineMap;
            staff->m_pointSize = track->m_staffSize;
            // All sizes derive from the track's staff size: 24 gives a space size of 96 and a font
            // size of 18.
            staff->m_spaceSize = 4 * track->m_staffSize;
            staff->m_fontSize = track->m_staffSize * 3 / 4;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Measures.

// Ids are per measure list; 0 is "untracked".
int LowestFreeBarAlterId (CBar& bar, const CBarItem& item)
{
    CItemArray* items = bar.GetItems();
    if (items == nullptr)
        return 0;
    // Indexed directly by id, so ids must lie in 0..MAX_ALTER_ID. Untracked items mark entry 0,
    // which does no harm because the search starts at 1. With 1, 2 and 4 taken the answer is 3;
    // with all taken it is 0, and the item stays untracked.
    bool used[CTrkBarEditing::MAX_ALTER_ID + 1] = {};
    for (CBarItem* other : items->GetLiveRecords())
        if (other != &item)
            used[other->GetAlterId()] = true;
    for (int id = 1; id <= CTrkBarEditing::MAX_ALTER_ID; ++id)
        if (! used[id])
            return id;
    return 0;
}

// The main score's ids are given before the copy so the part's items carry them.
bool CopyPartBars()
{
    CScore& main = *gExtract.mainScore;
    CScore& part = *gExtract.partScore;
    const TPartBarNumber& numbers = main.m_partBarNumber;
    for (int i = 0; i < main.GetNumBars() && i < part.GetNumBars(); ++i)
    {
        CBar& from = *main.GetBar (i);
        CBar& to = *part.GetBar (i);
        // This writes to the main score itself. Beat charts get no id, and items that already have
        // one keep it, so repeated extractions leave existing ids unchanged.
        if (CItemArray* items = from.GetItems())
            for (CBarItem* item : items->GetLiveRecords())
                if (item->m_type != BEATCHART_OBJ && item->GetAlterId() == 0)
                    item->SetAlterId (LowestFreeBarAlterId (from, *item));
        if (! from.CopyTo (to))
            return false;
        to.m_barNumberHOffset = 0;
        to.m_barNumberVOffset = 0;
        to.m_multiBarAmount = 0;
        // -1 is the starting state; a later branch sets 0 on measures that should show a number
        // without having an item.
        to.m_barNumberBar = -1;

        CBarNumber* existing = nullptr;
        if (CItemArray* items = to.GetItems())
            for (CBarItem* item : items->GetLiveRecords())
                if (item->m_type == BARNUMBER_OBJ && item->m_length >= CBarNumber::RECORD_LENGTH)
                    existing = static_cast<CBarNumber*> (item);
        // A type of -1 leaves a copied number item with the look it had in the main score.
        if (existing != nullptr && numbers.type != -1)
        {
            existing->m_font = numbers.font;
            existing->m_kind = static_cast<std::uint8_t> (numbers.type);
            existing->m_interval = static_cast<std::int16_t> (numbers.interval);
            existing->m_hOffset = static_cast<std::int16_t> (numbers.hOffset);
            existing->m_vOffset = static_cast<std::int16_t> (numbers.vOffset);
            SetPartFlag (existing->m_options, CBarNumber::SHOW_ENCLOSURE, numbers.showEnclosure != 0);
        }
        else if (existing == nullptr && numbers.always)
        {
            // Where numbers are always wanted but the measure has none, the first measure gets a
            // real item and the others only the field below.
            if (i == 0)
            {
                CBarNumber record {};
                static_cast<CBarItem&> (record) = CBarItem {};
                record.m_type = BARNUMBER_OBJ;
                record.m_length = CBarNumber::RECORD_LENGTH;
                record.m_options = static_cast<std::uint8_t> (CBarNumber::DOUBLE_UP | (1 << CBarNumber::JUSTIFY_SHIFT));
                record.m_kind = CBarNumber::FIRST_OF_SYSTEM;
                record.m_startChar = PART_BAR_NUMBER_START_CHAR;
                record.m_vOffset = PART_BAR_NUMBER_V_OFFSET;
                record.m_interval = 1;
                record.m_font = numbers.font;
                record.m_onBottom = 1;
                // The item is made even when the start should show no number; it is then merely
                // hidden.
                record.SetHidden (! numbers.showAtStart);
                if (to.GetItems() == nullptr || to.GetItems()->AppendItem (record) == nullptr)
                    return false;
            }
            else
                to.m_barNumberBar = 0;
        }
        SetPartFlag (to.m_meter.m_flags1, TMeter::FLAG1_ALTERNATE_FONT, main.m_settings.useAlternateMeterOnParts);
        // The main score's breaks do not apply to the part. They are cleared before the track loop
        // below because CopyPartTrackBars stores the part's own breaks in these fields.
        to.m_lineBreak = 0;
        to.m_makeSystem = 0;
    }
    part.RelinkAll (false);
    for (int k = 0; k < gExtract.numTracks; ++k)
    {
        // A solo or unison use left open at the end of one track must not reach into the next.
        gExtract.unisonCount = 0;
        // 1 stands for a track split down to a single voice and turns on the single-line handling
        // in CopyPartTrackBars.
        gExtract.voiceCount = gExtract.part->tracks[k].splitVoices != 0 ? 1 : 8;
        if (! CopyPartTrackBars (gExtract.tracks[k].srcTrack, k))
            return false;
    }
    // Runs after all tracks are copied, since the expressions go into track-bars that must already
    // hold their content.
    SpreadAllTrackExpressions();
    FinishPartBars();
    return true;
}

// Line breaks of the source set the part's measures; ids are given in the
// main score so that the part's alterations find the copies again.
bool CopyPartTrackBars (int source, int partTrack)
{
    CScore& main = *gExtract.mainScore;
    CScore& part = *gExtract.partScore;
    const int sourceTrack = source < 0 ? main.GetContext().m_track : source;
    gExtract.curTrack = partTrack;
    gExtract.curPartTrack = gExtract.part->tracks[partTrack];
    // splitVoices counts from 1 with 0 for none, splitVoice from 0 with -1 for none: 3 becomes 2.
    // The filters read these fields, so they are set before any measure is handled.
    gExtract.splitVoice = gExtract.curPartTrack.splitVoices != 0 ? gExtract.curPartTrack.splitVoices - 1 : -1;
    gExtract.divisi = gExtract.curPartTrack.divisiType != 0;
    CTrack* track = part.GetTrack (partTrack);
    if (track == nullptr)
        return false;

    for (int i = 0; i < part.GetNumBars(); ++i)
    {
        CTrkBar* from = main.GetTrkBar (sourceTrack, i);
        CTrkBar* to = part.GetTrkBar (partTrack, i);
        if (from == nullptr || to == nullptr)
            return false;
        if (CItemArray* items = from->GetItems())
            for (CBarItem* item : items->GetLiveRecords())
            {
                if (item->m_type == LINEBREAK_OBJ)
                {
                    // The kind and the made system's measure count, as the
                    // part's break was stored in the main score.
                    if (item->m_length >= CLineBreak::RECORD_LENGTH)
                    {
                        const auto& stored = static_cast<const CLineBreak&> (*item);
                        // The fields are single bytes, so a stored 300 becomes 255 instead of
                        // wrapping to 44. If several part tracks have a break in the same measure,
                        // the one copied last wins.
                        part.GetBar (i)->m_lineBreak = static_cast<std::uint8_t> (std::clamp (stored.m_breakType, 0, 255));
                        part.GetBar (i)->m_makeSystem = static_cast<std::uint8_t> (std::clamp<int> (stored.m_numBars, 0, 255));
                    }
                }
                else if (item->GetAlterId() == 0)
                    CTrkBarEditing (*from).AssignAlterId (*item);
            }
        if (! from->CopyTo (*to))
            return false;
        // The measure's fields now hold the break, so the copied item is taken out of the part.
        if (CItemArray* items = to->GetItems())
            for (CBarItem* item : items->GetLiveRecords())
                if (item->m_type == LINEBREAK_OBJ)
                    item->MarkDeleted();
        BindTrkBar (*to, part);
        to->PurgeDeletedItems();
    }
    part.RelinkAll (false);

    const bool singleLine = gExtract.divisi || gExtract.voiceCount == 1;
    if (singleLine)
        track->m_stemDirection[0] = 0;
    // Measures are walked in order because FilterDivisi carries the unison use forward. Within a
    // measure the heads are chosen first, then unwanted items dropped, and only then are rests
    // filled around what remains.
    for (int i = 0; i < part.GetNumBars(); ++i)
    {
        CTrkBar& trkBar = *part.GetTrkBar (partTrack, i);
        if (gExtract.divisi)
            FilterDivisi (trkBar);
        DropPartItems (trkBar);
        if (singleLine)
            TidySingleLine (*track, trkBar);
        else
            trkBar.PurgeDeletedItems();
        if (! CopyChordFrames (trkBar, i))
            return false;
    }
    // A pass of its own, so that links are repaired on the final records, after every measure has
    // been filtered, purged and filled.
    for (int i = 0; i < part.GetNumBars(); ++i)
    {
        CTrkBar& trkBar = *part.GetTrkBar (partTrack, i);
        if (CItemArray* items = trkBar.GetItems())
            for (CBarItem* item : items->GetLiveRecords())
                if (item->m_type == NOTE_OBJ || item->m_type == REST_OBJ)
                    CTrkBarLinks (trkBar).RepairNoteLinks (*item);
    }
    return true;
}

// The rules read the part track being copied (gExtract).
bool KeepDivisiHead (const CBarItem& item, int head)
{
    const TPartTrack& entry = gExtract.curPartTrack;
    const int voice = item.GetVoice();
    const int heads = HeadCountOf (item);
    const int unison = gExtract.unisonCount >= 1 && gExtract.unisonCount <= TPartTrack::NUM_UNISON ? gExtract.unisonCount : 0;
    // Drops a single note of another voice from a split part, unless a unison or solo use is
    // running. With splitVoices 2, a lone note in voice 0 gives 2 against 1 and goes; during a
    // solo it passes on to the unison rule at the end.
    if (entry.splitVoices != 0 && entry.splitVoices != voice + 1 && unison == 0 && heads == 1)
        return false;
    if (! IsNote (item) || entry.divisiType == 0)
        return true;
    if (heads > 1)
    {
        // Heads are numbered from the stem's far end, so the top one is the last with the stem up
        // and head 0 with it down. For three heads, type 1 keeps the top: head 2 or head 0. Type 2
        // keeps the bottom in the same way.
        const bool up = static_cast<const CRawNote&> (item).StemIsUp();
        switch (entry.divisiType)
        {
            case 1: return head == (up ? heads - 1 : 0);
            case 2: return head == (up ? 0 : heads - 1);
            case 3:
            {
                const int fromTop = up ? heads - 1 - head : head;
                // Heads further from the top than the selection reaches are dropped, and the range
                // test also protects the array index.
                return fromTop >= 0 && fromTop < DIVISI_SELECTION_REACH && entry.diviSelection[fromTop] != 0;
            }
            default: return false;
        }
    }
    // A single note outside any unison or solo belongs to every divisi part.
    if (unison == 0)
        return true;
    return entry.unisonType[unison - 1] != 0;
}

// Copies go into every track-bar first; the bar-level original goes last.
void SpreadAllTrackExpressions()
{
    CScore& part = *gExtract.partScore;
    for (int i = 0; i < part.GetNumBars(); ++i)
    {
        CBar* bar = part.GetBar (i);
        // The list holds pointers into the measure's own buffer, while the copies are inserted
        // into the track-bars' buffers, so the pointers stay usable during the loop.
        for (CBarItem* item : LiveItemsOf (bar->GetItems()))
        {
            if (! ExpressionForAllTracks (*item))
                continue;
            for (int t = 0; t < part.GetNumTracks(); ++t)
                if (CTrkBar* trkBar = part.GetTrkBar (t, i))
                    trkBar->InsertItem (*item, true);
            item->MarkDeleted();
        }
    }
}

// Parts always show written pitch.
void FinishPartBars()
{
    CScore& main = *gExtract.mainScore;
    CScore& part = *gExtract.partScore;
    part.RelinkAll (false);
    part.RecalcBars();
    for (int t = 0; t < part.GetNumTracks(); ++t)
        for (int i = 0; i < part.GetNumBars(); ++i)
            if (CTrkBar* trkBar = part.GetTrkBar (t, i))
            {
                // Multiple rests of the main score do not fit the part's own measures and are
                // removed before the items are updated.
                if (CItemArray* items = trkBar->GetItems())
                    for (CBarItem* item : items->GetLiveRecords())
                        if (item->m_type == MULTIREST_OBJ)
                            item->MarkDeleted();
                trkBar->PurgeDeletedItems();
                trkBar->UpdateMarkedItems (3);
            }
    part.m_settings.transposed = main.m_settings.transposed;
    // If the main score already shows written pitch, the copied notes do too and need no
    // conversion. Otherwise the flag is set first, each track is converted, and the measures are
    // recalculated for the new notation.
    if (! part.m_settings.transposed)
    {
        part.m_settings.transposed = true;
        for (int t = 0; t < part.GetNumTracks(); ++t)
            part.SetTrackNotation (t, true);
        part.RecalcBars();
    }
    // The widths taken over at the end depend on the charts, so a measure without one ends the
    // work before brackets and layout.
    for (int i = 0; i < part.GetNumBars(); ++i)
        if (CBar* bar = part.GetBar (i); bar == nullptr || ! bar->BuildBeatChart())
            return;
    CLine* first = part.GetLine (0);
    for (int t = 0; t < part.GetNumTracks(); ++t)
    {
        CTrack* track = part.GetTrack (t);
        SetPartFlag (track->m_flags, CTrack::SHOW_ABBR, false);
        CStaff* staff = first != nullptr ? first->GetStaff (t) : nullptr;
        if (staff == nullptr)
            continue;
        for (int slot = 0; slot < CStaff::NUM_BRACKETS; ++slot)
        {
            const TBracket& bracket = staff->m_brackets[slot];
            if (bracket.type == TBracket::NONE || bracket.type == TBracket::MARKER)
                continue;
            if (part.GetNumTracks() == 1)
                part.SetBracketSpan (slot, t);
            else if (t + bracket.staffSpan > part.GetNumTracks() - 1)
                for (int l = 0; l < part.GetNumLines(); ++l)
                    if (CStaff* s = part.GetLine (l)->GetStaff (t))
                        s->m_brackets[slot].staffSpan = static_cast<std::uint8_t> (part.GetNumTracks() - 1 - t);
        }
    }
    // Each measure takes its beat chart's width as the set width, which must happen before the
    // pages are laid out.
    for (int i = 0; i < part.GetNumBars(); ++i)
        part.GetBar (i)->m_userWidth = part.GetBar (i)->m_bcWidth;
    part.RelayoutAllPages();
}
