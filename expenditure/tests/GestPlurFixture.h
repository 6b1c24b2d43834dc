#pragma once
// The multi-year form over the demo body without its plan: the working year Y is the current one;
// a plan is written as the header dialog writes it (pkGestPlur.fnCFImpPlurTestIns) on a chapter of
// the year's management plan (1040/1 under UEB 1010203, which has it) or on one the year lacks
// (1300/2 under UEB 1010302). The form is opened as its open procedure opens it, on its own data
// module, and shown; the dialogs run through their drivers.

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "database/engine/Session.h"
#include "expenditure/FrmDlgDelDettImpPlur.h"
#include "expenditure/FrmDlgImpPlur.h"
#include "expenditure/FrmDlgTestImpPlur.h"
#include "expenditure/FrmGeneraImpegniPlur.h"
#include "expenditure/FrmGestPlur.h"
#include "expenditure/data/DMGestPlur.h"
#include "movements/tests/MovementHost.h"

#include <QApplication>
#include <QDate>
#include <memory>

// Texts print as text in the failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace corvan::expenditure::testing {

// Installs a dialog's test driver for its lifetime.
template <class Dialog>
class Driven {
public:
    explicit Driven(typename Dialog::Driver driver) : m_previous(Dialog::SetDriver(std::move(driver))) {}
    ~Driven() { Dialog::SetDriver(std::move(m_previous)); }
    Driven(const Driven&) = delete;
    Driven& operator=(const Driven&) = delete;

private:
    typename Dialog::Driver m_previous;
};

class GestPlurTest : public corvan::movements::testing::MovementHost {
protected:
    static QString L(const char* s) { return QString::fromUtf8(s); }

    // A chapter of the plan: its register chapter and article, UEB, economic item and management code.
    struct Chapter {
        int cap, art;
        const char *ueb, *item, *code;
    };
    static constexpr Chapter kInPlan{1040, 1, "1010203", "103301", "1311"};
    static constexpr Chapter kNotInPlan{1300, 2, "1010302", "102201", "1201"};

    void SetUp() override
    {
        MovementHost::SetUp();
        exec(L("DELETE FROM CFDETTIMPPLUR"));
        exec(L("DELETE FROM CFIMPEGNIPLUR"));
        exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"));
        exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('ESERCORSO', ?, 0, 1)"), {QString::number(year)});
    }
    void TearDown() override
    {
        // a list that cannot be read shows its error, a call its failure: none may unless a test expects it
        for (const MsgRequest& b : boxes.boxes())
            EXPECT_TRUE(b.icon != int(IconError) && b.icon != int(IconException)) << b.text.toStdString();
        form.reset();
        data.reset();
        MovementHost::TearDown();
    }

    void exec(const QString& sql, const QVariantList& values = {}) { db::SqlRunner(body->connection()).exec(sql, values); }
    qint64 count(const QString& sql, const QVariantList& values = {}) { return db::SqlRunner(body->connection()).scalar(sql, values).toLongLong(); }

    // The years first..last of reference number `numRif` with `amount` cents a year; the first year's IDIMPPLUR.
    QString plan(int numRif, int first, int last, const Chapter& c = kInPlan, qint64 amount = 100000, const QString& object = L("Canone"))
    {
        const db::CallResult r =
            call(L("pkGestPlur"), L("fnCFImpPlurTestIns"),
                 {QString::number(first), QString::number(last), QString::number(numRif), act, codCdr, L(c.ueb), QString::number(c.cap),
                  QString::number(c.art), L(c.item), L(c.code), Amount::fromCents(amount).toWireText(), QString(), object, QString(),
                  body->sessionText(), L("?")});
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.value(15);
    }
    // A creditor's detail in every year of the plan, under the plan's lock as the form takes it.
    void detail(int numRif, int first, int last, const QString& creditor, qint64 amount)
    {
        const QString stamp = value(L("SELECT MIN(TMSLOCK) FROM CFIMPEGNIPLUR WHERE NUMRIF = ?"), {numRif});
        db::CallResult r = call(L("pkGestPlur"), L("fnCFImpPlurTDRLkDph"), {QString::number(numRif), body->sessionText(), stamp, L("S"), L("?")});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        r = call(L("pkGestPlur"), L("fnCFImpPlurDettIns"),
                 {QString::number(first), QString::number(last), QString::number(numRif), L("Quota"), creditor, QString(),
                  Amount::fromCents(amount).toWireText(), body->sessionText(), L("?")});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    }
    // Another session of the body asks the plan's lock; its diagnostic when refused, "" when granted.
    QString otherSessionLocks(int numRif)
    {
        const qint64 other = body->openSession();
        const QString stamp = value(L("SELECT MIN(TMSLOCK) FROM CFIMPEGNIPLUR WHERE NUMRIF = ?"), {numRif});
        const db::CallResult r =
            call(L("pkGestPlur"), L("fnCFImpPlurTDRLkDph"), {QString::number(numRif), QString::number(other), stamp, L("S"), L("?")});
        return r.result >= 1 ? QString() : r.errDiag;
    }
    bool lockedByUs(int numRif)
    {
        return count(L("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFIMPEGNIPLUR' AND CHIAVE = ? AND CODSESSIONE = ?"),
                     {QString::number(numRif), body->sessionCode()}) > 0;
    }

    // The form as its open procedure makes it, shown.
    TFormGestPlur* open(const QString& rights = L("11111"))
    {
        dm->RipristinaQuery();
        data = std::make_unique<TDMGestPlur>(&session);
        form = std::make_unique<TFormGestPlur>();
        form->Setup(data.get(), L("Impegni Pluriennali"), L("ADMIN"), rights);
        form->show();
        QApplication::processEvents();
        return form.get();
    }
    // The chapter of the tree with `cap`/`art`, made current.
    bool chooseChapter(int cap, int art)
    {
        controls::TCVDBTreeView* tree = form->DBTreeCapitoliPlur;
        for (int i = 0; i < tree->NodeCount(); ++i) {
            const QVariantHash v = tree->NodeOf(tree->NodeAt(i)).values;
            if (v.value(L("CAP")).toInt() == cap && v.value(L("ART")).toInt() == art) {
                tree->setCurrentItem(tree->NodeAt(i));
                return true;
            }
        }
        return false;
    }
    // The page of the grid's row of `numRif` in the chosen year.
    void showPlan(int numRif)
    {
        TDataSet* list = form->GridDataSet();
        ASSERT_TRUE(list->locate(L("NUMRIF;ESER"), {numRif, year})) << numRif;
        form->GridDblClick();
        ASSERT_EQ(form->FormMode, L("RICERCA"));
    }
    int gridRows() const { return form->DBGridImpegniPlur->model() ? form->DBGridImpegniPlur->model()->rowCount() : -1; }
    QList<int> gridNumbers()
    {
        QList<int> numbers;
        TDataSet* list = form->GridDataSet();
        list->fetchAll();
        const int column = list->fieldByName(L("NUMRIF"))->index();
        for (int rec = 0; rec < list->fetchedRecordCount(); ++rec)
            numbers << list->valueAt(rec, column).toInt();
        return numbers;
    }

    const int year = QDate::currentDate().year();
    std::unique_ptr<TDMGestPlur> data;
    std::unique_ptr<TFormGestPlur> form;
};

} // namespace corvan::expenditure::testing
