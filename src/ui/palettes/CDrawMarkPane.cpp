#include "ui/palettes/CDrawMarkPane.h"

#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "render/MarkMetrics.h"
#include "render/UiNameTables.h"

#include <algorithm>

namespace
{
    // The music font's size in the cells, and the tick's place.
    constexpr std::int16_t MARK_FONT_SIZE = 20;
    constexpr juce::juce_wchar MARK_TICK_GLYPH = 0xE4CF;
    constexpr int MARK_TICK_X = 2;
    constexpr int MARK_TICK_BASELINE = 12;
    // The tool-box kind whose palette table lists the articulations.
    constexpr int ARTICULATION_PALETTE_KIND = 2;
}

// Triggered by a click like a plain item.
CDrawMarkPane::CDrawMarkPane (int code, const juce::String& name, bool current)
    : juce::PopupMenu::CustomComponent (true), m_code (code), m_bCurrent (current)
{
    setName (name);
}

// Square cells.
void CDrawMarkPane::getIdealSize (int& idealWidth, int& idealHeight)
{
    idealWidth = CELL_SIZE;
    idealHeight = CELL_SIZE;
}

// The highlight, the mark's glyph centred, the tick in the corner.
void CDrawMarkPane::paint (juce::Graphics& g)
{
    const TTheme& theme = gPrefs.m_theme;
    if (isItemHighlighted())
    {
        g.setColour (juce::Colour (theme.accentC));
        g.fillRect (getLocalBounds());
    }

    TFontInfo music = gMusicFont;
    music.m_size = MARK_FONT_SIZE;
    g.setFont (MakeFont (music));
    g.setColour (juce::Colour (isItemHighlighted() ? theme.accentTextC : theme.toolBoxTextC));
    if (const TMarkMetrics* metrics = GetSymbolMetrics (m_code); metrics != nullptr && metrics->glyphAbove > 0)
        g.drawText (juce::String::charToString (static_cast<juce::juce_wchar> (metrics->glyphAbove)), getLocalBounds(),
                    juce::Justification::centred, false);
    if (m_bCurrent)
        g.drawSingleLineText (juce::String::charToString (MARK_TICK_GLYPH), MARK_TICK_X, MARK_TICK_BASELINE);
}

// The framework fills columns first, so cell c of row r is item r of
// column c: the columns take codes i, i + 6 and i + 12.
juce::PopupMenu MakeStepArticulationMenu (int current)
{
    juce::PopupMenu menu;
    const auto marks = GetPaletteItems (ARTICULATION_PALETTE_KIND);
    const int count = std::min (static_cast<int> (marks.size()), CDrawMarkPane::NUM_STEP_MARKS);
    const int rows = (count + CDrawMarkPane::MARKS_PER_ROW - 1) / CDrawMarkPane::MARKS_PER_ROW;
    for (int column = 0; column < CDrawMarkPane::MARKS_PER_ROW; ++column)
    {
        if (column > 0)
            menu.addColumnBreak();
        for (int row = 0; row < rows; ++row)
        {
            const int index = row * CDrawMarkPane::MARKS_PER_ROW + column;
            if (index >= count)
                continue;
            const TPaletteItem& mark = marks[static_cast<std::size_t> (index)];
            menu.addCustomItem (mark.code, std::make_unique<CDrawMarkPane> (mark.code, mark.name, mark.code == current),
                                nullptr, mark.name);
        }
    }
    return menu;
}
