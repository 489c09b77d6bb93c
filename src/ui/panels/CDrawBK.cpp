#include "ui/panels/CDrawBK.h"

#include "commands/DocumentLinks.h"
#include "model/score/CScore.h"
#include "ui/controls/ControlColours.h"
#include "ui/controls/ControlFonts.h"
#include "ui/panels/FillPaperBackground.h"

// The swatch's index.
CDrawBK::CDrawBK (int paperIndex) : m_index (paperIndex)
{
    setName ("CDrawBK");
}

// See the header.
juce::Font CDrawBK::NameFont()
{
    return InterfaceFont (10.0f);
}

// The swatch's width, NAME_HEIGHT at its bottom.
juce::Rectangle<int> CDrawBK::NameArea() const
{
    return getLocalBounds().removeFromBottom (NAME_HEIGHT);
}

// The name squeezed to 0.7 of its width at most, the sample, the frame.
void CDrawBK::paint (juce::Graphics& g)
{
    if (gScore == nullptr)
        return;
    const int w = getWidth();
    const int h = getHeight();
    const juce::Colour darkGrey (0xff555555);
    // The name stands on the group box's ground, in its title's colour: the
    // frame's dark grey does not show on a dark ground.
    g.setFont (NameFont());
    g.setColour (ThemeColour (TThemeRole::groupText));
    g.drawFittedText (TRANS (GetPaperTexture (m_index).name), NameArea(), juce::Justification::centred, 1, 0.7f);

    const juce::Rectangle<int> sample (0, 0, w, h - NAME_HEIGHT);
    FillPaperBackground (g, m_index);
    g.fillRect (sample);
    g.setColour (gScore->m_background == m_index ? juce::Colour (0xffff0000) : darkGrey);
    g.drawRect (sample, 2);
}

// Both changed marks of the main score, which the file keeps.
void CDrawBK::mouseDown (const juce::MouseEvent&)
{
    if (gScore == nullptr)
        return;
    gScore->m_background = m_index;
    CScore* main = gScore->GetMainScore();
    if (gScore->IsPartScore())
        main->m_partBackground = m_index;
    for (CScore* score : { gScore, main })
    {
        score->m_bModified = true;
        score->m_bAutoSaveDirty = true;
    }
    if (gDocumentLinks.repaintMainView)
        gDocumentLinks.repaintMainView();
    if (auto* parent = getParentComponent())
        parent->repaint();
}
