#pragma once

#include "ui/controls/CButton.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CDlgTable.h"
#include "ui/controls/CEditBox.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"

#include <memory>
#include <vector>

class CScore;

// "Extract parts": writes parts of the main score to native score files of
// their own. The table lists the main score's parts, each with a tick box
// (all ticked at first); the folder and a file-name pattern are kept in the
// main score (its extract path and names), so they come back with it.
//
// The pattern's codes: "%f" the score's document name, "%t" the first line
// of its title ("Title" when empty), "%p" the part's name, "%i" the part's
// number from 1. A "%" before any other character is dropped and that
// character kept; a "%" at the very end stays. Only a pattern holding "%p"
// or "%i" names the parts apart, so "Done" refuses any other.
class CExtractDlg : public CDialog
{
public:
    static constexpr int FRAME_SIZE = 520;
    // The tick column: the box is painted this far from the cell's left.
    static constexpr int BOX_INSET = 10;
    static constexpr int BOX_SIZE = 16;
    enum
    {
        COLUMN_TICK = 1,
        COLUMN_NAME
    };

    CExtractDlg();
    ~CExtractDlg() override;

    // The table over the main score's parts, the buttons, the file-name
    // group with its legend, and the example for the first part.
    void BuildControls() override;

    // The file name of a part from the pattern box, without extension;
    // with the example flag preceded by "Eg. ". The example label shows the
    // result either way; the name returned is empty when the pattern holds
    // neither "%p" nor "%i".
    juce::String MakePartName (int part, bool example);

    // The pattern walked for one part: every code replaced, hasPartCode set
    // when "%p" or "%i" occurred.
    static juce::String ExpandPattern (const juce::String& pattern, const juce::String& documentName,
                                       const juce::String& title, const juce::String& partName, int number,
                                       bool& hasPartCode);

    // A name every file system takes: path separators, the characters
    // Windows refuses and control characters become "-", dots and spaces
    // at either end go, at most 200 bytes of whole characters; "Part"
    // when nothing is left.
    static juce::String MakeLegalName (const juce::String& name);

    // The name, or the name followed by "(1)", "(2)"... when one of the
    // used names already has it (letter case ignored); the result is added
    // to the used names.
    static juce::String MakeUniqueName (const juce::String& name, juce::StringArray& used);

    void buttonClicked (juce::Button* button) override;
    // The example follows every edit of the pattern.
    void labelTextChanged (juce::Label* label) override;
    // A click on a row's tick box (the tick column, x from 10 to the box's
    // width + 10) toggles it.
    void TableCellClicked (int row, int columnId, int x, int y, const juce::ModifierKeys& mods) override;
    // The tick box 10 pixels in, or the part's name.
    void PaintTableCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;

    // Whether a part's tick box is on; false outside the parts.
    bool IsTicked (int part) const;
    void SetTicked (int part, bool on);

    CButton m_checkAll;
    CButton m_checkNone;
    CButton m_folderButton;       // the target folder's full path
    CEditBox m_patternBox;
    // One per part, painted by the table, never children of the dialog.
    std::vector<std::unique_ptr<CCheckBox>> m_partBoxes;
    CLabel m_captionLabel;
    CLabel m_patternLabel;
    CLabel m_codeLabels[4];
    CLabel m_meaningLabels[4];
    CLabel m_folderLabel;
    CGroupBox m_groupBox;
    CLabel m_exampleLabel;
    CDlgTable m_table;

private:
    // The folder chooser from the folder button's path; the choice is
    // shown and kept in the main score.
    void ChooseFolder();
    // "Done": refuses a pattern without a part code, then extracts and
    // writes each ticked part with the full score on screen, and shows the
    // current part again. False when it stopped (refused or a write
    // failed): the dialog stays open.
    bool ExtractTickedParts();
    // The main score whose parts are listed, or null.
    static CScore* MainScore();
    // The folder shown first: the score's extract path, else its file's
    // folder, else the "MusicFolder" preference.
    static juce::String StartFolder (const CScore& main);
};

// File > Extract Parts...: the dialog over gMainScore's parts, titled
// "Extract parts"; nothing without a score.
void RunExtractDlg();
