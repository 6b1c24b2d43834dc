// The commitment wizard's header: the number proposed for the year, the insertion with its checks,
// one number per year between sessions (also when they race for it), and the lists the wizards
// choose a commitment or a liquidation from.

#include "database/engine/Connection.h"
#include "database/expenditure/tests/MovementChainFixture.h"
#include "testing/TestDatabase.h"

#include <QDate>
#include <QThread>
#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// UTF-8 matters here for the accents in the refusals and for the sign ‡ that parts the two
// languages of a subject.
QString S(const char* s) { return QString::fromUtf8(s); }
const QString kImp = S("pkGestSpeseImp");

class CommitmentHeaderDb : public MovementsDb {
protected:
    // Adds a second user with a session, an act to refer to, and three chapters. 9101 is
    // expenditure of 2031, 9102 revenue of 2031 and 9103 expenditure of 2030. They share number
    // 1040 and article 1, so a refusal names 1040/1 for either wrong chapter and just the kind or
    // the year tells them apart.
    void SetUp() override
    {
        MovementsDb::SetUp();
        // The user has to exist before a session is opened in the name. The key is the highest one
        // plus one, so it cannot collide with a user already stored.
        SqlRunner(body->connection())
            .exec(S("INSERT INTO CFUTENTI (IDRUTENTE, IDRGRUTENTI, DESUTENTE, CODPWD, INDATTIVO, TIPUTENTE, FLMODPWD, FLINSAUT) "
                    "SELECT MAX(IDRUTENTE) + 1, 0, 'ROSSI', 'x', 'S', 'U', 'N', 'N' FROM CFUTENTI"));
        // A session under another name than the fixture's, because a refusal caused by a foreign
        // lock is expected to name its holder.
        rossi = body->openSession(S("ROSSI"), S("PC-ROSSI"));
        act = value(S("SELECT MIN(IDATTO) FROM CFATTI"));
        const QVariant cdr = codCdr.toLongLong();
        // appropriated enough for every commitment the tests make
        for (const auto& [id, year, app] : {std::tuple{9101, 2031, "S"}, std::tuple{9102, 2031, "E"}, std::tuple{9103, 2030, "S"}})
            insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), id}, {S("ESER"), year}, {S("APP"), S(app)}, {S("CAP"), 1040}, {S("ART"), 1},
                                        {S("UEB"), S("1010203")}, {S("CODCDR"), cdr}, {S("STANZINI"), qint64(100000000)}});
    }
    // Slots 1 and 2 go in as "?" and come back with the proposed number and the date.
    CallResult proposal(const QString& year = S("2031"), qint64 session = 0) { return call(kImp, S("fnCfImpegniMax"), {year, S("?"), S("?")}, session); }
    // The header as the wizard sends it; `change` replaces argument i before the call.
    CallResult insertHeader(const QString& number, qint64 session = 0, std::pair<int, QString> change = {-1, QString()})
    {
        // The index of an argument is what the refusal table refers to: 1 number, 2 date, 3 act, 5
        // centre, 6 chapter, 7 destination, 8 amount, 9 management code. Slots 11 and 12 are
        // filled by the call. Adding an argument in the middle shifts the indexes the tests use.
        QStringList args{S("2031"), number, S("15/03/2031"), act, S("Fornitura di carta‡Papierlieferung"), codCdr, S("9101"), QString(),
                         S("1234,56"), S("1201"), kSes, S("?"), S("?")};
        // The default index -1 leaves the header unchanged. An index of 0 or more must lie within
        // the list above.
        if (change.first >= 0)
            args[change.first] = change.second;
        return call(kImp, S("fnCfImpegniIns"), args, session);
    }
    int commitmentsOf2031() { return value(S("SELECT COUNT(*) FROM CFIMPEGNI WHERE ESER = 2031")).toInt(); }

    qint64 rossi = 0;
    QString act;
};

TEST_F(CommitmentHeaderDb, TheProposalIsTheYearsNextNumberAndTheServersDate)
{
    CallResult p = proposal();
    ASSERT_EQ(p.result, 1) << p.errDiag.toStdString();
    // No commitment of 2031 exists yet, so counting begins at 1.
    EXPECT_EQ(p.values.at(1), S("1"));
    // The date is today's, although the year asked for is 2031: it is not fitted to the year of
    // the proposal.
    EXPECT_EQ(p.values.at(2), QDate::currentDate().toString(S("dd/MM/yyyy")));
    ASSERT_EQ(insertHeader(S("7")).result, 1);
    // Storing 7 while 1 to 6 are unused gives 8. The proposal follows the highest number of the
    // year and does not fill gaps.
    EXPECT_EQ(proposal().values.at(1), S("8"));
    // another year counts on its own
    EXPECT_EQ(proposal(S("2030")).values.at(1), S("1"));
    EXPECT_EQ(proposal(QString()).result, 0);
}

TEST_F(CommitmentHeaderDb, ASecondSessionStoringATakenNumberIsRefusedAndTheNewProposalAccepted)
{
    // both wizards open on the same proposal
    ASSERT_EQ(proposal().values.at(1), S("1"));
    // Asking reserves nothing, so the second session is given the same 1. The conflict shows up
    // when the header is stored.
    ASSERT_EQ(proposal(S("2031"), rossi).values.at(1), S("1"));
    const CallResult mine = insertHeader(S("1"));
    ASSERT_EQ(mine.result, 1) << mine.errDiag.toStdString();
    const CallResult theirs = insertHeader(S("1"), rossi);
    EXPECT_EQ(theirs.result, 0);
    // The refusal already carries the next proposal: 1 is the highest number of 2031, so 2 is
    // offered.
    EXPECT_EQ(theirs.errDiag, S("Il numero d'impegno 1/2031 è già stato usato: è proposto il numero 2"));
    EXPECT_EQ(commitmentsOf2031(), 1);
    // Asking again gives the number that the refusal named, and the header is then stored with it.
    const CallResult again = proposal(S("2031"), rossi);
    ASSERT_EQ(again.values.at(1), S("2"));
    const CallResult accepted = insertHeader(again.values.at(1), rossi);
    ASSERT_EQ(accepted.result, 1) << accepted.errDiag.toStdString();

    // slot 11 holds the new key; the row is the wizard's header as sent
    const QString id = mine.values.at(11);
    // One comparison covers the conversions of the whole row. The date 15/03/2031 is stored as
    // 2031-03-15, the amount 1234,56 as 123456 cents, and the subject is cut at ‡ into OGGETTO and
    // OGGETTO__1. The row also keeps the code of the session that wrote it.
    EXPECT_EQ(value(S("SELECT NUMIMP || ' ' || DTAIMP || ' ' || IDATTO || ' ' || IDCAPITOLO || ' ' || IMPINI || ' ' || CODGEST || ' ' || "
                      "OGGETTO || '/' || OGGETTO__1 || ' ' || CODSES FROM CFIMPEGNI WHERE IDIMP = ?"),
                    {id.toLongLong()}),
              S("1 2031-03-15 %1 9101 123456 1201 Fornitura di carta/Papierlieferung %2").arg(act, body->sessionText()));
    // The header sends just the centre's code. Its number and the person responsible have to be
    // taken from the centre's own row.
    EXPECT_EQ(value(S("SELECT NUMCDR || ' ' || CODRESP FROM CFIMPEGNI WHERE IDIMP = ?"), {id.toLongLong()}),
              value(S("SELECT NUMCDR || ' ' || CODRESP FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {codCdr.toLongLong()}));
    EXPECT_EQ(value(S("SELECT NUMIMP FROM CFIMPEGNI WHERE IDIMP = ?"), {accepted.values.at(11).toLongLong()}), S("2"));
}

TEST_F(CommitmentHeaderDb, TheHeaderIsCheckedBeforeItIsWritten)
{
    // In each row a single argument of a valid header is spoiled, so the refusal can be traced to
    // that argument. The expected texts are compared whole, including the number and year they
    // name.
    const struct {
        const char* name;
        int arg;
        const char* value;
        const char* refusal;
    } cases[] = {
        {"no number", 1, "", "Il numero dell'impegno è obbligatorio."},
        {"no date", 2, "", "La data dell'impegno è obbligatoria."},
        {"date of another year", 2, "31/12/2030", "La data dell'impegno deve essere dell'esercizio 2031."},
        {"no act", 3, "", "L'atto dell'impegno è obbligatorio."},
        {"unknown act", 3, "987654", "L'atto 987654 non esiste."},
        {"no centre", 5, "", "Centro di responsabilità e responsabile obbligatori."},
        {"no chapter", 6, "", "Il capitolo dell'impegno è obbligatorio."},
        {"revenue chapter", 6, "9102", "Il capitolo 1040/1 non è un capitolo di spesa dell'esercizio 2031."},
        {"chapter of another year", 6, "9103", "Il capitolo 1040/1 non è un capitolo di spesa dell'esercizio 2031."},
        {"destination of no chapter", 7, "424242", "La destinazione d'uso 424242 non è del capitolo dell'impegno."},
        {"zero amount", 8, "0", "L'importo deve essere maggiore di zero."},
        {"negative amount", 8, "-5,00", "L'importo deve essere maggiore di zero."},
        {"unknown management code", 9, "9999", "Il codice gestionale 9999 non esiste."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Number 1 can be used again in each case because none of the refused headers is stored.
        // Were one accepted, the later cases would meet a taken number instead of their own
        // refusal.
        const CallResult r = insertHeader(S("1"), 0, {k.arg, S(k.value)});
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, S(k.refusal));
    }
    EXPECT_EQ(commitmentsOf2031(), 0);
    // with the table locked whole by another user nothing is numbered
    ASSERT_EQ(call(S("pkUtilityCont"), S("fnRLkTab"), {S("CFIMPEGNI"), kSes}, rossi).result, 1);
    // The same unchanged header is accepted in the tests above, so the lock on the table is what
    // stops it here.
    const CallResult held = insertHeader(S("1"));
    EXPECT_EQ(held.result, 0);
    EXPECT_TRUE(held.errDiag.contains(S("ROSSI"))) << held.errDiag.toStdString();
}

// Sessions on connections of their own store the same proposed number at the same moment: the
// numbering of the year lets one through and refuses the others with the next proposal.
TEST_F(CommitmentHeaderDb, SessionsRacingForOneNumberStoreItOnce)
{
    // With three sessions one must win and two must be refused in each round.
    constexpr int kSessions = 3;
    std::vector<qint64> sessions;
    for (int i = 0; i < kSessions; ++i)
        sessions.push_back(body->openSession());
    // A round stores exactly one commitment, so the next free number grows by one and equals the
    // round's own counter. Two winners or none would upset the following rounds too.
    for (int round = 1; round <= 3; ++round) {
        // The index of the session is ignored, as the competitors send identical arguments. The
        // empty management code is accepted, unlike an unknown one.
        const int written = race(sessions, kImp, S("fnCfImpegniIns"), [&](size_t) {
            return QStringList{S("2031"), QString::number(round), S("15/03/2031"), act, S("Gara"), codCdr, S("9101"), QString(), S("10,00"),
                               QString(), kSes, S("?"), S("?")};
        });
        EXPECT_EQ(written, 1) << "round " << round;
        // Looks at the table as well as at the calls' results, so a second row with the same
        // number would show even if the results looked right.
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFIMPEGNI WHERE ESER = 2031 AND NUMIMP = ?"), {round}), S("1"));
    }
}

class WizardListsDb : public MovementChainDb {
protected:
    // Joins the first column of the rows into one text, such as "1,2". The order is that of the
    // query, so a query that may give several rows needs an ORDER BY to be comparable.
    QString list(const QString& sql)
    {
        QStringList out;
        QSqlQuery q = SqlRunner(body->connection()).query(sql);
        while (q.next())
            out << q.value(0).toString();
        return out.join(QLatin1Char(','));
    }
};

// The chain of MovementChainFixture.h: commitment 101 has 300,00 of its 1000,00 left to liquidate,
// liquidation 201 has 350,00 of its 600,00 left to pay, liquidation 202 all of its 100,00.
TEST_F(WizardListsDb, TheWizardsListsShowWhatIsLeftToLiquidateAndToPay)
{
    SqlRunner sql(body->connection());
    const QVariant cdr = codCdr.toLongLong();
    const QString numCdr = value(S("SELECT NUMCDR FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {cdr});
    // Runs before liquidation 203 is inserted, so it gives the centre to the liquidations already
    // there; 203 brings its centre number itself.
    sql.exec(S("UPDATE CFLIQUIDAZIONI SET NUMCDR = ?, CODCDR = ?"), {numCdr.toLongLong(), cdr});
    // commitment 102 wholly liquidated by liquidation 203, which its order pays in full; 103 annulled
    insert(S("CFIMPEGNI"), {{S("IDIMP"), 102}, {S("ESER"), 2026}, {S("NUMIMP"), 2}, {S("IMPINI"), qint64(5000)}});
    // The detail of 50,00 is taken up in full by liquidation 203 below, so nothing of commitment
    // 102 is left to liquidate.
    insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 102}, {S("NUMDETTIMP"), 1}, {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPINI"), qint64(5000)}});
    insert(S("CFLIQUIDAZIONI"), {{S("IDLIQ"), 203}, {S("ESER"), 2026}, {S("NUMLIQ"), 3}, {S("IDIMP"), 102}, {S("NUMCDR"), numCdr.toLongLong()}});
    insert(S("CFDETTLIQUIDAZIONI"), {{S("IDLIQ"), 203}, {S("NUMDETTLIQ"), 1}, {S("IDIMP"), 102}, {S("NUMDETTIMP"), 1}, {S("IMPINI"), qint64(5000)}});
    insert(S("CFMANDATI"), {{S("IDMAND"), 304}, {S("ESER"), 2026}, {S("NUMMAND"), 4}, {S("IDLIQ"), 203}, {S("IDIMP"), 102}});
    insert(S("CFDETTMANDATI"), {{S("IDMAND"), 304}, {S("NUMDETTMAND"), 1}, {S("IDLIQ"), 203}, {S("NUMDETTLIQ"), 1}, {S("IDIMP"), 102},
                                {S("NUMDETTIMP"), 1}, {S("IMPINI"), qint64(5000)}});
    // Commitment 103 has a detail of 50,00 and no liquidation. With its whole amount open, the
    // annulment date is the one thing that can keep it off the list.
    insert(S("CFIMPEGNI"), {{S("IDIMP"), 103}, {S("ESER"), 2026}, {S("NUMIMP"), 3}, {S("DTAANN"), S("2026-04-01")}});
    insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 103}, {S("NUMDETTIMP"), 1}, {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPINI"), qint64(5000)}});

    EXPECT_EQ(list(S("SELECT NUMIMP FROM VWFRMCFIMPDISPLIQ WHERE ESER = 2026 ORDER BY NUMIMP")), S("1"));
    // every column the liquidation wizard reads from its commitment row
    EXPECT_NO_THROW(sql.query(S("SELECT ESER, NUMIMP, DTAIMP, CODRESP, DESESTESA, ID, IDIMP, IDATTO, NUMATTO, DTAATTO, IDTIPOATTO, OGGETTO, "
                                "NUMCDR, IDCAPITOLO, CAP, ART, IMPINI, CODSES, TMSLOCK, CODCDR, CODGESTIMP, DESGESTIMP, UEB FROM VWFRMCFIMPDISPLIQ")));
    // The list shows the commitment's own 1000,00 and not the 300,00 still open: what is left
    // decides whether the row appears, not the amount shown.
    EXPECT_EQ(cents(S("SELECT IMPINI FROM VWFRMCFIMPDISPLIQ WHERE IDIMP = 101")), 100000);

    // Liquidation number 3 is missing because order 304 uses up its 50,00.
    EXPECT_EQ(list(S("SELECT NUMLIQ FROM VWFRMCFLIQDISPMAND WHERE ESER = 2026 ORDER BY NUMLIQ")),
              S("1,2"));
    // A column missing from the view makes the query throw. This checks the names the wizard
    // reads, not the values.
    EXPECT_NO_THROW(sql.query(S("SELECT ESER, NUMLIQ, DTALIQ, CAP, ART, OGGETTO, IMPINI, DESESTESA, IDLIQ, IDIMP, NUMCDR, CODRESP, "
                                "IDCAPITOLO, TMSLOCK FROM VWFRMCFLIQDISPMAND")));
    EXPECT_EQ(value(S("SELECT ESER || ' ' || NUMCDR FROM VWFRMCFLIQCDR")), S("2026 ") + numCdr);
    EXPECT_FALSE(value(S("SELECT DESCDR FROM VWFRMCFLIQCDR")).isEmpty());

    // the centre's and year's liquidations for this session only
    const CallResult v = call(S("PkGestSpeseLiq"), S("fnVWFRMCFLIQDISPMAND"), {numCdr, S("2026"), kSes, S("?")});
    ASSERT_EQ(v.result, 1) << v.errDiag.toStdString();
    // The name of the result ends in the session's own text, so two sessions asking at once get
    // separate results.
    EXPECT_EQ(v.values.at(3), S("VWFRMCFLIQDISPMAND_") + body->sessionText());
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM ") + v.values.at(3)), S("2"));
    const CallResult other = call(S("PkGestSpeseLiq"), S("fnVWFRMCFLIQDISPMAND"), {S("999"), S("2026"), kSes, S("?")}, rossi);
    // A centre without liquidations is answered with an empty result and is not a failure, in
    // contrast to the missing centre at the end.
    ASSERT_EQ(other.result, 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM ") + other.values.at(3)), S("0"));
    // Read again after the other session's call, to show that its empty result did not replace
    // this one.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM ") + v.values.at(3)), S("2"));
    EXPECT_EQ(call(S("PkGestSpeseLiq"), S("fnVWFRMCFLIQDISPMAND"), {QString(), S("2026"), kSes, S("?")}).result, 0);
}

} // namespace
