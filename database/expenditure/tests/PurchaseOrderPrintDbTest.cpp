// The print view of one purchase order (pkStampeMagazzino): a row per line with the order, its
// commitment and the supplier of its detail; a view of the calling session only.

#include "database/expenditure/tests/MovementChainFixture.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// The same character that stands between the two texts in literals such as
// "Scrivania‡Schreibtisch". The view returns a description as four parts joined by three of these,
// blank ones included, so "Sedia" is expected as "Sedia‡‡‡".
const QString kSep = QString(QChar(0x2021));

// Orders are made through the pkMagazzino calls rather than inserted, so what is printed has
// passed the same checks as a real order.
class PurchaseOrderPrintDb : public MovementChainDb {
protected:
    // An order of commitment 101, detail 1, with the lines given (quantity, unit amount, text),
    // saved when it has any.
    QString order(const QList<std::tuple<const char*, const char*, const char*>>& lines, qint64 session = 0)
    {
        // "?" marks an output argument: its value comes back in `values` at the same position, so
        // the new id is read from index 3.
        const CallResult made = call(S("pkMagazzino"), S("fnCMOrdiniNextVal"), {S("101"), S("1"), kSes, S("?")}, session);
        EXPECT_EQ(made.result, 1) << made.errDiag.toStdString();
        const QString id = made.values.value(3);
        qint64 total = 0;
        for (const auto& [qty, unit, text] : lines) {
            // The empty argument after the unit amount is the line amount, which the call then
            // works out as quantity times unit.
            const CallResult r = call(S("pkMagazzino"), S("fnCMDettOrdiniIns"), {id, S(text), S(qty), S(unit), QString(), kSes, S("?")}, session);
            EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
            // Kept in whole cents, since the save is refused unless the total equals the sum of
            // the lines: 2 × 15000 + 4 × 3525 = 44100. The unit text must be a valid amount,
            // because the parse result is dereferenced unchecked.
            total += Amount::parse(S(unit))->cents() * S(qty).toLongLong();
        }
        // A save without lines is refused, so an order with none stays as fnCMOrdiniNextVal made
        // it: numbered, but with no date or total written by a save.
        if (!lines.isEmpty()) {
            const CallResult r = call(S("pkMagazzino"), S("fnCMOrdiniUpd"),
                                      {id, S("12/03/2026"), S("Arredi‡Möbel"), Amount::fromCents(total).toWireText(), S("N"), QString(), kSes},
                                      session);
            EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        }
        return id;
    }
    // The name of the view that was made comes back at index 2, where rows() looks for it.
    CallResult print(const QString& id, qint64 session = 0) { return call(S("pkStampeMagazzino"), S("fnVwPRNCMOrdini"), {id, kSes, S("?")}, session); }
    QStringList rows(const CallResult& r, const QString& columns)
    {
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        QStringList out;
        // After a refused call there is no view name to select from; the failure is already
        // recorded above.
        if (r.result != 1)
            return out;
        // The view name and the columns go into the text because identifiers cannot be bound. The
        // order by line number makes the expected lists stable.
        QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT %1 FROM %2 ORDER BY NUMDETTORD").arg(columns, r.values.at(2)));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.value(i).isNull() ? S("-") : q.value(i).toString());
            out << cells.join(S(" | "));
        }
        return out;
    }
};

TEST_F(PurchaseOrderPrintDb, EachLineIsARowWithTheOrderItsCommitmentAndSupplier)
{
    // Gives the supplier a known address, so that the last two columns of the head can be compared
    // with fixed text.
    SqlRunner(body->connection()).exec(S("UPDATE CFANAGRCREDDEB SET INDIRIZZO = 'Via Roma 1', CODCAP = '39100' WHERE IDCREDDEB = ?"),
                                       {subject.toLongLong()});
    const QString id = order({{"2", "150,00", "Scrivania‡Schreibtisch"}, {"4", "35,25", "Sedia"}});
    const CallResult r = print(id);
    // Amounts come back in cents: 2 × 150,00 is 30000 and 4 × 35,25 is 14100.
    EXPECT_EQ(rows(r, S("NUMDETTORD, DESDETTORD, QTADETTORD, IMPUNITA, IMPDETTORD")),
              (QStringList{S("1 | Scrivania") + kSep + S("Schreibtisch") + kSep + kSep + S(" | 2 | 15000 | 30000"),
                           S("2 | Sedia") + kSep + kSep + kSep + S(" | 4 | 3525 | 14100")}));
    const QString supplier = value(S("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {subject.toLongLong()});
    // The cells follow the column list of the query below: the order with its total of 44100, then
    // the commitment detail, then the supplier.
    const QString head = S("%1 | 2026 | 1 | 2026-03-12 | Arredi").arg(id) + kSep + S("Möbel") + kSep + kSep +
                         S(" | 44100 | N | 101 | 1 | 2026 | 1 | Fornitura") + kSep + kSep + kSep + S(" | ") + subject + S(" | ") + supplier +
                         S(" | Via Roma 1 | 39100");
    const QStringList heads = rows(r, S("IDORDINE, ESER, NUMORDINE, DTAORDINE, DESORDINE, IMPTOTORD, FLEVASO, IDIMP, NUMDETTIMP, ESERIMP, "
                                        "NUMIMP, OGGETTO, IDCREDDEB, CREDITORE, INDIRIZZO, CODCAP"));
    // The head is repeated on each line's row, hence twice for two lines.
    EXPECT_EQ(heads, (QStringList{head, head}));

    // an order with no line yet still prints its head
    const QString empty = order({});
    // Number 2, as the second order of 2026; the line columns are null because there is no line to
    // join.
    EXPECT_EQ(rows(print(empty), S("NUMORDINE, NUMDETTORD, IMPDETTORD")), QStringList{S("2 | - | -")});
}

TEST_F(PurchaseOrderPrintDb, TheViewIsTheSessionsOwnAndGoesWithIt)
{
    // One order for each of two sessions, each printed by the session that made it.
    const QString mine = order({{"1", "10,00", "Carta"}}), theirs = order({{"3", "1,00", "Matite"}}, rossi);
    const CallResult a = print(mine), b = print(theirs, rossi);
    ASSERT_EQ(b.result, 1) << b.errDiag.toStdString();
    // Distinct names are what let both views exist at the same time.
    EXPECT_NE(a.values.at(2), b.values.at(2));
    EXPECT_EQ(rows(a, S("IDORDINE, DESDETTORD")), QStringList{mine + S(" | Carta") + kSep + kSep + kSep});
    EXPECT_EQ(rows(b, S("IDORDINE, DESDETTORD")), QStringList{theirs + S(" | Matite") + kSep + kSep + kSep});

    // Dropping by session code must remove the first session's view and leave the other's, which
    // the two checks below tell apart.
    ASSERT_EQ(call(S("pkUtilityCont"), S("fnDropVw"), {QString::number(body->sessionCode())}).result, 1);
    EXPECT_FALSE(SqlRunner(body->connection()).viewExists(a.values.at(2)));
    EXPECT_TRUE(SqlRunner(body->connection()).viewExists(b.values.at(2)));
}

TEST_F(PurchaseOrderPrintDb, AnIdThatNamesNoOrderIsRefused)
{
    const struct {
        const char* id;
        QString diagnostic; // empty: refused by the call itself
    } cases[] = {
        {"", S("Ordine non specificato.")},
        {"999999", S("L'ordine 999999 non esiste.")},
        {"1 OR 1=1", QString()},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.id);
        const CallResult r = print(S(k.id));
        EXPECT_EQ(r.result, 0);
        // For the id that is not a plain number only the refusal and the presence of some message
        // are fixed, not its wording.
        if (k.diagnostic.isEmpty())
            EXPECT_FALSE(r.errDiag.isEmpty());
        else
            EXPECT_EQ(r.errDiag, k.diagnostic);
    }
}

} // namespace
