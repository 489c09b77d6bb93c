/*
 * Answers the file chooser and window title for tests: SetUp fills gDocumentLinks with callbacks
 * that work on the fixture's members. A test sets m_chosen before a command runs and reads
 * m_choices and m_title after it. The callbacks hold this, so they must not run once the fixture
 * is gone.
 */
#include "support/DocumentFixture.h"

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/DocumentLinks.h"
#include "files/ScoreXmlFile.h"
#include "model/score/CScore.h"
#include "platform/DataFolders.h"
#include "prefs/TPrefs.h"
#include "support/ScoreFixture.h"
#include "support/TestEnvironment.h"

// The program as start-up leaves it, with the seams answered here.
void DocumentFixture::SetUp()
{
    ResetProgramGlobals();
    SetProgramNames ("Kestrelbay", "Staverly 5");
    CAlert::StartRecording();
    gPrefs.m_newDialog = false;
    m_folder = TestEnvironment::MakeTempFolder ("documents");
    gDocumentLinks.hasScoreView = [] { return true; };
    gDocumentLinks.chooseFile = [this] (const TFileChoice& choice) {
        m_choices.add (choice.title + " | " + choice.pattern + " | " + choice.start.getFullPathName());
        return m_chosen;
    };
    gDocumentLinks.setWindowTitle = [this] (const juce::String& title) { m_title = title; };
}

// Everything closed and reset.
void DocumentFixture::TearDown()
{
    ResetProgramGlobals();
}

// Built, then written by the score writer.
juce::File DocumentFixture::WriteFixture (const juce::String& name, int tracks)
{
    CScore score;
    ScoreFixture::Build (score, tracks, 4, 4, 2);
    const juce::File file = m_folder.getChildFile (name + ".stvx");
    // EXPECT because gtest's ASSERT cannot stand in a function that returns a value; a failed
    // write still returns the file.
    EXPECT_EQ (WriteScoreFile (score, file), ERROR_NONE);
    return file;
}
