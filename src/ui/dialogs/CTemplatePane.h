#pragma once

// One of the New Score dialog's file lists (templates, the open page's
// scores, the import page's files, the recent scores): row texts with the
// files' names and full paths beside them. Clicks go to the dialog through
// onRowClicked and onRowDoubleClicked.

#include "ui/controls/CListBox.h"
#include "ui/controls/CScroLLBarLF.h"

#include <functional>

class CTemplatePane : public CListBox
{
public:
    // Which files FillFromFolder takes.
    enum TFileKind
    {
        SCORE_FILES = 0,
        IMPORT_FILES = 1
    };

    CTemplatePane();
    ~CTemplatePane() override;

    // The selected row on the highlight gradient, odd rows striped when
    // asked, the text in white from x 3 on a baseline 3 above the bottom.
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    // A left click goes to the dialog (second argument: a single click).
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;
    // A left double click accepts the row as Done would.
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent& event) override;

    // The rows, names and paths of the folder's files of one kind (not
    // recursive): score files (".stv", ".stvx") or MIDI and MusicXML files
    // (".mid", ".xml", ".musicxml", ".mxl"), extensions of any case.
    void FillFromFolder (const juce::File& folder, int mode);

    // Adds a file as a row: its name without the extension for ".stvx" and
    // ".lrwx" (exactly), else the whole file name.
    void AddFileRow (const juce::File& file);

    // Empties rows, names and paths.
    void ClearFiles();

    // The path of a row; empty beyond the list.
    juce::String GetPath (int row) const;

    juce::StringArray m_names;   // names without extension
    juce::StringArray m_paths;   // full paths, parallel to m_names
    bool m_bStripes = false;     // odd rows get a grey stripe
    CScroLLBarLF m_scrollLF;

    std::function<void (int row, bool singleClick)> onRowClicked;
    std::function<void (int row)> onRowDoubleClicked;
};
