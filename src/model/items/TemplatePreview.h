#pragma once

// Set while the New Score dialog has a template score open for preview:
// reading a track then leaves its devices and engine entry alone, and the
// system drawing leaves out screen-only marks.
extern bool gTemplatePreview;

// Set while a score is opened only to be previewed: the reader then reads
// the items of the first page's measures alone and shows no alert.
extern bool gPreviewOpen;

// Clears both flags.
void ResetTemplatePreview();
