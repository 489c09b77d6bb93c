#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "model/items/TemplatePreview.h"
#include "files/FileResult.h"
#include "files/ScoreFileLinks.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "support/NativeFileText.h"
#include "support/RawItems.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include "model/items/TError.h"

#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace
{
    class ScoreXmlFileTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
            m_folder = TestEnvironment::MakeTempFolder ("scorefile");
        }
        void TearDown() override { ResetProgramGlobals(); }

        // Writes bytes to a file of the folder.
        juce::File WriteBytes (const juce::String& name, const void* data, size_t size)
        {
            const juce::File file = m_folder.getChildFile (name);
            file.replaceWithData (data, size);
            return file;
        }

        // Writes text as one zlib stream.
        juce::File WriteZlib (const juce::String& name, const juce::String& text)
        {
            juce::MemoryOutputStream out;
            {
                juce::GZIPCompressorOutputStream zip (out, 9);
                zip.writeText (text, false, false, nullptr);
            }
            return WriteBytes (name, out.getData(), out.getDataSize());
        }

        // The temporary files of saves left in the folder.
        int CountTempFiles() const
        {
            return m_folder.getNumberOfChildFiles (juce::File::findFiles, "*.tempx");
        }

        juce::File m_folder;
    };

    // A 2-track, 3-bar score with notes and rests in some track-bars and a
    // few settings away from their defaults.
    void BuildSampleScore (CScore& score)
    {
        score.BuildStructure (2, 3, 0);
        RawItems::Fill (*score.GetTrkBar (0, 0)->GetItems(),
                        { RawItems::Note (0, 0, 3), RawItems::Note (480, 256, 3), RawItems::Rest (960, 512, 2) });
        RawItems::Fill (*score.GetTrkBar (1, 2)->GetItems(), { RawItems::Note (0, 0, 1) });
        score.GetTrack (0)->m_staffFlags2 |= 0x10;   // draws the bar numbers
        // The legato technique as a track read from a file has it.
        for (int t = 0; t < 2; ++t)
        {
            TPlayback* techniques = score.GetTrack (t)->m_expressionMap.m_entries;
            techniques[4].m_flags = 2;
            techniques[4].m_durValue = 99;
            techniques[5] = techniques[4];
        }
        score.m_engraver.staffSpace = 650;
        score.m_noteSpacing.m_widths[2][1] = 777;
        score.m_settings.showGrid = true;
        score.m_paper.leftMargin = 700;
        score.m_layout.lowerBarCount = 3;
        score.m_hollywood.topGap = 9;
        SetScoreInfoText (score.m_titles[0], 0, "Sonata");
        score.m_footers[1].SetText ("page footer");
        score.m_trackSets.push_back ({ "Strings", { 0, 1 } });
        TGroupName group;
        group.bottomTrack = 1;
        group.nameHOffset = -40;
        group.abbrVOffset = 12;
        group.name = "Violins";
        group.abbr = "Vln.";
        score.m_groupNames.push_back (group);
        score.RebuildParts();   // as a file without parts reads back
        score.RecalcBars();
        score.UpdateLayout();   // the systems take the new margin
    }

    // The bytes of the records of a track-bar.
    std::vector<std::uint8_t> TrkBarBytes (CScore& score, int track, int bar)
    {
        std::vector<std::uint8_t> bytes;
        for (const CBarItem* item : RawItems::Records (*score.GetTrkBar (track, bar)->GetItems()))
            bytes.insert (bytes.end(), item->GetBytes(), item->GetBytes() + item->m_length);
        return bytes;
    }
}

// A saved score opens with code 0 and the same structure, items and
// settings; saving it again gives the same bytes.
TEST_F (ScoreXmlFileTest, RoundTripKeepsStructureAndSettings)
{
    CScore score;
    BuildSampleScore (score);
    score.m_bModified = true;
    const juce::File first = m_folder.getChildFile ("Sample.stvx");
    ASSERT_EQ (WriteScoreFile (score, first), ERROR_NONE);
    EXPECT_FALSE (score.m_bModified);

    CScore reopened;
    ASSERT_EQ (LoadScoreFile (reopened, first), ERROR_NONE);
    EXPECT_EQ (reopened.GetNumTracks(), 2);
    EXPECT_EQ (reopened.GetNumBars(), 3);
    EXPECT_EQ (reopened.GetNumLines(), score.GetNumLines());
    EXPECT_EQ (reopened.GetNumPages(), score.GetNumPages());
    for (int t = 0; t < 2; ++t)
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ (TrkBarBytes (reopened, t, b), TrkBarBytes (score, t, b)) << t << "," << b;
    EXPECT_EQ (std::memcmp (&reopened.m_engraver, &score.m_engraver, sizeof (TEngraverSettings)), 0);
    EXPECT_EQ (std::memcmp (&reopened.m_noteSpacing, &score.m_noteSpacing, sizeof (TNoteSpacing)), 0);
    EXPECT_TRUE (reopened.m_settings.showGrid);
    EXPECT_EQ (reopened.m_paper.leftMargin, 700);
    EXPECT_EQ (reopened.m_layout.lowerBarCount, 3);
    EXPECT_EQ (reopened.m_hollywood.topGap, 9);
    EXPECT_EQ (GetScoreInfoText (reopened.m_titles[0], 0), "Sonata");
    EXPECT_EQ (reopened.m_footers[1].GetText(), "page footer");
    ASSERT_EQ (reopened.m_trackSets.size(), 1u);
    EXPECT_EQ (reopened.m_trackSets[0].trackIds, (std::vector<std::int32_t> { 0, 1 }));
    ASSERT_EQ (reopened.m_groupNames.size(), 1u);
    juce::XmlElement savedGroup ("GroupName");
    juce::XmlElement readGroup ("GroupName");
    score.m_groupNames[0].WriteXml (savedGroup);
    reopened.m_groupNames[0].WriteXml (readGroup);
    EXPECT_TRUE (readGroup.isEquivalentTo (&savedGroup, false)) << readGroup.toString();
    EXPECT_EQ (reopened.GetFilePath(), first);
    EXPECT_EQ (reopened.GetDocumentName (-1), "Sample");

    const juce::File second = m_folder.getChildFile ("Again.stvx");
    ASSERT_EQ (WriteScoreFile (reopened, second), ERROR_NONE);
    juce::MemoryBlock a;
    juce::MemoryBlock b;
    first.loadFileAsData (a);
    second.loadFileAsData (b);
    EXPECT_TRUE (a == b) << NativeFileText::FirstDifference (first, second);
    EXPECT_EQ (CountTempFiles(), 0);
}

// The container: a zlib stream (78 DA) of the declaration, an empty line
// and the root with its version attributes first; CR LF line ends.
TEST_F (ScoreXmlFileTest, ContainerLayout)
{
    CScore score;
    score.BuildStructure (1, 1, 0);
    const juce::File file = m_folder.getChildFile ("Layout.stvx");
    ASSERT_EQ (WriteScoreFile (score, file), ERROR_NONE);

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    ASSERT_GT (bytes.getSize(), 2u);
    EXPECT_EQ (static_cast<std::uint8_t> (bytes[0]), 0x78);
    EXPECT_EQ (static_cast<std::uint8_t> (bytes[1]), 0xDA);

    const juce::String text = NativeFileText::Inflated (file);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Score version=\"5.82\" minVersion=\"5.0\" release=\"5\""))
        << text.substring (0, 120);
    EXPECT_TRUE (text.endsWith ("</Score>\r\n"));
}

// Refusals: a later minVersion gives 5 whatever the root; plain text,
// gzip-wrapped text and a lower-case root give 3; a missing minVersion or
// 5.82 reads.
TEST_F (ScoreXmlFileTest, VersionAndRootTests)
{
    struct TCase
    {
        const char* text;
        int code;
    };
    const TCase cases[] = {
        { "<Score minVersion=\"5.82\" numTracks=\"1\" numBars=\"1\"/>", ERROR_NONE },
        { "<Score numTracks=\"0\"/>", ERROR_NONE },
        { "<Score minVersion=\"5.83\"/>", ERROR_NEWER_VERSION },
        { "<Score minVersion=\"6.0\"/>", ERROR_NEWER_VERSION },
        { "<Score minVersion=\"200.0\"/>", ERROR_NEWER_VERSION },   // would wrap negative as 16 bits
        { "<Score minVersion=\"5.300\"/>", ERROR_NEWER_VERSION },
        { "<Other minVersion=\"6.0\"/>", ERROR_NEWER_VERSION },
        { "<score/>", ERROR_INVALID_FILE },
        { "not xml at all", ERROR_INVALID_FILE },
        { "<Score numTracks=\"-1\"/>", ERROR_INVALID_FILE },
    };
    int n = 0;
    for (const TCase& c : cases)
    {
        CScore score;
        const juce::File file = WriteZlib ("case" + juce::String (n++) + ".stvx", c.text);
        EXPECT_EQ (LoadScoreFile (score, file), c.code) << c.text;
    }

    const char plain[] = "<?xml version=\"1.0\"?><Score/>";
    CScore plainScore;
    EXPECT_EQ (LoadScoreFile (plainScore, WriteBytes ("plain.stvx", plain, sizeof (plain) - 1)), ERROR_INVALID_FILE);

    juce::MemoryOutputStream gzipped;
    {
        juce::GZIPCompressorOutputStream zip (gzipped, 9, 31);   // gzip header
        zip.writeText ("<Score/>", false, false, nullptr);
    }
    CScore gzipScore;
    EXPECT_EQ (LoadScoreFile (gzipScore, WriteBytes ("gzip.stvx", gzipped.getData(), gzipped.getDataSize())), ERROR_INVALID_FILE);
}

// The open dispatcher: paths that name nothing give 8, extensions are
// compared without case, ".stvml" reaches the native reader which refuses
// it, and types without a reader give 3.
TEST_F (ScoreXmlFileTest, OpenDispatch)
{
    CScore source;
    source.BuildStructure (1, 2, 0);
    const juce::File upper = m_folder.getChildFile ("SCORE.STVX");
    ASSERT_EQ (WriteScoreFile (source, upper), ERROR_NONE);

    struct TCase
    {
        juce::File file;
        int code;
    };
    const TCase cases[] = {
        { juce::File(), ERROR_FILE_NOT_FOUND },
        { m_folder, ERROR_FILE_NOT_FOUND },
        { m_folder.getChildFile ("missing.stvx"), ERROR_FILE_NOT_FOUND },
        { upper, ERROR_NONE },
        { upper.copyFileTo (m_folder.getChildFile ("score.lrwx")) ? m_folder.getChildFile ("score.lrwx") : juce::File(), ERROR_NONE },
        { upper.copyFileTo (m_folder.getChildFile ("score.stvml")) ? m_folder.getChildFile ("score.stvml") : juce::File(), ERROR_INVALID_FILE },
        { WriteBytes ("old.stv", "STSC\0\0\0\0", 8), ERROR_INVALID_FILE },
        { WriteBytes ("other.stv", "ABCD\0\0\0\0", 8), ERROR_INVALID_FILE },
        { WriteBytes ("notes.txt", "x", 1), ERROR_INVALID_FILE },
    };
    for (const TCase& c : cases)
    {
        CScore score;
        EXPECT_EQ (LoadScoreFile (score, c.file), c.code) << c.file.getFullPathName();
    }

    CScore fromOther;
    ASSERT_EQ (LoadScoreFile (fromOther, m_folder.getChildFile ("score.lrwx")), ERROR_NONE);
    EXPECT_EQ (fromOther.GetFilePath(), m_folder.getChildFile ("score.stvx"));
    EXPECT_EQ (fromOther.GetNumBars(), 2);
}

// A save that cannot replace its target keeps the old content, leaves no
// temporary file, keeps the changed flag, tells the user and says so.
TEST_F (ScoreXmlFileTest, FailedSaveKeepsTarget)
{
    CScore score;
    score.BuildStructure (1, 1, 0);

    // A target whose folder is a plain file: nothing can be created there.
    const juce::File plainFile = WriteBytes ("not-a-folder", "x", 1);
    score.m_bModified = true;
    EXPECT_EQ (WriteScoreFile (score, plainFile.getChildFile ("Score.stvx")), ERROR_WRITE_FAILED);
    EXPECT_TRUE (score.m_bModified);
    ASSERT_EQ (CAlert::GetRecorded().size(), 1);
    EXPECT_TRUE (CAlert::GetRecorded()[0].contains ("Score.stvx"));
    EXPECT_EQ (plainFile.loadFileAsString(), "x");

    // A target that is a folder is not replaced either.
    const juce::File folderTarget = m_folder.getChildFile ("Folder.stvx");
    ASSERT_TRUE (folderTarget.createDirectory());
    EXPECT_EQ (WriteScoreFile (score, folderTarget), ERROR_WRITE_FAILED);
    EXPECT_TRUE (folderTarget.isDirectory());
    EXPECT_EQ (CountTempFiles(), 0);

    // A read-only target (root may write anything, so only for other users).
    if (geteuid() != 0)
    {
        const juce::File readOnly = WriteBytes ("ReadOnly.stvx", "old content", 11);
        ASSERT_TRUE (readOnly.setReadOnly (true));
        EXPECT_EQ (WriteScoreFile (score, readOnly), ERROR_WRITE_FAILED);
        EXPECT_EQ (readOnly.loadFileAsString(), "old content");
        EXPECT_EQ (CountTempFiles(), 0);
        readOnly.setReadOnly (false);
    }
}

// Whatever the writer throws, the save ends with the failure code: the
// saving flag, set while the document is built, is clear again, the target
// keeps its content and no temporary file stays.
TEST_F (ScoreXmlFileTest, SaveThatThrowsClearsTheSavingFlag)
{
    const juce::File target = WriteBytes ("Throws.stvx", "old", 3);
    CScore score;
    score.BuildStructure (1, 1, 0);
    struct TCase
    {
        const char* name;
        void (*writeAudioGraph) (const CScore&, juce::XmlElement&);
    };
    static bool savingSeen = false;
    const TCase cases[] = {
        { "unexpected", [] (const CScore&, juce::XmlElement&) { savingSeen = gWritingScore; throw std::runtime_error ("audio graph"); } },
        { "model error", [] (const CScore&, juce::XmlElement&) { savingSeen = gWritingScore; ThrowMemoryError(); } },
    };
    for (const TCase& c : cases)
    {
        savingSeen = false;
        gScoreFileLinks.writeAudioGraph = c.writeAudioGraph;
        EXPECT_EQ (WriteScoreFile (score, target), ERROR_WRITE_FAILED) << c.name;
        EXPECT_TRUE (savingSeen) << c.name;
        EXPECT_FALSE (gWritingScore) << c.name;
        EXPECT_EQ (target.loadFileAsString(), "old") << c.name;
        EXPECT_EQ (CountTempFiles(), 0) << c.name;
    }
}

// A template read for the preview leaves the open score's engraving
// (gEngraver) alone; the same file opened for editing brings its own.
TEST_F (ScoreXmlFileTest, PreviewKeepsTheOpenScoresEngraving)
{
    CScore source;
    BuildSampleScore (source);
    const juce::File file = m_folder.getChildFile ("Template.stvx");
    ASSERT_EQ (WriteScoreFile (source, file), ERROR_NONE);

    gEngraver.staffSpace = 720;
    gPreviewOpen = true;
    CScore preview;
    ASSERT_EQ (LoadScoreFile (preview, file), ERROR_NONE);
    EXPECT_EQ (preview.m_engraver.staffSpace, 650);
    EXPECT_EQ (gEngraver.staffSpace, 720);

    gPreviewOpen = false;
    CScore opened;
    ASSERT_EQ (LoadScoreFile (opened, file), ERROR_NONE);
    EXPECT_EQ (gEngraver.staffSpace, 650);
}

// A save over an existing file replaces it and leaves other temporary
// files of the folder alone.
TEST_F (ScoreXmlFileTest, SaveReplacesTargetOnly)
{
    const juce::File stranger = WriteBytes ("temp_1234.tempx", "keep", 4);
    const juce::File target = WriteBytes ("Over.stvx", "old", 3);
    CScore score;
    score.BuildStructure (1, 4, 0);
    ASSERT_EQ (SaveScoreFile (score, target), ERROR_NONE);
    CScore reopened;
    ASSERT_EQ (LoadScoreFile (reopened, target), ERROR_NONE);
    EXPECT_EQ (reopened.GetNumBars(), 4);
    EXPECT_EQ (stranger.loadFileAsString(), "keep");
    EXPECT_EQ (CountTempFiles(), 1);
}

// Each result code reaches its message under "File Open Error".
TEST_F (ScoreXmlFileTest, OpenErrorMessages)
{
    const juce::File file ("/scores/Waltz.stvx");
    struct TCase
    {
        TErrorCode code;
        const char* message;
    };
    const TCase cases[] = {
        { ERROR_OUT_OF_MEMORY, "Memory Error!" },
        { ERROR_INVALID_FILE, "Unknown file type" },
        { ERROR_NEWER_VERSION, "This score was created with a later version than the program you have.\n"
                              "You need to update your program to the later version to read this score." },
        { ERROR_FILE_NOT_FOUND, "/scores/Waltz.stvx was not Found!" },
        { ERROR_CORRUPTED_FILE, "The file is corrupted and can not be read!" },
        { static_cast<TErrorCode> (42), "Unknown Error!" },
    };
    for (const TCase& c : cases)
        ShowFileOpenError (c.code, file);
    ShowFileOpenError (ERROR_NONE, file);
    ShowFileOpenError (ERROR_CANCELLED, file);

    const juce::StringArray& shown = CAlert::GetRecorded();
    ASSERT_EQ (shown.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (shown[i], juce::String ("File Open Error: ") + cases[i].message);

    CAlert::Reset();
    CAlert::StartRecording();
    CScore score;
    ShowFileOpenError (LoadScoreFile (score, m_folder.getChildFile ("gone.stvx")), m_folder.getChildFile ("gone.stvx"));
    ASSERT_EQ (CAlert::GetRecorded().size(), 1);
    EXPECT_EQ (CAlert::GetRecorded()[0],
               "File Open Error: " + m_folder.getChildFile ("gone.stvx").getFullPathName() + " was not Found!");
}

// Memory that runs out while a file is read ends the open with code 2 and
// the message "Memory Error!", whatever code an earlier failure left.
TEST_F (ScoreXmlFileTest, MemoryFailureWhileReading)
{
    CScore source;
    BuildSampleScore (source);
    const juce::File file = m_folder.getChildFile ("Memory.stvx");
    ASSERT_EQ (WriteScoreFile (source, file), ERROR_NONE);

    gErrorCode = ERROR_CORRUPTED_FILE;
    CRawMemory::FailAfter (3);
    CScore score;
    const TErrorCode code = LoadScoreFile (score, file);
    CRawMemory::Reset();
    EXPECT_EQ (code, ERROR_OUT_OF_MEMORY);
    ShowFileOpenError (code, file);
    ASSERT_EQ (CAlert::GetRecorded().size(), 1);
    EXPECT_EQ (CAlert::GetRecorded()[0], "File Open Error: Memory Error!");
}
