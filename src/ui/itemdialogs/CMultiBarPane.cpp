/*
 * Draws a one-measure staff with a multi-measure rest in it, taking the look from the record
 * behind m_pInfo. Positions are measured from the pane's centre: the bar's ends come first, the
 * end caps reuse them, and the count and range hang on the same middle line. The ends and text
 * baselines stay in members afterwards and describe the last paint, not later changes to the
 * record.
 */
#include "ui/itemdialogs/CMultiBarPane.h"

#include "render/FontTable.h"
#include "ui/controls/ControlColours.h"

namespace
{
    constexpr int MULTI_BAR_PANE_JAZZ_RISE = 7;
    constexpr int MULTI_BAR_PANE_CAP_HALF = 7;
    constexpr int MULTI_BAR_PANE_THIN_CAP = 0;
    constexpr int MULTI_BAR_PANE_NO_CAP = 2;

    // A font of the record at 7/6 of its size.
    juce::Font MultiBarPaneFont (const TFontInfo& info)
    {
        TFontInfo larger = info;
        // Multiplied before dividing, so size 12 becomes 14 and size 10 becomes 11, the fraction
        // dropped.
        larger.m_size = static_cast<std::int16_t> (info.m_size * 7 / 6);
        return MakeFont (larger);
    }

    // The font's ascent less its descent, in whole pixels.
    int MultiBarPaneRise (const juce::Font& font)
    {
        return static_cast<int> (font.getAscent()) - static_cast<int> (font.getDescent());
    }
}

// See the header.
void CMultiBarPane::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    g.setColour (juce::Colour (BACKGROUND));
    g.fillRect (getLocalBounds());
    juce::LookAndFeel_V2::drawBevel (g, 0, 0, w, h, 2, ThemeColour (TThemeRole::sectionFlat),
                                     ThemeColour (TThemeRole::sectionOutline), true, true);
    // Reset before the early return, so a paint without a record, or with a text hidden, leaves -1
    // instead of an older baseline.
    m_rangeY = -1;
    m_numberY = -1;
    if (m_pInfo == nullptr)
        return;
    const CMultiRest& rest = m_pInfo->item;

    // Half of the unfilled part, taken off at both ends: 50 % gives 25, so the bar runs from 25
    // left of the centre to 25 right of it.
    const int d = (100 - rest.m_pctWidth) * 100 / 200;
    const int middle = h / 2;
    const bool jazz = rest.HasOption (CMultiRest::IS_JAZZ);
    m_leftX = w / 2 - HALF_MEASURE + d;
    m_rightX = w / 2 + HALF_MEASURE - d;
    // y grows downwards, so the jazz bar starts 7 below the middle and climbs to 7 above it.
    m_leftY = middle + (jazz ? MULTI_BAR_PANE_JAZZ_RISE : 0);
    m_rightY = middle - (jazz ? MULTI_BAR_PANE_JAZZ_RISE : 0);

    g.setColour (juce::Colours::black);
    for (int line = -2; line <= 2; ++line)
        g.fillRect (w / 2 - HALF_STAFF, middle + line * LINE_GAP, 2 * HALF_STAFF, 1);
    for (int x : { w / 2 - HALF_MEASURE, w / 2 + HALF_MEASURE })
        g.fillRect (x, middle - 2 * LINE_GAP, 1, 4 * LINE_GAP + 1);

    g.drawLine (static_cast<float> (m_leftX), static_cast<float> (m_leftY) + 0.5f, static_cast<float> (m_rightX),
                static_cast<float> (m_rightY) + 0.5f, 6.0f);
    const int cap = rest.GetEndCap();
    if (cap != MULTI_BAR_PANE_NO_CAP)
    {
        const float thickness = cap == MULTI_BAR_PANE_THIN_CAP ? 1.0f : 4.0f;
        for (const auto& end : { juce::Point<int> (m_leftX, m_leftY), juce::Point<int> (m_rightX, m_rightY) })
            g.drawLine (static_cast<float> (end.x), static_cast<float> (end.y - MULTI_BAR_PANE_CAP_HALF),
                        static_cast<float> (end.x), static_cast<float> (end.y + MULTI_BAR_PANE_CAP_HALF), thickness);
    }

    // The count above the staff (below with "showBelow"), the range on the
    // other side; without the count the range takes its place and font.
    const bool below = rest.HasOption (CMultiRest::SHOW_BELOW);
    // An offset of 0 gives 21 and a baseline above the staff of middle - 19, five pixels over the
    // top line at middle - 14. Below the staff the font's rise is added, because y is a baseline.
    const int n = rest.m_vOffset / 16 + 21;
    TFontInfo fontUsed = m_pInfo->numberFont;
    juce::Font font = MultiBarPaneFont (fontUsed);
    g.setFont (font);
    int y = below ? n + MultiBarPaneRise (font) + middle : middle - n + 2;
    const int count = m_pInfo->pCount != nullptr ? *m_pInfo->pCount : 1;
    if (! rest.HasOption (CMultiRest::HIDE_MAIN))
    {
        g.drawSingleLineText (juce::String (count), w / 2, y, juce::Justification::horizontallyCentred);
        m_numberY = y;
        fontUsed = m_pInfo->rangeFont;
        font = MultiBarPaneFont (fontUsed);
        g.setFont (font);
        y = below ? middle - n : n + MultiBarPaneRise (font) + middle;
    }
    if (rest.HasOption (CMultiRest::SHOW_RANGE))
    {
        // With firstNumber 4 and a count of 3 this reads "5 - 7".
        const juce::String range = juce::String (m_pInfo->firstNumber + 1) + " - " + juce::String (m_pInfo->firstNumber + count);
        g.drawSingleLineText (range, w / 2, y, juce::Justification::horizontallyCentred);
        m_rangeY = y;
        m_rangeFontUsed = fontUsed;
    }
}
