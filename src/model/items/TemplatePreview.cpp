#include "model/items/TemplatePreview.h"

bool gTemplatePreview = false;
bool gPreviewOpen = false;

// No template and no score is being previewed.
void ResetTemplatePreview()
{
    gTemplatePreview = false;
    gPreviewOpen = false;
}
