#include "app/CRuler.h"

#include "app/CScoreView.h"
#include "model/score/CScore.h"
#include "render/CArtist.h"

namespace
{
    // The length of a tick between units: for centimetres (eight steps) 8 at
    // the half, 6 at the quarters, 4 at the odd eighths; for inches (sixteen
    // steps) 10, 8, 6 and 4.
    int TickLength (int step, bool inches)
    {
        const int half = inches ? 8 : 4;

        if (step == half)
            return inches ? 10 : 8;
        if (step % (half / 2) == 0)
            return inches ? 8 : 6;
        if (inches && step % 2 == 0)
            return 6;
        return 4;
    }
}

// A ruler of the given direction.
CRuler::CRuler (bool horizontal) : m_bHorizontal (horizontal)
{
}

// One unit in pixels: 47244.094 / P per centimetre, (P / 2 - 1 + 120000) / P
// in whole numbers per inch, at the zoom (or the printer's scale). A
// percentage of 0 read from a file is taken as 100.
float CRuler::GetUnitLength (bool inches, int printPercent, int zoom, bool printing)
{
    const int percent = printPercent > 0 ? printPercent : 100;
    const float unit = inches ? static_cast<float> ((percent / 2 - 1 + 120000) / percent)
                              : 47244.094f / static_cast<float> (percent);

    return printing ? unit * 4.0f * 0.0625f : unit * static_cast<float> (zoom + 25) / 1600.0f;
}

// Centimetres: eight steps to the unit.
void CRuler::DrawCentimetres (juce::Graphics& g, int origin, const TRulerPage& page) const
{
    DrawSegment (g, origin, page, false);
}

// Inches: sixteen steps to the unit.
void CRuler::DrawInches (juce::Graphics& g, int origin, const TRulerPage& page) const
{
    DrawSegment (g, origin, page, true);
}

// Units with their numbers, the ticks inside each unit, the marker and the
// borders; nothing inside the other ruler's corner.
void CRuler::DrawSegment (juce::Graphics& g, int origin, const TRulerPage& page, bool inches) const
{
    const float unit = GetUnitLength (inches, page.printPercent, page.zoom, gPrinting);
    const int steps = inches ? 16 : 8;
    const float step = unit / static_cast<float> (steps);
    const int thickness = GetThickness();
    const float length = m_bHorizontal ? static_cast<float> (page.pageWidth) : static_cast<float> (page.pageHeight + 2);
    const float tickLimit = m_bHorizontal ? static_cast<float> (page.pageWidth + 1) : static_cast<float> (page.pageHeight);
    const float along = static_cast<float> (m_bHorizontal ? getWidth() : getHeight());

    g.setColour (juce::Colour (0xff555555));
    g.setFont (10.0f);

    for (int i = 0; unit > 0.0f && static_cast<float> (i) * unit < length; ++i)
    {
        const float distance = static_cast<float> (i) * unit;
        const int position = origin + static_cast<int> (distance);

        if (position >= thickness)
        {
            if (m_bHorizontal)
                g.drawVerticalLine (position, 0.0f, static_cast<float> (thickness));
            else
                g.drawHorizontalLine (position, 0.0f, static_cast<float> (thickness));

            if (i > 0)
            {
                if (m_bHorizontal)
                    g.drawSingleLineText (juce::String (i), position + 2, 8, juce::Justification::left);
                else
                    g.drawSingleLineText (juce::String (i), 11, position - 1, juce::Justification::right);
            }
        }

        for (int k = 1; k < steps; ++k)
        {
            const float tickDistance = distance + static_cast<float> (k) * step;

            if (tickDistance > tickLimit)
                break;

            const int tick = origin + static_cast<int> (tickDistance);

            if (tick < thickness)
                continue;

            const float start = static_cast<float> (thickness - TickLength (k, inches));

            if (m_bHorizontal)
                g.drawVerticalLine (tick, start, static_cast<float> (thickness));
            else
                g.drawHorizontalLine (tick, start, static_cast<float> (thickness));
        }
    }

    if (m_marker != -1)
    {
        const int markerAt = m_marker + 3 + thickness;

        if (m_bHorizontal)
            g.drawVerticalLine (markerAt, 0.0f, static_cast<float> (thickness));
        else
            g.drawHorizontalLine (markerAt, 0.0f, static_cast<float> (thickness));
    }

    g.drawVerticalLine (0, 0.0f, static_cast<float> (getHeight()));
    g.setColour (juce::Colour (0xffb0b0b0));

    if (m_bHorizontal)
        g.drawHorizontalLine (thickness - 1, static_cast<float> (thickness), along);
    else
        g.drawVerticalLine (thickness - 1, static_cast<float> (thickness), along);
}

// See the header.
void CRuler::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::lightgrey);
    g.setFont (10.0f);
    CScore* score = gScore;

    if (score == nullptr || gScoreView == nullptr)
        return;

    const CScore* main = gMainScore != nullptr ? gMainScore : score;
    const bool inches = main->m_settings.numberSystem != 1;
    TRulerPage page;
    page.printPercent = score->m_printer.scale;
    page.zoom = score->GetZoom();
    page.pageWidth = score->GetPageWidth();
    page.pageHeight = score->GetPageHeight();

    for (int i = 0; i < gScoreView->GetNumPanes(); ++i)
    {
        const auto* pane = gScoreView->GetPagePane (i);

        if (pane == nullptr)
            continue;

        const auto origin = getLocalPoint (pane, juce::Point<int>());
        DrawSegment (g, m_bHorizontal ? origin.x : origin.y, page, inches);
    }
}

// The height of the top ruler, the width of the side one.
int CRuler::GetThickness() const
{
    return m_bHorizontal ? getHeight() : getWidth();
}
