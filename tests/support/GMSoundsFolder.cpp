#include "support/GMSoundsFolder.h"

#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"

// The folders under a new temporary root, with an empty "Resources".
TGMSoundsFolder::TGMSoundsFolder()
{
    m_root.getFile().createDirectory();
    CSystemFolders::PointAt (m_root.getFile());
    SetProgramNames ("Kestrelbay", "Staverly 5");
    GetSharedDataFolder ("Resources").createDirectory();
}

// The bank linked in as "GM Sounds", as the program's data tree does.
TGMSoundsFolder::TGMSoundsFolder (const juce::File& bank) : TGMSoundsFolder()
{
    bank.createSymbolicLink (BankFile(), true);
}

// The bytes written as "GM Sounds".
TGMSoundsFolder::TGMSoundsFolder (const std::vector<std::uint8_t>& bytes) : TGMSoundsFolder()
{
    BankFile().replaceWithData (bytes.data(), bytes.size());
}

// The machine's folders again, the tree gone.
TGMSoundsFolder::~TGMSoundsFolder()
{
    ResetDataFolders();
    m_root.getFile().deleteRecursively();
}

// "<data>/<maker>/<application>/Resources/GM Sounds".
juce::File TGMSoundsFolder::BankFile() const
{
    return GetSharedDataFolder ("Resources").getChildFile ("GM Sounds");
}

// Installed by scripts/setup.sh (timgm6mb-soundfont).
juce::File TGMSoundsFolder::InstalledBank()
{
    const juce::File bank ("/usr/share/sounds/sf2/TimGM6mb.sf2");
    return bank.existsAsFile() ? bank : juce::File();
}
