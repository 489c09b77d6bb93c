// Track presets: the input is the bytes of a preset file ("Patches" of
// "Patch" elements), parsed as the library panel parses a user preset and
// each "Patch" loaded onto a track of the reference score in turn, as
// loading a preset onto the selected tracks does; the score is then laid
// out, saved as text and read again.

#include "FuzzSupport.h"

#include "commands/CTrackPresets.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "platform/CSafeXmlReader.h"
#include "support/ReferenceScore.h"

#include <cstddef>
#include <cstdint>

// The program, once.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::StartProgram();
    return 0;
}

// One preset file.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const juce::File file = FuzzSupport::ScratchFile ("input.xml");
    FuzzSupport::BeginInput();
    if (! file.replaceWithData (data, size))
        return 0;
    const auto root = CSafeXmlReader::ParseFile (file);
    if (root == nullptr || ! root->hasTagName ("Patches"))
        return 0;
    CScore score;
    ReferenceScore::Build (score);
    int track = 0;
    for (const auto* patch : root->getChildIterator())
    {
        if (CTrack* target = score.GetTrack (track % score.GetNumTracks()))
            CTrackPresets::LoadPreset (*target, *patch);
        ++track;
    }
    FuzzSupport::CheckSaveReadsBack (score);
    return 0;
}
