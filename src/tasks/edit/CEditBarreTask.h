#pragma once

// "Edit Barre" (13057): the barre dialog over the last-used barre settings
// (gBarreSettings), which it writes at once, even when it is cancelled.
// With the parameter -1 (a barre's double-click) Done writes the settings
// into the context's current barre (its text flag untouched); any other
// parameter is a barre kind, and Done places a barre of that kind over the
// selected notes of each track and voice as the slur family places its
// items (from the first note to the last, a lone note joined to the next
// one, the collision pass after it), with the settings, the text flag set
// for kind 0 and both ends at staff position 8.

#include "tasks/edit/CAddBendTask.h"

#include <cstdint>

struct CBarre;

// The last-used barre settings; all zero before the first new barre.
struct TBarreSettings
{
    int style = 0;              // letter style 0-2 ("II", "1/2 BII", "1/2 CII")
    int lineType = 0;           // 0 solid, 1 dashed, 2 dotted
    std::uint8_t brackets = 0;  // the brackets shown
    int fret = 0;               // 1-31 once set
    int strings = 0;            // 0 "All", 1 "1/6" ... 5 "5/6"
};

extern TBarreSettings gBarreSettings;

// All zero again.
void ResetBarreSettings();

class CEditBarreTask : public CAddBendTask
{
public:
    static constexpr int EDIT_CURRENT = -1;
    // The first-use settings: "1/2 BII", dashed, brackets, fret 1, "1/2".
    static constexpr int FIRST_STYLE = 1;
    static constexpr int FIRST_LINE_TYPE = 1;
    static constexpr int FIRST_FRET = 1;
    static constexpr int FIRST_STRINGS = 3;
    // The staff position of both ends of a new barre.
    static constexpr int STAFF_POSITION = 8;

    // The barre edited (loaded into the settings) or the first-use values,
    // then the dialog; false cancels.
    bool PrepareTask() override;
    // The current barre changed, or new ones placed over the selection.
    void DoIt() override;
    // A barre of the parameter's kind at the context's position.
    void InitItem() override;
    // The family's start, then the settings, the text flag by the kind and
    // the start at staff position 8.
    void SetStart() override;
    // The family's end; the end stays level with the start.
    void SetEnd() override;

    CBarre* m_pBarre = nullptr;     // editing: the barre in the score

private:
    void EditBarre();
    // The settings written into a barre.
    static void ApplySettings (CBarre& barre);
};
