/*
 * Holds the dialog entries for the items on notes and answers whether an item type's edit has a
 * dialog to open. The answer draws on three link records: the one defined here, the playback one
 * for tempo marks and playback edits, and the page-item one for types not listed here.
 */
#include "tasks/edit/NoteItemDialogLinks.h"

#include "tasks/edit/PageItemDialogLinks.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"

TNoteItemDialogLinks gNoteItemDialogLinks;

// A fresh record has every entry empty.
void ResetNoteItemDialogLinks()
{
    gNoteItemDialogLinks = TNoteItemDialogLinks();
}

// By the type's entry.
bool HasItemEditDialog (TItemType type)
{
    switch (type)
    {
        // std::function converts to bool only explicitly, so a return needs the cast.
        case OTTAVA_OBJ: return static_cast<bool> (gNoteItemDialogLinks.runOttavaDlg);
        case GLISSANDO_OBJ: return static_cast<bool> (gNoteItemDialogLinks.runGlissDlg);
        case BARRE_OBJ: return static_cast<bool> (gNoteItemDialogLinks.runBarreDlg);
        case HAIRPIN_OBJ: return static_cast<bool> (gNoteItemDialogLinks.runHairpinDlg);
        case DYNAMIC_OBJ: return static_cast<bool> (gNoteItemDialogLinks.runDynamicDlg);
        case EXPRESSION_OBJ: return static_cast<bool> (gNoteItemDialogLinks.runEditExprDlg);
        case TEMPO_OBJ: return static_cast<bool> (gPlaybackEditDialogLinks.runTempoDlg);
        // The items whose edit is "Edit Playback".
        case SLUR_OBJ:
        case BEND_OBJ:
        case PEDAL_OBJ:
        case GROUP_OBJ:
        case SYMBOL_OBJ:
        case GRAPHIC_OBJ:
        case GR_RECT_OBJ:
        case GR_RNDRECT_OBJ:
        case GR_OVAL_OBJ:
        case GR_LINE_OBJ:
        case GR_CURVE_OBJ:
        case GR_WEDGE_OBJ: return static_cast<bool> (gPlaybackEditDialogLinks.runPlaybackDlg);
        // TEXT_OBJ, for example, ends here and gets its answer from runTextEditDlg; a type that
        // neither switch lists gets true.
        default: return HasPageItemEditDialog (type);
    }
}
