/*
 * Holds the one hook table, whose reset restores its null defaults.
 */
#include "model/score/DocumentEditLinks.h"

TDocumentEditLinks gDocumentEditLinks;

// No entry installed.
void ResetDocumentEditLinks()
{
    gDocumentEditLinks = TDocumentEditLinks {};
}
