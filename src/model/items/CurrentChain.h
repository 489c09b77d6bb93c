#pragma once

// The current-position chain: the track-bar, track, measure, system, staff,
// page and score that item operations work in. The LinkChain operations of
// track-bars, measures and systems set them; operations that visit other
// measures make each visited one current and restore the previous one before
// they return. Message thread only.

struct CBar;
struct CLine;
struct CPage;
class CScore;
struct CStaff;
struct CTrack;
struct CTrkBar;

extern CTrkBar* gCurTrkBar;   // null: none
extern CTrack* gCurTrack;
extern CBar* gCurBar;
extern CLine* gCurLine;
extern CStaff* gCurStaff;
extern CPage* gCurPage;
extern CScore* gChainScore;

// The system's share of the chain: given the system of a measure being made
// current, sets gCurPage and gCurStaff. The score module's is installed once
// at start-up (InstallProgramLinks); while none is, both are left null.
using TSystemChainHook = void (*) (CLine* line);
extern TSystemChainHook gSystemChainHook;

// Brings the chain back to "nothing current"; the hook stays.
void ResetCurrentChain();
// Removes the system's hook (InstallProgramLinks puts it back).
void ResetSystemChainHook();
