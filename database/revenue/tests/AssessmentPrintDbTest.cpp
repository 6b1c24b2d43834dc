// The rows of the print of one assessment (on the movements of 2031, RevenuePrintRows.h, with the
// coding of chapter 9301, the debtor's address, an act and a fourth assessment 606 on 9301): one row
// per detail with what the layout prints, the chapter's position at its foot, the rows of each
// session apart, and the ids that are refused.

#include "database/expenditure/tests/MovementsDbFixture.h"
#include "database/revenue/tests/RevenuePrintRows.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kSep = QString(QChar(0x2021));

class AssessmentPrintDb : public MovementsDb {
protected:
    void SetUp() override
    {
        MovementsDb::SetUp();
        const qint64 cdrA = value(S("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA")).toLongLong();
        numA = value(S("SELECT NUMCDR FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {cdrA}).toLongLong();
        const qint64 cdrB = value(S("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA WHERE NUMCDR <> ?"), {numA}).toLongLong();
        InsertRevenuePrintRows([this](const QString& t, const QVariantHash& v) { insert(t, v); }, cdrA, cdrB, subject.toLongLong(),
                               other.toLongLong());
        SqlRunner sql(body->connection());
        // the coding of 9301, of its own codes so that no demo row answers for it
        sql.exec(S("UPDATE CFCAPITOLIPEG SET CODTIT = '8', CODCAT = '81', CODRIS = '8101', CODVOCE = '811' WHERE IDCAPITOLO = 9301"));
        insert(S("CFTITOLI"), {{S("APP"), S("E")}, {S("CODTIT"), S("8")}, {S("DESTIT"), S("Entrate extratributarie") + kSep + S("Außersteuerliche Einnahmen")}});
        insert(S("CFCATEGORIE"), {{S("APP"), S("E")}, {S("CODTIT"), S("8")}, {S("CODCAT"), S("81")}, {S("DESCAT"), S("Proventi dei beni")}});
        insert(S("CFRISORSE"), {{S("APP"), S("E")}, {S("CODTIT"), S("8")}, {S("CODCAT"), S("81")}, {S("CODRIS"), S("8101")},
                                {S("DESRISORSA"), S("Fitti attivi")}});
        insert(S("CFVOCIECENTRATE"), {{S("CODTIT"), S("8")}, {S("CODCAT"), S("81")}, {S("CODVOCE"), S("811")}, {S("CODVOCEESTESO"), S("8.81.811")},
                                      {S("DESVOCE"), S("Canoni di locazione")}});
        insert(S("CFANAGRAFICACAPITOLI"), {{S("APP"), S("E")}, {S("CAP"), 60}, {S("ART"), 1}, {S("ID"), S("E00000060001")},
                                           {S("DESANAGRCAP"), S("Fitti di fabbricati")}});
        // the debtor lives in a town of its own
        const qint64 nation = value(S("SELECT MIN(IDRNAZIONE) FROM CPNAZIONE")).toLongLong();
        insert(S("CPCITTA"), {{S("IDRCITTA"), 990001}, {S("DESCITTA"), S("Bressanone") + kSep + S("Brixen")},
                              {S("CODCAP"), S("39042")}, {S("INDATTIVO"), S("S")}, {S("INDESTERO"), S("N")}, {S("IDRNAZIONE"), nation}});
        sql.exec(S("UPDATE CFANAGRCREDDEB SET INDIRIZZO = 'Via Roma 5', CODCAP = NULL, IDRCITTARES = 990001 WHERE IDCREDDEB = ?"),
                 {subject.toLongLong()});
        // 601's act; its second detail has one of its own
        insert(S("CFTIPIATTO"), {{S("IDTIPOATTO"), 9901}, {S("DESTIPOATTO"), S("Determina") + kSep + S("Verfügung")}});
        for (const auto& [id, number, date] : {std::tuple{9901, 12, "2031-01-20"}, std::tuple{9902, 40, "2031-02-03"}})
            insert(S("CFATTI"), {{S("IDATTO"), id}, {S("IDTIPOATTO"), 9901}, {S("NUMATTO"), number}, {S("DTAATTO"), S(date)}});
        sql.exec(S("UPDATE CFACCERTAMENTI SET IDATTO = 9901, NUMCDR = ? WHERE IDACC = 601"), {numA});
        sql.exec(S("UPDATE CFDETTACCERTAMENTI SET IDATTO = 9902, OGGETTO = NULL WHERE IDACC = 601 AND NUMDETTACC = 2"));
        // a later assessment on 9301
        insert(S("CFACCERTAMENTI"), {{S("IDACC"), 606}, {S("ESER"), kPrintYear}, {S("NUMACC"), 6}, {S("IDCAPITOLO"), 9301},
                                     {S("DTAACC"), S("2031-06-01")}, {S("IMPINI"), qint64(10000)}, {S("OGGETTO"), S("Accertamento 606")}});
        insert(S("CFDETTACCERTAMENTI"), {{S("IDACC"), 606}, {S("NUMDETTACC"), 1}, {S("IDCREDDEB"), subject.toLongLong()},
                                         {S("IMPINI"), qint64(10000)}});
    }
    CallResult print(const QString& id, qint64 session = 0)
    {
        return call(S("pkGestStampeEntrate"), S("fnStampaDettAcc"), {id, kSes, S("?")}, session);
    }
    // The rows of the returned view, `columns` of each joined by " | ", in detail order; with `once`
    // each different row once.
    QStringList rows(const CallResult& r, const QString& columns, bool once = false)
    {
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        QStringList out;
        if (r.result != 1)
            return out;
        QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT %1 FROM %2 ORDER BY NUMDETTACC").arg(columns, r.values.at(2)));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.value(i).isNull() ? S("-") : q.value(i).toString());
            out << cells.join(S(" | "));
        }
        if (once)
            out.removeDuplicates();
        return out;
    }
    qint64 numA = 0;
};

TEST_F(AssessmentPrintDb, EachDetailIsARowWithWhatTheLayoutPrints)
{
    const CallResult r = print(S("601"));
    const QString town = S("Bressanone") + kSep + S("Brixen") + kSep + kSep;
    const QString act = S("Determina") + kSep + S("Verfügung") + kSep + kSep;
    EXPECT_EQ(rows(r, S("NUMDETTACC, IDACC, ESER, NUMACC, DATAACC, IMPACC, IMPDETT, CAP, ART, UEB")),
              (QStringList{S("1 | 601 | 2031 | 1 | 2031-02-01 | 35000 | 25000 | 60 | 1 | 2010010"),
                           S("2 | 601 | 2031 | 1 | 2031-02-01 | 35000 | 10000 | 60 | 1 | 2010010")}));
    EXPECT_EQ(rows(r, S("CODTIT, TIT, CODCAT, CAT, CODRIS, RIS, CODVOCE, VOCE, DESANAGRCAP")).value(0),
              S("8 | Entrate extratributarie") + kSep + S("Außersteuerliche Einnahmen") + kSep + kSep + S(" | 81 | Proventi dei beni") + kSep +
                  kSep + kSep + S(" | 8101 | Fitti attivi") + kSep + kSep + kSep + S(" | 811 | Canoni di locazione") + kSep + kSep + kSep +
                  S(" | Fitti di fabbricati") + kSep + kSep + kSep);
    // the detail's own object, else the assessment's; the detail's own act, else the assessment's
    EXPECT_EQ(rows(r, S("OGGETTO, ATTO, NUMATTO, DTAATTO")),
              (QStringList{S("Dettaglio 601/1") + kSep + kSep + kSep + S(" | ") + act + S(" | 12 | 2031-01-20"),
                           S("Accertamento 601") + kSep + kSep + kSep + S(" | ") + act + S(" | 40 | 2031-02-03")}));
    // the debtor's postal code is his town's when he has none of his own; the other debtor has no address
    const QString debtor = value(S("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {subject.toLongLong()});
    EXPECT_EQ(rows(r, S("IDCREDDEB, DEBITORE, INDIRIZZO, CODCAP, DESCITTA")).value(0),
              subject + S(" | ") + debtor + S(" | Via Roma 5 | 39042 | ") + town);
    EXPECT_EQ(rows(r, S("IDCREDDEB, INDIRIZZO, CODCAP")).value(1).section(S(" | "), 0, 0), other);
    const QString centre = value(S("SELECT DESCDR FROM CFDESCENTRIRESP WHERE NUMCDR = ?"), {numA});
    EXPECT_EQ(rows(r, S("NUMCDR, DESCDR"), true).join(S(";")).section(kSep, 0, 0), S("%1 | %2").arg(numA).arg(centre));
    EXPECT_EQ(rows(r, S("OGGETTOTEST"), true).join(S(";")), S("Accertamento 601") + kSep + kSep + kSep);
}

TEST_F(AssessmentPrintDb, TheChaptersPositionStandsAtTheFootOfEveryRow)
{
    const struct {
        const char* id;
        const char* why;
        QString expected; // STANZASS TOTACCPREC TOTREVEM DISP ULTDISP
    } cases[] = {
        // 9301: 1000 + 100 - 50; no assessment before n. 1 (603 is annulled); 701 80,00 and 703 30,00
        // less 10,00 collected, 702 annulled; 601 is 350,00 with its increase
        {"601", "the first on its chapter", S("105000 0 10000 105000 70000")},
        // 601 before it, 603 annulled does not count; no order yet
        {"606", "a later one", S("105000 35000 0 70000 60000")},
        // 9303: 200,00, nothing before, nothing collected
        {"605", "alone on its chapter", S("20000 0 0 20000 15000")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.why);
        const CallResult r = print(S(k.id));
        const QStringList foot =
            rows(r, S("CAST(STANZASS AS VARCHAR(20)) || ' ' || CAST(TOTACCPREC AS VARCHAR(20)) || ' ' || CAST(TOTREVEM AS VARCHAR(20)) "
                      "|| ' ' || CAST(DISP AS VARCHAR(20)) || ' ' || CAST(ULTDISP AS VARCHAR(20))"),
                 true);
        EXPECT_EQ(foot, QStringList{k.expected}) << "one position, repeated on each detail";
    }
    // what the collection orders took agrees with the assessment's totals the form shows
    const CallResult totals = call(S("pkGestEntrateAcc"), S("fnCFAccertamentiTot"), {S("601"), S("?"), S("?"), S("?"), S("?"), S("?"), S("?"), S("?")});
    EXPECT_EQ(totals.values.value(6), S("100,00"));
}

TEST_F(AssessmentPrintDb, TheRowsBelongToTheSessionAndGoWithIt)
{
    const qint64 second = body->openSession();
    const CallResult mine = print(S("601"));
    const CallResult theirs = print(S("605"), second);
    ASSERT_EQ(theirs.result, 1) << theirs.errDiag.toStdString();
    EXPECT_NE(mine.values.at(2), theirs.values.at(2));
    EXPECT_EQ(rows(mine, S("IDACC, NUMDETTACC")), (QStringList{S("601 | 1"), S("601 | 2")})) << "the other's print leaves these alone";
    EXPECT_EQ(rows(theirs, S("IDACC, NUMDETTACC")), QStringList{S("605 | 1")});
    // printed again, the session's rows are replaced
    const CallResult again = print(S("606"));
    EXPECT_EQ(rows(again, S("IDACC, NUMDETTACC")), QStringList{S("606 | 1")});
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFPRNDETTACC WHERE CODSES = ?"), {body->sessionCode()}), S("1"));

    // the end of the session takes its rows and view, not the other's
    ASSERT_EQ(call(S("pkUtilityCont"), S("fnDropVw"), {QString::number(body->sessionCode())}).result, 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFPRNDETTACC WHERE CODSES = ?"), {body->sessionCode()}), S("0"));
    EXPECT_FALSE(SqlRunner(body->connection()).viewExists(mine.values.at(2)));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFPRNDETTACC WHERE CODSES = ?"), {second}), S("1"));
    EXPECT_TRUE(SqlRunner(body->connection()).viewExists(theirs.values.at(2)));
}

TEST_F(AssessmentPrintDb, AnIdThatNamesNoLiveAssessmentIsRefused)
{
    const struct {
        const char* id;
        QString diagnostic;
    } cases[] = {
        {"", S("Accertamento non specificato.")},
        {"999999", S("L'accertamento 999999 non esiste o è annullato.")},
        {"603", S("L'accertamento 603 non esiste o è annullato.")},
        {"601 OR 1=1", QString()}, // not a number: refused by the call itself
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.id);
        const CallResult r = print(S(k.id));
        EXPECT_EQ(r.result, 0);
        if (!k.diagnostic.isEmpty())
            EXPECT_EQ(r.errDiag, k.diagnostic);
        else
            EXPECT_FALSE(r.errDiag.isEmpty());
    }
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFPRNDETTACC")), S("0"));
}

} // namespace
