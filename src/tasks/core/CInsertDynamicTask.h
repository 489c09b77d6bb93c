#pragma once

// "Insert Dynamic" (palette items 0-15) and "Insert Hairpin" (16 on): the
// dynamic or hairpin at the press, dragged into place (a hairpin by its
// end). At the release a dynamic takes the place of the nearest note; a
// hairpin clicked without a drag reaches over the selected notes from the
// nearest one. Ctrl at the press copies the item to every later shown
// track, Alt only to the later tracks with a note in the measure. The
// command ids 22016-22272 make the task at the current position and drop
// it at once.

#include "tasks/core/CDragTask.h"

#include <array>

class CInsertDynamicTask : public CDragTask
{
public:
    static constexpr int FIRST_HAIRPIN_ITEM = 16;
    static constexpr int DECRESCENDO_ITEM = 17;
    static constexpr int DOUBLE_HAIRPIN_ITEM = 18;
    static constexpr int CRESC_TEXT_ITEM = 19;
    static constexpr int DECRESC_TEXT_ITEM = 20;
    static constexpr int MAX_TRACKS = 128;
    // The controller a dynamic plays when its track names none in 0-127.
    static constexpr int DEFAULT_CONTROLLER = 7;
    // Above the staff for a press in its upper half.
    static constexpr int ABOVE_V_OFFSET = -800;
    static constexpr int HAIRPIN_OPENING = 75;
    static constexpr int HAIRPIN_END_H_OFFSET = 400;
    static constexpr int STRETCHED_END_H_OFFSET = 100;
    static constexpr int HAIRPIN_OFFSET_CLOCK = -10;

    // The drag on the score at its current position, then the dynamic or
    // hairpin of the palette's item code; Ctrl and Alt are read here.
    bool BeginTask (CScore* score, const juce::String& name) override;
    using CDragTask::BeginTask;

    // The drop: placement, copies to later tracks, filed.
    void OnMouseUp (TDragInfo& drag) override;
    // The release without a drag, for a dynamic inserted by its command.
    void DropAtPress();

    // The controller a track's dynamics play: its own, else the "Volume"
    // of its device; a number outside 0-127 gives 7 (found reports whether
    // one was named at all).
    static int VolumeControllerOf (const CTrack& track, bool& found);
    // The seven playback levels of a hairpin of a palette item.
    static std::array<std::int16_t, 7> LevelsOf (int item);

    bool m_allTracks = false;
    bool m_noteTracks = false;
    std::array<std::uint8_t, MAX_TRACKS> m_copyTracks {};

private:
    // The records, inserted into the track-bar at the press; null without room.
    CBarItem* MakeDynamic (int item);
    CBarItem* MakeHairpin (int item);
    // The hairpin from the note nearest its start to the last of the
    // selected notes that follow it.
    void StretchOverSelection (CTrkBar& trkBar, CBarItem& hairpin);
    // Copies of the item in the later tracks m_copyTracks names.
    void CopyToTracks (CBarItem& item, bool align);
    // The vertical offset of the press: above the staff for its upper half.
    int PressVOffset() const;
};
