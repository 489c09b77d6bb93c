#include "ui/panels/CTimeCodeView.h"

#include "commands/DocumentLinks.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"

// The section frame without title bar.
CTimeCodeView::CTimeCodeView()
{
    setName ("CTimeCodeView");
    SetTitle ("TimeCode Settings");
    m_titleHeight = 0;
}

// The flag of the current score's position record.
void CTimeCodeView::visibilityChanged()
{
    if (gScore == nullptr)
        return;
    gScore->GetContext().m_flags[TScoreContext::FLAG_TIME_CODE] = isVisible() ? 1 : 0;
    if (gDocumentLinks.repaintMainView)
        gDocumentLinks.repaintMainView();
}
