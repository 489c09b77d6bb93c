// A page of two systems drawn into a picture with the real fonts and
// written as systems-page.png beside the test program, for a person to look
// at: a piano track with its brace, a bracketed group of three staves with
// its group name, full names on the first system and abbreviations on the
// second (the group's members numbered, as they have no short names), the
// opening meters, and a tablature staff with its tuning label.

#include "app/ProgramGlobals.h"
#include "files/BuildNewScore.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBarTimeLine.h"
#include "music/PitchTables.h"
#include "support/NoteToolEntry.h"
#include "support/ReferenceScore.h"
#include "model/items/CTrackNames.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "render/CArtist.h"
#include "support/CFontTestSetup.h"
#include "support/ScoreFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
    // Whether the picture has dark pixels inside the rectangle.
    bool HasInk (const juce::Image& image, int x, int y, int w, int h)
    {
        for (int j = std::max (0, y); j < std::min (image.getHeight(), y + h); ++j)
            for (int i = std::max (0, x); i < std::min (image.getWidth(), x + w); ++i)
                if (image.getPixelAt (i, j).getBrightness() < 0.5f)
                    return true;
        return false;
    }

    // The five tracks: piano, three strings in a named group, guitar tablature.
    void BuildScore (CScore& score)
    {
        ScoreFixture::Build (score, 5, 4, 2, 2);
        score.m_zoom = 175;
        score.m_pageScale = 70;
        score.m_settings.showGroupNames = true;
        score.m_settings.showGroupAbbr = true;
        const char* names[] = { "Piano", "Violin I", "Violin II", "Viola", "Guitar" };
        const char* abbrs[] = { "Pno.", "Vln. I", "Vln. II", "Vla.", "Gtr." };
        for (int t = 0; t < 5; ++t)
        {
            CTrack& track = *score.GetTrack (t);
            CTrackNames::SetName (track, names[t]);
            CTrackNames::SetAbbr (track, abbrs[t]);
            track.m_flags |= CTrack::SHOW_NAME | CTrack::SHOW_ABBR;
        }
        score.GetTrack (0)->m_trackType = 1;
        CTrack& guitar = *score.GetTrack (4);
        guitar.m_trackType = CTrack::TYPE_TABLATURE;
        guitar.SetNumStrings (6);
        const std::uint8_t tunings[6] = { 64, 59, 55, 50, 45, 40 };
        std::memcpy (guitar.m_tunings, tunings, sizeof (tunings));
        guitar.m_staffFlags2 |= CTrack::SHOW_TUNING;

        TGroupName group;
        group.topTrack = 1;
        group.bottomTrack = 3;
        group.name = "Strings";
        group.abbr = "Str.";
        score.m_groupNames.push_back (group);
        score.GetBar (0)->m_meter.Init (TMeter::KIND_3_4, false);
        score.GetBar (0)->m_meter.m_flags2 |= TMeter::FLAG2_SHOW_MAIN;

        for (int l = 0; l < score.GetNumLines(); ++l)
        {
            CLine& line = *score.GetLine (l);
            for (int s = 0; s < 5; ++s)
            {
                CStaff& staff = *line.GetStaff (s);
                staff.m_flagsB = CStaff::FLAGB_SHOW_CLEF | CStaff::FLAGB_SHOW_KEY_SIG;
                if (l == 0)
                    staff.m_flagsB |= CStaff::FLAGB_SHOW_METER;
                staff.m_flagsA |= CStaff::FLAGA_DRAW_BARLINE;
                staff.m_key = 2;
            }
            line.GetStaff (0)->SetStaffType (1);
            line.GetStaff (0)->m_clefs[1] = 1;
            line.GetStaff (3)->m_clefs[0] = 2;
            CStaff& tab = *line.GetStaff (4);
            tab.m_clefs[0] = 13;
            tab.m_lineMap = 0x7E0;
            tab.m_flagsB = CStaff::FLAGB_SHOW_CLEF | (l == 0 ? CStaff::FLAGB_SHOW_METER : 0);
            line.GetStaff (1)->m_brackets[0] = TBracket { TBracket::HOOKED, 2, 0, 0, 0, 0 };
            line.SetStaffDistances (-1);
            // Room above the tablature staff for its tuning label.
            line.GetStaff (4)->m_vOffset += 900;
        }
        score.RelinkAll (false);
        for (int l = 0; l < score.GetNumLines(); ++l)
            score.GetLine (l)->UpdateLayout();
        score.GetPage (0)->Relayout();
    }
}

// The page's systems drawn; the names, brackets and braces stand in the
// column left of each system, the tuning label above the tablature staff.
TEST (PagePictureTest, TwoSystemsWithNamesBracketsAndTuning)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    CScore score;
    BuildScore (score);
    const CPage& page = *score.GetPage (0);
    ASSERT_EQ (page.m_numLines, 2);
    CLine& first = *score.GetLine (0);
    CLine& second = *score.GetLine (1);
    first.LinkChain();
    EXPECT_GT (first.m_nameIndent, second.m_nameIndent);   // full names are wider

    const juce::Image image = TestEnvironment::PaintPicture (score.GetPageWidth(), score.GetPageHeight(), [&] {
        first.DrawSystem();
        second.DrawSystem();
    });
    ASSERT_TRUE (TestEnvironment::WritePictureBesideProgram (image, "systems-page.png"));

    for (CLine* line : { &first, &second })
    {
        line->LinkChain();
        const int left = line->GetLeft();
        const int top = line->GetTop();
        const int bottom = line->GetBottom();
        EXPECT_TRUE (HasInk (image, 0, top, left - 1, bottom - top)) << "names left of system " << line->m_number;
        EXPECT_TRUE (HasInk (image, left + 2, top, line->GetWidthView() - 4, bottom - top)) << "staves of system " << line->m_number;
    }
    first.LinkChain();
    const CStaff& tab = *first.GetStaff (4);
    EXPECT_TRUE (HasInk (image, tab.m_labelRect[0], tab.m_labelRect[1], tab.m_labelRect[2], tab.m_labelRect[3]));
}

namespace
{
    using TClick = NoteToolEntry::TClick;

    // Two tracks of twelve 4/4 measures in systems of four, two systems to a
    // page: a title page with title, composer and instrument names, a
    // header with the page number and a centred footer; notes, rests and a
    // beamed group, a tie over the first system break, a start and an end
    // repeat, 3/4 from the third system with its courtesy meter at the end
    // of the second, whole rests in the empty measures of the lower track,
    // and the loop over measures 2 and 3.
    void BuildTwoPageScore (CScore& score)
    {
        score.m_engraver.barsPerLine = 4;
        score.m_engraver.linesPerPage = 2;
        score.BuildStructure (2, 12, 0);
        gScore = &score;
        NewScoreChoices choices;
        choices.title = "Two Pages";
        choices.composer = "The Staverly Tests";
        choices.meterKind = TMeter::KIND_4_4;
        choices.keyIndex = 9;
        BuildNewScore (choices);
        score.m_instrumentName.SetText ("Flute\\Cello");
        score.m_headers[0].SetText ("Page #P of #L");
        score.m_headers[0].m_justification = 2;
        score.m_headers[0].m_font.m_size = 12;
        score.m_footers[0].SetText ("Printed by the tests");
        score.m_footers[0].m_justification = 1;
        score.m_footers[0].m_font.m_size = 10;

        constexpr int Q = QUARTER_NOTE_INDEX;
        constexpr int E = EIGHTH_NOTE_INDEX;
        constexpr int H = HALF_NOTE_INDEX;
        const std::vector<std::vector<TClick>> upper = {
            { { 0, Q, 0 }, { 480, Q, 2 }, { 960, E, 4 }, { 1200, E, 3 }, { 1440, E, 2 }, { 1680, E, 1 } },
            { { 0, H, 1 }, { 960, Q, 0, 0, true }, { 1440, Q, 3 } },
            { { 0, Q, 2 }, { 480, Q, 1 }, { 960, H, 0 } },
            { { 0, H, -1 }, { 960, Q, 0 }, { 1440, Q, 2 } },
            { { 0, Q, 2 }, { 480, Q, 1 }, { 960, H, 0 } },
        };
        for (int bar = 0; bar < static_cast<int> (upper.size()); ++bar)
            for (const TClick& click : upper[static_cast<std::size_t> (bar)])
                NoteToolEntry::Enter (score, 0, bar, click);
        for (const TClick& click : std::vector<TClick> { { 0, H, -2 }, { 960, H, 0 } })
            NoteToolEntry::Enter (score, 1, 0, click);
        ReferenceScore::TieOverBarline (score, 0, 3, 1440);

        score.GetBar (1)->m_barTypes = 0x02;   // start repeat
        score.GetBar (2)->m_barTypes = 0x30;   // end repeat
        for (int bar = 8; bar < 12; ++bar)
        {
            score.GetBar (bar)->m_meter.Init (TMeter::KIND_3_4, false);
            score.GetBar (bar)->m_meter.m_flags2 |= TMeter::FLAG2_SHOW_MAIN | TMeter::FLAG2_SHOW_AT_BREAKS;
        }
        for (int t = 0; t < 2; ++t)
            score.GetTrack (t)->SetStaffFlag (5, true);
        score.RecalcBars();
        score.UpdateLayout();
        score.GetBar (7)->m_flags |= CBar::HAS_WARNING;
        score.m_loop = TLoopRange { 1, 0, 3, 0 };
        gLoopOn = true;
        // The current position and a selection, which no picture shows.
        score.GetContext().m_track = 0;
        score.GetContext().m_measure = 1;
        score.GetTrkBar (0, 2)->m_staffSelected[0] = 1;
    }

    // The pages of the score at a zoom, drawn as an exported picture, each
    // written beside the test program.
    std::vector<juce::Image> DrawPages (CScore& score, int zoom)
    {
        score.m_zoom = static_cast<std::int16_t> (zoom);
        std::vector<juce::Image> pages;
        for (int p = 0; p < score.GetNumPages(); ++p)
        {
            CPage& page = *score.GetPage (p);
            page.Relayout();
            gExportingImage = true;
            pages.push_back (TestEnvironment::PaintPicture (score.GetPageWidth(), score.GetPageHeight(), [&] { page.Draw(); }));
            gExportingImage = false;
            EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (
                pages.back(), "score-page" + juce::String (p + 1) + "-" + juce::String (zoom) + ".png"));
        }
        return pages;
    }

    // Whether the picture has pixels of a colour (any alpha blend of it
    // over white counts) inside the rectangle.
    bool HasTint (const juce::Image& image, int x, int y, int w, int h, juce::Colour colour)
    {
        for (int j = std::max (0, y); j < std::min (image.getHeight(), y + h); ++j)
            for (int i = std::max (0, x); i < std::min (image.getWidth(), x + w); ++i)
            {
                const juce::Colour c = image.getPixelAt (i, j);
                if (c.getBrightness() > 0.3f && std::abs (c.getHue() - colour.getHue()) < 0.02f && c.getSaturation() > 0.2f)
                    return true;
            }
        return false;
    }
}

// A two-page score drawn as exported pictures at 100 % and 200 %: the title
// block, the names, header and footer and the systems with their music and
// the loop band show; the current-position and selection marks do not.
TEST (PagePictureTest, TwoPageScoreAtTwoZooms)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    CScore score;
    BuildTwoPageScore (score);
    ASSERT_EQ (score.GetNumPages(), 2);
    for (int zoom : { 100, 200 })
    {
        const std::vector<juce::Image> pages = DrawPages (score, zoom);
        ASSERT_EQ (pages.size(), 2u);
        const CPage& first = *score.GetPage (0);
        EXPECT_TRUE (HasInk (pages[0], first.m_titleRects[0].m_x, first.m_titleRects[0].m_y, first.m_titleRects[0].m_width,
                             first.m_titleRects[0].m_height)) << zoom;
        EXPECT_TRUE (HasInk (pages[0], first.m_namesRect.m_x, first.m_namesRect.m_y, first.m_namesRect.m_width,
                             first.m_namesRect.m_height)) << zoom;
        for (int p = 0; p < 2; ++p)
        {
            const CPage& page = *score.GetPage (p);
            const CRect header = page.m_headerFooterRects[0];
            EXPECT_GT (header.m_width, 0) << zoom << " page " << p;
            EXPECT_TRUE (HasInk (pages[static_cast<std::size_t> (p)], header.m_x, header.m_y, header.m_width, header.m_height));
        }
        // The loop band over measures 2 and 3, yellow to orange.
        const CBar& loopStart = *score.GetBar (1);
        const CLine& line = *loopStart.GetLine();
        EXPECT_TRUE (HasTint (pages[0], loopStart.GetLeft(), line.GetTop() - 40 * zoom / 100, loopStart.GetRight() - loopStart.GetLeft(),
                              40 * zoom / 100, juce::Colour (0xFFFFA500)));
        // The courtesy 3/4 closing the second system stays inside its
        // right edge.
        const CLine& second = *score.GetLine (1);
        EXPECT_FALSE (HasInk (pages[0], second.GetRight() + 1, second.GetTop(), 40 * zoom / 100, second.GetBottom() - second.GetTop()))
            << zoom;
        // No steel-blue current-position fill, no selection fill.
        EXPECT_FALSE (HasTint (pages[0], 0, 0, pages[0].getWidth(), pages[0].getHeight(), juce::Colour (0xFF4682B4)));
    }
    gScore = nullptr;
}
