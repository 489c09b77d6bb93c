#pragma once

// The current-position chain: the track-bar, track, measure, system, staff,
// page and score that item operations work in. The LinkChain operations of
// track-bars, measures and systems set them; operations that visit other
// measures make each visited one current and restore the previous one before
// they return. Message thread only.
//
// The links point at records of the score's growable arrays (CArray). They
// never dangle when an array's storage is replaced: the array itself calls
// FollowMovedRecords at that one place, which points them at the records of
// the same indexes in the new storage.

#include <cstddef>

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

// An array's records moved from one storage to another (CArray calls this
// whenever it replaces its storage: growth, shrinking, clearing; and with
// the same storage after a removal, to null the links past the new end). Every link
// of the chain, gFoundTrkBar and gHitBar, that pointed into the old storage (from,
// fromBytes long) points at the record at the same offset of the new
// storage (to) when the array still holds it (offset below keptBytes), and
// becomes null otherwise; so do the links of the kept copies of the chain
// (TKeptChain). Other pointers are left alone.
void FollowMovedRecords (const void* from, std::size_t fromBytes, void* to, std::size_t keptBytes);

// A copy of the chain's links kept while an operation makes other records
// current, put back when it ends (CChainKeeper). While it is kept,
// FollowMovedRecords moves its links along with the chain's, so a record
// that moved or went meanwhile is never made current again.
struct TKeptChain
{
    CBar* bar = nullptr;
    CLine* line = nullptr;
    CTrkBar* trkBar = nullptr;
    CTrack* track = nullptr;
    CStaff* staff = nullptr;
    TKeptChain* outer = nullptr;   // the copy kept before this one
};

// Takes the chain's links into the copy and keeps it followed.
void KeepChain (TKeptChain& kept);
// Stops following the copy and puts its links back into the chain.
void RestoreKeptChain (TKeptChain& kept);

// Brings the chain back to "nothing current"; the hook stays.
void ResetCurrentChain();
// Removes the system's hook (InstallProgramLinks puts it back).
void ResetSystemChainHook();
