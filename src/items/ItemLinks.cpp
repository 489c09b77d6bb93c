/*
 * Connects lower modules, which know items only as CBarItem, to the item classes of this folder.
 * InstallItemLinks fills several global link tables with small functions that check an item's type
 * and record length, cast it and call the class's own method; a mismatch gives a neutral answer or
 * does nothing. The other half keeps moves made in a part score: RecordPartAlteration builds a key
 * from the current chain and passes the values to the storeAlteration entry, so that entry must be
 * installed first.
 */
#include "items/ItemLinks.h"

#include "items/CExpression.h"
#include "items/CGuitarFrame.h"
#include "items/CHairpin.h"
#include "items/CHitPoint.h"
#include "items/CPageText.h"
#include "items/COttava.h"
#include "items/CSlur.h"
#include "items/CSymbol.h"
#include "items/CTie.h"
#include "items/CTrkBarCollisions.h"
#include "items/CTrkBarRepair.h"
#include "items/CTuplet.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarDrawing.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CBarTimeLine.h"
#include "model/score/CScore.h"
#include "notation/TNotationSettings.h"
#include "model/score/CScoreFonts.h"
#include "model/score/CScoreTiming.h"
#include "notation/CMultiRest.h"
#include "notation/CTrkBarLayout.h"
#include "notation/CTrkBarServices.h"
#include "notation/TTupletInfo.h"
#include "prefs/TPrefs.h"

TItemLinks gItemLinks;

// The slur and tuplet classes serve the marked-item pass and note entry,
// the collision avoidance the track-bar's re-run of it, the hit points the
// measures' time line, the ottava the track-bar's ottava shift and placement,
// hairpins and expressions the track-bar's levels, the tempo map and the
// playing technique.
void InstallItemLinks()
{
    // The part score itself is passed on, not its main score; StorePartAlteration is called on the
    // part.
    gItemLinks.storeAlteration = [] (CScore& partScore, int type, int index, std::uint64_t key, const std::vector<int>& values) {
        partScore.StorePartAlteration (type, index, key, values);
    };
    // The preference is read at each call, so a change takes effect without installing the links
    // again.
    gCollisionLinks.isAutomatic = [] { return gPrefs.m_collisions; };
    gCollisionLinks.avoidCollisions = [] (CTrkBar& trkBar, CBarItem& item) { CTrkBarCollisions (trkBar).AvoidCollisions (item); };
    gScoreFontLinks.addPageText = [] (CScore& score, const TTitleItem& item) { CPageText::AddTitleItem (score, item); };
    gTimeLineLinks.getHitPointTimes = &CHitPoint::GetHitPointTimes;
    gTimeLineLinks.drawHitPoint = &CHitPoint::DrawHitPointAt;
    gTimeLineLinks.getHitPointBounds = &CHitPoint::GetBoundsAt;
    gMarkedItemServices.fitSlur = &CSlur::FitMarkedSlur;
    gChordFrameLinks.nameWidth = [] (const CBarItem& frame) {
        // The length test comes before the cast: a record shorter than RECORD_LENGTH lacks fields
        // that the class's methods may read. The entries below that cast an item guard it in the
        // same way.
        return frame.IsGuitarFrame() && frame.m_length >= CGuitarFrame::RECORD_LENGTH
                   ? static_cast<const CGuitarFrame&> (frame).GetNameWidth() : 0;
    };
    // On false the link itself has not touched left and right, so the caller should use them only
    // after a true answer.
    gChordFrameLinks.reachFromSlot = [] (const CBarItem& frame, int& left, int& right) {
        return frame.IsGuitarFrame() && frame.m_length >= CGuitarFrame::RECORD_LENGTH
               && static_cast<const CGuitarFrame&> (frame).GetReachFromSlot (left, right);
    };
    gNotationLinks.createTiesForNote = &CTie::CreateTiesForNote;
    gMarkedItemServices.refitTuplet = &CTrkBarRepair::RefitMarkedTuplets;
    gMarkedItemServices.placeGroup = [] (CBarItem& group) { group.Flip (true); };
    gOttavaLinks.pitchOffset = [] (const CBarItem& item) {
        // An item that is no complete ottava answers 0, which shifts no pitch.
        return item.IsOttava() && item.m_length >= COttava::RECORD_LENGTH ? static_cast<const COttava&> (item).m_pitchOffset : 0;
    };
    gMarkedItemServices.interpolateHairpin = [] (CBarItem& hairpin) {
        if (hairpin.IsHairpin() && hairpin.m_length >= CHairpin::RECORD_LENGTH)
            static_cast<CHairpin&> (hairpin).InterpolateValues();
    };
    gTimingLinks.addExpressionTempo = [] (const CBarItem& item, CScore& score, int bar, int noteValue, bool dotted) {
        // True is also the answer for items that are no complete expression, and the tempo map is
        // then left alone. Only AddTempoChanges can make the answer false.
        return ! item.IsExpression() || item.m_length < CExpression::RECORD_LENGTH
               || static_cast<const CExpression&> (item).AddTempoChanges (score.m_tempoMap, score, bar, noteValue, dotted);
    };
    // Fermata, breath-mark and caesura symbols hold the music.
    gTimingLinks.symbolPause = [] (const CBarItem& item) {
        return item.m_type == SYMBOL_OBJ && item.m_length >= CSymbol::RECORD_LENGTH
                   ? static_cast<const CSymbol&> (item).GetPauseTenths() : 0;
    };
    // Expressions play their technique's record where the cursor stands,
    // symbols their own playback record.
    gTechniqueLinks.getPlayback = [] (const CBarItem& item, TPlayback& out) {
        // A complete symbol answers true whatever its record holds, while an expression answers
        // what its conversion to an articulation event says. For other items the answer is false
        // and out stays unwritten.
        if (item.m_type == SYMBOL_OBJ && item.m_length >= CSymbol::RECORD_LENGTH)
        {
            out = static_cast<const CSymbol&> (item).m_playback;
            return true;
        }
        return item.IsExpression() && item.m_length >= CExpression::RECORD_LENGTH
               && static_cast<const CExpression&> (item).m_playback.ToArticulationEvent (out);
    };
    // The record's switches go out at once, in the technique slot 0.
    gTechniqueLinks.sendSwitches = [] (CTrack& track, const TPlayback& record) {
        track.SendArticulationSwitches (0, &record);
    };
    // The track-bar's drawing asks what a symbol shows.
    gTrackBarDrawLinks.getSymbolGlyph = [] (const CBarItem& item) {
        // Glyph 0 stands for "no music character": it is the answer for other item types, for
        // short records and for symbols without the MUSIC_CHAR flag.
        if (item.m_type != SYMBOL_OBJ || item.m_length < CSymbol::RECORD_LENGTH)
            return 0;
        const auto& symbol = static_cast<const CSymbol&> (item);
        return symbol.HasFlag (CSymbol::MUSIC_CHAR) ? static_cast<int> (symbol.m_data) : 0;
    };
    gTrackBarDrawLinks.isBarTypeSymbol = [] (const CBarItem& item) {
        return item.m_type == SYMBOL_OBJ && item.m_length >= CSymbol::RECORD_LENGTH && static_cast<const CSymbol&> (item).IsBarType();
    };
    // A multi-measure rest that shows its bar range keeps the measure's
    // own bar number from being drawn as well.
    gTrackBarDrawLinks.showsRange = [] (const CBarItem& item) {
        return item.m_type == MULTIREST_OBJ && item.m_length >= CMultiRest::RECORD_LENGTH
               && static_cast<const CMultiRest&> (item).HasOption (CMultiRest::SHOW_RANGE);
    };
    gTupletLinks.initFromInfo = [] (CBarItem& tuplet, const TTupletInfo& info) {
        if (tuplet.IsTuplet() && tuplet.m_length >= CTuplet::RECORD_LENGTH)
            static_cast<CTuplet&> (tuplet).InitFromInfo (info);
    };
    gTupletLinks.updateMembers = [] (CTrkBar& trkBar, CBarItem& tuplet) {
        if (tuplet.IsTuplet() && tuplet.m_length >= CTuplet::RECORD_LENGTH)
            static_cast<CTuplet&> (tuplet).UpdateMembers (trkBar);
    };
    // An incomplete record answers false, so it is not reported as a tuplet that would be left
    // empty.
    gTupletLinks.isEmptyWithout = [] (CTrkBar& trkBar, CBarItem& tuplet, const CBarItem& note) {
        return tuplet.IsTuplet() && tuplet.m_length >= CTuplet::RECORD_LENGTH
               && static_cast<CTuplet&> (tuplet).WouldBeEmptyWithout (trkBar, note);
    };
    gTupletLinks.fitToNotes = [] (CTrkBar& trkBar, CBarItem& tuplet, int mode) {
        if (tuplet.IsTuplet() && tuplet.m_length >= CTuplet::RECORD_LENGTH)
        {
            // FitToNotes receives only the mode, not the track-bar, so the chain is linked from
            // this track-bar first. Swapping the two calls would let it run on whatever chain was
            // current before.
            trkBar.LinkChain();
            static_cast<CTuplet&> (tuplet).FitToNotes (mode);
        }
    };
}

// No command router.
void ResetItemLinks()
{
    // This also clears storeAlteration, so RecordPartAlteration does nothing until
    // InstallItemLinks runs again.
    gItemLinks = TItemLinks {};
}

// Four 16-bit fields: track, measure, voice, alteration id.
std::uint64_t ItemAlterationKey (const CBarItem& item)
{
    // The key comes from the chain globals as well as the item, so the chain must stand on the
    // item's own track and measure when this is called. The same item under another current
    // measure gives another key.
    const CScore* part = gChainScore;
    CScore* main = part != nullptr ? part->m_pParent : nullptr;
    int track = -1;
    // The track is matched by unique id because its index in the part need not be its index in the
    // main score. The loop ends at the first match; without a main score or a current track it
    // does not run and track stays -1.
    if (main != nullptr && gCurTrack != nullptr)
        for (int t = 0; t < main->GetNumTracks() && track < 0; ++t)
            if (main->GetTrack (t)->m_uniqueId == gCurTrack->m_uniqueId)
                track = t;
    // The current measure's own number comes first, then the index the current track-bar resolves
    // to, and 0 when neither is set.
    const int bar = gCurBar != nullptr ? gCurBar->m_number : (gCurTrkBar != nullptr ? gCurTrkBar->GetResolvedBarIndex() : 0);
    return CScoreParts::MakeKey (track, bar, item.GetVoice(), item.GetAlterId());
}

// Only a part score keeps alterations, in its main score.
void RecordPartAlteration (const CBarItem& item, int index, const std::vector<int>& values)
{
    CScore* part = gChainScore;
    // A score without a parent is a main score, whose items hold their positions themselves. The
    // test of the link also covers the time before installation, when calling an empty
    // std::function would throw.
    if (part == nullptr || part->m_pParent == nullptr || ! gItemLinks.storeAlteration)
        return;
    // The type code, index and key together name the alteration, so a later move of the same item
    // with the same index reaches the same entry and replaces its values.
    gItemLinks.storeAlteration (*part, ItemTypeCode (item.m_type), index, ItemAlterationKey (item), values);
}
