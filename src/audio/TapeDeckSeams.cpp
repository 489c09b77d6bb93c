#include "audio/TapeDeckSeams.h"

std::atomic<int> gPlayState { 0 };
TPlayRange gPlayRange;
std::atomic<int> gTempoPercent { 100 };
bool gRecordBothHands = false;
std::function<void (int command)> gTapeDeckHandler;

// Passes the command to the installed handler.
void HandleRecordCommand (int command)
{
    if (gTapeDeckHandler)
        gTapeDeckHandler (command);
}

// Stopped, the whole score, no handler.
void ResetTapeDeckSeams()
{
    gPlayState = 0;
    gPlayRange = TPlayRange {};
    gTempoPercent = 100;
    gRecordBothHands = false;
    gTapeDeckHandler = nullptr;
}
