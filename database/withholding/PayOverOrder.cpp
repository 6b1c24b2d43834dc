// The payment order that pays over a withholding collected by a collection-order detail: it stands
// on a liquidation of the commitment that the withholding type's expenditure chapter of the year
// carries for the type's creditor, and both are numbered as every confirmed movement of their year.

#include "core/base/Formats.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/expenditure/Generation.h"
#include "database/withholding/WithholdingDatabase.h"
#include "database/withholding/WithholdingOrders.h"

#include <QDate>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

using chain::Kind;

// The collection-order detail being paid over, read for update.
struct Source {
    QVariant order, detail, year, number, type, creditorOfOrder;
    QString label, subject, typeName;
    Amount amount;
};

Source ReadSource(CallContext& c)
{
    SqlRunner& sql = c.sql();
    Source s;
    s.order = c.value(0);
    s.detail = c.value(1);
    if (s.order.isNull() || s.detail.isNull())
        c.refuse(S("Dettaglio della reversale non specificato."));
    // the order's own row, so that two sessions paying the same detail over queue up
    const chain::Link order = chain::Movement(c, Kind::CollectionOrder, s.order);
    chain::RefuseHeldByOthers(c, order);
    const auto row = sql.firstRow(S("SELECT r.ESER, r.NUMREV, r.DTAANN, d.IDMAND, d.IDTIPORIT, d.IDMANDDAREV, v.IMPATTUALE, %1, %2 "
                                    "FROM CFDETTREVERSALI d JOIN CFREVERSALI r ON r.IDREV = d.IDREV "
                                    "JOIN VWFRMCFDETTREV v ON v.IDREV = d.IDREV AND v.NUMDETTREV = d.NUMDETTREV "
                                    "WHERE d.IDREV = ? AND d.NUMDETTREV = ?")
                                      .arg(MlJoinSql(S("OGGETTO"), S("d")), MlJoinSql(S("OGGETTO"), S("r"))),
                                  {s.order, s.detail});
    if (!row)
        c.refuse(S("Il dettaglio %1 della reversale non esiste più: aggiornare i dati.").arg(s.detail.toString()));
    s.year = row->at(0);
    s.number = row->at(1);
    s.label = S("Il dettaglio %1 della reversale n. %2/%3").arg(s.detail.toString(), s.number.toString(), s.year.toString());
    if (!row->at(2).isNull())
        c.refuse(S("La reversale n. %1/%2 è annullata: non se ne genera il mandato.").arg(s.number.toString(), s.year.toString()));
    if (row->at(3).isNull())
        c.refuse(S("%1 non viene da un mandato con ritenute: non c'è nulla da versare.").arg(s.label));
    if (!row->at(5).isNull()) {
        const auto made = sql.firstRow(S("SELECT NUMMAND, ESER FROM CFMANDATI WHERE IDMAND = ?"), {row->at(5)});
        c.refuse(made ? S("%1 ha già generato il mandato n. %2/%3.").arg(s.label, made->at(0).toString(), made->at(1).toString())
                      : S("%1 ha già generato un mandato.").arg(s.label));
    }
    s.type = row->at(4);
    if (s.type.isNull())
        c.refuse(S("%1 non ha il tipo di ritenuta: non si sa su quale capitolo versarla.").arg(s.label));
    s.amount = Amount::fromCents(row->at(6).toLongLong());
    if (s.amount.cents() <= 0)
        c.refuse(S("%1 non ha importo da versare.").arg(s.label));
    // the detail's own subject, else the order's
    QString own = row->at(7).toString();
    s.subject = own.remove(LangSeparator).trimmed().isEmpty() ? row->at(8).toString() : row->at(7).toString();
    s.typeName = sql.scalar(S("SELECT CODTIPORIT FROM CFTIPIRITENUTE WHERE IDTIPORIT = ?"), {s.type}).toString();
    if (s.typeName.isEmpty())
        s.typeName = s.type.toString();
    return s;
}

// Where the type pays over in the year: its expenditure chapter, creditor and cost centre.
struct PayOverSide {
    QVariant chapter, creditor, costCentre;
    QString chapterName, creditorName;
};

PayOverSide ReadSide(CallContext& c, const Source& s, int year)
{
    SqlRunner& sql = c.sql();
    const auto link = sql.firstRow(S("SELECT IDCAPSPESA, IDCREDDEBS, CODCDCSPESA FROM CFTIPIRITCAPPEG WHERE IDTIPORIT = ? AND ESER = ?"),
                                   {s.type, year});
    if (!link || link->at(0).isNull())
        c.refuse(S("Il tipo di ritenuta %1 non ha il capitolo di spesa per l'esercizio %2: collegarlo nei tipi di ritenuta.")
                     .arg(s.typeName)
                     .arg(year));
    if (link->at(1).isNull())
        c.refuse(S("Il tipo di ritenuta %1 non ha il creditore a cui versare per l'esercizio %2: indicarlo nei tipi di ritenuta.")
                     .arg(s.typeName)
                     .arg(year));
    PayOverSide p{link->at(0), link->at(1), link->at(2), {}, {}};
    const auto chapter = sql.firstRow(S("SELECT CAP, ART, ESER, APP FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {p.chapter});
    if (!chapter || chapter->at(2).toInt() != year || chapter->at(3).toString() != QLatin1String("S"))
        c.refuse(S("Il capitolo di spesa %1 del tipo di ritenuta %2 non è un capitolo di spesa dell'esercizio %3.")
                     .arg(p.chapter.toString(), s.typeName)
                     .arg(year));
    p.chapterName = S("%1/%2").arg(chapter->at(0).toString(), chapter->at(1).toString());
    p.creditorName = sql.scalar(S("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {p.creditor}).toString().trimmed();
    if (p.creditorName.isEmpty())
        p.creditorName = p.creditor.toString();
    return p;
}

// The commitment detail the pay-over draws on: of the chapter and the creditor, not annulled, dated
// not after the order, with enough still to liquidate; the oldest first.
struct Commitment {
    QVariant id, detail, act, subject, destination, codGest, codCdr, numCdr, codResp, cig, cup;
};

Commitment ChooseCommitment(CallContext& c, const PayOverSide& p, const QDate& date, Amount amount)
{
    SqlRunner& sql = c.sql();
    const QString candidates = S("SELECT d.IDIMP, d.NUMDETTIMP FROM VWFRMCFDETTIMP d JOIN CFIMPEGNI i ON i.IDIMP = d.IDIMP "
                                 "WHERE i.IDCAPITOLO = ? AND i.DTAANN IS NULL AND d.IDCREDDEB = ? AND (i.DTAIMP IS NULL OR i.DTAIMP <= ?) "
                                 "AND d.DISPLIQ >= ? ORDER BY i.ESER, i.NUMIMP, d.NUMDETTIMP LIMIT 1");
    const QVariantList where{p.chapter, p.creditor, date.toString(Qt::ISODate), qint64(amount.cents())};
    const auto found = sql.firstRow(candidates, where);
    if (!found)
        c.refuse(S("Nessun impegno sul capitolo %1 per il creditore %2 ha ancora %3 da liquidare: impegnare la spesa del versamento.")
                     .arg(p.chapterName, p.creditorName, FormatCurrency(amount)));
    // the commitment and its detail held until the end, as a generation drawing on them holds them
    const chain::Link head = chain::Movement(c, Kind::Commitment, found->at(0));
    chain::RefuseHeldByOthers(c, head);
    const auto row = sql.firstRow(S("SELECT d.DISPLIQ, i.IDATTO, %1, i.IDDESTUSO, i.CODGEST, i.CODCDR, i.NUMCDR, i.CODRESP, "
                                    "d.CODCIG, d.CODCUP FROM VWFRMCFDETTIMP d JOIN CFIMPEGNI i ON i.IDIMP = d.IDIMP "
                                    "WHERE d.IDIMP = ? AND d.NUMDETTIMP = ?")
                                      .arg(MlJoinSql(S("OGGETTO"), S("i"))),
                                  {found->at(0), found->at(1)});
    if (sql.isPostgres())
        sql.query(S("SELECT 1 FROM CFDETTIMPEGNI WHERE IDIMP = ? AND NUMDETTIMP = ?") + sql.forUpdate(), {found->at(0), found->at(1)});
    if (!row || row->at(0).toLongLong() < amount.cents())
        c.refuse(S("%1: la disponibilità è cambiata nel frattempo, riprovare.").arg(head.label));
    return {found->at(0), found->at(1), row->at(1), row->at(2), row->at(3), row->at(4), row->at(5), row->at(6), row->at(7), row->at(8),
            row->at(9)};
}

int MandDaRev(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const Source s = ReadSource(c);
    const QDate date = c.date(S("DATA")).value_or(QDate::currentDate());
    const int year = date.year();
    const PayOverSide p = ReadSide(c, s, year);
    const Commitment imp = ChooseCommitment(c, p, date, s.amount);

    const QString day = date.toString(Qt::ISODate);
    const qint64 cents = s.amount.cents();
    const QVariantHash common{{S("ESER"), year},           {S("IDIMP"), imp.id},          {S("IDATTO"), imp.act},
                              {S("OGGETTO"), s.subject},   {S("IMPINI"), cents},          {S("CODCDR"), imp.codCdr},
                              {S("NUMCDR"), imp.numCdr},   {S("CODRESP"), imp.codResp},   {S("CODSES"), c.sessionCode()},
                              {S("CODSESGEN"), c.sessionCode()}};
    QVariantHash liqHead = common;
    liqHead.insert(S("DTALIQ"), day);
    const QVariant liq = withholding::InsertFinalHeader(c, Kind::Liquidation, year, liqHead);
    QVariantHash order = common;
    order.insert(S("IDLIQ"), liq);
    order.insert(S("IDCAPITOLO"), p.chapter);
    order.insert(S("IDDESTUSO"), imp.destination);
    order.insert(S("CODGEST"), imp.codGest);
    order.insert(S("DTAMAND"), day);
    const QVariant mand = withholding::InsertFinalHeader(c, Kind::PaymentOrder, year, order);

    const QVariantHash detail{{S("IDIMP"), imp.id},         {S("NUMDETTIMP"), imp.detail}, {S("DTAMOV"), day},
                              {S("IDATTO"), imp.act},       {S("IDCREDDEB"), p.creditor}, {S("OGGETTO"), s.subject},
                              {S("CODCDC"), p.costCentre},  {S("IMPINI"), cents},          {S("CODCDR"), imp.codCdr},
                              {S("NUMCDR"), imp.numCdr},    {S("CODRESP"), imp.codResp},   {S("CODSES"), c.sessionCode()}};
    QVariantHash liqDetail = detail;
    liqDetail.insert(S("IDLIQ"), liq);
    liqDetail.insert(S("NUMDETTLIQ"), 1);
    InsertRow(sql, *FindTable(S("CFDETTLIQUIDAZIONI")), liqDetail);
    // the creditor's payment method: its default one, else its first
    const auto method = sql.firstRow(S("SELECT NUMPAG, IDTIPOPAG FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEB = ? "
                                       "ORDER BY CASE WHEN FLDEFAULT = 'S' THEN 0 ELSE 1 END, NUMPAG LIMIT 1"),
                                     {p.creditor});
    QVariantHash mandDetail = detail;
    mandDetail.insert(S("IDMAND"), mand);
    mandDetail.insert(S("NUMDETTMAND"), 1);
    mandDetail.insert(S("IDLIQ"), liq);
    mandDetail.insert(S("NUMDETTLIQ"), 1);
    mandDetail.insert(S("NUMPAG"), method ? method->at(0) : QVariant());
    mandDetail.insert(S("IDTIPOPAG"), method ? method->at(1) : QVariant());
    mandDetail.insert(S("CODCIG"), imp.cig);
    mandDetail.insert(S("CODCUP"), imp.cup);
    InsertRow(sql, *FindTable(S("CFDETTMANDATI")), mandDetail);

    UpdateRow(sql, *FindTable(S("CFDETTREVERSALI")), {S("IDREV"), S("NUMDETTREV")},
              {{S("IDREV"), s.order}, {S("NUMDETTREV"), s.detail}, {S("IDMANDDAREV"), mand}, {S("NUMDETTMANDDAREV"), 1}});
    return 1;
}

} // namespace

namespace withholding {

// The header goes in provisional and takes its final number at once: the numbering of the
// confirmed movements of the year, one session at a time.
QVariant InsertFinalHeader(CallContext& c, chain::Kind kind, int year, QVariantHash values)
{
    SqlRunner& sql = c.sql();
    const chain::KindInfo& k = chain::Info(kind);
    const QVariant id = c.nextId(k.table);
    generation::SerialiseNumbering(sql, k.table, year);
    const qint64 provisional = sql.scalar(S("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2 WHERE ESER = ?").arg(k.number, k.table), {year}).toLongLong();
    values.insert(k.key, id);
    values.insert(k.number, provisional);
    values.insert(S("ESER"), year);
    values.insert(S("CODSESGEN"), c.sessionCode());
    InsertRow(sql, *FindTable(k.table), values);
    generation::MakeFinal(c, kind, {{id, year, provisional}}, {});
    return id;
}

} // namespace withholding

void RegisterWithholdingPayOver()
{
    RegisterFunction(QStringLiteral("pkRitenute"), QStringLiteral("fnMandDaRev"),
                     {In(QStringLiteral("IDREV"), ParamType::Integer), In(QStringLiteral("NUMDETTREV"), ParamType::Integer),
                      In(QStringLiteral("DATA"), ParamType::Date), SessionParam()},
                     MandDaRev)
        .withoutLock(QStringLiteral("la maschera non blocca: reversale e impegno sono letti in aggiornamento e rifiutati se un'altra "
                                    "sessione li tiene"));
}

} // namespace corvan::db
