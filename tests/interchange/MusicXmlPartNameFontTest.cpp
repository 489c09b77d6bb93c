// The instrument names of an imported score in the font the file asks:
// the part name's own font attributes, or else the family of the file's
// word font; a serif family the system lacks comes out in the serif text
// font, as the title does. Checked in the score's font set and in the
// names the page draws through a recording artist.

#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "render/CArtist.h"
#include "render/FontTable.h"
#include "render/PageViewGlobals.h"
#include "support/CRecordingArtist.h"
#include "support/MusicXmlFixture.h"

namespace
{
    using MusicXmlPartNameFontTest = MusicXmlFixture::Test;

    // One measure of a whole note.
    const char* const WHOLE_MEASURE =
        "<measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
        "<clef><sign>G</sign><line>2</line></clef></attributes>"
        "<note><pitch><step>G</step><octave>4</octave></pitch><duration>4</duration><type>whole</type></note></measure>";
}

// Each way the file names the font, with the font expected in the set's
// instrument-name slot and on the drawn "Violin" (its id, size and style).
TEST_F (MusicXmlPartNameFontTest, NamesTakeTheFilesFont)
{
    const TFontInfo before = [] {
        CScore plain;
        return plain.GetActiveFont (TFontSet::TRACK_NUM);
    }();
    const struct
    {
        const char* what;
        const char* header;
        const char* partName;
        int id;
        int size;
        int style;
    } cases[] = {
        { "the part name's serif family, size and weight", "",
          "<part-name font-family=\"Times New Roman\" font-size=\"11\" font-weight=\"bold\">Violin</part-name>",
          gFallbackFont.m_id, 11, 1 },
        { "the display text's family", "",
          "<part-name>Violin</part-name><part-name-display><display-text font-family=\"Georgia, serif\">Violin</display-text>"
          "</part-name-display>",
          gFallbackFont.m_id, before.m_size, 0 },
        { "the word font's family", "<defaults><word-font font-family=\"Times New Roman\" font-size=\"10\"/></defaults>",
          "<part-name>Violin</part-name>", gFallbackFont.m_id, before.m_size, before.m_style },
        { "no font named: the set's own", "", "<part-name>Violin</part-name>", before.m_id, before.m_size, before.m_style },
    };
    ASSERT_NE (gFallbackFont.m_id, before.m_id);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const juce::String list = juce::String ("<score-part id=\"P1\">") + c.partName + "</score-part>";
        ASSERT_EQ (ImportParts (list, juce::String ("<part id=\"P1\">") + WHOLE_MEASURE + "</part>", c.header), 0);
        const TFontInfo font = m_score->GetActiveFont (TFontSet::TRACK_NUM);
        EXPECT_EQ (font.m_id, c.id);
        EXPECT_EQ (font.m_size, c.size);
        EXPECT_EQ (font.m_style, c.style);

        CRecordingArtist artist;
        artist.RecordPage (*m_score, 0, false);
        int drawn = 0;
        for (const auto& call : artist.Named ("DrawTextWithAccidental"))
            if (call.m_text == "Violin")
            {
                ++drawn;
                EXPECT_EQ (call.m_args[2], c.id);
                EXPECT_EQ (call.m_args[4], c.style);
            }
        EXPECT_EQ (drawn, 1) << artist.Dump();
    }
}
