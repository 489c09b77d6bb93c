#include "audio/CGraceTiming.h"

#include "model/items/CTrkBar.h"
#include "notation/CRawNote.h"

#include <algorithm>
#include <array>

struct CGraceTiming::TRun
{
    static constexpr int MAX_GRACES = 32;
    std::array<const CRawNote*, MAX_GRACES> graces {};
    std::array<int, MAX_GRACES> shares {};
    int count = 0;
    const CRawNote* main = nullptr;
};

// The note's run: the grace notes of its voice and staff since the last
// main note, up to the main note that ends them; a run that reaches the
// end of the bar without a main note is no run. The shares are the short
// time of a slashed grace or the written value of an unslashed one,
// scaled down together when they would take more than half the main note.
bool CGraceTiming::FindRun (const CRawNote& note, TRun& run) const
{
    bool inRun = false;
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetNextNoteOrRaw (cursor, { note.GetStaff(), note.GetVoice() }))
    {
        const auto& each = static_cast<const CRawNote&> (*cursor);
        if (each.IsDeleted())
            continue;
        if (each.IsGrace())
        {
            if (run.count < TRun::MAX_GRACES)
                run.graces[static_cast<std::size_t> (run.count++)] = &each;
            inRun = inRun || &each == &note;
            continue;
        }
        if (&each == &note || inRun)
        {
            run.main = &each;
            break;
        }
        run.count = 0;
    }
    if (run.main == nullptr || run.count == 0)
        return false;
    int total = 0;
    for (int i = 0; i < run.count; ++i)
    {
        const CRawNote& grace = *run.graces[static_cast<std::size_t> (i)];
        const int written = std::max (1, static_cast<int> (grace.GetDuration()));
        const bool slashed = (grace.m_noteFlags & CRawNote::HIDE_SLASH) == 0;
        run.shares[static_cast<std::size_t> (i)] = slashed ? std::min (written, SHORT_GRACE) : written;
        total += run.shares[static_cast<std::size_t> (i)];
    }
    const int room = std::max (run.count, static_cast<int> (run.main->GetDuration()) / 2);
    if (total > room)
        for (int i = 0; i < run.count; ++i)
        {
            int& share = run.shares[static_cast<std::size_t> (i)];
            share = std::max (1, share * room / total);
        }
    return true;
}

// The grace's start after its main note's written start, and its length.
CGraceTiming::TPlace CGraceTiming::ForGrace (const CRawNote& grace) const
{
    TRun run;
    TPlace place;
    if (! grace.IsGrace() || ! FindRun (grace, run))
        return place;
    for (int i = 0; i < run.count; ++i)
    {
        const int share = run.shares[static_cast<std::size_t> (i)];
        if (run.graces[static_cast<std::size_t> (i)] == &grace)
        {
            place.found = true;
            place.mainClock = run.main->m_clock;
            place.length = share;
            return place;
        }
        place.delay += share;
    }
    return TPlace {};
}

// The sum of the shares of the run that leads to the main note.
int CGraceTiming::DelayOfMain (const CRawNote& main) const
{
    TRun run;
    if (main.IsGrace() || ! FindRun (main, run) || run.main != &main)
        return 0;
    int delay = 0;
    for (int i = 0; i < run.count; ++i)
        delay += run.shares[static_cast<std::size_t> (i)];
    return delay;
}
