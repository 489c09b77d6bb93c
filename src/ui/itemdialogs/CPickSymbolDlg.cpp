/*
 * Edits a working font record and a grid of characters side by side: the font button, the size
 * field and the style list each change the record and then pass the whole of it to the grid with
 * SetFont. The chosen code lives in the grid alone, so GetChoice takes the font from the dialog
 * and the symbol from the pane. SetupControls has to run before the dialog does, because it fills
 * the record and the layout numbers the handlers rely on. ChooseSymbol copies the result out after
 * a non-zero end, so a cancelled run leaves the caller's font and symbol as they were.
 */
#include "ui/itemdialogs/CPickSymbolDlg.h"

#include "render/FontTable.h"
#include "ui/controls/CFontListBox.h"

#include <algorithm>

namespace
{
    constexpr int PICK_SYMBOL_FRAME_HEIGHT = 530;
    constexpr int PICK_SYMBOL_MIN_SIZE = 8;
    constexpr int PICK_SYMBOL_MAX_SIZE = 72;
    constexpr int PICK_SYMBOL_SCROLL_BAR = 12;
    // Tested beside juce::KeyPress::returnKey in keyPressed, so that both Enter keys end the
    // dialog.
    constexpr int PICK_SYMBOL_KEYPAD_ENTER = 0x50003;
}

// Nothing is built before SetupControls.
CPickSymbolDlg::CPickSymbolDlg() : CDialog ({})
{
}

// The table of positions; widths of the label texts in a 15-point font.
void CPickSymbolDlg::SetupControls (const TFontInfo& font, int symbol, bool compact)
{
    // A copy: changes made while choosing reach the caller through GetChoice and by no other way.
    m_fontInfo = font;
    m_initialSymbol = symbol;
    m_columns = compact ? 10 : 8;
    m_cellWidth = compact ? 70 : 80;
    m_cellHeight = compact ? 90 : 120;
    m_rowsShown = compact ? 4 : 3;
    m_bSpaceMeansRemove = ! compact;
    // The 80 extra pixels hold the margins and the scroll bar: compact gives 10 * 70 + 80 = 780,
    // full gives 8 * 80 + 80 = 720.
    m_frame.centreWithSize (m_columns * m_cellWidth + 80, PICK_SYMBOL_FRAME_HEIGHT);
    CDialog::BuildControls();

    const juce::Font measure = CDialog::m_font.withHeight (15.0f);
    const auto width = [&measure] (const juce::String& text) { return juce::roundToInt (measure.getStringWidthFloat (text)); };
    const juce::String fontText = TRANS ("Font") + ":", sizeText = TRANS ("Size") + ":", styleText = TRANS ("Style") + ":";

    AddLabel (m_fontLabel, { 80, 10, 94, 19 }, true, fontText, juce::Justification::centredLeft);
    // Placed 4 past the measured text and not past the label's fixed 94 pixels, so the controls to
    // the right shift with the length of the translated captions.
    AddButton (m_fontBtn, this, { 84 + width (fontText), 10, 180, 20 }, 1, GetFontName (m_fontInfo.m_id));
    m_fontBtn.m_bDlgStyle = true;
    const int sizeX = m_fontBtn.getRight() + 10;
    AddLabel (m_sizeLabel, { sizeX, 10, 94, 19 }, true, sizeText, juce::Justification::centredLeft);
    AddNumeric (m_size, this, { sizeX + width (sizeText) + 4, 10, 30, 20 }, true, 0);
    // A size outside the field's range (0 in a record never set) is shown,
    // measured and handed back as the field's nearest size.
    m_fontInfo.m_size = static_cast<std::int16_t> (std::clamp<int> (m_fontInfo.m_size, PICK_SYMBOL_MIN_SIZE, PICK_SYMBOL_MAX_SIZE));
    m_size.SetRange (PICK_SYMBOL_MIN_SIZE, PICK_SYMBOL_MAX_SIZE, m_fontInfo.m_size);
    if (compact)
    {
        const int styleX = m_size.getRight() + 10;
        AddLabel (m_styleLabel, { styleX, 10, 94, 19 }, true, styleText, juce::Justification::centredLeft);
        AddComboBox (m_style, this, { styleX + width (styleText) + 4, 10, 100, 20 }, true);
        FillFontStyleCombo (m_style);
        // The clamp limits the list entry that is shown; the style byte in the working font stays
        // as given until an entry is picked, since no notification is sent.
        m_style.setSelectedItemIndex (std::clamp<int> (m_fontInfo.m_style, 0, 3), juce::dontSendNotification);
    }

    AddChild (&m_viewport, { 16, 100, m_columns * m_cellWidth + PICK_SYMBOL_SCROLL_BAR, 360 });
    m_viewport.setScrollBarThickness (PICK_SYMBOL_SCROLL_BAR);
    m_viewport.getVerticalScrollBar().setLookAndFeel (&m_scrollBarLF);
    m_viewport.setScrollBarsShown (true, false);
    // False leaves ownership here: the pane is a member, and the viewport must not delete it.
    m_viewport.setViewedComponent (&m_pane, false);
    m_pane.SetLayout (symbol, m_columns, m_cellWidth, m_cellHeight, this, m_bSpaceMeansRemove);
    m_pane.SetFont (m_fontInfo);
    if (symbol != 0)
    {
        // The number of smaller codes serves as the symbol's index in the grid. With 23 smaller
        // codes in the compact layout, 23 / 10 gives row 2 and a view position of 2 * 90 = 180.
        const auto below = std::count_if (m_pane.m_codes.begin(), m_pane.m_codes.end(), [symbol] (int code) { return code < symbol; });
        // A symbol the font lacks leaves the view at the top; without this test it would scroll to
        // where the code would have been.
        const bool has = std::find (m_pane.m_codes.begin(), m_pane.m_codes.end(), symbol) != m_pane.m_codes.end();
        if (has)
            m_viewport.setViewPosition (0, static_cast<int> (below / m_columns) * m_cellHeight);
    }
}

// The working record and the grid's current code.
void CPickSymbolDlg::GetChoice (TFontInfo& font, int& symbol) const
{
    font = m_fontInfo;
    symbol = m_pane.m_symbol;
}

// Ends the run or hands the key to the grid.
bool CPickSymbolDlg::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const bool plain = ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
    const int code = key.getKeyCode();
    if (plain && (code == juce::KeyPress::returnKey || code == PICK_SYMBOL_KEYPAD_ENTER))
    {
        EndDialog (1);
        return true;
    }
    if (plain && code == juce::KeyPress::escapeKey)
    {
        EndDialog (0);
        return true;
    }
    // The grid's answer is ignored and the key reported as used, so it goes no further up the
    // component tree.
    m_pane.keyPressed (key);
    return true;
}

// 2 pixels outside the viewport: dark top and left, light bottom and right.
void CPickSymbolDlg::paint (juce::Graphics& g)
{
    CDialog::paint (g);
    const auto r = m_viewport.getBounds().expanded (2);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    // The light edges are drawn after the dark ones and so cover the two corners where they meet.
    g.fillRect (r.getX(), r.getY(), r.getWidth(), 2);
    g.fillRect (r.getX(), r.getY(), 2, r.getHeight());
    g.setColour (juce::Colours::white.withAlpha (0.6f));
    g.fillRect (r.getX(), r.getBottom() - 2, r.getWidth(), 2);
    g.fillRect (r.getRight() - 2, r.getY(), 2, r.getHeight());
}

// The font list hangs below its button down to the dialog's bottom edge.
void CPickSymbolDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
        EndDialog (1);
    else if (button == &m_cancel)
        EndDialog (0);
    else if (button == &m_fontBtn)
    {
        // The height is cut down to whole rows, but never below one. If a row were 20 high, a room
        // of 495 would give 480.
        const int room = getHeight() - m_fontBtn.getBottom();
        const int height = std::max (CFontListBox::ROW_HEIGHT, room - room % CFontListBox::ROW_HEIGHT);
        const int chosen = CFontListBox::RunBelow (m_fontBtn, m_fontInfo.m_id, height);
        // Font 0 is a valid choice; a negative result keeps the present font and leaves the grid
        // alone.
        if (chosen >= 0)
        {
            m_fontInfo.m_id = static_cast<std::int16_t> (chosen);
            m_fontBtn.setButtonText (GetFontName (chosen));
            m_pane.SetFont (m_fontInfo);
        }
    }
}

// The size within 8-72.
void CPickSymbolDlg::labelTextChanged (juce::Label* label)
{
    if (label != &m_size)
        return;
    m_fontInfo.m_size = static_cast<std::int16_t> (m_size.GetValue());
    m_pane.SetFont (m_fontInfo);
}

// The style's position is its byte.
void CPickSymbolDlg::comboBoxChanged (juce::ComboBox* box)
{
    juce::Component::unfocusAllComponents();
    if (box != &m_style)
        return;
    // The list reports -1 when nothing is selected, which is stored as style 0.
    m_fontInfo.m_style = static_cast<std::uint8_t> (std::max (0, m_style.getSelectedItemIndex()));
    m_pane.SetFont (m_fontInfo);
    repaint();
}

// Built, titled and run without a pointer.
bool ChooseSymbol (TFontInfo& font, int& symbol, bool compact)
{
    CPickSymbolDlg dialog;
    dialog.SetupControls (font, symbol, compact);
    const int result = dialog.RunWithTitle (TRANS ("Choose Symbol"));
    // Any result other than 0 counts as a choice.
    if (result == 0)
        return false;
    dialog.GetChoice (font, symbol);
    return true;
}
