// Forwards the framework's VST 2 host to the FST interface headers.
#pragma once
#define FST2VST 1
#include "FstSpeakerArrangement.h"
#include <fst/aeffect.h>
