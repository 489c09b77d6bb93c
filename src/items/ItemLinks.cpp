#include "items/ItemLinks.h"

#include "items/CExpression.h"
#include "items/CHairpin.h"
#include "items/CSlur.h"
#include "items/CTuplet.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTiming.h"
#include "notation/CTrkBarServices.h"
#include "notation/TTupletInfo.h"

TItemLinks gItemLinks;

// The slur and tuplet classes serve the marked-item pass and note entry.
void InstallItemLinks()
{
    gMarkedItemServices.fitSlur = &CSlur::FitMarkedSlur;
    gMarkedItemServices.refitTuplet = &CTuplet::RefitMarkedTuplets;
    gMarkedItemServices.interpolateHairpin = [] (CBarItem& hairpin) {
        if (hairpin.IsHairpin() && hairpin.m_length >= CHairpin::RECORD_LENGTH)
            static_cast<CHairpin&> (hairpin).InterpolateValues();
    };
    gTimingLinks.addExpressionTempo = [] (const CBarItem& item, CScore& score, int bar, int noteValue, bool dotted) {
        return ! item.IsExpression() || item.m_length < CExpression::RECORD_LENGTH
               || static_cast<const CExpression&> (item).AddTempoChanges (score.m_tempoMap, score, bar, noteValue, dotted);
    };
    // Expressions play their technique's record where the cursor stands.
    gTechniqueLinks.getPlayback = [] (const CBarItem& item, TPlayback& out) {
        return item.IsExpression() && item.m_length >= CExpression::RECORD_LENGTH
               && static_cast<const CExpression&> (item).m_playback.ToArticulationEvent (out);
    };
    gTupletLinks.initFromInfo = [] (CBarItem& tuplet, const TTupletInfo& info) {
        if (tuplet.IsTuplet() && tuplet.m_length >= CTuplet::RECORD_LENGTH)
            static_cast<CTuplet&> (tuplet).InitFromInfo (info);
    };
    gTupletLinks.updateMembers = [] (CTrkBar& trkBar, CBarItem& tuplet) {
        if (tuplet.IsTuplet() && tuplet.m_length >= CTuplet::RECORD_LENGTH)
            static_cast<CTuplet&> (tuplet).UpdateMembers (trkBar);
    };
    gTupletLinks.isEmptyWithout = [] (CTrkBar& trkBar, CBarItem& tuplet, const CBarItem& note) {
        return tuplet.IsTuplet() && tuplet.m_length >= CTuplet::RECORD_LENGTH
               && static_cast<CTuplet&> (tuplet).WouldBeEmptyWithout (trkBar, note);
    };
    gTupletLinks.fitToNotes = [] (CTrkBar& trkBar, CBarItem& tuplet, int mode) {
        if (tuplet.IsTuplet() && tuplet.m_length >= CTuplet::RECORD_LENGTH)
        {
            trkBar.LinkChain();
            static_cast<CTuplet&> (tuplet).FitToNotes (mode);
        }
    };
}

// No command router.
void ResetItemLinks()
{
    gItemLinks = TItemLinks {};
}
