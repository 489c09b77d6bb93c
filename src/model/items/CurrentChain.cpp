#include "model/items/CurrentChain.h"

#include "model/items/CTrkBarSearch.h"
#include "model/items/HitState.h"

#include <cstdint>

CTrkBar* gCurTrkBar = nullptr;
CTrack* gCurTrack = nullptr;
CBar* gCurBar = nullptr;
CLine* gCurLine = nullptr;
CStaff* gCurStaff = nullptr;
CPage* gCurPage = nullptr;
CScore* gChainScore = nullptr;
TSystemChainHook gSystemChainHook = nullptr;

namespace
{
    // The kept copies of the chain, innermost first.
    TKeptChain* gKeptChains = nullptr;
}

// Clears every link of the chain.
void ResetCurrentChain()
{
    gCurTrkBar = nullptr;
    gCurTrack = nullptr;
    gCurBar = nullptr;
    gCurLine = nullptr;
    gCurStaff = nullptr;
    gCurPage = nullptr;
    gChainScore = nullptr;
}

namespace
{
    // Moves one link along with the storage it pointed into (see
    // FollowMovedRecords); addresses are compared as integers, since the
    // link may point into any array or none.
    template <class TRecord>
    void FollowLink (TRecord*& link, std::uintptr_t from, std::size_t fromBytes, std::uintptr_t to, std::size_t keptBytes)
    {
        const auto at = reinterpret_cast<std::uintptr_t> (link);
        if (link == nullptr || at < from || at - from >= fromBytes)
            return;
        const std::size_t offset = at - from;
        link = offset < keptBytes ? reinterpret_cast<TRecord*> (to + offset) : nullptr;
    }
}

// Re-points the chain's links (and gFoundTrkBar and gHitBar) that lay in
// moved storage.
void FollowMovedRecords (const void* from, std::size_t fromBytes, void* to, std::size_t keptBytes)
{
    if (from == nullptr || fromBytes == 0)
        return;
    const auto oldStart = reinterpret_cast<std::uintptr_t> (from);
    const auto newStart = reinterpret_cast<std::uintptr_t> (to);
    if (to == nullptr)
        keptBytes = 0;
    FollowLink (gCurTrkBar, oldStart, fromBytes, newStart, keptBytes);
    FollowLink (gFoundTrkBar, oldStart, fromBytes, newStart, keptBytes);
    FollowLink (gCurTrack, oldStart, fromBytes, newStart, keptBytes);
    FollowLink (gCurBar, oldStart, fromBytes, newStart, keptBytes);
    FollowLink (gCurLine, oldStart, fromBytes, newStart, keptBytes);
    FollowLink (gCurStaff, oldStart, fromBytes, newStart, keptBytes);
    FollowLink (gCurPage, oldStart, fromBytes, newStart, keptBytes);
    FollowLink (gHitBar, oldStart, fromBytes, newStart, keptBytes);
    for (TKeptChain* kept = gKeptChains; kept != nullptr; kept = kept->outer)
    {
        FollowLink (kept->bar, oldStart, fromBytes, newStart, keptBytes);
        FollowLink (kept->line, oldStart, fromBytes, newStart, keptBytes);
        FollowLink (kept->trkBar, oldStart, fromBytes, newStart, keptBytes);
        FollowLink (kept->track, oldStart, fromBytes, newStart, keptBytes);
        FollowLink (kept->staff, oldStart, fromBytes, newStart, keptBytes);
    }
}

// The copy joins the kept ones, innermost first.
void KeepChain (TKeptChain& kept)
{
    kept.bar = gCurBar;
    kept.line = gCurLine;
    kept.trkBar = gCurTrkBar;
    kept.track = gCurTrack;
    kept.staff = gCurStaff;
    kept.outer = gKeptChains;
    gKeptChains = &kept;
}

// The copy leaves the kept ones (wherever it stands among them), then its
// links become the chain's.
void RestoreKeptChain (TKeptChain& kept)
{
    for (TKeptChain** at = &gKeptChains; *at != nullptr; at = &(*at)->outer)
        if (*at == &kept)
        {
            *at = kept.outer;
            break;
        }
    kept.outer = nullptr;
    gCurBar = kept.bar;
    gCurLine = kept.line;
    gCurTrkBar = kept.trkBar;
    gCurTrack = kept.track;
    gCurStaff = kept.staff;
}

// No system part of the chain.
void ResetSystemChainHook()
{
    gSystemChainHook = nullptr;
}
