#pragma once

#include "model/items/CurrentChain.h"

// Keeps the current measure, system, track-bar, track and staff for a scope:
// an operation that makes other records current for a while (measuring,
// stacking) puts them back when it ends. The kept links follow their
// records when an array moves or removes them meanwhile.
class CChainKeeper
{
public:
    CChainKeeper() { KeepChain (m_kept); }
    // Puts the five links back.
    ~CChainKeeper() { RestoreKeptChain (m_kept); }
    CChainKeeper (const CChainKeeper&) = delete;
    CChainKeeper& operator= (const CChainKeeper&) = delete;

private:
    TKeptChain m_kept;
};
