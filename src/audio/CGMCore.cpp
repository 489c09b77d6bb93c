#include "audio/CGMCore.h"

#include "platform/DataFolders.h"

// The bank is read after the first reset, so every part loads its program
// again once it is there; a missing bank leaves the parts silent.
CGMCore::CGMCore()
{
    MSynVoicesWtbl::SetBankFallback (false);
    Init();

    if (GetReader (0) == nullptr)
        return;

    m_bankResult = LoadBank (0, GetBankFile().getFullPathName().toRawUTF8());
    if (m_bankResult == 0)
        ReloadPrograms();
}

// The module frees its parts, maps and voices.
CGMCore::~CGMCore() = default;

// The bank file below the shared data folder.
juce::File CGMCore::GetBankFile()
{
    return GetSharedDataFolder ("Resources").getChildFile ("GM Sounds");
}
