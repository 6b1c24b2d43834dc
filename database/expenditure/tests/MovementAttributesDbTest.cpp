// The single-attribute updates of expenditure movements and their details: what each writes, that
// the form's lock survives them, and what is refused (no lock, an order in a treasury list, values
// that are not valid), with nothing written.

#include "database/economic/journal/tests/MovementEntriesCheck.h"
#include "database/expenditure/tests/MovementChainFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Runs the single-attribute calls against the shared movement chain and compares what the database
// then holds. Set-up locks commitment 101 once, and that lock also covers liquidation 201 and
// order 301, so the tests write at all three levels without locking again. Accepted calls are
// checked by reading the written columns back, refused ones by a fragment of their message and by
// stamps or links that must stay as they were. Later tests move a liquidation to another
// commitment, cancel an order, and repeat the move with the journal on.
class MovementAttributesDb : public MovementChainDb {
protected:
    void SetUp() override
    {
        // The base set-up inserts the chain, so it has to run before the lock: lockImp reads the
        // current stamp of row 101 and passes it along.
        MovementChainDb::SetUp();
        // A fatal failure here also keeps the test body from running, so no test goes on without
        // the lock.
        ASSERT_EQ(lockImp(101).result, 1);
        // MIN over an empty table is NULL, which value() gives back as the text "<null>". In that
        // case act 77 is inserted, so that the updates that name an act have one that exists.
        act = value(S("SELECT MIN(IDATTO) FROM CFATTI"));
        if (act == S("<null>")) {
            act = S("77");
            insert(S("CFATTI"), {{S("IDATTO"), 77}, {S("NUMATTO"), 12}});
        }
    }
    // Key of an existing act, kept as text because it serves both as a call argument and as the
    // start of an expected value.
    QString act;
};

TEST_F(MovementAttributesDb, EachUpdateWritesItsAttributeAndTheLockStaysUsable)
{
    // codes of the lists the dialogs choose from
    const QString account = value(S("SELECT MIN(CODCONTO) FROM CFCONTITESORERIA"));
    // These codes are read from the database rather than written into the test, and the loop below
    // stops the test if one of the lists is empty. Otherwise "<null>" would be passed on as if it
    // were a code.
    const QString charge = value(S("SELECT MIN(CODSPESE) FROM CFCODSPESE"));
    const QString imputation = value(S("SELECT MIN(CODTIPOIMP) FROM CFTIPIIMPUTAZ WHERE APP = 'S'"));
    const QString plan = value(S("SELECT MIN(IDDESPFIN) FROM CFDESPIANOFIN WHERE APP = 'U'"));
    for (const QString& code : {account, charge, imputation, plan})
        ASSERT_NE(code, S("<null>"));
    // The rows run in order on the same three movements. Several show a conversion: the text
    // before and after the ‡ goes to OGGETTO and OGGETTO__1, a small "s" is stored as "S", and
    // 02/03/2026 is read as day and month and becomes 2026-03-02. The CUP/CIG call picks its table
    // by a letter, "I" for the commitment's detail and "M" for the order's.
    const struct {
        const char *package, *fn;
        // The loop appends the session, so a row must not contain it.
        QStringList args; // before the session
        const char* check; // SQL of the written values
        // A leading "|" is a marker for the loop and not only a separator: a value that starts
        // with it gets the act's key put in front.
        QString expected;  // with "|" first: the act before it
    } cases[] = {
        {"pkGestSpeseImp", "fnCFImpegniOggAttUpd", {S("101"), act, S("Nuovo oggetto‡Neuer Gegenstand")},
         "SELECT IDATTO || '|' || OGGETTO || '|' || OGGETTO__1 FROM CFIMPEGNI WHERE IDIMP = 101", S("|Nuovo oggetto|Neuer Gegenstand")},
        {"pkGestSpeseLiq", "fnCFLiquidazioniOggAttUpd", {S("201"), QString(), S("Liquidazione")},
         "SELECT COALESCE(CAST(IDATTO AS VARCHAR(9)), '-') || '|' || OGGETTO FROM CFLIQUIDAZIONI WHERE IDLIQ = 201", S("-|Liquidazione")},
        {"pkGestSpeseMand", "fnCFMandatiOggAttUpd", {S("301"), act, S("Mandato")},
         "SELECT OGGETTO FROM CFMANDATI WHERE IDMAND = 301", S("Mandato")},
        {"pkGestSpeseMand", "fnCFMandFlagCopUpd", {S("301"), S("S")}, "SELECT FLACOPERTURA FROM CFMANDATI WHERE IDMAND = 301", S("S")},
        {"pkGestSpeseMand", "fnCFMandContoTesor", {S("301"), account}, "SELECT CODCONTOTESOR FROM CFMANDATI WHERE IDMAND = 301", account},
        {"pkGestSpeseMand", "fnCFMandBolloSpeImputazUpd", {S("301"), S("E"), charge, imputation},
         "SELECT BOLLO || '|' || CODSPESE || '|' || CODTIPOIMP FROM CFMANDATI WHERE IDMAND = 301", S("E|") + charge + S("|") + imputation},
        {"pkGestSpeseMand", "fnCFDettMandIdAllegUpd", {S("301"), S("1"), S("5"), S("s")},
         "SELECT IDALLEGPAG || FLSOMMELEX FROM CFDETTMANDATI WHERE IDMAND = 301", S("5S")},
        {"pkGestSpeseMand", "fnCFDettMandCodVersUpd", {S("301"), S("1"), S("V7")}, "SELECT CODVERS FROM CFDETTMANDATI WHERE IDMAND = 301", S("V7")},
        {"pkGestSpeseMand", "fnCFDettMandPFinCofogUpd", {S("301"), S("1"), plan, S("01.3")},
         "SELECT IDDESPFIN || ' ' || SIGLACOFOG FROM CFDETTMANDATI WHERE IDMAND = 301", plan + S(" 01.3")},
        {"pkGestSpeseMand", "fnCFDettMICUPCIGUpd", {S("101"), S("1"), S("I"), S("J12B34000000001"), S("Z0A1B2C3D4")},
         "SELECT CODCUP || CODCIG FROM CFDETTIMPEGNI WHERE IDIMP = 101", S("J12B34000000001Z0A1B2C3D4")},
        {"pkGestSpeseMand", "fnCFDettMICUPCIGUpd", {S("301"), S("1"), S("M"), QString(), S("Z9")},
         "SELECT COALESCE(CODCUP, '-') || CODCIG FROM CFDETTMANDATI WHERE IDMAND = 301", S("-Z9")},
        {"pkGestSpeseMand", "fnCfMandatiAnn", {S("301"), S("02/03/2026"), S("Errore")}, "SELECT DTAANN || MOTIVAZANN FROM CFMANDATI WHERE IDMAND = 301",
         S("2026-03-02Errore")},
    };
    // Each call must succeed before its value is read. The assertion ends the test at the first
    // refusal, because the later rows and the lock checks build on the same movements.
    for (const auto& c : cases) {
        QStringList args = c.args;
        args << kSes;
        // The cancellation takes one more argument after the session, so it can only be added once
        // the session is in place.
        if (S(c.fn) == QLatin1String("fnCfMandatiAnn"))
            args << S("?");
        const CallResult r = call(S(c.package), S(c.fn), args);
        ASSERT_EQ(r.result, 1) << c.fn << ": " << r.errDiag.toStdString();
        QString expected = c.expected;
        // With act 77, "|Nuovo oggetto|Neuer Gegenstand" becomes "77|Nuovo oggetto|Neuer
        // Gegenstand", which is what the joined columns of commitment 101 return.
        if (expected.startsWith(QLatin1Char('|')))
            expected.prepend(act);
        EXPECT_EQ(value(S(c.check)), expected) << c.fn;
    }
    // the lock moved onto every new stamp: the form's next write under it still passes
    EXPECT_EQ(call(S("pkGestSpeseImp"), S("fnCFImpCodGestUpd"), {S("101"), QString(), kSes}).result, 1);
    // The detail cannot go while liquidations 201 and 202 draw on it. A refusal is the expected
    // answer here, and the lock must outlive it, as the next line checks.
    EXPECT_EQ(call(S("pkGestSpeseImp"), S("fnCfDettImpDel"), {S("101"), S("1"), kSes, S("S")}).result, 0) << "still liquidated";
    EXPECT_EQ(holder(S("CFIMPEGNI"), 101), QString::number(body->sessionCode()));
}

TEST_F(MovementAttributesDb, RefusedUpdatesWriteNothing)
{
    // Puts order 301 in a treasury list by plain SQL. Set-up has already locked it, so the refusal
    // of the flag update comes from the list and not from a missing lock.
    SqlRunner(body->connection()).exec(S("UPDATE CFMANDATI SET NUMDISTINTA = 4 WHERE IDMAND = 301"));
    // The second session takes order 303. The same order then serves two purposes: calls from the
    // first session are refused because of the holder, and calls from the second get past the lock
    // and fail on their values.
    ASSERT_EQ(lockMand(303, rossi).result, 1);
    // The fixture gives order 303 no detail. The calls that name detail 1 need one, and its
    // creditor is what the payment data are compared with.
    insert(S("CFDETTMANDATI"), {{S("IDMAND"), 303}, {S("NUMDETTMAND"), 1}, {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPINI"), qint64(100)}});
    // Taken after the preparations above, which change these tables themselves. From here on the
    // refused calls must leave the order stamps alone.
    const QString stamps = value(S("SELECT MAX(TMSLOCK) || MIN(TMSLOCK) FROM CFMANDATI")) + value(S("SELECT MAX(TMSLOCK) FROM CFDETTMANDATI"));
    const struct {
        const char *package, *fn;
        QStringList args;
        const char* message;
        // Rows that leave this out run in the fixture's own session. Setting it to true makes the
        // holder of order 303 the caller, so that the check of the value is reached.
        bool byRossi = false;
    } cases[] = {
        {"pkGestSpeseMand", "fnCFMandFlagCopUpd", {S("301"), S("S")}, "distinta di tesoreria: non può essere cambiato."},
        {"pkGestSpeseMand", "fnCFMandFlagCopUpd", {S("302"), S("S")}, "non è bloccato da questa sessione"},
        {"pkGestSpeseImp", "fnCFImpegniOggAttUpd", {S("101"), QString(), QString()}, "L'oggetto è obbligatorio"},
        {"pkGestSpeseImp", "fnCFImpegniOggAttUpd", {S("101"), S("987654"), S("Oggetto")}, "L'atto 987654 non esiste"},
        {"pkGestSpeseImp", "fnCFImpCodGestUpd", {S("101"), S("NOCODE")}, "codice gestionale NOCODE non esiste"},
        {"pkGestSpeseImp", "fnCFImpegniDestUsoUpd", {S("101"), S("987654")}, "non è del capitolo"},
        {"pkGestSpeseMand", "fnCFMandBolloSpeImputazUpd", {S("303"), S("E"), S("NOSPESE"), QString()}, "Il codice spese NOSPESE non esiste", true},
        {"pkGestSpeseMand", "fnCFMandBolloSpeImputazUpd", {S("303"), S("E"), QString(), S("NOTIPO")}, "tipo di imputazione NOTIPO non esiste", true},
        {"pkGestSpeseMand", "fnCFMandContoTesor", {S("303"), S("NOCONTO")}, "Il conto di tesoreria NOCONTO non esiste", true},
        {"pkGestSpeseMand", "fnCFDettMandPFinCofogUpd", {S("303"), S("1"), S("U.9.99"), QString()}, "piano finanziario U.9.99 non esiste", true},
        {"pkGestSpeseMand", "fnCFDettMICUPCIGUpd", {S("101"), S("1"), S("X"), QString(), QString()}, "Tipo di movimento non valido"},
        {"pkGestSpeseMand", "fnCFDettMICUPCIGUpd", {S("101"), S("1"), S("I"), S("J12B340000000012345"), QString()}, "CODCUP"},
        {"pkGestSpeseMand", "fnCFMandBolloSpeImputazUpd", {S("303"), S("E"), QString(), QString()}, "in uso dall'utente ROSSI"},
        // ROSSI's own order
        {"pkGestSpeseMand", "fnCFMandBolloSpeImputazUpd", {S("303"), S("Z"), QString(), QString()}, "Codice del bollo non valido", true},
        {"pkGestSpeseMand", "fnDatiPagamUpd", {S("303"), S("1"), other, S("1")}, "non è quello del dettaglio", true},
        {"pkGestSpeseMand", "fnDatiPagamUpd", {S("303"), S("1"), subject, S("99")}, "non è del creditore", true},
    };
    // Expectations, not assertions, so one wrong refusal does not hide the rows after it.
    for (const auto& c : cases) {
        QStringList args = c.args;
        args << kSes;
        // Session 0 stands for the fixture's own session. The session text among the arguments
        // stays the same for both callers; only this last parameter tells them apart.
        const CallResult r = call(S(c.package), S(c.fn), args, c.byRossi ? rossi : 0);
        EXPECT_EQ(r.result, 0) << c.fn;
        EXPECT_TRUE(r.errDiag.contains(S(c.message))) << c.fn << ": " << r.errDiag.toStdString();
    }
    // Compares the same joined stamps as before the loop, so a refused call that had stamped an
    // order would show here even if its columns looked unchanged.
    EXPECT_EQ(value(S("SELECT MAX(TMSLOCK) || MIN(TMSLOCK) FROM CFMANDATI")) + value(S("SELECT MAX(TMSLOCK) FROM CFDETTMANDATI")), stamps);
    // For commitment 101 the contents are checked instead: the subject is still the fixture's
    // "Fornitura", and the management code is still NULL, shown as "-".
    EXPECT_EQ(value(S("SELECT COALESCE(OGGETTO, '') || COALESCE(CODGEST, '-') FROM CFIMPEGNI WHERE IDIMP = 101")), S("Fornitura-"));

    // a payment method of the detail's creditor, with the kind of payment it is
    const QString method = value(S("SELECT MIN(NUMPAG) FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEB = ?"), {subject.toLongLong()});
    // The counterpart of the two refused payment updates: the same order and detail, with the
    // right creditor and one of that creditor's own methods. It runs in the second session, which
    // holds order 303.
    const CallResult pay = call(S("pkGestSpeseMand"), S("fnDatiPagamUpd"), {S("303"), S("1"), subject, method, kSes}, rossi);
    ASSERT_EQ(pay.result, 1) << pay.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT NUMPAG FROM CFDETTMANDATI WHERE IDMAND = 303")), method);
    // The call passes only the method's number. The kind of payment on the detail has to be looked
    // up from the creditor's record, so the two are compared.
    EXPECT_EQ(value(S("SELECT IDTIPOPAG FROM CFDETTMANDATI WHERE IDMAND = 303")),
              value(S("SELECT IDTIPOPAG FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEB = ? AND NUMPAG = ?"), {subject.toLongLong(), method.toLongLong()}));
}

// Liquidation 201 (600,00 of the subject, paid in part by order 301, with an invoice) moves to
// another commitment.
TEST_F(MovementAttributesDb, ALiquidationMovesToAnotherCommitmentsDetailOfItsCreditorWithItsOrdersAndInvoices)
{
    // Commitment 102 has two details. The first, of 900,00, would be large enough but belongs to
    // another creditor; the second, of 500,00, is the right creditor's but 100,00 short of the
    // 600,00 of liquidation 201. A move that ignored the creditor would wrongly pass on the first.
    insert(S("CFIMPEGNI"), {{S("IDIMP"), 102}, {S("ESER"), 2026}, {S("NUMIMP"), 2}});
    insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 102}, {S("NUMDETTIMP"), 1}, {S("IDCREDDEB"), other.toLongLong()}, {S("IMPINI"), qint64(90000)}});
    insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 102}, {S("NUMDETTIMP"), 2}, {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPINI"), qint64(50000)}});
    // Commitment 103 has money enough but no detail of the liquidation's creditor, so only the
    // creditor check can refuse it.
    insert(S("CFIMPEGNI"), {{S("IDIMP"), 103}, {S("ESER"), 2026}, {S("NUMIMP"), 3}});
    insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 103}, {S("NUMDETTIMP"), 1}, {S("IDCREDDEB"), other.toLongLong()}, {S("IMPINI"), qint64(90000)}});
    // Tries to move liquidation 201 to the given commitment. The caller names no detail; the call
    // finds the one of the same creditor.
    const auto change = [&](const char* target) { return call(S("pkGestSpeseLiq"), S("fnCambioImp"), {S("201"), S(target), kSes, S("?")}); };
    // Shows in one text where the commitment is recorded: the liquidation, its detail, the order's
    // detail, the invoice link and the order's header. At the start this gives "101 101/1 101/1
    // 101 101". The joins yield one row because 201 has one detail, one order and one link; a
    // second of any would multiply it.
    const auto where = [&] {
        return value(S("SELECT l.IDIMP || ' ' || d.IDIMP || '/' || d.NUMDETTIMP || ' ' || m.IDIMP || '/' || m.NUMDETTIMP || ' ' || f.IDIMP || ' ' || o.IDIMP "
                       "FROM CFLIQUIDAZIONI l JOIN CFDETTLIQUIDAZIONI d ON d.IDLIQ = l.IDLIQ JOIN CFDETTMANDATI m ON m.IDLIQ = l.IDLIQ "
                       "JOIN CFFATFIN f ON f.IDLIQ = l.IDLIQ JOIN CFMANDATI o ON o.IDMAND = m.IDMAND WHERE l.IDLIQ = 201"));
    };
    // One row for each reason to refuse: the commitment it is already on, one without the
    // creditor, one with too little left, and one that does not exist.
    const struct {
        const char* target;
        const char* message;
    } refused[] = {
        {"101", "già di questo impegno"},
        {"103", "L'impegno n. 3/2026 non ha un dettaglio del creditore"},
        {"102", "L'impegno n. 2/2026, dettaglio 2: non ha abbastanza da liquidare, mancano € 100,00"},
        {"999", "non esiste più"},
    };
    for (const auto& r : refused) {
        const CallResult c = change(r.target);
        EXPECT_EQ(c.result, 0) << r.target;
        EXPECT_TRUE(c.errDiag.contains(S(r.message))) << r.target << ": " << c.errDiag.toStdString();
    }
    // Read after all four refusals, so a move stopped halfway would show as a mix of commitments.
    EXPECT_EQ(where(), S("101 101/1 101/1 101 101"));

    // Raises detail 2 to exactly the 600,00 of the liquidation. From here the amount is no longer
    // a reason to refuse, and the next refusal can only come from the lock.
    SqlRunner(body->connection()).exec(S("UPDATE CFDETTIMPEGNI SET IMPINI = 60000 WHERE IDIMP = 102 AND NUMDETTIMP = 2"));
    // The first session holds only the commitment that 201 leaves. The commitment it goes to must
    // not be held by someone else either.
    ASSERT_EQ(lockImp(102, rossi).result, 1);
    const CallResult held = change("102");
    EXPECT_EQ(held.result, 0);
    EXPECT_TRUE(held.errDiag.contains(S("ROSSI"))) << held.errDiag.toStdString();
    // The second session must let go before the move is tried again. The first session does not
    // lock 102 itself, and the move still passes.
    ASSERT_EQ(releaseImp(102, rossi).result, 1);

    const CallResult moved = change("102");
    ASSERT_EQ(moved.result, 1) << moved.errDiag.toStdString();
    // All five places follow, and the details now name detail 2, the creditor's own, not detail 1.
    EXPECT_EQ(where(), S("102 102/2 102/2 102 102"));
    // Of the 1000,00 on detail 101/1 only the 100,00 of liquidation 202 is still drawn, which
    // leaves 900,00, or 90000 in cents.
    EXPECT_EQ(cents(S("SELECT DISPLIQ FROM VWFRMCFDETTIMP WHERE IDIMP = 101 AND NUMDETTIMP = 1")), 90000) << "only 202 is left on it";
    // The moved 600,00 uses up the whole of the raised detail, so an exact fit is accepted and
    // leaves nothing.
    EXPECT_EQ(cents(S("SELECT DISPLIQ FROM VWFRMCFDETTIMP WHERE IDIMP = 102 AND NUMDETTIMP = 2")), 0);
}

TEST_F(MovementAttributesDb, ACancellationNeedsADateFromTheOrdersOnAndAReasonAndHappensOnce)
{
    // Order 302 hangs on no commitment, so the lock taken in set-up does not cover it and it needs
    // its own.
    ASSERT_EQ(lockMand(302).result, 1);
    // The order of the rows matters. Order 302 is dated 02/03/2026: the day before is refused, the
    // same day is accepted, and the last row can fail as already cancelled only because the row
    // before it succeeded.
    const struct {
        const char *date, *reason;
        int result;
        const char* message;
    } cases[] = {
        {"", "Errore", 0, "data di annullamento è obbligatoria"},
        {"01/03/2026", "Errore", 0, "non può precedere quella del mandato (02/03/2026)"},
        {"02/03/2026", "", 0, "motivazione"},
        {"02/03/2026", "Errore", 1, ""},
        {"03/03/2026", "Errore", 0, "è già annullato"},
    };
    for (const auto& c : cases) {
        const CallResult r = call(S("pkGestSpeseMand"), S("fnCfMandatiAnn"), {S("302"), S(c.date), S(c.reason), kSes, S("?")});
        EXPECT_EQ(r.result, c.result) << c.date << " " << c.reason;
        EXPECT_TRUE(r.errDiag.contains(S(c.message))) << r.errDiag.toStdString();
    }
    // Still the date of the accepted row; the second cancellation, with 03/03/2026, has not
    // replaced it.
    EXPECT_EQ(value(S("SELECT DTAANN FROM CFMANDATI WHERE IDMAND = 302")), S("2026-03-02"));
}

// With the journal on, the invoice links a liquidation takes to another commitment are booked on
// that commitment, and the commitment it left stands for what it still covers.
using AttributeEntriesDb = WithMovementEntries<MovementAttributesDb>;

TEST_F(AttributeEntriesDb, TheLinksOfAMovedLiquidationAreBookedOnTheNewCommitment)
{
    // the chain's commitment on a chapter of its own
    const qint64 chapter = 9901;
    // Both commitments are put on this one chapter, so the move changes the commitment of the link
    // and not its chapter.
    insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), chapter}, {S("ESER"), 2026}, {S("APP"), S("S")}, {S("CAP"), 9901}, {S("ART"), 1},
                                {S("CODCDR"), codCdr.toLongLong()}, {S("STANZINI"), qint64(100000000)}});
    SqlRunner(body->connection()).exec(S("UPDATE CFIMPEGNI SET IDCAPITOLO = ? WHERE IDIMP = 101"), {chapter});
    // the chain's invoice link of a purchase invoice
    insert(S("CIFATTURE"), {{S("IDFATT"), 801}, {S("FLACQVEN"), S("A")}, {S("ESER"), 2026}, {S("NUMFAT"), S("A-1")}, {S("NUMPROT"), 1},
                            {S("DTAFAT"), S("2026-02-01")}, {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPFATT"), qint64(25000)}});
    // The fixture's link 901 names no invoice. It is tied to the purchase invoice just inserted,
    // whose 250,00 equal the amount of the link.
    SqlRunner(body->connection()).exec(S("UPDATE CFFATFIN SET IDFATT = 801 WHERE IDFATFIN = 901"));
    linkChapters();
    insert(S("CFIMPEGNI"), {{S("IDIMP"), 102}, {S("ESER"), 2026}, {S("NUMIMP"), 2}, {S("IDCAPITOLO"), chapter}});
    // A detail of 1500,00 for the same creditor leaves ample room for the 600,00, so neither
    // amount nor creditor can stop this move.
    insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 102}, {S("NUMDETTIMP"), 1}, {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPINI"), qint64(150000)}});
    const CallResult moved = call(S("pkGestSpeseLiq"), S("fnCambioImp"), {S("201"), S("102"), kSes, S("?")});
    ASSERT_EQ(moved.result, 1) << moved.errDiag.toStdString();
    // Both sides are checked, the commitment left and the one reached. The chain's single link
    // should be counted under 102 and none under 101.
    for (int commitment : {101, 102}) {
        const QString links = value(S("SELECT COUNT(*) FROM CFFATFIN WHERE IDIMP = ?"), {commitment});
        // arg() fills each %1 with the same count, so the text demands that every link is booked
        // and balanced: "rows 1, booked 1, balanced 1, listed 0" for 102, and zeros throughout for
        // 101.
        EXPECT_EQ(entriesOf(S("CFFATFIN"), S("IDIMP"), commitment), S("rows %1, booked %1, balanced %1, listed 0").arg(links)) << commitment;
        // The view must list neither commitment, whether for its details or for its invoice links.
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWPRNCEMOVSENZAREG WHERE IDMOV = ? AND TABELLA IN ('CFDETTIMPEGNI', 'CFFATFIN')"), {commitment}), S("0"))
            << commitment;
    }
    EXPECT_EQ(orphanEntries(), 0);
}

} // namespace
