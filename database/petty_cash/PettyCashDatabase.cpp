#include "database/petty_cash/PettyCashDatabase.h"

#include "database/budget/structure/MovementSql.h"
#include "database/creditors/CreditorsDatabase.h"
#include "database/engine/ColumnList.h"
#include "database/engine/LegalNumbers.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/petty_cash/PettyCashInternal.h"
#include "database/revenue/RevenueDatabase.h"

#include <mutex>

namespace corvan::db {

namespace pettycash {

const VoucherSide& Expense()
{
    static const VoucherSide s { QStringLiteral("S"), QStringLiteral("pkEconomatoSpese"), QStringLiteral("SPESA"), QStringLiteral("Spesa"),
        QStringLiteral("IDIMP"), figures::Side::Expenditure, true };
    return s;
}

const VoucherSide& Revenue()
{
    static const VoucherSide s { QStringLiteral("E"), QStringLiteral("pkEconomatoEntrate"), QStringLiteral("ENTRATA"), QStringLiteral("Entrata"),
        QStringLiteral("IDACC"), figures::Side::Revenue, false };
    return s;
}

} // namespace pettycash

namespace {

using namespace pettycash;

QString S(const char* s) { return QString::fromUtf8(s); }

// The users linked to a box: one row per box and user, none for a box linked to nobody.
QString UserLinks()
{
    return FindTable(S("CFUTENTIPERS"))
        ? S("LEFT JOIN (SELECT DISTINCT IDCASSA, IDRUTENTE FROM CFUTENTIPERS WHERE IDCASSA IS NOT NULL) u ON u.IDCASSA = c.IDCASSA ")
        : S("LEFT JOIN (SELECT CAST(NULL AS INTEGER) AS IDCASSA, CAST(NULL AS INTEGER) AS IDRUTENTE) u ON u.IDCASSA = c.IDCASSA ");
}

void DeclareTables(Module& m)
{
    // A box keeps its money in a bank ("B") or postal ("P") account or in cash ("C"); its agent is a
    // subject of the register marked as cash agent.
    Columns(m.table(S("ECCASSE")),
        S("*IDCASSA:i APP:t1 DESCASSA:m255 FLTIPOCASSA:t1 IDCREDDEB:i IDRAGENZIA:i CHECKDIGIT:t2 CIN:t1 CCBANC:t35 BBAN:t30 CCPOST:t20"))
        .values(S("APP"), { S("S"), S("E") })
        .values(S("FLTIPOCASSA"), { S("B"), S("P"), S("C") })
        .lockStamp(S("CODSES"));
    // the reasons a voucher line of each side carries
    Columns(m.table(S("ECCAUSALI")), S("*APP:t1 *CODCAUSALE:i DESCAUSALE:m255"))
        .values(S("APP"), { S("S"), S("E") })
        .lockStamp(S("CODSES"));
    for (const VoucherSide* side : { &Expense(), &Revenue() }) {
        // the header: its box, party, year and number (unique on the side in the year), the
        // statement that holds it once it is accounted for, and the session that marked it for the
        // statement it prepares
        Table& head = Columns(m.table(side->head()),
            S("*%1:i ESER:i NUMERO:i IDCASSA:i IDCREDDEB:i DTABEC:d OGGETTO:m1000 NOTE:m1000 NUMREND:i "
              "FLESCLUSO:t1 CODSESREND:i")
                    .arg(side->key())
                + (side->expense ? S(" NUMCDR:i") : QString()))
                          .lockStamp(S("CODSES"))
                          .index({ S("IDCREDDEB") })
                          .index({ S("IDCASSA"), S("ESER") });
        UniqueNumber(head);
        DeclareTableSequence(*FindTable(side->head()), side->key());
        // a line is charged on a commitment (an assessment, later its collection order), may take an
        // invoice of the party and carries its own cost centre
        Columns(m.table(side->lines()),
            S("*%1:i *NUMDETTBEC:i IMPORTO:a CODCAUSALE:i OGGETTO:m1000 %2:i CODCDC:t4 IDFATT:i").arg(side->key(), side->movement) +
                (side->expense ? QString() : S(" IDREV:i")))
            .lockStamp(S("CODSES"))
            .index({ side->movement })
            .index({ S("IDFATT") });
    }
    // A draw ("S") funds boxes from a payment order line, a deposit ("E") pays money back through a
    // collection order line; without an order the amount is typed.
    Columns(m.table(S("ECPRELMAND")),
        S("*IDPRELMAND:i APP:t1 IDMAND:i NUMDETTMAND:i IDREV:i NUMDETTREV:i DTAPREL:d IMPPREL:a"))
        .values(S("APP"), { S("S"), S("E") })
        .lockStamp(S("CODSES"))
        // what an order line has already given to the fund
        .index({ S("IDMAND"), S("NUMDETTMAND") })
        .index({ S("IDREV"), S("NUMDETTREV") });
    // the share of a draw or deposit that goes to one spending box in one year
    Columns(m.table(S("ECPRELMANDCAS")), S("*IDPRELMAND:i *IDCASSA:i ESER:i IMPASS:a"))
        .references(S("IDPRELMAND"), S("ECPRELMAND"))
        .index({ S("IDCASSA"), S("ESER") });
    // the payment order line that refunded a voucher line to its box
    Columns(m.table(S("ECDETTBECSPESAMAND")), S("*IDBECSPESA:i *NUMDETTBEC:i IDMAND:i NUMDETTMAND:i")).index({ S("IDMAND") });
}

QString BoxColumns(const QString& c)
{
    return MlAs(S("DESCASSA"), c) +
        S(", %1.FLTIPOCASSA, %1.IDRAGENZIA, %1.CHECKDIGIT, %1.CIN, b.CODABI, a.CODCAB, %1.CCBANC, %1.BBAN, "
          "CASE WHEN %1.BBAN IS NULL OR %1.CHECKDIGIT IS NULL THEN NULL ELSE COALESCE(n.CODPAESE, 'IT') || %1.CHECKDIGIT || %1.BBAN END AS CODIBAN, "
          "a.CODBIC, %1.CCPOST")
            .arg(c);
}

QString BoxJoins(const QString& c)
{
    return S(" LEFT JOIN CPAGENZIA a ON a.IDRAGENZIA = %1.IDRAGENZIA LEFT JOIN CPBANCA b ON b.IDRBANCA = a.IDRBANCA "
             "LEFT JOIN CPNAZIONE n ON n.IDRNAZIONE = b.IDRNAZIONE ")
        .arg(c);
}

void DeclareViews(Module& m)
{
    // Boxes of a side, one row per box and linked user (IDRUTENTE empty for a box linked to nobody),
    // with the bank coordinates their branch and nation give.
    // (made when the schema is: the users' administration may declare its links after this module)
    for (const char* app : { "S", "E" })
        m.view(S("VWFRMECCASSE") + S(app), [app](EngineKind) {
            return S("SELECT c.IDCASSA AS ID, c.IDCASSA, c.APP, c.IDCREDDEB, ") + BoxColumns(S("c")) +
                S(", b.IDRBANCA, n.CODPAESE, u.IDRUTENTE, c.CODSES, c.TMSLOCK FROM ECCASSE c") + BoxJoins(S("c")) + UserLinks() +
                S("WHERE c.APP = '%1'").arg(S(app));
        });

    // the reasons of both sides, their descriptions joined
    m.view(S("VWFRMECCAUSALI"), S("SELECT k.APP || '-' || CAST(k.CODCAUSALE AS VARCHAR(12)) AS ID, k.APP, k.CODCAUSALE, ") + MlAs(S("DESCAUSALE"), S("k")) + S(", k.CODSES, k.TMSLOCK FROM ECCAUSALI k"));

    for (const VoucherSide* side : { &Expense(), &Revenue() }) {
        const QString key = side->key();
        // The headers with their year, party, box, total and the first invoice their lines take.
        m.view(S("VWFRMEC") + side->head().mid(2),
            S("SELECT b.%1 AS ID, b.%1, b.ESER, b.ESER AS ESERBEC, b.NUMERO, b.IDCASSA, b.IDCREDDEB, b.DTABEC, ").arg(key) +
                MlAs(S("OGGETTO"), S("b")) + S(", ") + MlAs(S("NOTE"), S("b")) + S(", ") + MlAs(S("DESCASSA"), S("c")) +
                (side->expense ? S(", b.NUMCDR") : QString()) +
                S(", b.NUMREND, COALESCE(b.FLESCLUSO, 'N') AS FLESCLUSO, a.DENOMINAZIONE AS DENOMINAZ, "
                  "%4 AS IMPORTO, "
                  "(SELECT MIN(f.NUMFAT) FROM %2 d JOIN CIFATTURE f ON f.IDFATT = d.IDFATT WHERE d.%1 = b.%1) AS NUMFAT, "
                  "b.CODSES, b.TMSLOCK FROM %3 b LEFT JOIN ECCASSE c ON c.IDCASSA = b.IDCASSA "
                  "LEFT JOIN CFANAGRCREDDEB a ON a.IDCREDDEB = b.IDCREDDEB")
                    .arg(key, side->lines(), side->head(), figures::VoucherAmount(side->side, S("b"))));

        // The lines with their reason, cost centre, movement, order and invoice.
        QString columns = S("d.%1, d.NUMDETTBEC, d.%1 AS ID, d.IMPORTO, d.CODCAUSALE, ").arg(key) + MlAs(S("DESCAUSALE"), S("k")) + S(", ") +
            MlAs(S("OGGETTO"), S("d")) + S(", d.%1, d.CODCDC, ").arg(side->movement) + MlAs(S("DESCDC"), S("cc")) +
            S(", d.IDFATT, f.NUMFAT, f.DTAFAT, f.DTAREG, f.DTASCAD, f.IMPFATT, m.ESER, m.IMPINI, m.IDCAPITOLO, m.DESESTESA AS DESATTO, ");
        QString from = S(" FROM %1 d LEFT JOIN ECCAUSALI k ON k.APP = '%2' AND k.CODCAUSALE = d.CODCAUSALE "
                         "LEFT JOIN CFCENTRIDICOSTORICAVO cc ON cc.CODCDC = d.CODCDC LEFT JOIN CIFATTURE f ON f.IDFATT = d.IDFATT ")
                           .arg(side->lines(), side->app);
        if (side->expense) {
            columns += S("m.NUMIMP, m.DTAIMP, m.OGGETTO AS OGGETTOIMP, o.IDMAND, o.NUMMAND, o.DTAMAND, o.IMPINI AS IMPMAND");
            from += S("LEFT JOIN VWFRMCFIMP m ON m.IDIMP = d.IDIMP "
                      "LEFT JOIN (SELECT x.IDBECSPESA, x.NUMDETTBEC, MIN(x.IDMAND) AS IDMAND FROM ECDETTBECSPESAMAND x GROUP BY x.IDBECSPESA, x.NUMDETTBEC) r "
                      "ON r.IDBECSPESA = d.IDBECSPESA AND r.NUMDETTBEC = d.NUMDETTBEC LEFT JOIN CFMANDATI o ON o.IDMAND = r.IDMAND");
        } else {
            columns += S("m.NUMACC, m.DTAACC, m.OGGETTO AS OGGETTOACC, d.IDREV, o.NUMREV, o.DTAREV, o.IMPINI AS IMPREV");
            from += S("LEFT JOIN VWFRMCFACC m ON m.IDACC = d.IDACC LEFT JOIN CFREVERSALI o ON o.IDREV = d.IDREV");
        }
        m.view(S("VWFRMEC") + side->lines().mid(2), S("SELECT ") + columns + S(", d.CODSES, d.TMSLOCK") + from);
    }

    // The commitments a voucher may be charged on: those not annulled, with what is free of them for
    // voucher lines.
    m.view(S("VWFRMCFIMPDISP"),
        S("SELECT i.ID, i.IDIMP, i.ESER, i.NUMIMP, i.DTAIMP, i.IDATTO, i.NUMATTO, i.DTAATTO, i.DESESTESA, i.OGGETTO, i.NUMCDR, "
          "i.CODRESP, i.CODCDR, i.IDCAPITOLO, i.CAP, i.ART, i.CODGESTIMP AS CODGEST, i.IMPINI, %1 AS DISPONIB, i.TMSLOCK "
          "FROM VWFRMCFIMP i WHERE i.DTAANN IS NULL")
            .arg(figures::FreeForVouchers(figures::Side::Expenditure, S("i"))));
    // The assessments a revenue voucher may collect on, with what their details and the voucher lines
    // leave of them.
    m.view(S("VWFRMCFACCDISP"),
        S("SELECT i.*, %1 AS DISPONIB FROM VWFRMCFACC i WHERE i.DTAANN IS NULL").arg(figures::FreeForVouchers(figures::Side::Revenue, S("i"))));
    // The expense vouchers charged on a commitment, each with the total of its lines on it; a voucher
    // is accounted for once a statement holds it.
    m.view(S("VWFRMECBECSIMP"),
        S("SELECT b.IDBECSPESA AS ID, b.IDBECSPESA, b.IDCASSA, b.ESER, b.NUMERO, b.DTABEC, ") + MlAs(S("OGGETTO"), S("b")) +
            S(", d.IMPORTO, d.IDIMP, CASE WHEN b.NUMREND IS NULL THEN 'N' ELSE 'S' END AS FLREIND FROM ECBECSPESA b "
              "JOIN (SELECT IDBECSPESA, IDIMP, CAST(SUM(IMPORTO) AS BIGINT) AS IMPORTO FROM ECDETTBECSPESA WHERE IDIMP IS NOT NULL "
              "GROUP BY IDBECSPESA, IDIMP) d ON d.IDBECSPESA = b.IDBECSPESA"));
    // The invoices vouchers may still take: what the voucher lines on them leave of their total.
    m.view(S("VWFRMCIFATDISPBEC"),
        S("SELECT f.IDFATT AS ID, f.IDFATT, f.IDSEZIVA, f.IDTIPDOC, f.ESER, f.NUMPROT, f.NUMPROTGEN, f.DTAREG, f.DTAPROTGEN, f.IDCREDDEB, "
          "f.NUMFAT, f.DTAFAT, f.DTASCAD, f.DTAANN, f.NUMCDR, f.IMPRIT, f.FLESIGIB, f.NUMREGDEF, ") +
            MlAs(S("NOTE"), S("f")) +
            S(", f.IMPFATT, f.FLACQVEN, f.IMPFATT - (SELECT COALESCE(SUM(s.IMPORTO), 0) FROM ECDETTBECSPESA s WHERE s.IDFATT = f.IDFATT) "
              "- (SELECT COALESCE(SUM(e.IMPORTO), 0) FROM ECDETTBECENTRATA e WHERE e.IDFATT = f.IDFATT) AS IMPDISP "
              "FROM CIFATTURE f WHERE f.DTAANN IS NULL"));
    // The shares of the draws and deposits over the boxes, with their movement and box.
    m.view(S("VWFRMECPRELMANDCAS"),
        S("SELECT s.IDPRELMAND, s.IDCASSA, s.ESER, s.IMPASS, p.DTAPREL, p.APP, ") + BoxColumns(S("c")) +
            S(" FROM ECPRELMANDCAS s JOIN ECPRELMAND p ON p.IDPRELMAND = s.IDPRELMAND JOIN ECCASSE c ON c.IDCASSA = s.IDCASSA") +
            BoxJoins(S("c")));
    DeclareFundViews(m);
    DeclareStatementViews(m);
    DeclareStatementByCommitmentView(m);
    DeclareAccountViews(m);
    DeclareInvoiceVoucherViews(m);
}

void DeclareDemo(Module& m)
{
    m.demo([](DemoContext& d) {
        for (const auto& [app, code, text] : { std::tuple { "S", 1, "Cancelleria" }, { "S", 2, "Spese postali" }, { "S", 3, "Piccole riparazioni" },
                 { "E", 1, "Diritti di segreteria" }, { "E", 2, "Fotocopie" } })
            d.insert(S("ECCAUSALI"), { { S("APP"), S(app) }, { S("CODCAUSALE"), code }, { S("DESCAUSALE"), S(text) } });
        // the cash agent: a person of the register, flagged as such
        const QVariant agent = d.sql().scalar(S("SELECT IDCREDDEB FROM CFANAGRCREDDEB WHERE FLTIPOSOGG = 'F' AND COALESCE(FLCREDDEB, 'C') <> 'D' "
                                                "ORDER BY CASE WHEN FLCREDDEB = 'E' THEN 0 ELSE 1 END, IDCREDDEB LIMIT 1"));
        if (!agent.isNull())
            d.sql().exec(S("UPDATE CFANAGRCREDDEB SET FLECONOMO = 'S' WHERE IDCREDDEB = ?"), { agent });
        // the demo's boxes above the keys a body's own boxes start from
        for (const auto& [id, app, text] : { std::tuple { 101, "S", "Cassa economale" }, { 102, "E", "Cassa economale delle entrate" } })
            d.insert(S("ECCASSE"), { { S("IDCASSA"), id }, { S("APP"), S(app) }, { S("DESCASSA"), S(text) }, { S("FLTIPOCASSA"), S("C") },
                                       { S("IDCREDDEB"), agent } });
        RaiseSequence(d.sql(), S("ECCASSE"), 102);
    });
}

bool HasColumn(SqlRunner& sql, const QString& table, const QString& column)
{
    if (sql.isPostgres())
        return sql.exists(S("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() AND table_name = ? AND column_name = ?"),
            { table.toLower(), column.toLower() });
    return sql.exists(S("SELECT 1 FROM pragma_table_info('%1') WHERE UPPER(name) = ?").arg(table), { column.toUpper() });
}

} // namespace

void RegisterPettyCashDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCreditorsDatabase();
        // the commitments and assessments that voucher lines are charged on
        RegisterExpenditureDatabase();
        RegisterRevenueDatabase();
        Module& m = DeclareModule(S("petty_cash"), 2);
        DeclareTables(m);
        DeclareVoucherPrintRows(m);
        DeclareViews(m);
        DeclareDemo(m);
        // The commitment was once the header's: each line takes its voucher's.
        m.upgradeStep(2, [](SqlRunner& sql) {
            if (HasColumn(sql, S("ECBECSPESA"), S("IDIMP")))
                sql.execDirect(S("UPDATE ECDETTBECSPESA SET IDIMP = (SELECT b.IDIMP FROM ECBECSPESA b WHERE b.IDBECSPESA = ECDETTBECSPESA.IDBECSPESA) "
                                 "WHERE IDIMP IS NULL"));
        });
        RegisterBoxFunctions(m);
        RegisterVoucherFunctions(m);
        RegisterFundFunctions();
        RegisterStatementFunctions();
        RegisterOrderFunctions();
        RegisterVoucherPrintFunctions();
    });
}

} // namespace corvan::db
