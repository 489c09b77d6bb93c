// Every reader of an XML file or text that may come from someone else
// (setting files, score styles, plug-in presets, patch files, patch lists,
// the state of an effect) parses through the one safe reader: a text nested
// deeper than it allows, or one with bytes that are not UTF-8, is refused
// with the reader's own failure; a valid text, also with a processing
// instruction inside it, is read as before.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/CReverbProcessor.h"
#include "commands/CTrackPresets.h"
#include "commands/DocumentLinks.h"
#include "commands/TrackMixerLinks.h"
#include "commands/ScoreStyleFile.h"
#include "commands/TrackMixerOps.h"
#include "model/score/CScore.h"
#include "prefs/SettingFiles.h"
#include "support/FakeAudioSystem.h"
#include "support/ScoreFixture.h"
#include "support/TestAudioEngine.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // Each reader gets a small valid text of its own with an insert spliced in at a marked spot,
    // and tells by its own result or side effect whether the bytes were accepted. The fixture
    // supplies what the readers act on: a running audio engine, a built score reached through the
    // globals, and one file that is overwritten before each read.
    class OutsideXmlFilesTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_folder = TestAudioEngine::Start (m_system, "outside-xml", true);
            ASSERT_NE (gAudioEngine->GetCurrentGraph(), nullptr);
            CAlert::StartRecording();
            ScoreFixture::Build (m_score, 2, 2, 2, 1);
            // The globals point into this fixture, so TearDown has to clear them before m_score is
            // destroyed.
            gScore = gMainScore = &m_score;
            m_file = m_folder.getChildFile ("outside.xml");
            // Stands in for the dialog: it names the test's file, turns all three choices on and
            // reports acceptance.
            gDocumentLinks.runScoreStyleDialog = [this] (juce::File& file, bool& text, bool& engraver, bool& spacing) {
                file = m_file;
                text = engraver = spacing = true;
                return true;
            };
            InstallTrackTasks();
            // Accepts without looking at the element, so the patch list case does not depend on a
            // real patch being loaded.
            gTrackTaskLinks.loadPatch = [] (CTrack&, const juce::XmlElement&) { return true; };
        }
        void TearDown() override
        {
            gScore = nullptr;
            gMainScore = nullptr;
            ResetProgramGlobals();
        }

        // Text as a processor stores its state (a magic number, the length,
        // the text and its ending zero).
        static juce::MemoryBlock StateBytes (const juce::MemoryBlock& text)
        {
            // The length counts the text without its ending zero: a 20-byte text gives 4 + 4 + 20
            // + 1 = 29 bytes. The text is copied raw, so invalid UTF-8 reaches the processor
            // unchanged.
            juce::MemoryOutputStream out;
            out.writeInt (0x21324356);
            out.writeInt (static_cast<int> (text.getSize()));
            out.write (text.getData(), text.getSize());
            out.writeByte (0);
            return out.getMemoryBlock();
        }

        FakeAudioSystem m_system { juce::StringArray() };
        juce::File m_folder;
        juce::File m_file;
        CScore m_score;
    };

    // Bytes with the insert put where the text has its "|".
    juce::MemoryBlock WithInsert (const char* text, const juce::MemoryBlock& insert)
    {
        const juce::String marked (text);
        // A character index used as a byte offset, which holds only while the text is ASCII up to
        // the mark; the mark must be present. In "<Patches>|</Patches>" it is 9, so 9 bytes go
        // before the insert and 20 - 9 - 1 = 10 after it.
        const int at = marked.indexOfChar ('|');
        juce::MemoryBlock bytes;
        bytes.append (marked.toRawUTF8(), static_cast<std::size_t> (at));
        bytes.append (insert.getData(), insert.getSize());
        bytes.append (marked.toRawUTF8() + at + 1, static_cast<std::size_t> (marked.length() - at - 1));
        return bytes;
    }

    // The ending zero is left out, as it would otherwise land in the middle of the spliced text.
    juce::MemoryBlock Bytes (const juce::String& text) { return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()); }
}

TEST_F (OutsideXmlFilesTest, DeepAndBadlyEncodedTextsAreRefusedByEveryReader)
{
    const int reverb = gAudioEngine->AddNode (std::make_unique<CReverbProcessor>());
    // The state of a default reverb, so the preset fits the node added above.
    juce::MemoryBlock reverbState;
    CReverbProcessor().getStateInformation (reverbState);

    struct TReader
    {
        const char* name;
        // The valid text, "|" where the inserts go.
        const char* text;
        // Reads the bytes; whether they were accepted.
        std::function<bool (const juce::MemoryBlock&)> read;
    };
    const TReader readers[] = {
        { "setting file", "<FontMap>|<Map/></FontMap>",
          [this] (const juce::MemoryBlock& bytes) {
              // A failed write counts as a refusal, so it shows up in the cases that expect
              // acceptance.
              return m_file.replaceWithData (bytes.getData(), bytes.getSize()) && ReadSettingFile (m_file, "FontMap") != nullptr;
          } },
        { "score style", "<ScoreStyle>|</ScoreStyle>",
          [this] (const juce::MemoryBlock& bytes) {
              // Acceptance is seen as exactly one new undo task. The count is taken afresh on each
              // call because accepted styles add to it.
              const int steps = m_score.GetNumUndoTasks();
              m_file.replaceWithData (bytes.getData(), bytes.getSize());
              LoadScoreStyle();
              return m_score.GetNumUndoTasks() == steps + 1;
          } },
        { "plug-in preset", nullptr,
          [this, reverb] (const juce::MemoryBlock& bytes) {
              return m_file.replaceWithData (bytes.getData(), bytes.getSize()) && ApplyPluginPresetFile (m_file, reverb);
          } },
        { "patch file", "<Patches>|</Patches>",
          [this] (const juce::MemoryBlock& bytes) {
              return m_file.replaceWithData (bytes.getData(), bytes.getSize())
                     && gAudioEngine->SavePatchFile (m_file, 0, -1, "Library", nullptr);
          } },
        { "patch list", "<Patches>|<Patch/></Patches>",
          [this] (const juce::MemoryBlock& bytes) {
              juce::String problem;
              if (! m_file.replaceWithData (bytes.getData(), bytes.getSize()))
                  return false;
              const auto patches = CTrackPresets::ReadPresetFile (m_file, problem);
              return patches != nullptr && RemapTrackSounds (0, *patches, true, false);
          } },
        { "effect state", "<ReverbSettings roomSize=\"0.25\">|</ReverbSettings>",
          [] (const juce::MemoryBlock& bytes) {
              CReverbProcessor processor;
              // Starts from a value other than the text's 0.25, so a state that is ignored leaves
              // 0.75 and reads as refused. Both values are exact in a float, so the comparison
              // below needs no tolerance.
              processor.SetParameter (CReverbProcessor::roomSize, 0.75f);
              const juce::MemoryBlock state = StateBytes (bytes);
              processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
              return processor.GetParameter (CReverbProcessor::roomSize) == 0.25f;
          } },
    };
    // Built at run time because it holds the reverb's state; it serves the reader whose text is
    // null.
    const juce::String preset = "<FILTER>|<STATE>" + reverbState.toBase64Encoding() + "</STATE></FILTER>";

    // Every element is closed, so only the depth can be the reason for refusal.
    const juce::String deep = juce::String::repeatedString ("<a>", 60000) + juce::String::repeatedString ("</a>", 60000);
    const struct
    {
        const char* what;
        // The badly encoded inserts give their byte count without the ending zero: 4 + 2 + 3 = 9
        // and 4 + 1 + 3 = 8. C0 AF spends two bytes on a character that fits in one; ED needs two
        // continuation bytes but meets a hyphen.
        juce::MemoryBlock insert;
        bool read;
    } inserts[] = {
        { "nothing", {}, true },
        { "a processing instruction", Bytes ("<?x?>"), true },
        { "60,000 nested elements", Bytes (deep), false },
        { "an overlong encoding in a comment", juce::MemoryBlock ("<!--\xC0\xAF-->", 9), false },
        { "a cut sequence in a comment", juce::MemoryBlock ("<!--\xED-->", 8), false },
    };

    // Six readers with five inserts make 30 checks. The empty insert shows that a reader's plain
    // text is valid, so a refusal comes from what was inserted.
    for (const TReader& reader : readers)
        for (const auto& insert : inserts)
        {
            const juce::MemoryBlock bytes = WithInsert (reader.text != nullptr ? reader.text : preset.toRawUTF8(), insert.insert);
            // EXPECT keeps the loop going after a mismatch, and the message names the pair that
            // failed.
            EXPECT_EQ (reader.read (bytes), insert.read) << reader.name << " with " << insert.what;
        }
}
