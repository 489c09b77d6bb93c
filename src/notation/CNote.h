#pragma once

#include "notation/CRawNote.h"
#include "notation/NoteLinks.h"

#include <vector>

struct CBeam;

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
    // The hit part of the stem's handle.
    static constexpr int STEM_HANDLE = -2;

    // As the raw note's, then the record becomes a note (type 144).
    void InitFromPlacement (const TPlacement& placement);

    // One more dot (three wrap to none); every head's performed length
    // becomes the new duration; the heads are laid out again.
    void CycleDots();
    // Adds or removes a mark as the rhythm base does; a trill whose clocks
    // are still 0 first gets 480 >> (value - 2) for thirty-seconds and
    // shorter, else 60. The answer is where the note lies now.
    CRawHead* ToggleMark (CItemArray& buffer, const TNoteMark& mark);
    // Fills a new mark for a code (value: the symbol index of symbol codes),
    // with the current track's playback of its articulation (not for
    // trills), and decides its side from the code's placement kind, the modifier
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

    // The head glyph for the value and the head's shape (0 for none).
    std::uint16_t GetHeadGlyph (const THeadPart& head) const;

    // Fills the list with what hangs on head part `part` (WHOLE_ITEM_PART
    // for every head): beams, slur and bend chains, tuplets, ties,
    // glissandi, slides, then the dynamics, lyrics and pedals at the note.
    // Searches that must find several items of a kind mark each found one
    // deleted for the next search and clear every such bit before they
    // return. The hit-test globals and gFoundTrkBar are kept.
    void CollectAttachedItems (TAttachedItems& list, int part);
    // Queues the areas of everything attached to the note for repaint
    // (AddUpdateRect), each with its own track-bar current.
    void RepaintAttached();

    // A staff position just outside the note on one side: beside the outer
    // head of a stemless note, beside the base head away from the stem, one
    // beyond the tip head (tipHead), one beyond the beam's line at the note
    // when its beam lies on the tip head's staff, else half the stem past
    // the base (one more below a stem-down note).
    int GetOuterSPos (bool above, bool tipHead) const;
    // Where a mark or slur end sits on a side, in fiftieths of a step: the
    // beam's line at the note on the stem side (its level-0 ends, 60 more
    // toward an up stem), the outer heads of stemless notes (two steps out
    // on the side away from the stem), the base away from the stem, the tip
    // head (tipHead) or half the stem. A beam bit without its beam is
    // cleared on the way.
    int GetMarkBasePos (bool above, bool tipHead) const;
    using CRawHead::GetMarkBasePos;
    // The position a slur or tie end takes on a side, clear of the marks
    // (of grace notes only with graceOnly), worked out with trkBar made
    // current (the current one is made current again afterwards).
    int GetSlurSPos (CTrkBar* trkBar, bool above, bool graceOnly);

    // The beam holding the note and the measures from the beam's bar to the
    // note's; null without one.
    const CBeam* FindNoteBeam (int& barOffset) const;
    // Half the stem in steps, scaled as the note (or its first head) is.
    int GetHalfStem() const;

    // Moves head n by steps with what hangs on it: the beam end at the
    // note (head 0), its tie (found by oldPitch when given; it takes the
    // new pitch), glissandi and slides at either end, and for head 0 the
    // ends of slurs and bends on the note; tuplets over it are flagged.
    // A link bit without its item is cleared. CRawNote::ShiftHeadPos
    // comes here for notes.
    void ShiftHeadPosLinked (int n, int steps, int oldPitch);
    // Before head n is removed: the stem height becomes automatic; the ties,
    // glissandi and slides of the head are deleted and their bits cleared; a
    // tremolo beam holding the note is deleted, any other flagged. With the
    // last head the slurs at the note are deleted, its tuplets flagged, and
    // the slur, bend, beam and tuplet bits without items cleared.
    // CRawNote::DeleteHeadPart comes here for notes.
    void DeleteHeadLinks (int n);
    // Gives the glissandi (or slides, link SLIDE_OUT) starting on the
    // heads falling start and end positions in head order.
    void SortGlissPositions (TNoteLink link);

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
    // The first and last bar index touched by the note and what hangs on it.
    void GetAffectedBars (int& first, int& last);

    // Flags every attached item but pedal marks for re-layout.
    void FlagAttachedItems();

    // Drawing steps (view units; the current staff is the chain's).
    void DrawHead (int n, float x, float headWidth);
    void DrawStem (float x, float headWidth);
    // A grace note that shows its slash (not an appoggiatura).
    bool HasGraceSlash() const;
    // The grace slash: a stroke across the stem near its tip, rising to the
    // right with the stem up, falling with it down (view units; stemX the
    // stem's middle, headWidth the grace head's width).
    static void DrawGraceSlash (float stemX, int tipY, bool up, float headWidth, float thickness);
    // Head n's accidental left of the column at x (view units).
    void DrawAccidental (float x, int n);
    // Parentheses around a head drawn at hx.
    void DrawHeadParens (float hx, int y, float headWidth);
    void DrawDots (float x, float headWidth);
    // The page x of the note's head column (the slot's x, shifted right).
    float GetHeadX() const;
    // The y of the stem tip (view units).
    int GetStemTipY() const;
    // The staff row the stem is drawn on: the heads' own staff when every
    // head stands on another staff than the note's (a voice crossing to the
    // other staff of its part), else the note's.
    int GetStemRow() const;
    // The rectangle of head n's shown accidental (view units); empty without one.
    juce::Rectangle<int> GetAccidentalBounds (int n) const;
    // The stem handle: a square of three staff-line thicknesses on the tip.
    juce::Rectangle<int> GetStemHandle() const;

    struct Ops : CRawNote::Ops
    {
        // By the part pressed: a mark, the accidental, the stem, else the note.
        static CDragTask* CreateDragTask (CNote& self);
        static void ArrangeHeads (CNote& self);
        // The note's own head layout (ArrangeHeads): heads in order, a
        // second's head across the stem, dots and accidental columns. Run
        // after heads are added, moved, or their accidentals change.
        static void UpdateForNotes (CNote& self);
        // Its played marks take the new track's articulation map entries.
        static void ChangeTrack (CNote& self, const CTrack& track);
        static void Draw (CNote& self);
        // The waves of its trills on a later system (DrawMarkContinuations).
        static void DrawContinuation (CNote& self, int x);
        // A double-click on its marks edits them.
        static void EditAction (CNote& self);
        static bool PointInside (CNote& self, juce::Point<int> point);
        static void GetPartBounds (const CNote& self, juce::Rectangle<int>& bounds, int part);
        // The end bar of the first trill mark (codes 0 and 1), else 0.
        static int GetBarSpan (const CNote& self);
        // Notes move only through their own drag.
        static bool IsMovable (const CNote& self);
        // With some but not all heads selected, only those heads are scaled.
        static void SetScale (CNote& self, int percent);
        // Moves the note to a slot with its ties, glissandi, slides and lyrics.
        static void SetSlotRaw (CNote& self, int slot);
        // The fonts of the symbol and text marks after an older file is read.
        static void ConvertOldFont (CNote& self, std::span<const TFontStorage> fontTable);
    };
};

#pragma pack(pop)

static_assert (sizeof (CNote) == CNote::NATURAL_LENGTH);
static_assert (std::is_trivially_copyable_v<CNote>);
