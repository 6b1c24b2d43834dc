#pragma once
// A small stand-in for the chapters form: the plan's data modules, the split pages and the
// harmonised page on one chapter of the demo year, with the mode, the plan state and the rights
// that the form would give them, and a way to act on the dialog a button opens.

#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "budget/structure/PegClassif118Page.h"
#include "budget/structure/PegSplitPages.h"
#include "budget/structure/tests/BudgetFormsFixture.h"
#include "core/data/CVOraQuery.h"
#include "database/budget/structure/StructureInternal.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QSqlRecord>
#include <QTimer>
#include <functional>

namespace corvan::budget::testing {

inline QString L(const char* s) { return QString::fromUtf8(s); }

class PegSplitsTest : public BudgetBodyTest {
protected:
    static void SetUpTestSuite()
    {
        BudgetBodyTest::SetUpTestSuite();
        // what the chapter's save does with the copies
        db::RegisterFunction(L("TestSplits"), L("fnTakeOver"),
                             {db::In(L("IDCAPITOLO"), db::ParamType::Integer), db::SessionParam(L("CODSES"))},
                             [](db::CallContext& c) {
                                 db::budget::TakeOverSplitCopies(c, *c.integer(L("IDCAPITOLO")), c.sessionCode());
                                 return 1;
                             });
    }
    void SetUp() override
    {
        BudgetBodyTest::SetUp();
        year = QString::number(QDate::currentDate().year());
        tab = TDMTabBase::Acquire();
        peg = std::make_unique<TDMPEG>();
        form = std::make_unique<QWidget>();
        PegSplitContext ctx;
        ctx.mode = [this] { return mode; };
        ctx.enterModify = [this] {
            if (lockRefused)
                return false;
            mode = L("MODIFICA");
            return true;
        };
        ctx.planApproved = [this] { return approved; };
        ctx.planConfirmed = [this] { return confirmed; };
        ctx.rights = L("111111");
        ctx.caption = L("Capitoli PEG");
        context = ctx;
        pages = std::make_unique<TPegSplitPages>(peg.get(), ctx, form.get());
    }
    void TearDown() override
    {
        pages.reset();
        form.reset();
        peg.reset();
        TDMTabBase::Release();
        BudgetBodyTest::TearDown();
    }

    QString chapter(const char* app, int cap)
    {
        return value(L("SELECT MIN(IDCAPITOLO) FROM CFCAPITOLIPEG WHERE APP = ? AND CAP = ? AND ESER = ?"), {L(app), cap, year.toInt()});
    }
    // The chapter row the form would show, then the pages' loading of it.
    void show(const QString& id)
    {
        TCVOraQuery* c = peg->CfCapitoliPegLkp;
        c->close();
        c->setSql(L("SELECT * FROM VWFRMCFCAPITOLIPEG WHERE IDCAPITOLO = ") + QString::number(id.toLongLong()));
        c->open();
        pages->LoadChapter(id, c->fieldByName(L("APP"))->asString());
    }
    void exec(const QString& sql, const QVariantList& values = {}) { db::SqlRunner(body->connection()).exec(sql, values); }
    QStringList rows(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q = db::SqlRunner(body->connection()).query(sql, values);
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; q.record().count() > i; ++i)
                cells << (q.value(i).isNull() ? L("<null>") : q.value(i).toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // Runs `act` on the modal dialog that the next step opens (closed with Annulla when it is left open);
    // a step that opened none leaves it to die with the test, never to meet a later test's dialog.
    void OnDialog(std::function<void(QDialog*)> act)
    {
        QTimer::singleShot(0, &dialogWatch, [act] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            act(dlg);
            if (dlg->isVisible())
                dlg->done(2);
        });
    }
    template <typename T>
    T* child(QObject* root, const char* name)
    {
        T* w = root->findChild<T*>(L(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QObject dialogWatch;
    QString year;
    TDMTabBase* tab = nullptr;
    std::unique_ptr<TDMPEG> peg;
    std::unique_ptr<QWidget> form;
    std::unique_ptr<TPegSplitPages> pages;
    PegSplitContext context;
    QString mode = L("RICERCA");
    bool approved = true, confirmed = false, lockRefused = false;
};

} // namespace corvan::budget::testing
