// The reader of the lender's instalment files under random files, run as the import form runs it:
// good records ended at random by CR LF, LF or CR (one file by CR alone) must be booked whole, record
// for record; good records hit by random faults (bytes changed, NUL and control bytes put in, bytes
// taken out, lines repeated, the file cut short) are either refused with nothing booked or booked
// whole, every record as it was read. Nothing may crash or hang, and the tables are always released.
//
// CORVAN_FUZZ_FILES sets how many files of each sort run, CORVAN_FUZZ_SEED the first seed (each file
// says its seed when it fails).

#include "core/controls/CVDBLookupCombo.h"
#include "database/engine/Sql.h"
#include "database/loans/LoansDatabase.h"
#include "loans/CdpFile.h"
#include "loans/DMMutui.h"
#include "loans/FrmImportMutui.h"
#include "loans/tests/LoanFormsFixture.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <set>

using namespace corvan;
using namespace corvan::loans;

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
    return ok ? s : 20263;
}

using Random = std::mt19937;
int Between(Random& r, int low, int high) { return std::uniform_int_distribution<int>(low, high)(r); }

// An amount as the lender writes it: grouped by dots or not, decimal comma.
QByteArray Amount(Random& r)
{
    const qint64 cents = std::uniform_int_distribution<qint64>(0, 99999999)(r);
    QString whole = QString::number(cents / 100);
    if (Between(r, 0, 1))
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char('.'));
    return (whole + QLatin1Char(',') + QString::number(cents % 100).rightJustified(2, QLatin1Char('0'))).toLatin1();
}

QByteArray Date(Random& r)
{
    return QStringLiteral("%1/%2/%3").arg(Between(r, 1, 28), 2, 10, QLatin1Char('0')).arg(Between(r, 1, 12), 2, 10, QLatin1Char('0')).arg(Between(r, 2000, 2040)).toLatin1();
}

// One record at its columns (counted from 1).
QByteArray Record(Random& r, const QByteArray& position, int instalment)
{
    QByteArray line(187, ' ');
    const auto put = [&line](int column, const QByteArray& text) { line.replace(column - 1, text.size(), text); };
    put(1, position);
    put(12, Date(r));
    put(22, "Opera pubblica " + QByteArray::number(Between(r, 1, 999)));
    put(78, Amount(r));
    put(96, Date(r));
    put(107, QByteArray::number(Between(r, 1, 30)));
    put(110, "3,5");
    put(120, QByteArray::number(instalment));
    put(126, Date(r));
    put(137, Amount(r));
    put(154, Amount(r));
    put(171, Amount(r));
    return line;
}

// A good file: its heading and records of a few positions, each line ended as `ends` says ("" for
// each end chosen at random).
QByteArray GoodFile(Random& r, const QByteArray& only = QByteArray())
{
    static const QByteArray kEnds[] = {"\r\n", "\n", "\r"};
    const auto end = [&] { return only.isEmpty() ? kEnds[Between(r, 0, 2)] : only; };
    QByteArray file = "POSIZIONE  DATA INIZIO DESCRIZIONE" + end();
    const int positions = Between(r, 1, 3);
    for (int p = 0; p < positions; ++p) {
        const QByteArray position = "FZ" + QByteArray::number(1000 + p);
        for (int n = 1, count = Between(r, 1, 5); n <= count; ++n)
            file += Record(r, position, n) + end();
    }
    if (Between(r, 0, 1))
        file.chop(file.endsWith("\r\n") ? 2 : 1); // the last line without its end
    return file;
}

QByteArray Damaged(Random& r, QByteArray file)
{
    for (int k = Between(r, 1, 3); k > 0 && !file.isEmpty(); --k) {
        const int at = Between(r, 0, int(file.size()) - 1);
        switch (Between(r, 0, 5)) {
        case 0: file[at] = char(Between(r, 0, 255)); break;
        case 1: file.insert(at, '\0'); break;
        case 2: file.insert(at, char(Between(r, 1, 31))); break;
        case 3: file.remove(at, Between(r, 1, 20)); break;
        case 4: {
            const qsizetype from = file.lastIndexOf('\n', at) + 1, to = file.indexOf('\n', at);
            file.insert(from, file.mid(from, (to < 0 ? file.size() : to + 1) - from));
            break;
        }
        default: file.truncate(at); break;
        }
    }
    return file;
}

class CdpFuzz : public corvan::loans::testing::LoansOnDemoBody {
protected:
    QString value(const QString& sql) { return db::SqlRunner(body->connection()).scalar(sql).toString(); }
    void clear()
    {
        db::SqlRunner sql(body->connection());
        for (const char* t : {"MUMANDMUTUI", "MUPIANIAMMORT", "MUANAGRMUTUI"})
            sql.exec(S("DELETE FROM %1").arg(S(t)));
    }
    // The file imported by the form; whether it says it was imported.
    bool import(const QByteArray& bytes)
    {
        const QString path = dir.filePath(S("rate.cdp"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        TFormImportMutui form(dm.get());
        form.Open();
        form.CBEnteMutuante->SetLookupValue(lender);
        form.EdtFileName->setText(path);
        return form.Importa();
    }
    // The records of the file as the form reads them, when they pass its check.
    static std::optional<size_t> Readable(const QByteArray& bytes)
    {
        CdpFile cdp = ReadCdp(bytes);
        if (!CheckCdp(cdp.records).ok())
            return std::nullopt;
        return cdp.records.size();
    }
    qint64 booked() { return value(S("SELECT COUNT(*) FROM MUPIANIAMMORT")).toLongLong(); }

    QTemporaryDir dir;
};

TEST_F(CdpFuzz, GoodRecordsWithAnyLineEndsAreBookedWhole)
{
    for (int i = 0; i < Files(); ++i) {
        const unsigned seed = FirstSeed() + unsigned(i);
        SCOPED_TRACE(seed);
        Random r(seed);
        // the first file ends its lines by CR alone
        const QByteArray file = GoodFile(r, i == 0 ? QByteArray("\r") : QByteArray());
        clear();
        boxes.clear();
        const std::optional<size_t> records = Readable(file);
        ASSERT_TRUE(records && *records > 0);
        ASSERT_TRUE(import(file)) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
        EXPECT_EQ(booked(), qint64(*records));
        EXPECT_TRUE(boxes.last().text.contains(S("Righe lette: %1, rate importate: %1.").arg(*records))) << boxes.last().text.toStdString();
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE CHIAVE = '*' AND TABELLA LIKE 'MU%'")), S("0"));
    }
}

TEST_F(CdpFuzz, DamagedFilesAreRefusedWithNothingBookedOrBookedWhole)
{
    for (int i = 0; i < Files(); ++i) {
        const unsigned seed = FirstSeed() + 1000u + unsigned(i);
        SCOPED_TRACE(seed);
        Random r(seed);
        const QByteArray file = Damaged(r, GoodFile(r));
        clear();
        boxes.clear();
        const bool imported = import(file);
        const std::optional<size_t> records = Readable(file);
        if (imported) {
            ASSERT_TRUE(records.has_value()) << "booked although the form's check refuses it";
            EXPECT_EQ(booked(), qint64(*records)) << "every record as it was read";
        } else {
            EXPECT_EQ(booked(), 0) << "a refused file books nothing";
            EXPECT_EQ(value(S("SELECT COUNT(*) FROM MUANAGRMUTUI")), S("0"));
            EXPECT_FALSE(boxes.count() && boxes.last().text.startsWith(S("IMPORTAZIONE TERMINATA CORRETTAMENTE!")));
        }
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE CHIAVE = '*' AND TABELLA LIKE 'MU%'")), S("0"));
    }
}

} // namespace
