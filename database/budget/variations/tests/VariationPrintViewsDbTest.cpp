// The views of the variation prints: the rows the slots choose, the amounts before and after each
// variation, the sums by unit, the cost-centre split, the applied surplus, the annex with its totals
// and provisional flag, and that they belong to the session that asked for them.

#include "database/budget/variations/tests/VariationsDbFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

class VariationPrints : public VariationsDb {
protected:
    // Two chapters of unit 10 and one of unit 20 (expenditure) and one revenue chapter; variation 1
    // posted, variation 2 not.
    void SetUp() override
    {
        VariationsDb::SetUp();
        chapter(9201, "S", 201, 100000, 60000, "10");
        chapter(9202, "S", 202, 50000, 10000, "10");
        chapter(9203, "S", 203, 30000, 0, "20");
        chapter(9204, "E", 204, 200000, 90000, "30");
    }

    // Slots 1 to 8 of the three functions.
    QStringList choice(const char* from = "", const char* to = "", const char* order = "C") const
    {
        return {QString::number(year), L(from), L(to), QString(), QString(), QString(), QString(), L(order)};
    }
    CallResult print(const char* fn, QStringList args) { return ExecuteCall(body->connection(), body->bodyUser(), L("pkStampeVariazioni"), L(fn), args); }
    CallResult peg(const char* side, const char* order = "C", const char* from = "", const char* to = "")
    {
        return print("fnVWPRNVarPEG", choice(from, to, order) << L(side) << session << L("?") << L("?"));
    }
    CallResult bil(const char* order = "C") { return print("fnVWPRNVarBil", choice("", "", order) << session << L("?") << L("?") << L("?")); }
    CallResult annex(const char* order, const char* fpv)
    {
        return print("fnVWPRNVarBil118", choice("", "", order) << L(fpv) << session << L("?") << L("?") << L("?"));
    }
    // A variation of `k` over the rows {chapter, increase, decrease}.
    QString variation(const Kind& k, std::initializer_list<std::tuple<int, const char*, const char*>> rows)
    {
        QString number;
        for (const auto& [cap, aum, dim] : rows) {
            const Inserted r = insert(k, number, number.isEmpty(), cap, aum, dim, aum, dim);
            EXPECT_EQ(r.call.result, 1) << r.call.errDiag.toStdString();
            if (r.call.result == 1)
                number = r.number;
        }
        return number;
    }
    QString output(const CallResult& r, int fromEnd) const { return r.values.value(int(r.values.size()) - fromEnd); }
};

// By chapter: the initial forecast, what the posted earlier variations changed, the row's change and
// the result; the side, the number range and the kind choose the rows.
TEST_F(VariationPrints, PegByChapterCountsTheEarlierPostedVariations)
{
    // a plan variation keeps to one side and unit
    const QString v1 = variation(Peg, {{9201, "100,00", ""}});
    post(Peg, v1);
    const QString v2 = variation(Peg, {{9201, "", "30,00"}, {9202, "20,00", ""}});
    variation(Peg, {{9204, "100,00", ""}});
    variation(Bil, {{9201, "999,00", ""}});

    const CallResult r = peg("S");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString view = output(r, 2);
    EXPECT_EQ(view, L("VWPRNVARPEG_") + session);
    struct Row {
        QString number;
        int cap;
        qint64 stanzini, varprec, aum, dim, risultante;
        const char* deliberated;
    };
    const Row rows[] = {{v1, 201, 100000, 0, 10000, 0, 110000, "S"},
                        {v2, 201, 100000, 10000, 0, 3000, 107000, "N"},
                        {v2, 202, 50000, 0, 2000, 0, 52000, "N"}};
    EXPECT_EQ(cents(L("SELECT COUNT(*) FROM ") + view), 3) << "revenue and the budget's rows left out";
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("%1 cap %2").arg(row.number).arg(row.cap).toStdString());
        const QString where = L(" FROM ") + view + L(" WHERE NUMVARPEG = ? AND CAP = ?");
        const QVariantList key{row.number, row.cap};
        EXPECT_EQ(cents(L("SELECT STANZINI") + where, key), row.stanzini);
        EXPECT_EQ(cents(L("SELECT VARPREC") + where, key), row.varprec);
        EXPECT_EQ(cents(L("SELECT VARAUM") + where, key), row.aum);
        EXPECT_EQ(cents(L("SELECT VARDIM") + where, key), row.dim);
        EXPECT_EQ(cents(L("SELECT RISULTANTE") + where, key), row.risultante);
        EXPECT_EQ(value(L("SELECT FLDELIB") + where, key), L(row.deliberated));
        EXPECT_EQ(value(L("SELECT DATA") + where, key), QString::number(year) + L("-03-15"));
    }
    // the range of numbers
    const CallResult second = peg("S", "C", v2.toUtf8().constData(), v2.toUtf8().constData());
    ASSERT_EQ(second.result, 1);
    EXPECT_EQ(value(L("SELECT COUNT(DISTINCT NUMVARPEG) || ':' || MIN(NUMVARPEG) FROM ") + output(second, 2)), L("1:") + v2);
    // revenue alone
    const CallResult revenue = peg("E");
    EXPECT_EQ(value(L("SELECT COUNT(*) || APP FROM ") + output(revenue, 2) + L(" GROUP BY APP")), L("1E"));
}

// By unit: one line per variation and unit with the sums of its rows.
TEST_F(VariationPrints, BudgetByUnitSumsTheRowsOfEachUnit)
{
    const QString v1 = variation(Bil, {{9201, "100,00", ""}, {9202, "", "40,00"}, {9203, "5,00", ""}, {9204, "65,00", ""}});
    const CallResult r = bil("U");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString view = output(r, 3);
    EXPECT_EQ(cents(L("SELECT COUNT(*) FROM ") + view), 3);
    const QString unit10 = L(" FROM ") + view + L(" WHERE UEB = '10'");
    EXPECT_EQ(cents(L("SELECT STANZINI") + unit10), 150000);
    EXPECT_EQ(cents(L("SELECT VARAUM") + unit10), 10000);
    EXPECT_EQ(cents(L("SELECT VARDIM") + unit10), 4000);
    EXPECT_EQ(cents(L("SELECT RISULTANTE") + unit10), 156000);
    EXPECT_EQ(value(L("SELECT APP FROM ") + view + L(" WHERE UEB = '30'")), L("E"));
}

// The cost-centre split of each chosen row and the surplus each budget variation applies by type.
TEST_F(VariationPrints, CostCentresAndAppliedSurplusBelongToTheChosenRows)
{
    exec(L("INSERT INTO CFPEGPERCDC (IDCAPITOLO, CODCDC, IMPSTA, TMSLOCK) VALUES (9201, '0001', 40000, 'T')"));
    const Inserted row = insert(Bil, QString(), true, 9201, "100,00", "");
    ASSERT_EQ(row.call.result, 1);
    ASSERT_EQ(call(Bil, "CdCIns", {row.id, L("0001"), L("9201"), L("60,00"), QString(), session, L("S"), L("?")}).result, 1);
    // as the surplus dialog leaves them
    for (const auto& [type, cents] : {std::pair{1, 3000}, std::pair{4, 1000}, std::pair{5, 200}})
        exec(L("INSERT INTO CFVARBILAV (IDVARBIL, CODTIPOAVDISAV, APPLI) VALUES (?, ?, ?)"), {row.id, type, cents});
    const CallResult r = bil();
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString cdc = output(r, 2), surplus = output(r, 1);
    EXPECT_EQ(value(L("SELECT CODCDC || ':' || CAST(VARAUM AS VARCHAR(20)) FROM ") + cdc + L(" WHERE IDCAPITOLO = 9201 AND NUMVARBIL = ?"),
                    {row.number}),
              L("0001:6000"));
    const QString where = L(" FROM ") + surplus + L(" WHERE NUMVARBIL = ? AND ESER = ?");
    const QVariantList key{row.number, year};
    EXPECT_EQ(cents(L("SELECT VINCOLATO") + where, key), 3000);
    EXPECT_EQ(cents(L("SELECT FINANZ") + where, key), 0);
    EXPECT_EQ(cents(L("SELECT NONVINC") + where, key), 1000);
    EXPECT_EQ(cents(L("SELECT DISAV") + where, key), 200);
}

// The annex: the harmonised levels of each row, by chapter or by unit, the totals of both sides
// over the whole year, and the provisional flag while the year's budget is not approved or a chosen
// variation is marked provisional.
TEST_F(VariationPrints, AnnexCarriesTheLevelsTheTotalsAndTheProvisionalFlag)
{
    exec(L("INSERT INTO CFCLASSIF118 (ID, APP, TIPO, CODICE, DES) VALUES (91, 'S', 'MISSIONE', 1, 'Servizi'), (92, 'S', 'PROGRAMMA', 3, 'Gestione'), "
           "(93, 'S', 'TITOLO', 1, 'Spese correnti'), (94, 'S', 'MACROAGGREGATO', 103, 'Beni e servizi')"));
    exec(L("INSERT INTO CFANAGRAFICAUEB118 (UEB118, APP, IDCLASS1, IDCLASS2, IDCLASS3, IDCLASS4) VALUES ('T.01.03', 'S', 91, 92, 93, 94)"));
    exec(L("UPDATE CFCAPITOLIPEG SET UEB118 = 'T.01.03', RESCONS = 7000 WHERE IDCAPITOLO IN (9201, 9202)"));
    exec(L("UPDATE CFCAPITOLIPEG SET FLFONDOPLUR = 'S' WHERE IDCAPITOLO = 9202"));
    const QString v1 = variation(Bil, {{9201, "100,00", ""}, {9204, "100,00", ""}});
    post(Bil, v1);
    const QString v2 = variation(Bil, {{9201, "", "30,00"}, {9202, "20,00", ""}});

    const CallResult byChapter = annex("C", "N");
    ASSERT_EQ(byChapter.result, 1) << byChapter.errDiag.toStdString();
    const QString rows = output(byChapter, 3), totals = output(byChapter, 2);
    const QString line = L(" FROM ") + rows + L(" WHERE NUMVARBIL = ? AND IDCAPITOLO = 9201");
    EXPECT_EQ(value(L("SELECT CAST(CODICE1 AS VARCHAR(5)) || '.' || CAST(CODICE2 AS VARCHAR(5)) || '.' || CAST(CODICE3 AS VARCHAR(5)) || '.' || "
                      "CAST(CODICE4 AS VARCHAR(5)) || ' ' || CAPITOLO") + line, {v2}),
              L("1.3.1.103 201/1"));
    EXPECT_EQ(cents(L("SELECT PREVCOMPPRECVAR") + line, {v2}), 110000);
    EXPECT_EQ(cents(L("SELECT PREVCOMPCORRVAR") + line, {v2}), 107000);
    EXPECT_EQ(cents(L("SELECT PREVCASSAPRECVAR") + line, {v2}), 70000);
    EXPECT_EQ(cents(L("SELECT PREVRESPRECVAR") + line, {v2}), 7000);

    // the side's totals over the year's chapters, before and after the variation
    const QString expenditure = L(" FROM ") + totals + L(" WHERE NUMVARBIL = ? AND APP = 'S'");
    EXPECT_EQ(cents(L("SELECT TOTGENCOMPPRECVAR") + expenditure, {v2}), 190000);
    EXPECT_EQ(cents(L("SELECT TOTGENCOMPCORRVAR") + expenditure, {v2}), 189000);
    EXPECT_EQ(cents(L("SELECT TOTGENCASSAPRECVAR") + expenditure, {v2}), 80000);
    EXPECT_EQ(cents(L("SELECT TOTGENCASSACORRVAR") + expenditure, {v2}), 79000);
    EXPECT_EQ(cents(L("SELECT TOTGENRESPRECVAR") + expenditure, {v2}), 14000);
    EXPECT_EQ(cents(L("SELECT TOTGENCOMPCORRVARSC") + expenditure, {v2}), 52000) << "the tied fund of title 1";
    EXPECT_EQ(cents(L("SELECT TOTGENCOMPPRECVAR FROM ") + totals + L(" WHERE NUMVARBIL = ? AND APP = 'E'"), {v2}), 210000);
    EXPECT_EQ(cents(L("SELECT COUNT(*) FROM ") + totals), 4) << "both sides of both variations";

    // by unit: expenditure stops at its title, the fund alone with FPV
    const CallResult byUnit = annex("U", "N");
    ASSERT_EQ(byUnit.result, 1) << byUnit.errDiag.toStdString();
    EXPECT_EQ(cents(L("SELECT VARAUM FROM ") + output(byUnit, 3) + L(" WHERE NUMVARBIL = ? AND APP = 'S' AND CODICE3 = 1 AND CODICE4 IS NULL"),
                    {v2}),
              2000);
    const CallResult fund = annex("C", "S");
    ASSERT_EQ(fund.result, 1);
    EXPECT_EQ(value(L("SELECT COUNT(*) || ':' || MIN(IDCAPITOLO) FROM ") + output(fund, 3)), L("1:9202"));

    struct Case {
        const char* approved; // ANNOAPPBIL, null for none
        bool markedProvisional;
        const char* flag;
    };
    const QString y = QString::number(year);
    const std::string approvedNow = y.toStdString(), approvedBefore = QString::number(year - 1).toStdString();
    const Case cases[] = {{approvedNow.c_str(), false, "N"}, {approvedBefore.c_str(), false, "S"}, {nullptr, false, "N"}, {approvedNow.c_str(), true, "S"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.approved ? c.approved : "none") + (c.markedProvisional ? " marked" : ""));
        exec(L("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ANNOAPPBIL'"));
        if (c.approved)
            exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('ANNOAPPBIL', ?, 0, 1)"), {L(c.approved)});
        exec(L("UPDATE CFVARBIL SET FLPROVV = ? WHERE NUMVARBIL = ?"), {c.markedProvisional ? L("S") : L("N"), v2});
        const CallResult r = annex("C", "N");
        ASSERT_EQ(r.result, 1);
        EXPECT_EQ(output(r, 1), L(c.flag));
    }
}

// Wrong slots are refused before anything is written; the views and work rows belong to the session
// and go with fnDropVw.
TEST_F(VariationPrints, SlotsAreCheckedAndTheViewsGoWithTheSession)
{
    variation(Peg, {{9201, "100,00", ""}});
    EXPECT_EQ(print("fnVWPRNVarPEG", QStringList{QString(), {}, {}, {}, {}, {}, {}, L("C"), L("S"), session, L("?"), L("?")}).result, 0);
    EXPECT_EQ(peg("S", "X").result, 0);
    EXPECT_EQ(peg("", "C").result, 0);
    EXPECT_EQ(annex("C", "X").result, 0);

    const CallResult r = peg("S");
    ASSERT_EQ(r.result, 1);
    const CallResult b = annex("C", "N");
    ASSERT_EQ(b.result, 1);
    const QString view = output(r, 2);
    EXPECT_EQ(cents(L("SELECT COUNT(*) FROM ") + view), 1);
    ASSERT_EQ(ExecuteCall(body->connection(), body->bodyUser(), L("pkUtilityCont"), L("fnDropVw"), {session}).result, 1);
    SqlRunner sql(body->connection());
    for (const QString& v : {view, output(r, 1), output(b, 3), output(b, 2)})
        EXPECT_FALSE(sql.viewExists(v)) << v.toStdString();
    EXPECT_EQ(cents(L("SELECT COUNT(*) FROM CFPRNVAR WHERE CODSES = ?"), {session}), 0);
    EXPECT_EQ(cents(L("SELECT COUNT(*) FROM CFPRNVARCAP WHERE CODSES = ?"), {session}), 0);
}

} // namespace
