// The invoice lists (package "pkStampeIVA", fnVwPrnElencoFat): the purchase or sale invoices within
// the ranges given, one row per VAT line, written for the calling session into CIPRNELENCOFAT and
// named by a session view. Each row carries its invoice's amount (IMPFATT), what was paid of it
// (IMPPAG) and what is still to pay (IMPAPERTO), the due date and the language values joined.
//
// The payment state keeps: 4 every invoice; 1 those with nothing left to pay; 3 those with nothing
// paid and something to pay; 2 those paid in part. A cancelled invoice is owed nothing: it is listed
// only with 4. A range left empty chooses nothing out; every value is bound.
//
// VWPRNCISEZIVA is the list of sections the list forms offer, with the kind of their register.

#include "database/invoices/InvoiceSchema.h"
#include "database/invoices/InvoicesDatabase.h"

#include "values/Formats.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"

#include <mutex>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kPk = QStringLiteral("pkStampeIVA");
const QString kRows = QStringLiteral("CIPRNELENCOFAT");

void DeclareTables()
{
    Module& m = DeclareModule(S("invoicelistprints"), 1);
    // RIGA is the rate of the line (0 for an invoice without lines); the language columns hold
    // their versions joined; SENZACDR is 1 for the rows without a centre, which head the lists by
    // centre on both engines.
    Columns(m.table(kRows),
            S("*CODSES:i *IDFATT:i *RIGA:i IDSEZIVA:i DESSEZ:t1100 CODAERARIA:t9 NUMPROT:i DATAREG:d DATA:d TIPO:t1100 NUMDOC:t32 "
              "IDCREDDEB:i DESCREDDEB:t346 NUMCDR:i DESCDR:t4100 SENZACDR:i DESIVA:t1100 IMPONIBILE:a IMPOSTA:a IMPFATT:a IMPPAG:a "
              "IMPAPERTO:a NOTEPAG:t255 MOTIVAZANN:t4100 DATASCAD:d DTAANN:d"))
        .rate(S("VOCEIVA"));
    m.view(S("VWPRNCISEZIVA"),
           S("SELECT s.IDSEZIVA AS ID, s.IDSEZIVA, s.IDREGIVA, r.FLACQVEN, s.CODAERARIA, ") + MlAs(S("DESSEZ"), S("s")) +
               S(", s.FLRILIVA, s.CODSES, s.TMSLOCK FROM CISEZIVA s JOIN CIREGIVA r ON r.IDREGIVA = s.IDREGIVA"));
}

// A "dd/mm/yyyy" slot as an ISO date, null when empty; a text that is no date is refused.
QVariant DateSlot(CallContext& c, const char* name, const char* what)
{
    const QString text = c.text(S(name)).trimmed();
    if (text.isEmpty())
        return {};
    const auto d = ParseDate(text);
    if (!d)
        c.refuse(S("La data %1 non è valida: '%2' (gg/mm/aaaa).").arg(S(what), text));
    return d->toString(Qt::ISODate);
}

struct Conditions {
    QString sql;
    QVariantList values;

    void ifSet(const QVariant& value, const QString& condition)
    {
        if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()))
            return;
        sql += S(" AND ") + condition;
        values << (value.typeId() == QMetaType::QString ? QVariant(value.toString().trimmed()) : value);
    }
};

int InvoiceList(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QString kind = c.text(S("FLACQVEN")).trimmed().toUpper();
    if (kind != QLatin1String("A") && kind != QLatin1String("V"))
        return c.fail(S("Indicare il tipo di documento: acquisti (A) o vendite (V)."));
    const qint64 state = c.integer(S("TIPO")).value_or(4);
    if (state < 1 || state > 4)
        return c.fail(S("Stato dei pagamenti non valido: %1 (1, 2, 3 o 4).").arg(state));

    Conditions w;
    w.values << kind;
    w.ifSet(c.value(S("IDSEZIVADA")), S("f.IDSEZIVA >= ?"));
    w.ifSet(c.value(S("IDSEZIVAA")), S("f.IDSEZIVA <= ?"));
    w.ifSet(DateSlot(c, "DTAFATDA", "iniziale del documento"), S("f.DTAFAT >= ?"));
    w.ifSet(DateSlot(c, "DTAFATA", "finale del documento"), S("f.DTAFAT <= ?"));
    w.ifSet(c.value(S("NUMFATDA")), S("f.NUMFAT >= ?"));
    w.ifSet(c.value(S("NUMFATA")), S("f.NUMFAT <= ?"));
    w.ifSet(DateSlot(c, "DTAREGDA", "iniziale di registrazione"), S("f.DTAREG >= ?"));
    w.ifSet(DateSlot(c, "DTAREGA", "finale di registrazione"), S("f.DTAREG <= ?"));
    w.ifSet(c.value(S("IDCREDDEBDA")), S("f.IDCREDDEB >= ?"));
    w.ifSet(c.value(S("IDCREDDEBA")), S("f.IDCREDDEB <= ?"));
    w.ifSet(c.value(S("NUMCDRDA")), S("f.NUMCDR >= ?"));
    w.ifSet(c.value(S("NUMCDRA")), S("f.NUMCDR <= ?"));

    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(kRows), {c.sessionCode()});
    c.registerWorkTable(kRows);
    QVariantList values{c.sessionCode()};
    values += w.values;
    sql.exec(S("INSERT INTO %1 (CODSES, IDFATT, RIGA, IDSEZIVA, DESSEZ, CODAERARIA, NUMPROT, DATAREG, DATA, TIPO, NUMDOC, IDCREDDEB, "
               "DESCREDDEB, NUMCDR, DESCDR, SENZACDR, DESIVA, VOCEIVA, IMPONIBILE, IMPOSTA, IMPFATT, IMPPAG, IMPAPERTO, NOTEPAG, MOTIVAZANN, "
               "DATASCAD, DTAANN) SELECT ?, f.IDFATT, COALESCE(r.IDALIQ, 0), f.IDSEZIVA, %2, s.CODAERARIA, f.NUMPROT, f.DTAREG, f.DTAFAT, %3, "
               "f.NUMFAT, f.IDCREDDEB, cr.DENOMINAZIONE, f.NUMCDR, CASE WHEN f.NUMCDR IS NULL THEN NULL ELSE %4 END, "
               "CASE WHEN f.NUMCDR IS NULL THEN 1 ELSE 0 END, CASE WHEN r.IDALIQ IS NULL THEN NULL ELSE %5 END, a.ALIQ, r.IMPONIBILE, "
               "r.IMPOSTA, COALESCE(f.IMPFATT, 0), %6, %7, f.NOTEPAG, %8, f.DTASCAD, f.DTAANN "
               "FROM CIFATTURE f LEFT JOIN CITIPDOC t ON t.IDTIPDOC = f.IDTIPDOC LEFT JOIN CISEZIVA s ON s.IDSEZIVA = f.IDSEZIVA "
               "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = f.IDCREDDEB LEFT JOIN CFDESCENTRIRESP cd ON cd.NUMCDR = f.NUMCDR "
               "LEFT JOIN CIFATTALIQ r ON r.IDFATT = f.IDFATT LEFT JOIN CIALIQUOTE a ON a.IDALIQ = r.IDALIQ "
               "WHERE COALESCE(t.FLACQVEN, f.FLACQVEN) = ?%9")
                 .arg(kRows, MlJoinSql(S("DESSEZ"), S("s")), MlJoinSql(S("DESTIPDOC"), S("t")), MlJoinSql(S("DESCDR"), S("cd")),
                      MlJoinSql(S("DESIVA"), S("a")), InvoicePaidSql(S("f")), InvoiceOutstandingSql(S("f")), MlJoinSql(S("MOTIVAZANN"), S("f")),
                      w.sql),
             values);
    // the state is the invoice's, the same on each of its lines
    const char* kept = state == 1   ? "DTAANN IS NULL AND IMPAPERTO <= 0"
                       : state == 3 ? "DTAANN IS NULL AND IMPPAG = 0 AND IMPAPERTO > 0"
                       : state == 2 ? "DTAANN IS NULL AND IMPPAG > 0 AND IMPAPERTO > 0"
                                    : nullptr;
    if (kept)
        sql.exec(S("DELETE FROM %1 WHERE CODSES = ? AND NOT (%2)").arg(kRows, S(kept)), {c.sessionCode()});
    c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWPRNELENCOFAT"), S("SELECT t.* FROM %1 t WHERE t.CODSES = :CODSESSIONE").arg(kRows)));
    return 1;
}

} // namespace

void RegisterInvoiceListPrints()
{
    static std::once_flag once;
    std::call_once(once, [] {
        DeclareTables();
        RegisterFunction(kPk, S("fnVwPrnElencoFat"),
                         {In(S("FLACQVEN")), In(S("IDSEZIVADA"), ParamType::Integer), In(S("IDSEZIVAA"), ParamType::Integer), In(S("DTAFATDA")),
                          In(S("DTAFATA")), In(S("NUMFATDA")), In(S("NUMFATA")), In(S("DTAREGDA")), In(S("DTAREGA")),
                          In(S("IDCREDDEBDA"), ParamType::Integer), In(S("IDCREDDEBA"), ParamType::Integer), In(S("NUMCDRDA"), ParamType::Integer),
                          In(S("NUMCDRA"), ParamType::Integer), In(S("TIPO"), ParamType::Integer), SessionParam(), Out(S("NOMEVISTA"))},
                         InvoiceList);
    });
}

} // namespace corvan::db
