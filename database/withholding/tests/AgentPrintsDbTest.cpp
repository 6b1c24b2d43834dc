// The views of the withholding agent's prints over one payment-order detail with two withholdings:
// the register repeats a withholding on each collection-order detail that booked it but counts its
// amounts once and names the paying-over order where there is one; the control list finds the
// invoice that carried each withholding; the summary by creditor holds the same figures, by cost
// centre too; an annulled order is in none of them.

#include "database/expenditure/tests/MovementChainFixture.h"
#include "database/withholding/WithholdingDatabase.h"
#include "testing/SqlRows.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;
using corvan::testing::RowTexts;

namespace {

// Order 301 detail 1 (250,00 of `subject`, cost centre C9) withholds 50,00 of type 31 on 250,00 of
// which 200,00 subject, and 20,00 of type 32 on 250,00. Collection order 501 books type 31 on its
// details 1 (30,00) and 2 (20,00); detail 2 was paid over by order 302 to `other`. Invoice 951
// ("F-7", VAT 55,00) carried on to the detail withholds of type 31. Annulled order 303 withholds too.
class AgentPrintsDb : public MovementChainDb {
protected:
    static void SetUpTestSuite()
    {
        MovementChainDb::SetUpTestSuite();
        RegisterWithholdingDatabase();
    }
    void SetUp() override
    {
        MovementChainDb::SetUp();
        SqlRunner sql(body->connection());
        sql.exec(S("DELETE FROM CFDETTRIT"));
        sql.exec(S("UPDATE CFDETTMANDATI SET CODCDC = 'C9' WHERE IDMAND = 301"));
        sql.exec(S("UPDATE CFMANDATI SET DTAANN = '2026-03-05' WHERE IDMAND = 303"));
        const QVariant cdr = codCdr.toLongLong();
        insert(S("CFCENTRIDICOSTORICAVO"), {{S("CODCDC"), S("C9")}, {S("DESCDC"), S("Scuole‡Schulen")}});
        for (const auto& [id, code] : {std::pair{31, "1040"}, std::pair{32, "1038"}})
            insert(S("CFTIPIRITENUTE"), {{S("IDTIPORIT"), id}, {S("CODTIPORIT"), S(code)}, {S("DESTIPORIT"), S("Ritenuta %1‡Einbehalt %1").arg(S(code))},
                                         {S("PERCRIT"), id == 31 ? S("20") : S("8")}});
        insert(S("CFDETTRIT"), {{S("IDMAND"), 301}, {S("NUMDETTMAND"), 1}, {S("IDTIPORIT"), 31}, {S("IMPORTO"), qint64(25000)},
                                {S("IMPNSOGG"), qint64(20000)}, {S("IMPRIT"), qint64(5000)}});
        insert(S("CFDETTRIT"), {{S("IDMAND"), 301}, {S("NUMDETTMAND"), 1}, {S("IDTIPORIT"), 32}, {S("IMPORTO"), qint64(25000)},
                                {S("IMPRIT"), qint64(2000)}});
        insert(S("CFDETTMANDATI"), {{S("IDMAND"), 303}, {S("NUMDETTMAND"), 1}, {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPINI"), qint64(9000)}});
        insert(S("CFDETTRIT"), {{S("IDMAND"), 303}, {S("NUMDETTMAND"), 1}, {S("IDTIPORIT"), 31}, {S("IMPORTO"), qint64(9000)},
                                {S("IMPRIT"), qint64(1800)}});
        insert(S("CFDETTMANDATI"), {{S("IDMAND"), 302}, {S("NUMDETTMAND"), 1}, {S("IDCREDDEB"), other.toLongLong()}, {S("IMPINI"), qint64(2000)},
                                    {S("OGGETTO"), S("Versamento")}});
        insert(S("CFREVERSALI"), {{S("IDREV"), 501}, {S("ESER"), 2026}, {S("NUMREV"), 801}, {S("DTAREV"), S("2026-03-02")},
                                  {S("OGGETTO"), S("Ritenute marzo")}, {S("IMPINI"), qint64(5000)}});
        for (const auto& [number, amount] : {std::pair{1, 3000}, std::pair{2, 2000}}) {
            QVariantHash row{{S("IDREV"), 501},        {S("NUMDETTREV"), number},    {S("IDCREDDEB"), subject.toLongLong()},
                             {S("IMPINI"), qint64(amount)}, {S("CODCDR"), cdr}, {S("IDMAND"), 301},
                             {S("NUMDETTMAND"), 1},    {S("IDTIPORIT"), 31}};
            if (number == 2) {
                row.insert(S("IDMANDDAREV"), 302);
                row.insert(S("NUMDETTMANDDAREV"), 1);
            }
            insert(S("CFDETTREVERSALI"), row);
        }
        insert(S("CIFATTURE"), {{S("IDFATT"), 951}, {S("ESER"), 2026}, {S("FLACQVEN"), S("A")}, {S("IDCREDDEB"), subject.toLongLong()},
                                {S("NUMFAT"), S("F-7")}, {S("DTAFAT"), S("2026-02-20")}, {S("IMPFATT"), qint64(30500)}});
        insert(S("CIDETTRIT"), {{S("IDFATT"), 951}, {S("IDTIPORIT"), 31}, {S("IMPORTO"), qint64(25000)}, {S("IMPRIT"), qint64(5000)}});
        insert(S("CIFATTALIQ"), {{S("IDFATT"), 951}, {S("IDALIQ"), sql.scalar(S("SELECT MIN(IDALIQ) FROM CIALIQUOTE"))},
                                 {S("IMPONIBILE"), qint64(25000)}, {S("IMPOSTA"), qint64(5500)}});
        sql.exec(S("UPDATE CFFATFIN SET IDFATT = 951 WHERE IDFATFIN = 901"));
    }
    std::string rows(const QString& sql) { return RowTexts(body->connection(), sql, {}, S("-")).join(S("\n")).toStdString(); }
    static std::string lines(const QStringList& l) { return l.join(S("\n")).toStdString(); }
};

TEST_F(AgentPrintsDb, EachWithholdingCountsOnceInEveryView)
{
    const QString who = subject, payee = other;
    EXPECT_EQ(rows(S("SELECT IDMANDRIT, NUMDETTMANDRIT, NUMMANDRIT, DTAMOVRIT, IMPINIRIT, IDCREDDEB, IDTIPORIT, NUMREV, NUMDETTREV, "
                   "COALESCE(CAST(NUMMAND AS VARCHAR(10)), '-'), COALESCE(CAST(IDCREDDEBMAND AS VARCHAR(10)), '-'), "
                   "IMPINI, IMPASS, IMPNONASS, IMPRIT FROM VWPRNRITENUTE ORDER BY IDTIPORIT, NUMDETTREV")),
              lines(QStringList{S("301|1|1|2026-03-01|25000|%1|31|801|1|-|-|25000|20000|5000|5000").arg(who),
                           S("301|1|1|2026-03-01|25000|%1|31|801|2|2|%2|0|0|0|0").arg(who, payee),
                           S("301|1|1|2026-03-01|25000|%1|32|-|-|-|-|25000|25000|0|2000").arg(who)}));
    EXPECT_EQ(rows(S("SELECT IDMAND, IDTIPORIT, ALIQUOTA * 1, IDFATFIN, IDFATT, NUMFAT, DTAFAT, RITDAFAT, IMPFIN, IMPFATT, IMPRIT, "
                   "IMPRITMANDLORDO, IMPRITMAND, IMPRITMANDSOGG, IMPRITMANDNSOGG, IVA, PAGATO FROM VWPRNFATRIT ORDER BY IDTIPORIT")),
              lines(QStringList{S("301|31|20|901|951|F-7|2026-02-20|S|25000|30500|5000|25000|5000|20000|5000|5500|18000"),
                           S("301|32|8|901|951|F-7|2026-02-20|N|25000|30500|0|25000|2000|25000|0|5500|18000")}));
    const QString byCreditor = S("SELECT ESER, IDCREDDEB, IDTIPORIT, DTAMOV, IMPLORDO, IMPNSOGG, IMP, IMPRIT%1 FROM %2 ORDER BY IDTIPORIT");
    EXPECT_EQ(rows(byCreditor.arg(QString(), S("VWPRNRITCREDDEB"))),
              lines(QStringList{S("2026|%1|31|2026-03-01|25000|5000|20000|5000").arg(who), S("2026|%1|32|2026-03-01|25000|0|25000|2000").arg(who)}));
    EXPECT_EQ(rows(byCreditor.arg(S(", CODCDC, DESCDC"), S("VWPRNRITCREDDEBCDC"))),
              lines(QStringList{S("2026|%1|31|2026-03-01|25000|5000|20000|5000|C9|Scuole‡Schulen‡‡").arg(who),
                           S("2026|%1|32|2026-03-01|25000|0|25000|2000|C9|Scuole‡Schulen‡‡").arg(who)}));
}

} // namespace
