#include "items/ItemLinks.h"

#include "items/CSlur.h"
#include "items/CTrkBarCollisions.h"
#include "items/CTrkBarRepair.h"
#include "items/CTuplet.h"
#include "model/items/CTrkBar.h"
#include "notation/CTrkBarServices.h"
#include "notation/TTupletInfo.h"
#include "prefs/TPrefs.h"

TItemLinks gItemLinks;

// The slur and tuplet classes serve the marked-item pass and note entry;
// the collision avoidance serves the track-bar's re-run of it.
void InstallItemLinks()
{
    gCollisionLinks.isAutomatic = [] { return gPrefs.m_collisions; };
    gCollisionLinks.avoidCollisions = [] (CTrkBar& trkBar, CBarItem& item) { CTrkBarCollisions (trkBar).AvoidCollisions (item); };
    gMarkedItemServices.fitSlur = &CSlur::FitMarkedSlur;
    gMarkedItemServices.refitTuplet = &CTrkBarRepair::RefitMarkedTuplets;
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
