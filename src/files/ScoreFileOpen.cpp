#include "files/ScoreFileOpen.h"

#include "model/items/TemplatePreview.h"
#include "files/BinaryScoreFile.h"
#include "files/FileResult.h"
#include "files/ScoreXmlFile.h"
#include "interchange/CMusicXmlImport.h"
#include "interchange/MidiFileImport.h"
#include "items/CBend.h"
#include "items/CDynamic.h"
#include "items/CGlissando.h"
#include "items/CHairpin.h"
#include "items/CLyric.h"
#include "items/CSlur.h"
#include "items/CSymbol.h"
#include "items/CTie.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "model/items/TError.h"
#include "prefs/TPrefs.h"

#include <algorithm>
#include <new>
#include <string>

namespace
{
    // Whether the extension (with its dot) is one of the list, any case.
    bool HasExtension (const juce::File& file, std::initializer_list<const char*> extensions)
    {
        const juce::String extension = file.getFileExtension();
        return std::any_of (extensions.begin(), extensions.end(),
                            [&extension] (const char* e) { return extension.equalsIgnoreCase (e); });
    }

    // The first four bytes of the file as text (fewer when it is shorter).
    std::string ReadMagic (const juce::File& file)
    {
        juce::FileInputStream in (file);
        char magic[4] = {};
        const int got = in.openedOk() ? in.read (magic, 4) : 0;
        return std::string (magic, static_cast<size_t> (std::max (0, got)));
    }

    // The steps every opened score takes.
    void FinishOpenedScore (CScore& score, const juce::File& file)
    {
        if (! gTemplatePreview)
        {
            file.setLastAccessTime (juce::Time::getCurrentTime());
            int next = 0;
            for (int t = 0; t < score.GetNumTracks(); ++t)
                next = std::max (next, score.GetTrack (t)->m_uniqueId + 1);
            score.m_nextTrackId = next;

            // Tracks on MIDI ports and built-in players get their sounds
            // now; plug-ins keep theirs in the graph's saved state.
            if (! gPreviewOpen)
            {
                score.CreateTrackInstances (false);
                for (int t = 0; t < score.GetNumTracks(); ++t)
                    if (CTrack* track = score.GetTrack (t); track->m_voices[0].deviceId < 2000)
                        track->SendVoiceSetup();
            }
        }
        score.UpdateLayout();
        if (score.GetNumTracks() > 0 && score.GetNumBars() > 0)
            score.SetCurPosition (0, -1, 0, -1);
    }
}

// Every live item of the track-bars that keeps offsets copied from a linked item clears them.
void ClearCopiedOffsets (CScore& score)
{
    for (int t = 0; t < score.GetNumTracks(); ++t)
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (t, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                switch (item->GetType())
                {
                    case DYNAMIC_OBJ:   static_cast<CDynamic&> (*item).CopyChildOffset (nullptr); break;
                    case BEND_OBJ:      static_cast<CBend&> (*item).CopyChildOffset (nullptr); break;
                    case LYRIC_OBJ:     static_cast<CLyric&> (*item).CopyChildOffset (nullptr); break;
                    case GLISSANDO_OBJ: static_cast<CGlissando&> (*item).CopyChildOffset (nullptr); break;
                    case SYMBOL_OBJ:    static_cast<CSymbol&> (*item).CopyChildOffset (nullptr); break;
                    case HAIRPIN_OBJ:   static_cast<CHairpin&> (*item).CopyChildOffset (nullptr); break;
                    case TIE_OBJ:       static_cast<CTie&> (*item).CopyChildOffset (nullptr); break;
                    case SLUR_OBJ:      static_cast<CSlur&> (*item).CopyChildOffset (nullptr); break;
                    default:            break;
                }
        }
}


// The reader's code, or the code of what it throws.
TErrorCode RunScoreReader (const std::function<TErrorCode()>& reader)
{
    gErrorCode = ERROR_NONE;
    try
    {
        return reader();
    }
    catch (const TError& error)
    {
        return error.m_code != ERROR_NONE ? error.m_code : ERROR_CORRUPTED_FILE;
    }
    catch (const std::bad_alloc&)
    {
        return ERROR_OUT_OF_MEMORY;
    }
    catch (...)
    {
        return ERROR_CORRUPTED_FILE;
    }
}

// Path test, reader by extension, then the common steps.
TErrorCode LoadScoreFile (CScore& score, const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return ERROR_FILE_NOT_FOUND;

    TErrorCode code = ERROR_INVALID_FILE;
    if (HasExtension (file, { ".stvml", ".stvx", ".lrwx" }))
    {
        code = RunScoreReader ([&] { return ReadScoreXmlFile (score, file); });
        if (code == ERROR_NONE)
            score.SetFilePath (file.withFileExtension (NATIVE_EXTENSION));
    }
    else if (HasExtension (file, { ".xml", ".mxl", ".musicxml" }))
    {
        gPrefs.m_importInputFolder = file.getParentDirectory().getFullPathName();
        code = RunScoreReader ([&] { return static_cast<TErrorCode> (ImportMusicXmlFile (score, file)); });
        if (code == ERROR_NONE)
            ClearCopiedOffsets (score);
    }
    else if (HasExtension (file, { ".mid" }))
    {
        gPrefs.m_importInputFolder = file.getParentDirectory().getFullPathName();
        code = RunScoreReader ([&] { return static_cast<TErrorCode> (LoadMidiScoreFile (score, file)); });
    }
    else if (HasExtension (file, { ".stv", ".lrw" }))
    {
        // The binary formats are told apart by their first four bytes; the
        // old Mac ("STDC") and version-2 ("STP0", "STP1") files have no
        // reader yet and answer 3 like any unknown type.
        if (ReadMagic (file) == "STSC")
        {
            code = RunScoreReader ([&] { return ReadBinaryScore (score, file); });
            if (code == ERROR_NONE)
                ClearCopiedOffsets (score);
        }
    }
    if (code != ERROR_NONE)
        return code;

    FinishOpenedScore (score, file);
    return ERROR_NONE;
}

// Page view for the write, the view restored afterwards.
TErrorCode SaveScoreFile (CScore& score, const juce::File& target)
{
    const bool linear = score.m_bLinearView;
    score.m_bLinearView = false;
    const TErrorCode code = WriteScoreFile (score, target);
    score.m_bLinearView = linear;
    return code;
}
