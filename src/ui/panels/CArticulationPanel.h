#pragma once

#include "model/items/TPlayback.h"
#include "ui/controls/CButton.h"
#include "ui/controls/CSectionPane.h"
#include "ui/panels/CChildPanel.h"
#include "ui/panels/CMarkPlaybackPane.h"
#include "ui/panels/CMarkTablePane.h"

#include <array>

// The "Articulations" page of the inspector: the grid of the 38 articulation
// entries (CMarkTablePane: 26 normal, 12 jazz) over the playback controls
// (CMarkPlaybackPane, full form) of the entry chosen, in the section "Edit
// Articulations". The page shows the current track's articulation playback,
// copied into gMarkPlayback; every change of the controls is copied at once
// into the track's slot of the entry, without undo. "Apply" gives every
// mark of the entry's kind on the current track (only the selected ones
// while the score has a selection) the entry's playback, as one undoable
// "Add Mark".
//
// Entries, their track slots and their mark codes:
//   0-23   slots 0-23    the articulation palette's marks (cell = entry)
//   24, 25 slots 40, 41  the major and minor trill (codes 0, 1)
//   26-37  slots 24-35   the jazz marks, codes 70-81
class CArticulationPanel : public CChildPanel
{
public:
    static constexpr int NUM_ENTRIES = 38;
    static constexpr int FIRST_TRILL_ENTRY = 24;
    static constexpr int FIRST_JAZZ_ENTRY = 26;
    static constexpr int LAST_ENTRY = NUM_ENTRIES - 1;
    static constexpr int FIRST_JAZZ_CODE = 70;

    CArticulationPanel();

    // The track's articulation slot an entry is read from and written to
    // (-1 for no entry).
    static int SlotOfEntry (int entry);
    // The mark code (kind) an entry stands for (-1 for no entry).
    static int CodeOfEntry (int entry);

    // Every control enabled for a score with tracks and measures; the
    // entries loaded from the current track and the current one shown.
    // Without tracks or measures every record of gMarkPlayback is zeroed and
    // entry 0 becomes current. Nothing without a score.
    void UpdateFromTrack();

    // A cell clicked in the table (the cell index of the table shown):
    // its entry becomes current and the controls show it.
    void handleCommandMessage (int cell) override;
    // "Apply".
    void buttonClicked (juce::Button* button) override;

    // The current entry's playback given to the marks of its kind on the
    // current track of the main score (only the selected ones while the
    // shown score has a selection), filed as "Add Mark"; false when no mark
    // changed (nothing is filed then).
    bool ApplyToMarks();

    CMarkTablePane m_table;
    CMarkPlaybackPane m_playback;
    CButton m_applyBtn;
    CSectionPane m_section;

private:
    // The entry made current and shown in the controls, its slot the one
    // they write.
    void ShowEntry (int entry);
};

// The playback of the articulation entries while the page shows a track
// (entries 0-37 used), and the entry shown (0-37).
extern std::array<TPlayback, 64> gMarkPlayback;
extern int gCurMarkIndex;

// Zeroes the table, entry 0 current.
void ResetArticulationPanelGlobals();
