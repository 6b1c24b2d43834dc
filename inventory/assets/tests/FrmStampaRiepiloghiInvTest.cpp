// The prints of every kind of asset: the summary of a year with the values at its two ends, the
// variations with their totals by cause, the ordinary and extraordinary maintenance, the plans by
// booking; each in Italian and German to PDF (kept with CORVAN_KEEP_PRINTS, with an image of each
// page), and the checks before a run.

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "corvan_paths.h"
#include "database/inventory/real_estate/RealEstateDatabase.h"
#include "inventory/assets/FrmStampaRiepiloghiInv.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "inventory/assets/tests/PrintedText.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "testing/ScriptedResponder.h"

#include <QCheckBox>
#include <QSqlQuery>

using namespace corvan;
using namespace corvan::inventory;

namespace {

using corvan::inventory::testing::PrintedText;

// Tests the asset prints at two levels over the rows that SetUp stores: the database functions
// that select data, and the forms that turn it into documents. For the functions, column() calls
// one in pkInventStampe, receives the name of a view and reads one column back from it. A form is
// run in a fixed order: Setup and FormShow first, then language and criteria, then Report, which
// gives a null document when a check refuses the run. Amounts are stored in hundredths, so
// 10370000 in a view is 103.700,00 on paper.
class FrmStampaRiepiloghiInvTest : public corvan::inventory::testing::RealEstatePrintHost {
protected:
    void SetUp() override
    {
        PrintHostOn::SetUp();
        // Stored before a test builds its form, so the option is in place when a form is created
        // and when it prints.
        options.values.insert(S("ORDCOLLANG"), S("01------"));
        // a town hall of 100.000,00 raised by 5.000,00 in February, with a plan of three years of which
        // 2025 and 2026 are booked; a roof redone, a cleaning contract; a desk of 300,00
        insert(S("PIFABBRICATI"), { { S("IDFABBRICATO"), 9811 }, { S("PROGRINVENT"), 1 }, { S("CODSTATO"), S("I") }, { S("DENOMINAZ"), S("Municipio") },
                                      { S("IMPACQUCOSTR"), qint64(10000000) }, { S("IMPAMMPIANO"), qint64(10000000) }, { S("IMPVARPIANO"), qint64(500000) },
                                      { S("ANNOINIZIOAMM"), 2024 }, { S("DTAPROVEN"), S("2020-01-01") } });
        insert(S("PITIPIVARIAZ"), { { S("IDTIPOVARIAZ"), 9812 }, { S("DESTIPOVARIAZ"), S("Rivalutazione") } });
        insert(S("PITIPIVARIAZ"), { { S("IDTIPOVARIAZ"), 9813 }, { S("DESTIPOVARIAZ"), S("Contributo") } });
        // The first tuple fixes the element type of the list and the second pair of braces is
        // converted to it. The two rows differ in type, year and cause on purpose: a filter on
        // type 9812 or on a period from 2025 must drop the 700,00 of March 2024, and the two
        // causes let the print show separate totals.
        for (const auto& [key, type, date, amount, cause] :
            { std::tuple { 9821, 9812, "2026-02-01", 500000, "A" }, { 9822, 9813, "2024-03-01", 70000, "F" } })
            insert(S("PIVARIAZBENI"), { { S("IDVARIAZBENE"), key }, { S("IDFABBRICATO"), 9811 }, { S("IDTIPOVARIAZ"), type }, { S("DTAVARIAZ"), S(date) },
                                          { S("IMPVARVALORE"), qint64(amount) }, { S("IMPVARAMMORT"), qint64(0) }, { S("FLTIPOVARIAZ"), S(cause) } });
        // Three equal shares of 1.000,00 make the running fund 1.000, 2.000 and 3.000. The 2024
        // share stays unbooked, so it appears in the plan but must not lower the value in the
        // summary.
        for (const auto& [key, year, booked] : { std::tuple { 9831, 2024, "N" }, { 9832, 2025, "S" }, { 9833, 2026, "S" } })
            insert(S("PIPIANIAMMORT"), { { S("IDPIANOAMMORT"), key }, { S("IDFABBRICATO"), 9811 }, { S("ANNOAMMORT"), year },
                                           { S("IMPAMMORT"), qint64(100000) }, { S("FLCONTABIL"), S(booked) } });
        insert(S("PITIPIMANUT"), { { S("IDTIPOMANUT"), 9841 }, { S("DESTIPOMANUT"), S("Pulizia") } });
        insert(S("PITIPIMANUT"), { { S("IDTIPOMANUT"), 9842 }, { S("DESTIPOMANUT"), S("Rifacimento tetto") } });
        // Ordinary maintenance is spread over two tables: this row ties the contract to the
        // building and its type, while the dates and the cost are in the detail row with the same
        // IDMANUTORD. Extraordinary work keeps all of it in one row.
        insert(S("PIMANUTORD"), { { S("IDMANUTORD"), 9851 }, { S("IDFABBRICATO"), 9811 }, { S("IDTIPOMANUT"), 9841 } });
        insert(S("PIDETTMANUTORD"), { { S("IDMANUTORD"), 9851 }, { S("NUMDETTMANORD"), 1 }, { S("IDCREDDEB"), subject.toLongLong() },
                                        { S("DTAINIZIOLAV"), S("2026-03-01") }, { S("DTAFINELAV"), S("2026-03-31") }, { S("IMPCOSTO"), qint64(25000) } });
        insert(S("PIMANUTSTR"), { { S("IDMANUTSTR"), 9861 }, { S("IDFABBRICATO"), 9811 }, { S("IDTIPOMANUT"), 9842 }, { S("IDCREDDEB"), subject.toLongLong() },
                                    { S("DTAINIZIOLAV"), S("2026-04-01") }, { S("DTAFINELAV"), S("2026-06-30") }, { S("IMPCOSTO"), qint64(1200000) },
                                    { S("PERCRIVALUT"), 0 } });
        // Two at 150,00 give the desk its 300,00. The number 41 comes back in the text "Bene 41"
        // that the summary print must contain.
        savedAsset(41, 2, "150,00");
    }
    void TearDown() override
    {
        PrintHostOn::TearDown();
    }
    // One column of the view a print function names, in its order.
    QStringList column(const char* function, QStringList args, const char* name, const char* order)
    {
        // The session text and an output slot close the argument list of a print function. The
        // list is a copy, so the caller's case keeps its own criteria.
        args << body->sessionText() << S("?");
        const db::CallResult r = call(S("pkInventStampe"), S(function), args);
        // Has to be an EXPECT: the ASSERT macros return without a value and do not compile in a
        // function that returns a list. After a failed call the query below still runs, so the
        // first message is the one to read.
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        QStringList values;
        // The view's name comes back at the position of the "?". With 4 criteria, 5 kind flags and
        // the 2 closing arguments that is index 10. The name is put into the SQL text because an
        // identifier cannot be bound as a parameter.
        QSqlQuery q = db::SqlRunner(body->connection()).query(S("SELECT %1 FROM %2 ORDER BY %3").arg(S(name), r.values.value(args.size() - 1), S(order)));
        while (q.next())
            values << q.value(0).toString();
        return values;
    }
    // Splits the flags at the blanks into one argument each, "S" to include a kind and "N" to
    // leave it out. The first flag stands for buildings and the last for movables.
    static QStringList Kinds(const char* flags) { return S(flags).split(QLatin1Char(' ')); }
};

TEST_F(FrmStampaRiepiloghiInvTest, EachFunctionSelectsByItsCriteria)
{
    // The whole list in values is compared, order included, so a surplus row fails a case just as
    // a missing one does. The column in order therefore has to give a fixed sequence wherever
    // several rows are expected.
    struct Case {
        const char* what;
        const char* function;
        QStringList args;
        const char *column, *order;
        QStringList values;
    };
    const QStringList all = Kinds("S S S S S"), buildings = Kinds("S N N N N"), movables = Kinds("N N N N S");
    // The opening value for 2026 is 10000000 + 70000 (variation of 2024) - 100000 (share booked
    // for 2025) = 9970000. The closing value adds the raise of 500000 and takes off the 100000
    // booked for 2026: 10370000. If the unbooked share of 2024 were counted, both would be 100000
    // lower. QStringList(8) builds eight null strings, meaning no criterion set, and not a list
    // holding the text "8". The extraordinary work ends on 30 June 2026, so a bound of 1 July
    // leaves no row.
    const Case cases[] = {
        // the town hall at 1 January (2025 booked) and at 31 December (2026 booked too, the raise in)
        { "summary from", "fnVwPRNQuadrGenImporti", QStringList { S("2026"), QString(), QString(), QString() } + buildings, "IMP0101", "PROGRINVENT",
            { S("9970000") } },
        { "summary to", "fnVwPRNQuadrGenImporti", QStringList { S("2026"), QString(), QString(), QString() } + buildings, "IMP3112", "PROGRINVENT",
            { S("10370000") } },
        { "summary of the year", "fnVwPRNQuadrGenImporti", QStringList { S("2026"), QString(), QString(), QString() } + buildings, "IMPAMMORTESER",
            "CODGRUPPO", { S("100000") } },
        { "summary before the desk", "fnVwPRNQuadrGenImporti", QStringList { S("2025"), QString(), QString(), QString() } + all, "PROGRINVENT",
            "CODGRUPPO", { S("1") } },
        { "every variation", "fnVwPRNVariazioni", QStringList { QString(), QString(), QString(), QString(), QString() } + all, "IMPVARVALORE",
            "DTAVARIAZ", { S("70000"), S("500000") } },
        { "one type", "fnVwPRNVariazioni", QStringList { S("9812"), QString(), QString(), QString(), QString() } + all, "IMPVARVALORE", "DTAVARIAZ",
            { S("500000") } },
        { "a period", "fnVwPRNVariazioni", QStringList { QString(), S("01/01/2025"), S("31/12/2026"), QString(), QString() } + all, "IDVARIAZBENE",
            "DTAVARIAZ", { S("9821") } },
        { "movables only", "fnVwPRNVariazioni", QStringList { QString(), QString(), QString(), QString(), QString() } + movables, "IDVARIAZBENE",
            "DTAVARIAZ", {} },
        { "ordinary", "fnVwPRNManutOrd", QStringList(8) + all, "IMPCOSTO", "IDBENE", { S("25000") } },
        { "extraordinary", "fnVwPRNManutStr", QStringList(8) + all, "IMPCOSTO", "IDBENE", { S("1200000") } },
        { "works ended later", "fnVwPRNManutStr",
            QStringList { QString(), QString(), QString(), QString(), S("01/07/2026"), QString(), QString(), QString() } + all, "IMPCOSTO", "IDBENE", {} },
        { "booked", "fnVwPRNPianiAmmort", QStringList { QString(), QString(), QString(), QString(), S("1") } + buildings, "ANNOAMMORT", "ANNOAMMORT",
            { S("2025"), S("2026") } },
        { "not booked", "fnVwPRNPianiAmmort", QStringList { QString(), QString(), QString(), QString(), S("2") } + buildings, "ANNOAMMORT", "ANNOAMMORT",
            { S("2024") } },
        { "both, with the fund", "fnVwPRNPianiAmmort", QStringList { QString(), QString(), QString(), QString(), S("3") } + buildings, "IMPAMMFONDO",
            "ANNOAMMORT", { S("100000"), S("200000"), S("300000") } },
        { "years", "fnVwPRNPianiAmmort", QStringList { S("2025"), S("2025"), QString(), QString(), S("3") } + buildings, "ANNOAMMORT", "ANNOAMMORT",
            { S("2025") } },
    };
    // A failed case does not stop the loop, and the trace puts its name into the messages,
    // including those raised inside column().
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(column(c.function, c.args, c.column, c.order), c.values);
    }
    // With five "N" flags nothing can be selected, and the function answers with result 0 and not
    // with an empty view. That is why call() is used directly here: column() expects a result of
    // 1.
    for (const auto& [function, args] : { std::pair { "fnVwPRNQuadrGenImporti", QStringList { S("2026"), QString(), QString(), QString() } },
             { "fnVwPRNPianiAmmort", QStringList { QString(), QString(), QString(), QString(), S("3") } } }) {
        SCOPED_TRACE(function);
        const db::CallResult r = call(S("pkInventStampe"), S(function), args + Kinds("N N N N N") + QStringList { body->sessionText(), S("?") });
        EXPECT_EQ(r.result, 0) << "no kind of asset";
    }
}

TEST_F(FrmStampaRiepiloghiInvTest, EachFormPrintsInEitherLanguage)
{
    // The texts in printed are fragments looked for anywhere in the document. Their order and
    // their place on the page are not checked.
    struct Case {
        const char* form;
        QChar language;
        QStringList printed;
    };
    // The amounts follow from the fixture. The summary shows the 9970000 and 10370000 of the first
    // test as 99.700,00 and 103.700,00. In the plans, 105.000,00 is the cost of 100.000,00 plus
    // the raise of 5.000,00, and 3.000,00 is the sum of the three yearly shares.
    const Case cases[] = {
        { "summary", QLatin1Char('0'), { S("QUADRO GENERALE IMPORTI"), S("2026"), S("Fabbricati"), S("Municipio"), S("99.700,00"), S("103.700,00"),
                                             S("Totali generali"), S("Bene 41"), S("* L'importo si riferisce") } },
        { "summary", QLatin1Char('1'), { S("ALLGEMEINE ÜBERSICHT DER BETRÄGE"), S("Jahr :"), S("Gesamtsummen"), S("103.700,00") } },
        { "variations", QLatin1Char('0'), { S("STAMPA VARIAZIONI"), S("Rivalutazione"), S("5.000,00"), S("TOTALE ALTRE CAUSE"), S("700,00"),
                                                S("TOTALE GEN. FINANZIARIA") } },
        { "variations", QLatin1Char('1'), { S("ÄNDERUNGEN DER GÜTER"), S("SUMME ANDERE URSACHEN") } },
        { "ordinary", QLatin1Char('0'), { S("STAMPA MANUTENZIONI ORDINARIE"), S("Pulizia"), S("250,00"), S("01/03/2026") } },
        { "extraordinary", QLatin1Char('0'), { S("STAMPA MANUTENZIONI STRAORDINARIE"), S("Rifacimento tetto"), S("12.000,00") } },
        { "extraordinary", QLatin1Char('1'), { S("AUSSERORDENTLICHE WARTUNGEN"), S("12.000,00") } },
        { "plans", QLatin1Char('0'), { S("STAMPA PIANI DI AMMORTAMENTO"), S("Municipio"), S("105.000,00"), S("2024"), S("3.000,00"), S("TOTALE") } },
        { "plans", QLatin1Char('1'), { S("ABSCHREIBUNGSPLÄNE"), S("ABSCHREIBUNGSFONDS") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.language.toLatin1());
        const QString form = S(c.form);
        // Held through the common base class, so that one sequence of calls serves the four kinds
        // of form. The last branch below takes both maintenance prints, which share a class and
        // are told apart by a radio group.
        std::unique_ptr<TFormStampaBeniInv> f;
        if (form == QLatin1String("summary"))
            f = std::make_unique<TFormStampaQuadroGenInv>(dm->Session(), dm->Proc());
        else if (form == QLatin1String("variations"))
            f = std::make_unique<TFormStampaVarBeni>(dm->Session(), dm->Proc());
        else if (form == QLatin1String("plans"))
            f = std::make_unique<TFormStampaPianiAmm>(dm->Session(), dm->Proc());
        else
            f = std::make_unique<TFormStampaManutenzione>(dm->Session(), dm->Proc());
        // Criteria have to wait until FormShow has run, because showing the summary form leaves a
        // default year in its field. A year set earlier could be overwritten.
        f->Setup(S("Stampe"), S("ADMIN"));
        f->FormShow();
        f->SetPrintLanguage(c.language);
        // The cast gives null for the other forms, so only the summary receives a year. It is
        // fixed at 2026 because the expected amounts hold for that year alone.
        if (auto* summary = qobject_cast<TFormStampaQuadroGenInv*>(f.get()))
            summary->EdtEser->SetText(S("2026"));
        if (auto* works = qobject_cast<TFormStampaManutenzione*>(f.get())) {
            // The item chosen decides which template is used, 0 for the ordinary and 1 for the
            // extraordinary print, so it must be set before Report.
            works->RgTipoStampa->SetItemIndex(form == QLatin1String("extraordinary") ? 1 : 0);
            EXPECT_EQ(works->TemplateName(), form == QLatin1String("extraordinary") ? S("RptStampaManutStr.rtm") : S("RptStampaManutOrd.rtm"));
        }
        std::shared_ptr<report::Document> doc = f->Report();
        // A refused run explains itself in a message box, which the responder records. Its last
        // text is added to the failure, with an empty text when no message appeared.
        ASSERT_NE(doc, nullptr) << (responder.count() ? responder.last().text.toStdString() : std::string());
        // The name joins form and language, as in summary_1, so that two cases never hand over the
        // same one.
        const QString text = PrintedText(*doc, S("%1_%2").arg(form).arg(c.language));
        for (const QString& p : c.printed)
            EXPECT_TRUE(text.contains(p)) << p.toStdString() << "\n" << text.toStdString();
        // U+2021 is the double dagger. Finding it would mean that a text holding both languages
        // reached the page without being split.
        EXPECT_FALSE(text.contains(QChar(0x2021))) << "no separator of the language versions";
    }
}

TEST_F(FrmStampaRiepiloghiInvTest, ARunNeedsAYearAndAKindAndCodesFollowTheirCombos)
{
    TFormStampaQuadroGenInv f(dm->Session(), dm->Proc());
    f.Setup(S("Quadro"), S("ADMIN"));
    f.FormShow();
    // Only the length is checked, so the test does not depend on which year the working date falls
    // in.
    EXPECT_EQ(f.EdtEser->GetText().size(), 4) << "the year of the working date";
    f.EdtEser->SetText(QString());
    EXPECT_EQ(f.Report(), nullptr);
    // The year is put back before the boxes are cleared, so the second refusal can only come from
    // the missing kind of asset.
    f.EdtEser->SetText(S("2026"));
    for (QCheckBox* b : { f.ChkFabbricati, f.ChkTerreni, f.ChkOpere, f.ChkRete, f.ChkMobili })
        b->setChecked(false);
    EXPECT_EQ(f.Report(), nullptr);
    // One message for each refused run. No view may have been recorded either, which shows that
    // the checks come before the database call.
    ASSERT_EQ(responder.count(), 2);
    EXPECT_EQ(responder.last().text, S("Dati obbligatori non inseriti o errati"));
    EXPECT_TRUE(f.Views().isEmpty()) << "no call";

    TFormStampaPianiAmm p(dm->Session(), dm->Proc());
    p.Setup(S("Piani"), S("ADMIN"));
    p.FormShow();
    // "3" is the same value that the first test passes to the plans function to get booked and
    // unbooked years together.
    EXPECT_EQ(p.RgTipoStampa->GetValue(), S("3")) << "both by default";

    TFormStampaVarBeni v(dm->Session(), dm->Proc());
    v.Setup(S("Variazioni"), S("ADMIN"));
    v.FormShow();
    // Code and combo are tested in both directions: typing 9812 moves the combo, and choosing 9813
    // rewrites the code. Both types exist in the fixture, so the lookup has a row to find.
    v.EdtTipoVar->SetText(S("9812"));
    EXPECT_EQ(v.CBTipoVar->LookupValue(), S("9812"));
    v.CBTipoVar->SetLookupValue(S("9813"));
    EXPECT_EQ(v.EdtTipoVar->GetText(), S("9813"));
    v.Abbandona();
    EXPECT_TRUE(v.CBTipoVar->LookupValue().isEmpty()) << "the combo follows the emptied code";
}

} // namespace

namespace {

// An asset bought on 1 December and disposed of on 25 December counts at neither end of the year.
TEST_F(FrmStampaRiepiloghiInvTest, TheSummaryValuesAnAssetOnlyWhileItStands)
{
    // The new key is handed out first, because the save below takes it as its first argument. It
    // is read at index 1, the place of the "?".
    const QString key = inv("fnPIBeniMobiliChiave", { body->sessionText(), S("?") }).values.value(1);
    const db::CallResult saved = inv("fnPIBeniMobiliUpd",
        { key, QString(), S("43"), S("M43"), S("1"), S("Bene 43"), S("1"), QString(), S("1"), S("1"), S("01/12/2026"), QString(), S("1"), QString(),
            S("1200,00"), S("2026"), QString(), S("100"), S("1"), S("1200,00"), S("1200,00"), S("1200,00"), QString(), QString(), QString(),
            body->sessionText(), S("?") });
    ASSERT_EQ(saved.result, 1) << saved.errDiag.toStdString();
    // The lock stamp is read after the save, so it is the one the stored row now carries. The lock
    // call needs it, and the disposal follows only once that lock has succeeded.
    const QString stamp = value(S("SELECT TMSLOCK FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key.toLongLong() });
    ASSERT_EQ(inv("fnPIBeniMobiliRLkDph", { key, body->sessionText(), stamp, S("?") }).result, 1);
    const db::CallResult out = inv("fnPIBeniMobCessazIns", { key, QString(), S("F"), S("1"), S("25/12/2026"), QString(), QString(), QString(),
                                                              QString(), QString(), body->sessionText(), S("?"), S("?") });
    ASSERT_EQ(out.result, 1) << out.errDiag.toStdString();
    TFormStampaQuadroGenInv f(dm->Session(), dm->Proc());
    f.Setup(S("Stampe"), S("ADMIN"));
    f.FormShow();
    f.SetPrintLanguage(QLatin1Char('0'));
    f.EdtEser->SetText(S("2026"));
    std::shared_ptr<report::Document> doc = f.Report();
    ASSERT_NE(doc, nullptr) << (responder.count() ? responder.last().text.toStdString() : std::string());
    // value(0) gives an empty string when no line names the asset, so a missing line fails the
    // check below and does not crash the test.
    const QString line = doc->plainText().split(QLatin1Char('\n')).filter(S("Bene 43")).value(0).trimmed();
    // Only the end of the line is compared, which leaves the descriptive columns out. Purchase and
    // disposal both fall within 2026, so the asset must leave no value standing at 31 December.
    EXPECT_TRUE(line.endsWith(S("1.200,00 1.200,00 0,00 0,00 0,00"))) << line.toStdString();
}

} // namespace
