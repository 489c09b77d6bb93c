// Lyrics, free symbols, and jumps with endings, each family on a score of
// eight measures drawn with the real fonts into a picture beside the test
// program (lyrics.png, symbols.png, jumps.png) for a person to look at.

#include "app/ProgramGlobals.h"
#include "items/CEnding.h"
#include "items/CLyric.h"
#include "items/CSymbol.h"
#include "items/CTextJumper.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "support/ItemPicture.h"
#include "support/RawItems.h"

#include <gtest/gtest.h>

namespace
{
    // A new score of one staff and eight 4/4 measures (made after the
    // fonts, whose setup resets the program's globals).
    class CPictureScore
    {
    public:
        CPictureScore()
        {
            ItemPicture::BuildScore (m_score, 8);
        }

        ~CPictureScore()
        {
            gScore = nullptr;
        }

        // Inserts a record into a measure of the staff.
        void Add (int bar, RawItems::TBytes bytes)
        {
            ASSERT_NE (m_score.GetTrkBar (0, bar)->InsertItem (RawItems::Item (bytes), false), nullptr);
        }

        CScore m_score;
    };

    // A syllable at a slot of a verse.
    RawItems::TBytes PictureSyllable (int slot, const juce::String& text, std::uint8_t flags, int verse)
    {
        RawItems::TBytes bytes = RawItems::Record (LYRIC_OBJ, CLyric::LengthFor (text), 0, slot);
        auto& lyric = reinterpret_cast<CLyric&> (RawItems::Item (bytes));
        lyric.m_lyricFlags = flags;
        lyric.m_verse = static_cast<std::int16_t> (verse);
        lyric.m_vOffset = static_cast<std::int16_t> (300 + 180 * verse);
        lyric.m_font = gFallbackFont;
        lyric.m_font.m_size = 10;
        lyric.SetText (text);
        return bytes;
    }

    // Draws the items of one code.
    std::function<void (CBarItem&)> DrawType (TItemType type)
    {
        return [type] (CBarItem& item) {
            if (item.m_type == type)
                item.Draw();
        };
    }
}

// Two verses: "Hel-lo" with hyphens inside a measure and across a bar line,
// one to a syllable of the next system, an extender under two notes, an
// elision "a^b" and the verse number "2." before the second verse.
TEST (LyricSymbolJumpPictureTest, Lyrics)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    CPictureScore picture;
    for (int bar = 0; bar < 8; ++bar)
        for (int beat = 0; beat < 4; ++beat)
            picture.Add (bar, RawItems::Note (beat * 480, 120 + beat * 240, 3));
    picture.Add (0, PictureSyllable (120, "Hel", CLyric::IS_DASH, 0));
    picture.Add (0, PictureSyllable (600, "lo", 0, 0));
    picture.Add (0, PictureSyllable (840, "world", CLyric::IS_DASH, 0));
    picture.Add (1, PictureSyllable (120, "ly", 0, 0));
    auto extender = PictureSyllable (360, "sing", CLyric::HAS_UNDERLINE, 0);
    reinterpret_cast<CLyric&> (RawItems::Item (extender)).m_numNotes = 2;
    picture.Add (1, extender);
    picture.Add (2, PictureSyllable (120, "a^b", 0, 0));
    picture.Add (3, PictureSyllable (840, "to", CLyric::IS_DASH, 0));
    picture.Add (4, PictureSyllable (120, "day", 0, 0));
    picture.Add (0, PictureSyllable (120, "Sec", CLyric::IS_DASH | CLyric::SHOW_VERSE, 1));
    picture.Add (0, PictureSyllable (600, "ond", 0, 1));
    EXPECT_TRUE (ItemPicture::PaintFirstSystems (picture.m_score, "lyrics.png", DrawType (LYRIC_OBJ)));
}

// A music character (G clef), a text character "A", a bar-type symbol and
// a centred one-bar repeat sign.
TEST (LyricSymbolJumpPictureTest, Symbols)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    CPictureScore picture;
    const struct { std::uint8_t flags; std::uint16_t data; int vOffset; } symbols[] = {
        { CSymbol::MUSIC_CHAR, 0xE050, 100 }, { 0, 'A', -300 }, { CSymbol::BAR_TYPE, 0, 0 },
        { CSymbol::MUSIC_CHAR | CSymbol::CENTERED, 0xE500, 0 },
    };
    for (int bar = 0; bar < 4; ++bar)
    {
        RawItems::TBytes bytes = RawItems::Record (SYMBOL_OBJ, CSymbol::RECORD_LENGTH, 0, 500);
        auto& symbol = reinterpret_cast<CSymbol&> (RawItems::Item (bytes));
        symbol.m_symbolFlags = symbols[bar].flags;
        symbol.m_data = symbols[bar].data;
        symbol.m_vOffset = static_cast<std::int16_t> (symbols[bar].vOffset);
        symbol.m_font = (symbol.m_symbolFlags & CSymbol::MUSIC_CHAR) != 0 ? gMusicFont : gFallbackFont;
        if ((symbol.m_symbolFlags & CSymbol::MUSIC_CHAR) == 0)
            symbol.m_font.m_size = 14;
        picture.Add (bar, bytes);
    }
    EXPECT_TRUE (ItemPicture::PaintFirstSystems (picture.m_score, "symbols.png", DrawType (SYMBOL_OBJ)));
}

// A segno, a coda, "D.S. al Coda" and "To Coda" ending at their measures,
// a first ending over measure 3 and a second over measures 4 and 5, running
// on to the next system.
TEST (LyricSymbolJumpPictureTest, JumpsAndEndings)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    CPictureScore picture;
    const struct { int bar; int kind; const char* text; } markers[] = {
        { 0, CJumper::SEGNO, "#1" }, { 1, CJumper::CODA, "#2 Coda" }, { 1, CJumper::DS_AL_CODA, "D.S. al Coda" },
        { 0, CJumper::TO_CODA, "To Coda #2" },
    };
    for (const auto& m : markers)
    {
        RawItems::TBytes bytes = RawItems::Record (TEXTJUMPER_OBJ, CTextJumper::RECORD_LENGTH, 0, 0);
        auto& marker = reinterpret_cast<CTextJumper&> (RawItems::Item (bytes));
        marker.InitType (m.kind);
        marker.m_font = gFallbackFont;
        marker.m_font.m_size = 12;
        marker.m_charFont.m_size = 20;
        marker.SetText (m.text);
        picture.Add (m.bar, bytes);
    }
    for (const int bar : { 2, 3 })
    {
        RawItems::TBytes bytes = RawItems::Record (ENDING_OBJ, CEnding::RECORD_LENGTH, 0, 0);
        auto& ending = reinterpret_cast<CEnding&> (RawItems::Item (bytes));
        ending.InitType (CJumper::FIRST_ENDING);
        if (bar == 3)
        {
            ending.m_kind = CJumper::FINAL_ENDING;
            ending.m_targetBar = 2;
            ending.m_endHeight = 0;
            ending.SetText ("2.");
        }
        picture.Add (bar, bytes);
    }
    EXPECT_TRUE (ItemPicture::PaintFirstSystems (picture.m_score, "jumps.png", [] (CBarItem& item) {
        if (item.m_type == TEXTJUMPER_OBJ || item.m_type == ENDING_OBJ)
            item.Draw();
    }));
}
