#include "interchange/MidiFileImport.h"
#include "platform/AsciiCase.h"

#include "interchange/MidiTrackConversion.h"
#include "model/items/CTrack.h"
#include "model/items/AlertLinks.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TTextBlock.h"
#include "model/items/TemplatePreview.h"
#include "prefs/TPrefs.h"
#include "render/GeneralMidiNames.h"
#include "render/InstrumentTable.h"

#include <algorithm>
#include <cstring>

TMidiImportLinks gMidiImportLinks;

namespace
{
    constexpr int MIDI_PERCUSSION_FAMILY = 3;
    constexpr int MIDI_FIVE_LINES = 1984;
    constexpr int MIDI_FINAL_BARLINE = 4;
    constexpr int MIDI_TITLE_SPLIT = 64;
    constexpr int MIDI_TITLE_WRAP = 32;
    // Clef codes of the dialog's clef choices 0-4.
    constexpr int kMidiClefCodes[] = { 0, 1, 2, 3, 11 };

    // The clef code of a slot's clef choice.
    int SlotClefCode (const TMidiImportTrack& slot)
    {
        return kMidiClefCodes[std::clamp<int> (slot.clef, 0, 4)];
    }

    // The volume a slot starts with: the first controller 7 of its first
    // channel that has one.
    int SlotVolume (const TMidiImportTrack& slot)
    {
        for (const auto& channel : slot.channels)
            if (channel.used != 0 && channel.volume != -1)
                return channel.volume;
        return -1;
    }

    // A name as the device's instrument search reads it: lower case, only letters.
    juce::String MatchKey (const juce::String& name)
    {
        return AsciiCase::Lower (name).retainCharacters ("abcdefghijklmnopqrstuvwxyz");
    }

    // The instrument of a program and name: the installed device lookup, or
    // the built-in table's row of that program whose name the track name
    // contains (or the other way round), else its first row of the program.
    bool MatchMidiInstrument (int program, const juce::String& name, TMidiInstrument& out)
    {
        if (gMidiImportLinks.matchInstrument != nullptr)
            return gMidiImportLinks.matchInstrument (program, name, out);
        const juce::String key = MatchKey (name);
        int found = -1;
        for (int row = 0; row < NUM_INSTRUMENTS; ++row)
        {
            const TInstrumentEntry& entry = gInstrumentTable[static_cast<size_t> (row)];
            if (entry.program != program)
                continue;
            const juce::String rowKey = MatchKey (entry.name);
            if (key.isNotEmpty() && rowKey.isNotEmpty() && (key.contains (rowKey) || rowKey.contains (key)))
            {
                found = row;
                break;
            }
            if (found < 0)
                found = row;
        }
        if (found < 0)
            return false;
        const TInstrumentEntry& entry = gInstrumentTable[static_cast<size_t> (found)];
        out = TMidiInstrument {};
        out.name = entry.name;
        out.program = entry.program;
        out.clef = entry.clef;
        return true;
    }

    // Programs 44 and 45 (tremolo and pizzicato strings) are matched again
    // by the string instrument the track's name says.
    int RematchStringProgram (int program, const juce::String& name)
    {
        if (program != 44 && program != 45)
            return program;
        if (name.contains ("Viola") || name.contains ("Viole"))
            return 41;
        if (name.contains ("Cello"))
            return 42;
        if (name.contains ("Bass"))
            return 43;
        return program;
    }

    // The instrument a track gets, its sound, and the guitars' octave.
    int ApplyMidiInstrument (CTrack& track)
    {
        if (track.m_trackType == CTrack::TYPE_DRUM)
            return MIDI_PERCUSSION_FAMILY;
        const int program = track.m_voices[0].patchId >= 0 ? (track.m_voices[0].patchId & 0x7F) : -1;
        const int family = GetMidiProgramFamily (program);
        const juce::String name = juce::String::fromUTF8 (track.m_name);
        TMidiInstrument instrument;
        const bool matched = program >= 0 && MatchMidiInstrument (RematchStringProgram (program, name), name, instrument);
        for (auto& sound : track.m_voiceSounds)
            for (int i = 0; i < 8; ++i)
                sound.values[i] = matched ? instrument.sound[static_cast<size_t> (i)] : std::int16_t { 0 };
        if (! matched)
        {
            for (auto& voice : track.m_voices)
                voice.channel = 0;
            return family;
        }
        if (name.isNotEmpty())
            instrument.name = name;
        instrument.grandStaff = track.m_trackType == 1;
        for (auto& voice : track.m_voices)
            voice.patchId = instrument.program;
        instrument.name.copyToUTF8 (track.m_name, CTrack::NAME_SIZE);
        if (program >= 24 && program <= 39)
            for (int v = 0; v < CTrack::NUM_VOICES; ++v)
                track.SetVoicePitch (v, -12);
        return family;
    }

    // Runs of two or more tracks of one family get a bracket on every system.
    void BracketFamilies (CScore& score, const std::vector<int>& families)
    {
        const int count = static_cast<int> (families.size());
        int first = 0;
        for (int t = 1; t <= count; ++t)
        {
            if (t < count && families[static_cast<size_t> (t)] == families[static_cast<size_t> (first)])
                continue;
            if (t - first >= 2)
                for (int l = 0; l < score.GetNumLines(); ++l)
                    if (CLine* line = score.GetLine (l))
                        line->SetBracket (2, first, t - 1, true);
            first = t;
        }
    }

    // Bars justified system by system, the last with the final barline.
    void JustifyMidiBars (CScore& score)
    {
        const int count = score.GetNumBars();
        for (int b = 0; b < count; ++b)
        {
            if (MidiImportProgress ("Justifying Measures", 0.1 + 0.2 * b / std::max (1, count)))
                throw TError { ERROR_CANCELLED };
            CBar* bar = score.GetBar (b);
            if (b == count - 1)
                bar->SetRightType (MIDI_FINAL_BARLINE);
            CLine* line = bar->GetLine();
            const bool startsLine = line != nullptr && line->m_firstBar == b;
            if (startsLine)
                line->UpdateLayout();
            if (! bar->BuildBeatChart())
                ThrowMemoryError();
            if (startsLine)
                line->JustifyBars();
        }
    }

    // Events far beyond the rest of the music (a late note, a stray event
    // at a huge delta time) would make thousands of empty measures: the
    // user is asked whether to import them; without an answer (no alert,
    // a preview) the import ends with the music. The conversion then makes
    // no measure past the count.
    void LimitToMusic (TMidiImport& import)
    {
        import.reader->m_barLimit = CMidiFileReader::MAX_BARS;
        const int music = import.MusicBarCount();
        if (import.barCount <= music)
            return;
        const bool all = ! gPreviewOpen && gAlertLinks.askYesNo != nullptr
                         && gAlertLinks.askYesNo (TRANS ("Import MIDI File"),
                                                  TRANS ("Events of this file lie as far as measure NUM, long after the rest of its music.")
                                                      .replace ("NUM", juce::String (import.barCount)),
                                                  TRANS ("Import all NUM measures? With No the import ends after measure LAST.")
                                                      .replace ("NUM", juce::String (import.barCount))
                                                      .replace ("LAST", juce::String (music)));
        if (all)
            return;
        import.barCount = music;
        import.reader->m_barLimit = music;
    }

    // The slots the dialog left marked, in order; the first alone when none is.
    void KeepImportedSlots (TMidiImport& import)
    {
        int kept = 0;
        for (int s = 0; s < std::max (1, import.slotCount) && s < TMidiImport::MAX_SLOTS; ++s)
        {
            const TMidiImportTrack& slot = import.slots[static_cast<size_t> (s)];
            if (slot.import != 0 && s < import.slotCount)
                import.slots[static_cast<size_t> (kept++)] = slot;
        }
        if (kept == 0)
        {
            import.slots[0].import = 1;
            kept = 1;
        }
        for (int s = 0; s < kept; ++s)
            import.slots[static_cast<size_t> (s)].volume = SlotVolume (import.slots[static_cast<size_t> (s)]);
        import.slotCount = kept;
    }
}

// Nothing installed.
void ResetMidiImportLinks()
{
    gMidiImportLinks = TMidiImportLinks {};
}

// The cancel comes from the progress window.
bool MidiImportProgress (const juce::String& text, double fraction)
{
    return gMidiImportLinks.updateProgress != nullptr && gMidiImportLinks.updateProgress (text, fraction);
}

// The family order of the General MIDI program; -1 without a program.
int GetMidiProgramFamily (int program)
{
    TGMFamily family;
    return GetGMFamily (program, family) ? family.order : -1;
}

// Lines at ";" (else a line break) before position 64, then long rests
// broken at the last space within 32 characters; four lines at most.
void SplitTitleLines (const juce::String& text, TTextBlock& block)
{
    for (auto& line : block.m_lines)
        std::memset (line, 0, sizeof (line));
    juce::String rest = text;
    int lines = 0;
    auto store = [&block, &lines] (const juce::String& line) {
        line.trim().copyToUTF8 (block.m_lines[lines], TTextBlock::LINE_SIZE);
        ++lines;
    };
    while (rest.isNotEmpty() && lines < TTextBlock::NUM_LINES)
    {
        int at = rest.indexOfChar (';');
        if (at < 0)
            at = rest.indexOfChar ('\r');
        if (at < 0)
            at = rest.indexOfChar ('\n');
        if (at < 0 || at >= MIDI_TITLE_SPLIT)
            break;
        store (rest.substring (0, at));
        rest = rest.substring (at + 1);
    }
    while (rest.length() >= MIDI_TITLE_SPLIT && lines < TTextBlock::NUM_LINES)
    {
        int at = rest.substring (0, MIDI_TITLE_WRAP).lastIndexOfChar (' ');
        if (at <= 0)
            at = MIDI_TITLE_WRAP;
        store (rest.substring (0, at));
        rest = rest.substring (at).trimStart();
    }
    if (rest.isNotEmpty() && lines < TTextBlock::NUM_LINES)
        store (rest);
}

// The score's tracks and bars, each track set up from its slot.
bool BuildMidiScore (TMidiImport& import)
{
    CScore& score = *import.score;
    if (! score.BuildStructure (import.slotCount, std::max (1, import.barCount), 0))
        return false;
    for (int i = 0; i < import.slotCount; ++i)
    {
        const TMidiImportTrack& slot = import.slots[static_cast<size_t> (i)];
        CTrack* track = score.GetTrack (i);
        if (track == nullptr)
            return false;
        if (import.format == 0)
        {
            for (int v = 0; v < CTrack::NUM_VOICES; ++v)
                track->SetVoiceChannel (v, std::max (0, slot.channel));
        }
        else if (slot.channels[0].noteOns > 0 || slot.CountUsedChannels() > 0)
        {
            for (int v = 0; v < CTrack::NUM_VOICES; ++v)
                if (track->GetVoiceChannel (v) == 0)
                    track->SetVoiceChannel (v, slot.channel);
            if (track->m_voices[0].deviceId == -1 && gPrefs.m_defaultDevice != -1)
                for (auto& voice : track->m_voices)
                    voice.deviceId = gPrefs.m_defaultDevice;
        }
        const int clef = SlotClefCode (slot);
        track->m_imported = 1;
        track->SetKey (slot.key);
        if (slot.splitPoint > 0)
        {
            // A grand staff: treble above, bass below.
            track->SetTrackType (1, 0, 0, true);
            for (int l = 0; l < score.GetNumLines(); ++l)
                if (CStaff* row = score.GetLine (l)->GetStaff (i))
                    row->SetClef (1, 1);
        }
        else
            track->SetTrackType (clef == 11 ? CTrack::TYPE_DRUM : 0, clef, clef, true);
        track->SetLineMap (MIDI_FIVE_LINES, true);
        if (track->m_trackType == CTrack::TYPE_DRUM)
            for (int d = 0; d < 16; ++d)
            {
                const int key = track->GetDrumPartPitch (d);
                if (key == 34 || key == 35 || key == 37 || key == 39)
                    track->SetStemDir (track->GetDrumPartVoice (d), 2);
            }
        for (int l = 0; l < score.GetNumLines(); ++l)
            if (CLine* line = score.GetLine (l))
                if (CStaff* staff = line->GetStaff (i))
                    staff->SetKey (slot.key);
    }
    // The systems are laid out once, with every track's clefs and keys set.
    for (int l = 0; l < score.GetNumLines(); ++l)
        if (CLine* line = score.GetLine (l))
            line->UpdateLayout();
    if (! gPreviewOpen && gMidiImportLinks.attachScore != nullptr)
        gMidiImportLinks.attachScore (score);
    return true;
}

// The steps after the dialog; a TError ends them with its code.
int ConvertMidiFile (TMidiImport& import)
{
    KeepImportedSlots (import);
    if (MidiImportProgress ("Importing Conductor Track", 0.0))
        return ERROR_CANCELLED;
    CScore& score = *import.score;
    gErrorCode = ERROR_NONE;
    try
    {
        if (! BuildMidiScore (import))
            ThrowMemoryError();
        if (const int result = ConvertMidiTracks (import); result != 0)
        {
            gErrorCode = static_cast<TErrorCode> (result);
            throw TError { static_cast<TErrorCode> (result) };
        }
        score.RecalcBars();
        score.RelayoutAllPages();
        if (MidiImportProgress ("Justifying Measures", 0.1))
            return ERROR_CANCELLED;
        JustifyMidiBars (score);
        if (MidiImportProgress ("Formatting Score", 0.3))
            return ERROR_CANCELLED;
        MidiImportProgress ("Formatting Score", 0.9);

        std::vector<int> families;
        for (int t = 0; t < score.GetNumTracks(); ++t)
            families.push_back (ApplyMidiInstrument (*score.GetTrack (t)));
        BracketFamilies (score, families);
        for (int l = 0; l < score.GetNumLines(); ++l)
            if (CLine* line = score.GetLine (l))
            {
                if (import.hideEmptyStaves != 0)
                    line->HideEmptyStaves();
                line->SetStaffDistances (-1);
            }
        score.FitToPages();
        score.ReflowBars (false, false, 0, nullptr);
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            CBar* bar = score.GetBar (b);
            bar->LinkChain();
            if (! bar->BuildBeatChart())
                ThrowMemoryError();
        }
    }
    catch (const TError& error)
    {
        return error.m_code != ERROR_NONE ? error.m_code : (gErrorCode != ERROR_NONE ? gErrorCode : ERROR_CANCELLED);
    }
    MidiImportProgress ("Formatting Score", 1.0);
    return gErrorCode;
}

// The first pass, the dialog, then the conversion under a progress window.
int ImportMidiFile (TMidiImport& import, CMidiFileReader& reader, const juce::String& path, bool showDialog)
{
    if (const int result = BeginMidiImport (import, reader); result != 0)
        return result;
    import.score = reader.m_score;
    LimitToMusic (import);
    path.copyToUTF8 (import.fileName, sizeof (import.fileName));
    if (showDialog && gMidiImportLinks.runDialog != nullptr && ! gMidiImportLinks.runDialog (import, "Importing " + path))
        return ERROR_CANCELLED;
    if (gMidiImportLinks.openProgress != nullptr)
        gMidiImportLinks.openProgress ("Converting " + path);
    int result = ERROR_NONE;
    try
    {
        result = ConvertMidiFile (import);
    }
    catch (...)
    {
        if (gMidiImportLinks.closeProgress != nullptr)
            gMidiImportLinks.closeProgress();
        throw;
    }
    if (gMidiImportLinks.closeProgress != nullptr)
        gMidiImportLinks.closeProgress();
    return result;
}

// The file loaded whole, imported with the dialog, and named after itself.
int LoadMidiScoreFile (CScore& score, const juce::File& file)
{
    CMidiFileReader reader;
    reader.InitMidiReader (&score);
    if (! reader.LoadMidiFileData (file))
        return ERROR_OUT_OF_MEMORY;
    auto import = std::make_unique<TMidiImport>();
    int result = ERROR_INVALID_FILE;
    try
    {
        result = ImportMidiFile (*import, reader, file.getFullPathName(), true);
    }
    catch (const EMidiNoteListError&)
    {
        result = ERROR_OUT_OF_MEMORY;
    }
    catch (const std::bad_alloc&)
    {
        result = ERROR_OUT_OF_MEMORY;
    }
    if (result != ERROR_NONE)
        return result;
    const juce::String name = file.getFileNameWithoutExtension();
    TTextBlock title;
    score.GetTitleText (0, title);
    if (title.m_lines[0][0] == 0)
    {
        name.copyToUTF8 (title.m_lines[0], TTextBlock::LINE_SIZE);
        score.SetTitleText (0, title);
    }
    score.SetDocumentName (name);
    score.m_settings.viewFitType = 2;
    score.m_bModified = true;
    return ERROR_NONE;
}
