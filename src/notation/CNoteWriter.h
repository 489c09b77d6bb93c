#pragma once

// The written side of the notation engine: where a performed note's
// written pieces start and end (SplitDuration), their values, the written
// notes and ties made from a raw note, chords merged, and very short chord
// tones turned into grace notes. Works on one staff and voice of the
// current track-bar as the engine's settings (gNotation) give them.

#include "model/items/CBarItem.h"

#include <cstdint>
#include <functional>
#include <vector>

struct CTrkBar;
struct CRawNote;

// One written piece of a performed note.
struct TSegment
{
    int bar = 0;             // bars after the note's own bar
    int start = 0;           // clock in that bar
    int length = 0;          // clocks
    bool continues = false;  // more pieces follow: a tie out
    bool tieIn = false;      // a piece precedes it
    bool staccato = false;
    bool tenuto = false;
};

// The meter of a bar as SplitDuration reads it.
struct TSplitMeter
{
    int topNum = 4;
    int botNum = 4;
    int beatClocks = 480;
    int barClocks = 1920;
    bool isLast = false;     // the track's last bar: pieces stop at its end
};

class CNoteWriter
{
public:
    // The work list holds at most this many pieces; a longer split stops there.
    static constexpr int MAX_SEGMENTS = 1024;
    // A first head sounding this long or longer is cut to the bar length - 1.
    static constexpr int LENGTH_CUT = 32767;

    // Writes the treated raw notes of the current staff and voice of the
    // track-bar as notes; false when memory ran out.
    static bool NotateVoice (CTrkBar& trkBar);

    // Cuts a performed note from clock a (limit b, mean start of sound c,
    // end of sound d) into written pieces along the beats and barlines of
    // the bars meterOf gives (0 the note's own bar, 1 the next ...). The
    // number of pieces written into out (never more than MAX_SEGMENTS).
    static int SplitDuration (int a, int b, int c, int d, std::vector<TSegment>& out,
                              const std::function<TSplitMeter (int)>& meterOf);

    // Makes the item a written note of the length's value at the clock.
    static void SetNoteValue (CTrkBar& trkBar, CRawNote& note, int clock, int length);

    // Writes the pieces of a raw note (its bytes, not in any buffer) into
    // the track-bars from trkBar on; false when memory ran out.
    static bool CreateNotatedNotes (CTrkBar& trkBar, const std::vector<std::uint8_t>& raw,
                                    const std::vector<TSegment>& segments, int count);

    // Ties from the note (in trkBar's buffer) to a next piece at nextClock
    // (0: in the next bar), for its selected heads with markedOnly, else for
    // every visible head. False when memory ran out.
    static bool CreateNoteTies (CTrkBar& trkBar, CRawNote& note, int nextClock, int voiceCount, bool markedOnly);

    // Appends the source's heads to the target (both in trkBar's buffer);
    // the source is marked deleted. The target where it lies now, null when
    // memory ran out (the source is then live again).
    static CRawNote* MergeChord (CTrkBar& trkBar, CRawNote* target, CRawNote* source);

    // Takes head n out of the chord into a grace note of its own; the new
    // note, or null when memory ran out.
    static CBarItem* MakeGraceFromShortHead (CTrkBar& trkBar, CRawNote* chord, int head);

    // Mean performed start offset and mean performed end offset of the heads.
    static int MeanStartOffset (const CRawNote& note);
    static int MeanEndOffset (const CRawNote& note);
    // The latest head end from the note's clock.
    static int LatestEndOffset (const CRawNote& note);

    // The meter of the bar `offset` bars after trkBar's.
    static TSplitMeter MeterOf (CTrkBar& trkBar, int offset);

    // The first note or raw note start of the staff and voice after the
    // bar, counted from trkBar's start; the end of the bars spanned by end
    // when none comes first.
    static int FindLimitAfterBar (CTrkBar& trkBar, int end);

private:
    struct TCollected
    {
        std::vector<std::uint8_t> bytes;   // the raw note
        int limit = 0;                     // clock by which its written pieces end
        int end = 0;                       // end of its latest head, from the bar start
    };

    // Merges every note or raw note with the first later one at its clock.
    static bool MergeSameClocks (CTrkBar& trkBar);
    // Takes the treated raw notes out of the bar into the list with their limits.
    static bool CollectRawNotes (CTrkBar& trkBar, std::vector<TCollected>& list);
    // Moves a note one grid earlier when it stands one grid after the
    // bar's first beat having started well before it.
    static void MoveEarlyStart (CTrkBar& trkBar, CRawNote& note, int end);
    // Respells the heads of a chord of sharps and flats that go against the key.
    static void RespellMixedAccidentals (CRawNote& chord, int clef, int key);
    // Turns heads far shorter than the grid beside long tones into grace notes.
    static bool MakeGraceNotes (CTrkBar& trkBar);
    // One piece of a raw note written into its track-bar.
    // Piece `index` of count; takenOver tells that it absorbed the rest.
    static bool WritePiece (CTrkBar& trkBar, const std::vector<std::uint8_t>& raw, const std::vector<TSegment>& segments,
                            int index, int count, std::vector<int>& remaining, bool& takenOver);
    // A tied-in piece joins the tuplet it starts in or runs into. Whether
    // it absorbed the pieces after it.
    static bool TakeOverTuplet (CTrkBar& target, CRawNote& note, const std::vector<TSegment>& segments, int index, int count);
};
