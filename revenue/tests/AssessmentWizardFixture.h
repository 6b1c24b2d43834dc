#pragma once
// The revenue wizards over a small revenue chapter beside the demo's movements: the chapters, the
// assessment and the debtors their tests stand on, and the steps a clerk takes through them.

#include "budget/structure/FramCapArt.h"
#include "values/Amount.h"
#include "values/Formats.h"
#include "core/controls/CVColors.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVLabel.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "creditors/FramCredDeb.h"
#include "database/engine/Function.h"
#include "expenditure/FrameDettImp.h"
#include "movements/tests/DetailFrameSteps.h"
#include "movements/tests/MovementHost.h"
#include "revenue/FrameGeneraRev.h"
#include "revenue/FrameTestataAcc.h"
#include "revenue/FrmNewAcc.h"
#include "revenue/FrmNewRev.h"
#include "revenue/FrmNewAccPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBox>

namespace corvan::revenue::testing {

using expenditure::TFrameDettImp;

namespace {
inline QString L(const char* s) { return QString::fromUtf8(s); }
} // namespace

// Chapter 12/1 of the year with appropriation 1000,00, increases 200,00 and decreases 50,00 and two
// destinations of use (100,00 and 50,00); assessment 9601 of 300,00 on it, 80,00 of it destined, with
// one detail increased by 50,00. Chapter 13/1 has no destination.
class AssessmentWizardTest : public movements::testing::MovementHost {
protected:
    static constexpr qint64 kChapter = 9201, kPlainChapter = 9202;

    void SetUp() override
    {
        MovementHost::SetUp();
        main = std::make_unique<TDMMain>();
        main->WorkDate = QDate::currentDate().toString(L("dd/MM/yyyy"));
        DMMain = main.get();
        // the act of the chapter's centre, so that the act leaves the chapter offered
        exec(L("UPDATE CFATTI SET CODCDR = ? WHERE IDATTO = ?"), {codCdr.toLongLong(), act.toLongLong()});
        for (auto [id, cap] : {std::pair{kChapter, 12}, {kPlainChapter, 13}}) {
            exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODVOCE, CODTIT, CODCAT, CODRIS, CODCDR, STANZINI, "
                   "VARAUM, VARDIM, IMPCASSA, UEB118, FLCOPFPLUR, TMSLOCK) VALUES (?, ?, 'E', ?, 1, '1010010', '101', '1', '01', '0010', ?, "
                   "100000, 20000, 5000, 90000, '1.101.06', 'N', 'T1')"),
                 {id, year, cap, codCdr.toLongLong()});
            exec(L("INSERT INTO CFANAGRAFICACAPITOLI (ID, APP, CAP, ART, DESANAGRCAP) VALUES (?, 'E', ?, 1, ?)"),
                 {L("E%1001").arg(cap, 8, 10, QLatin1Char('0')), cap, L("Canoni di prova %1").arg(cap)});
        }
        const QString destination = value(L("SELECT MIN(IDDEST) FROM CFDESTINAZIONI"));
        for (auto [id, amount] : {std::pair{9701, 10000}, {9702, 5000}})
            exec(L("INSERT INTO CFDESTUSO (IDDESTUSO, IDCAPITOLOE, IDCAPITOLOS, IDDEST, IMPDEST, TMSLOCK) VALUES (?, ?, ?, ?, ?, 'T1')"),
                 {id, kChapter, chapterS.toLongLong(), destination.isEmpty() ? QVariant() : QVariant(destination.toLongLong()), amount});
        debtors = {value(L("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE FLCREDDEB = 'D'")),
                   value(L("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE FLCREDDEB = 'E'"))};
        number = cents(L("SELECT COALESCE(MAX(NUMACC), 0) + 1 FROM CFACCERTAMENTI WHERE ESER = ?"), {year});
        insert(L("CFACCERTAMENTI"), {{L("IDACC"), 9601}, {L("ESER"), year}, {L("NUMACC"), number}, {L("DTAACC"), today()},
                                     {L("IDATTO"), act.toLongLong()}, {L("IDCAPITOLO"), kChapter}, {L("OGGETTO"), L("Canone di prova")},
                                     {L("IMPINI"), qint64(30000)}, {L("IMPDEST"), qint64(8000)}, {L("CODCDR"), codCdr.toLongLong()},
                                     {L("NUMCDR"), numCdr.toLongLong()}, {L("CODRESP"), codResp}});
        insert(L("CFDETTACCERTAMENTI"), {{L("IDACC"), 9601}, {L("NUMDETTACC"), 1}, {L("IDCREDDEB"), debtors.at(0).toLongLong()},
                                         {L("IDATTO"), act.toLongLong()}, {L("OGGETTO"), L("Canone")}, {L("NUMCDR"), numCdr.toLongLong()},
                                         {L("IMPINI"), qint64(30000)}});
        insert(L("CFVARACC"), {{L("IDACC"), 9601}, {L("NUMDETTACC"), 1}, {L("NUMVARACC"), 1}, {L("ESER"), year}, {L("DTAMOV"), today()},
                               {L("IDTIPOVAR"), value(L("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLAPP = 'E' AND FLTIPOVAR = 'A'")).toLongLong()},
                               {L("IMPAUMCOMP"), qint64(5000)}});
        ++number; // the next one the wizard proposes
        for (TCVOraQuery* q : {entrata->CfAccertamenti})
            q->open();
    }
    void TearDown() override
    {
        // a data set or a total that cannot be read shows its error: none may
        for (const MsgRequest& b : boxes.boxes())
            EXPECT_NE(b.icon, int(IconError)) << b.text.toStdString();
        wizard.reset();
        TFormNewAcc::SetDriver({});
        DMMain = nullptr;
        main.reset();
        MovementHost::TearDown();
    }

    void exec(const QString& sql, const QVariantList& values = {}) { db::SqlRunner(body->connection()).exec(sql, values); }
    QString today() const { return QDate::currentDate().toString(Qt::ISODate); }
    void option(const char* name, const QString& text)
    {
        exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {L(name)});
        exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"), {L(name), text});
    }

    // The wizard as its open procedure makes it, shown.
    TFormNewAcc* start(bool cyclic = false)
    {
        wizard = std::make_unique<TFormNewAcc>();
        wizard->Setup(0, cyclic);
        wizard->show();
        QApplication::processEvents();
        return wizard.get();
    }
    // The chapter as a clerk chooses it on the page by chapter, within the act's centre and manager.
    void chooseChapter(TFrameTestataAcc* h, int cap)
    {
        movements::testing::ChooseChapterIn(h->FramCapArt, QString::number(cap), "1010010");
        QApplication::processEvents();
    }
    // The header of a new assessment: act, chapter 12/1, subject and amount.
    void fillHeader(TFrameTestataAcc* h, qint64 amount = 50000, int cap = 12)
    {
        h->EdtIdAtto->SetText(act);
        chooseChapter(h, cap);
        h->MOggetto->SetMLText(L("Canone di locazione della palestra"));
        h->EdtImp->SetAmount(Amount::fromCents(amount));
        QApplication::processEvents();
        ASSERT_EQ(h->FramCapArt->IdCapitolo->GetText(), QString::number(cap == 12 ? kChapter : kPlainChapter));
    }
    void fillHeader(TFormNewAcc* w, qint64 amount = 50000, int cap = 12) { fillHeader(w->Testata, amount, cap); }
    // From the kind page to the details of a new assessment of kind 0.
    void toDetails(TFormNewAcc* w, qint64 amount = 50000)
    {
        w->BtnNext->click();
        fillHeader(w, amount);
        ASSERT_TRUE(w->BtnNext->isEnabled());
        w->BtnNext->click();
        ASSERT_EQ(w->WizardPages->currentWidget(), w->TS3);
    }
    // A debtor row through "Inserimento" and "Conferma".
    bool addDetail(TFormNewAcc* w, const QString& debtor, qint64 amount) { return addDetail(w->FrameDettAcc, debtor, amount); }
    bool addDetail(TFrameDettImp* d, const QString& debtor, qint64 amount) { return movements::testing::AddDetailRow(d, debtor, amount); }
    int assessments() { return int(cents(L("SELECT COUNT(*) FROM CFACCERTAMENTI WHERE ESER = ?"), {year})); }
    int details(const QString& idAcc) { return int(cents(L("SELECT COUNT(*) FROM CFDETTACCERTAMENTI WHERE IDACC = ?"), {idAcc.toLongLong()})); }
    int locks() { return int(cents(L("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFACCERTAMENTI'"))); }
    // Another session asks the lock of an assessment; its diagnostic when refused (a lock it got goes back).
    QString otherSessionLocks(const QString& idAcc)
    {
        const qint64 other = body->openSession();
        const QString stamp = value(L("SELECT TMSLOCK FROM CFACCERTAMENTI WHERE IDACC = ?"), {idAcc.toLongLong()});
        const db::CallResult r = call(L("pkGestEntrateAcc"), L("fnCFAccCFRevRlkDph"), {idAcc, QString::number(other), stamp, L("?")});
        if (r.result >= 1)
            call(L("pkGestEntrateAcc"), L("fnCFAccCFRevRls"), {idAcc, QString::number(other)});
        return r.result >= 1 ? QString() : r.errDiag;
    }
    // The wizard through its open procedure; the driver runs the shown form.
    int run(QString& idAcc, QString& idRev, int mode, bool cyclic, std::function<void(TFormNewAcc&)> steps)
    {
        TFormNewAcc::SetDriver([steps](TFormNewAcc& w) {
            steps(w);
            return w.result();
        });
        return TFormNewAcc::ShowForm(idAcc, idRev, mode, cyclic);
    }

    const int year = QDate::currentDate().year();
    qint64 number = 0;
    QStringList debtors;
    std::unique_ptr<TDMMain> main;
    std::unique_ptr<TFormNewAcc> wizard;
};

// Stands in for the server refusing one stored function, and puts the function back afterwards.
class RefusedCall {
public:
    RefusedCall(const char* package, const char* name, const char* diagnostic)
    {
        const db::StoredFunction* f = db::FindFunction(L(package), L(name));
        EXPECT_TRUE(f);
        m_saved = *f;
        const QString text = L(diagnostic);
        db::ReplaceFunction(m_saved.package, m_saved.name, m_saved.params,
            [text](db::CallContext& c) { return c.fail(text); });
    }
    ~RefusedCall()
    {
        db::StoredFunction& back
            = db::ReplaceFunction(m_saved.package, m_saved.name, m_saved.params, m_saved.impl);
        back.lockUse = m_saved.lockUse;
        back.lockNote = m_saved.lockNote;
    }

private:
    db::StoredFunction m_saved;
};

} // namespace corvan::revenue::testing
