#include "ui/dialogs/CHSDlg.h"

#include "commands/ScoreStyleFile.h"
#include "model/score/CScore.h"
#include "platform/CSafeXmlReader.h"
#include "platform/DataFolders.h"
#include "platform/AsciiCase.h"
#include "platform/ScopedCMessages.h"

#include <algorithm>

namespace
{
    constexpr int STYLE_FRAME_WIDTH = 450;
    constexpr int STYLE_FRAME_HEIGHT = 330;
    const juce::Rectangle<int> kStyleListBounds { 10, 10, 150, 260 };
    constexpr int STYLE_BOX_X = 180, STYLE_BOX_Y = 10, STYLE_BOX_STEP = 18;
    constexpr int STYLE_BOX_WIDTH = 180, STYLE_BOX_HEIGHT = 16;

    // Whether the file's outer element is a "ScoreStyle" (in any case); the
    // text is read no further than that element's start.
    bool IsScoreStyleFile (const juce::File& file)
    {
        const ScopedCMessages cMessages;
        juce::FileInputStream input (file);
        if (! input.openedOk() || input.getTotalLength() <= 0)
            return false;
        CSafeXmlReader reader (input, input.getTotalLength(), CSafeXmlReader::TDocumentType::NAMED);
        return reader.NextChild() && AsciiCase::Equal (reader.Current().getTagName(), "ScoreStyle");
    }
}

// See the header.
void CHSDlg::CStyleList::handleCommandMessage (int commandId)
{
    if (auto* dialog = findParentComponentOfClass<CHSDlg>())
        dialog->handleCommandMessage (commandId);
}

// Untitled until it runs.
CHSDlg::CHSDlg() : CDialog ({}) {}

// The task is deleted with the dialog (the member does it).
CHSDlg::~CHSDlg() = default;

// The frame, the buttons, then the list and the boxes when the folder is
// there.
void CHSDlg::BuildControls()
{
    SetDialogSize (STYLE_FRAME_WIDTH - 20, STYLE_FRAME_HEIGHT - 50);
    CDialog::BuildControls();

    if (! GetLibrariesFolder ("Score Styles").isDirectory() && ! GetUserScoreStylesFolder().isDirectory())
        return;

    const juce::Array<juce::File> files = ListScoreStyles (IsScoreStyleFile);
    for (const juce::File& file : files)
    {
        m_list.m_rows.add (file.getFileNameWithoutExtension());
        m_paths.add (file.getFullPathName());
    }
    m_list.updateContent();
    AddChild (&m_list, kStyleListBounds);
    m_list.setColour (juce::ListBox::backgroundColourId, juce::Colours::white.withAlpha (0.1f));

    const char* const texts[] = { "Load Text Fonts", "Load Engraver Settings", "Load Note Spacing" };
    CCheckBox* const boxes[] = { &m_textFonts, &m_engraver, &m_spacing };
    for (int i = 0; i < 3; ++i)
        AddButton (*boxes[i], this, { STYLE_BOX_X, STYLE_BOX_Y + i * STYLE_BOX_STEP, STYLE_BOX_WIDTH, STYLE_BOX_HEIGHT },
                   1, TRANS (texts[i]));

    m_list.selectRow (0);
}

// See the header.
void CHSDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
        EndDialog (1);
    else if (button == &m_cancel)
        EndDialog (0);
}

// The selected row's path, then the restore, then the chosen parts on the
// score the task keeps (the one shown), so that the restore always undoes
// exactly what the preview did.
void CHSDlg::handleCommandMessage (int)
{
    if (m_pTask == nullptr)
        return;
    const juce::String path = GetSelectedPath();
    m_pTask->Restore();

    CScore* score = m_pTask->GetScore();
    if (score == nullptr || path.isEmpty())
        return;
    const juce::File file (path);
    if (! file.existsAsFile())
        return;
    const auto root = CSafeXmlReader::ParseFile (file);
    if (root == nullptr)
        return;

    const int pages = score->GetNumPages();
    ReadScoreStyle (*score, *root,
                    TStyleParts { false, m_textFonts.getToggleState(), m_engraver.getToggleState(),
                                  m_spacing.getToggleState() });
    if (score->GetNumPages() != pages && gTaskLinks.updatePagePanes != nullptr)
        gTaskLinks.updatePagePanes (*score);
    if (gTaskLinks.repaintScoreView != nullptr)
        gTaskLinks.repaintScoreView();
}

// The new task in, the old one deleted.
void CHSDlg::SetTask (std::unique_ptr<CStyleTask> task)
{
    m_pTask = std::move (task);
}

// The row's entry of the path list.
juce::String CHSDlg::GetSelectedPath() const
{
    const int row = m_list.getSelectedRow();
    return row >= 0 && row < m_paths.size() ? m_paths[row] : juce::String();
}

// Built, set from the flags, bound to the shown score, run, restored; the
// answers are read before the dialog goes.
bool RunScoreStyleDialog (juce::File& file, bool& textFonts, bool& engraver, bool& spacing)
{
    CHSDlg dialog;
    dialog.BuildControls();
    dialog.m_textFonts.setToggleState (textFonts, juce::dontSendNotification);
    dialog.m_engraver.setToggleState (engraver, juce::dontSendNotification);
    dialog.m_spacing.setToggleState (spacing, juce::dontSendNotification);

    // The preview changes the shown score (a part while one is shown), so
    // the task keeps that score's state, not the main score's.
    auto task = std::make_unique<CStyleTask>();
    task->BeginTask (gScore, TRANS ("Score Style"));
    dialog.SetTask (std::move (task));

    const int result = dialog.RunWithTitle (TRANS ("Choose Score Style"));
    dialog.m_pTask->Restore();
    if (result <= 0)
        return false;

    const juce::String path = dialog.GetSelectedPath();
    file = path.isNotEmpty() ? juce::File (path) : juce::File();
    textFonts = dialog.m_textFonts.getToggleState();
    engraver = dialog.m_engraver.getToggleState();
    spacing = dialog.m_spacing.getToggleState();
    return true;
}
