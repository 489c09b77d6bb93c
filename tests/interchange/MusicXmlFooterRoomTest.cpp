// The room at a page's foot is the room its footers and copyright block
// take as drawn. A lead sheet whose file fills its first page down to a
// copyright of three 12-point lines: its last system does not fit above
// them and goes on to the next page, and on every drawn page the last
// system's notes end above the copyright's text. Copyrights and footers in
// larger and smaller fonts keep the room their drawn lines take.

#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/THeaderFooter.h"
#include "model/score/TTextBlock.h"
#include "prefs/TEngraverSettings.h"
#include "render/CArtist.h"
#include "render/PageViewGlobals.h"
#include "support/MusicXmlExportFixture.h"
#include "support/MusicXmlFixture.h"
#include "support/TestEnvironment.h"

namespace
{
    using MusicXmlFooterRoomTest = MusicXmlFixture::Test;

    juce::File FullPageCase()
    {
        return MusicXmlFixture::RealFileCase ("copyright-under-a-full-page.musicxml");
    }

    // The score's engraver settings are the program's while it is shown, as
    // when the program makes it the current score.
    class TFootShownEngraver
    {
    public:
        explicit TFootShownEngraver (const CScore& score) : m_before (gEngraver) { gEngraver = score.m_engraver; }
        ~TFootShownEngraver() { gEngraver = m_before; }

    private:
        const TEngraverSettings m_before;
    };

    // What a page drew at its foot, in view units of the drawing: the
    // bottom of its last system's ink, the top of the highest footer or
    // copyright text, and the top of the room the layout kept free.
    struct TFoot
    {
        int inkBottom = 0;
        int textTop = 0;
        int roomTop = 0;
        juce::Image picture;
    };

    // The page drawn at 100 % through the program's artist, as printed.
    TFoot DrawFoot (CScore& score, int p)
    {
        TFoot foot;
        CPage& page = *score.GetPage (p);
        gScore = &score;
        score.m_zoom = 100;
        gExportingImage = true;
        foot.picture = TestEnvironment::PaintPicture (score.GetPageWidth(), score.GetPageHeight(), [&] {
            page.Draw();
            CLine& last = *score.GetLine (page.m_topLine + page.m_numLines - 1);
            foot.inkBottom = page.YToView (last.GetInkBottom());
            foot.roomTop = page.YToView (page.GetUsableHeight());
            foot.textTop = INT_MAX;
            for (const CRect& rect : { page.m_titleRects[3], page.m_headerFooterRects[2], page.m_headerFooterRects[3] })
                if (rect.m_height > 0)
                    foot.textTop = std::min (foot.textTop, rect.m_y);
        });
        gExportingImage = false;
        gScore = nullptr;
        return foot;
    }
}

// Ten systems that the file's distances lay down to 14784 page units, where
// the copyright's three lines have begun: nine on the first page, the tenth
// on the second, each page's last notes above the copyright. The first page
// is kept beside the program as real-copyright-under-a-full-page.png.
TEST_F (MusicXmlFooterRoomTest, LastSystemEndsAboveTheCopyright)
{
    EXPECT_EQ (MusicXmlExportFixture::SchemaErrors (FullPageCase().loadFileAsString()), "");
    ASSERT_EQ (Import (FullPageCase()), 0);
    CScore& score = *m_score;
    const TFootShownEngraver shown (score);
    ASSERT_EQ (score.GetNumLines(), 10);
    ASSERT_EQ (score.GetNumPages(), 2);
    EXPECT_EQ (score.GetPage (0)->m_numLines, 9);
    for (int p = 0; p < score.GetNumPages(); ++p)
    {
        SCOPED_TRACE (p);
        const TFoot foot = DrawFoot (score, p);
        if (p == 0)
            TestEnvironment::WritePictureBesideProgram (foot.picture, "real-copyright-under-a-full-page.png");
        ASSERT_NE (foot.textTop, INT_MAX) << "the copyright is drawn on every page";
        EXPECT_LT (foot.inkBottom, foot.textTop);
        EXPECT_LE (foot.roomTop, foot.textTop);
    }
}

// Copyright lines and footers in fonts from 8 to 24 points, one to four
// lines, with and without a centred footer under them: the room kept free
// reaches up to the top of every text drawn at the page's foot, and a small
// font keeps the room counted by lines.
TEST_F (MusicXmlFooterRoomTest, RoomFollowsTheDrawnFootTexts)
{
    ASSERT_EQ (Import (FullPageCase()), 0);
    CScore& score = *m_score;
    const TFootShownEngraver shown (score);
    CPage& page = *score.GetPage (0);
    const int counted = page.GetInnerHeightUnits() - (450 * 100 + score.m_pageScale / 2 - 1) / score.m_pageScale;
    const struct
    {
        int lines;
        int size;
        const char* centredFooter;   // empty: none
        int footerSize;
    } cases[] = {
        { 3, 8, "", 0 }, { 3, 12, "", 0 }, { 1, 24, "", 0 }, { 4, 14, "", 0 }, { 2, 12, "Page #P", 12 }, { 0, 0, "Page #P", 30 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.lines) + " lines of " + juce::String (c.size) + " pt, footer " + c.centredFooter);
        TTextBlock block;
        score.GetTitleText (3, block);
        for (int i = 0; i < TTextBlock::NUM_LINES; ++i)
        {
            SetScoreInfoText (block, i, i < c.lines ? juce::String ("Line ") + juce::String (i + 1) : juce::String());
            block.m_fonts[i].m_size = c.size;
        }
        score.SetTitleText (3, block);
        THeaderFooter footer;
        score.GetFooter (0, footer);
        footer.SetText (c.centredFooter);
        footer.m_justification = 1;
        footer.m_font.m_size = c.footerSize;
        score.SetFooter (0, footer);

        const TFoot foot = DrawFoot (score, 0);
        ASSERT_NE (foot.textTop, INT_MAX);
        EXPECT_LE (foot.roomTop, foot.textTop);
        if (c.lines == 3 && c.size == 8)
        {
            EXPECT_EQ (page.GetUsableHeight(), counted) << "three lines of 8 points fit the lines' count";
        }
    }
}
