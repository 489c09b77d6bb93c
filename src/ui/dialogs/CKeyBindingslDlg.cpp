/*
 * Edits the program's key mappings in place, with a saved copy as the way back. Building the
 * controls first takes that copy and then puts a new editor over the same live set. The buttons
 * decide what becomes of the changes: one ending keeps them, the other reads the copy back, and a
 * reset leaves the dialog running so that it can still be cancelled.
 */
#include "ui/dialogs/CKeyBindingslDlg.h"

#include "model/items/AlertLinks.h"
#include "platform/KeyText.h"
#include "ui/controls/ControlColours.h"

const char* const CKeyBindingslDlg::RESET_TITLE = "Reset to defaults";
const char* const CKeyBindingslDlg::RESET_QUESTION = "Are you sure you want to reset all the key-mappings to their default state?";
const char* const CKeyBindingslDlg::RESET_BUTTON = "Reset";

namespace
{
    constexpr int EDITOR_X = 10;
    constexpr int EDITOR_Y = 10;
    constexpr int EDITOR_WIDTH = 440;
    constexpr int RESET_WIDTH = 120;
}

// Untitled until it runs; the button and the look are made with it.
CKeyBindingslDlg::CKeyBindingslDlg (juce::KeyPressMappingSet& mappings) : CDialog ({}), m_mappings (mappings)
{
    m_reset.setButtonText (TRANS ("Reset Settings"));
}

// See the header.
CKeyBindingslDlg::~CKeyBindingslDlg()
{
    m_pSavedMappings.reset();
    // The editor refers to m_editorLF without owning it, so it lets go of it before it is deleted.
    // It is null when BuildControls has not run.
    if (m_pEditor != nullptr)
        m_pEditor->setLookAndFeel (nullptr);
    m_pEditor.reset();
}

// See the header.
void CKeyBindingslDlg::BuildControls()
{
    m_frame.centreWithSize (FRAME_WIDTH, FRAME_HEIGHT);
    CDialog::BuildControls();

    // Taken before the new editor exists, so the copy holds none of the changes made in it.
    m_pSavedMappings = KeyText::WriteMappings (m_mappings, false);

    if (m_pEditor != nullptr)
        removeChildComponent (m_pEditor.get());
    m_pEditor = std::make_unique<CKeyMapEditor> (m_mappings);
    m_pEditor->setColours (AlphaOf (ThemeColour (TThemeRole::hilite1), 0.25f), juce::Colours::white);
    m_pEditor->setLookAndFeel (&m_editorLF);
    addAndMakeVisible (m_pEditor.get());
    // At a height of 650 the editor is 604 tall and ends at y 614, 5 above the reset button at
    // 619.
    m_pEditor->setBounds (EDITOR_X, EDITOR_Y, EDITOR_WIDTH, getHeight() - 46);

    addAndMakeVisible (m_reset);
    m_reset.setBounds (m_pEditor->getRight() - RESET_WIDTH, getHeight() - 31, RESET_WIDTH, 21);
    m_reset.addListener (this);
}

// See the header.
void CKeyBindingslDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        KeyText::MakeCanonical (m_mappings);
        EndDialog (1);
    }
    else if (button == &m_cancel)
    {
        if (m_pSavedMappings != nullptr)
            KeyText::ReadMappings (m_mappings, *m_pSavedMappings);
        EndDialog (0);
    }
    else if (button == &m_reset)
    {
        // Without the question's link nothing is reset.
        if (gAlertLinks.askOkCancel != nullptr
            && gAlertLinks.askOkCancel (TRANS (RESET_TITLE), TRANS (RESET_QUESTION), TRANS (RESET_BUTTON)))
            m_mappings.resetToDefaultMappings();
    }
}
