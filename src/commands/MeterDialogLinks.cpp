#include "commands/MeterDialogLinks.h"

TMeterDialogLinks gMeterDialogLinks;

// No dialog installed: both tasks cancel.
void ResetMeterDialogLinks()
{
    gMeterDialogLinks = TMeterDialogLinks {};
}
