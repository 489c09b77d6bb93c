#include "app/PageDrops.h"

#include "app/CAlert.h"
#include "app/CBlankPagePane.h"
#include "app/CMainView.h"
#include "app/CPagePane.h"
#include "app/PageEditing.h"
#include "commands/OpenScores.h"
#include "commands/TOpenScoreList.h"
#include "devices/DevicePortLinks.h"
#include "interchange/MidiFileDrop.h"
#include "items/CGuitarFrame.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/TToolState.h"
#include "ui/panels/CDragExprFrame.h"
#include "platform/AsciiCase.h"

#include <algorithm>
#include <array>

TPageDropLinks gPageDropLinks;

namespace
{
    const juce::String FRAME_DROP ("FrameDrop");
    const juce::String EXPRESSION_DROP ("ExprDrop");
    const juce::String INSTRUMENT_DROP ("InstrumentDrop");
    const juce::String PRESET_DROP ("UserPresetDrop");
    const juce::String FILE_TREE_DROP ("FileTree");

    constexpr int DROP_PLUGIN_DEVICE = 2000;
    constexpr int DROP_NODE_DEVICE = 3000;
    // The built-in players.
    constexpr int FIRST_PLAYER = 0;
    constexpr int SECOND_PLAYER = 1;
    constexpr int DROP_NUM_CHANNELS = 16;

    bool HasExtension (const juce::String& path, const char* extension)
    {
        return AsciiCase::Equal (juce::File::createFileWithoutCheckingPath (path).getFileExtension(), juce::String (".") + extension);
    }

    bool DropScoreHasTracks (const CScore& score)
    {
        return score.GetNumTracks() > 0 && score.GetNumBars() > 0;
    }

    // A MIDI file imported at the point, any other file opened while fewer
    // than four scores are open.
    void TakeFile (CPagePane& pane, const juce::File& file, juce::Point<int> point)
    {
        if (HasExtension (file.getFullPathName(), "mid"))
        {
            if (CScore* score = gScore)
            {
                score->m_context.m_page = pane.GetPageIndex();
                score->m_context.m_pView = &pane;
            }
            if (gPageDropLinks.importMidi)
                gPageDropLinks.importMidi (file, pane, point);
            return;
        }
        const int open = gPageDropLinks.countOpenScores ? gPageDropLinks.countOpenScores() : 0;
        if (open >= PageDrops::MAX_OPEN_SCORES)
            ShowNoRoomToOpen (file);
        else if (gPageDropLinks.openScore)
            gPageDropLinks.openScore (file);
    }

    // The device a track's first voice plays on, as a request names it.
    int TrackDevice (const CTrack& track)
    {
        const TTrackVoice& voice = track.m_voices[0];
        if (voice.deviceId >= DROP_PLUGIN_DEVICE && voice.deviceId < DROP_NODE_DEVICE)
            return DROP_NODE_DEVICE + voice.pluginIndex;
        return voice.deviceId;
    }

    // The point lies between the top line of the staff's first row and the
    // bottom line of its last.
    bool OnStaff (const CStaff& staff, juce::Point<int> point)
    {
        return point.y >= staff.GetTopLineY (0) && point.y <= staff.GetBottomLineY (-1);
    }

    // A free channel for the request, or the question when there is none;
    // false when the drop is abandoned.
    bool ChooseChannel (TInstrumentRequest& request)
    {
        if (request.device >= DROP_PLUGIN_DEVICE && request.device < DROP_NODE_DEVICE)
        {
            request.channel = 0;
            return true;
        }
        const int free = PageDrops::FindFreeChannel (request.device);
        if (free >= 0)
        {
            request.channel = free;
            return true;
        }
        const juce::String name = gPageDropLinks.deviceName ? gPageDropLinks.deviceName (request.device) : juce::String();
        if (name.contains ("Vienna") || name.contains ("Kontakt"))
            return true;

        juce::String question;
        int switchTo = -1;
        if (request.device >= DROP_NODE_DEVICE)
            question = juce::translate ("Do you want to create a new instance of the plugin");
        else if (request.device == FIRST_PLAYER && PageDrops::FindFreeChannel (SECOND_PLAYER) >= 0)
        {
            question = juce::translate ("Do you want to use") + " GM Player 2";
            switchTo = SECOND_PLAYER;
        }
        else if (request.device == SECOND_PLAYER && PageDrops::FindFreeChannel (FIRST_PLAYER) >= 0)
        {
            question = juce::translate ("Do you want to use") + " GM Player 1";
            switchTo = FIRST_PLAYER;
        }
        else
            question = juce::translate ("Do you want to continue and use channel '1'");

        if (! CAlert::AskYesCancel (juce::translate ("Problem"), juce::translate ("There are no free channels for this device."),
                                    question + " " + juce::translate ("or cancel?")))
            return false;
        if (switchTo >= 0)
        {
            request.device = switchTo;
            request.channel = PageDrops::FindFreeChannel (switchTo);
        }
        else
            request.channel = 0;
        return true;
    }

    // The library's instrument inserted as the first track, put on the
    // track under the point, or inserted above or below it.
    void DropInstrument (CPagePane& pane, juce::Point<int> point)
    {
        CScore* score = gScore;
        if (score == nullptr || ! gPageDropLinks.libraryInstrument)
            return;
        std::optional<TInstrumentRequest> chosen = gPageDropLinks.libraryInstrument();
        if (! chosen.has_value())
            return;
        TInstrumentRequest request = *chosen;
        request.second = -1;
        score->m_context.m_page = pane.GetPageIndex();
        score->m_context.m_pView = &pane;

        if (! DropScoreHasTracks (*score))
        {
            request.track = 0;
            request.channel = 0;
            request.below = false;
            if (gPageDropLinks.insertTrack)
                gPageDropLinks.insertTrack (request, false);
        }
        else
        {
            score->HitTest (point, score->m_context);
            TScoreContext& context = score->m_context;
            request.track = context.m_track;
            const CStaff* staff = context.GetStaff (*score);
            const CTrack* track = context.GetTrack (*score);
            const bool onStaff = staff != nullptr && OnStaff (*staff, point);
            const bool below = staff != nullptr && point.y > staff->GetBottomLineY (-1);
            const bool ownDevice = track != nullptr && request.device == TrackDevice (*track);

            if (onStaff && ownDevice)
                request.channel = track->m_voices[0].channel;
            else if (! ChooseChannel (request))
                return;

            if (onStaff)
            {
                if (gPageDropLinks.changeTrackDevice)
                    gPageDropLinks.changeTrackDevice (request);
            }
            // The count of tracks decides: a score that already holds the
            // most tracks takes no further one wherever it is dropped.
            else if (score->GetNumTracks() < PageDrops::MAX_TRACKS && gPageDropLinks.insertTrack)
            {
                request.below = below;
                gPageDropLinks.insertTrack (request, below);
            }
        }
        pane.repaint();
        if (gPageDropLinks.repaintViews)
            gPageDropLinks.repaintViews();
    }

    // The preset applied to the track under the point.
    void DropPreset (CPagePane& pane, juce::Point<int> point)
    {
        CScore* score = gScore;
        if (score == nullptr || ! gPageDropLinks.applyPreset)
            return;
        const juce::String preset = gPageDropLinks.libraryPreset ? gPageDropLinks.libraryPreset() : juce::String();
        score->m_context.m_page = pane.GetPageIndex();
        if (! DropScoreHasTracks (*score))
        {
            gPageDropLinks.applyPreset (0, false, false, preset);
            return;
        }
        score->HitTest (point, score->m_context);
        const CStaff* staff = score->m_context.GetStaff (*score);
        gPageDropLinks.applyPreset (score->m_context.m_track, staff != nullptr && OnStaff (*staff, point),
                                    staff != nullptr && point.y > staff->GetBottomLineY (-1), preset);
    }
}

// Score files through the open-score list, device names from the ports,
// the views repainted by the main view; the file tree's selection.
void ResetPageDropLinks()
{
    gPageDropLinks = TPageDropLinks {};
    gPageDropLinks.importMidi = [] (const juce::File& file, CPagePane&, juce::Point<int> point) {
        if (CScore* score = gScore)
            ImportMidiDrop (*score, point, file);
    };
    gPageDropLinks.openScore = [] (const juce::File& file) { OpenScoreFile (gOpenScores, file, true); };
    gPageDropLinks.countOpenScores = [] { return gOpenScores.GetOpenScoreCount(); };
    gPageDropLinks.deviceName = [] (int device) { return GetPortName (device, false); };
    gPageDropLinks.repaintViews = [] {
        if (gMainView != nullptr)
            gMainView->RepaintViews();
    };
    gPageDropLinks.selectedFile = [] (juce::Component* source) {
        auto* tree = dynamic_cast<juce::FileTreeComponent*> (source);
        return tree != nullptr ? tree->getSelectedFile() : juce::File();
    };
    // A technique button of the inspector's "Expressions" page drags its
    // technique in the drag pane.
    gPageDropLinks.draggedExpression = DraggedExpression;
}

// The first file's extension, without regard to case. A MIDI file is not
// taken on a part: its notes would go into the part's copy of the music.
bool PageDrops::IsInterestedInFiles (const juce::StringArray& files)
{
    const juce::String first = files.isEmpty() ? juce::String() : files[0];
    return (HasExtension (first, "mid") && ! InsertToolRefused()) || HasExtension (first, "stvx");
}

// The first file, imported or opened.
void PageDrops::FilesDropped (CPagePane& pane, const juce::StringArray& files, juce::Point<int> point)
{
    const juce::String first = files.isEmpty() ? juce::String() : files[0];
    TakeFile (pane, juce::File::createFileWithoutCheckingPath (first), point);
}

// The five descriptions; no instrument onto a blank page. A chord frame
// or an expression would be put into the music, which waits for the full
// score while a part is shown: the drag is refused there, as a person sees.
bool PageDrops::IsInterestedInSource (const CPagePane& pane, const juce::String& description)
{
    if (pane.IsBlankPage() && description == INSTRUMENT_DROP)
        return false;
    if ((description == FRAME_DROP || description == EXPRESSION_DROP) && InsertToolRefused())
        return false;
    return description == FRAME_DROP || description == EXPRESSION_DROP || description == INSTRUMENT_DROP
        || description == PRESET_DROP || description == FILE_TREE_DROP;
}

// Without tracks or measures only instruments and presets; otherwise each
// description to its operation.
void PageDrops::ItemDropped (CPagePane& pane, const juce::String& description, juce::Component* source, juce::Point<int> point)
{
    CScore* score = gScore;
    if (score == nullptr)
        return;
    if (! DropScoreHasTracks (*score) && description != INSTRUMENT_DROP && description != PRESET_DROP)
        return;

    if (description == PRESET_DROP)
        DropPreset (pane, point);
    else if (description == FRAME_DROP)
    {
        auto* item = static_cast<CScoreItem*> (score->m_context.m_pItem);
        if (item != nullptr && item->GetType() == GUITARFRAME_OBJ)
        {
            const CGuitarFrame frame = *static_cast<const CGuitarFrame*> (static_cast<CBarItem*> (item));
            if (auto* blank = dynamic_cast<CBlankPagePane*> (&pane))
                blank->DropChordSymbol (frame, point);
            else
                PageEditing::DropChordSymbol (pane, frame, point);
        }
    }
    else if (description == EXPRESSION_DROP)
    {
        if (gPageDropLinks.draggedExpression)
            if (const auto record = gPageDropLinks.draggedExpression (source))
                PageEditing::DropExpression (pane, *record, point);
    }
    else if (description == FILE_TREE_DROP)
    {
        const juce::File file = gPageDropLinks.selectedFile ? gPageDropLinks.selectedFile (source) : juce::File();
        if (file != juce::File())
            TakeFile (pane, file, point);
    }
    else if (description == INSTRUMENT_DROP && ! pane.IsBlankPage())
        DropInstrument (pane, point);
}

// Channels of the voices of every track that play on the device.
int PageDrops::FindFreeChannel (int device)
{
    CScore* score = gScore;
    if (score == nullptr)
        return 0;
    std::array<bool, DROP_NUM_CHANNELS> used {};
    for (int t = 0; t < score->GetNumTracks(); ++t)
    {
        const CTrack& track = *score->GetTrack (t);
        const int voices = std::clamp<int> (track.m_numVoices, 1, CTrack::NUM_VOICES);
        for (int v = 0; v < voices; ++v)
        {
            const TTrackVoice& voice = track.m_voices[v];
            const int on = voice.deviceId >= DROP_PLUGIN_DEVICE && voice.deviceId < DROP_NODE_DEVICE
                               ? DROP_NODE_DEVICE + voice.pluginIndex : voice.deviceId;
            if (on == device && voice.channel < DROP_NUM_CHANNELS)
                used[voice.channel] = true;
        }
    }
    for (int c = 0; c < DROP_NUM_CHANNELS; ++c)
        if (! used[static_cast<std::size_t> (c)])
            return c;
    return -1;
}
