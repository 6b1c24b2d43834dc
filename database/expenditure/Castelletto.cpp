// The chapter overview ("PKControlli.fnVwFRMCastelletto"): for one year and side, the chapters chosen
// by the filters with their appropriation, variations and what each stage of the movements holds,
// and the movements standing on them; on the competence of the year or on the residual items, those
// still open at the end of the year before.
//
// The chapters are work rows of the calling session (CFCASTCAP), so every filter goes in as a bound
// value and the grid, its footers and the drill-down read figures computed once; the chapter figures
// are the sums every budget panel shows, worked out for all the session's chapters at once
// (figures::CommittedByChapter and the like), and what a movement still waits for is
// figures::ToOrder. The movements of the competence view are
// those of the session's chapters with the figures of the movement lists (VWFRMCFIMP, VWFRMCFACC),
// read a chapter at a time; the residual items, with what they were worth at the end of the year before, are work rows
// too (CFCASTMOV). Both are read through session views.
// What is still "available" at a stage is the previous stage less that one: appropriation less
// commitments, commitments less liquidations, commitments less payment orders (the sum of the
// commitments' "to be ordered"); on revenue, appropriation less assessments and assessments less
// collection orders. A residual item is worth, at the end of the year before, its amount with the
// variations made by then less what the orders took of it by then; the liquidations and orders of
// the residual view are those of the year.

#include "database/budget/structure/ActTables.h"
#include "database/budget/structure/MovementSql.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"

#include <QDate>
#include <QSqlQuery>
#include <algorithm>
#include <QStringList>
#include <vector>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kChapters = QStringLiteral("CFCASTCAP");
const QString kMovements = QStringLiteral("CFCASTMOV");

void DeclareCastellettoRows()
{
    Module& m = DeclareModule(S("castelletto"), 1);
    Columns(m.table(kChapters),
            S("*CODSES:i *IDCAPITOLO:i ESER:i APP:t1 CAP:i ART:i DESANAGRCAP:t1023 UEB:t20 UEB118:t15 CODGEST:t10 "
              "CODTIT:t1 DESTIT:t1023 CODLIV2:t2 DESLIV2:t1023 CODLIV3:t4 DESLIV3:t1023 CODINT:t2 DESINT:t1023 "
              "CODVOCE:t10 DESVOCE:t1023 CODCL1:i DESCL1:t1023 CODCL2:i DESCL2:t1023 CODCL3:i DESCL3:t1023 CODCL4:i DESCL4:t1023 "
              "CODRESP:t4 DESRESP:t255 NUMCDR:i DESCDR:t1023 FLFONDOPLUR:f FLCOPFPLUR:f "
              "STANZIATO:a VARAUM:a VARDIM:a ASSESTATO:a ASSESTANNPREC:a ASSESTANNPLUR:a IMPCASSA:a ASSESTCASSA:a "
              "TOTIMP:a DISPIMP:a TOTACC:a DISPACC:a TOTFAT:a TOTLIQ:a DISPLIQ:a TOTMAND:a DISPMAND:a TOTREV:a DISPREV:a "
              "RESIMP:a RESACC:a"));
    Columns(m.table(kMovements),
            S("*CODSES:i *IDMOV:i ESER:i NUMMOV:i DTAMOV:d OGGETTO:t1023 IDATTO:i NUMATTO:i DTAATTO:d IDTIPOATTO:i "
              "DESESTESA:t1023 IDCAPITOLO:i IMPINI:a IMPRES:a IMPSTORNO:a RESIDUO:a"))
        .index({S("CODSES"), S("IDCAPITOLO")});
    // A chapter's appropriation shared out on cost centres, for the overview's competence sheets.
    m.view(S("VWFRMCFCDCCAP"),
           S("SELECT CAST(s.IDCAPITOLO AS VARCHAR(20)) || '§' || s.CODCDC AS ID, s.IDCAPITOLO, s.CODCDC, ") + MlAs(S("DESCDC"), S("d")) +
               S(", COALESCE(s.IMPSTA, 0) AS IMPSTA, COALESCE(s.IMPVARAUM, 0) AS IMPVARAUM, COALESCE(s.IMPVARDIM, 0) AS IMPVARDIM "
                 "FROM CFPEGPERCDC s LEFT JOIN CFCENTRIDICOSTORICAVO d ON d.CODCDC = s.CODCDC"));
    // The invoices a movement detail finances, with the invoice's figures.
    m.view(S("VWFRMCIFATTUREFIN"),
           S("SELECT x.IDFATFIN, x.IDFATT, x.IDIMP, x.NUMDETTIMP, x.IDLIQ, x.NUMDETTLIQ, x.IDMAND, x.NUMDETTMAND, x.IDACC, x.NUMDETTACC, "
             "x.IDREV, x.NUMDETTREV, x.IMPFIN, f.ESER, f.NUMFAT, f.NUMPROT, f.DTAREG, f.DTAFAT, f.IMPFATT, f.IMPRIT "
             "FROM CFFATFIN x JOIN CIFATTURE f ON f.IDFATT = x.IDFATT"));
}

// What differs between the two sides: the names of the classification levels, the movements and the
// stages after them.
struct Side {
    bool revenue;
    QString level3Table, level3Des, itemTable;
    QString movementTable, key, number, date;
    QString orderTable, orderKey;
};

const Side& SideOf(bool revenue)
{
    static const Side expenditure {false, S("CFSERVIZI"), S("DESSER"), S("CFVOCIECSPESE"), S("CFIMPEGNI"), S("IDIMP"),
                                   S("NUMIMP"), S("DTAIMP"), S("CFMANDATI"),
                                   S("IDIMP")};
    static const Side income {true, S("CFRISORSE"), S("DESRISORSA"), S("CFVOCIECENTRATE"), S("CFACCERTAMENTI"),
                              S("IDACC"), S("NUMACC"), S("DTAACC"),
                              S("CFREVERSALI"), S("IDACC")};
    return revenue ? income : expenditure;
}

// The classification of a chapter: a level it leaves empty is its unit's.
QString Title() { return S("COALESCE(c.CODTIT, u.CODTIT)"); }
QString Level2(bool revenue) { return revenue ? S("COALESCE(c.CODCAT, u.CODCAT)") : S("COALESCE(c.CODFNZ, c.CODCAT, u.CODCAT)"); }
QString Level3(bool revenue) { return revenue ? S("COALESCE(c.CODRIS, u.CODRIS)") : S("COALESCE(c.CODSER, u.CODSER)"); }
QString Intervention() { return S("COALESCE(c.CODINT, u.CODINT)"); }
QString Item() { return S("COALESCE(c.CODVOCE, u.CODVOCE)"); }

QString ChapterJoins(const Side& s)
{
    QString joins = S(" FROM CFCAPITOLIPEG c LEFT JOIN CFANAGRAFICAUEB u ON u.UEB = c.UEB "
                      "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
                      "LEFT JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR "
                      "LEFT JOIN CFRESPONSABILI r ON r.CODRESP = a.CODRESP LEFT JOIN CFDESCENTRIRESP d ON d.NUMCDR = a.NUMCDR "
                      "LEFT JOIN CFTITOLI t ON t.APP = c.APP AND t.CODTIT = %1 "
                      "LEFT JOIN CFCATEGORIE k ON k.APP = c.APP AND k.CODTIT = %1 AND k.CODCAT = %2 "
                      "LEFT JOIN %3 l3 ON l3.APP = c.APP AND l3.CODTIT = %1 AND l3.CODCAT = %2 AND l3.%4 = %5 "
                      "LEFT JOIN CFINTERVENTI n ON n.APP = c.APP AND n.CODTIT = %1 AND n.CODINT = %6 "
                      "LEFT JOIN %7 ve ON ve.CODVOCEESTESO = %8 "
                      "LEFT JOIN CFANAGRAFICAUEB118 u8 ON u8.UEB118 = c.UEB118")
                        .arg(Title(), Level2(s.revenue), s.level3Table, s.revenue ? S("CODRIS") : S("CODSER"), Level3(s.revenue),
                             Intervention(), s.itemTable, Item());
    for (int n = 1; n <= 4; ++n)
        joins += S(" LEFT JOIN CFCLASSIF118 k%1 ON k%1.ID = u8.IDCLASS%1").arg(n);
    return joins;
}

QString ChapterColumns(const Side& s)
{
    QString cols = S("c.IDCAPITOLO, c.ESER, c.APP, c.CAP, c.ART, ") + MlJoinSql(S("DESANAGRCAP"), S("g")) +
        S(", c.UEB, c.UEB118, c.CODGEST, %1, ").arg(Title()) + MlJoinSql(S("DESTIT"), S("t")) + S(", %1, ").arg(Level2(s.revenue)) +
        MlJoinSql(S("DESCAT"), S("k")) + S(", %1, ").arg(Level3(s.revenue)) + MlJoinSql(s.level3Des, S("l3")) +
        (s.revenue ? S(", NULL, NULL") : S(", %1, ").arg(Intervention()) + MlJoinSql(S("DESINT"), S("n"))) + S(", %1, ").arg(Item()) +
        MlJoinSql(S("DESVOCE"), S("ve"));
    for (int n = 1; n <= 4; ++n)
        cols += S(", k%1.CODICE, ").arg(n) + MlJoinSql(S("DES"), S("k%1").arg(n));
    cols += S(", a.CODRESP, r.DESRESP, a.NUMCDR, ") + MlJoinSql(S("DESCDR"), S("d")) +
        S(", COALESCE(c.FLFONDOPLUR, 'N'), COALESCE(c.FLCOPFPLUR, 'N')");
    return cols;
}

const char* kChapterInsert =
    "INSERT INTO CFCASTCAP (CODSES, IDCAPITOLO, ESER, APP, CAP, ART, DESANAGRCAP, UEB, UEB118, CODGEST, CODTIT, DESTIT, "
    "CODLIV2, DESLIV2, CODLIV3, DESLIV3, CODINT, DESINT, CODVOCE, DESVOCE, CODCL1, DESCL1, CODCL2, DESCL2, CODCL3, DESCL3, "
    "CODCL4, DESCL4, CODRESP, DESRESP, NUMCDR, DESCDR, FLFONDOPLUR, FLCOPFPLUR, STANZIATO, VARAUM, VARDIM, ASSESTATO, "
    "ASSESTANNPREC, ASSESTANNPLUR, IMPCASSA, ASSESTCASSA, TOTIMP, TOTACC, TOTFAT, TOTLIQ, TOTMAND, TOTREV, RESIMP, RESACC) ";

QString Sum(const QString& select) { return S("COALESCE((%1), 0)").arg(select); }

// The invoices financed by the details of the movements standing on each chapter (not by their
// liquidations or collection orders), in one pass over the financings.
QString InvoicesByChapter(const Side& s)
{
    return s.revenue ? S("SELECT e.IDCAPITOLO, SUM(f.IMPFIN) AS TOTALE FROM CFFATFIN f JOIN CFACCERTAMENTI e ON e.IDACC = f.IDACC "
                         "WHERE e.DTAANN IS NULL AND f.IDREV IS NULL GROUP BY e.IDCAPITOLO")
                     : S("SELECT i.IDCAPITOLO, SUM(f.IMPFIN) AS TOTALE FROM CFFATFIN f JOIN CFIMPEGNI i ON i.IDIMP = f.IDIMP "
                         "WHERE i.DTAANN IS NULL AND f.IDLIQ IS NULL GROUP BY i.IDCAPITOLO");
}

// The budget figures every view shows; what the movements hold is filled in afterwards, in
// competence by MovementFigures, in residual once the residual items are known.
QString ChapterFigures(bool competence)
{
    return S(", COALESCE(c.STANZINI, 0), COALESCE(c.VARAUM, 0), COALESCE(c.VARDIM, 0), "
             "COALESCE(c.STANZINI, 0) + COALESCE(c.VARAUM, 0) - COALESCE(c.VARDIM, 0), COALESCE(c.ASSESTANNPREC, 0), "
             "COALESCE(c.ASSESTANNPLUR, 0), COALESCE(c.IMPCASSA, 0), "
             "COALESCE(c.IMPCASSA, 0) + COALESCE(c.VARAUMCAS, 0) - COALESCE(c.VARDIMCAS, 0), 0, 0, ") +
        (competence ? S("COALESCE(zf.TOTALE, 0)") : S("0")) + S(", 0, 0, 0, 0, 0");
}

// What the movements hold on each of the session's chapters and what each stage leaves: each figure
// worked out over all the chapters at once. One statement a figure: joined into one, the figures'
// groupings were planned as loops over the chapters just written.
void MovementFigures(SqlRunner& sql, const Side& s, qint64 session)
{
    const QString mine = S("%1.IDCAPITOLO IN (SELECT k.IDCAPITOLO FROM CFCASTCAP k WHERE k.CODSES = ") + QString::number(session) + S(")");
    const figures::Side side = s.revenue ? figures::Side::Revenue : figures::Side::Expenditure;
    std::vector<std::pair<QString, QString>> byChapter {{s.revenue ? S("TOTACC") : S("TOTIMP"), figures::CommittedByChapter(side, mine.arg(S("fm")))},
                                                        {s.revenue ? S("TOTREV") : S("TOTMAND"), figures::OrderedByChapter(side, mine.arg(S("fo")))}};
    if (!s.revenue)
        byChapter.emplace_back(S("TOTLIQ"), figures::LiquidatedByChapter(mine.arg(S("fm"))));
    for (const auto& [column, figure] : byChapter)
        sql.exec(S("UPDATE CFCASTCAP SET %1 = z.IMP FROM (%2) z WHERE CFCASTCAP.CODSES = ? AND CFCASTCAP.IDCAPITOLO = z.IDCAPITOLO "
                   "AND z.IMP IS NOT NULL")
                     .arg(column, figure),
                 {session});
    sql.exec(S("UPDATE CFCASTCAP SET DISPIMP = ASSESTATO - TOTIMP, DISPLIQ = TOTIMP - TOTLIQ, DISPMAND = TOTIMP - TOTMAND, "
               "DISPACC = ASSESTATO - TOTACC, DISPREV = TOTACC - TOTREV WHERE CODSES = ?"),
             {session});
}

// What a residual item (row i of the movement table) was still worth at the end of p.D.
QString ResidualAt(const Side& s, const QString& i)
{
    return figures::Residue(s.revenue ? figures::Side::Revenue : figures::Side::Expenditure, i, S("p.D"));
}

struct Filter {
    QStringList conditions;
    QVariantList values;
    void add(const QString& condition, const QVariant& value)
    {
        if (value.isNull())
            return;
        conditions << condition;
        values << value;
    }
};

// The user bound to managers by "FILTRORESP" sees only theirs: the one chosen must be among them.
void CheckManagerBinding(CallContext& c, const QString& manager)
{
    // a body without the users' personalisations binds nobody
    if (!FindTable(S("CFUTENTIPERS")))
        return;
    std::vector<qint64> bound;
    QSqlQuery q = c.sql().query(S("SELECT CODRESP FROM CFUTENTIPERS WHERE IDRUTENTE = ? AND TIPOPERS = 'FILTRORESP' AND CODRESP IS NOT NULL"),
                                {c.session().userId});
    while (q.next())
        bound.push_back(q.value(0).toLongLong());
    if (bound.empty())
        return;
    bool ok = false;
    const qint64 code = manager.toLongLong(&ok);
    if (!ok || std::find(bound.begin(), bound.end(), code) == bound.end())
        c.refuse(S("Scegliere uno dei responsabili assegnati all'utente."));
}

int BuildOverview(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QString kind = c.text(S("TIPO")).trimmed().toUpper();
    const QString app = c.text(S("APP")).trimmed().toUpper();
    if (kind != QLatin1String("C") && kind != QLatin1String("R"))
        return c.fail(S("Indicare \"C\" per la competenza o \"R\" per i residui."));
    if (app != QLatin1String("E") && app != QLatin1String("S"))
        return c.fail(S("Indicare il lato: \"E\" entrata o \"S\" spesa."));
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("L'esercizio è obbligatorio."));
    const bool revenue = app == QLatin1String("E");
    const bool competence = kind == QLatin1String("C");
    const Side& s = SideOf(revenue);
    const auto flag = [&](const char* name) {
        const QString v = c.text(S(name)).trimmed().toUpper();
        if (!v.isEmpty() && v != QLatin1String("S") && v != QLatin1String("N"))
            c.refuse(S("Valore non valido per %1: '%2'").arg(S(name), v));
        return v == QLatin1String("S");
    };
    const bool fpv = flag("FLFPV"), coveredFpv = flag("FLCOPFPV");
    if (revenue && (fpv || coveredFpv))
        return c.fail(S("I filtri F.P.V. valgono per i soli capitoli di spesa."));
    if (revenue && !c.isNull(S("LIV4")))
        return c.fail(S("L'intervento si filtra sui soli capitoli di spesa."));
    if (revenue && !c.isNull(S("CLASS4")))
        return c.fail(S("Il macroaggregato si filtra sui soli capitoli di spesa."));
    // an item is looked for within its title and category (revenue) or intervention (expenditure)
    if (!c.isNull(S("CODVOCE")) && (c.isNull(S("LIV1")) || c.isNull(revenue ? S("LIV2") : S("LIV4"))))
        return c.fail(revenue ? S("La voce economica si filtra con il titolo e la categoria.")
                              : S("La voce economica si filtra con il titolo e l'intervento."));
    const QString manager = c.text(S("CODRESP")).trimmed();
    CheckManagerBinding(c, manager);

    Filter f;
    f.conditions << S("c.APP = ?") << (competence ? S("c.ESER = ?") : S("c.ESER < ?"));
    f.values << app << *year;
    const auto text = [&](const char* name) { return c.isNull(S(name)) ? QVariant() : QVariant(c.text(S(name)).trimmed()); };
    f.add(S("c.CAP = ?"), c.value(S("CAP")));
    f.add(S("c.ART = ?"), c.value(S("ART")));
    f.add(S("a.CODRESP = ?"), manager.isEmpty() ? QVariant() : QVariant(manager));
    f.add(S("a.NUMCDR = ?"), c.value(S("NUMCDR")));
    f.add(Title() + S(" = ?"), text("LIV1"));
    f.add(Level2(revenue) + S(" = ?"), text("LIV2"));
    f.add(Level3(revenue) + S(" = ?"), text("LIV3"));
    f.add(Intervention() + S(" = ?"), text("LIV4"));
    f.add(Item() + S(" = ?"), text("CODVOCE"));
    for (int n = 1; n <= 4; ++n)
        f.add(S("k%1.CODICE = ?").arg(n), c.value(S("CLASS%1").arg(n)));
    if (fpv)
        f.conditions << S("c.FLFONDOPLUR = 'S'");
    if (coveredFpv)
        f.conditions << S("c.FLCOPFPLUR = 'S'");

    const qint64 session = c.sessionCode();
    for (const QString& t : {kMovements, kChapters}) {
        sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(t), {session});
        c.registerWorkTable(t);
    }
    QVariantList values {session};
    values << f.values;
    sql.exec(S(kChapterInsert) + S("SELECT ?, ") + ChapterColumns(s) + ChapterFigures(competence) + ChapterJoins(s) +
                 (competence ? S(" LEFT JOIN (%1) zf ON zf.IDCAPITOLO = c.IDCAPITOLO").arg(InvoicesByChapter(s)) : QString()) + S(" WHERE ") +
                 f.conditions.join(S(" AND ")),
             values);

    // the figures of the movement lists (the heads of VWFRMCFIMP and VWFRMCFACC), read from the movements
    const QString i = S("i");
    const QString amount = revenue ? movementsql::AssessmentAmount(i) : movementsql::CommitmentAmount(i);
    const QString toPay = figures::ToOrder(revenue ? figures::Side::Revenue : figures::Side::Expenditure, i);
    const QString varied = revenue ? movementsql::AssessmentVariations(i) : movementsql::CommitmentVariations(i);
    const QString movementColumns = S("INSERT INTO CFCASTMOV (CODSES, IDMOV, ESER, NUMMOV, DTAMOV, OGGETTO, IDATTO, NUMATTO, DTAATTO, "
                                      "DESESTESA, IDTIPOATTO, IDCAPITOLO, IMPINI, IMPRES, IMPSTORNO, RESIDUO) "
                                      "SELECT ?, i.%1, i.ESER, i.%2, i.%3, ")
                                        .arg(s.key, s.number, s.date) +
        MlJoinSql(S("OGGETTO"), i) + S(", ") + movementsql::ActColumns(S("i.IDATTO")) + S(", i.IDCAPITOLO, %1, %2, %3, ").arg(amount, toPay, varied);
    if (competence) {
        // the movements are those of the movement lists, read when a chapter is shown
        MovementFigures(sql, s, session);
    } else {
        // the items of the years before still open at the end of the last one
        const QString asAt = QDate(int(*year) - 1, 12, 31).toString(Qt::ISODate);
        const QString residual = ResidualAt(s, S("i"));
        sql.exec(movementColumns + residual +
                     S(" FROM (SELECT CAST(? AS VARCHAR(10)) AS D) p CROSS JOIN %1 i "
                       "JOIN CFCASTCAP k ON k.CODSES = ? AND k.IDCAPITOLO = i.IDCAPITOLO").arg(s.movementTable) +
                     movementsql::ActJoin(S("i.IDATTO")) +
                     S(" WHERE i.ESER < ? AND (i.%1 IS NULL OR i.%1 <= p.D) AND (i.DTAANN IS NULL OR i.DTAANN > p.D) AND %2 > 0")
                         .arg(s.date, residual),
                 {session, asAt, session, *year});
        sql.exec(S("DELETE FROM CFCASTCAP WHERE CODSES = ? AND IDCAPITOLO NOT IN (SELECT m.IDCAPITOLO FROM CFCASTMOV m WHERE m.CODSES = ?)"),
                 {session, session});
        // what the year's orders (and, on expenditure, liquidations) took of the chapter's residual items
        // an order counts net of its reductions (figures::OrderAmount)
        const QString onItems = S("SELECT SUM(%3) FROM %1 x JOIN CFCASTMOV m ON m.CODSES = CFCASTCAP.CODSES AND m.IDMOV = x.%2 "
                                  "WHERE m.IDCAPITOLO = CFCASTCAP.IDCAPITOLO AND x.ESER = ? AND x.DTAANN IS NULL");
        const QString liquidations = onItems.arg(S("CFLIQUIDAZIONI"), S("IDIMP"), S("x.IMPINI"));
        const QString orders = onItems.arg(s.orderTable, s.orderKey, figures::OrderAmount(revenue ? figures::Side::Revenue : figures::Side::Expenditure, S("x")));
        const QString items = S("COALESCE((SELECT SUM(m.RESIDUO) FROM CFCASTMOV m WHERE m.CODSES = CFCASTCAP.CODSES "
                                "AND m.IDCAPITOLO = CFCASTCAP.IDCAPITOLO), 0)");
        if (revenue) {
            sql.exec(S("UPDATE CFCASTCAP SET RESACC = %1, TOTREV = %2 WHERE CODSES = ?").arg(items, Sum(orders)),
                     {*year, session});
            sql.exec(S("UPDATE CFCASTCAP SET DISPREV = RESACC - TOTREV WHERE CODSES = ?"), {session});
        } else {
            sql.exec(S("UPDATE CFCASTCAP SET RESIMP = %1, TOTLIQ = %2, TOTMAND = %3 WHERE CODSES = ?")
                         .arg(items, Sum(liquidations), Sum(orders)),
                     {*year, *year, session});
            sql.exec(S("UPDATE CFCASTCAP SET DISPLIQ = RESIMP - TOTLIQ, DISPMAND = RESIMP - TOTMAND WHERE CODSES = ?"), {session});
        }
    }

    // the views name the columns by side, as the grids read them
    const QString chapterView = revenue
        ? S("SELECT IDCAPITOLO, ESER, APP, CAP, ART, DESANAGRCAP, UEB, UEB118, CODGEST, CODTIT, DESTIT, CODLIV2 AS CODCAT, "
            "DESLIV2 AS DESCAT, CODLIV3 AS CODRIS, DESLIV3 AS DESRIS, CODVOCE, DESVOCE, CODCL1 AS CODTIT118, DESCL1 AS DESTIT118, "
            "CODCL2 AS CODTIPOL, DESCL2 AS DESTIPOL, CODCL3 AS CODCAT118, DESCL3 AS DESCAT118, ")
        : S("SELECT IDCAPITOLO, ESER, APP, CAP, ART, DESANAGRCAP, UEB, UEB118, CODGEST, CODTIT, DESTIT, CODLIV2 AS CODFNZ, "
            "DESLIV2 AS DESFNZ, CODLIV3 AS CODSER, DESLIV3 AS DESSER, CODINT, DESINT, CODVOCE, DESVOCE, CODCL1 AS CODMIS, "
            "DESCL1 AS DESMIS, CODCL2 AS CODPROG118, DESCL2 AS DESPROG118, CODCL3 AS CODTIT118, DESCL3 AS DESTIT118, "
            "CODCL4 AS CODMACRO, DESCL4 AS DESMACRO, ");
    const QString figures = revenue
        ? S("STANZIATO, VARAUM, VARDIM, ASSESTATO, ASSESTANNPREC, ASSESTANNPLUR, IMPCASSA, ASSESTCASSA, TOTACC, DISPACC, TOTFAT, "
            "TOTREV, DISPREV, RESACC")
        : S("STANZIATO, VARAUM, VARDIM, ASSESTATO, ASSESTANNPREC, ASSESTANNPLUR, IMPCASSA, ASSESTCASSA, TOTIMP, DISPIMP, TOTFAT, "
            "TOTLIQ, DISPLIQ, TOTMAND, DISPMAND, RESIMP");
    c.setOutput(S("VISTACAP"),
                c.createSessionView(S("VWFRMCASTCAP"), chapterView + S("CODRESP, DESRESP, NUMCDR, DESCDR, FLFONDOPLUR, FLCOPFPLUR, ") + figures +
                                                           S(" FROM CFCASTCAP WHERE CODSES = :CODSESSIONE")));
    // the movements of the session's chapters with the figures of the movement lists, read from the
    // movements and their acts alone: few enough joins for the drill-down's conditions to reach the
    // movements' indexes
    const QString movementView = competence
        ? S("SELECT i.%1, i.ESER, i.%2, i.%3, ").arg(s.key, s.number, s.date) + MlJoinSql(S("OGGETTO"), i) + S(" AS OGGETTO, ") +
              movementsql::ActColumns(S("i.IDATTO")) + S(", i.IDCAPITOLO, %1 AS IMPINI, %2 AS IMPRES, %3 AS IMPSTORNO, %3 AS IMPVAR, "
                                                          "CAST(NULL AS BIGINT) AS RESIDUO FROM %4 i").arg(amount, toPay, varied, s.movementTable) +
              movementsql::ActJoin(S("i.IDATTO")) +
              S(" WHERE i.DTAANN IS NULL AND i.IDCAPITOLO IN (SELECT k.IDCAPITOLO FROM CFCASTCAP k WHERE k.CODSES = :CODSESSIONE)")
        : S("SELECT IDMOV AS %1, ESER, NUMMOV AS %2, DTAMOV AS %3, OGGETTO, IDATTO, NUMATTO, DTAATTO, IDTIPOATTO, DESESTESA, IDCAPITOLO, "
            "IMPINI, IMPRES, IMPSTORNO, IMPSTORNO AS IMPVAR, RESIDUO FROM CFCASTMOV WHERE CODSES = :CODSESSIONE")
              .arg(s.key, s.number, s.date);
    c.setOutput(S("VISTAMOV"), c.createSessionView(S("VWFRMCASTMOV"), movementView));
    return 1;
}

} // namespace

void RegisterCastellettoFunctions()
{
    DeclareCastellettoRows();
    RegisterFunction(S("PKControlli"), S("fnVwFRMCastelletto"),
                     {In(S("TIPO"), ParamType::Flag), In(S("APP"), ParamType::Flag), In(S("ESER"), ParamType::Integer),
                      In(S("CAP"), ParamType::Integer), In(S("ART"), ParamType::Integer), In(S("CODRESP")), In(S("NUMCDR"), ParamType::Integer),
                      In(S("LIV1")), In(S("LIV2")), In(S("LIV3")), In(S("LIV4")), In(S("CODVOCE")), In(S("CLASS1"), ParamType::Integer),
                      In(S("CLASS2"), ParamType::Integer), In(S("CLASS3"), ParamType::Integer), In(S("CLASS4"), ParamType::Integer),
                      In(S("FLFPV"), ParamType::Flag), In(S("FLCOPFPV"), ParamType::Flag), SessionParam(S("CODSES")), Out(S("VISTACAP")),
                      Out(S("VISTAMOV"))},
                     BuildOverview)
        .withoutLock(S("writes only the work rows of the calling session"));
}

} // namespace corvan::db
