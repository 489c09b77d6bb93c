#pragma once

#include "ui/controls/CDlgTableHeaderComponent.h"
#include "ui/controls/CDlgTableListBox.h"
#include "ui/controls/CScroLLBarLF.h"

class CDialog;

// A column table for dialogs: rows 18 high under a 20-pixel header, one
// row selected at a time, thin scroll bars, in a 2-pixel bevel. It draws
// nothing of its own: cells, row backgrounds and clicks go to the owning
// dialog (the table's parent when no owner is set). The holder adds the
// columns to the header, sets the row count and refreshes the list.
class CDlgTable : public juce::Component, public juce::TableListBoxModel
{
public:
    static constexpr int ROW_HEIGHT = 18;
    static constexpr int HEADER_HEIGHT = 20;

    CDlgTable();
    ~CDlgTable() override;

    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int rowNumber, int width, int height, bool rowIsSelected) override;
    void paintCell (juce::Graphics& g, int rowNumber, int columnId, int width, int height, bool rowIsSelected) override;
    void cellClicked (int rowNumber, int columnId, const juce::MouseEvent& event) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The header the holder adds its columns to.
    juce::TableHeaderComponent& GetHeader() { return m_list.getHeader(); }

    CDlgTableListBox m_list;
    CScroLLBarLF m_look;
    CDialog* m_pOwner = nullptr;
    int m_numRows = 0;

private:
    // The owner, else the parent as a dialog; null when neither is one.
    CDialog* GetOwner() const;
};
