// The readers of received files under random files, one test per kind of file: the lines are read
// as the import forms read them (LeggiRigheImport), staged whole in one call and booked by the kind's
// function. Two sorts of file: good records ended at random by CR LF, LF or CR (each must be booked
// whole, record for record) and good records hit by random faults (bytes changed, put in, taken out,
// repeated, the file cut short: each is either refused with nothing booked or booked whole, every
// record it was read as). Nothing may crash or hang.
//
// CORVAN_FUZZ_FILES sets how many files of each sort a test tries (a longer run by hand), CORVAN_FUZZ_SEED
// the first seed (each file says its seed when it fails).

#include "core/data/DataFiles.h"
#include "database/economic/EconomicDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "database/treasury/FrecciaCalls.h"
#include "database/treasury/ReturnFileCalls.h"
#include "database/treasury/StagingCalls.h"
#include "database/treasury/TreasuryDatabase.h"
#include "testing/BodyFixture.h"
#include "testing/DeclaredCalls.h"
#include "treasury/DataFileStaging.h"
#include "values/TextHelpers.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>

using namespace corvan;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

int Files()
{
    const int n = qEnvironmentVariableIntValue("CORVAN_FUZZ_FILES");
    return n > 0 ? n : 20;
}

unsigned FirstSeed()
{
    bool ok = false;
    const unsigned s = qEnvironmentVariable("CORVAN_FUZZ_SEED").toUInt(&ok);
    return ok ? s : 20261;
}

using Random = std::mt19937;

int Between(Random& r, int low, int high) { return std::uniform_int_distribution<int>(low, high)(r); }
qint64 Between64(Random& r, qint64 low, qint64 high) { return std::uniform_int_distribution<qint64>(low, high)(r); }

QString Digits(qint64 v, int width) { return QString::number(v).rightJustified(width, QLatin1Char('0')); }
QString Text(Random& r, int most)
{
    static const QString letters = S("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz0123456789èéàòù'.,-/");
    QString t;
    for (int i = Between(r, 0, most); i > 0; --i)
        t += letters.at(Between(r, 0, int(letters.size()) - 1));
    return t;
}
QString Date(Random& r) { return S("2026") + Digits(Between(r, 1, 12), 2) + Digits(Between(r, 1, 28), 2); }

// One kind of received file: how its good records are made, how its lines are staged and booked,
// and what its booking wrote.
struct Reader {
    const char* kind;
    std::function<QStringList(Random&)> records;
    QString stagePackage;
    bool kindArgument;                                         // the staging takes the kind letter
    std::function<db::CallResult()> book;                      // on the staged lines of the session
    std::function<qint64()> written;                           // the rows the booking wrote for its records
    std::function<qint64(qsizetype lines, qsizetype records)> read; // the records the booking must say it read
    std::function<void()> clear;                               // the rows of the last booking removed
    // Receipts: a receipt named twice is passed over and said (Result 500), the rest booked.
    bool passesOverKnown = false;
    // Return files: every record is listed, those the orders do not match without being booked.
    bool booksOnlyMatching = false;
};

class ImportFuzz : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db::RegisterTreasuryDatabase();
        db::RegisterEconomicDatabase();
    }
    void SetUp() override { body = std::make_unique<corvan::testing::BodyFixture>(); }

    QString session() const { return body->sessionText(); }
    template <class Fn> db::CallResult declared(const typename Fn::In& in)
    {
        return corvan::testing::CallDeclared<Fn>(
            body->connection(), body->bodyUser(), in, body->sessionCode());
    }
    db::CallResult call(const QString& package, const QString& fn, const QStringList& args)
    {
        return db::ExecuteCall(body->connection(), body->bodyUser(), package, fn, args);
    }
    qint64 count(const QString& sql) { return db::SqlRunner(body->connection()).scalar(sql).toLongLong(); }
    void exec(const QString& sql) { db::SqlRunner(body->connection()).exec(sql); }

    // Good records ended by random line ends, now and then a blank line between them.
    static QByteArray Ended(Random& r, const QStringList& records)
    {
        static const char* ends[] = {"\r\n", "\n", "\r"};
        QByteArray bytes;
        for (qsizetype i = 0; i < records.size(); ++i) {
            if (Between(r, 0, 9) == 0)
                bytes += ends[Between(r, 0, 2)]; // a blank line
            bytes += ToWindows1252(records.at(i));
            if (i + 1 < records.size() || Between(r, 0, 1))
                bytes += ends[Between(r, 0, 2)];
        }
        return bytes;
    }
    // The bytes hit by one to four faults: a byte changed, bytes put in, taken out or repeated, the
    // file cut short.
    static QByteArray Faulty(Random& r, QByteArray bytes)
    {
        static const char hits[] = {'\r', '\n', '\0', '0', '9', ' ', '-', 'X', '\x80', '\xff', '\t'};
        for (int n = Between(r, 1, 4); n > 0; --n) {
            const qsizetype at = bytes.isEmpty() ? 0 : Between(r, 0, int(bytes.size()) - 1);
            const char byte = Between(r, 0, 3) == 0 ? char(Between(r, 0, 255)) : hits[Between(r, 0, int(sizeof hits) - 1)];
            switch (Between(r, 0, 4)) {
            case 0:
                if (!bytes.isEmpty())
                    bytes[at] = byte;
                break;
            case 1:
                bytes.insert(at, QByteArray(Between(r, 1, 3), byte));
                break;
            case 2:
                bytes.remove(at, Between(r, 1, 40));
                break;
            case 3:
                bytes.insert(at, bytes.mid(at, Between(r, 1, 300)));
                break;
            default:
                bytes.truncate(at);
            }
        }
        return bytes;
    }

    // One file through the reader, the staging and the booking, judged: `whole` is the count of good
    // records when the file must be booked whole, -1 for a faulty file.
    void Try(const Reader& reader, const QByteArray& bytes, qsizetype whole)
    {
        const QString path = dir.filePath(S("file.dat"));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        reader.clear();
        declared<sf::fnCTTracciatiDelTipo>({ .INDTRAC = S(reader.kind) });
        QString error;
        const QStringList lines = datafiles::LeggiRigheImport(path, &error);
        if (!error.isEmpty()) {
            EXPECT_LT(whole, 0) << "a good file was not read: " << error.toStdString();
            return;
        }
        qsizetype records = 0;
        for (const QString& l : lines)
            records += l.trimmed().isEmpty() ? 0 : 1;
        if (whole >= 0)
            EXPECT_EQ(records, whole) << "the file was read as another number of records";
        // as the forms stage it: the whole file in one call
        const bool staged = lines.isEmpty()
            || call(reader.stagePackage, S("fnCTTracciatiInsRighe"),
                   treasury::staging::StagingArguments(
                       lines, reader.kindArgument ? S(reader.kind) : QString(), session()))
                    .result
                == 1;
        if (!staged) {
            EXPECT_LT(whole, 0) << "a line of a good file was not staged";
            EXPECT_EQ(db::SqlRunner(body->connection()).scalar(S("SELECT COUNT(*) FROM CTTRACCIATI WHERE INDTRAC = ?"), {S(reader.kind)}).toLongLong(), 0)
                << "a refused file staged in part";
            return;
        }
        const db::CallResult r = reader.book();
        if (r.result < 1) {
            EXPECT_LT(whole, 0) << "a good file was refused: " << r.errDiag.toStdString();
            EXPECT_EQ(reader.written(), 0) << "a refused file booked something: " << r.errDiag.toStdString();
            EXPECT_FALSE(r.errDiag.isEmpty());
            return;
        }
        // what the booking says it read and booked, against what it wrote
        static const QRegularExpression note(S("Record letti: (\\d+), registrati: (\\d+)\\.$"));
        const QRegularExpressionMatch said = note.match(r.warning);
        ASSERT_TRUE(said.hasMatch()) << "no count of the records: " << r.warning.toStdString();
        const qint64 saidRead = said.captured(1).toLongLong(), saidBooked = said.captured(2).toLongLong();
        EXPECT_EQ(saidRead, reader.read(lines.size(), records)) << "read as another number of records";
        const qint64 written = reader.written();
        if (reader.passesOverKnown && r.result == 500) {
            EXPECT_LT(whole, 0) << "a good file named a receipt twice";
            EXPECT_EQ(written, saidBooked);
            EXPECT_LT(saidBooked, saidRead);
        } else if (reader.booksOnlyMatching) {
            EXPECT_EQ(written, saidRead) << "a record left out of the list";
            EXPECT_LE(saidBooked, saidRead);
        } else {
            EXPECT_EQ(r.result, 1);
            EXPECT_EQ(saidBooked, saidRead) << "booked in part";
            EXPECT_EQ(written, saidRead) << "booked in part";
        }
        ++accepted;
    }

    void Run(const Reader& reader)
    {
        const unsigned first = FirstSeed();
        for (int i = 0; i < Files(); ++i) {
            const unsigned seed = first + unsigned(i);
            SCOPED_TRACE(QStringLiteral("kind %1, seed %2").arg(S(reader.kind)).arg(seed).toStdString());
            Random r(seed);
            const QStringList records = reader.records(r);
            const QByteArray ended = Ended(r, records);
            qsizetype good = 0;
            for (const QString& l : records)
                good += l.trimmed().isEmpty() ? 0 : 1;
            Try(reader, ended, good);
            Try(reader, Faulty(r, ended), -1);
            if (HasFailure())
                return;
        }
        // the good files at least were booked
        EXPECT_GE(accepted, Files());
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    QTemporaryDir dir;
    int accepted = 0;
};

TEST_F(ImportFuzz, PayrollFiles)
{
    Reader r{"P",
             [](Random& g) {
                 QStringList out;
                 const int group = Between(g, 1, 9999);
                 for (int n = Between(g, 1, 12); n > 0; --n) {
                     const qint64 cents = Between64(g, 1, 99999999999999) * (Between(g, 0, 4) == 0 ? -1 : 1);
                     const QString amount = cents < 0 ? S("-") + Digits(-cents, 14) : Digits(cents, 15);
                     out << S("2026") + Digits(group, 4) + S("000001") + (Between(g, 0, 1) ? S("S") : S("E")) + Digits(Between(g, 1, 9999), 7) +
                                Digits(Between(g, 1, 99), 3) + S("2026") + Digits(Between(g, 1, 999), 9) + Digits(Between(g, 1, 99999), 9) +
                                Text(g, 60).leftJustified(60) + S("    ") + amount + (Between(g, 0, 1) ? Date(g) : S("        ")) +
                                Text(g, 10).leftJustified(10) + Text(g, Between(g, 0, 1) ? 40 : 2000);
                 }
                 return out;
             },
             S("pkRilevRegolTes"), true,
             [this] { return call(S("pkContabPaghe"), S("fnCPDisponibMandRevImp"), {S("S"), session()}); },
             [this] { return count(S("SELECT COUNT(*) FROM CPDISPONIBMANDREV")); },
             [](qsizetype, qsizetype records) { return qint64(records); },
             [this] { exec(S("DELETE FROM CPDISPONIBMANDREV")); }};
    Run(r);
}

TEST_F(ImportFuzz, ReceiptFiles)
{
    Reader r{"Q",
             [](Random& g) {
                 QStringList out;
                 const int base = Between(g, 1, 100000);
                 for (int n = Between(g, 1, 12); n > 0; --n)
                     out << S("Q2026") + Digits(base + n, 9) + Text(g, 5).leftJustified(5) + Text(g, 5).leftJustified(5) +
                                Text(g, 20).leftJustified(20) + Text(g, 5).leftJustified(5) + Text(g, 7).leftJustified(7) +
                                Text(g, 5).leftJustified(5) + Text(g, 16).leftJustified(16) + (Between(g, 0, 3) ? S("+") : S("-")) +
                                Digits(Between64(g, 0, 99999999999999), 15) + Date(g) + (Between(g, 0, 1) ? Date(g) : S("        ")) +
                                Text(g, 60).leftJustified(60) + Text(g, 60).leftJustified(60) + Text(g, 30).leftJustified(30) + Text(g, 30);
                 return out;
             },
             S("pkRilevRegolTes"), true,
             [this] { return call(S("pkRilevRegolTes"), S("fnImportQuiet"), {session()}); },
             [this] { return count(S("SELECT COUNT(*) FROM CTRILEVREGOL021")); },
             [](qsizetype, qsizetype records) { return qint64(records); },
             [this] { exec(S("DELETE FROM CTRILEVREGOL021")); }};
    r.passesOverKnown = true;
    Run(r);
}

TEST_F(ImportFuzz, PaymentSlipFlows)
{
    Reader r { "F",
        [](Random& g) {
            QStringList slips;
            qint64 total = 0;
            const int n = Between(g, 0, 10);
            for (int i = 1; i <= n; ++i) {
                const qint64 cents = Between64(g, 0, 9999999999);
                total += cents;
                slips << S("20") + Digits(i, 7) + Date(g) + (Between(g, 0, 1) ? Date(g) : S("        "))
                        + Digits(cents, 15) + Digits(Between(g, 0, 99999), 5)
                        + Digits(Between(g, 0, 99999), 5) + Text(g, 62);
            }
            QStringList out { S("10") + (S("FLUSSO") + Text(g, 30)).leftJustified(40) + Date(g) + Date(g)
                + Text(g, 5).leftJustified(5) + Digits(total, 15) + Text(g, 25) };
            out += slips;
            out << S("90") + Digits(n + 2, 7) + Digits(n, 7) + Digits(total, 15);
            return out;
        },
        S("pkRilevRegolTes"), true, [this] { return declared<sf::fnCIFrecciaImport>({}); },
        [this] {
            return count(S("SELECT COUNT(*) FROM CIDETTFRECCIA"))
                + count(S("SELECT COUNT(*) FROM CIFRECCIA")) * 2;
        },
        [](qsizetype, qsizetype records) { return qint64(records); },
        [this] {
            exec(S("DELETE FROM CIDETTFRECCIA"));
            exec(S("DELETE FROM CIFRECCIA"));
        } };
    Run(r);
}

TEST_F(ImportFuzz, BalanceSheetData)
{
    Reader r{"A",
             [](Random& g) {
                 QStringList out;
                 for (int n = Between(g, 1, 12); n > 0; --n)
                     out << Text(g, 200).trimmed() + S("X");
                 return out;
             },
             S("pkRilevRegolTes"), true, [this] { return call(S("pkEcon"), S("fnCEContrPatrImport"), {session()}); },
             [this] { return count(S("SELECT COUNT(*) FROM CECONTRPATRIMPORT")); },
             // the data is kept line for line, blank lines too
             [](qsizetype lines, qsizetype) { return qint64(lines); }, [this] { exec(S("DELETE FROM CECONTRPATRIMPORT")); }};
    Run(r);
}

TEST_F(ImportFuzz, TreasurerReturnFiles)
{
    ASSERT_EQ(call(S("PKUtilityCont"), S("fnRLkTab"), {S("CTTRACRITORNO"), session()}).result, 1);
    Reader r { "X",
        [](Random& g) {
            QStringList out;
            for (int n = Between(g, 1, 12); n > 0; --n)
                out << (Between(g, 0, 1) ? S("M") : S("R")) + S("2026") + Digits(Between(g, 1, 9999999), 7)
                        + Digits(Between(g, 0, 999), 3) + Date(g)
                        + Digits(Between64(g, 0, 99999999999999), 15) + Text(g, 6).leftJustified(6) + Date(g)
                        + Date(g) + Text(g, 5).leftJustified(5) + Text(g, 60).leftJustified(60) + Text(g, 60);
            return out;
        },
        S("pkTracRitorno"), false, [this] { return declared<sf::fnContabPagInc>({}); },
        // every record is listed, booked or with the reason why not
        [this] { return count(S("SELECT COUNT(*) FROM CTTRACRITORNO")); },
        [](qsizetype, qsizetype records) { return qint64(records); },
        [this] { exec(S("DELETE FROM CTTRACRITORNO")); } };
    r.booksOnlyMatching = true;
    Run(r);
}

} // namespace
