#include "model/items/TemplatePreview.h"

bool gPreviewMode = false;
bool gPreviewOpen = false;

// No score is previewed or being read for a preview.
void ResetTemplatePreview()
{
    gPreviewMode = false;
    gPreviewOpen = false;
}
