#include "tasks/edit/NoteItemDialogLinks.h"

TNoteItemDialogLinks gNoteItemDialogLinks;

// A fresh record has every entry empty.
void ResetNoteItemDialogLinks()
{
    gNoteItemDialogLinks = TNoteItemDialogLinks();
}
