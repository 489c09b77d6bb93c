#pragma once

#include "prefs/TEngraverSettings.h"
#include "prefs/TNoteSpacing.h"
#include "ui/panels/CChildPanel.h"

// The "Engraver" page of the layout panel: the current score's engraver
// settings and note spacing. It works on copies of the two records, taken
// from the shown score, or from its entry in the parts list for a part
// score, at each refresh. The one panel publishes itself in gEngraverPanel
// while it lives.
class CEngraverPanel : public CChildPanel
{
public:
    CEngraverPanel();
    ~CEngraverPanel() override;

    // The working copies taken from the current score (a part score: its
    // parts-list entry) and shown. Nothing without a current score or for a
    // part whose entry is missing.
    void UpdateFromScore();

    TEngraverSettings m_engraver;   // working copy, the factory defaults until the first refresh
    TNoteSpacing m_noteSpacing;     // working copy
};

extern CEngraverPanel* gEngraverPanel;
