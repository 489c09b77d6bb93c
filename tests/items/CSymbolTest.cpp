#include "model/items/FileVersion.h"
#include "items/SpannerFixture.h"

#include "items/CSymbol.h"
#include "items/CTieType.h"
#include "model/items/CBarItemPlacement.h"
#include "items/ItemLinks.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBarDrawing.h"
#include "model/items/TDragInfo.h"
#include "model/items/TPlaybackRequest.h"
#include "model/score/CLine.h"
#include "model/score/CScoreTiming.h"
#include "model/score/TScoreContext.h"
#include "notation/CNote.h"
#include "notation/NoteLinks.h"
#include "notation/CTrkBarServices.h"
#include "render/FontTable.h"
#include "render/OldFontGlyphs.h"
#include "support/CFontTestSetup.h"
#include "support/CRecordingArtist.h"
#include "support/XmlText.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
    // A symbol at slot 200 with its flags and character.
    RawItems::TBytes SymbolRecord (std::uint8_t flags, std::uint16_t data)
    {
        RawItems::TBytes bytes = RawItems::Record (SYMBOL_OBJ, CSymbol::RECORD_LENGTH, 0, 200);
        auto& symbol = reinterpret_cast<CSymbol&> (RawItems::Item (bytes));
        symbol.m_symbolFlags = flags;
        symbol.m_data = data;
        symbol.m_font = gMusicFont;
        return bytes;
    }

    CSymbol& AsSymbol (RawItems::TBytes& bytes)
    {
        return reinterpret_cast<CSymbol&> (RawItems::Item (bytes));
    }

    int gSymbolCommand = 0;

    class SymbolTest : public SpannerFixture::Test
    {
    protected:
        void SetUp() override
        {
            SpannerFixture::Test::SetUp();
            m_artist.m_metrics.m_ascent = 12.0f;
            m_artist.m_metrics.m_descent = 4.0f;
            gChainScore = &m_score;
            LinkBar (0);
        }

        void TearDown() override
        {
            m_score.m_pParent = nullptr;
            gPrinting = false;
            SpannerFixture::Test::TearDown();
        }
    };
}

// A music character below U+2600 is none of the music font's: its first
// drawing deletes the symbol and draws nothing.
TEST_F (SymbolTest, InvalidMusicCharacterIsDeletedByItsDrawing)
{
    auto bytes = SymbolRecord (CSymbol::MUSIC_CHAR, 0x0041);
    CSymbol& symbol = AsSymbol (bytes);
    m_artist.Clear();
    symbol.DrawBody (false);
    EXPECT_TRUE (symbol.IsDeleted());
    EXPECT_TRUE (m_artist.Named ("DrawGlyph").empty()) << m_artist.Dump();
    EXPECT_TRUE (m_artist.Named ("DrawCharAt").empty());

    auto valid = SymbolRecord (CSymbol::MUSIC_CHAR, 0xE500);
    m_artist.Clear();
    AsSymbol (valid).DrawBody (false);
    EXPECT_FALSE (AsSymbol (valid).IsDeleted());
    EXPECT_EQ (TopNamed ("DrawGlyph").size(), 1u);
}

// A text character is drawn as a character of its font; a bar-type symbol
// is a bar line through the system, covers the system's height, never
// moves vertically and has no edit action.
TEST_F (SymbolTest, BarTypeSymbol)
{
    auto text = SymbolRecord (0, 'x');
    m_artist.Clear();
    AsSymbol (text).DrawBody (false);
    const auto chars = TopNamed ("DrawCharAt");
    ASSERT_EQ (chars.size(), 1u);
    EXPECT_EQ (chars[0].m_args[2], 'x');

    auto bytes = SymbolRecord (CSymbol::BAR_TYPE, 0);
    CSymbol& bar = AsSymbol (bytes);
    juce::Rectangle<int> bounds;
    bar.GetBounds (bounds);
    EXPECT_EQ (bounds.getY(), gCurLine->GetTop());
    EXPECT_EQ (bounds.getBottom(), gCurLine->GetBottom());
    EXPECT_EQ (bounds.getCentreX(), bar.GetX());

    TDragInfo step;
    step.unitDelta[0] = 30;
    step.unitDelta[1] = 40;
    bar.MoveTo (step);
    EXPECT_EQ (bar.m_hOffset, 30);
    EXPECT_EQ (bar.m_vOffset, 0);
    EXPECT_TRUE (bar.IgnoresStaff());

    const auto saved = gItemLinks.doCommand;
    gSymbolCommand = 0;
    gItemLinks.doCommand = [] (int id) { gSymbolCommand = id; };
    bar.EditAction();
    EXPECT_EQ (gSymbolCommand, 0);
    AsSymbol (text).EditAction();
    EXPECT_EQ (gSymbolCommand, CSymbol::EDIT_PLAYBACK_COMMAND);
    gItemLinks.doCommand = saved;
}

// In a part score a drag moves the part's own offsets only, and the moved
// symbol is drawn steel blue with a dotted line from the main score's
// place; printed, it is drawn plainly.
TEST_F (SymbolTest, PartScoreDragAndColour)
{
    auto bytes = SymbolRecord (CSymbol::MUSIC_CHAR, 0xE050);
    CSymbol& symbol = AsSymbol (bytes);
    m_score.m_pParent = &m_score;
    TDragInfo step;
    step.unitDelta[0] = 16;
    step.unitDelta[1] = -8;
    symbol.MoveTo (step);
    EXPECT_EQ (symbol.m_childOffset[0], 16);
    EXPECT_EQ (symbol.m_childOffset[1], -8);
    EXPECT_EQ (symbol.m_hOffset, 0);
    EXPECT_EQ (symbol.m_vOffset, 0);

    m_artist.Clear();
    symbol.DrawBody (false);
    const auto colours = TopNamed ("SetColour");
    ASSERT_FALSE (colours.empty()) << m_artist.Dump();
    EXPECT_TRUE (std::any_of (colours.begin(), colours.end(), [] (const CRecordingArtist::TCall& call)
                              { return static_cast<juce::uint32> (call.m_args[0]) == CTieType::PART_OFFSET_COLOUR; }))
        << m_artist.Dump();
    const auto connector = TopNamed ("DrawStyledLine");
    ASSERT_EQ (connector.size(), 1u);
    EXPECT_EQ (connector[0].m_args[4], 2);

    gPrinting = true;
    m_artist.Clear();
    symbol.DrawBody (false);
    EXPECT_TRUE (TopNamed ("DrawStyledLine").empty());
    for (const auto& call : TopNamed ("SetColour"))
        EXPECT_NE (static_cast<juce::uint32> (call.m_args[0]), CTieType::PART_OFFSET_COLOUR);
}

// A centred glyph stands half its width left of its x when drawn, and a
// placement point moves half its width right so the glyph lands where it
// was dropped.
TEST_F (SymbolTest, CentredGlyphIsCentredWhenDrawnAndPlaced)
{
    m_artist.SetCharWidth (0xE050, 24.0f);
    auto bytes = SymbolRecord (CSymbol::MUSIC_CHAR | CSymbol::CENTERED, 0xE050);
    CSymbol& symbol = AsSymbol (bytes);
    m_artist.Clear();
    symbol.DrawBody (false);
    const auto glyphs = TopNamed ("DrawGlyph");
    ASSERT_EQ (glyphs.size(), 1u);
    EXPECT_EQ (static_cast<int> (glyphs[0].m_args[0]), symbol.GetX() - 12);
    juce::Rectangle<int> bounds;
    symbol.GetBounds (bounds);
    EXPECT_EQ (bounds.getX(), symbol.GetX() - 12);

    gChainScore = nullptr;   // the placement itself is the bar item's
    TScoreContext start {};
    TScoreContext end {};
    start.m_point[0] = 500;
    start.m_point[1] = 77;
    symbol.PlaceAt (start, end, TDropState {});
    EXPECT_EQ (start.m_point[0], 512);
    EXPECT_EQ (start.m_point[1], gCurStaff->OffsetToY (symbol.m_vOffset, symbol.GetStaff()));
}

// Playback: controller numbers stored one higher (none gives -1), the
// velocity only when the record sets one, and a request at the symbol's
// clock with no end limits; older files' voice numbers become channels.
TEST_F (SymbolTest, PlaybackAnswers)
{
    auto bytes = SymbolRecord (CSymbol::MUSIC_CHAR, 0xE050);
    CSymbol& symbol = AsSymbol (bytes);
    EXPECT_EQ (symbol.GetPlayController (0), -1);
    symbol.SetPlayValue (1, 64);
    symbol.SetPlayValue2 (1, 127);
    EXPECT_EQ (symbol.m_playback.m_ctrlNum[1], 65);
    EXPECT_EQ (symbol.GetPlayController (1), 64);
    EXPECT_EQ (symbol.GetPlayControllerValue (1), 127);
    EXPECT_EQ (symbol.GetPlayVelocity(), -1);
    symbol.m_playback.m_flags = TPlayback::VELOCITY_FLAG;
    symbol.m_playback.m_velocityType = 1;
    symbol.m_playback.m_velValue = 90;
    EXPECT_EQ (symbol.GetPlayVelocity(), 90);
    EXPECT_EQ (symbol.GetValue(), -1);

    symbol.m_clock = 480;
    symbol.m_offsetClock = -5;
    TPlaybackRequest request;
    EXPECT_EQ (symbol.GetPlaybackEvent (TrkBar (0, 1), request), 2);
    EXPECT_EQ (request.bar, 1);
    EXPECT_EQ (request.startClock, 475);
    EXPECT_EQ (request.slot, 200);
    EXPECT_EQ (request.endClockAcross, 0x7FFF);
    EXPECT_EQ (request.endBar, 0x7FFF);
    EXPECT_EQ (request.endPos, 0x7FFF);
    EXPECT_EQ (request.playback.m_velValue, 90);

    symbol.SetOptionFlag (true);
    EXPECT_TRUE (symbol.GetOptionFlag());
    EXPECT_EQ (symbol.m_symbolFlags, CSymbol::MUSIC_CHAR | CSymbol::ALL_VOICES);

    CTrack track {};
    track.m_voices[2].channel = 9;
    symbol.m_playback.m_channel = 3;
    symbol.ConvertVoiceToChannel (track);
    EXPECT_EQ (symbol.m_playback.m_channel, 10);
}

// The element writes, reads and writes again the same; a symbol with all
// flags clear writes no flag attribute and reads back with all flags clear.
TEST_F (SymbolTest, XmlRoundTrip)
{
    auto bytes = SymbolRecord (CSymbol::MUSIC_CHAR | CSymbol::CENTERED | CSymbol::FLIPPED, 0xE500);
    AsSymbol (bytes).m_hOffset = -20;
    AsSymbol (bytes).m_childOffset[1] = 5;
    AsSymbol (bytes).SetPlayValue (0, 7);
    auto copy = SpannerFixture::RereadXml (AsSymbol (bytes), CSymbol::RECORD_LENGTH, "Symbol");
    EXPECT_EQ (AsSymbol (copy).m_symbolFlags, CSymbol::MUSIC_CHAR | CSymbol::CENTERED | CSymbol::FLIPPED);
    EXPECT_EQ (AsSymbol (copy).GetPlayController (0), 7);
    EXPECT_EQ (AsSymbol (copy).m_childOffset[1], 5);

    auto plain = SymbolRecord (0, 'q');
    juce::XmlElement element ("Symbol");
    AsSymbol (plain).WriteXml (element);
    for (const char* flag : { "isBarType", "isMusicChar", "isCentered", "isMarkType", "isFlipped" })
        EXPECT_FALSE (element.hasAttribute (flag)) << flag;
    auto reread = SpannerFixture::RereadXml (AsSymbol (plain), CSymbol::RECORD_LENGTH, "Symbol");
    EXPECT_EQ (AsSymbol (reread).m_symbolFlags, 0);
    EXPECT_EQ (AsSymbol (reread).m_data, 'q');
}

// After a binary score is read, a text character of the old music font
// becomes a music character through the old font's table; a code past that
// table stays as it is.
TEST (SymbolFontTest, OldMusicFontCharactersBecomeMusicCharacters)
{
    CFontTestSetup fonts;
    const int oldFont = GetFontId ("CorvaneU", false);
    ASSERT_GE (oldFont, 0);
    // The file's table names its font 3 the old music font.
    TFontStorage table[1];
    table[0].m_id = 3;
    std::strcpy (table[0].m_name, "CorvaneU");
    auto bytes = SymbolRecord (0, 0x26);
    CSymbol& symbol = AsSymbol (bytes);
    symbol.m_font.m_id = 3;
    symbol.ConvertOldFont (table);
    EXPECT_TRUE (symbol.HasFlag (CSymbol::MUSIC_CHAR));
    EXPECT_EQ (symbol.m_data, GetOldFontGlyph (0x26));
    EXPECT_EQ (symbol.m_font.m_id, oldFont);

    auto wide = SymbolRecord (0, 0x1234);
    AsSymbol (wide).m_font.m_id = 3;
    AsSymbol (wide).ConvertOldFont (table);
    EXPECT_FALSE (AsSymbol (wide).HasFlag (CSymbol::MUSIC_CHAR));
    EXPECT_EQ (AsSymbol (wide).m_data, 0x1234);
}

// Installed at start-up: the track-bar's drawing learns a symbol's glyph and
// whether it is a bar line, and the playing techniques read its record.
TEST_F (SymbolTest, LinksInstalledForOtherModules)
{
    InstallItemLinks();
    auto music = SymbolRecord (CSymbol::MUSIC_CHAR, 0xE500);
    auto text = SymbolRecord (0, 'x');
    auto bar = SymbolRecord (CSymbol::BAR_TYPE, 0);
    EXPECT_EQ (gTrackBarDrawLinks.getSymbolGlyph (AsSymbol (music)), 0xE500);
    EXPECT_EQ (gTrackBarDrawLinks.getSymbolGlyph (AsSymbol (text)), 0);
    EXPECT_TRUE (gTrackBarDrawLinks.isBarTypeSymbol (AsSymbol (bar)));
    EXPECT_FALSE (gTrackBarDrawLinks.isBarTypeSymbol (AsSymbol (music)));

    AsSymbol (music).SetPlayValue (0, 11);
    TPlayback record {};
    ASSERT_TRUE (gTechniqueLinks.getPlayback (AsSymbol (music), record));
    EXPECT_EQ (record.m_ctrlNum[0], 12);
}

// A note's attached items include the symbols at its slot that show the
// pedal glyphs, and no other symbol.
TEST_F (SymbolTest, PedalSymbolsGoWithTheirNote)
{
    InstallItemLinks();
    auto elsewhere = SymbolRecord (CSymbol::MUSIC_CHAR, 0xE650);
    AsSymbol (elsewhere).m_slot = 300;
    auto items = Fill (TrkBar (0, 0), { RawItems::Note (0, 200, 3), SymbolRecord (CSymbol::MUSIC_CHAR, 0xE650),
                                        SymbolRecord (CSymbol::MUSIC_CHAR, 0xE4C0), SymbolRecord (0, 'P'), elsewhere,
                                        SymbolRecord (CSymbol::MUSIC_CHAR, 0xE655) });
    LinkBar (0);
    auto list = std::make_unique<TAttachedItems>();
    static_cast<CNote*> (items[0])->CollectAttachedItems (*list, WHOLE_ITEM_PART);
    std::vector<int> glyphs;
    for (int i = 0; i < list->count; ++i)
        if (list->entries[static_cast<std::size_t> (i)].item->m_type == SYMBOL_OBJ)
            glyphs.push_back (static_cast<const CSymbol*> (list->entries[static_cast<std::size_t> (i)].item)->m_data);
    EXPECT_EQ (glyphs, (std::vector<int> { 0xE650, 0xE655 }));
}

// The pause a symbol holds the music for: fermatas, breath mark and caesura
// whose playback asks for one, not muted; the timing reads it through the
// installed entry.
TEST_F (SymbolTest, PauseOfHoldingSymbols)
{
    struct TCase
    {
        std::uint16_t glyph;
        bool asked;
        bool muted;
        int tenths;
    };
    const TCase cases[] = { { 0xE4C0, true, false, 15 }, { 0xE4D1, true, false, 15 }, { 0xE4C0, false, false, 0 },
                            { 0xE4C0, true, true, 0 }, { 0xE650, true, false, 0 } };
    InstallItemLinks();
    for (const TCase& c : cases)
    {
        auto bytes = SymbolRecord (CSymbol::MUSIC_CHAR, c.glyph);
        CSymbol& symbol = AsSymbol (bytes);
        symbol.m_playback.m_flags = c.asked ? TPlayback::PAUSE_FLAG : 0;
        symbol.m_playback.m_pauseValue = 15;
        if (c.muted)
            symbol.m_flags |= BAR_ITEM_MUTE;
        EXPECT_EQ (symbol.GetPauseTenths(), c.tenths) << c.glyph;
        EXPECT_EQ (gTimingLinks.symbolPause (symbol), c.tenths) << c.glyph;
    }
}

// An old Mac symbol: its two offsets from big-endian and the old unit, its
// flag byte from its top bit down, its font from big-endian, a playback
// record let in before 1024; the character's two bytes stay as stored until
// the upgrade maps the old music character and gives the fermata its pause.
TEST_F (SymbolTest, OldMacRecordIsConverted)
{
    auto bytes = SymbolRecord (0x60, 0);   // music character and centred, old order
    const auto putBig = [&bytes] (int at, int value) {
        bytes[static_cast<std::size_t> (at)] = static_cast<std::uint8_t> ((value >> 8) & 0xFF);
        bytes[static_cast<std::size_t> (at + 1)] = static_cast<std::uint8_t> (value & 0xFF);
    };
    putBig (20, 240);
    putBig (22, -48);
    bytes[26] = 178;                       // the old font's fermata
    bytes[27] = 0;
    putBig (28, 9);
    putBig (30, 18);
    bytes[36] = 0x5A;                      // behind the font: moves on past the playback record
    CSymbol& symbol = AsSymbol (bytes);
    gFileVersion = 1000;
    symbol.SwapMacFields (1000, CSymbol::RECORD_LENGTH);
    EXPECT_EQ (symbol.m_hOffset, 1000);
    EXPECT_EQ (symbol.m_vOffset, -200);
    EXPECT_EQ (bytes[26], 178);
    EXPECT_EQ (symbol.m_font.m_id, 9);
    EXPECT_EQ (symbol.m_font.m_size, 18);
    EXPECT_EQ (symbol.m_symbolFlags, CSymbol::MUSIC_CHAR | CSymbol::CENTERED);
    EXPECT_EQ (bytes[36], 0);
    EXPECT_EQ (bytes[68], 0x5A);
    EXPECT_EQ (symbol.m_length, CSymbol::RECORD_LENGTH);

    symbol.ConvertOldVersion (1024, 0);
    gFileVersion = 0;
    EXPECT_EQ (symbol.m_data, 0xE4C0);
    EXPECT_EQ (symbol.m_spare25, 10);      // no stored pause: ten tenths
    EXPECT_EQ (bytes[34], 32);
}
