// The words the program shows a newcomer, read where the newcomer reads
// them: the menus of the main window's menu bar, the Preferences dialog,
// the Remap Playback table of an imported score and the tempo mark of a
// new score.

#include "app/CMainWindow.h"
#include "app/CommandIds.h"
#include "commands/OpenScores.h"
#include "items/CTempo.h"
#include "model/items/CItemArray.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "prefs/PreferencesStore.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CNewScoreDlg.h"
#include "ui/dialogs/CSoundsDlg.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int HELP_MENU = 9;
    constexpr int REMAP_PLAYBACK = 0x2302; // Tracks > Remap Playback...

    class WordsOnScreenScenariosTest : public ProgramFixture
    {
    protected:
        // The main window's menu of an index, as the menu bar opens it.
        static juce::PopupMenu BarMenu (int index)
        {
            auto* bar = dynamic_cast<juce::MenuBarComponent*> (gMainWindow->getMenuBarComponent());
            if (bar == nullptr || bar->getModel() == nullptr)
                return {};
            auto* model = bar->getModel();
            return model->getMenuForIndex (index, model->getMenuBarNames()[index]);
        }

        // The key text a menu row shows: its own, or else what the
        // framework writes for a command item from its key mappings.
        static juce::String ShownKeys (const juce::PopupMenu::Item& item)
        {
            if (item.shortcutKeyDescription.isNotEmpty() || item.commandManager == nullptr)
                return item.shortcutKeyDescription;
            juce::StringArray keys;
            for (const auto& key : item.commandManager->getKeyMappings()->getKeyPressesAssignedToCommand (item.itemID))
            {
                const auto text = key.getTextDescriptionWithIcons();
                keys.add (text.length() == 1 && text[0] < 128 ? "shortcut: '" + text + "'" : text);
            }
            return keys.joinIntoString (", ");
        }

        // Every row of every menu of the bar, sub-menus included: "text"
        // and, where it shows keys, "\t" and the keys.
        static juce::StringArray AllRows()
        {
            juce::StringArray rows;
            auto* bar = dynamic_cast<juce::MenuBarComponent*> (gMainWindow->getMenuBarComponent());
            const int menus = bar != nullptr && bar->getModel() != nullptr ? bar->getModel()->getMenuBarNames().size() : 0;
            for (int index = 0; index < menus; ++index)
            {
                const auto menu = BarMenu (index);
                for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
                {
                    const auto& item = it.getItem();
                    if (item.isSeparator || item.subMenu != nullptr)
                        continue;
                    const auto keys = ShownKeys (item);
                    rows.add (keys.isEmpty() ? item.text : item.text + "\t" + keys);
                }
            }
            return rows;
        }

        // The rows of one menu, without their keys.
        static juce::StringArray RowTexts (int index)
        {
            juce::StringArray rows;
            const auto menu = BarMenu (index);
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                rows.add (it.getItem().text);
            return rows;
        }

        // The file imported through File > Import..., then the Instrument
        // column of Remap Playback, a row a track.
        juce::StringArray ImportedInstruments (const juce::File& file)
        {
            AnswerFileChooser (file);
            const int before = gOpenScores.GetOpenScoreCount();
            if (! Perform (CMD_IMPORT) || ! RunLoopUntil ([before] { return gOpenScores.GetOpenScoreCount() == before + 1; }))
                return { "not imported" };
            const int tracks = Score()->GetNumTracks();
            juce::StringArray instruments;
            AnswerDialog<CSoundsDlg> ("Remap Playback", [&instruments, tracks] (CSoundsDlg& dialog) {
                for (int row = 0; row < tracks; ++row)
                {
                    bool changed = false;
                    instruments.add (dialog.CellText (row, CSoundsDlg::COLUMN_INSTRUMENT, changed));
                }
                CloseAsAPerson (dialog.m_frame, [] (bool closed) { EXPECT_TRUE (closed) << "Remap Playback stays open"; });
            });
            if (! Perform (REMAP_PLAYBACK))
                return { "no Remap Playback" };
            return instruments;
        }
    };
}

// The Help menu offers the web help of the Chinese localisation only while
// that localisation is the interface's: an English interface lists About
// and Quick Help alone.
TEST_F (WordsOnScreenScenariosTest, HelpMenuOffersRegionalHelpOnlyInItsLanguage)
{
    ASSERT_EQ (gLanguage, 0);
    EXPECT_EQ (RowTexts (HELP_MENU), juce::StringArray ({ "About Staverly 5", "Staverly 5 Quick Help" }));

    gLanguage = LANGUAGE_CHINESE_SIMPLIFIED;
    EXPECT_EQ (RowTexts (HELP_MENU), juce::StringArray ({ "About Staverly 5", "Staverly 5 Quick Help", "Staverly 5 China Help" }));
    gLanguage = 0;
}

// Every menu row that has keys shows them as the key's own description,
// a plain letter as "I" beside "ctrl + C", never the framework's
// "shortcut: 'I'" form.
TEST_F (WordsOnScreenScenariosTest, MenuKeysReadAlike)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    const auto rows = AllRows();
    ASSERT_GT (rows.size(), 100);

    juce::StringArray odd;
    for (const auto& row : rows)
        if (row.contains ("shortcut:"))
            odd.add (row);
    EXPECT_EQ (odd.joinIntoString ("\n"), "");

    EXPECT_TRUE (rows.contains ("Open Inspector\tI")) << rows.joinIntoString ("\n");
    EXPECT_TRUE (rows.contains ("Up an Octave...\tO"));
    EXPECT_TRUE (rows.contains ("All\tctrl + A"));
}

// A MusicXML file whose two parts name their General MIDI programs (41
// violin, 43 cello, counted from 1) is imported; Remap Playback lists each
// track's instrument by its program's name.
TEST_F (WordsOnScreenScenariosTest, RemapPlaybackNamesImportedPrograms)
{
    const auto part = [] (const char* id, const char* name, int program, const char* clef, int line, const char* step) {
        return juce::String ("<score-part id=\"") + id + "\"><part-name>" + name + "</part-name><score-instrument id=\"" + id
             + "-I1\"><instrument-name>" + name + "</instrument-name></score-instrument><midi-instrument id=\"" + id
             + "-I1\"><midi-channel>" + juce::String (program == 41 ? 1 : 2) + "</midi-channel><midi-program>"
             + juce::String (program) + "</midi-program></midi-instrument></score-part>|" + id + "|" + clef + "|"
             + juce::String (line) + "|" + step;
    };
    juce::String partList, parts;
    for (const auto& described : { part ("P1", "Violin", 41, "G", 2, "A"), part ("P2", "Cello", 43, "F", 4, "C") })
    {
        const auto fields = juce::StringArray::fromTokens (described, "|", "");
        partList << fields[0];
        parts << "<part id=\"" << fields[1] << "\"><measure number=\"1\"><attributes><divisions>1</divisions><key><fifths>0</fifths></key>"
              << "<time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>" << fields[2] << "</sign><line>" << fields[3]
              << "</line></clef></attributes><note><pitch><step>" << fields[4]
              << "</step><octave>4</octave></pitch><duration>4</duration><type>whole</type></note></measure></part>";
    }
    const auto source = m_root.getChildFile ("Duo.xml");
    ASSERT_TRUE (source.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\"><part-list>"
                                         + partList + "</part-list>" + parts + "</score-partwise>"));

    EXPECT_EQ (ImportedInstruments (source).joinIntoString ("|"), "Violin|Cello");
}

// A new quartet from its template with its tempo shown: the mark stands
// above the first measure in the set's metronome font beside a note of the
// mark's own music size, kept as a picture beside the test program
// (words-quartet-tempo.png) for a look at its proportions.
TEST_F (WordsOnScreenScenariosTest, QuartetTempoMarkShown)
{
    // The tempo box ticked with the pointer before Done.
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet", [] (CNewScoreDlg& dialog) {
        EXPECT_TRUE (TickNow (dialog.m_showTempoBox)) << "the click left the tempo box clear";
    }));

    const CTempo* tempo = nullptr;
    for (CBarItem* item : Score()->GetBar (0)->GetItems()->GetLiveRecords())
        if (item->m_type == TEMPO_OBJ)
            tempo = static_cast<const CTempo*> (item);
    ASSERT_NE (tempo, nullptr);
    EXPECT_FALSE (tempo->IsHidden());
    EXPECT_EQ (tempo->m_displayedValue, 9600);
    EXPECT_EQ (tempo->m_metroFont.m_size, Score()->GetActiveFont (TFontSet::METRONOME).m_size);
    EXPECT_EQ (tempo->m_musicFontSize, 14);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "words-quartet-tempo.png");
}
