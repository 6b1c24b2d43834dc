// The general summary of a year: each row is its register at the close of the year before and at 31
// December, the net worth their difference; a year with rows asks before computing them again; a row
// is corrected under the lock of the year, which the save, a refused save and "Calcola" all end; the
// net worth follows a corrected row; "Calcola" stands only on row 8 while browsing.

#include "inventory/assets/FrmStampaModulo8.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/main/FrmDMMain.h"
#include "corvan_paths.h"
#include "database/inventory/real_estate/RealEstateDatabase.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "testing/ScriptedResponder.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

using namespace corvan;
using namespace corvan::inventory;

namespace {

class FrmStampaModulo8Test : public corvan::inventory::testing::RealEstateHost {
protected:
    void SetUp() override
    {
        RealEstateHost::SetUp();
        for (const char* table : { "PIPIANIAMMORT", "PIVARIAZBENI", "PIFABBRCATURB", "PIFABBRCATTERR", "PITERRENICATURB", "PITERRENICATTERR",
                 "PIACCESSORIBENI", "PIFABBRICATI", "PITERRENI", "PIRETEVIARIA", "PIOPEREPUBBL", "PIDEBCREDRATE", "PIDEBCRED", "PITITPARTOBBDETT",
                 "PITITPARTOBB", "PISTAMPAMODULO8" })
            exec(S("DELETE FROM %1").arg(S(table)), {});
        // buildings: one all year with a variation and its booked depreciation, one come in during the
        // year, one ceased during it
        const struct {
            int id;
            const char *provenance, *ceased;
            qint64 cost;
        } buildings[] = { { 9601, "2025-06-01", nullptr, 100000 }, { 9602, "2026-05-01", nullptr, 200000 }, { 9603, "2020-01-01", "2026-06-30", 50000 } };
        int number = 0;
        for (const auto& b : buildings)
            insert(S("PIFABBRICATI"), { { S("IDFABBRICATO"), b.id }, { S("PROGRINVENT"), ++number }, { S("CODSTATO"), S("I") },
                                          { S("DTAPROVEN"), S(b.provenance) }, { S("DTACESSAZ"), b.ceased ? QVariant(S(b.ceased)) : QVariant() },
                                          { S("IMPACQUCOSTR"), b.cost } });
        insert(S("PIVARIAZBENI"), { { S("IDVARIAZBENE"), 9611 }, { S("IDFABBRICATO"), 9601 }, { S("DTAVARIAZ"), S("2026-03-01") },
                                      { S("IMPVARVALORE"), qint64(20000) }, { S("IMPVARAMMORT"), qint64(0) }, { S("FLTIPOVARIAZ"), S("F") } });
        const struct {
            int id, year;
            qint64 amount;
            const char* booked;
        } plan[] = { { 9621, 2025, 3000, "S" }, { 9622, 2026, 10000, "S" }, { 9623, 2026, 5000, "N" } };
        for (const auto& p : plan)
            insert(S("PIPIANIAMMORT"), { { S("IDPIANOAMMORT"), p.id }, { S("IDFABBRICATO"), 9601 }, { S("ANNOAMMORT"), p.year },
                                           { S("IMPAMMORT"), p.amount }, { S("FLCONTABIL"), S(p.booked) } });
        insert(S("PITERRENI"), { { S("IDTERRENO"), 9651 }, { S("PROGRINVENT"), 1 }, { S("CODSTATO"), S("I") }, { S("DTAPROVEN"), S("2024-01-01") },
                                   { S("IMPACQUISTO"), qint64(40000) } });
        insert(S("PITIPIBENE"), { { S("IDTIPOBENE"), 9811 }, { S("GRUPPOTIPOBENE"), S("TPO") }, { S("DESTIPOBENE"), S("Azioni") } });
        insert(S("PITITPARTOBB"), { { S("IDTITPARTOBB"), 9631 }, { S("PROGRINVENT"), 1 }, { S("CODSTATO"), S("I") }, { S("QTAORI"), 3 },
                                      { S("IMPORIUNIT"), qint64(1000) }, { S("IDTIPOBENE"), 9811 }, { S("IDCREDDEB"), subject.toLongLong() },
                                      { S("DTAPROVEN"), S("2025-01-10") } });
        // a credit with a paid instalment, a debt
        const QString credits = call(S("pkInventImmat"), S("fnPINatBeneIns"), { S("C"), S("Crediti"), body->sessionText(), S("?") }).values.value(3);
        const QString debts = call(S("pkInventImmat"), S("fnPINatBeneIns"), { S("D"), S("Mutui"), body->sessionText(), S("?") }).values.value(3);
        const struct {
            int id;
            QString nature;
            qint64 amount;
        } sides[] = { { 9641, credits, 50000 }, { 9642, debts, 30000 } };
        for (const auto& d : sides)
            insert(S("PIDEBCRED"), { { S("IDDEBCRED"), d.id }, { S("IDNATBENE"), d.nature.toLongLong() }, { S("PROGRINVENT"), d.id - 9640 },
                                       { S("CODSTATO"), S("I") }, { S("IDCREDDEB"), subject.toLongLong() }, { S("DTAPROVEN"), S("2025-02-01") },
                                       { S("IMPORTO"), d.amount } });
        insert(S("PIDEBCREDRATE"), { { S("IDDEBCRED"), 9641 }, { S("NUMRATA"), 1 }, { S("FLRISCPAG"), S("S") }, { S("DTASCADRATA"), S("2026-06-30") },
                                       { S("IMPQUOTACAPIT"), qint64(10000) }, { S("IMPQUOTAINTER"), qint64(0) } });
        form = std::make_unique<TFormStampaModulo8>();
    }
    void TearDown() override
    {
        form.reset();
        RealEstateHost::TearDown();
    }
    QString row(int number) { return value(S("SELECT IMPGENNAIO || '/' || IMPDICEMBRE FROM PISTAMPAMODULO8 WHERE ESER = 2026 AND NUMRIGA = ?"), { number }); }
    int locks() { return value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'PISTAMPAMODULO8'")).toInt(); }
    void onRow(int number) { ASSERT_TRUE(form->Rows()->locate(S("NUMRIGA"), number)) << number; }
    void year2026()
    {
        form->EdtEser->setText(S("2026"));
        ASSERT_TRUE(form->Avanti()) << (responder.count() ? responder.last().text.toStdString() : std::string());
        ASSERT_EQ(form->Page(), 1);
    }
    // The form printed to the preview through the program's templates; null when nothing was printed.
    std::shared_ptr<report::Document> preview()
    {
        print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
        std::shared_ptr<report::Document> printed;
        const auto previous = TFormStampaModulo8::SetOutput([&](TFormStampaModulo8& f, bool toPreview) {
            EXPECT_TRUE(toPreview);
            printed = f.Documento();
            return printed != nullptr;
        });
        EXPECT_TRUE(form->Stampa(true));
        TFormStampaModulo8::SetOutput(previous);
        print::setProgramFolder({});
        return printed;
    }

    corvan::testing::ScriptedResponder responder;
    std::unique_ptr<TFormStampaModulo8> form;
};

TEST_F(FrmStampaModulo8Test, EachRowIsItsRegisterAtTheTwoDatesAndRowEightTheirDifference)
{
    // the year proposed, cleared by the clerk
    form->EdtEser->selectAll();
    QTest::keyClick(form->EdtEser, Qt::Key_Backspace);
    EXPECT_FALSE(form->BtnNext->isEnabled()) << "no year, no next page";
    year2026();
    EXPECT_EQ(responder.count(), 0) << "an empty year is computed without asking";
    const struct {
        int number;
        const char* values;
    } rows[] = {
        { 1, "147000/307000" }, // 1000 less 30 booked, 500 ceased in the year; 200 more, the new one 2000, less 100 booked
        { 2, "40000/40000" },   { 3, "0/0" }, { 4, "0/0" }, { 5, "3000/3000" },
        { 6, "50000/40000" }, // less the capital paid in the year
        { 7, "30000/30000" },   { 8, "210000/360000" },
    };
    for (const auto& r : rows)
        EXPECT_EQ(row(r.number), S(r.values)) << r.number;
    EXPECT_EQ(form->Rows()->recordCount(), 8);

    // the print reads the rows as they stand, both languages
    const std::shared_ptr<report::Document> printed = preview();
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed->pageCount(), 1);
    // each side totals its own rows: the liabilities with the net worth make the assets again
    const QString text = printed->plainText().remove(QChar(0x20AC));
    EXPECT_TRUE(text.contains(S("TOTALE ATTIVO 2.400,00 3.900,00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(S("TOTALE PASSIVO 2.400,00 3.900,00"))) << text.toStdString();
    const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS");
    if (!keep.isEmpty())
        report::exportPng(*printed, keep + S("/Modulo8.png"));
}

// A PC bought in three units for 3.000,00 during the year, one of them disposed of: row 4 and the
// printed totals hold the two left.
TEST_F(FrmStampaModulo8Test, APartlyDisposedMovableAssetCountsForWhatIsLeft)
{
    const QString pc = savedAsset(42, 3, "1000,00");
    db::CallResult out;
    ASSERT_NO_FATAL_FAILURE(disposeOfOne(pc, "10/06/2026", out));
    ASSERT_EQ(out.result, 1) << out.errDiag.toStdString();
    year2026();
    EXPECT_EQ(row(4), S("0/200000"));
    EXPECT_EQ(row(8), S("210000/560000"));
    const std::shared_ptr<report::Document> printed = preview();
    ASSERT_TRUE(printed);
    const QString text = printed->plainText().remove(QChar(0x20AC));
    EXPECT_TRUE(text.contains(S("4 Beni mobili 0,00 2.000,00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(S("TOTALE ATTIVO 2.400,00 5.900,00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(S("TOTALE PASSIVO 2.400,00 5.900,00"))) << text.toStdString();
}

TEST_F(FrmStampaModulo8Test, ACorrectedRowIsKeptOnNoAndRowEightFollowsIt)
{
    year2026();
    onRow(1);
    EXPECT_FALSE(form->BtnCalcola->isEnabled());
    form->Modifica();
    ASSERT_EQ(form->Mode(), TFormStampaModulo8::ModeModifica);
    EXPECT_EQ(locks(), 1);
    const QString other = QString::number(body->openSession(S("ADMIN"), S("ALTRO")));
    const db::CallResult refused =
        call(S("pkInventStampe"), S("fnPIStampaModulo8RLkDph"), { S("2026"), other, value(S("SELECT MIN(TMSLOCK) FROM PISTAMPAMODULO8")), S("?") });
    EXPECT_EQ(refused.result, 0) << "the year is locked for the others";
    form->EdtImpGen->SetText(S("1480,00"));
    ASSERT_TRUE(form->Conferma()) << responder.last().text.toStdString();
    EXPECT_EQ(row(1), S("148000/307000"));
    EXPECT_EQ(locks(), 0);
    EXPECT_EQ(form->Mode(), TFormStampaModulo8::ModeRicerca);

    onRow(8);
    EXPECT_TRUE(form->BtnCalcola->isEnabled());
    responder.push(ResultYes);
    form->Calcola();
    EXPECT_EQ(row(8), S("211000/360000")) << "the net worth from the corrected row";
    EXPECT_EQ(locks(), 0) << "\"Calcola\" ends the lock";
    form->Modifica();
    EXPECT_FALSE(form->BtnCalcola->isEnabled()) << "only while browsing";
    form->Annulla();

    form->Indietro();
    responder.push(ResultNo);
    year2026();
    EXPECT_EQ(responder.last().text, S("Dati già presenti.Vuoi ricalcolarli?"));
    EXPECT_EQ(row(1), S("148000/307000")) << "No keeps the corrections";
    form->Indietro();
    responder.push(ResultYes);
    year2026();
    EXPECT_EQ(row(1), S("147000/307000"));
}

TEST_F(FrmStampaModulo8Test, ARefusedCorrectionEndsTheLock)
{
    year2026();
    onRow(2);
    form->Modifica();
    ASSERT_EQ(locks(), 1);
    // the row is gone meanwhile: the update refuses it
    exec(S("DELETE FROM PISTAMPAMODULO8 WHERE ESER = 2026 AND NUMRIGA = 2"), {});
    form->EdtImpDic->SetText(S("10,00"));
    EXPECT_FALSE(form->Conferma());
    EXPECT_EQ(form->Mode(), TFormStampaModulo8::ModeRicerca);
    EXPECT_EQ(locks(), 0) << "the refused save does not keep the year locked";
}

// The wizard carries its own title and proposes the year in course; the clerk types another and
// goes on with the keyboard and the mouse.
TEST_F(FrmStampaModulo8Test, TheWizardIsTitledAndProposesTheYearInCourse)
{
    EXPECT_EQ(form->windowTitle(), S("Stampa Modulo 8 : Riassunto generale degli inventari"));
    EXPECT_EQ(form->EdtEser->text(), QString::number(CurrentWorkDate().year()));
    EXPECT_TRUE(form->BtnNext->isEnabled()) << "the year in course goes on at once";
    form->EdtEser->selectAll();
    QTest::keyClicks(form->EdtEser, S("2026"));
    QTest::mouseClick(form->BtnNext, Qt::LeftButton);
    ASSERT_EQ(form->Page(), 1) << (responder.count() ? responder.last().text.toStdString() : std::string());
    EXPECT_EQ(form->LbEser->text(), S("2026"));
    EXPECT_EQ(row(1), S("147000/307000"));
}

// In a bilingual body the print puts first the language the order bar chooses: its titles, headings
// and each row's description.
TEST_F(FrmStampaModulo8Test, ThePrintPutsFirstTheLanguageTheOrderBarChooses)
{
    // a body in Italian and German
    struct Options : print::OptionSource {
        std::optional<QString> option(const QString& name, QChar) const override
        {
            return name.toUpper() == QLatin1String("ORDCOLLANG")
                ? std::optional<QString>(QStringLiteral("0S1-----"))
                : std::nullopt;
        }
    } options;
    print::SetPrintOptions(&options);
    struct Restore {
        ~Restore() { print::SetPrintOptions(nullptr); }
    } restore;
    form = std::make_unique<TFormStampaModulo8>();
    ASSERT_NE(form->LanguageOrder.bar, nullptr);
    year2026();
    ASSERT_TRUE(form->LanguageOrder.bar->isVisibleTo(form.get())) << "a bilingual body";
    for (const bool germanFirst : { true, false }) {
        SCOPED_TRACE(germanFirst ? "Tedesco/Italiano" : "Italiano/Tedesco");
        (germanFirst ? form->LanguageOrder.germanFirst : form->LanguageOrder.italianFirst)->trigger();
        const std::shared_ptr<report::Document> printed = preview();
        ASSERT_TRUE(printed);
        const QString text = printed->plainText();
        for (const auto& [italian, german] : { std::pair { "MODULO 8 :", "VORDRUCK 8 :" },
                 std::pair { "ATTIVITA'", "AKTIVA" }, std::pair { "VALORE AL 31/12", "WERT 31/12" } }) {
            const qsizetype it = text.indexOf(S(italian)), de = text.indexOf(S(german));
            ASSERT_GE(it, 0) << italian;
            ASSERT_GE(de, 0) << german;
            EXPECT_EQ(de < it, germanFirst) << italian << " beside " << german << "\n" << text.toStdString();
        }
        const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS");
        if (!keep.isEmpty())
            report::exportPng(
                *printed, keep + (germanFirst ? S("/Modulo8-de-it.png") : S("/Modulo8-it-de.png")));
    }
    form.reset();
}

} // namespace
