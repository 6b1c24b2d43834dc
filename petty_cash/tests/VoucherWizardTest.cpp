// The voucher wizards of both sides on the demo body: each kind reaches "Fine" with what its lines
// need, the year sent is the date's, leaving the lines or cancelling takes the voucher (and its own
// commitment) away again, a refused step leaves nothing behind, and no lock outlives the wizard.

#include "budget/structure/FramCapArt.h"
#include "base/MsgDlg.h"
#include "values/MultiLang.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVLabel.h"
#include "core/controls/CVMemo.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/data/CVOraQuery.h"
#include "core/table/FrmLookUp.h"
#include "creditors/FramCredDeb.h"
#include "movements/BudgetPanel.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgAtti.h"
#include "movements/tests/MovementHost.h"
#include "expenditure/FrmDlgImpBEc.h"
#include "petty_cash/FrmDlgAccBEc.h"
#include "petty_cash/FrmNewBEc.h"
#include "petty_cash/FrmStampaBEcSpesa.h"
#include "print/PrintClass.h"
#include "petty_cash/PanelCastellettoBec.h"
#include "revenue/FrmNewAccPanel.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace corvan;
using namespace corvan::petty_cash;

namespace {

constexpr qint64 kImp = 9951, kAcc = 9952;

class VoucherWizardTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        // as the program does at start-up
        m_revenueChapter = TFormNewBec::SetChapterPanelMaker(TFormNewBec::Side::Entrata, [](QWidget* parent) -> movements::TChapterPanel* {
            return new revenue::TPanelCastellettoAcc(parent);
        });
        db::RunInTransaction(body->connection(), [&](db::SqlRunner& sql) {
            sql.exec(S("UPDATE CFANAGRCREDDEB SET FLCREDDEB = 'E' WHERE IDCREDDEB = ") + subject);
        });
        for (auto [id, app] : { std::pair { 9911, "S" }, { 9912, "E" } })
            insert(S("ECCASSE"), { { S("IDCASSA"), id }, { S("APP"), S(app) }, { S("DESCASSA"), S("Cassa %1").arg(app) }, { S("FLTIPOCASSA"), S("C") } });
        for (auto [app, code] : { std::pair { "S", 71 }, { "E", 72 } })
            insert(S("ECCAUSALI"), { { S("APP"), S(app) }, { S("CODCAUSALE"), code }, { S("DESCAUSALE"), S("Causale %1").arg(code) } });
        movement(S("CFIMPEGNI"), S("IDIMP"), kImp, { { S("NUMIMP"), 91 }, { S("IMPINI"), qint64(100000) }, { S("IDCAPITOLO"), chapterS.toLongLong() } });
        movement(S("CFACCERTAMENTI"), S("IDACC"), kAcc, { { S("NUMACC"), 92 }, { S("IMPINI"), qint64(50000) }, { S("IDCAPITOLO"), chapterE.toLongLong() } });
    }
    void TearDown() override
    {
        TFormNewBec::SetChapterPanelMaker(TFormNewBec::Side::Entrata, std::move(m_revenueChapter));
        MovementHost::TearDown();
    }
    TFormNewBec::ChapterPanelMaker m_revenueChapter;
    std::unique_ptr<TFormNewBec> wizard(bool expense)
    {
        auto w = std::make_unique<TFormNewBec>(expense ? TFormNewBec::Side::Spesa : TFormNewBec::Side::Entrata, economato.get(), S("Autocomposizione Buoni"));
        w->show();
        return w;
    }
    // The header page filled for a voucher of 15/03/2024.
    void header(TFormNewBec& w, bool expense, int kind)
    {
        w.SetKind(kind);
        ASSERT_TRUE(w.Avanti());
        w.EdtDataBec->SetText(S("15/03/2026"));
        w.EdtCodCassa->SetText(expense ? S("9911") : S("9912"));
        w.EdtCodCred->SetText(subject);
    }
    bool line(TFormNewBec& w, bool expense, const char* amount, const QString& movement)
    {
        w.InsDett();
        w.EdtCodCausale->SetText(expense ? S("71") : S("72"));
        w.EdtImpDettBEc->SetText(S(amount));
        if (!movement.isEmpty())
            w.SetMovement(movement);
        return w.ConfermaDett();
    }
    // The commitment's chapter as a clerk fixes it in the frame: on the page by chapter its chapter
    // and article, then the UEB, the centre and the manager under which it stands.
    void chooseChapter(TFormNewBec& w, const QString& id)
    {
        budget::TFramCapArt* f = w.FramCapArt;
        f->PCCapitolo->setCurrentWidget(f->TSCapitolo);
        const auto of = [&](const char* column) {
            return value(S("SELECT %1 FROM VWFRMCFCAPITOLIPEG WHERE IDCAPITOLO = ?").arg(S(column)), { id.toLongLong() }).trimmed();
        };
        for (auto [edit, text] : { std::pair { f->EdtCapImp2, of("CAP") }, { f->EdtArtImp2, of("ART") } }) {
            edit->SetText(text);
            edit->Validate();
            emit edit->OnExit();
        }
        const auto pick = [](controls::TCVDBLookupCombo* c, const QString& key) {
            for (int i = 0; i < c->count(); ++i)
                if (c->itemData(i, Qt::UserRole).toString().trimmed() == key) {
                    c->setCurrentIndex(i);
                    emit c->activated(i);
                    return;
                }
            ADD_FAILURE() << c->objectName().toStdString() << " offers no " << key.toStdString();
        };
        pick(f->EdtUeb2, of("DESUEB"));
        if (f->IdCapitolo->GetText().trimmed() != id)
            pick(f->EdtCdrImp2, of("NUMCDR"));
        if (f->IdCapitolo->GetText().trimmed() != id)
            pick(f->EdtRespImp2, of("CODRESP"));
        QApplication::processEvents();
    }
    void exec(const QString& sql) { db::RunInTransaction(body->connection(), [&](db::SqlRunner& r) { r.exec(sql); }); }
    QString count(const char* table) { return value(S("SELECT COUNT(*) FROM %1").arg(S(table))); }
    QString locks() { return value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA IN ('ECBECSPESA', 'ECBECENTRATA', 'CFIMPEGNI')")); }
};

TEST_F(VoucherWizardTest, EachKindReachesFineWithWhatItsLinesNeed)
{
    const struct {
        const char* what;
        bool expense;
        int kind;
        QString movement; // what a line is charged on
        bool needsMovement;
    } cases[] = {
        { "expense on an existing commitment", true, TFormNewBec::Existing, QString::number(kImp), true },
        { "expense cash advance", true, TFormNewBec::CashAdvance, QString(), false },
        { "revenue on an assessment", false, TFormNewBec::Existing, QString::number(kAcc), true },
        { "revenue deposit", false, TFormNewBec::Deposit, QString(), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = wizard(c.expense);
        header(*w, c.expense, c.kind);
        EXPECT_FALSE(w->BtnFine->isEnabled());
        ASSERT_TRUE(w->Avanti()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
        const QString table = c.expense ? S("ECBECSPESA") : S("ECBECENTRATA");
        EXPECT_EQ(value(S("SELECT ESER FROM %1 WHERE IDBEC%2 = %3").arg(table, table.mid(5), w->Voucher())), S("2026")) << "the year of the date";
        EXPECT_FALSE(w->BtnFine->isEnabled()) << "no line yet";
        boxes.clear();
        EXPECT_FALSE(line(*w, c.expense, "0,00", c.movement)) << "an amount of 0";
        EXPECT_EQ(boxes.last().text, S("Campi obbligatori non inseriti o errati "));
        w->AnnullaDett();
        if (c.needsMovement) {
            EXPECT_FALSE(line(*w, c.expense, "5,00", QString())) << "no movement";
            w->AnnullaDett();
        }
        boxes.clear();
        EXPECT_FALSE(line(*w, c.expense, "-5,00", c.movement)) << "the wizard lets it through, the server refuses it";
        EXPECT_TRUE(boxes.count() && boxes.last().text.contains(S("maggiore di zero")));
        w->AnnullaDett();
        ASSERT_TRUE(line(*w, c.expense, "5,00", c.movement)) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
        EXPECT_TRUE(w->BtnFine->isEnabled());
        ASSERT_TRUE(w->Fine());
        EXPECT_EQ(w->result(), 1);
        EXPECT_EQ(locks(), S("0")) << "Fine releases what the wizard locked";
        const QString lines = c.expense ? S("ECDETTBECSPESA") : S("ECDETTBECENTRATA");
        const QString charged = value(S("SELECT %1 FROM %2 WHERE IDBEC%3 = %4").arg(c.expense ? S("IDIMP") : S("IDACC"), lines, table.mid(5), w->Voucher()));
        EXPECT_EQ(charged, c.needsMovement ? c.movement : QString());
    }
}

TEST_F(VoucherWizardTest, TheLinesPickerOpensOnTheVouchersYearAndNuovaRicercaOffersTheOthers)
{
    movement(S("CFIMPEGNI"), S("IDIMP"), 9961, { { S("NUMIMP"), 96 }, { S("IMPINI"), qint64(1000) }, { S("IDCAPITOLO"), chapterS.toLongLong() } });
    movement(S("CFACCERTAMENTI"), S("IDACC"), 9962, { { S("NUMACC"), 96 }, { S("IMPINI"), qint64(1000) }, { S("IDCAPITOLO"), chapterE.toLongLong() } });
    exec(S("UPDATE CFIMPEGNI SET ESER = 2025 WHERE IDIMP = 9961"));
    exec(S("UPDATE CFACCERTAMENTI SET ESER = 2025 WHERE IDACC = 9962"));
    struct Restore {
        ~Restore()
        {
            forms::TAttributeDialog::SetDriver({});
            TFormDlgAccBEc::SetDriver({});
        }
    } restore;
    const auto yearsOf = [](TDataSet* rows) {
        QStringList years;
        for (rows->first(); !rows->eof(); rows->next())
            years << rows->fieldByName(S("ESER"))->asString();
        years.removeDuplicates();
        years.sort();
        return years;
    };
    QStringList opened, everything;
    forms::TAttributeDialog::SetDriver([&](forms::TAttributeDialog& d) {
        auto& picker = static_cast<expenditure::TFormDlgImpBEc&>(d);
        EXPECT_LT(picker.PageControl->sizeHint().height(), picker.TSModifica->sizeHint().height()) << "the search takes no more height than its own";
        opened = yearsOf(picker.Rows());
        picker.BtnLookUp->click();
        everything = yearsOf(picker.Rows());
        return 2;
    });
    TFormDlgAccBEc::SetDriver([&](TFormDlgAccBEc& p) {
        opened = yearsOf(p.Assessments());
        p.BtnLookUp->click();
        everything = yearsOf(p.Assessments());
        p.BtnAnnulla->click();
        return p.result();
    });
    for (const bool expense : { true, false }) {
        SCOPED_TRACE(expense ? "expense" : "revenue");
        auto w = wizard(expense);
        header(*w, expense, TFormNewBec::Existing);
        ASSERT_TRUE(w->Avanti());
        w->InsDett();
        opened.clear();
        everything.clear();
        w->LblMovimento->click();
        EXPECT_EQ(opened, QStringList { S("2026") }) << "the voucher's year";
        EXPECT_TRUE(everything.contains(S("2025"))) << everything.join(S(",")).toStdString();
        w->AnnullaDett();
        w->Annulla();
    }
}

TEST_F(VoucherWizardTest, TheWizardsPicturesAreTheirOwnOrTheProgramsOfTheirKindAndNoneIsNoFault)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(S("Immagini")));
    const QString was = print::programFolder();
    print::setProgramFolder(folder.path());
    struct Restore {
        QString folder;
        ~Restore() { print::setProgramFolder(folder); }
    } restore { was };
    const auto picture = [&](const char* file, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        ASSERT_TRUE(image.save(QDir(folder.path()).filePath(S("Immagini/%1").arg(S(file)))));
    };
    // (voucher wizard, expense statement, revenue statement): the size shown, or none
    const auto shown = [&]() {
        QStringList sizes;
        const auto size = [](QLabel* l) { return l->isHidden() || l->pixmap().isNull() ? S("-") : S("%1x%2").arg(l->pixmap().width()).arg(l->pixmap().height()); };
        sizes << size(wizard(true)->Image);
        for (const bool revenue : { false, true })
            sizes << size(TFormStampaBEcSpesa(revenue).Image);
        return sizes;
    };
    EXPECT_EQ(shown(), (QStringList { S("-"), S("-"), S("-") })) << "no picture: nothing shown";
    picture("AutoComposizione.jpg", 180, 330);
    picture("AutoComposLittle.jpg", 120, 220);
    EXPECT_EQ(shown(), (QStringList { S("120x220"), S("180x330"), S("120x220") })) << "the program's, the voucher wizard's narrowed";
    picture("AutoCompos80.bmp", 80, 90);
    picture("AutoCompos80.jpg", 60, 60);
    EXPECT_EQ(shown(), (QStringList { S("120x120"), S("80x90"), S("120x220") })) << "a picture of their own names wins";
}

TEST_F(VoucherWizardTest, BackFromTheLinesTakesTheVoucherAndItsCommitmentAway)
{
    const QString commitments = count("CFIMPEGNI");
    auto w = wizard(true);
    header(*w, true, TFormNewBec::OwnCommitment);
    w->EdtIdAttoImp->SetText(act);
    chooseChapter(*w, chapterS);
    w->EdtImpImp->SetText(S("100,00"));
    w->MOggettoImp->SetMLText(S("Spese minute"));
    ASSERT_TRUE(w->Avanti()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    ASSERT_FALSE(w->Commitment().isEmpty());
    EXPECT_EQ(w->LblNumMov->text().isEmpty(), false) << "the lines are charged on the new commitment";
    ASSERT_TRUE(w->Indietro());
    EXPECT_EQ(w->Page(), 1);
    EXPECT_EQ(count("ECBECSPESA"), S("0"));
    EXPECT_EQ(count("CFIMPEGNI"), commitments);
    // going on again writes one voucher, not two
    ASSERT_TRUE(w->Avanti());
    EXPECT_EQ(count("ECBECSPESA"), S("1"));
    ASSERT_TRUE(line(*w, true, "12,00", QString()));
    EXPECT_EQ(value(S("SELECT IDIMP FROM ECDETTBECSPESA")), w->Commitment());
    w->Annulla();
    EXPECT_EQ(count("ECBECSPESA"), S("0"));
    EXPECT_EQ(count("ECDETTBECSPESA"), S("0"));
    EXPECT_EQ(count("CFIMPEGNI"), commitments);
    EXPECT_EQ(locks(), S("0"));
}

TEST_F(VoucherWizardTest, ARefusedStepLeavesNothingBehind)
{
    const QString commitments = count("CFIMPEGNI");
    const struct {
        const char* what;
        bool chapter; // fixed in the frame
        const char* code; // the management code sent
        const char* message;
    } cases[] = {
        { "no chapter fixed: the header check stops it", false, "", "Campi obbligatori non inseriti o errati " },
        { "a code the server does not know: the commitment is refused", true, "9999", "Il codice gestionale 9999 non esiste." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = wizard(true);
        header(*w, true, TFormNewBec::OwnCommitment);
        w->EdtIdAttoImp->SetText(act);
        if (c.chapter)
            chooseChapter(*w, chapterS);
        w->EdtCodGest->SetText(S(c.code));
        w->EdtImpImp->SetText(S("100,00"));
        boxes.clear();
        EXPECT_FALSE(w->Avanti());
        ASSERT_GT(boxes.count(), 0);
        EXPECT_EQ(boxes.last().text.left(QString::fromUtf8(c.message).size()), S(c.message));
        EXPECT_EQ(w->Page(), 1);
        EXPECT_EQ(count("ECBECSPESA"), S("0")) << "the voucher written is deleted again";
        EXPECT_EQ(count("CFIMPEGNI"), commitments);
        EXPECT_EQ(locks(), S("0"));
        // the frame's close is "Annulla": nothing written, nothing to delete
        w->reject();
        EXPECT_EQ(w->result(), 7);
    }
}

TEST_F(VoucherWizardTest, TheChapterChosenThroughTheFrameLandsOnTheVoucherLine)
{
    // centres of their own: "0" is the one still to be split, which gives a chapter no centres
    const QString own = value(S("SELECT MIN(CODCDC) FROM CFCENTRIDICOSTORICAVO WHERE CODCDC NOT IN ('0', '0000')"));
    const QString other = value(S("SELECT MAX(CODCDC) FROM CFCENTRIDICOSTORICAVO WHERE CODCDC NOT IN ('0', '0000')"));
    ASSERT_NE(own, other);
    exec(S("DELETE FROM CFPEGPERCDC WHERE IDCAPITOLO = ") + chapterS);
    insert(S("CFPEGPERCDC"), { { S("IDCAPITOLO"), chapterS.toLongLong() }, { S("CODCDC"), own } });
    auto w = wizard(true);
    header(*w, true, TFormNewBec::OwnCommitment);
    EXPECT_FALSE(w->EdtCodGest->isEnabled()) << "no chapter, no management code";
    w->EdtIdAttoImp->SetText(act);
    chooseChapter(*w, chapterS);
    ASSERT_EQ(w->IdCapitolo(), chapterS);
    EXPECT_TRUE(w->EdtCodGest->isEnabled());
    EXPECT_EQ(w->EdtCodGest->GetText(), value(S("SELECT COALESCE(CODGEST, '') FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), { chapterS.toLongLong() }).trimmed())
        << "the chapter's own code";
    w->EdtImpImp->SetText(S("100,00"));
    ASSERT_TRUE(w->Avanti()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    EXPECT_EQ(value(S("SELECT IDCAPITOLO || '|' || COALESCE(CODCDR, 0) FROM CFIMPEGNI WHERE IDIMP = ?"), { w->Commitment().toLongLong() }),
        value(S("SELECT IDCAPITOLO || '|' || COALESCE(CODCDR, 0) FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), { chapterS.toLongLong() }))
        << "the commitment on the frame's chapter and its centre";
    w->InsDett();
    EXPECT_EQ(w->LblCapArt->text(), value(S("SELECT CAP || '/' || ART FROM VWFRMCFCAPITOLIPEG WHERE IDCAPITOLO = ?"), { chapterS.toLongLong() }))
        << "the line shows its commitment's chapter";
    EXPECT_EQ(w->LblEserMov->text(), w->EdtEserImp->GetText());
    EXPECT_TRUE(w->LblImpMov->text().endsWith(S("100,00"))) << w->LblImpMov->text().toStdString();
    TCVOraQuery* centres = economato->VWFRMCFCENTRIDICOSTORICDES;
    ASSERT_EQ(centres->recordCount(), 1) << "the chapter's own centres only";
    EXPECT_EQ(centres->fieldByName(S("CODCDC"))->asString(), own);
    EXPECT_TRUE(w->EdtLkCdc->isEnabled());
    w->EdtCodCausale->SetText(S("71"));
    w->EdtImpDettBEc->SetText(S("12,00"));
    w->EdtLkCdc->SetText(other);
    boxes.clear();
    EXPECT_FALSE(w->ConfermaDett()) << "a centre the chapter does not offer";
    EXPECT_EQ(boxes.last().text, S("Campi obbligatori non inseriti o errati "));
    w->EdtLkCdc->SetText(own);
    ASSERT_TRUE(w->ConfermaDett()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    EXPECT_EQ(value(S("SELECT i.IDCAPITOLO || '|' || d.CODCDC FROM ECDETTBECSPESA d JOIN CFIMPEGNI i ON i.IDIMP = d.IDIMP WHERE d.IDBECSPESA = ?"),
                  { w->Voucher().toLongLong() }),
        chapterS + S("|") + own);
    ASSERT_TRUE(w->Fine());
    EXPECT_EQ(locks(), S("0"));
}

TEST_F(VoucherWizardTest, ALineTheServerRefusesKeepsWhatWasTypedAndItsMode)
{
    const struct {
        const char* what;
        bool expense;
        bool change; // a line written first, then changed
    } cases[] = {
        { "expense, new line", true, false },
        { "expense, line changed", true, true },
        { "revenue, new line", false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString movement = QString::number(c.expense ? kImp : kAcc);
        const QString table = c.expense ? S("CFIMPEGNI") : S("CFACCERTAMENTI");
        const QString key = c.expense ? S("IDIMP") : S("IDACC");
        auto w = wizard(c.expense);
        header(*w, c.expense, TFormNewBec::Existing);
        ASSERT_TRUE(w->Avanti());
        if (c.change) {
            ASSERT_TRUE(line(*w, c.expense, "3,00", movement));
            ASSERT_TRUE(w->UpdDett());
        } else {
            w->InsDett();
            w->SetMovement(movement);
        }
        const QString mode = w->LineMode();
        w->EdtOggDettBEc->SetText(S("Francobolli"));
        w->EdtCodCausale->SetText(c.expense ? S("71") : S("72"));
        w->EdtImpDettBEc->SetText(S("7,50"));
        const QString lines = value(S("SELECT COUNT(*) || '|' || COALESCE(SUM(IMPORTO), 0) FROM ECDETTBEC%1").arg(c.expense ? S("SPESA") : S("ENTRATA")));
        // the movement chosen is cancelled meanwhile: the server refuses the line
        exec(S("UPDATE %1 SET DTAANN = '2026-03-20' WHERE %2 = %3").arg(table, key, movement));
        boxes.clear();
        EXPECT_FALSE(w->ConfermaDett());
        ASSERT_GT(boxes.count(), 0);
        EXPECT_TRUE(boxes.last().text.contains(S("annullato"))) << boxes.last().text.toStdString();
        EXPECT_EQ(w->LineMode(), mode);
        EXPECT_EQ(w->EdtOggDettBEc->GetText(), S("Francobolli"));
        EXPECT_EQ(w->EdtCodCausale->GetText(), c.expense ? S("71") : S("72"));
        EXPECT_EQ(w->EdtImpDettBEc->GetAmount(), Amount::fromCents(750));
        EXPECT_EQ(w->LblNumMov->text().isEmpty(), false);
        EXPECT_FALSE(w->BtnFine->isEnabled()) << "the line is still being typed";
        EXPECT_EQ(value(S("SELECT COUNT(*) || '|' || COALESCE(SUM(IMPORTO), 0) FROM ECDETTBEC%1").arg(c.expense ? S("SPESA") : S("ENTRATA"))), lines);
        exec(S("UPDATE %1 SET DTAANN = NULL WHERE %2 = %3").arg(table, key, movement));
        w->AnnullaDett();
        w->Annulla();
        EXPECT_EQ(locks(), S("0"));
    }
}

TEST_F(VoucherWizardTest, TheSummaryShowsTheChaptersAppropriationAfterItsVariationsAndWhatIsLeft)
{
    // 1000 appropriated, 200 added, 50 taken away, 900 committed (assessed): the only movement on the chapter
    const struct {
        bool expense;
        QString chapter;
        qint64 movement;
        const char *table, *key, *vouchers;
        const char *package, *function;
        int classified; // the classification's outputs: the last is the economic item
        const char *charged, *available, *cash; // the chapter page's figures
        const char* harmonised; // the call of "Assestato di Cassa", after its labels
        int labels;
    } cases[] = {
        { true, chapterS, kImp, "CFIMPEGNI", "IDIMP", "ECBECSPESA", "pkGestSpeseImp", "fnCfImpegniCap", 6, "EdtTotImp", "EdtDisImp", "EdtAssestCassa",
            "fnCFImpegniCap118", 9 },
        { false, chapterE, kAcc, "CFACCERTAMENTI", "IDACC", "ECBECENTRATA", "pkGestEntrateAcc", "fnCFAccertamentiCap", 5, "EdtTotAcc", "EdtDisAcc",
            "EdtAssestCassaA", "fnCFAccertamentiCap118", 7 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expense ? "expense" : "revenue");
        db::RunInTransaction(body->connection(), [&](db::SqlRunner& sql) {
            sql.exec(S("UPDATE CFCAPITOLIPEG SET STANZINI = 100000, VARAUM = 20000, VARDIM = 5000 WHERE IDCAPITOLO = ") + c.chapter);
            sql.exec(S("UPDATE %1 SET IDCAPITOLO = NULL WHERE IDCAPITOLO = %2 AND %3 <> %4").arg(S(c.table), c.chapter, S(c.key)).arg(c.movement));
            sql.exec(S("UPDATE %1 SET IMPINI = 90000 WHERE %2 = %3").arg(S(c.table), S(c.key)).arg(c.movement));
        });
        auto w = wizard(c.expense);
        header(*w, c.expense, TFormNewBec::Existing);
        ASSERT_TRUE(w->Avanti());
        w->InsDett();
        w->SetMovement(QString::number(c.movement));
        EXPECT_EQ(w->LStanzAtt->text(), S("1.150,00"));
        EXPECT_EQ(w->LTotImpegnato->text(), S("900,00"));
        EXPECT_EQ(w->LDispImp->text(), S("250,00"));
        // the chapter pages of the movement wizard's panel show the same, with the chapter's classification;
        // its harmonised page and the movement's totals are the voucher panel's
        movements::TChapterPanel* cap = w->CastellettoCap;
        ASSERT_TRUE(cap);
        EXPECT_FALSE(cap->isHidden());
        for (QWidget* page : cap->Pages())
            EXPECT_EQ(cap->IsPageVisible(page), page == cap->ClassificationPage() || page == cap->ChapterTotalsPage())
                << page->objectName().toStdString();
        EXPECT_EQ(cap->OpenedPage(), cap->ChapterTotalsPage());
        int drawn = 0; // only the open page's frame, none of a page withdrawn
        for (QScrollArea* frame : cap->Castelletto->findChildren<QScrollArea*>())
            drawn += frame->isVisibleTo(cap->Castelletto) ? 1 : 0;
        EXPECT_EQ(drawn, 1);
        const QStringList names { S("EdtStanziato"), S("EdtVarAum"), S("EdtVarDim"), S("EdtStanzAtt"), S(c.charged), S(c.available) };
        const qint64 euros[] = { 1000, 200, 50, 1150, 900, 250 };
        for (int i = 0; i < names.size(); ++i) {
            auto* figure = cap->findChild<controls::TCVCurrencyEdit*>(names[i]);
            ASSERT_TRUE(figure) << names[i].toStdString();
            EXPECT_EQ(figure->GetAmount(), Amount::fromEuros(euros[i])) << names[i].toStdString();
        }
        QStringList args { c.chapter, body->sessionText(), S("S") };
        for (int i = 0; i < c.classified + 4; ++i)
            args << S("?");
        const db::CallResult position = call(S(c.package), S(c.function), args);
        ASSERT_EQ(position.result, 1) << position.errDiag.toStdString();
        // the outputs follow the three inputs
        EXPECT_EQ(cap->findChild<controls::TCVLabel*>(S("LUEB"))->text(), position.values.value(3).trimmed());
        EXPECT_EQ(cap->findChild<controls::TCVLabel*>(S("LVE"))->text(), position.values.value(3 + c.classified - 1).trimmed());
        QStringList cashArgs { c.chapter, body->sessionText() };
        for (int i = 0; i < c.labels + (c.expense ? 2 : 1); ++i)
            cashArgs << S("?");
        const db::CallResult cash = call(S(c.package), S(c.harmonised), cashArgs);
        ASSERT_EQ(cash.result, 1) << cash.errDiag.toStdString();
        auto* cashBudget = cap->findChild<controls::TCVCurrencyEdit*>(S(c.cash));
        ASSERT_TRUE(cashBudget);
        EXPECT_EQ(cashBudget->GetAmount(), Amount::parse(cash.values.value(2 + c.labels)).value_or(Amount::fromEuros(-1)))
            << "the cash budget is read with the chapter";
        const QString heading = cap->findChild<controls::TCVLabel*>(S("LblDesCap"))->GetCaption();
        EXPECT_TRUE(heading.startsWith(w->LblCapArt->text() + S(" - "))) << heading.toStdString();
        // a line written on the movement keeps the chapter shown
        w->EdtCodCausale->SetText(c.expense ? S("71") : S("72"));
        w->EdtImpDettBEc->SetText(S("30,00"));
        ASSERT_TRUE(w->ConfermaDett()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
        EXPECT_EQ(cap->findChild<controls::TCVCurrencyEdit*>(S(c.available))->GetAmount(), Amount::fromEuros(250));
        EXPECT_EQ(cap->OpenedPage(), cap->ChapterTotalsPage());
        w->Annulla();
        EXPECT_EQ(count(c.vouchers), S("0"));
    }
    // a cash advance is charged on no chapter: no chapter pages
    auto advance = wizard(true);
    header(*advance, true, TFormNewBec::CashAdvance);
    ASSERT_TRUE(advance->Avanti());
    EXPECT_TRUE(advance->CastellettoCap->isHidden());
    advance->Annulla();

    // the header of a voucher with its own commitment shows the same for the chapter fixed in the frame
    auto own = wizard(true);
    header(*own, true, TFormNewBec::OwnCommitment);
    own->EdtIdAttoImp->SetText(act);
    own->BtnDispCapitolo->setChecked(true);
    EXPECT_EQ(own->LDispCapitolo[3]->text(), QString()) << "no chapter yet";
    chooseChapter(*own, chapterS);
    QStringList shown;
    for (QLabel* l : own->LDispCapitolo)
        shown << l->text();
    EXPECT_EQ(shown, (QStringList { S("1.000,00"), S("200,00"), S("50,00"), S("1.150,00"), S("900,00"), S("250,00") }));
    own->Annulla();
}

TEST_F(VoucherWizardTest, TheNumberProposedIsTheYearsNext)
{
    db::RunInTransaction(body->connection(), [](db::SqlRunner& sql) {
        sql.exec(S("INSERT INTO ECBECSPESA (IDBECSPESA, ESER, NUMERO) VALUES (9961, 2025, 41)"));
    });
    EXPECT_EQ(economato->NextNumber(S("S"), 2024), 1);
    EXPECT_EQ(economato->NextNumber(S("S"), 2025), 42);
    EXPECT_EQ(economato->NextNumber(S("E"), 2025), 1) << "each side counts alone";
}

} // namespace

TEST_F(VoucherWizardTest, TheActDialogFillsTheCommitmentsActAndObject)
{
    auto w = wizard(true);
    header(*w, true, TFormNewBec::OwnCommitment);
    const QString description = value(S("SELECT DESESTESA FROM VWFRMCFATTI WHERE IDATTO = ?"), { act.toLongLong() });
    const QString object = value(S("SELECT OGGETTO FROM VWFRMCFATTI WHERE IDATTO = ?"), { act.toLongLong() });
    const struct {
        const char* what;
        int result;
        QString id, description, object;
    } cases[] = {
        { "an act chosen", 1, act, description, object },
        { "the dialog left: what was there stays", 2, act, description, object },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto previous = movements::TFormDlgAtti::SetDriver([&](movements::TFormDlgAtti&) {
            EXPECT_TRUE(dm->CfAtti->locate(S("IDATTO"), act.toLongLong()));
            return c.result;
        });
        EXPECT_EQ(w->ChooseAct(), c.result);
        movements::TFormDlgAtti::SetDriver(previous);
        EXPECT_EQ(w->EdtIdAttoImp->GetText(), c.id);
        EXPECT_EQ(w->EdtAttoImp->toPlainText(), DisplayVersion(c.description, QString()));
        EXPECT_EQ(w->MOggettoImp->toPlainText(), DisplayVersion(c.object, QString()));
    }
    w->EdtIdAttoImp->SetText(QString());
    EXPECT_EQ(w->EdtAttoImp->toPlainText(), QString()) << "no act, no description";
    EXPECT_EQ(w->MOggettoImp->toPlainText(), QString());
}

TEST_F(VoucherWizardTest, TheHeadersPartyIsASubjectOfTheSidesKindsFoundThroughTheRegistersFrame)
{
    const QString name = value(S("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), { subject.toLongLong() });
    const struct {
        bool expense;
        const char* kind;
        bool passes;
    } cases[] = {
        { true, "C", true }, { true, "E", true }, { true, "D", false }, { false, "D", true }, { false, "E", true }, { false, "C", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.expense ? "expense " : "revenue ") + c.kind);
        db::RunInTransaction(body->connection(), [&](db::SqlRunner& sql) {
            sql.exec(S("UPDATE CFANAGRCREDDEB SET FLCREDDEB = '%1' WHERE IDCREDDEB = %2").arg(S(c.kind), subject));
        });
        auto w = wizard(c.expense);
        header(*w, c.expense, 0);
        boxes.clear();
        EXPECT_EQ(w->Avanti(), c.passes);
        EXPECT_EQ(w->FramCredDeb->EdtDenominazione->GetText(), c.passes ? name : QString());
        EXPECT_EQ(w->Page(), c.passes ? 2 : 1);
        if (!c.passes) {
            // the code of the other kind says so, then the page refuses
            ASSERT_EQ(boxes.count(), 2);
            EXPECT_EQ(boxes.boxes().first().text.toStdString(), S("Il codice %1 è di un %2, non di un %3.")
                                                      .arg(subject, c.expense ? S("debitore") : S("creditore"), c.expense ? S("creditore") : S("debitore")).toStdString());
            EXPECT_EQ(boxes.last().text, S("Campi obbligatori non inseriti o errati "));
            EXPECT_EQ(count(c.expense ? "ECBECSPESA" : "ECBECENTRATA"), S("0")) << "nothing written";
        }
        w->Annulla();
    }
}

TEST_F(VoucherWizardTest, TheLinesMovementShowsItsTotalsWithTheVouchersChargedOnIt)
{
    const struct {
        bool expense;
        qint64 movement;
        qint64 amount, charged, available; // euros
    } cases[] = {
        { true, kImp, 1000, 30, 970 },
        { false, kAcc, 500, 30, 470 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expense ? "expense" : "revenue");
        auto w = wizard(c.expense);
        header(*w, c.expense, TFormNewBec::Existing);
        ASSERT_TRUE(w->Avanti());
        TPanelCastellettoBec* panel = w->CastellettoImp;
        const int vouchers = 2, available = c.expense ? 4 : 5;
        EXPECT_EQ(panel->Totals[0]->GetAmount(), Amount()) << "no commitment yet";
        ASSERT_TRUE(line(*w, c.expense, "30,00", QString::number(c.movement)));
        EXPECT_EQ(panel->Totals[0]->GetAmount(), Amount::fromEuros(c.amount));
        EXPECT_EQ(panel->Totals[vouchers]->GetAmount(), Amount::fromEuros(c.charged)) << "the line just written counts";
        EXPECT_EQ(panel->Totals[available]->GetAmount(), Amount::fromEuros(c.available));
        EXPECT_EQ(panel->OpenedPage(), panel->CastellettoMov);
        w->InsDett();
        EXPECT_EQ(panel->Totals[vouchers]->GetAmount(), Amount()) << "a new line has no commitment yet";
        w->AnnullaDett();
        w->Annulla();
    }
}

TEST_F(VoucherWizardTest, TheLinePageRepeatsTheVoucherShowsTheKindsGroupsAndListsALineANode)
{
    const struct {
        const char* what;
        bool expense;
        int kind;
        QString movement;
        bool groups, deposit;
    } cases[] = {
        { "expense on a commitment", true, TFormNewBec::Existing, QString::number(kImp), true, false },
        { "cash advance", true, TFormNewBec::CashAdvance, QString(), false, false },
        { "revenue on an assessment", false, TFormNewBec::Existing, QString::number(kAcc), true, false },
        { "deposit", false, TFormNewBec::Deposit, QString(), false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = wizard(c.expense);
        header(*w, c.expense, c.kind);
        ASSERT_TRUE(w->Avanti());
        EXPECT_EQ(w->LblNumBecDett->text(), w->EdtNumBec->GetText().trimmed());
        EXPECT_EQ(w->LblDataBecDett->text(), S("15/03/2026"));
        EXPECT_EQ(!w->GBCollegamento->isHidden(), c.groups);
        EXPECT_EQ(!w->GBFattura->isHidden(), c.groups);
        EXPECT_EQ(!w->PnlCauzione->isHidden(), c.deposit);
        ASSERT_TRUE(line(*w, c.expense, "10,00", c.movement));
        ASSERT_TRUE(line(*w, c.expense, "20,00", c.movement));
        ASSERT_EQ(w->DbDettBEc->topLevelItemCount(), 2);
        const int amount = w->DbDettBEc->columnCount() - 1;
        EXPECT_EQ(w->DbDettBEc->currentItem(), w->DbDettBEc->topLevelItem(1)) << "the line confirmed is the node shown";
        EXPECT_EQ(w->DbDettBEc->topLevelItem(1)->text(amount), S("20,00"));
        w->DbDettBEc->setCurrentItem(w->DbDettBEc->topLevelItem(0));
        EXPECT_EQ(w->EdtImpDettBEc->GetAmount(), Amount::fromEuros(10)) << "choosing a node loads its line";
        EXPECT_EQ(w->EdtImpTotBuono->GetAmount(), Amount::fromEuros(30));
        w->Annulla();
    }
}

TEST_F(VoucherWizardTest, OpeningPutsTheSharedActsBackAsTheirDefaults)
{
    // a form before left the acts narrowed to none
    dm->CfAtti->close();
    dm->CfAtti->setFilterSql(S("IDATTO = -1"));
    dm->CfAtti->open();
    ASSERT_TRUE(dm->CfAtti->isEmpty());
    auto w = wizard(true);
    EXPECT_TRUE(dm->CfAtti->active());
    EXPECT_TRUE(dm->CfAtti->locate(S("IDATTO"), act.toLongLong())) << "the act dialog offers every act again";
    for (TCVOraQuery* q : { dm->CfTipiAtto, dm->CfCentriResp, dm->CfResponsabili })
        EXPECT_TRUE(q->active()) << q->objectName().toStdString();
    w->Annulla();
}

TEST_F(VoucherWizardTest, AnActOfTwoLanguagesShowsTheUsersAndTheCommitmentKeepsBoth)
{
    db::RunInTransaction(body->connection(), [&](db::SqlRunner& sql) {
        sql.exec(S("UPDATE CFATTI SET OGGETTO = 'Spese minute', OGGETTO__1 = 'Kleinausgaben' WHERE IDATTO = ") + act);
    });
    const struct {
        const char* order;
        QString shown, hidden;
    } cases[] = {
        { "", S("Spese minute"), S("Kleinausgaben") },
        { "0S1S----0", S("Spese minute"), S("Kleinausgaben") },
        { "0S1S----1", S("Kleinausgaben"), S("Spese minute") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        auto w = wizard(true);
        forms::SetFormLanguage(w.get(), S(c.order));
        header(*w, true, TFormNewBec::OwnCommitment);
        w->EdtIdAttoImp->SetText(act);
        for (controls::TCVMemo* memo : { w->EdtAttoImp, w->MOggettoImp }) {
            EXPECT_FALSE(memo->toPlainText().contains(QChar(0x2021))) << memo->objectName().toStdString();
            EXPECT_TRUE(memo->toPlainText().contains(c.shown)) << memo->objectName().toStdString();
            EXPECT_FALSE(memo->toPlainText().contains(c.hidden)) << memo->objectName().toStdString();
        }
        chooseChapter(*w, chapterS);
        w->EdtImpImp->SetText(S("100,00"));
        ASSERT_TRUE(w->Avanti()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
        const QVariantList id { w->Commitment().toLongLong() };
        EXPECT_EQ(value(S("SELECT OGGETTO FROM CFIMPEGNI WHERE IDIMP = ?"), id), S("Spese minute"));
        EXPECT_EQ(value(S("SELECT OGGETTO__1 FROM CFIMPEGNI WHERE IDIMP = ?"), id), S("Kleinausgaben"));
        w->Annulla();
    }
}

TEST_F(VoucherWizardTest, ALineSettlesTheInvoiceChosenAmongThePartysOpenOnes)
{
    const struct {
        qint64 id;
        const char* number;
        const char* kind;
        qint64 party;
    } invoices[] = {
        { 9831, "A-1", "A", subject.toLongLong() },
        { 9832, "V-1", "V", subject.toLongLong() },
    };
    for (const auto& i : invoices)
        insert(S("CIFATTURE"), { { S("IDFATT"), i.id }, { S("ESER"), 2026 }, { S("IDCREDDEB"), i.party }, { S("NUMFAT"), S(i.number) },
                                   { S("DTAFAT"), S("2026-03-02") }, { S("DTASCAD"), S("2026-04-01") }, { S("IMPFATT"), qint64(5000) },
                                   { S("FLACQVEN"), S(i.kind) } });
    auto w = wizard(true);
    header(*w, true, TFormNewBec::CashAdvance);
    ASSERT_TRUE(w->Avanti()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    w->InsDett();
    QStringList offered;
    const auto previous = table::SetLookUpDriver([&](table::TFrmLookUp&) {
        TDataSet* d = economato->CIFattAcq;
        EXPECT_EQ(d->fieldByName(S("NUMFAT"))->displayLabel(), S("N° Fattura")) << "headings in words";
        EXPECT_EQ(d->fieldByName(S("IMPDISP"))->displayLabel(), S("Disponibile"));
        for (d->first(); !d->eof(); d->next())
            offered << d->fieldByName(S("NUMFAT"))->asString();
        d->locate(S("IDFATT"), 9831);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(w->ChooseInvoice());
    table::SetLookUpDriver(previous);
    EXPECT_TRUE(offered.contains(S("A-1")));
    EXPECT_FALSE(offered.contains(S("V-1"))) << "purchase invoices only";
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIFATTURE WHERE NUMFAT IN ('%1') AND (IDCREDDEB <> ? OR FLACQVEN <> 'A')").arg(offered.join(S("','"))),
                  { subject.toLongLong() }),
        S("0")) << "of the creditor";
    EXPECT_EQ(w->EdtNumFattBec->text(), S("A-1"));
    EXPECT_EQ(w->EdtDataFattBec->text(), S("02/03/2026"));
    EXPECT_EQ(w->EdtDataScadFattBec->text(), S("01/04/2026"));
    EXPECT_EQ(w->EdtImpDettBEc->GetAmount(), Amount::fromCents(5000)) << "the expense line pays the invoice";
    w->EdtCodCausale->SetText(S("71"));
    w->EdtImpDettBEc->SetText(S("10,00"));
    ASSERT_TRUE(w->ConfermaDett()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    EXPECT_EQ(value(S("SELECT IDFATT FROM ECDETTBECSPESA WHERE IDBECSPESA = ?"), { w->Voucher().toLongLong() }), S("9831"));
    w->Annulla();
}

TEST_F(VoucherWizardTest, TheCashTotalsFollowTheLinesWritten)
{
    // a line of 7,50 not yet refunded (discharged): how each figure of the box moves
    const struct {
        const char* what;
        bool expense;
        qint64 change[4];
    } cases[] = {
        { "expense: drawn and refunded stay, not refunded grows, available shrinks", true, { 0, 0, 750, -750 } },
        { "revenue: discharged stays, what the box holds grows", false, { 0, 750, 0, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = wizard(c.expense);
        header(*w, c.expense, TFormNewBec::Existing);
        w->BtnDispCassa->setChecked(true);
        EXPECT_FALSE(w->PnlDispCassa->isHidden());
        const auto cents = [](QLabel* l) { return Amount::parse(l->text()).value_or(Amount()).cents(); };
        EXPECT_FALSE(w->LDispCassa[1]->text().isEmpty()) << "the header's panel reads the box chosen";
        qint64 before[4];
        for (int i = 0; i < 4; ++i)
            before[i] = cents(w->LDispCassa[i]);
        ASSERT_TRUE(w->Avanti());
        boxes.clear();
        ASSERT_TRUE(line(*w, c.expense, "7,50", QString::number(c.expense ? kImp : kAcc)));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(cents(w->LCassa[i]), before[i] + c.change[i]) << "figure " << i;
        // the box has drawn nothing: a spending line is written and the clerk warned of it
        if (c.expense) {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().icon, int(IconWarning));
            EXPECT_TRUE(boxes.last().text.startsWith(S("Attenzione: i buoni superano i fondi della cassa 9911 per il 2026."))) << boxes.last().text.toStdString();
            EXPECT_TRUE(boxes.last().text.contains(S("disponibilità di cassa € -7,50")));
        } else {
            EXPECT_EQ(boxes.count(), 0) << "a revenue box only takes money in";
        }
        EXPECT_EQ(w->DbDettBEc->topLevelItemCount(), 1) << "the line is kept";
        w->Annulla();
    }
}
