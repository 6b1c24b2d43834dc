// The split of a movement over cost centres: one header per movement, rows that hold to the centres,
// the total and 100 percent, rows replaced all or none, the realignment of the journal lines the
// movement generated, the copy of a sibling split onto the details without one and the test whether
// a movement is split.

#include "database/economic/cost_centres/CostCentresDatabase.h"
#include "database/economic/journal/tests/JournalDbFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

// Failures name the texts.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class CostCentresDbTest : public JournalDb {
protected:
    static void SetUpTestSuite()
    {
        JournalDb::SetUpTestSuite();
        RegisterCostCentresDatabase();
    }
    void SetUp() override
    {
        JournalDb::SetUp();
        idImp = value(S("SELECT MIN(IDIMP) FROM CFIMPEGNI"));
        for (const char* code : {"10", "20", "30"})
            insert(S("CFCENTRIDICOSTORICAVO"), {{S("CODCDC"), S(code)}, {S("DESCDC"), S("Centro ") + S(code)}});
        // three details of one commitment: 1.000,00, 500,00 and 0
        const struct { int number; qint64 cents; } details[] = {{901, 100000}, {902, 50000}, {903, 0}};
        for (const auto& d : details)
            insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), idImp.toLongLong()}, {S("NUMDETTIMP"), d.number}, {S("DTAMOV"), S("2025-03-01")},
                                        {S("IMPINI"), d.cents}});
    }
    CallResult fin(const QString& fn, const QStringList& args) { return call(S("pkFinPerCdC"), fn, args); }
    // The own split of commitment detail `detail`; its header id.
    QString ownSplit(const char* detail, const char* total, const char* byPercentage)
    {
        const CallResult r = fin(S("fnCfFinPerCdcIns"), {idImp, S(detail), S(""), S(""), S(""), S(total), S(byPercentage), S("S"), kSes, S("?")});
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.last();
    }
    QString siblingSplit(const char* detail, const char* total, const char* byPercentage)
    {
        QStringList args{idImp, S(detail)};
        for (int i = 0; i < 10; ++i)
            args << S("");
        args << S(total) << S(byPercentage) << S("S") << kSes << S("?");
        const CallResult r = fin(S("fnCfFinPerCdcZorakIns"), args);
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.last();
    }
    // "centre amount percentage" of a split's rows, in centre order.
    QStringList rows(const QString& id, bool sibling = false)
    {
        QStringList out;
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT %1, IMPORTO, PRCIMPORTO FROM %2 WHERE %3 = ? ORDER BY %1")
                                     .arg(sibling ? S("CODCDCZORAK") : S("CODCDC"), sibling ? S("CFDETTFINPERCDCZORAK") : S("CFDETTFINPERCDC"),
                                          sibling ? S("IDFINPERCDCZORAK") : S("IDFINPERCDC")),
                                 {id.toLongLong()});
        while (q.next())
            out << S("%1 %2 %3").arg(q.value(0).toString(), Amount::fromCents(q.value(1).toLongLong()).toWireText(),
                                     QString::number(q.value(2).toDouble()));
        return out;
    }
    // An entry of 2025 with one cost line of `amount` on "E1" (and its balancing line); the cost line's id.
    QString costEntry(const char* amount, QString* entryId = nullptr)
    {
        const QString e = entry(2025, "10/03/2025");
        const QString cost = line(e, "D", "E1", "10", amount);
        line(e, "A", "RATP", "100", amount);
        econ("fnCEPrimaNotaRls", {e, kSes});
        if (entryId)
            *entryId = e;
        return cost;
    }
    QString idImp;
};

// A header per movement, named by one movement's keys; its rows hold to the register, to the total
// (amounts) or to 100 (percentages), and a replacement of the rows is written whole or not at all.
TEST_F(CostCentresDbTest, ASplitHasOneHeaderPerMovementAndRowsThatHoldToItsTotal)
{
    const QString byAmount = ownSplit("901", "1000,00", "N");
    const struct { const char* keys[5]; const char* diag; } refusedHeads[] = {
        {{"", "901", "", "", ""}, "Movimento da ripartire non specificato."},
        {{"<IMP>", "901", "", "", ""}, "Il movimento è già ripartito per centri di costo: aggiornare i dati."},
        {{"<IMP>", "902", "7", "", ""}, "Specificare un solo movimento da ripartire."},
        {{"<IMP>", "999", "", "", ""}, "Il movimento da ripartire non esiste più: aggiornare i dati."},
    };
    for (const auto& c : refusedHeads) {
        QStringList args;
        for (const char* k : c.keys)
            args << (QString::fromUtf8(k) == QLatin1String("<IMP>") ? idImp : S(k));
        args << S("100,00") << S("N") << S("S") << kSes << S("?");
        const CallResult r = fin(S("fnCfFinPerCdcIns"), args);
        EXPECT_EQ(r.result, 0) << c.diag;
        EXPECT_EQ(r.errDiag, S(c.diag));
    }

    ok(fin(S("fnCfDettFinPerCdcIns"), {byAmount, S("10"), S("600,00"), S("60"), S("S"), kSes}));
    const struct { const char* centre; const char* amount; const char* percentage; const char* diag; } refusedRows[] = {
        {"99", "1,00", "", "Il Centro di Costo 99 non esiste."},
        {"10", "1,00", "", "Il Centro di Costo 10 è già nella ripartizione."},
        {"20", "400,01", "", "La somma degli importi dei centri (1000,01) supera l'importo da ripartire (1000,00)."},
        {"20", "-1,00", "", "L'importo del Centro di Costo 20 non può essere negativo."},
        {"20", "1,00", "120", "La percentuale del Centro di Costo 20 deve essere tra 0 e 100."},
    };
    for (const auto& c : refusedRows) {
        const CallResult r = fin(S("fnCfDettFinPerCdcIns"), {byAmount, S(c.centre), S(c.amount), S(c.percentage), S("S"), kSes});
        EXPECT_EQ(r.errDiag, S(c.diag)) << c.centre;
    }
    ok(fin(S("fnCfDettFinPerCdcIns"), {byAmount, S("20"), S("400,00"), S("40"), S("S"), kSes}));
    EXPECT_EQ(rows(byAmount), (QStringList{S("10 600,00 60"), S("20 400,00 40")}));

    // a replacement with a failing row keeps the split as it was; a sound one replaces it whole
    const CallResult failing = fin(S("fnCfDettFinPerCdcSost"), {byAmount, S("30\t500,00\t50\n99\t500,00\t50"), kSes});
    EXPECT_EQ(failing.result, 0);
    EXPECT_EQ(failing.errDiag, S("Riga 2 (Centro di Costo 99): Il Centro di Costo 99 non esiste."));
    EXPECT_EQ(rows(byAmount), (QStringList{S("10 600,00 60"), S("20 400,00 40")}));
    ok(fin(S("fnCfDettFinPerCdcSost"), {byAmount, S("30\t1000,00\t100\n"), kSes}));
    EXPECT_EQ(rows(byAmount), QStringList{S("30 1000,00 100")});
    EXPECT_EQ(value(S("SELECT NUMDETTIMP FROM CFDETTFINPERCDC WHERE IDFINPERCDC = ?"), {byAmount.toLongLong()}), S("901"))
        << "a row names its header's movement";

    // by percentages the rows hold to 100
    const QString byRate = ownSplit("902", "500,00", "S");
    const CallResult over = fin(S("fnCfDettFinPerCdcSost"), {byRate, S("10\t\t70\n20\t\t40"), kSes});
    EXPECT_EQ(over.errDiag, S("Riga 2 (Centro di Costo 20): La somma delle percentuali dei centri supera 100."));
    EXPECT_TRUE(rows(byRate).isEmpty());

    ok(fin(S("fnCfFinPerCdcDel"), {byAmount, kSes}));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFDETTFINPERCDC WHERE IDFINPERCDC = ?"), {byAmount.toLongLong()}), S("0"));
    EXPECT_EQ(fin(S("fnCfFinPerCdcUpd"), {byAmount, S("N"), S("10,00"), S("S"), kSes}).errDiag,
              S("La ripartizione per centri di costo non esiste più: aggiornare i dati."));
}

// The journal lines of the movement take the split's shares to the cent, centre "0" the rest; the
// linked movements' lines only when asked; a closed year and lines on ledgers not split stay.
TEST_F(CostCentresDbTest, RealignmentSplitsTheMovementsJournalLinesByTheSplitsShares)
{
    QString detailEntry, variationEntry;
    const QString own = costEntry("100,00", &detailEntry), linked = costEntry("10,00", &variationEntry);
    SqlRunner(body->connection()).exec(S("UPDATE CFDETTIMPEGNI SET IDPRIMANOTA = ? WHERE IDIMP = ? AND NUMDETTIMP = 901"), {detailEntry.toLongLong(), idImp.toLongLong()});
    insert(S("CFSTORNIIMP"), {{S("IDIMP"), idImp.toLongLong()}, {S("NUMDETTIMP"), 901}, {S("NUMSTORNOIMP"), 1}, {S("ESER"), 2025},
                              {S("IMPVAR"), 1000}, {S("IDPRIMANOTA"), variationEntry.toLongLong()}});
    const QString header = ownSplit("901", "900,00", "N");
    ok(fin(S("fnCfDettFinPerCdcSost"), {header, S("10\t300,00\t\n20\t300,00\t"), kSes}));

    const auto realign = [&](const char* answer) {
        ok(econ("fnEconPerCdCAut", {idImp, S("901"), S(""), S(""), S(""), S(""), S(""), S("S"), S(answer), kSes}));
    };
    realign("N");
    EXPECT_EQ(split(own), (QStringList{S("0=33,34"), S("10=33,33"), S("20=33,33")}));
    EXPECT_EQ(split(linked), QStringList{S("0=10,00")}) << "the linked movement waits for the question's Si";
    realign("S");
    EXPECT_EQ(split(linked), (QStringList{S("0=3,34"), S("10=3,33"), S("20=3,33")}));

    // percentages; then a split deleted gives everything back to centre "0"
    ok(fin(S("fnCfFinPerCdcUpd"), {header, S("S"), S("900,00"), S("S"), kSes}));
    ok(fin(S("fnCfDettFinPerCdcSost"), {header, S("10\t\t2,45\n20\t\t97,55"), kSes}));
    realign("N");
    EXPECT_EQ(split(own), (QStringList{S("10=2,45"), S("20=97,55")}));
    option("ESERCONSCHIUSO", S("2025"));
    ok(fin(S("fnCfFinPerCdcDel"), {header, kSes}));
    realign("S");
    EXPECT_EQ(split(own), (QStringList{S("10=2,45"), S("20=97,55")})) << "a closed year stays as it is";
    option("ESERCONSCHIUSO", S("2024"));
    realign("S");
    EXPECT_EQ(split(own), QStringList{S("0=100,00")});
    EXPECT_EQ(split(linked), QStringList{S("0=10,00")});
}

// "Duplica": the sibling split of a detail onto the commitment's details without one, the amounts
// in proportion to each detail's amount; a detail of no amount and one already split are left.
TEST_F(CostCentresDbTest, TheSiblingSplitOfADetailIsCopiedOntoTheDetailsWithoutOne)
{
    linkSibling();
    const QString source = siblingSplit("901", "1000,00", "S");
    ok(fin(S("fnCfDettFinPerCdcZorakSost"), {source, S("ZSEG\t1\t250,00\t25\nZMEN\t\t750,00\t75"), kSes}));
    const QString own = ownSplit("902", "500,00", "N");
    const CallResult copied = fin(S("fnCopiaDettCdcZorak"), {idImp, S("901"), kSes, S("?")});
    ok(copied);
    const QString target = value(S("SELECT IDFINPERCDCZORAK FROM CFFINPERCDCZORAK WHERE IDIMP = ? AND NUMDETTIMP = 902"), {idImp.toLongLong()});
    EXPECT_EQ(rows(target, true), (QStringList{S("ZMEN 375,00 75"), S("ZSEG 125,00 25")}));
    EXPECT_EQ(value(S("SELECT IMPORTO || INDPRC FROM CFFINPERCDCZORAK WHERE IDFINPERCDCZORAK = ?"), {target.toLongLong()}), S("50000S"));
    EXPECT_EQ(value(S("SELECT IDAZIONE FROM CFDETTFINPERCDCZORAK WHERE IDFINPERCDCZORAK = ? AND CODCDCZORAK = 'ZSEG'"), {target.toLongLong()}), S("1"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFFINPERCDCZORAK WHERE IDIMP = ? AND NUMDETTIMP = 903"), {idImp.toLongLong()}), S("0"));
    EXPECT_EQ(copied.values.last(), value(S("SELECT COUNT(*) FROM CFFINPERCDCZORAK WHERE IDIMP = ? AND NUMDETTIMP <> 901"), {idImp.toLongLong()}))
        << "the copies made, the demo's details among them";
    EXPECT_EQ(rows(own), QStringList()) << "the own split is another register";
    EXPECT_EQ(fin(S("fnCopiaDettCdcZorak"), {idImp, S("903"), kSes, S("?")}).errDiag,
              S("Il dettaglio corrente non è ripartito sui centri del controllo di gestione."));

    const CallResult foreign = fin(S("fnCfDettFinPerCdcZorakIns"), {source, S("ZRAG"), S("2"), S("1,00"), S(""), S("S"), kSes});
    EXPECT_EQ(foreign.errDiag, S("L'azione 2 non è di un obiettivo del Centro di Costo ZRAG."));
}

// Whether a movement is split, by the side the caller names.
TEST_F(CostCentresDbTest, AMovementIsSplitByTheSideTheCallerNames)
{
    linkSibling();
    ownSplit("901", "10,00", "N");
    const QString acc = value(S("SELECT MIN(IDACC) FROM CFDETTACCERTAMENTI"));
    const QString accDetail = value(S("SELECT MIN(NUMDETTACC) FROM CFDETTACCERTAMENTI WHERE IDACC = ?"), {acc.toLongLong()});
    QStringList args{S(""), S(""), S(""), acc, accDetail};
    for (int i = 0; i < 7; ++i)
        args << S("");
    args << S("10,00") << S("N") << S("S") << kSes << S("?");
    ok(fin(S("fnCfFinPerCdcZorakIns"), args));
    const struct { QString first, second; const char* kind; const char* present; } cases[] = {
        {idImp, S(""), "S", "S"}, {S(""), idImp, "S", "N"}, {idImp, S(""), "EC", "N"}, {acc, S(""), "E", "S"},
        {S(""), acc, "E", "S"},   {S(""), acc, "EC", "S"},  {S("999999"), S(""), "S", "N"},
    };
    for (const auto& c : cases) {
        const CallResult r = call(S("PkFinPerCdC"), S("fnSpacchettPresente"), {c.first, c.second, S(c.kind), S("?")});
        EXPECT_EQ(r.values.last(), S(c.present)) << c.first.toStdString() << "/" << c.second.toStdString() << " " << c.kind;
    }
}

} // namespace
