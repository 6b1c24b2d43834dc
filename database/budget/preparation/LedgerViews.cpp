// The chapter ledger of a year and side, in two views of the calling session: the chapters of the
// range with their totals, and every movement on them down to the lowest level.
//
// Everything stands as at the reference date: a movement counts when it is dated up to that date and
// was not annulled by then (annulled later, it still stands); variations count up to that date too.
// Orders of a generation not yet confirmed are left out. Competence is what the chapter's own
// commitments (assessments) carry; residues are those of the earlier years' chapters of the same
// identity (side, number, article, unit, economic item and centre): what they left at the start of the year (RESCAPS), what their variations of
// the year took back (ECONOMIAS) and what the year liquidated and ordered on them.

#include "database/budget/preparation/PreparationInternal.h"
#include "database/budget/structure/Figures.h"
#include "database/engine/ColumnList.h"

#include <QDate>
#include <QRegularExpression>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kChapters = QStringLiteral("CFMASTROCAP");
const QString kMovements = QStringLiteral("CFMASTROMOV");

// The tables and columns of one side's movements.
struct Side {
    bool revenue;
    QString head, headKey, headDate, detail, detailKey, variations, variation;
    QString order, orderKey, orderDetail, orderDetailKey, orderDate;
};

Side SideOf(bool revenue)
{
    if (revenue)
        return {true, S("CFACCERTAMENTI"), S("IDACC"), S("DTAACC"), S("CFDETTACCERTAMENTI"), S("NUMDETTACC"),
                S("CFVARACC zs"),
                S("COALESCE(zs.IMPAUMCOMP, 0) - COALESCE(zs.IMPDIMCOMP, 0) + COALESCE(zs.IMPAUMRES, 0) - COALESCE(zs.IMPDIMRES, 0)"),
                S("CFREVERSALI"), S("IDREV"), S("CFDETTREVERSALI"), S("NUMDETTREV"), S("DTAREV")};
    return {false, S("CFIMPEGNI"), S("IDIMP"), S("DTAIMP"), S("CFDETTIMPEGNI"), S("NUMDETTIMP"),
            S("CFSTORNIIMP zs LEFT JOIN CFTIPIVAR zv ON zv.IDTIPOVAR = zs.IDTIPOVAR"),
            S("CASE WHEN zv.FLTIPOVAR = 'D' THEN -zs.IMPVAR ELSE zs.IMPVAR END"),
            S("CFMANDATI"), S("IDMAND"), S("CFDETTMANDATI"), S("NUMDETTMAND"), S("DTAMAND")};
}

// Text with named markers (":D" the reference date, ":Y" the first day of the year ...) turned into
// "?" placeholders with their values in order.
struct Bound {
    QString sql;
    QVariantList values;
};
Bound Bind(const QString& text, const QHash<QString, QVariant>& named)
{
    static const QRegularExpression marker(QStringLiteral(":([A-Z]+)\\b"));
    Bound b;
    qsizetype last = 0;
    for (auto it = marker.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        b.sql += text.mid(last, m.capturedStart() - last) + QLatin1Char('?');
        b.values << named.value(m.captured(1));
        last = m.capturedEnd();
    }
    b.sql += text.mid(last);
    return b;
}

// A movement `a` that stands at the reference date, dated by `dateColumn`.
QString Standing(const QString& a, const QString& dateColumn)
{
    return QStringLiteral("COALESCE(%1.%2, '') <= :D AND (%1.DTAANN IS NULL OR %1.DTAANN > :D)").arg(a, dateColumn);
}

// The variations of movement `m` (of its detail `d` when given) dated within `period`.
QString Variations(const Side& s, const QString& m, const QString& d, const QString& period)
{
    // a movement's own are every variation of it, its header's too
    if (d.isEmpty())
        return figures::VariationsWhere(s.revenue ? figures::Side::Revenue : figures::Side::Expenditure, m, period);
    QString where = QStringLiteral("zs.%1 = %2.%1").arg(s.headKey, m);
    if (!d.isEmpty())
        where += QStringLiteral(" AND zs.%1 = %2.%1").arg(s.detailKey, d);
    return QStringLiteral("COALESCE((SELECT SUM(%1) FROM %2 WHERE %3 AND %4), 0)")
        .arg(s.variation, s.variations, where, QString(period).replace(S("@"), S("COALESCE(zs.DTAMOV, '')")));
}

// The movements of chapter `c` in scope: its own ones, or the residues of its earlier years.
QString Scope(bool residues)
{
    // a residue stands on the earlier chapters of the same identity, not on every one of the number
    return residues ? S("m.IDCAPITOLO IN (SELECT p.IDCAPITOLO FROM CFCAPITOLIPEG p WHERE p.ESER < c.ESER AND ") +
                          budget::SameChapterSql(S("p"), S("c")) + S(")")
                    : S("m.IDCAPITOLO = c.IDCAPITOLO");
}

// What the standing movements in scope carry: their variations within `period`, with their initial
// amounts when `initial`.
QString Carried(const Side& s, bool residues, const QString& period, bool initial = true)
{
    return QStringLiteral("COALESCE((SELECT SUM(%1%2) FROM %3 m WHERE %4 AND %5), 0)")
        .arg(initial ? S("COALESCE(m.IMPINI, 0) + ") : QString(), Variations(s, S("m"), QString(), period), s.head, Scope(residues),
             Standing(S("m"), s.headDate));
}

// The detail rows of standing orders (liquidations) on the movements in scope, dated within `period`.
QString Ordered(const Side& s, bool liquidations, bool residues, const QString& period)
{
    const QString table = liquidations ? S("CFLIQUIDAZIONI") : s.order;
    const QString detail = liquidations ? S("CFDETTLIQUIDAZIONI") : s.orderDetail;
    const QString key = liquidations ? S("IDLIQ") : s.orderKey;
    const QString date = liquidations ? S("DTALIQ") : s.orderDate;
    // an order row counts net of the reductions made by the reference date
    const QString amount = liquidations ? figures::LiquidationAmount(S("o"))
                                        : figures::OrderDetailAmount(s.revenue ? figures::Side::Revenue : figures::Side::Expenditure, S("o"), S(":D"));
    return QStringLiteral("COALESCE((SELECT SUM(%10) FROM %1 o JOIN %2 h ON h.%3 = o.%3 JOIN %4 m ON m.%5 = o.%5 "
                          "WHERE %6 AND %7 AND %8 AND h.CODSESGEN IS NULL AND %9), 0)")
        .arg(detail, table, key, s.head, s.headKey, Scope(residues), Standing(S("m"), s.headDate), Standing(S("h"), date),
             QString(period).replace(S("@"), QStringLiteral("COALESCE(h.%1, '')").arg(date)), amount);
}

const QString kUpToDate = QStringLiteral("@ <= :D");
const QString kBeforeYear = QStringLiteral("@ < :Y");
const QString kInYear = QStringLiteral("@ >= :Y AND @ <= :D");

// Each movement's lowest-level rows: the movement, its detail rows, their liquidation rows and
// their order rows, a level left empty where it has nothing.
QString MovementRows(const Side& s)
{
    const QString headVar = Variations(s, S("m"), QString(), kUpToDate);
    const QString detailVar = QStringLiteral("CASE WHEN d.%1 IS NULL THEN NULL ELSE %2 END").arg(s.detailKey, Variations(s, S("m"), S("d"), kUpToDate));
    QString levels = QStringLiteral(" LEFT JOIN %1 d ON d.%2 = m.%2 AND COALESCE(d.DTAMOV, '') <= :D").arg(s.detail, s.headKey);
    QString keys;
    if (!s.revenue) {
        keys = S("dl.IDLIQ, dl.NUMDETTLIQ, o.IDMAND, o.NUMDETTMAND");
        levels += S(" LEFT JOIN CFDETTLIQUIDAZIONI dl ON dl.IDIMP = d.IDIMP AND dl.NUMDETTIMP = d.NUMDETTIMP AND COALESCE(dl.DTAMOV, '') <= :D "
                    "AND EXISTS (SELECT 1 FROM CFLIQUIDAZIONI h WHERE h.IDLIQ = dl.IDLIQ AND h.CODSESGEN IS NULL AND ") +
            Standing(S("h"), S("DTALIQ")) +
            S(") LEFT JOIN CFDETTMANDATI o ON o.IDLIQ = dl.IDLIQ AND o.NUMDETTLIQ = dl.NUMDETTLIQ AND COALESCE(o.DTAMOV, '') <= :D "
              "AND EXISTS (SELECT 1 FROM CFMANDATI h WHERE h.IDMAND = o.IDMAND AND h.CODSESGEN IS NULL AND ") +
            Standing(S("h"), S("DTAMAND")) + S(")");
    } else {
        keys = S("NULL, NULL, o.IDREV, o.NUMDETTREV");
        levels += S(" LEFT JOIN CFDETTREVERSALI o ON o.IDACC = d.IDACC AND o.NUMDETTACC = d.NUMDETTACC AND COALESCE(o.DTAMOV, '') <= :D "
                    "AND EXISTS (SELECT 1 FROM CFREVERSALI h WHERE h.IDREV = o.IDREV AND h.CODSESGEN IS NULL AND ") +
            Standing(S("h"), S("DTAREV")) + S(")");
    }
    return QStringLiteral("INSERT INTO %1 (CODSES, NUMRIGA, IDCAPITOLO, IDMOV, NUMDETTMOV, IDLIQ, NUMDETTLIQ, IDORD, NUMDETTORD, VARTEST, VARDETT) "
                          "SELECT w.CODSES, ROW_NUMBER() OVER (ORDER BY m.IDCAPITOLO, m.%2), m.IDCAPITOLO, m.%2, d.%3, %4, %5, %6 "
                          "FROM %7 w JOIN %8 m ON m.IDCAPITOLO = w.IDCAPITOLO AND ")
               .arg(kMovements, s.headKey, s.detailKey, keys, headVar, detailVar, kChapters, s.head) +
        Standing(S("m"), s.headDate) + levels + S(" WHERE w.CODSES = :SES");
}

// The payment orders made straight on a commitment detail, without a liquidation: each order row
// under its commitment and detail, numbered after the rows of MovementRows.
QString DirectOrderRows()
{
    const Side s = SideOf(false);
    return QStringLiteral("INSERT INTO %1 (CODSES, NUMRIGA, IDCAPITOLO, IDMOV, NUMDETTMOV, IDLIQ, NUMDETTLIQ, IDORD, NUMDETTORD, VARTEST, VARDETT) "
                          "SELECT w.CODSES, (SELECT COALESCE(MAX(x.NUMRIGA), 0) FROM %1 x WHERE x.CODSES = :SES) + "
                          "ROW_NUMBER() OVER (ORDER BY m.IDCAPITOLO, m.IDIMP, o.IDMAND, o.NUMDETTMAND), m.IDCAPITOLO, m.IDIMP, d.NUMDETTIMP, "
                          "NULL, NULL, o.IDMAND, o.NUMDETTMAND, %2, %3 FROM %4 w JOIN CFIMPEGNI m ON m.IDCAPITOLO = w.IDCAPITOLO AND ")
               .arg(kMovements, Variations(s, S("m"), QString(), kUpToDate), Variations(s, S("m"), S("d"), kUpToDate), kChapters) +
        Standing(S("m"), s.headDate) +
        S(" JOIN CFDETTIMPEGNI d ON d.IDIMP = m.IDIMP AND COALESCE(d.DTAMOV, '') <= :D "
          "JOIN CFDETTMANDATI o ON o.IDIMP = d.IDIMP AND o.NUMDETTIMP = d.NUMDETTIMP AND o.IDLIQ IS NULL AND COALESCE(o.DTAMOV, '') <= :D "
          "AND EXISTS (SELECT 1 FROM CFMANDATI h WHERE h.IDMAND = o.IDMAND AND h.CODSESGEN IS NULL AND ") +
        Standing(S("h"), S("DTAMAND")) + S(") WHERE w.CODSES = :SES");
}

// The chapters view: the chapter with its classification and amounts.
QString ChaptersView(qint64 year, bool revenue)
{
    const QString classes = revenue ? S("k.CODTIT, k.DESTIT, k.CODCAT, k.DESCAT, k.CODRIS, k.DESRIS AS DESRISORSA")
                                    : S("k.CODTIT, k.DESTIT, k.CODFNZ, k.DESFNZ, k.CODSER, k.DESSER, k.CODINT, k.DESINT");
    return S("SELECT c.IDCAPITOLO, c.ESER, c.APP, c.UEB, c.CAP, c.ART, ") + MlAs(S("DESANAGRCAP"), S("g")) + S(", ") + classes +
        S(", COALESCE(c.STANZINI, 0) AS STANZINI, COALESCE(c.VARAUM, 0) - COALESCE(c.VARDIM, 0) AS VARIAZIONI, "
          "COALESCE(c.STANZINI, 0) + COALESCE(c.VARAUM, 0) - COALESCE(c.VARDIM, 0) AS ASSESTATO, w.IMPIMPCAP, "
          "COALESCE(c.STANZINI, 0) + COALESCE(c.VARAUM, 0) - COALESCE(c.VARDIM, 0) - w.IMPIMPCAP AS DISPIMP, w.IMPLIQCAP, w.IMPMANDCAP, "
          "w.IMPIMPCAP - w.IMPMANDCAP AS DISPMAND, w.RESCAPS, w.ECONOMIAS, w.RESLIQCAPS, "
          "w.RESCAPS - w.ECONOMIAS - w.RESLIQCAPS AS RESDISPLIQCAPS, w.RESMANDCAPS, "
          "w.RESCAPS - w.ECONOMIAS - w.RESMANDCAPS AS RESDISPMANDCAPS FROM ") +
        kChapters +
        S(" w JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = w.IDCAPITOLO "
          "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART LEFT JOIN (") +
        ChapterClassSql(year, revenue, false) + S(") k ON k.IDCAPITOLO = c.IDCAPITOLO WHERE w.CODSES = :CODSESSIONE");
}

// An act's number and date as the ledger shows them for a level `a` of the movement.
QString ActOf(const QString& alias, const QString& number, const QString& date)
{
    return QStringLiteral("%1.NUMATTO AS %2, %1.DTAATTO AS %3").arg(alias, number, date);
}

// The movements view: one row per lowest-level row with the chapter, centre and every level.
QString MovementsView(qint64 year, bool revenue)
{
    const Side s = SideOf(revenue);
    const QString classes = revenue ? S("k.CODTIT, k.DESTIT, k.CODCAT, k.DESCAT, k.CODRIS, k.DESRIS")
                                    : S("k.CODTIT, k.DESTIT, k.CODFNZ, k.DESFNZ, k.CODSER, k.DESSER, k.CODINT, k.DESINT");
    QString select = S("SELECT c.IDCAPITOLO, c.UEB, c.CAP, c.ART, ") + MlAs(S("DESANAGRCAP"), S("g")) + S(", ") + classes +
        S(", m.NUMCDR, ") + MlAs(S("DESCDR"), S("cd")) + S(", m.CODRESP, r.DESRESP, ") +
        QStringLiteral("m.%1, m.ESER, m.%2, m.%3, ").arg(s.headKey, revenue ? S("NUMACC") : S("NUMIMP"), s.headDate) +
        MlJoinSql(S("DESTIPOATTO"), S("ta")) + S(" AS ATTO, a.NUMATTO, a.DTAATTO, ") + MlAs(S("OGGETTO"), S("m")) +
        S(", CASE WHEN m.ESER = c.ESER THEN 'C' ELSE 'R' END AS COMPRES, COALESCE(m.IMPINI, 0) AS IMPINIIMPTESTINIZ, w.VARTEST AS IMPSTORNOTEST, "
          "COALESCE(m.IMPINI, 0) + w.VARTEST AS IMPINIIMPTEST, ") +
        QStringLiteral("w.NUMDETTMOV AS %1, d.IDCREDDEB, cr.DENOMINAZIONE AS DEBITORE, ").arg(s.detailKey) + MlJoinSql(S("OGGETTO"), S("d")) +
        S(" AS OGGDETTAGLIO, d.IMPINI AS IMPINIIMPDETT, d.IMPINI + w.VARDETT AS TOTDETTIMP, w.VARDETT AS TOTSTORNIDETT");
    QString joins;
    if (!revenue) {
        select += S(", w.IDLIQ, l.NUMLIQ, l.ESER AS ESERLIQ, l.DTALIQ, l.IMPINI AS ImpTestLiq, w.NUMDETTLIQ AS NumDettLiq, dl.IMPINI AS DETTLIQ, "
                    "dl.DTAMOV AS DtaMovDettLiq, ") +
            ActOf(S("al"), S("NumAttoDettLiq"), S("DtaAttoDettLiq"));
        joins += S(" LEFT JOIN CFLIQUIDAZIONI l ON l.IDLIQ = w.IDLIQ "
                   "LEFT JOIN CFDETTLIQUIDAZIONI dl ON dl.IDLIQ = w.IDLIQ AND dl.NUMDETTLIQ = w.NUMDETTLIQ "
                   "LEFT JOIN CFATTI al ON al.IDATTO = COALESCE(dl.IDATTO, l.IDATTO)");
    }
    const QString o = revenue ? S("REV") : S("MAND");
    const QString od = revenue ? S("Rev") : S("Mand");
    select += QStringLiteral(", w.IDORD AS ID%1, h.NUM%1, h.ESER AS ESER%1, h.DTA%1, h.IMPINI AS ImpTest%2, ").arg(o, od) +
        MlJoinSql(S("OGGETTO"), S("h")) + QStringLiteral(" AS OGGETTO%1, w.NUMDETTORD AS NumDett%2, o.IMPINI AS DETT%1, o.DTAMOV AS DtaMovDett%2, ").arg(o, od) +
        ActOf(S("ao"), S("NumAttoDett") + od, S("DtaAttoDett") + od);
    joins += QStringLiteral(" LEFT JOIN %1 h ON h.%2 = w.IDORD LEFT JOIN %3 o ON o.%2 = w.IDORD AND o.%4 = w.NUMDETTORD "
                            "LEFT JOIN CFATTI ao ON ao.IDATTO = COALESCE(o.IDATTO, h.IDATTO)")
                 .arg(s.order, s.orderKey, s.orderDetail, s.orderDetailKey);
    return select + S(" FROM ") + kMovements +
        QStringLiteral(" w JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = w.IDCAPITOLO JOIN %1 m ON m.%2 = w.IDMOV "
                       "LEFT JOIN %3 d ON d.%2 = w.IDMOV AND d.%4 = w.NUMDETTMOV ")
            .arg(s.head, s.headKey, s.detail, s.detailKey) +
        S("LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART LEFT JOIN (") +
        ChapterClassSql(year, revenue, false) +
        S(") k ON k.IDCAPITOLO = c.IDCAPITOLO LEFT JOIN CFDESCENTRIRESP cd ON cd.NUMCDR = m.NUMCDR "
          "LEFT JOIN CFRESPONSABILI r ON r.CODRESP = m.CODRESP LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB "
          "LEFT JOIN CFATTI a ON a.IDATTO = COALESCE(d.IDATTO, m.IDATTO) LEFT JOIN CFTIPIATTO ta ON ta.IDTIPOATTO = a.IDTIPOATTO") +
        joins + S(" WHERE w.CODSES = :CODSESSIONE");
}

std::optional<qint64> Whole(const QString& text, bool& ok)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const qint64 n = t.toLongLong(&ok);
    return n;
}

int Ledger(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QString app = c.text(S("APP")).trimmed().toUpper();
    if (app != S("E") && app != S("S"))
        return c.fail(S("Appartenenza non valida: indicare 'E' (entrata) o 'S' (spesa)."));
    const bool revenue = app == S("E");
    bool ok = true;
    const std::optional<qint64> year = Whole(c.text(S("ESER")), ok);
    if (!year)
        return c.fail(S("L'esercizio è obbligatorio."));
    if (!ok || *year < 1900 || *year > 2999)
        return c.fail(S("Esercizio non valido: indicare l'anno (quattro cifre)."));

    // the range: chapter and article, or budget code, never both nor neither
    const char* const chapterEnds[] = {"CAPDA", "CAPA", "ARTDA", "ARTA"};
    std::optional<qint64> chapter[4];
    bool anyChapter = false;
    for (int i = 0; i < 4; ++i) {
        ok = true;
        chapter[i] = Whole(c.text(S(chapterEnds[i])), ok);
        if (!ok || (chapter[i] && *chapter[i] < 0))
            return c.fail(QStringLiteral("%1 non valido: '%2'.").arg(i < 2 ? S("Capitolo") : S("Articolo"), c.text(S(chapterEnds[i])).trimmed()));
        anyChapter = anyChapter || chapter[i];
    }
    const QString uebFrom = c.text(S("UEBDA")).trimmed();
    const QString uebTo = c.text(S("UEBA")).trimmed();
    const bool anyUeb = !uebFrom.isEmpty() || !uebTo.isEmpty();
    if (anyChapter == anyUeb)
        return c.fail(S("Indicare l'intervallo dei capitoli oppure quello dei codici di bilancio."));
    QString where = S(" WHERE c.ESER = :ESER AND c.APP = :APP");
    QHash<QString, QVariant> named{{S("ESER"), *year}, {S("APP"), app}, {S("SES"), c.sessionCode()}};
    if (anyChapter) {
        if (!chapter[0] || !chapter[1] || !chapter[2] || !chapter[3])
            return c.fail(S("Indicare capitolo e articolo di inizio e di fine dell'intervallo."));
        if (std::pair(*chapter[0], *chapter[2]) > std::pair(*chapter[1], *chapter[3]))
            return c.fail(S("Il capitolo di inizio segue quello di fine."));
        where += S(" AND (c.CAP > :CAPDA OR (c.CAP = :CAPDA AND c.ART >= :ARTDA)) AND (c.CAP < :CAPA OR (c.CAP = :CAPA AND c.ART <= :ARTA))");
        for (int i = 0; i < 4; ++i)
            named.insert(S(chapterEnds[i]), *chapter[i]);
    } else {
        if (uebFrom.isEmpty() || uebTo.isEmpty())
            return c.fail(S("Indicare il codice di bilancio di inizio e di fine dell'intervallo."));
        if (uebFrom > uebTo)
            return c.fail(S("Il codice di bilancio di inizio segue quello di fine."));
        where += S(" AND c.UEB >= :UEBDA AND c.UEB <= :UEBA");
        named.insert(S("UEBDA"), uebFrom);
        named.insert(S("UEBA"), uebTo);
    }
    const QString moved = c.text(S("TIPO")).trimmed().toUpper();
    if (moved != S("S") && moved != S("N") && moved != S("E"))
        return c.fail(S("Capitoli movimentati non valido: 'S' sì, 'N' no, 'E' entrambi."));
    // a date that does not read is refused by the call itself
    const std::optional<QDate> date = c.date(S("DTARIF"));
    if (!date)
        return c.fail(S("La data di riferimento è obbligatoria."));
    named.insert(S("D"), date->toString(Qt::ISODate));
    named.insert(S("Y"), QDate(int(*year), 1, 1).toString(Qt::ISODate));

    const Side s = SideOf(revenue);
    for (const QString& t : {s.head, s.detail, s.order, s.orderDetail})
        if (!sql.tableExists(t))
            return c.fail(QStringLiteral("La tabella %1 dei movimenti non c'è in questo ente.").arg(t));

    if (moved != S("E"))
        where += QStringLiteral(" AND %1 EXISTS (SELECT 1 FROM %2 m WHERE m.IDCAPITOLO = c.IDCAPITOLO AND %3)")
                     .arg(moved == S("N") ? S("NOT") : QString(), s.head, Standing(S("m"), s.headDate));
    const QString residueOrdersBefore = Ordered(s, false, true, kBeforeYear);
    const QString chapters = QStringLiteral("INSERT INTO %1 (CODSES, IDCAPITOLO, IMPIMPCAP, IMPLIQCAP, IMPMANDCAP, RESCAPS, ECONOMIAS, RESLIQCAPS, "
                                            "RESMANDCAPS) SELECT :SES, c.IDCAPITOLO, %2, %3, %4, %5 - %6, -(%7), %8, %9 FROM CFCAPITOLIPEG c")
                                 .arg(kChapters, Carried(s, false, kUpToDate), revenue ? S("0") : Ordered(s, true, false, kUpToDate),
                                      Ordered(s, false, false, kUpToDate), Carried(s, true, kBeforeYear), residueOrdersBefore,
                                      Carried(s, true, kInYear, false),
                                      revenue ? S("0") : Ordered(s, true, true, kInYear), Ordered(s, false, true, kInYear)) +
        where;

    for (const QString& t : {kChapters, kMovements}) {
        sql.exec(QStringLiteral("DELETE FROM %1 WHERE CODSES = ?").arg(t), {c.sessionCode()});
        c.registerWorkTable(t);
    }
    const Bound fill = Bind(chapters, named);
    sql.exec(fill.sql, fill.values);
    const Bound rows = Bind(MovementRows(s), named);
    sql.exec(rows.sql, rows.values);
    if (!revenue) {
        const Bound direct = Bind(DirectOrderRows(), named);
        sql.exec(direct.sql, direct.values);
    }

    c.setOutput(S("NOMEVISTAH"), c.createSessionView(S("VWMASTROCAP") + app, ChaptersView(*year, revenue)));
    c.setOutput(S("NOMEVISTAD"), c.createSessionView(S("VWMASTROMOV") + app, MovementsView(*year, revenue)));
    return 1;
}

} // namespace

void DeclareLedgerViews(Module& m)
{
    Columns(m.table(kChapters), S("*CODSES:i *IDCAPITOLO:i IMPIMPCAP:a IMPLIQCAP:a IMPMANDCAP:a RESCAPS:a ECONOMIAS:a RESLIQCAPS:a RESMANDCAPS:a"));
    // IDMOV, NUMDETTMOV: the commitment (assessment) and its detail; IDORD, NUMDETTORD: the payment
    // (collection) order detail; VARTEST, VARDETT: the variations of the movement and of its detail
    Columns(m.table(kMovements), S("*CODSES:i *NUMRIGA:i IDCAPITOLO:i IDMOV:i NUMDETTMOV:i IDLIQ:i NUMDETTLIQ:i IDORD:i NUMDETTORD:i "
                                   "VARTEST:a VARDETT:a"));

    RegisterFunction(S("pkControlli"), S("fnVWMastro"),
                     {In(S("APP")), In(S("ESER")), In(S("CAPDA")), In(S("CAPA")), In(S("ARTDA")), In(S("ARTA")), In(S("UEBDA")), In(S("UEBA")),
                      In(S("TIPO")), In(S("DTARIF"), ParamType::Date), SessionParam(S("CODSES")), Out(S("NOMEVISTAH")), Out(S("NOMEVISTAD"))},
                     Ledger);
}

} // namespace corvan::db
