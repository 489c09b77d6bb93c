/*
 * Draws the panel's table of parts and answers its clicks: row 0 is the master score, and a later
 * row is one line of a part, found through PartRows. No row data is kept here; the row count and
 * cell texts are read again from the main score whenever the list asks, so a change of parts needs
 * no copy updated. A selection goes to the owner's callback first and then to the main score,
 * which shows the row's part. The frame, title and column heads are painted by the table itself
 * behind and above the list box. SetupColumns has to run before painting, since the list's place
 * and the heads come from it.
 */
#include "ui/panels/CPartsTable.h"

#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "ui/panels/PartRows.h"

namespace
{
    constexpr juce::uint32 PARTS_TABLE_SHADOW = 0x90000000;
    constexpr juce::uint32 PARTS_TABLE_FRAME = 0xff6a6a6a;
    constexpr juce::uint32 PARTS_TABLE_TITLE = 0xffeeeeee;

    // The list's colours, from the theme.
    juce::Colour PartsTableLine() { return TTheme::C (gPrefs.m_theme.sectionFrameC); }
    juce::Colour PartsTableBack() { return TTheme::C (gPrefs.m_theme.sectionBackC); }
    juce::Colour PartsTableHighlight() { return TTheme::C (gPrefs.m_theme.accentC).withMultipliedAlpha (0.5f); }
    juce::Colour PartsTableText() { return TTheme::C (gPrefs.m_theme.panelTextC); }
    juce::Colour PartsTableSelectedText() { return TTheme::C (gPrefs.m_theme.accentTextC); }

    // The bold 13-point sans font of the title and heads.
    juce::Font PartsTableBold()
    {
        return juce::Font (juce::Font::getDefaultSansSerifFontName(), 13.0f, juce::Font::bold);
    }
}

// Placed by the panel at (8, 6, 283, 400).
CPartsTable::CPartsTable() : m_list ({}, this)
{
    setName ("CPartsTable");
}

// The list box goes before its model.
CPartsTable::~CPartsTable()
{
    // Detaching both here, while this object and m_look are still whole, keeps the list from
    // reaching a model or look that is already gone, whatever the order in which the members are
    // destroyed.
    m_list.setModel (nullptr);
    m_list.setLookAndFeel (nullptr);
}

// See the header.
void CPartsTable::SetupColumns()
{
    // The height is taken at this moment, so the table needs its size before the call; a table
    // shorter than FRAME_EXTRA gives a list of height 0 instead of a negative one.
    AddChild (&m_list, { LIST_X, LIST_Y, LIST_WIDTH, std::max (0, getHeight() - FRAME_EXTRA) });
    m_list.setModel (this);
    m_list.setLookAndFeel (&m_look);
    m_list.setColour (juce::ListBox::outlineColourId, PartsTableLine().withMultipliedAlpha (0.3f));
    m_list.setColour (juce::ListBox::backgroundColourId, PartsTableBack());
    m_list.setOutlineThickness (0);
    // The list's own header is hidden but still holds the columns' names, widths and positions,
    // which paint and paintRowBackground read.
    m_list.setHeaderHeight (0);
    m_list.setRowHeight (ROW_HEIGHT);
    m_list.getViewport()->setSingleStepSizes (20, ROW_HEIGHT);
    m_list.setMultipleSelectionEnabled (true);
    auto& header = m_list.getHeader();
    // The widths start at 170 + 45 + 45 = 260 pixels; 30 is the least width, and -1 sets no upper
    // limit.
    header.addColumn (TRANS ("Part Name"), NAME_COLUMN, 170, 30, -1);
    header.addColumn (TRANS ("Voice"), VOICE_COLUMN, 45, 30, -1);
    header.addColumn (TRANS ("Divisi"), DIVISI_COLUMN, 45, 30, -1);
}

// See the header.
int CPartsTable::getNumRows()
{
    return PartRows::CountRows();
}

// See the header.
juce::String CPartsTable::CellText (int row, int column)
{
    // The master row has no entry in a part, so it is answered before the lookup; its voice and
    // divisi cells stay blank.
    if (row == 0)
        return column == NAME_COLUMN && gMainScore != nullptr ? TRANS ("Master Score") : juce::String();
    const auto entry = PartRows::FindRowEntry (row);
    // gMainScore is followed only once an entry was found; a row without an entry or part gives an
    // empty text.
    const TPart* part = entry ? gMainScore->GetPart (entry->part) : nullptr;
    if (part == nullptr)
        return {};
    const TPartTrack& line = part->tracks[entry->line];
    switch (column)
    {
        // The first line of a part carries the part's name and later lines their track's name, so
        // a part with three lines reads as one heading and two tracks.
        case NAME_COLUMN: return entry->line == 0 ? part->GetName() : PartRows::TrackNameById (line.trackId);
        case VOICE_COLUMN: return line.splitVoices == 0 ? TRANS ("All") : juce::String (line.splitVoices);
        case DIVISI_COLUMN: return line.divisiType != 0 ? TRANS ("On") : TRANS ("Off");
        default: return {};
    }
}

// A selected row is half-tinted, its lower corners rounded at the list's
// bottom; lines frame every row and part the line rows' cells.
void CPartsTable::paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected)
{
    // Below ten rows the drawing is one pixel narrower: with a width of 260, nine rows put the
    // right line at x = 258 and ten rows at 259.
    const int w = getNumRows() < 10 ? width - 1 : width;
    if (selected)
    {
        g.setColour (PartsTableHighlight());
        // The position is relative to the list box, not its scrolled content, so the test finds
        // the row that touches or passes the visible bottom edge at the current scroll.
        const int bottom = m_list.getRowPosition (row, true).getBottom();
        if (bottom >= m_list.getHeight())
        {
            g.fillRect (0, 0, w, std::min (6, height));
            g.fillRoundedRectangle (0.0f, 0.0f, static_cast<float> (w), static_cast<float> (height), 4.0f);
        }
        else
            g.fillRect (0, 0, w, height);
    }
    else
    {
        g.setColour (PartsTableBack());
        g.fillRect (0, 0, w, height);
    }
    g.setColour (PartsTableLine());
    g.drawVerticalLine (0, 0.0f, static_cast<float> (height));
    g.drawVerticalLine (w - 1, 0.0f, static_cast<float> (height));
    g.drawHorizontalLine (height - 1, 0.0f, static_cast<float> (w));
    // Only row 0 draws a top line; a later row relies on the bottom line of the row above, which
    // avoids double lines.
    if (row == 0)
        g.drawHorizontalLine (0, 0.0f, static_cast<float> (w));
    else
    {
        auto& header = m_list.getHeader();
        // The x positions come from the header, so the dividers follow the columns if their widths
        // change.
        for (int column : { VOICE_COLUMN, DIVISI_COLUMN })
            g.drawVerticalLine (header.getColumnPosition (header.getIndexOfColumnId (column, true)).getX(), 0.0f,
                                static_cast<float> (height));
    }
}

// "Arial" 13; names left-justified (later lines indented), the others centred.
void CPartsTable::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected)
{
    const juce::String text = CellText (row, column);
    if (text.isEmpty())
        return;
    g.setFont (juce::Font ("Arial", "Regular", 13.0f));
    g.setColour (selected ? PartsTableSelectedText() : PartsTableText());
    if (row > 0 && column == NAME_COLUMN)
    {
        const auto entry = PartRows::FindRowEntry (row);
        // The indent is taken off the width as well, so both kinds end at the same place: in a
        // 170-pixel column, 2 + 164 and 12 + 154 both give 166.
        const int x = entry && entry->line > 0 ? 12 : 2;
        g.drawFittedText (text, x, 0, width - 4 - x, height, juce::Justification::centredLeft, 1);
    }
    else
        g.drawSingleLineText (text, width / 2, height - (row == 0 ? 5 : 4), juce::Justification::horizontallyCentred);
}

// See the header.
void CPartsTable::cellClicked (int row, int column, const juce::MouseEvent& event)
{
    if (m_onCellClicked)
        m_onCellClicked (row, column, event);
}

// See the header.
void CPartsTable::selectedRowsChanged (int lastRowSelected)
{
    // JUCE passes -1 when the selection becomes empty; the score on show then stays as it is.
    if (lastRowSelected < 0)
        return;
    // The callback runs before the score is shown, so the owner can take up the new row first.
    if (m_onSelectRow)
        m_onSelectRow (lastRowSelected);
    ShowRowScore (lastRowSelected);
}

// A row that maps to no line shows nothing.
void CPartsTable::ShowRowScore (int row)
{
    if (gMainScore == nullptr)
        return;
    if (row == 0)
    {
        // Part index -1 stands for the master row here; real parts use the index from their entry.
        gMainScore->ShowPart (-1, false);
        return;
    }
    // The rows of one part share its index, so choosing any of its lines shows the same part.
    if (const auto entry = PartRows::FindRowEntry (row))
        gMainScore->ShowPart (entry->part, false);
}

// See the header.
void CPartsTable::paint (juce::Graphics& g)
{
    const TTheme& theme = gPrefs.m_theme;
    // The layers are painted from back to front, and a later fill covers part of an earlier one,
    // so their order matters; the list box, being a child, is drawn on top of them all.
    const int w = getWidth();
    const int h = getHeight();
    juce::Path outline;
    outline.addRoundedRectangle (3.0f, 3.0f, static_cast<float> (w - 4), static_cast<float> (h - 4), 6.0f);
    juce::DropShadow (juce::Colour (PARTS_TABLE_SHADOW), 4, {}).drawForPath (g, outline);

    const juce::Rectangle<float> frame (0.0f, 0.0f, static_cast<float> (w - 1), static_cast<float> (h - 1));
    g.setGradientFill (juce::ColourGradient (TTheme::C (theme.sectionC1), 0.0f, 0.0f, TTheme::C (theme.sectionC2), 0.0f, 22.0f, false));
    g.fillRoundedRectangle (frame, 6.0f);
    g.setColour (juce::Colour (PARTS_TABLE_FRAME));
    g.drawRoundedRectangle (frame, 6.0f, 1.0f);

    g.setFont (PartsTableBold());
    g.setColour (juce::Colour (PARTS_TABLE_TITLE));
    g.drawSingleLineText (TRANS ("Active Part"), (w - 1) / 2, 14, juce::Justification::horizontallyCentred);

    const int listY = m_list.getY();
    g.setColour (TTheme::C (theme.sectionC1));
    g.fillRect (4, 22, w - 9, h - 27);
    g.setColour (PartsTableBack());
    g.fillRoundedRectangle (4.0f, static_cast<float> (listY), static_cast<float> (w - 9), static_cast<float> (m_list.getHeight()), 4.0f);

    // The head band fills the 16 pixels directly above the list, its gradient ending where the
    // list starts.
    g.setGradientFill (juce::ColourGradient (TTheme::C (theme.sectionC2), 0.0f, static_cast<float> (listY - 16),
                                             TTheme::C (theme.sectionC1), 0.0f, static_cast<float> (listY), false));
    g.fillRect (4, listY - 16, w - 9, 16);
    g.setColour (PartsTableLine());
    g.drawHorizontalLine (listY - 17, 4.0f, static_cast<float> (w - 1));

    auto& header = m_list.getHeader();
    // With the starting widths the heads begin at x = 4, 174 and 219; a divider follows the first
    // two but not the last.
    int x = 4;
    const int columns = header.getNumColumns (true);
    for (int i = 0; i < columns; ++i)
    {
        const int id = header.getColumnIdOfIndex (i, true);
        const int width = header.getColumnWidth (id);
        g.setFont (PartsTableBold());
        g.setColour (juce::Colour (PARTS_TABLE_TITLE));
        g.drawText (header.getColumnName (id), x, listY - 16, width, 15, juce::Justification::centred, true);
        x += width;
        if (i + 1 < columns)
        {
            g.setColour (PartsTableLine());
            g.drawVerticalLine (x, static_cast<float> (listY - 16), static_cast<float> (listY));
        }
    }
}
