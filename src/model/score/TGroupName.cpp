#include "model/score/TGroupName.h"

#include "model/items/CXmlAttr.h"

namespace
{
    // The attributes of a group name in writing order, for the writer and the
    // reader alike: the range always, the offsets only when set, both texts.
    template <typename TRecord, typename TVisitor>
    void ForEachGroupNameField (TRecord& g, TVisitor&& f)
    {
        f.Int ("topTrack", g.topTrack);
        f.Int ("bottomTrack", g.bottomTrack);
        f.IntIfNonZero ("nameHOffset", g.nameHOffset);
        f.IntIfNonZero ("nameVOffset", g.nameVOffset);
        f.IntIfNonZero ("abbrHOffset", g.abbrHOffset);
        f.IntIfNonZero ("abbrVOffset", g.abbrVOffset);
        f.String ("name", g.name);
        f.String ("abbr", g.abbr);
    }
}

// The range always, the offsets only when set, both texts always.
void TGroupName::WriteXml (juce::XmlElement& element) const
{
    ForEachGroupNameField (*this, CXmlAttr::CFieldWriter { element });
}

// Whatever the element lacks stays as it was.
void TGroupName::ReadXml (const juce::XmlElement& element)
{
    ForEachGroupNameField (*this, CXmlAttr::CFieldReader { element, CXmlAttr::TMissing::KEEP });
}
