#pragma once
// The list print of any table: a code column, a description column and, when asked, a check-box
// column, with the title, the row count and a cover page (templates "RPTTabelleBase.rtm" and
// "RPTCopTabelleBase.rtm" of the folder "Report").

#include "platform/report/Document.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Render.h"
#include "print/PrintClass.h"
#include <QStringList>
#include <vector>

class QWidget;

namespace corvan::print {

// One column descriptor: "T§CODQUERY§Codice§", check box "C§FLATTIVO§Attivo§S§N".
struct TabBaseColumn {
    QString kind, field, caption, trueValue, falseValue;
};
std::vector<TabBaseColumn> ParseDescrittori(const QStringList& descriptors);

enum class OrdineTabBase { Codice, Descrizione };

struct StampaTabBaseResult {
    std::shared_ptr<report::Document> list, cover;
    QString error;   // a template refused or missing
    bool empty = false; // "Report Vuoto": nothing to print
};

// Lays out the list (rows in the chosen order) and its cover.
StampaTabBaseResult PreparaStampaTabBase(const OptionSource& options, const QString& title, const QStringList& descriptors,
                                         report::DataPipeline& data, OrdineTabBase order);

// Prints after the printer dialog: the cover first when wanted and the print does not go to a file.
report::PrintOutcome StampaTabBase(const StampaTabBaseResult& r, QWidget* parent, bool withCover, QString* error = nullptr);

} // namespace corvan::print
