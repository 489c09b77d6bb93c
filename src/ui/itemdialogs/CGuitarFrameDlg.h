#pragma once

// "Edit Chord": one guitar chord frame edited in place while the dialog
// runs: its stored name and whether it is always shown instead of the
// built name, "Always Show Frame", the fret at the grid's top ("Fret
// Position", 1-24), the fewest fret rows ("Always Display", at least 3 to
// 6, raised to the highest dot) and, on the large frame pane, its dots,
// open and muted strings, barres and fingers. Each change repaints the
// page through the task when there is one (a frame of a score); the
// opener (EditChordFrame) files the task on Done and puts the frame back
// byte for byte on anything else.

#include "ui/controls/CCheckBox.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CEditBox.h"
#include "ui/controls/CLabel.h"
#include "ui/itemdialogs/CFramePane.h"

#include <array>

class CScoreTask;
struct CGuitarFrame;

class CGuitarFrameDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 420;
    static constexpr int FRAME_HEIGHT = 446;
    static constexpr int NUM_FRET_POSITIONS = 24;
    static constexpr int MIN_SHOWN_FRETS = 3;
    static constexpr int MAX_SHOWN_FRETS = 6;
    static constexpr int NUM_HELP_LABELS = 4;

    CGuitarFrameDlg();

    // Builds the controls over the frame and the task (none for a frame of
    // the chord library).
    void SetupControls (CGuitarFrame& frame, CScoreTask* task);

    // Done ends with 1, Cancel with 0; the two boxes write their flags.
    void buttonClicked (juce::Button* button) override;
    // The name field stores the frame's name (at most 15 bytes).
    void labelTextChanged (juce::Label* label) override;
    // The fret position is the grid's top fret; the fret count the fewest
    // rows shown, raised to the highest dot.
    void comboBoxChanged (juce::ComboBox* box) override;

    CGuitarFrame* m_pFrame = nullptr;
    CScoreTask* m_pTask = nullptr;
    CComboBox m_fretPosition;
    CComboBox m_fretCount;
    CLabel m_fretPositionLabel;
    CLabel m_fretCountLabel;
    std::array<CLabel, NUM_HELP_LABELS> m_help;
    CEditBox m_name;
    CCheckBox m_useName;
    CCheckBox m_alwaysShow;
    CFramePane m_pane;

private:
    // The pane and the page repainted.
    void Changed();
};

// The frame editor's dialog, a call-out at the screen rectangle titled
// "Edit Chord"; true for Done.
bool RunGuitarFrameDlg (CGuitarFrame& frame, CScoreTask* task, juce::Rectangle<int> screenRect);
