#pragma once

// The score's page items: an item array with no behaviour of its own.

#include "model/items/CItemArray.h"

class CPageItemArray : public CItemArray
{
};
