#pragma once

#include "ui/controls/CPane.h"

// The frame of a part of a side panel: a shadowed rounded body with a title
// bar (or a flat body reaching above its top by the inset) and an inner
// panel. The title bar is m_titleHeight pixels high (0 or less: none; 5 or
// less: flat dark grey instead of the gradient); the title is stored as
// given and drawn translated. m_bFrame clear paints nothing at all,
// m_bFlatOutline draws the outline in the theme's section frame colour.
class CSectionPane : public CPane
{
public:
    // Shadow, body or title bar, outline, title, inner panel.
    void paint (juce::Graphics& g) override;

    // Stores the title and repaints.
    void SetTitle (const juce::String& title);
    // A copy of the title as stored (untranslated).
    juce::String GetTitle() const { return m_title; }

    juce::String m_title;
    int m_inset = 4;
    int m_titleHeight = 22;
    bool m_bFlatOutline = false;
    bool m_bFrame = true;
    bool m_bInnerPanel = true;
    float m_scale = 1.0f;   // not used by the paint
};
