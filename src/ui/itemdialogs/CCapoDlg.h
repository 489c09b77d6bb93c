#pragma once

// "Set Capo Position": the capo fret (0-24, 0 no capo) and how chord
// frames show the suffix under a capo ("Don't show original suffix",
// "Show original suffix above frame", "Show altered suffix below frame"),
// on a copy of the capo task's pair that Done hands back. The French,
// German and Spanish interfaces get a frame 40 pixels wider for their
// longer texts.

#include "ui/controls/CDialog.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"

#include <array>

class CCapoTask;

class CCapoDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 320;
    static constexpr int WIDE_FRAME_WIDTH = 360;
    static constexpr int FRAME_HEIGHT = 170;
    static constexpr int NUM_MODES = 3;
    static constexpr int MAX_FRET = 24;
    // The interface languages (gLanguage) of the wide frame.
    static constexpr int LANGUAGE_FRENCH = 1;
    static constexpr int LANGUAGE_GERMAN = 3;
    static constexpr int LANGUAGE_SPANISH = 8;

    // A copy of the pair.
    CCapoDlg (int fret, int suffixMode);

    // The frame's width by the interface language.
    static int FrameWidth (int language);

    // The fret row and the three suffix radios; the fret field takes the
    // focus.
    void BuildControls() override;
    // Done reads the fret field and ends with 1, Cancel ends with 0; a
    // radio is the suffix mode.
    void buttonClicked (juce::Button* button) override;

    int m_suffixMode;
    int m_fret;
    CLabel m_fretLabel;
    CNumeric m_fretField;
    std::array<CRadioBtn, NUM_MODES> m_modes;

private:
    // Exactly the mode's radio on.
    void ShowMode();
};

// The capo task's dialog over its pair, run without a pointer; Done writes
// the pair back into the task and answers true.
bool RunCapoDlg (CCapoTask& task);
