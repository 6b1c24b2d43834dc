/*
 * Builds the two browsing forms of the harmonised classification, one for revenue and one for
 * expenditure, from the pages, grids and edits that TFormVoci provides. Each constructor adds its
 * pages in the order of its PageIndex, then the edits, which name their page by that index, and
 * then fills m_edits, the list the shared UpdateControls goes through. The edits are read-only and
 * the confirm and cancel buttons stay disabled, so the forms serve for looking and searching.
 */
#include "budget/structure/FrmVoci118.h"

#include "budget/structure/DMTabBase.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {
QString L(const char* s) { return QString::fromLatin1(s); }
} // namespace

TFormVoci118::TFormVoci118(QWidget* parent) : TFormVoci(parent) { }

// The base class sets the controls first and this method then corrects them, so the order must
// stay. The empty lists give ApplyItemControls no item and no command to enable. The edits are
// then enabled in whatever mode, which does not make them writable: the constructors set them
// read-only.
void TFormVoci118::UpdateControls()
{
    TFormVoci::UpdateControls();
    ApplyItemControls({}, {}, {});
    BtnAnnulla->setEnabled(false);
    BtnConferma->setEnabled(false);
    for (controls::TCVEdit* e : m_edits) {
        e->setEnabled(true);
        e->IsInsert = Mode() == table::ModeInserimento;
    }
}

// The pages form one chain: the typologies have the titles as master, and the categories have the
// typologies.
TFormVociBE118::TFormVociBE118(QWidget* parent) : TFormVoci118(parent)
{
    setObjectName(QStringLiteral("FormVociBE118"));
    PTab->setObjectName(QStringLiteral("PTabEntrata118"));
    TDMTabBase* dm = DM();
    // The module has one set of titles for both sides; the condition keeps the revenue ones here,
    // as APP='S' keeps the others in the expenditure form.
    AddPage("TSTitolo", QT_TR_NOOP("Titoli"), L("0"), dm->Titoli, dm->DSTit118, "DBGridTitoli", {L("CODICE"), L("DES")}, L("APP='E'"));
    AddPage("TSTipologie", QT_TR_NOOP("Tipologie"), L("1"), dm->Tipologie, dm->DSTipologie, "DbGridTipolog",
            {L("CODTIT118"), L("CODICE"), L("DES")}, QString(), dm->DSTit118);
    AddPage("TSCategorie", QT_TR_NOOP("Categorie"), L("2"), dm->Categorie, dm->DSCategorie118, "DBGridMacr",
            {L("CODTIT118"), L("CODTIPOLOG"), L("CODICE"), L("DES")}, QString(), dm->DSTipologie);
    // Code and description share a row, and the description has no caption because the code's
    // serves both. The page constants must match the order of the AddPage calls: PgCategorie is 2
    // because its page is added third.
    EdtCodTit = AddEdit(PgTitoli, "EdtCodTit", QT_TR_NOOP("Titolo"), L("CODICE"), 0, 0);
    EdtDesTit = AddEdit(PgTitoli, "EdtDesTit", nullptr, L("DES"), 0, 2);
    EdtCodTipolog = AddEdit(PgTipologie, "EdtCodTipolog", QT_TR_NOOP("Tipologia"), L("CODICE"), 1, 0);
    EdtDesTipolog = AddEdit(PgTipologie, "EdtDesTipolog", nullptr, L("DES"), 1, 2);
    EdtCodCat118 = AddEdit(PgCategorie, "EdtCodCat118", QT_TR_NOOP("Categoria"), L("CODICE"), 2, 0);
    EdtDesCat118 = AddEdit(PgCategorie, "EdtDesCat118", nullptr, L("DES"), 2, 2);
    m_edits = {EdtCodTit, EdtDesTit, EdtCodTipolog, EdtDesTipolog, EdtCodCat118, EdtDesCat118};
    for (auto* e : m_edits)
        e->setReadOnly(true);
    // the descriptions are kept in every language: each edit shows the user's
    for (auto* e : {EdtDesTit, EdtDesTipolog, EdtDesCat118})
        e->SetMultiLanguage(true);
    // the search offers the first page's code and the active page's code
    AddField(EdtCodTit, L("CODICE"), table::FieldSearch).direction = QStringLiteral("OUT");
    // Called again at the end because m_edits was empty until now, so an earlier call could not
    // have reached these edits.
    UpdateControls();
}

void TFormVociBE118::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    ShowVociForm<TFormVociBE118>(caption, user, rights);
}

// Two chains of pages are built here: programmes under missions, with the COFOG page under
// programmes, and macro-aggregates under titles. The missions and the titles have no master, so
// they do not follow another page.
TFormVociBS118::TFormVociBS118(QWidget* parent) : TFormVoci118(parent)
{
    setObjectName(QStringLiteral("FormVociBS118"));
    PTab->setObjectName(QStringLiteral("PTabSpesa118"));
    TDMTabBase* dm = DM();
    AddPage("TSMissioni", QT_TR_NOOP("Missioni"), L("0"), dm->Missioni, dm->DSMissioni, "DBGridMissioni", {L("CODICE"), L("DES")});
    AddPage("TSProgrammi", QT_TR_NOOP("Programmi"), L("1"), dm->Programmi, dm->DSProgrammi, "DbGridProgrammi",
            {L("CODMISS"), L("CODICE"), L("DES")}, QString(), dm->DSMissioni);
    AddPage("TSTitoli", QT_TR_NOOP("Titoli"), L("2"), dm->Titoli, dm->DSTit118, "DbGridTitoli", {L("CODICE"), L("DES")}, L("APP='S'"));
    AddPage("TSMacroaggregati", QT_TR_NOOP("Macroaggregati"), L("3"), dm->Macroaggreg, dm->DSMacroaggreg, "DBGridMacr",
            {L("CODTIT"), L("CODICE"), L("DES")}, QString(), dm->DSTit118);
    // The grid lists both pairs of COFOG columns, while the two edits made for this page below
    // show the pair ending in F.
    AddPage("TSCofog", QT_TR_NOOP("Cofog"), L("4"), dm->Cofog, dm->DSCofog, "DBGridCofog",
            {L("CODMIS"), L("CODPRO"), L("SIGLACOFOG_P"), L("DESCOFOG_P"), L("SIGLACOFOG_F"), L("DESCOFOG_F")}, QString(), dm->DSProgrammi);
    EdtCodMiss = AddEdit(PgMissioni, "EdtCodMiss", QT_TR_NOOP("Missione"), L("CODICE"), 0, 0);
    EdtDesMiss = AddEdit(PgMissioni, "EdtDesMiss", nullptr, L("DES"), 0, 2);
    EdtCodProgr = AddEdit(PgProgrammi, "EdtCodProgr", QT_TR_NOOP("Programma"), L("CODICE"), 1, 0);
    EdtDesProgr = AddEdit(PgProgrammi, "EdtDesProgr", nullptr, L("DES"), 1, 2);
    EdtCodTit118 = AddEdit(PgTitoli, "EdtCodTit118", QT_TR_NOOP("Titolo"), L("CODICE"), 2, 0);
    EdtDesTit118 = AddEdit(PgTitoli, "EdtDesTit118", nullptr, L("DES"), 2, 2);
    EdtCodMacr = AddEdit(PgMacroaggregati, "EdtCodMacr", QT_TR_NOOP("Macroaggregato"), L("CODICE"), 3, 0);
    EdtDesMacr = AddEdit(PgMacroaggregati, "EdtDesMacr", nullptr, L("DES"), 3, 2);
    EdtCodCofog = AddEdit(PgCofog, "EdtCodCofog", QT_TR_NOOP("Cofog"), L("SIGLACOFOG_F"), 4, 0);
    EdtDesCofog = AddEdit(PgCofog, "EdtDesCofog", nullptr, L("DESCOFOG_F"), 4, 2);
    m_edits = {EdtCodMiss, EdtDesMiss, EdtCodProgr, EdtDesProgr, EdtCodTit118, EdtDesTit118, EdtCodMacr, EdtDesMacr};
    for (auto* e : {EdtCodMiss, EdtDesMiss, EdtCodProgr, EdtDesProgr, EdtCodTit118, EdtDesTit118, EdtCodMacr, EdtDesMacr, EdtCodCofog,
                    EdtDesCofog})
        e->setReadOnly(true);
    for (auto* e : {EdtDesMiss, EdtDesProgr, EdtDesTit118, EdtDesMacr, EdtDesCofog})
        e->SetMultiLanguage(true);
    // The search starts from the code of the first page, here the mission, as it starts from the
    // title in the revenue form.
    AddField(EdtCodMiss, L("CODICE"), table::FieldSearch).direction = QStringLiteral("OUT");
    UpdateControls();
}

void TFormVociBS118::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    ShowVociForm<TFormVociBS118>(caption, user, rights);
}

} // namespace corvan::budget
