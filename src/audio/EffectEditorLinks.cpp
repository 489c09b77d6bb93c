#include "audio/EffectEditorLinks.h"

// Filled by start-up.
TEffectEditorLinks gEffectEditorLinks;
