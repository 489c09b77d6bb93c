// Texts, page texts, tempo marks and film hit points drawn with the real
// fonts into pictures beside the test program (texts.png, pagetexts.png,
// tempos.png, hitpoints.png) for a person to look at.

#include "app/ProgramGlobals.h"
#include "files/BuildNewScore.h"
#include "items/CHitPoint.h"
#include "items/CPageText.h"
#include "items/CTempo.h"
#include "items/CText.h"
#include "items/CTextLayout.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "support/ItemPicture.h"
#include "support/RawItems.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // A font of the installed list by its usual name.
    TFontInfo Font (const char* name, int size, int style)
    {
        return TFontInfo { static_cast<std::int16_t> (GetFontId (name, true)), static_cast<std::int16_t> (size),
                           static_cast<std::uint8_t> (style), 0 };
    }

    // A single-font text record of a kind at a slot.
    RawItems::TBytes SingleText (const juce::String& text, int kind, int slot, const TFontInfo& font, int vOffset)
    {
        RawItems::TBytes bytes = RawItems::Record (kind == CText::PAGE_TEXT ? PAGETEXT_OBJ : TEXT_OBJ, 512, 0, slot);
        CText& t = reinterpret_cast<CText&> (RawItems::Item (bytes));
        t.m_textKind = static_cast<std::int16_t> (kind);
        t.m_noStyles = 1;
        t.m_sequenceStart = -1;
        t.m_lineSpacing = 100;
        t.m_vOffset = static_cast<std::int16_t> (vOffset);
        t.SetText (text);
        t.StoreFont (font);
        t.SetLength (t.GetSize());
        bytes.resize (static_cast<std::size_t> (t.m_length));
        return bytes;
    }

    // A styled text record: its styles (start, font) and its lines (start,
    // height, ascent, sixteenths of an item unit).
    RawItems::TBytes StyledText (const juce::String& text, int kind, int slot, int vOffset,
                                 const std::vector<TTextStyle>& styles, const std::vector<TTextBreak>& lines)
    {
        RawItems::TBytes bytes = RawItems::Record (kind == CText::PAGE_TEXT ? PAGETEXT_OBJ : TEXT_OBJ, 512, 0, slot);
        CText& t = reinterpret_cast<CText&> (RawItems::Item (bytes));
        t.m_textKind = static_cast<std::int16_t> (kind);
        t.m_sequenceStart = -1;
        t.m_lineSpacing = 100;
        t.m_vOffset = static_cast<std::int16_t> (vOffset);
        t.SetText (text);
        std::uint8_t* block = bytes.data() + CText::RECORD_LENGTH + t.m_dataLength;
        const auto ns = static_cast<std::int16_t> (styles.size());
        const auto nb = static_cast<std::int16_t> (lines.size());
        std::memcpy (block, &ns, 2);
        std::memcpy (block + 2 + 8 * ns, &nb, 2);
        t.SetLength (t.StyledLength (ns, nb));
        for (int i = 0; i < ns; ++i)
            *t.GetStyle (i) = styles[static_cast<std::size_t> (i)];
        for (int j = 0; j < nb; ++j)
            *t.GetBreak (j) = lines[static_cast<std::size_t> (j)];
        bytes.resize (static_cast<std::size_t> (t.m_length));
        return bytes;
    }

    CText& TextOf (RawItems::TBytes& bytes) { return reinterpret_cast<CText&> (RawItems::Item (bytes)); }

    // A one-track score of four 4/4 measures at 175 %, the current score.
    void MakeScore (CScore& score, int bars)
    {
        score.BuildStructure (1, bars, 0);
        gScore = &score;
        NewScoreChoices choices;
        choices.meterKind = TMeter::KIND_4_4;
        choices.keepTemplate = true;
        BuildNewScore (choices);
        score.SetAllMeters (TMeter::KIND_4_4, false);
        score.RecalcBars();
        score.m_zoom = 175;
    }
}

// Measure 1: a rehearsal letter B boxed above the staff and an italic
// single-font text below. Measure 2: a styled two-line text centred
// (bold first line, italic second). Measure 3: an oval "solo" and a boxed
// "pizz.". Measure 4: an opaque "sub. p" over the staff lines.
TEST (TextPictureTest, Texts)
{
    ResetProgramGlobals();
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    CScore score;
    MakeScore (score, 4);
    const TFontInfo serif = Font ("Times New Roman", 12, 2);
    const TFontInfo sans = Font ("Arial", 12, 1);

    std::vector<std::vector<RawItems::TBytes>> perBar (4);
    RawItems::TBytes mark = SingleText ("", CText::REHEARSAL_TEXT, 0, Font ("Arial", 16, 1), -700);
    TextOf (mark).m_sequenceStart = 0;
    TextOf (mark).m_sequenceNumber = 1;
    TextOf (mark).m_showEnclosure = 1;
    TextOf (mark).m_enclosure.enclThickness = 16;
    perBar[0].push_back (mark);
    perBar[0].push_back (SingleText ("dolce espressivo", CText::EXPRESSION_TEXT, 300, serif, 500));

    RawItems::TBytes styled = StyledText ("Tempo primo\nmolto cantabile", CText::SYSTEM_TEXT, 100, -900,
                                          { { 0, Font ("Times New Roman", 14, 1) }, { 11, Font ("Times New Roman", 11, 2) } },
                                          { { 0, 0, 260, 200 }, { 12, 0, 210, 165 } });
    TextOf (styled).m_align = 1;
    perBar[1].push_back (styled);

    RawItems::TBytes oval = SingleText ("solo", CText::MEASURE_TEXT, 100, sans, -600);
    TextOf (oval).m_showEnclosure = 1;
    TextOf (oval).m_opaque = 1;
    TextOf (oval).m_enclosure.enclType = 2;
    TextOf (oval).m_enclosure.hMargin = 40;
    TextOf (oval).m_enclosure.vMargin = 24;
    TextOf (oval).m_enclosure.enclThickness = 16;
    perBar[2].push_back (oval);
    RawItems::TBytes boxed = SingleText ("pizz.", CText::MEASURE_TEXT, 600, serif, 500);
    TextOf (boxed).m_showEnclosure = 1;
    TextOf (boxed).m_enclosure.hMargin = 24;
    TextOf (boxed).m_enclosure.vMargin = 16;
    TextOf (boxed).m_enclosure.enclThickness = 12;
    perBar[2].push_back (boxed);

    RawItems::TBytes opaque = SingleText ("sub. p", CText::MEASURE_TEXT, 200, Font ("Times New Roman", 16, 3), -100);
    TextOf (opaque).m_opaque = 1;
    perBar[3].push_back (opaque);

    for (int b = 0; b < 4; ++b)
        RawItems::Fill (*score.GetTrkBar (0, b)->GetItems(), perBar[static_cast<std::size_t> (b)]);

    EXPECT_TRUE (ItemPicture::PaintFirstSystems (score, "texts.png", [] (CBarItem& item) {
        if (item.m_type == TEXT_OBJ)
            item.Draw();
    }));
    gScore = nullptr;
    ResetProgramGlobals();
}

// Page texts over the first page's systems: a centred title, a
// right-aligned composer line, a left-aligned subtitle in a box and a
// styled two-line dedication centred below the title.
TEST (TextPictureTest, PageTexts)
{
    ResetProgramGlobals();
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    CScore score;
    MakeScore (score, 8);
    score.m_paper.topMargin = 1500;

    std::vector<RawItems::TBytes> texts;
    const auto pageText = [&texts] (RawItems::TBytes bytes, int align, int h, int v) {
        CText& t = TextOf (bytes);
        t.m_pageAlign = static_cast<std::int16_t> (align);
        t.m_hOffset = static_cast<std::int16_t> (h);
        t.m_vOffset = static_cast<std::int16_t> (v);
        t.m_location = CPageText::ON_ITS_PAGE;
        t.m_pageNumber = 0;
        texts.push_back (bytes);
    };
    pageText (SingleText ("Sonatina in G", CText::PAGE_TEXT, 0, Font ("Times New Roman", 24, 1), 0), 1, 0, -95);
    pageText (SingleText ("A. Composer (1790)", CText::PAGE_TEXT, 0, Font ("Times New Roman", 11, 0), 0), 2, 0, -20);
    RawItems::TBytes boxed = SingleText ("Violin", CText::PAGE_TEXT, 0, Font ("Arial", 12, 1), 0);
    TextOf (boxed).m_showEnclosure = 1;
    TextOf (boxed).m_enclosure.hMargin = 32;
    TextOf (boxed).m_enclosure.vMargin = 16;
    TextOf (boxed).m_enclosure.enclThickness = 12;
    pageText (boxed, 0, 0, -20);
    pageText (StyledText ("for my teacher\nwith gratitude", CText::PAGE_TEXT, 0, 0,
                          { { 0, Font ("Times New Roman", 12, 2) } }, { { 0, 0, 17, 13 }, { 15, 0, 17, 13 } }),
              1, 0, -60);
    for (auto& bytes : texts)
        TextOf (bytes).m_align = 1;

    score.RelinkAll (false);
    for (int l = 0; l < score.GetNumLines(); ++l)
        score.GetLine (l)->UpdateLayout();
    CPage& page = *score.GetPage (0);
    page.Relayout();
    const juce::Image image = TestEnvironment::PaintPicture (score.GetPageWidth(), score.GetPageHeight() / 3, [&] {
        for (int l = page.m_topLine; l < page.m_topLine + page.m_numLines; ++l)
        {
            CLine& line = *score.GetLine (l);
            line.LinkChain();
            line.DrawSystem();
            for (int b = line.m_firstBar; b < line.m_firstBar + line.m_numBars; ++b)
                score.GetBar (b)->Draw();
        }
        gChainScore = &score;
        gCurPage = &page;
        // The size a text's editor keeps in the record, which the centred
        // and right-aligned texts are placed by.
        for (auto& bytes : texts)
        {
            std::vector<TTextRun> runs;
            int width = 0;
            int height = 0;
            CText& t = TextOf (bytes);
            CTextLayout (t).LayoutTextRuns (runs, width, height);
            t.m_boxWidth = static_cast<std::int16_t> (t.UnscaleSixteenths (width));
            t.m_boxHeight = static_cast<std::int16_t> (t.UnscaleSixteenths (height));
        }
        for (auto& bytes : texts)
            RawItems::Item (bytes).Draw();
    });
    EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (image, "pagetexts.png"));
    gScore = nullptr;
    ResetProgramGlobals();
}

// A title page made from the score's title blocks: the composer a tenth
// down the paper, the title ("Night Music") at three tenths and the
// copyright near the foot, each centred between the margins; the same
// score's instrumentation (the heading and its three track names, one a
// line, each line centred) is drawn over the lower half beside them.
TEST (TextPictureTest, TitlePage)
{
    ResetProgramGlobals();
    CFontTestSetup fonts;
    CScore score;
    score.BuildStructure (3, 2, 0);
    gScore = &score;
    NewScoreChoices choices;
    choices.keepTemplate = true;
    BuildNewScore (choices);
    score.m_zoom = 75;
    std::strcpy (score.m_titles[0].m_lines[0], "Night Music");
    std::strcpy (score.m_titles[2].m_lines[0], "A. Composer");
    score.AddTitleItems (0, false);
    score.AddTitleItems (1, true);
    ASSERT_EQ (score.GetNumPageItems(), 5);
    score.RelinkAll (false);
    CPage& page = *score.GetPage (0);
    score.FillChainView (&page);
    const juce::Image image = TestEnvironment::PaintPicture (score.GetPageWidth(), score.GetPageHeight(), [&] {
        gChainScore = &score;
        gCurPage = &page;
        for (int i = 0; i < score.GetNumPageItems(); ++i)
        {
            CPageText& text = static_cast<CPageText&> (*score.GetPageItem (i));
            // The instrumentation page's texts shown on this page, lower down.
            if (text.m_pageNumber == 1)
            {
                text.m_pageNumber = 0;
                text.m_vOffset = static_cast<std::int16_t> (text.m_vOffset + 450);
            }
            text.Draw();
        }
    });
    EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (image, "titlepage.png"));
    gScore = nullptr;
    ResetProgramGlobals();
}

// Measure 1: "Allegro" with a quarter = 120. Measure 2: a dotted quarter
// = 60.50. Measure 3: half = quarter in parentheses. Measure 4: "Swing"
// with the swing figure.
TEST (TextPictureTest, TempoMarks)
{
    ResetProgramGlobals();
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    CScore score;
    MakeScore (score, 4);
    const auto mark = [] (int value, int noteHead, bool dotted, const char* text, int slot) {
        RawItems::TBytes bytes (CTempo::RECORD_LENGTH, 0);
        CTempo& t = reinterpret_cast<CTempo&> (RawItems::Item (bytes));
        t.InitTempo (value, noteHead, dotted);
        t.SetFlag2 (CTempo::IS_REAL, false);
        t.m_font = Font ("Times New Roman", 12, 1);
        t.m_metroFont = Font ("Times New Roman", 11, 0);
        t.m_slot = static_cast<std::int16_t> (slot);
        if (text != nullptr)
        {
            t.SetMetroText (text);
            t.SetFlag1 (CTempo::SHOW_TEXT, true);
        }
        return bytes;
    };
    std::vector<std::vector<RawItems::TBytes>> perBar (4);
    perBar[0].push_back (mark (12000, 3, false, "Allegro", 0));
    perBar[1].push_back (mark (6050, 3, true, nullptr, 0));
    RawItems::TBytes equation = mark (6000, 2, false, nullptr, 0);
    CTempo& eq = reinterpret_cast<CTempo&> (RawItems::Item (equation));
    eq.m_showMetroType = CTempo::SHOW_END_NOTE;
    eq.SetEndNoteHead (3);
    eq.SetFlag1 (CTempo::HAS_PAREN, true);
    perBar[2].push_back (equation);
    RawItems::TBytes swing = mark (12000, 3, false, "Swing", 0);
    CTempo& sw = reinterpret_cast<CTempo&> (RawItems::Item (swing));
    sw.SetFlag1 (CTempo::SHOW_METRO, false);
    sw.SetFlag2 (CTempo::SHOW_SWING, true);
    sw.m_metroHOffset = 80;
    perBar[3].push_back (swing);
    for (int b = 0; b < 4; ++b)
        RawItems::Fill (*score.GetTrkBar (0, b)->GetItems(), perBar[static_cast<std::size_t> (b)]);

    EXPECT_TRUE (ItemPicture::PaintFirstSystems (score, "tempos.png", [] (CBarItem& item) {
        if (item.m_type == TEMPO_OBJ)
            item.Draw();
    }));
    gScore = nullptr;
    ResetProgramGlobals();
}

// The first system twice: its hit points as boxes (title, bar:beat:tick,
// time code) above it, then as markers on the time grid with their titles;
// the measures draw them through their time line.
TEST (TextPictureTest, HitPoints)
{
    ResetProgramGlobals();
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    CScore score;
    MakeScore (score, 8);
    score.m_paper.topMargin = 1800;
    score.m_settings.timeCode.frames = 2;
    score.RecalcTiming();
    const auto addHit = [&score] (const char* title, int bar, int clock) {
        CHitPoint point;
        point.Init (HITPOINT_OBJ, CHitPoint::RECORD_LENGTH);
        point.Clear();
        point.SetTitle (title);
        point.m_videoPosition = score.GetClockTime (bar, clock);
        score.AddHitPoint (point);
    };
    addHit ("Door slams", 0, 960);
    addHit ("Car", 2, 480);
    addHit ("Cut", 3, 1440);

    score.RelinkAll (false);
    for (int l = 0; l < score.GetNumLines(); ++l)
        score.GetLine (l)->UpdateLayout();
    CPage& page = *score.GetPage (0);
    page.Relayout();
    const auto paintFirstSystem = [&] (bool markers) {
        score.m_settings.timeCode.drawGrid = markers;
        return TestEnvironment::PaintPicture (score.GetPageWidth(), score.GetPageHeight() / 3, [&] {
            CLine& line = *score.GetLine (page.m_topLine);
            line.LinkChain();
            line.DrawSystem();
            for (int b = line.m_firstBar; b < line.m_firstBar + line.m_numBars; ++b)
                score.GetBar (b)->Draw();
        });
    };
    const juce::Image boxes = paintFirstSystem (false);
    const juce::Image markers = paintFirstSystem (true);
    juce::Image both (juce::Image::ARGB, boxes.getWidth(), boxes.getHeight() + markers.getHeight(), true);
    {
        juce::Graphics g (both);
        g.drawImageAt (boxes, 0, 0);
        g.drawImageAt (markers, 0, boxes.getHeight());
    }
    EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (both, "hitpoints.png"));
    gScore = nullptr;
    ResetProgramGlobals();
}
