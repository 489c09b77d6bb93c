#pragma once

// What the two composer tools that change pitches in place share: the
// beams and slurs laid out again, the clef and key of a note, and the
// re-layout after a pass.

struct CBarItem;
struct CRawNote;
struct CTrkBar;

namespace ScalePitchEdits
{
    // Beams and slurs are marked for layout; a note with heads answers
    // itself with the clef and key in effect at it, anything else null.
    CRawNote* PrepareItem (CBarItem& item, CTrkBar& trkBar, int& clef, int& key);
    // Accidentals, then the marked items.
    void FinishPass (CTrkBar& trkBar);
}
