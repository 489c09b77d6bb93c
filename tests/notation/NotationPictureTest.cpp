// A track notated from raw notes played off the beat (a note tied over the
// barline, a staccato eighth, a chord, a triplet), bar numbers every two measures in an
// enclosure, and a multi-measure rest showing its range, drawn with the real
// fonts into a picture beside the test program (notation.png) for a person
// to look at.

#include "app/ProgramGlobals.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CBarNumber.h"
#include "notation/CMultiRest.h"
#include "notation/CNotationEngine.h"
#include "notation/CRawNote.h"
#include "notation/TNotationSettings.h"
#include "prefs/TPrefs.h"
#include "support/CFontTestSetup.h"
#include "support/ItemPicture.h"
#include "model/items/TrkBarFixture.h"

#include <cstring>

TEST (NotationPictureTest, NotatedTrackWithBarNumbersAndAMultiRest)
{
    ResetProgramGlobals();
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    CScore score;
    ItemPicture::BuildScore (score, 7);
    gPrefs.m_staccato = true;
    gPrefs.m_staccatoValue = 50;

    // Clock, performed length, pitch (staff position from middle C's 71 on B).
    const std::vector<std::array<int, 3>> played[2] = {
        { { 10, 700, 72 }, { 476, 179, 74 }, { 715, 230, 76 }, { 955, 470, 79 }, { 960, 460, 76 }, { 1445, 950, 77 } },
        { { 485, 150, 74 }, { 640, 150, 72 }, { 805, 150, 71 }, { 965, 940, 71 } },
    };
    for (int bar = 0; bar < 2; ++bar)
    {
        std::vector<RawItems::TBytes> records;
        for (const auto& p : played[bar])
        {
            const int step[] = { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };
            const int sPos = (p[2] / 12 - 5) * 7 + step[p[2] % 12] - 6;
            RawItems::TBytes bytes = TrkBarFixture::Note (p[0], 0, 3, 0, { { sPos, p[2] } }, 0, true);
            reinterpret_cast<CRawNote&> (*bytes.data()).GetPart (0)->m_clocks = static_cast<std::uint16_t> (p[1]);
            records.push_back (bytes);
        }
        RawItems::Fill (*score.GetTrkBar (0, bar)->GetItems(), records);
    }
    gPrefs.m_tuplets = true;
    InitNotation (&score, 120, true, true, false);
    ASSERT_EQ (NotateBars (0, 0, 2, 0, 0, 0), CNotationEngine::NOTATE_OK);

    CBarNumber number;
    std::memset (static_cast<void*> (&number), 0, sizeof (number));
    number.Init (BARNUMBER_OBJ, CBarNumber::RECORD_LENGTH);
    number.InitDefaults (score.GetActiveFont (TFontSet::BAR_NUM));
    number.m_kind = CBarNumber::EVERY_INTERVAL;
    number.m_interval = 2;
    number.m_enclosure.enclType = 0;
    number.m_enclosure.enclThickness = 16;
    number.SetShowEnclosure (true);
    ASSERT_NE (score.GetBar (0)->ReplaceBarNumber (number), nullptr);
    for (int bar = 0; bar < score.GetNumBars(); ++bar)
        score.GetBar (bar)->m_barNumberBar = 0;

    CMultiRest rest;
    std::memset (static_cast<void*> (&rest), 0, sizeof (rest));
    rest.Init (MULTIREST_OBJ, CMultiRest::RECORD_LENGTH);
    rest.SetOption (CMultiRest::SHOW_RANGE, true);
    rest.SetEndCap (1);
    ASSERT_TRUE (score.MakeMultiRest (3, 7, 2, &rest));

    EXPECT_TRUE (ItemPicture::PaintFirstSystems (score, "notation.png", [] (CBarItem& item) {
        if (item.m_type == NOTE_OBJ || item.m_type == REST_OBJ || item.m_type == TIE_OBJ || item.m_type == BEAM_OBJ
            || item.m_type == MULTIREST_OBJ || item.m_type == TUPLET_OBJ)
            item.Draw();
    }));
}
