#pragma once

// "Edit Playback" ("Edit Slur" for a slur): how an item with a playback
// record plays. "Play", "On All Voices" and the short form of the playback
// controls over a copy of the record (with the change-all boxes); a slur
// adds its line style, drawn in the score at once from the task's copy (the
// slur itself takes it only on Done), and its note percent as the
// controls' duration.
// Done hands everything to the playback task; Cancel hands nothing.

#include "model/items/TPlayback.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CRadioBtn.h"
#include "ui/panels/CMarkPlaybackPane.h"

#include <array>

class CEditPlaybackTask;

class CPlaybackDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 660;
    static constexpr int FRAME_HEIGHT = 400;
    static constexpr int NUM_STYLES = 3;
    static constexpr int PANE_Y = 54;
    static constexpr int PANE_NARROWING = 60;

    explicit CPlaybackDlg (CEditPlaybackTask& task);

    // The frame, the base's buttons, the boxes, the slur's style radios and
    // the playback controls filled for the item's voice.
    void BuildControls() override;

    // Done, Cancel and the style radios.
    void buttonClicked (juce::Button* button) override;

    // The radios showing the style.
    void ShowStyle();

    CEditPlaybackTask& m_task;
    TPlayback m_playback {};
    int m_style = 0;
    CCheckBox m_play, m_allVoices;
    std::array<CRadioBtn, NUM_STYLES> m_styles;
    CMarkPlaybackPane m_playbackPane;
};

// The playback task's dialog at the item, titled by the task ("Edit Slur"
// or "Edit Playback"); true for Done.
bool RunPlaybackDlg (CEditPlaybackTask& task);
