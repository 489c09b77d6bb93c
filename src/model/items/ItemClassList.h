#pragma once

// The one list of item classes. Adding an item class is one line here (its
// type code and class, one line per code it stands for) and an include of
// its header; the class table, and with it every dispatched operation, picks
// it up. Codes that have no line behave as the base of their family.

#include "items/CTie.h"
#include "model/items/CBarItem.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CArrayItem.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CStaff.h"
#include "notation/CBeam.h"
#include "notation/CBeatChart.h"
#include "notation/CClef.h"
#include "notation/CKeySig.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/CRest.h"

// X (type code, class)
#define STAVERLY_ITEM_CLASSES(X) \
    X (0, CPage)        \
    X (1, CLine)        \
    X (2, CStaff)       \
    X (3, CTrack)       \
    X (4, CTrkBar)      \
    X (8, CBar)         \
    X (9, CBeatChart)   \
    X (16, CBeam)       \
    X (18, CClef)       \
    X (23, CKeySig)     \
    X (30, CTie)        \
    X (112, CRawNote)   \
    X (128, CRest)      \
    X (144, CNote)      \
    X (255, CBarItem)
