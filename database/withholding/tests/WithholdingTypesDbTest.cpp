// The withholding types and tax codes as their forms write them: checks of a new row, the lock that
// an update and a delete need, a row in use kept; the yearly chapters of a type written, replaced,
// removed and carried into the next year.

#include "database/expenditure/tests/MovementChainFixture.h"
#include "database/withholding/WithholdingTypeCalls.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Package name handed to call() for the functions that insert, update, lock and delete a type. Tax
// codes and yearly links go through declared() with typed fields and don't use it.
const QString kVat = QStringLiteral("pkIvaTabBase");

// Code "1040" in form 770S, type 61 on it; chapters of 2026 (revenue 9301, expenditure 9302 with
// cost centre "C1") and the same chapters in 2027 (9311, 9312, no cost centre), expenditure 9303 of
// 2026 without a match in 2027.
class WithholdingTypesDb : public MovementChainDb {
protected:
    void SetUp() override
    {
        // The inherited set-up goes first, because the statements below use the inherited body and
        // codCdr.
        MovementChainDb::SetUp();
        SqlRunner sql(body->connection());
        // links() reads this table without a filter, so rows left from elsewhere would break the
        // exact strings the tests compare.
        sql.exec(S("DELETE FROM CFTIPIRITCAPPEG"));
        const QVariant cdr = codCdr.toLongLong();
        // A chapter and its match in the next year share APP, CAP, ART and CODCDR and differ in
        // IDCAPITOLO and ESER: 9301 and 9311 are both E 961001, 9302 and 9312 both S 961002. CAP
        // 961003 exists for 2026 alone, which gives the duplication test its link without a
        // target.
        for (const auto& [id, year, app, cap] : {std::tuple{9301, 2026, "E", 961001}, std::tuple{9302, 2026, "S", 961002}, std::tuple{9311, 2027, "E", 961001},
                                                 std::tuple{9312, 2027, "S", 961002}, std::tuple{9303, 2026, "S", 961003}})
            insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), id}, {S("ESER"), year}, {S("APP"), S(app)}, {S("CAP"), cap}, {S("ART"), 1},
                                        {S("CODCDR"), cdr}});
        // The centre is added only when absent, since this table is not emptied here. value()
        // hands back text, hence the comparison with "0".
        if (value(S("SELECT COUNT(*) FROM CFCENTRIDICOSTORICAVO WHERE CODCDC = 'C1'")) == QLatin1String("0"))
            insert(S("CFCENTRIDICOSTORICAVO"), {{S("CODCDC"), S("C1")}, {S("DESCDC"), S("Centro uno")}});
        // Of the chapters inserted here, 9302 alone gets C1. That is why a link of 9302 with C1 is
        // accepted, one of 9303 with C1 refused, and the centre dropped on the way to 9312.
        insert(S("CFPEGPERCDC"), {{S("IDCAPITOLO"), 9302}, {S("CODCDC"), S("C1")}});
        // The code has to exist before type 61 names it, as a type with an unknown code is
        // refused. A failed ASSERT in SetUp also keeps the test body from running on half the
        // data.
        ASSERT_EQ(code({"9040", "Ritenuta d'acconto lavoro autonomo", "S"}).result, 1);
        ASSERT_EQ(type({"61", "Lavoro autonomo", "9040", "SC", "100", "20", "0", "0", "0", "0", "0"}).result, 1);
    }
    // Takes eleven values in the order of the form: type first, description second, tax code
    // third, the subject percentage and the rate applied at fifth and sixth place, the split last.
    // The list comes by value because kSes is appended to it. Insert and update accept the same
    // list, so changing fn is enough to switch between them.
    CallResult type(QStringList v, const char* fn = "fnCFTipiRitenuteIns", qint64 session = 0)
    {
        v << kSes;
        return call(kVat, S(fn), v, session);
    }
    // a tax code as typed: code, description, form 770S flag
    CallResult code(const QStringList& v, qint64 session = 0)
    {
        return declared<sf::fnCFCodTribIns>(
            { .CODTRIB = v.at(0), .DESTRIB = v.at(1), .FL770S = sf::Flag::entered(v.at(2)) }, session);
    }
    // Reads the row's current stamp and sends it along with the key, so the lock is asked for the
    // row as it stands now. A session other than the default plays the second user.
    CallResult lockType(int id, qint64 session = 0)
    {
        return call(kVat, S("fnCFTipiRitenuteRlkDph"), {QString::number(id), kSes, stamp(S("CFTIPIRITENUTE"), S("IDTIPORIT"), id), S("?")},
                    session);
    }
    // the chapters of a type in a year as typed: type, year, revenue and expenditure chapter, subject,
    // centres
    CallResult link(const QStringList& v, qint64 session = 0)
    {
        // Needs all seven values, since at() does not tolerate a missing index. An empty text
        // stands for a field left blank; with the last five blank the call removes the link.
        return declared<sf::fnCFTipiRitCapPEG>({ .IDTIPORIT = sf::Integer::entered(v.at(0)),
                                                   .ESER = sf::Integer::entered(v.at(1)),
                                                   .IDCAPENTRATA = sf::Integer::entered(v.at(2)),
                                                   .IDCAPSPESA = sf::Integer::entered(v.at(3)),
                                                   .IDCREDDEBS = v.at(4),
                                                   .CODCDCENTRATA = v.at(5),
                                                   .CODCDCSPESA = v.at(6) },
            session);
    }
    CallResult lockCode(const char* code)
    {
        // The stamp is read immediately before the call, so the request carries the row's present
        // state, as in lockType.
        return declared<sf::fnCFCodTribRLkDph>({ .CODTRIB = S(code),
            .TMSLOCK = value(S("SELECT TMSLOCK FROM CFCODTRIB WHERE CODTRIB = ?"), { S(code) }) });
    }
    // Puts the whole table into one string, so a single comparison also catches a row too many or
    // too few. A row reads type/year, revenue chapter, expenditure chapter, subject, expenditure
    // centre, with "-" for NULL; the revenue centre is not shown. The ORDER BY keeps the text
    // stable, and an empty table gives an empty string.
    QString links()
    {
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT IDTIPORIT, ESER, COALESCE(CAST(IDCAPENTRATA AS VARCHAR(12)), '-'), COALESCE(CAST(IDCAPSPESA AS "
                                   "VARCHAR(12)), '-'), COALESCE(CAST(IDCREDDEBS AS VARCHAR(12)), '-'), COALESCE(CODCDCSPESA, '-') "
                                   "FROM CFTIPIRITCAPPEG ORDER BY IDTIPORIT, ESER"));
        QStringList out;
        while (q.next())
            out << S("%1/%2 %3 %4 %5 %6").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                              q.value(4).toString(), q.value(5).toString());
        return out.join(S("; "));
    }
};

// Runs a table of typed rows through the insert. A refused row must name its reason in errDiag and
// leave nothing in the table; percentages are typed with a decimal comma, as in "100,01".
TEST_F(WithholdingTypesDb, ANewTypeIsCheckedBeforeItIsWritten)
{
    const struct {
        const char* name;
        QStringList values;
        const char* refusal; // part of ERRDIAG; empty: written
    } cases[] = {
        {"ordinary", {"62", "Provvigioni", "9040", "SC", "50", "23", "0", "0", "0", "0", "0"}, ""},
        {"split not relevant to VAT", {"63", "Split", "", "", "100", "100", "0", "0", "0", "0", "2"}, ""},
        {"rate above 100", {"64", "Troppo", "", "", "100,01", "0", "0", "0", "0", "0", "0"}, "assoggettabile"},
        {"three decimals", {"65", "Decimali", "", "", "100", "20,005", "0", "0", "0", "0", "0"}, "applicata"},
        {"unknown split", {"66", "Split", "", "", "100", "0", "0", "0", "0", "0", "3"}, "Split non valido"},
        {"unknown tax code", {"67", "Codice", "1234", "", "100", "0", "0", "0", "0", "0", "0"}, "codice tributo 1234"},
        {"no description", {"68", "", "", "", "100", "0", "0", "0", "0", "0", "0"}, "descrizione"},
        {"code taken", {"61", "Doppione", "", "", "100", "0", "0", "0", "0", "0", "0"}, "Esiste già"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r = type(c.values);
        // An empty refusal text has the terminator as its first character, so it takes the branch
        // that expects success.
        if (*c.refusal) {
            EXPECT_EQ(r.result, 0);
            EXPECT_TRUE(r.errDiag.contains(S(c.refusal))) << r.errDiag.toStdString();
            // Type 61 is left out of the count because SetUp wrote it: the refused duplicate
            // leaves that one row in place.
            if (c.values.at(0) != QLatin1String("61"))
                EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFTIPIRITENUTE WHERE IDTIPORIT = ?"), {c.values.at(0).toInt()}), S("0"));
        } else {
            EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        }
    }
    // Comparing three characters makes the check independent of how many decimals the cast prints.
    // The split is checked on its own by the next statement.
    EXPECT_EQ(value(S("SELECT CAST(PERCASS AS VARCHAR(20)) || ' ' || CAST(SPLIT AS VARCHAR(2)) FROM CFTIPIRITENUTE WHERE IDTIPORIT = 63")).left(3),
              S("100"));
    EXPECT_EQ(value(S("SELECT SPLIT FROM CFTIPIRITENUTE WHERE IDTIPORIT = 63")), S("2"));
}

TEST_F(WithholdingTypesDb, AnUpdateNeedsTheLockAndATypeInUseStays)
{
    // The row from SetUp with one difference, the rate raised from 20 to 23, so the stored PERCRIT
    // shows whether the update went through.
    const QStringList changed{"61", "Lavoro autonomo", "9040", "SC", "100", "23", "0", "0", "0", "0", "0"};
    // the form locks the type on entering "MODIFICA": without it the update is refused
    EXPECT_EQ(type(changed, "fnCFTipiRitenuteUpd").result, 0);
    ASSERT_EQ(lockType(61).result, 1);
    // While the default session holds the lock a second one is turned away, and the message names
    // the holder. The update that follows shows that this refused attempt did not disturb the
    // lock.
    const CallResult refused = lockType(61, rossi);
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.errDiag.contains(S("ADMIN"))) << refused.errDiag.toStdString();
    ASSERT_EQ(type(changed, "fnCFTipiRitenuteUpd").result, 1);
    EXPECT_TRUE(value(S("SELECT PERCRIT FROM CFTIPIRITENUTE WHERE IDTIPORIT = 61")).startsWith(S("23")));

    // A payment order line that refers to type 61 puts the type in use.
    insert(S("CFDETTRIT"), {{S("IDMAND"), 301}, {S("NUMDETTMAND"), 1}, {S("IDTIPORIT"), 61}, {S("IMPORTO"), qint64(10000)}});
    // Locked again before the delete, so that a missing lock cannot be the cause of the refusal;
    // the text "mandati" confirms that the use is.
    ASSERT_EQ(lockType(61).result, 1);
    const CallResult used = call(kVat, S("fnCFTipiRitenuteDel"), {S("61"), kSes});
    EXPECT_EQ(used.result, 0);
    EXPECT_TRUE(used.errDiag.contains(S("mandati"))) << used.errDiag.toStdString();
}

// The first case also writes code 1712, which the end of the test needs as a code without types.
// Code 9040 is the opposite, being used by type 61 from SetUp.
TEST_F(WithholdingTypesDb, TaxCodesAreFourDigitsAndStayWhileATypeUsesThem)
{
    const struct {
        const char* name;
        QStringList values;
        const char* refusal;
    } cases[] = {
        {"plain", {"1712", "Lavoro dipendente", "N"}, ""},
        {"five digits", {"10011", "Troppo lungo", "S"}, "quattro cifre"},
        {"letters", {"10A1", "Lettere", "S"}, "quattro cifre"},
        {"flag", {"1002", "Flag", "X"}, "770S"},
        {"taken", {"9040", "Doppione", "S"}, "Esiste già"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r = code(c.values);
        // The expected result follows from the table: 1 where no refusal text is given, otherwise
        // 0.
        EXPECT_EQ(r.result, *c.refusal ? 0 : 1) << r.errDiag.toStdString();
        if (*c.refusal)
            EXPECT_TRUE(r.errDiag.contains(S(c.refusal))) << r.errDiag.toStdString();
    }
    EXPECT_EQ(value(S("SELECT FL770S FROM CFCODTRIB WHERE CODTRIB = '1712'")), S("N"));
    // With the lock held, the refusal below can be put down to type 61 using the code.
    ASSERT_EQ(lockCode("9040").result, 1);
    const CallResult used = declared<sf::fnCFCodTribDel>({ .CODTRIB = S("9040") });
    EXPECT_EQ(used.result, 0);
    EXPECT_TRUE(used.errDiag.contains(S("tipi di ritenuta"))) << used.errDiag.toStdString();
    // The counterpart: locked in the same way but used by no type, the code can be deleted.
    ASSERT_EQ(lockCode("1712").result, 1);
    EXPECT_EQ(declared<sf::fnCFCodTribDel>({ .CODTRIB = S("1712") }).result, 1);
}

// Takes one link through writing, replacement and removal, then tries refused combinations on the
// emptied table. The calls up to there take no lock first; a lock held by someone else is what
// blocks a link.
TEST_F(WithholdingTypesDb, AYearlyLinkIsWrittenReplacedAndRemoved)
{
    const QString creditor = subject;
    ASSERT_EQ(link({"61", "2026", "9301", "9302", creditor, "", "C1"}).result, 1);
    EXPECT_EQ(links(), S("61/2026 9301 9302 %1 C1").arg(creditor));
    // A second call for the same type and year replaces the row instead of adding one. Blank
    // fields overwrite too: revenue chapter 9301 and centre C1 both turn into "-".
    ASSERT_EQ(link({"61", "2026", "", "9303", creditor, "", ""}).result, 1);
    EXPECT_EQ(links(), S("61/2026 - 9303 %1 -").arg(creditor));
    // "Scollega": five empty values
    ASSERT_EQ(link({"61", "2026", "", "", "", "", ""}).result, 1);
    EXPECT_EQ(links(), QString());
    // the same on a type without a link is no error
    EXPECT_EQ(link({"61", "2026", "", "", "", "", ""}).result, 1);

    // Each row breaks one rule: 9302 is an expenditure chapter, 9312 belongs to 2027, revenue 9301
    // stands without expenditure, 9303 has no centre C1, and 999999 is no known creditor.
    const struct {
        const char* name;
        QStringList values;
        const char* refusal;
    } refused[] = {
        {"revenue chapter on the expenditure side", {"61", "2026", "9302", "9302", "", "", ""}, "entrata"},
        {"chapter of another year", {"61", "2026", "", "9312", "", "", ""}, "2026"},
        {"revenue without expenditure", {"61", "2026", "9301", "", "", "", ""}, "capitolo di spesa"},
        {"cost centre not of the chapter", {"61", "2026", "", "9303", "", "", "C1"}, "C1"},
        {"unknown creditor", {"61", "2026", "", "9302", "999999", "", ""}, "999999"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const CallResult r = link(c.values);
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.errDiag.contains(S(c.refusal))) << r.errDiag.toStdString();
    }
    // The link was removed before the loop, so a row written by a refused call would show up here.
    EXPECT_EQ(links(), QString());
    // a type another user is changing is not linked behind their back
    ASSERT_EQ(lockType(61, rossi).result, 1);
    const CallResult held = link({"61", "2026", "", "9302", "", "", ""});
    EXPECT_EQ(held.result, 0);
    EXPECT_TRUE(held.errDiag.contains(S("ROSSI"))) << held.errDiag.toStdString();
}

// Three types cover the outcomes: 61 has matching chapters in 2027, 62 uses 9303 which has none,
// and 63 already has its own 2027 link.
TEST_F(WithholdingTypesDb, DuplicationCarriesTheLinksIntoTheNextYearWherePossible)
{
    ASSERT_EQ(type({"62", "Provvigioni", "9040", "SC", "50", "23", "0", "0", "0", "0", "0"}).result, 1);
    ASSERT_EQ(type({"63", "Altro", "9040", "SC", "100", "20", "0", "0", "0", "0", "0"}).result, 1);
    ASSERT_EQ(link({"61", "2026", "9301", "9302", subject, "", "C1"}).result, 1);
    ASSERT_EQ(link({"62", "2026", "", "9303", "", "", ""}).result, 1); // no such chapter in 2027
    ASSERT_EQ(link({"63", "2026", "", "9302", other, "", ""}).result, 1);
    ASSERT_EQ(link({"63", "2027", "", "9312", subject, "", ""}).result, 1); // already linked: kept
    // ESER is the year copied from, so 2026 fills 2027.
    const CallResult r = declared<sf::CFTipiRitCapPEGDuplicaIns>({ .ESER = 2026 });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // Out of three links of 2026 one is new in 2027, that of type 61. Type 62 is passed over
    // without turning the call into an error, and type 63 keeps subject rather than receiving
    // other.
    EXPECT_EQ(corvan::testing::OutputsOf<sf::CFTipiRitCapPEGDuplicaIns>(r).NUMDUPLICATI.text(), S("1"));
    // the cost centre is not linked to the new chapter and stays behind
    EXPECT_EQ(links(), S("61/2026 9301 9302 %1 C1; 61/2027 9311 9312 %1 -; 62/2026 - 9303 - -; 63/2026 - 9302 %2 -; 63/2027 - 9312 %1 -")
                           .arg(subject, other));
    // A year typed with two digits is refused.
    EXPECT_EQ(declared<sf::CFTipiRitCapPEGDuplicaIns>({ .ESER = 26 }).result, 0);
}

} // namespace
