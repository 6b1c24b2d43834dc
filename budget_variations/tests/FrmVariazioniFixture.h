#pragma once
// The variations form's own tests: the form opened with the rights the menu gives, variations made
// through the real stored functions, the dialogs it opens driven (and counted), and the texts of
// the boxes it showed.

#include "budget_variations/FrmControlloQuad.h"
#include "budget_variations/FrmDlgDettVar.h"
#include "budget_variations/FrmNewVar.h"
#include "budget_variations/FrmStorno.h"
#include "budget_variations/tests/VariationsFormsFixture.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "database/engine/Call.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace corvan::budget::testing {

// A variation as the stored functions made it: number and the ids and stamps of its rows.
struct MadeVariation {
    QString number;
    QStringList ids, stamps;
};

class FrmVariazioniTest : public VariationsFormsTest {
protected:
    void SetUp() override
    {
        VariationsFormsTest::SetUp();
        // the menu leaf's PERMESSI: the form takes them from the second character on
        TFormVariazioni::SetMenuRightsSource([this](const QString& code) {
            askedCodes << code;
            return menuPermessi;
        });
        previousWizard = TFormNewVar::SetDriver([this](TFormNewVar&) {
            ++wizards;
            return 2;
        });
    }
    void TearDown() override
    {
        TFormNewVar::SetDriver(std::move(previousWizard));
        TFormVariazioni::SetMenuRightsSource({});
        VariationsFormsTest::TearDown();
    }

    db::CallResult call(const char* package, const char* function, const QStringList& args)
    {
        return db::ExecuteCall(body->connection(), body->bodyUser(), L(package), L(function), args);
    }

    // A new variation of the test year with one chapter row per (chapter, increase, decrease); budget
    // rows take no cash.
    MadeVariation variation(bool budget, std::initializer_list<std::tuple<int, const char*, const char*>> rows, const QString& ses = {})
    {
        const QString s = ses.isEmpty() ? body->sessionText() : ses;
        MadeVariation v;
        for (const auto& [chapterId, aum, dim] : rows) {
            QStringList args{yearText(), v.number, L("10/03/") + yearText(), QString::number(chapterId), L(aum), L(dim)};
            if (budget)
                args << QString() << QString();
            args << (v.number.isEmpty() ? L("S") : L("N")) << QString();
            if (budget)
                args << QString();
            args << s << L("S") << L("?") << L("?") << L("?") << L("?");
            const db::CallResult r = call(budget ? "pkGestVarBil" : "pkGestVarPeg", budget ? "fnCFVarBilIns" : "fnCFVarPEGIns", args);
            EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
            const int n = int(r.values.size());
            v.number = r.values.value(n - 3);
            v.ids << r.values.value(n - 2);
            v.stamps << r.values.value(n - 1);
        }
        return v;
    }
    // A cost-centre row on a chapter row of a variation.
    void costCentre(bool budget, const QString& id, int chapterId, const char* aum, const char* dim)
    {
        const db::CallResult r = call(budget ? "pkGestVarBil" : "pkGestVarPeg", budget ? "fnCFVarBilCdCIns" : "fnCFVarPEGCdCIns",
                                      {id, L("0001"), QString::number(chapterId), L(aum), L(dim), body->sessionText(), L("S"), L("?")});
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
    }
    // The PEG variation of the posting tests: 100,00 from chapter 9802 to 9801, the increase on a cost centre.
    MadeVariation pegVariation()
    {
        MadeVariation v = variation(false, {{9801, "100,00", ""}, {9802, "", "100,00"}});
        costCentre(false, v.ids.value(0), 9801, "100,00", "");
        return v;
    }

    // The form of a kind opened on the test year, and the variation of a number shown in "RICERCA".
    std::unique_ptr<TFormVariazioni> open(int kind)
    {
        auto f = openForm(kind);
        f->SetYear(yearText());
        return f;
    }
    void show(TFormVariazioni& f, const QString& number)
    {
        f.BtnViewAll->setChecked(true);
        f.BtnViewAllClick();
        TCVOraQuery* h = f.Headers();
        ASSERT_TRUE(h->active());
        ASSERT_TRUE(h->locate(f.Budget() ? L("NUMVARBIL") : L("NUMVARPEG"), number.toLongLong())) << number.toStdString();
        f.BtnRicercheClick();
        ASSERT_EQ(f.Mode(), L("RICERCA"));
    }

    // The appropriation of a chapter with its posted variations, in cents.
    qint64 adjusted(int chapterId)
    {
        return value(L("SELECT COALESCE(STANZINI, 0) + COALESCE(VARAUM, 0) - COALESCE(VARDIM, 0) FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"),
                     {chapterId})
            .toLongLong();
    }
    // Who holds the lock of a variation row ("" when nobody).
    QString holder(const char* table, const QString& id)
    {
        const QString v = value(L("SELECT CODSESSIONE FROM CFLOCKS WHERE TABELLA = ? AND CHIAVE = ?"), {L(table), id});
        return v == L("<none>") ? QString() : v;
    }
    QString sessionCode() const { return body->sessionText(); }
    int locksOf(const QString& ses) { return value(L("SELECT COUNT(*) FROM CFLOCKS WHERE CODSESSIONE = ?"), {ses.toLongLong()}).toInt(); }

    QStringList texts() const
    {
        QStringList t;
        for (const MsgRequest& b : boxes.boxes())
            t << b.text;
        return t;
    }
    bool shown(const QString& text) const { return texts().contains(text); }

    QString menuPermessi = L("11111110000000000000");
    QStringList askedCodes;
    int wizards = 0;
    TFormNewVar::Driver previousWizard;
};

} // namespace corvan::budget::testing
