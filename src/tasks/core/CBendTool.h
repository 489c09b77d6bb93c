#pragma once

// "Insert Guitar Bend": a bend (the guitar palette's codes 16-22, the
// slide 23 and the vibrato 24) or a barre (25 on) from the note at or
// before the press (a press on a head starts at that note) to the note
// after it; the drag moves its end. The release joins the end to the note
// the pointer reached: the last note at or before it, after the start
// note and no later than the next measure; a release that reaches none
// leaves the end on the note after the press. The item is never dropped
// by its box, which would put its ends off its notes.

#include "items/CBend.h"
#include "model/items/TItemSV.h"
#include "tasks/core/CEditTool.h"

class CBendTool : public CEditTool
{
public:
    static constexpr int TOOL_COMMAND = 5;
    static constexpr int FIRST_BEND_CODE = 16;
    static constexpr int SLIDE_CODE = 23;
    static constexpr int VIBRATO_CODE = 24;
    static constexpr int FIRST_BARRE_CODE = 25;
    // The offsets that clear the start note's head and stop short of the
    // end note's (score units), and the lift of a slide's higher end.
    static constexpr int START_H_OFFSET = 160;
    static constexpr int END_H_OFFSET = CBend::END_NOTE_H_OFFSET;
    static constexpr int SLIDE_LIFT = CBend::SLIDE_LIFT;

    // Begins on gScore at its current position and makes the bend or barre.
    CBendTool();

    // The bend kind a palette code below the barres makes: 0-6 for the
    // bends, the slide's 32, the first vibrato (whose wave is added later).
    static int KindOfCode (int code);

    // The end joined to the note the pointer reached, then the family's
    // release without the drop by the item's box.
    void OnMouseUp (TDragInfo& drag) override;

protected:
    void MakeItem() override;

private:
    // The staff and voice of the press, whose notes the item joins.
    TItemSV NoteFilter() const;
    // The start at the note at or before the press in this measure and the
    // end at the note after it, no later than the next measure.
    void AttachToNotes (CBarItem& item);
    // The end on a note of a measure (the item's or the next): its slot,
    // the head matching the start's and a slide's mark on it, then the
    // slide's lift of its higher end.
    void AttachEnd (CTieType& item, CBarItem& note, int measure, int startHead);
    // The note the release reached (its measure in measure), or null when
    // it reached no note after the start within the next measure.
    CBarItem* ReachedNote (const TDragInfo& drag, const CTieType& item, int& measure);

    // The four offsets the press gave the item (start h, start v, end h,
    // end v), which the release gives back before it joins the end.
    std::int16_t m_madeOffsets[4] {};
};
