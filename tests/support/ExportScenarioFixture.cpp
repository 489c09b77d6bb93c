#include "support/ExportScenarioFixture.h"

#include "app/CommandIds.h"
#include "audio/CAudioEngine.h"
#include "audio/CScorePlayer.h"
#include "audio/TapeDeckSeams.h"
#include "platform/DataFolders.h"
#include "support/GMSoundsFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace
{
    // The first measure's attributes (one division a quarter, C major, 4/4,
    // a treble clef) and its tempo, 120 quarters a minute.
    const char* const EXPORT_SCORE_HEAD =
        "<attributes><divisions>1</divisions><key><fifths>0</fifths></key>"
        "<time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>"
        "<direction placement=\"above\"><direction-type><metronome><beat-unit>quarter</beat-unit>"
        "<per-minute>120</per-minute></metronome></direction-type><sound tempo=\"120\"/></direction>";

    // A score-part of one instrument, its General MIDI program (1-128) on
    // the channel.
    juce::String ExportScorePart (const juce::String& id, const juce::String& partName, const juce::String& instrument,
                                  int channel, int program)
    {
        return "    <score-part id=\"" + id + "\"><part-name>" + partName + "</part-name>"
               + "<score-instrument id=\"" + id + "-I1\"><instrument-name>" + instrument + "</instrument-name></score-instrument>"
               + "<midi-instrument id=\"" + id + "-I1\"><midi-channel>" + juce::String (channel) + "</midi-channel>"
               + "<midi-program>" + juce::String (program) + "</midi-program></midi-instrument></score-part>\n";
    }

    // A partwise document of the score-parts and the parts.
    juce::String ExportPartwise (const juce::String& partList, const juce::String& parts)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 3.1 Partwise//EN\" \"http://www.musicxml.org/dtds/partwise.dtd\">\n"
               "<score-partwise version=\"3.1\">\n  <part-list>\n" + partList + "  </part-list>\n" + parts + "</score-partwise>\n";
    }
}

// The measures numbered from 1.
juce::String ExportScenarioFixture::OnePartScore (const juce::String& name, int program, const juce::StringArray& measures)
{
    juce::String music = "  <part id=\"P1\">\n";
    for (int m = 0; m < measures.size(); ++m)
        music << "    <measure number=\"" << (m + 1) << "\">" << (m == 0 ? EXPORT_SCORE_HEAD : "") << measures[m]
              << (m == measures.size() - 1 ? "<barline location=\"right\"><bar-style>light-heavy</bar-style></barline>" : "")
              << "</measure>\n";
    return ExportPartwise (ExportScorePart ("P1", name, name, 1, program), music + "  </part>\n");
}

// Each part's measures in turn.
juce::String ExportScenarioFixture::PianoPartsScore (int parts, int measures)
{
    juce::String list, music;
    for (int p = 1; p <= parts; ++p)
    {
        const juce::String id = "P" + juce::String (p);
        list << ExportScorePart (id, "Piano " + juce::String (p), "Piano", p, 1);
        music << "  <part id=\"" << id << "\">";
        for (int m = 1; m <= measures; ++m)
            music << "<measure number=\"" << m << "\">" << (m == 1 ? EXPORT_SCORE_HEAD : "")
                  << (m == p ? "<note><pitch><step>C</step><octave>4</octave></pitch><duration>1</duration><type>quarter</type></note>"
                               "<note><rest/><duration>3</duration></note>"
                             : "<note><rest measure=\"yes\"/><duration>4</duration></note>")
                  << "</measure>";
        music << "</part>\n";
    }
    return ExportPartwise (list, music);
}

// A link named "GM Sounds" in the shared "Resources" folder.
bool ExportScenarioFixture::LinkTheBank()
{
    const auto bank = TGMSoundsFolder::InstalledBank();
    if (! bank.existsAsFile())
        return false;
    const auto resources = GetSharedDataFolder ("Resources");
    resources.createDirectory();
    const auto target = resources.getChildFile ("GM Sounds");
    target.deleteFile();
    return bank.createSymbolicLink (target, true);
}

// Waits for the end of the score (two minutes at the most: a suite file
// renders slowly under the sanitizers) and for the stop, then reads the
// file back.
ExportScenarioFixture::TStereoFile ExportScenarioFixture::Export (const juce::File& file)
{
    if (gAudioEngine == nullptr)
    {
        ADD_FAILURE() << "no audio engine";
        return {};
    }
    EXPECT_TRUE (gAudioEngine->StartAudioExport (file));
    EXPECT_TRUE (Perform (CMD_PLAY_FROM_START));
    EXPECT_TRUE (RunLoopUntil ([] { return gScorePlayer.ended.load(); }, 120000))
        << "the export did not play to the score's end: play state " << gPlayState.load() << ", at measure "
        << gScorePlayer.GetPlayPosition().bar << " clock " << gScorePlayer.GetPlayPosition().tick;
    // The program may stop at the end itself; otherwise Stop does.
    if (gPlayState != 0)
    {
        EXPECT_TRUE (Perform (CMD_STOP));
    }
    EXPECT_TRUE (RunLoopUntil ([] { return gPlayState == 0; }, WAIT_LIMIT_MS));
    // The transport's stop finishes the file before it reports the stop.
    EXPECT_FALSE (gAudioExporting.load()) << "the export outlived the stop";
    return ReadBack (file);
}

// Through the framework's basic formats; a file of fewer than two channels
// reads as nothing.
ExportScenarioFixture::TStereoFile ExportScenarioFixture::ReadBack (const juce::File& file)
{
    TStereoFile sound;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr || reader->numChannels < 2)
        return sound;
    juce::AudioBuffer<float> buffer (2, static_cast<int> (reader->lengthInSamples));
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    sound.left.assign (buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples());
    sound.right.assign (buffer.getReadPointer (1), buffer.getReadPointer (1) + buffer.getNumSamples());
    sound.sampleRate = static_cast<int> (reader->sampleRate);
    sound.bitsPerSample = static_cast<int> (reader->bitsPerSample);
    return sound;
}
