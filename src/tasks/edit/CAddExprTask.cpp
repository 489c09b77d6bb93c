/*
 * Turns a choice from an instrument's key switch or controller list into an expression on the
 * score. CommandTask does the whole job at once: it takes the position from the score's context,
 * builds the record in m_itemBuffer and inserts it into the track-bar. The command parameter is an
 * index into the list SwitchesOf returns, so whatever offers the choices must use the same order.
 * FittingText keeps the record and its text within the buffer.
 */
#include "tasks/edit/CAddExprTask.h"

#include "devices/DevicePlaybackRecords.h"
#include "devices/TDeviceDef.h"
#include "items/CExpression.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "render/FontTable.h"

#include <algorithm>
#include <cstring>

namespace
{
    // The voice's name as the definitions know the patch.
    juce::String VoiceName (const CTrack& track, int voice)
    {
        const char* name = track.m_voiceNames[voice];
        // The length is bounded because a name that fills its field has no terminator.
        return juce::String::fromUTF8 (name, static_cast<int> (strnlen (name, CTrack::NAME_SIZE)));
    }
}

// The instrument's list for the voice: device and library of the track's
// voices, the voice's sound and name.
std::vector<TInstrumentSwitch> CAddExprTask::SwitchesOf (CTrack& track, int voice, bool controllers)
{
    voice = std::clamp (voice, 0, CTrack::NUM_VOICES - 1);
    // This corrects the track itself, not just the lookup: an index above the maximum is stored
    // back as 0.
    if (track.m_voices[voice].libraryIndex > MAX_LIBRARY_INDEX)
        track.m_voices[voice].libraryIndex = 0;
    // The device is taken from voice 0 for all voices, while library, sound and name belong to the
    // voice asked for.
    const int device = track.m_voices[0].deviceId;
    const int library = track.m_voices[voice].libraryIndex;
    const juce::String name = VoiceName (track, voice);
    std::vector<TInstrumentSwitch> switches;
    if (controllers)
    {
        TControllerList list;
        if (GetDeviceControllers (device, library, name, track.m_voiceSounds[voice], list, false, true))
            for (const auto& entry : list.entries)
                switches.push_back ({ entry.name.Text(), entry.number, entry.value });
    }
    else
    {
        TKeySwitchList list;
        if (GetPatchKeySwitches (device, library, name, track.m_voiceSounds[voice], list))
            for (const auto& entry : list.entries)
                switches.push_back ({ entry.name.Text(), entry.key, 0 });
    }
    return switches;
}

// Whole characters while they fit 255 bytes and the buffer's room behind
// the record (a terminator and the even rounding kept free).
juce::String CAddExprTask::FittingText (const juce::String& text)
{
    const int room = std::min (CExpression::MAX_TEXT_BYTES, ITEM_BUFFER_SIZE - CExpression::RECORD_LENGTH - 2);
    const char* utf8 = text.toRawUTF8();
    const int length = static_cast<int> (std::strlen (utf8));
    if (length <= room)
        return text;
    // utf8[cut] is the first byte left out; if it is a continuation byte, the cut falls inside a
    // character. With room 255 and a two-byte character at bytes 254 and 255, cut steps back to
    // 254 and the whole character is dropped.
    int cut = room;
    // Back to the first byte of the character that would be split.
    while (cut > 0 && (static_cast<unsigned char> (utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return juce::String::fromUTF8 (utf8, cut);
}

// Saved, built, switch and text from the instrument, inserted.
bool CAddExprTask::CommandTask (CScore* score, const juce::String& name, int command, int parameter)
{
    CCruise::CommandTask (score, name, command, parameter);
    if (m_pScore == nullptr)
        return false;
    TScoreContext& context = m_pScore->m_context;
    // The inner max keeps the upper bound from falling below 0 when the score has no tracks, as
    // std::clamp requires ordered bounds.
    const int track = std::clamp (context.m_track, 0, std::max (0, m_pScore->GetNumTracks() - 1));
    const int bar = std::clamp (context.m_measure, 0, std::max (0, m_pScore->GetNumBars() - 1));
    SaveTrkBar (track, bar);

    // Clears what an earlier item left in the buffer; fields not set below, such as the switch
    // numbers, rely on being 0.
    std::memset (m_itemBuffer, 0, sizeof (m_itemBuffer));
    auto& expression = *reinterpret_cast<CExpression*> (m_itemBuffer);
    expression.SetType (EXPRESSION_OBJ);
    const int voice = std::max (0, context.m_voice);
    expression.IBarItem (std::min (voice, CTrack::NUM_VOICES - 1), std::max (0, static_cast<int> (context.m_clock)),
                         std::clamp (context.m_hPos, 0, 1023));
    expression.m_length = CExpression::RECORD_LENGTH;
    expression.SetStaff (std::clamp (context.m_staff, 0, 7));
    expression.SetExprKind (CExpression::PLAYBACK_EVENT);
    expression.SetFlag2 (CExpression::PRINT_TEXT, true);
    expression.m_font = gTextFont;
    expression.m_font.m_size = FONT_SIZE;
    expression.m_offsetClock = OFFSET_CLOCK;
    expression.m_vOffset = V_OFFSET;
    expression.SetLineType (LINE_TYPE);
    expression.m_playback.m_bank = 0;
    expression.m_playback.m_prgChg = 0;

    if (CTrack* owner = m_pScore->GetTrack (track))
    {
        for (int v = 0; v < CTrackNames::NUM_VOICE_NAME_ROWS && v < CTrack::NUM_VOICES; ++v)
        {
            const juce::String voiceName = VoiceName (*owner, v);
            // The whole row is cleared first so that no tail of a longer earlier name remains.
            std::memset (gVoiceNames[v], 0, CTrackNames::VOICE_NAME_ROW_SIZE);
            voiceName.copyToUTF8 (gVoiceNames[v], CTrackNames::VOICE_NAME_ROW_SIZE);
        }
        const bool controllers = command == CONTROLLER_COMMAND;
        const auto switches = SwitchesOf (*owner, voice, controllers);
        // An index outside the list leaves the expression without switch or text, but it is still
        // inserted.
        if (parameter >= 0 && parameter < static_cast<int> (switches.size()))
        {
            const TInstrumentSwitch& chosen = switches[static_cast<std::size_t> (parameter)];
            if (controllers)
            {
                // Stored one higher, so controller 0 becomes 1 and stays distinct from the zeroed
                // field of an expression without a controller. Key switch pitches are shifted the
                // same way.
                expression.m_playback.m_ctrlNum = static_cast<std::uint8_t> (chosen.number + 1);
                expression.m_playback.m_ctrlValue = static_cast<std::int8_t> (chosen.value);
            }
            else
                expression.m_playback.m_ksPitch = static_cast<std::uint8_t> (chosen.number + 1);
            if (chosen.name.isNotEmpty())
            {
                const juce::String text = FittingText (chosen.name);
                expression.SetFlag (CExpression::HAS_TEXT, true);
                // The length counts UTF-8 bytes, not characters, and is taken from the already
                // shortened text, so it matches what SetText receives.
                expression.m_length = static_cast<std::int16_t> (
                    CExpression::LengthForText (static_cast<int> (std::strlen (text.toRawUTF8()))));
                expression.SetText (text);
            }
        }
    }

    if (CTrkBar* trkBar = m_pScore->GetTrkBar (track, bar))
    {
        trkBar->LinkChain();
        m_pInserted = trkBar->InsertItem (expression, false);
        if (m_pInserted != nullptr)
            AddUpdateTrkBar (*trkBar);
    }
    return true;
}
