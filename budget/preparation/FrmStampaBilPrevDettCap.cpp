// The page "Bilancio dettagliato per Capitolo" of the annual budget print: the chapters of one side
// from a view of the session, with the descriptions of the centre and manager joined to it and the
// title and category totals taken over the whole view.

#include "budget/preparation/DMStampePEG.h"
#include "budget/preparation/DettaglioCapitoli.h"
#include "budget/preparation/FramDettCap.h"
#include "budget/preparation/FrmStampaBilPrev.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/SqlText.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/FrmLookUp.h"
#include "print/DataSetPipeline.h"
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
    TSBilDettCap = new TFramDettCap(PGBilPrev, m_tab);
    PGBilPrev->addTab(TSBilDettCap, QString());
    connect(TSBilDettCap, &TFramDettCap::AppartenenzaCambiata, this, [this] { RGAppartenenzaClick(); });

    QVwPRNBilDettCap = new TCVOraQuery(BudgetSession(), QString(), this);
    QVwPRNBilDettCap->setObjectName(L("QVwPRNBilDettCap"));
    QDettaglioTitoli = new TCVOraQuery(BudgetSession(), QString(), this);
    QDettaglioTitoli->setObjectName(L("QDettaglioTitoli"));
    QDettaglioCategorie = new TCVOraQuery(BudgetSession(), QString(), this);
    QDettaglioCategorie->setObjectName(L("QDettaglioCategorie"));
}

void TFormStampaBilPrev::AzzeraFiltri() { TSBilDettCap->AzzeraFiltri(RGStampa->ItemIndex() == 0); }

bool TFormStampaBilPrev::StampaDettCap()
{
    forms::ShowWaitFrame(fcStatusBarDown, 2);
    SetCartellaBilingue(false);
    SetPrintLanguage(LinguaDettaglio());
    // a failed call has said why; nothing is printed and no empty name reaches a query
    const FiltriDettCap filters = TSBilDettCap->Filtri();
    const bool revenue = filters.revenue;
    const QString v = CreaVistaDettCap(L("S"), Esercizio(), filters);
    if (v.isEmpty()) {
        forms::HideWaitFrame();
        return false;
    }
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

    // the restrictions chosen, in the page header and again on the summary page, in the print's language
    m_captions = TSBilDettCap->Didascalie(PrintLanguage() == QLatin1Char('1'));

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

} // namespace corvan::budget
