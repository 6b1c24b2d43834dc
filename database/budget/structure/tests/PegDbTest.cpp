// The chapters form's server side on the engine of the run: the session's chapter views of a year,
// the reservation and save of a chapter with its checks, the harmonised checks that only answer, the
// item alert and the deletion of a chapter with movements, and two sessions on one chapter.

#include "database/budget/structure/DemoPlan.h"
#include "database/budget/structure/tests/StructureDbFixture.h"
#include "database/engine/Call.h"
#include "testing/PlanChapter.h"

#include <map>

using namespace corvan;
using namespace corvan::db;

namespace {

// The literals hold accents and ‡, which take several bytes in UTF-8; read as Latin-1 they would
// not match what is stored.
QString U(const char* s) { return QString::fromUtf8(s); }

// A chapter goes through fixed steps here: reserve gives an id and a stamp, values builds a valid
// save around them, save stores it. A stored chapter is changed by lock, then values with its
// present stamp, then save. The tests alter one thing in this chain and compare the row before and
// after.
class PegDb : public corvan::db::testing::StructureDbTest {
protected:
    // The base set-up has to come first, since the session is read from the body.
    void SetUp() override
    {
        StructureDbTest::SetUp();
        session = body->sessionText();
    }

    // Unlike the save helper, this adds no session: its place differs by function.
    // fnVwFrmCfCapitoliPeg takes it third of four, fnCFCapitoliPEGRls last, and fnFlUnaTantumUpd
    // not at all.
    CallResult call(const char* package, const char* function, const QStringList& args)
    {
        return ExecuteCall(body->connection(), body->bodyUser(), U(package), U(function), args);
    }
    // Reserves a chapter for `ses`: {id, stamp}.
    std::pair<QString, QString> reserve(const QString& ses)
    {
        return corvan::testing::ReserveChapter(*body, ses);
    }
    // A valid save of a new expenditure chapter 1040/1 for centre 3, changed by `with`.
    std::map<std::string, QString> values(const std::pair<QString, QString>& reserved, const QString& ses)
    {
        // Amounts are texts with a decimal comma and are stored in cents: "1234,50" becomes 123450
        // and "1000" becomes 100000. STANZINI is empty because the demo year is still being
        // prepared, when only the proposal is open. The stamp must belong to the id, so both come
        // from one reservation or one lock.
        return {{"IDCAPITOLO", reserved.first}, {"ESER", QString::number(year)}, {"CODCDR", assignment(3, "0003")}, {"APP", U("S")},
                {"UEB", U("1010203")},          {"CODVOCE", U("301")},          {"CODGEST", U("1311")},            {"CAP", U("1040")},
                {"ART", U("1")},                {"FLDELREG", U("N")},           {"FLFONDICOM", U("S")},            {"PROPOSTA", U("1234,50")},
                {"STANZINI", QString()},        {"NOTE", U("Nota‡Notiz")},      {"MEMO", QString()},               {"FLRILIVA", U("N")},
                {"UEB118", U("0103.1.103")},    {"IMPCASSA", U("1000")},        {"FLCOPFPLUR", U("N")},            {"FLENTRNORICOR", U("N")},
                {"FLUEB118", U("S")},           {"IDDESPFIN", U("U1030102001")}, {"IDCOFOG", U("3")},              {"CODSES", ses},
                {"TMSLOCK", reserved.second}};
    }
    CallResult save(const corvan::testing::ChapterValues& v)
    {
        return corvan::testing::SaveChapter(*body, v);
    }
    QStringList chapter(const QString& id)
    {
        // Tests pick columns by position: PROPOSTA is 10 and TMSLOCK, at 22, is last. Add a column
        // elsewhere and section(…, 0, 21) and section(…, 10, 10) read the wrong ones. With the
        // stamp included, comparing two results also catches a write that changed nothing else.
        return rows(U("SELECT ESER, APP, CAP, ART, UEB, CODVOCE, CODGEST, CODCDR, CODTIT, CODINT, PROPOSTA, STANZINI, IMPCASSA, FLFONDICOM, "
                      "NOTE, UEB118, IDDESPFIN, CODESTESO, CODPFLIV3, CODPFLIV4, CODPFLIV5, IDCOFOG, TMSLOCK FROM CFCAPITOLIPEG "
                      "WHERE IDCAPITOLO = ?"),
                    {id});
    }
    QString stamp(const QString& id)
    {
        return SqlRunner(body->connection()).scalar(U("SELECT TMSLOCK FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {id}).toString();
    }
    CallResult lock(const QString& id, const QString& ses)
    {
        // The lock is asked for with the stamp stored at this moment. Callers read the stamp again
        // after locking and send that one with the save.
        return call("PkContPeg", "fnCFCapitoliPEGRLkDph", {id, ses, stamp(id), U("?")});
    }
    // The movement table of commitments as the expenditure module keeps it, with one on `id`.
    void commitOn(const QString& id)
    {
        SqlRunner sql(body->connection());
        // The table is there only when another suite has declared it. The insert below names its
        // columns, so it does not depend on the column order of either form of the table.
        if (!sql.tableExists(U("CFIMPEGNI")))
            sql.execDirect(U("CREATE TABLE CFIMPEGNI (IDIMP BIGINT, ESER BIGINT, IDCAPITOLO BIGINT, IMPINI BIGINT, DTAANN VARCHAR(10))"));
        sql.exec(U("INSERT INTO CFIMPEGNI (IDIMP, ESER, IDCAPITOLO, IMPINI) VALUES (1, ?, ?, 50000)"), {year, id});
    }
    // A new chapter saved for the centre and manager given.
    QString saved(int centre = 3, const char* manager = "0003")
    {
        // Reserves and saves in one go. Two chapters made this way in one test need different
        // centres: all else is equal, and a second 1040/1 with the same unit, voce and centre is
        // refused.
        const auto reserved = reserve(session);
        auto v = values(reserved, session);
        v["CODCDR"] = assignment(centre, manager);
        const CallResult r = save(v);
        // EXPECT and not ASSERT, because the function returns a value. After a failed save it
        // still gives back the id, so look at this message first when a later step finds no
        // chapter.
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return reserved.first;
    }

    // The session the body was opened with; tests that need a rival open a second one with
    // openSession.
    QString session;
};

TEST_F(PegDb, TheSessionViewsOfAYearCarryWhatTheFormSelectsAndAreDroppedWithTheSession)
{
    const CallResult v = call("pkViewForm", "fnVwFrmCfCapitoliPeg", {QString::number(year), QString::number(year), session, U("?")});
    ASSERT_EQ(v.result, 1) << v.errDiag.toStdString();
    const QString view = v.values.value(3);
    // The name ends in the session, which keeps the views of two sessions apart and lets a caller
    // find its own again.
    EXPECT_EQ(view, U("VWFRMCFCAPPEG_") + session);
    // the chapter list's own text, as the form gives it
    const QStringList list = rows(
        U("SELECT DISTINCT IDCAPITOLO ID, IDCAPITOLO, ESER, CODCDR, APP, UEB, CODTIT, CODCAT, CODRIS, CODINT, CODVOCE, CODGEST,CAP, ART, "
          "SERVCONTOTERZI, FLDELREG, FLFONDICOM, FLRILIVA, DESANAGRCAP,CODRESP, NUMCDR, PROPOSTA, STANZINI, IMPACC, ATTUALE, ASSESTANNPREC,"
          "ASSESTANNPLUR, MEMO, VARAUM, VARDIM, NOTE, FLUNATANTUM, CODSES, TMSLOCK, UEB118, IdClass1, CodStr1, CODICE1, IdClass2, CodStr2, "
          "CODICE2, IdClass3, CodStr3, CODICE3, IdClass4, CodStr4, CODICE4, IdDesPFin, CodEsteso, CodPFLiv3, CodPFLiv4, CodPFLiv5, IdCofog, "
          "SIGLACOFOG, DesCOFOG, ImpCassa, VarAumCas, VarDimCas, ASSESTCASSAPLUR, FlCOPFPlUR, FlEntrNoRicor, FlFondoPlur FROM ") +
        view + U(" ORDER BY APP,UEB,CAP,ART,CODVOCE,CODCDR"));
    // One row per demo chapter: a join in the view that multiplied the rows would show here, as
    // long as a selected column differs.
    ASSERT_EQ(list.size(), int(std::size(corvan::db::budget::kDemoChapters)));
    // the revenue chapter first, its plan item and levels as the demo classified it
    const QStringList revenue = list.first().split(QLatin1Char('|'));
    // Column 4 of the list above is APP. "E" sorts before "S", so the revenue chapter comes first.
    EXPECT_EQ(revenue.at(4), U("E"));
    // Columns 47 to 51 are IdDesPFin, CodEsteso and the levels 3 to 5. A column added to the list
    // before them shifts this range.
    EXPECT_EQ(QStringList(revenue.mid(47, 5)).join(QLatin1Char(' ')), U("E1010106001 E.1.01.01.06.001 1 6 1"));

    // This view takes the year once, so its output slot is at 2 and not at 3.
    const CallResult d = call("pkViewForm", "fnVwFrmCfCapitoliPegDes", {QString::number(year), session, U("?")});
    ASSERT_EQ(d.result, 1) << d.errDiag.toStdString();
    const QString des = d.values.value(2);
    const QStringList byCentre = rows(U("SELECT DISTINCT ID,IDCAPITOLO,ESER,CODCDR,DESCDR,CODRESP,NUMCDR,APP,UEB,CAP,ART,DESANAGRCAP,CODTIT,"
                                        "DESTIT,CODCAT,CODRIS,DESRIS,DESCAT,CODINT,DESINT,STANZINI,ASSESTATO,MEMO FROM ") +
                                          des + U(" WHERE CODCDR = ? AND APP = 'S' ORDER BY APP,UEB,CAP,ART"),
                                      {assignment(3, "0003")});
    ASSERT_EQ(byCentre.size(), 4);
    EXPECT_TRUE(byCentre.first().contains(U("|Spese correnti‡"))) << byCentre.first().toStdString();
    EXPECT_EQ(rows(U("SELECT DISTINCT IDCAPITOLO,APP,CAP,ART,DESANAGRCAP,DESCDR FROM ") + des +
                   U(" WHERE APP = ? AND UEB = ? ORDER BY APP,CAP,ART"),
                   {U("S"), U("1010203")})
                  .size(),
              3);

    // another year has no chapters; another session its own views
    ASSERT_EQ(call("pkViewForm", "fnVwFrmCfCapitoliPeg", {QString::number(year + 2), QString::number(year + 2), session, U("?")}).result, 1);
    // The view name has not changed: the second call gave the same view another year, and the demo
    // rows are gone from it. A form has to ask again before it reads a different year.
    EXPECT_TRUE(rows(U("SELECT * FROM ") + view).isEmpty());
    const QString other = QString::number(body->openSession());
    const CallResult v2 = call("pkViewForm", "fnVwFrmCfCapitoliPeg", {QString::number(year), QString::number(year), other, U("?")});
    EXPECT_NE(v2.values.value(3), view);
    // The other session's view still shows the full demo year, though the first session's was
    // turned to an empty one.
    EXPECT_EQ(rows(U("SELECT * FROM ") + v2.values.value(3)).size(), int(std::size(corvan::db::budget::kDemoChapters)));

    // Only the session is passed; both kinds of view made for it have to go, and those of the
    // other session have to stay.
    ASSERT_EQ(call("PKUTILITYCONT", "FNDROPVW", {session}).result, 1);
    SqlRunner sql(body->connection());
    EXPECT_FALSE(sql.viewExists(view));
    EXPECT_FALSE(sql.viewExists(des));
    EXPECT_TRUE(sql.viewExists(v2.values.value(3))) << "the other session keeps its view";
}

TEST_F(PegDb, AReservedChapterIsSavedOnceAndADeletedIdNeverComesBack)
{
    const auto first = reserve(session);
    // The second reservation stays open while the first is saved, so the test can see that a save
    // releases its own reservation and no other.
    const auto second = reserve(session);
    EXPECT_GT(second.first.toLongLong(), first.first.toLongLong());
    EXPECT_FALSE(first.second.isEmpty());

    const CallResult r = save(values(first, session));
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The title 1, the intervention 03 and the item's extended code and levels are not among the
    // values sent: they are derived from unit 1010203 and item U1030102001. The comparison ends at
    // column 21 to leave out the stamp, which cannot be known beforehand.
    const QStringList got = chapter(first.first);
    ASSERT_EQ(got.size(), 1);
    // the unit's title and intervention, the proposal only (the plan is being prepared), the plan
    // item's levels from the item itself
    EXPECT_EQ(got.first().section(QLatin1Char('|'), 0, 21).toStdString(),
              QStringLiteral("%1|S|1040|1|1010203|301|1311|%2|1|03|123450|<null>|100000|S|Nota‡Notiz|0103.1.103|U1030102001|U.1.03.01.02.001|1|2|1|3")
                  .arg(year)
                  .arg(assignment(3, "0003"))
                  .toStdString());
    // The one row left is the second reservation.
    EXPECT_EQ(rows(U("SELECT * FROM CFLOCKS WHERE TABELLA = 'CFCAPITOLIPEG'")).size(), 1) << "the save releases its reservation only";
    // the same reservation cannot save a second chapter
    EXPECT_EQ(save(values(first, session)).result, 0);

    // dropping the other reservation, then deleting the saved chapter
    ASSERT_EQ(call("PkContCap", "FnCfCapitoliPegDel", {second.first, session, second.second}).result, 1);
    // The same function drops a reservation and deletes a stored chapter. For the first it gets
    // the stamp of the reservation, for the second the stamp now in the row.
    ASSERT_EQ(call("PkContCap", "FnCfCapitoliPegDel", {first.first, session, stamp(first.first)}).result, 1);
    EXPECT_TRUE(chapter(first.first).isEmpty());
    // Repeats the save with the old id and stamp after the deletion. It must fail, or a form left
    // open could bring a deleted chapter back.
    const CallResult again = save(values(first, session));
    EXPECT_EQ(again.result, 0);
    EXPECT_EQ(again.errDiag, QStringLiteral("Il capitolo %1 non è riservato a questa sessione: ripetere l'inserimento.").arg(first.first));
    // Both earlier ids are free by now, yet the next one is greater than the second: numbers are
    // not given out again.
    EXPECT_GT(reserve(session).first.toLongLong(), second.first.toLongLong());
}

TEST_F(PegDb, EachOfTheSaveChecksRefusesWithItsReasonAndChangesNothing)
{
    const QString id = saved();
    ASSERT_EQ(lock(id, session).result, 1);
    // Taken after the lock, so that the comparison in the loop sees only what a refused save would
    // have changed, the stamp included.
    const QStringList before = chapter(id);
    // The stamp is read once for all cases. That works because a refused save leaves the row, and
    // so its stamp, alone.
    const std::pair<QString, QString> held{id, stamp(id)};
    struct Case {
        const char* value;
        const char* sent;
        const char* diagnostic;
    };
    // Each case but the last spoils one value of an otherwise valid save, so the diagnostic must
    // be about that value. "%1" stands for the year and is filled in when the texts are compared.
    const Case cases[] = {
        {"APP", "X", "Parte del bilancio non valida: 'X'."},
        {"ART", "", "Capitolo e articolo sono obbligatori."},
        {"ART", "9", "Esercizio, parte, capitolo e articolo di un capitolo salvato non si cambiano."},
        {"UEB", "", "L'U.E.B. è obbligatoria."},
        {"UEB", "1010010", "L'U.E.B. 1010010 non esiste per la parte spesa."},
        {"CODVOCE", "", "La voce economica è obbligatoria."},
        {"CODVOCE", "201", "La voce economica 201 non appartiene all'U.E.B. 1010203."},
        {"CODGEST", "9999", "Il codice gestionale 9999 non appartiene alla voce economica 301."},
        {"CODCDR", "", "Il centro di responsabilità è obbligatorio."},
        {"CODCDR", "777", "Il centro di responsabilità 777 non esiste."},
        {"STANZINI", "5,00", "Lo stanziato non è modificabile: il PEG dell'esercizio %1 è in predisposizione."},
        {"UEB118", "1.101.06", "L'U.E.B. 118/2011 1.101.06 non è di spesa."},
        {"UEB118", "9999.9.999", "L'U.E.B. 118/2011 9999.9.999 non esiste."},
        {"IDDESPFIN", "U1010101002", "La voce U1010101002 del piano finanziario non è ammessa per l'U.E.B. 118/2011 0103.1.103."},
        {"IDCOFOG", "99", "La funzione COFOG 99 non esiste."},
        {"UEB", "1010302", "Esiste già il capitolo 1040/1 con la stessa U.E.B., voce economica e centro di responsabilità nell'esercizio %1."},
    };
    // the twin of the last case: the same chapter under the other unit, voce and centre
    insert("CFCAPITOLIPEG", {{"IDCAPITOLO", 990}, {"ESER", year}, {"APP", "S"}, {"CAP", 1040}, {"ART", 1}, {"UEB", "1010302"}, {"CODVOCE", "201"},
                             {"CODCDR", assignment(3, "0003")}});
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.value) + " = " + k.sent);
        auto v = values(held, session);
        v[k.value] = U(k.sent);
        // The duplicate needs more than one change. With unit 1010302 and the old voce 301 the
        // save could stop at the check of voce against unit, so the voce becomes the twin's 201.
        // CODGEST is emptied because it is checked against the voce.
        if (std::string(k.value) == "UEB" && std::string(k.sent) == "1010302")
        {
            v["CODVOCE"] = U("201");
            v["CODGEST"] = QString();
        }
        const CallResult r = save(v);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag.toStdString(), U(k.diagnostic).replace(QStringLiteral("%1"), QString::number(year)).toStdString());
        // Checked after each case: the diagnostic is right and the row is still as it was.
        EXPECT_EQ(chapter(id), before);
    }
    // the lock stays with the session that holds it, and a correct save then goes through
    auto v = values(held, session);
    // The lock is not taken again: the refusals above left it in place. "99,99" is then stored as
    // 9999.
    v["PROPOSTA"] = U("99,99");
    ASSERT_EQ(save(v).result, 1);
    EXPECT_EQ(chapter(id).first().section(QLatin1Char('|'), 10, 10), U("9999"));
}

TEST_F(PegDb, ThePlanStateOpensOneAmount)
{
    SqlRunner sql(body->connection());
    struct Case {
        const char* what;
        QVariantHash options; // beside ANNOAPPBIL = year - 1 of the demo
        const char* amount;
        bool accepted;
    };
    // The demo starts with the year before as approved. In that state the proposal can change.
    // With a confirmation date the appropriation opens and the proposal closes. Once ANNOAPPBIL is
    // the year itself, the cash amount is refused too.
    const Case cases[] = {
        {"prepared: the proposal", {}, "PROPOSTA", true},
        {"prepared: not the appropriation", {}, "STANZINI", false},
        {"confirmed: the appropriation", {{"DTACONFPEGPREV", "2025-01-15"}}, "STANZINI", true},
        {"confirmed: not the proposal", {{"DTACONFPEGPREV", "2025-01-15"}}, "PROPOSTA", false},
        {"approved: not the cash", {{"ANNOAPPBIL", QString::number(year)}}, "IMPCASSA", false},
        {"approved through the last year opened", {{"ULTIMOESERAPERTO", QString::number(year - 2)}}, "PROPOSTA", false},
    };
    const QString id = saved();
    // Raised before each use, so the cases send 101,00, 102,00 and so on. No case can pass because
    // the amount sent equals the one stored.
    int amount = 100;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Sets the options back to the demo's state, as those of the case before are still in the
        // table.
        sql.exec(U("UPDATE CFOPZIONI SET OPZIONE = ? WHERE DESOPZIONE = 'ANNOAPPBIL'"), {QString::number(year - 1)});
        sql.exec(U("DELETE FROM CFOPZIONI WHERE DESOPZIONE IN ('DTACONFPEGPREV', 'ULTIMOESERAPERTO')"));
        for (auto it = k.options.cbegin(); it != k.options.cend(); ++it) {
            // ANNOAPPBIL has a row already; without this delete the insert would leave two values
            // for one option.
            sql.exec(U("DELETE FROM CFOPZIONI WHERE DESOPZIONE = ?"), {it.key()});
            insert("CFOPZIONI", {{"DESOPZIONE", it.key()}, {"OPZIONE", it.value()}});
        }
        ASSERT_EQ(lock(id, session).result, 1);
        auto v = values({id, stamp(id)}, session);
        // The three amounts go back as they are stored, so that the one under test is the only
        // change. Otherwise an accepted save in an earlier case would make a later one fail on an
        // amount it does not mean to touch.
        const auto stored = rows(U("SELECT PROPOSTA, STANZINI, IMPCASSA FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {id}).first().split(QLatin1Char('|'));
        // Turns cents into the text a save expects: 123450 gives 1234.50 and then "1234,50". A
        // null is sent as an empty text, since "0,00" would be another value.
        v["PROPOSTA"] = stored.at(0) == U("<null>") ? QString() : QString::number(stored.at(0).toLongLong() / 100.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
        v["STANZINI"] = stored.at(1) == U("<null>") ? QString() : QString::number(stored.at(1).toLongLong() / 100.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
        v["IMPCASSA"] = stored.at(2) == U("<null>") ? QString() : QString::number(stored.at(2).toLongLong() / 100.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
        v[k.amount] = QStringLiteral("%1,00").arg(++amount); // never the stored one
        const CallResult r = save(v);
        EXPECT_EQ(r.result == 1, k.accepted) << r.errDiag.toStdString();
        // A refused save keeps the lock, while an accepted one releases it. Releasing it here lets
        // every case begin by taking the lock.
        if (r.result != 1)
            call("PkContPeg", "fnCFCapitoliPEGRls", {id, session});
    }
}

TEST_F(PegDb, TheHarmonisedChecksOnlyAnswerAndTheSaveStoresThemWhenTheyDid)
{
    const QString id = saved();
    const QStringList before = chapter(id);
    struct Case {
        const char* unit;
        const char* item;
        int result;
        const char* diagnostic;
    };
    // Unit and item together are accepted, and so are both empty. An item without a unit is
    // refused, as is a revenue unit on an expenditure chapter, or an item that the unit does not
    // admit.
    const Case cases[] = {
        {"0101.1.101", "U1010101002", 1, ""},
        {"", "", 1, ""},
        {"1.101.06", "", 0, "L'U.E.B. 118/2011 1.101.06 non è di spesa."},
        {"", "U1030102001", 0, "La voce del piano finanziario richiede l'U.E.B. 118/2011."},
        {"0101.1.101", "U1030102001", 0, "La voce U1030102001 del piano finanziario non è ammessa per l'U.E.B. 118/2011 0101.1.101."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.unit) + " " + k.item);
        const CallResult r = call("PkContPeg", "fnCFCapPEGUEB118Mod", {id, U(k.unit), U(k.item), session, U("?")});
        EXPECT_EQ(r.result, k.result);
        EXPECT_EQ(r.errDiag.toStdString(), k.diagnostic);
        // The output at 4 is "S" only when the check passed; it stays empty on a refusal. The save
        // takes this mark as FLUEB118.
        EXPECT_EQ(r.values.value(4), k.result == 1 ? U("S") : QString());
        EXPECT_EQ(chapter(id), before) << "a check writes nothing";
    }
    // a reserved chapter has no side yet: the unit's own is taken
    EXPECT_EQ(call("PkContPeg", "fnCFCapPEGUEB118Mod", {reserve(session).first, U("1.101.06"), U("E1010106002"), session, U("?")}).result, 1);

    const CallResult pfin = call("PkContPeg", "fnCFCapPEGUEB118PFinMod", {id, U("U1030216002"), session, U("?")});
    ASSERT_EQ(pfin.result, 1) << pfin.errDiag.toStdString();
    EXPECT_EQ(pfin.values.value(3), U("U.1.03.02.16.002"));
    // U1030216 is a real prefix of the item above but stands one level higher; only items of the
    // fifth level may be set on a chapter.
    const CallResult wrongLevel = call("PkContPeg", "fnCFCapPEGUEB118PFinMod", {id, U("U1030216"), session, U("?")});
    EXPECT_EQ(wrongLevel.errDiag, U("La voce U1030216 non è una voce di quinto livello del piano finanziario di spesa."));
    EXPECT_EQ(chapter(id), before);

    // "N" (the unit's check did not answer) keeps the stored classification; "S" stores the new one
    for (const char* outcome : {"N", "S"}) {
        // Inside the loop, because the save of the pass before has released the lock.
        ASSERT_EQ(lock(id, session).result, 1);
        auto v = values({id, stamp(id)}, session);
        // "N" has to come before "S": it is expected to keep the item of the first save,
        // U1030102001, which the "S" pass then replaces.
        v["FLUEB118"] = U(outcome);
        v["IDDESPFIN"] = U("U1030216002");
        ASSERT_EQ(save(v).result, 1);
        // The item, its extended code and its levels move together: level 4 goes from 2 to 16 only
        // when the new item is stored.
        EXPECT_EQ(rows(U("SELECT IDDESPFIN, CODESTESO, CODPFLIV4 FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {id}).first(),
                  std::string(outcome) == "N" ? U("U1030102001|U.1.03.01.02.001|2") : U("U1030216002|U.1.03.02.16.002|16"));
    }
}

TEST_F(PegDb, AChapterWithMovementsAsksBeforeItsItemChangesAndIsNeverDeleted)
{
    const QString id = saved();
    // Another centre than the first chapter's, as the two would otherwise be duplicates and this
    // save would be refused.
    const QString free = saved(2, "0002");
    // Only the first chapter gets a movement, which makes the second the counter-example in the
    // alert and in the deletion.
    commitOn(id);
    struct Case {
        const char* what;
        const QString* chapter;
        const char* item;
        int result;
    };
    // The item codes join title, intervention and voce: 103301 is 1, 03 and 301, the values of
    // both saved chapters. 103399 differs in the voce only.
    const Case cases[] = {
        {"movements, another item", &id, "103399", 600},
        {"movements, the same item", &id, "103301", 1},
        {"no movements", &free, "103399", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const CallResult r = call("PkContPeg", "fnCFCapPEGCodVoceAlert", {*k.chapter, U(k.item), session, U("?")});
        // 600 is neither success nor refusal: the call asks, and its question comes in alert. The
        // other two cases must leave alert empty. The output at 3 gives the stored item in each
        // case.
        EXPECT_EQ(r.result, k.result);
        EXPECT_EQ(r.values.value(3), U("103301"));
        EXPECT_EQ(r.alert.isEmpty(), k.result != 600);
    }
    // a chapter with movements keeps its centre, and is not deleted
    ASSERT_EQ(lock(id, session).result, 1);
    auto v = values({id, stamp(id)}, session);
    v["CODCDR"] = assignment(2, "0002");
    EXPECT_EQ(save(v).errDiag, U("Il capitolo ha movimenti: il centro di responsabilità non si cambia."));
    // The refused save left the lock in place; it is released so that the deletion below is
    // refused for the movements.
    call("PkContPeg", "fnCFCapitoliPEGRls", {id, session});
    const CallResult del = call("PkContCap", "FnCfCapitoliPegDel", {id, session, stamp(id)});
    EXPECT_EQ(del.result, 0);
    EXPECT_EQ(del.errDiag, U("Il capitolo 1040/1 ha movimenti: non è possibile cancellarlo."));
    EXPECT_EQ(chapter(id).size(), 1);
    // without movements it goes, with its classifications, on the stamp it was read with only
    insert("CFCLASSMOV", {{"IDMOV", 1}, {"IDCLASS", 1}, {"IDCAPITOLO", free}, {"IMPORTO", qint64(100)}});
    // A stamp that is not the stored one: the chapter has changed since it was read, as far as the
    // call can tell, and must not be deleted.
    EXPECT_EQ(call("PkContCap", "FnCfCapitoliPegDel", {free, session, U("2000-01-01 00:00:00.000")}).result, 0);
    ASSERT_EQ(call("PkContCap", "FnCfCapitoliPegDel", {free, session, stamp(free)}).result, 1);
    EXPECT_TRUE(chapter(free).isEmpty());
    // The classification inserted above belonged to this chapter and has to go with it, or it
    // would point to an id that no longer exists.
    EXPECT_TRUE(rows(U("SELECT * FROM CFCLASSMOV")).isEmpty());
}

TEST_F(PegDb, AnotherSessionCannotSaveOrDeleteWhatOneSessionHolds)
{
    const QString other = QString::number(body->openSession());
    // a reservation of one session is not the other's
    const auto reserved = reserve(session);
    // Id and stamp are the right ones and only the session is foreign. The message names the user
    // who holds the reservation.
    const CallResult foreign = save(values(reserved, other));
    EXPECT_EQ(foreign.result, 0);
    EXPECT_TRUE(foreign.errDiag.contains(U("ADMIN"))) << foreign.errDiag.toStdString();
    EXPECT_EQ(call("PkContCap", "FnCfCapitoliPegDel", {reserved.first, other, reserved.second}).result, 0);
    ASSERT_EQ(save(values(reserved, session)).result, 1);

    // a stored chapter under one session's lock
    const QString id = reserved.first;
    ASSERT_EQ(lock(id, session).result, 1);
    EXPECT_EQ(lock(id, other).result, 0);
    // The stamp is the current one, so the save is refused for the lock and not for an outdated
    // row.
    auto v = values({id, stamp(id)}, other);
    v["PROPOSTA"] = U("1,00");
    EXPECT_EQ(save(v).result, 0);
    EXPECT_EQ(call("PkContCap", "FnCfCapitoliPegDel", {id, other, stamp(id)}).result, 0);
    // This function takes no session, so it cannot tell the holder from others: while the row is
    // locked it refuses. That is why the flag is set only after a save, which releases the lock.
    EXPECT_EQ(call("PkContCap", "fnFlUnaTantumUpd", {id, U("S")}).result, 0);
    // released, the other session may take it, and the one-off flag follows a save
    ASSERT_EQ(call("PkContPeg", "fnCFCapitoliPEGRls", {id, session}).result, 1);
    ASSERT_EQ(lock(id, other).result, 1);
    // The save succeeds for the session that now holds the lock, though another one created the
    // chapter: the lock counts and not who saved it first.
    ASSERT_EQ(save(values({id, stamp(id)}, other)).result, 1);
    ASSERT_EQ(call("PkContCap", "fnFlUnaTantumUpd", {id, U("S")}).result, 1);
    EXPECT_EQ(rows(U("SELECT FLUNATANTUM FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {id}), QStringList{U("S")});
    // a plain write of the lock pair's entity is refused: chapters go through the save
    EXPECT_EQ(call("PkContPeg", "fnCFCapitoliPEGDel", {id, session}).result, 0);
}

TEST_F(PegDb, TheSaveTakesOverOnlyItsSessionsSplitCopiesAndARefusedSaveKeepsTheStoredOnes)
{
    const QString id = saved();
    const QString other = QString::number(body->openSession());
    // Each session makes its own working copy of the same chapter's split and adds one cost
    // centre, 0001 or 0002. The different codes show later whose copy was stored.
    for (const auto& [ses, centre] : {std::pair{session, U("0001")}, std::pair{other, U("0002")}}) {
        ASSERT_EQ(call("PkContPEG", "fnCFPEGPerCDCTmpCopy", {id, ses}).result, 1);
        const CallResult r = call("PkContCap", "fnCfPegPerCdcTmpIns", {id, centre, U("100,00"), ses});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    }
    // Rows with CODCDC '0' are left out, so that only the cost centres entered by the sessions are
    // compared.
    const QString stored = U("SELECT CODCDC, IMPSTA FROM CFPEGPERCDC WHERE IDCAPITOLO = ? AND CODCDC <> '0' ORDER BY CODCDC");
    ASSERT_EQ(lock(id, session).result, 1);
    auto v = values({id, stamp(id)}, session);
    // An empty unit is just a sure way to have the save refused.
    v["UEB"] = QString();
    ASSERT_EQ(save(v).result, 0);
    EXPECT_TRUE(rows(stored, {id}).isEmpty()) << "a refused save takes nothing over";
    // Needs no new lock, since the refused save kept it. The working copy must also have survived
    // the refusal, or there would be nothing to take over.
    ASSERT_EQ(save(values({id, stamp(id)}, session)).result, 1);
    // 100,00 is stored as 10000. A row for 0002 would mean that the save took over copies by
    // chapter alone, without looking at the session.
    EXPECT_EQ(rows(stored, {id}), QStringList{U("0001|10000")}) << "the other session's copy stays its own";
}

TEST_F(PegDb, ProgrammesProjectsAndTheFinancialPlanOfTheDemoYear)
{
    // Rows with project number 0 are left out of the count: programme 1 has two projects,
    // programme 2 has one.
    EXPECT_EQ(rows(U("SELECT NUMPGM, COUNT(*) FROM VWFRMCFPROGETTI WHERE ESER = ? AND NUMPGT <> 0 GROUP BY NUMPGM ORDER BY NUMPGM"), {year}),
              (QStringList{U("1|2"), U("2|1")}));
    EXPECT_EQ(rows(U("SELECT NOMPGM FROM VWFRMCFPROGRAMMI WHERE ESER = ? AND NUMPGM = 2"), {year}),
              QStringList{U("Scuola e diritto allo studio‡Schule und Recht auf Bildung‡‡")});
    // each level of an admitted item once per unit, the fifth under the fourth
    EXPECT_EQ(rows(U("SELECT NUMLIVELLO, CODESTESO FROM VWFRMUEB118PIANOFINS WHERE UEB118 = '0103.1.103' ORDER BY NUMLIVELLO, CODESTESO")),
              (QStringList{U("3|U.1.03.01.00.000"), U("3|U.1.03.02.00.000"), U("4|U.1.03.01.02.000"), U("4|U.1.03.02.16.000"),
                           U("5|U.1.03.01.02.001"), U("5|U.1.03.02.16.002")}));
    // The filter on IDPADRE picks the children of one fourth-level item: its key E1010106 is the
    // part the two fifth-level codes share.
    EXPECT_EQ(rows(U("SELECT CODESTESO FROM VWFRMUEB118PIANOFINE WHERE UEB118 = '1.101.06' AND NUMLIVELLO = 5 AND IDPADRE = 'E1010106' "
                     "ORDER BY CODESTESO")),
              (QStringList{U("E.1.01.01.06.001"), U("E.1.01.01.06.002")}));
    // the year before, the approved year and the one being prepared
    EXPECT_EQ(rows(U("SELECT ESER FROM VWFRMESERPEG ORDER BY ESER")),
              (QStringList{QString::number(year - 1), QString::number(year), QString::number(year + 1)}));
    // the unit view names the levels it is made of
    EXPECT_EQ(rows(U("SELECT SUBSTR(DESTIT, 1, 14), SERVCONTOTERZI FROM VWFRMCFANAGRAFICAUEB WHERE UEB = '1010203'")),
              QStringList{U("Spese correnti|N")});
    // the levels the trees walk: functions and services of expenditure, units of revenue
    EXPECT_EQ(rows(U("SELECT CODDES FROM VWFRMSERSPESE WHERE CODTIT = '1' AND CODCAT = '04' ORDER BY CODSER")),
              (QStringList{U("1.04.01"), U("1.04.02"), U("1.04.05")}));
    // The description is cut to 16 characters, hence the expected "Imposta municipa"; the test
    // does not depend on the rest of the text.
    EXPECT_EQ(rows(U("SELECT CODCAT, SUBSTR(DESRIS, 1, 16) FROM VWFRMUEBENTRATE WHERE UEB = '1010010'")), QStringList{U("01|Imposta municipa")});
    EXPECT_EQ(rows(U("SELECT COUNT(*) FROM VWFRMFUNSPESE WHERE CODTIT = '1'")), QStringList{U("7")});
}

} // namespace
