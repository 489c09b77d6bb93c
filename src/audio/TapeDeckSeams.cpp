#include "audio/TapeDeckSeams.h"

int gTransportState = 0;
TPlayRange gPlayRange;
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
    gTransportState = 0;
    gPlayRange = TPlayRange {};
    gTapeDeckHandler = nullptr;
}
