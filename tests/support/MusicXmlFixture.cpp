#include "support/MusicXmlFixture.h"

#include "app/ProgramGlobals.h"
#include "audio/CMidiFileWriter.h"
#include "audio/CScorePlayer.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "render/CArtist.h"
#include "render/CArtistSwap.h"
#include "render/InstrumentList.h"
#include "support/CCaptureMidi.h"
#include "support/CRecordingArtist.h"
#include "support/MidiFileNotes.h"
#include "support/MusicXmlExportFixture.h"
#include "support/TestEnvironment.h"

#include <algorithm>

namespace MusicXmlFixture
{
    juce::StringArray gProgressTexts;
    juce::String gCancelAt;

    void Test::SetUp()
    {
        m_fonts = std::make_unique<CFontTestSetup>();
        CopyInstrumentTable();
        gProgressTexts.clear();
        gCancelAt.clear();
        gMusicXmlLinks.openProgress = [] (const juce::String& title) { gProgressTexts.add (title); };
        gMusicXmlLinks.updateProgress = [] (const juce::String& text, double) {
            // A text repeated in a row is kept once: "a", "a", "b", "a" is recorded as "a", "b",
            // "a".
            if (gProgressTexts.isEmpty() || gProgressTexts[gProgressTexts.size() - 1] != text)
                gProgressTexts.add (text);
            // Asked at each update, also when the text was a repeat and not recorded. An empty
            // gCancelAt never cancels.
            return gCancelAt.isNotEmpty() && text == gCancelAt;
        };
        m_folder = TestEnvironment::MakeTempFolder ("musicxml");
        m_score = std::make_unique<CScore>();
    }

    // A score a test made current (to lay it out or draw it) is let go of
    // before it is destroyed.
    void Test::TearDown()
    {
        gScore = nullptr;
        // The interpreter was given the address of m_score, so it is reset before the score is
        // destroyed below.
        if (m_played)
        {
            gScorePlayer.Reset();
            gPlayState = 0;
        }
        m_score.reset();
        m_fonts.reset();
        ResetProgramGlobals();
    }

    juce::File Test::WriteFile (const juce::String& name, const juce::String& text)
    {
        const juce::File file = m_folder.getChildFile (name);
        file.replaceWithText (text);
        return file;
    }

    int Test::Import (const juce::File& file)
    {
        // A new score each time, so a second import in the same test does not add to the first.
        m_score = std::make_unique<CScore>();
        return ImportMusicXmlFile (*m_score, file);
    }

    juce::String Test::Document (const juce::String& partList, const juce::String& parts, const juce::String& header)
    {
        // The header goes before the part list, where the schema has the work, identification,
        // defaults and credits.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"3.0\">" + header
               + "<part-list>" + partList + "</part-list>" + parts + "</score-partwise>";
    }

    int Test::ImportParts (const juce::String& partList, const juce::String& parts, const juce::String& header)
    {
        return Import (WriteFile ("test.xml", Document (partList, parts, header)));
    }

    std::unique_ptr<CMusicXmlImport> Test::RunContext (const juce::String& document, int& result)
    {
        m_score = std::make_unique<CScore>();
        auto context = std::make_unique<CMusicXmlImport>();
        const auto root = juce::XmlDocument::parse (document);
        // Text that does not parse gives -1; the context is still returned, and m_score is then a
        // new score that nothing was read into.
        result = root != nullptr ? context->ReadScorePartwise (*m_score, *root, "test") : -1;
        return context;
    }

    int Test::ImportMeasures (const juce::String& measures, const juce::String& header)
    {
        // The part's id has to equal that of its score-part, which is how MusicXML ties the two
        // together.
        return ImportParts ("<score-part id=\"P1\"><part-name>One</part-name></score-part>",
                            "<part id=\"P1\">" + measures + "</part>", header);
    }

    juce::File Test::SuiteFile (const juce::String& name)
    {
        return TestEnvironment::DataFolder ("interchange").getChildFile ("musicxml-suite").getChildFile (name);
    }

    // Checked against the schema first, so that a case file edited by hand
    // stays a file another program could have written.
    void Test::ImportCase (const juce::String& name)
    {
        const juce::File file = RealFileCase (name);
        // A fatal assertion leaves only this function, not the test that called it; a caller that
        // must not go on has to check HasFatalFailure.
        ASSERT_EQ (MusicXmlExportFixture::SchemaErrors (file.loadFileAsString()), "") << name;
        ASSERT_EQ (Import (file), 0) << name;
    }

    // The track and its voices switched to play; the interpreter reset at
    // the end.
    void Test::PlayFirstTrack (int steps, int startClock, bool sendSetup, const std::function<void (int step)>& afterStep)
    {
        // Set before the interpreter starts, so that TearDown resets it even when the run is left
        // early by an exception.
        m_played = true;
        gPlayState = 1;
        CTrack* track = m_score->GetTrack (0);
        track->m_flags |= CTrack::PLAY;
        for (auto& voice : track->m_voices)
            voice.playFlag = 1;
        gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 0, startClock, 0, false, sendSetup);
        for (int step = 0; step < steps; ++step)
        {
            gScorePlayer.Pack (480);
            // The step's events are played before afterStep is called, so the callback already
            // finds what this step sent.
            gScorePlayer.PlayDueEvents();
            if (afterStep)
                afterStep (step);
        }
        gScorePlayer.Reset();
    }

    // New note-ons looked for in what the hub kept after each step.
    TNoteOns Test::PlayedNoteOns (int steps, int startClock)
    {
        // Made before the run, since PlayFirstTrack sends into the hub that its caller has put in
        // place.
        CCaptureMidi hub;
        TNoteOns ons;
        // Kept outside the callback so that each message is looked at once: with 3 messages after
        // step 0 and 5 after step 1, step 1 reads indexes 3 and 4.
        std::size_t seen = 0;
        PlayFirstTrack (steps, startClock, true, [&] (int step) {
            for (; seen < hub.sent.size(); ++seen)
                if ((hub.sent[seen].bytes[0] & 0xF0) == 0x90 && hub.sent[seen].bytes[2] > 0)
                    ons.emplace_back (step, hub.sent[seen].bytes[1]);
        });
        // Sorted by step, then by pitch, so the notes of a chord compare equal in whatever order
        // they were sent.
        std::sort (ons.begin(), ons.end());
        return ons;
    }

    // Read back by the program's own reader of MIDI files.
    TNoteOns Test::ExportedNoteOns (const juce::String& fileName)
    {
        const juce::File target = m_folder.getChildFile (fileName);
        // A non-fatal check, because googletest's fatal ones can only stand in functions that
        // return void.
        EXPECT_TRUE (ExportMidiFile (*m_score, target));
        auto notes = MidiFileNotes::AllNoteOns (MidiFileNotes::ReadTracks (target));
        std::sort (notes.begin(), notes.end());
        return notes;
    }

    juce::File RealFileCase (const juce::String& name)
    {
        return TestEnvironment::DataFolder ("interchange").getChildFile ("real-file-cases").getChildFile (name);
    }

    CPage& DrawFirstPageOnce (CScore& score, int zoom)
    {
        gScore = &score;
        score.m_zoom = static_cast<std::int16_t> (zoom);
        CPage& page = *score.GetPage (0);
        page.Relayout();
        CRecordingArtist artist;
        // Declared after the artist, so it is destroyed first and the artist outlives the swap.
        const CArtistSwap recording (artist);
        page.Draw();
        return page;
    }

    // Each entry at the highest compression, dated now.
    juce::File WriteZip (const juce::File& file, const std::vector<std::pair<juce::String, juce::String>>& entries)
    {
        juce::ZipFile::Builder builder;
        // The builder takes ownership of the stream, and the stream keeps its own copy of the
        // text, so neither depends on the entries when the archive is written.
        for (const auto& [name, text] : entries)
            builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 9, name,
                              juce::Time::getCurrentTime());
        // A JUCE file output stream opens an existing file at its end, so without this the new
        // archive would be appended to the old file.
        file.deleteFile();
        juce::FileOutputStream out (file);
        builder.writeToStream (out, nullptr);
        return file;
    }

    // Drawn as a page image is exported: no selection, no screen marks.
    juce::Image Test::PaintFirstPage (CScore& score)
    {
        gScore = &score;
        score.m_zoom = 100;
        CPage& page = *score.GetPage (0);
        page.Relayout();
        gExportingImage = true;
        const juce::Image image = TestEnvironment::PaintPicture (score.GetPageWidth(), score.GetPageHeight(), [&page] { page.Draw(); });
        gExportingImage = false;
        gScore = nullptr;
        return image;
    }

    std::vector<CBarItem*> Heads (CTrkBar& trkBar)
    {
        std::vector<CBarItem*> heads;
        CBarItem* cursor = nullptr;
        // A null cursor starts the search; each call moves it on to the item found, until none is
        // left. Items walks the same way.
        while (trkBar.GetNextHead (cursor, { -1, -1 }))
            heads.push_back (cursor);
        return heads;
    }

    std::vector<CBarItem*> Items (CTrkBar& trkBar, TItemType type)
    {
        std::vector<CBarItem*> items;
        CBarItem* cursor = nullptr;
        while (trkBar.GetNextItemOfType (cursor, type, { -1, -1 }))
            items.push_back (cursor);
        return items;
    }

    int CountNoteHeads (CScore& score, int track)
    {
        int count = 0;
        // A chord is one item with several heads, so the sum is of m_numParts and not of items: a
        // single note and a chord of three make 4. The cast holds because Items returns only items
        // of the type asked for.
        for (int b = 0; b < score.GetNumBars(); ++b)
            for (CBarItem* note : Items (*score.GetTrkBar (track, b), NOTE_OBJ))
                count += static_cast<CRawNote&> (*note).m_numParts;
        return count;
    }
}
