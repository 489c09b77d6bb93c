#pragma once

#include "model/items/CurrentChain.h"

// Keeps the current measure, system, track-bar, track and staff for a scope:
// an operation that makes other records current for a while (measuring,
// stacking) puts them back when it ends.
class CChainKeeper
{
public:
    CChainKeeper() : m_bar (gCurBar), m_line (gCurLine), m_trkBar (gCurTrkBar), m_track (gCurTrack), m_staff (gCurStaff) {}
    // Puts the five links back.
    ~CChainKeeper()
    {
        gCurBar = m_bar;
        gCurLine = m_line;
        gCurTrkBar = m_trkBar;
        gCurTrack = m_track;
        gCurStaff = m_staff;
    }
    CChainKeeper (const CChainKeeper&) = delete;
    CChainKeeper& operator= (const CChainKeeper&) = delete;

private:
    CBar* m_bar;
    CLine* m_line;
    CTrkBar* m_trkBar;
    CTrack* m_track;
    CStaff* m_staff;
};
