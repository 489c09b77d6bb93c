// The MusicXML import: the input is the bytes of a compressed MusicXML container (".mxl"),
// imported as File > Import imports it (MusicXmlInput.h).

#include "MusicXmlInput.h"

// The program, once.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::StartProgram();
    return 0;
}

// One file.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const juce::File file = FuzzSupport::ScratchFile ("input.mxl");
    MusicXmlInput::Open (file, data, size);
    return 0;
}
