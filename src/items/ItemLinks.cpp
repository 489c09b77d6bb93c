#include "items/ItemLinks.h"

#include "items/COttava.h"
#include "items/CSlur.h"
#include "items/CTuplet.h"
#include "model/items/CTrkBar.h"
#include "notation/CTrkBarServices.h"
#include "notation/TTupletInfo.h"

TItemLinks gItemLinks;

// The slur and tuplet classes serve the marked-item pass and note entry.
void InstallItemLinks()
{
    gMarkedItemServices.fitSlur = &CSlur::FitMarkedSlur;
    gMarkedItemServices.refitTuplet = &CTuplet::RefitMarkedTuplets;
    gOttavaLinks.pitchOffset = [] (const CBarItem& item) {
        return item.IsOttava() && item.m_length >= COttava::RECORD_LENGTH ? static_cast<const COttava&> (item).m_pitchOffset : 0;
    };
    gOttavaLinks.segmentVOffset = [] (const CBarItem& item, int segment) {
        return item.IsOttava() && item.m_length >= COttava::RECORD_LENGTH ? static_cast<const COttava&> (item).GetSegmentVOffset (segment) : 0;
    };
    gOttavaLinks.setSegmentVOffset = [] (CBarItem& item, int segment, int value) {
        if (item.IsOttava() && item.m_length >= COttava::RECORD_LENGTH)
            static_cast<COttava&> (item).SetSegmentVOffset (segment, value);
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
