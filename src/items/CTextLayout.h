#pragma once

// Lays a text item out into runs of one font on one line, gives its
// rectangle and corner handles, and draws it through gArtist: background,
// runs, enclosure and, in part scores, the connector of a moved copy. All
// in view units, through the bar, staff and page the chain made current
// (page texts from the page margins).

#include "items/TTextRun.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

struct CText;
struct TFontInfo;

// The most lines a text has (the size of its break table).
constexpr int MAX_TEXT_LINES = 256;
// The width of each line of the text laid out last, view units.
extern int gLineWidths[MAX_TEXT_LINES];
// The colour of a part copy that was moved away from the main score's place.
constexpr std::uint32_t ALTERED_TEXT_COLOUR = 0xFF4682B4;

// Clears the line widths.
void ResetTextLayoutGlobals();

class CTextLayout
{
public:
    explicit CTextLayout (CText& text) : m_text (text) {}

    // The top-left corner of the text.
    juce::Point<int> GetTextOrigin() const;
    // The runs, the text's overall width and height and its rectangle. A
    // styled text caches its size in boxWidth and boxHeight; one that gives
    // no run is marked deleted and answers an empty rectangle.
    juce::Rectangle<int> LayoutTextRuns (std::vector<TTextRun>& runs, int& width, int& height);
    // The cached size at the origin, or a fresh layout while none is cached.
    juce::Rectangle<int> GetBounds();
    // -32767 inside the bounds, else 1, 3, 0, 2 within 4 units of the
    // top-left, bottom-right, bottom-left and top-right corner, into
    // gHitPart; false for any other point or a text that is not hittable.
    bool HitHandle (juce::Point<int> point);
    // Draws the text.
    void Draw();

private:
    // Single-font and styled layouts.
    juce::Rectangle<int> LayoutSingleFont (std::vector<TTextRun>& runs, int& width, int& height);
    juce::Rectangle<int> LayoutStyled (std::vector<TTextRun>& runs, int& width, int& height);
    // Selects a style's font (the Raziro text font in music-font set 1).
    void SelectStyleFont (const TFontInfo& font, int& fontId) const;
    // A stored line value (sixteenths, or page units for page texts) in view units.
    int ScaleLineValue (int value) const;
    // Whether the enclosure is drawn.
    bool DrawsEnclosure() const;
    // Whether this is a part copy moved away from the main score's place.
    bool IsAlteredCopy() const;
    // The background behind the runs.
    void EraseBackground (const juce::Rectangle<int>& rect, const std::vector<TTextRun>& runs, bool enclosed, int pad);
    // The enclosure around the runs.
    void DrawTextEnclosure (const juce::Rectangle<int>& rect, const std::vector<TTextRun>& runs, int pad);
    // The dotted line from the main score's place to the text.
    void DrawConnector();

    CText& m_text;
};
