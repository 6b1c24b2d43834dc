/*
 * Copies the current row of an entries' list into a TReg of trimmed texts, and turns the type flag
 * into its name and back.
 */
#include "economic/PrimaNotaReg.h"

#include "core/data/DataSet.h"

namespace corvan::economic {

namespace {

// A missing data set, a column the list lacks and a null value all give an empty text, so lists
// with fewer columns can be read too.
QString Text(const TDataSet* d, const char* field)
{
    const TField* f = d ? d->findField(QString::fromLatin1(field)) : nullptr;
    return f && !f->isNull() ? f->displayText().trimmed() : QString();
}

} // namespace

QString TypeName(const QString& flag)
{
    // an entry the server generated without a type is a normal one
    if (flag.trimmed().isEmpty() || flag == QLatin1String("0"))
        return QStringLiteral("Normale");
    return flag == QLatin1String("1") ? QStringLiteral("Rateo") : QStringLiteral("Risconto");
}

QString TypeFlag(const QString& name)
{
    if (name == QLatin1String("Normale"))
        return QStringLiteral("0");
    return name == QLatin1String("Rateo") ? QStringLiteral("1") : QStringLiteral("2");
}

TReg TReg::FromRow(const TDataSet* d)
{
    TReg r;
    // Without a row every text stays empty, Tipo too; a row with a blank flag gives "Normale"
    // instead.
    if (!d || !d->active() || d->isEmpty())
        return r;
    r.IdPrimaNota = Text(d, "IDPRIMANOTA");
    r.Eser = Text(d, "ESER");
    r.NumReg = Text(d, "NUMREG");
    r.DataReg = Text(d, "DATAREG");
    r.IdFaseBilFin = Text(d, "IDFASEBILFIN");
    r.DesFaseBilFin = Text(d, "DESFASEBILFIN");
    r.IdCapitolo = Text(d, "IDCAPITOLO");
    r.DtaIni = Text(d, "DTAINI");
    r.DtaFin = Text(d, "DTAFIN");
    r.Tipo = TypeName(Text(d, "FLTIPOREG"));
    r.TmsLock = Text(d, "TMSLOCK");
    return r;
}

} // namespace corvan::economic
