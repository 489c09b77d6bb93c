#pragma once

#include "interchange/CMusicXmlImport.h"

#include <array>

class CScore;
struct CTrack;
struct CTrkBar;

// The layout of a score that the MusicXML import has read, once every part
// is in: each track's sound set-up, the beat charts and the justified
// systems, the grace notes' playing times spread before their main note
// (the note before them shortened), the accidentals (in staves of several
// voices every one shown, pickups excepted), the part groups as joined
// barlines, brackets and braces, and the pages.
class CMusicXmlLayout
{
public:
    // autoSlurPlacement: no slur of the file gave its side, the layout chooses it.
    CMusicXmlLayout (CScore& score, const std::array<TXmlGroup, CMusicXmlImport::MAX_GROUPS>& groups, int groupCount,
                     bool autoSlurPlacement = false);

    // Every step; false when a beat chart cannot be stored.
    bool Run();
    // Each measure's beat chart, then each system's measures at their
    // charts' widths, justified and laid out; false when a chart cannot be
    // stored.
    bool BuildBeatCharts();

private:
    // Per voice: a run of grace notes ends at its main note and the main
    // note before the run ends where it begins.
    void SpreadGraceRuns (CTrkBar& trkBar);
    // The grace beams the import made, over their notes now that these
    // stand at their main note's clock; false when a beam cannot grow.
    bool UpdateGraceBeams (CTrkBar& trkBar);
    // Accidentals worked out (the clefs and keys at the measure's start
    // walked on from the track's runs), then shown throughout staves of
    // several voices.
    void SettleAccidentals (CTrkBar& trkBar, CTrack& track, CTrkBarKeys::TStaffRuns& runs);
    // The slurs starting in the track-bar fitted to their notes: their ends
    // off the heads and stems, their height from the notes (the side chosen
    // first when the file gave none).
    void FitSlurs (CTrkBar& trkBar);
    // Groups from the highest slot down on every system.
    void ApplyPartGroups();

    CScore& m_score;
    const std::array<TXmlGroup, CMusicXmlImport::MAX_GROUPS>& m_groups;
    int m_groupCount;
    bool m_autoSlurPlacement;
};
