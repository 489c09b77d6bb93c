#pragma once

#include "notation/CRawNote.h"
#include "notation/NoteLinks.h"

#include <vector>

// Set by the automatic beaming while it lays notes out again: the chord
// layout then keeps every accidental offset as it is.
extern bool gAutoBeaming;

// Brings the note globals back to their start values.
void ResetNoteGlobals();

#pragma pack(push, 1)

// A pitched note or chord of a voice (type 144): the raw note's record
// unchanged (28 bytes, 16 per head part, then the marks), with the layout
// of its chord, its drawing and hit tests and the items hanging on it.
//
// Staff positions are half spaces from the middle line, upward positive;
// accidental offsets are in units of which one accidental column takes 24.
struct CNote : CRawNote
{
    static constexpr int NATURAL_LENGTH = 44;
    // One accidental column in accidental-offset units; 8 columns at most.
    static constexpr int ACC_COLUMN = 24;
    static constexpr int MAX_ACC_COLUMNS = 8;
    static constexpr int MAX_COLUMN_ENTRIES = 32;
    // The displacement the layout writes for a head left of the stem.
    static constexpr int H_OFFSET_LEFT = 3;
    // Capacity of the attached-items lists of the note's own edits.
    static constexpr int ATTACHED_CAPACITY = 1204;

    // As the raw note's, then the record becomes a note (type 144).
    void InitFromPlacement (const TPlacement& placement);

    // One more dot (three wrap to none); every head's performed length
    // becomes the new duration; the heads are laid out again.
    void CycleDots();
    // Adds or removes a mark as the rhythm base does; a trill whose clocks
    // are still 0 first gets 480 >> (value - 2) for thirty-seconds and
    // shorter, else 60. The answer is where the note lies now.
    CRawHead* ToggleMark (CItemArray& buffer, const TNoteMark& mark);
    // Fills a new mark for a code (value: the symbol index of symbol codes)
    // and decides its side from the code's placement kind, the modifier
    // keys, the stem (useStem) or the track's stem setting for the voice,
    // then its code's defaults and its stacking.
    void SetMark (TNoteMark& mark, int code, int value, bool useStem);
    using CRawHead::SetMark;
    // Stacks a new mark (one of this note's) clear of the marks on its side:
    // text marks under the lowest text mark, others beyond the outermost
    // mark above or below (offsets in hundredths of a space).
    void StackMark (TNoteMark& mark, bool above);

    // Lays out the accidentals of the heads in the list (walking order of
    // the chord layout): columns of occupied position ranges, the fine
    // pulls of a leading natural and the room of courtesy signs. heads are
    // the visible heads, used to seed column 0 with the left-displaced ones.
    void StackAccidentals (const std::vector<int>& heads, const std::vector<int>& accidentals);

    // The head glyph for the value (a whole, half or black head; 0 for none).
    std::uint16_t GetHeadGlyph (const THeadPart& head) const;

    // Fills the list with what hangs on head part `part` (WHOLE_ITEM_PART
    // for every head): beams, slur and bend chains, tuplets, ties,
    // glissandi, slides, then the dynamics, lyrics and pedals at the note.
    // Searches that must find several items of a kind mark each found one
    // deleted for the next search and clear every such bit before they
    // return. The hit-test globals and gFoundTrkBar are kept.
    void CollectAttachedItems (TAttachedItems& list, int part);

    // A staff position just outside the note on one side: beside the outer
    // head of a stemless note, beside the base head away from the stem, one
    // beyond the tip head (tipHead), else half the stem past the base (one
    // more below a stem-down note). Beamed notes are answered from the stem
    // as well until the beam's line at the note can be asked.
    int GetOuterSPos (bool above, bool tipHead) const;

    // Places every tie starting on the note (track: the track whose voice
    // stem settings apply, -1 the current one). With setDirection each tie
    // takes its side from GetTieDir and its height (96 for half notes and
    // longer, 75 otherwise; negative below); without it only the selected
    // ties are placed, on the side they lie. Offsets keep the arc clear of
    // the stem, flags, dots and displaced heads at both ends (hundredths of
    // a space; one step is 50).
    void AlignTies (int track, bool setDirection);
    // Sets the tie-out bits again from the ties at the note's slot in the
    // current track-bar (the head of each tie's position and pitch) and
    // places them when any was found.
    void RelinkTies();
    // Carries the ties, glissandi and slides of the heads along when the
    // note moves to a slot (an item ending on a head ends at the slot, one
    // starting there starts at it; a bit whose item is missing is cleared),
    // and the unselected lyrics at the note's slot and clock.
    void MoveLinksToSlot (int slot);
    // Carries the items starting or ending on head n along when the head
    // moves by steps: the tie starting there (searched with the old pitch
    // when one is given, else -1) takes the head's pitch and both positions
    // the new one; glissandi and slides move their end on the head.
    void CarryHeadLinks (int n, int steps, int oldPitch);
    // Deletes the ties, glissandi and slides of head n and clears its bits.
    void DeleteHeadLinks (int n);

    // The first and last bar index touched by the note and what hangs on it.
    void GetAffectedBars (int& first, int& last);

    // Flags every attached item but pedal marks for re-layout.
    void FlagAttachedItems();

    // Drawing steps (view units; the current staff is the chain's).
    void DrawHead (int n, float x, float headWidth);
    void DrawStem (float x, float headWidth);
    void DrawDots (float x, float headWidth);
    // The page x of the note's head column (the slot's x, shifted right).
    float GetHeadX() const;
    // The y of the stem tip (view units).
    int GetStemTipY() const;
    // The stem handle: a square of three staff-line thicknesses on the tip.
    juce::Rectangle<int> GetStemHandle() const;

    struct Ops : CRawNote::Ops
    {
        static void ArrangeHeads (CNote& self);
        static void Draw (CNote& self);
        static bool PointInside (CNote& self, juce::Point<int> point);
        static void GetPartBounds (const CNote& self, juce::Rectangle<int>& bounds, int part);
        // The end bar of the first trill mark (codes 0 and 1), else 0.
        static int GetBarSpan (const CNote& self);
        // Notes move only through their own drag.
        static bool IsMovable (const CNote& self);
        // Takes the ties, glissandi, slides and lyrics along to the slot.
        static void SetSlotRaw (CNote& self, int slot);
    };
};

#pragma pack(pop)

static_assert (sizeof (CNote) == CNote::NATURAL_LENGTH);
static_assert (std::is_trivially_copyable_v<CNote>);
