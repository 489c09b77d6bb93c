#include "ui/dialogs/CRecentPane.h"

#include "ui/dialogs/CNewScoreDlg.h"

// Nothing until the page lies in its dialog.
void CRecentPane::paint (juce::Graphics& g)
{
    if (auto* dialog = findParentComponentOfClass<CNewScoreDlg>())
        PaintListFrame (g, { &dialog->m_recentList });
}
