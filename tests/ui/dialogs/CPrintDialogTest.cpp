// The print dialog: what it shows for the stored settings, which rows
// belong to which destination, and the choice it gives back.

#include "app/ProgramGlobals.h"
#include "commands/DocumentLinks.h"
#include "platform/CPrintDestinations.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CPrintDialog.h"

#include <gtest/gtest.h>

namespace
{
    class CPrintDialogTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            TPrintDestination plain, twoSided;
            plain.name = "Office Laser";
            twoSided.name = "Copier";
            twoSided.offersDuplex = true;
            CPrintDestinations::RedirectToFolder (TestEnvironment::MakeTempFolder ("spool"), { plain, twoSided });
        }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// The stored printer is chosen, the range spans the pages, the orientation
// and duplex follow the settings; the file row serves the file destination
// only, duplex only a destination that offers it, Choose... only when a
// chooser is there. The proposed file lies in a folder that exists.
TEST_F (CPrintDialogTest, ShowsTheSettings)
{
    TPrinterSettings settings;
    settings.SetPrinterName ("Copier");
    settings.landscape = 1;
    settings.duplex = 3;
    CPrintDialog dialog (settings, "Etude", 5);
    TestEnvironment::WritePictureBesideProgram (dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds()),
                                                "print-dialog.png");

    EXPECT_EQ (dialog.m_destination.getText(), "Copier");
    EXPECT_EQ (dialog.m_destination.getItemText (dialog.m_destination.getNumItems() - 1), "PDF File");
    EXPECT_EQ (dialog.m_done.getButtonText(), "Print");
    EXPECT_EQ (dialog.m_from.GetValue(), 1);
    EXPECT_EQ (dialog.m_to.GetValue(), 5);
    EXPECT_TRUE (dialog.m_landscape.getToggleState());
    EXPECT_FALSE (dialog.m_portrait.getToggleState());
    EXPECT_TRUE (dialog.m_duplex.isEnabled());
    EXPECT_FALSE (dialog.m_file.isEnabled());
    EXPECT_TRUE (dialog.m_file.getText().endsWith ("Etude.pdf"));
    EXPECT_TRUE (juce::File (dialog.m_file.getText()).getParentDirectory().isDirectory());

    auto choice = dialog.GetChoice();
    EXPECT_EQ (choice.destination.name, "Copier");
    EXPECT_EQ (choice.duplex, 3);
    EXPECT_TRUE (choice.landscape);

    dialog.m_destination.setText ("Office Laser", juce::sendNotificationSync);
    EXPECT_FALSE (dialog.m_duplex.isEnabled());
    EXPECT_EQ (dialog.GetChoice().duplex, 1);

    // Choose... needs a chooser to answer it.
    dialog.m_destination.setText ("PDF File", juce::sendNotificationSync);
    EXPECT_TRUE (dialog.m_file.isEnabled());
    EXPECT_FALSE (dialog.m_choose.isEnabled()) << "Choose... without a chooser";
    EXPECT_TRUE (dialog.GetChoice().destination.isFile);

    gDocumentLinks.chooseFile = [] (const TFileChoice&) { return juce::File(); };
    dialog.m_destination.setText ("Office Laser", juce::sendNotificationSync);
    EXPECT_FALSE (dialog.m_choose.isEnabled());
    dialog.m_destination.setText ("PDF File", juce::sendNotificationSync);
    EXPECT_TRUE (dialog.m_choose.isEnabled());
}

// An unknown stored name falls back to the default destination; the range
// stays within the pages and in order whatever is typed.
TEST_F (CPrintDialogTest, RangeAndFallback)
{
    TPrinterSettings settings;
    settings.SetPrinterName ("Gone Away");
    CPrintDialog dialog (settings, "Etude", 3);
    EXPECT_EQ (dialog.m_destination.getText(), CPrintDestinations::GetDefaultName());

    dialog.m_from.SetValue (9);
    EXPECT_EQ (dialog.m_from.GetValue(), 3);
    dialog.m_to.SetValue (2);
    auto choice = dialog.GetChoice();
    EXPECT_EQ (choice.firstPage, 2);
    EXPECT_EQ (choice.lastPage, 3);
    EXPECT_FALSE (choice.landscape);
}

// The paper row: the stored paper code is chosen; the first entry is the
// destination's own paper, which for the file destination is the score's
// page; an unknown code chooses it too.
TEST_F (CPrintDialogTest, PaperFollowsTheSettings)
{
    TPrinterSettings settings;
    settings.SetPrinterName ("Office Laser");
    settings.paperSize = 9;
    CPrintDialog dialog (settings, "Etude", 1);
    EXPECT_EQ (dialog.m_paper.getText(), "A4");
    EXPECT_EQ (dialog.GetChoice().paperCode, 9);

    dialog.m_paper.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (dialog.m_paper.getText(), "Printer's paper");
    EXPECT_EQ (dialog.GetChoice().paperCode, 0);
    dialog.m_destination.setText ("PDF File", juce::sendNotificationSync);
    EXPECT_EQ (dialog.m_paper.getText(), "Page size of the score");
    EXPECT_EQ (dialog.GetChoice().paperCode, 0);

    settings.paperSize = 4242;
    CPrintDialog unknown (settings, "Etude", 1);
    EXPECT_EQ (unknown.GetChoice().paperCode, 0);
}
