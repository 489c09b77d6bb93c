// Forwards the framework's VST 2 host to the FST interface headers.
#pragma once
#include <fst/aeffect.h>
