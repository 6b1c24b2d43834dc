/*
 * Codes held by a movement row become the texts shown beside them, and amounts become label texts.
 * Descriptions come by two routes: a one-off query on the session through OneText(), or a search
 * in a list already open in TDMGestGenerale through SharedText(). Empty codes are turned away
 * before either route is taken. ShowActCentreManager() combines these look-ups to fill three
 * labels of a page, while ShowMovementTotals() takes its figures from a stored function.
 */
#include "movements/MovementLabels.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "movements/DMGestGenerale.h"
#include "values/Formats.h"

#include <QLabel>

namespace corvan::movements {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The one text of a query on one code; "" when it finds nothing or cannot be read.
QString OneText(TCVOraSession* session, const QString& sql, const char* param, const QVariant& value, const char* field,
                bool multiLanguage)
{
    if (!session)
        return QString();
    TCVOraQuery q(session, sql);
    // The field is declared multi-language before the query is opened; callers ask for this only
    // where the text has translations.
    if (multiLanguage)
        q.setMultiLanguageFields({L(field)});
    q.paramByName(L(param)).setValue(value);
    try {
        q.open();
        return q.isEmpty() ? QString() : table::ShownText(q.fieldByName(L(field)));
    } catch (const EDatabaseError&) {
        return QString();
    }
}

QString SharedText(TDataSet* list, const char* key, const QVariant& value, const char* field)
{
    // locate() moves the current row of the shared list and nothing here puts it back, so callers
    // must not count on that list's position afterwards.
    if (!list || !list->active() || !list->locate(L(key), value))
        return QString();
    return table::ShownText(list->fieldByName(L(field)));
}

} // namespace

QString ActDescription(TCVOraSession* session, const QString& idAtto)
{
    if (idAtto.trimmed().isEmpty())
        return QString();
    return OneText(session, L("SELECT DESESTESA FROM VWFRMCFATTI WHERE IDATTO = :IDATTO"), "IDATTO", idAtto.trimmed().toLongLong(), "DESESTESA",
                   true);
}

QString CentreDescription(const QString& numCdr)
{
    TDMGestGenerale* g = TDMGestGenerale::instance();
    if (!g || numCdr.trimmed().isEmpty())
        return QString();
    // The key is compared as a number, so "007" and "7" find the same centre.
    return SharedText(g->CfCentriResp, "NUMCDR", numCdr.trimmed().toLongLong(), "DESCDR");
}

QString ManagerDescription(TCVOraSession* session, const QString& codCdr)
{
    if (codCdr.trimmed().isEmpty())
        return QString();
    // the managers of every centre, not only of the centre the shared look-up stands on
    return OneText(session, L("SELECT DESRESP FROM VWFRMCFCENTRIRESP WHERE CODCDR = :CODCDR"), "CODCDR", codCdr.trimmed().toLongLong(),
                   "DESRESP", false);
}

QString SubjectName(TCVOraSession* session, const QString& idCredDeb)
{
    if (idCredDeb.trimmed().isEmpty())
        return QString();
    return OneText(session,
                   // the register's own display name: surname and name apart, or the company name
                   L("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = :IDCREDDEB"),
                   "IDCREDDEB", idCredDeb.trimmed().toLongLong(), "DENOMINAZIONE", false);
}

QString CostCentreDescription(const QString& codCdc)
{
    TDMGestGenerale* g = TDMGestGenerale::instance();
    if (!g || codCdc.trimmed().isEmpty())
        return QString();
    // This key is compared as text, unlike the centre and variation type keys, so leading zeros
    // count.
    return SharedText(g->CfCentroCostoRicavo, "CODCDC", codCdc.trimmed(), "DESCDC");
}

QString VariationTypeDescription(const QString& idTipoVar)
{
    TDMGestGenerale* g = TDMGestGenerale::instance();
    if (!g || idTipoVar.trimmed().isEmpty())
        return QString();
    return SharedText(g->CFTipiVar, "IDTIPOVAR", idTipoVar.trimmed().toLongLong(), "DESTIPOVAR");
}

QString ChapterDestinationOfUse(TCVOraSession* session, const QString& idCapitoloE)
{
    if (idCapitoloE.trimmed().isEmpty())
        return QString();
    // MIN settles on one destination when a chapter has several: of 7 and 3 it takes 3. An
    // aggregate without GROUP BY returns a row even when nothing matches, holding NULL, so the
    // result is then decided by ShownText() and not by the empty test in OneText().
    return OneText(session, L("SELECT MIN(IDDESTUSO) AS IDDESTUSO FROM VWFRMCFDESTUSO WHERE IDCAPITOLOE = :IDCAPITOLO"), "IDCAPITOLO",
                   idCapitoloE.trimmed().toLongLong(), "IDDESTUSO", false)
        .trimmed();
}

Amount SumColumn(TDataSet* list, const QString& field)
{
    if (!list || !list->active() || list->isEmpty() || !list->findField(field))
        return Amount();
    qint64 sum = 0;
    // The bookmark is taken before the walk and restored before the controls are switched on
    // again, so bound controls do not show the rows passed over.
    const TDataSet::Bookmark at = list->bookmark();
    list->disableControls();
    for (list->first(); !list->eof(); list->next())
        sum += list->fieldByName(field)->asAmount().cents();
    list->gotoBookmark(at);
    list->enableControls();
    return Amount::fromCents(sum);
}

QString ManagerLine(const QString& codResp)
{
    const QString code = codResp.trimmed();
    if (code.isEmpty())
        return QString();
    QString manager;
    if (TDMGestGenerale* g = TDMGestGenerale::instance(); g && g->CfResponsabili->active() && g->CfResponsabili->locate(L("CODRESP"), code))
        manager = table::ShownText(g->CfResponsabili->fieldByName(L("DESRESP")));
    // A code that no manager has still shows, with nothing after the dash: "12 - ".
    return code + L(" - ") + manager;
}

void ShowActCentreManager(TDataSet* row, bool hasRow, TCVOraSession* session, QLabel* act, QLabel* centre, QLabel* manager)
{
    // The row is touched only when hasRow is true, so a null row may be passed with false. Every
    // label is still written, which clears the texts of the row shown before.
    const auto text
        = [&](const char* field) { return hasRow ? table::Field(row, field).trimmed() : QString(); };
    act->setText(hasRow ? ActDescription(session, text("IDATTO")) : QString());
    const QString numCdr = text("NUMCDR");
    centre->setText(numCdr.isEmpty() ? QString() : numCdr + L(" - ") + CentreDescription(numCdr));
    manager->setText(ManagerLine(text("CODRESP")));
}

bool ShowMovementTotals(TCVStoredProc* proc, const QString& package, const QString& function, const QString& id,
                        const QList<QLabel*>& labels)
{
    if (id.trimmed().isEmpty())
        return false;
    // The id comes first, then one "?" per label as an output place. Three labels and id 17 give
    // {"17", "?", "?", "?"}, and the outputs are read back from positions 1 to 3.
    QStringList args{id.trimmed()};
    for (int i = 0; i < labels.size(); ++i)
        args << L("?");
    if (!CallStoredFunction(proc, package, function, args))
        return false;
    // Labels are written only after the call has succeeded. An output that cannot be parsed as an
    // amount shows as zero.
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setText(FormatCurrency(Amount::parse(args.value(1 + i).trimmed()).value_or(Amount())));
    return true;
}

} // namespace corvan::movements
