// The menu commands whose whole answer is a dialog or chooser installed by
// a module above the commands: disabled while the program has not
// installed that answer, enabled as soon as it is there.

#include "app/CommandInfo.h"
#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "commands/CommandLinks.h"
#include "commands/DocumentLinks.h"
#include "commands/FindCommands.h"
#include "model/score/CScoreNavigation.h"

#include <gtest/gtest.h>

namespace
{
    const juce::StringArray kAnswerMenuNames { "File", "Edit", "Score", "Tracks", "Measures",
                                         "Notes", "Options", "Audio/MIDI", "Windows", "Help" };

    // A still program with an open main score of two tracks and four
    // measures, a note selected, as the menus read it.
    TCommandContext AnsweringContext()
    {
        TCommandContext context;
        context.openScores = 1;
        context.openScoreNames.add ("Sonata");
        context.hasScore = true;
        context.scoreTracks = 2;
        context.scoreBars = 4;
        context.scoreParts = 2;
        context.hasMainScore = true;
        context.mainTracks = 2;
        context.mainBars = 4;
        context.currentBar = 0;
        context.selectedItems = 1;
        context.scoreSelectedItems = 1;
        context.scoreSelectedNotes = 1;
        context.firstSelectedChannel = 0;
        context.selectedTrackCount = 1;
        return context;
    }

    bool IsAnsweredAndActive (int id)
    {
        juce::ApplicationCommandInfo info (id);
        DescribeCommand (id, AnsweringContext(), kAnswerMenuNames, info);
        return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    }

    class CommandAnswersTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// Each command is disabled after the program's start-up, where nothing
// answers it yet, and enabled in the same state once its answer is in.
TEST_F (CommandAnswersTest, DisabledUntilTheAnswerIsInstalled)
{
    struct TCase
    {
        int id;
        const char* name;
        std::function<void()> install;
    };
    const std::vector<TCase> cases = {
        { 0x2006, "Extract Parts", [] { gDocumentLinks.runExtractDialog = [] {}; } },
        { 0x2133, "Note Filter", [] { gFindLinks.runNoteFilterDialog = [] (TNoteFilter&) { return false; }; } },
        { 0x2134, "Data Filter", [] { gFindLinks.runFindDialog = [] (TFindFilter&, EFindForm) { return false; }; } },
        { 0x2150, "Find Item", [] { gFindLinks.runFindDialog = [] (TFindFilter&, EFindForm) { return false; }; } },
        { 0x2300, "Insert Track", [] {
              gCommandLinks.chooseInstrument = [] (TInstrumentChoice&, const juce::String&, const juce::String&,
                                                   std::optional<juce::Point<int>>) { return 0; };
          } },
        { 0x2512, "Extend Slur", [] { gCommandLinks.extendSlur = [] (TScoreContext&, CBarItem&) {}; } },
        { 0x2801, "MIDI Settings", [] { gAudioEngineLinks.runMidiSettingsDialog = [] {}; } },
        { 0x2803, "Export Audio", [] { gCommandLinks.runExportAudio = [] (const juce::String&) {}; } },
        { 0x2671, "Save Tool Palettes State", [] { gToolPanelLinks.writeLayout = [] (juce::XmlElement&) {}; } },
    };
    for (const TCase& c : cases)
    {
        ResetProgramGlobals();
        EXPECT_FALSE (IsAnsweredAndActive (c.id)) << c.name;
        c.install();
        EXPECT_TRUE (IsAnsweredAndActive (c.id)) << c.name;
    }

    // Commands answered inside the commands stay as their menu says.
    EXPECT_TRUE (IsAnsweredAndActive (0x2130)) << "Select All";
}
