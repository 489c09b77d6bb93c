// A picture of the first page with the texts this folder's edits make,
// written beside the test program (text_items.png) for a person to look
// at: the title block edited to two lines in two fonts, a header "Page #P"
// edited in, a two-line measure text in two fonts and a rehearsal mark "A"
// in its rectangle, each made by its edit through the page view's link with
// the dialog answered as its controls would.

#include "app/PageEditing.h"
#include "files/BuildNewScore.h"
#include "items/CText.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "render/CArtist.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/CEditHeaderTask.h"
#include "tasks/edit/CEditTextTask.h"
#include "tasks/edit/CEditTitleItemTask.h"
#include "tasks/edit/PageItemDialogLinks.h"

#include <gtest/gtest.h>

namespace
{
    bool HasInk (const juce::Image& image, juce::Rectangle<int> box)
    {
        for (int y = std::max (0, box.getY()); y < std::min (image.getHeight(), box.getBottom()); ++y)
            for (int x = std::max (0, box.getX()); x < std::min (image.getWidth(), box.getRight()); ++x)
                if (image.getPixelAt (x, y).getBrightness() < 0.5f)
                    return true;
        return false;
    }

    juce::Rectangle<int> AsBox (const CRect& rect)
    {
        return { rect.m_x, rect.m_y, rect.m_width, rect.m_height };
    }

    TPageEditRequest Request (int block, int kind, juce::Point<int> point = {})
    {
        TPageEditRequest request;
        request.block = block;
        request.textType = kind;
        request.point = point;
        return request;
    }

    // A point a little above the start of a measure's staff.
    juce::Point<int> AboveMeasure (CScore& score, int bar, int dx)
    {
        score.SetCurPosition (0, 0, bar, 0);
        const CBar& measure = *score.GetBar (bar);
        const CStaff& staff = *score.GetContext().GetStaff (score);
        return { measure.PosToX (0) + dx, staff.GetTop (0) - 20 };
    }
}

TEST (TextItemsPictureTest, APageWithEditedTitleHeaderAndTexts)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    CScore score;
    score.m_engraver.barsPerLine = 4;
    score.BuildStructure (1, 4, 0);
    gScore = gMainScore = &score;
    NewScoreChoices choices;
    choices.title = "Untitled";
    choices.meterKind = TMeter::KIND_4_4;
    BuildNewScore (choices);
    score.m_zoom = 100;
    score.SetCurPosition (0, 0, 0, 0);

    // The title block: two lines, the second smaller and in italics.
    gPageItemDialogLinks.runTitleItemDlg = [] (CEditTitleItemTask& task) {
        task.SetLine (0, "Nocturne");
        task.SetLine (1, "in E minor");
        task.m_block.m_fonts[1] = task.m_block.m_fonts[0];
        task.m_block.m_fonts[1].m_size = static_cast<std::int16_t> (task.m_block.m_fonts[0].m_size * 2 / 3);
        task.m_block.m_fonts[1].m_style = 2;
        task.StoreBlock();
        return true;
    };
    TPageEditRequest title = Request (0, 0);
    title.name = PageEditing::TitleBlockTaskName (0);
    ASSERT_TRUE (gPageEditLinks.editTitleBlock (title));

    // The first header, right-aligned.
    gPageItemDialogLinks.runHeaderItemDlg = [] (CEditHeaderTask& task) {
        task.SetText ("Page #P");
        task.m_record.m_justification = 2;
        task.m_record.m_font = gTextFont;
        task.m_record.m_font.m_size = 12;
        task.StoreRecord();
        return true;
    };
    TPageEditRequest header = Request (0, 0);
    header.name = "Edit Header";
    ASSERT_TRUE (gPageEditLinks.editHeader (header));

    // A measure text of two lines: a bold word, then a bigger italic line.
    gPageItemDialogLinks.runTextEditDlg = [] (CEditTextTask& task) {
        TextComposition::TContent content = task.GetContent();
        TFontInfo bold = content.font;
        bold.m_size = 12;
        bold.m_style = 1;
        TFontInfo italic = content.font;
        italic.m_size = 16;
        italic.m_style = 2;
        content.text = "Andante\ncantabile";
        content.runs = { { 0, bold }, { 8, italic } };
        return task.ApplyToItem (content);
    };
    ASSERT_TRUE (gPageEditLinks.editText (Request (0, CText::MEASURE_TEXT, AboveMeasure (score, 0, 40))));

    // A rehearsal mark in the second measure: "A" in its rectangle, shown
    // while the dialog is open as it is after Done.
    CPage& page = *score.GetPage (0);
    const auto paint = [&score, &page] {
        score.UpdateLayout();
        page.Relayout();
        gExportingImage = true;
        const juce::Image image = TestEnvironment::PaintPicture (score.GetPageWidth(), score.GetPageHeight(), [&] { page.Draw(); });
        gExportingImage = false;
        return image;
    };
    const juce::Image withoutMark = paint();
    juce::Image whileOpen;
    gPageItemDialogLinks.runTextEditDlg = [&] (CEditTextTask& task) {
        const bool applied = task.ApplyToItem (task.GetContent());
        whileOpen = paint();
        return applied;
    };
    ASSERT_TRUE (gPageEditLinks.editText (Request (0, CText::REHEARSAL_TEXT, AboveMeasure (score, 1, 0))));

    const juce::Image picture = paint();
    EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (picture, "text_items.png"));
    ASSERT_TRUE (whileOpen.isValid());
    int marked = 0;
    int differing = 0;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            marked += picture.getPixelAt (x, y) != withoutMark.getPixelAt (x, y) ? 1 : 0;
            differing += picture.getPixelAt (x, y) != whileOpen.getPixelAt (x, y) ? 1 : 0;
        }
    EXPECT_GT (marked, 20) << "the mark is drawn";
    EXPECT_EQ (differing, 0) << "the mark shows while its dialog is open as after Done";

    // Cancel after changes of the title block and the header: the page
    // shows the old ones again, pixel for pixel.
    gPageItemDialogLinks.runTitleItemDlg = [] (CEditTitleItemTask& task) {
        task.SetLine (0, "Something else");
        task.SetOffsets (40, 40);
        task.StoreBlock();
        return false;
    };
    gPageItemDialogLinks.runHeaderItemDlg = [] (CEditHeaderTask& task) {
        task.SetText ("Elsewhere");
        task.m_record.m_justification = 0;
        task.StoreRecord();
        return false;
    };
    EXPECT_FALSE (gPageEditLinks.editTitleBlock (title));
    EXPECT_FALSE (gPageEditLinks.editHeader (header));
    const juce::Image cancelled = paint();
    int changed = 0;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            changed += picture.getPixelAt (x, y) != cancelled.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (changed, 0) << "Cancel shows the old title block and header";

    EXPECT_TRUE (HasInk (picture, AsBox (page.m_titleRects[0])));
    EXPECT_TRUE (HasInk (picture, AsBox (page.m_headerFooterRects[0])));
    gArtist = &gScreenArtist;
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->m_type == TEXT_OBJ)
        {
            juce::Rectangle<int> box;
            item->GetBounds (box);
            EXPECT_GT (box.getHeight(), 20) << "two lines";
            EXPECT_TRUE (HasInk (picture, box));
        }
    gScore = gMainScore = nullptr;
}
