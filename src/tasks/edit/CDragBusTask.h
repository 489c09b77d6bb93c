#pragma once

#include "audio/CInsert.h"
#include "model/score/CScoreTask.h"

#include <functional>

// The settings of a mixer strip that a dragged strip overwrites, besides
// its bus: the strip type (0 track, 1 group, 2 effect, 3 master), whether
// its send knobs are shown, and its output (-1 the master bus, otherwise a
// group bus index).
struct TBusStripSettings
{
    std::int32_t type = 0;
    bool display = false;
    std::int32_t output = -1;

    bool operator== (const TBusStripSettings&) const = default;
};

// What the bus drag task asks of the mixer, which is built above it: the
// strip showing a bus read and written (its controls refreshed) and the
// width of one strip (the mixer is laid out again through the track edit
// links). An empty entry skips its step; without a strip only the bus
// record is kept.
struct TBusStripLinks
{
    // The settings of the strip of a bus (kind 0 track, 1 group); false
    // when the mixer shows none.
    std::function<bool (int kind, int bus, TBusStripSettings& settings)> getStrip;
    std::function<void (int kind, int bus, const TBusStripSettings& settings)> setStrip;
    // The mixer's current width of one strip (narrow or normal), pixels.
    std::function<int()> stripWidth;
};

extern TBusStripLinks gBusStripLinks;

// Removes the installed entries.
void ResetBusStripLinks();

// The undo record of a mixer bus overwritten by dragging another strip onto
// its strip ("Duplicate bus"): a copy of the whole bus record and of its
// strip's settings, taken before the mixer copies the dragged strip over
// them. Undo and redo exchange the copy with the live bus and strip; the
// bus is disconnected before the exchange and connected after it, so the
// graph's connections follow the record that is live (a node the record
// names that has left the graph is dropped from it).
class CDragBusTask : public CScoreTask
{
public:
    // Snapshots the bus (kind 0 track, 1 group; index in the current graph)
    // and its strip and files itself in the main score's undo list, which
    // owns it from then on.
    CDragBusTask (int busKind, int busIndex);
    ~CDragBusTask() override;

    void SwapUndoState() override;

    std::int32_t m_busKind = 0;
    std::int32_t m_busIndex = 0;
    CInsert m_savedBus;
    TBusStripSettings m_savedStrip;
    bool m_hasStrip = false;

private:
    // The live bus of the current graph, or null.
    CInsert* FindBus() const;
    static void ForgetMissingNodes (CInsert& bus);
};
