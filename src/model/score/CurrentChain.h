#pragma once

// The current-position chain: the score, page, system, staff, track, measure
// and track-bar that item operations work at. The LinkChain operations of
// the track-bar, the measure, the system and the page set them; code that
// visits other places makes each current and restores the previous chain
// before it returns. Null means "none". Message thread only.

class CScore;
struct CPage;
struct CLine;
struct CStaff;
struct CTrack;
struct CBar;
struct CTrkBar;

extern CScore* gChainScore;    // the score of the current track-bar (a part score when a part is shown)
extern CPage* gCurPage;        // the page of the current system (the score's own page in the linear view)
extern CLine* gCurLine;        // the system that holds the current measure
extern CStaff* gCurStaff;      // the staff of the current track in that system
extern CTrack* gCurTrack;      // the track of the current track-bar
extern CBar* gCurBar;          // the measure of the current track-bar
extern CTrkBar* gCurTrkBar;    // the current track-bar

// Clears the whole chain.
void ResetCurrentChain();
