#include "ui/dialogs/CExtractDlg.h"

#include "commands/DocumentLinks.h"
#include "commands/PartExtraction.h"
#include "files/ScoreXmlFile.h"
#include "model/items/AlertLinks.h"
#include "model/score/CScore.h"
#include "model/score/TTextBlock.h"
#include "platform/AsciiCase.h"
#include "prefs/TPrefs.h"

namespace
{
    constexpr const char* kExtractDefaultPattern = "%t-P%i-%p";
    constexpr int kExtractNameBytes = 200;
    const char* const kExtractCodes[] = { "%f", "%t", "%p", "%i" };
    const char* const kExtractMeanings[] = { "Score file name", "Score title", "Part name", "Part number" };

    // Characters no file name may hold on one of the systems scores travel to.
    bool IsIllegalInName (juce::juce_wchar c)
    {
        return c < 0x20 || c == 0x7F || juce::String ("/\\:*?\"<>|").containsChar (c);
    }
}

// The dialog's title; the controls come with BuildControls.
CExtractDlg::CExtractDlg() : CDialog (TRANS ("Extract parts"))
{
}

// The table lets go of its owner before the boxes go.
CExtractDlg::~CExtractDlg()
{
    m_table.m_pOwner = nullptr;
}

// The main score of the shown score.
CScore* CExtractDlg::MainScore()
{
    return gMainScore != nullptr ? gMainScore->GetMainScore() : nullptr;
}

// The score's own choice first, then where its file lies, then the user's
// music folder.
juce::String CExtractDlg::StartFolder (const CScore& main)
{
    if (main.m_extractPath.isNotEmpty())
        return main.m_extractPath;
    if (main.GetFilePath() != juce::File())
        return main.GetFilePath().getParentDirectory().getFullPathName();
    return gPrefs.m_musicFolder;
}

// The layout is fixed; only the table's rows follow the parts.
void CExtractDlg::BuildControls()
{
    CScore* main = MainScore();
    const int parts = main != nullptr ? main->CountParts() : 0;

    m_frame.centreWithSize (FRAME_SIZE, FRAME_SIZE);
    CDialog::BuildControls();

    AddLabel (m_captionLabel, { 20, 10, 150, 19 }, true, TRANS ("Select parts to extract") + ":",
              juce::Justification::centredLeft);

    m_table.m_pOwner = this;
    m_table.m_numRows = parts;
    m_table.m_list.setHeaderHeight (0);
    m_table.GetHeader().addColumn ({}, COLUMN_TICK, 40, 50, 500, juce::TableHeaderComponent::visible);
    m_table.GetHeader().addColumn ({}, COLUMN_NAME, 180, 50, 500, juce::TableHeaderComponent::visible);
    AddChild (&m_table, { 16, 30, 400, 200 });
    m_table.m_list.updateContent();
    const int B = m_table.getBottom();

    AddButton (m_checkAll, this, { 120, B + 10, 90, 21 }, 1, TRANS ("Check all"));
    AddButton (m_checkNone, this, { 220, B + 10, 90, 21 }, 1, TRANS ("Check none"));

    m_partBoxes.clear();
    for (int p = 0; p < parts; ++p)
    {
        auto box = std::make_unique<CCheckBox>();
        box->m_bDlgStyle = true;
        box->setBounds (0, 0, BOX_SIZE, BOX_SIZE);
        box->setToggleState (true, juce::dontSendNotification);
        m_partBoxes.push_back (std::move (box));
    }

    AddGroupBox (m_groupBox, { 16, B + 50, 470, 190 }, 1, TRANS ("File Names"));

    AddLabel (m_folderLabel, { 24, B + 70, 70, 21 }, true, TRANS ("Folder") + ":", juce::Justification::centredLeft,
              &m_font);
    int x = m_folderLabel.getRight() + 4;
    AddButton (m_folderButton, this, { x, B + 71, 470 - x, 19 }, 1,
               main != nullptr ? StartFolder (*main) : gPrefs.m_musicFolder);
    m_folderButton.m_justify = 1;

    AddLabel (m_patternLabel, { 24, B + 100, 150, 19 }, true, TRANS ("Generate part names using") + ":",
              juce::Justification::centredLeft, &m_font);
    x = m_patternLabel.getRight() + 4;
    AddEditBox (m_patternBox, this, { x, B + 100, 470 - x, 19 }, true);
    const juce::String pattern = main != nullptr ? main->m_extractNames : juce::String();
    m_patternBox.setText (pattern.isNotEmpty() ? pattern : juce::String (kExtractDefaultPattern),
                          juce::dontSendNotification);

    for (int k = 0; k < 4; ++k)
    {
        const int y = B + 120 + 20 * k;
        AddLabel (m_codeLabels[k], { 30, y, 20, 19 }, true, kExtractCodes[k], juce::Justification::centredLeft);
        AddLabel (m_meaningLabels[k], { 54, y, 150, 19 }, true, " - " + TRANS (kExtractMeanings[k]),
                  juce::Justification::centredLeft);
    }

    AddLabel (m_exampleLabel, { 16, B + 210, 454, 19 }, true, {}, juce::Justification::centred);
    MakePartName (0, true);
}

// Codes replaced by the walk; the example label takes the result.
juce::String CExtractDlg::MakePartName (int part, bool example)
{
    CScore* main = MainScore();
    juce::String documentName, title, partName;
    if (main != nullptr)
    {
        documentName = main->GetDocumentName (-1);
        TTextBlock block;
        main->GetTitleText (0, block);
        title = GetScoreInfoText (block, 0);
        if (const TPart* record = main->GetPart (part))
            partName = record->GetName();
    }
    if (title.isEmpty())
        title = "Title";

    bool hasPartCode = false;
    juce::String name = ExpandPattern (m_patternBox.getText(), documentName, title, partName, part + 1, hasPartCode);
    if (example)
        name = "Eg. " + name;
    m_exampleLabel.setText (name, juce::dontSendNotification);
    return hasPartCode ? name : juce::String();
}

// One pass over the characters; a code's letter is consumed with its "%".
juce::String CExtractDlg::ExpandPattern (const juce::String& pattern, const juce::String& documentName,
                                         const juce::String& title, const juce::String& partName, int number,
                                         bool& hasPartCode)
{
    hasPartCode = false;
    juce::String result;
    const int length = pattern.length();
    for (int i = 0; i < length; ++i)
    {
        const juce::juce_wchar c = pattern[i];
        if (c != '%')
        {
            result += juce::String::charToString (c);
            continue;
        }
        if (i == length - 1)
        {
            result += "%";
            break;
        }
        switch (pattern[i + 1])
        {
            case 'f': result += documentName; break;
            case 't': result += title; break;
            case 'p': result += partName; hasPartCode = true; break;
            case 'i': result += juce::String (number); hasPartCode = true; break;
            default: continue;   // the "%" goes, the next character is read as any other
        }
        ++i;
    }
    return result;
}

// Replaced, trimmed and cut on whole characters.
juce::String CExtractDlg::MakeLegalName (const juce::String& name)
{
    juce::String legal;
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const juce::juce_wchar c = *p;
        const juce::String next = legal + (IsIllegalInName (c) ? juce::String ("-") : juce::String::charToString (c));
        if (static_cast<int> (next.getNumBytesAsUTF8()) > kExtractNameBytes)
            break;
        legal = next;
    }
    legal = legal.trimCharactersAtStart (". ").trimCharactersAtEnd (". ");
    return legal.isNotEmpty() ? legal : juce::String ("Part");
}

// Numbered from 1 until no used name matches.
juce::String CExtractDlg::MakeUniqueName (const juce::String& name, juce::StringArray& used)
{
    juce::String unique = name;
    for (int n = 1; AsciiCase::IndexIn (used, unique) >= 0; ++n)
        unique = name + "(" + juce::String (n) + ")";
    used.add (unique);
    return unique;
}

// Done extracts, Cancel ends, the two check buttons set every box, the
// folder button chooses.
void CExtractDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        if (ExtractTickedParts())
            EndDialog (1);
    }
    else if (button == &m_cancel)
        EndDialog (0);
    else if (button == &m_checkAll || button == &m_checkNone)
    {
        for (auto& box : m_partBoxes)
            box->setToggleState (button == &m_checkAll, juce::dontSendNotification);
        repaint();
        m_table.m_list.repaint();
    }
    else if (button == &m_folderButton)
        ChooseFolder();
}

// Only the pattern box listens.
void CExtractDlg::labelTextChanged (juce::Label* label)
{
    if (label == &m_patternBox)
        MakePartName (0, true);
}

// Through the document links' chooser, in folder mode.
void CExtractDlg::ChooseFolder()
{
    if (! gDocumentLinks.chooseFile)
        return;
    TFileChoice choice;
    choice.title = TRANS ("Choose Folder");
    const juce::String shown = m_folderButton.getButtonText();
    choice.start = juce::File::isAbsolutePath (shown) ? juce::File (shown) : juce::File();
    choice.folder = true;
    const juce::File chosen = gDocumentLinks.chooseFile (choice);
    if (chosen == juce::File())
        return;
    m_folderButton.setButtonText (chosen.getFullPathName());
    if (CScore* main = MainScore())
        main->m_extractPath = chosen.getFullPathName();
}

// The views show the full score while part scores are built, written and
// destroyed, so none of them is ever on screen; a write that fails has told
// the user the file's name and ends the run.
bool CExtractDlg::ExtractTickedParts()
{
    CScore* mainPtr = MainScore();
    if (mainPtr == nullptr)
        return true;
    CScore& main = *mainPtr;

    // Only a pattern that names the parts apart is kept with the score.
    const juce::String pattern = m_patternBox.getText();
    bool hasPartCode = false;
    ExpandPattern (pattern, {}, {}, {}, 1, hasPartCode);
    if (hasPartCode)
        main.m_extractNames = pattern;

    std::vector<int> ticked;
    for (int p = 0; p < main.CountParts(); ++p)
        if (IsTicked (p))
            ticked.push_back (p);
    if (ticked.empty())
        return true;
    if (! hasPartCode)
    {
        ShowAlert (TRANS ("Extract parts"),
                   TRANS ("The file names must hold the part name (%p) or the part number (%i), or every part "
                          "would be written to the same file."));
        return false;
    }
    const juce::String folderText = m_folderButton.getButtonText();
    if (! juce::File::isAbsolutePath (folderText))
    {
        ShowAlert (TRANS ("Extract parts"), TRANS ("Choose the folder the parts are written to."));
        return false;
    }
    const juce::File folder (folderText);
    folder.createDirectory();   // a folder that cannot be made fails the first write, which names the file

    const int shownPart = main.m_curPart;
    main.ShowPart (-1, false);

    bool written = true;
    juce::StringArray used;
    for (const int p : ticked)
    {
        if (! ExtractPart (p))
            continue;
        const juce::String name = MakeUniqueName (MakeLegalName (MakePartName (p, false)), used);
        TPart* record = main.GetPart (p);
        CScore* partScore = record != nullptr ? record->partScore : nullptr;
        if (partScore == nullptr)
            continue;
        written = WriteScoreFile (*partScore, folder.getChildFile (name + NATIVE_EXTENSION)) == ERROR_NONE;
        CScore::DeletePartScore (partScore);
        if (! written)
            break;
    }

    main.m_curPart = shownPart;
    main.ShowCurrentPart();
    MakePartName (0, true);
    return written;
}

// The box's own width from x 10 on.
void CExtractDlg::TableCellClicked (int row, int columnId, int x, int, const juce::ModifierKeys&)
{
    if (columnId != COLUMN_TICK || row < 0 || row >= static_cast<int> (m_partBoxes.size()))
        return;
    CCheckBox& box = *m_partBoxes[static_cast<std::size_t> (row)];
    if (x < BOX_INSET || x > box.getWidth() + BOX_INSET)
        return;
    box.setToggleState (! box.getToggleState(), juce::dontSendNotification);
    repaint();
    m_table.m_list.repaint();
}

// Nothing past the parts of the main score.
void CExtractDlg::PaintTableCell (juce::Graphics& g, int row, int columnId, int, int height, bool)
{
    CScore* main = MainScore();
    if (main == nullptr || row < 0 || row >= main->CountParts())
        return;
    g.setColour (juce::Colours::white);
    if (columnId == COLUMN_TICK)
    {
        if (row < static_cast<int> (m_partBoxes.size()))
        {
            const juce::Graphics::ScopedSaveState saved (g);
            g.setOrigin (BOX_INSET, 0);
            m_partBoxes[static_cast<std::size_t> (row)]->paintEntireComponent (g, false);
        }
    }
    else if (columnId == COLUMN_NAME)
    {
        g.setFont (m_font);
        g.drawSingleLineText (main->GetPart (row)->GetName(), 2, height - 5, juce::Justification::left);
    }
}

// False past the boxes.
bool CExtractDlg::IsTicked (int part) const
{
    return part >= 0 && part < static_cast<int> (m_partBoxes.size())
        && m_partBoxes[static_cast<std::size_t> (part)]->getToggleState();
}

// Nothing past the boxes.
void CExtractDlg::SetTicked (int part, bool on)
{
    if (part >= 0 && part < static_cast<int> (m_partBoxes.size()))
        m_partBoxes[static_cast<std::size_t> (part)]->setToggleState (on, juce::dontSendNotification);
}

// Made on the stack, run, gone; its answer is not needed.
void RunExtractDlg()
{
    if (gMainScore == nullptr)
        return;
    CExtractDlg dialog;
    dialog.BuildControls();
    dialog.RunWithTitle (TRANS ("Extract parts"));
}
