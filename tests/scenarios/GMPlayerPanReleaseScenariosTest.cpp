// A held piano note exported through the assembled program on the
// built-in GM Player: imported through File > Import, exported as the
// export dialog drives an export (the engine's export on the file, Play
// from Start, Stop at the end) with the track's reverb send at 0 in the
// mixer, once in the centre and once with the track strip's pan knob
// turned hard right. The two files are read back and measured: where the
// note sits, how loud it is in sum, and how long it takes after its
// note-off to fall 30 dB, against FluidSynth on the same bank.

#include "app/CMainView.h"
#include "app/CommandIds.h"
#include "audio/CAudioEngine.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "support/ExportScenarioFixture.h"
#include "support/FluidSynthRender.h"
#include "support/GMSoundsFolder.h"
#include "support/MidiFileBytes.h"
#include "support/MouseEvents.h"
#include "support/TestEnvironment.h"
#include "ui/mixer/CBusComponent.h"
#include "ui/mixer/CMixerView.h"
#include "ui/palettes/CMixerTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace GMPlayerPanRelease
{
namespace
{
    constexpr int kRate = 44100;

    // Levels of 10 ms windows of both channels' power, in dB.
    std::vector<double> WindowLevels (const std::vector<float>& left, const std::vector<float>& right)
    {
        std::vector<double> levels;
        const size_t window = kRate / 100;
        for (size_t at = 0; at + window <= left.size() && at + window <= right.size(); at += window)
        {
            double sum = 0.0;
            for (size_t i = at; i < at + window; ++i)
                sum += static_cast<double> (left[i]) * left[i] + static_cast<double> (right[i]) * right[i];
            levels.push_back (10.0 * std::log10 (sum / window + 1e-30));
        }
        return levels;
    }

    // How a held note sounds in a file: its onset (the first window above
    // -60 dB), each side's level and the power sum over the second half of
    // its first second, and the seconds from its note-off (2 s after the
    // onset) until a window falls 30 dB under the tenth of a second before
    // the note-off (-1 when none does; 40 dB would reach the 16-bit floor of
    // the exported file).
    struct THeldNote
    {
        double onset = -1.0, left = -300.0, right = -300.0, sum = -300.0, release = -1.0;
    };

    THeldNote MeasureHeldNote (const std::vector<float>& left, const std::vector<float>& right)
    {
        THeldNote note;
        const auto levels = WindowLevels (left, right);
        size_t onset = 0;
        while (onset < levels.size() && levels[onset] < -60.0)
            ++onset;
        if (onset + 200 > levels.size())
            return note;

        note.onset = onset / 100.0;
        const auto side = [&] (const std::vector<float>& samples)
        {
            double sum = 0.0;
            for (size_t i = (onset + 50) * kRate / 100; i < (onset + 100) * kRate / 100; ++i)
                sum += static_cast<double> (samples[i]) * samples[i];
            return 10.0 * std::log10 (sum / (kRate / 2) + 1e-30);
        };
        note.left = side (left);
        note.right = side (right);
        note.sum = 10.0 * std::log10 (std::pow (10.0, note.left / 10.0) + std::pow (10.0, note.right / 10.0));

        const size_t noteOff = onset + 200;
        double before = 0.0;
        for (size_t w = noteOff - 10; w < noteOff; ++w)
            before += std::pow (10.0, levels[w] / 10.0) / 10.0;
        size_t down = noteOff;
        while (down < levels.size() && levels[down] >= 10.0 * std::log10 (before) - 30.0)
            ++down;
        if (down < levels.size())
            note.release = static_cast<double> (down + 1 - noteOff) / 100.0;
        return note;
    }

    class GMPlayerPanReleaseScenariosTest : public ExportScenarioFixture
    {
    protected:
        // Two measures for piano: C4 held through the first measure (2 s),
        // a rest through the second for its release.
        static juce::String HeldC4()
        {
            return OnePartScore ("Piano", 1, { "<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration><type>whole</type></note>",
                                               "<note><rest measure=\"yes\"/><duration>4</duration></note>" });
        }
    };
}

// The held C4 exported in the centre and again with the track strip's pan
// knob turned to hard right: panned, its left side is silent and its
// power within 0.5 dB of the centred note's (a louder hard pan was the
// linear split's); it falls 30 dB after its note-off in FluidSynth's time
// on the same bank, within 10 % (the window is written as
// scenario-gmplayer-pan-release.png).
TEST_F (GMPlayerPanReleaseScenariosTest, APannedHeldNoteKeepsItsPowerAndReleasesAtTheBanksRate)
{
    if (! LinkTheBank())
        GTEST_SKIP() << "the set-up's bank (timgm6mb-soundfont) is not installed";

    const auto source = m_root.getChildFile ("Held C4.xml");
    ASSERT_TRUE (source.replaceWithText (HeldC4()));
    ASSERT_TRUE (ImportFile (source));
    ASSERT_NE (gAudioEngine, nullptr);

    // The dry note: the track strip's reverb send set to 0 in the mixer. A
    // send not yet set shows 0, so it is dragged to 20 first; the pill's
    // lowest pixel gives "not set" (shown as 0 too) and the next one 1, so
    // the wheel steps it down from there to 0.
    ASSERT_TRUE (Perform (CMD_MIXER_VIEW));
    ASSERT_TRUE (RunLoopUntil ([] { return gMixerView != nullptr && gMixerView->isShowing(); }));
    CBusComponent& strip = gMixerView->m_trackStrips[0];
    ASSERT_TRUE (DragNow (strip.m_sends[0], 20.0)) << strip.m_sends[0].getValue();
    ASSERT_TRUE (WheelNow (strip.m_sends[0], 0.0)) << strip.m_sends[0].getValue();
    ASSERT_EQ (Score()->GetTrack (0)->GetVoiceController (0, 91), 0);

    const THeldNote centre = [this] {
        const auto sound = Export (m_root.getChildFile ("Centre.wav"));
        return MeasureHeldNote (sound.left, sound.right);
    }();
    ASSERT_GE (centre.onset, 0.0) << "the centred note sounds";
    EXPECT_NEAR (centre.left, centre.right, 0.5) << "the bank's piano sits in the middle";

    // The strip's pan knob dragged to hard right.
    ASSERT_TRUE (DragNow (strip.m_panKnob, 127.0)) << strip.m_panKnob.getValue();
    for (const TTrackVoice& voice : Score()->GetTrack (0)->m_voices)
        ASSERT_EQ (voice.pan, 127);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-gmplayer-pan-release.png");

    const auto sound = Export (m_root.getChildFile ("Right.wav"));
    const THeldNote right = MeasureHeldNote (sound.left, sound.right);
    ASSERT_GE (right.onset, 0.0) << "the panned note sounds";
    EXPECT_LT (right.left, right.right - 30.0) << "the far side is silent";
    EXPECT_NEAR (right.sum, centre.sum, 0.5) << "centre " << centre.left << " / " << centre.right << " dB, right "
                                             << right.left << " / " << right.right << " dB";

    if (FluidSynthRender::ProgramPath().empty())
        GTEST_SKIP() << "FluidSynth (/usr/bin/fluidsynth, package fluidsynth) is not installed: the release is not compared";

    // The same note on the same bank through FluidSynth: piano (program 0),
    // C4, held 2 s.
    TMidiTrackBytes track;
    track.Event (0, { 0xB0, 91, 0 }).Event (0, { 0xC0, 0 }).NoteOn (0, 0, 60, 80).NoteOff (1920, 0, 60).Event (2880, { 0xB0, 3, 0 }).End();
    std::string error;
    const auto yardstick = FluidSynthRender::Render (TGMSoundsFolder::InstalledBank(), MidiFileBytes (0, 480, { track }), error);
    ASSERT_TRUE (error.empty()) << error;
    const THeldNote theirs = MeasureHeldNote (yardstick.left, yardstick.right);
    ASSERT_GT (theirs.release, 0.0);
    EXPECT_NEAR (centre.release, theirs.release, 0.1 * theirs.release)
        << "ours " << centre.release << " s, FluidSynth " << theirs.release << " s";
    EXPECT_NEAR (right.release, theirs.release, 0.1 * theirs.release);
}

// The tool panel's pan knob dragged up to hard right with the mouse, on the
// imported track whose voices share channel 1: every voice of the channel
// takes the pan, and the export is panned (when only the current voice took
// it, playback set the channel up from the track's last voice, centred;
// the window is written as scenario-tool-panel-pan.png).
TEST_F (GMPlayerPanReleaseScenariosTest, TheToolPanelsPanKnobPansTheExport)
{
    if (! LinkTheBank())
        GTEST_SKIP() << "the set-up's bank (timgm6mb-soundfont) is not installed";

    const auto source = m_root.getChildFile ("Held C4.xml");
    ASSERT_TRUE (source.replaceWithText (HeldC4()));
    ASSERT_TRUE (ImportFile (source));
    if (gMixerTools == nullptr || ! gMixerTools->isShowing())
    {
        ASSERT_TRUE (Perform (CMD_TOOL_PANEL));
    }
    // The panel slides in; the knob is turned once it stands.
    ASSERT_TRUE (RunLoopUntil ([] { return gMixerTools != nullptr && gMixerTools->isShowing() && gSlidingPanel == nullptr; }))
        << "the tool panel's mixer box";

    // 150 pixels up is more than the knob's whole range.
    auto& knob = gMixerTools->m_pan;
    const auto middle = knob.getLocalBounds().getCentre();
    const auto up = middle - juce::Point<int> (0, 150);
    knob.mouseDown (MouseEvents::At (knob, middle, juce::ModifierKeys::leftButtonModifier));
    knob.mouseDrag (MouseEvents::At (knob, up, juce::ModifierKeys::leftButtonModifier, 1, middle));
    knob.mouseUp (MouseEvents::At (knob, up, {}, 1, middle));
    const CTrack& track = *Score()->GetTrack (0);
    ASSERT_EQ (track.m_voices[0].pan, 127);
    for (const TTrackVoice& voice : track.m_voices)
    {
        if (voice.deviceId == track.m_voices[0].deviceId && voice.channel == track.m_voices[0].channel)
        {
            EXPECT_EQ (voice.pan, 127);
        }
    }

    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-tool-panel-pan.png");

    const auto sound = Export (m_root.getChildFile ("Tool Panel Right.wav"));
    const THeldNote right = MeasureHeldNote (sound.left, sound.right);
    ASSERT_GE (right.onset, 0.0) << "the note sounds";
    // The player's reverb (its send left as the import set it) still
    // reaches the left side.
    EXPECT_LT (right.left, right.right - 15.0) << "left " << right.left << " dB, right " << right.right << " dB";
}
}
