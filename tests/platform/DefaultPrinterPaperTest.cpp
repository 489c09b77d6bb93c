// The default printer's paper: a device page becomes inches as 32-bit
// floats, which pick a paper of the table only on an exact match; without a
// printer there is no paper and the page settings stay on "Custom".

#include "platform/CPrintDestinations.h"
#include "platform/DefaultPrinterPaper.h"
#include "render/UiNameTables.h"

#include <gtest/gtest.h>

namespace
{
    // The table row a printer's page selects ("Custom" without a page).
    const char* DefaultPrinterPaperRowName (const std::optional<TPaperInches>& page)
    {
        const auto papers = GetPaperSizes();
        const int row = page ? FindPaperSizeInches (page->width, page->height) : static_cast<int> (papers.size()) - 1;
        return papers[static_cast<size_t> (row)].name;
    }
}

TEST (DefaultPrinterPaper, DevicePagesSelectOnlyExactPapers)
{
    struct Case
    {
        int wide, high, dpiX, dpiY;
        const char* paper;
    };
    const Case cases[] = {
        { 5100, 6600, 600, 600, "Letter" },
        { 4960, 7015, 600, 600, "Custom" },   // A4 at 600 dpi is 8.2667 x 11.6917 in
        { 2550, 3300, 300, 300, "Letter" },
        { 5100, 8400, 600, 600, "Legal" },
        { 21590, 27940, 2540, 2540, "Letter" },   // CUPS sizes, hundredths of a millimetre
        { 21000, 29700, 2540, 2540, "Custom" },
        { 6600, 5100, 600, 600, "Custom" },   // landscape pages are not turned
    };
    for (const auto& c : cases)
        EXPECT_STREQ (DefaultPrinterPaperRowName (DevicePaperInches (c.wide, c.high, c.dpiX, c.dpiY)), c.paper)
            << c.wide << " x " << c.high << " at " << c.dpiX;

    const auto letter = DevicePaperInches (5100, 6600, 600, 600);
    ASSERT_TRUE (letter.has_value());
    EXPECT_EQ (letter->width, 8.5f);
    EXPECT_EQ (letter->height, 11.0f);
}

TEST (DefaultPrinterPaper, EmptyPagesAndResolutionsGiveNoPaper)
{
    EXPECT_FALSE (DevicePaperInches (0, 6600, 600, 600));
    EXPECT_FALSE (DevicePaperInches (5100, -1, 600, 600));
    EXPECT_FALSE (DevicePaperInches (5100, 6600, 0, 600));
    EXPECT_FALSE (DevicePaperInches (5100, 6600, 600, 0));
}

// A default destination that reports no paper (a test destination, or no
// scheduler at all, where the file destination is the default) gives none.
TEST (DefaultPrinterPaper, NoPrinterLeavesCustom)
{
    const juce::File folder = juce::File::createTempFile ("default-paper");
    ASSERT_TRUE (folder.createDirectory());
    CPrintDestinations::RedirectToFolder (folder, { TPrintDestination { "Test Printer", false, true, false } });
    EXPECT_FALSE (GetDefaultPrinterPaper());
    EXPECT_STREQ (DefaultPrinterPaperRowName (GetDefaultPrinterPaper()), "Custom");
    ResetPrintDestinations();
    folder.deleteRecursively();

    if (CPrintDestinations::GetDefaultName() == CPrintDestinations::FILE_DESTINATION)
    {
        EXPECT_FALSE (GetDefaultPrinterPaper());
    }
}
