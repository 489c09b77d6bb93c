#include "files/BinaryScoreRecords.h"
#include "platform/AsciiCase.h"

#include "files/OldBinaryRecords.h"
#include "files/ScoreFileLinks.h"
#include "model/items/CBinStream.h"
#include "model/items/FileVersion.h"
#include "model/items/TError.h"
#include "model/items/TemplatePreview.h"
#include "model/items/TrackOutputLinks.h"
#include "prefs/TNoteSpacing.h"
#include "model/score/CScore.h"
#include "render/TextHelpers.h"
#include "model/items/FieldCast.h"

#include <algorithm>
#include <optional>

namespace
{
    constexpr std::uint32_t ODEV_TAG = CBinStream::MakeTag ('O', 'D', 'E', 'V');
    constexpr std::uint32_t TITL_TAG = CBinStream::MakeTag ('T', 'I', 'T', 'L');
    constexpr std::uint32_t VSTD_TAG = CBinStream::MakeTag ('V', 'S', 'T', 'D');
    constexpr std::uint32_t ALOT_TAG = CBinStream::MakeTag ('A', 'L', 'O', 'T');

    constexpr int SHORT_NAME_BYTES = 32;     // device names before 4.0 and in the Mac files
    constexpr int LONG_NAME_BYTES = 128;
    constexpr int DEVICE_NAME_STRING_VERSION = 0x0410;
    constexpr int MAX_TAG_CHARS = 255;
    constexpr int MAX_VALUE_CHARS = 255;
    constexpr int PLUGIN_PORT = 2000;        // instrument plug-in ports: 2000 + slot or index
    constexpr int NODE_PORT = 3000;          // audio-node ports: 3000 + node id

    // Stores the code for the caller and throws it, the chunk ended.
    [[noreturn]] void FailRecord (CBinStream& stream, TErrorCode code)
    {
        stream.EndChunk();
        gErrorCode = code;
        throw TError { code };
    }

    // A count of records of at least minBytes each that the open chunk can
    // hold; any other fails the read as damaged.
    int CheckedRecordCount (CBinStream& stream, int count, int minBytes)
    {
        if (count < 0 || static_cast<std::int64_t> (count) * minBytes > stream.GetBytesLeft())
            FailRecord (stream, ERROR_CORRUPTED_FILE);
        return count;
    }

    // n bytes of 8-bit text as UTF-8 (cut at its first zero byte).
    juce::String ReadLatin1Field (CBinStream& stream, int n)
    {
        std::vector<char> text (static_cast<std::size_t> (n) * 3 + 1, 0);
        stream.ReadChars (text.data(), n);
        text[static_cast<std::size_t> (n)] = 0;
        AnsiToUtf8 (text.data(), static_cast<int> (text.size()));
        return juce::String::fromUTF8 (text.data());
    }

    // A count-prefixed 8-bit string, as UTF-8.
    juce::String ReadLatin1PString (CBinStream& stream, int size)
    {
        std::vector<char> text (static_cast<std::size_t> (size) * 3, 0);
        stream.ReadPString (text.data(), size);
        AnsiToUtf8 (text.data(), static_cast<int> (text.size()));
        return juce::String::fromUTF8 (text.data());
    }

    // The bytes a device name takes in the current form; 0 for the
    // count-prefixed string of the newer files.
    int DeviceNameBytes()
    {
        if (gFileVersion < FILE_VERSION_4_0)
            return SHORT_NAME_BYTES;
        if (gFileVersion < DEVICE_NAME_STRING_VERSION || (gFileVersion == DEVICE_NAME_STRING_VERSION && gBinaryRelease <= 1))
            return LONG_NAME_BYTES;
        return 0;
    }
}

// Count, then port and name per record.
void ReadOutputDevicesChunk (CScore& score, CBinStream& stream)
{
    if (stream.OpenChunk (ODEV_TAG) <= 0)
    {
        stream.EndChunk();
        return;
    }
    const int nameBytes = DeviceNameBytes();
    const int count = CheckedRecordCount (stream, stream.ReadShort(), 2 + std::max (nameBytes, 2));
    score.m_outputDevices.clear();
    for (int i = 0; i < count; ++i)
    {
        TOutputDevice device;
        device.port = stream.ReadShort();
        device.name = nameBytes > 0 ? ReadLatin1Field (stream, nameBytes) : ReadLatin1PString (stream, LONG_NAME_BYTES);
        score.m_outputDevices.push_back (device);
    }
    stream.EndChunk();
}

// Two bytes, the count, four bytes, then three values and a name per record.
void ReadMacOutputDevices (CScore& score, CBinStream& stream)
{
    if (stream.OpenChunk (ODEV_TAG) <= 0)
    {
        stream.EndChunk();
        return;
    }
    stream.ReadShort();
    const int stored = stream.ReadShort();
    stream.ReadLong();
    const int count = CheckedRecordCount (stream, stored, 6 + SHORT_NAME_BYTES);
    score.m_outputDevices.clear();
    for (int i = 0; i < count; ++i)
    {
        TOutputDevice device;
        device.port = stream.ReadShort() & 0xFF;
        stream.ReadShort();
        stream.ReadShort();
        device.name = ReadLatin1Field (stream, SHORT_NAME_BYTES);
        score.m_outputDevices.push_back (device);
    }
    stream.EndChunk();
}

// The four blocks, then the two headers and the two footers.
void ReadTitleChunk (CScore& score, CBinStream& stream)
{
    for (TTextBlock& block : score.m_titles)
        ReadMacTitleBlock (block, stream);
    for (THeaderFooter& text : score.m_headers)
        ReadHeaderFooterRecord (text, stream);
    for (THeaderFooter& text : score.m_footers)
        ReadHeaderFooterRecord (text, stream);
}

// The record's frame, then its fields; a record without its frame is not
// there, and its four bytes are given back.
void ReadHeaderFooterRecord (THeaderFooter& text, CBinStream& stream)
{
    stream.EndChunk();
    if (stream.ReadTag() != TITL_TAG)
    {
        stream.Skip (-4);
        return;
    }
    stream.Skip (0);
    stream.OpenChunk (0);
    stream.ReadShort();
    text.m_justification = stream.ReadShort();
    text.m_xOffset = stream.ReadCoord();
    text.m_yOffset = stream.ReadCoord();
    text.m_allPages = stream.ReadShort() != 0 ? 1 : 0;
    text.m_startingPage = stream.ReadShort();
    text.m_pageOffset = stream.ReadShort();
    const int stored = std::max<int> (0, stream.ReadShort());
    const int kept = std::min (stored, THeaderFooter::TEXT_SIZE - 1);
    std::fill (std::begin (text.m_text), std::end (text.m_text), 0);
    stream.ReadChars (text.m_text, kept);
    for (int i = kept; i < stored; ++i)
        stream.ReadByte();
    AnsiToUtf8 (text.m_text, THeaderFooter::TEXT_SIZE);
    stream.ReadFontRecord (text.m_font);
    stream.EndChunk();
}

namespace
{
    // The body of a "VSTD" chunk read tag by tag.
    class CPluginChunkScan
    {
    public:
        CPluginChunkScan (CScore& score, const juce::MemoryBlock& body)
            : m_score (score), m_body (static_cast<const char*> (body.getData())), m_size (static_cast<int> (body.getSize()))
        {
            for (int t = 0; t < score.GetNumTracks(); ++t)
                m_ports.push_back (score.GetTrack (t)->m_voices[0].deviceId);
            m_matched.assign (m_ports.size(), false);
        }

        // Every tag up to the end of the body or a zero byte between tags.
        void Run()
        {
            juce::String tag;
            while (NextTag (tag))
            {
                if (StartsWith (tag, "<Instruments ") || StartsWith (tag, "<Effects "))
                    continue;
                if (StartsWith (tag, "<VSTFX"))
                    continue;   // effects are looked up by name and not used
                if (StartsWith (tag, "<VSTI"))
                    Instrument (tag);
                else if (StartsWith (tag, "<Chunk"))
                    State (tag);
            }
            ShareUnmatched();
        }

    private:
        // Whether the tag begins with the text, without regard to the case
        // of A to Z (a Turkish locale's case mapping took "<VSTI" for no
        // plug-in tag).
        static bool StartsWith (const juce::String& tag, const char* text)
        {
            return AsciiCase::Lower (tag).startsWith (AsciiCase::Lower (text));
        }

        // The quoted value after the first "name=" in the tag, its escapes
        // replaced and cut to 255 characters; none without the quotes.
        static std::optional<juce::String> Attribute (const juce::String& tag, const juce::String& name)
        {
            const int at = tag.indexOf (name + "=");
            if (at < 0)
                return std::nullopt;
            const int open = at + name.length() + 1;
            if (tag[open] != '"')
                return std::nullopt;
            const int close = tag.indexOfChar (open + 1, '"');
            if (close < 0)
                return std::nullopt;
            const juce::String value = tag.substring (open + 1, close)
                                           .replace ("&gt;", ">")
                                           .replace ("&lt;", "<")
                                           .replace ("&amp;", "&");
            return value.substring (0, MAX_VALUE_CHARS);
        }

        // Skips to the next "<" and collects the tag to the first ">" outside
        // quotes, at most 255 characters. False at the end of the body or at
        // a zero byte.
        bool NextTag (juce::String& tag)
        {
            while (m_pos < m_size && m_body[m_pos] != '<')
            {
                if (m_body[m_pos] == 0)
                    return false;
                ++m_pos;
            }
            if (m_pos >= m_size)
                return false;
            std::string text;
            bool quoted = false;
            while (m_pos < m_size && static_cast<int> (text.size()) < MAX_TAG_CHARS)
            {
                const char c = m_body[m_pos++];
                if (c == 0)
                    return false;
                text.push_back (c);
                if (c == '"')
                    quoted = ! quoted;
                else if (c == '>' && ! quoted)
                    break;
            }
            tag = juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
            return true;
        }

        // The first track whose first voice is listed on the port; -1 none.
        int TrackOnPort (int port) const
        {
            const auto found = std::find (m_ports.begin(), m_ports.end(), port);
            return found == m_ports.end() ? -1 : static_cast<int> (found - m_ports.begin());
        }

        // Whether the track's mixer bus has a source node.
        bool HasNode (int t) const
        {
            const CInsert* insert = m_score.GetTrack (t)->GetInsert();
            return insert != nullptr && gTrackOutputLinks.getFirstSource != nullptr && gTrackOutputLinks.getFirstSource (*insert) >= 0;
        }

        // "<VSTI": the slot's track and the plug-in of the name; the tracks of
        // a plug-in this machine lacks go to port 0.
        void Instrument (const juce::String& tag)
        {
            const auto slot = Attribute (tag, "Slot");
            if (slot.has_value())
                m_slot = slot->getIntValue();
            if (! m_slot.has_value())
                return;
            const int port = PLUGIN_PORT + *m_slot;
            const juce::String name = Attribute (tag, "Name").value_or (juce::String());
            m_track = TrackOnPort (port);
            m_plugin = gScoreFileLinks.findPluginByName ? gScoreFileLinks.findPluginByName (name) : -1;
            if (m_plugin >= 0)
                return;
            for (std::size_t t = 0; t < m_ports.size(); ++t)
                if (m_ports[t] == port && HasNode (static_cast<int> (t)))
                {
                    m_score.GetTrack (static_cast<int> (t))->SetVoiceDevices (0);
                    m_ports[t] = 0;
                }
        }

        // "<Chunk": the state bytes after the tag, clamped to the body, given
        // to the plug-in that now feeds the current track.
        void State (const juce::String& tag)
        {
            const auto length = Attribute (tag, "Length");
            if (length.has_value())
                m_length = std::max (0, length->getIntValue());
            if (! m_length.has_value())
                return;
            const int n = std::min (*m_length, m_size - m_pos);
            if (m_track >= 0 && m_plugin >= 0)
            {
                m_matched[static_cast<std::size_t> (m_track)] = true;
                CTrack& track = *m_score.GetTrack (m_track);
                const int node = gTrackOutputLinks.bindPort != nullptr ? gTrackOutputLinks.bindPort (track, PLUGIN_PORT + m_plugin, true) : -1;
                if (node >= 0 && gScoreFileLinks.setPluginNodeState)
                    gScoreFileLinks.setPluginNodeState (node, juce::MemoryBlock (m_body + m_pos, static_cast<std::size_t> (n)));
            }
            m_pos += n;
            m_track = -1;
            m_plugin = -1;
        }

        // A track left without its state shares the node of another track
        // on its plug-in port, or plays through port 0.
        void ShareUnmatched()
        {
            for (std::size_t t = 0; t < m_ports.size(); ++t)
            {
                if (m_matched[t] || m_ports[t] < PLUGIN_PORT)
                    continue;
                CTrack& track = *m_score.GetTrack (static_cast<int> (t));
                int other = -1;
                for (std::size_t u = 0; u < m_ports.size() && other < 0; ++u)
                    if (u != t && m_ports[u] == m_ports[t])
                        other = static_cast<int> (u);
                const CInsert* insert = other >= 0 ? m_score.GetTrack (other)->GetInsert() : nullptr;
                const int node = insert != nullptr && gTrackOutputLinks.getFirstSource != nullptr ? gTrackOutputLinks.getFirstSource (*insert) : -1;
                if (node >= 0 && gTrackOutputLinks.bindPort != nullptr)
                {
                    gTrackOutputLinks.bindPort (track, NODE_PORT + node, false);
                    track.SetVoicePluginIndexes (node);
                }
                else if (HasNode (static_cast<int> (t)))
                {
                    track.SetVoiceDevices (0);
                }
            }
        }

        CScore& m_score;
        const char* m_body;
        int m_size;
        int m_pos = 0;
        std::vector<int> m_ports;           // each track's first-voice port
        std::vector<bool> m_matched;        // the track got its state
        std::optional<int> m_slot;          // of the last "<VSTI" that named one
        std::optional<int> m_length;        // of the last "<Chunk" that named one
        int m_track = -1;                   // of the last "<VSTI", until its state
        int m_plugin = -1;
    };
}

// The body whole, then its tags (not while previewing).
void ReadPluginChunk (CScore& score, CBinStream& stream)
{
    const int length = stream.OpenChunk (VSTD_TAG);
    juce::MemoryBlock body (static_cast<std::size_t> (std::max (0, length)), true);
    if (length > 0)
        stream.ReadBytes (body.getData(), length);
    stream.EndChunk();
    if (gPreviewOpen || length <= 0)
        return;
    CPluginChunkScan (score, body).Run();
}

// The 32 widths in order; a value the chunk lacks keeps its width unscaled.
void ReadNoteSpacingChunk (TNoteSpacing& spacing, CBinStream& stream)
{
    if (stream.OpenChunk (ALOT_TAG) > 0)
        for (auto& row : spacing.m_widths)
            for (std::int16_t& width : row)
                if (! stream.IsChunkExhausted())
                    width = ClampToField<std::int16_t> (stream.ReadShort() * 5);
    stream.EndChunk();
}
