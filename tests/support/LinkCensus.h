#pragma once

#include <span>

// One link entry of the program: its name as the source writes it
// ("gTaskLinks.releaseNode" for a table's member, "gCloseScoreLink" for a
// standalone global) and a probe saying whether an answer is installed now.
// An entry whose module answers itself while it is empty (a place where
// tests put their own answer) says what that answer is: empty, it waits for
// nothing.
struct TLinkCensusEntry
{
    const char* name;
    bool (*isInstalled)();
    const char* ownAnswer = nullptr;
};

// Every link entry of the program, in the order of LinkCensus.cpp's list.
std::span<const TLinkCensusEntry> LinkCensus();
