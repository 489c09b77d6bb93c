#include "app/ProgramGlobals.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "prefs/FontMapFile.h"
#include "prefs/StyleFiles.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/TNoteSpacing.h"
#include "support/PopupMenuOnScreen.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // The style folders under a temporary shared data tree.
    class StyleFilesTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CSystemFolders::PointAt (TestEnvironment::MakeTempFolder ("styles"));
            SetProgramNames ("Kestrelbay", "Staverly 5");
            for (int kind = STYLE_NOTE_SPACING; kind <= STYLE_FONT_MAP; ++kind)
                ASSERT_TRUE (GetStyleFolder (kind).createDirectory());
        }

        void TearDown() override { ResetProgramGlobals(); }

        static void Write (int kind, const char* name, const char* text)
        {
            ASSERT_TRUE (GetStyleFolder (kind).getChildFile (name).replaceWithText (text));
        }

        // The menu's item texts, recorded when it is shown; answers the given id.
        juce::StringArray m_items;
        int m_answer = 0;

        void RecordMenu()
        {
            gStyleFileLinks.showMenu = [this] (const juce::PopupMenu& menu) {
                for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                    m_items.add (it.getItem().text);
                return m_answer;
            };
        }
    };
}

// Only files whose root fits the kind, in any letter case, are listed, under
// their names without ".xml"; without one no menu shows.
TEST_F (StyleFilesTest, MenuListsTheFilesOfTheKind)
{
    RecordMenu();
    Write (STYLE_NOTE_SPACING, "Engraver.xml", "<Engraver/>");
    Write (STYLE_NOTE_SPACING, "notes.txt", "<NoteSpacing/>");
    juce::File chosen;
    EXPECT_FALSE (LoadStyleLibrary (STYLE_NOTE_SPACING, chosen));
    EXPECT_TRUE (m_items.isEmpty()) << "no menu";

    Write (STYLE_NOTE_SPACING, "Wide.xml", "<NoteSpacing BreveNormal=\"1\"/>");
    Write (STYLE_NOTE_SPACING, "Tight.xml", "<notespacing/>");
    Write (STYLE_NOTE_SPACING, "Broken.xml", "NoteSpacing, not XML");
    m_answer = 2;
    ASSERT_TRUE (LoadStyleLibrary (STYLE_NOTE_SPACING, chosen));
    m_items.sort (false);
    EXPECT_EQ (m_items.joinIntoString ("|"), "Tight|Wide");
    EXPECT_TRUE (chosen.getFileName() == "Tight.xml" || chosen.getFileName() == "Wide.xml");

    m_answer = 0;
    chosen = juce::File();
    EXPECT_FALSE (LoadStyleLibrary (STYLE_NOTE_SPACING, chosen)) << "no choice";
    EXPECT_EQ (chosen, juce::File());
}

// Settings saved through the chooser get ".xml" and load back equal; a file
// with another root changes nothing; a cancelled chooser writes nothing.
TEST_F (StyleFilesTest, SaveAsAndLoadBack)
{
    juce::String title;
    juce::File folder;
    juce::File answer;
    gStyleFileLinks.chooseFile = [&] (const juce::String& t, const juce::File& f, bool save) {
        title = t;
        folder = f;
        EXPECT_TRUE (save);
        return answer;
    };

    TEngraverSettings engraver;
    SetEngraverDefaults (engraver);
    engraver.barsPerLine = 7;
    engraver.staffSpace = 650;
    answer = GetStyleFolder (STYLE_ENGRAVING).getChildFile ("Mine.txt");
    ASSERT_TRUE (SaveEngraverSettingsAs (engraver));
    EXPECT_EQ (title, "Save Settings As");
    EXPECT_EQ (folder, GetLibrariesFolder ("Engraving"));
    const juce::File engraverFile = GetStyleFolder (STYLE_ENGRAVING).getChildFile ("Mine.xml");
    ASSERT_TRUE (engraverFile.existsAsFile());
    TEngraverSettings back;
    SetEngraverDefaults (back);
    ASSERT_TRUE (LoadEngraverSettings (back, engraverFile));
    EXPECT_EQ (std::memcmp (&back, &engraver, sizeof (back)), 0);

    TNoteSpacing spacing;
    SetNoteSpacingPreset (spacing, 1.5f, 1);
    spacing.m_graceSpaceAfter = 12;
    answer = GetStyleFolder (STYLE_NOTE_SPACING).getChildFile ("Airy");
    ASSERT_TRUE (SaveNoteSpacingAs (spacing));
    EXPECT_EQ (folder, GetLibrariesFolder ("Note Spacing"));
    const juce::File spacingFile = GetStyleFolder (STYLE_NOTE_SPACING).getChildFile ("Airy.xml");
    TNoteSpacing spacingBack;
    ASSERT_TRUE (LoadNoteSpacing (spacingBack, spacingFile));
    EXPECT_EQ (std::memcmp (&spacingBack, &spacing, sizeof (spacing)), 0);

    // Another root, or a file that does not parse, leaves the records as they are.
    EXPECT_FALSE (LoadEngraverSettings (back, spacingFile));
    EXPECT_EQ (std::memcmp (&back, &engraver, sizeof (back)), 0);
    EXPECT_FALSE (LoadNoteSpacing (spacingBack, engraverFile));
    EXPECT_FALSE (LoadNoteSpacing (spacingBack, GetStyleFolder (STYLE_NOTE_SPACING).getChildFile ("none.xml")));
    EXPECT_EQ (std::memcmp (&spacingBack, &spacing, sizeof (spacing)), 0);

    answer = juce::File();
    const int before = GetStyleFolder (STYLE_ENGRAVING).getNumberOfChildFiles (juce::File::findFiles);
    EXPECT_FALSE (SaveEngraverSettingsAs (engraver));
    EXPECT_EQ (GetStyleFolder (STYLE_ENGRAVING).getNumberOfChildFiles (juce::File::findFiles), before);

    // The font map's chooser opens in the "Font Map" folder under its own title.
    answer = GetStyleFolder (STYLE_FONT_MAP).getChildFile ("Glyphs");
    SaveFontMapAs ({ TFontMapEntry { 40, 0, 24, 65, 0, 0 } });
    EXPECT_EQ (title, "Save Font Map As");
    EXPECT_EQ (folder, GetLibrariesFolder ("Font Map"));
    EXPECT_TRUE (GetStyleFolder (STYLE_FONT_MAP).getChildFile ("Glyphs.xml").existsAsFile());
}

// The menu of two engraving styles as it opens on screen; its picture is
// written beside the test program ("EngravingStyleMenu.png") and the menu is
// dismissed without a choice.
TEST_F (StyleFilesTest, EngravingMenuOnScreen)
{
    Write (STYLE_ENGRAVING, "Classical.xml", "<Engraver barsPerLine=\"4\"/>");
    Write (STYLE_ENGRAVING, "Jazz Lead Sheet.xml", "<ENGRAVER barsPerLine=\"4\"/>");
    juce::Image picture;
    gStyleFileLinks.showMenu = [&picture] (const juce::PopupMenu& menu) {
        PopupMenuOnScreen::Show (menu, { 200, 200 }, [&picture] (juce::Component& window) {
            picture = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
            // Long enough for a screenshot of the screen to catch it.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (
                juce::SystemStats::getEnvironmentVariable ("STAVERLY_HOLD_MENU", "").isNotEmpty() ? 4000 : 1500);
        });
        return 0;
    };

    juce::File chosen;
    EXPECT_FALSE (LoadStyleLibrary (STYLE_ENGRAVING, chosen));
    ASSERT_TRUE (picture.isValid());
    EXPECT_GT (picture.getHeight(), 40);
    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getChildFile (
        "EngravingStyleMenu.png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
}
