#pragma once

// The one list of item classes. Adding an item class is one line here (its
// type code and class, one line per code it stands for) and an include of
// its header; the class table, and with it every dispatched operation, picks
// it up. Codes that have no line behave as the base of their family. The
// list lies in the highest of the layers whose classes it names (items/,
// over notation/ and the model), and the item classes' install
// (ItemClassTable) writes it into the model's table at start-up.

#include "items/CBarre.h"
#include "items/CBend.h"
#include "items/CChord.h"
#include "items/CData.h"
#include "items/CEnding.h"
#include "items/CDynamic.h"
#include "items/CExpression.h"
#include "items/CGlissando.h"
#include "items/CGuitarFrame.h"
#include "items/CGrCurve.h"
#include "items/CGrLine.h"
#include "items/CGrOval.h"
#include "items/CGrRect.h"
#include "items/CGrRndRect.h"
#include "items/CGrWedge.h"
#include "items/CGraphic.h"
#include "items/CGraphicImage.h"
#include "items/CGroup.h"
#include "items/CHairpin.h"
#include "items/CHarpPed.h"
#include "items/CHitPoint.h"
#include "items/CJumper.h"
#include "items/CLyric.h"
#include "items/CLyricLine.h"
#include "items/COttava.h"
#include "items/CPageText.h"
#include "items/CPedal.h"
#include "items/CSlur.h"
#include "items/CSuffix.h"
#include "items/CSymbol.h"
#include "items/CTempo.h"
#include "items/CText.h"
#include "items/CTextJumper.h"
#include "items/CTie.h"
#include "items/CTuplet.h"
#include "model/items/CBarItem.h"
#include "model/items/CItemAltered.h"
#include "model/items/CLineBreak.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CArrayItem.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CStaff.h"
#include "notation/CBarNumber.h"
#include "notation/CBeam.h"
#include "model/score/CBeatChart.h"
#include "notation/CClef.h"
#include "notation/CKeySig.h"
#include "notation/CMultiRest.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/CRest.h"

// X (type code, class)
#define STAVERLY_ITEM_CLASSES(X)  \
    X (PAGE_OBJ, CPage)           \
    X (LINE_OBJ, CLine)           \
    X (STAFF_OBJ, CStaff)         \
    X (TRACK_OBJ, CTrack)         \
    X (TRKBAR_OBJ, CTrkBar)       \
    X (BAR_OBJ, CBar)             \
    X (BEATCHART_OBJ, CBeatChart) \
    X (BARNUMBER_OBJ, CBarNumber) \
    X (MULTIREST_OBJ, CMultiRest) \
    X (BEAM_OBJ, CBeam)           \
    X (CLEF_OBJ, CClef)           \
    X (KEYSIG_OBJ, CKeySig)       \
    X (SLUR_OBJ, CSlur)           \
    X (TIE_OBJ, CTie)             \
    X (TUPLET_OBJ, CTuplet)       \
    X (TEXT_OBJ, CText)           \
    X (PAGETEXT_OBJ, CPageText)   \
    X (TEMPO_OBJ, CTempo)         \
    X (HITPOINT_OBJ, CHitPoint)   \
    X (RAWNOTE_OBJ, CRawNote)     \
    X (REST_OBJ, CRest)           \
    X (NOTE_OBJ, CNote)           \
    X (BEND_OBJ, CBend)           \
    X (BARRE_OBJ, CBarre)         \
    X (CHORD_OBJ, CChord)         \
    X (PEDAL_OBJ, CPedal)         \
    X (GROUP_OBJ, CGroup)         \
    X (GLISSANDO_OBJ, CGlissando) \
    X (OTTAVA_OBJ, COttava)       \
    X (HARPPED_OBJ, CHarpPed)     \
    X (AFTERTOUCH_OBJ, CData)       \
    X (CONTROLLER_OBJ, CData)       \
    X (PATCHCHANGE_OBJ, CData)      \
    X (CHANNELPRESSURE_OBJ, CData)  \
    X (PITCHBEND_OBJ, CData)        \
    X (DATA_LAST_OBJ, CData)        \
    X (DYNAMIC_OBJ, CDynamic)       \
    X (HAIRPIN_OBJ, CHairpin)       \
    X (EXPRESSION_OBJ, CExpression) \
    X (ITEMALTERED_OBJ, CItemAltered) \
    X (LINEBREAK_OBJ, CLineBreak)   \
    X (JUMPER_OBJ, CJumper)         \
    X (TEXTJUMPER_OBJ, CTextJumper) \
    X (ENDING_OBJ, CEnding)         \
    X (SYMBOL_OBJ, CSymbol)         \
    X (LYRIC_OBJ, CLyric)           \
    X (LYRICLINE_OBJ, CLyricLine)   \
    X (GUITARFRAME_OBJ, CGuitarFrame) \
    X (SUFFIX_OBJ, CSuffix)         \
    X (GRAPHIC_OBJ, CGraphic)       \
    X (GR_RECT_OBJ, CGrRect)        \
    X (GR_RNDRECT_OBJ, CGrRndRect)  \
    X (GR_OVAL_OBJ, CGrOval)        \
    X (GR_LINE_OBJ, CGrLine)        \
    X (GR_CURVE_OBJ, CGrCurve)      \
    X (GR_WEDGE_OBJ, CGrWedge)      \
    X (GRAPHICIMAGE_OBJ, CGraphicImage) \
    X (EOB_OBJ, CBarItem)
