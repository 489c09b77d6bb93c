#include "app/CGotoDlg.h"

#include "app/CScoreView.h"
#include "commands/CurrentScore.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"

#include <algorithm>

namespace
{
    constexpr int GOTO_WIDTH = 250;
    constexpr int GOTO_HEIGHT = 130;
}

// The controls at once, so the dialog can be looked at before it runs.
CGotoDlg::CGotoDlg (bool bar) : CDialog ({}), m_bBar (bar)
{
    BuildControls();
}

// The label as wide as its text, the field 6 pixels right of it.
void CGotoDlg::BuildControls()
{
    SetDialogSize (GOTO_WIDTH, GOTO_HEIGHT);
    const juce::String text = m_bBar ? "Bar Number" : "Page Number";
    const int textWidth = juce::roundToInt (m_font.getStringWidthFloat (text)) + 1;
    AddLabel (m_label, { 10, 20, textWidth, 19 }, true, text, juce::Justification::centredLeft);
    AddNumeric (m_number, this, { m_label.getRight() + 6, 20, 40, 19 }, true, 0);
    m_number.SetRange (1, GetLimit (m_bBar), 1);
    CDialog::BuildControls();
    m_pFocusComp = &m_number;
    startTimer (100);
}

// See the header.
void CGotoDlg::buttonClicked (juce::Button* button)
{
    m_number.hideEditor (false);
    if (button == &m_done)
        EndDialog (std::clamp (m_number.GetValue(), 1, GetLimit (m_bBar)));
    else if (button == &m_cancel)
        EndDialog (0);
}

// See the header.
void CGotoDlg::labelTextChanged (juce::Label* label)
{
    if (label == &m_number)
        EndDialog (std::clamp (m_number.GetValue(), 1, GetLimit (m_bBar)));
}

// See the header.
int CGotoDlg::GetLimit (bool bar)
{
    if (gScore == nullptr)
        return 1;
    if (bar)
        return std::max (1, gScore->GetNumBars());
    return gScore->IsLinearView() ? 1 : std::max (1, gScore->GetNumPages());
}

// See the header.
int CGotoDlg::Run (bool bar, juce::Component* near)
{
    if (gScore == nullptr)
        return 0;
    CGotoDlg dialog (bar);
    return dialog.RunNearComponent (near, bar ? "Go to Bar" : "Go to Page");
}

// A bar past the end is the last; a page without bars keeps the cursor bar.
void CGotoDlg::GoTo (bool bar, int n)
{
    if (gScore == nullptr || n < 1 || gScore->GetNumBars() == 0)
        return;
    CScore& score = *gScore;
    TScoreContext& context = score.GetContext();
    n = std::min (n, GetLimit (bar));
    int target = bar ? n - 1 : score.GetLineOfPage (n - 1);
    if (target < 0)
        target = context.m_measure;
    score.SetCurPosition (context.m_track, context.m_staff, target, -1);
    context.m_clock = 0;
    if (gScoreView == nullptr)
        return;
    if (score.IsLinearView())
        gScoreView->ScrollToMeasure (target);
    else
    {
        gScoreView->ScrollToPosition (context.m_track, target, context.m_staff, -1);
        gScoreView->repaint();
    }
}
