#pragma once

// The New Score dialog's template folder tree: one row per visible folder
// of the template tree, indented by its level, with the tree's connectors.
// The rows' elements (the "folder" children of the tree) are held by the
// dialog; a click goes to it through onFolderClicked.

#include "ui/controls/CListBox.h"
#include "ui/controls/CScroLLBarLF.h"

#include <functional>

class CFolderPane : public CListBox
{
public:
    CFolderPane();
    ~CFolderPane() override;

    // Square or line, the highlight, the name and the connectors of a row.
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    // The dialog opens or closes the folder and lists its templates.
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;

    // The elements shown as rows, in display order (owned by the dialog's tree).
    const juce::Array<juce::XmlElement*>* m_pRows = nullptr;
    std::function<void (int row)> onFolderClicked;
    CScroLLBarLF m_scrollLF;

private:
    // The level of a row's folder; 0 when absent.
    int GetLevel (int row) const;
};
