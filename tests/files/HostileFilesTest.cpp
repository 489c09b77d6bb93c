#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "files/CScoreXml.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include "model/items/TError.h"

#include <chrono>
#include <functional>

// Native files that once broke the reader (tests/files_data/fuzz/README.md
// says what each holds): each opens with a result code, quickly, and leaves a
// score that is what its file says.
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

// Each case opens with its code within a second and the score it leaves holds
// what the file says.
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
        CScore score;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ (LoadScoreFile (score, CaseFile (c.name)), c.code);
        EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (1));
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
