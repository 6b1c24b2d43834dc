// The views of the withholding agent's prints: each withholding of a payment-order detail (CFDETTRIT)
// with the collection orders that booked it and the order that paid it over (the register), with the
// invoice that carried it (the control list), and by creditor, plain or by cost centre (the summary).
// They read collection orders, so they are declared with the revenue side.

#include "database/budget/structure/Figures.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Schema.h"
#include "database/withholding/WithholdingDatabase.h"

#include <mutex>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

using figures::Side;

// The withholdings of the live payment orders, with their detail d, order o, creditor c and type t.
// The subject share (IMPNSOGG, as the withholding dialog writes it) is the one written on the
// withholding, else the whole amount it is figured on.
const char* kWithholdings = "FROM CFDETTRIT r JOIN CFDETTMANDATI d ON d.IDMAND = r.IDMAND AND d.NUMDETTMAND = r.NUMDETTMAND "
                            "JOIN CFMANDATI o ON o.IDMAND = r.IDMAND LEFT JOIN CFANAGRCREDDEB c ON c.IDCREDDEB = d.IDCREDDEB "
                            "LEFT JOIN CFTIPIRITENUTE t ON t.IDTIPORIT = r.IDTIPORIT";
// an annulled order, or one a generation has not confirmed yet, withheld nothing
const char* kLive = " WHERE o.DTAANN IS NULL AND o.CODSESGEN IS NULL AND o.NUMMAND IS NOT NULL";

QString Taxable() { return S("COALESCE(r.IMPORTO, 0)"); }
QString Subject() { return S("COALESCE(r.IMPNSOGG, r.IMPORTO, 0)"); }
QString NotSubject() { return S("(%1 - %2)").arg(Taxable(), Subject()); }
QString Tax() { return S("COALESCE(r.IMPRIT, 0)"); }

// The register: a withholding booked on several collection-order details prints on a row for each;
// its amounts count on the first alone, so that the totals hold each withholding once.
QString Register()
{
    const QString first = S("ROW_NUMBER() OVER (PARTITION BY r.IDMAND, r.NUMDETTMAND, r.IDTIPORIT ORDER BY b.IDREV, b.NUMDETTREV) = 1");
    const auto once = [&](const QString& amount, const char* as) { return S("CASE WHEN %1 THEN %2 ELSE 0 END AS %3").arg(first, amount, S(as)); };
    return S("SELECT o.IDMAND AS IDMANDRIT, r.NUMDETTMAND AS NUMDETTMANDRIT, o.ESER AS ESERRIT, o.NUMMAND AS NUMMANDRIT, "
             "o.DTAMAND AS DTAMOVRIT, ") +
           MlAs(S("OGGETTO"), S("o"), S("OGGETTORIT")) + S(", ") + figures::OrderDetailAmount(Side::Expenditure, S("d")) +
           S(" AS IMPINIRIT, d.IDCREDDEB, c.DENOMINAZIONE AS DENOMINAZ, r.IDTIPORIT, ") + MlAs(S("DESTIPORIT"), S("t")) +
           S(", b.IDREV, b.NUMDETTREV, b.NUMREV, b.ESERREV, b.DTAMOVREV, b.OGGETTO AS OGGETTOREV") +
           S(", p.IDMAND, b.NUMDETTMANDDAREV AS NUMDETTMAND, p.NUMMAND, p.ESER AS ESERMAND, p.DTAMAND AS DTAMOVMAND, ") +
           MlAs(S("OGGETTO"), S("p"), S("OGGETTOMAND")) +
           S(", pd.IDCREDDEB AS IDCREDDEBMAND, pc.DENOMINAZIONE AS DENOMINAZMAND, ") + once(Taxable(), "IMPINI") + S(", ") +
           once(Subject(), "IMPASS") + S(", ") + once(NotSubject(), "IMPNONASS") + S(", ") + once(Tax(), "IMPRIT") + S(" ") +
           S(kWithholdings) +
           // the collection-order details of live orders that book the withholding
           S(" LEFT JOIN (SELECT x.IDREV, x.NUMDETTREV, x.IDMAND, x.NUMDETTMAND, x.IDTIPORIT, x.IDMANDDAREV, x.NUMDETTMANDDAREV, "
             "v.NUMREV, v.ESER AS ESERREV, v.DTAREV AS DTAMOVREV, ") +
           MlAs(S("OGGETTO"), S("v")) +
           S(" FROM CFDETTREVERSALI x JOIN CFREVERSALI v ON v.IDREV = x.IDREV WHERE v.DTAANN IS NULL AND x.IDTIPORIT IS NOT NULL) b "
             "ON b.IDMAND = r.IDMAND AND b.NUMDETTMAND = r.NUMDETTMAND AND b.IDTIPORIT = r.IDTIPORIT "
             "LEFT JOIN CFMANDATI p ON p.IDMAND = b.IDMANDDAREV AND p.DTAANN IS NULL "
             "LEFT JOIN CFDETTMANDATI pd ON pd.IDMAND = p.IDMAND AND pd.NUMDETTMAND = b.NUMDETTMANDDAREV "
             "LEFT JOIN CFANAGRCREDDEB pc ON pc.IDCREDDEB = pd.IDCREDDEB") +
           S(kLive);
}

// The control list: the invoice of a withholding is the first linked to its detail that withholds
// of the same type, else the first linked at all; one row per withholding either way.
QString WithInvoice()
{
    const QString linked = S("SELECT MIN(y.IDFATFIN) FROM CFFATFIN y %1WHERE y.IDMAND = rr.IDMAND AND y.NUMDETTMAND = rr.NUMDETTMAND");
    const QString carrier =
        S("COALESCE((%1), (%2))")
            .arg(linked.arg(S("JOIN CIDETTRIT yw ON yw.IDFATT = y.IDFATT AND yw.IDTIPORIT = rr.IDTIPORIT ")), linked.arg(QString()));
    return S("SELECT o.ESER, o.IDMAND, r.NUMDETTMAND, o.NUMMAND, o.DTAMAND, ") + MlAs(S("OGGETTO"), S("o")) +
           S(", d.IDCREDDEB, c.DENOMINAZIONE AS DENOMINAZ, r.IDTIPORIT, ") + MlAs(S("DESTIPORIT"), S("t")) +
           S(", t.PERCRIT AS ALIQUOTA, x.IDFATFIN, f.IDFATT, f.NUMFAT, f.DTAFAT, CASE WHEN w.IDFATT IS NULL THEN 'N' ELSE 'S' END AS RITDAFAT, "
             "COALESCE(x.IMPFIN, ") +
           figures::OrderDetailAmount(Side::Expenditure, S("d")) +
           S(") AS IMPFIN, f.IMPFATT, COALESCE(w.IMPRIT, 0) AS IMPRIT, ") + Taxable() + S(" AS IMPRITMANDLORDO, ") + Tax() +
           S(" AS IMPRITMAND, ") + Subject() + S(" AS IMPRITMANDSOGG, ") + NotSubject() +
           S(" AS IMPRITMANDNSOGG, CASE WHEN f.IDFATT IS NULL THEN 0 ELSE (SELECT COALESCE(SUM(z.IMPOSTA), 0) FROM CIFATTALIQ z "
             "WHERE z.IDFATT = f.IDFATT) END AS IVA, COALESCE(r.IMPINPS, 0) AS RITDUEPERC, ") +
           figures::OrderDetailNet(Side::Expenditure, S("d")) + S(" AS PAGATO FROM (SELECT rr.*, ") +
           carrier +
           S(" AS CARRIER FROM CFDETTRIT rr) r JOIN CFDETTMANDATI d ON d.IDMAND = r.IDMAND AND d.NUMDETTMAND = r.NUMDETTMAND "
             "JOIN CFMANDATI o ON o.IDMAND = r.IDMAND LEFT JOIN CFANAGRCREDDEB c ON c.IDCREDDEB = d.IDCREDDEB "
             "LEFT JOIN CFTIPIRITENUTE t ON t.IDTIPORIT = r.IDTIPORIT LEFT JOIN CFFATFIN x ON x.IDFATFIN = r.CARRIER "
             "LEFT JOIN CIFATTURE f ON f.IDFATT = x.IDFATT LEFT JOIN CIDETTRIT w ON w.IDFATT = f.IDFATT AND w.IDTIPORIT = r.IDTIPORIT") +
           S(kLive);
}

// The summary by creditor: gross, not subject, taxable and withheld of each withholding, dated by
// its order; by the cost centre of the order's detail as well.
QString ByCreditor(bool costCentres)
{
    return S("SELECT o.ESER, d.IDCREDDEB, c.DENOMINAZIONE AS DENOMINAZ, r.IDTIPORIT, ") + MlAs(S("DESTIPORIT"), S("t")) +
           S(", o.DTAMAND AS DTAMOV, ") + Taxable() + S(" AS IMPLORDO, ") + NotSubject() + S(" AS IMPNSOGG, ") + Subject() + S(" AS IMP, ") +
           Tax() + S(" AS IMPRIT") + (costCentres ? S(", d.CODCDC, ") + MlAs(S("DESCDC"), S("cc")) + S(" ") : S(" ")) + S(kWithholdings) +
           (costCentres ? S(" LEFT JOIN CFCENTRIDICOSTORICAVO cc ON cc.CODCDC = d.CODCDC") : QString()) + S(kLive);
}

} // namespace

void DeclareWithholdingPrintViews()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Module& m = DeclareModule(S("withholding_prints"), 1);
        m.view(S("VWPRNRITENUTE"), Register());
        m.view(S("VWPRNFATRIT"), WithInvoice());
        m.view(S("VWPRNRITCREDDEB"), ByCreditor(false));
        m.view(S("VWPRNRITCREDDEBCDC"), ByCreditor(true));
    });
}

} // namespace corvan::db
