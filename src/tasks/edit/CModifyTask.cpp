/*
 * Changes the duration or one of the velocities of each selected head in the notes walked. The
 * dialog's settings are reduced by TakeSettings to an operation, a property and one signed amount,
 * which ApplyOperation applies to a single value without limits. DoItem supplies that value, from
 * the head itself or from LegatoDistance, and clamps the result before storing it, so the field
 * limits are kept there and nowhere else.
 */
#include "tasks/edit/CModifyTask.h"

#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/score/CBar.h"
#include "notation/CRawNote.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"

#include <algorithm>

TModifyNoteSettings gModifyNoteSettings;

namespace
{
    constexpr int MODIFY_CLOCKS_PER_QUARTER = 480;
    constexpr int MODIFY_MIN_VELOCITY = 1;
    constexpr int MODIFY_MAX_VELOCITY = 127;
}

// Everything 0, as at program start.
void ResetModifyNoteSettings()
{
    gModifyNoteSettings = TModifyNoteSettings();
}

// The duration's quarters, units and the two velocities' amounts.
void TModifyNoteSettings::FillStartValues()
{
    amount[DURATION][SCALE] = 100;
    amount[DURATION][SET_LEGATO] = 100;
    for (int op : { SET, ADD, SUBTRACT, SET_MAXIMUM, SET_MINIMUM })
    {
        amount[DURATION][op] = 0;
        // With 0 quarters these units alone make the start duration: 0 x 480 + 240 = 240 clocks,
        // half a quarter.
        units[op] = 240;
    }
    for (int property : { KEY_ON_VELOCITY, KEY_OFF_VELOCITY })
    {
        amount[property][SET] = property == KEY_ON_VELOCITY ? 80 : 64;
        amount[property][SCALE] = 100;
        amount[property][ADD] = 64;
        amount[property][SUBTRACT] = 64;
        amount[property][SET_MAXIMUM] = 127;
        amount[property][SET_MINIMUM] = 40;
    }
}

// Quarters and units for a duration in clocks; a subtraction as a negative amount.
std::int32_t TModifyNoteSettings::GetTaskAmount() const
{
    // Both indexes are clamped so that settings out of range cannot read outside the tables.
    const int op = std::clamp (operation, 0, NUM_OPERATIONS - 1);
    const int prop = std::clamp (property, 0, NUM_PROPERTIES - 1);
    std::int32_t result = amount[prop][op];
    // The two excluded operations hold percentages, which must not be turned into clocks. For the
    // others, 2 quarters and 240 units give 1200, or -1200 when subtracting.
    if (prop == DURATION && op != SCALE && op != SET_LEGATO)
        result = result * MODIFY_CLOCKS_PER_QUARTER + units[op];
    return op == SUBTRACT ? -result : result;
}

// The dialog's choices become the task's.
void CModifyTask::TakeSettings (const TModifyNoteSettings& settings)
{
    // The same clamping as in GetTaskAmount, so the operation and property always match the amount
    // taken with them.
    m_operation = std::clamp (settings.operation, 0, TModifyNoteSettings::NUM_OPERATIONS - 1);
    m_property = std::clamp (settings.property, 0, TModifyNoteSettings::NUM_PROPERTIES - 1);
    m_amount = settings.GetTaskAmount();
}

// The notes stay selected and the views are repainted; the dialog decides.
bool CModifyTask::PrepareTask()
{
    SetAutoDeselect (false);
    m_bRepaintViews = true;
    return gPlaybackEditDialogLinks.runModifyDlg && gPlaybackEditDialogLinks.runModifyDlg (*this);
}

// Set, scale, shift or limit; "Set Legato" scales the distance.
int CModifyTask::ApplyOperation (int value) const
{
    switch (m_operation)
    {
        case TModifyNoteSettings::SET: return m_amount;
        case TModifyNoteSettings::SCALE:
        // The product is formed in 64 bits, and the division drops the fraction: 479 at 50 percent
        // gives 239.
        case TModifyNoteSettings::SET_LEGATO: return static_cast<int> (static_cast<std::int64_t> (value) * m_amount / 100);
        case TModifyNoteSettings::ADD:
        // The amount of a subtraction is already negative, so one addition serves both: 480 with
        // -1200 gives -720, which DoItem raises to 1.
        case TModifyNoteSettings::SUBTRACT: return value + m_amount;
        case TModifyNoteSettings::SET_MAXIMUM: return std::min (value, static_cast<int> (m_amount));
        case TModifyNoteSettings::SET_MINIMUM: return std::max (value, static_cast<int> (m_amount));
        default: return value;
    }
}

// To the next head, cut at the measure's end unless the measure is a pickup.
int CModifyTask::LegatoDistance (CBarItem& note, int head)
{
    int distance = CTrkBarSearch (*m_pTrkBar).GetTimeToNextHead (note, head);
    if (distance == -1)
        return -1;
    const CBar* bar = m_pTrkBar->GetBar();
    // A track-bar without a measure is treated like an ordinary measure and cut too. In a measure
    // of 1920 clocks, a head starting at 1440 whose next head is 960 away gets 480.
    if (bar == nullptr || ! bar->IsPickup())
    {
        const THeadPart* part = reinterpret_cast<CRawNote&> (note).GetPart (head);
        // The head's own offset counts towards its start, so heads of one chord can get different
        // distances.
        const int start = note.m_clock + (part != nullptr ? part->m_offsetTime : 0);
        distance = std::min (distance, m_pTrkBar->GetBarLength() - start);
    }
    return distance;
}

// Velocities kept within 1-127, durations within 1-32767 (a legato whose
// distance or percent would leave the field is held at its end).
void CModifyTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || m_pTrkBar == nullptr || (item->m_type != NOTE_OBJ && item->m_type != RAWNOTE_OBJ))
        return;
    auto& note = reinterpret_cast<CRawNote&> (*item);
    bool durationChanged = false;

    for (int h = 0; h < note.m_numParts; ++h)
    {
        THeadPart* part = note.GetPart (h);
        if (part == nullptr || ! part->IsSelected())
            continue;
        if (m_property == TModifyNoteSettings::KEY_ON_VELOCITY || m_property == TModifyNoteSettings::KEY_OFF_VELOCITY)
        {
            // The reference lets one line read and write whichever velocity was chosen. The lower
            // limit matters for key-on, since a MIDI note-on with velocity 0 means note-off.
            std::uint8_t& velocity = m_property == TModifyNoteSettings::KEY_ON_VELOCITY ? part->m_onVelocity : part->m_offVelocity;
            velocity = static_cast<std::uint8_t> (std::clamp (ApplyOperation (velocity), MODIFY_MIN_VELOCITY, MODIFY_MAX_VELOCITY));
            continue;
        }
        int result = 0;
        if (m_operation == TModifyNoteSettings::SET_LEGATO)
        {
            const int distance = LegatoDistance (*item, h);
            // An unknown distance, or a head starting beyond the measure's end, leaves the
            // duration as it was.
            if (distance < 0)
                continue;
            // One clock is taken off before scaling, so at 100 percent a distance of 480 gives 479
            // and the head ends just before the next one.
            result = ApplyOperation (distance - 1);
        }
        else
            result = ApplyOperation (part->m_clocks);
        // The clamp comes before the narrowing cast; otherwise a negative or too large result
        // would wrap into a wrong duration.
        part->m_clocks = static_cast<std::uint16_t> (std::clamp (result, 1, MAX_DURATION));
        durationChanged = true;
    }

    // Velocity changes never set this flag, so only a new duration on a raw note asks for its area
    // to be redrawn here.
    if (durationChanged && item->m_type == RAWNOTE_OBJ)
        item->AddUpdateRect();
    m_bFound = true;
}
