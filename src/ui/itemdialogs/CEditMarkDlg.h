#pragma once

// "Edit Articulation": how one articulation mark of a note plays. The
// mark's symbol above the playback controls in their dialog form, which
// edit the dialog's own copy of the record; Done hands the copy and the
// change-all scope back (0 this mark, 1 every such mark of the track, 2 of
// the score; the track box wins when both are on), Cancel leaves the
// caller's record as it was.

#include "model/items/TPlayback.h"
#include "ui/controls/CDialog.h"
#include "ui/itemdialogs/CMarkPane.h"
#include "ui/panels/CMarkPlaybackPane.h"

class CEditMarkTask;
struct TScoreContext;

class CEditMarkDlg : public CDialog
{
public:
    static constexpr int WIDTH = 650;
    static constexpr int HEIGHT = 402;

    // A copy of the record and the code; the track and voice of the
    // context (a voice below 0 is voice 0) fill the MIDI lists.
    CEditMarkDlg (const TPlayback& record, int code, const TScoreContext& context);

    // The frame, the symbol at (150, 10) 266 x 40, the playback controls at
    // (0, 50) with the change-all boxes, showing the copy.
    void BuildControls() override;
    // Done takes the scope and ends with 1; Cancel ends with 0.
    void buttonClicked (juce::Button* button) override;

    TPlayback m_record;
    int m_code = 0;
    int m_track = -1;
    int m_voice = 0;
    int m_scope = 0;
    CMarkPlaybackPane m_playbackPane;
    CMarkPane m_markPane;
};

// Runs the dialog titled "Edit Articulation" over a copy of the record; on
// Done the copy goes back over the record and the scope into *scope (when
// given) and the answer is true.
bool RunEditMarkDlg (TPlayback& record, int code, const TScoreContext& context, int* scope);

// The mark edit's articulation dialog: the mark in the task's note copy,
// its code, the score's context and the task's scope.
bool RunEditMarkDlgForTask (CEditMarkTask& task);
