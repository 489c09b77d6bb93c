#pragma once

// "Set Measure Number" (9252, and 13056 on the measure-number item under
// the cursor): how measure numbers are shown from the current measure on.
// The settings in force at the measure are copied into a template the
// measure-number dialog edits; a new item goes into the measure only where
// the settings differ from those in force at the measure before (the first
// measure always gets one). Which tracks show the numbers is the tracks'
// own flag; in a part score the settings go to the main score's part
// settings instead, no track changes, and the step is filed on the main
// score. The template also gives the
// current font set its measure-number font.
//
// The edit of the item under the cursor acts only on a measure-number item
// whose record is the item's own size: replayed on any other item it does
// nothing and files nothing.

#include "notation/CBarNumber.h"
#include "model/score/CScoreParts.h"
#include "tasks/core/CCruise.h"
#include "tasks/edit/TTrackShowFlags.h"

class CBarNumberTask : public CCruise
{
public:
    static constexpr int SET_COMMAND = 0x2424;
    static constexpr int EDIT_COMMAND = 0x3300;

    CBarNumberTask();

    // On a part score a shadow step on the main score keeps the main
    // score's part settings the edit changes.
    bool BeginTask (CScore* score, const juce::String& name) override;
    // The template from the settings in force, the tracks' flags, then the
    // dialog; false when the dialog is cancelled or missing, or the edited
    // item is not a measure-number item.
    bool PrepareTask() override;
    // Saves the measure and the tracks, stores the flags and, where the
    // settings change, the template as the measure's item.
    void DoIt() override;
    // The base exchange, the font set's measure-number font and the main
    // score's part settings with it.
    void SwapUndoState() override;

    // --- What the dialog shows and sets ---
    CBarNumber& GetTemplate() { return m_number; }
    // The current measure's count number ("actualNumber").
    int GetActualNumber() const { return m_actualNumber; }
    // "Start number sequence at": the number the current measure shows.
    int GetStartNumber() const { return m_actualNumber + m_number.m_numberOffset + 1; }
    void SetStartNumber (int number);
    // One flag a track: the track shows measure numbers.
    TTrackShowFlags& GetTrackFlags() { return m_trackFlags; }
    int GetBar() const { return m_numberBar; }

private:
    // The settings in force: the measure's own item, else its governing
    // measure's; null when none.
    static const CBarNumber* SettingsInForce (CScore& score, int bar);
    // Whether the template shows numbers differently from those settings.
    bool DiffersFrom (const CBarNumber* previous) const;
    // The template made the settings of a new score's measure numbers.
    void SetDefaults (CScore& score);

    CBarNumber m_number;
    std::int32_t m_numberBar = 0;
    std::int32_t m_actualNumber = 0;
    TTrackShowFlags m_trackFlags;
    // The values the snapshots do not hold, exchanged by undo and redo.
    TFontInfo m_otherFont {};
    TPartBarNumber m_otherPartSettings {};
    bool m_bPartScore = false;
};
