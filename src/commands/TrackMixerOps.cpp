#include "commands/TrackMixerOps.h"

#include "audio/PluginMenus.h"
#include "commands/CTrackPresets.h"
#include "commands/CommandRouter.h"
#include "commands/CurrentScore.h"
#include "commands/DocumentLinks.h"
#include "commands/DocumentSeams.h"
#include "commands/OpenScores.h"
#include "commands/TOpenScoreList.h"
#include "commands/TrackMixerLinks.h"
#include "commands/TrackStateOps.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CScore.h"
#include "model/score/CScoreParts.h"
#include "model/score/CScoreTask.h"
#include "model/score/CLine.h"
#include "model/score/CStaff.h"
#include "platform/CSafeXmlReader.h"
#include "tasks/edit/CChangeTrackDeviceTask.h"
#include "tasks/edit/CDeleteTrackTask.h"
#include "tasks/edit/CInsertTrackTask.h"
#include "tasks/edit/CRemapSoundsTask.h"
#include "tasks/edit/TrackEditLinks.h"
#include "platform/XmlNames.h"

#include <algorithm>
#include <cstring>
#include <memory>

int gPanelVoice = 0;

namespace
{
    // The command that refreshes the panels and views after a track setting.
    constexpr int TRACK_REFRESH_COMMAND = 0x3538;
    // The Tracks menu's "Insert Track".
    // Device ranges: MIDI ports and players, plug-in types, plug-in instances.
    constexpr int FIRST_PLUGIN_TYPE = 2000;
    constexpr int FIRST_INSTANCE = 3000;
    constexpr int DEVICE_MENU_NONE = 10000;
    // Instrument numbers from here on stand for a group of tracks.
    constexpr int FIRST_GROUP_INSTRUMENT = 30000;
    constexpr int NUM_CHANNELS = 16;
    // Controllers of the voice records.
    constexpr int CONTROLLER_MODULATION = 1;
    constexpr int CONTROLLER_VOLUME = 7;
    constexpr int CONTROLLER_PAN = 10;
    constexpr int CONTROLLER_EXPRESSION = 11;
    constexpr int CONTROLLER_REVERB = 91;
    constexpr int CONTROLLER_CHORUS = 93;
    // Bus menu ids: the master bus, then the group buses from here.
    constexpr int MASTER_BUS_ID = 1;
    constexpr int FIRST_GROUP_ID = 2;

    void RefreshTrackViews()
    {
        DoCommand (gOpenScores, TRACK_REFRESH_COMMAND, -1);
    }

    void MarkMainModified()
    {
        if (gMainScore != nullptr)
            gMainScore->m_bModified = true;
    }

    void RepaintMainView()
    {
        if (gDocumentLinks.repaintMainView)
            gDocumentLinks.repaintMainView();
    }

    int CurrentIndex (CScore& score, int track)
    {
        return track == -1 ? score.GetContext().m_track : track;
    }

    // The main score's index of gScore's track (the track itself in a main
    // score); -1 when the main score has no such track.
    int TwinIndex (int track)
    {
        if (gScore == nullptr)
            return -1;
        const int index = CurrentIndex (*gScore, track);
        if (! gScore->IsPartScore())
            return gScore->GetTrack (index) != nullptr ? index : -1;
        return CScoreParts::GetPartTrack (*gScore, index);
    }

    // The change on gScore's track and, for a part, on its twin. The
    // main-score index of the changed track, or -1 when there is none.
    template <typename TChange>
    int ChangeTrackAndTwin (int track, TChange change)
    {
        if (gScore == nullptr)
            return -1;
        CTrack* own = gScore->GetTrack (CurrentIndex (*gScore, track));
        if (own == nullptr)
            return -1;
        change (*own);
        const int twin = TwinIndex (track);
        if (gScore->IsPartScore() && gMainScore != nullptr)
            if (CTrack* main = gMainScore->GetTrack (twin))
                change (*main);
        return twin;
    }

    // A voice's settings copied to every voice on the same device and
    // channel, in the main score and in a part that is shown.
    void ShareChannel (int track, int voice)
    {
        const int twin = TwinIndex (track);
        if (gMainScore != nullptr && twin >= 0)
            gMainScore->SyncChannelSettings (twin, voice);
        if (gScore != nullptr && gScore->IsPartScore())
            gScore->SyncChannelSettings (CurrentIndex (*gScore, track), voice);
    }

    // Changed, shared by channel where asked, refreshed.
    void FinishSetting (int track, bool shareVoice, int voice)
    {
        MarkMainModified();
        if (shareVoice)
            ShareChannel (track, voice);
        RefreshTrackViews();
    }

    void SendController (const CTrack& track, int voice, int controller, int value)
    {
        if (gMixerLinks.sendController)
            gMixerLinks.sendController (track, voice, controller, value);
    }

    // The voice record's byte of a controller, or null for another number.
    std::int8_t* ControllerField (TTrackVoice& voice, int controller)
    {
        switch (controller)
        {
            case CONTROLLER_VOLUME: return &voice.volume;
            case CONTROLLER_PAN: return &voice.pan;
            case CONTROLLER_REVERB: return &voice.reverb;
            case CONTROLLER_CHORUS: return &voice.chorus;
            case CONTROLLER_MODULATION: return &voice.modulation;
            case CONTROLLER_EXPRESSION: return &voice.expression;
            default: return nullptr;
        }
    }

    // Sets a controller of the voice (-1 all) and sends it. The track's
    // other voices on the voice's device and channel take the value without
    // sending it again: a channel has one such controller, and playback sets
    // each channel up from its last voice, so a voice left behind would undo
    // the change at the next start.
    void SetVoiceController (CTrack& track, int voice, int controller, int value)
    {
        const TTrackVoice* chosen = voice >= 0 && voice < CTrack::NUM_VOICES ? &track.m_voices[voice] : nullptr;
        const auto sharesChannel = [chosen] (const TTrackVoice& other) {
            return chosen != nullptr && other.deviceId == chosen->deviceId && other.channel == chosen->channel
                && other.port == chosen->port;
        };
        for (int v = 0; v < CTrack::NUM_VOICES; ++v)
        {
            const bool own = voice == -1 || voice == v;
            if (! own && ! sharesChannel (track.m_voices[v]))
                continue;
            if (std::int8_t* field = ControllerField (track.m_voices[v], controller))
            {
                *field = static_cast<std::int8_t> (std::clamp (value, -1, 127));
                if (own)
                    SendController (track, v, controller, value);
            }
        }
    }

    void SetVoicePatch (CTrack& track, int voice, int patch)
    {
        for (int v = 0; v < CTrack::NUM_VOICES; ++v)
            if (voice == -1 || voice == v)
            {
                track.m_voices[v].patchId = patch;
                if (gMixerLinks.sendProgram)
                    gMixerLinks.sendProgram (track, v, patch);
            }
    }

    // The staves of a track show its clef, type and line map again, as a
    // loaded patch left them.
    void ApplyStaffSettings (CTrack& track)
    {
        const int lineMap = track.m_lineMap;
        track.SetStaffType (track.m_trackType, true);
        track.SetClef (track.m_clef, true);
        track.SetLineMap (lineMap, true);
    }

    // Staves of a track type: 0-2 one to three, drum and tablature one.
    int StavesOfTrack (int trackType)
    {
        return trackType >= 0 && trackType <= 2 ? trackType + 1 : 1;
    }
    int StavesOfTrack (const CTrack& track)
    {
        return StavesOfTrack (track.m_trackType);
    }

    // Solo or mute with the part's twin; see SetTrackMuteState.
    void SetPlayFlag (bool solo, int track, int voice, bool on, bool allTracks, CScore& score)
    {
        if (gScore == nullptr)
            return;
        auto apply = [solo, voice, on] (CTrack& t) {
            if (solo)
                t.SetSolo (voice, on);
            else
                t.SetMute (voice, on);
        };
        CScore& main = *score.GetMainScore();
        if (score.IsPartScore())
        {
            const int index = CurrentIndex (score, track);
            if (CTrack* own = score.GetTrack (index))
            {
                apply (*own);
                if (CTrack* twin = main.GetTrack (CScoreParts::GetPartTrack (score, index)))
                    apply (*twin);
            }
        }
        else if (allTracks)
        {
            for (int t = 0; t < score.GetNumTracks(); ++t)
                apply (*score.GetTrack (t));
        }
        else if (CTrack* own = score.GetTrack (CurrentIndex (score, track)))
            apply (*own);
        main.m_bModified = true;
        UpdateTrackPlayState();
        RefreshTrackViews();
        RepaintMainView();
    }

    // The patch value's bank bits with the voice's program kept.
    int WithBank (int patch, int bank)
    {
        const int program = patch < 0 ? 0 : (patch & 0xFF);
        return (bank << 8) | program;
    }

    // Tracks of one staff: the one-staff type and drum and tablature tracks.
    bool IsSingleStaffKind (const CTrack& track)
    {
        return track.m_trackType == 0 || track.m_trackType > 2;
    }

    // A new track joins the neighbour below or above that plays an
    // instrument of the same family: inside the neighbour's brace where a
    // system shows one, else under a bracket of the two.
    void JoinFamilyNeighbour (CScore& score, int index)
    {
        const CTrack* track = score.GetTrack (index);
        if (track == nullptr || ! IsSingleStaffKind (*track))
            return;
        for (const int neighbour : { index + 1, index - 1 })
        {
            const CTrack* other = score.GetTrack (neighbour);
            if (other == nullptr || ! IsSingleStaffKind (*other)
                || std::memcmp (&track->m_voiceSounds[0], &other->m_voiceSounds[0], sizeof (TSoundId)) != 0)
                continue;
            for (int l = 0; l < score.GetNumLines(); ++l)
            {
                CLine& line = *score.GetLine (l);
                int first = 0;
                const bool braced = line.FindBracketStart (neighbour, first) && line.GetStaff (first) != nullptr
                                    && line.GetStaff (first)->m_brackets[0].type == TBracket::BRACE;
                if (braced)
                    line.AttachStaffToBrackets (index, index > neighbour);
                else
                    line.SetBracket (TBracket::HOOKED, std::min (index, neighbour), std::max (index, neighbour), true);
            }
            return;
        }
    }

    // The main-score track of an index of gScore (-1: the current one).
    CTrack* MainTrack (int track)
    {
        return gMainScore != nullptr ? gMainScore->GetTrack (TwinIndex (track)) : nullptr;
    }
}

// ---------------------------------------------------------------------------
// Undoable track operations.

// The parts keep step with the main score; the cursor steps back one track.
bool DeleteTrack (int track)
{
    if (gScore == nullptr || ! gTrackTaskLinks.makeDeleteTrackTask)
        return false;
    CScore& score = *gScore;
    const int index = CurrentIndex (score, track);
    CTrack* doomed = score.GetTrack (index);
    if (doomed == nullptr)
        return false;
    const int id = doomed->m_uniqueId;
    CScoreTask* task = gTrackTaskLinks.makeDeleteTrackTask (index);
    if (task == nullptr)
        return false;
    task->BeginTask (&score, "Delete Track");
    task->SetRepaintAll (true);
    score.DoTask (task);
    if (! score.IsPartScore())
        RemoveTrackFromParts (id);
    score.Paginate (false, false, nullptr);
    score.SetCurPosition (-1, -1, -1, -1);
    if (score.GetNumTracks() > 0)
        MoveCursor (true, std::max (0, index - 1), -1, -1);
    if (gCommandLinks.repaintTrackInfo)
        gCommandLinks.repaintTrackInfo();
    if (gCommandLinks.updateTrackView)
        gCommandLinks.updateTrackView();
    if (! score.IsPartScore())
    {
        CScoreParts (score).SortParts();
        UpdateWindowTitle();
    }
    RepaintMainView();
    return true;
}

// A group shares the first track's plug-in instance, one channel a track.
void InsertTrack (TInstrumentChoice& choice)
{
    CScore* mainPtr = gMainScore;
    if (mainPtr == nullptr || ! gTrackTaskLinks.makeInsertTrackTask)
        return;
    CScore& main = *mainPtr;
    int count = choice.m_instrument >= FIRST_GROUP_INSTRUMENT ? choice.m_instrument - (FIRST_GROUP_INSTRUMENT - 1) : 1;
    count = std::min (count, CScore::MAX_TRACKS - main.GetNumTracks());
    if (count <= 0)
        return;
    int channel = choice.m_channel;
    if (channel == -1)
    {
        int device = choice.m_device;
        std::uint8_t flags[NUM_CHANNELS];
        channel = choice.m_device >= FIRST_PLUGIN_TYPE && choice.m_device < FIRST_INSTANCE
                      ? 0
                      : std::max (0, main.GetTrackSetFlags (device, flags));
    }
    const int at = choice.m_track == -1 ? main.GetContext().m_track : choice.m_track;
    CScoreTask* task = gTrackTaskLinks.makeInsertTrackTask (at, choice.m_insertAfter != 0, count);
    if (task == nullptr)
        return;
    task->BeginTask (&main, "Insert Track");
    main.DoTask (task);
    if (gQuitting)
        return;
    CScoreTask* filed = main.GetLastTask();

    const int first = (choice.m_insertAfter != 0 && at + 1 < main.GetNumTracks()) ? at + 1 : at;
    int device = choice.m_device;
    int firstNode = -1;
    for (int n = 0; n < count; ++n)
    {
        CTrack* track = main.GetTrack (first + n);
        if (track == nullptr)
            break;
        CTrackNames::SetName (*track, {});
        CTrackNames::SetAbbr (*track, {});
        const int voiceChannel = count > 1 ? n : channel;
        if (gTrackTaskLinks.setupPlayer)
        {
            const int node = gTrackTaskLinks.setupPlayer (*track, device, choice.m_libraryIndex, voiceChannel, choice.m_voice);
            if (device >= FIRST_PLUGIN_TYPE && device < FIRST_INSTANCE && node >= 0)
            {
                firstNode = node;
                if (filed != nullptr && gTrackTaskLinks.rememberInstance)
                    gTrackTaskLinks.rememberInstance (*filed, node);
            }
        }
        if (gTrackEditLinks.loadInstrument)
            gTrackEditLinks.loadInstrument (*track, device, choice.m_voice, choice.m_instrument, choice.m_loadFlags != 0,
                                            choice.m_changed != 0);
        if (main.m_settings.transposed)
            track->m_flags |= CTrack::TRANSPOSED;
        JoinFamilyNeighbour (main, first + n);
        if (n == 0 && device >= FIRST_PLUGIN_TYPE && device < FIRST_INSTANCE && firstNode >= 0)
            device = FIRST_INSTANCE + firstNode;
    }

    if (main.GetNumTracks() == 1)
        main.m_pParts.reset();
    else if (main.m_pParts != nullptr)
    {
        for (int n = 0; n < count; ++n)
            main.AddTrackPart (first + n);
        main.SortParts();
    }
    main.RecalcBars();
    main.RelayoutAllPages();
    main.Paginate (false, false, nullptr);
    UpdateWindowTitle();
    if (gScore == &main)
        MoveCursor (true, first, -1, -1);
    if (gCommandLinks.layoutMixer)
        gCommandLinks.layoutMixer();
    RepaintMainView();
}

// Begun on the main score, on the twin of gScore's track: a part's track
// index names another track of the main score.
bool ChangeTrackDevice (int track, TInstrumentChoice& choice)
{
    if (gMainScore == nullptr || ! gTrackTaskLinks.makeChangeTrackDeviceTask || ! gTrackTaskLinks.applyDeviceChoice)
        return false;
    const int twin = TwinIndex (track != -1 ? track : choice.m_track);
    if (twin < 0)
        return false;
    choice.m_track = twin;
    std::unique_ptr<CScoreTask> task (gTrackTaskLinks.makeChangeTrackDeviceTask());
    if (task == nullptr)
        return false;
    task->BeginTask (gMainScore, "Change Track's Instrument");
    if (! gTrackTaskLinks.applyDeviceChoice (*task, choice))
        return false;
    task.release();
    return true;
}

// The track's own device keeps its channel; a port takes its first free
// channel; a plug-in type 0; another instance its first free channel.
int ChooseTrackChannel (CScore& main, int track, int device)
{
    const CTrack* own = main.GetTrack (track);
    if (own != nullptr && own->m_voices[0].deviceId == device)
        return own->m_voices[0].channel;
    if (device >= FIRST_PLUGIN_TYPE && device < FIRST_INSTANCE)
        return 0;
    std::uint8_t flags[NUM_CHANNELS];
    int resolved = device;
    return std::max (0, main.GetTrackSetFlags (resolved, flags));
}

// The chooser fills the record from the main score's twin of the track;
// the change is the task's.
bool ChooseTrackInstrument (int track, int voice, std::optional<juce::Point<int>> at)
{
    const int twin = TwinIndex (track);
    if (twin < 0)
        return true;
    TInstrumentChoice choice;
    choice.m_track = twin;
    choice.m_voice = voice;
    if (! RunPickInstrumentDlg (choice, false, at) || gMainScore == nullptr)
        return true;
    choice.m_changed = 1;
    choice.m_channel = ChooseTrackChannel (*gMainScore, twin, choice.m_device);
    ChangeTrackDevice (track, choice);
    return true;
}

// The chooser is a dialog built above the commands.
bool CanChooseTrackInstrument()
{
    return static_cast<bool> (gCommandLinks.chooseInstrument);
}

// Parsed by the safe reader; text that does not parse changes nothing.
bool RemapTrackSounds (int firstTrack, const juce::String& text, bool replace, bool after)
{
    const std::unique_ptr<juce::XmlElement> patches = CSafeXmlReader::Parse (text);
    return patches != nullptr && RemapTrackSounds (firstTrack, *patches, replace, after);
}

// A failure swaps the task back and deletes it alone: it was never filed,
// so the undo list keeps every earlier step.
bool RemapTrackSounds (int firstTrack, const juce::XmlElement& patches, bool replace, bool after)
{
    CScore* mainPtr = gMainScore;
    if (mainPtr == nullptr || ! gTrackTaskLinks.makeRemapSoundsTask || ! gTrackTaskLinks.loadPatch)
        return false;
    if (! IsNamed (patches, "Patches") || patches.getNumChildElements() == 0)
        return false;
    CScore& main = *mainPtr;
    std::unique_ptr<CScoreTask> task (gTrackTaskLinks.makeRemapSoundsTask());
    if (task == nullptr)
        return false;
    task->BeginTask (&main, "Change Track's Instrument");
    task->SaveAll();
    task->SetRepaintAll (true);

    const int count = patches.getNumChildElements();
    int track = std::max (0, firstTrack);
    const bool replaceOne = replace && ! main.IsEmpty();
    if (replaceOne)
        task->SaveTrackRange (track, track);
    else
    {
        task->SaveTrackRange (track, std::min (main.GetNumTracks() - 1, track + count - 1));
        for (int n = 0; n < count && main.GetNumTracks() < CScore::MAX_TRACKS; ++n)
            main.InsertTrack (track + n, after && n == 0, 0);
        main.Paginate (false, false, nullptr);
        if (after)
            ++track;
    }

    bool failed = false;
    bool stavesChanged = ! replaceOne;
    int filled = 0;
    int lastFilled = track;
    for (auto* patch : patches.getChildIterator())
    {
        CTrack* target = main.GetTrack (track);
        if (target == nullptr)
            break;
        const int bus = target->m_groupBus;
        const int oldType = target->m_trackType;
        const int oldClef = target->m_clef;
        const int oldPitch = target->GetVoicePitch (0);
        const bool respell = replace && main.m_settings.transposed;
        if (respell)
            main.SetTrackNotation (track, false);
        if (! gTrackTaskLinks.loadPatch (*target, *patch))
        {
            failed = true;
            break;
        }
        target = main.GetTrack (track);
        target->m_flags = static_cast<std::uint8_t> (target->m_flags & ~CTrack::TRANSPOSED);
        const int device = target->m_voices[0].deviceId;
        if (device >= FIRST_PLUGIN_TYPE && device < FIRST_INSTANCE && gTrackTaskLinks.rememberInstance)
            gTrackTaskLinks.rememberInstance (*task, target->m_voices[0].pluginIndex);
        if (respell)
            main.SetTrackNotation (track, true);
        ApplyStaffSettings (*target);
        if (replace && (target->m_clef != oldClef || target->GetVoicePitch (0) != oldPitch))
            target->RewriteForStaffChange (target->m_clef, oldClef, target->GetVoicePitch (0), oldPitch);
        stavesChanged = stavesChanged || StavesOfTrack (*target) != StavesOfTrack (oldType);
        main.ChangeInstrument (track, false, task.get());
        target->SetGroupBus (bus, true);
        ++filled;
        lastFilled = track;
        if (replaceOne || track >= main.GetNumTracks() - 1)
            break;
        ++track;
    }

    // New tracks filled from one list stand under one bracket.
    if (! failed && ! replaceOne && filled > 1)
        for (int l = 0; l < main.GetNumLines(); ++l)
            main.GetLine (l)->SetBracket (TBracket::HOOKED, lastFilled - filled + 1, lastFilled, true);

    if (failed)
    {
        task->SwapUndoState();
        task.reset();
        RepaintMainView();
        return false;
    }
    main.RelayoutAllPages();
    if (stavesChanged)
        main.Paginate (false, false, nullptr);
    UpdateWindowTitle();
    main.AddUndoTask (task.release());
    UpdateTrackDevices();
    if (gScore == &main)
        MoveCursor (true, -1, -1, -1);
    RepaintMainView();
    return filled > 0;
}

// ---------------------------------------------------------------------------
// Settings.

// Every voice of the track and its twin.
void SetTrackPitch (int track, int value)
{
    if (ChangeTrackAndTwin (track, [value] (CTrack& t) { t.SetVoicePitch (-1, value); }) < 0 && gScore == nullptr)
        return;
    FinishSetting (track, false, -1);
}

// The panel's voice.
void SetTrackVoicePitch (int track, int value)
{
    const int voice = gPanelVoice;
    ChangeTrackAndTwin (track, [voice, value] (CTrack& t) { t.SetVoicePitch (voice, value); });
    FinishSetting (track, true, voice);
}

// Every voice (-1) or one.
void SetTrackChannel (int track, int voice, int channel)
{
    ChangeTrackAndTwin (track, [voice, channel] (CTrack& t) { t.SetVoiceChannel (voice, channel); });
    FinishSetting (track, false, voice);
}

// The panel's voice, sent to the device.
void SetTrackVolume (int track, int value)
{
    const int voice = gPanelVoice;
    ChangeTrackAndTwin (track, [voice, value] (CTrack& t) { SetVoiceController (t, voice, CONTROLLER_VOLUME, value); });
    FinishSetting (track, true, voice);
}

// The panel's voice, sent to the device.
void SetTrackPan (int track, int value)
{
    const int voice = gPanelVoice;
    ChangeTrackAndTwin (track, [voice, value] (CTrack& t) { SetVoiceController (t, voice, CONTROLLER_PAN, value); });
    FinishSetting (track, true, voice);
}

// The voice keeps its program and takes the bank.
void SetTrackVoiceBank (int track, int voice, int bank)
{
    ChangeTrackAndTwin (track, [voice, bank] (CTrack& t) {
        for (int v = 0; v < CTrack::NUM_VOICES; ++v)
            if (voice == -1 || voice == v)
                SetVoicePatch (t, v, WithBank (t.m_voices[v].patchId, bank));
    });
    FinishSetting (track, true, voice);
}

// The whole patch value, sent as a program change with its bank.
void SetTrackVoiceProgram (int track, int voice, int patch)
{
    ChangeTrackAndTwin (track, [voice, patch] (CTrack& t) { SetVoicePatch (t, voice, patch); });
    FinishSetting (track, true, voice);
}

// Stored only: the range marks notes out of reach and is not played.
void SetTrackRangeLow (int track, int value)
{
    ChangeTrackAndTwin (track, [value] (CTrack& t) { t.m_rangeLow = value; });
}

// Stored only, as the low end.
void SetTrackRangeHigh (int track, int value)
{
    ChangeTrackAndTwin (track, [value] (CTrack& t) { t.m_rangeHigh = value; });
}

// Shown transposed, the notes are spelled again for the new interval.
void SetTrackTranspose (int track, int semitones)
{
    CScore* main = gMainScore;
    const int twin = TwinIndex (track);
    CTrack* target = main != nullptr ? main->GetTrack (twin) : nullptr;
    if (target == nullptr)
        return;
    if (main->m_settings.transposed)
    {
        main->SetTrackNotation (twin, false);
        target->m_transposeSteps = semitones;
        main->SetTrackNotation (twin, true);
    }
    else
        target->m_transposeSteps = semitones;
    main->m_bModified = true;
    if (gScore != nullptr && gScore->IsPartScore())
        main->ShowCurrentPart();
}

// Whole characters with room for the terminating zero.
void SetTrackShortName (int track, const juce::String& text)
{
    CTrack* target = MainTrack (track);
    if (target == nullptr)
        return;
    CTrackNames::SetShortName (*target, text);
    MarkMainModified();
    RepaintMainView();
    if (gCommandLinks.repaintTrackNames)
        gCommandLinks.repaintTrackNames();
}

// On the twin; the track list's row, the mixer strip and the tool panel's
// mixer box show the value, whichever of them moved it.
void SetTrackController (int track, int voice, int controller, int value)
{
    if (gScore == nullptr || gScore->IsEmpty())
        return;
    const int twin = TwinIndex (track);
    CTrack* target = MainTrack (track);
    if (target == nullptr)
        return;
    SetVoiceController (*target, voice, controller, value);
    gMainScore->SyncChannelSettings (twin, voice);
    if (gCommandLinks.showTrackController)
        gCommandLinks.showTrackController (track, voice, controller, value);
    if (gMixerLinks.updateMixerControl)
        gMixerLinks.updateMixerControl (twin, controller, value);
    if (gCommandLinks.updateMixerTools)
        gCommandLinks.updateMixerTools();
    if (track == gScore->GetContext().m_track && gCommandLinks.repaintTrackInfo)
        gCommandLinks.repaintTrackInfo();
}

// The bus is taken off and put back around the bypass change.
void SetTrackEffectActive (int track, int slot, bool active)
{
    const int twin = TwinIndex (track);
    if (twin < 0 || slot < 0 || slot > 3)
        return;
    if (gMixerLinks.connectTrackBus)
        gMixerLinks.connectTrackBus (twin, false);
    if (gMixerLinks.setEffectBypass)
        gMixerLinks.setEffectBypass (twin, slot, ! active);
    if (gMixerLinks.connectTrackBus)
        gMixerLinks.connectTrackBus (twin, true);
    MarkMainModified();
    RefreshTrackViews();
    if (gCommandLinks.layoutMixer)
        gCommandLinks.layoutMixer();
}

// Off the old bus, onto the new one.
void SetTrackBus (int track, int bus)
{
    const int twin = TwinIndex (track);
    CTrack* target = MainTrack (track);
    if (target == nullptr)
        return;
    const int node = gMixerLinks.trackBusNode ? gMixerLinks.trackBusNode (twin) : -1;
    if (target->m_groupBus == -1)
    {
        if (gMixerLinks.removeMasterSource)
            gMixerLinks.removeMasterSource (node);
    }
    else if (gMixerLinks.removeGroupSource)
        gMixerLinks.removeGroupSource (target->m_groupBus, node);
    target->SetGroupBus (bus, true);
    if (gMixerLinks.showTrackBus)
        gMixerLinks.showTrackBus (twin);
    if (bus == -1)
    {
        if (gMixerLinks.connectToMaster)
            gMixerLinks.connectToMaster (node);
    }
    else if (gMixerLinks.addGroupSource)
        gMixerLinks.addGroupSource (bus, node);
    if (gCommandLinks.layoutMixer)
        gCommandLinks.layoutMixer();
}

// Read from gScore's track.
void GetTrackInstrumentInfo (juce::String& name, int track, int& device, int& instance)
{
    CTrack* target = gScore != nullptr ? gScore->GetTrack (CurrentIndex (*gScore, track)) : nullptr;
    if (target == nullptr)
    {
        name.clear();
        device = 0;
        instance = -1;
        return;
    }
    name = CTrackNames::GetName (*target, false);
    device = target->m_voices[0].deviceId;
    instance = target->m_voices[0].pluginIndex;
}

// ---------------------------------------------------------------------------
// Mute and solo.

// See the header.
void SetTrackMuteState (int track, int voice, bool on, bool allTracks, CScore& score)
{
    SetPlayFlag (false, track, voice, on, allTracks, score);
}

// See the header.
void SetTrackSoloState (int track, int voice, bool on, bool allTracks, CScore& score)
{
    SetPlayFlag (true, track, voice, on, allTracks, score);
}

// The processor's mute is set under its own lock: the audio thread reads it.
// Track flags are only ever set here, never cleared.
void ApplyBusMuteSolo()
{
    const int groups = gMixerLinks.groupBusCount ? gMixerLinks.groupBusCount() : 0;
    auto soloed = [] (int g) { return gMixerLinks.groupSoloed && gMixerLinks.groupSoloed (g); };
    auto muted = [] (int g) { return gMixerLinks.groupMuted && gMixerLinks.groupMuted (g); };
    bool anySolo = false;
    for (int g = 0; g < groups; ++g)
        anySolo = anySolo || soloed (g);
    for (int g = 0; g < groups; ++g)
    {
        if (gMixerLinks.showGroupButtons)
            gMixerLinks.showGroupButtons (g, soloed (g), muted (g));
        const bool implicit = anySolo && ! soloed (g);
        if (gMixerLinks.markImplicitMute)
            gMixerLinks.markImplicitMute (g, implicit);
        if (gMixerLinks.setGroupProcessorMute)
        {
            const juce::CriticalSection* lock = gMixerLinks.groupLock ? gMixerLinks.groupLock (g) : nullptr;
            if (lock != nullptr)
            {
                const juce::ScopedLock hold (*lock);
                gMixerLinks.setGroupProcessorMute (g, implicit);
            }
            else
                gMixerLinks.setGroupProcessorMute (g, implicit);
        }
        if (gMixerLinks.connectGroup)
        {
            gMixerLinks.connectGroup (g, false);
            if (! muted (g) && ! implicit)
                gMixerLinks.connectGroup (g, true);
        }
    }
    if (CScore* main = gMainScore)
        for (int g = 0; g < groups; ++g)
        {
            if (! soloed (g) && ! muted (g))
                continue;
            for (int t = 0; t < main->GetNumTracks(); ++t)
                if (main->GetTrack (t)->m_groupBus == g)
                {
                    if (soloed (g))
                        SetTrackSolo (t, -1, true, false, *main);
                    if (muted (g))
                        SetTrackMute (t, -1, true, false, *main);
                }
        }
    UpdateTrackPlayState();
}

// ---------------------------------------------------------------------------
// Menus.

// The current channel of the track's first voice ticked.
juce::PopupMenu MakeTrackChannelMenu (int track)
{
    juce::PopupMenu menu;
    CTrack* target = gScore != nullptr ? gScore->GetTrack (CurrentIndex (*gScore, track)) : nullptr;
    const int current = target != nullptr ? target->GetVoiceChannel (0) : -1;
    for (int c = 0; c < NUM_CHANNELS; ++c)
        menu.addItem (c + 1, juce::String (c + 1), true, c == current);
    return menu;
}

// Every voice, one by one as well with Ctrl; MIDI thru follows the current voice.
void ApplyTrackChannelChoice (int track, int id, bool eachVoice)
{
    if (id < 1 || id > NUM_CHANNELS)
        return;
    SetTrackChannel (track, -1, id - 1);
    if (eachVoice)
        for (int v = 0; v < CTrack::NUM_VOICES; ++v)
            SetTrackChannel (track, v, id - 1);
    if (gScore != nullptr)
        if (CTrack* current = gScore->GetTrack (gScore->GetContext().m_track))
            if (gMixerLinks.setThruChannel)
                gMixerLinks.setThruChannel (current->GetVoiceChannel (gScore->GetContext().m_voice));
}

// Pops the menu up beside the point.
void ShowTrackChannelMenu (juce::Point<int> at, int track)
{
    MakeTrackChannelMenu (track).showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ at.x, at.y, 1, 1 }),
                                                [track] (int id) {
                                                    const bool ctrl = juce::ModifierKeys::getCurrentModifiers().isCtrlDown();
                                                    ApplyTrackChannelChoice (track, id, ctrl);
                                                });
}

// "None" (10000) leaves the track on no device; a new plug-in instance
// (2000 + k) is always a change, another code only when the track does not
// play on it already.
bool ShowTrackDeviceMenu (int track, int voice, juce::Point<int> at)
{
    const int twin = TwinIndex (track);
    CTrack* target = MainTrack (track);
    if (target == nullptr || gMainScore == nullptr)
        return false;
    const int code = RunPluginMenuAt (BuildInstrumentMenu (-1), at) - 1;
    if (code < 0)
        return false;
    const int device = code == DEVICE_MENU_NONE ? -1 : code;
    const TTrackVoice& current = target->m_voices[0];
    const bool same = device >= FIRST_INSTANCE ? current.pluginIndex == device - FIRST_INSTANCE
                    : device < FIRST_PLUGIN_TYPE && current.deviceId == device && current.pluginIndex == -1;
    if (same)
        return false;
    TInstrumentChoice choice;
    choice.m_track = twin;
    choice.m_voice = voice;
    choice.m_device = device;
    choice.m_channel = device < 0 ? 0 : ChooseTrackChannel (*gMainScore, twin, device);
    choice.m_libraryIndex = 0;
    choice.m_changeDevice = 1;
    return ChangeTrackDevice (track, choice);
}

// Empty without an instance or programs.
juce::PopupMenu MakeTrackProgramMenu (int track)
{
    juce::PopupMenu menu;
    CTrack* target = MainTrack (track);
    if (target == nullptr)
        return menu;
    const int count = target->GetPluginProgramCount();
    const int current = target->GetPluginProgram();
    for (int p = 0; p < count; ++p)
        menu.addItem (p + 1, juce::String (p + 1) + "-" + target->GetPluginProgramName (p), true, p == current);
    return menu;
}

// A dismissed menu changes nothing.
void ShowTrackProgramMenu (juce::Point<int> at, int track)
{
    const juce::PopupMenu menu = MakeTrackProgramMenu (track);
    if (menu.getNumItems() == 0)
        return;
    const int id = RunPluginMenuAt (menu, at);
    if (CTrack* target = MainTrack (track); target != nullptr && id > 0)
    {
        target->SetPluginProgram (id - 1);
        RefreshTrackViews();
    }
}

// Without MIDI inputs every voice's port goes to 0 at once.
juce::PopupMenu MakeTrackPortMenu (int track)
{
    juce::PopupMenu menu;
    const int twin = TwinIndex (track);
    const int inputs = gMixerLinks.instrumentMidiInputs ? gMixerLinks.instrumentMidiInputs (twin) : 0;
    CTrack* target = MainTrack (track);
    if (target == nullptr)
        return menu;
    if (inputs <= 0)
    {
        target->SetVoicePorts (0);
        MarkMainModified();
        RefreshTrackViews();
        return menu;
    }
    for (int bus = 0; bus < inputs; ++bus)
        menu.addItem (bus + 1, gMixerLinks.midiInputName ? gMixerLinks.midiInputName (twin, bus) : juce::String (bus + 1), true,
                      target->GetVoicePort (0) == bus);
    return menu;
}

// All eight voices take the bus.
void ApplyTrackPortChoice (int track, int id)
{
    CTrack* target = MainTrack (track);
    if (target == nullptr || id < 1)
        return;
    target->SetVoicePorts (id - 1);
    MarkMainModified();
    RefreshTrackViews();
}

// The current track's bus ticked.
juce::PopupMenu MakeTrackBusMenu()
{
    juce::PopupMenu menu;
    CTrack* target = MainTrack (-1);
    const int bus = target != nullptr ? target->m_groupBus : -1;
    menu.addItem (MASTER_BUS_ID, "Master Bus", true, bus == -1);
    const int groups = gMixerLinks.groupBusCount ? gMixerLinks.groupBusCount() : 0;
    for (int g = 0; g < groups; ++g)
        menu.addItem (g + FIRST_GROUP_ID, gMixerLinks.groupBusName ? gMixerLinks.groupBusName (g) : juce::String(), true, bus == g);
    return menu;
}

// id - 2 is the bus (-1 the master bus).
void ApplyTrackBusChoice (int id)
{
    if (id < MASTER_BUS_ID)
        return;
    SetTrackBus (-1, id - FIRST_GROUP_ID);
    MarkMainModified();
}

// Pops the menu up beside the point.
void ShowTrackBusMenu (juce::Point<int> at)
{
    MakeTrackBusMenu().showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ at.x, at.y, 1, 1 }),
                                      [] (int id) { ApplyTrackBusChoice (id); });
}

// One pair per two outputs; a mono instrument answers with its one entry.
juce::PopupMenu MakeTrackOutputMenu()
{
    juce::PopupMenu menu;
    const int twin = TwinIndex (-1);
    CTrack* target = MainTrack (-1);
    if (target == nullptr)
        return menu;
    const int outputs = gMixerLinks.instrumentOutputs ? gMixerLinks.instrumentOutputs (twin) : 0;
    if (outputs <= 1)
    {
        target->m_sourceBus = 0;
        menu.addItem (1, "Mono Bus ", true, true);
        return menu;
    }
    for (int i = 0; i < std::max (1, outputs / 2); ++i)
        menu.addItem (i + 1, "Stereo Bus " + juce::String (2 * i + 1) + "/" + juce::String (2 * i + 2), true,
                      target->m_sourceBus == i);
    return menu;
}

// The bus is reconnected on the pair's source channels.
void ApplyTrackOutputChoice (int id)
{
    CTrack* target = MainTrack (-1);
    if (target == nullptr || id < 1)
        return;
    target->m_sourceBus = id - 1;
    if (gMixerLinks.setOutputPair)
        gMixerLinks.setOutputPair (TwinIndex (-1), id - 1);
    if (gCommandLinks.layoutMixer)
        gCommandLinks.layoutMixer();
    MarkMainModified();
}

// Pops the menu up at the mouse.
void ShowTrackOutputMenu()
{
    MakeTrackOutputMenu().showMenuAsync (juce::PopupMenu::Options(), [] (int id) { ApplyTrackOutputChoice (id); });
}

// ---------------------------------------------------------------------------
// Installation.

// The mute and solo every caller reaches through TrackStateOps.
void InstallTrackMixerOps()
{
    gCommandLinks.setTrackSolo = [] (int track, int voice, bool on, bool allTracks, CScore& score) {
        SetTrackSoloState (track, voice, on, allTracks, score);
    };
    gCommandLinks.setTrackMute = [] (int track, int voice, bool on, bool allTracks, CScore& score) {
        SetTrackMuteState (track, voice, on, allTracks, score);
    };
    gCommandLinks.insertTrack = [] (TInstrumentChoice& choice) { InsertTrack (choice); };
    gCommandLinks.deleteTrack = [] (int track) { DeleteTrack (track); };
    InstallTrackTasks();
}

// The track tasks behind the undoable operations, and what those tasks ask
// of the operations' layer: the devices, the panels, the mixer, the cursor.
void InstallTrackTasks()
{
    gTrackTaskLinks.makeDeleteTrackTask = [] (int track) -> CScoreTask* { return new CDeleteTrackTask (track); };
    gTrackTaskLinks.makeInsertTrackTask = [] (int index, bool after, int count) -> CScoreTask* {
        return new CInsertTrackTask (index, after, count);
    };
    gTrackTaskLinks.makeChangeTrackDeviceTask = [] () -> CScoreTask* { return new CChangeTrackDeviceTask; };
    gTrackTaskLinks.applyDeviceChoice = [] (CScoreTask& task, TInstrumentChoice& choice) {
        auto* change = dynamic_cast<CChangeTrackDeviceTask*> (&task);
        return change != nullptr && change->ApplyChoice (choice);
    };
    gTrackTaskLinks.makeRemapSoundsTask = [] () -> CScoreTask* { return new CRemapSoundsTask; };
    gTrackTaskLinks.rememberInstance = [] (CScoreTask& task, int node) { task.ReleaseNodeLater (node); };
    gTrackTaskLinks.loadPatch = &CTrackPresets::LoadPreset;
    gTrackTaskLinks.setupPlayer = [] (CTrack& track, int device, int libraryIndex, int channel, int voice) {
        track.SetupPlayer (device, libraryIndex, channel, voice);
        return track.m_voices[0].pluginIndex;
    };

    gTrackEditLinks.loadInstrument = [] (CTrack& track, int device, int voice, int instrument, bool loadProgram,
                                         bool applyStaff) {
        track.LoadInstrument (device, voice, instrument, loadProgram, applyStaff);
    };
    gTrackEditLinks.sendVoiceSetup = [] (CTrack& track) { track.SendVoiceSetup(); };
    gTrackEditLinks.updateTrackDevices = [] { UpdateTrackDevices(); };
    gTrackEditLinks.setThruTarget = [] (int device, int, int channel, int) {
        gThruDevice = device;
        if (gMixerLinks.setThruChannel)
            gMixerLinks.setThruChannel (channel);
    };
    // Played-through input follows the current voice's new channel.
    gMixerLinks.setThruChannel = [] (int channel) { gCurrentOutput.channel = channel & 15; };
    gTrackEditLinks.layoutMixer = [] {
        if (gCommandLinks.layoutMixer)
            gCommandLinks.layoutMixer();
    };
    gTrackEditLinks.refreshTrackPanels = [] { RefreshTrackViews(); };
    gTrackEditLinks.refreshCursor = [] {
        if (gScore != nullptr)
            MoveCursor (true, -1, -1, -1);
    };
}

// See the header.
void ResetTrackMixerOps()
{
    gPanelVoice = 0;
}
