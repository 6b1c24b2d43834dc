// The page "Bilancio dettagliato per Capitolo" of the annual budget print: the chapters of one side
// from a view of the session, with the descriptions of the centre and manager joined to it and the
// title and category totals taken over the whole view.

#include "budget/preparation/DMStampePEG.h"
#include "budget/preparation/DettaglioCapitoli.h"
#include "budget/preparation/FrmStampaBilPrev.h"
#include "budget/structure/DMTabBase.h"
#include "core/base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/SqlText.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/FrmLookUp.h"
#include "platform/report/DataSetPipeline.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

} // namespace

void TFormStampaBilPrev::CreaDettCap()
{
    TSBilDettCap = new QWidget(PGBilPrev);
    TSBilDettCap->setObjectName(L("TSBilDettCap"));
    auto* v = new QVBoxLayout(TSBilDettCap);
    RGAppartenenza = new controls::TCVRadioGroup(TSBilDettCap);
    RGAppartenenza->setObjectName(L("RGAppartenenza"));
    RGAppartenenza->SetColumns(2);
    RGAppartenenza->SetItems({QString(), QString()});
    RGAppartenenza->Values = {L("E"), L("S")};
    RGAppartenenza->SetItemIndex(0);
    v->addWidget(RGAppartenenza);
    connect(RGAppartenenza, &controls::TCVRadioGroup::OnChange, this, [this] { RGAppartenenzaClick(); });

    auto* cdr = TrCaption(new QGroupBox(TSBilDettCap), QT_TR_NOOP("  CDR/Responsabile  "), tr);
    cdr->setObjectName(L("GBCdRResp"));
    auto* g = new QGridLayout(cdr);
    auto pair = [&](controls::TCVEdit*& edit, const char* editName, QComboBox*& combo, const char* comboName, int row, const char* caption,
                    TDataSource* source, const char* field, int length) {
        edit = new controls::TCVEdit(cdr);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->setMaxLength(length);
        edit->setMaximumWidth(80);
        edit->SetLookupSource(source);
        edit->SetLookupField(L(field));
        edit->SetValidateOnChange(true);
        combo = new QComboBox(cdr);
        combo->setObjectName(QString::fromLatin1(comboName));
        g->addWidget(TrCaption(new QLabel(cdr), caption, tr), row, 0);
        g->addWidget(edit, row, 1);
        g->addWidget(combo, row, 2);
        SincronizzaCombo(edit, combo);
    };
    pair(EdtCdR, "EdtCdR", LkpCDR, "LkpCDR", 0, QT_TR_NOOP("C.di R."), m_tab->DSCentriResp, "NUMCDR", 4);
    pair(EdtResp, "EdtResp", LkResp, "LkResp", 1, QT_TR_NOOP("Resp."), m_tab->DSResponsabili, "CODRESP", 4);
    g->setColumnStretch(2, 1);
    v->addWidget(cdr);

    auto branch = [&](QGroupBox*& box, const char* name, const char* caption) {
        box = TrCaption(new QGroupBox(TSBilDettCap), caption, tr);
        box->setObjectName(QString::fromLatin1(name));
        v->addWidget(box);
        return new QGridLayout(box);
    };
    int row = 0;
    auto code = [&](QGridLayout* grid, QGroupBox* box, controls::TCVEdit*& edit, const char* editName, QPushButton*& link, const char* linkName,
                    QLabel*& des, const char* desName, const char* caption, int length) {
        edit = new controls::TCVEdit(box);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->SetEditMask(QString(length, QLatin1Char('0')));
        edit->setMaxLength(length);
        edit->setMaximumWidth(80);
        // the caption opens the look-up, as a link does
        link = LookUpLink(box, linkName, caption, tr);
        link->setAutoDefault(false);
        des = new QLabel(box);
        des->setObjectName(QString::fromLatin1(desName));
        des->setVisible(false);
        grid->addWidget(link, row, 0);
        grid->addWidget(edit, row++, 1);
        grid->setColumnStretch(2, 1);
    };
    QGridLayout* e = branch(GBEntrata, "GBEntrata", QT_TR_NOOP("  Entrata  "));
    row = 0;
    code(e, GBEntrata, EdtTitE, "EdtTitE", LblCodTitE, "LblCodTitE", LblDescTitE, "LblDescTitE", QT_TR_NOOP("Titolo"), 1);
    code(e, GBEntrata, EdtCatE, "EdtCatE", LblCodCatE, "LblCodCatE", LblDescCat, "LblDescCat", QT_TR_NOOP("Categoria"), 4);
    code(e, GBEntrata, EdtRisE, "EdtRisE", LblCodRisE, "LblCodRisE", LblDescRis, "LblDescRis", QT_TR_NOOP("Risorsa"), 4);
    QGridLayout* s = branch(GBSpesa, "GBSpesa", QT_TR_NOOP("  Spesa  "));
    row = 0;
    code(s, GBSpesa, EdtTitS, "EdtTitS", LblCodTitS, "LblCodTitS", LblDescTitS, "LblDescTitS", QT_TR_NOOP("Titolo"), 1);
    code(s, GBSpesa, EdtFnzS, "EdtFnzS", LblFnzS, "LblFnzS", LblDescFnz, "LblDescFnz", QT_TR_NOOP("Funzione"), 2);
    code(s, GBSpesa, EdtSerS, "EdtSerS", LblSerS, "LblSerS", LblDescSer, "LblDescSer", QT_TR_NOOP("Servizio"), 2);
    code(s, GBSpesa, EdtIntS, "EdtIntS", LblIntS, "LblIntS", LblDescInt, "LblDescInt", QT_TR_NOOP("Intervento"), 2);
    GBSpesa->setVisible(false);
    v->addStretch();
    PGBilPrev->addTab(TSBilDettCap, QString());

    connect(LblCodTitE, &QPushButton::clicked, this,
            [this] { CercaCodice(EdtTitE, LblDescTitE, m_tab->DSTitoli, L("CODTIT"), L("DESTIT"), L("E")); });
    connect(LblCodCatE, &QPushButton::clicked, this,
            [this] { CercaCodice(EdtCatE, LblDescCat, m_tab->DsCategorie, L("CODCAT"), L("DESCAT"), L("E")); });
    connect(LblCodRisE, &QPushButton::clicked, this,
            [this] { CercaCodice(EdtRisE, LblDescRis, m_tab->DsRisorse, L("CODRIS"), L("DESRISORSA"), QString()); });
    connect(LblCodTitS, &QPushButton::clicked, this,
            [this] { CercaCodice(EdtTitS, LblDescTitS, m_tab->DSTitoli, L("CODTIT"), L("DESTIT"), L("S")); });
    connect(LblFnzS, &QPushButton::clicked, this,
            [this] { CercaCodice(EdtFnzS, LblDescFnz, m_tab->DsCategorie, L("CODCAT"), L("DESCAT"), L("S")); });
    connect(LblSerS, &QPushButton::clicked, this,
            [this] { CercaCodice(EdtSerS, LblDescSer, m_tab->DsServizi, L("CODSER"), L("DESSER"), QString()); });
    connect(LblIntS, &QPushButton::clicked, this,
            [this] { CercaCodice(EdtIntS, LblDescInt, m_tab->DSInterventi, L("CODINT"), L("DESINT"), QString()); });

    QVwPRNBilDettCap = new TCVOraQuery(BudgetSession(), QString(), this);
    QVwPRNBilDettCap->setObjectName(L("QVwPRNBilDettCap"));
    QDettaglioTitoli = new TCVOraQuery(BudgetSession(), QString(), this);
    QDettaglioTitoli->setObjectName(L("QDettaglioTitoli"));
    QDettaglioCategorie = new TCVOraQuery(BudgetSession(), QString(), this);
    QDettaglioCategorie->setObjectName(L("QDettaglioCategorie"));
}

void TFormStampaBilPrev::SincronizzaCombo(controls::TCVEdit* edit, QComboBox* combo)
{
    // the combo writes its code into the edit, the edit's trimmed text chooses the combo's row
    connect(combo, &QComboBox::currentIndexChanged, this, [edit, combo] {
        const QString code = combo->currentData().toString();
        if (edit->GetText().trimmed() != code)
            edit->SetText(code);
    });
    connect(edit, &QLineEdit::textChanged, this, [edit, combo] {
        const int i = combo->findData(edit->GetText().trimmed());
        if (combo->currentIndex() != (i < 0 ? 0 : i))
            combo->setCurrentIndex(i < 0 ? 0 : i);
    });
}

void TFormStampaBilPrev::CercaCodice(controls::TCVEdit* edit, QLabel* des, TDataSource* source, const QString& key,
                                     const QString& desField, const QString& app)
{
    auto* list = qobject_cast<TCVOraDataSet*>(source->dataSet());
    const QString before = list ? list->filterSql() : QString();
    if (list && !app.isEmpty()) {
        // the side's rows only, while the look-up is open
        list->close();
        list->setFilterSql(QStringLiteral("APP = '%1'").arg(app == QLatin1String("S") ? L("S") : L("E")));
    }
    edit->setFocus();
    table::TPar par;
    par.AddParam(edit->objectName(), key, edit->GetText().trimmed(), L("OUT"));
    par.AddParam(des->objectName(), desField, QString(), L("OUT"));
    table::ShowLookUp(this, par, source, windowTitle(), QString());
    if (list && !app.isEmpty()) {
        list->close();
        list->setFilterSql(before);
    }
}

void TFormStampaBilPrev::AzzeraFiltri()
{
    for (controls::TCVEdit* e : {EdtTitE, EdtCatE, EdtRisE})
        e->SetText(QString());
    LkpCDR->setCurrentIndex(0);
    LkResp->setCurrentIndex(0);
    const bool revenue = RGAppartenenza->ItemIndex() != 1;
    GBEntrata->setVisible(revenue);
    GBSpesa->setVisible(!revenue);
    const QList<controls::TCVEdit*> other = revenue ? QList<controls::TCVEdit*>{EdtTitS, EdtFnzS, EdtSerS, EdtIntS}
                                                    : QList<controls::TCVEdit*>{EdtTitE, EdtCatE, EdtRisE};
    for (controls::TCVEdit* e : other)
        e->SetText(QString());
}

FiltriDettCap TFormStampaBilPrev::FiltriDettaglio() const
{
    const bool revenue = RGAppartenenza->ItemIndex() != 1;
    return {revenue,
            EdtCdR->GetText(),
            EdtResp->GetText(),
            (revenue ? EdtTitE : EdtTitS)->GetText(),
            (revenue ? EdtCatE : EdtFnzS)->GetText(),
            (revenue ? EdtRisE : EdtSerS)->GetText(),
            EdtIntS->GetText()};
}

bool TFormStampaBilPrev::StampaDettCap()
{
    forms::ShowWaitFrame(fcStatusBarDown, 2);
    SetCartellaBilingue(false);
    SetPrintLanguage(LinguaDettaglio());
    const bool revenue = RGAppartenenza->ItemIndex() != 1;
    // a failed call has said why; nothing is printed and no empty name reaches a query
    const FiltriDettCap filters = FiltriDettaglio();
    const QString v = CreaVistaDettCap(L("S"), Esercizio(), filters);
    if (v.isEmpty()) {
        forms::HideWaitFrame();
        return false;
    }
    const QString cdr = filters.centre.trimmed(), resp = filters.manager.trimmed();
    ApriCapitoliDettCap(QVwPRNBilDettCap, v, filters, RGMov->ItemIndex() == 0, false);
    if (QVwPRNBilDettCap->isEmpty()) {
        QVwPRNBilDettCap->close();
        forms::HideWaitFrame();
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, MsgButton::BtnOk);
        return false;
    }
    // totals over the whole view, whatever the rows printed
    ApriTotaliDettCap(QDettaglioTitoli, v, false);
    QList<QPair<QString, TCVOraDataSet*>> others{{L("DBDettaglioTit"), QDettaglioTitoli}};
    const QString y = Esercizio();
    const QString yearFilter = L("ESER = %1").arg(y.toLongLong());
    if (revenue) {
        ApriTotaliDettCap(QDettaglioCategorie, v, true);
        others << qMakePair(L("DBDettaglioCat"), static_cast<TCVOraDataSet*>(QDettaglioCategorie));
        ApriAvDisav(yearFilter + L(" AND FLAVDISAV = 'A'") + (L(" AND ID < 5")), yearFilter + L(" AND FLAVDISAV = 'A'"));
        FPV->close();
        FPV->paramByName(L("ESER")).setValue(y.toLongLong());
        FPV->open();
        others << qMakePair(L("ppDBFPV"), static_cast<TCVOraDataSet*>(FPV));
    } else {
        ApriAvDisav(yearFilter + L(" AND FLAVDISAV = 'D'"), yearFilter + L(" AND FLAVDISAV = 'D'"));
    }
    others << qMakePair(L("DBAvDisav"), static_cast<TCVOraDataSet*>(m_dm->TblAvDisav))
           << qMakePair(L("ppTotAvDis"), static_cast<TCVOraDataSet*>(m_dm->TblTotAvDis));

    // the restrictions chosen, in the page header and again on the summary page
    m_captions.clear();
    auto caption = [this, revenue](const char* entrata, const char* entrataRiep, const char* spesa, const char* spesaRiep, const QString& text) {
        if (text.isEmpty())
            return;
        m_captions.insert(L(revenue ? entrata : spesa), text);
        m_captions.insert(L(revenue ? entrataRiep : spesaRiep), text);
    };
    // the captions in the print's language
    const bool german = PrintLanguage() == QLatin1Char('1');
    auto w = [german](const char* italian, const char* deutsch) { return L(german ? deutsch : italian); };
    auto description = [](TDataSet* ds, const char* key, const QString& code, const char* des) {
        return ds->active() && ds->locate(L(key), code) ? ds->fieldByName(L(des))->displayText() : QString();
    };
    if (!cdr.isEmpty())
        caption("LblDesCDR", "LblDesCDR1", "LblDesCDRS", "LblDesCDR1S", w("CENTRO DI RESP.: ", "VERANTWORTUNGSSTELLE: ") + cdr + L(" - ") + description(m_tab->CfCentriResp, "NUMCDR", cdr, "DESCDR"));
    if (!resp.isEmpty())
        caption("LblDesResp", "LblDesResp1", "LblDesRespS", "LblDesResp1S",
                w("RESPONSABILE: ", "VERANTWORTLICHER: ") + resp + L(" - ") + description(m_tab->CfResponsabili, "CODRESP", resp, "DESRESP"));
    const QString tit = (revenue ? EdtTitE : EdtTitS)->GetText().trimmed(), cat = (revenue ? EdtCatE : EdtFnzS)->GetText().trimmed(),
                  ris = (revenue ? EdtRisE : EdtSerS)->GetText().trimmed(), inter = EdtIntS->GetText().trimmed();
    if (!tit.isEmpty())
        caption("LblDesTitE", "LblDesTitE1", "LblDesTitS", "LblDesTitS1", w("TITOLO: ", "TITEL: ") + tit);
    if (!cat.isEmpty())
        caption("LblDesCat", "LblDesCat1", "LblDesFnz", "LblDesFnz1", (revenue ? w("CATEGORIA: ", "KATEGORIE: ") : w("FUNZIONE: ", "FUNKTION: ")) + cat);
    if (!ris.isEmpty())
        caption("LblDesRis", "LblDesRis1", "LblDesSer", "LblDesSer1", (revenue ? w("RISORSA: ", "RESSOURCE: ") : w("SERVIZIO: ", "DIENST: ")) + ris);
    if (!revenue && !inter.isEmpty())
        caption("LblDesInt", "LblDesInt1", "LblDesInt", "LblDesInt1", w("INTERVENTO: ", "MASSNAHME: ") + inter);

    PrintData data;
    data.templateFile = TemplateName();
    data.emptyTitle = windowTitle();
    data.headingLabel = revenue ? L("LblComuneItaBDC") : L("LblComuneItaBDCS");
    data.coatOfArms = revenue ? L("StemmaBDC") : L("StemmaBDCS");
    const bool printed = Esegui(data, QVwPRNBilDettCap, others);
    m_captions.clear();
    // the official statements find the surplus and deficit unrestricted afterwards
    ChiudiAvDisav();
    for (TCVOraQuery* q : {QDettaglioTitoli, QDettaglioCategorie, QVwPRNBilDettCap, FPV})
        q->close();
    forms::HideWaitFrame();
    return printed;
}

void TFormStampaBilPrev::RetranslateDettCap()
{
    RGAppartenenza->setToolTip(tr("Tipo di stampa"));
    RGAppartenenza->ItemButton(0)->setText(tr("Entrata"));
    RGAppartenenza->ItemButton(1)->setText(tr("Spesa"));
}

} // namespace corvan::budget
