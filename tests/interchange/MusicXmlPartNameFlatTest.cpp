// A transposing instrument's names with a flat ("B♭ Trumpet", "B♭ Tpt."),
// imported and drawn: the names keep the flat character, and the font the
// page draws them in gives it a glyph with ink (the text font's own, or the
// music font's where the text font has none), never the text font's empty
// box for a missing character.

#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "platform/CInstalledFonts.h"
#include "render/FontTable.h"
#include "support/CRecordingArtist.h"
#include "support/MusicXmlFixture.h"

#include <algorithm>

namespace
{
    using MusicXmlPartNameFlatTest = MusicXmlFixture::Test;

    constexpr juce::juce_wchar FLAT = 0x266D;

    // The ink box of a text's glyph at an index, laid out in a font, from
    // the glyph's own origin.
    juce::Rectangle<float> GlyphInk (const juce::Font& font, const juce::String& text, int index)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        if (index >= glyphs.getNumGlyphs())
            return {};
        const auto& glyph = glyphs.getGlyph (index);
        juce::Path path;
        glyph.createPath (path);
        return path.getBounds().translated (-glyph.getLeft(), 0.0f);
    }
}

// The part's full name over the first system and its short name over the
// second, each drawn in the instrument-name font: in that font the flat
// has the music font's flat (or the text font's own flat), with ink.
TEST_F (MusicXmlPartNameFlatTest, NamesDrawTheirFlatFromAFontThatHasIt)
{
    ASSERT_NO_FATAL_FAILURE (ImportCase ("flat-in-part-names.musicxml"));
    const juce::String flat = juce::String::charToString (FLAT);
    const CTrack& track = *m_score->GetTrack (0);
    EXPECT_EQ (juce::String::fromUTF8 (track.m_name), "B" + flat + " Trumpet");
    EXPECT_EQ (juce::String::fromUTF8 (track.m_abbr), "B" + flat + " Tpt.");
    ASSERT_EQ (m_score->GetNumLines(), 2);

    CRecordingArtist artist;
    artist.RecordPage (*m_score, 0, false);
    juce::StringArray drawn;
    for (const auto& call : artist.Named ("DrawTextWithAccidental"))
    {
        if (! call.m_text.containsChar (FLAT))
            continue;
        drawn.add (call.m_text);
        SCOPED_TRACE (call.m_text);
        const juce::Font font = MakeArtistFont (static_cast<int> (call.m_args[2]), static_cast<float> (call.m_args[3]),
                                                static_cast<int> (call.m_args[4]));
        const int at = call.m_text.indexOfChar (FLAT);
        const auto ink = GlyphInk (font, call.m_text, at);
        EXPECT_FALSE (ink.isEmpty()) << "no ink for the flat";
        const auto codes = CInstalledFonts::MappedCharacters (font, 0xFFFF);
        if (! std::binary_search (codes.begin(), codes.end(), static_cast<int> (FLAT)))
        {
            // The music font's flat at the name's height.
            const juce::Font music (CInstalledFonts::MusicFontNames()[0], font.getHeight(), juce::Font::plain);
            const auto expected = GlyphInk (music, flat, 0);
            EXPECT_NEAR (ink.getWidth(), expected.getWidth(), 0.01f);
            EXPECT_NEAR (ink.getHeight(), expected.getHeight(), 0.01f);
            EXPECT_NEAR (ink.getBottom(), expected.getBottom(), 0.01f) << "the flat stands on the letters' baseline as the music font sets it";
        }
    }
    drawn.sort (false);
    EXPECT_EQ (drawn.joinIntoString (" | "), "B" + flat + " Tpt. | B" + flat + " Trumpet") << artist.Dump();
}
