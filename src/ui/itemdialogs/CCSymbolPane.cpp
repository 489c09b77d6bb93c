/*
 * Turns a font into a list of drawable character codes and shows that list as a grid, where a
 * code's position in m_codes is also its cell number. SetLayout comes before either font setter,
 * since collecting ends by checking the stored symbol against the new codes and sizing the pane
 * from the columns and cell size. Painting and clicking then use the same row-by-row arithmetic in
 * opposite directions, index to cell and cell to index. The pick is left in m_symbol, where 0
 * means none.
 */
#include "ui/itemdialogs/CCSymbolPane.h"

#include "platform/CInstalledFonts.h"
#include "render/FontTable.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/ControlColours.h"
#include "ui/controls/ControlFonts.h"

#include <algorithm>

namespace
{
    constexpr int LAST_SYMBOL_CODE = 0xEFFF;
    const juce::Colour SYMBOL_GRID_INK { 0xff555555 };
}

// Stored as given.
void CCSymbolPane::SetLayout (int symbol, int columns, int cellWidth, int cellHeight, CDialog* dialog, bool spaceMeansRemove)
{
    m_symbol = symbol;
    // At least one column, because the count is a divisor in the row and cell arithmetic.
    m_columns = std::max (1, columns);
    m_cellWidth = cellWidth;
    m_cellHeight = cellHeight;
    m_pDialog = dialog;
    m_bSpaceMeansRemove = spaceMeansRemove;
}

// Collected only for a new font, size or style.
void CCSymbolPane::SetFont (const TFontInfo& info)
{
    // Until a first collection m_collectedFor holds just its initial values, which a real record
    // could match by chance; m_bCollected rules that out.
    const bool same = m_bCollected && info.m_id == m_collectedFor.m_id && info.m_size == m_collectedFor.m_size
                      && info.m_style == m_collectedFor.m_style;
    m_collectedFor = info;
    if (same)
        return;
    SetPaneFont (MakeFont (info));
}

// Collected, sized to whole rows, repainted.
void CCSymbolPane::SetPaneFont (const juce::Font& font)
{
    m_font = font;
    CollectGlyphs();
    m_bCollected = true;
    // 0 can stand for "none" because IsCollected rejects codes below 0x20, so it never matches a
    // cell.
    if (std::find (m_codes.begin(), m_codes.end(), m_symbol) == m_codes.end())
        m_symbol = 0;
    // Rounded up so that a part-filled last row counts: 95 codes in 10 columns give 104 / 10 = 10
    // rows, and an empty list gives 9 / 10 = 0.
    const int rows = (static_cast<int> (m_codes.size()) + m_columns - 1) / m_columns;
    setSize (m_columns * m_cellWidth, rows * m_cellHeight);
    repaint();
}

// No surrogate half, no C0 or C1 control character.
bool CCSymbolPane::IsCollected (juce::juce_wchar code)
{
    if (code >= 0xD800 && code <= 0xDFFF)
        return false;
    // The space, 0x20, passes, so it can have the cell that reads "Remove".
    return code >= 0x20 && ! (code >= 0x7F && code <= 0x9F);
}

// The codes the font's own file maps, each kept when it is collected at all
// and its one-character width rounds above 0 (a character the file lacks
// would be measured in a fallback font).
void CCSymbolPane::CollectGlyphs()
{
    m_codes.clear();
    // IsCollected is tested first, so a surrogate half is never made into a string or measured.
    for (const int code : CInstalledFonts::MappedCharacters (m_font, LAST_SYMBOL_CODE))
        if (IsCollected (static_cast<juce::juce_wchar> (code))
            && juce::roundToInt (m_font.getStringWidthFloat (juce::String::charToString (static_cast<juce::juce_wchar> (code)))) > 0)
            m_codes.push_back (code);
}

// Row by row.
juce::Rectangle<int> CCSymbolPane::GetCellRect (int index) const
{
    // With 10 columns of 70 x 90, index 23 is column 3 of row 2, at x 210, y 180.
    return { m_cellWidth * (index % m_columns), m_cellHeight * (index / m_columns), m_cellWidth, m_cellHeight };
}

// The cells that meet the clip.
void CCSymbolPane::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffe0e0e0));
    const auto clip = g.getClipBounds();
    const TFieldColours selection = FieldColours (true);
    for (int i = 0; i < static_cast<int> (m_codes.size()); ++i)
    {
        const auto cell = GetCellRect (i);
        if (! cell.intersects (clip))
            continue;
        const int code = m_codes[static_cast<std::size_t> (i)];
        juce::Colour ink = SYMBOL_GRID_INK;
        if (code == m_symbol)
        {
            g.setColour (selection.hilite);
            g.fillRect (cell);
            ink = selection.hiliteText;
        }
        // Drawn after the highlight so that the lines stay visible on the current cell; right and
        // bottom edges suffice, as neighbours share them.
        g.setColour (SYMBOL_GRID_INK);
        g.fillRect (cell.getRight() - 1, cell.getY(), 1, cell.getHeight());
        g.fillRect (cell.getX(), cell.getBottom() - 1, cell.getWidth(), 1);

        g.setColour (ink);
        g.setFont (InterfaceFont (12.0f));   // a music font has no digits of its own
        const juce::String number (i);
        const int numberWidth = juce::roundToInt (g.getCurrentFont().getStringWidthFloat (number));
        g.drawSingleLineText (number, cell.getRight() - 4 - numberWidth, cell.getY() + 12);
        if (code == ' ' && m_bSpaceMeansRemove)
            g.drawSingleLineText (TRANS ("Remove"), cell.getCentreX(), cell.getY() + 70, juce::Justification::horizontallyCentred);
        g.setFont (m_font);
        g.drawSingleLineText (juce::String::charToString (static_cast<juce::juce_wchar> (code)), cell.getCentreX(),
                              cell.getY() + juce::roundToInt (0.75f * static_cast<float> (m_cellHeight)),
                              juce::Justification::horizontallyCentred);
    }
}

// The cell under the pointer.
void CCSymbolPane::mouseDown (const juce::MouseEvent& event)
{
    const auto p = event.getPosition();
    // Division truncates toward zero, so a slightly negative position would otherwise land in the
    // first row or column, and an x past the last column would count into the next row.
    if (p.x < 0 || p.y < 0 || p.x >= m_columns * m_cellWidth)
        return;
    const int index = (p.y / m_cellHeight) * m_columns + p.x / m_cellWidth;
    // The last row can end before its last column.
    if (index >= static_cast<int> (m_codes.size()))
        return;
    m_symbol = m_codes[static_cast<std::size_t> (index)];
    if (event.getNumberOfClicks() >= 2 && m_pDialog != nullptr)
    {
        m_pDialog->EndDialog (1);
        return;
    }
    repaint();
}

// Delete clears the choice.
bool CCSymbolPane::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (key.getKeyCode() == juce::KeyPress::deleteKey && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown())
    {
        m_symbol = 0;
        repaint();
        // JUCE offers a key reported as unused to the parent component, so Delete travels on after
        // clearing the choice, while the keys below stop here.
        return false;
    }
    return true;
}
