#include "tasks/edit/CDrumTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "notation/AutoBeam.h"
#include "notation/CNote.h"
#include "notation/CTrkBarVoices.h"
#include "notation/TToolState.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarLayout.h"
#include "notation/DragState.h"
#include "music/PitchTables.h"
#include "render/FontTable.h"

#include <algorithm>
#include <cstring>
#include <vector>

std::int32_t gDrumGraceCount = 0;

// No grace notes until the palette asks for some.
void ResetDrumTaskGlobals()
{
    gDrumGraceCount = 0;
}

// The mark takes the tool's symbol style and, on a staff that several
// voices share, its side from the stem. Circle and plus in the music font,
// opposite the stem; the letters in the text font after the default one,
// on the stem's side; the arrows as marks of their own.
void CDrumTask::AttachMark (CRawNote& note)
{
    TNoteMark mark = TNoteMark::Make();
    const int code = m_cmd == CMD_UP_ARROW ? UP_ARROW_MARK : m_cmd == CMD_DOWN_ARROW ? DOWN_ARROW_MARK : SYMBOL_MARK;
    TVoiceRanges ranges;
    const bool sharedStaff = CTrkBarVoices (*m_pTrkBar).GetVoiceRanges (note.GetStaff(), ranges, false) > 1;
    static_cast<CNote&> (static_cast<CBarItem&> (note)).SetMark (mark, code, gToolState.m_symbolStyle, sharedStaff);
    const auto setFlip = [&mark] (bool on) {
        mark.m_flags = static_cast<std::uint8_t> (on ? (mark.m_flags | TNoteMark::FLIP) : (mark.m_flags & ~TNoteMark::FLIP));
    };
    if (code == SYMBOL_MARK)
    {
        if (m_cmd == CMD_CIRCLE || m_cmd == CMD_PLUS)
        {
            mark.SetFont (gMusicFont);
            mark.m_symbol.symbol = m_cmd == CMD_CIRCLE ? CIRCLE_GLYPH : PLUS_GLYPH;
            setFlip (! note.StemIsUp());
        }
        else
        {
            TFontInfo font = gTextFont;
            font.m_id = static_cast<std::int16_t> (font.m_id + 1);
            mark.SetFont (font);
            const bool right = m_cmd == CMD_RIGHT || gAltDown;
            mark.m_symbol.symbol = static_cast<std::uint16_t> (right ? 'R' : 'L');
            setFlip (note.StemIsUp());
        }
    }
    CItemArray* items = m_pTrkBar->GetItems();
    CRawHead* placed = items != nullptr ? note.AddMark (*items, mark) : nullptr;
    if (placed == nullptr)
        throw TError { ERROR_OUT_OF_MEMORY };
    m_pCurItem = placed;
}

// Drum notes only.
void CDrumTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || item->m_type != NOTE_OBJ || m_pTrkBar == nullptr)
        return;
    auto& note = reinterpret_cast<CRawNote&> (*item);
    switch (m_cmd)
    {
        case CMD_GRACE:
            m_bRepaintAll = true;
            AddDrumGraces();
            break;
        case CMD_GHOST:
            if (THeadPart* head = note.GetPart (gHitPart))
            {
                head->m_links ^= THeadPart::PAREN;
                note.ArrangeHeads();
                m_bChanged = true;
            }
            break;
        case CMD_CIRCLE:
        case CMD_PLUS:
        case CMD_LEFT:
        case CMD_RIGHT:
        case CMD_UP_ARROW:
        case CMD_DOWN_ARROW:
            AttachMark (note);
            m_bChanged = true;
            break;
        default: break;
    }
}

// Each grace note copies the note's header and the head under the mouse
// (the first head when none is), as an eighth at 70 percent sounding 60
// clocks, 30 clocks apart before the note. The slots step back by 10 and
// stop at the bar's start.
void CDrumTask::AddDrumGraces()
{
    auto& note = *static_cast<CRawNote*> (m_pCurItem);
    const int count = gDrumGraceCount;
    if (count <= 0)
        return;
    if (! SaveTrkBar (*m_pTrkBar))
        throw TError { ERROR_OUT_OF_MEMORY };
    note.DeSelect();

    const int headIndex = note.GetPart (gHitPart) != nullptr ? gHitPart : 0;
    const THeadPart source = *note.GetPart (headIndex);
    std::vector<std::uint8_t> record (GRACE_LENGTH, 0);
    std::memcpy (record.data(), note.GetBytes(), CRawNote::FIXED_SIZE);
    std::memcpy (record.data() + CRawNote::FIXED_SIZE, &source, CRawNote::PART_SIZE);
    auto& grace = *reinterpret_cast<CRawNote*> (record.data());
    grace.m_length = GRACE_LENGTH;
    grace.m_numParts = 1;
    grace.m_valueFlags = static_cast<std::uint8_t> ((grace.m_valueFlags & CRawHead::TREMOLO_BEAM)
                                                    | (EIGHTH_NOTE_INDEX << CRawHead::VALUE_SHIFT));
    grace.SetRhythmFlag (CRawHead::GRACE, true);
    grace.SetRhythmFlag (CRawHead::RHYTHMIC, false);
    grace.SetRhythmFlag (CRawHead::HAS_BEAM, false);
    grace.SetNumDots (0);
    grace.SetNoteFlag (CRawNote::TABLATURE, false);
    grace.m_scalePct = GRACE_SCALE;
    grace.m_flags = static_cast<std::uint8_t> (grace.m_flags & ~(BAR_ITEM_SELECTED | BAR_ITEM_DELETED | BAR_ITEM_MARKED));
    THeadPart& head = *grace.GetPart (0);
    head.m_flags = 0;
    head.m_links = 0;
    head.m_slide = static_cast<std::uint8_t> (head.m_slide & ~(THeadPart::SLIDE_IN | THeadPart::SLIDE_OUT));
    head.SetDotVOffset (0);
    head.m_clocks = GRACE_CLOCKS;
    head.m_offVelocity = head.m_onVelocity;

    // The note's place in the buffer, found again after the insertions.
    CItemArray& items = *m_pTrkBar->GetItems();
    int noteIndex = 0;
    for (CBarItem* r = items.GetFirstRecord(); r != nullptr && r != &note; r = items.GetRecordAfter (r))
        ++noteIndex;
    const int noteSlot = note.m_slot;

    for (int m = count - 1; m >= 0; --m)
    {
        grace.m_slot = static_cast<std::int16_t> (std::max (0, noteSlot + GRACE_SLOT_STEP * (m - count)));
        head.m_offsetTime = static_cast<std::int16_t> (GRACE_OFFSET_STEP * (m - count));
        if (m_pTrkBar->InsertItem (grace, false) == nullptr)
            throw TError { ERROR_OUT_OF_MEMORY };
    }

    m_pTrkBar->LinkChain();
    if (count >= 2)
    {
        InitAutoBeam (m_pScore, *m_pTrkBar, true, 0, true);
        AutoBeam (m_curTrack, grace.GetItemSV(), grace.m_clock, grace.m_clock);
    }

    // The walk goes on at the note, past its grace notes.
    CBarItem* cursor = items.GetFirstRecord();
    const int wanted = noteIndex + count;
    for (int i = 0; i < wanted && cursor != nullptr; ++i)
        cursor = items.GetRecordAfter (cursor);
    while (cursor != nullptr && cursor->m_type != EOB_OBJ
           && ! (cursor->m_type == NOTE_OBJ && ! static_cast<CRawHead*> (cursor)->HasFlag (CRawHead::GRACE)))
        cursor = items.GetRecordAfter (cursor);
    if (cursor != nullptr)
        m_pCurItem = cursor;
    m_bChanged = true;
}

// The measure spaced again for the new grace notes and the track-bar laid
// out.
void CDrumTask::EndPass()
{
    if (m_cmd != CMD_GRACE || ! m_bChanged || m_pTrkBar == nullptr)
        return;
    if (m_pBar != nullptr && ! m_pBar->BuildBeatChart())
        throw TError { ERROR_OUT_OF_MEMORY };
    if (m_pLine != nullptr)
    {
        m_pLine->ResetBarWidths (false, false);
        AddUpdateLine (*m_pLine);
    }
    m_pTrkBar->LinkChain();
    CTrkBarLayout (*m_pTrkBar).ArrangeItems (-1);
}
