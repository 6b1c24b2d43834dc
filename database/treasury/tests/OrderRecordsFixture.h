#pragma once
// The orders of CashDbFixture.h with their subjects made known for the treasurer's order records:
//     creditor 1 "Rossi Mario", fiscal code RSSMRA80A01H501U, paid by bank transfer (IBAN IT12X0306909606000000012345)
//     creditor 2 "Poste Srl", VAT number 01234567890 only, paid on postal account 12345678
//     n. 10 detail 1 to creditor 1 by bank, detail 2 (its subject on two lines) to creditor 2 by post
//     n. 11 detail 1 to creditor 1 with no payment method, 40,00 withheld on payment orders
// and the records the file of lists 3 to 3 of 2025 is made of, field by field as LAYOUTS.md gives them.

#include "database/treasury/tests/CashDbFixture.h"

namespace corvan::db::testing {

// On the orders' database alone (CashDb) or on a form's host built over it.
template <class Base>
class OrderRecordsOn : public Base {
protected:
    using Base::S;

    void recordOrders(const CashNames& n)
    {
        this->orders(n);
        SqlRunner sql(this->body->connection());
        sql.exec(S("UPDATE CFANAGRCREDDEB SET DENOMINAZIONE = 'Rossi Mario', CODFISC = 'RSSMRA80A01H501U', PARTIVA = NULL WHERE IDCREDDEB = 1"));
        sql.exec(S("UPDATE CFANAGRCREDDEB SET DENOMINAZIONE = 'Poste Srl', CODFISC = NULL, PARTIVA = '01234567890' WHERE IDCREDDEB = 2"));
        sql.exec(S("UPDATE CFANAGRCREDTIPIPAG SET CHECKDIGIT = '12', BBAN = 'X0306909606000000012345' WHERE IDCREDDEB = 1 AND NUMPAG = 1"));
        sql.exec(S("UPDATE %1 SET IDCREDDEB = 1 WHERE %2 IN (510, 511, 512, 611)").arg(S(n.details), S(n.key)));
        sql.exec(S("UPDATE %1 SET IDCREDDEB = 2, OGGETTO = ? WHERE %2 = 510 AND %3 = 2").arg(S(n.details), S(n.key), S(n.num)),
                 {S("Saldo\r\nlavori")});
        if (payments()) {
            sql.exec(S("UPDATE CFDETTMANDATI SET NUMPAG = 1 WHERE IDMAND = 510"));
            this->insert(S("CFDETTRIT"), {{S("IDMAND"), 511}, {S("NUMDETTMAND"), 1}, {S("IDTIPORIT"), 1}, {S("IMPORTO"), qint64(20000)},
                                    {S("IMPRIT"), qint64(4000)}});
        }
    }
    void execSql(const QString& sql, const QVariantList& values = {}) { SqlRunner(this->body->connection()).exec(sql, values); }
    bool payments() const { return QString::fromLatin1(this->side->orders) == QLatin1String("CFMANDATI"); }
    QString kind() const { return payments() ? S("M") : S("R"); }

    // Text padded with blanks to its field.
    static QString A(const char* text, int length) { return S(text).leftJustified(length, QLatin1Char(' ')); }

    // One order record of the fixture: what precedes the amounts, the amounts, the subject and, on
    // payment orders, how the detail is paid.
    QString record(const char* order, const char* amount, const char* withheld, bool creditor1, const char* payKind, const char* coordinates,
                   const char* cause) const
    {
        const QString who = creditor1 ? S("000000001") + A("Rossi Mario", 60) + A("RSSMRA80A01H501U", 16)
                                      : S("000000002") + A("Poste Srl", 60) + A("01234567890", 16);
        return S("01") + kind() + S(order) + S(amount) + S(payments() ? withheld : "000000000000000") + who + A(payments() ? payKind : "", 1) +
               A(payments() ? coordinates : "", 34) + A(cause, 59);
    }

    // The file of lists 3 to 3 from 01/01/2025 to 31/12/2025, in staging order (header last).
    QStringList listThreeRecords() const
    {
        return {record("2024000001100120240302000000320250310N", "000000000007000", "000000000000000", true, "", "", "Dettaglio 1"),
                record("2025000001000120250301000000320250310N", "000000000010000", "000000000000000", true, "B", "IT12X0306909606000000012345",
                       "Dettaglio 1"),
                record("2025000001000220250301000000320250310N", "000000000004000", "000000000000000", false, "P", "12345678", "Saldo  lavori"),
                record("2025000001100120250302000000320250310N", "000000000020000", "000000000004000", true, "", "", "Dettaglio 1"),
                record("2025000001200120250303000000320250310A", "000000000003000", "000000000000000", true, "", "", "Dettaglio 1"),
                header("D", "0000003", "0000003", "0000005", "000000000041000")};
    }
    QString header(const char* selection, const char* first, const char* last, const char* count, const char* total) const
    {
        return (S("00") + kind() + this->body->bodyUser().mid(6, 6) + S("2025010120251231") + S(selection) + S(first) + S(last) + S(count) + S(total))
            .leftJustified(250, QLatin1Char(' '));
    }
};

using OrderRecordsDb = OrderRecordsOn<CashDb>;

// The side's name where a test of both sides fails.
inline void PrintTo(const CashNames& n, std::ostream* os) { *os << n.name; }

} // namespace corvan::db::testing
