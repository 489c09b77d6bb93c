#include "tasks/edit/CHumanizeTask.h"

#include "items/CTempo.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"

#include <juce_core/juce_core.h>

#include <algorithm>

THumanizeAmounts gHumanizeAmounts;
std::function<int (int amount)> gHumanizeDeviation = RandomDeviation;

namespace
{
    constexpr int HUMANIZE_MIN_VELOCITY = 1;
    constexpr int HUMANIZE_MAX_VELOCITY = 127;
    // Hundredths of a beat per minute in a beat.
    constexpr int HUMANIZE_TEMPO_STEP = 100;
}

// A new generator seeded at random for every single draw.
int RandomDeviation (int amount)
{
    if (amount <= 0)
        return 0;
    juce::Random random;
    random.setSeedRandomly();
    return random.nextInt (2 * amount) - amount;
}

// Start values and the random draw.
void ResetHumanizeSettings()
{
    gHumanizeAmounts = THumanizeAmounts();
    gHumanizeDeviation = RandomDeviation;
}

// The installed draw kept within -a to a - 1; 0 for an amount that is off.
int CHumanizeTask::Draw (int amount)
{
    if (amount <= 0)
        return 0;
    const int drawn = gHumanizeDeviation ? gHumanizeDeviation (amount) : RandomDeviation (amount);
    return drawn;
}

// The dialog edits gHumanizeAmounts; the task keeps what Done left there.
bool CHumanizeTask::PrepareTask()
{
    if (! gPlaybackEditDialogLinks.runHumanizeDlg || ! gPlaybackEditDialogLinks.runHumanizeDlg (*this))
        return false;
    m_amounts = gHumanizeAmounts;
    return true;
}

// The walk; varied tempos give the measures new times.
void CHumanizeTask::DoIt()
{
    CCruise::DoIt();
    if (m_bTempoVaried && m_pScore != nullptr)
        m_pScore->RecalcBars();
}

// Views repainted; the first track's walk also varies the tempo marks.
void CHumanizeTask::CruiseTrkBar()
{
    m_bRepaintViews = true;
    CCruise::CruiseTrkBar();
    if (m_amounts.tempo != 0 && m_curTrack == m_range[FIRST_TRACK])
        VaryTempos();
}

// Each live tempo mark of the measure moved by whole beats, kept within
// the tempo range the program takes (a mark above it would wrap its field).
void CHumanizeTask::VaryTempos()
{
    CBar* bar = m_pBar != nullptr ? m_pBar : (m_pTrkBar != nullptr ? m_pTrkBar->GetBar() : nullptr);
    if (bar == nullptr || bar->GetItems() == nullptr)
        return;
    for (CBarItem* item : bar->GetItems()->GetLiveRecords())
    {
        if (item->m_type != TEMPO_OBJ || item->GetRecordSize() < CTempo::RECORD_LENGTH)
            continue;
        auto& tempo = *static_cast<CTempo*> (item);
        const int varied = tempo.m_displayedValue + HUMANIZE_TEMPO_STEP * Draw (m_amounts.tempo);
        tempo.m_displayedValue = static_cast<std::uint16_t> (std::clamp (varied, CTempo::MIN_VALUE, CTempo::MAX_VALUE));
        m_bTempoVaried = true;
        m_bTempoChanged = true;
    }
}

// Every head (selected or not) of the note gets its own draws; the fields
// never wrap.
void CHumanizeTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || (item->m_type != NOTE_OBJ && item->m_type != RAWNOTE_OBJ))
        return;
    auto& note = reinterpret_cast<CRawNote&> (*item);
    for (int h = 0; h < note.m_numParts; ++h)
    {
        THeadPart* part = note.GetPart (h);
        if (part == nullptr)
            continue;
        if (m_amounts.start != 0)
            part->m_offsetTime = static_cast<std::int16_t> (std::clamp (part->m_offsetTime + Draw (m_amounts.start), MIN_OFFSET, MAX_OFFSET));
        if (m_amounts.end != 0)
            part->m_clocks = static_cast<std::uint16_t> (std::clamp (part->m_clocks + Draw (m_amounts.end), 1, MAX_DURATION));
        if (m_amounts.velocity != 0)
            part->m_onVelocity = static_cast<std::uint8_t> (std::clamp (part->m_onVelocity + Draw (m_amounts.velocity),
                                                                        HUMANIZE_MIN_VELOCITY, HUMANIZE_MAX_VELOCITY));
    }
    m_bFound = true;
}

// A head longer than its distance to the next note or rest of its staff
// and voice ends one clock before it (never below 1 clock).
void CHumanizeTask::EndPass()
{
    if (m_pTrkBar == nullptr || m_pTrkBar->GetItems() == nullptr)
        return;
    for (CBarItem* item : m_pTrkBar->GetItems()->GetLiveRecords())
    {
        if (item->m_type != NOTE_OBJ)
            continue;
        auto& note = reinterpret_cast<CRawNote&> (*item);
        for (int h = 0; h < note.m_numParts; ++h)
        {
            THeadPart* part = note.GetPart (h);
            if (part == nullptr)
                continue;
            const int room = CTrkBarSearch (*m_pTrkBar).GetTimeToNextHead (*item, h) - 1;
            if (room >= 1 && part->m_clocks > room)
                part->m_clocks = static_cast<std::uint16_t> (room);
        }
    }
}
