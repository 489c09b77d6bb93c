#include "ui/panels/CSearchPane.h"

#include "ui/panels/LibrarySearch.h"

// Return has put the edited text into the box already, Escape has put the
// old text back into the editor, a loss of focus keeps the editor's text:
// the editor holds the text in every case. The box takes it before the
// search, which reads the box.
void CSearchPane::editorAboutToBeHidden (juce::TextEditor* editor)
{
    const juce::String text = editor != nullptr ? editor->getText() : getText();
    setText (text, juce::dontSendNotification);
    if (text != gSearchText)
        gSearchPos = -1;
    gSearchText = text;
    LibraryFindNext();
}
