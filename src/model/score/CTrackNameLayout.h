#pragma once

// A track's name at the left end of a system: its line layout, its drawing
// through gArtist and the rectangle it occupies (for the hit test and the
// repaint). The system drawing decides which text a staff shows and where
// the name column lies; this lays the text out. View units throughout.
//
// A name text's layout: "\" ends a line; the first "[" starts the bracket
// part, whose lines (every "]" removed) are drawn separately, right-aligned
// at the left limit of the name column. The font is slot 1 ("trackNumFont")
// of the score's active font set at the view size s; the line step is s.

#include "render/CRect.h"
#include "render/TFontInfo.h"

#include <juce_core/juce_core.h>

class CScore;
struct CLine;
struct CTrack;

class CTrackNameLayout
{
public:
    // Kinds of name: the full name (first system), the abbreviation (later
    // systems), the short name of a member of a named group.
    static constexpr int FULL_NAME = 0;
    static constexpr int ABBREVIATION = 1;
    static constexpr int SHORT_NAME = 2;

    // Splits a text into its main lines and its bracket lines (both lists
    // are cleared first). There is always one main line (empty for an empty
    // main part); a bracket part always gives at least one line.
    static void SplitName (const juce::String& text, juce::StringArray& mainLines, juce::StringArray& bracketLines);

    // Draws the track's name of a kind: anchored at x (its right edge when
    // right-justified or a short name, else its centre), centred on y, the
    // bracket lines right-aligned at the left limit and spread over at least
    // minHeight. An empty text draws nothing.
    static void DrawName (const CTrack& track, int x, int y, int leftLimit, int kind, int minHeight);
    // Draws a group member's text right-aligned at x: on one line (not split
    // at "\") without a bracket part, else only its bracket lines.
    static void DrawGroupMemberName (const CTrack& track, int x, int y, const juce::String& text, int minHeight);
    // The rectangle of the name the system shows for the track; all 0 when
    // it shows none. Names of one line on one-staff tracks keep the
    // rectangle measured from the name column; names of several lines,
    // names with a bracket part and names of two- and three-staff tracks
    // take the rectangle of the lines as they are drawn.
    static CRect GetNameRect (const CTrack& track, CLine& line);

    // The track-name font of the score's active set ("trackNumFont") at the
    // view size: × 4 while printing, else (zoom + 25) / 100, truncated.
    static TFontInfo GetNameFont (const CScore& score);
    // The y a staff's name is centred on: the top margin plus the staff's
    // y, or, for a track of two or three staves, the middle between row 0's
    // top line and row 1's bottom line.
    static int GetNameY (CLine& line, int staff);
};
