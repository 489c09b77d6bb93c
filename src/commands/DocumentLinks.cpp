#include "commands/DocumentLinks.h"

TDocumentLinks gDocumentLinks;

// Through the entry, when installed.
void StopMainTimer()
{
    if (gDocumentLinks.stopMainTimer)
        gDocumentLinks.stopMainTimer();
}

// Through the entry, when installed.
void StartMainTimer()
{
    if (gDocumentLinks.startMainTimer)
        gDocumentLinks.startMainTimer();
}

// Every entry empty.
void ResetDocumentLinks()
{
    gDocumentLinks = TDocumentLinks {};
}
