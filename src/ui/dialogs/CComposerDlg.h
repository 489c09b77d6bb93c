#pragma once

#include "ui/controls/CComboBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CRadioBtn.h"

// The Composer Tools dialog (380 x 250 with Done and Cancel): four radio
// buttons choose the tool, a small staff picks the inversion's axis and a
// combo box the scale. Every choice goes straight into gComposerTool,
// gComposerAxis and gComposerScale.
class CComposerDlg : public CDialog
{
public:
    static constexpr int WIDTH = 380;
    static constexpr int HEIGHT = 250;
    static constexpr int RADIO_GROUP = 16;

    // A five-line staff with a black head at the axis (4 pixels a
    // position, ledger lines beyond the staff); dragging moves the axis,
    // pressing chooses "Invert Pitches".
    class CPitchPane : public juce::Component
    {
    public:
        static constexpr int SIZE = 80;
        static constexpr int PIXELS_PER_POSITION = 4;

        explicit CPitchPane (CComposerDlg& owner) : m_owner (owner) {}
        // The staff, the ledger lines the axis needs and the head.
        void paint (juce::Graphics& g) override;
        // Chooses "Invert Pitches" and takes the axis from the point.
        void mouseDown (const juce::MouseEvent& event) override;
        // The axis follows the pointer.
        void mouseDrag (const juce::MouseEvent& event) override;
        // The axis of a y in the pane: (height / 2 - y) / 4 within -8..8.
        int AxisAt (int y) const;

    private:
        CComposerDlg& m_owner;
    };

    CComposerDlg();

    // The radio buttons, the label, the pitch pane and the scale box, then
    // the base's Done and Cancel.
    void BuildControls() override;
    // Done 1, Cancel 0; a radio button chooses its tool.
    void buttonClicked (juce::Button* button) override;
    // Another scale also chooses "Convert to Scale".
    void comboBoxChanged (juce::ComboBox* box) override;
    // The radio buttons from gComposerTool.
    void ShowTool();
    // Makes a tool the chosen one.
    void ChooseTool (int tool);

    CRadioBtn m_toolBtns[4];
    CLabel m_axisLabel;
    CPitchPane m_pitchPane { *this };
    CComboBox m_scaleCombo;
};

// The dialog made on the stack, titled "Composer Tools" and run; its result
// (1 Done, 0 Cancel).
int RunComposerDialog();
