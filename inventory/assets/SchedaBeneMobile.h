#pragma once
// The card print of a movable asset ("SCHEDA BENE MOBILE", template RptSchedaBeniMobili.rtm): the
// server's view of the asset's descriptions, the asset and the lists of its card, nine pipelines.
// The register prints it from its tool bar; the inventory's other prints call it as it is.

#include <QString>
#include <memory>

namespace corvan::report {
class Document;
}

namespace corvan::inventory {

class TDMInventario;
class TDMStampeInv;

// The document of the asset `key`, in the language of `digit` ('0' Italian, '1' German); null when
// the view or the template failed (the message shown, the lists left as they were). The card's lists
// stay on the asset they stood on. `bilingual`: the template of both languages, `digit`'s first.
std::shared_ptr<report::Document> StampaSchedaBeneMobile(TDMInventario* inv, TDMStampeInv* prints, const QString& key, QChar digit,
                                                          const QString& caption, bool bilingual = false);

} // namespace corvan::inventory
