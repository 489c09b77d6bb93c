/*
 * Shapes the group item set around selected notes, in two steps on one raw byte buffer that both
 * methods view as the same record. InitItem writes a blank record with the context's place and the
 * command's kind. SetShape reads that kind back, so it has to run after InitItem, and takes its
 * figures from inherited members such as the position range and the stem counts. It sets a general
 * shape first, then overrides parts of it for one note or for a bracket over several.
 */
#include "tasks/edit/CAddGroupTask.h"

#include "items/CGroup.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "notation/CNote.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// The kind from the command; brace and bracket rename the task.
void CAddGroupTask::InitItem()
{
    auto& group = *reinterpret_cast<CGroup*> (m_itemBuffer);
    // Clears the record's own bytes, not the whole buffer, so fields that nothing sets afterwards
    // stay zero.
    std::memset (m_itemBuffer, 0, CGroup::RECORD_LENGTH);
    const TScoreContext& context = m_pScore->m_context;
    group.InitFromPlacement (std::clamp (context.m_voice, 0, NUM_VOICES - 1), 0, std::clamp (context.m_hPos, 0, 1023),
                             std::clamp (context.m_staff, 0, 7));
    int kind = CGroup::PARENTHESES;
    if (m_cmd == BRACE_COMMAND)
    {
        kind = CGroup::BRACE;
        SetName ("Add Brace");
    }
    else if (m_cmd == BRACKET_COMMAND)
    {
        kind = CGroup::VERTICAL_BRACKET;
        SetName ("Add Bracket");
    }
    group.m_kind = static_cast<std::uint8_t> (kind);
    group.m_amount = 0;
    group.m_endSlot = group.m_slot;
}

// Centred on the collected positions and as tall as their spread.
void CAddGroupTask::SetShape()
{
    auto& group = *reinterpret_cast<CGroup*> (m_itemBuffer);
    // Positions -3 to 4 give middle 0, as 7 / 2 truncates to 3, and an amount of 14. A single
    // position gives amount 0, which parentheses on one note replace with 12 below.
    const int middle = m_minSPos + (m_maxSPos - m_minSPos) / 2;
    group.m_startSPos = group.m_endSPos = static_cast<std::int16_t> (middle);
    group.m_startVOffset = group.m_endVOffset = 0;
    group.m_amount = static_cast<std::int8_t> (2 * (m_maxSPos - m_minSPos));
    if (group.m_kind == CGroup::PARENTHESES)
    {
        group.m_startHOffset = -100;
        group.m_endHOffset = 100;
    }
    else
    {
        group.m_startHOffset = -150;
        group.m_endHOffset = 100;
        group.m_endVOffset = 100;
    }

    // One note folds the end onto the start's measure and slot, and the right offset grows from
    // 100 to 150 whatever the kind.
    if (m_numNotes == 1)
    {
        group.m_endBar = 0;
        group.m_endSlot = group.m_slot;
        group.m_endHOffset = static_cast<std::int16_t> (group.m_endHOffset + 50);
        if (group.m_kind == CGroup::VERTICAL_BRACKET && m_pFirstNote->m_type == NOTE_OBJ)
        {
            const auto& note = static_cast<const CNote&> (*m_pFirstNote);
            group.m_startSPos = static_cast<std::int16_t> (note.GetOuterSPos (true, false));
            group.m_endSPos = static_cast<std::int16_t> (note.GetOuterSPos (false, false));
            group.m_endVOffset = 0;
        }
        else if (group.m_kind == CGroup::PARENTHESES)
        {
            group.m_amount = 12;
            const auto& note = static_cast<const CRawNote&> (*m_pFirstNote);
            // In a chord the first selected head gives the position; with a single head, or none
            // selected, m_lastSPos keeps its value.
            if (note.m_numParts > 1)
                for (int p = 0; p < note.m_numParts; ++p)
                    if (note.GetPart (p)->IsSelected())
                    {
                        m_lastSPos = note.GetPart (p)->m_sPos;
                        break;
                    }
            group.m_startSPos = group.m_endSPos = static_cast<std::int16_t> (m_lastSPos);
        }
        return;
    }

    if (group.m_kind != CGroup::VERTICAL_BRACKET || m_pLastNote == nullptr || m_pLastNote == m_pFirstNote)
        return;
    // A bracket with hooks over the notes, on the stem side of a second voice.
    group.m_kind = CGroup::HORIZONTAL_BRACKET;
    // Without another voice the bracket lies above whatever the stems do; otherwise the first
    // note's stem alone decides.
    const bool above = HasOtherVoice (*m_pFirstTrkBar, m_pFirstNote->GetItemSV().voice)
                           ? static_cast<const CRawNote&> (*m_pFirstNote).StemIsUp()
                           : true;
    group.SetAbove (above);
    group.m_startHOffset = 0;
    group.m_endHOffset = 132;
    group.m_startVOffset = group.m_endVOffset = -100;
    const auto outer = [above] (const CBarItem& item) {
        return item.m_type == NOTE_OBJ ? static_cast<const CNote&> (item).GetOuterSPos (above, false) : item.GetStaffPos();
    };
    int start = outer (*m_pFirstNote);
    int end = outer (*m_pLastNote);
    group.m_endSlot = m_pLastNote->m_slot;
    // Stems both ways: the bracket lies level, clear of both ends.
    if (m_numStemsUp > 0 && m_numStemsDown > 0)
        end = above ? std::max (start, end) : std::min (start, end);
    // A level bracket at 0, 2, 4, -2 or -4 moves 50 further out. Negative offsets point up, so
    // above gives -100 - 50 = -150 and below gives -100 + 50 = -50.
    if (start == end && (std::abs (start) == 0 || std::abs (start) == 2 || std::abs (start) == 4))
    {
        const int away = above ? -50 : 50;
        group.m_startVOffset = static_cast<std::int16_t> (group.m_startVOffset + away);
        group.m_endVOffset = static_cast<std::int16_t> (group.m_endVOffset + away);
    }
    group.m_startSPos = static_cast<std::int16_t> (start);
    group.m_endSPos = static_cast<std::int16_t> (end);
}
