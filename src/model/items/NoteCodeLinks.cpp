#include "model/items/NoteCodeLinks.h"

TNoteCodeLinks gNoteCodeLinks;

// Every entry empty again.
void ResetNoteCodeLinks()
{
    gNoteCodeLinks = TNoteCodeLinks {};
}
