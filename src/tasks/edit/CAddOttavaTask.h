#pragma once

// "Edit Ottava": an 8va, 8vb or 15ma line added over the selected notes (or
// over the cursor's whole measure when no note is selected), or the ottava
// under the cursor changed. 9589 ("Ottava...") asks the kind and options in
// the ottava dialog; 13568 (8va) and 13569 (8vb) add with every option on
// and no dialog; 13068 edits the context's current ottava in the dialog
// (its kind, its four flags and the pitch offset that follows the kind).

#include "tasks/core/CCruise.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

struct COttava;

class CAddOttavaTask : public CCruise
{
public:
    static constexpr int OTTAVA_DIALOG_COMMAND = 9589;
    static constexpr int OTTAVA_ALTA_COMMAND = 13568;
    static constexpr int OTTAVA_BASSA_COMMAND = 13569;
    static constexpr int EDIT_OTTAVA_COMMAND = 13068;
    // Score units a new line starts above (kinds 0 and 2) or below the staff
    // before it is moved clear of the notes.
    static constexpr int START_V_OFFSET = 500;
    // The short end width while printing; on screen (zoom + 25) x 8 / 100.
    static constexpr int PRINT_END_WIDTH = 32;
    // The item's bounds are widened by this on every side for the call-out.
    static constexpr int TARGET_MARGIN = 4;

    // The start values by command, then the dialog where the command has
    // one; false cancels (a dialog cancelled or missing, or 13068 on an item
    // that is not an ottava).
    bool PrepareTask() override;
    // The edit of the current ottava, or a new one.
    void DoIt() override;

    // The short end width in view units: 32 while printing, else by zoom.
    static int ShortEndWidth (int zoom, bool printing);

    // What the dialog edits in place.
    int m_kind = 0;                 // 0 8va, 1 8vb, 2 15ma (3 15mb from files only)
    std::uint8_t m_bShowVA = 1;     // the "va, vb, ma" suffix
    std::uint8_t m_bDashed = 1;     // 1 dashed, 0 dotted
    std::uint8_t m_bCourtesy = 1;   // the courtesy text
    std::uint8_t m_bBrackets = 1;   // the end bracket
    // 13068: the ottava's bounds on its page widened by TARGET_MARGIN (the
    // dialog converts them to the screen); empty otherwise.
    juce::Rectangle<int> m_targetRect;
    COttava* m_pOttava = nullptr;   // 13068: the ottava edited

private:
    void EditOttava();
    void AddOttava();
    // The four option bits of the flag byte from the task's values.
    std::uint8_t OptionFlags() const;
};
