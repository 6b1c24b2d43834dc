/*
 * Ties the order generation page to one assessment: takes its lock, prepares the run and lets the
 * user give the orders a destination of use. Enter must come first, since it records the
 * assessment id that AskDestination later looks up, and it prepares the run only once the lock is
 * held. Leave drops the staging rows again.
 */
#include "revenue/FrameGeneraRev.h"

#include "revenue/AssessmentHold.h"

#include "values/Formats.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "movements/DMGestGenerale.h"
#include "revenue/FrmDlgImpDest.h"

#include <QLabel>

namespace corvan::revenue {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// One row of a look-up by a bound key, as shown texts.
QVariantHash ReadRow(const QString& sql, const QVariant& key, const QStringList& languages, const QStringList& amounts = {})
{
    QVariantHash row;
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    // No session, a failed open and a key without a row all end in an empty hash, so callers test
    // isEmpty or take the defaults of value().
    if (!g || !g->Session())
        return row;
    TCVOraQuery q(g->Session(), sql);
    q.setMultiLanguageFields(languages);
    for (const QString& a : amounts)
        q.setColumnType(a, FieldType::Amount);
    q.paramByName(L("ID")).setValue(key);
    try {
        q.open();
    } catch (const EDatabaseError&) {
        return row;
    }
    if (q.active() && !q.isEmpty())
        for (int i = 0; i < q.fieldCount(); ++i)
            row.insert(q.fieldAt(i)->fieldName().toUpper(), q.fieldAt(i)->displayText().trimmed());
    return row;
}

} // namespace

TFrameGeneraRev::TFrameGeneraRev(QWidget* parent) : TFrameGenera(Host::RevenueWizard, parent)
{
    connect(this, &TFrameGenera::destinationRequested, this, &TFrameGeneraRev::AskDestination);
}

bool TFrameGeneraRev::Enter(const QString& idAcc, QString& lockStamp, bool& locked)
{
    m_idAcc = idAcc;
    // lockStamp and locked belong to the caller and change only after Lock succeeds; a later entry
    // with locked already true goes straight to Prepare.
    if (!locked) {
        TAssessmentHold hold{idAcc, lockStamp, false};
        if (!hold.Lock())
            return false;
        lockStamp = hold.lockStamp;
        locked = true;
    }
    Run run;
    run.sourceId = idAcc;
    Prepare(run);
    return true;
}

void TFrameGeneraRev::Leave() { DeleteStaging(); }

void TFrameGeneraRev::AskDestination()
{
    const QVariantHash acc = ReadRow(L("SELECT IMPDEST, DISPIMPDEST, IDCAPITOLO FROM VWFRMCFACC WHERE IDACC = :ID"), m_idAcc.toLongLong(), {},
                                     {L("IMPDEST"), L("DISPIMPDEST")});
    // Both are copies for the dialog to edit; SetDestination gets them only after it returned 1.
    QString idDest = DestinationId(), impDest = DestinedAmount();
    if (TFormDlgImpDest::ShowForm(acc.value(L("IMPDEST")).toString(), acc.value(L("DISPIMPDEST")).toString(), acc.value(L("IDCAPITOLO")).toString(),
                                  L("N"), idDest, impDest) != 1)
        return;
    const QString amount = impDest.trimmed().isEmpty() ? QString() : FormatCurrency(Amount::parse(impDest).value_or(Amount()));
    // A typed zero or a text that does not parse counts as no amount: with 0 and a destination the
    // label shows the description alone, with 0 and no destination it stays empty.
    const bool hasAmount = !amount.isEmpty() && !Amount::parse(impDest).value_or(Amount()).isZero();
    const QVariantHash dest = idDest.trimmed().isEmpty()
                                  ? QVariantHash()
                                  : ReadRow(L("SELECT DESDEST FROM CFDESTINAZIONI WHERE IDDEST = :ID"), idDest.trimmed().toLongLong(), {L("DESDEST")});
    QString text;
    if (!dest.isEmpty())
        text = hasAmount ? L("€ ") + amount + L(" - ") + dest.value(L("DESDEST")).toString() : dest.value(L("DESDEST")).toString();
    else if (hasAmount)
        text = L("€ ") + amount;
    SetDestination(idDest, impDest, text);
}

} // namespace corvan::revenue
