// The rows of the detail prints of a commitment and of a liquidation, on movements of their own:
//     chapter 9401 (70/1 of 2031, coded 8 / 81 / 01 / 03 / 813, each level described)
//     commitment 801 (n. 1, 01/03, 600,00, act 9911): detail 1 of 300,00 to the subject, cut by an
//         economy of 50,00, CIG "CIG0000001"; detail 2 of 200,00 to the other creditor, with no object
//         and an act 9912 of its own
//     commitment 802 (n. 2) with one detail of 100,00; commitment 803 annulled
//     liquidation 901 (n. 1 on 801, 01/04, 250,00, act 9912): detail 1 of 150,00 on 801/1, detail 2
//         of 50,00 on 801/2 with a note; payment order 951 of 60,00 on 901/1

#include "database/expenditure/tests/MovementsDbFixture.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// The texts are read as UTF-8, so that accented letters, as in "Corso Libertà 3", compare equal to
// what the database returns.
QString S(const char* s) { return QString::fromUtf8(s); }
// Separates the language versions inside one stored text. The print tables hold four places, hence
// three separators: "Merano" and "Meran" are followed by two empty places.
const QString kSep = QString(QChar(0x2021));
// a text stored in the first language only, as the print tables hold it
QString Ml(const QString& it) { return it + kSep + kSep + kSep; }

// SetUp writes a complete small set of movements, `print` runs a print function on it, and `rows`
// reads the view whose name that call returned. The expected values in the tests are worked out
// from the amounts inserted here, so changing one of them means working those out again.
class MovementPrintsDb : public MovementsDb {
protected:
    void SetUp() override
    {
        // The base fixture comes first: it provides the body, the centre `codCdr` and the two
        // creditors `subject` and `other` that the rows below refer to.
        MovementsDb::SetUp();
        SqlRunner sql(body->connection());
        // The movements store the centre by its number while the fixture knows its code, so the
        // number is looked up once and kept for the tests.
        numA = value(S("SELECT NUMCDR FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {codCdr}).toLongLong();
        // Amounts are written in cents: 100000 is 1.000,00, which covers the 600,00 and 100,00 of
        // the two valid commitments.
        insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 9401}, {S("ESER"), 2031}, {S("APP"), S("S")}, {S("CAP"), 70}, {S("ART"), 1},
                                    {S("UEB"), S("1010010")}, {S("CODTIT"), S("8")}, {S("CODFNZ"), S("81")}, {S("CODSER"), S("01")},
                                    {S("CODINT"), S("03")}, {S("CODVOCE"), S("813")}, {S("CODCDR"), codCdr}, {S("STANZINI"), qint64(100000)}});
        // This description is given in two languages and those of the other levels in one, so the
        // prints must fill up both forms to four places.
        insert(S("CFTITOLI"), {{S("APP"), S("S")}, {S("CODTIT"), S("8")}, {S("DESTIT"), S("Spese correnti") + kSep + S("Laufende Ausgaben")}});
        // The category's CODCAT 81 is the chapter's CODFNZ 81: the two columns have different
        // names but hold the same code, and the print shows this description as LFNZ.
        insert(S("CFCATEGORIE"), {{S("APP"), S("S")}, {S("CODTIT"), S("8")}, {S("CODCAT"), S("81")}, {S("DESCAT"), S("Amministrazione")}});
        insert(S("CFSERVIZI"), {{S("APP"), S("S")}, {S("CODTIT"), S("8")}, {S("CODCAT"), S("81")}, {S("CODSER"), S("01")},
                                {S("DESSER"), S("Organi istituzionali")}});
        insert(S("CFINTERVENTI"), {{S("APP"), S("S")}, {S("CODTIT"), S("8")}, {S("CODINT"), S("03")}, {S("DESINT"), S("Prestazioni di servizi")}});
        insert(S("CFVOCIECSPESE"), {{S("CODTIT"), S("8")}, {S("CODINT"), S("03")}, {S("CODVOCE"), S("813")}, {S("CODVOCEESTESO"), S("8.03.813")},
                                    {S("DESVOCE"), S("Manutenzioni")}});
        insert(S("CFANAGRAFICACAPITOLI"), {{S("APP"), S("S")}, {S("CAP"), 70}, {S("ART"), 1}, {S("ID"), S("S00000070001")},
                                           {S("DESANAGRCAP"), S("Spese per la sede")}});
        // The town needs a nation; any one the body already holds will do, and MIN makes the
        // choice repeatable.
        const qint64 nation = value(S("SELECT MIN(IDRNAZIONE) FROM CPNAZIONE")).toLongLong();
        insert(S("CPCITTA"), {{S("IDRCITTA"), 990002}, {S("DESCITTA"), S("Merano") + kSep + S("Meran")}, {S("CODCAP"), S("39012")},
                              {S("INDATTIVO"), S("S")}, {S("INDESTERO"), S("N")}, {S("IDRNAZIONE"), nation}});
        // The creditor's own postal code is removed and he is placed in the new town, so the 39012
        // in the prints can only come from there.
        sql.exec(S("UPDATE CFANAGRCREDDEB SET INDIRIZZO = 'Corso Libertà 3', CODCAP = NULL, IDRCITTARES = 990002 WHERE IDCREDDEB = ?"),
                 {subject.toLongLong()});
        insert(S("CFTIPIATTO"), {{S("IDTIPOATTO"), 9911}, {S("DESTIPOATTO"), S("Delibera") + kSep + S("Beschluss")}});
        // Both acts are of type 9911 and so print the same description; their numbers, 7 and 31,
        // and their dates show which of the two was taken. 9911 is also the id of the first act,
        // in a table of its own.
        for (const auto& [id, number, date] : {std::tuple{9911, 7, "2031-02-20"}, std::tuple{9912, 31, "2031-03-25"}})
            insert(S("CFATTI"), {{S("IDATTO"), id}, {S("IDTIPOATTO"), 9911}, {S("NUMATTO"), number}, {S("DTAATTO"), S(date)}});

        const struct { int id, number; qint64 amount; const char* annulled; } commitments[] = {
            {801, 1, 60000, nullptr}, {802, 2, 10000, nullptr}, {803, 3, 10000, "2031-03-10"}};
        for (const auto& i : commitments) {
            QVariantHash row{{S("IDIMP"), i.id}, {S("ESER"), 2031}, {S("NUMIMP"), i.number}, {S("DTAIMP"), S("2031-03-01")},
                             {S("IDCAPITOLO"), 9401}, {S("IMPINI"), i.amount}, {S("IDATTO"), 9911}, {S("NUMCDR"), numA},
                             {S("OGGETTO"), QStringLiteral("Impegno %1").arg(i.id)}};
            // The column is left out for a valid commitment, so that it stays without an annulment
            // date; commitment 803 alone gets one.
            if (i.annulled)
                row.insert(S("DTAANN"), S(i.annulled));
            insert(S("CFIMPEGNI"), row);
        }
        // This detail has an object of its own and no act; the next one has an act and no object.
        // Between them they cover both ways of falling back on the commitment.
        insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 801}, {S("NUMDETTIMP"), 1}, {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPINI"), qint64(30000)},
                                    {S("OGGETTO"), S("Dettaglio 801/1")}, {S("CODCIG"), S("CIG0000001")}});
        insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 801}, {S("NUMDETTIMP"), 2}, {S("IDCREDDEB"), other.toLongLong()}, {S("IMPINI"), qint64(20000)},
                                    {S("IDATTO"), 9912}});
        // The single detail uses the full 100,00 of its commitment, so 802 has nothing left to
        // assign in the totals.
        for (const int id : {802, 803})
            insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), id}, {S("NUMDETTIMP"), 1}, {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPINI"), qint64(10000)}});
        // an economy of spending (a decrease)
        insert(S("CFSTORNIIMP"), {{S("IDIMP"), 801}, {S("NUMDETTIMP"), 1}, {S("NUMSTORNOIMP"), 1}, {S("ESER"), 2031}, {S("DTAMOV"), S("2031-03-15")},
                                  {S("IDTIPOVAR"), 4}, {S("IMPVAR"), qint64(5000)}});

        // The header stands at 250,00 and its two details at 150,00 and 50,00, which leaves 50,00
        // of the liquidation without a detail.
        insert(S("CFLIQUIDAZIONI"), {{S("IDLIQ"), 901}, {S("ESER"), 2031}, {S("NUMLIQ"), 1}, {S("DTALIQ"), S("2031-04-01")}, {S("IDIMP"), 801},
                                     {S("IDATTO"), 9912}, {S("IMPINI"), qint64(25000)}, {S("OGGETTO"), S("Liquidazione 901")}});
        insert(S("CFDETTLIQUIDAZIONI"), {{S("IDLIQ"), 901}, {S("NUMDETTLIQ"), 1}, {S("IDIMP"), 801}, {S("NUMDETTIMP"), 1},
                                         {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPINI"), qint64(15000)}, {S("OGGETTO"), S("Fattura 12")}});
        insert(S("CFDETTLIQUIDAZIONI"), {{S("IDLIQ"), 901}, {S("NUMDETTLIQ"), 2}, {S("IDIMP"), 801}, {S("NUMDETTIMP"), 2},
                                         {S("IDCREDDEB"), other.toLongLong()}, {S("IMPINI"), qint64(5000)}, {S("NOTE"), S("Saldo")}});
        // The order takes 60,00 of the 150,00 on the first detail, so the liquidation is partly
        // ordered: 200,00 in details less 60,00 leaves 140,00.
        insert(S("CFMANDATI"), {{S("IDMAND"), 951}, {S("ESER"), 2031}, {S("NUMMAND"), 1}, {S("DTAMAND"), S("2031-04-10")}, {S("IDLIQ"), 901},
                                {S("IDIMP"), 801}, {S("IDCAPITOLO"), 9401}, {S("IMPINI"), qint64(6000)}});
        insert(S("CFDETTMANDATI"), {{S("IDMAND"), 951}, {S("NUMDETTMAND"), 1}, {S("IDLIQ"), 901}, {S("NUMDETTLIQ"), 1}, {S("IDIMP"), 801},
                                    {S("NUMDETTIMP"), 1}, {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPINI"), qint64(6000)}});
    }
    // The one output slot comes third, after the id and the session. That is why the tests find
    // the name of the view at index 2 of the returned values.
    CallResult print(const char* fn, const QString& id, qint64 session = 0)
    {
        return call(S("pkGestStampeSpese"), S(fn), {id, kSes, S("?")}, session);
    }
    // The rows of the returned view, `columns` of each joined by " | ", ordered by `order`; with `once`
    // each different row once.
    QStringList rows(const CallResult& r, const QString& columns, const QString& order, bool once = false)
    {
        // A fatal assertion of GoogleTest cannot be used in a function that returns a value. The
        // failure is recorded here and the empty list returned below, so no query is built from a
        // call without a view.
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        QStringList out;
        if (r.result != 1)
            return out;
        // Column lists and view names cannot be bound as parameters, so they are put into the
        // text. The form of `arg` with several values replaces all places in one pass and does not
        // look again into what it inserted.
        QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT %1 FROM %2 ORDER BY %3").arg(columns, r.values.at(2), order));
        while (q.next()) {
            QStringList cells;
            // The number of cells comes from the record itself, so any column list works. A NULL
            // becomes "-", which keeps it apart from an empty text.
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.value(i).isNull() ? S("-") : q.value(i).toString());
            out << cells.join(S(" | "));
        }
        // Whole joined rows are compared, so a figure of the header that differed between two
        // details would leave two entries and fail an expectation of one.
        if (once)
            out.removeDuplicates();
        return out;
    }
    // Number of the centre behind `codCdr`, set in SetUp before the commitments that store it.
    qint64 numA = 0;
};

TEST_F(MovementPrintsDb, EachCommitmentDetailIsARowWithWhatTheLayoutPrints)
{
    const CallResult r = print("fnStampaDettImpegno", S("801"));
    const QString order = S("NUMDETTIMP");
    // The economy of 50,00 lowers both the commitment, 60000 - 5000 = 55000, and its first detail,
    // 30000 - 5000 = 25000. The second detail keeps its 20000, and its missing CIG is shown as
    // "-".
    EXPECT_EQ(rows(r, S("NUMDETTIMP, IDIMP, ESER, NUMIMP, DATAIMP, IMPIMP, IMPDETT, CAP, ART, UEB, CODCIG"), order),
              (QStringList{S("1 | 801 | 2031 | 1 | 2031-03-01 | 55000 | 25000 | 70 | 1 | 1010010 | CIG0000001"),
                           S("2 | 801 | 2031 | 1 | 2031-03-01 | 55000 | 20000 | 70 | 1 | 1010010 | -")}));
    // Both details belong to one chapter, so the chapter's codes and descriptions must be the same
    // on each row and reduce to a single entry.
    EXPECT_EQ(rows(r, S("CODTIT, LTIT, CODFNZ, LFNZ, CODSER, LSER, CODINT, LINT, CODVOCE, LVOCE, DESANAGRCAP"), order, true),
              QStringList{S("8 | Spese correnti") + kSep + S("Laufende Ausgaben") + kSep + kSep + S(" | 81 | ") + Ml(S("Amministrazione")) +
                          S(" | 01 | ") + Ml(S("Organi istituzionali")) + S(" | 03 | ") + Ml(S("Prestazioni di servizi")) + S(" | 813 | ") +
                          Ml(S("Manutenzioni")) + S(" | ") + Ml(S("Spese per la sede"))});
    // the detail's own object and act, else the commitment's
    const QString act = S("Delibera") + kSep + S("Beschluss") + kSep + kSep;
    // The first row joins the detail's object to the commitment's act 7, the second the
    // commitment's object to the detail's act 31. OGGETTOTEST stays the commitment's object on
    // both.
    EXPECT_EQ(rows(r, S("OGGETTO, ATTO, NUMATTO, DTAATTO, OGGETTOTEST"), order),
              (QStringList{Ml(S("Dettaglio 801/1")) + S(" | ") + act + S(" | 7 | 2031-02-20 | ") + Ml(S("Impegno 801")),
                           Ml(S("Impegno 801")) + S(" | ") + act + S(" | 31 | 2031-03-25 | ") + Ml(S("Impegno 801"))}));
    // the creditor's postal code is his town's when he has none of his own
    const QString creditor = value(S("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {subject.toLongLong()});
    // Only the first row is compared in full, since the address was prepared for `subject`; the
    // second row is checked for its creditor below.
    EXPECT_EQ(rows(r, S("IDCREDDEB, CREDITORE, INDIRIZZO, CODCAP, DESCITTA"), order).value(0),
              subject + S(" | ") + creditor + S(" | Corso Libertà 3 | 39012 | Merano") + kSep + S("Meran") + kSep + kSep);
    EXPECT_EQ(rows(r, S("IDCREDDEB"), order).value(1), other);
    const QString centre = value(S("SELECT DESCDR FROM CFDESCENTRIRESP WHERE NUMCDR = ?"), {numA});
    // The joined text is cut at the first separator, so only the centre's number and the first
    // language of its description are compared.
    EXPECT_EQ(rows(r, S("NUMCDR, DESCDR"), order, true).join(S(";")).section(kSep, 0, 0), S("%1 | %2").arg(numA).arg(centre));
}

TEST_F(MovementPrintsDb, EachLiquidationDetailIsARowWithItsCommitmentAndActs)
{
    const CallResult r = print("fnStampaDettLiq", S("901"));
    const QString order = S("NUMDETTLIQ");
    // IMPLIQ repeats the header's 25000 on each row, although the details add up to 20000. Both
    // rows name commitment 801, each with the detail of it that it pays.
    EXPECT_EQ(rows(r, S("NUMDETTLIQ, IDLIQ, NUMLIQ, DATALIQ, IMPLIQ, IMPDETT, IDIMP, NUMIMP, NUMDETTIMP, NOTE, CAP, CODVOCE"), order),
              (QStringList{S("1 | 901 | 1 | 2031-04-01 | 25000 | 15000 | 801 | 1 | 1 | - | 70 | 813"),
                           S("2 | 901 | 1 | 2031-04-01 | 25000 | 5000 | 801 | 1 | 2 | Saldo | 70 | 813")}));
    const QString act = S("Delibera") + kSep + S("Beschluss") + kSep + kSep;
    // The second detail has no object and takes the liquidation's. The act is number 31, the
    // liquidation's own, and not number 7 of the commitment beneath it.
    EXPECT_EQ(rows(r, S("OGGETTO, OGGETTOTEST, ATTOTEST, NUMATTO"), order),
              (QStringList{Ml(S("Fattura 12")) + S(" | ") + Ml(S("Liquidazione 901")) + S(" | ") + act + S(" | 31"),
                           Ml(S("Liquidazione 901")) + S(" | ") + Ml(S("Liquidazione 901")) + S(" | ") + act + S(" | 31")}));
    // The town's postal code must reach this print too, since the creditor still has none of his
    // own.
    EXPECT_EQ(rows(r, S("IDCREDDEB, CODCAP"), order).value(0), subject + S(" | 39012"));
    EXPECT_EQ(rows(r, S("IDCREDDEB"), order).value(1), other);
}

TEST_F(MovementPrintsDb, TheMovementsFiguresAreTheFormsTotalsOnEveryRow)
{
    const struct {
        const char* fn;
        const char* id;
        const char* totalsPackage;
        const char* totals;
        // The list serves twice: as the columns read from the view and, by its commas, as the
        // number of output slots of the totals function. Its order must therefore follow that
        // function's outputs.
        const char* columns;
        QString expected;
    } cases[] = {
        // 801: 600,00 committed less the economy of 50,00; details 250,00 + 200,00, so 600,00 - 50,00 -
        // 450,00 free; order 951 took 60,00 and liquidation 901 still waits for 140,00 of orders
        {"fnStampaDettImpegno", "801", "pkGestSpeseImp", "fnCfImpegniTot", "TOTIMP, TOTBEC, TOTSTORNI, DISPIMP, TOTMANDEM, TOTMANDDAEM",
         S("55000 | 0 | -5000 | 10000 | 6000 | 14000")},
        {"fnStampaDettImpegno", "802", "pkGestSpeseImp", "fnCfImpegniTot", "TOTIMP, TOTBEC, TOTSTORNI, DISPIMP, TOTMANDEM, TOTMANDDAEM",
         S("10000 | 0 | 0 | 0 | 0 | 0")},
        // 901: details 200,00 of 250,00; 60,00 ordered, 140,00 to order
        {"fnStampaDettLiq", "901", "pkGestSpeseLiq", "fnCfLiquidazioniTot", "TOTLIQIMP, DISPLIQ, TOTMANDEM, TOTMANDDAEM",
         S("20000 | 5000 | 6000 | 14000")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.id);
        const CallResult r = print(k.fn, S(k.id));
        // ORDER BY 1 sorts by the first selected column; any order would do, as equal rows are
        // reduced to one.
        EXPECT_EQ(rows(r, S(k.columns), S("1"), true), QStringList{k.expected}) << "one set of figures, repeated on each detail";
        // and they agree with what the form's totals show
        const int outputs = S(k.columns).count(QLatin1Char(',')) + 1;
        // The id is followed by one "?" for each column: the five commas of the commitment's list
        // make six output slots.
        const CallResult totals = call(S(k.totalsPackage), S(k.totals), QStringList{S(k.id)} + QStringList(outputs, S("?")));
        ASSERT_EQ(totals.result, 1);
        QStringList shown;
        // Index 0 is the id that was passed in, so the outputs start at 1. They come as formatted
        // amounts and are turned into cents, the unit of the view.
        for (int i = 1; i <= outputs; ++i)
            shown << QString::number(Amount::parse(totals.values.value(i))->cents());
        EXPECT_EQ(shown.join(S(" | ")), k.expected);
    }
}

TEST_F(MovementPrintsDb, TheRowsBelongToTheSessionAndGoWithIt)
{
    // The second session works on the same body, so its prints share the tables with the first;
    // only the session code keeps the rows apart.
    const qint64 second = body->openSession();
    const CallResult mine = print("fnStampaDettImpegno", S("801"));
    const CallResult theirs = print("fnStampaDettImpegno", S("802"), second);
    const CallResult myLiq = print("fnStampaDettLiq", S("901"));
    ASSERT_EQ(theirs.result, 1) << theirs.errDiag.toStdString();
    // The same function gives each session a view of its own, so neither name can lead to the
    // other's rows.
    EXPECT_NE(mine.values.at(2), theirs.values.at(2));
    EXPECT_EQ(rows(mine, S("IDIMP, NUMDETTIMP"), S("NUMDETTIMP")), (QStringList{S("801 | 1"), S("801 | 2")})) << "the other's print leaves these alone";
    EXPECT_EQ(rows(theirs, S("IDIMP, NUMDETTIMP"), S("NUMDETTIMP")), QStringList{S("802 | 1")});
    // printed again, the session's rows are replaced
    const CallResult again = print("fnStampaDettImpegno", S("802"));
    EXPECT_EQ(rows(again, S("IDIMP, NUMDETTIMP"), S("NUMDETTIMP")), QStringList{S("802 | 1")});
    // The table itself is counted and not the view. Had the two rows of 801 stayed behind when 802
    // was printed, the count would be 3 and not 1.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFPRNDETTIMP WHERE CODSES = ?"), {body->sessionCode()}), S("1"));

    // the end of the session takes its rows and views, not the other's
    ASSERT_EQ(call(S("pkUtilityCont"), S("fnDropVw"), {QString::number(body->sessionCode())}).result, 1);
    // The session printed both kinds, so both tables must be left without rows of its code.
    for (const char* table : {"CFPRNDETTIMP", "CFPRNDETTLIQ"})
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1 WHERE CODSES = ?").arg(S(table)), {body->sessionCode()}), S("0")) << table;
    EXPECT_FALSE(SqlRunner(body->connection()).viewExists(mine.values.at(2)));
    EXPECT_FALSE(SqlRunner(body->connection()).viewExists(myLiq.values.at(2)));
    // The other session's single row and its view outlive the first session's end, which shows
    // that the clearing goes by session code and does not empty the tables.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFPRNDETTIMP WHERE CODSES = ?"), {second}), S("1"));
    EXPECT_TRUE(SqlRunner(body->connection()).viewExists(theirs.values.at(2)));
}

TEST_F(MovementPrintsDb, AnIdThatNamesNoMovementIsRefused)
{
    const struct {
        const char* fn;
        const char* id;
        // Where no text is given, only the refusal and the presence of some message are checked.
        QString diagnostic;
    } cases[] = {
        {"fnStampaDettImpegno", "", S("Impegno non specificato.")},
        {"fnStampaDettImpegno", "999999", S("L'impegno 999999 non esiste o è annullato.")},
        {"fnStampaDettImpegno", "803", S("L'impegno 803 non esiste o è annullato.")},
        {"fnStampaDettImpegno", "801 OR 1=1", QString()}, // not a number: refused by the call itself
        {"fnStampaDettLiq", "", QString()},
        {"fnStampaDettLiq", "999999", S("Liquidazione 999999 non esiste.")},
        {"fnStampaDettLiq", "901; DROP TABLE CFLIQUIDAZIONI", QString()},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.fn) + " " + k.id);
        // The id goes to the call as plain text, so each case shows how the function itself deals
        // with an id it cannot use.
        const CallResult r = print(k.fn, S(k.id));
        EXPECT_EQ(r.result, 0);
        if (!k.diagnostic.isEmpty())
            EXPECT_EQ(r.errDiag, k.diagnostic);
        else
            EXPECT_FALSE(r.errDiag.isEmpty());
    }
    // Counted without a session filter, so a row left under any code would show; this covers the
    // annulled commitment 803 as well, which does have a detail to print.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFPRNDETTIMP")), S("0"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFPRNDETTLIQ")), S("0"));
}

} // namespace
