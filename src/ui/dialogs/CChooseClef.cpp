#include "ui/dialogs/CChooseClef.h"

#include "music/PitchTables.h"
#include "render/FontTable.h"

// The frame's size and the base's "Done"; no "Cancel".
CChooseClef::CChooseClef() : CDialog ({})
{
    m_frame.centreWithSize (470, 230);
    BuildControls();
    HideCancel();
}

// Every clef with the allow-all flag, else only the percussion clefs.
bool CChooseClef::MayChoose (int clef) const
{
    return m_allowAll || clef == FIRST_PERCUSSION_CLEF || clef == LAST_PERCUSSION_CLEF;
}

// Two rows of seven cells.
juce::Rectangle<int> CChooseClef::CellBounds (int clef)
{
    return { 10 + CELL_WIDTH * (clef % 7), clef < 7 ? 30 : 94, CELL_WIDTH, CELL_HEIGHT };
}

// Each cell filled (highlighted when selected) and outlined, five lines, the clef glyph.
void CChooseClef::paint (juce::Graphics& g)
{
    TFontInfo info = gMusicFont;
    info.m_size = 24;
    const juce::Font music = MakeFont (info);
    const juce::Colour highlight = getLookAndFeel().findColour (juce::TextEditor::highlightColourId).withAlpha (1.0f);
    for (int clef = 0; clef < NUM_CELLS; ++clef)
    {
        const auto cell = CellBounds (clef);
        m_cells[static_cast<std::size_t> (clef)] = cell;
        g.setColour (clef == m_clef ? highlight : juce::Colour (CELL_COLOUR));
        g.fillRect (cell);
        g.setColour (juce::Colours::black);
        g.drawRect (cell);
        for (int line = 0; line < 5; ++line)
            g.fillRect (cell.getX() + 8, cell.getY() + 20 + 6 * line, 34, 1);
        const TClefInfo& entry = ClefInfo (clef);
        g.setColour (MayChoose (clef) ? juce::Colours::black : juce::Colour (GREY_CLEF_COLOUR));
        g.setFont (music);
        g.drawSingleLineText (juce::String::charToString (static_cast<juce::juce_wchar> (entry.glyph)), cell.getX() + 15,
                              cell.getY() + 32 - 3 * entry.refPos);
    }
}

// Selects, or with a double click takes, the clef under the pointer.
void CChooseClef::mouseDown (const juce::MouseEvent& event)
{
    for (int clef = 0; clef < NUM_CELLS; ++clef)
    {
        if (! CellBounds (clef).contains (event.getPosition()) || ! MayChoose (clef))
            continue;
        m_clef = clef;
        if (event.getNumberOfClicks() >= 2)
            EndDialog (clef + 1);
        else
            repaint();
        return;
    }
}

// "Done" takes the selected clef.
void CChooseClef::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
        EndDialog (m_clef + 1);
}

// Made, set, run as a call-out at the point, gone.
bool RunChooseClefDlg (juce::Point<int> anchor, int& clef, bool allowAll)
{
    CChooseClef chooser;
    chooser.m_clef = clef;
    chooser.m_allowAll = allowAll;
    const int result = chooser.RunAtPoint (TRANS ("Choose Clef"), anchor);
    if (result <= 0)
        return false;
    clef = result - 1;
    return true;
}
