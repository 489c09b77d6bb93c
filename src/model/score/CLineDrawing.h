#pragma once

// The drawing of a CLine (a system) as a whole and of its staves at the left
// edge, through gArtist, in view units: the left-edge line, group names,
// brackets and braces, the automatic brace of two- and three-staff tracks,
// instrument names, solo and mute markers, the staves themselves and the
// opening meter. The measures and their items are drawn afterwards by the
// page. It keeps nothing of its own; CLine::Draw and the system's drawing
// methods of the same names call it.

#include "render/CRect.h"

#include <juce_graphics/juce_graphics.h>
#include "render/TFontInfo.h"

#include <vector>

struct CBar;
struct CLine;
struct CStaff;
struct CTrack;
struct CTrkBar;

// What the system drawing asks of the notation layer: the clef and key in
// force at a position (0-1023) of a track-bar's staff row (0-2); answers the
// key. Installed at start-up (InstallProgramLinks); while none is, the
// linear view's opening shows the staff's own clef and the track-bar's key.
struct TSystemDrawLinks
{
    int (*getClefAndKey) (CTrkBar& trkBar, int position, int row, int& clef, int& key) = nullptr;
    // The program's second music-font record (the Raziro set's music font),
    // whose id the meters compare with the default music font's.
    const TFontInfo* secondMusicFont = nullptr;
};

extern TSystemDrawLinks gSystemDrawLinks;

// Removes the installed look-up.
void ResetSystemDrawLinks();

// A stroke joining a large meter across shown staves that do not draw it:
// the staff that closes the gap and the stroke's rectangle (view units).
struct THollywoodConnector
{
    int staff = 0;
    CRect rect;
};

class CLineDrawing
{
public:
    // The track's staff flag that lets its staves draw meters.
    static constexpr int STAFF_DRAWS_METERS = 4;
    // Playback voices of MIDI data items.
    static constexpr int NUM_PLAYBACK_VOICES = 8;

    explicit CLineDrawing (CLine& line) : m_line (line) {}

    // Everything the system draws itself.
    void Draw();
    // The vertical line at the system's left edge.
    void DrawLeftEdge();
    // The staff-group names, centred (or right-aligned) on the name column.
    void DrawGroupNames();
    // One bracket, and every bracket slot of a staff (markers excluded).
    void DrawBracket (int s, int k);
    void DrawBrackets (int s);
    // The brace of a two- or three-staff track, left of any bracket that
    // takes its place.
    void DrawAutoBrace (int s);
    // The instrument name (or a group member's name) of a shown staff.
    void DrawStaffLabel (CTrack& track, int s);
    // "S", "Sv", "M" or "Mv" over a staff (screen only).
    void DrawSoloMute (CTrack& track, int s);
    // The opening of a staff: in the linear view the clef, key and meter in
    // force at the window's left edge (false); in the page view the opening
    // meter (true).
    bool DrawStaffOpening (int s);
    // The outlined strokes that join the measure's large meter across the
    // staves that do not show it.
    void DrawHollywoodConnectors (CBar& measure);
    // Those strokes; the one below the last staff that draws meters only
    // when trailing is set. Every staff that draws meters gets its meter
    // position on the way.
    std::vector<THollywoodConnector> GetHollywoodConnectors (const CBar& measure, bool trailing);
    // The values of the shown controller (gShownController) over the
    // staves in the update region: a mark per item and a curve per voice,
    // carried on to the system's edges.
    void DrawControllerData();
    // The shown staff with the largest scale percent, whose size gives the
    // strokes' width (-1 when no staff is shown).
    int GetHollywoodReference() const;
    // The strokes' width: the large meter's width at the reference staff.
    float GetHollywoodWidth (const CBar& measure) const;
    // The view x of the large meter's middle.
    float GetHollywoodX (const CBar& measure) const;

private:
    // The linear view's opening at the left edge of the update area.
    void DrawLinearOpening (int s);
    // The paint region widened by four spacing units on every side.
    CRect GetPaintRegion() const;
    // The page margin in view units plus a system length in view units.
    int PageX (int length) const;

    // The y of a controller value (0-127) on a staff's first row.
    int ControllerY (const CStaff& staff, int value) const;
    // The points of one voice's controller items in the measures first to
    // last of staff s; every voice met is marked present.
    std::vector<juce::Point<int>> ControllerPoints (int s, int voice, int first, int last,
                                                   bool (&present)[NUM_PLAYBACK_VOICES]);
    // The voice's nearest controller item before (step -1) or after (+1)
    // the system, its x counted on from the system's edge.
    bool FindOutsideControllerPoint (int s, int voice, int from, int step, juce::Point<int>& point);
    // The system's first measure's left and last measure's right edge.
    int GetFirstBarLeft() const;
    int GetLastBarRight() const;

    CLine& m_line;
};
