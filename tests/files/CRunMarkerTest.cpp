// The mark of a running program: written at start, listing each automatic
// copy with the file it stands for, removed by the clean end; and which
// copies a mark left behind makes worth offering.

#include "files/CRunMarker.h"

#include "app/ProgramGlobals.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    class CRunMarkerTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_root = TestEnvironment::MakeTempFolder ("run-marker");
            CSystemFolders::PointAt (m_root);
            SetProgramNames ("Kestrelbay", "Staverly 5");
            m_copies = m_root.getChildFile ("Auto Save");
            ASSERT_TRUE (m_copies.createDirectory().wasOk());
        }

        void TearDown() override { ResetProgramGlobals(); }

        // A file of some bytes, last modified at the time given.
        static juce::File Touch (const juce::File& file, juce::Time when)
        {
            EXPECT_TRUE (file.getParentDirectory().createDirectory().wasOk());
            EXPECT_TRUE (file.replaceWithText ("score"));
            EXPECT_TRUE (file.setLastModificationTime (when));
            return file;
        }

        // The names of the copies offered, in order.
        static juce::StringArray Names (const std::vector<CRunMarker::TCopy>& copies)
        {
            juce::StringArray names;
            for (const auto& entry : copies)
                names.add (entry.copy.getFileName() + ">" + entry.original.getFileName());
            return names;
        }

        juce::File m_root;
        juce::File m_copies;
    };
}

// Begin writes the mark, each automatic save adds its copy once (the file
// it stands for updated), End removes it; nothing is noted while no run is
// marked, and Reset leaves the file as a killed run does.
TEST_F (CRunMarkerTest, MarkFollowsTheRun)
{
    const auto copy = m_copies.getChildFile ("Etude.stvx");
    CRunMarker::NoteAutoSave (copy, {});
    EXPECT_FALSE (CRunMarker::GetFile().exists());
    EXPECT_FALSE (CRunMarker::ReadLeftOver().has_value());

    ASSERT_TRUE (CRunMarker::Begin());
    EXPECT_TRUE (CRunMarker::GetFile().existsAsFile());
    CRunMarker::NoteAutoSave (copy, {});
    CRunMarker::NoteAutoSave (copy, m_root.getChildFile ("Etude.stvx"));

    CRunMarker::Reset();
    const auto left = CRunMarker::ReadLeftOver();
    ASSERT_TRUE (left.has_value());
    ASSERT_EQ (left->copies.size(), 1u);
    EXPECT_EQ (left->copies[0].copy, copy);
    EXPECT_EQ (left->copies[0].original, m_root.getChildFile ("Etude.stvx"));
    EXPECT_GT (left->startedMs, 0);

    // A new run carries the copies until they are offered, then keeps its own.
    ASSERT_TRUE (CRunMarker::Begin (left->copies));
    CRunMarker::NoteAutoSave (m_copies.getChildFile ("Sonata.stvx"), {});
    CRunMarker::ForgetCarried();
    const auto now = CRunMarker::ReadLeftOver();
    ASSERT_TRUE (now.has_value());
    ASSERT_EQ (now->copies.size(), 1u);
    EXPECT_EQ (now->copies[0].copy.getFileName(), "Sonata.stvx");

    CRunMarker::End();
    EXPECT_FALSE (CRunMarker::GetFile().exists());
    EXPECT_FALSE (CRunMarker::IsMarked());

    // A mark whose text cannot be read still tells of a run that did not end.
    ASSERT_TRUE (CRunMarker::GetFile().replaceWithText ("<Running Started=\"12\"><Copy File="));
    const auto damaged = CRunMarker::ReadLeftOver();
    ASSERT_TRUE (damaged.has_value());
    EXPECT_TRUE (damaged->copies.empty());
}

// A copy is offered when it is newer than its file, when its file is gone
// or when it stands for none; copies the mark does not list count when
// the run wrote them, standing for the recent file of their name. Newest
// first, each once.
TEST_F (CRunMarkerTest, CopiesWorthOfferingAreNewerThanTheirFiles)
{
    const juce::Time started = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1);
    const auto at = [started] (int minutes) { return started + juce::RelativeTime::minutes (minutes); };

    const auto newer = Touch (m_copies.getChildFile ("Newer.stvx"), at (20));
    const auto newerFile = Touch (m_root.getChildFile ("Newer.stvx"), at (10));
    const auto older = Touch (m_copies.getChildFile ("Older.stvx"), at (5));
    const auto olderFile = Touch (m_root.getChildFile ("Older.stvx"), at (6));
    const auto untitled = Touch (m_copies.getChildFile ("Untitled-1.stvx"), at (30));
    const auto gone = Touch (m_copies.getChildFile ("Gone.stvx"), at (15));
    // Not listed: written by the run (its score in the recent files), and
    // one from an earlier run.
    const auto unlisted = Touch (m_copies.getChildFile ("Unlisted.stvx"), at (25));
    const auto unlistedFile = Touch (m_root.getChildFile ("sub").getChildFile ("Unlisted.stvx"), at (1));
    Touch (m_copies.getChildFile ("Earlier.stvx"), started - juce::RelativeTime::hours (2));

    CRunMarker::TRecord record;
    record.startedMs = started.toMilliseconds();
    record.copies = { { newer, newerFile }, { older, olderFile }, { untitled, {} },
                      { gone, m_root.getChildFile ("Gone.stvx") }, { newer, newerFile },
                      { m_copies.getChildFile ("Deleted.stvx"), {} } };

    const auto offered = CRunMarker::FindRecoverable (record, m_copies, { unlistedFile.getFullPathName() });
    EXPECT_EQ (Names (offered), juce::StringArray ({ "Untitled-1.stvx>", "Unlisted.stvx>Unlisted.stvx",
                                                    "Newer.stvx>Newer.stvx", "Gone.stvx>Gone.stvx" }));
    EXPECT_EQ (offered[1].original, unlistedFile);

    // A missing folder leaves the listed copies.
    EXPECT_EQ (CRunMarker::FindRecoverable (record, m_root.getChildFile ("none"), {}).size(), 3u);
}
