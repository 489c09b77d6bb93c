#pragma once

#include "ui/controls/CButton.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CScroLLBarLF.h"
#include "ui/dialogs/CKeyMapEditor.h"

#include <memory>

// "Edit Key Bindings": the key-mapping editor over the program's live key
// mappings and a "Reset Settings" button. Changes act on the live set at
// once; "Done" keeps them (1), "Cancel" puts back the whole set as it was
// when the controls were built, a reset included (0).
class CKeyBindingslDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 570;
    static constexpr int FRAME_HEIGHT = 650;

    explicit CKeyBindingslDlg (juce::KeyPressMappingSet& mappings);
    // The saved mappings, then the editor, go before the look-and-feel.
    ~CKeyBindingslDlg() override;

    // 570 x 650, "Done" and "Cancel", a full copy of the live set, the
    // editor in the highlight colour and the reset button under it.
    void BuildControls() override;

    // "Done" raises the letters the editor added to capitals, 1; "Cancel"
    // restores the saved set, 0; "Reset Settings" asks
    // first and then gives every command its default keys, the dialog open.
    void buttonClicked (juce::Button* button) override;

    // The question "Reset Settings" asks.
    static const char* const RESET_TITLE;
    static const char* const RESET_QUESTION;
    static const char* const RESET_BUTTON;

    CButton m_reset;
    CScroLLBarLF m_editorLF;
    std::unique_ptr<CKeyMapEditor> m_pEditor;
    std::unique_ptr<juce::XmlElement> m_pSavedMappings;

private:
    juce::KeyPressMappingSet& m_mappings;
};
