// The score's font sets: their defaults, switching the active set, the
// title, header and footer setters, the glyph map and the title items.

#include "app/ProgramGlobals.h"
#include "model/items/CTrackNames.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CBar.h"
#include "model/score/TFontSet.h"
#include "support/RawItems.h"
#include "model/score/CScore.h"
#include "model/score/CScoreFonts.h"
#include "prefs/TEngraverSettings.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    class ScoreFontsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            InstallLinks();
        }
        void InstallLinks()
        {
            gScoreFontLinks.bravuraFont = &m_bravura;
            gScoreFontLinks.raziroMusicFont = &m_raziroMusic;
            gScoreFontLinks.addPageText = [this] (CScore&, const TTitleItem& item) { m_items.push_back (item); };
        }
        void TearDown() override { ResetProgramGlobals(); }

        static bool SameBytes (const void* a, const void* b, std::size_t size) { return std::memcmp (a, b, size) == 0; }

        TFontInfo m_bravura { -1, 17, 0, 0 };
        TFontInfo m_raziroMusic { 3, 16, 0, 0 };
        std::vector<TTitleItem> m_items;
    };
}

// The Raziro set's own sizes beside the text-font defaults of the others.
TEST_F (ScoreFontsTest, RaziroSetDefaults)
{
    const TFontInfo raziro { 5, 11, 0, 0 };
    TFontSet set;
    set.SetRaziroDefaults (raziro);
    struct Slot
    {
        int slot;
        int size;
        int style;
    };
    const Slot expected[] = { { 0, 11, 0 }, { 1, 13, 0 }, { 3, 14, 0 }, { 4, 12, 0 }, { 8, 10, 0 }, { 10, 9, 0 },
                              { 16, 10, 0 }, { 17, 13, 0 }, { 18, 13, 0 }, { 19, 24, 1 }, { 24, 9, 0 }, { 31, 11, 0 } };
    for (const Slot& s : expected)
    {
        EXPECT_EQ (set.m_fonts[s.slot].m_id, 5) << s.slot;
        EXPECT_EQ (set.m_fonts[s.slot].m_size, s.size) << s.slot;
        EXPECT_EQ (set.m_fonts[s.slot].m_style, s.style) << s.slot;
    }

    // A new score's set 1 is the Raziro set once start-up filled its font.
    gScoreFontLinks.raziroTextFont = &raziro;
    CScore score;
    EXPECT_EQ (score.m_fontSets[1].m_fonts[1].m_size, 13);
    EXPECT_EQ (score.m_fontSets[0].m_fonts[1].m_id, gTextFont.m_id);
}

// Set 2 without the Bravura font activates set 0 and clears both flags;
// with it installed, set 2, its flag and its music font; the titles,
// headers and footers take the active set's fonts, and the engraver
// settings become the program's.
TEST_F (ScoreFontsTest, ChangeMusicFont)
{
    CScore score;
    score.m_fontType = 1;
    gRaziroFontSetActive = true;
    gBravuraFontSetActive = true;
    score.ChangeMusicFont (2);
    EXPECT_EQ (score.m_fontType, 0);
    EXPECT_FALSE (gRaziroFontSetActive);
    EXPECT_FALSE (gBravuraFontSetActive);

    m_bravura.m_id = 4;
    score.m_fontSets[2].m_fonts[TFontSet::TITLE + 5] = TFontInfo { 7, 31, 2, 0 };
    score.m_fontSets[2].m_fonts[TFontSet::FOOTER + 1] = TFontInfo { 8, 9, 0, 0 };
    score.m_engraver.barToClef = 321;
    score.ChangeMusicFont (2);
    EXPECT_EQ (score.m_fontType, 2);
    EXPECT_TRUE (gBravuraFontSetActive);
    EXPECT_EQ (gMusicFont.m_id, 4);
    EXPECT_EQ (score.m_titles[1].m_fonts[1].m_size, 31);
    EXPECT_EQ (score.m_footers[1].m_font.m_id, 8);
    EXPECT_EQ (gEngraver.barToClef, 321);

    score.ChangeMusicFont (1);
    EXPECT_TRUE (gRaziroFontSetActive);
    EXPECT_FALSE (gBravuraFontSetActive);
    EXPECT_EQ (gMusicFont.m_id, 3);
}

// A switch of the set gives a tempo mark the set's tempo and metronome
// fonts, each keeping the mark's own size; replacing the sets gives the
// sizes too.
TEST_F (ScoreFontsTest, TempoMarkTakesTextAndMetronomeFonts)
{
    CScore score;
    ScoreFixture::Build (score, 1, 2, 2, 1);
    RawItems::TBytes record = RawItems::Record (TItemType::TEMPO_OBJ, 122, 0, 0);
    const TFontInfo text { 2, 17, 1, 0 };
    const TFontInfo metronome { 2, 15, 0, 0 };
    std::memcpy (record.data() + TempoField::FONT, &text, sizeof (TFontInfo));
    std::memcpy (record.data() + TempoField::METRO_FONT, &metronome, sizeof (TFontInfo));
    ASSERT_NE (score.GetBar (1)->AddBarItem (RawItems::Item (record)), nullptr);
    const auto fontAt = [&score] (int offset) {
        CBarItem* tempo = nullptr;
        while (score.GetBar (1)->FindItemAt (tempo, ANY_ITEM_TYPE) && tempo->GetType() != TItemType::TEMPO_OBJ)
        {
        }
        TFontInfo font;
        std::memcpy (&font, reinterpret_cast<const std::uint8_t*> (tempo) + offset, sizeof (TFontInfo));
        return font;
    };
    score.m_fontSets[1].m_fonts[TFontSet::TEMPO] = TFontInfo { 5, 30, 2, 0 };
    score.m_fontSets[1].m_fonts[TFontSet::METRONOME] = TFontInfo { 6, 29, 0, 0 };
    score.ChangeMusicFont (1);
    EXPECT_EQ (fontAt (TempoField::FONT).m_id, 5);
    EXPECT_EQ (fontAt (TempoField::FONT).m_style, 2);
    EXPECT_EQ (fontAt (TempoField::FONT).m_size, 17);
    EXPECT_EQ (fontAt (TempoField::METRO_FONT).m_id, 6);
    EXPECT_EQ (fontAt (TempoField::METRO_FONT).m_size, 15);

    score.SetFontSets (score.m_fontSets, true);
    EXPECT_EQ (fontAt (TempoField::FONT).m_size, 30);
    EXPECT_EQ (fontAt (TempoField::METRO_FONT).m_size, 29);
}

// Title blocks outside 0-3 change nothing; a block's line fonts go into the
// active set; header and footer setters store their font in slots 35-38.
TEST_F (ScoreFontsTest, TitleHeaderAndFooterSetters)
{
    CScore score;
    score.m_fontType = 1;
    TTextBlock block;
    std::strcpy (block.m_lines[0], "Sonata");
    block.m_fonts[2] = TFontInfo { 9, 15, 0, 0 };

    TTextBlock titlesBefore[CScore::NUM_TITLE_BLOCKS];
    std::copy (std::begin (score.m_titles), std::end (score.m_titles), titlesBefore);
    const TFontSet setBefore = score.m_fontSets[1];
    score.SetTitleText (4, block);
    score.SetTitleText (-1, block);
    for (int b = 0; b < CScore::NUM_TITLE_BLOCKS; ++b)
        EXPECT_TRUE (SameBytes (score.m_titles[b].m_lines, titlesBefore[b].m_lines, sizeof (block.m_lines))) << b;
    EXPECT_TRUE (SameBytes (&score.m_fontSets[1], &setBefore, sizeof (TFontSet)));

    score.SetTitleText (2, block);
    EXPECT_STREQ (score.m_titles[2].m_lines[0], "Sonata");
    EXPECT_EQ (score.m_fontSets[1].m_fonts[TFontSet::COMPOSER + 2].m_size, 15);

    THeaderFooter footer;
    std::strcpy (footer.m_text, "#P");
    footer.m_font = TFontInfo { 6, 12, 1, 0 };
    score.SetHeaderFooter (3, footer);
    EXPECT_STREQ (score.m_footers[1].m_text, "#P");
    EXPECT_EQ (score.m_fontSets[1].m_fonts[38].m_size, 12);
    footer.m_font.m_size = 14;
    score.SetFooter (0, footer);
    EXPECT_EQ (score.m_footers[0].m_font.m_size, 14);
    EXPECT_EQ (score.m_fontSets[1].m_fonts[37].m_size, 14);
    score.SetHeaderFooter (4, footer);
    EXPECT_EQ (score.m_fontSets[1].m_fonts[35].m_size, setBefore.m_fonts[35].m_size);
}

// The glyph map: entries found by their code, installed as the program's.
TEST_F (ScoreFontsTest, FontMap)
{
    CScore score;
    TFontMapEntry entry;
    EXPECT_FALSE (score.FindFontMapEntry (0xE050, entry));
    std::vector<TFontMapEntry> map (2);
    map[0].m_symbol = static_cast<std::int16_t> (0xE050);
    map[0].m_char = 0x41;
    map[1].m_symbol = 0x26;
    score.SetFontMap (map);
    ASSERT_TRUE (score.FindFontMapEntry (static_cast<std::int16_t> (0xE050), entry));
    EXPECT_EQ (entry.m_char, 0x41);
    score.InstallFonts();
    EXPECT_EQ (gFontMap.size(), 2u);
    EXPECT_EQ (gFontMap.data(), score.GetFontMap().data());
}

// A map set on the current score whose empty map is installed is drawn at
// once; a score that is not the current one leaves the program's map alone.
TEST_F (ScoreFontsTest, FirstFontMapOfTheCurrentScoreIsInstalled)
{
    std::vector<TFontMapEntry> map (1);
    map[0].m_symbol = static_cast<std::int16_t> (0xE262);
    map[0].m_char = 0x41;
    {
        CScore current;
        CScore other;
        CScore* const before = gScore;
        gScore = &current;
        current.InstallFonts();
        ASSERT_TRUE (gFontMap.empty());
        other.SetFontMap (map);
        EXPECT_TRUE (gFontMap.empty()) << "another score's map installed";
        current.SetFontMap (map);
        EXPECT_EQ (gFontMap.size(), 1u);
        EXPECT_EQ (gFontMap.data(), current.GetFontMap().data());
        current.SetFontMap ({});
        EXPECT_TRUE (gFontMap.empty());
        current.SetFontMap (map);
        EXPECT_EQ (gFontMap.data(), current.GetFontMap().data()) << "emptied and filled again";
        gScore = before;
    }
    gFontMap = {};
}

// Title items: an empty Composer block gives "Composer" at twice its first
// line's size, a tenth down the paper; Title and Copyright follow; the
// instrumentation page lists the tracks' names.
TEST_F (ScoreFontsTest, AddTitleItems)
{
    const CFontTestSetup fonts;
    InstallLinks();
    CScore score;
    ScoreFixture::Build (score, 2, 1, 1, 1);
    std::strcpy (score.m_titles[0].m_lines[0], "Night Music");
    score.AddTitleItems (1, false);
    ASSERT_EQ (m_items.size(), 3u);
    const double height = score.GetPaperHeight (false);
    EXPECT_EQ (m_items[0].text, "Composer");
    EXPECT_EQ (m_items[0].page, 1);
    EXPECT_EQ (m_items[0].font.m_size, score.m_titles[2].m_fonts[0].m_size * 2);
    EXPECT_EQ (m_items[0].font.m_id, score.GetActiveFont (14).m_id);
    EXPECT_EQ (m_items[0].y, static_cast<int> (height * 0.1));
    EXPECT_GT (m_items[0].width, 0);
    EXPECT_GT (m_items[0].height, 0);
    EXPECT_EQ (m_items[1].text, "Night Music");
    EXPECT_EQ (m_items[1].font.m_size, static_cast<int> (24 * 1.5));
    EXPECT_EQ (m_items[1].y, static_cast<int> (height * 0.3));
    EXPECT_EQ (m_items[2].text, "Copyright");
    EXPECT_EQ (m_items[2].y, static_cast<int> (height * 0.85));

    m_items.clear();
    score.AddTitleItems (0, true);
    ASSERT_EQ (m_items.size(), 2u);
    EXPECT_EQ (m_items[0].text, "INSTRUMENTATION");
    EXPECT_EQ (m_items[0].font.m_size, score.GetActiveFont (14).m_size * 3);
    EXPECT_EQ (m_items[1].text, CTrackNames::GetName (*score.GetTrack (0), false) + "\n"
                                    + CTrackNames::GetName (*score.GetTrack (1), false));
    EXPECT_GT (m_items[1].height, m_items[0].height / 3);
}
