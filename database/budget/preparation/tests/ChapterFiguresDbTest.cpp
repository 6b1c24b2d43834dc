// One chapter's figures read from every place that shows them: a commitment with detail and header
// variations, a cancelled commitment, liquidations, payment orders with a reduction and a cancelled
// one, and a residue of the year before, seeded through the stored functions on chapters of the
// test's own. Each place must give the figure worked out by hand.

#include "database/budget/preparation/tests/PreparationDbFixture.h"
#include "database/budget/structure/Figures.h"
#include "database/budget/variations/BudgetVariationsDatabase.h"
#include "database/expenditure/prints/ExpenditurePrintsDatabase.h"
#include "database/final_accounts/FinalAccountsDatabase.h"
#include "database/treasury/TreasuryDatabase.h"
#include "values/Amount.h"
#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"

#include <QDate>
#include <QSqlRecord>
#include <functional>

using namespace corvan;
using namespace corvan::db;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The chapters: A carries the scenario; B (other unit) and C (other centre) share its number and
// article; A0, B0 and C0 are their chapters of the year before, A0 with a residue.
constexpr qint64 kA = 990001, kB = 990002, kC = 990003, kA0 = 990011, kB0 = 990012, kC0 = 990013;
constexpr qint64 kCap = 9040, kArt = 1;
constexpr qint64 kCommitment = 990101, kCancelled = 990102, kResidue = 990103;
constexpr qint64 kLiq1 = 990201, kLiq2 = 990202, kOrder = 990301, kCancelledOrder = 990302;

class ChapterFiguresDb : public corvan::db::testing::PreparationDb {
protected:
    // the packages of commitments, liquidations and payment orders
    const QString kImp = S("pkGestSpeseImp"), kLiq = S("PkGestSpeseLiq"), kMand = S("pkGestSpeseMand");

    static void SetUpTestSuite()
    {
        corvan::db::testing::PreparationDb::SetUpTestSuite();
        // the posting of a budget variation weighs a cut against the committed figure
        RegisterBudgetVariationsDatabase();
        // the cash situation
        RegisterTreasuryDatabase();
        // the expenditure prints
        RegisterExpenditurePrintsDatabase();
        // the year-end account
        RegisterFinalAccountsDatabase();
    }

    void SetUp() override
    {
        corvan::db::testing::PreparationDb::SetUp();
        year = count(S("SELECT MAX(ESER) FROM CFCAPITOLIPEG WHERE APP = 'S'"));
        ASSERT_GT(year, 0);
        cdr = value(S("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA"));
        subject = value(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB"));
        const QVariantHash model = chapterRow();
        const QString ueb = model.value(S("UEB")).toString();
        const QString otherUeb = value(S("SELECT MIN(UEB) FROM CFCAPITOLIPEG WHERE APP = 'S' AND UEB <> ?"), {ueb});
        const QString otherCdr = value(S("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA WHERE CODCDR <> ?"), {model.value(S("CODCDR"))});
        ASSERT_NE(otherUeb, S("<null>"));
        ASSERT_NE(otherCdr, S("<null>"));
        for (const auto& [id, eser, unit, centre] :
             {std::tuple{kA, year, ueb, model.value(S("CODCDR")).toString()}, {kB, year, otherUeb, model.value(S("CODCDR")).toString()},
              {kC, year, ueb, otherCdr}, {kA0, year - 1, ueb, model.value(S("CODCDR")).toString()},
              {kB0, year - 1, otherUeb, model.value(S("CODCDR")).toString()}, {kC0, year - 1, ueb, otherCdr}}) {
            QVariantHash row = model;
            row[S("IDCAPITOLO")] = id;
            row[S("ESER")] = eser;
            row[S("CAP")] = kCap;
            row[S("ART")] = kArt;
            row[S("UEB")] = unit;
            row[S("CODCDR")] = centre.toLongLong();
            row[S("STANZINI")] = qint64(id == kA ? 800000 : 100000);
            row[S("VARAUM")] = qint64(0);
            row[S("VARDIM")] = qint64(0);
            insert(S("CFCAPITOLIPEG"), row);
        }
        seed();
    }

    QVariantHash chapterRow(const QString& app = S("S"))
    {
        QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT * FROM CFCAPITOLIPEG WHERE APP = ? AND ESER = ? ORDER BY IDCAPITOLO"), {app, year});
        QVariantHash row;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                row.insert(q.record().fieldName(i).toUpper(), q.value(i));
        return row;
    }
    // A chapter like `model` with its own key, year, number (article kArt) and appropriation, no variations.
    void addChapter(QVariantHash model, qint64 id, qint64 eser, qint64 cap, qint64 appropriation)
    {
        model[S("IDCAPITOLO")] = id;
        model[S("ESER")] = eser;
        model[S("CAP")] = cap;
        model[S("ART")] = kArt;
        model[S("STANZINI")] = appropriation;
        model[S("VARAUM")] = qint64(0);
        model[S("VARDIM")] = qint64(0);
        insert(S("CFCAPITOLIPEG"), model);
    }
    void insert(const QString& table, const QVariantHash& v)
    {
        RunInTransaction(body->connection(), [&](SqlRunner& sql) { InsertRow(sql, *FindTable(table), v); });
    }
    QString date(int month, int day, qint64 y = 0) const { return QDate(int(y ? y : year), month, day).toString(S("dd/MM/yyyy")); }
    QString iso(int month, int day, qint64 y = 0) const { return QDate(int(y ? y : year), month, day).toString(Qt::ISODate); }

    CallResult call(const QString& package, const QString& fn, QStringList args)
    {
        for (QString& a : args)
            if (a == S("<SES>"))
                a = body->sessionText();
        return ExecuteCall(body->connection(), body->bodyUser(), package, fn, args);
    }
    void ok(const CallResult& r, const char* what) { ASSERT_EQ(r.result, 1) << what << ": " << r.errDiag.toStdString(); }
    // A movement header written as its entity's insertion does, then held as the form's modify mode holds it.
    void header(const QString& package, const QString& entity, const QString& table, const QString& key, qint64 id, QVariantHash v)
    {
        v.insert(key, id);
        v.insert(S("ESER"), v.value(S("ESER"), year));
        insert(table, v);
        const QString stamp = value(S("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(table, key), {id});
        ok(call(package, S("fn%1RLkDph").arg(entity), {QString::number(id), S("<SES>"), stamp, S("?")}), "lock");
    }

    void seed()
    {
        const QString id = QString::number(kCommitment);
        header(kImp, S("CfImpegni"), S("CFIMPEGNI"), S("IDIMP"), kCommitment,
               {{S("NUMIMP"), 9001}, {S("DTAIMP"), iso(1, 15)}, {S("IDCAPITOLO"), kA}, {S("IMPINI"), qint64(300000)}});
        for (const char* amount : {"1000,00", "2000,00"})
            ok(call(kImp, S("fnCFDettImpIns"), {id, date(1, 15), QString(), S("Fornitura"), cdr, subject, QString(), S(amount), S("N"), S("N"),
                                                 S("<SES>"), S("?")}),
               "commitment detail");
        // +500,00 and -300,00 on the second detail, and the saving (type 4) of 100,00
        for (const auto& [type, amount] : {std::pair{"1", "500,00"}, {"2", "300,00"}, {"4", "100,00"}})
            ok(call(kImp, S("fnCfStorniImpIns"), {id, S("2"), QString(), S("Variazione"), cdr, date(2, 1), S(type), S(amount), S("<SES>"), S("?")}),
               "detail variation");
        ok(call(kImp, S("fnCFStorniImpTestataIns"), {id, S("0"), date(2, 2), S("Aumento"), S("1"), S("400,00"), S("N"), QString(), S("N"),
                                                        S("<SES>"), S("?")}),
           "header variation");
        header(kImp, S("CfImpegni"), S("CFIMPEGNI"), S("IDIMP"), kCancelled,
               {{S("NUMIMP"), 9002}, {S("DTAIMP"), iso(1, 16)}, {S("IDCAPITOLO"), kA}, {S("IMPINI"), qint64(45000)}, {S("DTAANN"), iso(1, 20)}});

        // 1200,00 on the second detail, 1000,00 on the first
        for (const auto& [liq, detail, amount, cents] : {std::tuple{kLiq1, "2", "1200,00", 120000}, {kLiq2, "1", "1000,00", 100000}}) {
            header(kLiq, S("CfLiquidazioni"), S("CFLIQUIDAZIONI"), S("IDLIQ"), liq,
                   {{S("NUMLIQ"), int(liq - kLiq1 + 9001)}, {S("DTALIQ"), iso(3, 1)}, {S("IDIMP"), kCommitment}, {S("IMPINI"), qint64(cents)}});
            ok(call(kLiq, S("fnCFDettLiquidIns"), {QString::number(liq), date(3, 1), QString(), S("Liquidazione"), cdr, S(amount), id, S(detail),
                                                    S("<SES>"), S("?")}),
               "liquidation detail");
        }

        // 700,00 + 600,00 reduced by 100,00 on its first detail; an order of 300,00 cancelled
        header(kMand, S("CfMandati"), S("CFMANDATI"), S("IDMAND"), kOrder,
               {{S("NUMMAND"), 9001}, {S("DTAMAND"), iso(4, 1)}, {S("IDIMP"), kCommitment}, {S("IDCAPITOLO"), kA}, {S("IMPINI"), qint64(130000)}});
        for (const auto& [liq, amount] : {std::pair{kLiq1, "700,00"}, {kLiq2, "600,00"}})
            ok(call(kMand, S("fnCFDettMandatiIns"), {QString::number(kOrder), QString::number(liq), S("1"), date(4, 1), QString(), S("Mandato"), cdr,
                                                      S(amount), QString(), QString(), S("<SES>"), S("S"), S("?")}),
               "order detail");
        ok(call(kMand, S("fnCFStorniMandIns"), {QString::number(kOrder), S("1"), QString::number(year), QString(), S("1"), S("Storno"), cdr,
                                                 date(4, 10), S("100,00"), S("0"), S("<SES>"), S("?")}),
           "reduction");
        header(kMand, S("CfMandati"), S("CFMANDATI"), S("IDMAND"), kCancelledOrder,
               {{S("NUMMAND"), 9002}, {S("DTAMAND"), iso(4, 2)}, {S("IDIMP"), kCommitment}, {S("IDCAPITOLO"), kA}, {S("IMPINI"), qint64(30000)}});
        ok(call(kMand, S("fnCFDettMandatiIns"), {QString::number(kCancelledOrder), QString::number(kLiq2), S("1"), date(4, 2), QString(),
                                                  S("Mandato"), cdr, S("300,00"), QString(), QString(), S("<SES>"), S("S"), S("?")}),
           "cancelled order detail");
        ok(call(kMand, S("fnCfMandatiAnn"), {QString::number(kCancelledOrder), date(4, 5), S("Errore"), S("<SES>"), S("?")}), "order cancellation");

        // the year before: 900,00 committed on A0, nothing paid by its end
        header(kImp, S("CfImpegni"), S("CFIMPEGNI"), S("IDIMP"), kResidue,
               {{S("ESER"), year - 1}, {S("NUMIMP"), 9003}, {S("DTAIMP"), iso(6, 1, year - 1)}, {S("IDCAPITOLO"), kA0}, {S("IMPINI"), qint64(90000)}});
        ok(call(kImp, S("fnCFDettImpIns"), {QString::number(kResidue), date(6, 1, year - 1), QString(), S("Residuo"), cdr, subject, QString(),
                                             S("900,00"), S("N"), S("N"), S("<SES>"), S("?")}),
           "residue detail");
    }

    // The output of a call by its parameter's position, in cents; -1 when the call fails.
    qint64 output(const QString& package, const QString& fn, const QStringList& args, int at)
    {
        const CallResult r = call(package, fn, args);
        EXPECT_EQ(r.result, 1) << fn.toStdString() << ": " << r.errDiag.toStdString();
        return r.result == 1 ? Amount::parse(r.values.value(at)).value_or(Amount()).cents() : -1;
    }
    // The session view a call names in its output at `at`.
    QString view(const QString& package, const QString& fn, const QStringList& args, int at)
    {
        const CallResult r = call(package, fn, args);
        EXPECT_EQ(r.result, 1) << fn.toStdString() << ": " << r.errDiag.toStdString();
        return r.values.value(at);
    }
    // PostgreSQL sums integers as NUMERIC
    qint64 sum(const QString& sql, const QVariantList& values = {})
    {
        return count(QStringLiteral("SELECT CAST(COALESCE((%1), 0) AS BIGINT)").arg(sql), values);
    }

    // The last output (TOTALE) of a chapter position function; revenue has no intervention.
    QString chapterPosition(const QString& package, const QString& fn, qint64 chapter, bool sessionAndFlag, bool revenue = false)
    {
        QStringList args{QString::number(chapter)};
        if (sessionAndFlag)
            args << S("<SES>") << S("N");
        for (int i = 0; i < (revenue ? 9 : 10); ++i)
            args << S("?");
        return call(package, fn, args).values.value(args.size() - 1);
    }
    qint64 cents(const QString& text) { return Amount::parse(text).value_or(Amount::fromCents(-1)).cents(); }

    QString castelletto(const char* kind, const char* app = "S", qint64 cap = kCap, qint64 ofYear = 0)
    {
        QStringList args{S(kind), S(app), QString::number(ofYear ? ofYear : year), QString::number(cap), QString::number(kArt)};
        for (int i = 0; i < 11; ++i)
            args << QString();
        args << S("N") << S("N") << S("<SES>") << S("?") << S("?");
        return view(S("PKControlli"), S("fnVwFRMCastelletto"), args, 19);
    }
    QString ledger(const char* app = "S", qint64 cap = kCap)
    {
        return view(S("pkControlli"), S("fnVWMastro"),
                    {S(app), QString::number(year), QString::number(cap), QString::number(cap), QString::number(kArt), QString::number(kArt),
                     QString(), QString(), S("E"), date(12, 31), S("<SES>"), S("?"), S("?")},
                    11);
    }
    QString codeBalances(const char* app = "S")
    {
        QStringList args{QString::number(year), S(app)};
        for (int i = 0; i < 8; ++i)
            args << QString();
        args << S("2") << S("2") << S("S") << S("<SES>") << S("?") << S("?");
        return view(S("PKCONTSTAMPA"), S("fnVwPRNSaldiCodMec"), args, 15);
    }

    qint64 year = 0;
    QString cdr, subject;
};

// By hand: committed 3000 + 500 - 300 - 100 (details) + 400 (header) = 3500, the cancelled 450 out;
// liquidated 1200 + 1000; ordered 700 - 100 + 600 = 1200, the cancelled 300 out; available 8000 - 3500.
TEST_F(ChapterFiguresDb, EveryPlaceShowsTheChaptersOneFigure)
{
    const QString a = QString::number(kA);
    const QString chapters = view(S("pkViewForm"), S("fnVwFrmCfCapitoliPeg"), {QString::number(year), QString::number(year), S("<SES>"), S("?")}, 3);
    const QString competence = castelletto("C");
    const QString ledgerView = ledger();
    const QString balances = codeBalances();
    const QString peg = view(S("PKCONTSTAMPA"), S("fnVwPRNPEGPerCdR"),
                             {QString::number(year), S("0"), S("999999"), S("0000"), S("9999"), S("G"), S("<SES>"), S("?")}, 7);
    const QString capArt = S(" WHERE CAP = %1 AND ART = %2").arg(kCap).arg(kArt);
    const QString journal = view(S("pkGestStampeSpese"), S("fnVWPrnGiornSpese"),
                                 {QString::number(year), QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                  QString(), QString(), S("T"), S("<SES>"), S("?")},
                                 13);
    const CallResult availability = call(S("pkGestStampeSpese"), S("fnVWDispImpegni"),
                                         {S("<SES>"), QString::number(year), S("0"), S("999999999"), S("0000"), S("9999"), QString::number(kCap),
                                          QString::number(kCap), QString::number(kArt), QString::number(kArt), S("0"), S("9999999"), QString(),
                                          QString(), date(12, 31), S("?"), S("?"), S("?"), S("?")});
    ok(availability, "availability of commitments");
    const QString availableRows = availability.values.value(15), availableChapters = availability.values.value(16);

    struct Place {
        const char* name;
        std::function<qint64()> read;
        qint64 expected;
    };
    const std::vector<Place> places = {
        // committed
        {"panel fnCFImpegniCap", [&] { return cents(chapterPosition(kImp, S("fnCFImpegniCap"), kA, true)); }, 350000},
        {"chapters form IMPACC", [&] { return sum(S("SELECT IMPACC FROM %1 WHERE IDCAPITOLO = ?").arg(chapters), {kA}); }, 350000},
        {"chapters form footer", [&] { return sum(S("SELECT TOTMOV FROM VWFIGURECAPS WHERE IDCAPITOLO = ?"), {kA}); }, 350000},
        {"movement list", [&] { return sum(S("SELECT SUM(IMPINI) FROM VWFRMCFIMP WHERE IDCAPITOLO = ? AND DTAANN IS NULL"), {kA}); }, 350000},
        {"fnCfImpegniTot", [&] {
             const qint64 initial = count(S("SELECT IMPINI FROM CFIMPEGNI WHERE IDIMP = ?"), {kCommitment});
             return initial + output(kImp, S("fnCfImpegniTot"), {QString::number(kCommitment), S("?"), S("?"), S("?"), S("?"), S("?"), S("?")}, 3);
         }, 350000},
        {"fnCfImpegniTot TOTIMP", [&] {
             return output(kImp, S("fnCfImpegniTot"), {QString::number(kCommitment), S("?"), S("?"), S("?"), S("?"), S("?"), S("?")}, 1);
         }, 350000},
        {"castelletto C TOTIMP", [&] { return sum(S("SELECT TOTIMP FROM %1 WHERE IDCAPITOLO = ?").arg(competence), {kA}); }, 350000},
        {"ledger IMPIMPCAP", [&] { return sum(S("SELECT IMPIMPCAP FROM %1 WHERE IDCAPITOLO = ?").arg(ledgerView), {kA}); }, 350000},
        {"code balances IMPEGNATO", [&] { return sum(S("SELECT SUM(IMPEGNATO) FROM %1").arg(balances) + capArt + S(" AND ESER = %1").arg(year)); }, 350000},
        {"availability print commitment", [&] { return sum(S("SELECT MAX(TOT_TESTIMP) FROM %1 WHERE IDIMP = ?").arg(availableRows), {kCommitment}); }, 350000},
        {"availability print chapter", [&] { return sum(S("SELECT TOT_IMP FROM %1 WHERE IDCAPITOLO = ?").arg(availableChapters), {kA}); }, 350000},
        {"PEG print IMPACC", [&] { return sum(S("SELECT SUM(IMPACC) FROM %1").arg(peg) + capArt); }, 350000},
        // liquidated
        {"panel fnCfLiquidazioniCap", [&] { return cents(chapterPosition(kLiq, S("fnCfLiquidazioniCap"), kA, false)); }, 220000},
        {"castelletto C TOTLIQ", [&] { return sum(S("SELECT TOTLIQ FROM %1 WHERE IDCAPITOLO = ?").arg(competence), {kA}); }, 220000},
        {"fnCfLiquidazioniTot", [&] {
             return output(kLiq, S("fnCfLiquidazioniTot"), {QString::number(kLiq1), S("?"), S("?"), S("?"), S("?")}, 1) +
                 output(kLiq, S("fnCfLiquidazioniTot"), {QString::number(kLiq2), S("?"), S("?"), S("?"), S("?")}, 1);
         }, 220000},
        {"chapters form TOTLIQ", [&] { return sum(S("SELECT TOTLIQ FROM VWFIGURECAPS WHERE IDCAPITOLO = ?"), {kA}); }, 220000},
        // ordered
        {"panel fnCfMandatiCap", [&] { return cents(chapterPosition(kMand, S("fnCfMandatiCap"), kA, false)); }, 120000},
        {"chapters form orders footer", [&] { return sum(S("SELECT TOTORD FROM VWFIGURECAPS WHERE IDCAPITOLO = ?"), {kA}); }, 120000},
        {"fnCfImpegniTot TOTMANDEM", [&] {
             return output(kImp, S("fnCfImpegniTot"), {QString::number(kCommitment), S("?"), S("?"), S("?"), S("?"), S("?"), S("?")}, 5);
         }, 120000},
        {"fnCfMandatiTot TOTMANDIMP", [&] {
             return output(kMand, S("fnCfMandatiTot"), {QString::number(kOrder), S("?"), S("?"), S("?"), S("?"), S("?")}, 1);
         }, 120000},
        // what the liquidations still wait for: 1200 - (700 - 100) and 1000 - 600
        {"fnCfLiquidazioniTot TOTMANDDAEM", [&] {
             return output(kLiq, S("fnCfLiquidazioniTot"), {QString::number(kLiq1), S("?"), S("?"), S("?"), S("?")}, 4) +
                 output(kLiq, S("fnCfLiquidazioniTot"), {QString::number(kLiq2), S("?"), S("?"), S("?"), S("?")}, 4);
         }, 100000},
        {"castelletto C TOTMAND", [&] { return sum(S("SELECT TOTMAND FROM %1 WHERE IDCAPITOLO = ?").arg(competence), {kA}); }, 120000},
        {"ledger IMPMANDCAP", [&] { return sum(S("SELECT IMPMANDCAP FROM %1 WHERE IDCAPITOLO = ?").arg(ledgerView), {kA}); }, 120000},
        {"expenditure journal", [&] {
             return sum(S("SELECT SUM(IMPMANDCOMP + IMPMANDRES) FROM %1 WHERE IDMAND IN (SELECT IDMAND FROM CFMANDATI WHERE IDCAPITOLO = ?)")
                            .arg(journal),
                        {kA});
         }, 120000},
        {"availability print details", [&] { return sum(S("SELECT SUM(TOTMANDATI) FROM %1 WHERE IDIMP = ?").arg(availableRows), {kCommitment}); }, 120000},
        {"availability print chapter orders", [&] { return sum(S("SELECT TOTMANDATI FROM %1 WHERE IDCAPITOLO = ?").arg(availableChapters), {kA}); }, 120000},
        {"availability print still to order", [&] { return sum(S("SELECT TOTDISPMAND FROM %1 WHERE IDCAPITOLO = ?").arg(availableChapters), {kA}); }, 230000},
        {"code balances MANDEMESSI", [&] { return sum(S("SELECT SUM(MANDEMESSI) FROM %1").arg(balances) + capArt + S(" AND ESER = %1").arg(year)); }, 120000},
        // available
        {"chapters form DISPONIBILE", [&] { return sum(S("SELECT DISPONIBILE FROM VWFIGURECAPS WHERE IDCAPITOLO = ?"), {kA}); }, 450000},
        {"castelletto C DISPIMP", [&] { return sum(S("SELECT DISPIMP FROM %1 WHERE IDCAPITOLO = ?").arg(competence), {kA}); }, 450000},
        {"ledger DISPIMP", [&] { return sum(S("SELECT DISPIMP FROM %1 WHERE IDCAPITOLO = ?").arg(ledgerView), {kA}); }, 450000},
        {"availability print DISPADIMP", [&] { return sum(S("SELECT DISPADIMP FROM %1 WHERE IDCAPITOLO = ?").arg(availableChapters), {kA}); }, 450000},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.read(), p.expected);
    }
}

// What a commitment still waits for is its committed figure less its ordered one, a header variation
// no detail carries yet among it: 3500 - 1200 = 2300 to order, 3500 - 2200 = 1300 to liquidate, in
// the lists as on the chapter. At the end of the year that is its residue, which the next year's
// lists, castelletto and budget show; cancelling the order moves each by its net 1200.
TEST_F(ChapterFiguresDb, WhatIsStillToOrderAndTheResidueAgreeEverywhere)
{
    const QString competence = castelletto("C");
    const QString competenceList = view(S("PKControlli"), S("fnVwFRMCastelletto"),
                                        {S("C"), S("S"), QString::number(year), QString::number(kCap), QString::number(kArt), QString(), QString(),
                                         QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), S("N"),
                                         S("N"), S("<SES>"), S("?"), S("?")},
                                        20);
    const struct {
        const char* name;
        QString sql;
        qint64 expected;
    } places[] = {
        {"commitment list IMPRES", S("SELECT IMPRES FROM VWFRMCFIMP WHERE IDIMP = %1").arg(kCommitment), 230000},
        {"castelletto C list IMPRES", S("SELECT SUM(IMPRES) FROM %1 WHERE IDCAPITOLO = %2").arg(competenceList).arg(kA), 230000},
        {"castelletto C DISPMAND", S("SELECT DISPMAND FROM %1 WHERE IDCAPITOLO = %2").arg(competence).arg(kA), 230000},
        {"chapters form TOTRES", S("SELECT TOTRES FROM VWFIGURECAPS WHERE IDCAPITOLO = %1").arg(kA), 230000},
        {"castelletto C DISPLIQ", S("SELECT DISPLIQ FROM %1 WHERE IDCAPITOLO = %2").arg(competence).arg(kA), 130000},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(sum(p.sql), p.expected);
    }

    // the next year: the residual lists show each commitment's residue as its amount
    const QString residualList = view(S("pkViewForm"), S("fnVwFRMImpAccRes"), {S("S"), date(12, 31), S("<SES>"), S("?")}, 3);
    EXPECT_EQ(rows(S("SELECT IDIMP, IMPINI, IMPRES FROM %1 WHERE IDIMP IN (%2, %3) ORDER BY IDIMP").arg(residualList).arg(kCommitment).arg(kResidue)),
              (QStringList{S("%1|230000|230000").arg(kCommitment), S("%1|90000|90000").arg(kResidue)}));
    const QString residues = castelletto("R", "S", kCap, year + 1);
    EXPECT_EQ(rows(S("SELECT IDCAPITOLO, RESIMP, DISPMAND FROM %1 WHERE IDCAPITOLO IN (%2, %3) ORDER BY IDCAPITOLO").arg(residues).arg(kA).arg(kA0)),
              (QStringList{S("%1|230000|230000").arg(kA), S("%1|90000|90000").arg(kA0)}));

    // cancelling the order puts back its net amount; the next year's budget needs a chapter
    QVariantHash next = chapterRow();
    next[S("IDCAPITOLO")] = qint64(990004);
    next[S("ESER")] = year + 1;
    next[S("CAP")] = kCap;
    next[S("ART")] = kArt;
    insert(S("CFCAPITOLIPEG"), next);
    const auto cashOrdered = [&] { return output(S("pkUtilityFinanz"), S("fnSituazFinanz"), {date(12, 31), S("?"), S("?"), S("?"), S("?")}, 1); };
    const auto presumedResidues = [&] {
        const CallResult r = call(S("PkContPeg"), S("fnGenerazBil118"), {QString::number(year + 1), S("N"), S("E"), S("<SES>")});
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return sum(S("SELECT SUM(RESPRESUNTI) FROM CFBILPRE118 WHERE ESER = ? AND APP = 'S' AND NUMRIGA = 1 AND UEB118 = "
                     "(SELECT UEB118 FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?)"),
                   {year + 1, kA});
    };
    const qint64 cashBefore = cashOrdered(), residuesBefore = presumedResidues();
    ok(call(kMand, S("fnCfMandatiAnn"), {QString::number(kOrder), date(12, 1), S("Errore"), S("<SES>"), S("?")}), "order cancellation");
    EXPECT_EQ(cashBefore - cashOrdered(), 120000) << "cash situation";
    EXPECT_EQ(presumedResidues() - residuesBefore, 120000) << "presumed residues";
    EXPECT_EQ(sum(S("SELECT DISPMAND FROM %1 WHERE IDCAPITOLO = %2").arg(castelletto("C")).arg(kA)), 350000);
}

// The ledger of commitments goes by detail: the first imputes 1000, liquidated 1000 (the second
// liquidation), ordered 600; the second 2000 + 500 - 300 - 100 = 2100, liquidated 1200, ordered
// 700 - 100. Its details agree with the availability print's and add up to the chapter's
// liquidated and ordered figures; the header variation of 400 stands on no detail, so what they
// impute is the committed 3500 less it. The cancelled commitment has no row; the total is the
// commitment's initial amount, once.
TEST_F(ChapterFiguresDb, TheCommitmentsLedgerShowsEachDetailsFigures)
{
    const QString cap = QString::number(kCap), art = QString::number(kArt);
    const CallResult ledger = call(S("pkGestStampeSpese"), S("fnVWMastroImpegni"),
                                   {S("<SES>"), QString::number(year), QString(), QString(), QString(), QString(), cap, cap, art, art, QString(),
                                    QString(), QString(), QString(), QString(), S("?"), S("?")});
    ok(ledger, "ledger of commitments");
    const QString rowsView = ledger.values.value(15), totalView = ledger.values.value(16);
    const CallResult availability = call(S("pkGestStampeSpese"), S("fnVWDispImpegni"),
                                         {S("<SES>"), QString::number(year), S("0"), S("999999999"), S("0000"), S("9999"), cap, cap, art, art,
                                          S("0"), S("9999999"), QString(), QString(), date(12, 31), S("?"), S("?"), S("?"), S("?")});
    ok(availability, "availability of commitments");
    const QString availableRows = availability.values.value(15);

    EXPECT_EQ(rows(S("SELECT IDIMP, NUMDETTIMP, TOTIMP, TOTLIQ, TOTMANDATI, DIFFIMPMAND FROM %1 ORDER BY NUMDETTIMP").arg(rowsView)),
              (QStringList{S("%1|1|100000|100000|60000|40000").arg(kCommitment), S("%1|2|210000|120000|60000|150000").arg(kCommitment)}));
    EXPECT_EQ(rows(S("SELECT l.NUMDETTIMP FROM %1 l JOIN %2 a ON a.IDIMP = l.IDIMP AND a.NUMDETTIMP = l.NUMDETTIMP WHERE a.TOT_IMP = l.TOTIMP "
                     "AND a.TOTMANDATI = l.TOTMANDATI AND a.TOTDISPMAND = l.DIFFIMPMAND ORDER BY l.NUMDETTIMP")
                       .arg(rowsView, availableRows)),
              (QStringList{S("1"), S("2")}))
        << "the availability print's details";

    const struct {
        const char* name;
        QString sql;
        qint64 expected;
    } places[] = {
        {"imputed: the committed less the header variation", S("SELECT SUM(TOTIMP) FROM %1").arg(rowsView), 350000 - 40000},
        {"liquidated, as on the chapter", S("SELECT SUM(TOTLIQ) FROM %1").arg(rowsView), 220000},
        {"ordered, as on the chapter", S("SELECT SUM(TOTMANDATI) FROM %1").arg(rowsView), 120000},
        {"to issue", S("SELECT SUM(DIFFIMPMAND) FROM %1").arg(rowsView), 310000 - 120000},
        {"initial amounts", S("SELECT IMPINITESTTOT FROM %1").arg(totalView), 300000},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(sum(p.sql), p.expected);
    }
}

// The residual items at a date: each movement of the earlier years with its residue at the end of the
// year before, what the orders (or the treasurer's payments) took since, and what is left, the
// variation balancing them; the summary adds the competence of the date's year. A cancelled order puts
// back what it took; the rows belong to the session that asked.
TEST_F(ChapterFiguresDb, TheResidualItemsCarryEachMovementsResidue)
{
    // 500,00 of the order's first detail paid by the treasurer in the year
    insert(S("CFDETTMANDPAG"), {{S("IDDETTMANDPAG"), qint64(990401)}, {S("IDMAND"), kOrder}, {S("NUMDETTMAND"), qint64(1)},
                                {S("DTAPAG"), iso(4, 20)}, {S("IMPPAG"), qint64(50000)}});
    const auto residues = [&](const char* mode, const char* kind, qint64 from, qint64 to, const QString& day, const QString& cdrFrom = QString(),
                              const QString& session = S("<SES>")) {
        QStringList args{S(mode), QString::number(from), QString::number(to), cdrFrom, cdrFrom, QString(), QString(), S("S"), S(kind)};
        for (int i = 0; i < 8; ++i)
            args << QString();
        args << QString::number(kCap) << QString::number(kCap) << QString::number(kArt) << QString::number(kArt) << QString() << QString()
             << QString() << QString() << day << S("N") << session << S("?") << S("?");
        return call(S("pkControlli"), S("fnVWResidui"), args);
    };
    const QString next = date(1, 10, year + 1);
    const QString movements = S("SELECT ID, ESERCAP, IMPACCIMP, IMPRISCPAG, IMPVAR, IMPRES FROM %1 WHERE ID IN (%2, %3) ORDER BY ID");
    const QString ids = QString::number(kCommitment), old = QString::number(kResidue);
    const struct {
        const char* name;
        const char* mode;
        qint64 from, to;
        QString day, cdr;
        QStringList expected;
    } cases[] = {
        // 3500 committed less 1200 ordered by the year's end; the year before's 900 untouched
        {"orders", "1", year - 1, year, next, QString(),
         {S("%1|%2|230000|0|0|230000").arg(ids).arg(year), S("%1|%2|90000|0|0|90000").arg(old).arg(year - 1)}},
        // on payments: 3500 less the 500 paid
        {"payments", "2", year - 1, year, next, QString(),
         {S("%1|%2|300000|0|0|300000").arg(ids).arg(year), S("%1|%2|90000|0|0|90000").arg(old).arg(year - 1)}},
        // a date of the year itself: only the year before's movements are residues
        {"within the year", "1", year - 1, year - 1, date(12, 31), QString(), {S("%1|%2|90000|0|0|90000").arg(old).arg(year - 1)}},
        // a centre no movement has
        {"other centre", "1", year - 1, year, next, S("99999999"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r = residues(c.mode, "D", c.from, c.to, c.day, c.cdr);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(rows(movements.arg(r.values.value(29)).arg(kCommitment).arg(kResidue)).join(S(" ")).toStdString(),
                  c.expected.join(S(" ")).toStdString());
    }

    // the creditor's details: the first 1000 less 600 ordered, the second 2100 less 600 (the header's 400 on none)
    const CallResult detailed = residues("1", "D", year - 1, year, next);
    EXPECT_EQ(rows(S("SELECT IDDETT, IMPACCIMP, IMPRES, IDCREDDEB FROM %1 WHERE ID = %2 ORDER BY IDDETT").arg(detailed.values.value(28)).arg(kCommitment)),
              (QStringList{S("1|40000|40000|%1").arg(subject), S("2|150000|150000|%1").arg(subject)}));
    // every detail's figures, on orders and on payments, at a date of the year and after it, are
    // those of the row-at-a-time definitions
    for (const char* mode : {"1", "2"}) {
        for (const QString& day : {next, date(6, 30)}) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << " at " << day.toStdString());
            const CallResult r = residues(mode, "D", year - 1, year, day);
            ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
            const QDate at = QDate::fromString(day, S("dd/MM/yyyy"));
            const QString b = S("'%1-12-31'").arg(at.year() - 1), d = S("'%1'").arg(at.toString(Qt::ISODate));
            const bool paid = QLatin1String(mode) == QLatin1String("2");
            using figures::Side;
            const QString expected =
                S("SELECT dd.IDIMP || '|' || dd.NUMDETTIMP || '|' || (%1 - %2) || '|' || (%3 - %2) || '|' || "
                  "CASE WHEN m.IMPRES = 0 THEN 0 ELSE (%4 - %3) END FROM CFDETTIMPEGNI dd JOIN %5 m ON m.ID = dd.IDIMP "
                  "ORDER BY dd.IDIMP, dd.NUMDETTIMP")
                    .arg(figures::DetailCommitted(Side::Expenditure, S("dd"), b), figures::SettledAsAt(Side::Expenditure, S("dd"), b, paid, true),
                         figures::SettledAsAt(Side::Expenditure, S("dd"), d, paid, true), figures::DetailCommitted(Side::Expenditure, S("dd"), d),
                         r.values.value(29));
            EXPECT_EQ(rows(S("SELECT ID || '|' || IDDETT || '|' || IMPACCIMP || '|' || IMPRISCPAG || '|' || IMPRES FROM %1 ORDER BY ID, IDDETT")
                               .arg(r.values.value(28)))
                          .join(S(" "))
                          .toStdString(),
                      rows(expected).join(S(" ")).toStdString());
        }
    }

    // the summary of the year at its end: the residue of the year before and the year's competence
    const CallResult summary = residues("1", "S", year - 1, year, date(12, 31));
    ASSERT_EQ(summary.result, 1) << summary.errDiag.toStdString();
    EXPECT_EQ(rows(S("SELECT ESERCAP, IMPACCIMP, IMPRES, AssestComp, IMPACCIMPCOMP, IMPRISCPAGCOMP, IMPRESCOMP FROM %1 "
                     "ORDER BY ESERCAP, AssestComp")
                       .arg(summary.values.value(28))),
              (QStringList{S("%1|90000|90000|0|0|0|0").arg(year - 1), S("%1|0|0|100000|0|0|0").arg(year), S("%1|0|0|100000|0|0|0").arg(year),
                           S("%1|0|0|800000|350000|120000|230000").arg(year)}))
        << "the chapters of the other unit and of the other centre have nothing: each its own row";
    // another session's extraction (of a centre with nothing) leaves this one's rows as they were
    const QString summaryRows = S("SELECT COUNT(*) FROM %1").arg(summary.values.value(28));
    const CallResult theirs = residues("1", "S", year - 1, year, date(12, 31), S("99999999"), QString::number(body->openSession()));
    ASSERT_EQ(theirs.result, 1) << theirs.errDiag.toStdString();
    EXPECT_NE(theirs.values.value(28), summary.values.value(28));
    EXPECT_EQ(count(summaryRows), 4);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM %1 WHERE IMPACCIMP <> 0").arg(theirs.values.value(28))), 0);

    // cancelling the order in the next year puts back its 1200 as a negative payment
    ok(call(kMand, S("fnCfMandatiAnn"), {QString::number(kOrder), date(1, 5, year + 1), S("Errore"), S("<SES>"), S("?")}), "order cancellation");
    const CallResult after = residues("1", "D", year, year, next);
    EXPECT_EQ(rows(movements.arg(after.values.value(29)).arg(kCommitment).arg(kResidue)), (QStringList{S("%1|%2|230000|-120000|0|350000").arg(ids).arg(year)}));

    // refused: a date before the last year, and a side that is none
    const CallResult early = residues("1", "S", year, year + 1, date(12, 31));
    EXPECT_EQ(early.result, 0);
    EXPECT_EQ(early.errDiag, S("Non è possibile calcolare i residui per una data inferiore al 01/01/%1").arg(year + 1));
}

// The figures of every movement and detail grouped at once are those worked out a row at a time, on
// both sides of the demo body and on the commitment above (detail and header variations, a reduced
// order and a cancelled one), undated and at the end of days before, between and after its changes.
TEST_F(ChapterFiguresDb, TheGroupedFiguresOfEachMovementAreThoseOfARowAtATime)
{
    using figures::Side;
    const QStringList dates{QString(), iso(1, 31), iso(2, 1), iso(4, 3), iso(4, 10), S("9999-12-31")};
    qint64 compared = 0;
    for (const Side side : {Side::Expenditure, Side::Revenue}) {
        const figures::SideTables& t = figures::TablesOf(side);
        const QString n = S("NUMDETT") + t.key.mid(2);
        for (const QString& day : dates) {
            SCOPED_TRACE((t.head + S(" at ") + (day.isEmpty() ? S("any date") : day)).toStdString());
            const QString at = day.isEmpty() ? QString() : S("'%1'").arg(day);
            // an undated order figure is the one at the end of time
            const QString orderedAt = day.isEmpty() ? S("'9999-12-31'") : at;
            const QString movements =
                S("SELECT m.%1 AS K, 0 AS N, %2 AS A, %3 AS B, %4 AS C, COALESCE(zo.IMP, 0) AS D FROM %5 m LEFT JOIN (%6) zm ON zm.%1 = m.%1 "
                  "LEFT JOIN (%7) zo ON zo.%1 = m.%1")
                    .arg(t.key, figures::Committed(side, S("m"), at), figures::CommittedWith(S("m"), S("zm.IMP")),
                         figures::OrderedAsAt(side, S("m"), orderedAt), t.head, figures::VariationsByMovement(side, at),
                         figures::OrderedAsAtByMovement(side, orderedAt));
            const QString details =
                S("SELECT d.%1 AS K, d.%2 AS N, %3 AS A, %4 AS B, %5 AS C, COALESCE(zo.IMP, 0) AS D FROM %6 d LEFT JOIN (%7) zv ON zv.%1 = d.%1 "
                  "AND zv.%2 = d.%2 LEFT JOIN (%8) zo ON zo.%1 = d.%1 AND zo.%2 = d.%2")
                    .arg(t.key, n, figures::DetailCommitted(side, S("d"), at), figures::CommittedWith(S("d"), S("zv.IMP")),
                         figures::OrderedAsAt(side, S("d"), orderedAt, true), S("CFDETT") + t.head.mid(2),
                         figures::DetailVariationsByDetail(side, at), figures::OrderedAsAtByMovement(side, orderedAt, true));
            for (const QString& sql : {movements, details}) {
                EXPECT_EQ(rows(S("SELECT x.K, x.N, x.A, x.B, x.C, x.D FROM (%1) x WHERE x.A <> x.B OR x.C <> x.D").arg(sql)), QStringList());
                compared += count(S("SELECT COUNT(*) FROM (%1) x WHERE x.A <> 0 OR x.C <> 0").arg(sql));
            }
        }
    }
    EXPECT_GT(compared, 100) << "the demo body's movements with something on them";

    // the commitment's own: committed and ordered of it and of its details, worked out by hand
    const struct {
        QString day;
        QStringList expected; // detail|committed|ordered, 0 for the movement itself
    } cases[] = {
        {iso(1, 31), {S("0|300000|0"), S("1|100000|0"), S("2|200000|0")}},
        {iso(2, 1), {S("0|310000|0"), S("1|100000|0"), S("2|210000|0")}},
        {iso(4, 3), {S("0|350000|160000"), S("1|100000|90000"), S("2|210000|70000")}},
        {iso(4, 10), {S("0|350000|120000"), S("1|100000|60000"), S("2|210000|60000")}},
        {S("9999-12-31"), {S("0|350000|120000"), S("1|100000|60000"), S("2|210000|60000")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day.toStdString());
        const QString at = S("'%1'").arg(c.day);
        EXPECT_EQ(rows(S("SELECT 0, %1, COALESCE(zo.IMP, 0) FROM CFIMPEGNI m LEFT JOIN (%2) zm ON zm.IDIMP = m.IDIMP "
                         "LEFT JOIN (%3) zo ON zo.IDIMP = m.IDIMP WHERE m.IDIMP = %4 UNION ALL "
                         "SELECT d.NUMDETTIMP, %5, COALESCE(zo.IMP, 0) FROM CFDETTIMPEGNI d LEFT JOIN (%6) zv ON zv.IDIMP = d.IDIMP "
                         "AND zv.NUMDETTIMP = d.NUMDETTIMP LEFT JOIN (%7) zo ON zo.IDIMP = d.IDIMP AND zo.NUMDETTIMP = d.NUMDETTIMP "
                         "WHERE d.IDIMP = %4 ORDER BY 1")
                           .arg(figures::CommittedWith(S("m"), S("zm.IMP")), figures::VariationsByMovement(Side::Expenditure, at),
                                figures::OrderedAsAtByMovement(Side::Expenditure, at), QString::number(kCommitment),
                                figures::CommittedWith(S("d"), S("zv.IMP")), figures::DetailVariationsByDetail(Side::Expenditure, at),
                                figures::OrderedAsAtByMovement(Side::Expenditure, at, true))),
                  c.expected);
    }
}

// The residue of the year before stands only on the chapter of its own identity, and the cash
// initialisation adds it once, as it stood at the start of the year. The same number, unit and centre under another
// economic item is another chapter.
TEST_F(ChapterFiguresDb, AResidueStandsOnlyOnItsOwnChapter)
{
    constexpr qint64 kD = 990004;
    QSqlQuery a = SqlRunner(body->connection()).query(S("SELECT * FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {kA});
    ASSERT_TRUE(a.next());
    QVariantHash d;
    for (int i = 0; i < a.record().count(); ++i)
        d.insert(a.record().fieldName(i).toUpper(), a.value(i));
    d[S("IDCAPITOLO")] = kD;
    d[S("CODVOCE")] = d.value(S("CODVOCE")).toString() + S("9");
    d[S("STANZINI")] = qint64(100000);
    insert(S("CFCAPITOLIPEG"), d);
    // what was paid on it after the year's end does not lower the residue at its start
    header(kMand, S("CfMandati"), S("CFMANDATI"), S("IDMAND"), 990303,
           {{S("NUMMAND"), 9003}, {S("DTAMAND"), iso(2, 1)}, {S("IDIMP"), kResidue}, {S("IDCAPITOLO"), kA}, {S("IMPINI"), qint64(20000)}});
    insert(S("CFDETTMANDATI"), {{S("IDMAND"), 990303}, {S("NUMDETTMAND"), 1}, {S("IDIMP"), kResidue}, {S("NUMDETTIMP"), 1},
                                {S("IMPINI"), qint64(20000)}});

    // what is left of it today is less what this year ordered on it
    const struct {
        qint64 chapter;
        qint64 residue, left;
    } cases[] = {{kA, 90000, 70000}, {kB, 0, 0}, {kC, 0, 0}, {kD, 0, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.chapter);
        EXPECT_EQ(output(S("pkViewForm"), S("fnResidCap"), {QString::number(k.chapter), S("?")}, 1), k.left);
    }
    ok(call(S("PkContPeg"), S("fnInizializCassa"), {QString::number(year), S("<SES>"), S("?")}), "cash initialisation");
    for (const auto& k : cases) {
        SCOPED_TRACE(k.chapter);
        const qint64 appropriation = count(S("SELECT STANZINI FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {k.chapter});
        EXPECT_EQ(count(S("SELECT IMPCASSA FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {k.chapter}), appropriation + k.residue);
    }
    // the castelletto of the residues shows it on the chapter of the year before it stands on
    const QString residues = castelletto("R");
    EXPECT_EQ(rows(S("SELECT IDCAPITOLO, RESIMP FROM %1 WHERE CAP = %2 AND ART = %3").arg(residues).arg(kCap).arg(kArt)),
              QStringList{S("%1|90000").arg(kA0)});
    // the detailed code balances carry one residue row, of the year before
    const QString balances = codeBalances();
    EXPECT_EQ(rows(S("SELECT UEB, IMPEGNATO FROM %1 WHERE CAP = %2 AND ART = %3 AND ESER = %4").arg(balances).arg(kCap).arg(kArt).arg(year - 1)),
              QStringList{value(S("SELECT UEB FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {kA}) + S("|90000")});
}

// A residue of the year before on chapters of their own: 2000,00 committed, 500,00 ordered in its
// year and 600,00 in this one, both on its chapter. This year's chapter has 900,00 of it left (its
// cash starts from the 1500,00 of the year's start); the year before's chapter shows the 600,00 that
// this year ordered on it. The commitment above counts its header variation (3500,00), and its order
// what its details take net of the reduction (1200,00).
TEST_F(ChapterFiguresDb, TheCommitmentsOrdersAndResiduesAgreeWithTheirFigures)
{
    constexpr qint64 kE = 990005, kE0 = 990015, kCapE = 9042, kOld = 990104, kOldLiq = 990203, kOldOrder = 990304, kNewOrder = 990305;
    // the year in course, whose orders a chapter of the year before shows
    const qint64 now = value(S("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCORSO'")).toLongLong();
    ASSERT_GT(now, 0);
    for (const auto& [id, eser] : {std::pair{kE, now}, {kE0, now - 1}})
        addChapter(chapterRow(), id, eser, kCapE, 300000);
    const QString old = QString::number(kOld), oldLiq = QString::number(kOldLiq);
    header(kImp, S("CfImpegni"), S("CFIMPEGNI"), S("IDIMP"), kOld,
           {{S("ESER"), now - 1}, {S("NUMIMP"), 9004}, {S("DTAIMP"), iso(3, 1, now - 1)}, {S("IDCAPITOLO"), kE0}, {S("IMPINI"), qint64(200000)}});
    ok(call(kImp, S("fnCFDettImpIns"), {old, date(3, 1, now - 1), QString(), S("Residuo"), cdr, subject, QString(), S("2000,00"), S("N"), S("N"),
                                         S("<SES>"), S("?")}),
       "residue detail");
    header(kLiq, S("CfLiquidazioni"), S("CFLIQUIDAZIONI"), S("IDLIQ"), kOldLiq,
           {{S("ESER"), now - 1}, {S("NUMLIQ"), 9003}, {S("DTALIQ"), iso(4, 1, now - 1)}, {S("IDIMP"), kOld}, {S("IMPINI"), qint64(110000)}});
    ok(call(kLiq, S("fnCFDettLiquidIns"), {oldLiq, date(4, 1, now - 1), QString(), S("Liquidazione"), cdr, S("1100,00"), old, S("1"), S("<SES>"),
                                            S("?")}),
       "residue liquidation detail");
    for (const auto& [order, eser, number, day, amount, cents] :
         {std::tuple{kOldOrder, now - 1, 9004, QDate(int(now - 1), 5, 1), "500,00", 50000}, {kNewOrder, now, 9005, QDate(int(now), 2, 1), "600,00", 60000}}) {
        header(kMand, S("CfMandati"), S("CFMANDATI"), S("IDMAND"), order,
               {{S("ESER"), eser}, {S("NUMMAND"), number}, {S("DTAMAND"), day.toString(Qt::ISODate)}, {S("IDIMP"), kOld}, {S("IDCAPITOLO"), kE0},
                {S("IMPINI"), qint64(cents)}});
        ok(call(kMand, S("fnCFDettMandatiIns"), {QString::number(order), oldLiq, S("1"), day.toString(S("dd/MM/yyyy")), QString(), S("Mandato"), cdr,
                                                  S(amount), QString(), QString(), S("<SES>"), S("S"), S("?")}),
           "residue order detail");
    }

    const QString commitment = QString::number(kCommitment), order = QString::number(kOrder);
    const struct {
        const char* name;
        std::function<qint64()> read;
        qint64 expected;
    } places[] = {
        {"fnResidCap of this year's chapter", [&] { return output(S("pkViewForm"), S("fnResidCap"), {QString::number(kE), S("?")}, 1); }, 90000},
        {"fnCfMandatiCap of the year before's chapter", [&] { return cents(chapterPosition(kMand, S("fnCfMandatiCap"), kE0, false)); }, 60000},
        {"fnCfMandatiCap of this year's chapter", [&] { return cents(chapterPosition(kMand, S("fnCfMandatiCap"), kE, false)); }, 0},
        {"fnCfImpegniTot TOTIMP", [&] { return output(kImp, S("fnCfImpegniTot"), {commitment, S("?"), S("?"), S("?"), S("?"), S("?"), S("?")}, 1); },
         350000},
        {"fnCfMandatiTot TOTMANDIMP", [&] { return output(kMand, S("fnCfMandatiTot"), {order, S("?"), S("?"), S("?"), S("?"), S("?")}, 1); }, 120000},
        {"fnCfMandatiTot DISPMAND", [&] { return output(kMand, S("fnCfMandatiTot"), {order, S("?"), S("?"), S("?"), S("?"), S("?")}, 3); }, 10000},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.read(), p.expected);
    }
    ok(call(S("PkContPeg"), S("fnInizializCassa"), {QString::number(now), S("<SES>"), S("?")}), "cash initialisation");
    EXPECT_EQ(count(S("SELECT IMPCASSA FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {kE}), 300000 + 150000);
}

// A cut of the plan is weighed against the committed figure: all that is available may go, a cent
// more may not.
TEST_F(ChapterFiguresDb, TheVariationsCheckWeighsACutAgainstTheCommittedFigure)
{
    const QString y = QString::number(year);
    const struct {
        const char* cut;
        bool posts;
    } cases[] = {{"4500,01", false}, {"4500,00", true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.cut);
        QStringList args{y, QString(), S("15/03/") + y, QString::number(kA), QString(), S(k.cut), S("S"), QString(), S("<SES>"), S("S"),
                         S("?"), S("?"), S("?"), S("?")};
        const CallResult from = call(S("pkGestVarPeg"), S("fnCFVarPEGIns"), args);
        ASSERT_EQ(from.result, 1) << from.errDiag.toStdString();
        const QString number = from.values.value(from.values.size() - 3);
        args[1] = number;
        args[4] = S(k.cut);
        args[5] = QString();
        args[6] = S("N");
        // the other centre of the same unit takes it
        args[3] = QString::number(kC);
        ok(call(S("pkGestVarPeg"), S("fnCFVarPEGIns"), args), "the increase");
        ok(call(S("pkGestVarPeg"), S("fnCFVarPEGCicloRlkDph"), {y, number, S("<SES>")}), "variation lock");
        const CallResult r = call(S("pkGestVarPeg"), S("fnCFVarPEGContab"), {y, number, S("7"), date(5, 1), S("<SES>"), S("?")});
        EXPECT_EQ(r.result == 1, k.posts) << r.errDiag.toStdString();
        if (!k.posts)
            EXPECT_TRUE(r.errDiag.contains(S("4.500,00"))) << r.errDiag.toStdString();
    }
    EXPECT_EQ(count(S("SELECT VARDIM FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {kA}), 450000);
}

// The revenue side by the same rules: assessed 20000 + 2000 (detail) + 500 (header) = 22500, the
// cancelled 700 out; collected 5000, the cancelled 1000 out; available 30000 - 22500; still to
// collect, and at the year's end residual, 22500 - 5000.
TEST_F(ChapterFiguresDb, TheRevenueChapterShowsItsOneFigureEverywhere)
{
    constexpr qint64 kR = 990021, kRevCap = 9041, kAcc = 990401, kCancelledAcc = 990402, kRev = 990501, kCancelledRev = 990502;
    const QString accPkg = S("pkGestEntrateAcc"), revPkg = S("pkGestEntrateRev");
    ASSERT_FALSE(chapterRow(S("E")).isEmpty());
    addChapter(chapterRow(S("E")), kR, year, kRevCap, 3000000);

    const QString acc = QString::number(kAcc);
    header(accPkg, S("CfAccertamenti"), S("CFACCERTAMENTI"), S("IDACC"), kAcc,
           {{S("NUMACC"), 9001}, {S("DTAACC"), iso(1, 15)}, {S("IDCAPITOLO"), kR}, {S("IMPINI"), qint64(2000000)}});
    ok(call(accPkg, S("fnCfDettAccIns"), {acc, date(1, 15), QString(), S("Tributo"), cdr, subject, QString(), S("20000,00"), S("N"), S("N"),
                                           S("<SES>"), S("?")}),
       "assessment detail");
    ok(call(accPkg, S("fnCFVarAccIns"), {acc, S("1"), QString::number(year), QString(), S("Maggiore"), cdr, date(2, 1), S("3"), S("2000,00"),
                                          S("0"), S("0"), S("0"), S("<SES>"), S("N"), S("?")}),
       "assessment detail variation");
    ok(call(accPkg, S("fnCFVarAccTestataIns"), {acc, S("0"), date(2, 2), S("Aumento"), S("1"), S("500,00"), S("0"), S("N"), QString(),
                                                 S("<SES>"), S("?")}),
       "assessment header variation");
    header(accPkg, S("CfAccertamenti"), S("CFACCERTAMENTI"), S("IDACC"), kCancelledAcc,
           {{S("NUMACC"), 9002}, {S("DTAACC"), iso(1, 16)}, {S("IDCAPITOLO"), kR}, {S("IMPINI"), qint64(70000)}, {S("DTAANN"), iso(1, 20)}});
    for (const auto& [id, number, amount] : {std::tuple{kRev, 9001, "5000,00"}, {kCancelledRev, 9002, "1000,00"}}) {
        header(revPkg, S("CfReversali"), S("CFREVERSALI"), S("IDREV"), id,
               {{S("NUMREV"), number}, {S("DTAREV"), iso(3, 1)}, {S("IDACC"), kAcc}, {S("IDCAPITOLO"), kR}, {S("IMPINI"), qint64(Amount::parse(S(amount))->cents())}});
        ok(call(revPkg, S("fnCFDettRevIns"), {QString::number(id), acc, S("1"), date(3, 1), QString(), S("Riscossione"), cdr, S(amount), QString(),
                                               QString(), S("<SES>"), S("?")}),
           "collection order detail");
    }
    ok(call(revPkg, S("fnCFReversaliAnn"), {QString::number(kCancelledRev), date(3, 5), S("Errore"), S("<SES>"), S("?")}), "collection order cancellation");

    const QString chapters = view(S("pkViewForm"), S("fnVwFrmCfCapitoliPeg"), {QString::number(year), QString::number(year), S("<SES>"), S("?")}, 3);
    const QString competence = castelletto("C", "E", kRevCap);
    const QString ledgerView = ledger("E", kRevCap);
    const QString balances = codeBalances("E");
    const QString capArt = S(" WHERE CAP = %1 AND ART = %2 AND ESER = %3").arg(kRevCap).arg(kArt).arg(year);
    struct Place {
        const char* name;
        std::function<qint64()> read;
        qint64 expected;
    };
    const std::vector<Place> places = {
        {"panel fnCFAccertamentiCap", [&] { return cents(chapterPosition(accPkg, S("fnCFAccertamentiCap"), kR, true, true)); }, 2250000},
        {"chapters form IMPACC", [&] { return sum(S("SELECT IMPACC FROM %1 WHERE IDCAPITOLO = ?").arg(chapters), {kR}); }, 2250000},
        {"chapters form footer", [&] { return sum(S("SELECT TOTMOV FROM VWFIGURECAPE WHERE IDCAPITOLO = ?"), {kR}); }, 2250000},
        {"movement list", [&] { return sum(S("SELECT SUM(IMPINI) FROM VWFRMCFACC WHERE IDCAPITOLO = ? AND DTAANN IS NULL"), {kR}); }, 2250000},
        {"castelletto C TOTACC", [&] { return sum(S("SELECT TOTACC FROM %1 WHERE IDCAPITOLO = ?").arg(competence), {kR}); }, 2250000},
        {"ledger IMPIMPCAP", [&] { return sum(S("SELECT IMPIMPCAP FROM %1 WHERE IDCAPITOLO = ?").arg(ledgerView), {kR}); }, 2250000},
        {"code balances ACCERTATO", [&] { return sum(S("SELECT SUM(ACCERTATO) FROM %1").arg(balances) + capArt); }, 2250000},
        {"panel fnCFReversaliCap", [&] { return cents(chapterPosition(revPkg, S("fnCFReversaliCap"), kR, false, true)); }, 500000},
        {"chapters form orders footer", [&] { return sum(S("SELECT TOTORD FROM VWFIGURECAPE WHERE IDCAPITOLO = ?"), {kR}); }, 500000},
        {"castelletto C TOTREV", [&] { return sum(S("SELECT TOTREV FROM %1 WHERE IDCAPITOLO = ?").arg(competence), {kR}); }, 500000},
        {"ledger IMPMANDCAP", [&] { return sum(S("SELECT IMPMANDCAP FROM %1 WHERE IDCAPITOLO = ?").arg(ledgerView), {kR}); }, 500000},
        {"code balances REVEMESSE", [&] { return sum(S("SELECT SUM(REVEMESSE) FROM %1").arg(balances) + capArt); }, 500000},
        {"chapters form DISPONIBILE", [&] { return sum(S("SELECT DISPONIBILE FROM VWFIGURECAPE WHERE IDCAPITOLO = ?"), {kR}); }, 750000},
        {"castelletto C DISPACC", [&] { return sum(S("SELECT DISPACC FROM %1 WHERE IDCAPITOLO = ?").arg(competence), {kR}); }, 750000},
        // still to collect, and so the residue at the year's end
        {"assessment list IMPRES", [&] { return sum(S("SELECT IMPRES FROM VWFRMCFACC WHERE IDACC = ?"), {kAcc}); }, 1750000},
        {"castelletto C DISPREV", [&] { return sum(S("SELECT DISPREV FROM %1 WHERE IDCAPITOLO = ?").arg(competence), {kR}); }, 1750000},
        {"castelletto R RESACC", [&] {
             return sum(S("SELECT RESACC FROM %1 WHERE IDCAPITOLO = ?").arg(castelletto("R", "E", kRevCap, year + 1)), {kR});
         }, 1750000},
        {"residual list IMPINI", [&] {
             const QString list = view(S("pkViewForm"), S("fnVwFRMImpAccRes"), {S("E"), date(12, 31), S("<SES>"), S("?")}, 3);
             return sum(S("SELECT IMPINI FROM %1 WHERE IDACC = ?").arg(list), {kAcc});
         }, 1750000},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.read(), p.expected);
    }
}

} // namespace

// The account of the budget formed at the year's end shows the same figures: on competence the
// appropriation 8000, committed 3500, paid (ordered) 1200 and 2300 carried forward; on residues the
// 900 of the year before, nothing paid, all of it carried forward. The savings are what the budget
// did not commit: 8000 - 3500 on competence, none on residues.
TEST_F(ChapterFiguresDb, TheFormedAccountOfTheBudgetShowsTheChaptersFigures)
{
    option("ESERCONSCHIUSO", QString::number(year - 1));
    for (const char* fn : {"fnPRNConsEntr", "fnPRNConsSpese"})
        ok(call(S("PKSTAMPECHIUSURA"), S(fn), {QString::number(year), date(12, 31), S("1")}), fn);
    EXPECT_EQ(rows(S("SELECT IMPRESBIL, IMPCOMPBIL, IMPTOTBIL, IMPRESMAND, IMPCOMPMAND, IMPTOTMAND, IMPRESRIP, IMPCOMPRIP, IMPTOTRIP, "
                     "IMPRESIMP, IMPCOMPIMP, IMPTOTIMP, IMPMINRES, IMPMINCOMP, IMPMINRESSEGN, IMPMINCOMPSEGN FROM VWPRNCFSTAMPACONSS "
                     "WHERE IDCAPITOLO = %1")
                       .arg(kA)),
              QStringList{S("90000|800000|890000|0|120000|120000|90000|230000|320000|90000|350000|440000|0|450000|0|-450000")});
    // the chapters of the same number in another unit or centre keep their own residues: none
    EXPECT_EQ(rows(S("SELECT IDCAPITOLO, IMPRESBIL, IMPCOMPIMP FROM CFSTAMPACONSS WHERE IDCAPITOLO IN (%1, %2) ORDER BY IDCAPITOLO").arg(kB).arg(kC)),
              (QStringList{S("%1|0|0").arg(kB), S("%1|0|0").arg(kC)}));
    EXPECT_EQ(optionOf("ESERCONSGEN"), QString::number(year));
}

// The harmonised formation and the monitoring at a day take the same figures. Harmonised: residues
// 900 with nothing paid or re-assessed, forecasts 8000, paid 1200 and committed 3500 on competence,
// 2300 of them and the 900 carried forward, 4500 saved. Monitoring: on 17/01 the commitment cancelled
// on 20/01 still counts (3000 + 450), on 31/03 the variations of February are in (3500) and nothing
// is paid, on 03/04 the order cancelled on 05/04 counts beside the first, not yet reduced on 10/04
// (1300 + 300); at the year's end the formed account's row.
TEST_F(ChapterFiguresDb, TheHarmonisedAndTheMonitoredAccountsShowTheChaptersFigures)
{
    option("ESERCONSCHIUSO", QString::number(year - 1));
    // the chapter of the other unit is a chapter of the multi-year tied fund: what it holds is the fund
    SqlRunner(body->connection()).exec(S("UPDATE CFCAPITOLIPEG SET FLFONDOPLUR = 'S' WHERE IDCAPITOLO = ?"), {kB});
    for (const char* fn : {"fnPrnConsE118", "fnPrnConsS118"})
        ok(call(S("PKSTAMPECHIUSURA"), S(fn), {QString::number(year), S("<SES>"), S("?")}), fn);
    EXPECT_EQ(rows(S("SELECT IMPRES, IMPASSEST, IMPRESPAG, IMPCOMPPAG, IMPTOTPAG, IMPRIACRES, IMPIMP, IMPFPV, IMPECOCOMP, IMPRESPRECRIP, "
                     "IMPRESCOMPRIP, IMPRESTOTRIP FROM CFCONSS118 WHERE IDCAPITOLO = %1")
                       .arg(kA)),
              QStringList{S("90000|800000|0|120000|120000|0|350000|0|450000|90000|230000|320000")});
    EXPECT_EQ(rows(S("SELECT IMPASSEST, IMPIMP, IMPFPV, IMPECOCOMP FROM CFCONSS118 WHERE IDCAPITOLO = %1").arg(kB)),
              QStringList{S("100000|0|100000|0")});
    // the harmonised classification is the chapter's unit's
    EXPECT_EQ(rows(S("SELECT COUNT(*) FROM CFCONSS118 s JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = s.IDCAPITOLO WHERE s.ESER = %1 AND "
                     "COALESCE(s.UEB118, '') <> COALESCE(c.UEB118, '')")
                       .arg(year)),
              QStringList{S("0")});
    EXPECT_EQ(optionOf("ESERCONSGEN"), QString::number(year));

    struct Day {
        int month, day;
        const char* expected; // IMPRESBIL, IMPCOMPBIL, IMPRESMAND, IMPCOMPMAND, IMPRESRIP, IMPCOMPRIP, IMPRESIMP, IMPCOMPIMP
    };
    for (const Day& d : {Day{1, 17, "90000|800000|0|0|90000|345000|90000|345000"}, Day{3, 31, "90000|800000|0|0|90000|350000|90000|350000"},
                         Day{4, 3, "90000|800000|0|160000|90000|190000|90000|350000"},
                         Day{12, 31, "90000|800000|0|120000|90000|230000|90000|350000"}}) {
        SCOPED_TRACE(date(d.month, d.day).toStdString());
        ok(call(S("PKSTAMPECHIUSURA"), S("fnMonitoraggioS"), {QString::number(year), date(d.month, d.day), S("<SES>")}), "monitoring");
        EXPECT_EQ(rows(S("SELECT IMPRESBIL, IMPCOMPBIL, IMPRESMAND, IMPCOMPMAND, IMPRESRIP, IMPCOMPRIP, IMPRESIMP, IMPCOMPIMP FROM "
                         "VWPRNCFMONITORAGGIOS WHERE IDCAPITOLO = %1 AND CODSES = %2 AND DTACALCOLO = '%3'")
                           .arg(kA)
                           .arg(body->sessionText(), iso(d.month, d.day))),
                  QStringList{S(d.expected)});
    }
    // the session's rows are replaced, not added to; another session's monitoring leaves them be
    EXPECT_EQ(rows(S("SELECT COUNT(*) FROM CFSTAMPAMONITORAGGIOS WHERE IDCAPITOLO = %1").arg(kA)), QStringList{S("1")});
    const QString other = QString::number(body->openSession());
    ok(call(S("PKSTAMPECHIUSURA"), S("fnMonitoraggioS"), {QString::number(year), date(1, 17), other}), "another session");
    EXPECT_EQ(rows(S("SELECT CODSES, DTACALCOLO, IMPCOMPIMP FROM CFSTAMPAMONITORAGGIOS WHERE IDCAPITOLO = %1 ORDER BY DTACALCOLO").arg(kA)),
              (QStringList{S("%1|%2|345000").arg(other, iso(1, 17)), S("%1|%2|350000").arg(body->sessionText(), iso(12, 31))}));

    struct Refusal {
        QString day;
        const char* message;
    };
    for (const Refusal& r : {Refusal{date(12, 31, year - 1), "Non si può inserire una data che non sia relativa all'anno"},
                             Refusal{QString(), "Inserire Anno e Data"}}) {
        const CallResult result = call(S("PKSTAMPECHIUSURA"), S("fnMonitoraggioE"), {QString::number(year), r.day, S("<SES>")});
        EXPECT_EQ(result.result, 0);
        EXPECT_EQ(result.errDiag, S(r.message));
    }
}

// The general summary of the classification of expenditure: each service's intervention column holds
// what its chapters committed, the committed figure of the chapters' own definition; the session's
// rows go when it asks.
TEST_F(ChapterFiguresDb, TheClassificationSummaryShowsTheChaptersCommittedFigures)
{
    ok(call(S("PKSTAMPECHIUSURA"), S("fnPrnRiepGenClassS"), {QString::number(year), S("<SES>")}), "summary");
    const QVariantHash a = chapterRow();
    const QString service = S("FROM CFCAPITOLIPEG c WHERE c.ESER = %1 AND c.APP = 'S' AND c.CODTIT = '%2' AND COALESCE(c.CODFNZ, c.CODCAT) = '%3' "
                              "AND c.CODSER = '%4'")
                                .arg(year)
                                .arg(a.value(S("CODTIT")).toString(), a.value(S("CODFNZ")).toString().isEmpty() ? a.value(S("CODCAT")).toString()
                                                                                                                   : a.value(S("CODFNZ")).toString(),
                                     a.value(S("CODSER")).toString());
    const int intervention = a.value(S("CODINT")).toString().toInt();
    ASSERT_GE(intervention, 1);
    ASSERT_LE(intervention, 11);
    const qint64 committed = sum(S("SELECT SUM(f.TOTMOV) FROM VWFIGURECAPS f WHERE f.IDCAPITOLO IN (SELECT c.IDCAPITOLO %1 AND "
                                   "LTRIM(c.CODINT, '0') = '%2')")
                                     .arg(service)
                                     .arg(intervention));
    const qint64 total = sum(S("SELECT SUM(f.TOTMOV) FROM VWFIGURECAPS f WHERE f.IDCAPITOLO IN (SELECT c.IDCAPITOLO %1)").arg(service));
    EXPECT_GE(committed, 350000);
    const QString where = S(" FROM VWPRNCFRIEPGENCLASSS WHERE CODSES = %1 AND CODTIT = '%2' AND CODSER = '%3' AND CODCAT = '%4'")
                              .arg(body->sessionText(), a.value(S("CODTIT")).toString(), a.value(S("CODSER")).toString(),
                                   a.value(S("CODFNZ")).toString().isEmpty() ? a.value(S("CODCAT")).toString() : a.value(S("CODFNZ")).toString());
    EXPECT_EQ(rows(S("SELECT IMP%1, TOT").arg(intervention) + where), QStringList{S("%1|%2").arg(committed).arg(total)});
    EXPECT_NE(rows(S("SELECT DES%1").arg(intervention) + where).value(0), S("<null>"));
    const QString other = QString::number(body->openSession());
    ok(call(S("PKSTAMPECHIUSURA"), S("fnPrnRiepGenClassS"), {QString::number(year), other}), "another session's summary");
    ok(call(S("PKSTAMPECHIUSURA"), S("fnCFRiepGenClassSDel"), {S("<SES>")}), "delete");
    EXPECT_EQ(rows(S("SELECT COUNT(*) FROM CFRIEPGENCLASSS WHERE CODSES = %1").arg(body->sessionText())), QStringList{S("0")});
    EXPECT_EQ(rows(S("SELECT IMP%1, TOT FROM VWPRNCFRIEPGENCLASSS WHERE CODSES = %2 AND CODTIT = '%3' AND CODSER = '%4' AND CODCAT = '%5'")
                       .arg(intervention)
                       .arg(other, a.value(S("CODTIT")).toString(), a.value(S("CODSER")).toString(),
                            a.value(S("CODFNZ")).toString().isEmpty() ? a.value(S("CODCAT")).toString() : a.value(S("CODFNZ")).toString())),
              QStringList{S("%1|%2").arg(committed).arg(total)})
        << "the other session's rows stay";
}
