#pragma once

// Dragging a beam: the beam's own drag moves its ends; at the release the
// beaming module re-checks it, and the tuplets of its voice within its span
// follow it, moved with it while it stays on its side, mirrored when it
// went to the other side.

#include "tasks/core/CDragTask.h"

#include <cstdint>

struct CBeam;

class CDragBeamTask : public CDragTask
{
public:
    // The saves and the beam's positions before the drag.
    void OnMouseDown (TDragInfo& drag) override;
    // The beam's drop, then its tuplets follow.
    void OnMouseUp (TDragInfo& drag) override;

    std::uint8_t m_bAbove = 0;          // the beam lay above its notes
    std::int32_t m_startPos = 0;        // its staff positions and end offsets at the press
    std::int32_t m_endPos = 0;
    std::int32_t m_startOffset = 0;
    std::int32_t m_endOffset = 0;
    CBeam* m_pBeam = nullptr;

private:
    // Whether the beam lies above its notes: its first note's stem points up.
    bool BeamAbove (CBeam& beam) const;
    // The beaming module's re-check of the dropped beam; the beam after it.
    CBeam* RecheckBeam (CBeam& beam);
    // The tuplets of the beam's staff and voice within its slots follow it.
    void MoveTuplets (CBeam& beam);
    // The next system repainted when the beam reaches into it.
    void RepaintEndSystem (const CBeam& beam);
};
