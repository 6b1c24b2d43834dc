#include "revenue/FrmDlgRevSostitutiva.h"

#include "core/base/Formats.h"
#include "core/base/MsgDlg.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvan::revenue {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
const QString kPackage = QStringLiteral("pkGestEntrateRev");

template <class T>
T* Named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

controls::TCVEdit* ReadOnly(QWidget* parent, const char* name)
{
    auto* e = Named(new controls::TCVEdit(parent), name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QString Text(TDataSet* d, const char* field)
{
    TField* f = d && d->active() && !d->isEmpty() ? d->findField(L(field)) : nullptr;
    if (!f)
        return {};
    const auto* ora = dynamic_cast<TCVOraDataSet*>(d);
    if (ora && ora->multiLanguageFields().contains(L(field), Qt::CaseInsensitive))
        return ora->languageDisplayText(f->asString());
    return f->displayText();
}
} // namespace

TFormDlgRevSostitutiva::TFormDlgRevSostitutiva(QWidget* parent) : TAttributeDialog(L("FormDlgRevSostitutiva"), parent)
{
    auto* outer = new QVBoxLayout(this);
    StatusBar = Named(new controls::TCVStatusBar(this), "StatusBar");
    StatusBar->AddPanel(QString(), 160);
    StatusBar->AddPanel(QString(), 200);
    StatusBar->AddPanel(QString(), 0);
    outer->addWidget(StatusBar);
    PageControl = Named(new QStackedWidget(this), "PageControl");
    outer->addWidget(PageControl, 1);

    // --- data: the orders of the year under the page's condition, their details and chapter
    CFReversali = lookup("CFReversali", L("SELECT * FROM VWFRMCFREV"), {L("DESESTESA"), L("OGGETTO")}, &DSReversali, L("IDREV"));
    DSReversali->setObjectName(L("DSReversali"));
    CFReversali->setColumnType(L("IMPINI"), FieldType::Amount);
    CFReversali->setColumnType(L("DTAREV"), FieldType::Date);
    // IMPINI: the detail's own amount (the view's is its assessment detail's)
    CFDettRev = lookup("CFDettRev",
                       L("SELECT ID, IDREV, NUMDETTREV, IDCREDDEB, DENOMINAZIONE, DTAMOV, IMPDETTREV AS IMPINI FROM VWFRMCFDETTREV "
                         "WHERE IDREV = :IDREV ORDER BY NUMDETTREV"),
                       {L("DENOMINAZIONE")}, &DSDettRev, L("IDREV;NUMDETTREV"));
    DSDettRev->setObjectName(L("DSDettRev"));
    CFDettRev->setMasterSource(DSReversali);
    CFDettRev->setColumnType(L("IMPINI"), FieldType::Amount);
    CFDettRev->setColumnType(L("DTAMOV"), FieldType::Date);
    CfAnagraficaCapitoli = lookup("CfAnagraficaCapitoli", L("SELECT * FROM VWFRMCAPPEGDES WHERE IDCAPITOLO = :IDCAPITOLO"),
                                  {L("DESANAGRCAP")}, &DSAnagraficaCapitoli, L("IDCAPITOLO"));
    DSAnagraficaCapitoli->setObjectName(L("DSAnagraficaCapitoli"));
    CfAnagraficaCapitoli->setMasterSource(DSReversali);

    // --- page 0: the replaced order
    TSSostituito = Named(new QWidget(PageControl), "TSSostituito");
    auto* p0 = new QVBoxLayout(TSSostituito);
    GrpRev = Named(new QGroupBox(TSSostituito), "GrpRev");
    auto* g = new QGridLayout(GrpRev);
    LblLookup = Named(new QLabel(GrpRev), "LblLookup");
    LblLookup->installEventFilter(this);
    EdtEser = ReadOnly(GrpRev, "EdtEser");
    LblSlash = Named(new QLabel(L("/"), GrpRev), "LblSlash");
    EdtNum = ReadOnly(GrpRev, "EdtNum");
    LblDel = Named(new QLabel(GrpRev), "LblDel");
    EdtData = ReadOnly(GrpRev, "EdtData");
    LblImporto = Named(new QLabel(GrpRev), "LblImporto");
    EdtImporto = ReadOnly(GrpRev, "EdtImporto");
    LblCap = Named(new QLabel(GrpRev), "LblCap");
    EdtCap = ReadOnly(GrpRev, "EdtCap");
    LblSlashCap = Named(new QLabel(L("/"), GrpRev), "LblSlashCap");
    EdtArt = ReadOnly(GrpRev, "EdtArt");
    EdtDesAnagrCap = ReadOnly(GrpRev, "EdtDesAnagrCap");
    LblAtto = Named(new QLabel(GrpRev), "LblAtto");
    EdtAtto = ReadOnly(GrpRev, "EdtAtto");
    LblOggetto = Named(new QLabel(GrpRev), "LblOggetto");
    EdtOggetto = ReadOnly(GrpRev, "EdtOggetto");
    LblAnnullata = Named(new QLabel(GrpRev), "LblAnnullata");
    QPalette red = LblAnnullata->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    LblAnnullata->setPalette(red);
    EdtIdRevAnn = Named(new controls::TCVEdit(GrpRev), "EdtIdRevAnn");
    EdtIdRevAnn->setVisible(false);
    g->addWidget(LblLookup, 0, 0);
    g->addWidget(EdtEser, 0, 1);
    g->addWidget(LblSlash, 0, 2);
    g->addWidget(EdtNum, 0, 3);
    g->addWidget(LblDel, 0, 4);
    g->addWidget(EdtData, 0, 5);
    g->addWidget(LblImporto, 0, 6);
    g->addWidget(EdtImporto, 0, 7);
    g->addWidget(LblAnnullata, 0, 8);
    g->addWidget(LblCap, 1, 0);
    g->addWidget(EdtCap, 1, 1);
    g->addWidget(LblSlashCap, 1, 2);
    g->addWidget(EdtArt, 1, 3);
    g->addWidget(EdtDesAnagrCap, 1, 4, 1, 5);
    g->addWidget(LblAtto, 2, 0);
    g->addWidget(EdtAtto, 2, 1, 1, 8);
    g->addWidget(LblOggetto, 3, 0);
    g->addWidget(EdtOggetto, 3, 1, 1, 8);
    g->addWidget(EdtIdRevAnn, 4, 0);
    p0->addWidget(GrpRev);
    PDebitori = Named(new QGroupBox(TSSostituito), "PDebitori");
    auto* d0 = new QVBoxLayout(PDebitori);
    DBTreeCred = Named(new controls::TCVDBTreeView(PDebitori), "DBTreeCred");
    d0->addWidget(DBTreeCred);
    p0->addWidget(PDebitori, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto button = [&](const char* name, void (TFormDlgRevSostitutiva::*click)()) {
        auto* b = Named(new QPushButton(TSSostituito), name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
        buttons->addWidget(b);
        return b;
    };
    BtnIns = button("BtnIns", &TFormDlgRevSostitutiva::BtnInsClick);
    BtnUpd = button("BtnUpd", &TFormDlgRevSostitutiva::BtnUpdClick);
    BtnDel = button("BtnDel", &TFormDlgRevSostitutiva::BtnDelClick);
    BtnAnnulla = button("BtnAnnulla", &TFormDlgRevSostitutiva::BtnAnnullaClick);
    BtnConferma = button("BtnConferma", &TFormDlgRevSostitutiva::BtnConfermaClick);
    p0->addLayout(buttons);
    PageControl->addWidget(TSSostituito);

    // --- page 1: the replacing orders
    TSSostitutivi = Named(new QWidget(PageControl), "TSSostitutivi");
    auto* p1 = new QVBoxLayout(TSSostitutivi);
    PRevSost = Named(new QGroupBox(TSSostitutivi), "PRevSost");
    auto* r1 = new QVBoxLayout(PRevSost);
    DBGrid = Named(new controls::TCVwwDBGrid(PRevSost), "DBGrid");
    DBGrid->SetDataSource(DSReversali);
    DBGrid->SetColumns({L("ESER"), L("NUMREV"), L("DTAREV"), L("DESESTESA"), L("IMPINI")});
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    r1->addWidget(DBGrid, 1);
    LblTotImporto = Named(new QLabel(PRevSost), "LblTotImporto");
    LblTotImporto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    r1->addWidget(LblTotImporto);
    p1->addWidget(PRevSost, 1);
    PDebitoriSost = Named(new QGroupBox(TSSostitutivi), "PDebitoriSost");
    auto* d1 = new QVBoxLayout(PDebitoriSost);
    DBTreeCredSost = Named(new controls::TCVDBTreeView(PDebitoriSost), "DBTreeCredSost");
    d1->addWidget(DBTreeCredSost);
    p1->addWidget(PDebitoriSost, 1);
    PageControl->addWidget(TSSostitutivi);

    // the grid's titles follow each opening
    connect(CFReversali, &TDataSet::afterOpen, this, [this] { retranslateUi(); });
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

void TFormDlgRevSostitutiva::retranslateUi()
{
    LblLookup->setText(tr("Reversale N°"));
    LblDel->setText(tr("del"));
    LblImporto->setText(tr("Importo"));
    LblCap->setText(tr("Cap."));
    LblAtto->setText(tr("Atto"));
    LblOggetto->setText(tr("Ogg."));
    LblAnnullata->setText(tr("ANNULLATA"));
    PDebitori->setTitle(tr("DEBITORI"));
    PDebitoriSost->setTitle(tr("DEBITORI"));
    PRevSost->setTitle(tr("REVERSALI SOSTITUTIVE"));
    BtnIns->setText(tr("Inserimento"));
    BtnUpd->setText(tr("Modifica"));
    BtnDel->setText(tr("Cancella"));
    BtnConferma->setText(tr("Conferma"));
    BtnAnnulla->setText(m_state.isEmpty() || m_state == StateView ? tr("Chiudi") : tr("Annulla"));
    // the tree puts a blank between the parts
    const QStringList node{L("IDCREDDEB"), L("'-'"), L("DENOMINAZIONE"), L("'") + tr("Data") + L("'"), L("DTAMOV"),
                           L("'") + tr("- Importo") + L("'"), L("IMPINI")};
    DBTreeCred->SetDataSource(DSDettRev, node);
    DBTreeCredSost->SetDataSource(DSDettRev, node);
    const struct {
        const char* field;
        QString label;
    } titles[] = {{"ESER", tr("Eser.")}, {"NUMREV", tr("N°")}, {"DTAREV", tr("Data")}, {"DESESTESA", tr("Descrizione")},
                  {"IMPINI", tr("Importo")}};
    for (const auto& t : titles)
        if (TField* f = CFReversali->findField(L(t.field)))
            f->setDisplayLabel(t.label);
}

bool TFormDlgRevSostitutiva::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LblLookup && event->type() == QEvent::MouseButtonRelease)
        LblLookupClick();
    return TAttributeDialog::eventFilter(watched, event);
}

bool TFormDlgRevSostitutiva::linked() const { return !EdtIdRevAnn->GetText().trimmed().isEmpty(); }

void TFormDlgRevSostitutiva::open(const QString& eser, const QString& idRev, const QString& tmsLock, const QString& idRevSost, int page,
                                  const QString& caption, const QString& user, const QString& rights)
{
    m_eser = eser.trimmed();
    m_idRev = idRev.trimmed();
    m_tmsLock = tmsLock;
    m_idRevSost = idRevSost.trimmed();
    m_rights = rights;
    m_page = page == 1 ? 1 : 0;
    EdtIdRevAnn->SetText(m_idRevSost);
    PageControl->setCurrentIndex(m_page);
    table::ShowRightsPanel(StatusBar->Panel(0), rights);
    StatusBar->Panel(1)->setText(tr("UTENTE :  ") + user);
    setWindowTitle(caption);
    showPage();
}

void TFormDlgRevSostitutiva::showPage()
{
    CFReversali->close();
    // the year and the order are bound, never spelled into the text
    if (m_page == 0) {
        CFReversali->setFilterSql(L("ESER = :ESER AND DTAANN IS NOT NULL"));
    } else {
        CFReversali->setFilterSql(L("ESER = :ESER AND IDREVSOST = :IDREVSOST"));
        CFReversali->paramByName(L("IDREVSOST")).setValue(m_idRev.toLongLong());
    }
    CFReversali->paramByName(L("ESER")).setValue(m_eser.toLongLong());
    CFReversali->open();
    if (m_page == 0) {
        CfAnagraficaCapitoli->open();
        CFDettRev->open();
        DisplayLinked();
        setState(StateView);
        return;
    }
    CFDettRev->open();
    CFReversali->fetchAll();
    const TField* amount = CFReversali->fieldByName(L("IMPINI"));
    qint64 total = 0;
    for (int rec = 0; rec < CFReversali->fetchedRecordCount(); ++rec)
        total += CFReversali->valueAt(rec, amount->index()).toLongLong();
    LblTotImporto->setText(FormatCurrency(Amount::fromCents(total)));
    setState(StateView);
}

void TFormDlgRevSostitutiva::closePage()
{
    CFDettRev->close();
    CfAnagraficaCapitoli->close();
    CFReversali->close();
}

void TFormDlgRevSostitutiva::clearFields()
{
    for (controls::TCVEdit* e : {EdtEser, EdtNum, EdtData, EdtImporto, EdtCap, EdtArt, EdtDesAnagrCap, EdtAtto, EdtOggetto})
        e->SetText(QString());
}

void TFormDlgRevSostitutiva::DisplayLinked()
{
    const QString id = EdtIdRevAnn->GetText().trimmed();
    clearFields();
    if (id.isEmpty()) {
        CFDettRev->close();
        return;
    }
    if (!CFDettRev->active())
        CFDettRev->open();
    if (!locateText(CFReversali, L("IDREV"), id))
        return;
    EdtEser->SetText(Text(CFReversali, "ESER"));
    EdtNum->SetText(Text(CFReversali, "NUMREV"));
    EdtData->SetText(Text(CFReversali, "DTAREV"));
    EdtAtto->SetText(Text(CFReversali, "DESESTESA"));
    EdtOggetto->SetText(Text(CFReversali, "OGGETTO"));
    EdtImporto->SetText(Text(CFReversali, "IMPINI"));
    EdtCap->SetText(Text(CfAnagraficaCapitoli, "CAP"));
    EdtArt->SetText(Text(CfAnagraficaCapitoli, "ART"));
    EdtDesAnagrCap->SetText(Text(CfAnagraficaCapitoli, "DESANAGRCAP"));
}

void TFormDlgRevSostitutiva::setState(const QString& state)
{
    m_state = state;
    const bool view = state == StateView;
    BtnIns->setEnabled(view && !linked());
    BtnUpd->setEnabled(view && linked());
    BtnDel->setEnabled(state == table::ModeModifica && linked());
    BtnConferma->setEnabled(!view);
    // the label opens the look-up outside the view state, and looks like a link there
    QFont font = LblLookup->font();
    font.setUnderline(!view);
    LblLookup->setFont(font);
    QPalette p = LblLookup->palette();
    p.setColor(QPalette::WindowText, view ? QColor(Qt::black) : QColor(Qt::blue));
    LblLookup->setPalette(p);
    LblLookup->setCursor(view ? Qt::ArrowCursor : Qt::PointingHandCursor);
    StatusBar->Panel(2)->setText(state);
    BtnAnnulla->setText(view ? tr("Chiudi") : tr("Annulla"));
}

bool TFormDlgRevSostitutiva::lock()
{
    if (m_idRev.isEmpty()) {
        ShowMsgDlg(tr("Gestione Reversali"), tr("Nessuna reversale selezionata"), IconInfo, BtnOk);
        return false;
    }
    QStringList args{m_idRev, GetSessionCode(), m_tmsLock, L("S"), L("?"), L("?")};
    if (!CallStoredFunction(proc(), kPackage, L("fnCFRevCFAccRlkDph"), args))
        return false;
    m_tmsLock = args.value(5);
    return true;
}

void TFormDlgRevSostitutiva::release()
{
    QStringList args{m_idRev, GetSessionCode(), L("S")};
    CallStoredFunction(proc(), kPackage, L("fnCfRevCfAccRls"), args);
}

void TFormDlgRevSostitutiva::requestState(const QString& state)
{
    const table::TRights rights = table::TRights::FromText(m_rights);
    const bool allowed = state == table::ModeInserimento ? rights.insert && !linked() : rights.modify || rights.del;
    if (allowed && m_state == StateView && lock())
        setState(state);
    else
        setState(m_state);
}

void TFormDlgRevSostitutiva::BtnInsClick()
{
    if (BtnIns->isEnabled())
        requestState(table::ModeInserimento);
}

void TFormDlgRevSostitutiva::BtnUpdClick()
{
    if (BtnUpd->isEnabled())
        requestState(table::ModeModifica);
}

void TFormDlgRevSostitutiva::LblLookupClick()
{
    if (m_state == StateView || m_page != 0)
        return;
    table::TPar par;
    par.AddParam(L("EdtIdRevAnn"), L("IDREV"), EdtIdRevAnn->GetText(), L("OUT"));
    table::ShowLookUp(this, par, DSReversali, table::LastLookUpCaption(), table::LastLookUpUser());
    DisplayLinked();
}

void TFormDlgRevSostitutiva::BtnConfermaClick()
{
    if (!BtnConferma->isEnabled())
        return;
    const QString chosen = EdtIdRevAnn->GetText().trimmed();
    if (chosen.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("E' necessario scegliere una reversale da associare."), IconError, BtnOk);
        return;
    }
    QStringList args{m_idRev, chosen, GetSessionCode()};
    if (!CallStoredFunction(proc(), kPackage, L("fnCFReversaliSostUpd"), args))
        return;
    m_idRevSost = chosen;
    release();
    setState(StateView);
    DisplayLinked();
}

void TFormDlgRevSostitutiva::BtnDelClick()
{
    if (!BtnDel->isEnabled())
        return;
    if (ShowMsgDlg(windowTitle(), tr("Sei sicuro di voler cancellare?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return;
    QStringList args{m_idRev, QString(), GetSessionCode()};
    if (!CallStoredFunction(proc(), kPackage, L("fnCFReversaliSostUpd"), args))
        return;
    m_idRevSost.clear();
    EdtIdRevAnn->SetText(QString());
    release();
    clearFields();
    setState(StateView);
}

void TFormDlgRevSostitutiva::BtnAnnullaClick()
{
    // the release runs also when no lock was taken
    if (m_state == StateView || m_state.isEmpty()) {
        release();
        done(2);
        return;
    }
    EdtIdRevAnn->SetText(m_idRevSost);
    setState(StateView);
    DisplayLinked();
    release();
}

void TFormDlgRevSostitutiva::ShowForm(const QString& eser, const QString& idRev, const QString& tmsLock, const QString& idRevSost,
                                      int page, const QString& caption, const QString& user, const QString& rights)
{
    TFormDlgRevSostitutiva dialog;
    dialog.open(eser, idRev, tmsLock, idRevSost, page, caption, user, rights);
    dialog.run();
    dialog.closePage();
}

} // namespace corvan::revenue
