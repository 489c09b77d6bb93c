#include "support/ExportScenarioFixture.h"

#include "app/CommandIds.h"
#include "audio/CAudioEngine.h"
#include "audio/CScorePlayer.h"
#include "audio/TapeDeckSeams.h"
#include "platform/DataFolders.h"
#include "support/GMSoundsFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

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

// The chooser answered, the command performed, the score waited for.
bool ExportScenarioFixture::Import (const juce::File& source)
{
    AnswerFileChooser (source);
    if (! Perform (CMD_IMPORT))
        return false;
    RunLoopUntil ([] { return Score() != nullptr; });
    return Score() != nullptr;
}

// Waits for the end of the score and of the export, then reads the file
// through the framework's basic formats.
ExportScenarioFixture::TStereoFile ExportScenarioFixture::Export (const juce::File& file)
{
    TStereoFile sound;
    EXPECT_TRUE (gAudioEngine->StartAudioExport (file));
    EXPECT_TRUE (Perform (CMD_PLAY_FROM_START));
    EXPECT_TRUE (RunLoopUntil ([] { return gScorePlayer.ended.load(); }, 60000));
    if (gPlayState != 0)
    {
        EXPECT_TRUE (Perform (CMD_STOP));
    }
    EXPECT_TRUE (RunLoopUntil ([] { return gPlayState == 0 && ! gAudioExporting.load(); }, WAIT_LIMIT_MS));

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
