#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "files/CScoreXml.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "model/items/CTrkBar.h"
#include "model/items/CRawMemory.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemTypes.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "prefs/TEngraverSettings.h"
#include "support/ChildOpen.h"
#include "support/NativeFileText.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include "model/items/TError.h"

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

// Native files that once broke the reader (tests/files_data/fuzz/README.md
// says what each holds): each opens with a result code, without hanging, and
// leaves a score that is what its file says. How fast they open is measured
// by bench/hostile, not here.
namespace
{
    class HostileFilesTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
            m_folder = TestEnvironment::MakeTempFolder ("hostile");
        }
        void TearDown() override { ResetProgramGlobals(); }

        // A case file of the data folder.
        static juce::File CaseFile (const char* name)
        {
            return TestEnvironment::DataFolder ("files").getChildFile ("fuzz").getChildFile (juce::String (name) + NATIVE_EXTENSION);
        }

        juce::File m_folder;
    };

    struct TOpenCase
    {
        const char* name;
        TErrorCode code;
        std::function<void (CScore&)> check;   // what the opened score must hold
    };
}

// Each case opens with its code, first in a child process that may not hang,
// and the score it leaves holds what the file says.
TEST_F (HostileFilesTest, OpensWithResultCode)
{
    const TOpenCase cases[] = {
        { "page-status-type-confusion", ERROR_NONE,
          [] (CScore& score) {
              ASSERT_GE (score.GetNumPages(), 1);
              EXPECT_EQ (score.GetPage (0)->m_type, PAGE_OBJ);
          } },
        { "staff-status-type-confusion", ERROR_NONE,
          [] (CScore& score) {
              ASSERT_GE (score.GetNumLines(), 1);
              ASSERT_NE (score.GetLine (0)->GetStaff (0), nullptr);
              EXPECT_EQ (score.GetLine (0)->m_type, LINE_OBJ);
              EXPECT_EQ (score.GetLine (0)->GetStaff (0)->m_type, STAFF_OBJ);
          } },
        { "paginate-no-pages", ERROR_NONE,
          [] (CScore& score) {
              ASSERT_GE (score.GetNumPages(), 1);
              EXPECT_EQ (score.GetPage (0)->m_topLine, 0);
          } },
        { "header-length-overflow", ERROR_NONE,
          [] (CScore& score) {
              ASSERT_NE (score.GetTrkBar (0, 0), nullptr);
              EXPECT_EQ (score.GetTrkBar (0, 0)->m_type, TRKBAR_OBJ);
              EXPECT_EQ (score.GetTrkBar (0, 0)->m_length, CTrkBar::RECORD_SIZE);
          } },
        { "counts-resource-exhaustion", ERROR_NONE,
          [] (CScore& score) {
              EXPECT_LE (score.GetNumTracks(), CScoreXml::MAX_MISSING_ENTRIES);
              EXPECT_LE (score.GetNumBars(), CScoreXml::MAX_MISSING_ENTRIES);
              EXPECT_LE (score.GetNumLines(), CScoreXml::MAX_MISSING_ENTRIES);
              EXPECT_LE (score.GetNumPages(), CScoreXml::MAX_MISSING_ENTRIES);
          } },
        { "empty-systems-quadratic", ERROR_NONE,
          [] (CScore& score) {
              ASSERT_EQ (score.GetNumLines(), 1);
              EXPECT_EQ (score.GetLine (0)->m_number, 0);
              ASSERT_GE (score.GetNumPages(), 1);
              EXPECT_LE (score.GetPage (0)->m_numLines, 1);
          } },
        { "vscale-exponent-overflow", ERROR_NONE,
          [] (CScore& score) {
              ASSERT_GE (score.GetNumLines(), 1);
              const float scale = score.GetLine (0)->m_vScale;
              EXPECT_TRUE (scale >= 0.0f && scale <= CLine::MAX_VSCALE) << scale;
          } },
        { "version-overflow", ERROR_NONE,
          [] (CScore& score) { EXPECT_EQ (score.m_settings.version[0], CScore::PROGRAM_VERSION); } },
        { "parser-utf8-overread", ERROR_INVALID_FILE, [] (CScore&) {} },
        { "parser-entity-overread", ERROR_INVALID_FILE, [] (CScore&) {} },
        { "parser-pi-hang", ERROR_NONE, [] (CScore&) {} },   // well-formed: a score with defaults
        { "parser-deep-nesting", ERROR_INVALID_FILE, [] (CScore&) {} },
    };
    for (const TOpenCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (CaseFile (c.name).existsAsFile());
        ASSERT_EQ (ChildOpen::CodeOfOpen (CaseFile (c.name)), std::optional<int> (c.code));
        CScore score;
        ASSERT_EQ (LoadScoreFile (score, CaseFile (c.name)), c.code);
        c.check (score);
    }
}

// A sound file opened and saved twice writes the same bytes both times: what
// the reader makes of a file is what it makes of the program's own save.
TEST_F (HostileFilesTest, SecondSaveRepeatsFirst)
{
    for (const char* name : { "roundtrip-measure-item-order", "roundtrip-no-expressions" })
    {
        SCOPED_TRACE (name);
        juce::MemoryBlock saved[2];
        juce::File source = CaseFile (name);
        for (int pass = 0; pass < 2; ++pass)
        {
            CScore score;
            ASSERT_EQ (LoadScoreFile (score, source), ERROR_NONE);
            source = m_folder.getChildFile (juce::String (name) + "-" + juce::String (pass) + NATIVE_EXTENSION);
            ASSERT_EQ (SaveScoreFile (score, source), ERROR_NONE);
            ASSERT_TRUE (source.loadFileAsData (saved[pass]));
        }
        EXPECT_TRUE (saved[0] == saved[1]);
    }
}

// A file that fails to open, whatever breaks in it and wherever the read
// stops, leaves the score that was open as it was: its saved text, its undo
// list, its changed flag, the current position inside it and the program's
// engraver settings. Files that do open leave it alone too.
TEST_F (HostileFilesTest, FailedOpenLeavesOpenScore)
{
    CScore open;
    ASSERT_EQ (LoadScoreFile (open, TestEnvironment::DataFolder ("files").getChildFile ("reference.stvx")), ERROR_NONE);
    gScore = &open;
    open.SetCurPosition (0, -1, 1, -1);
    open.GetTrkBar (0, 1)->LinkChain();
    open.m_bModified = true;

    struct TOpenState
    {
        juce::String text;
        int undoTasks, undoIndex;
        bool modified;
        TEngraverSettings engraver;
        CScore* score;
        CTrkBar* trkBar;
        CBar* bar;
        CPage* page;
        CScore* chainScore;
    };
    const auto stateNow = [&open] {
        return TOpenState { WriteScoreXmlText (open), open.GetNumUndoTasks(), open.GetUndoIndex(), open.m_bModified,
                            gEngraver, gScore, gCurTrkBar, gCurBar, gCurPage, gChainScore };
    };
    const TOpenState before = stateNow();

    // The hostile cases, and the reference text cut short and broken inside
    // its records.
    std::vector<juce::File> files;
    for (const juce::File& f : TestEnvironment::DataFolder ("files").getChildFile ("fuzz").findChildFiles (juce::File::findFiles, false, "*.stvx"))
        files.push_back (f);
    const juce::String text = NativeFileText::Inflated (TestEnvironment::DataFolder ("files").getChildFile ("reference.stvx"));
    ASSERT_TRUE (text.isNotEmpty());
    const auto writeDeflated = [this] (const juce::String& name, const juce::String& body) {
        juce::MemoryOutputStream out;
        {
            juce::GZIPCompressorOutputStream zip (out, 9);
            zip.writeText (body, false, false, nullptr);
        }
        const juce::File file = m_folder.getChildFile (name + NATIVE_EXTENSION);
        file.replaceWithData (out.getData(), out.getDataSize());
        return file;
    };
    for (int cut = 1; cut < 10; ++cut)
        files.push_back (writeDeflated ("cut" + juce::String (cut), text.substring (0, text.length() * cut / 10)));
    files.push_back (writeDeflated ("items", text.replace ("<TrkBar", "<TrkBar length=\"2147483647\" status=\"9\"")));
    files.push_back (writeDeflated ("counts", text.replace ("numBars=\"", "numBars=\"9")));

    // Then the reference file again and again, with the item buffers'
    // memory refused after ever more allocations: the read fails anywhere
    // from its first record to its repairs.
    const juce::File reference = TestEnvironment::DataFolder ("files").getChildFile ("reference.stvx");
    const auto readsWith = [&reference] (int allocations) {
        CRawMemory::FailAfter (allocations);
        const bool read = LoadScoreFile (*std::make_unique<CScore>(), reference) == ERROR_NONE;
        CRawMemory::Reset();
        return read;
    };
    int low = 0, high = 1;   // the fewest allocations a whole read needs lie in (low, high]
    while (! readsWith (high))
        low = high, high *= 2;
    while (high - low > 1)
        (readsWith ((low + high) / 2) ? high : low) = (low + high) / 2;
    constexpr int REFUSALS = 40;
    for (int r = 0; r < REFUSALS; ++r)
        files.push_back (reference);

    int failed = 0, refusal = 0;
    for (const juce::File& file : files)
    {
        SCOPED_TRACE (file.getFileName().toStdString() + " " + std::to_string (refusal));
        if (file == reference)
            CRawMemory::FailAfter (high * refusal++ / REFUSALS);
        auto other = std::make_unique<CScore>();
        const bool opened = LoadScoreFile (*other, file) == ERROR_NONE;
        CRawMemory::Reset();
        other.reset();
        if (opened)
        {
            // An opened score is made current and lends the program its
            // engraving; once it is gone, the open one is put back. The open
            // score itself must not have changed either way.
            gScore = &open;
            gEngraver = before.engraver;
            open.SetCurPosition (0, -1, 1, -1);
            open.GetTrkBar (0, 1)->LinkChain();
        }
        else
            ++failed;
        const TOpenState after = stateNow();
        EXPECT_EQ (after.text, before.text);
        EXPECT_EQ (after.undoTasks, before.undoTasks);
        EXPECT_EQ (after.undoIndex, before.undoIndex);
        EXPECT_EQ (after.modified, before.modified);
        EXPECT_EQ (std::memcmp (&after.engraver, &before.engraver, sizeof (TEngraverSettings)), 0);
        EXPECT_EQ (after.score, before.score);
        EXPECT_EQ (after.trkBar, before.trkBar);
        EXPECT_EQ (after.bar, before.bar);
        EXPECT_EQ (after.page, before.page);
        EXPECT_EQ (after.chainScore, before.chainScore);
    }
    EXPECT_GE (failed, 8 + REFUSALS);
}
