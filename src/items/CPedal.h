#pragma once

// A piano pedal mark (type 35, 90 bytes plus 10 per change point) on the
// bend record: a bracket with end hooks (kind 0), a line with change
// notches (kind 1), or a line that starts with the pedal sign, the
// sostenuto sign or "Una Corda" (kind 2, chosen by the sub-type). The
// bend's points are the pedal's change points; its playback record holds
// the pedal's controller (number + 1, 0 none) and value.

#include "items/CBend.h"

#pragma pack(push, 1)

struct CPedal : CBend
{
    // Kinds.
    static constexpr int BRACKET = 0;
    static constexpr int NOTCHED = 1;
    static constexpr int WITH_SIGN = 2;
    // Sub-types of kind 2.
    static constexpr int PEDAL_SIGN = 0;
    static constexpr int SOSTENUTO_SIGN = 1;
    static constexpr int UNA_CORDA = 2;
    static constexpr std::uint16_t PEDAL_GLYPH = 0xE650;
    static constexpr std::uint16_t SOSTENUTO_GLYPH = 0xE659;
    // The line handle.
    static constexpr int LINE_HANDLE = -2;
    // The controller a new pedal plays and its value.
    static constexpr int SUSTAIN_CONTROLLER = 64;
    static constexpr int MAX_CONTROLLER_VALUE = 127;
    // A pedal that ends in its own bar reaches at least this far.
    static constexpr int MIN_SLOTS = 300;
    // The last slot of a bar, where a change point past the score stops.
    static constexpr int LAST_SLOT = 1023;

private:
    // Where point k falls: bar index, clock in it, clock from the start of
    // the pedal's bar, value.
    struct TPointTime
    {
        int bar = 0;
        int clock = 0;
        int across = 0;
        int value = 0;
    };
    bool TimePoint (CTrkBar& trkBar, int k, TPointTime& time);

public:

    // Fills a new pedal of a kind at an insertion position; the record
    // must have room for one point.
    void InitFromPlacement (int voice, int clock, int slot, int staff, int kind);
    // Names the sustain controller pressed fully (the playback record's
    // controller 0), as every new pedal line plays and the data lane finds
    // it. A stored record naming none plays the same.
    void NameSustain();
    // Orders the change points by slot; a pedal ending in its own bar then
    // reaches at least MIN_SLOTS on.
    void SortPoints();
    // Removes change point i (1-based); an index outside 1 ... n marks the
    // whole pedal deleted. The record shrinks with the count.
    void DeletePoint (int i);
    // The hooks, line, notches, sign or texts.
    void DrawShape (const juce::Point<int>* points, int count);
    // The page box DrawShape inks on the current system: the line between
    // its points with its hooks and notches on their side (a music-font
    // size over the line for a pedal above, under it for one below; both
    // ways for a bracket) and the sign or texts over its start, grown by
    // the line's thickness. Empty without a staff.
    juce::Rectangle<int> GetInkBounds();

    // Start, change points and end: GetPointCount of them.
    int GetPointCount() const { return PointCount() + 2; }
    // Point k's (0 the start, 1 ... n the change points, n + 1 the end)
    // bar, the clock in that bar and the controller value there (the
    // stored value at the start, 127 without a controller, 0 later). A
    // change point that runs past the score's last bar is moved onto slot
    // 1023 of that bar. Makes the track-bar's position current; false for
    // an index outside the points or without the measures.
    bool GetPointEvent (CTrkBar& trkBar, int k, int& bar, int& clock, int& value);
    // The same clocks counted from the start of the pedal's own bar (the
    // playback lengths of the bars passed added).
    bool GetPointClock (CTrkBar& trkBar, int k, int& clock, int& value);

    struct Ops : CBend::Ops
    {
        // The pedal's drag (and its point added with Alt).
        static CDragTask* CreateDragTask (CPedal& self);
        static void GetBounds (const CPedal& self, juce::Rectangle<int>& bounds);
        static bool HitTestPart (CPedal& self, juce::Point<int> point);
        static void MoveTo (CPedal& self, const TDragInfo& step);
        static void Flip (CPedal& self, bool keep);
        static int GetPlaybackEvent (CPedal& self, CTrkBar& trkBar, TPlaybackRequest& request);
        static int GetPlayController (const CPedal& self, int index);
        static int GetPlayControllerValue (const CPedal& self, int index);
        static void SetPlayValue (CPedal& self, int index, int value);
        static void SetPlayValue2 (CPedal& self, int index, int value);
    };
};

#pragma pack(pop)

static_assert (sizeof (CPedal) == CBend::RECORD_LENGTH);
