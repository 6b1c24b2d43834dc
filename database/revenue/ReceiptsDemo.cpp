// The demo body's treasurer's receipts: three sums of the year collected without an order, waiting to be
// regularised, so that the receipts form and its print have something to show at the first start.

#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <QDate>
#include <mutex>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
// Demo ids are this base plus the receipt number, so the three rows get 900001, 900002 and 900003.
constexpr qint64 kBase = 900000;

void Rows(DemoContext& d)
{
    SqlRunner& sql = d.sql();
    // Nothing is inserted when the table is not declared or already holds a row of whatever
    // origin, so a repeated run cannot duplicate the fixed ids.
    if (!FindTable(S("CTRILEVREGOL021")) || sql.exists(S("SELECT 1 FROM CTRILEVREGOL021")))
        return;
    const int year = QDate::currentDate().year();
    // QDate gives an empty string for an impossible date, and the import date below is day + 1, so
    // a receipt must not fall on the last day of its month.
    const auto date = [year](int month, int day) { return QDate(year, month, day).toString(Qt::ISODate); };
    const struct { int number; int month, day; qint64 amount; const char* payer; const char* doc; const char* reason; } receipts[] = {
        {1, 2, 3, qint64(125000), "ROSSI MARIO", "34", "Diritti di segreteria"},
        {2, 2, 17, qint64(48050), "STUDIO TECNICO BIANCHI", "51", "Rimborso spese di notifica"},
        {3, 3, 2, qint64(300000), "IMPRESA VERDI SRL", "77", "Canone di concessione suolo pubblico"},
    };
    // IDCREDDEB is left unset, so the receipts print finds no creditor row and takes the payer's
    // name from DENOMINAZIONETES.
    for (const auto& r : receipts)
        d.insert(S("CTRILEVREGOL021"), {{S("IDRILEVREGOL"), kBase + r.number}, {S("ESER"), year}, {S("NUMQUIET"), r.number},
                                        {S("SUBNUM"), S("0")}, {S("DTAPAGINC"), date(r.month, r.day)},
                                        {S("DTAVALUTA"), date(r.month, r.day)}, {S("DTAIMPORT"), date(r.month, r.day + 1)},
                                        {S("IMPORTO"), r.amount}, {S("DESPAGINC"), S("BONIFICO")}, {S("TIPDOC"), S("RIC")},
                                        {S("NUMDOC"), S(r.doc)}, {S("DENOMINAZIONETES"), S(r.payer)},
                                        {S("NOTE"), S(r.reason)}, {S("FLCONTAB"), S("N")}, {S("FLSELEZIONE"), S("N")}});
    // The 3 repeats the highest receipt number by hand: a fourth receipt needs it raised too.
    RaiseSequence(sql, S("CTRILEVREGOL021"), kBase + 3);
}

} // namespace

void DeclareReceiptsDemo()
{
    static std::once_flag once;
    std::call_once(once, [] { DeclareModule(S("receipts_demo"), 1).demo(Rows); });
}

} // namespace corvan::db
