// Multi-year commitments: the yearly rows of a reference number written over a range of years or all
// of them, their details by creditor, the lock of the number, and the generation of a year's
// commitments by sessions that each hold their own rows.

#include "database/economic/journal/tests/MovementEntriesCheck.h"
#include "database/expenditure/tests/MovementsDbFixture.h"

#include <QDate>
#include <QSqlQuery>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// The literals carry accented letters, the euro sign and the ‡ divider, so they are decoded as
// UTF-8. A Latin-1 conversion would garble the refusal texts that the tests compare character by
// character.
QString S(const char* s) { return QString::fromUtf8(s); }
const QString kPlur = S("pkGestPlur");

// The helpers wrap the plan functions, whose arguments are positional. kSes stands where the
// session code goes, and a session of 0 means the body's own session, ADMIN's. A "?" marks a place
// the call fills in, which the tests read back from the result's values at the same index, so
// inserting an argument in a helper also shifts the index its tests read.
class MultiYearDb : public MovementsDb {
protected:
    void SetUp() override
    {
        // The base goes first: it makes the body and reads codCdr, which the lines below use.
        MovementsDb::SetUp();
        SqlRunner sql(body->connection());
        // the demo body's plan goes first: the tests number their own
        sql.exec(S("DELETE FROM CFDETTIMPPLUR"));
        // The plan rows go after their details, because a detail points at its plan row through
        // IDIMPPLUR.
        sql.exec(S("DELETE FROM CFIMPEGNIPLUR"));
        // The aggregate over CFUTENTI yields one row, so this adds one user with an id just above
        // the highest. The name matters: the lock tests look for ROSSI in the refusal texts.
        sql.exec(S("INSERT INTO CFUTENTI (IDRUTENTE, IDRGRUTENTI, DESUTENTE, CODPWD, INDATTIVO, TIPUTENTE, FLMODPWD, FLINSAUT) "
                   "SELECT MAX(IDRUTENTE) + 1, 0, 'ROSSI', 'x', 'S', 'U', 'N', 'N' FROM CFUTENTI"));
        // A second session for the tests to pass to the helpers, as the rival that holds locks and
        // generation rows against ADMIN's.
        rossi = body->openSession(S("ROSSI"), S("PC-ROSSI"));
        act = value(S("SELECT MIN(IDATTO) FROM CFATTI"));
        cdc = value(S("SELECT MIN(CODCDC) FROM CFCENTRIDICOSTORICAVO"));
        // the office chapter 1040/1 has a plan in 2024 (twice: under another assignment first) and 2025, none in 2026;
        // each appropriated enough for what the tests commit on it
        const QVariant cdr = codCdr.toLongLong();
        // The highest centre code, where codCdr is the lowest. The two differ as long as the table
        // has at least two centres, and the chapter lookup by assignment is put to the test only
        // then.
        const QVariant otherCdr = value(S("SELECT MAX(CODCDR) FROM CFCENTRIRESPONSABILITA")).toLongLong();
        // Amounts are stored in cents, so 100000000 is 1.000.000,00. Chapter 9200 has the same
        // year, number, article and UEB as 9201 and differs in CODCDR, so a lookup that ignored
        // the assignment could pick the wrong one. The generation test expects 9201.
        for (const auto& [id, year, assignment] : {std::tuple{9200, 2024, otherCdr}, std::tuple{9201, 2024, cdr}, std::tuple{9202, 2025, cdr}})
            insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), id}, {S("ESER"), year}, {S("APP"), S("S")}, {S("CAP"), 1040}, {S("ART"), 1},
                                        {S("UEB"), S("1010203")}, {S("CODCDR"), assignment}, {S("STANZINI"), qint64(100000000)}});
    }

    // The header dialog's insertion: first and last year, then the values.
    CallResult insertPlan(int numRif, int first, int last, std::pair<int, QString> change = {-1, QString()}, qint64 session = 0)
    {
        // The order here is what the index in `change` counts: 0 and 1 are the years, 2 the
        // reference number, 3 the act, 4 the centre, 5 the UEB, 6 and 7 chapter and article, 8 the
        // economic item, 9 the management code, 10 the amount. The ‡ parts the two languages of a
        // text, which end up in OGGETTO and OGGETTO__1.
        QStringList args{QString::number(first), QString::number(last), QString::number(numRif), act, codCdr, S("1010203"), S("1040"), S("1"),
                         S("103301"), S("1311"), S("1000,00"), S("31/12/2026"), S("Noleggio‡Miete"), S("Contratto‡Vertrag"), kSes, S("?")};
        // One argument is overwritten after the list is built, so a case can blank or spoil a
        // value that the parameters could not express, such as {1, ""} for a missing last year.
        // The default index -1 leaves the list as it is.
        if (change.first >= 0)
            args[change.first] = change.second;
        return call(kPlur, S("fnCFImpPlurTestIns"), args, session);
    }
    // With `all` set to "S" the change reaches the plan's years whatever first and last say; with
    // "N" it reaches the years from first to last that the plan has. The caller must hold the lock
    // of the number. The object changes to a new text too, so an unchanged object shows that a
    // plan was not touched.
    CallResult updatePlan(const char* all, int first, int last, int numRif, const QString& amount, qint64 session = 0)
    {
        return call(kPlur, S("fnCFImpPlurTestUpd"),
                    {S(all), QString::number(first), QString::number(last), QString::number(numRif), act, codCdr, S("1010203"), S("1040"),
                     S("1"), S("103301"), S("1311"), amount, S("31/12/2026"), S("Noleggio nuovo"), QString(), kSes},
                    session);
    }
    // `all` works as in updatePlan, which is why the tests pass 0 and 0 for the years together
    // with "S". It needs the number's lock as well.
    CallResult deletePlan(const char* all, int first, int last, int numRif, qint64 session = 0)
    {
        return call(kPlur, S("fnCFImpPlurTestDel"), {S(all), QString::number(first), QString::number(last), QString::number(numRif), kSes}, session);
    }
    // Adds one detail for the creditor in each year of the range. It is refused as a whole if one
    // of the years cannot take it.
    CallResult insertDetail(int first, int last, int numRif, const QString& creditor, const QString& amount, qint64 session = 0)
    {
        return call(kPlur, S("fnCFImpPlurDettIns"),
                    {QString::number(first), QString::number(last), QString::number(numRif), S("Canone‡Gebühr"), creditor, cdc, amount, kSes,
                     S("?")},
                    session);
    }
    // The detail is found by its creditor within the chosen years, not by a row id. The cost
    // centre is passed empty, so a successful change also clears the one that insertDetail wrote.
    CallResult updateDetail(const char* all, int first, int last, int numRif, const QString& creditor, const QString& amount)
    {
        return call(kPlur, S("fnCFImpPlurDettUpd"),
                    {S(all), QString::number(first), QString::number(last), QString::number(numRif), S("Canone rivisto"), creditor, QString(),
                     amount, kSes});
    }
    CallResult deleteDetail(const char* all, int first, int last, int numRif, const QString& creditor)
    {
        return call(kPlur, S("fnCFImpPlurDettDel"),
                    {S(all), QString::number(first), QString::number(last), QString::number(numRif), creditor, kSes});
    }
    // The years of a number share one stamp, so MAX just folds them into one value. For a number
    // without rows it gives "<null>", the text value() puts in place of a null.
    QString stampOf(int numRif) { return value(S("SELECT MAX(TMSLOCK) FROM CFIMPEGNIPLUR WHERE NUMRIF = ?"), {numRif}); }
    // The default "<read>" is a marker, not a stamp: it makes the helper fetch the current stamp
    // just before the call. Tests of a missing or outdated stamp pass their own, and an empty one
    // is handed on as it is.
    CallResult lockPlan(int numRif, qint64 session = 0, const QString& stamp = S("<read>"))
    {
        return call(kPlur, S("fnCFImpPlurTDRLkDph"),
                    {QString::number(numRif), kSes, stamp == S("<read>") ? stampOf(numRif) : stamp, S("S"), S("?")}, session);
    }
    // Gives back the lock of the session passed. It reports success even when another session
    // holds the number, so a result of 1 does not prove that the number is free; the lock test
    // tries to lock again to find out.
    CallResult releasePlan(int numRif, qint64 session = 0)
    {
        return call(kPlur, S("fnCFImpPlurTDRls"), {QString::number(numRif), kSes, S("S")}, session);
    }
    // "year:amount" of each row of the plan, in the order of the years.
    QString years(int numRif)
    {
        return rows(S("SELECT ESER || ':' || IMPINI FROM CFIMPEGNIPLUR WHERE NUMRIF = ? ORDER BY ESER"), {numRif});
    }
    // "year:creditor:amount" of each detail of the plan.
    QString detailsOf(int numRif)
    {
        // A detail carries neither year nor number and takes both from its plan row. Sorting by
        // creditor within the year puts `subject`, the lowest id, before `other`, the highest, and
        // the expected strings rely on that.
        return rows(S("SELECT p.ESER || ':' || x.IDCREDDEB || ':' || x.IMPINI FROM CFDETTIMPPLUR x JOIN CFIMPEGNIPLUR p "
                      "ON p.IDIMPPLUR = x.IDIMPPLUR WHERE p.NUMRIF = ? ORDER BY p.ESER, x.IDCREDDEB"),
                    {numRif});
    }
    // Joins the first column of the result with spaces. No rows give an empty string, unlike
    // value(), which says "<null>", so a plan that is gone reads as "". The order is whatever the
    // query asks for, so a query that can return several rows needs its ORDER BY.
    QString rows(const QString& sql, const QVariantList& values = {})
    {
        QStringList out;
        QSqlQuery q = SqlRunner(body->connection()).query(sql, values);
        while (q.next())
            out << q.value(0).toString();
        return out.join(QLatin1Char(' '));
    }

    qint64 rossi = 0;
    QString act, cdc;
};

TEST_F(MultiYearDb, AnInsertionOverAYearRangeWritesOneRowPerYearAsTheListsShowIt)
{
    const CallResult r = insertPlan(7, 2024, 2026);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The amount typed as 1000,00 is stored as 100000 cents, in full for each year and not split
    // over the range.
    EXPECT_EQ(years(7), S("2024:100000 2025:100000 2026:100000"));
    // Place 15 is the "?" at the end of insertPlan's list. Of the three rows written, the call
    // hands back the id of the first year's.
    EXPECT_EQ(r.values.at(15), value(S("SELECT IDIMPPLUR FROM CFIMPEGNIPLUR WHERE NUMRIF = 7 AND ESER = 2024")));
    // The lock is taken on the number with a single stamp, so its years must not carry different
    // ones.
    EXPECT_EQ(value(S("SELECT COUNT(DISTINCT TMSLOCK) FROM CFIMPEGNIPLUR WHERE NUMRIF = 7")), S("1"));
    EXPECT_EQ(value(S("SELECT OGGETTO || '/' || OGGETTO__1 || ' ' || CODVOCE || ' ' || CODGEST || ' ' || DTACESSAZ FROM CFIMPEGNIPLUR "
                      "WHERE NUMRIF = 7 AND ESER = 2025")),
              S("Noleggio/Miete 103301 1311 2026-12-31"));
    // the list's row names the act, the centre, the responsible, the chapter and the management code
    const auto row = SqlRunner(body->connection())
                         .firstRow(S("SELECT NUMATTO, DESESTESA, DESCDR, DESRESP, DESANAGRCAP, DESGEST, OGGETTO, NOTE, IDIMPGEN, FLSELIMPPLUR, "
                                     "NUMCDR, CODRESP FROM VWFRMCFIMPPLUR WHERE NUMRIF = 7 AND ESER = 2024"));
    // The checks below read through `row`, so the test has to stop here if the view returned
    // nothing.
    ASSERT_TRUE(row);
    for (int i : {0, 1, 2, 3, 4, 5})
        EXPECT_FALSE(row->at(i).toString().isEmpty()) << i;
    // The view puts the language columns into one text parted by LangSeparator. Comparing the
    // beginning is enough here; the detail test checks a whole text with its trailing separators.
    EXPECT_TRUE(row->at(6).toString().startsWith(S("Noleggio") + LangSeparator + S("Miete")));
    // No commitment has been generated from this year yet, so the link is null and the row is not
    // chosen for generation.
    EXPECT_TRUE(row->at(8).isNull());
    EXPECT_EQ(row->at(9).toString(), S("N"));
    EXPECT_EQ(row->at(10).toString() + S(" ") + row->at(11).toString(),
              value(S("SELECT NUMCDR || ' ' || CODRESP FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {codCdr.toLongLong()}));

    // more years for the same number: the old ones share the new stamp
    ASSERT_EQ(insertPlan(7, 2027, 2028).result, 1);
    // Three rows from the first insertion and two from the second, with one stamp: adding years
    // restamps the rows already there, and a copy read before the addition is then out of date.
    EXPECT_EQ(value(S("SELECT COUNT(*) || ' ' || COUNT(DISTINCT TMSLOCK) FROM CFIMPEGNIPLUR WHERE NUMRIF = 7")), S("5 1"));
}

TEST_F(MultiYearDb, AnInsertionIsRefusedForATakenYearAMissingFieldOrReversedYears)
{
    ASSERT_EQ(insertPlan(7, 2024, 2026).result, 1);
    // `arg` and `value` are the index and text insertPlan puts over its usual arguments, with -1
    // for none. Each case spoils one thing and leaves the rest valid, so the exact text shows
    // which rule refused it. In the first case 2026 is taken and 2027 is free.
    const struct {
        const char* name;
        int numRif, first, last, arg;
        const char* value;
        const char* refusal;
    } cases[] = {
        {"a year already there", 7, 2026, 2027, -1, "", "L'esercizio 2026 del pluriennale n. 7 esiste già."},
        {"reversed years", 8, 2026, 2024, -1, "", "L'esercizio iniziale 2026 viene dopo quello finale 2024."},
        {"no last year", 8, 2024, 2024, 1, "", "Indicare gli esercizi da e a del pluriennale."},
        {"no reference number", 8, 2024, 2026, 2, "", "Il numero di riferimento del pluriennale è obbligatorio."},
        {"no act", 8, 2024, 2026, 3, "", "L'atto del pluriennale è obbligatorio."},
        {"no centre", 8, 2024, 2026, 4, "", "Centro di responsabilità e responsabile obbligatori."},
        {"no UEB", 8, 2024, 2026, 5, "", "L'U.E.B. del pluriennale è obbligatoria."},
        {"a revenue UEB", 8, 2024, 2026, 5, "1010010", "L'U.E.B. 1010010 non è un'unità di spesa."},
        {"no article", 8, 2024, 2026, 7, "", "Capitolo e articolo del pluriennale sono obbligatori."},
        {"a chapter not registered", 8, 2024, 2026, 6, "4444", "Il capitolo 4444/1 non è nell'anagrafica dei capitoli di spesa."},
        {"no economic item", 8, 2024, 2026, 8, "", "La voce economica del pluriennale è obbligatoria."},
        {"an item of another intervention", 8, 2024, 2026, 8, "102201",
         "La voce economica 102201 non è del titolo e dell'intervento dell'U.E.B. 1010203."},
        {"a code of another item", 8, 2024, 2026, 9, "1201", "Il codice gestionale 1201 non è della voce economica 103301."},
        {"no amount", 8, 2024, 2026, 10, "", "L'importo deve essere maggiore di zero."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const CallResult r = insertPlan(k.numRif, k.first, k.last, {k.arg, S(k.value)});
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, S(k.refusal));
    }
    // Just the rows of 2024 to 2026 are there. The refused range 2026 to 2027 left no row for its
    // free year, so a range is written whole or not at all.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFIMPEGNIPLUR")), S("3"));
    // the management code may be left out
    EXPECT_EQ(insertPlan(8, 2024, 2024, {9, QString()}).result, 1);
}

TEST_F(MultiYearDb, ChangesAndDeletionsActOnTheRangeOrOnAllYearsUnderTheLock)
{
    ASSERT_EQ(insertPlan(7, 2024, 2026).result, 1);
    ASSERT_EQ(insertPlan(8, 2024, 2024).result, 1);
    // The steps build on each other, and `years` is the state after the step in cents. "400,00"
    // over 2020 to 2024, for example, changes 2024 alone, because the plan has no earlier year.
    // The writes are kept as functions so that each can run after the lock taken for it in the
    // loop.
    const struct {
        const char* step;
        std::function<CallResult()> write;
        const char* years;
    } steps[] = {
        {"change 2025 alone", [&] { return updatePlan("N", 2025, 2025, 7, S("200,00")); }, "2024:100000 2025:20000 2026:100000"},
        {"change all years, whatever the year edits say", [&] { return updatePlan("S", 2025, 2025, 7, S("300,00")); },
         "2024:30000 2025:30000 2026:30000"},
        {"change a range wider than the plan", [&] { return updatePlan("N", 2020, 2024, 7, S("400,00")); }, "2024:40000 2025:30000 2026:30000"},
        {"delete 2026", [&] { return deletePlan("N", 2026, 2026, 7); }, "2024:40000 2025:30000"},
        {"delete all years", [&] { return deletePlan("S", 0, 0, 7); }, ""},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        // Locked again for each step, because a successful write gives the lock back and changes
        // the stamp that the next lock must present.
        const CallResult l = lockPlan(7);
        ASSERT_EQ(l.result, 1) << l.errDiag.toStdString();
        // The lock call hands back the stamp of the rows as they now stand, in place 4.
        EXPECT_EQ(l.values.at(4), stampOf(7));
        const CallResult r = s.write();
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(years(7), S(s.years));
        // the write gives the lock back and one stamp to every year
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFIMPEGNIPLUR'")), S("0"));
        // At most one rather than exactly one, since no row is left after the last step.
        EXPECT_TRUE(value(S("SELECT COUNT(DISTINCT TMSLOCK) FROM CFIMPEGNIPLUR WHERE NUMRIF = 7")).toInt() <= 1);
    }
    // Plan 8 shares the year 2024 with plan 7, so this shows that the changes for all years stay
    // within their own number.
    EXPECT_EQ(years(8), S("2024:100000"));
    EXPECT_EQ(value(S("SELECT OGGETTO || ' ' || NOTE FROM CFIMPEGNIPLUR WHERE NUMRIF = 8")), S("Noleggio Contratto"));

    // Locked first, so that a missing lock cannot be what refuses the three writes below: a range
    // without years, a flag that is neither "S" nor "N", and an amount of zero.
    ASSERT_EQ(lockPlan(8).result, 1);
    EXPECT_EQ(deletePlan("N", 2025, 2026, 8).errDiag, S("Il pluriennale n. 8 non ha esercizi dal 2025 al 2026."));
    EXPECT_EQ(deletePlan("X", 2024, 2024, 8).result, 0);
    EXPECT_EQ(updatePlan("N", 2024, 2024, 8, S("0")).errDiag, S("L'importo deve essere maggiore di zero."));
    EXPECT_EQ(years(8), S("2024:100000"));
}

TEST_F(MultiYearDb, WritesNeedThisSessionsLockWhichAnotherSessionIsRefusedByName)
{
    ASSERT_EQ(insertPlan(7, 2024, 2026).result, 1);
    // Kept from before ROSSI's change, to be presented later as an outdated copy.
    const QString read = stampOf(7);
    // Nobody holds the number at this point: a write needs the lock of its own session, and the
    // absence of a rival is not enough.
    EXPECT_EQ(updatePlan("S", 0, 0, 7, S("5,00")).errDiag, S("Il pluriennale n. 7 non è bloccato da questa sessione: aggiornare i dati e riprovare."));
    EXPECT_EQ(insertDetail(2024, 2024, 7, subject, S("5,00")).result, 0);
    EXPECT_EQ(lockPlan(7, 0, QString()).errDiag, S("Impossibile bloccare il pluriennale: manca il riferimento TMSLOCK letto dai dati."));
    EXPECT_EQ(lockPlan(99).errDiag, S("Il pluriennale n. 99 non esiste più: aggiornare i dati."));

    ASSERT_EQ(lockPlan(7, rossi).result, 1);
    const CallResult mine = lockPlan(7);
    EXPECT_EQ(mine.result, 0);
    EXPECT_TRUE(mine.errDiag.startsWith(S("Il pluriennale n. 7: "))) << mine.errDiag.toStdString();
    EXPECT_TRUE(mine.errDiag.contains(S("ROSSI"))) << mine.errDiag.toStdString();
    EXPECT_EQ(updatePlan("S", 0, 0, 7, S("5,00")).result, 0);
    EXPECT_EQ(deletePlan("S", 0, 0, 7).result, 0);
    // a new year of a number someone holds waits for its lock to go
    EXPECT_TRUE(insertPlan(7, 2027, 2027).errDiag.contains(S("ROSSI")));
    // a release of another session's lock leaves it alone
    ASSERT_EQ(releasePlan(7).result, 1);
    // The release above reported success, yet the number still cannot be locked, so ROSSI's lock
    // survived it.
    EXPECT_EQ(lockPlan(7).result, 0);

    // ROSSI changes the plan: the copy ADMIN read is no longer current
    ASSERT_EQ(updatePlan("S", 0, 0, 7, S("5,00"), rossi).result, 1);
    EXPECT_EQ(lockPlan(7, 0, read).errDiag, S("Il pluriennale n. 7 è stato modificato da un altro utente: aggiornare i dati e riprovare."));
    ASSERT_EQ(lockPlan(7).result, 1);
    ASSERT_EQ(releasePlan(7).result, 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFIMPEGNIPLUR'")), S("0"));
}

TEST_F(MultiYearDb, DetailsAreFoundByCreditorInEachYearAndNeverExceedTheYear)
{
    ASSERT_EQ(insertPlan(7, 2024, 2026).result, 1);
    // Puts each write between a lock and a release, so that a refused one leaves no lock behind
    // for the next. The lambda returns a value, so it has to use EXPECT: a failing ASSERT returns
    // without one and would not compile here.
    const auto write = [&](const char* name, std::function<CallResult()> w) {
        SCOPED_TRACE(name);
        EXPECT_EQ(lockPlan(7).result, 1);
        const CallResult r = w();
        releasePlan(7);
        return r;
    };
    const CallResult first = write("first creditor", [&] { return insertDetail(2024, 2026, 7, subject, S("400,00")); });
    ASSERT_EQ(first.result, 1) << first.errDiag.toStdString();
    EXPECT_EQ(first.values.at(8), S("1"));
    const CallResult second = write("second creditor", [&] { return insertDetail(2025, 2026, 7, other, S("600,00")); });
    ASSERT_EQ(second.result, 1) << second.errDiag.toStdString();
    EXPECT_EQ(second.values.at(8), S("2"));
    // In 2025 and 2026 the two creditors come to 400,00 + 600,00 = 1.000,00, exactly the year's
    // amount: the limit may be reached, not passed. In 2024 there are 600,00 left, on which the
    // refusals below rely.
    EXPECT_EQ(detailsOf(7), S("2024:%1:40000 2025:%1:40000 2025:%2:60000 2026:%1:40000 2026:%2:60000").arg(subject, other));
    // The plain year is enough to pick one row, as 2024 has a single detail at this point. The
    // object text keeps its places for languages without a text, hence the two separators at the
    // end.
    EXPECT_EQ(value(S("SELECT DENOMINAZ || ' ' || CODCDC || ' ' || OGGETTO FROM VWFRMCFDETTIMPPLUR WHERE ESER = 2024")),
              value(S("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {subject.toLongLong()}) + S(" ") + cdc + S(" Canone") +
                  LangSeparator + S("Gebühr") + LangSeparator + LangSeparator);

    // Sums behind the refusals: in 2024, 400,00 + 600,01 = 1.000,01; in 2025, 400,01 + 600,00 =
    // 1.000,01. A change over all years passes 2024, where the first creditor stands alone, and is
    // stopped at 2025, the year the text names. The creditor given twice would fit in 2024 but has
    // a detail in 2025, which refuses the whole range.
    const struct {
        const char* name;
        std::function<CallResult()> w;
        const char* refusal;
    } refused[] = {
        {"more than the year", [&] { return insertDetail(2024, 2024, 7, other, S("600,01")); },
         "Le imputazioni dell'esercizio 2024 (€ 1.000,01) superano l'importo del pluriennale (€ 1.000,00)."},
        {"a year the plan lacks", [&] { return insertDetail(2026, 2027, 7, other, S("1,00")); }, "Il pluriennale n. 7 non ha l'esercizio 2027."},
        {"the creditor twice", [&] { return insertDetail(2024, 2025, 7, other, S("1,00")); },
         "Il creditore ha già un'imputazione nell'esercizio 2025 del pluriennale n. 7."},
        {"an unknown creditor", [&] { return insertDetail(2024, 2024, 7, S("987654"), S("1,00")); }, "Il soggetto 987654 non esiste."},
        {"a change beyond the year", [&] { return updateDetail("S", 0, 0, 7, subject, S("400,01")); },
         "Le imputazioni dell'esercizio 2025 (€ 1.000,01) superano l'importo del pluriennale (€ 1.000,00)."},
        {"the year's amount below its details", [&] { return updatePlan("S", 0, 0, 7, S("999,99")); },
         "Le imputazioni dell'esercizio 2025 (€ 1.000,00) superano l'importo del pluriennale (€ 999,99)."},
        {"a creditor with no detail", [&] { return updateDetail("N", 2024, 2024, 7, other, S("1,00")); },
         "Il creditore %2 non ha imputazioni negli esercizi scelti del pluriennale n. 7."},
        {"deleting what is not there", [&] { return deleteDetail("N", 2024, 2024, 7, other); },
         "Il creditore %2 non ha imputazioni negli esercizi scelti del pluriennale n. 7."},
    };
    for (const auto& k : refused) {
        const CallResult r = write(k.name, k.w);
        EXPECT_EQ(r.result, 0) << k.name;
        // The creditor's id is known only at run time, so the texts hold %2 in its place. Texts
        // without it pass through replace unchanged.
        EXPECT_EQ(r.errDiag, S(k.refusal).replace(S("%2"), other)) << k.name;
    }

    ASSERT_EQ(write("2025 changed", [&] { return updateDetail("N", 2025, 2025, 7, subject, S("300,00")); }).result, 1);
    ASSERT_EQ(write("2024 deleted", [&] { return deleteDetail("N", 2024, 2024, 7, subject); }).result, 1);
    // Apart from the two writes just made, the amounts are those from before the refused cases, so
    // none of those left a partial change.
    EXPECT_EQ(detailsOf(7), S("2025:%1:30000 2025:%2:60000 2026:%1:40000 2026:%2:60000").arg(subject, other));
    EXPECT_EQ(value(S("SELECT x.OGGETTO || ' ' || COALESCE(x.CODCDC, '-') FROM CFDETTIMPPLUR x JOIN CFIMPEGNIPLUR p ON p.IDIMPPLUR = x.IDIMPPLUR "
                      "WHERE p.ESER = 2025 AND x.IDCREDDEB = ?"),
                    {subject.toLongLong()}),
              S("Canone rivisto -"));
    ASSERT_EQ(write("all years of the second", [&] { return deleteDetail("S", 0, 0, 7, other); }).result, 1);
    EXPECT_EQ(detailsOf(7), S("2025:%1:30000 2026:%1:40000").arg(subject));
    // deleting a year takes its details with it
    ASSERT_EQ(write("2026 deleted", [&] { return deletePlan("N", 2026, 2026, 7); }).result, 1);
    EXPECT_EQ(detailsOf(7), S("2025:%1:30000").arg(subject));
}

// Fixture of the generation, whose calls follow a fixed order: hold a year's rows for the session,
// choose some of them, associate their chapters, generate the commitments, release what is held.
// The helpers below are those steps.
class MultiYearGenerationDb : public MultiYearDb {
protected:
    void SetUp() override
    {
        MultiYearDb::SetUp();
        // 7 and 9 find the chapter of 2024, 8 (chapter 1300/2) does not; 2024 has commitments up to n. 5
        ASSERT_EQ(insertPlan(7, 2024, 2025).result, 1);
        // Written out in full because insertPlan can replace just one argument, and this plan
        // needs another chapter, article, amount and object.
        ASSERT_EQ(call(kPlur, S("fnCFImpPlurTestIns"),
                       {S("2024"), S("2024"), S("8"), act, codCdr, S("1010203"), S("1300"), S("2"), S("103301"), S("1311"), S("50,00"), QString(),
                        S("Materiale"), QString(), kSes, S("?")})
                      .result,
                  1);
        ASSERT_EQ(insertPlan(9, 2024, 2024).result, 1);
        // The two details come to 750,00 of the year's 1.000,00, so a year of plan 7 can later be
        // lowered to 800,00. The lock is taken anew before each one.
        for (const auto& [creditor, amount] : {std::pair{subject, S("600,00")}, std::pair{other, S("150,00")}}) {
            ASSERT_EQ(lockPlan(7).result, 1);
            ASSERT_EQ(insertDetail(2024, 2025, 7, creditor, amount).result, 1);
        }
        // Number 5 makes the first generated commitment of 2024 number 6.
        insert(S("CFIMPEGNI"), {{S("IDIMP"), 880001}, {S("ESER"), 2024}, {S("NUMIMP"), 5}, {S("IMPINI"), qint64(100)}});
    }
    QString idOf(int numRif, int year = 2024)
    {
        return value(S("SELECT IDIMPPLUR FROM CFIMPEGNIPLUR WHERE NUMRIF = ? AND ESER = ?"), {numRif, year});
    }
    // Takes for the session the rows of the year that are free and passes over those locked or
    // held by others without failing, so a result of 1 does not tell which rows were taken; heldBy
    // does. No stamp is passed, since the call names a year and not a row.
    CallResult hold(const QString& year, qint64 session = 0)
    {
        return call(kPlur, S("fnCFImpPlurGenRLkDph"), {year, kSes, QString(), S("S"), S("?")}, session);
    }
    // The call carries no session: a row can be chosen when some session holds it, whichever that
    // is. A test below chooses ROSSI's row in this way.
    CallResult select(int numRif, const char* flag = "S") { return call(kPlur, S("fnCFImpPlurGenSelUpd"), {idOf(numRif), S(flag)}); }
    CallResult associate(qint64 session = 0) { return call(kPlur, S("fnCFImpPlurCollCapCDC"), {kSes}, session); }
    CallResult generate(qint64 session = 0) { return call(kPlur, S("fnCFImpPlurGenImp"), {kSes}, session); }
    CallResult release(const QString& year, qint64 session = 0) { return call(kPlur, S("fnCFImpPlurGenRls"), {year, kSes, S("S")}, session); }
    // The reference numbers a session holds in 2024, as the wizard lists them.
    QString heldBy(qint64 session)
    {
        // A generated row still bears the session's code until the release, so the condition on
        // IDIMPGEN is needed to leave it out of what remains to be generated.
        return rows(S("SELECT NUMRIF FROM VWFRMCFIMPPLUR WHERE ESER = 2024 AND IDIMPGEN IS NULL AND CODSES = ? ORDER BY NUMRIF"), {session});
    }
};

TEST_F(MultiYearGenerationDb, SessionsOpeningTheSameYearHoldDisjointRows)
{
    // ROSSI is changing plan 8: ADMIN's generation leaves it out
    ASSERT_EQ(lockPlan(8, rossi).result, 1);
    // The hold succeeds although plan 8 is locked by ROSSI; the row is simply missing from ADMIN's
    // list.
    ASSERT_EQ(hold(S("2024")).result, 1);
    EXPECT_EQ(heldBy(body->sessionCode()), S("7 9"));
    ASSERT_EQ(releasePlan(8, rossi).result, 1);
    ASSERT_EQ(hold(S("2024"), rossi).result, 1);
    EXPECT_EQ(heldBy(rossi), S("8"));
    EXPECT_EQ(heldBy(body->sessionCode()), S("7 9"));
    // nor may ROSSI lock a plan that ADMIN holds for its generation
    EXPECT_EQ(lockPlan(7, rossi).errDiag, S("Il pluriennale n. 7 è in generazione degli impegni dall'utente ADMIN."));
    // opening again keeps what the session holds
    ASSERT_EQ(hold(S("2024")).result, 1);
    EXPECT_EQ(heldBy(body->sessionCode()), S("7 9"));

    // the release lets them go; a hold of a session gone silent counts for nothing
    ASSERT_EQ(release(S("2024"), rossi).result, 1);
    EXPECT_EQ(heldBy(rossi), S(""));
    // Dating ADMIN's last sign of life far back makes its session count as silent, so ROSSI's next
    // hold takes over 7 and 9 besides 8, which ROSSI itself had released.
    SqlRunner(body->connection()).exec(S("UPDATE CFSESSIONI SET DTAULTIMO = '2000-01-01 00:00:00' WHERE CODSESSIONE = ?"), {body->sessionCode()});
    ASSERT_EQ(hold(S("2024"), rossi).result, 1);
    EXPECT_EQ(heldBy(rossi), S("7 8 9"));
}

TEST_F(MultiYearGenerationDb, OnlyTheChosenRowsWhoseChapterExistsBecomeCommitmentsWithTheirDetails)
{
    // ADMIN holds 7 and 9 while ROSSI changes 8
    ASSERT_EQ(lockPlan(8, rossi).result, 1);
    ASSERT_EQ(hold(S("2024")).result, 1);
    ASSERT_EQ(releasePlan(8, rossi).result, 1);
    // Rows are held but none is chosen yet, so there is nothing to look up a chapter for.
    EXPECT_EQ(associate().errDiag, S("Non sono stati selezionati movimenti"));
    ASSERT_EQ(select(7).result, 1);
    ASSERT_EQ(select(9).result, 1);
    // Plan 9 is chosen and then left, so it stays held but unchosen through the association and
    // the generation, and must come out of both unchanged.
    ASSERT_EQ(select(9, "N").result, 1);
    // plan 8 is held by nobody, and a row of another year neither
    EXPECT_EQ(select(8).errDiag, S("L'esercizio 2024 del pluriennale n. 8 non è tenuto per la generazione: riaprire la generazione."));
    // Same plan as a held row, but its year 2025 is not the one opened: the hold belongs to the
    // row and not to the number.
    EXPECT_EQ(call(kPlur, S("fnCFImpPlurGenSelUpd"), {idOf(7, 2025), S("S")}).result, 0);
    ASSERT_EQ(hold(S("2024"), rossi).result, 1);
    ASSERT_EQ(call(kPlur, S("fnCFImpPlurGenSelUpd"), {idOf(8), S("S")}).result, 1);

    ASSERT_EQ(associate().result, 1);
    // Succeeds although chapter 1300/2 is not found for plan 8. The missing chapter is reported
    // when ROSSI tries to generate.
    ASSERT_EQ(associate(rossi).result, 1);
    // the chapter of the row's own assignment, of the year; none for 1300/2, none for a row not chosen
    EXPECT_EQ(rows(S("SELECT NUMRIF || ':' || COALESCE(IDCAPITOLO, 0) FROM CFIMPEGNIPLUR WHERE ESER = 2024 ORDER BY NUMRIF")), S("7:9201 8:0 9:0"));

    // ROSSI's one chosen row has no chapter, so nothing qualifies, and the call fails instead of
    // reporting an empty success.
    EXPECT_EQ(generate(rossi).errDiag, S("Nessun movimento selezionato ha il capitolo nell'esercizio: nessun impegno generato."));
    // the chapter covers what is generated on it: a cent short, nothing is generated
    const auto leave = [&](qint64 cents) {
        const qint64 left = SqlRunner(body->connection()).scalar(S("SELECT DISPONIBILE FROM VWFIGURECAPS WHERE IDCAPITOLO = 9201")).toLongLong();
        SqlRunner(body->connection()).exec(S("UPDATE CFCAPITOLIPEG SET STANZINI = STANZINI + ? WHERE IDCAPITOLO = 9201"), {cents - left});
    };
    // Counted before the refused attempt, to show that it left no commitment behind.
    const QString before = value(S("SELECT COUNT(*) FROM CFIMPEGNI WHERE ESER = 2024"));
    leave(99999);
    EXPECT_EQ(generate().errDiag, S("Disponibilità insufficiente sul capitolo 1040/1: disponibili 999,99, richiesti 1.000,00."));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFIMPEGNI WHERE ESER = 2024")), before);
    leave(100000000);
    const CallResult g = generate();
    ASSERT_EQ(g.result, 1) << g.errDiag.toStdString();
    const QString id = value(S("SELECT IDIMPGEN FROM CFIMPEGNIPLUR WHERE NUMRIF = 7 AND ESER = 2024"));
    ASSERT_NE(id, S("<null>"));
    // The fixture's number 5 and the one from plan 7. Plan 9, held and not chosen, produced none.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFIMPEGNI WHERE ESER = 2024")), S("2"));
    // a year gone by: the commitment is dated on its last day
    EXPECT_EQ(value(S("SELECT NUMIMP || ' ' || DTAIMP || ' ' || IDATTO || ' ' || IDCAPITOLO || ' ' || IMPINI || ' ' || CODGEST || ' ' || "
                      "CODCDR || ' ' || OGGETTO || '/' || OGGETTO__1 FROM CFIMPEGNI WHERE IDIMP = ?"),
                    {id.toLongLong()}),
              S("6 2024-12-31 %1 9201 100000 1311 %2 Noleggio/Miete").arg(act, codCdr));
    // The plan's two details for 2024 are carried over with their creditor, amount and cost
    // centre. They take the act and the date from the commitment, and need not cover its whole
    // amount: 750,00 of 1.000,00.
    EXPECT_EQ(rows(S("SELECT NUMDETTIMP || ':' || IDCREDDEB || ':' || IMPINI || ':' || CODCDC || ':' || IDATTO || ':' || DTAMOV || ':' || OGGETTO "
                     "FROM CFDETTIMPEGNI WHERE IDIMP = ? ORDER BY NUMDETTIMP"),
                   {id.toLongLong()}),
              S("1:%1:60000:%3:%4:2024-12-31:Canone 2:%2:15000:%3:%4:2024-12-31:Canone").arg(subject, other, cdc, act));
    // the list shows what was generated
    EXPECT_EQ(value(S("SELECT ESERGEN || ' ' || NUMIMP || ' ' || DTAIMP || ' ' || IMPGEN || ' ' || OGGETTOGEN FROM VWFRMCFIMPPLUR "
                      "WHERE NUMRIF = 7 AND ESER = 2024")),
              S("2024 6 2024-12-31 100000 Noleggio") + LangSeparator + S("Miete") + LangSeparator + LangSeparator);
    // Generating does not end the hold: row 7 still carries ADMIN's session code here, so the list
    // can show its commitment until the release.
    EXPECT_EQ(rows(S("SELECT NUMRIF FROM VWFRMCFIMPPLUR WHERE CODSES = ? AND IDIMPGEN IS NOT NULL"), {body->sessionCode()}), S("7"));
    // the wizard's next commitment of the year follows the generated ones, under a key of its own
    const CallResult next = call(S("pkGestSpeseImp"), S("fnCfImpegniMax"), {S("2024"), S("?"), S("?")});
    ASSERT_EQ(next.values.at(1), S("7"));
    const CallResult wizard = call(S("pkGestSpeseImp"), S("fnCfImpegniIns"), {S("2024"), S("7"), S("15/03/2024"), act, S("Altro"), codCdr, S("9201"),
                                                                                QString(), S("1,00"), QString(), kSes, S("?"), S("?")});
    ASSERT_EQ(wizard.result, 1) << wizard.errDiag.toStdString();
    // Place 11 is the first of the two "?" in the call. The key given to the wizard's commitment
    // lies above the generated one's, so the two ways of creating a commitment do not collide.
    EXPECT_GT(wizard.values.at(11).toLongLong(), id.toLongLong());

    // the release lets the rows go; a row generated is never held or generated again
    ASSERT_EQ(release(S("2024")).result, 1);
    // The release clears the session and the choice of both rows, while the generated row keeps
    // the chapter it was generated on. Plan 8 is left out of the query because ROSSI still holds
    // it.
    EXPECT_EQ(rows(S("SELECT NUMRIF || ':' || COALESCE(CODSES, 0) || ':' || FLSELIMPPLUR || ':' || COALESCE(IDCAPITOLO, 0) FROM CFIMPEGNIPLUR "
                     "WHERE ESER = 2024 AND NUMRIF <> 8 ORDER BY NUMRIF")),
              S("7:0:N:9201 9:0:N:0"));
    ASSERT_EQ(hold(S("2024")).result, 1);
    EXPECT_EQ(heldBy(body->sessionCode()), S("9"));
    EXPECT_EQ(select(7).errDiag, S("L'esercizio 2024 del pluriennale n. 7 ha già generato il suo impegno."));

    // its year is left out of the plan's changes, and named when a range asks for it
    ASSERT_EQ(release(S("2024")).result, 1);
    ASSERT_EQ(lockPlan(7).result, 1);
    EXPECT_EQ(updatePlan("N", 2024, 2025, 7, S("800,00")).errDiag,
              S("L'esercizio 2024 del pluriennale n. 7 ha già generato l'impegno n. 6/2024: non può più essere cambiato."));
    // Uses the lock taken before the refused change, which therefore kept it. With "S" the
    // generated year is skipped instead of refused: 2024 stays at 100000 and 2025 goes to 80000,
    // still above its 750,00 of details.
    ASSERT_EQ(updatePlan("S", 0, 0, 7, S("800,00")).result, 1);
    EXPECT_EQ(years(7), S("2024:100000 2025:80000"));

    // deleting the commitment gives its year back to the plan
    const QString stamp = value(S("SELECT TMSLOCK FROM CFIMPEGNI WHERE IDIMP = ?"), {id.toLongLong()});
    // Deleting the commitment goes under a lock of its own, taken with the commitment's stamp and
    // not the plan's.
    ASSERT_EQ(call(S("pkGestSpeseImp"), S("fnCFImpCFLiqCfMandRlkDph"), {id, kSes, stamp, S("?")}).result, 1);
    const CallResult deleted = call(S("pkGestSpeseImp"), S("fnCfImpegniDel"), {id, kSes});
    ASSERT_EQ(deleted.result, 1) << deleted.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT COALESCE(IDIMPGEN, 0) FROM CFIMPEGNIPLUR WHERE NUMRIF = 7 AND ESER = 2024")), S("0"));
}

// Many rows chosen (or left) in one call, all or none: a row that cannot be chosen refuses the whole
// list as its own choice would, and the rows before it stay as they were.
TEST_F(MultiYearGenerationDb, AListOfRowsIsChosenInOneCallAllOrNone)
{
    ASSERT_EQ(lockPlan(8, rossi).result, 1);
    ASSERT_EQ(hold(S("2024")).result, 1); // 7 and 9; 8 is ROSSI's
    ASSERT_EQ(releasePlan(8, rossi).result, 1);
    // Keeps the order and the repetitions given, so that a case can name a row twice.
    const auto list = [&](std::initializer_list<int> numRifs) {
        QStringList ids;
        for (const int n : numRifs)
            ids << idOf(n);
        return ids.join(S(","));
    };
    const QString chosen = S("SELECT NUMRIF || ':' || COALESCE(FLSELIMPPLUR, 'N') FROM CFIMPEGNIPLUR WHERE ESER = 2024 ORDER BY NUMRIF");
    // `after` is the choice of the three rows of 2024 once the case has run. The cases share one
    // state, so each starts from what the one before left and their order matters.
    struct Case {
        const char* what;
        QString ids;
        const char* flag;
        QString errDiag; // empty: chosen
        QString after;
    };
    // The refused "S" cases with a faulty entry put row 9, not chosen at that point, before it.
    // Choosing rows one by one up to the fault would leave 9:S, and the expected 9:N rules that
    // out. Blanks around an id and a repeated id are accepted, while a list of blanks and commas
    // counts as no row.
    const Case cases[] = {
        {"two rows, one given twice", list({9, 7, 9}), "S", QString(), S("7:S 8:N 9:S")},
        {"one left", S(" %1 ").arg(idOf(9)), "N", QString(), S("7:S 8:N 9:N")},
        {"a row nobody holds among them", list({9, 8}), "S",
         S("L'esercizio 2024 del pluriennale n. 8 non è tenuto per la generazione: riaprire la generazione."), S("7:S 8:N 9:N")},
        {"a row of another year", list({9}) + S(",") + idOf(7, 2025), "S",
         S("L'esercizio 2025 del pluriennale n. 7 non è tenuto per la generazione: riaprire la generazione."), S("7:S 8:N 9:N")},
        {"a row that is gone", list({9}) + S(",999999"), "S", S("Il movimento 999999 del pluriennale non esiste più."), S("7:S 8:N 9:N")},
        {"not a number", list({9}) + S(",9x"), "S", S("Movimento non valido: '9x'."), S("7:S 8:N 9:N")},
        {"no row", S(" , "), "S", S("Movimento non specificato."), S("7:S 8:N 9:N")},
        {"a wrong flag", list({9}), "X", S("Indicare \"S\" per scegliere il movimento o \"N\" per lasciarlo."), S("7:S 8:N 9:N")},
        {"both left", list({7, 9}), "N", QString(), S("7:N 8:N 9:N")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CallResult r = call(kPlur, S("fnCFImpPlurGenSelListaUpd"), {c.ids, S(c.flag)});
        EXPECT_EQ(r.errDiag, c.errDiag);
        EXPECT_EQ(r.result, c.errDiag.isEmpty() ? 1 : 0);
        EXPECT_EQ(rows(chosen), c.after);
    }
}

TEST_F(MultiYearDb, TheDemoBodyHasAPlanOverThreeYearsReadyToGenerate)
{
    // the demo body as it is made, not the fixture's, whose plans are gone: it goes first, so that
    // the demo is a copy of the prepared body and not a second body made from nothing
    body.reset();
    corvan::testing::BodyFixture demo;
    SqlRunner sql(demo.connection());
    // The demo plan starts in the current year, so the expected years are worked out from the
    // clock instead of being written down.
    const int year = QDate::currentDate().year();
    QStringList got;
    QSqlQuery q = sql.query(S("SELECT p.ESER, p.CODVOCE, (SELECT COUNT(*) FROM CFDETTIMPPLUR x WHERE x.IDIMPPLUR = p.IDIMPPLUR) "
                              "FROM CFIMPEGNIPLUR p WHERE p.NUMRIF = 1 ORDER BY p.ESER"));
    while (q.next())
        got << S("%1:%2:%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    EXPECT_EQ(got, (QStringList{S("%1:103301:2").arg(year), S("%1:103301:2").arg(year + 1), S("%1:103301:2").arg(year + 2)}));
    const QString session = demo.sessionText();
    // Called directly, with the session code already filled in: call() and value() go through
    // `body`, which is gone by now, and kSes is replaced only in the fixture's own helpers.
    ASSERT_EQ(ExecuteCall(demo.connection(), demo.bodyUser(), kPlur, S("fnCFImpPlurGenRLkDph"), {QString::number(year), session, QString(), S("S"), S("?")})
                  .result,
              1);
    const QString id = sql.scalar(S("SELECT IDIMPPLUR FROM CFIMPEGNIPLUR WHERE NUMRIF = 1 AND ESER = ?"), {year}).toString();
    ASSERT_EQ(ExecuteCall(demo.connection(), demo.bodyUser(), kPlur, S("fnCFImpPlurGenSelUpd"), {id, S("S")}).result, 1);
    ASSERT_EQ(ExecuteCall(demo.connection(), demo.bodyUser(), kPlur, S("fnCFImpPlurCollCapCDC"), {session}).result, 1);
    const CallResult g = ExecuteCall(demo.connection(), demo.bodyUser(), kPlur, S("fnCFImpPlurGenImp"), {session});
    ASSERT_EQ(g.result, 1) << g.errDiag.toStdString();
    // The join keeps just details of commitments that came from a plan, so other demo commitments
    // do not count. The two are the details of the plan's first year.
    EXPECT_EQ(sql.scalar(S("SELECT COUNT(*) FROM CFDETTIMPEGNI d JOIN CFIMPEGNIPLUR p ON p.IDIMPGEN = d.IDIMP")).toInt(), 2);
}

// With the journal on, the commitments a plan becomes have their details booked in balanced
// entries and the check lists none of their rows.
using MultiYearEntriesDb = WithMovementEntries<MultiYearGenerationDb>;

TEST_F(MultiYearEntriesDb, TheGeneratedCommitmentsHaveTheirBalancedEntries)
{
    linkChapters();
    ASSERT_EQ(hold(S("2024")).result, 1);
    ASSERT_EQ(select(7).result, 1);
    ASSERT_EQ(associate().result, 1);
    // Adds 1.000.000,00 to the chapter before generating, so that a lack of funds cannot be what
    // stops this test.
    SqlRunner(body->connection()).exec(S("UPDATE CFCAPITOLIPEG SET STANZINI = STANZINI + 100000000 WHERE IDCAPITOLO = 9201"));
    const CallResult r = generate();
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString made = value(S("SELECT IDIMPGEN FROM CFIMPEGNIPLUR WHERE IDIMPPLUR = ?"), {idOf(7)});
    // Two rows, one for each creditor of plan 7 in 2024.
    EXPECT_EQ(entriesOf(S("CFDETTIMPEGNI"), S("IDIMP"), made), S("rows 2, booked 2, balanced 2, listed 0"));
}

} // namespace
