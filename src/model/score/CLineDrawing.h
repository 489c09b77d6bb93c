#pragma once

// The drawing of a CLine (a system) as a whole and of its staves at the left
// edge, through gArtist, in view units: the left-edge line, group names,
// brackets and braces, the automatic brace of two- and three-staff tracks,
// instrument names, solo and mute markers, the staves themselves and the
// opening meter. The measures and their items are drawn afterwards by the
// page. It keeps nothing of its own; CLine::Draw and the system's drawing
// methods of the same names call it.

#include "render/CRect.h"

struct CLine;
struct CTrack;
struct CTrkBar;

// What the system drawing asks of the notation layer: the clef and key in
// force at a position (0-1023) of a track-bar's staff row (0-2); answers the
// key. Installed at start-up (InstallProgramLinks); while none is, the
// linear view's opening shows the staff's own clef and the track-bar's key.
struct TSystemDrawLinks
{
    int (*getClefAndKey) (CTrkBar& trkBar, int position, int row, int& clef, int& key) = nullptr;
};

extern TSystemDrawLinks gSystemDrawLinks;

// Removes the installed look-up.
void ResetSystemDrawLinks();

class CLineDrawing
{
public:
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

private:
    // The linear view's opening at the left edge of the update area.
    void DrawLinearOpening (int s);
    // The paint region widened by four spacing units on every side.
    CRect GetPaintRegion() const;
    // The page margin in view units plus a system length in view units.
    int PageX (int length) const;

    CLine& m_line;
};
