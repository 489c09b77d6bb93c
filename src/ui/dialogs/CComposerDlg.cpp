#include "ui/dialogs/CComposerDlg.h"

#include "tasks/edit/ComposerTools.h"

#include <algorithm>

namespace
{
    // The radio buttons' rectangles, in tool order.
    const juce::Rectangle<int> kComposerToolRects[NUM_COMPOSER_TOOLS] = {
        { 16, 10, 200, 16 }, { 16, 30, 200, 16 }, { 16, 50, 200, 16 }, { 16, 150, 200, 16 } };
    constexpr int INVERT_TOOL = 2;
    constexpr int SCALE_TOOL = 3;
    // Staff positions of the outer lines.
    constexpr int STAFF_TOP = 4;
    constexpr int LEDGER_FROM = 5;
}

// No controls until BuildControls.
CComposerDlg::CComposerDlg() : CDialog ({})
{
}

// On white, the staff from position -4 to 4 around the middle, ledger lines on even
// positions past it out to the axis, the head filled.
void CComposerDlg::CPitchPane::paint (juce::Graphics& g)
{
    const float middle = getHeight() / 2.0f;
    const float left = 8.0f;
    const float right = static_cast<float> (getWidth()) - 8.0f;
    auto yOf = [middle] (int position) { return middle - static_cast<float> (position * PIXELS_PER_POSITION); };
    g.setColour (juce::Colours::white);
    g.fillRect (getLocalBounds());
    g.setColour (juce::Colours::black);
    for (int position = -STAFF_TOP; position <= STAFF_TOP; position += 2)
        g.drawLine (left, yOf (position), right, yOf (position), 1.0f);
    const int axis = std::clamp (static_cast<int> (gComposerAxis), -MAX_COMPOSER_AXIS, MAX_COMPOSER_AXIS);
    const float cx = getWidth() / 2.0f;
    for (int position = LEDGER_FROM + 1; position <= std::abs (axis); position += 2)
    {
        const float y = yOf (axis > 0 ? position : -position);
        g.drawLine (cx - 9.0f, y, cx + 9.0f, y, 1.0f);
    }
    const float w = 2.5f * PIXELS_PER_POSITION;
    const float h = 2.0f * PIXELS_PER_POSITION;
    g.fillEllipse (cx - w / 2.0f, yOf (axis) - h / 2.0f, w, h);
}

// (height / 2 - y) / 4, kept to -8..8.
int CComposerDlg::CPitchPane::AxisAt (int y) const
{
    return std::clamp ((getHeight() / 2 - y) / PIXELS_PER_POSITION, -MAX_COMPOSER_AXIS, MAX_COMPOSER_AXIS);
}

// Pressing the staff chooses the inversion and its axis.
void CComposerDlg::CPitchPane::mouseDown (const juce::MouseEvent& event)
{
    m_owner.ChooseTool (INVERT_TOOL);
    gComposerAxis = AxisAt (event.y);
    repaint();
}

// The axis under the pointer.
void CComposerDlg::CPitchPane::mouseDrag (const juce::MouseEvent& event)
{
    gComposerAxis = AxisAt (event.y);
    repaint();
}

// The layout of the dialog's area.
void CComposerDlg::BuildControls()
{
    // The frame adds 20 across and 44 down (title bar and margins).
    m_frame.centreWithSize (WIDTH + 20, HEIGHT + 44);
    for (int tool = 0; tool < NUM_COMPOSER_TOOLS; ++tool)
    {
        CRadioBtn& radio = m_toolBtns[tool];
        AddButton (radio, this, kComposerToolRects[tool], 0, TRANS (kComposerToolNames[tool]));
        radio.setClickingTogglesState (false);
        radio.getProperties().set ("radioGroup", RADIO_GROUP);
    }
    const juce::Rectangle<int> labelRect { 32, 88, 110, 19 };
    AddLabel (m_axisLabel, labelRect, true, TRANS ("Around Scale Position"), juce::Justification::centredLeft);
    m_pitchPane.setBounds (labelRect.getRight() + 4, 60, CPitchPane::SIZE, CPitchPane::SIZE);
    addAndMakeVisible (m_pitchPane);
    AddComboBox (m_scaleCombo, this, { 34, 170, 200, 20 }, true);
    for (int scale = 0; scale < NUM_COMPOSER_SCALES; ++scale)
        m_scaleCombo.addItem (TRANS (kComposerScaleNames[scale]), scale + 1);
    m_scaleCombo.setSelectedItemIndex (std::clamp (static_cast<int> (gComposerScale), 0, NUM_COMPOSER_SCALES - 1),
                                       juce::dontSendNotification);
    ShowTool();
    CDialog::BuildControls();
}

// The chosen tool's button on, the others off.
void CComposerDlg::ShowTool()
{
    for (int tool = 0; tool < NUM_COMPOSER_TOOLS; ++tool)
        m_toolBtns[tool].setToggleState (tool == gComposerTool, juce::dontSendNotification);
}

// The tool taken and shown.
void CComposerDlg::ChooseTool (int tool)
{
    gComposerTool = std::clamp (tool, 0, NUM_COMPOSER_TOOLS - 1);
    ShowTool();
}

// Done, Cancel or a tool.
void CComposerDlg::buttonClicked (juce::Button* button)
{
    for (int tool = 0; tool < NUM_COMPOSER_TOOLS; ++tool)
        if (button == &m_toolBtns[tool])
        {
            ChooseTool (tool);
            return;
        }
    if (button == &m_done)
        EndDialog (1);
    else if (button == &m_cancel)
        EndDialog (0);
}

// The scale, and with it the scale tool.
void CComposerDlg::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &m_scaleCombo || m_scaleCombo.getSelectedItemIndex() < 0)
        return;
    gComposerScale = m_scaleCombo.getSelectedItemIndex();
    ChooseTool (SCALE_TOOL);
}

// On the stack.
int RunComposerDialog()
{
    CComposerDlg dialog;
    dialog.BuildControls();
    return dialog.RunWithTitle (TRANS ("Composer Tools"));
}
