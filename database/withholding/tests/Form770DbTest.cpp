// Form 770 as its forms write it: records A and B, alone or together under the front page's lock;
// the certificates made from the payments of the year before the declaration, inserted, changed and
// deleted by reason under their lock; the data file staged for the session, checked against its
// records, written byte for byte as the golden file of a small year and read back.

#include "core/data/DataFiles.h"
#include "database/expenditure/tests/MovementChainFixture.h"
#include "database/treasury/TreasuryDatabase.h"
#include "database/withholding/Form770.h"
#include "testing/RacingCalls.h"

#include "corvan_paths.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

const QString k770 = QStringLiteral("pk770");

QString S(const char* s) { return QString::fromUtf8(s); }

// Record A's 26 values of a non-natural supplier, the supply code given.
QStringList RecA(const char* supply = "77S27", const char* id = "")
{
    return {S(id), S(supply), S("01"), S("00123450789"), S(""), S(""), S(""), S(""), S(""), S(""), S("Comune di Prova"), S("PR"),
            S("Piazza Municipio 1"), S("43100"), S("Comune di Prova - Società dei servizi"), S(""), S(""), S(""), S(""), S(""), S(""), S(""),
            S(""), S("0"), S("0"), S("Spazio del servizio")};
}

// Record B's 103 values: the body, non-natural, with the columns a test sets by position (from 1).
QStringList RecB(const QHash<int, QString>& at = {})
{
    QStringList v;
    for (int i = 1; i <= 103; ++i)
        v << QString();
    const QHash<int, QString> base{{2, S("00123450789")}, {4, S("09876543210")}, {5, S("1")}, {6, S("E")}, {13, S("COMUNE DI PROVA")},
                                   {14, S("841110")}, {15, S("0521000000")}, {17, S("protocollo@comune.prova.it")}, {22, S("PROVA")},
                                   {23, S("PR")}, {24, S("PIAZZA MUNICIPIO 1")}, {25, S("43100")}, {26, S("G337")}, {28, S("50")},
                                   {35, S("1")}, {36, S("1")}, {38, S("BNCLGU70B02G337Z")}, {39, S("1")}, {41, S("BIANCHI")},
                                   {42, S("LUIGI")}, {43, S("M")}, {44, S("02/02/1970")}, {45, S("PARMA")}, {46, S("PR")}, {54, S("1")},
                                   {56, S("2")}, {65, S("1")}};
    for (auto it = base.cbegin(); it != base.cend(); ++it)
        v[it.key() - 1] = it.value();
    for (auto it = at.cbegin(); it != at.cend(); ++it)
        v[it.key() - 1] = it.value();
    return v;
}

// A certificate's 45 insert values with the sums of a test by box column.
QStringList RecH(const char* cf, const char* name, const char* reason, const QHash<QString, QString>& sums = {})
{
    QStringList v{S(""), S(""), S(cf), S(name), S("ANNA"), S("F"), S("03/03/1983"), S("MILANO"), S("MI"), S("PARMA"), S("PR"), S("6"),
                  S("G337"), S("VIA VERDI 3"), S("0"), S("0"), S(""), S(""), S(""), S(""), S(reason), S("2026"), S("0")};
    const char* const boxes[] = {"IMP019", "IMP020", "IMP021", "IMP022", "COD023", "IMP023", "IMP024", "IMP025", "IMP026", "IMP027", "IMP028",
                                 "IMP039", "IMP040", "IMP041", "IMP029", "IMP030", "IMP031", "IMP032", "IMP033", "IMP034", "IMP037", "IMP038"};
    for (const char* b : boxes)
        v << sums.value(S(b));
    return v;
}

// Order 301 of 2026 (detail 1 to `subject`, here ROSSI MARIO) withholds 160,00 on 800,00 under
// type 61, code 9040 of form 770S, reason "A"; a type on a code outside form 770S withholds too. The
// current year is 2027: the declaration of the payments of 2026.
class Form770Db : public MovementChainDb {
protected:
    static void SetUpTestSuite()
    {
        MovementChainDb::SetUpTestSuite();
        RegisterTreasuryDatabase();
    }
    void SetUp() override
    {
        MovementChainDb::SetUp();
        SqlRunner sql(body->connection());
        sql.exec(S("UPDATE CFOPZIONI SET OPZIONE = '2027' WHERE DESOPZIONE = 'ESERCORSO'"));
        sql.exec(S("DELETE FROM CFDETTRIT"));
        // the demo body's certificate gives way to the test's own
        sql.exec(S("DELETE FROM CF770DETTRECH"));
        sql.exec(S("DELETE FROM CF770RECH"));
        sql.exec(S("UPDATE CFANAGRCREDDEB SET RAGSOC = NULL, COGNOME = 'ROSSI', NOME = 'MARIO', CODFISC = 'rssmra80a01h501u', SESSO = 'M', "
                   "DTANAS = '1980-01-01', IDRCITTANAS = NULL, IDRCITTARES = NULL, INDIRIZZO = 'VIA ROMA 1', DENOMINAZIONE = 'ROSSI MARIO' "
                   "WHERE IDCREDDEB = ?"),
                {subject.toLongLong()});
        insert(S("CFCODTRIB"), {{S("CODTRIB"), S("9040")}, {S("DESTRIB"), S("Lavoro autonomo")}, {S("FL770S"), S("S")}});
        insert(S("CFCODTRIB"), {{S("CODTRIB"), S("9041")}, {S("DESTRIB"), S("Altro")}, {S("FL770S"), S("N")}});
        insert(S("CFTIPIRITENUTE"), {{S("IDTIPORIT"), 61}, {S("CODTIPORIT"), S("9040")}, {S("DESTIPORIT"), S("Lavoro autonomo")},
                                     {S("CODTRIB"), S("9040")}, {S("QUADRO770"), S("A")}});
        insert(S("CFTIPIRITENUTE"), {{S("IDTIPORIT"), 62}, {S("CODTIPORIT"), S("9041")}, {S("DESTIPORIT"), S("Altro")}, {S("CODTRIB"), S("9041")}});
        insert(S("CFDETTRIT"), {{S("IDMAND"), 301}, {S("NUMDETTMAND"), 1}, {S("IDTIPORIT"), 61}, {S("IMPORTO"), qint64(80000)},
                                {S("IMPNSOGG"), qint64(20000)}, {S("IMPRIT"), qint64(16000)}});
        insert(S("CFDETTRIT"), {{S("IDMAND"), 301}, {S("NUMDETTMAND"), 1}, {S("IDTIPORIT"), 62}, {S("IMPORTO"), qint64(5000)},
                                {S("IMPRIT"), qint64(500)}});
    }
    CallResult saveA(QStringList v)
    {
        v << S("?");
        return call(k770, S("fnCF770RECAInsUpd"), v);
    }
    CallResult saveB(QStringList v)
    {
        v << S("?");
        return call(k770, S("fnCF770RECBInsUpd"), v);
    }
    CallResult saveFront(const QStringList& a, const QStringList& b, qint64 session = 0)
    {
        QStringList v = a + b;
        v << kSes << S("?");
        return call(k770, S("fnCF770FrontInsUpd"), v, session);
    }
    CallResult insertH(QStringList v, qint64 session = 0)
    {
        v << kSes << S("?") << S("?");
        return call(k770, S("fnCF770RECHIns"), v, session);
    }
    CallResult lockH(int id, qint64 session = 0)
    {
        const QString st = value(S("SELECT TMSLOCK FROM CF770RECH WHERE ID770RECH = ? AND ESERDICH = 2027"), {id});
        return call(k770, S("fnCF770RECHRLkDph"), {QString::number(id), S("2027"), kSes, st, S("?")}, session);
    }
    CallResult generate(const char* year = "2027") { return call(k770, S("fnVwFrm770RECHIns"), {S(year), kSes}); }
    // "id reason gross taxable withheld" of each certificate of 2027
    QString certificates()
    {
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT h.ID770RECH, h.CFS001, d.COD016, d.IMP019, d.IMP022, d.IMP023 FROM CF770RECH h JOIN CF770DETTRECH d "
                                   "ON d.ID770RECH = h.ID770RECH AND d.ESERDICH = h.ESERDICH WHERE h.ESERDICH = 2027 ORDER BY 1, 3"));
        QStringList out;
        while (q.next())
            out << S("%1 %2 %3 %4 %5 %6").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                              q.value(4).toString(), q.value(5).toString());
        return out.join(S("; "));
    }
    QStringList staged(qint64 session = 0)
    {
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT TRACCIATO FROM CTTRACCIATI WHERE CODSES = ? AND INDTRAC IN ('A7', 'B7', 'H7', 'J7', 'Z7') "
                                   "ORDER BY NUM, NUMDETT, CODORD"),
                                 {session ? session : body->sessionCode()});
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // the front page, its values of record B changed by position
    void saveFrontPage(const QHash<int, QString>& b = {})
    {
        ASSERT_EQ(call(S("pkUtilityCont"), S("fnRLkTab"), {S("CF770RECB"), kSes}).result, 1);
        const CallResult r = saveFront(RecA(), RecB(b));
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    }
};

TEST_F(Form770Db, RecordsAAndBAreOneRowEachWrittenWhole)
{
    ASSERT_EQ(saveA(RecA()).result, 1);
    const QString id = value(S("SELECT ID770RECA FROM CF770RECA"));
    // an empty identifier finds the row there is; the identifier read at loading updates it
    ASSERT_EQ(saveA(RecA("77S27")).result, 1);
    ASSERT_EQ(saveA(RecA("77S27", id.toUtf8().constData())).result, 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CF770RECA")), S("1"));
    EXPECT_EQ(value(S("SELECT CAST(QTAPROGINVIO AS VARCHAR(9)) || ' ' || CAST(QTATOTINVII AS VARCHAR(9)) FROM CF770RECA")), S("0 0"));
    EXPECT_EQ(saveA(RecA("77S27", "99")).result, 0);

    const struct {
        const char* name;
        QHash<int, QString> at;
        const char* stored; // CODNATGIUR || CODVALUTA || INDCONFERMA; empty: refused
    } cases[] = {
        {"legal nature 50 kept as it is", {}, "50 E 1"},
        {"legal nature 45", {{28, S("45")}}, "45 E 1"},
        {"no legal nature 46", {{28, S("46")}}, ""},
        {"currency other than euro", {{6, S("L")}}, ""},
        {"a box neither 1 nor 0", {{5, S("S")}}, ""},
        {"empty box is 0", {{5, S("")}}, "50 E 0"},
        {"section III does not exist", {{54, S("3")}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r = saveB(RecB(c.at));
        EXPECT_EQ(r.result, *c.stored ? 1 : 0) << r.errDiag.toStdString();
        if (*c.stored)
            EXPECT_EQ(value(S("SELECT CODNATGIUR || ' ' || CODVALUTA || ' ' || CAST(INDCONFERMA AS VARCHAR(1)) FROM CF770RECB")), S(c.stored));
    }
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CF770RECB")), S("1"));
    EXPECT_EQ(value(S("SELECT CFSPRODSOFTWARE FROM CF770RECB")), S("09876543210"));
}

TEST_F(Form770Db, TheFrontPageSavesBothRecordsOrNeitherUnderItsLock)
{
    // without the lock of the front page nothing is written
    const CallResult unlocked = saveFront(RecA(), RecB());
    EXPECT_EQ(unlocked.result, 0);
    ASSERT_EQ(call(S("pkUtilityCont"), S("fnRLkTab"), {S("CF770RECB"), kSes}).result, 1);
    const CallResult other = call(S("pkUtilityCont"), S("fnRLkTab"), {S("CF770RECB"), kSes}, rossi);
    EXPECT_EQ(other.result, 0);
    EXPECT_TRUE(other.errDiag.contains(S("ADMIN"))) << other.errDiag.toStdString();
    EXPECT_EQ(saveFront(RecA(), RecB(), rossi).result, 0);
    // a refused record B takes record A back with it
    const CallResult halfway = saveFront(RecA(), RecB({{28, S("46")}}));
    EXPECT_EQ(halfway.result, 0);
    EXPECT_TRUE(halfway.errDiag.contains(S("Natura giuridica"))) << halfway.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CF770RECA")), S("0"));
    ASSERT_EQ(saveFront(RecA(), RecB()).result, 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CF770RECA")), S("1"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CF770RECB")), S("1"));
}

TEST_F(Form770Db, CertificatesAreMadeFromTheYearBeforeTheDeclaration)
{
    // something typed by hand in 2027 is replaced; another year stays
    ASSERT_EQ(insertH(RecH("VRDNNA83C43F205X", "VERDI", "M", {{S("IMP019"), S("50,00")}})).result, 1);
    insert(S("CF770RECH"), {{S("ID770RECH"), 1}, {S("ESERDICH"), 2026}, {S("CFS001"), S("BNCLGU70B02G337Z")}, {S("DES002"), S("BIANCHI")}});
    ASSERT_EQ(generate().result, 1);
    EXPECT_EQ(certificates(), S("1 RSSMRA80A01H501U A 100000 80000 16000"));
    EXPECT_EQ(value(S("SELECT DES002 || ' ' || DES003 || ' ' || COD004 || ' ' || DTA005 || ' ' || DES011 FROM CF770RECH WHERE ESERDICH = 2027")),
              S("ROSSI MARIO M 1980-01-01 VIA ROMA 1"));
    EXPECT_EQ(value(S("SELECT CAST(COD017 AS VARCHAR(4)) || ' ' || CAST(IMP021 AS VARCHAR(20)) || ' ' || CAST(COD023 AS VARCHAR(1)) "
                      "FROM CF770DETTRECH WHERE ESERDICH = 2027")),
              S("2026 20000 3"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CF770RECH WHERE ESERDICH = 2026")), S("1"));

    // a year whose year before paid nothing to certify is refused, and keeps its certificates
    const CallResult none = generate("2026");
    EXPECT_EQ(none.result, 0);
    EXPECT_EQ(none.errDiag, S("Non ci sono mandati del 2025 con ritenute del modello 770S: nessuna certificazione generata per il 2026."));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CF770RECH WHERE ESERDICH = 2026")), S("1"));

    // the year is four digits; a certificate another user is changing stops the generation
    EXPECT_EQ(generate("27").result, 0);
    ASSERT_EQ(lockH(1, rossi).result, 1);
    const CallResult held = generate();
    EXPECT_EQ(held.result, 0);
    EXPECT_TRUE(held.errDiag.contains(S("ROSSI"))) << held.errDiag.toStdString();
}

TEST_F(Form770Db, ACertificateIsInsertedChangedAndDeletedByItsReason)
{
    // gross amount in position 24, taxable amount in 27, the session in 46
    QStringList v = RecH("VRDNNA83C43F205X", "VERDI", "A", {{S("IMP019"), S("1000,00")}, {S("IMP022"), S("800,00")}});
    ASSERT_EQ(v.at(23), S("1000,00"));
    ASSERT_EQ(v.at(26), S("800,00"));
    const CallResult made = insertH(v);
    ASSERT_EQ(made.result, 1) << made.errDiag.toStdString();
    EXPECT_EQ(made.values.value(46), S("1"));
    // a second reason of the same percipient joins it; the same reason again is refused
    ASSERT_EQ(insertH(RecH("VRDNNA83C43F205X", "VERDI", "M", {{S("IMP019"), S("10,00")}})).result, 1);
    EXPECT_EQ(insertH(RecH("VRDNNA83C43F205X", "VERDI", "M")).result, 0);
    EXPECT_EQ(certificates(), S("1 VRDNNA83C43F205X A 100000 80000 0; 1 VRDNNA83C43F205X M 1000 0 0"));

    const struct {
        const char* name;
        int position; // from 1, of the insert
        const char* value;
    } refused[] = {{"fiscal code", 3, ""}, {"name", 4, ""}, {"reason F", 21, "F"}, {"region 25", 12, "25"}, {"heir 2", 15, "2"},
                   {"year of two digits", 22, "26"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        QStringList bad = RecH("BNCLGU70B02G337Z", "BIANCHI", "A");
        bad[c.position - 1] = S(c.value);
        EXPECT_EQ(insertH(bad).result, 0);
    }

    QStringList upd{S("1"), S("2027")};
    upd << RecH("VRDNNA83C43F205X", "VERDI", "A", {{S("IMP019"), S("1200,00")}, {S("IMP022"), S("900,00")}});
    upd << kSes;
    EXPECT_EQ(call(k770, S("fnCF770RECHUpd"), upd).result, 0); // not locked
    ASSERT_EQ(lockH(1).result, 1);
    const CallResult other = lockH(1, rossi);
    EXPECT_EQ(other.result, 0);
    EXPECT_TRUE(other.errDiag.contains(S("ADMIN"))) << other.errDiag.toStdString();
    ASSERT_EQ(call(k770, S("fnCF770RECHUpd"), upd).result, 1);
    // the deletion names the row's own reason: M goes, A stays, then the percipient with its last one
    ASSERT_EQ(lockH(1).result, 1);
    ASSERT_EQ(call(k770, S("fnCF770RECHDel"), {S("1"), S("2027"), S("M"), kSes}).result, 1);
    EXPECT_EQ(certificates(), S("1 VRDNNA83C43F205X A 120000 90000 0"));
    ASSERT_EQ(lockH(1).result, 1);
    ASSERT_EQ(call(k770, S("fnCF770RECHDel"), {S("1"), S("2027"), S("A"), kSes}).result, 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CF770RECH WHERE ESERDICH = 2027")), S("0"));
}

TEST_F(Form770Db, TheRecordsOfTheFileFillTheirLineWithoutGapsOrOverlaps)
{
    for (const RecordLayout* r : Form770Records()) {
        SCOPED_TRACE(r->kind);
        int next = 1;
        for (const LayoutField& f : r->fields) {
            EXPECT_EQ(f.position, next) << f.name;
            EXPECT_GT(f.length, 0) << f.name;
            next = f.position + f.length;
        }
        EXPECT_EQ(next - 1, r->length);
        EXPECT_EQ(r->fields.first().kind, FieldKind::Fixed);
        EXPECT_EQ(QString::fromUtf8(r->fields.last().fixed), S("A"));
    }
}

TEST_F(Form770Db, TheFileIsStagedForTheSessionAndWrittenAsTheGoldenFile)
{
    saveFrontPage();
    ASSERT_EQ(generate().result, 1);
    ASSERT_EQ(insertH(RecH("VRDNNA83C43F205X", "VERDI", "M", {{S("IMP019"), S("1000,00")}, {S("IMP022"), S("800,00")},
                                                                {S("IMP023"), S("160,00")}})).result, 1);
    // another user's lines of the file stay where they are
    const CallResult theirs = call(k770, S("fnCreateFile770"), {S("2027"), kSes}, rossi);
    ASSERT_EQ(theirs.result, 1) << theirs.errDiag.toStdString();
    const CallResult r = call(k770, S("fnCreateFile770"), {S("2027"), kSes});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    ASSERT_EQ(call(k770, S("fnCreateFile770"), {S("2027"), kSes}).result, 1);
    const QStringList lines = staged();
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(staged(rossi).size(), 7);
    QString kinds;
    for (const QString& l : lines)
        kinds += l.at(0);
    // a certificate per percipient and reason, the totals of each reason
    EXPECT_EQ(kinds, S("ABHHJJZ"));

    QTemporaryDir dir;
    const QString path = dir.filePath(S("770Semplificato.txt"));
    QString error;
    ASSERT_TRUE(datafiles::ScriviRigheTracciato(path, lines, &error)) << error.toStdString();
    QFile written(path), golden(CorvanPath(CORVAN_SOURCE_DIR, "/database/withholding/tests/data/770Semplificato.txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << "golden file missing: " << golden.fileName().toStdString();
    const QByteArray bytes = written.readAll();
    EXPECT_EQ(bytes, golden.readAll());
    // Windows-1252 for "Società", CR LF after every line, the last too
    EXPECT_TRUE(bytes.contains(QByteArray("Societ\xe0", 7)));
    EXPECT_EQ(bytes.count("\r\n"), qsizetype(lines.size()));
    EXPECT_TRUE(bytes.endsWith("A\r\n"));

    // read back, each line satisfies its record
    const QStringList back = datafiles::LeggiRigheFile(path, &error);
    ASSERT_EQ(back.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const RecordLayout& layout = Form770Record(char(lines.at(i).at(0).toLatin1()));
        EXPECT_EQ(CheckRecord(layout, lines.at(i)), QString());
        EXPECT_EQ(back.at(i), lines.at(i).trimmed());
    }
    const RecordLayout& h = Form770Record('H');
    const auto field = [&](const QString& line, const char* name) {
        const LayoutField* f = h.field(S(name));
        return line.mid(f->position - 1, f->length);
    };
    EXPECT_EQ(field(lines.at(2), "Codice fiscale percipiente"), S("RSSMRA80A01H501U"));
    EXPECT_EQ(field(lines.at(2), "Ammontare lordo"), S("0000000100000"));
    EXPECT_EQ(field(lines.at(3), "Causale"), S("M"));
    EXPECT_EQ(lines.last().mid(15, 27), S("000000001000000002000000002"));
}

// Record B carries the number of certificates the clerk declared on the front page; a number that is
// not the year's percipients refuses the file, naming both, and stages nothing.
TEST_F(Form770Db, RecordBCarriesTheDeclaredCertificatesAndAnotherNumberRefusesTheFile)
{
    saveFrontPage();
    ASSERT_EQ(generate().result, 1);
    ASSERT_EQ(insertH(RecH("VRDNNA83C43F205X", "VERDI", "M")).result, 1);
    const LayoutField* count = Form770Record('B').field(S("Numero certificazioni lavoro autonomo"));
    ASSERT_NE(count, nullptr);
    const struct {
        const char* declared;
        const char* said; // by the refusal; null when the file is made
    } cases[] = { { "", "non indica il numero delle certificazioni" }, { "1", "dichiara 1 certificazioni" },
        { "3", "dichiara 3 certificazioni" }, { "2", nullptr } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declared);
        const CallResult saved = saveFront(RecA(), RecB({ { 56, S(c.declared) } }));
        ASSERT_EQ(saved.result, 1) << saved.errDiag.toStdString();
        const CallResult r = call(k770, S("fnCreateFile770"), { S("2027"), kSes });
        if (c.said) {
            EXPECT_EQ(r.result, 0);
            EXPECT_TRUE(r.errDiag.contains(S(c.said))) << r.errDiag.toStdString();
            EXPECT_TRUE(r.errDiag.contains(S("del 2027 sono 2"))) << r.errDiag.toStdString();
            EXPECT_TRUE(staged().isEmpty());
            continue;
        }
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        const QStringList lines = staged();
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines.at(1).mid(count->position - 1, count->length), S("00002"));
    }
}

// The front page's e-mail is refused on saving when it is longer than record B's field, naming the
// field, and nothing is saved; one that fits is saved whole.
TEST_F(Form770Db, AnEmailLongerThanTheFilesFieldIsRefusedOnSaving)
{
    saveFrontPage();
    const int width = Form770Record('B').field(S("Email"))->length;
    ASSERT_EQ(width, 97);
    for (const int length : { 97, 98, 100 }) {
        SCOPED_TRACE(length);
        const QString mail = QString(S("a")).repeated(length - 9) + S("@prova.it");
        const CallResult r = saveFront(RecA(), RecB({ { 17, mail } }));
        if (length <= width) {
            ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
            EXPECT_EQ(value(S("SELECT DESEMAIL FROM CF770RECB")), mail);
            continue;
        }
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.errDiag.contains(S("\"Indirizzo di posta elettronica\""))) << r.errDiag.toStdString();
        EXPECT_TRUE(r.errDiag.contains(S("al massimo 97 caratteri: ne contiene %1").arg(length)))
            << r.errDiag.toStdString();
        EXPECT_EQ(value(S("SELECT LENGTH(DESEMAIL) FROM CF770RECB")), S("97")) << "the saved one stays";
    }
}

TEST_F(Form770Db, AFileOfAnotherYearOrWithoutItsFrontPageIsNotStaged)
{
    EXPECT_EQ(call(k770, S("fnCreateFile770"), {S("2027"), kSes}).result, 0);
    saveFrontPage({ { 56, S("1") } });
    const CallResult wrongYear = call(k770, S("fnCreateFile770"), {S("2026"), kSes});
    EXPECT_EQ(wrongYear.result, 0);
    EXPECT_TRUE(wrongYear.errDiag.contains(S("77S26"))) << wrongYear.errDiag.toStdString();
    EXPECT_TRUE(staged().isEmpty());
    // a name longer than its field refuses the file, naming the percipient, and stages nothing
    ASSERT_EQ(insertH(RecH("VRDNNA83C43F205X", QString(S("V")).repeated(61).toUtf8().constData(), "A")).result, 1);
    const CallResult tooLong = call(k770, S("fnCreateFile770"), {S("2027"), kSes});
    EXPECT_EQ(tooLong.result, 0);
    EXPECT_TRUE(tooLong.errDiag.contains(S("Percipiente 1"))) << tooLong.errDiag.toStdString();
    EXPECT_TRUE(staged().isEmpty());
}

// A year of more percipients than one block of rows holds: the certificates and the file keep every one
// of them (the certificates are made while their sums are still being read).
TEST_F(Form770Db, AYearOfThousandsOfPercipientsIsStagedWhole)
{
    constexpr int Many = 9000;
    SqlRunner sql(body->connection());
    const QString n = S("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");
    sql.exec(S("INSERT INTO CFANAGRCREDDEB (IDCREDDEB, FLCREDDEB, INDATTIVO, FLTIPOSOGG, COGNOME, NOME, DENOMINAZIONE, CODFISC, SESSO, "
               "DTANAS, INDIRIZZO) ") + n +
                 S("SELECT 7000000 + i, 'C', 'S', 'F', 'PERCIPIENTE', 'NUMERO ' || i, 'PERCIPIENTE NUMERO ' || i, "
                   "'PRCNMR80A01H' || SUBSTR(CAST(10000 + i AS VARCHAR(10)), 2, 4), 'M', '1980-01-01', 'VIA ROMA ' || i FROM n"),
             {Many});
    sql.exec(S("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, DTAMAND, IMPINI) ") + n +
                 S("SELECT 7000000 + i, 2026, 7000000 + i, '2026-06-01', 100000 FROM n"),
             {Many});
    sql.exec(S("INSERT INTO CFDETTMANDATI (IDMAND, NUMDETTMAND, IDCREDDEB, IMPINI) ") + n + S("SELECT 7000000 + i, 1, 7000000 + i, 100000 FROM n"),
             {Many});
    sql.exec(S("INSERT INTO CFDETTRIT (IDMAND, NUMDETTMAND, IDTIPORIT, IMPORTO, IMPRIT, IMPNSOGG) ") + n +
                 S("SELECT 7000000 + i, 1, 61, 80000 + i, 16000, 20000 FROM n"),
             {Many});
    saveFrontPage({ { 56, QString::number(Many + 1) } });
    ASSERT_EQ(generate().result, 1);
    EXPECT_EQ(sql.scalar(S("SELECT COUNT(*) FROM CF770DETTRECH WHERE ESERDICH = 2027")).toLongLong(), Many + 1);
    const CallResult r = call(k770, S("fnCreateFile770"), {S("2027"), kSes});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QStringList lines = staged();
    // A, B, a certificate for each percipient (the fixture's own one among them), one reason's totals, Z
    ASSERT_EQ(lines.size(), Many + 1 + 4);

    QTemporaryDir dir;
    const QString path = dir.filePath(S("770Semplificato.txt"));
    QString error;
    ASSERT_TRUE(datafiles::ScriviRigheTracciato(path, lines, &error)) << error.toStdString();
    const QStringList back = datafiles::LeggiRigheFile(path, &error);
    ASSERT_EQ(back.size(), lines.size());
    const RecordLayout& h = Form770Record('H');
    const LayoutField* cf = h.field(S("Codice fiscale percipiente"));
    QSet<QString> percipients;
    int wrong = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (!CheckRecord(Form770Record(char(line.at(0).toLatin1())), line).isEmpty() || back.at(i) != line.trimmed())
            ++wrong;
        if (line.startsWith(QLatin1Char('H')))
            percipients.insert(back.at(i).mid(cf->position - 1, cf->length));
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(percipients.size(), Many + 1);
    EXPECT_TRUE(percipients.contains(S("PRCNMR80A01H9000")));
    EXPECT_EQ(back.last().mid(15, 27), S("000000001") + S("%1").arg(Many + 1, 9, 10, QLatin1Char('0')) + S("000000001"));
}

// Sessions inserting certificates at the same moment: each percipient gets its own number of the
// year, and one percipient certified by two sessions at once gets one certificate with the one
// reason; the second session is told so in Italian.
TEST_F(Form770Db, SessionsInsertingCertificatesAtOnceNeverShareANumberOrAPercipient)
{
    const std::vector<qint64> sessions{body->openSession(), body->openSession(), body->openSession()};
    const char* const codes[] = {"VRDNNA83C43F205X", "BNCLGU70B02G337Z", "RSSMRA80A01H501U"};
    std::vector<corvan::testing::RacingCall> calls;
    for (size_t i = 0; i < sessions.size(); ++i)
        calls.push_back({k770, S("fnCF770RECHIns"), RecH(codes[i], "PERCIPIENTE", "A") + QStringList{QString::number(sessions[i]), S("?"), S("?")}});
    const corvan::testing::RaceOutcome distinct = corvan::testing::Outcome(corvan::testing::RaceCalls(*body, calls));
    EXPECT_EQ(distinct.won, 3) << distinct.refusals.join(S("; ")).toStdString();
    EXPECT_EQ(value(S("SELECT COUNT(DISTINCT ID770RECH) || ' ' || MAX(ID770RECH) FROM CF770RECH WHERE ESERDICH = 2027")), S("3 3"));

    calls.clear();
    for (qint64 session : {sessions[0], sessions[1]})
        calls.push_back({k770, S("fnCF770RECHIns"), RecH("MRNLCU75D04G337K", "MARINI", "M") + QStringList{QString::number(session), S("?"), S("?")}});
    const corvan::testing::RaceOutcome same = corvan::testing::Outcome(corvan::testing::RaceCalls(*body, calls));
    EXPECT_EQ(same.won, 1);
    ASSERT_EQ(same.refusals.size(), 1);
    EXPECT_TRUE(same.refusals[0].startsWith(S("Il percipiente MRNLCU75D04G337K ha già la causale M"))) << same.refusals[0].toStdString();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CF770RECH h JOIN CF770DETTRECH d ON d.ID770RECH = h.ID770RECH AND d.ESERDICH = h.ESERDICH "
                      "WHERE h.ESERDICH = 2027 AND h.CFS001 = 'MRNLCU75D04G337K'")),
              S("1"));
}

} // namespace
