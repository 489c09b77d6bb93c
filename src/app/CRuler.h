#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A ruler strip of the score area: along the top (horizontal) or the left
// side. It draws one page's segment at a time in centimetres or inches, from
// the page's origin in the ruler's coordinates.
class CRuler : public juce::Component
{
public:
    // The page a segment is drawn for: the score's print percentage (0 is
    // taken as 100), its zoom in percent and the page size in pixels.
    struct TRulerPage
    {
        int printPercent = 100;
        int zoom = 100;
        int pageWidth = 0;
        int pageHeight = 0;
    };

    explicit CRuler (bool horizontal);

    // The marker position (-1 none).
    void SetMarker (int position) { m_marker = position; }
    int GetMarker() const { return m_marker; }
    bool IsHorizontal() const { return m_bHorizontal; }

    // Light grey, then each page's segment of the shown score, from its
    // page pane's origin, in centimetres or inches by the main score's unit.
    void paint (juce::Graphics& g) override;

    // The length of one centimetre or inch in pixels on the screen, or on
    // the printer while printing.
    static float GetUnitLength (bool inches, int printPercent, int zoom, bool printing);

    // Draws the page's segment: a line and a number at each unit, the ticks
    // between, the marker, the left line and the inner border.
    void DrawCentimetres (juce::Graphics& g, int origin, const TRulerPage& page) const;
    void DrawInches (juce::Graphics& g, int origin, const TRulerPage& page) const;

private:
    void DrawSegment (juce::Graphics& g, int origin, const TRulerPage& page, bool inches) const;
    // The ruler's size across (its height when horizontal).
    int GetThickness() const;

    bool m_bHorizontal;
    int m_marker = -1;
};
