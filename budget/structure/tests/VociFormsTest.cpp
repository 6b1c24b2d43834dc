// The budget item forms on a demo body: resources and services kept on their page only, the rights
// by page and mode, "Visualizza Tutti", the read-only harmonised forms.

#include "BudgetFormsFixture.h"

#include "budget/structure/FrmVoci118.h"
#include "budget/structure/FrmVociBE.h"
#include "budget/structure/FrmVociBS.h"
#include "core/base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/table/FormTable.h"

#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace corvan;
using namespace corvan::budget;

namespace {

class VociFormsTest : public corvan::budget::testing::BudgetBodyTest {
protected:
    template <typename Form>
    std::unique_ptr<Form> open(const QString& rights = QStringLiteral("11111"))
    {
        auto f = std::make_unique<Form>();
        f->Setup(QStringLiteral("Voci di Bilancio"), QStringLiteral("ADMIN"), rights);
        f->OpenPages();
        return f;
    }
    QString resources(const QString& cat = QStringLiteral("01"))
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM CFRISORSE WHERE CODTIT = '1' AND CODCAT = ?"), {cat});
    }
};

TEST_F(VociFormsTest, ResourceIsInsertedModifiedAndDeletedOnItsPageOnly)
{
    auto f = open<TFormVociBE>();
    ASSERT_EQ(f->EdtCodTit->GetText(), QStringLiteral("1"));
    ASSERT_EQ(f->EdtCodCat->GetText(), QStringLiteral("01"));
    EXPECT_FALSE(f->BtnInserimento->isEnabled()); // titles page
    f->SetActivePage(TFormVociBE::PgRisorse);
    ASSERT_TRUE(f->BtnInserimento->isEnabled());
    const QString before = resources();

    f->Inserimento();
    ASSERT_EQ(f->Mode(), table::ModeInserimento);
    EXPECT_FALSE(f->PTab->isTabVisible(TFormVociBE::PgTitoli));
    f->EdtCodRis->SetText(QStringLiteral("0010")); // exists under 1/01
    f->EdtDesRis->SetText(QStringLiteral("Doppione"));
    EXPECT_FALSE(f->Conferma());
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("Campi obbligatori non inseriti o errati"))) << lastText().toStdString();
    EXPECT_EQ(resources(), before);
    EXPECT_EQ(f->Mode(), table::ModeInserimento);
    EXPECT_EQ(f->EdtDesRis->GetText(), QStringLiteral("Doppione"));

    f->EdtCodRis->SetText(QStringLiteral("0040"));
    f->EdtDesRis->SetText(QStringLiteral("Imposta di soggiorno"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(f->Mode(), table::ModeRicerca);
    EXPECT_EQ(value(QStringLiteral("SELECT DESRISORSA FROM CFRISORSE WHERE APP = 'E' AND CODTIT = '1' AND CODCAT = '01' AND CODRIS = '0040'")),
              QStringLiteral("Imposta di soggiorno"));
    EXPECT_TRUE(f->PTab->isTabVisible(TFormVociBE::PgTitoli));

    ASSERT_TRUE(f->DM()->CfRisorse->locate(QStringLiteral("CODRIS"), QStringLiteral("0040")));
    ASSERT_TRUE(f->Modifica());
    f->EdtDesRis->SetText(QStringLiteral("Imposta comunale di soggiorno"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT DESRISORSA FROM CFRISORSE WHERE CODRIS = '0040'")), QStringLiteral("Imposta comunale di soggiorno"));

    ASSERT_TRUE(f->DM()->CfRisorse->locate(QStringLiteral("CODRIS"), QStringLiteral("0040")));
    ASSERT_TRUE(f->Modifica());
    EXPECT_TRUE(f->BtnCancella->isEnabled());
    boxes.push(ResultYes);
    ASSERT_TRUE(f->Cancella()) << lastText().toStdString();
    EXPECT_EQ(resources(), before);

    // a resource that a budget unit uses stays, and the message names the unit
    ASSERT_TRUE(f->DM()->CfRisorse->locate(QStringLiteral("CODRIS"), QStringLiteral("0010")));
    ASSERT_TRUE(f->Modifica());
    boxes.push(ResultYes);
    EXPECT_FALSE(f->Cancella());
    EXPECT_TRUE(lastText().contains(QStringLiteral("1010010"))) << lastText().toStdString();
    EXPECT_EQ(resources(), before);
}

TEST_F(VociFormsTest, ViewAllChangesAResourceUnderItsOwnTitleAndCategory)
{
    auto f = open<TFormVociBE>();
    f->SetActivePage(TFormVociBE::PgRisorse);
    ASSERT_EQ(f->EdtCodCat->GetText(), QStringLiteral("01"));
    f->btnViewAll->setChecked(true);
    EXPECT_FALSE(f->BtnInserimento->isEnabled());
    ASSERT_TRUE(f->DM()->CfRisorse->locate(QStringLiteral("ID"), QStringLiteral("E§1§02§0060")));
    ASSERT_TRUE(f->Modifica());
    EXPECT_EQ(f->EdtCodRis->GetText(), QStringLiteral("0060"));
    f->EdtDesRis->SetText(QStringLiteral("Tassa sui rifiuti"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT DESRISORSA FROM CFRISORSE WHERE CODTIT = '1' AND CODCAT = '02' AND CODRIS = '0060'")),
              QStringLiteral("Tassa sui rifiuti"));
    f->btnViewAll->setChecked(false);
    EXPECT_EQ(f->DM()->CfRisorse->filterSql(), QStringLiteral("APP = :APP AND CODTIT = :CODTIT AND CODCAT = :CODCAT"));
}

TEST_F(VociFormsTest, RightsByPageAndMode)
{
    struct Case {
        const char* rights;
        int page;
        bool lookUp, insert, modify;
        const char* modeAfterInsert;
    };
    const Case cases[] = {
        {"11111", TFormVociBE::PgTitoli, true, false, false, "RICERCA"},
        {"11111", TFormVociBE::PgRisorse, true, true, true, "INSERIMENTO"},
        {"10000", TFormVociBE::PgRisorse, true, false, false, "RICERCA"},
        {"000001", TFormVociBE::PgTitoli, true, false, false, "RICERCA"},
        {"000001", TFormVociBE::PgRisorse, true, true, true, "RICERCA"},
    };
    for (const Case& c : cases) {
        auto f = open<TFormVociBE>(QString::fromLatin1(c.rights));
        f->SetActivePage(c.page);
        const std::string what = std::string(c.rights) + " page " + std::to_string(c.page);
        EXPECT_EQ(f->BtnLookUp->isEnabled(), c.lookUp) << what;
        EXPECT_EQ(f->BtnInserimento->isEnabled(), c.insert) << what;
        EXPECT_EQ(f->BtnModifica->isEnabled(), c.modify) << what;
        EXPECT_FALSE(f->BtnCancella->isEnabled()) << what;
        f->Inserimento();
        EXPECT_EQ(f->Mode(), QString::fromLatin1(c.modeAfterInsert)) << what;
        f->Abbandona();
        f->Modifica();
        EXPECT_EQ(f->Mode() == table::ModeModifica, c.page == TFormVociBE::PgRisorse && QLatin1String(c.rights) == QLatin1String("11111")) << what;
        EXPECT_EQ(f->BtnCancella->isEnabled(), f->Mode() == table::ModeModifica) << what;
        f->Abbandona();
    }
}

TEST_F(VociFormsTest, ServiceNeedsAnExistingManagerWhenOneIsGiven)
{
    auto f = open<TFormVociBS>();
    f->SetActivePage(TFormVociBS::PgServizi);
    ASSERT_EQ(f->EdtCodCat->GetText(), QStringLiteral("01"));
    const QString before = value(QStringLiteral("SELECT COUNT(*) FROM CFSERVIZI"));
    f->Inserimento();
    f->EdtCodSer->SetText(QStringLiteral("07"));
    f->EdtDesSer->SetText(QStringLiteral("Servizi demografici"));
    f->EdtCodResp->SetText(QStringLiteral("9999"));
    EXPECT_FALSE(f->Conferma());
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("Campi obbligatori non inseriti o errati"))) << lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFSERVIZI")), before);
    f->EdtCodResp->SetText(QStringLiteral("0002"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT CODRESP FROM CFSERVIZI WHERE CODTIT = '1' AND CODCAT = '01' AND CODSER = '07'")), QStringLiteral("0002"));
    // an existing service code is refused before any call
    f->Inserimento();
    f->EdtCodSer->SetText(QStringLiteral("07"));
    f->EdtDesSer->SetText(QStringLiteral("Ancora"));
    f->EdtCodResp->SetText(QString());
    EXPECT_FALSE(f->Conferma());
    EXPECT_EQ(value(QStringLiteral("SELECT DESSER FROM CFSERVIZI WHERE CODTIT = '1' AND CODCAT = '01' AND CODSER = '07'")),
              QStringLiteral("Servizi demografici"));
}

TEST_F(VociFormsTest, HarmonisedFormsOnlyBrowseAndFollowTheirParents)
{
    auto f = open<TFormVociBS118>();
    EXPECT_TRUE(f->BtnLookUp->isEnabled());
    for (QPushButton* b : {f->BtnInserimento, f->BtnModifica, f->BtnCancella, f->BtnAnnulla, f->BtnConferma})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(f->EdtCodMiss->GetText(), QStringLiteral("1"));
    EXPECT_EQ(f->DM()->Programmi->recordCount(), 4);
    EXPECT_EQ(f->DM()->Cofog->recordCount(), 1);
    EXPECT_EQ(f->EdtCodCofog->GetText(), QStringLiteral("01.1"));
    f->DM()->Missioni->next(); // mission 3
    EXPECT_EQ(f->DM()->Programmi->recordCount(), 1);
    EXPECT_EQ(f->EdtCodCofog->GetText(), QStringLiteral("03.1"));
    auto e = open<TFormVociBE118>();
    EXPECT_EQ(e->DM()->Titoli->recordCount(), 5); // revenue titles only
    EXPECT_EQ(e->EdtCodTipolog->GetText(), QStringLiteral("101"));
}

} // namespace
