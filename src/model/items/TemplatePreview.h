#pragma once

// Set while the New Score dialog has a template score open for preview:
// reading a track then leaves its devices and engine entry alone, and the
// system drawing leaves out screen-only marks.
extern bool gTemplatePreview;

// Clears the flag.
void ResetTemplatePreview();
