#include "ui/panels/CEngraverPanel.h"

#include "model/score/CScore.h"
#include "model/score/TPart.h"

CEngraverPanel* gEngraverPanel = nullptr;

// The factory defaults, published at once.
CEngraverPanel::CEngraverPanel()
{
    setName ("CEngraverPanel");
    SetEngraverDefaults (m_engraver);
    gEngraverPanel = this;
}

// Unpublished.
CEngraverPanel::~CEngraverPanel()
{
    if (gEngraverPanel == this)
        gEngraverPanel = nullptr;
}

// A part score's settings live in its entry.
void CEngraverPanel::UpdateFromScore()
{
    if (gScore == nullptr)
        return;
    if (gScore->IsPartScore())
    {
        const TPart* part = gScore->FindPart();
        if (part == nullptr)
            return;
        m_engraver = part->engraver;
        m_noteSpacing = part->noteSpacing;
    }
    else
    {
        gScore->GetEngraverSettings (m_engraver);
        gScore->GetNoteSpacingTable (m_noteSpacing);
    }
}
