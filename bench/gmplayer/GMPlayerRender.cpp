// Renders a Standard MIDI File through the GM Player into a 16-bit WAV
// file and ends: the whole process that the GM Player bench times beside
// `fluidsynth -ni -F`. It starts the framework, loads the bank, reads the
// file, renders at 44100 Hz in blocks of 512 to the music's end and a tail,
// and writes the WAV, as a renderer run from the command line would.
//
// Usage: staverly_gmplayer_render BANK FILE.mid OUT.wav [TAIL_SECONDS]

#include "GMRenderLoops.h"

#include <juce_events/juce_events.h>

int main (int argc, char* argv[])
{
    if (argc < 4)
    {
        std::fprintf (stderr, "usage: %s BANK FILE.mid OUT.wav [TAIL_SECONDS]\n", argv[0]);
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI framework;
    const auto here = juce::File::getCurrentWorkingDirectory();
    const juce::File bank = here.getChildFile (argv[1]);
    const juce::File midi = here.getChildFile (argv[2]);
    const juce::File wav = here.getChildFile (argv[3]);
    const double tail = argc > 4 ? std::atof (argv[4]) : 2.0;

    const auto events = gmbench::ReadEvents (midi);
    if (! bank.existsAsFile() || events.getNumEvents() == 0)
    {
        std::fprintf (stderr, "cannot read %s or %s\n", argv[1], argv[2]);
        return 1;
    }

    const auto root = gmbench::LinkBank (bank);
    const auto total = static_cast<juce::int64> ((events.getEndTime() + tail) * gmbench::kRate);
    juce::AudioBuffer<float> whole (2, static_cast<int> (total));
    const double seconds = gmbench::RenderGMPlayer (events, total, whole);
    root.deleteRecursively();
    CSystemFolders::Reset();

    if (seconds < 0.0 || ! gmbench::WriteWav (whole, wav))
        return 1;
    return 0;
}
