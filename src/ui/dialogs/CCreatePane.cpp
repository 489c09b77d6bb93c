#include "ui/dialogs/CCreatePane.h"

#include "ui/dialogs/CNewScoreDlg.h"

// Nothing until the page lies in its dialog.
void CCreatePane::paint (juce::Graphics& g)
{
    if (auto* dialog = findParentComponentOfClass<CNewScoreDlg>())
        PaintListFrame (g, { &dialog->m_folderPane, &dialog->m_templateList });
}
