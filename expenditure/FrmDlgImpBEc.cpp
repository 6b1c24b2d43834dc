/*
 * Lets the clerk search commitments, pick one and, where the edit flag allows it, insert, change
 * or delete one through pkGestSpeseImp. One window serves three modes: SetMode switches between
 * the search page and the editor page, and updateControls enables what the mode permits. m_rows is
 * the list behind the grid, either the dialog's own query or, for kind B, the petty-cash list that
 * outlives the dialog. m_idImp names the commitment being worked on and m_lockedId the one locked
 * on the server, which releaseLock frees on each way out. ShowForm prepares the data sets, runs
 * the dialog and reads the choice before it closes them.
 */
#include "expenditure/FrmDlgImpBEc.h"

#include "budget/structure/FramCapArt.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "expenditure/data/DMGestSpese.h"
#include "expenditure/data/MovementQueries.h"
#include "movements/BoundCondition.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgAtti.h"
#include "movements/MovementFormTools.h"
#include "values/Formats.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::expenditure {

using namespace table;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
const QString kImp = QStringLiteral("pkGestSpeseImp");

controls::TCVEdit* DigitsEdit(QWidget* parent, const char* name, int digits)
{
    // The pattern also accepts empty text, so a search value can be removed again. The width grows
    // with the digits: 4 digits give at most 64 pixels, 9 digits 114.
    auto* e = Named(new controls::TCVEdit(parent), name);
    e->setMaxLength(digits);
    e->setMaximumWidth(24 + 10 * digits);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), e));
    return e;
}

// What a data set is filtered with: its condition with the values of its parameters, and its client
// filter. The picker takes it away while it is open and gives it back when it closes.
struct SavedFilter {
    QString sql;
    QVariantHash values;
    QString text;
    bool filtered = false;
};

SavedFilter TakeFilter(TCVOraDataSet* rows)
{
    // The condition text holds only placeholders, so the values are saved with it: "IDIMP =
    // :FLTIDIMP" is useless later without the value of FLTIDIMP. All of this must be copied before
    // the lines below clear it.
    SavedFilter f{rows->filterSql(), {}, rows->filter(), rows->filtered()};
    for (const QString& name : rows->paramNames())
        f.values.insert(name, rows->paramByName(name).value());
    rows->setFiltered(false);
    rows->setFilter(QString());
    movements::ApplyBoundCondition(rows, {});
    return f;
}

void GiveBackFilter(TCVOraDataSet* rows, const SavedFilter& f)
{
    // Text and values go back together as one bound condition, then the client filter, and its
    // switch last, so that filtering resumes with the text already in place.
    movements::BoundCondition condition{f.sql, f.values};
    movements::ApplyBoundCondition(rows, condition);
    rows->setFilter(f.text);
    rows->setFiltered(f.filtered);
}

} // namespace

TFormDlgImpBEc::TFormDlgImpBEc(const QString& editFlag, const QString& mode, QWidget* parent)
    : TAttributeDialog(QStringLiteral("FormDlgImpBEc"), parent), m_editFlag(editFlag.trimmed().toUpper()),
      m_kind(mode.trimmed().toUpper())
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    TCVOraSession* session = dm ? dm->Session() : nullptr;
    CfImpegni = AddMovementQuery(this, session, L("CfImpegni"), L("SELECT ") + CommitmentHeadColumns() + L(" FROM VWFRMCFIMP"),
                                 &DSImpegni, {L("DESESTESA"), L("OGGETTO")}, nullptr, L("IDIMP"), L("DSImpegni"));
    // Nothing in this class sets the three parameters by hand; they follow the chapter on which
    // the master source stands. Each place that opens this query therefore calls setMasterSource
    // first.
    CFCodGestCap = AddMovementQuery(
        this, session, L("CFCodGestCap"),
        L("Select * from VwFrmCfCodGestS Where CODTIT =:CodTit and CODint =:Codint and CODVOCEESTESO =:CodVoce"), &DSCodGestCap,
        {L("DESGEST")}, nullptr, L("CODGEST"), L("DSCodGestCap"));
    CFCodGestCap->setColumnType(L("DTAINIZIO"), FieldType::Date);
    CFCodGestCap->setColumnType(L("DTAFINE"), FieldType::Date);

    auto* outer = new QVBoxLayout(this);
    auto* bar = new QWidget(this);
    bar->setObjectName(L("ToolBar"));
    buildToolBar(bar);
    outer->addWidget(bar);
    PageControl = Named(new QStackedWidget(this), "PageControl");
    TSRicerca = Named(new QWidget(PageControl), "TSRicerca");
    TSModifica = Named(new QWidget(PageControl), "TSModifica");
    PageControl->addWidget(TSRicerca);
    PageControl->addWidget(TSModifica);
    buildSearch();
    buildEditor();
    outer->addWidget(PageControl);
    // the page shown takes its own height only: the search's few edits leave the grid its room
    const auto fitPage = [this] {
        // A stacked widget asks for the room of its largest page, and pages with an Ignored policy
        // do not count. Without this the tall editor page would take its height from the grid
        // during a search as well.
        for (int i = 0; i < PageControl->count(); ++i) {
            QWidget* page = PageControl->widget(i);
            const QSizePolicy::Policy p = page == PageControl->currentWidget() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
            page->setSizePolicy(p, p);
        }
        PageControl->updateGeometry();
    };
    connect(PageControl, &QStackedWidget::currentChanged, this, fitPage);
    // The first page is already current, so no currentChanged arrives for it and the sizes have to
    // be set once by hand.
    fitPage();
    DBGrid = Named(new controls::TCVwwDBGrid(this), "DBGrid");
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    outer->addWidget(DBGrid, 2);

    // The petty-cash rows are not created by this dialog, so what is changed on them stays after
    // it closes. That is why ShowForm saves and restores the filter for kind B and not for the
    // dialog's own CfImpegni.
    if (m_kind == QLatin1String("B")) {
        const PettyCashCommitmentList economato = PettyCashCommitments();
        m_rows = economato.rows;
        DBGrid->SetDataSource(economato.source);
    } else {
        m_rows = CfImpegni;
        DBGrid->SetDataSource(DSImpegni);
    }
    QStringList columns{L("ESER"), L("NUMIMP"), L("DTAIMP"), L("OGGETTO"), L("CAP"),    L("ART"),
                        L("NUMATTO"), L("DESESTESA"), L("NUMCDR"), L("IMPINI")};
    // only the petty-cash list knows what is still available
    if (m_kind == QLatin1String("B"))
        columns << L("DISPONIB");
    // The widths are matched to the columns by position. There are eleven of them, and the last
    // belongs to DISPONIB, which is in the list for kind B only; a new column needs its width at
    // the same place.
    DBGrid->SetColumns(columns, {5, 7, 10, 40, 7, 4, 9, 30, 6, 14, 14});
    movements::form::SetColumnTitles(
        DBGrid, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")},
                 {"NUMIMP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num.")},
                 {"DTAIMP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")},
                 {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")},
                 {"CAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cap.")},
                 {"ART", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Art.")},
                 {"NUMATTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num. Atto")},
                 {"DESESTESA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Atto")},
                 {"NUMCDR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "C.d.r.")},
                 {"IMPINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")},
                 {"DISPONIB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Disp.")}});
    // A double click chooses during a search only; while inserting the grid is still enabled, and
    // a click there must not close the dialog over unsaved input.
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_mode == ModeRicerca)
            Choose();
    });

    for (controls::TCVEdit* e : {EdtEserImpRic, EdtNumImpRic, EdtCapImpBecRic, EdtArtImpBecRic, EdtNumAttoRic, EdtNumCDRRic})
        connect(e, &QLineEdit::textChanged, this, [this] { SearchChange(); });
    // The id of the act drives what is shown: when it changes, the act's text, the subject and the
    // chapter filter are brought into line.
    connect(EdtIdAttoImp, &QLineEdit::textChanged, this, [this] { EdtIdAttoImpChange(); });
    connect(EdtEserImp, &QLineEdit::textChanged, this, [this] { FramCapArt->ImpostaEsercizio(EdtEserImp->GetText().trimmed()); });
    MirrorCodeAndCombo(this, EdtCodGest, EdtDesCodGest, m_syncing);
    connect(LAttoImp, &QLabel::linkActivated, this, [this] { LAttoImpClick(); });

    forms::ApplySessionLanguage(this);
    retranslateUi();
}

void TFormDlgImpBEc::buildToolBar(QWidget* bar)
{
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const char* name) {
        auto* b = Named(new QToolButton(bar), name);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        row->addWidget(b);
        return b;
    };
    btnExit = button("btnExit");
    BtnAiuto = button("BtnAiuto");
    BtnAiuto->setEnabled(false);
    BtnLookUp = button("BtnLookUp");
    BtnModifica = button("BtnModifica");
    BtnInserimento = button("BtnInserimento");
    BtnCancella = button("BtnCancella");
    BtnAbbandona = button("BtnAbbandona");
    // Confirm has two meanings, sorted out in BtnConfermaClick: it picks the current row during a
    // search and saves the editor in the other modes.
    BtnConfermaImp = button("BtnConferma");
    row->addStretch(1);
    FrameLang = Named(new forms::TFrmFramLang(bar), "FrameLang");
    row->addWidget(FrameLang);
    connect(btnExit, &QToolButton::clicked, this, [this] { done(2); });
    connect(BtnLookUp, &QToolButton::clicked, this, [this] { BtnLookUpClick(); });
    connect(BtnModifica, &QToolButton::clicked, this, [this] { BtnModificaClick(); });
    connect(BtnInserimento, &QToolButton::clicked, this, [this] { BtnInserimentoClick(); });
    connect(BtnCancella, &QToolButton::clicked, this, [this] { BtnCancellaClick(); });
    connect(BtnAbbandona, &QToolButton::clicked, this, [this] { BtnAbbandonaClick(); });
    connect(BtnConfermaImp, &QToolButton::clicked, this, [this] { BtnConfermaClick(); });
}

void TFormDlgImpBEc::buildSearch()
{
    auto* box = Named(new QGroupBox(TSRicerca), "GbRicerca");
    auto* page = new QVBoxLayout(TSRicerca);
    page->addWidget(box);
    page->addStretch(1);
    auto* g = new QGridLayout(box);
    LblEserRic = NewLabel(box, "LblEserRic");
    EdtEserImpRic = DigitsEdit(box, "EdtEserImpRic", 4);
    LblNumRic = NewLabel(box, "LblNumRic");
    EdtNumImpRic = DigitsEdit(box, "EdtNumImpRic", 9);
    LblCapRic = NewLabel(box, "LblCapRic");
    EdtCapImpBecRic = DigitsEdit(box, "EdtCapImpBecRic", 7);
    EdtArtImpBecRic = DigitsEdit(box, "EdtArtImpBecRic", 3);
    LblDesCapRic = NewLabel(box, "LblDesCapRic");
    LblNumAttoRic = NewLabel(box, "LblNumAttoRic");
    EdtNumAttoRic = DigitsEdit(box, "EdtNumAttoRic", 9);
    LblCdrRic = NewLabel(box, "LblCdrRic");
    EdtNumCDRRic = DigitsEdit(box, "EdtNumCDRRic", 9);
    auto* slash = new QLabel(QStringLiteral("\\"), box);
    g->addWidget(LblEserRic, 0, 0);
    g->addWidget(EdtEserImpRic, 0, 1);
    g->addWidget(LblNumRic, 0, 2);
    g->addWidget(EdtNumImpRic, 0, 3);
    g->addWidget(LblCapRic, 0, 4);
    g->addWidget(EdtCapImpBecRic, 0, 5);
    g->addWidget(slash, 0, 6);
    g->addWidget(EdtArtImpBecRic, 0, 7);
    g->addWidget(LblDesCapRic, 0, 8);
    g->addWidget(LblNumAttoRic, 1, 0);
    g->addWidget(EdtNumAttoRic, 1, 1);
    g->addWidget(LblCdrRic, 1, 2);
    g->addWidget(EdtNumCDRRic, 1, 3);
    g->setColumnStretch(8, 1);
    LblRicerca = NewLabel(box, "LblRicerca");
    box->setTitle(QString());
}

void TFormDlgImpBEc::buildEditor()
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    auto* box = Named(new QGroupBox(TSModifica), "GbTestata");
    auto* page = new QVBoxLayout(TSModifica);
    page->addWidget(box);
    auto* g = new QGridLayout(box);
    LEserImp = NewLabel(box, "LEserImp");
    EdtEserImp = Named(new controls::TCVEdit(box), "EdtEserImp");
    EdtEserImp->setReadOnly(true);
    EdtEserImp->setMaxLength(4);
    LNumImp = NewLabel(box, "LNumImp");
    EdtNumImp = DigitsEdit(box, "EdtNumImp", 9);
    EdtNumImp->SetMandatory(true);
    LDataImp = NewLabel(box, "LDataImp");
    EdtDataImp = Named(new controls::TCVDBDateTime(box), "EdtDataImp");
    EdtDataImp->SetMandatory(true);
    LAttoImp = NewLabel(box, "LAttoImp");
    EdtAttoImp = Named(new controls::TCVMemo(box), "EdtAttoImp");
    EdtAttoImp->SetMultiLanguage(true);
    EdtAttoImp->setReadOnly(true);
    EdtAttoImp->setMaximumHeight(44);
    // The act is chosen by id but shown as text, so this hidden edit carries the id. It is the
    // value that is checked and saved; EdtAttoImp only displays the act.
    EdtIdAttoImp = Named(new controls::TCVEdit(box), "EdtIdAttoImp");
    EdtIdAttoImp->hide();
    LOggettoImp = NewLabel(box, "LOggettoImp");
    MOggettoImp = Named(new controls::TCVMemo(box), "MOggettoImp");
    MOggettoImp->SetMultiLanguage(true);
    MOggettoImp->setMaximumHeight(52);
    FramCapArt = Named(new budget::TFramCapArt(dm ? dm->Session() : nullptr, dm ? dm->Proc() : nullptr, box), "FramCapArt");
    LCodGest = NewLabel(box, "LCodGest");
    EdtCodGest = Named(new controls::TCVEdit(box), "EdtCodGest");
    EdtCodGest->setMaxLength(4);
    EdtCodGest->setMaximumWidth(60);
    EdtDesCodGest = Combo(box, "EdtDesCodGest", DSCodGestCap, "CODGEST", {});
    LImpImp = NewLabel(box, "LImpImp");
    EdtImpImp = Named(new controls::TCVCurrencyEdit(box), "EdtImpImp");
    EdtImpImp->SetMandatory(true);
    EdtImpImp->SetZeroEmpty(true);
    EdtImpImp->setMaximumWidth(160);

    auto* first = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{LEserImp, EdtEserImp, LNumImp, EdtNumImp, LDataImp, EdtDataImp})
        first->addWidget(w);
    first->addStretch(1);
    // The row counter moves on with the last widget of a row: the label LAttoImp and the memo
    // EdtAttoImp both land in row 1, and r is 2 afterwards. A widget added at the end of a row
    // must take over the increment.
    int r = 0;
    g->addLayout(first, r++, 0, 1, 3);
    g->addWidget(LAttoImp, r, 0, Qt::AlignTop);
    g->addWidget(EdtAttoImp, r++, 1, 1, 2);
    g->addWidget(LOggettoImp, r, 0, Qt::AlignTop);
    g->addWidget(MOggettoImp, r++, 1, 1, 2);
    g->addWidget(FramCapArt, r++, 0, 1, 3);
    g->addWidget(LCodGest, r, 0);
    g->addWidget(EdtCodGest, r, 1);
    g->addWidget(EdtDesCodGest, r++, 2);
    g->addWidget(LImpImp, r, 0);
    g->addWidget(EdtImpImp, r++, 1);
    g->setColumnStretch(2, 1);
}

void TFormDlgImpBEc::retranslateUi()
{
    TAttributeDialog::retranslateUi();
    btnExit->setText(tr("Esci"));
    BtnAiuto->setText(tr("Aiuto"));
    setWindowTitle(tr("Seleziona Impegno"));
    BtnLookUp->setText(tr("Nuova ricerca"));
    BtnModifica->setText(tr("Modifica"));
    BtnInserimento->setText(tr("Inserimento"));
    BtnCancella->setText(tr("Cancella"));
    BtnAbbandona->setText(tr("Abbandona"));
    BtnConfermaImp->setText(tr("Conferma"));
    // The two group boxes are not kept as members and are found by object name, so the names must
    // match those given in buildSearch and buildEditor, and both pages must be built before this
    // runs.
    findChild<QGroupBox*>(L("GbRicerca"))->setTitle(tr(" Ricerca Impegni"));
    LblEserRic->setText(tr("Esercizio"));
    LblNumRic->setText(tr("N°"));
    LblCapRic->setText(tr("Cap."));
    LblNumAttoRic->setText(tr("N° Atto"));
    LblCdrRic->setText(tr("C.d.R."));
    findChild<QGroupBox*>(L("GbTestata"))->setTitle(tr("Testata Impegno"));
    LEserImp->setText(tr("Eser."));
    LNumImp->setText(tr("N°"));
    LDataImp->setText(tr("Data"));
    LOggettoImp->setText(tr("Ogg."));
    LCodGest->setText(tr("Codice Gestionale"));
    LImpImp->setText(tr("Importo"));
    LAttoImp->setToolTip(tr("Atto con data esecutivita' avvalorata"));
    EdtDesCodGest->SetSelected({L("DESGEST\t30\t") + tr(" Descrizione"), L("DTAINIZIO\t10\t") + tr("Data Inizio"),
                                L("DTAFINE\t10\t") + tr("Data Fine")});
    // The caption of LAttoImp depends on the mode, being a link while editing and plain text
    // otherwise, so updateControls sets it and has to run after a change of language too.
    updateControls();
}

QString TFormDlgImpBEc::rowText(const char* field) const { return Field(m_rows, field); }

bool TFormDlgImpBEc::SetMode(const QString& mode)
{
    // The lock comes before any change of state: if it is refused, mode, page and buttons stay as
    // they were and the caller gets false. m_idImp must already name the current row, because the
    // stamp is taken from that row.
    if (mode == ModeModifica) {
        // the lock is asked with the stamp of the row as the grid read it
        QStringList args{m_idImp, GetSessionCode(), rowText("TMSLOCK"), L("?")};
        if (m_idImp.isEmpty() || !CallStoredFunction(proc(), kImp, L("fnCfImpegniRLkDph"), args))
            return false;
        // Remembered apart from m_idImp, so that releaseLock frees exactly what was locked and
        // does nothing after an insertion.
        m_lockedId = m_idImp;
    }
    m_mode = mode;
    PageControl->setCurrentWidget(mode == ModeRicerca ? TSRicerca : TSModifica);
    updateControls();
    return true;
}

void TFormDlgImpBEc::updateControls()
{
    // An empty mode counts as a search, because the constructor calls retranslateUi before
    // ShowForm has set the first mode.
    const bool search = m_mode == ModeRicerca || m_mode.isEmpty();
    // Writing is open for the flag N only. With another value the clerk can search and choose, but
    // insertion, change and deletion stay disabled.
    const bool editable = m_editFlag == QLatin1String("N");
    BtnLookUp->setEnabled(search);
    btnExit->setEnabled(search);
    BtnInserimento->setEnabled(search && editable);
    BtnModifica->setEnabled(search && editable);
    BtnCancella->setEnabled(m_mode == ModeModifica && editable);
    BtnAbbandona->setEnabled(!search && editable);
    const bool inserting = m_mode == ModeInserimento;
    // These fields can be filled in for a new commitment only. In a change just the act and the
    // subject stay open, which is what fnCFImpegniOggAttUpd is given to write.
    for (QWidget* w : std::initializer_list<QWidget*>{EdtNumImp, EdtDataImp, EdtCodGest, EdtDesCodGest, EdtImpImp, FramCapArt})
        w->setEnabled(inserting);
    for (QWidget* w : std::initializer_list<QWidget*>{LAttoImp, EdtAttoImp, MOggettoImp})
        w->setEnabled(!search);
    LAttoImp->setText(search ? tr("Atto") : LinkCaption(tr("Atto")));
    // During a change the grid has to stay on the locked row, since the editor is loaded from it;
    // another row would no longer match m_idImp.
    DBGrid->setEnabled(m_mode != ModeModifica);
}

void TFormDlgImpBEc::SearchChange()
{
    // BtnLookUpClick and BtnConfermaClick empty the edits one after the other. Without m_clearing
    // each emptied edit would start a search with the values still left in the others.
    if (m_clearing || !m_rows)
        return;
    // every value is a number typed in a digits-only edit, bound as such; what does not read as
    // one is left out of the condition
    const movements::BoundCondition condition = movements::NumbersEqual({{EdtEserImpRic, "ESER"},
                                                                         {EdtNumImpRic, "NUMIMP"},
                                                                         {EdtCapImpBecRic, "CAP"},
                                                                         {EdtArtImpBecRic, "ART"},
                                                                         {EdtNumAttoRic, "NUMATTO"},
                                                                         {EdtNumCDRRic, "NUMCDR"}});
    // This runs on each change of text: typing 2024 applies the condition four times, for 2, 20,
    // 202 and 2024. A database error is shown here because an exception must not leave a Qt slot.
    try {
        movements::ApplyBoundCondition(m_rows, condition);
        OpenIfClosed(m_rows);
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(AppMessageCaption, e.message(), IconError, BtnOk);
    }
}

void TFormDlgImpBEc::BtnLookUpClick()
{
    m_clearing = true;
    for (controls::TCVEdit* e : {EdtEserImpRic, EdtNumImpRic, EdtCapImpBecRic, EdtArtImpBecRic, EdtNumAttoRic, EdtNumCDRRic})
        e->SetText(QString());
    m_clearing = false;
    if (!m_rows)
        return;
    // SearchChange was held back while the edits were emptied, so the old condition is still on
    // the rows and has to be taken off here before they are read again.
    movements::ApplyBoundCondition(m_rows, {});
    OpenIfClosed(m_rows);
    movements::form::RefreshKeep(m_rows, AppMessageCaption);
}

void TFormDlgImpBEc::Choose()
{
    // an empty list has nothing to choose: closing with Ok would hand back no commitment
    if (!movements::form::HasRows(m_rows))
        return;
    // Kind L asks once more before it closes; an answer other than yes leaves the picker open on
    // the same row.
    if (m_kind == QLatin1String("L") &&
        ShowMsgDlg(tr("Gestione Spese"), tr("Sicuri di voler procedere?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return;
    done(1);
}

void TFormDlgImpBEc::BtnInserimentoClick()
{
    if (!SetMode(ModeInserimento))
        return;
    const QString year = movements::form::WorkingYear();
    m_idImp.clear();
    EdtEserImp->SetText(year);
    FramCapArt->Inizializza(L("S"), year);
    // The code list is closed before its master changes and opened afterwards, and the master is
    // fetched after FramCapArt has been initialised for the year.
    CFCodGestCap->close();
    CFCodGestCap->setMasterSource(FramCapArt->GetDSCapitoliPeg());
    OpenIfClosed(CFCodGestCap);
    EdtIdAttoImp->SetText(QString());
    // Setting an edit to the text it already has sends no textChanged. The direct call makes sure
    // that the act, the subject and the chapter filter of an earlier entry are emptied even then.
    EdtIdAttoImpChange();
    MOggettoImp->SetMLText(QString());
    EdtCodGest->SetText(QString());
    EdtImpImp->SetAmount(Amount());
    const QDate work = CurrentWorkDate();
    EdtDataImp->SetDate(work);
    // Index 1 comes back with the number put in the edit, index 2 with the latest commitment date.
    // When the call fails the editor stays open for insertion.
    QStringList args{year, L("?"), L("?")};
    if (!CallStoredFunction(proc(), kImp, L("fnCfImpegniMax"), args))
        return;
    EdtNumImp->SetText(args.at(1));
    // the date comes as it is shown or as it is stored
    std::optional<QDate> latest = ParseDate(args.at(2).trimmed());
    // Cutting to ten characters removes a time part: "2024-03-15 00:00:00" is read as
    // "2024-03-15".
    if (!latest)
        latest = ParseIsoDate(args.at(2).trimmed().left(10));
    // With a latest commitment of 15 March and a working date of 10 March the clerk is warned but
    // may go on. Equal dates give no warning.
    if (latest && latest->isValid() && *latest > work)
        ShowMsgDlg(AppMessageCaption, tr("Attenzione data di lavoro non congruente con gli impegni già esistenti"), IconWarning, BtnOk);
}

void TFormDlgImpBEc::BtnModificaClick()
{
    if (!movements::form::HasRows(m_rows))
        return;
    // SetMode asks for the lock with m_idImp, so it has to be set first. If the lock is refused,
    // the editor is neither shown nor filled.
    m_idImp = rowText("IDIMP");
    if (!SetMode(ModeModifica))
        return;
    loadEditor();
}

void TFormDlgImpBEc::loadEditor()
{
    EdtEserImp->SetText(rowText("ESER"));
    FramCapArt->Inizializza(L("S"), rowText("ESER"));
    CFCodGestCap->close();
    CFCodGestCap->setMasterSource(FramCapArt->GetDSCapitoliPeg());
    // The chapter is positioned before the code list is opened, so that the list is read for this
    // commitment's chapter and the code set further down can be found in it.
    FramCapArt->PosizionaCapitolo(rowText("IDCAPITOLO"));
    OpenIfClosed(CFCodGestCap);
    EdtNumImp->SetText(rowText("NUMIMP"));
    TField* date = m_rows->findField(L("DTAIMP"));
    EdtDataImp->SetDate(date && !date->isNull() ? date->asDate() : QDate());
    // the petty-cash list calls the commitment's code CODGEST, the commitment list CODGESTIMP
    const QString code = m_rows->findField(L("CODGESTIMP")) ? rowText("CODGESTIMP") : rowText("CODGEST");
    EdtCodGest->SetText(code.trimmed());
    EdtIdAttoImp->SetText(rowText("IDATTO"));
    EdtIdAttoImpChange();
    // This must follow EdtIdAttoImpChange, which puts the act's own subject in the memo. In the
    // opposite order the subject stored with the commitment would be lost from the editor, and
    // confirming would overwrite it.
    MOggettoImp->SetMLText(rowText("OGGETTO"));
    EdtImpImp->SetAmount(AmountOf(m_rows, "IMPINI"));
}

void TFormDlgImpBEc::LAttoImpClick()
{
    // The act can be changed while inserting or changing only; in a search there is no commitment
    // in the editor to attach it to.
    if (m_mode == ModeRicerca)
        return;
    movements::ChooseAct(EdtIdAttoImp, [this] { EdtIdAttoImpChange(); });
}

void TFormDlgImpBEc::EdtIdAttoImpChange()
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    const QString id = EdtIdAttoImp->GetText().trimmed();
    // Without an act nothing may remain from the last one: both texts are emptied and the chapter
    // filter is lifted.
    if (id.isEmpty()) {
        EdtAttoImp->SetMLText(QString());
        MOggettoImp->SetMLText(QString());
        FramCapArt->FiltraPerCentroResp(QString(), QString());
        return;
    }
    if (!dm)
        return;
    OpenIfClosed(dm->CfAtti);
    // An act that is not in the list leaves the texts and the filter as they are.
    if (!dm->CfAtti->locate(L("IDATTO"), id.toLongLong()))
        return;
    EdtAttoImp->SetMLText(Field(dm->CfAtti, "DESESTESA"));
    MOggettoImp->SetMLText(Field(dm->CfAtti, "OGGETTO"));
    // The chapters are narrowed to the act's centre only for a new commitment. In a change the
    // chapter is fixed and disabled, and the filter could hide it.
    if (m_mode == ModeInserimento)
        FramCapArt->FiltraPerCentroResp(Field(dm->CfAtti, "NUMCDR"), Field(dm->CfAtti, "CODRESP"));
}

QStringList TFormDlgImpBEc::missingFields() const
{
    QStringList missing;
    const auto need = [&missing](bool filled, const QString& caption) {
        if (!filled)
            missing << caption;
    };
    need(!EdtNumImp->GetText().trimmed().isEmpty(), tr("N°"));
    need(!EdtEserImp->GetText().trimmed().isEmpty(), tr("Eser."));
    need(!EdtDataImp->IsEmpty(), tr("Data"));
    // The hidden id is tested and not the visible text, since the id is what the stored calls
    // receive.
    need(!EdtIdAttoImp->GetText().trimmed().isEmpty(), tr("Atto"));
    need(FramCapArt->CapitoloValido(), tr("Cap."));
    // An amount of zero counts as not filled in.
    need(!EdtImpImp->GetAmount().isZero(), tr("Importo"));
    return missing;
}

void TFormDlgImpBEc::BtnConfermaClick()
{
    if (m_mode == ModeRicerca) {
        Choose();
        return;
    }
    // The check runs for an insertion and for a change alike. With number and amount missing, the
    // message ends in "(N°, Importo)" and the editor stays open with what was typed.
    if (const QStringList missing = missingFields(); !missing.isEmpty()) {
        ShowMsgDlg(AppMessageCaption, tr("Campi obbligatori non inseriti o errati") + L(" (") + missing.join(L(", ")) + L(")"), IconWarning,
                   BtnOk | BtnDettagli);
        return;
    }
    if (m_mode == ModeModifica) {
        // Only the act and the subject are sent, as the other fields are disabled in this mode. A
        // refused update returns with the lock still held, so the clerk can correct and try again.
        QStringList args{m_idImp, EdtIdAttoImp->GetText().trimmed(), MOggettoImp->GetMLText(), GetSessionCode()};
        if (!CallStoredFunction(proc(), kImp, L("fnCFImpegniOggAttUpd"), args))
            return;
        // the change is written: the lock taken for it goes too
        releaseLock();
    } else {
        // The arguments are matched by position, counted from 0: the session code is at 10 and the
        // new id comes back at 11. Adding or removing one above them moves the index read after
        // the call.
        QStringList args{EdtEserImp->GetText().trimmed(),
                         EdtNumImp->GetText().trimmed(),
                         EdtDataImp->IsEmpty() ? QString() : EdtDataImp->GetText(),
                         EdtIdAttoImp->GetText().trimmed(),
                         MOggettoImp->GetMLText(),
                         FramCapArt->GetCodCdr(),
                         FramCapArt->IdCapitolo->GetText().trimmed(),
                         QString(),
                         EdtImpImp->GetAmount().toWireText(),
                         EdtCodGest->GetText().trimmed(),
                         GetSessionCode(),
                         L("?"),
                         L("?")};
        if (!CallStoredFunction(proc(), kImp, L("fnCfImpegniIns"), args))
            return;
        m_idImp = args.at(11);
        // the list shows the new commitment alone until the next search
        m_clearing = true;
        for (controls::TCVEdit* e : {EdtEserImpRic, EdtNumImpRic, EdtCapImpBecRic, EdtArtImpBecRic, EdtNumAttoRic, EdtNumCDRRic})
            e->SetText(QString());
        m_clearing = false;
        if (m_rows) {
            // The id is bound as a number and replaces the earlier search, which might not include
            // the new commitment and would then hide it.
            movements::BoundCondition only{L("IDIMP = :FLTIDIMP"), {{L("FLTIDIMP"), m_idImp.toLongLong()}}};
            movements::ApplyBoundCondition(m_rows, only);
        }
    }
    SetMode(ModeRicerca);
    positionOn(m_idImp);
}

void TFormDlgImpBEc::positionOn(const QString& idImp)
{
    if (!m_rows)
        return;
    // The refresh brings in the row as just written, and only then can the search by id find a new
    // commitment. An empty id leaves the position to the refresh.
    if (m_rows->active())
        movements::form::RefreshKeep(m_rows, AppMessageCaption);
    else
        OpenIfClosed(m_rows);
    if (m_rows->active() && !idImp.isEmpty())
        m_rows->locate(L("IDIMP"), idImp.toLongLong());
}

void TFormDlgImpBEc::BtnCancellaClick()
{
    if (m_mode != ModeModifica)
        return;
    if (ShowMsgDlg(AppMessageCaption, tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return;
    QStringList args{m_idImp, GetSessionCode()};
    const bool deleted = CallStoredFunction(proc(), kImp, L("fnCfImpegniDel"), args);
    // When the deletion is refused, the mode, m_idImp and the lock stay, so the clerk is still
    // changing the same commitment.
    if (deleted) {
        // the deletion took the lock away with the row
        m_lockedId.clear();
        m_idImp.clear();
        SetMode(ModeRicerca);
    }
    if (m_rows && m_rows->active())
        movements::form::RefreshKeep(m_rows, AppMessageCaption);
}

void TFormDlgImpBEc::BtnAbbandonaClick()
{
    // After an insertion is abandoned no lock is held and this does nothing. The typed values may
    // stay in the editor, since BtnInserimentoClick and loadEditor set the fields when it is next
    // entered.
    releaseLock();
    SetMode(ModeRicerca);
}

void TFormDlgImpBEc::releaseLock()
{
    if (m_lockedId.isEmpty())
        return;
    QStringList args{m_lockedId, GetSessionCode()};
    CallStoredFunction(proc(), kImp, L("fnCfImpegniRls"), args);
    // Forgetting the id makes a second call harmless, which matters because done calls this method
    // again when the dialog closes.
    m_lockedId.clear();
}

void TFormDlgImpBEc::done(int result)
{
    // a lock still held (the window closed while changing) does not outlive the picker
    releaseLock();
    // The release comes before the base class closes the dialog. After a confirmed or abandoned
    // change m_lockedId is already empty, and no further call is made.
    TAttributeDialog::done(result);
}

int TFormDlgImpBEc::ShowForm(const QString& editFlag, const QString& mode, QString& idImp, const QString& year)
{
    TFormDlgImpBEc dialog(editFlag, mode);
    TCVOraDataSet* rows = dialog.m_rows;
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    SavedFilter saved;
    if (rows) {
        if (dialog.m_kind == QLatin1String("B")) {
            // The filter is saved before the rows are opened and before the first search puts its
            // own condition on them; later there would be nothing left to give back.
            saved = TakeFilter(rows);
            // the acts of the editor, which the petty-cash forms do not open themselves
            if (dm)
                OpenIfClosed(dm->CfAtti);
        }
        try {
            OpenIfClosed(rows);
        } catch (const EDatabaseError& e) {
            ShowMsgDlg(AppMessageCaption, e.message(), IconError, BtnOk);
        }
    }
    // The chapter frame starts without a year; inserting or loading a commitment initialises it
    // again with the right one.
    dialog.FramCapArt->Inizializza(L("S"), QString());
    dialog.CFCodGestCap->setMasterSource(dialog.FramCapArt->GetDSCapitoliPeg());
    OpenIfClosed(dialog.CFCodGestCap);
    dialog.SetMode(ModeRicerca);
    // Setting the text fires SearchChange, so the list starts limited to the given year. A blank
    // year leaves it without a condition.
    if (!year.trimmed().isEmpty())
        dialog.EdtEserImpRic->SetText(year.trimmed());

    const int result = dialog.run();
    // The id has to be read now: restoring the filter below can move the petty-cash list to
    // another row, and CfImpegni goes with the dialog. For kinds other than B and L, idImp stays
    // as the caller passed it.
    if (result == 1 && rows && (dialog.m_kind == QLatin1String("B") || dialog.m_kind == QLatin1String("L")))
        idImp = Field(rows, "IDIMP");
    dialog.FramCapArt->ChiudiDataset();
    dialog.CFCodGestCap->close();
    if (rows && dialog.m_kind == QLatin1String("B"))
        GiveBackFilter(rows, saved);
    return result;
}

} // namespace corvan::expenditure
