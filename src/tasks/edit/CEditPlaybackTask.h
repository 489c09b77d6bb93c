#pragma once

// "Edit Playback" (the double-click of a slur, bend, barre, pedal, group,
// symbol or graphic): the playback dialog edits the item's playback record
// and play settings; Done writes them into the item and, with "Change all
// in track" or "Change all in score", into every other item of the same
// kind in the item's track or in every track. Replayed on an item that has
// no playback record (or one too short for its kind), the task does
// nothing and files nothing.

#include "model/items/ItemTypes.h"
#include "model/items/TPlayback.h"
#include "tasks/core/CCruise.h"
#include "tasks/edit/CLiveItemCopy.h"

#include <cstdint>

class CEditPlaybackTask : public CCruise
{
public:
    // Change-all scopes.
    enum { SCOPE_ITEM, SCOPE_TRACK, SCOPE_SCORE };
    // The note percent a slur's 0 stands for.
    static constexpr int DEFAULT_SLUR_PERCENT = 102;

    // The dialog's settings filled from the item, then the dialog; the
    // item is put back as it was whatever the dialog answers.
    bool PrepareTask() override;
    // The settings written into the item, then the change-all walk.
    void DoIt() override;

    // A line-style radio of the dialog: the slur is drawn in the style at
    // once (gSlurStylePreview, until the dialog closes); the slur itself
    // takes it only when the task is done.
    void ShowLineStyle (int style);

    // The least record length of an item type that carries a playback
    // record (the record's end); 0 for any other type.
    static int MinRecordLength (TItemType type);

    // What the dialog edits.
    bool m_bPlay = true;               // "Play": the item is not muted
    bool m_bAllVoices = false;         // "On All Voices" (symbols only)
    bool m_bIsSlur = false;
    bool m_bIsBend = false;
    int m_scope = SCOPE_ITEM;
    int m_voice = 0;                   // the item's voice
    int m_track = 0;                   // the current track
    int m_lineStyle = 0;               // slurs: 0 solid, 1 dashed, 2 dotted
    int m_notePct = DEFAULT_SLUR_PERCENT;
    bool m_bUsesPitchBend = false;     // bends: kept unless the dialog offers the box
    std::uint8_t m_flagsByte = 0;      // the item's own playback offset byte, written back
    TPlayback m_playback {};
    juce::String m_title;              // "Edit Playback", or "Edit Slur"

    CBarItem* m_pItem = nullptr;       // the item in the score

private:
    // The settings into one item; the edited item also takes its slur
    // style and note percent.
    void WriteSettings (CBarItem& item) const;
    void ChangeAll();

    CLiveItemCopy m_kept;
};
