#include "ui/controls/CDlgTable.h"

#include "ui/controls/CDialog.h"

// The list with its header, row height, look and single selection.
CDlgTable::CDlgTable()
{
    addAndMakeVisible (m_list);
    m_list.setModel (this);
    m_list.setHeader (std::make_unique<CDlgTableHeaderComponent>());
    m_list.setHeaderHeight (HEADER_HEIGHT);
    m_list.setRowHeight (ROW_HEIGHT);
    m_list.getViewport()->setSingleStepSizes (20, ROW_HEIGHT);
    m_list.setLookAndFeel (&m_look);
    m_list.setMultipleSelectionEnabled (false);
    m_list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentWhite);
}

// The list lets go of the look before it goes.
CDlgTable::~CDlgTable()
{
    m_list.setLookAndFeel (nullptr);
    m_list.setModel (nullptr);
}

// The count the holder set.
int CDlgTable::getNumRows()
{
    return m_numRows;
}

// The dialog paints the row's background.
void CDlgTable::paintRowBackground (juce::Graphics& g, int rowNumber, int width, int height, bool rowIsSelected)
{
    if (auto* owner = GetOwner())
        owner->PaintTableRow (g, rowNumber, width, height, rowIsSelected);
}

// The dialog paints the cell.
void CDlgTable::paintCell (juce::Graphics& g, int rowNumber, int columnId, int width, int height, bool rowIsSelected)
{
    if (auto* owner = GetOwner())
        owner->PaintTableCell (g, rowNumber, columnId, width, height, rowIsSelected);
}

// The dialog takes the click with its place in the row and its keys.
void CDlgTable::cellClicked (int rowNumber, int columnId, const juce::MouseEvent& event)
{
    if (auto* owner = GetOwner())
        owner->TableCellClicked (rowNumber, columnId, event.x, event.y, event.mods);
}

// The sunken bevel around the list.
void CDlgTable::paint (juce::Graphics& g)
{
    juce::LookAndFeel_V2::drawBevel (g, 0, 0, getWidth(), getHeight(), 2, juce::Colours::grey, juce::Colours::white,
                                  true, true);
}

// The list inside the bevel.
void CDlgTable::resized()
{
    m_list.setBounds (getLocalBounds().reduced (2));
}

// The set owner or the parent dialog.
CDialog* CDlgTable::GetOwner() const
{
    if (m_pOwner != nullptr)
        return m_pOwner;
    return dynamic_cast<CDialog*> (getParentComponent());
}
