/*
 * Takes the entries of a new assessment, tells whether they are complete and sends them to the
 * server, with orders() choosing between the two wizards' variants. The hidden EdtIdAtto and the
 * chapter frame's IdCapitolo hold the chosen ids, and a change of either runs the handler that
 * fills what depends on it. The act comes before the chapter, because it filters the chapters and
 * may bring in the proposed one. Initialize sets the fields up, Complete judges them and Insert
 * sends them. Two free functions build the debtor rows page and read an assessment back.
 */
#include "revenue/FrameTestataAcc.h"

#include "budget/structure/FramCapArt.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/ChildWidgets.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DialogHelpers.h"
#include "expenditure/data/MovementQueries.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgAtti.h"
#include "movements/MovementLabels.h"
#include "movements/MovementPanel.h"
#include "movements/WizardParts.h"
#include "revenue/AssessmentHold.h"
#include "revenue/FrmNewAccPanel.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvan::revenue {

using namespace table;
using movements::TDMGestGenerale;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

} // namespace

TFrameTestataAcc::TFrameTestataAcc(Host host, QWidget* parent) : QGroupBox(parent), m_host(host)
{
    setObjectName(L("GBTestata"));
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    TCVOraSession* session = dm ? dm->Session() : nullptr;
    // The parameters get no value here: Initialize makes the chapter list the master of this query
    // before opening it. The call also sets DSCodGestCap, which the code combo takes further down,
    // so it has to come before the widgets.
    CFCodGestCap = expenditure::AddMovementQuery(
        this, session, L("CFCodGestCap"),
        L("Select * from VwFrmCfCodGestE Where CODTIT =:CodTit and CODCAT =:CodCat and CODVOCEESTESO =:CodVoce"), &DSCodGestCap,
        {L("DESTIT"), L("DESCAT"), L("DESVOCE"), L("DESGEST")});
    // the collection-order wizard names its header after the order
    const auto name = [this](const char* assessment, const char* order) { return orders() ? order : assessment; };
    auto* g = new QGridLayout(this);
    LEser = NewLabel(this, name("LEserAcc", "LEserRev"));
    EdtEser = Named(new controls::TCVEdit(this), name("EdtEserAcc", "EdtEserRev"));
    EdtEser->SetEditMask(QStringLiteral("0000"));
    EdtEser->setMaxLength(4);
    EdtEser->setReadOnly(true);
    EdtEser->setMaximumWidth(60);
    LNum = NewLabel(this, "LNumAcc");
    EdtNum = Named(new controls::TCVEdit(this), "EdtNumAcc");
    EdtNum->SetEditMask(QStringLiteral("999999999"));
    EdtNum->setMaxLength(9);
    // The order wizard builds the number field too but hides it, so code can reach EdtNum in both
    // wizards without a null check.
    EdtNum->SetMandatory(!orders());
    EdtNum->setMaximumWidth(100);
    LNum->setVisible(!orders());
    EdtNum->setVisible(!orders());
    LData = NewLabel(this, name("LDataAcc", "LDataRev"));
    EdtData = Named(new controls::TCVDBDateTime(this), name("EdtDataAcc", "EdtDateRev"));
    EdtData->setEnabled(false);
    LKAttoAcc = NewLabel(this, "LKAttoAcc");
    EdtIdAtto = Named(new controls::TCVEdit(this), "EdtIdAtto");
    // Holds the id of the act out of sight; the user sees EdtAtto, and writing a different id here
    // runs EdtIdAttoChange through textChanged.
    EdtIdAtto->hide();
    EdtAtto = Named(new controls::TCVMemo(this), name("EdtAttoAcc", "EdtAttoRev"));
    EdtAtto->SetMultiLanguage(true);
    EdtAtto->setReadOnly(true);
    EdtAtto->setMaximumHeight(44);
    LOggetto = NewLabel(this, name("LOggettoAcc", "LOggettoRev"));
    MOggetto = Named(new controls::TCVMemo(this), name("MOggettoAcc", "MOggettoRev"));
    MOggetto->SetMultiLanguage(true);
    MOggetto->setMaximumHeight(52);
    LImp = NewLabel(this, name("LImpAcc", "LImpRev"));
    EdtImp = Named(new controls::TCVCurrencyEdit(this), name("EdtImpAcc", "EdtImpRev"));
    EdtImp->SetMandatory(true);
    EdtImp->SetZeroEmpty(true);
    EdtImp->setMaximumWidth(160);
    LblImpDest = NewLabel(this, "LblImpDest");
    EdtImpDest = Named(new controls::TCVCurrencyEdit(this), "EdtImpDest");
    EdtImpDest->SetZeroEmpty(true);
    EdtImpDest->setMaximumWidth(160);

    FramCapArt = Named(new budget::TFramCapArt(session, dm ? dm->Proc() : nullptr, this), "FramCapArt");
    LCodGestAcc = NewLabel(this, "LCodGestAcc");
    EdtCodGestAcc = Named(new controls::TCVEdit(this), "EdtCodGestAcc");
    EdtCodGestAcc->SetEditMask(QStringLiteral("9999"));
    EdtCodGestAcc->setMaxLength(4);
    EdtCodGestAcc->setMaximumWidth(60);
    EdtDesCodGestAcc = Named(new controls::TCVDBLookupCombo(this), "EdtDesCodGestAcc");
    EdtDesCodGestAcc->SetLookupTable(DSCodGestCap);
    EdtDesCodGestAcc->SetLookupField(L("CODGEST"));

    int r = 0;
    auto* first = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{LEser, EdtEser, LNum, EdtNum, LData, EdtData})
        first->addWidget(w);
    first->addStretch();
    g->addLayout(first, r++, 0, 1, 4);
    movements::panel::WideRow(g, r, LKAttoAcc, EdtAtto);
    movements::panel::WideRow(g, r, LOggetto, MOggetto);
    g->addWidget(LImp, r, 0);
    g->addWidget(EdtImp, r, 1);
    g->addWidget(LblImpDest, r, 2, Qt::AlignRight);
    g->addWidget(EdtImpDest, r++, 3, Qt::AlignLeft);
    g->addWidget(FramCapArt, r++, 0, 1, 4);
    movements::panel::CodeRow(g, r, LCodGestAcc, EdtCodGestAcc, EdtDesCodGestAcc);
    g->setColumnStretch(3, 1);
    g->setRowStretch(r, 1);

    connect(LKAttoAcc, &QLabel::linkActivated, this, [this] { LKAttoAccClick(); });
    connect(EdtIdAtto, &QLineEdit::textChanged, this, [this] { EdtIdAttoChange(); });
    connect(FramCapArt->IdCapitolo, &QLineEdit::textChanged, this, [this] { FramCapArtIdCapitoloChange(); });
    MirrorCodeAndCombo(this, EdtCodGestAcc, EdtDesCodGestAcc, m_syncing);
    // Year, number, amount and date count in Complete, so each reports its changes. The act and
    // chapter handlers emit changed themselves, and the destined amount and management code are
    // left out because completeness does not depend on them.
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{EdtNum, EdtEser, EdtImp})
        connect(e, &QLineEdit::textChanged, this, &TFrameTestataAcc::changed);
    connect(EdtData, &QDateTimeEdit::dateChanged, this, &TFrameTestataAcc::changed);
    connect(MOggetto, &QPlainTextEdit::textChanged, this, &TFrameTestataAcc::changed);
    retranslateUi();
}

TFrameTestataAcc::~TFrameTestataAcc()
{
    // the widgets go before the codes they are bound to
    forms::DeleteChildWidgets(this);
}

void TFrameTestataAcc::retranslateUi()
{
    setTitle(orders() ? tr(" Testata Reversale ") : tr(" Testata Accertamento "));
    LEser->setText(tr("Eser."));
    LNum->setText(tr("N°"));
    LData->setText(tr("Data"));
    LKAttoAcc->setText(LinkCaption(tr("Atto")));
    LOggetto->setText(tr("Ogg."));
    LImp->setText(orders() ? tr("Importo iniziale reversale") : tr("Importo iniziale accertamento"));
    LblImpDest->setText(tr("Importo destinato"));
    LCodGestAcc->setText(tr("Cod. Gestionale"));
    EdtDesCodGestAcc->SetSelected({L("DESGEST\t30\t") + tr(" Descrizione"), L("DTAINIZIO\t10\t") + tr("Data Inizio"),
                                   L("DTAFINE\t10\t") + tr("Data Fine")});
}

void TFrameTestataAcc::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QGroupBox::changeEvent(event);
}

TCVStoredProc* TFrameTestataAcc::proc() const
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    return dm ? dm->Proc() : nullptr;
}

// Resets the header in an order that matters: the proposed chapter and the year are stored first,
// then the chapter list is loaded, then the act is set, whose handler may select the proposed
// chapter from that list.
void TFrameTestataAcc::Initialize(const QString& year, const QString& proposed)
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    m_proposedChapter = proposed.trimmed();
    EdtEser->SetText(year);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FramCapArt->Inizializza(L("E"), year.trimmed());
    FramCapArt->IdCapitolo->SetText(QString());
    CFCodGestCap->close();
    CFCodGestCap->setMasterSource(FramCapArt->GetDSCapitoliPeg());
    CFCodGestCap->open();
    QApplication::restoreOverrideCursor();
    EdtData->SetDate(CurrentWorkDate());
    // the assessment wizard starts on "0", no act, which the server takes; the collection-order
    // wizard on no act at all, so that the chapter waits for one
    const QString act = orders() ? QString() : L("0");
    // QLineEdit emits textChanged only for a different text. On a second entry the field may
    // already hold the same act, so the handler is called by hand; otherwise it would neither
    // reload the act nor try the proposed chapter.
    if (EdtIdAtto->GetText() == act)
        EdtIdAttoChange();
    else
        EdtIdAtto->SetText(act);
    if (orders()) {
        EdtAtto->SetMLText(QString());
        MOggetto->SetMLText(QString());
    }
    EdtImp->SetAmount(Amount());
    EdtImpDest->SetAmount(Amount());
    // Needs the year and date set above, since the proposal is made from those two fields.
    if (!orders())
        ProposeNumber();
    if (dm)
        dm->CfAtti->setFilterSql(QString());
    // Run without waiting for a signal, so the codes, the destined amount and the panel match the
    // chapter even when IdCapitolo was empty before and stayed empty.
    FramCapArtIdCapitoloChange();
}

bool TFrameTestataAcc::ProposeNumber()
{
    return movements::ProposeMovementNumber(proc(), "pkGestEntrateAcc", "fnCfAccertamentiMax", EdtEser->GetText(), EdtData, EdtNum,
                                            window()->windowTitle());
}

bool TFrameTestataAcc::Complete(bool zeroAmount) const
{
    // The amount test works both ways: with zeroAmount false an amount of 0 fails and 100 passes,
    // with zeroAmount true 0 passes and 100 fails. Any non-blank act id counts as set, so the
    // assessment wizard's "0" is enough.
    const bool zero = EdtImp->GetAmount().isZero();
    return (orders() || !EdtNum->GetText().trimmed().isEmpty()) && !EdtEser->GetText().trimmed().isEmpty() && !EdtData->IsEmpty() &&
           !EdtIdAtto->GetText().trimmed().isEmpty() && FramCapArt->CapitoloValido() && zero == zeroAmount;
}

void TFrameTestataAcc::LKAttoAccClick()
{
    // The act list is shared through the data module, so a filter left on it would narrow the
    // choice and could hide the chosen act from the locate in EdtIdAttoChange.
    if (TDMGestGenerale* dm = TDMGestGenerale::instance())
        dm->CfAtti->setFilterSql(QString());
    movements::ChooseAct(EdtIdAtto, [this] { EdtIdAttoChange(); });
}

// Brings the act's text, the subject and the chapter filter in line with the id. An empty id
// clears all three; "0" is an id like the others and is looked up. An id not found in CfAtti
// leaves the texts and the filter as they were.
void TFrameTestataAcc::EdtIdAttoChange()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    const QString id = EdtIdAtto->GetText().trimmed();
    if (id.isEmpty()) {
        EdtAtto->SetMLText(QString());
        MOggetto->SetMLText(QString());
        FramCapArt->FiltraPerCentroResp(QString(), QString());
    } else if (dm) {
        OpenIfClosed(dm->CfAtti);
        if (dm->CfAtti->locate(L("IDATTO"), id, LocateCaseInsensitive)) {
            EdtAtto->SetMLText(Field(dm->CfAtti, "DESESTESA"));
            // a subject already typed stays; the first language decides whether the subject is the
            // placeholder of no act
            const QString subject = MOggetto->GetMLText().section(QChar(0x2021), 0, 0).trimmed();
            if (subject.isEmpty() || subject == QLatin1String("Atto non specificato"))
                MOggetto->SetMLText(Field(dm->CfAtti, "OGGETTO"));
            FramCapArt->FiltraPerCentroResp(Field(dm->CfAtti, "NUMCDR"), Field(dm->CfAtti, "CODRESP"));
            // the chapter proposed stays out when the act's centre and manager do not hold it
            if (FramCapArt->IdCapitolo->GetText().trimmed().isEmpty() && !m_proposedChapter.isEmpty())
                FramCapArt->PosizionaCapitolo(m_proposedChapter);
        }
    }
    // The chapter control shows only once an act is set; "0" counts, so the assessment wizard has
    // it from the start.
    FramCapArt->PCCapitolo->setVisible(!id.isEmpty());
    emit changed();
}

void TFrameTestataAcc::RefreshChapterFigures()
{
    // Nothing happens until a chapter is chosen and the wizard has given its panel through
    // SetPanel.
    if (m_idCapitolo.isEmpty() || !m_panel)
        return;
    m_panel->RefreshChapter(m_idCapitolo);
    m_panel->RefreshHarmonised(m_idCapitolo);
}

void TFrameTestataAcc::FramCapArtIdCapitoloChange()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    const QString id = FramCapArt->IdCapitolo->GetText().trimmed();
    m_idCapitolo = id;
    // Code and combo are both written by this handler; the flag given to MirrorCodeAndCombo is up
    // meanwhile so that they do not answer each other.
    m_syncing = true;
    if (!id.isEmpty()) {
        RefreshChapterFigures();
        if (m_panel)
            m_panel->SetChapterCaption(FramCapArt->GetCap() + L("/") + FramCapArt->GetArt() + L(" - ") + FramCapArt->GetDesArt());
        TDataSource* source = FramCapArt->GetDSCapitoliPeg();
        TDataSet* chapter = source ? source->dataSet() : nullptr;
        // The row has to be found before CODGEST is read from it, otherwise the code of whichever
        // row was current would be proposed.
        if (chapter && chapter->active())
            chapter->locate(L("IDCAPITOLO"), id.toLongLong());
        const QString code = Field(chapter, "CODGEST").trimmed();
        EdtCodGestAcc->SetText(code);
        EdtDesCodGestAcc->SetLookupValue(code);
    } else {
        if (m_panel)
            m_panel->Clear();
        EdtDesCodGestAcc->SetLookupValue(QString());
        EdtCodGestAcc->SetText(QString());
    }
    m_syncing = false;
    EdtCodGestAcc->setEnabled(!id.isEmpty());
    EdtDesCodGestAcc->setEnabled(!id.isEmpty());
    // the destined amount only for a chapter with destinations of use
    const bool destinations = !id.isEmpty() && dm && !movements::ChapterDestinationOfUse(dm->Session(), id).isEmpty();
    LblImpDest->setVisible(destinations);
    EdtImpDest->setVisible(destinations);
    // Clears an amount typed for an earlier chapter, which would otherwise stay in a field the
    // user no longer sees.
    if (!destinations)
        EdtImpDest->SetAmount(Amount());
    if (m_panel)
        m_panel->SetPageVisible(m_panel->CastellettoDest, destinations);
    emit changed();
}

QString TFrameTestataAcc::Insert()
{
    // The arguments go by position. isVisibleTo asks whether the destined amount is hidden within
    // this header, so it is still sent when the page itself is not on show; a chapter without
    // destinations sends 0.
    QStringList args{EdtEser->GetText().trimmed(),
                     orders() ? QString() : EdtNum->GetText().trimmed(),
                     EdtData->IsEmpty() ? QString() : EdtData->GetText(),
                     EdtIdAtto->GetText().trimmed(),
                     MOggetto->GetMLText(),
                     FramCapArt->GetCodCdr(),
                     FramCapArt->IdCapitolo->GetText().trimmed(),
                     EdtImp->GetAmount().toWireText(),
                     EdtImpDest->isVisibleTo(this) ? EdtImpDest->GetAmount().toWireText() : L("0"),
                     EdtCodGestAcc->GetText().trimmed(),
                     GetSessionCode(),
                     L("?"),
                     L("?")};
    if (!CallStoredFunction(proc(), L("pkGestEntrateAcc"), L("fnCfAccertamentiIns"), args)) {
        // the number may have gone to another session meanwhile
        if (!orders())
            ProposeNumber();
        return {};
    }
    // Counting from 0, the year is 0 and the session code 10, so 11 is the first of the two "?"
    // places, which the call fills with the new id. An argument added before it shifts this index.
    return args.at(11);
}

DebtorRowsPage NewDebtorRowsPage(QWidget* pages, const char* name, const char* columnName, expenditure::TFrameDettImp::Host host,
                                 TPanelCastellettoAcc* panel)
{
    DebtorRowsPage d;
    d.page = Named(new QWidget(pages), name);
    auto* row = new QHBoxLayout(d.page);
    d.column = Named(new QWidget(d.page), columnName);
    auto* left = new QVBoxLayout(d.column);
    left->setContentsMargins(0, 20, 0, 0);
    d.column->setFixedWidth(300);
    row->addWidget(d.column);
    d.rows = new expenditure::TFrameDettImp(host, d.page);
    d.rows->SetPanel(panel);
    row->addWidget(d.rows, 1);
    return d;
}

// Order counts here: the head is read first, because its TMSLOCK replaces the stamp in the hold,
// and the editor is told its movement before it is asked to load.
void ReadAssessment(TCVOraQuery* head, TCVOraQuery* rows, TAssessmentHold& hold, expenditure::TFrameDettImp* editor,
                    const QString& idCapitolo)
{
    head->close();
    // An empty id is bound as null, since toLongLong would turn it into 0, a key value of its own.
    head->paramByName(L("IDACC")).setValue(hold.idAcc.isEmpty() ? QVariant() : QVariant(hold.idAcc.toLongLong()));
    head->open();
    rows->close();
    rows->open();
    hold.lockStamp = Field(head, "TMSLOCK");
    editor->SetMovement(hold.idAcc, idCapitolo);
    editor->CaricaDaDettaglio();
}

} // namespace corvan::revenue
