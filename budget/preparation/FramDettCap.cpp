/*
 * Collects the restrictions for a budget print by chapter and turns them into a filter record and
 * heading captions. The side chosen in RGAppartenenza steers the rest: Entrata() reads it, and
 * Filtri, AzzeraFiltri and Didascalie pick the revenue or the expenditure edits by it. Lists and
 * look-ups come from the shared TDMTabBase, whose queries CaricaListe opens and CercaCodice
 * narrows for the time of a look-up. A change of side only emits AppartenenzaCambiata, so the host
 * has to call AzzeraFiltri to swap the visible branch. Until CaricaListe has run, the two combos
 * have no rows.
 */
#include "budget/preparation/FramDettCap.h"

#include "budget/structure/DMTabBase.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/table/FrmLookUp.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

} // namespace

// The tab is kept as a plain pointer and not owned. It is read while the page is built and again
// at each click on a look-up link, so it must be valid here and outlive the page.
TFramDettCap::TFramDettCap(QWidget* parent, TDMTabBase* tab) : QWidget(parent), m_tab(tab)
{
    setObjectName(L("TSBilDettCap"));
    auto* v = new QVBoxLayout(this);
    RGAppartenenza = new controls::TCVRadioGroup(this);
    RGAppartenenza->setObjectName(L("RGAppartenenza"));
    RGAppartenenza->SetColumns(2);
    // Both items are given empty and get their text in retranslateUi. Their order must match
    // Values, as Entrata() takes index 1 for expenditure.
    RGAppartenenza->SetItems({QString(), QString()});
    RGAppartenenza->Values = {L("E"), L("S")};
    RGAppartenenza->SetItemIndex(0);
    v->addWidget(RGAppartenenza);
    // Connected after the first SetItemIndex, so building the page announces no change of side.
    connect(RGAppartenenza, &controls::TCVRadioGroup::OnChange, this, [this] { emit AppartenenzaCambiata(); });

    GBCdR = TrCaption(new QGroupBox(this), QT_TR_NOOP("  CDR/Responsabile  "), tr);
    GBCdR->setObjectName(L("GBCdR"));
    auto* g = new QGridLayout(GBCdR);
    // Builds one code edit with its list combo. The pointers come in by reference because the
    // members are still null at the call, and SincronizzaCombo comes last because it connects both
    // widgets.
    auto pair = [&](controls::TCVEdit*& edit, const char* editName, QComboBox*& combo, const char* comboName, int row, const char* caption,
                    TDataSource* source, const char* field, int length) {
        edit = new controls::TCVEdit(GBCdR);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->setMaxLength(length);
        edit->setMaximumWidth(80);
        edit->SetLookupSource(source);
        edit->SetLookupField(L(field));
        edit->SetValidateOnChange(true);
        combo = new QComboBox(GBCdR);
        combo->setObjectName(QString::fromLatin1(comboName));
        g->addWidget(TrCaption(new QLabel(GBCdR), caption, tr), row, 0);
        g->addWidget(edit, row, 1);
        g->addWidget(combo, row, 2);
        SincronizzaCombo(edit, combo);
    };
    pair(EdtCdR, "EdtCdR", LkpCDR, "LkpCDR", 0, QT_TR_NOOP("C.di R."), m_tab->DSCentriResp, "NUMCDR", 4);
    pair(EdtResp, "EdtResp", LkResp, "LkResp", 1, QT_TR_NOOP("Resp."), m_tab->DSResponsabili, "CODRESP", 4);
    g->setColumnStretch(2, 1);
    v->addWidget(GBCdR);

    // a code with its clickable caption, which opens the look-up, and its description where the side shows one
    auto code = [](QGroupBox* box, QGridLayout* grid, int row, controls::TCVEdit*& edit, const char* editName, QPushButton*& link,
                   const char* linkName, const char* caption, int length, QLabel** des, const char* desName) {
        link = LookUpLink(box, linkName, caption, tr);
        // Qt makes push buttons inside a dialog auto-default; without this, Enter in an edit could
        // open a look-up.
        link->setAutoDefault(false);
        edit = new controls::TCVEdit(box);
        edit->setObjectName(QString::fromLatin1(editName));
        // The mask has one place per character allowed: length 4 gives "0000", length 1 gives "0".
        edit->SetEditMask(QString(length, QLatin1Char('0')));
        edit->setMaxLength(length);
        edit->setMaximumWidth(80);
        grid->addWidget(link, row, 0);
        grid->addWidget(edit, row, 1);
        // The expenditure calls pass nullptr here, so their third column stays empty.
        if (des) {
            *des = new QLabel(box);
            (*des)->setObjectName(QString::fromLatin1(desName));
            grid->addWidget(*des, row, 2);
        }
        grid->setColumnStretch(2, 1);
    };
    auto branch = [&](QGroupBox*& box, const char* name, const char* caption) {
        box = TrCaption(new QGroupBox(this), caption, tr);
        box->setObjectName(QString::fromLatin1(name));
        v->addWidget(box);
        return new QGridLayout(box);
    };
    QGridLayout* e = branch(GBEntrata, "GBEntrata", QT_TR_NOOP("  Entrata  "));
    code(GBEntrata, e, 0, EdtTitE, "EdtTitE", LblCodTitE, "LblCodTitE", QT_TR_NOOP("Titolo"), 1, &LblDescTitE, "LblDescTitE");
    code(GBEntrata, e, 1, EdtCatE, "EdtCatE", LblCodCatE, "LblCodCatE", QT_TR_NOOP("Categoria"), 4, &LblDescCat, "LblDescCat");
    code(GBEntrata, e, 2, EdtRisE, "EdtRisE", LblCodRisE, "LblCodRisE", QT_TR_NOOP("Risorsa"), 4, &LblDescRis, "LblDescRis");
    QGridLayout* s = branch(GBSpesa, "GBSpesa", QT_TR_NOOP("  Spesa  "));
    code(GBSpesa, s, 0, EdtTitS, "EdtTitS", LblCodTitS, "LblCodTitS", QT_TR_NOOP("Titolo"), 1, nullptr, "");
    code(GBSpesa, s, 1, EdtFnzS, "EdtFnzS", LblFnzS, "LblFnzS", QT_TR_NOOP("Funzione"), 2, nullptr, "");
    code(GBSpesa, s, 2, EdtSerS, "EdtSerS", LblSerS, "LblSerS", QT_TR_NOOP("Servizio"), 2, nullptr, "");
    code(GBSpesa, s, 3, EdtIntS, "EdtIntS", LblIntS, "LblIntS", QT_TR_NOOP("Intervento"), 2, nullptr, "");
    // Matches item 0 chosen above: the page starts with the revenue branch alone.
    GBSpesa->setVisible(false);
    v->addStretch();

    connect(LblCodTitE, &QPushButton::clicked, this,
            [this] { CercaCodice(EdtTitE, LblDescTitE, m_tab->DSTitoli, L("CODTIT"), L("DESTIT"), L("E")); });
    connect(LblCodCatE, &QPushButton::clicked, this,
            [this] { CercaCodice(EdtCatE, LblDescCat, m_tab->DsCategorie, L("CODCAT"), L("DESCAT"), L("E")); });
    // An empty side leaves the query as it is, neither restricted nor reopened; services and
    // interventions below do the same.
    connect(LblCodRisE, &QPushButton::clicked, this,
            [this] { CercaCodice(EdtRisE, LblDescRis, m_tab->DsRisorse, L("CODRIS"), L("DESRISORSA"), QString()); });
    connect(LblCodTitS, &QPushButton::clicked, this, [this] { CercaCodice(EdtTitS, nullptr, m_tab->DSTitoli, L("CODTIT"), QString(), L("S")); });
    // Functions are read from the same query and key as the revenue categories; only the side "S"
    // separates them.
    connect(LblFnzS, &QPushButton::clicked, this, [this] { CercaCodice(EdtFnzS, nullptr, m_tab->DsCategorie, L("CODCAT"), QString(), L("S")); });
    connect(LblSerS, &QPushButton::clicked, this, [this] { CercaCodice(EdtSerS, nullptr, m_tab->DsServizi, L("CODSER"), QString(), QString()); });
    connect(LblIntS, &QPushButton::clicked, this,
            [this] { CercaCodice(EdtIntS, nullptr, m_tab->DSInterventi, L("CODINT"), QString(), QString()); });
    retranslateUi();
}

// Any index but 1 counts as revenue, so a group with nothing chosen does too.
bool TFramDettCap::Entrata() const { return RGAppartenenza->ItemIndex() != 1; }

// The record is filled by position, so this order must follow the fields of FiltriDettCap. The
// expenditure side reuses the revenue places: the function goes into category and the service into
// resource, while intervention is empty for revenue. Codes are passed on as typed; Didascalie
// trims its own copies.
FiltriDettCap TFramDettCap::Filtri() const
{
    const bool revenue = Entrata();
    return {revenue,
            EdtCdR->GetText(),
            EdtResp->GetText(),
            (revenue ? EdtTitE : EdtTitS)->GetText(),
            (revenue ? EdtCatE : EdtFnzS)->GetText(),
            (revenue ? EdtRisE : EdtSerS)->GetText(),
            revenue ? QString() : EdtIntS->GetText()};
}

void TFramDettCap::AzzeraFiltri(bool all)
{
    if (all) {
        for (controls::TCVEdit* e : {EdtTitE, EdtCatE, EdtRisE})
            e->SetText(QString());
        // Row 0 holds the empty code. A combo that leaves another row for it empties its edit
        // through SincronizzaCombo, which is why the two edits are not named here.
        LkpCDR->setCurrentIndex(0);
        LkResp->setCurrentIndex(0);
    }
    const bool revenue = Entrata();
    GBEntrata->setVisible(revenue);
    GBSpesa->setVisible(!revenue);
    // Codes of the hidden branch are dropped, so none lingers unseen when the side is switched
    // back. The chosen side's codes survive this step: with "Spesa" chosen, a typed title in
    // EdtTitS stays even when `all` is true.
    const QList<controls::TCVEdit*> other = revenue ? QList<controls::TCVEdit*>{EdtTitS, EdtFnzS, EdtSerS, EdtIntS}
                                                    : QList<controls::TCVEdit*>{EdtTitE, EdtCatE, EdtRisE};
    for (controls::TCVEdit* e : other)
        e->SetText(QString());
}

void TFramDettCap::CaricaListe(QList<TCVOraQuery*>* opened)
{
    // Five queries are opened, though only the first two feed the combos. Those already open are
    // left alone and not reported, so a caller that closes what is in `opened` does not close a
    // query somebody else had opened.
    for (TCVOraQuery* q : {m_tab->CfResponsabili, m_tab->CfCentriResp, m_tab->CfRisorse, m_tab->CfServizi, m_tab->CfInterventi})
        if (!q->active()) {
            q->open();
            if (opened)
                *opened << q;
        }
    auto fill = [](QComboBox* combo, TDataSet* ds, const char* key, const char* des) {
        // The chosen code is remembered by its value, not its row, as the row may differ after the
        // list is read again.
        const QString current = combo->currentData().toString();
        // Without the block, clear() would report a change and SincronizzaCombo would write an
        // empty code into the edit.
        combo->blockSignals(true);
        combo->clear();
        combo->addItem(QString(), QString());
        // The comma expression moves to the first record only when there is one; a closed or empty
        // set leaves just the blank row. A record with key 0012 and description Scuole becomes
        // "Scuole (0012)" and carries "0012" as its data.
        for (bool ok = ds->active() && !ds->isEmpty() && (ds->first(), true); ok && !ds->eof(); ds->next())
            combo->addItem(ds->fieldByName(L(des))->displayText() + L(" (") + ds->fieldByName(L(key))->asString() + QLatin1Char(')'),
                           ds->fieldByName(L(key))->asString());
        // findData gives -1 for a code no longer listed, which max turns into 0, the blank row.
        combo->setCurrentIndex(std::max(0, combo->findData(current)));
        combo->blockSignals(false);
    };
    fill(LkpCDR, m_tab->CfCentriResp, "NUMCDR", "DESCDR");
    fill(LkResp, m_tab->CfResponsabili, "CODRESP", "DESRESP");
}

// Ties the two widgets in both directions. Each handler compares before it writes, so the echo of
// a change finds both sides equal and the exchange ends there.
void TFramDettCap::SincronizzaCombo(controls::TCVEdit* edit, QComboBox* combo)
{
    // the combo writes its code into the edit, the edit's trimmed text chooses the combo's row
    connect(combo, &QComboBox::currentIndexChanged, this, [edit, combo] {
        const QString code = combo->currentData().toString();
        if (edit->GetText().trimmed() != code)
            edit->SetText(code);
    });
    connect(edit, &QLineEdit::textChanged, this, [edit, combo] {
        // The code is compared trimmed, so blanks around it do not matter. A code without a row
        // gives -1 and selects the blank row 0.
        const int i = combo->findData(edit->GetText().trimmed());
        if (combo->currentIndex() != (i < 0 ? 0 : i))
            combo->setCurrentIndex(i < 0 ? 0 : i);
    });
}

// Opens the look-up for one code, narrowed to a side if one is given. The query is shared through
// the tab, so its text has to be put back afterwards.
void TFramDettCap::CercaCodice(controls::TCVEdit* edit, QLabel* des, TDataSource* source, const QString& keyField,
                               const QString& desField, const QString& side)
{
    // When the source holds another kind of data set, the cast gives null and the look-up runs
    // without the restriction.
    auto* q = qobject_cast<TCVOraQuery*>(source->dataSet());
    // Copied before addWhereCondition, because this text is what the end of the method restores.
    const QString sql = q ? q->sql() : QString();
    if (q && !side.isEmpty()) {
        q->close();
        q->addWhereCondition(side == QLatin1String("S") ? L(" APP = 'S' ") : L(" APP = 'E' "));
        q->open();
    }
    edit->setFocus();
    table::TPar par;
    // Parameters are tied to the controls by object name, so the names given in the constructor
    // are part of how the look-up works.
    par.AddParam(edit->objectName(), keyField, edit->GetText().trimmed(), L("OUT"));
    if (des && !desField.isEmpty())
        par.AddParam(des->objectName(), desField, QString(), L("OUT"));
    table::ShowLookUp(window(), par, source, window()->windowTitle(), QString());
    // Uses the same condition as the narrowing above. The query gets its former text back but
    // stays closed; without the reset, the next look-up would start from a text already limited to
    // one side.
    if (q && !side.isEmpty()) {
        q->close();
        q->setSql(sql);
    }
}

// Gives an entry only for restrictions that are filled in; a caller finds no key for the others.
QHash<QString, QString> TFramDettCap::Didascalie(bool german) const
{
    QHash<QString, QString> captions;
    const bool revenue = Entrata();
    // the page heading's label and its twin on the summary page
    auto caption = [&](const char* entrata, const char* entrataRiep, const char* spesa, const char* spesaRiep, const QString& text) {
        // Each text goes in twice, for the heading and the summary, under the names of the chosen
        // side only.
        captions.insert(L(revenue ? entrata : spesa), text);
        captions.insert(L(revenue ? entrataRiep : spesaRiep), text);
    };
    auto w = [german](const char* italian, const char* deutsch) { return L(german ? deutsch : italian); };
    // A closed list or an unknown code gives an empty description, so the caption then ends in " -
    // ". The search moves the shared query's current record.
    auto description = [](TDataSet* ds, const char* key, const QString& code, const char* des) {
        return ds->active() && ds->locate(L(key), code) ? ds->fieldByName(L(des))->displayText() : QString();
    };
    const FiltriDettCap f = Filtri();
    const QString cdr = f.centre.trimmed(), resp = f.manager.trimmed(), tit = f.title.trimmed(), cat = f.category.trimmed(),
                  ris = f.resource.trimmed(), inter = f.intervention.trimmed();
    // Centre 0012 described as Scuole gives "CENTRO DI RESP.: 0012 - Scuole", for revenue under
    // LblDesCDR and LblDesCDR1, for expenditure under LblDesCDRS and LblDesCDR1S.
    if (!cdr.isEmpty())
        caption("LblDesCDR", "LblDesCDR1", "LblDesCDRS", "LblDesCDR1S",
                w("CENTRO DI RESP.: ", "VERANTWORTUNGSSTELLE: ") + cdr + L(" - ") + description(m_tab->CfCentriResp, "NUMCDR", cdr, "DESCDR"));
    if (!resp.isEmpty())
        caption("LblDesResp", "LblDesResp1", "LblDesRespS", "LblDesResp1S",
                w("RESPONSABILE: ", "VERANTWORTLICHER: ") + resp + L(" - ") + description(m_tab->CfResponsabili, "CODRESP", resp, "DESRESP"));
    if (!tit.isEmpty())
        caption("LblDesTitE", "LblDesTitE1", "LblDesTitS", "LblDesTitS1", w("TITOLO: ", "TITEL: ") + tit);
    // Here category may hold a function and, below, resource a service, as Filtri() filled them;
    // hence the wording depends on the side.
    if (!cat.isEmpty())
        caption("LblDesCat", "LblDesCat1", "LblDesFnz", "LblDesFnz1", (revenue ? w("CATEGORIA: ", "KATEGORIE: ") : w("FUNZIONE: ", "FUNKTION: ")) + cat);
    if (!ris.isEmpty())
        caption("LblDesRis", "LblDesRis1", "LblDesSer", "LblDesSer1", (revenue ? w("RISORSA: ", "RESSOURCE: ") : w("SERVIZIO: ", "DIENST: ")) + ris);
    // Revenue never gets here, so the first two names only fill the places of the call.
    if (!revenue && !inter.isEmpty())
        caption("LblDesInt", "LblDesInt1", "LblDesInt", "LblDesInt1", w("INTERVENTO: ", "MASSNAHME: ") + inter);
    return captions;
}

// The kept captions are set again by the form's own pass over its children.
void TFramDettCap::retranslateUi()
{
    RGAppartenenza->setToolTip(tr("Tipo di stampa"));
    RGAppartenenza->ItemButton(0)->setText(tr("Entrata"));
    RGAppartenenza->ItemButton(1)->setText(tr("Spesa"));
}

} // namespace corvan::budget
