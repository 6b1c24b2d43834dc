// The order record files for the treasurer (pkTracTesor.fnTracMand, fnTracRev).
//
// The orders are those sent on a treasury list: chosen by the lists' numbers and dates, or by the
// orders' numbers and dates. Each detail of an order is one record (NUM its place in year, number and
// detail order, NUMDETT the detail, CODORD 1), an order without details one record for its whole
// amount; the header record (CODORD 0) counts them and totals the amounts of the orders not annulled,
// and stands after them (NUM one past the last), where the standard file carries it. An annulled order
// keeps its record, marked, so that the treasurer never pays it from an earlier paper list.
// A staging replaces what the session staged before for the kind: a second run never doubles a file.

#include "database/treasury/OrderRecords.h"

#include "database/budget/structure/MovementSql.h"
#include "database/engine/Function.h"
#include "database/treasury/Staging.h"

#include <QSqlQuery>

#include <mutex>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

struct RecordKind {
    const char* function;
    const char* kind; // the staging kind, and the order kind of the records
    const char* orders;
    const char* details;
    const char* reductions;
    const char* key;
    const char* detailKey;
    const char* number;
    const char* date;
    const char* name;  // "Mandato", in the diagnostics
    const char* none;
    const char* unlisted; // the printed orders of the selection that wait for their list
};

const RecordKind kPaymentRecords{"fnTracMand", "M", "CFMANDATI", "CFDETTMANDATI", "CFSTORNIMAND", "IDMAND", "NUMDETTMAND", "NUMMAND",
                                 "DTAMAND", "Mandato", "Nessun mandato trasmesso in distinta corrisponde alla selezione.",
                                 "Mandati stampati e non ancora in distinta: %1. Entrano nel tracciato con la distinta che li trasmette al tesoriere."};
const RecordKind kCollectionRecords{"fnTracRev", "R", "CFREVERSALI", "CFDETTREVERSALI", "CFSTORNIREV", "IDREV", "NUMDETTREV", "NUMREV",
                                    "DTAREV", "Reversale", "Nessuna reversale trasmessa in distinta corrisponde alla selezione.",
                                    "Reversali stampate e non ancora in distinta: %1. Entrano nel tracciato con la distinta che le trasmette al tesoriere."};

bool IsPayment(const RecordKind& k) { return &k == &kPaymentRecords; }

// A record of the file, blank-padded to the file's record length.
QString Padded(const FixedRecord& r) { return r.line().leftJustified(OrderRecordLength, QLatin1Char(' ')); }

// The columns of the selection, in the order the records read them.
enum Col { Eser, Number, Detail, OrderDate, List, ListDate, Annulled, Amount, Withheld, Subject, Name, FiscalCode, VatNumber, PayKind,
           Coordinates, Cause };

QString SelectionSql(const RecordKind& k)
{
    const QString key = S(k.key), detail = S(k.detailKey);
    const QString amount = S("CASE WHEN d.%1 IS NULL THEN COALESCE(h.IMPINI, 0) ELSE ").arg(key) +
                           movementsql::ReducedAmount(S("d"), S(k.reductions), key, detail) + S(" END");
    QString sql = S("SELECT h.ESER, h.%1, COALESCE(d.%2, 0), h.%3, h.NUMDISTINTA, h.DTADISTINTA, h.DTAANN, ").arg(S(k.number), detail, S(k.date)) +
                  amount + S(", ");
    if (IsPayment(k))
        sql += S("(SELECT COALESCE(SUM(COALESCE(zw.IMPRIT, 0)), 0) FROM CFDETTRIT zw WHERE zw.IDMAND = d.IDMAND AND zw.NUMDETTMAND = d.NUMDETTMAND), "
                 "d.IDCREDDEB, cr.DENOMINAZIONE, cr.CODFISC, cr.PARTIVA, tp.CODENTEPAG, "
                 "CASE WHEN tp.CODENTEPAG = 'B' AND mp.BBAN IS NOT NULL AND mp.CHECKDIGIT IS NOT NULL "
                 "THEN COALESCE(bn.CODPAESE, 'IT') || mp.CHECKDIGIT || mp.BBAN WHEN tp.CODENTEPAG = 'P' THEN mp.CCPOST END, ");
    else
        sql += S("0, d.IDCREDDEB, cr.DENOMINAZIONE, cr.CODFISC, cr.PARTIVA, CAST(NULL AS VARCHAR(1)), CAST(NULL AS VARCHAR(1)), ");
    sql += S("COALESCE(d.OGGETTO, h.OGGETTO) FROM %1 h LEFT JOIN %2 d ON d.%3 = h.%3 LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB")
               .arg(S(k.orders), S(k.details), key);
    if (IsPayment(k))
        sql += S(" LEFT JOIN CFANAGRCREDTIPIPAG mp ON mp.IDCREDDEB = d.IDCREDDEB AND mp.NUMPAG = d.NUMPAG"
                 " LEFT JOIN CFTIPIPAGAMENTO tp ON tp.IDTIPOPAG = COALESCE(d.IDTIPOPAG, mp.IDTIPOPAG)"
                 " LEFT JOIN CPAGENZIA ag ON ag.IDRAGENZIA = mp.IDRAGENZIA LEFT JOIN CPBANCA bk ON bk.IDRBANCA = ag.IDRBANCA"
                 " LEFT JOIN CPNAZIONE bn ON bn.IDRNAZIONE = bk.IDRNAZIONE");
    // confirmed orders only: a generation not yet confirmed is no order of the body's
    return sql + S(" WHERE h.NUMDISTINTA IS NOT NULL AND h.CODSESGEN IS NULL AND ");
}

// A range of two numbers: both or neither; the first not beyond the last.
bool RangeGiven(CallContext& c, const char* first, const char* last, const char* what)
{
    const std::optional<qint64> a = c.integer(S(first)), b = c.integer(S(last));
    if (!a && !b)
        return false;
    if (!a || !b)
        c.refuse(S("Indicare sia il primo sia l'ultimo numero %1.").arg(S(what)));
    if (*a > *b)
        c.refuse(S("Il primo numero %1 (%2) è oltre l'ultimo (%3).").arg(S(what)).arg(*a).arg(*b));
    return true;
}

int StageRecords(CallContext& c, const RecordKind& k)
{
    const std::optional<QDate> from = c.date(S("DTAINIZIO")), to = c.date(S("DTAFINE"));
    if (!from || !to)
        return c.fail(S("La data iniziale e la data finale sono obbligatorie."));
    if (*to < *from)
        return c.fail(S("La data finale %1 precede la data iniziale %2.")
                          .arg(to->toString(S("dd/MM/yyyy")), from->toString(S("dd/MM/yyyy"))));
    const bool byList = RangeGiven(c, "NUMDISTDA", "NUMDISTA", "di distinta");
    const bool byOrder = RangeGiven(c, "NUMDA", "NUMA", "di ordinativo");
    if (byList == byOrder)
        return c.fail(byList ? S("Indicare le distinte oppure i numeri degli ordinativi, non entrambi.")
                             : S("Indicare le distinte o i numeri degli ordinativi da trasmettere."));

    SqlRunner& sql = c.sql();
    QString text = SelectionSql(k);
    QVariantList values{c.value(S("DTAINIZIO")), c.value(S("DTAFINE"))};
    if (byList) {
        text += S("h.DTADISTINTA BETWEEN ? AND ? AND h.NUMDISTINTA BETWEEN ? AND ?");
        values << c.value(S("NUMDISTDA")) << c.value(S("NUMDISTA"));
    } else {
        text += S("h.%1 BETWEEN ? AND ? AND h.%2 BETWEEN ? AND ?").arg(S(k.date), S(k.number));
        values << c.value(S("NUMDA")) << c.value(S("NUMA"));
    }
    text += S(" ORDER BY h.ESER, h.%1, COALESCE(d.%2, 0)").arg(S(k.number), S(k.detailKey));

    QList<StagedLine> lines;
    qint64 total = 0;
    QSqlQuery q = sql.query(text, values);
    while (q.next()) {
        const qint64 amount = q.value(Amount).toLongLong();
        const bool annulled = !q.value(Annulled).isNull();
        FixedRecord r(S("%1 n. %2/%3, dettaglio %4").arg(S(k.name), q.value(Number).toString(), q.value(Eser).toString(), q.value(Detail).toString()));
        if (amount < 0)
            c.refuse(S("%1 n. %2/%3, dettaglio %4: l'importo al netto delle riduzioni è negativo.")
                         .arg(S(k.name), q.value(Number).toString(), q.value(Eser).toString(), q.value(Detail).toString()));
        const QString fiscal = q.value(FiscalCode).toString().trimmed();
        r.text(S("01"), 2)
            .text(S(k.kind), 1)
            .number(q.value(Eser).toLongLong(), 4, "l'esercizio")
            .number(q.value(Number).toLongLong(), 7, "il numero")
            .number(q.value(Detail).toLongLong(), 3, "il dettaglio")
            .date(q.value(OrderDate))
            .number(q.value(List).toLongLong(), 7, "la distinta")
            .date(q.value(ListDate))
            .text(annulled ? S("A") : S("N"), 1)
            .number(amount, 15, "l'importo")
            .number(q.value(Withheld).toLongLong(), 15, "le ritenute")
            .number(q.value(Subject).toLongLong(), 9, "il codice del soggetto")
            .text(q.value(Name).toString().trimmed(), 60)
            .text(fiscal.isEmpty() ? q.value(VatNumber).toString().trimmed() : fiscal, 16)
            .text(q.value(PayKind).toString(), 1)
            .text(q.value(Coordinates).toString().trimmed(), 34)
            .text(q.value(Cause).toString().trimmed(), 59);
        if (!annulled)
            total += amount;
        lines.append({lines.size() + 1, q.value(Detail).toLongLong(), 1, Padded(r), QString()});
    }
    if (lines.isEmpty()) {
        // an order reaches the treasurer on its list: say so of the printed ones still waiting for it
        QString waiting = S("SELECT COUNT(*) FROM %1 h WHERE h.NUMDISTINTA IS NULL AND h.DTASTAMPA IS NOT NULL AND h.CODSESGEN IS NULL "
                            "AND h.DTAANN IS NULL AND h.%2 BETWEEN ? AND ?").arg(S(k.orders), S(k.date));
        QVariantList bound{c.value(S("DTAINIZIO")), c.value(S("DTAFINE"))};
        if (!byList) {
            waiting += S(" AND h.%1 BETWEEN ? AND ?").arg(S(k.number));
            bound << c.value(S("NUMDA")) << c.value(S("NUMA"));
        }
        const qint64 unlisted = sql.scalar(waiting, bound).toLongLong();
        return c.fail(unlisted > 0 ? S(k.none) + QLatin1Char(' ') + S(k.unlisted).arg(unlisted) : S(k.none));
    }

    FixedRecord header(S("Record di testa"));
    header.text(S("00"), 2)
        .text(S(k.kind), 1)
        .text(c.istatCode(), 6)
        .date(from->toString(Qt::ISODate))
        .date(to->toString(Qt::ISODate))
        .text(byList ? S("D") : S("O"), 1)
        .number(*c.integer(byList ? S("NUMDISTDA") : S("NUMDA")), 7, "il primo numero")
        .number(*c.integer(byList ? S("NUMDISTA") : S("NUMA")), 7, "l'ultimo numero")
        .number(lines.size(), 7, "il numero dei record")
        .number(total, 15, "il totale");
    lines.append({lines.size() + 1, 0, 0, Padded(header), QString()});

    ClearStaged(sql, S(k.kind), c.sessionCode());
    StageLines(sql, S(k.kind), c.sessionCode(), lines);
    return 1;
}

void Register(const RecordKind& k)
{
    RegisterFunction(S("pkTracTesor"), S(k.function),
                     {In(S("DTAINIZIO"), ParamType::Date), In(S("DTAFINE"), ParamType::Date), In(S("NUMDISTDA"), ParamType::Integer),
                      In(S("NUMDISTA"), ParamType::Integer), In(S("NUMDA"), ParamType::Integer), In(S("NUMA"), ParamType::Integer),
                      SessionParam(S("CODSES"))},
                     [&k](CallContext& c) { return StageRecords(c, k); })
        .withoutLock(S("scrive soltanto le righe in attesa della sessione che le chiede"));
}

} // namespace

void RegisterOrderRecordFunctions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Register(kPaymentRecords);
        Register(kCollectionRecords);
    });
}

} // namespace corvan::db
