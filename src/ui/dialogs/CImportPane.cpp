#include "ui/dialogs/CImportPane.h"

#include "ui/dialogs/CNewScoreDlg.h"

// Nothing until the page lies in its dialog.
void CImportPane::paint (juce::Graphics& g)
{
    if (auto* dialog = findParentComponentOfClass<CNewScoreDlg>())
        PaintListFrame (g, { &dialog->m_importList });
}
