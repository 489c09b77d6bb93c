// Score style files: the input is the bytes of a style file, parsed as Load
// Score Style parses it (CSafeXmlReader) and applied whole to the reference
// score (music font, text fonts, engraver settings, note spacing); the
// score is then laid out, saved as text and read again.

#include "FuzzSupport.h"

#include "commands/ScoreStyleFile.h"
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

// One style file.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const juce::File file = FuzzSupport::ScratchFile ("input.xml");
    FuzzSupport::BeginInput();
    if (! file.replaceWithData (data, size))
        return 0;
    const auto root = CSafeXmlReader::ParseFile (file);
    if (root == nullptr)
        return 0;
    CScore score;
    ReferenceScore::Build (score);
    ReadScoreStyle (score, *root, TStyleParts {});
    FuzzSupport::CheckSaveReadsBack (score);
    return 0;
}
