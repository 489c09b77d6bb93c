#include "tasks/edit/CQuantizeTask.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "music/PitchSpelling.h"
#include "notation/CRawNote.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

TQuantizeSettings gQuantizeSettings;

namespace
{
    constexpr int WHOLE_GRID = 960;

    // p percent of a non-negative amount, rounded to the nearest.
    int PercentOf (int amount, int percent)
    {
        return static_cast<int> ((static_cast<long long> (amount) * percent + 49) / 100);
    }

    int ToInt16 (int value)
    {
        return std::clamp (value, static_cast<int> (std::numeric_limits<std::int16_t>::min()),
                           static_cast<int> (std::numeric_limits<std::int16_t>::max()));
    }
}

// The settings' grid.
int TQuantizeSettings::GridClocks() const
{
    const int grid = WHOLE_GRID >> std::clamp (resolution, 0, 4);
    return triplet ? 2 * grid / 3 : grid;
}

// Sixteenths, no triplets, starts and durations, 90, 50, 100, 0.
void ResetQuantizeSettings()
{
    gQuantizeSettings = TQuantizeSettings();
}

// The settings are the dialog's; the task keeps the values it walks with.
bool CQuantizeTask::PrepareTask()
{
    auto& run = gPlaybackEditDialogLinks.runQuantizeDlg;
    if (! run || ! run (gQuantizeSettings))
        return false;
    m_settings = gQuantizeSettings;
    return true;
}

// Grid, repaint of the side views, walk.
void CQuantizeTask::DoIt()
{
    m_grid = std::max (1, m_settings.GridClocks());
    m_bRepaintViews = true;
    CruiseSelection();
}

// Nearest point, window, swing, strength and offset.
int CQuantizeTask::Quantize (int clock, bool atLeastOne) const
{
    const int g = m_grid;
    int point = FloorDiv (clock + g / 2 - 1, g) * g;
    if (atLeastOne && point < g)
        point = g;
    const int window = PercentOf (g, std::max (0, m_settings.window));
    if (clock > point + window || clock < point - window)
        return clock;
    if ((FloorDiv (point, g) & 1) != 0)
        point += PercentOf (2 * g, std::max (0, m_settings.swing)) - g;
    const int distance = point - clock;
    const int move = PercentOf (std::abs (distance), std::clamp (m_settings.strength, 0, 100));
    return ToInt16 (clock + (distance < 0 ? -move : move) + m_settings.offset);
}

// Every head of a note: its start, then its length (not on drum tracks).
void CQuantizeTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || (item->m_type != NOTE_OBJ && item->m_type != RAWNOTE_OBJ))
        return;
    auto& note = reinterpret_cast<CRawNote&> (*item);
    const bool drum = m_pTrack != nullptr && m_pTrack->IsDrumTrack();
    const bool swung = m_settings.swing != 50;

    for (int n = 0; n < note.m_numParts; ++n)
    {
        THeadPart* head = note.GetPart (n);
        if (head == nullptr)
            continue;
        const int start = note.m_clock + head->m_offsetTime;
        const int quantized = Quantize (start, false);
        if (m_settings.startTimes)
            head->m_offsetTime = static_cast<std::int16_t> (ToInt16 (quantized - note.m_clock));
        if (! m_settings.durations || drum)
            continue;
        int length = 0;
        if (swung && (FloorDiv (quantized, m_grid) & 1) != 0)
        {
            // A swung head keeps its end point: its length takes up what
            // its start moved (nothing when starts stay).
            const int newStart = note.m_clock + head->m_offsetTime;
            length = head->m_clocks + start - newStart;
        }
        else
        {
            const int end = Quantize (head->m_clocks, true);
            length = quantized + end - head->m_offsetTime - note.m_clock - 1;
        }
        head->m_clocks = static_cast<std::uint16_t> (std::clamp (length, 1, 65535));
    }
}

// The marked items of each track-bar laid out once its walk is over.
void CQuantizeTask::CruiseTrkBar()
{
    CCruise::CruiseTrkBar();
    if (m_pTrkBar != nullptr)
        m_pTrkBar->UpdateMarkedItems (1);
}
