#pragma once

// The score's lyric lines: an item array with no behaviour of its own.

#include "model/items/CItemArray.h"

class CLyricArray : public CItemArray
{
};
