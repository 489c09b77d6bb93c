/*
 * Holds the one definition of the shared pointer, initially null.
 */
#include "audio/CTapeDeck.h"

CTapeDeck* gTapeDeck = nullptr;
