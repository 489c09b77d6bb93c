#pragma once

// The New Score dialog's preview, as two facts.

// Set while a score that the New Score dialog opened as its preview (a
// template, or a file of its recent or open page) is the current score, from
// its opening to its closing: the views show it in the preview pane,
// automatic saving and the mixer leave it alone, and the system drawing
// leaves out screen-only marks.
extern bool gPreviewMode;

// Set only while such a preview is being read: the readers then read the
// items of the first page's measures alone, ask and alert nothing, and leave
// the program's devices, audio graph, engraving and the file's times alone.
extern bool gPreviewOpen;

// Clears both flags.
void ResetTemplatePreview();
