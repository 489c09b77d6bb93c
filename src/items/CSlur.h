#pragma once

// A slur (type 27, 106 bytes): one cubic curve from a note to a later note
// of its staff and voice, perhaps in a later measure or on another staff of
// the track. The two inner control points are kept relative to the ends
// (x in 1/1024 of the span, y in staff offset units from the start), so
// the curve follows its notes through any layout. The slur also carries a
// playback record for the notes under it, and a block of adjustments made
// in a part score (the child offsets).

#include "items/CTieType.h"
#include "model/items/TPlayback.h"

struct CRawNote;
struct CTrack;
struct CTrkBar;

#pragma pack(push, 1)

struct CSlur : CTieType
{
    static constexpr int RECORD_LENGTH = 106;
    static constexpr int NUM_CHILD_OFFSETS = 9;
    // Child offsets: the block's CHILD_START_H ... CHILD_END_V, then these.
    static constexpr int CHILD_CTRL_X0 = 4;
    static constexpr int CHILD_CTRL_X1 = 5;
    static constexpr int CHILD_CTRL_Y0 = 6;
    static constexpr int CHILD_CTRL_Y1 = 7;
    static constexpr int CHILD_FLIPPED = 8;
    // Handles: 0 start, 1 and 2 the control points, 4 the curve, 100 the end.
    static constexpr int CURVE_HANDLE = 4;
    static constexpr int END_HANDLE = 100;
    // Spans longer than this (slot units, 1024 a measure) get flat control points.
    static constexpr int LONG_SPAN = 1536;
    // The control x of a long span.
    static constexpr int LONG_CTRL_X0 = 60;
    static constexpr int LONG_CTRL_X1 = 964;
    // Tries per note when the curve is pushed clear of the notes under it.
    static constexpr int MAX_REPEL_TRIES = 10;
    // The command that edits a slur's playback ("Edit Playback").
    static constexpr int EDIT_PLAYBACK_COMMAND = 13072;

    std::int16_t m_ctrlX0;                          // 40: 1/1024 of the span from the start
    std::int16_t m_ctrlX1;                          // 42
    std::int16_t m_ctrlY0;                          // 44: offset units from the start, negative up
    std::int16_t m_ctrlY1;                          // 46
    std::int16_t m_legacyOffsetClock;               // 48: only while an old record is converted
    std::int16_t m_notePct;                         // 50: kept in step with the playback's durValue
    std::int16_t m_repelVOffsets[2];                // 52: set by RepelFromNotes
    TPlayback m_playback;                           // 56
    std::int16_t m_childOffsets[NUM_CHILD_OFFSETS]; // 88

    // --- Shape (view units; the current chain must be linked)

    // Start, the two control points and end, with the engraver's corrections
    // for the stems and sides of the end notes. Answers 4 (0 without room).
    int GetShapePoints (juce::Point<int>* points, int capacity);
    // Draws the curve through the artist.
    void DrawShape (const juce::Point<int>* points, int count);
    // The curve flattened into steps + 1 points (out holds them); answers
    // how many were written.
    int GetCurvePoints (juce::Point<int>* out, int steps);
    // The first of the 20 flattened segments that meets the rectangle, or -1.
    int IntersectsRect (const juce::Rectangle<int>& rect);

    // --- Editing

    // A drag step of the handle in gHitPart (the whole slur with gDragWhole
    // or gCopyDrag); a part score keeps the change in the child offsets.
    void DragBy (int dH, int dV, int dS);
    // Turns the slur over unless refitOnly, then fits it again.
    void Turn (bool refitOnly);

    // --- Fitting (the slur's track-bar must be current)

    // Places the ends and the height from the start and end notes (fit)
    // and pushes the curve clear of the notes in between (repel). A slur
    // whose start or end is not a note is left as it is.
    void FitToNotes (bool fit, bool repel);
    // Pushes the curve clear of the notes between its ends; with apply
    // false only tests, answering whether any note meets the curve.
    bool RepelFromNotes (bool apply);
    // Takes the offsets of a file older than version 1296 (stored against
    // other reference points) to today's.
    void UpgradeOffsets (int fileVersion);
    // The channel byte of an older file named a voice of the track: it
    // becomes one more than that voice's MIDI channel.
    void ConvertVoiceToChannel (const CTrack& track);
    // Copies the child offsets of another slur; null clears them.
    void CopyChildOffset (const CSlur* other);
    // When the part turned the slur over, turns it back.
    void ResetPartFlip();
    // Whether one of the first five child offsets is set (drawn steel blue).
    bool HasChildOffsets() const;

    // The shared placement of a drop, then the ends stepped back onto the
    // page points they had. False when the drop was refused.
    bool DropOnNotes (const TSpannerDrop& drop);

    // Takes the track's slur playback (its "slur" technique slot) whole
    // into an item's playback record; an item that is not a slur is left.
    static void CopyTrackPlayback (CBarItem& item, const CTrack& track);
    void CopyTrackPlayback (const CTrack& track) { CopyTrackPlayback (*this, track); }

    // The installed fitting of the marked-item pass: the start and end heads
    // get their slur flags, then the slur is fitted.
    static void FitMarkedSlur (CTrkBar& trkBar, CBarItem& slur);

    // The shape a slur takes over its notes, for the slur commands and for
    // a slur drawn by hand alike. The ends lie two steps off the first
    // heads of the first and the last note on the slur's side; the curve
    // keeps 3 steps clear of the highest (above) or lowest (below) position
    // the notes reach, 5 when the slur spans a measure or more (the span
    // from the slot, end slot and bar span). From a grace note the curve
    // hugs the notes: above a quarter step less than the clearance, below a
    // fixed small dip with the ends one step under the heads. The control
    // points lie at 256 and 768 of the span, or at 204 and 819 for a span
    // of a measure and a half or more. A slur drawn by hand (handDrawn)
    // keeps 256 and 768 and takes its grace-note corrections in its end
    // offsets (which start at 0) instead.
    static constexpr int SHORT_CTRL_X0 = 256;
    static constexpr int SHORT_CTRL_X1 = 768;
    static constexpr int FLAT_CTRL_X0 = 204;
    static constexpr int FLAT_CTRL_X1 = 819;
    static constexpr int FLAT_SPAN = 1536;
    static void ShapeOverNotes (CSlur& slur, const CBarItem& first, const CBarItem& last, int maxSPos, int minSPos,
                                bool handDrawn);

    struct Ops : CTieType::Ops
    {
        static void ConvertVoiceToChannel (CSlur& self, const CTrack& track);
        static void EditAction (CSlur& self);
        static void GetBounds (const CSlur& self, juce::Rectangle<int>& bounds);
        static bool OverlapsRect (const CSlur& self, const juce::Rectangle<int>& rect);
        static bool HitTestPart (CSlur& self, juce::Point<int> point);
        static void MoveTo (CSlur& self, const TDragInfo& step);
        static bool MayDrop (const CSlur& self);
        static bool MayDropCopy (const CSlur& self);
        static void SyncFromPart (CSlur& self, const CBarItem& partItem);
        static void Delete (CSlur& self);
        static void Flip (CSlur& self, bool keep);
        static int GetPlayback (const CSlur& self, TPlayback& out);
        static void SetPlayback (CSlur& self, const TPlayback& in);
        static int GetPlaybackEvent (CSlur& self, CTrkBar& trkBar, TPlaybackRequest& request);
        static int GetPlayController (const CSlur& self, int index);
        static int GetPlayControllerValue (const CSlur& self, int index);
        static int GetPlayVelocity (const CSlur& self);
        static void SetPlayValue (CSlur& self, int index, int value);
        static int GetOffsetClock (const CSlur& self);
        static int GetEndOffsetClock (const CSlur& self);
        static void SetOffsetClock (CSlur& self, int value);
        static void SetEndOffsetClock (CSlur& self, int value);
        static bool IsNoteLinkedIn (const CSlur& self, const CBarItem& note, int part);
        static bool IsNoteLinkedOut (const CSlur& self, const CBarItem& note, int part);
        static void SetNoteLinkIn (CSlur& self, CBarItem& note, bool linked, int part);
        static void SetNoteLinkOut (CSlur& self, CBarItem& note, bool linked, int part);
        static bool IsSlurType (const CSlur& self);
        static void SwapMacFields (CSlur& self, int fileVersion, int capacity);
        static void UpgradeMacRecord (CSlur& self, int fileVersion, int capacity);
        static void WriteXml (const CSlur& self, juce::XmlElement& element);
        static void ReadXml (CSlur& self, const juce::XmlElement& element);
    };
};

#pragma pack(pop)

// A slur drawn with a line style that is not the one it stores: the edit
// dialog's working copy of the style while the dialog is open, so that the
// slur itself stays as it is until the edit is done. Null: none. Message
// thread; whoever sets it clears it (ResetSlurStylePreview as well).
struct TSlurStylePreview
{
    const CSlur* slur = nullptr;
    std::uint8_t style = 0;   // CTieType::STYLE_SOLID, dashed or dotted
};
extern TSlurStylePreview gSlurStylePreview;

// Forgets the preview.
void ResetSlurStylePreview();

static_assert (sizeof (CSlur) == CSlur::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CSlur>);
STAVERLY_ASSERT_OFFSET (CSlur, m_ctrlX0, 40)
STAVERLY_ASSERT_OFFSET (CSlur, m_notePct, 50)
STAVERLY_ASSERT_OFFSET (CSlur, m_playback, 56)
STAVERLY_ASSERT_OFFSET (CSlur, m_childOffsets, 88)
static_assert (TieTypeField::SLUR_OFFSET_CLOCK == 56 + offsetof (TPlayback, m_offsetClock));
