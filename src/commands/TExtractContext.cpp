#include "commands/TExtractContext.h"

TExtractContext gExtract;

// A fresh record; the scores it named are owned elsewhere.
void ResetExtractContext()
{
    gExtract = TExtractContext {};
}
