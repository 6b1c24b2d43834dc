// The wizard of the orders of the instalments falling due, over the commitments of the expenditure's
// generation: the period checked, the choice that never keeps a quota without an amount, the check
// that lets the generation go only when every chosen quota is covered, the orders listed, and the
// work rows dropped going back and on closing.

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/forms/AttributeDialog.h"
#include "core/main/FrmDMMain.h"
#include "loans/FrmGenMandRatScad.h"
#include "loans/tests/LoanFormsFixture.h"
#include "movements/DMGestGenerale.h"
#include "values/Formats.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using namespace corvan;
using namespace corvan::loans;
using namespace corvan::db::testing;

namespace {

// P1: 1000,00 at 4 % from 01/01/2025 over 2 years, 2 a year, its instalments of 2026 (2 and 3)
// assigned: capital on commitment 101, interest on commitment 102.
class GenMandRatScadTest : public corvan::loans::testing::LoanFormsDb {
protected:
    void SetUp() override
    {
        LoanFormsDb::SetUp();
        ASSERT_EQ(loan(S("P1"), "1000,00", "4", "2", "01/01/2025", "15/12/2024").result, 1);
        ASSERT_EQ(plan(S("P1"), S("2")).result, 1);
        const QStringList parts{S("S"), S("9701"), S("S"), S("9701"), S("S"), S("101"), S("S"), S("102"),
                                S("N"), QString(), S("N"), QString(), S("N"), QString(), S("N"), QString()};
        ASSERT_EQ(call(kMu, S("fnMUMandMutuiAssegnaCI"), QStringList{S("P1"), S("2026")} + parts + QStringList{kSes}).result, 1);
        dm = std::make_unique<TDMGenMandRatScad>(main->Connection);
        form = std::make_unique<TFormGenMandRatScad>(dm.get(), S("Generazione mandati"));
        form->Open();
        TFormGenMandRatScad::SetConfirmation([](QString& subject, QString&, QString& stamp, QString&, const QString&) {
            subject = S("Rate mutui");
            stamp = QString();
            return 1;
        });
    }
    void TearDown() override
    {
        form.reset();
        dm.reset();
        TFormGenMandRatScad::SetConfirmation({});
        LoanFormsDb::TearDown();
    }
    bool forward(const char* from = "01/01/2026", const char* to = "31/12/2026")
    {
        form->EdtDal->SetText(S(from));
        form->EdtAl->SetText(S(to));
        return form->Avanti();
    }
    QString workRows() { return value(S("SELECT COUNT(*) FROM MUDISPONIBMAND WHERE CODSES = ?"), {body->sessionCode()}); }
    std::unique_ptr<TDMGenMandRatScad> dm;
    std::unique_ptr<TFormGenMandRatScad> form;
};

TEST_F(GenMandRatScadTest, ThePeriodMustBeAPeriod)
{
    const struct {
        const char *from, *to;
        int quotas; // -1: refused
    } cases[] = {{"01/07/2026", "30/06/2026", -1}, {"", "31/12/2026", -1}, {"01/07/2026", "01/07/2026", 2}, {"01/01/2026", "31/12/2026", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        boxes.clear();
        const bool ok = forward(c.from, c.to);
        EXPECT_EQ(ok, c.quotas >= 0) << last().toStdString();
        if (!ok) {
            EXPECT_EQ(last(), S("Intervallo di tempo errato"));
            EXPECT_EQ(form->Page(), 0);
            continue;
        }
        EXPECT_EQ(form->DBTreeMand->topLevelItemCount(), c.quotas);
        form->Indietro();
        EXPECT_EQ(form->Page(), 0);
        EXPECT_EQ(workRows(), S("0")) << "going back drops the rows";
    }
}

// The first page proposes the whole year of the working date, as its text says it shows: "Avanti"
// without typing lists every quota of the year.
TEST_F(GenMandRatScadTest, TheFirstPageProposesTheWholeYearItSays)
{
    const int year = CurrentWorkDate().year();
    EXPECT_EQ(form->EdtDal->Date(), QDate(year, 1, 1));
    EXPECT_EQ(form->EdtAl->Date(), QDate(year, 12, 31));
    if (year != 2026)
        GTEST_SKIP() << "the fixture's quotas fall in 2026";
    ASSERT_TRUE(form->Avanti()) << last().toStdString();
    EXPECT_EQ(form->DBTreeMand->topLevelItemCount(), 4)
        << "the year's two instalments, each with its two quotas";
}

// Moving in the tree shows the quota's chapter, commitment, creditor and lending body; the management
// code dialog opens for the current quota and, cancelled, writes nothing; once checked it stays shut.
TEST_F(GenMandRatScadTest, TheCurrentQuotasDetailsAndItsManagementCode)
{
    // the shared look-ups the program makes at its start
    movements::TDMGestGenerale general;
    general.SetSession(main->Connection, &main->Stored);
    ASSERT_TRUE(forward()) << last().toStdString();
    const QString creditor = value(S("SELECT IDCREDDEB FROM MUENTIMUTUANTI WHERE IDENTEMUTUANTE = ?"), {lender.toLongLong()});
    const struct {
        int row;
        const char* commitment;
    } cases[] = {{0, "1/2026"}, {1, "2/2026"}};
    for (const auto& c : cases) {
        form->DBTreeMand->setCurrentItem(form->DBTreeMand->topLevelItem(c.row));
        const bool capital = form->DBTreeMand->currentItem()->text(0).contains(S("Quota Capitale"));
        EXPECT_EQ(form->Det[TFormGenMandRatScad::DetImp]->text(), S(capital ? "1/2026" : "2/2026")) << c.row;
        EXPECT_TRUE(form->Det[TFormGenMandRatScad::DetCap]->text().startsWith(value(S("SELECT CAP FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 9701")) + S("/")))
            << c.row;
        EXPECT_EQ(form->Det[TFormGenMandRatScad::DetEser]->text(), S("2026")) << c.row;
        EXPECT_TRUE(form->Det[TFormGenMandRatScad::DetCred]->text().startsWith(creditor)) << c.row;
        EXPECT_TRUE(form->Det[TFormGenMandRatScad::DetEnte]->text().startsWith(lender)) << c.row;
    }
    const QString before = value(S("SELECT COUNT(*) FROM MUDISPONIBMAND WHERE CODSES = ? AND CODGEST IS NULL"), {body->sessionCode()});
    int opened = 0;
    forms::TAttributeDialog::SetDriver([&](forms::TAttributeDialog&) {
        ++opened;
        return 2;
    });
    EXPECT_FALSE(form->CodiceGestionale());
    forms::TAttributeDialog::SetDriver({});
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM MUDISPONIBMAND WHERE CODSES = ? AND CODGEST IS NULL"), {body->sessionCode()}), before) << "nothing written";
    form->BtnSelTutti->click();
    ASSERT_TRUE(form->ControlloDisponibilita()) << last().toStdString();
    form->DBTreeMand->setCurrentItem(form->DBTreeMand->topLevelItem(0));
    EXPECT_FALSE(form->BtnCodGest->isEnabled()) << "the checked quotas keep their code";
}

// A long detail wraps: the list of the quotas keeps the larger share of the page.
TEST_F(GenMandRatScadTest, ALongDetailLeavesTheQuotasListItsRoom)
{
    form->resize(1000, 600);
    form->show();
    ASSERT_TRUE(forward()) << last().toStdString();
    form->DBTreeMand->setCurrentItem(form->DBTreeMand->topLevelItem(0));
    form->Det[TFormGenMandRatScad::DetResp]->setText(S("0001 DOTT. MARIO ROSSI - SEGRETARIO GENERALE DELL'ENTE E RESPONSABILE DEI SERVIZI FINANZIARI"));
    form->Det[TFormGenMandRatScad::DetCred]->setText(S("17  CASSA DEPOSITI E PRESTITI SOCIETÀ PER AZIONI - GESTIONE SEPARATA DEI MUTUI"));
    QApplication::processEvents();
    const QWidget* details = form->findChild<QWidget*>(S("GBDettagli"));
    ASSERT_NE(details, nullptr);
    EXPECT_GT(form->DBTreeMand->width(), details->width());
    EXPECT_LE(form->minimumSizeHint().width(), 1000);
}

// One quota with nothing to pay is never chosen; one without a commitment keeps the generation shut;
// the others, covered, are ordered and listed; going back offers what is left.
TEST_F(GenMandRatScadTest, OnlyCoveredQuotasAreOrdered)
{
    db::SqlRunner sql(body->connection());
    sql.exec(S("UPDATE MUMANDMUTUI SET IMPCAPQUOTAINTER = 0 WHERE NUMRATA = 3"));
    sql.exec(S("UPDATE MUMANDMUTUI SET IDIMPQUOTAINTER = NULL WHERE NUMRATA = 2"));
    ASSERT_TRUE(forward()) << last().toStdString();
    ASSERT_EQ(form->DBTreeMand->topLevelItemCount(), 4);
    form->BtnSelTutti->click();
    EXPECT_EQ(form->Chosen().size(), 3) << "the zero quota is left out";
    form->DBTreeMand->topLevelItem(3)->setSelected(true);
    EXPECT_EQ(form->Chosen().size(), 3) << "and cannot be chosen by hand";
    EXPECT_FALSE(form->ControlloDisponibilita()) << "the interest of instalment 2 has no commitment";
    // the grid of the quotas without availability says why, in words, under headings
    const QAbstractItemModel* m = form->DBGMandSDisp->model();
    ASSERT_EQ(m->rowCount(), 1);
    QStringList titles;
    for (int c = 0; c < m->columnCount(); ++c)
        titles << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles.join(S("|")), S("Impegno n.|Cap.|Art.|Indisponib.|Importo|Motivo"));
    EXPECT_EQ(m->index(0, 5).data().toString(), S("la quota non ha un impegno o un importo"));
    EXPECT_FALSE(form->BtnGenera->isEnabled());
    EXPECT_TRUE(form->BtnControllo->isEnabled());
    // without it
    form->BtnSelTutti->click();
    EXPECT_TRUE(form->Chosen().isEmpty());
    const QString uncovered = value(S("SELECT IDDISPONIB FROM MUDISPONIBMAND WHERE CODSES = ? AND IDIMP IS NULL"), {body->sessionCode()});
    QStringList covered;
    for (const QString& id : {value(S("SELECT MIN(IDDISPONIB) FROM MUDISPONIBMAND WHERE CODSES = ? AND TIPO = 'C'"), {body->sessionCode()}),
                              value(S("SELECT MAX(IDDISPONIB) FROM MUDISPONIBMAND WHERE CODSES = ? AND TIPO = 'C'"), {body->sessionCode()})})
        covered << id;
    ASSERT_NE(uncovered, covered.first());
    form->Choose(covered);
    ASSERT_TRUE(form->ControlloDisponibilita()) << last().toStdString();
    EXPECT_TRUE(form->BtnGenera->isEnabled());
    EXPECT_FALSE(form->DBTreeMand->isEnabled()) << "the choice stays while checked";
    const QString orders = value(S("SELECT COUNT(*) FROM CFMANDATI"));
    boxes.clear();
    ASSERT_TRUE(form->GeneraMandati()) << last().toStdString();
    EXPECT_EQ(form->Page(), 2);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFMANDATI")).toInt(), orders.toInt() + 2);
    ASSERT_EQ(form->DBTreeGen->topLevelItemCount(), 2);
    EXPECT_TRUE(form->DBTreeGen->topLevelItem(0)->text(0).contains(S("Rate mutui"))) << form->DBTreeGen->topLevelItem(0)->text(0).toStdString();
    EXPECT_EQ(boxes.count(), 0);
    form->Indietro();
    EXPECT_EQ(form->Page(), 1);
    EXPECT_EQ(form->DBTreeMand->topLevelItemCount(), 2) << "the capital quotas just ordered are offered no more";
    EXPECT_FALSE(form->CheckPassed());
    form.reset();
    EXPECT_EQ(workRows(), S("0")) << "closing drops the rows";
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFOGGETTISESSIONE WHERE CODSESSIONE = ? AND TIPOOGGETTO = 'V'"), {body->sessionCode()}), S("0"))
        << "and the view of the orders";
}

TEST_F(GenMandRatScadTest, AFailedGenerationListsNoOrders)
{
    ASSERT_TRUE(forward());
    form->BtnSelTutti->click();
    ASSERT_TRUE(form->ControlloDisponibilita()) << last().toStdString();
    // the commitment was spent in between
    db::SqlRunner(body->connection()).exec(S("UPDATE CFIMPEGNI SET DTAANN = '2026-02-01' WHERE IDIMP = 101"));
    boxes.clear();
    EXPECT_FALSE(form->GeneraMandati());
    EXPECT_EQ(form->Page(), 2);
    EXPECT_EQ(last(), S("Non sono stati generati mandati per i movimenti scelti."));
    EXPECT_EQ(form->DBTreeGen->topLevelItemCount(), 0);
}

} // namespace

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The demo body as a new data folder has it: the typed loan's quotas of the year stand on
// commitments of their own with the lender's detail, so a clerk can order them at once.
class GenMandRatScadOnDemo : public corvan::loans::testing::LoansOnDemoBody {
protected:
    QString value(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = db::SqlRunner(body->connection()).scalar(sql, values);
        return v.isNull() ? S("<null>") : v.toString();
    }
};

TEST_F(GenMandRatScadOnDemo, TheYearsInstalmentsOfADemoLoanAreOrderedFromTheirCommitments)
{
    const int year = QDate::currentDate().year();
    TDMGenMandRatScad dm(onBody->main->Connection);
    TFormGenMandRatScad form(&dm, S("Generazione mandati"));
    form.Open();
    TFormGenMandRatScad::SetConfirmation([](QString& subject, QString&, QString& stamp, QString&, const QString&) {
        subject = S("Rate mutui");
        stamp = QString();
        return 1;
    });
    form.EdtDal->SetDate(QDate(year, 1, 1));
    form.EdtAl->SetDate(QDate(year, 12, 31));
    ASSERT_TRUE(form.Avanti()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    ASSERT_EQ(form.DBTreeMand->topLevelItemCount(), 4) << "two instalments, each with its capital and interest quota";
    form.BtnSelTutti->click();
    ASSERT_TRUE(form.ControlloDisponibilita()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    EXPECT_EQ(form.DBGMandSDisp->model()->rowCount(), 0) << "no quota without availability";
    // the chapters of the demo plan pay them
    const QString onChapter = S("SELECT COUNT(*) FROM MUDISPONIBMAND WHERE CODSES = ? AND TIPO = ? AND CAP = ? AND ART = 1 AND IDIMP IS NOT NULL");
    EXPECT_EQ(value(onChapter, {body->sessionCode(), S("C"), QVariant(2510)}), S("2"));
    EXPECT_EQ(value(onChapter, {body->sessionCode(), S("I"), QVariant(1520)}), S("2"));
    const int orders = value(S("SELECT COUNT(*) FROM CFMANDATI")).toInt();
    ASSERT_TRUE(form.GeneraMandati()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    TFormGenMandRatScad::SetConfirmation({});
    EXPECT_EQ(form.DBTreeGen->topLevelItemCount(), value(S("SELECT COUNT(*) FROM CFMANDATI")).toInt() - orders);
    EXPECT_GE(form.DBTreeGen->topLevelItemCount(), 2);
    // what was ordered is the year's quotas to the cent, paid to the lender's creditor
    EXPECT_EQ(value(S("SELECT CAST(SUM(o.IMPINI) AS BIGINT) FROM CFMANDATI o WHERE o.IDMAND IN (SELECT IDMAND FROM MUDISPONIBMAND WHERE CODSES = ?)"),
                    {body->sessionCode()}),
              S("1050496"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFMANDATI o JOIN CFLIQUIDAZIONI l ON l.IDLIQ = o.IDLIQ WHERE o.IDMAND IN (SELECT IDMAND FROM MUDISPONIBMAND "
                      "WHERE CODSES = ?)"),
                    {body->sessionCode()}),
              QString::number(form.DBTreeGen->topLevelItemCount()));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM MUPIANIAMMORT WHERE POSIZIONE = '4400001' AND DTASCADRATA BETWEEN ? AND ? AND IDMANDQUOTACAPIT IS NULL"),
                    {S("%1-01-01").arg(year), S("%1-12-31").arg(year)}),
              S("0"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM MUMANDMUTUI WHERE POSIZIONE = '4400001' AND IDMANDQUOTAINTER IS NULL")), S("0"));
    // the current order's data and its chapter's, each under its heading
    auto* order = form.findChild<QGroupBox*>(S("GBDatiMandato"));
    auto* chapter = form.findChild<QGroupBox*>(S("GBDatiCapitolo"));
    ASSERT_NE(order, nullptr);
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(order->title(), S(" Dati del mandato "));
    EXPECT_EQ(chapter->title(), S(" Dati del capitolo "));
    for (int i = 0; i < form.DBTreeGen->topLevelItemCount(); ++i) {
        form.DBTreeGen->setCurrentItem(form.DBTreeGen->topLevelItem(i));
        const QString id = form.DBTreeGen->topLevelItem(i)->data(0, Qt::UserRole).toString();
        SCOPED_TRACE(id.toStdString());
        const QString cap = value(S("SELECT CAST(k.CAP AS VARCHAR(10)) || '/' || CAST(k.ART AS VARCHAR(10)) FROM CFMANDATI o JOIN CFCAPITOLIPEG k "
                                    "ON k.IDCAPITOLO = o.IDCAPITOLO WHERE o.IDMAND = ?"),
                                  {id});
        EXPECT_TRUE(form.Ord[TFormGenMandRatScad::OrdCapitolo]->text().startsWith(cap + S(" - "))) << form.Ord[TFormGenMandRatScad::OrdCapitolo]->text().toStdString();
        EXPECT_TRUE(form.Ord[TFormGenMandRatScad::OrdCred]->text().endsWith(S("CASSA DEPOSITI E PRESTITI SPA")))
            << form.Ord[TFormGenMandRatScad::OrdCred]->text().toStdString();
        EXPECT_FALSE(form.Ord[TFormGenMandRatScad::OrdImporto]->text().isEmpty());
        // the amount with its thousands point, as every amount of the program shows
        const qint64 cents = value(S("SELECT IMPINI FROM CFMANDATI WHERE IDMAND = ?"), { id }).toLongLong();
        EXPECT_EQ(form.Ord[TFormGenMandRatScad::OrdImporto]->text(), FormatAmount(Amount::fromCents(cents)));
        if (cents >= 100000) {
            EXPECT_TRUE(form.Ord[TFormGenMandRatScad::OrdImporto]->text().contains(QLatin1Char('.')));
        }
        EXPECT_EQ(form.CapGen[TFormGenMandRatScad::CapEser]->text(), QString::number(year));
        EXPECT_FALSE(form.CapGen[TFormGenMandRatScad::CapUeb]->text().isEmpty());
        // the descriptions in the language shown, never the stored languages side by side
        for (QLabel* l : form.findChildren<QLabel*>())
            EXPECT_FALSE(l->text().contains(QChar(0x2021))) << l->objectName().toStdString() << ": " << l->text().toStdString();
    }
    // the first page shows the wizard's picture beside its criteria
    auto* picture = form.findChild<QLabel*>(S("Image1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), QSize(180, 330));
}

} // namespace
