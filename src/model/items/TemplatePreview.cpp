#include "model/items/TemplatePreview.h"

bool gTemplatePreview = false;

// No template is being previewed.
void ResetTemplatePreview()
{
    gTemplatePreview = false;
}
