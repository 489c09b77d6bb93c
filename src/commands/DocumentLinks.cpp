#include "commands/DocumentLinks.h"

TDocumentLinks gDocumentLinks;

// Every entry empty.
void ResetDocumentLinks()
{
    gDocumentLinks = TDocumentLinks {};
}
