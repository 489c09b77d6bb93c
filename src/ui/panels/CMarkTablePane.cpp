/*
 * Shows one of two tables of marks, normal or jazz, as a grid of symbols and lets the user choose
 * an entry. SetOwner has to run before use, as it adds the two table buttons and starts on the
 * normal table. m_jazz selects the table for painting, hit testing and tooltips. A choice goes
 * into the global gCurMarkIndex, where both tables share one numbering, and is announced to the
 * owner by a posted command that carries the cell within the shown table. paint reads
 * gCurMarkIndex back to find the cell to highlight.
 */
#include "ui/panels/CMarkTablePane.h"

#include "model/score/CScore.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "render/MarkMetrics.h"
#include "render/SymbolNames.h"
#include "render/ToolIconStrips.h"
#include "render/UiNameTables.h"
#include "ui/panels/CArticulationPanel.h"

namespace
{
    constexpr int MARKTABLE_ARTICULATION_KIND = 2;
    constexpr int MARKTABLE_ORNAMENT_KIND = 3;
    constexpr int MARKTABLE_FIRST_ORNAMENT_COMMAND = 0x5200;
    constexpr int MARKTABLE_FIRST_ARTICULATION_COMMAND = 0x5300;
    constexpr float MARKTABLE_CORNER = 6.0f;
    // A cell's symbol is drawn from its left edge (5 + 24 x column), the
    // highlight starts 3 to the left of it, the cell's line 20 to the right.
    constexpr int MARKTABLE_FIRST_CELL_X = 5;
    constexpr int MARKTABLE_CELL_LINE = 20;
    // The highlight runs from 3 left of the symbol to 20 right of it, hence 23 wide, and so stops
    // where the cell's line begins. In column 0 it covers x = 2 to 24 and the line is at 25.
    constexpr int MARKTABLE_HILITE_INSET = 3;
    constexpr int MARKTABLE_HILITE_SIZE = 23;
    constexpr int MARKTABLE_PICTURE_SIZE = 20;
    constexpr int MARKTABLE_PICTURE_TOP = 3;
    constexpr float MARKTABLE_GLYPH_SIZE = 18.0f;
    constexpr float MARKTABLE_LARGE_GLYPH_SIZE = 24.0f;
    constexpr int MARKTABLE_GLYPH_CELL_LEFT = 4;
    constexpr int MARKTABLE_GLYPH_BASELINE = 18;

    // Whether clicks in the grid choose an entry: a score with tracks and
    // measures.
    bool MarkTableUsable()
    {
        return gScore != nullptr && ! gScore->IsEmpty();
    }
}

// The table buttons wait for SetOwner.
CMarkTablePane::CMarkTablePane()
{
    setName ("CMarkTablePane");
}

// See the header.
void CMarkTablePane::SetOwner (juce::Component* owner)
{
    m_pOwner = owner;
    m_jazz = 0;
    // Entry 0 is the first cell of the normal table, which matches m_jazz = 0 and the button lit
    // below.
    gCurMarkIndex = 0;
    AddButton (m_normalBtn, this, { 74, 10, 60, 16 }, 0, TRANS ("Normal"));
    AddButton (m_jazzBtn, this, { 164, 10, 60, 16 }, 0, TRANS ("Jazz"));
    // Clicks do not flip these buttons; buttonClicked sets both, so the table shown keeps its
    // button lit when it is clicked again.
    for (CButton* button : { &m_normalBtn, &m_jazzBtn })
        button->setClickingTogglesState (false);
    m_normalBtn.setToggleState (true, juce::dontSendNotification);
    m_normalBtn.m_bOn = true;
}

// Integer division of the grid; the table's count bounds the index.
int CMarkTablePane::CellAt (juce::Point<int> point, bool jazz)
{
    const int x = point.x;
    const int y = point.y;
    // Points left of or above the grid must go before the divisions, which round toward zero: a
    // point one pixel outside would otherwise count as column or row 0.
    if (x < GRID_LEFT || y < GRID_TOP || x >= GRID_LEFT + GRID_WIDTH || y >= GRID_TOP + GRID_HEIGHT)
        return -1;
    const int column = (x - GRID_LEFT) / CELL_SIZE;
    const int row = (y - GRID_TOP) / CELL_SIZE;
    // Any strip to the right of the last full column belongs to no cell. Without this test, column
    // COLUMNS of row 0 would give index COLUMNS, the first cell of row 1.
    if (column >= COLUMNS)
        return -1;
    const int index = row * COLUMNS + column;
    // The last row may be partly filled, so a point can lie in the grid and still have no entry
    // behind it.
    return index < (jazz ? JAZZ_COUNT : NORMAL_COUNT) ? index : -1;
}

// For the table shown.
int CMarkTablePane::HitTest (juce::Point<int> point) const
{
    return CellAt (point, IsJazz());
}

// Jazz names, the first two ornament names, the articulation names.
juce::String CMarkTablePane::CellName (bool jazz, int cell)
{
    if (jazz)
        return GetJazzMarkName (cell);
    // Ornaments follow the articulations in the normal table but have their own command range.
    // Cell FIRST_ORNAMENT_CELL is 0x5200 and the next 0x5201, while articulation cell 3 is 0x5303.
    if (cell >= FIRST_ORNAMENT_CELL)
        return GetPaletteItemName (MARKTABLE_FIRST_ORNAMENT_COMMAND + cell - FIRST_ORNAMENT_CELL);
    return GetPaletteItemName (MARKTABLE_FIRST_ARTICULATION_COMMAND + cell);
}

// Clipped to the grid's rounded shape: the cells, their lines, the
// highlight of the entry shown and the symbols.
void CMarkTablePane::paint (juce::Graphics& g)
{
    const auto& theme = gPrefs.m_theme;
    const bool jazz = IsJazz();
    const int count = jazz ? JAZZ_COUNT : NORMAL_COUNT;
    // Rounds up, so a partly filled last row counts: COLUMNS + 1 entries need two rows.
    const int rows = (count + COLUMNS - 1) / COLUMNS;
    // The one extra pixel of height makes room for the line under the last row, which is drawn at
    // the row's top + CELL_SIZE.
    const juce::Rectangle<float> grid (static_cast<float> (GRID_LEFT), static_cast<float> (GRID_TOP),
                                       static_cast<float> (GRID_WIDTH - 1),
                                       static_cast<float> (rows * CELL_SIZE + 1));
    const juce::Colour frame (theme.sectionFrameC);

    juce::Graphics::ScopedSaveState saved (g);
    juce::Path shape;
    shape.addRoundedRectangle (grid, MARKTABLE_CORNER);
    g.setColour (juce::Colour (theme.toolBoxBackC));
    g.fillPath (shape);
    g.setColour (frame);
    g.strokePath (shape, juce::PathStrokeType (1.0f));
    // Clipping starts after the frame is stroked. The stroke is centred on the path, so its outer
    // half would be cut off if the clip came first. The saved state restores the old clip on
    // return.
    g.reduceClipRegion (shape);

    // Shifts the cells of the shown table into the numbering of gCurMarkIndex. An entry of the
    // other table then matches no cell here.
    const int first = jazz ? CArticulationPanel::FIRST_JAZZ_ENTRY : 0;
    for (int row = 0; row < rows; ++row)
    {
        const int top = GRID_TOP + row * CELL_SIZE;
        g.setColour (frame);
        g.fillRect (GRID_LEFT, top + CELL_SIZE, GRID_WIDTH, 1);
        for (int column = 0; column < COLUMNS; ++column)
        {
            const int cell = row * COLUMNS + column;
            if (cell >= count)
                break;
            const int x = MARKTABLE_FIRST_CELL_X + CELL_SIZE * column;
            g.setColour (frame);
            g.fillRect (x + MARKTABLE_CELL_LINE, top, 1, CELL_SIZE);
            if (first + cell == gCurMarkIndex)
            {
                const juce::Colour selected (theme.accentC);
                g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (TTheme::Brighter (theme.accentC, 0.4f)),
                                                                   static_cast<float> (top), selected,
                                                                   static_cast<float> (top + CELL_SIZE)));
                // Starts one pixel below the row's top so that the line drawn there by the row
                // above stays visible.
                g.fillRect (x - MARKTABLE_HILITE_INSET, top + 1, MARKTABLE_HILITE_SIZE, MARKTABLE_HILITE_SIZE);
            }
            // Set again for each cell, because the lines and the highlight change the fill, and
            // DrawSymbol paints the normal pictures in the current colour.
            g.setColour (juce::Colour (theme.panelTextC));
            DrawSymbol (g, cell, x, top);
        }
    }
}

// The palettes' pictures used as masks for the normal cells; the jazz
// marks' glyphs through the artist.
void CMarkTablePane::DrawSymbol (juce::Graphics& g, int cell, int x, int top)
{
    if (! IsJazz())
    {
        const bool ornament = cell >= FIRST_ORNAMENT_CELL;
        const juce::Image strip
            = ToolIconStrips::GetToolIconStrip (ornament ? MARKTABLE_ORNAMENT_KIND : MARKTABLE_ARTICULATION_KIND);
        // Each strip starts at 0 with its own first picture, so ornament cells are counted from
        // FIRST_ORNAMENT_CELL. The second ornament is read at x = CELL_SIZE.
        const int source = (ornament ? cell - FIRST_ORNAMENT_CELL : cell) * CELL_SIZE;
        // A missing or too short strip leaves the cell blank. The final true makes drawImage use
        // the picture's alpha as a mask filled with the current colour, so the symbols follow the
        // theme; the picture is scaled to 20 x 20.
        if (strip.isValid() && source + CELL_SIZE <= strip.getWidth())
            g.drawImage (strip, x, top + MARKTABLE_PICTURE_TOP, MARKTABLE_PICTURE_SIZE, MARKTABLE_PICTURE_SIZE, source, 0,
                         CELL_SIZE, CELL_SIZE, true);
        return;
    }

    const TMarkMetrics* metrics = GetSymbolMetrics (CArticulationPanel::FIRST_JAZZ_CODE + cell);
    // A mark without metrics or glyph, or a missing artist, also gives an empty cell, though the
    // cell can still be clicked.
    if (metrics == nullptr || metrics->glyphAbove == 0 || gArtist == nullptr)
        return;
    const auto glyph = static_cast<std::uint16_t> (metrics->glyphAbove);
    CArtist& artist = *gArtist;
    const CArtistScope drawing (artist, g);
    // The font set below is undone by PopFont at the end, so a return added in between would have
    // to pop it too.
    artist.PushFont();
    artist.SetMusicFont (gPrefs.m_largeTools ? MARKTABLE_LARGE_GLYPH_SIZE : MARKTABLE_GLYPH_SIZE, 0);
    // Centres the glyph: x - 4 is the cell's left edge, and half the spare width is added. At x =
    // 5, a glyph 10 wide in a cell of 24 starts at 1 + 7 = 8.
    const float left = static_cast<float> (x - MARKTABLE_GLYPH_CELL_LEFT)
                       + (static_cast<float> (CELL_SIZE) - artist.GetGlyphWidthF (glyph)) / 2.0f;
    artist.DrawGlyph (left, static_cast<float> (top + MARKTABLE_GLYPH_BASELINE), glyph);
    artist.PopFont();
}

// No cell keeps the tooltip.
void CMarkTablePane::mouseMove (const juce::MouseEvent& event)
{
    const int cell = HitTest (event.getPosition());
    if (cell >= 0)
        setTooltip (CellName (IsJazz(), cell));
}

// The entry of the cell (a jazz cell's entry lies 26 further on).
void CMarkTablePane::mouseDown (const juce::MouseEvent& event)
{
    if (! MarkTableUsable())
        return;
    const int cell = HitTest (event.getPosition());
    if (cell < 0)
        return;
    // The global takes the entry, the message the cell: jazz cell 3 sets gCurMarkIndex to 29 but
    // posts 3. The post is handled later, so the owner finds the global already updated and can
    // tell the tables apart by it.
    gCurMarkIndex = IsJazz() ? CArticulationPanel::FIRST_JAZZ_ENTRY + cell : cell;
    if (m_pOwner != nullptr)
        m_pOwner->postCommandMessage (cell);
    repaint();
}

// Either button switches the other off.
void CMarkTablePane::buttonClicked (juce::Button* button)
{
    if (button != &m_normalBtn && button != &m_jazzBtn)
        return;
    // Set before IsJazz is asked below, so that the new entry belongs to the table just chosen.
    m_jazz = button == &m_jazzBtn ? 1 : 0;
    for (CButton* b : { &m_normalBtn, &m_jazzBtn })
    {
        b->setToggleState (b == button, juce::dontSendNotification);
        b->m_bOn = b == button;
        b->repaint();
    }
    repaint();
    // The old entry is not in a newly shown table, so the choice moves to that table's first cell,
    // and the owner gets cell 0. A click on the button already lit resets the choice too. Setting
    // this after repaint is fine, since JUCE paints later.
    gCurMarkIndex = IsJazz() ? CArticulationPanel::FIRST_JAZZ_ENTRY : 0;
    if (m_pOwner != nullptr)
        m_pOwner->postCommandMessage (0);
}
