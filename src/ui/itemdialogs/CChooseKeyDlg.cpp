#include "ui/itemdialogs/CChooseKeyDlg.h"

#include "tasks/edit/KeySigName.h"
#include "ui/controls/ControlColours.h"

// No controls until BuildKeyGrid.
CChooseKeyDlg::CChooseKeyDlg() : CDialog ({})
{
}

// The frame's size, Done, the pictures; the keys come to the dialog.
void CChooseKeyDlg::BuildKeyGrid (int chooserIndex)
{
    m_selected = juce::jlimit (0, NUM_KEY_CHOICES - 1, chooserIndex);
    m_frame.centreWithSize (FRAME_WIDTH, FRAME_HEIGHT);
    CDialog::BuildControls();
    HideCancel();
    setWantsKeyboardFocus (true);
    m_pFocusComp = this;
    for (int i = 0; i < NUM_KEY_CHOICES; ++i)
    {
        CKSPane& pane = m_panes[static_cast<std::size_t> (i)];
        pane.m_staffSpace = PANE_STAFF_SPACE;
        pane.SetKey (i);
        AddChild (&pane, PaneBounds (i));
    }
    ShowSelection();
}

// Two rows of eight, 90 pixels apart across, 120 down.
juce::Rectangle<int> CChooseKeyDlg::PaneBounds (int index)
{
    const int column = index % 8;
    return { 10 + 90 * column, index < 8 ? 10 : 130, PANE_WIDTH, PANE_HEIGHT };
}

// The names under the pictures.
void CChooseKeyDlg::paint (juce::Graphics& g)
{
    g.setFont (m_font);
    g.setColour (ThemeColour (TThemeRole::text));
    for (int i = 0; i < NUM_KEY_CHOICES; ++i)
    {
        const juce::Rectangle<int> pane = PaneBounds (i);
        g.drawFittedText (GetKeySigName (i), pane.getX() + 2, pane.getBottom() + 2, pane.getWidth() - 4, 16,
                          juce::Justification::centred, 1, 0.7f);
    }
}

// The picture the release came from, or the one under it.
void CChooseKeyDlg::mouseUp (const juce::MouseEvent& event)
{
    for (int i = 0; i < NUM_KEY_CHOICES; ++i)
    {
        if (event.originalComponent == &m_panes[static_cast<std::size_t> (i)]
            || PaneBounds (i).contains (event.getPosition()))
        {
            m_selected = i;
            ShowSelection();
            EndDialog (i + 1);
            return;
        }
    }
}

// Left, right, up and down within the grid; the rest to the base.
bool CChooseKeyDlg::keyPressed (const juce::KeyPress& key)
{
    if (key.getModifiers().isAnyModifierKeyDown())
        return CDialog::keyPressed (key);
    const int code = key.getKeyCode();
    int index = m_selected;
    if (code == juce::KeyPress::leftKey)
        index = index > 0 ? index - 1 : index;
    else if (code == juce::KeyPress::rightKey)
        index = index < NUM_KEY_CHOICES - 1 ? index + 1 : index;
    else if (code == juce::KeyPress::downKey)
        index = index <= 7 ? index + 8 : index;
    else if (code == juce::KeyPress::upKey)
        index = index > 7 ? index - 8 : index;
    else
        return CDialog::keyPressed (key);
    m_selected = index;
    ShowSelection();
    return true;
}

// Done ends with the highlighted index + 1.
void CChooseKeyDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
        EndDialog (m_selected + 1);
}

// Exactly the picture of the index highlighted.
void CChooseKeyDlg::ShowSelection()
{
    for (int i = 0; i < NUM_KEY_CHOICES; ++i)
    {
        CKSPane& pane = m_panes[static_cast<std::size_t> (i)];
        pane.m_bSelected = i == m_selected;
        pane.repaint();
    }
}

// Built on the stack, run at the point, the result turned back into an index.
int RunChooseKeyDlg (juce::Point<int> screenPoint, int chooserIndex)
{
    CChooseKeyDlg chooser;
    chooser.BuildKeyGrid (chooserIndex);
    const int result = chooser.RunAtRect (TRANS ("Choose Key"), { screenPoint.x, screenPoint.y, 10, 10 });
    return result - 1;
}
