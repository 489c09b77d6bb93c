/*
 * Shows m_rows as a list and keeps the selected row and the caption label in step. A click or
 * selection change writes the row's text into the caption, and an edit of the caption searches the
 * rows and selects a match. Caption writes from the list send no notification, which stops the two
 * directions from calling each other in a loop.
 */
#include "ui/controls/CListBox.h"

#include "prefs/TPrefs.h"

// Named, 15-pixel rows, a thin dark grey outline, white text.
CListBox::CListBox() : juce::ListBox ("List Box", nullptr)
{
    setModel (this);
    setRowHeight (15);
    setOutlineThickness (1);
    setColour (juce::ListBox::textColourId, juce::Colours::white);
    setColour (juce::ListBox::outlineColourId, juce::Colours::darkgrey);
    setColour (juce::ListBox::backgroundColourId, juce::Colour (gPrefs.m_theme.panelBack2C));
    m_caption.addListener (this);
}

// The caption sits in the parent, 20 pixels above the list and 21 high.
void CListBox::resized()
{
    juce::ListBox::resized();
    // The position is in the parent's coordinates, so the caption must be a child of the same
    // parent; it overlaps the list by one pixel.
    m_caption.setBounds (getX(), getY() - 20, getWidth(), 21);
}

// See the header.
int CListBox::getNumRows()
{
    return m_rows.size();
}

// See the header.
void CListBox::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // After Clear a repaint can come before updateContent, with row numbers that m_rows no longer
    // has.
    if (m_rows.isEmpty() || row < 0 || row >= m_rows.size())
        return;
    const bool enabled = isEnabled() && (getParentComponent() == nullptr || getParentComponent()->isEnabled());
    if (selected && enabled)
    {
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (gPrefs.m_theme.accentC), 0.0f,
                                                           juce::Colour (gPrefs.m_theme.panelBackC),
                                                           static_cast<float> (height)));
        g.fillRect (0, 0, width, height);
    }
    g.setColour (findColour (juce::ListBox::textColourId));
    g.drawText (m_rows[row], m_textIndent, 0, width, height - 1, juce::Justification::centredLeft, true);
}

// See the header.
void CListBox::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    m_caption.setText (m_rows[row], juce::dontSendNotification);
    repaint();
    // The message is delivered later from the message loop, after this click has been handled.
    postCommandMessage (row);
}

// See the header.
void CListBox::selectedRowsChanged (int lastRow)
{
    // With nothing selected lastRow is -1, for which StringArray returns an empty string, so the
    // caption empties.
    m_caption.setText (m_rows[lastRow], juce::dontSendNotification);
}

// See the header.
void CListBox::labelTextChanged (juce::Label* label)
{
    const juce::String text = label->getText();
    // Each selectRow drops the earlier selection, so for rows A, B, A the text A ends on row 2;
    // without a match the selection stays.
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows[row] == text)
            selectRow (row, false, true);
    repaint();
}

// See the header.
void CListBox::Clear()
{
    m_rows.clear();
    m_extra.clear();
}
