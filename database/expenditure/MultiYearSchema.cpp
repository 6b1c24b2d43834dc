// The tables and views of the multi-year commitments, and the demo body's plan: one reference
// number over three years with two creditors in each.

#include "database/expenditure/MultiYear.h"

#include "database/budget/structure/MovementSql.h"
#include "database/engine/ColumnList.h"
#include "database/engine/LegalNumbers.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"

#include <QDate>

namespace corvan::db {

namespace {

using namespace multiyear;
// The literals hold accented letters and the signs ‡ and §, so they must be read as UTF-8.
QString S(const char* s) { return QString::fromUtf8(s); }

// Builds the demo plan only when everything it rests on is there. In all other cases it returns
// quietly and writes nothing, so a demo body without these tables or data simply has no multi-year
// plan.
void DemoPlan(DemoContext& d)
{
    SqlRunner& sql = d.sql();
    // These tables are declared elsewhere, so their presence is tested before the queries below
    // name them.
    for (const char* table : {"CFCAPITOLIPEG", "CFCENTRIRESPONSABILITA", "CFANAGRCREDDEB", "CFATTI"})
        if (!FindTable(S(table)))
            return;
    // Any existing row is enough to stop, so a second run neither doubles the plan nor mixes with
    // plans already entered.
    if (sql.exists(S("SELECT 1 FROM CFIMPEGNIPLUR")))
        return;
    // The plan starts in the current year and so never looks outdated: run in 2030, it covers
    // 2030, 2031 and 2032.
    const int year = QDate::currentDate().year();
    // the offices' chapter of the year, under its first assignment
    const auto chapter = sql.firstRow(S("SELECT c.UEB, c.CAP, c.ART, c.CODCDR, r.NUMCDR, r.CODRESP FROM CFCAPITOLIPEG c "
                                        "JOIN CFCENTRIRESPONSABILITA r ON r.CODCDR = c.CODCDR "
                                        "WHERE c.APP = 'S' AND c.ESER = ? AND c.CAP = 1040 AND c.ART = 1 ORDER BY c.IDCAPITOLO"),
                                      {year});
    // MIN over an empty table gives null, which the test below catches.
    const QVariant act = sql.scalar(S("SELECT MIN(IDATTO) FROM CFATTI"));
    QList<qint64> creditors;
    QSqlQuery q = sql.query(S("SELECT IDCREDDEB FROM CFANAGRCREDDEB ORDER BY IDCREDDEB"));
    // Takes the two lowest ids, so the choice is the same for the same data.
    while (q.next() && creditors.size() < 2)
        creditors << q.value(0).toLongLong();
    // Chapter, act and two creditors are all needed; with a single creditor the second detail
    // would index past the end of the list.
    if (!chapter || act.isNull() || creditors.size() < 2)
        return;
    // May be null when there are no cost centres. That does not stop the demo, as a detail is
    // valid without one.
    const QVariant costCentre = sql.scalar(S("SELECT MIN(CODCDC) FROM CFCENTRIDICOSTORICAVO"));
    // Drawn once for the three rows, because the lock checks expect one stamp for the whole plan.
    const QString stamp = NewLockStamp();
    for (int y = year; y <= year + 2; ++y) {
        const qint64 id = d.nextId(kPlan);
        // The indexes into chapter follow its SELECT: 0 to 2 are UEB, CAP and ART, and 3 to 5 are
        // CODCDR, NUMCDR and CODRESP. IDIMPGEN is not set, so every year can still be changed. The
        // amount is in cents, 6,000.00 a year.
        d.insert(kPlan, {{S("IDIMPPLUR"), id}, {S("ESER"), y}, {S("NUMRIF"), 1}, {S("IDATTO"), act}, {S("CODCDR"), chapter->at(3)},
                         {S("NUMCDR"), chapter->at(4)}, {S("CODRESP"), chapter->at(5)}, {S("UEB"), chapter->at(0)}, {S("CAP"), chapter->at(1)},
                         {S("ART"), chapter->at(2)}, {S("CODVOCE"), S("103301")}, {S("CODGEST"), S("1311")}, {S("IMPINI"), qint64(600000)},
                         {S("DTACESSAZ"), S("%1-12-31").arg(year + 2)},
                         {S("OGGETTO"), S("Canone triennale della rete dati degli uffici‡Dreijahresgebühr für das Datennetz der Ämter")},
                         {S("NOTE"), S("Contratto di tre anni‡Dreijahresvertrag")}, {S("FLSELIMPPLUR"), S("N")}, {S("TMSLOCK"), stamp}});
        // The field creditor is a position in the list of two ids, not an id. The two amounts add
        // up to 600000, exactly the amount of the year, which is the most that CheckDetailsFit
        // lets through.
        const struct {
            int creditor;
            qint64 amount;
            const char* object;
        } details[] = {{0, 450000, "Canone della rete‡Netzgebühr"}, {1, 150000, "Assistenza tecnica‡Technischer Kundendienst"}};
        // Starts again for each year, so a creditor keeps the same number in all three, as
        // InsertDetails would have it.
        int n = 0;
        for (const auto& x : details)
            d.insert(kDetails, {{S("IDIMPPLUR"), id}, {S("NUMDETTPLUR"), ++n}, {S("OGGETTO"), S(x.object)},
                                {S("IDCREDDEB"), creditors.at(x.creditor)}, {S("CODCDC"), costCentre}, {S("IMPINI"), x.amount}});
    }
}

} // namespace

// Declares both tables and then the views that read them. Descriptions and the generated
// commitment are left-joined, so a plan row shows even when they are missing. The detail view
// joins its plan row strictly, since year, reference number and holding session come from there;
// its ID strings the two key parts together, so detail 2 of row 12 is "12§2".
void DeclareMultiYearSchema(Module& m)
{
    // CODVOCE: the extended economic item (title, intervention, item); CODSES: the session holding the
    // row for a generation; IDIMPGEN: the commitment generated from it; IDCAPITOLO: the year's
    // management-plan chapter the generation found for it.
    Table& plan = Columns(m.table(kPlan),
        S("*IDIMPPLUR:i ESER:i NUMRIF:i IDATTO:i CODCDR:i NUMCDR:i CODRESP:t4 UEB:t20 CAP:i ART:i "
          "CODVOCE:t10 CODGEST:t10 IMPINI:a DTACESSAZ:d OGGETTO:m1000 NOTE:m2000 IDCAPITOLO:i "
          "FLSELIMPPLUR:f CODSES:i IDIMPGEN:i"))
                      .references(S("IDATTO"), S("CFATTI"))
                      .references(S("CODCDR"), S("CFCENTRIRESPONSABILITA"))
                      .lockStamp(QString());
    // The first index serves the search for a year's rows held by a session, the second the way
    // back from a commitment to its plan row.
    UniqueNumber(plan).index({ S("ESER"), S("CODSES") }).index({ S("IDIMPGEN") });
    DeclareTableSequence(plan, S("IDIMPPLUR"));
    // The key has two parts because one detail number recurs in several years, each under its own
    // plan row. No reference to the plan is declared here, and DeleteYears removes the details
    // itself before their row.
    Columns(m.table(kDetails), S("*IDIMPPLUR:i *NUMDETTPLUR:i OGGETTO:m1000 IDCREDDEB:i CODCDC:t4 IMPINI:a"))
        .references(S("IDCREDDEB"), S("CFANAGRCREDDEB"))
        .lockStamp(QString())
        .index({S("IDCREDDEB")});

    // IMPGEN: the amount of the commitment generated from the row
    m.view(S("VWFRMCFIMPPLUR"),
           S("SELECT p.IDIMPPLUR AS ID, p.IDIMPPLUR, p.ESER, p.NUMRIF, ") + movementsql::ActColumns(S("p.IDATTO")) +
               S(", p.NUMCDR, ") + MlAs(S("DESCDR"), S("d")) + S(", p.CODRESP, r.DESRESP, p.CODCDR, p.UEB, p.CAP, p.ART, ") +
               MlAs(S("DESANAGRCAP"), S("g")) + S(", p.CODVOCE, p.CODGEST, ") + MlAs(S("DESGEST"), S("zg")) +
               S(", p.IMPINI, p.DTACESSAZ, ") + MlAs(S("OGGETTO"), S("p")) + S(", ") + MlAs(S("NOTE"), S("p")) +
               S(", p.IDIMPGEN, gi.ESER AS ESERGEN, gi.NUMIMP, gi.DTAIMP, gi.IMPINI AS IMPGEN, ") + MlAs(S("OGGETTO"), S("gi"), S("OGGETTOGEN")) +
               S(", p.IDCAPITOLO, COALESCE(p.FLSELIMPPLUR, 'N') AS FLSELIMPPLUR, p.CODSES, p.TMSLOCK FROM CFIMPEGNIPLUR p "
                 "LEFT JOIN CFDESCENTRIRESP d ON d.NUMCDR = p.NUMCDR LEFT JOIN CFRESPONSABILI r ON r.CODRESP = p.CODRESP "
                 "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = 'S' AND g.CAP = p.CAP AND g.ART = p.ART "
                 "LEFT JOIN CFCODGESTS zg ON zg.CODVOCEESTESO = p.CODVOCE AND zg.CODGEST = p.CODGEST "
                 "LEFT JOIN CFIMPEGNI gi ON gi.IDIMP = p.IDIMPGEN") +
               movementsql::ActJoin(S("p.IDATTO")));
    // CODSES: the session holding the plan's row for a generation
    m.view(S("VWFRMCFDETTIMPPLUR"),
           S("SELECT x.IDIMPPLUR || '§' || x.NUMDETTPLUR AS ID, x.IDIMPPLUR, x.NUMDETTPLUR, p.ESER, p.NUMRIF, ") + MlAs(S("OGGETTO"), S("x")) +
               S(", x.IDCREDDEB, cr.DENOMINAZIONE AS DENOMINAZ, x.CODCDC, ") + MlAs(S("DESCDC"), S("cc")) +
               S(", x.IMPINI, p.CODSES, x.TMSLOCK FROM CFDETTIMPPLUR x JOIN CFIMPEGNIPLUR p ON p.IDIMPPLUR = x.IDIMPPLUR "
                 "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = x.IDCREDDEB LEFT JOIN CFCENTRIDICOSTORICAVO cc ON cc.CODCDC = x.CODCDC"));
    // The management-plan chapter of a generated row, as the generation's last page shows it.
    m.view(S("VWFRMCAPPEGDES"),
           S("SELECT c.IDCAPITOLO AS ID, c.IDCAPITOLO, c.ESER, c.APP, c.UEB, c.CAP, c.ART, ") + MlAs(S("DESANAGRCAP"), S("g")) +
               S(", a.NUMCDR, ") + MlAs(S("DESCDR"), S("d")) +
               S(", a.CODRESP, r.DESRESP, c.CODVOCE, c.CODCDR FROM CFCAPITOLIPEG c "
                 "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
                 "LEFT JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR LEFT JOIN CFDESCENTRIRESP d ON d.NUMCDR = a.NUMCDR "
                 "LEFT JOIN CFRESPONSABILI r ON r.CODRESP = a.CODRESP"));
}

// Only hands DemoPlan to the module; no row is written at this point.
void DeclareMultiYearDemo(Module& demo) { demo.demo(DemoPlan); }

} // namespace corvan::db
