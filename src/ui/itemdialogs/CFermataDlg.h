#pragma once

// "Fermata Settings": whether a fermata holds the music, for how long (in
// tenths of a second, 0-255: the pause is one byte), and which of the three
// fermata shapes it shows. It reads the mark of the mark edit's note copy;
// Done hands the choices to the task (CEditMarkTask::ApplyFermata), Cancel
// leaves the mark as it was.

#include "model/items/TPlayback.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CFontCharBtn.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"

#include <array>
#include <functional>

class CEditMarkTask;
struct TNoteMark;

class CFermataDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 340;
    static constexpr int FRAME_HEIGHT = 150;
    static constexpr int NUM_TYPES = 3;
    static constexpr int MAX_PAUSE = 255;
    static constexpr juce::juce_wchar GLYPHS[NUM_TYPES] = { 0xE4C0, 0xE4C4, 0xE4C6 };

    // A fermata glyph button that knows its place in the row; a press makes
    // its shape the dialog's type.
    class CSymbolPane : public CFontCharBtn
    {
    public:
        void mouseDown (const juce::MouseEvent& event) override;

        int m_index = 0;
        std::function<void (int)> m_choose;
    };

    CFermataDlg();

    // The frame, the base's buttons, the mark's type, pause and "Play" shown.
    void SetupControls (const TNoteMark& mark);

    // Done hands the choices on and ends with 1; Cancel ends with 0.
    void buttonClicked (juce::Button* button) override;

    // The type and the three buttons pressed only at it.
    void ChooseType (int type);

    int m_type = 0;
    TPlayback m_playback {};
    // Done's receiver: "Play", the pause and the type.
    std::function<void (bool, int, int)> m_apply;

    CCheckBox m_play;
    CLabel m_pauseLabel, m_tenthsLabel, m_typeLabel;
    CNumeric m_pause;
    std::array<CSymbolPane, NUM_TYPES> m_types;
};

// The mark edit's fermata: the dialog over the mark in the task's note
// copy, titled "Fermata Settings"; Done applies it through the task.
bool RunFermataDlg (CEditMarkTask& task);
