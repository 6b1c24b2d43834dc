/*
 * Prints the card of one movable asset. A stored function prepares a view of descriptions for the
 * session, two queries of the print module read the asset and that view, and the asset's lists
 * come from the inventory module. The template is then loaded and run with one pipeline per
 * dataset. A null document is returned when any of these steps fails, with a message for template
 * and run errors but none when the view cannot be prepared.
 */
#include "inventory/assets/SchedaBeneMobile.h"

#include "base/MsgDlg.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDMStampeInv.h"
#include "movements/DMGestGenerale.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TemplateReader.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <vector>

namespace corvan::inventory {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
const QStringList kDescriptions { L("DESTIPOBENE"), L("DESAMMCOEFF"), L("DESTITOLOPROPR"), L("DESPROVENIENZA"), L("DESCONSERVAZ"), L("DESBMCLASSE"),
    L("DESBMCATEGORIA") };
const QStringList kAssetLanguages { L("DESBENEMOBILE"), L("NOTE"), L("NOTEPROVEN"), L("DESBMCLASSE"), L("DESBMCATEGORIA"), L("DESCONSERVAZ") };

// The language columns set, each with its versions X__0 and X__1 for the bilingual template.
void LanguageFields(TCVOraQuery* q, const QStringList& columns)
{
    // The queries belong to the print module and are used again, so a calculated field is added
    // just when it is not there yet. DESBMCLASSE gets DESBMCLASSE__0 and DESBMCLASSE__1.
    q->setLanguageFields(columns);
    for (const QString& c : columns)
        for (int n = 0; n < 2; ++n)
            if (!q->findField(c + QStringLiteral("__%1").arg(n)))
                q->addCalcField(c + QStringLiteral("__%1").arg(n), FieldType::Text, 4000);
}
} // namespace

std::shared_ptr<report::Document> StampaSchedaBeneMobile(TDMInventario* inv, TDMStampeInv* prints, const QString& key, QChar digit,
                                                          const QString& caption, bool bilingual)
{
    movements::TDMGestGenerale* gg = movements::TDMGestGenerale::instance();
    // Eight arguments by position: the key at 0, five blanks, the session code at 6 and at 7 the
    // place of the result, read below as the view's name.
    QStringList args { key.trimmed(), QString(), QString(), QString(), QString(), QString(), GetSessionCode(), L("?") };
    if (key.trimmed().isEmpty() || !gg || !gg->Proc() || !CallStoredFunction(gg->Proc(), L("pkInventStampe"), L("fnVwPRNBeneMobile"), args))
        return {};
    const QString view = args.value(7).trimmed();
    // an empty name never reaches a query
    if (view.isEmpty())
        return {};

    // the lists on the asset, put back as they were afterwards
    const QString before = inv->SatellitiDi();
    if (before != key.trimmed())
        inv->ApriSatelliti(key);
    // The destructor puts the lists back on every way out, the early returns included. Being
    // declared before the pipelines and the runner, it is destroyed after them, so the lists do
    // not move while those still exist.
    struct Restore {
        TDMInventario* inv;
        QString key, before;
        ~Restore()
        {
            if (before != key)
                inv->ApriSatelliti(before);
        }
    } restore { inv, key.trimmed(), before };

    TCVOraQuery* asset = prints->Query1;
    // The query may still carry the SQL and master of another print, so it is closed and detached
    // before the new text is set.
    asset->close();
    asset->setMasterSource(nullptr);
    asset->setSql(TDMInventario::AssetSql(true));
    LanguageFields(asset, kAssetLanguages);
    asset->setFilterSql(L("b.IDBENEMOBILE = :IDBENEPRN"));
    // The parameter belongs to the filter text, so the filter is set first. A key that is not a
    // whole number converts to 0.
    asset->paramByName(L("IDBENEPRN")).setValue(key.trimmed().toLongLong());
    for (const char* amount : { "IMPUNITA", "IMPTOTALE", "IMPTOTATTUALE", "IMPAMMORT", "IMPATTUALE" })
        asset->setColumnType(L(amount), FieldType::Amount);
    asset->setColumnType(L("DTAPROVEN"), FieldType::Date);
    asset->open();
    TCVOraQuery* descriptions = prints->Query;
    descriptions->close();
    descriptions->setMasterSource(nullptr);
    // A view name cannot be a bound parameter and is joined into the text; the key is bound.
    descriptions->setSql(L("SELECT * FROM ") + view + L(" WHERE IDBENEMOBILE = :IDBENEMOBILE"));
    LanguageFields(descriptions, kDescriptions);
    // Clears any filter left from an earlier use of this query.
    descriptions->setFilterSql(QString());
    descriptions->paramByName(L("IDBENEMOBILE")).setValue(key.trimmed().toLongLong());
    descriptions->open();

    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(digit);
    const QString file = L("RptSchedaBeniMobili.rtm");
    const QString path = print::TemplatePath(options, file, &menu, bilingual, false);
    // A template not found becomes a result without a report but with its text, so it and a failed
    // load share the message below.
    report::TemplateResult t = path.isEmpty() ? report::TemplateResult { nullptr, print::TemplateNotFoundText(options, file, &menu, bilingual, false) }
                                              : report::loadTemplate(path);
    if (!t) {
        ShowMsgDlg(caption, t.error, IconError, BtnOk);
        return {};
    }
    if (bilingual)
        print::AdattaReportBilingue(options, *t.report, digit);
    const std::pair<const char*, TDataSet*> sources[] = { { "DBPipeBene", asset }, { "DBPipeDescr", descriptions },
        { "DBPipeProven", inv->PIBeniMobProven }, { "DBPipeLocaliz", inv->PIBMLocalizzaz }, { "DBPipeConsegn", inv->PIConsegnatari },
        { "DBPipeAmmort", inv->PIPianoAmmort }, { "DBPipeVariaz", inv->PIVariazBeni }, { "DBPipeAssic", inv->PIAssicuraz },
        { "DBPipecessaz", inv->PIBeniMobCessaz } };
    // The runner gets plain pointers, so the vector owns the pipelines and is declared first in
    // order to outlive it. Held by unique_ptr, they keep their addresses while the vector grows.
    std::vector<std::unique_ptr<report::DataSetPipeline>> pipes;
    report::ReportRunner runner(t.report);
    for (const auto& [name, data] : sources) {
        // The lists may stand on any row, so each dataset is taken back to its first before the
        // run.
        data->first();
        pipes.push_back(std::make_unique<report::DataSetPipeline>(L(name), data));
        runner.setPipeline(pipes.back().get());
    }
    report::RunResult r = runner.run();
    // Closed after the run, which reads their rows, and before the result is tested, so a failed
    // run closes them too.
    asset->close();
    descriptions->close();
    if (!r) {
        ShowMsgDlg(caption, r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

} // namespace corvan::inventory
