#pragma once

// A click with the note tool: the note or rest of the entry settings is
// inserted at the clicked place ("Insert Note") and the same press drags
// it as a note drag does. A note on the staff position of an earlier note
// of its staff and voice in the measure takes that note's pitch and
// accidental when no accidental is chosen. With "Correct" on, a note that
// overfills its voice asks whether to go on; "No" gives the measure back
// and the task is not filed. The question goes through the alert links'
// yes-no question; without it the insertion goes on.

#include "tasks/edit/CDragNoteTask.h"

struct CTrack;

// Removes the note drags' links (gNoteDragLinks).
void ResetInsertNoteGlobals();

class CInsertNoteTask : public CDragNoteTask
{
public:
    // The played and notated durations of an entry: the value (modulo 9)
    // with its dots, scaled by a tuplet (actual notes in the time of normal
    // ones); a grace note plays half; the played length is then
    // "StepDurationPct" of it.
    struct TDurations
    {
        int duration = 0;
        int played = 0;
    };
    static TDurations EntryDurations (int valueIndex, int dots, int tupletActual, int tupletNormal, bool grace,
                                      int stepDurationPct);

    // Inserts the note or rest of the score's context at its slot; false
    // when nothing could be inserted (the caller swaps back and deletes).
    bool BeginTask (CScore* score, const juce::String& name, CScoreItem* item);
    using CDragTask::BeginTask;
    // The drag's release, then always changed; the overfill question.
    void OnMouseUp (TDragInfo& drag) override;

    // The drum map menu of a track: its 48 entries (ids 1-48) as pitch name
    // and sound name, the entry of the pitch ticked; columns gets
    // int(sqrt(48) × 0.5).
    static juce::PopupMenu DrumMapMenu (CTrack& track, int pitch, int& columns);
    // How the drum-map menu shows: at the pointer in exactly that many columns.
    static juce::PopupMenu::Options DrumMenuOptions (int columns);

    // The head value of a note entered on a tablature string (fret 0).
    static constexpr int TABLATURE_HEAD = 32;

    bool m_keepAccidentals = false;     // no accidental chosen: earlier ones carry

private:
    // The new note takes pitch and accidental from an earlier head on its position.
    void CarryEarlierAccidental (CRawNote& note);
    // Whether a voice of the measure now runs past the measure's length.
    bool VoiceOverfilled() const;
    // The head and pitch of a click on a drum or tablature track.
    static void SetMappedPitch (CTrack& track, TScoreContext& ctx);
    // Shift on a drum track: the new head takes a drum map entry chosen from a menu.
    void ChooseDrumSound();
};
