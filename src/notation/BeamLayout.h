#pragma once

// The geometry of a beam, worked out afresh each time it is drawn or its
// ends are needed: the two end points, the member stems (their x, which way
// they point, where they end), the levels, feathers and tuplet digits, all
// drawn through gArtist. The pass writes the members' stem directions and
// the ends' up bits, the beam's tablature and mute bits and end-bar clamps
// back into the records.
//
// Coordinates are view units of the current staff (gCurStaff) and of the
// measures the chain view carries (gChainView.bars: the beam's measure
// first, then the following ones).

#include "render/CPoint.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

struct CBarItem;
struct CBeam;
struct CTrkBar;

// The two ends of the primary beam.
struct TBeamEnds
{
    CPoint left;
    CPoint right;
};

// One member of the layout pass.
struct TBeamMember
{
    static constexpr int ROLE_FIRST = 0;
    static constexpr int ROLE_MIDDLE = 1;
    static constexpr int ROLE_LAST = 100;

    CBarItem* item = nullptr;
    int barOffset = 0;      // bars from the beam's bar
    int slot = 0;
    int x = 0;              // stem x
    int attachY = 0;        // where the stem leaves the head
    int endY = 0;           // where it meets the beam
    int role = ROLE_MIDDLE;
    int extra = 0;          // extra levels on the stem
    bool isRest = false;
    bool hasOpposite = false;   // heads on the beam's far side
    int oppositeY = 0;          // the farthest of them
};

// The most members the layout pass lists.
constexpr int MAX_BEAM_MEMBERS = 256;

// The track-bar a number of measures after the given one in its track; the
// given one for 0, null past the track's last.
CTrkBar* GetBeamTrkBar (CTrkBar& first, int offset);

// A member of a beam and the bars from the beam's bar to its own.
struct TBeamMemberAt
{
    CBarItem* item = nullptr;
    int barOffset = 0;
};

// The members of a beam in order, from the beam's track-bar (first)
// through its bar span and not past the track's last track-bar; at most
// limit of them.
std::vector<TBeamMemberAt> FindBeamMembers (const CBeam& beam, CTrkBar& first, int limit = MAX_BEAM_MEMBERS);


// The end points of the primary beam (CBeam::GetEnds). An end bar past the
// score's last measure is clamped first (end bar 0, end slot 1023).
TBeamEnds GetBeamEnds (CBeam& beam);

// The members in order from the current track-bar (the beam's) through the
// beam's span, laid out against the current end points; sets the members'
// stem directions and the beam's mute and tablature bits.
std::vector<TBeamMember> LayoutBeamMembers (CBeam& beam, TBeamEnds& ends);

// Draws the beam: stems, primary, secondary levels, tuplet digits, handles.
void DrawBeam (CBeam& beam);

// The handle a point hits: 0 the left end, 100 the right end (within
// min (u, 6) of the end point, u the length 2 scaled to the zoom), 1 the
// beam between them (from its line down one beam thickness); -1 none.
// Tablature beams have their ends 2 u further left.
int HitTestBeam (CBeam& beam, juce::Point<int> point);

// Whether a rectangle meets the beam: either end point (a quarter font size
// lower at an end whose stem points down), the straight line between them,
// or the place of a shown tuplet number on the primary.
bool BeamMeetsRect (const CBeam& beam, const juce::Rectangle<int>& rect);

// The box of the beam (GetBounds).
juce::Rectangle<int> GetBeamBounds (const CBeam& beam);
