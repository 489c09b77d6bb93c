#pragma once

// "Edit Navigation Marker": the jump dialog over a navigation marker (a
// segno, coda, "To Coda", D.S., D.C. or "Fine" text jump). The command of a
// marker's double-click (13067) edits the page view's last hit marker; the
// Measures menu's command (9251) adds a new one, a segno with the text
// "#1", to the current measure. The dialog sets the task's chosen kind,
// text, sign size and the buffer's text font; Done applies them to the
// buffer (a kind change resets the offsets, every edit clears the jump's
// target and passes) and the task writes the buffer over the marker or
// inserts it. A replay on an item that is not a whole marker does nothing
// and files nothing.

#include "items/CTextJumper.h"
#include "tasks/core/CCruise.h"

#include <juce_core/juce_core.h>

class CEditNavigationTask : public CCruise
{
public:
    // The command that adds a marker; any other edits the hit one.
    static constexpr int ADD_MARKER_COMMAND = 0x2423;
    // A new "Fine" stands this far below its anchor line, sixteenths.
    static constexpr int NEW_FINE_V_OFFSET = -600;
    // The range of the signs' size.
    static constexpr int MIN_SIGN_SIZE = 6;
    static constexpr int MAX_SIGN_SIZE = 36;

    // The buffer filled (the hit marker's copy, or a new segno) and the
    // dialog run; false cancels.
    bool PrepareTask() override;
    // The measure saved, the buffer written over the marker or inserted,
    // the score relinked.
    void DoIt() override;

    // The text a kind (0-7) starts with when its button is chosen: "#1",
    // "#2 Coda", "To Coda #2", "D.S. al Coda", "D.S. al Fine", "D.C. al
    // Coda", "D.C. al Fine", "Fine"; empty for any other kind.
    static juce::String DefaultText (int kind);
    // The dialog's kind button: the chosen kind and its default text.
    void ChooseKind (int kind);
    // The measure holding the marker, or taking the new one; -1 before
    // PrepareTask found it.
    int BarIndex() const { return m_barIndex; }

    CTextJumper m_marker {};             // the edited copy or the new marker
    CTextJumper* m_pMarker = nullptr;    // the marker in the score; null when adding
    int m_chosenKind = 0;                // the dialog's kind
    juce::String m_text;                 // the dialog's text field
    int m_signSize = 0;                  // the dialog's size of the signs

private:
    // Done: the dialog's values into the buffer.
    void ApplyChoice();

    int m_barIndex = -1;                 // the measure holding or taking the marker
};
