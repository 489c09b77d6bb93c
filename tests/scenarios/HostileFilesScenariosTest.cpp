// Files that broke a reader, handed to the running program as a user would:
// through File > Open and File > Import with the chooser. Each comes back
// with a message or a small score (how soon is measured in bench/hostile),
// and the program goes on answering its menus afterwards.

#include "app/CommandIds.h"
#include "commands/OpenScores.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CYesNoCancel.h"
#include "ui/dialogs/CImportDlg.h"

#include <gtest/gtest.h>

namespace
{
    class HostileFilesScenariosTest : public ProgramFixture
    {
    protected:
        static juce::File Reproducer (const juce::String& name)
        {
            return TestEnvironment::DataFolder ("files").getChildFile ("fuzz-import").getChildFile (name);
        }
    };
}

// Damaged files are refused with the open error, a MIDI file whose one note
// lies thousands of measures away asks before making them (answered No, it
// opens short), and after each the program opens a new score as usual.
TEST_F (HostileFilesScenariosTest, DamagedFilesAreRefusedAndTheProgramGoesOn)
{
    struct TCase
    {
        const char* file;
        int command;
        bool opens;
    };
    const TCase cases[] {
        { "musicxml-parser-pi-hang.xml", CMD_IMPORT, false },
        { "musicxml-parser-utf8-overread.xml", CMD_IMPORT, false },
        { "musicxml-parser-deep-nesting.mxl", CMD_IMPORT, false },
        { "binary-bar-count-16640-measures.stv", CMD_OPEN, false },
        { "mac-bar-count-20326-measures.stv", CMD_OPEN, false },
        { "midi-late-event-32767-measures-64tracks.mid", CMD_IMPORT, true },
    };

    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.file);
        const auto file = Reproducer (c.file);
        ASSERT_TRUE (file.existsAsFile());
        const int before = gOpenScores.GetOpenScoreCount();

        juce::StringArray shown;
        AnswerFileChooser (file);
        // Each answered with the pointer on its button: the old readers'
        // warning Yes (read on), the MIDI import's question about the far
        // events No (leave them out), a message OK. With the far note left
        // out no track of the import's options holds anything and its Done
        // waits: the first track is marked for the import by a click on its
        // Track cell, then Done.
        AnswerEveryModal ([&shown] (juce::Component& modal) {
            shown.add (Describe (modal));
            if (modal.getName() == "File Open Error")
                TestEnvironment::WritePictureBesideProgram (Screenshot(), "hostile-open-error.png");
            auto* dialog = OwnerDialog (modal);
            if (auto* options = dynamic_cast<CImportDlg*> (dialog))
            {
                juce::Component::SafePointer<CImportDlg> safe (options);
                const auto done = [safe] {
                    ScenarioClicks::WhenTrue ([safe] { return safe == nullptr || safe->m_done.isEnabled(); }, [safe] {
                        if (safe != nullptr)
                            ScenarioClicks::ClickWithPointer (safe->m_done, [] {});
                    });
                };
                if (options->m_done.isEnabled())
                    done();
                else
                    ScenarioClicks::ClickPointWithPointer (
                        options->m_table, options->m_table.getCellPosition (CImportDlg::COLUMN_TRACK, 0, true).getCentre(), 1, done);
                return;
            }
            juce::Button* button = nullptr;
            if (auto* question = dynamic_cast<CYesNoCancel*> (dialog))
                button = modal.getName() == "Import MIDI File" ? &question->m_no : &question->m_yes;
            else
                button = ScenarioClicks::ShownButton (*modal.getTopLevelComponent(), { "OK" });
            if (button == nullptr)
            {
                FailAndDismiss (modal, "a question or message with its answer's button");
                return;
            }
            ScenarioClicks::ClickWithPointer (*button, [] {});
        });
        ASSERT_TRUE (Perform (c.command));
        // The limit only keeps a hang from stalling the run; how long an
        // open takes is measured in bench/hostile.
        EXPECT_TRUE (RunLoopUntil ([&] {
            return c.opens ? gOpenScores.GetOpenScoreCount() != before : shown.joinIntoString (" ").contains ("File Open Error");
        }, 300000)) << "neither a score nor a message";
        // The last answer's click ends its box.
        EXPECT_TRUE (RunLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }))
            << Describe (*juce::Component::getCurrentlyModalComponent()) << " still stands";
        RunPostedMessages();
        AnswerEveryModal (nullptr);
        if (c.opens)
        {
            EXPECT_EQ (gOpenScores.GetOpenScoreCount(), before + 1) << shown.joinIntoString (" | ");
            ASSERT_NE (Score(), nullptr);
            EXPECT_LT (Score()->GetNumBars(), 100) << "the far note's measures were refused";
            EXPECT_TRUE (shown.joinIntoString (" ").contains ("Import MIDI File")) << shown.joinIntoString (" | ");
        }
        else
        {
            EXPECT_EQ (gOpenScores.GetOpenScoreCount(), before);
            EXPECT_TRUE (shown.joinIntoString (" ").contains ("File Open Error")) << shown.joinIntoString (" | ");
        }
    }

    EXPECT_TRUE (IsCommandEnabled (CMD_NEW));
    EXPECT_TRUE (IsCommandEnabled (CMD_OPEN));
}
