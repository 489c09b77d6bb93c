/*
 * Draws the rows of an instrument browser column and passes selections on to the pane that holds
 * the list. A selection change goes through the base list box first and then to RowSelected with
 * this list's column. One flag is shared by all these lists, so while RowSelected runs, a
 * selection change in any of them is dropped before it reaches even the base class.
 */
#include "ui/dialogs/CPanelListBox.h"

#include "ui/dialogs/CBrowsePane.h"
#include "ui/dialogs/CPickInstrument.h"

bool gBrowseSelecting = false;

namespace
{
    constexpr juce::uint32 PANEL_ROW_SELECTED_BACK = 0xffeeeeee;
    constexpr juce::uint32 PANEL_ROW_SELECTED_TEXT = 0xff555555;
    constexpr juce::uint32 PANEL_ROW_PATCH_TEXT = 0xff87ceeb;   // sky blue
}

// Transparent white background, white text.
CPanelListBox::CPanelListBox()
{
    setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00ffffffu));
    setColour (juce::ListBox::textColourId, juce::Colours::white);
}

// See the header.
void CPanelListBox::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // A row without a tag counts as a menu row, so m_tags may be shorter than m_rows.
    const bool menuRow = row >= static_cast<int> (m_tags.size()) || m_tags[static_cast<size_t> (row)] == -1;
    juce::Colour text = menuRow ? juce::Colours::white : juce::Colour (PANEL_ROW_PATCH_TEXT);
    if (selected)
    {
        g.setColour (juce::Colour (PANEL_ROW_SELECTED_BACK));
        g.fillRoundedRectangle (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height), 3.0f);
        text = juce::Colour (PANEL_ROW_SELECTED_TEXT);
    }
    g.setColour (text);
    // The 16 pixels left free at the right keep the text clear of the arrow.
    g.drawText (m_rows[row], 0, 0, width - 16, height, juce::Justification::centredLeft, true);
    if (menuRow)
    {
        // Centres the arrow, 8 pixels high: in a row of 20, m is 6 and the tip lies at y 10.
        const int m = (height - 8) / 2;
        juce::Path arrow;
        arrow.addTriangle (static_cast<float> (width - 10), static_cast<float> (m), static_cast<float> (width - 2),
                           static_cast<float> (m + 4), static_cast<float> (width - 10), static_cast<float> (m + 8));
        g.fillPath (arrow);
    }
}

// See the header.
void CPanelListBox::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    CListBox::listBoxItemClicked (row, event);
}

// See the header.
void CPanelListBox::listBoxItemDoubleClicked (int row, const juce::MouseEvent& event)
{
    listBoxItemClicked (row, event);
    if (gPickInstrument != nullptr)
        gPickInstrument->EndDialog (1);
}

// The flag is held only around the browser's RowSelected.
void CPanelListBox::selectedRowsChanged (int lastRow)
{
    if (gBrowseSelecting)
        return;
    CListBox::selectedRowsChanged (lastRow);
    // Deselecting also lands here, with -1 or a row no longer selected; neither is a choice.
    if (lastRow < 0 || ! isRowSelected (lastRow))
        return;
    if (auto* pane = findParentComponentOfClass<CBrowsePane>())
    {
        gBrowseSelecting = true;
        pane->RowSelected (m_column, lastRow);
        gBrowseSelecting = false;
    }
}
