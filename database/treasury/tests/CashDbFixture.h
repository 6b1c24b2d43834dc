#pragma once
// The orders of 2025 that the treasury's recording works on, the same on either side (payment orders
// and their payments, collection orders and their collections):
//     n. 10 of 01/03/2025 (n. 11 of 02/03 ...) printed, in list 3 of 10/03/2025: detail 1 of 100,00, detail 2 of 50,00 reduced by 10,00
//     n. 11 printed, in list 3: detail 1 of 200,00, of which 50,00 recorded on 12/03/2025
//     n. 12 printed, in list 3, annulled: detail 1 of 30,00
//     n. 13 printed, in no list: detail 1 of 40,00
//     n. 14 not printed: detail 1 of 60,00
//     n. 11 of 2024, in a list: detail 1 of 70,00
// Order ids are 500 + number (2024: 611); the movement recorded on n. 11 has id 9001.

#include "database/expenditure/tests/MovementsDbFixture.h"
#include "database/treasury/TreasuryDatabase.h"

#include <QDate>
#include <QSqlQuery>
#include <utility>

namespace corvan::db::testing {

// The names of one side, as the forms and the tests know them.
struct CashNames {
    const char* name; // of the test case
    const char* package;
    const char* entity;
    const char* orders;
    const char* details;
    const char* reductions;
    const char* movements;
    const char* key;
    const char* num;
    const char* movementKey;
    const char* number;
    const char* orderDate;
    const char* date;
    const char* amount;
    const char* reductionNum;
    const char* bulkIns;
    const char* bulkDel;
    const char* grid;    // the view of the recording form's grid
    const char* single;  // the view of a detail's movements
    const char* future;  // the refusal of tomorrow's date
};

inline const CashNames kPayments{"payments", "pkGestSpeseMand", "CFDettMandPag", "CFMANDATI", "CFDETTMANDATI", "CFSTORNIMAND", "CFDETTMANDPAG",
                                 "IDMAND", "NUMDETTMAND", "IDDETTMANDPAG", "NUMMAND", "DTAMAND", "DTAPAG", "IMPPAG", "NUMSTORNOMAND",
                                 "fnPagamentiIns", "fnPagamentiDel", "VWFRMCFMANDCONPAG", "VWFRMCFDETTMANDPAG",
                                 "Non può essere inserita una data di pagamento superiore alla data odierna"};
inline const CashNames kCollections{"collections", "pkGestEntrateRev", "CFDettRevRisc", "CFREVERSALI", "CFDETTREVERSALI", "CFSTORNIREV",
                                    "CFDETTREVRISC", "IDREV", "NUMDETTREV", "IDDETTREVRISC", "NUMREV", "DTAREV", "DTARISC", "IMPRISC",
                                    "NUMSTORNOREV", "fnRiscossioniIns", "fnRiscossioniDel", "VWFRMCFREVCONRISC", "VWFRMCFDETTREVRISC",
                                    "Non può essere inserita una data di incasso superiore alla data odierna"};

inline QString Tomorrow() { return QDate::currentDate().addDays(1).toString(QStringLiteral("dd/MM/yyyy")); }
inline QString Today() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

class CashDb : public MovementsDb {
protected:
    static QString S(const char* s) { return QString::fromUtf8(s); }

    static void SetUpTestSuite()
    {
        MovementsDb::SetUpTestSuite();
        RegisterTreasuryDatabase();
    }

    // The orders above on the side `n`.
    void orders(const CashNames& n)
    {
        side = &n;
        // the demo body's movements give way to these, once for both sides
        if (!std::exchange(demoCleared, true))
            clearDemoMovements();
        const auto order = [&](int number, int year, bool printed, bool listed, bool annulled, std::initializer_list<qint64> details) {
            const qint64 id = (year == 2025 ? 500 : 600) + number;
            QVariantHash h{{S(n.key), id}, {S("ESER"), year}, {S(n.number), number}, {S(n.orderDate), S("%1-03-0%2").arg(year).arg(number - 9)},
                           {S("OGGETTO"), S("Ordine %1").arg(number)}, {S("IDCAPITOLO"), chapter(n)}};
            if (printed)
                h.insert(S("DTASTAMPA"), S("2025-03-09"));
            if (listed) {
                h.insert(S("NUMDISTINTA"), 3);
                h.insert(S("DTADISTINTA"), S("2025-03-10"));
            }
            if (annulled)
                h.insert(S("DTAANN"), S("2025-03-11"));
            insert(S(n.orders), h);
            int detail = 0;
            for (qint64 cents : details)
                insert(S(n.details), {{S(n.key), id}, {S(n.num), ++detail}, {S("IMPINI"), cents}, {S("IDCREDDEB"), subject.toLongLong()},
                                      {S("OGGETTO"), S("Dettaglio %1").arg(detail)}});
        };
        order(10, 2025, true, true, false, {10000, 5000});
        order(11, 2025, true, true, false, {20000});
        order(12, 2025, true, true, true, {3000});
        order(13, 2025, true, false, false, {4000});
        order(14, 2025, false, false, false, {6000});
        order(11, 2024, true, true, false, {7000});
        insert(S(n.reductions), {{S(n.key), 510}, {S(n.num), 2}, {S(n.reductionNum), 1}, {S("ESER"), 2025}, {S("IMPDIMCOMP"), qint64(1000)}});
        movement(9001, 511, 1, "2025-03-12", 5000);
    }
    void movement(qint64 id, qint64 order, int detail, const char* isoDate, qint64 cents)
    {
        insert(S(side->movements), {{S(side->movementKey), id}, {S(side->key), order}, {S(side->num), detail}, {S(side->date), S(isoDate)},
                                    {S(side->amount), cents}});
    }
    // A chapter of the side of the demo body, with its title.
    qint64 chapter(const CashNames& n)
    {
        return value(S("SELECT MIN(IDCAPITOLO) FROM CFCAPITOLIPEG WHERE APP = ? AND CODTIT IS NOT NULL"),
                     {S(n.orders) == S("CFMANDATI") ? S("S") : S("E")})
            .toLongLong();
    }
    CallResult calls(const char* fn, QStringList args, qint64 session = 0) { return call(S(side->package), S(fn), args, session); }
    CallResult entity(const char* op, QStringList args, qint64 session = 0)
    {
        return call(S(side->package), S("fn%1%2").arg(S(side->entity), S(op)), args, session);
    }
    // "order/detail amount date" of every movement of 2025's orders, by order, detail and date.
    QStringList recorded()
    {
        QStringList out;
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT o.%1, p.%2, p.%3, p.%4 FROM %5 p JOIN %6 o ON o.%7 = p.%7 WHERE o.ESER = 2025 ORDER BY o.%1, p.%2, p.%4, p.%8")
                                     .arg(S(side->number), S(side->num), S(side->amount), S(side->date), S(side->movements), S(side->orders),
                                          S(side->key), S(side->movementKey)));
        while (q.next())
            out << S("%1/%2 %3 %4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
        return out;
    }
    QString stampOf(qint64 id) { return value(S("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(S(side->movements), S(side->movementKey)), {id}); }

    const CashNames* side = nullptr;
    bool demoCleared = false;
};

} // namespace corvan::db::testing
