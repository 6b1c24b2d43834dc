/*
 * Runs the editing of one purchase order: the header stays in the dialog's edits until it is
 * confirmed, while the lines live in the database and change there at once. ShowForm calls open
 * before the dialog runs; open creates or locks the order, keeps its id in m_id and puts the
 * shared data sets and the edits on it. Confirming therefore writes the header and releases the
 * order, whereas cancelling has to undo: it deletes a new order, or compares the present lines
 * with the copy in m_linesAtOpening and puts the difference right.
 */
#include "expenditure/FrmDlgDettOrd.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/RightsPanel.h"
#include "expenditure/FrmDlgDett.h"
#include "expenditure/data/DMGestSpese.h"
#include "movements/MovementFormTools.h"
#include "values/MultiLang.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::expenditure {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
const QString kPackage = QStringLiteral("pkMagazzino");
using table::Named;

// Every language version of a text column of the row, joined as the stored calls take it.
QString Joined(TDataSet* d, const QString& column)
{
    // Slot 0 is the plain column and slots 1 to 3 carry a suffix, so DESORDINE is followed by
    // DESORDINE__1, DESORDINE__2 and DESORDINE__3. A column the row does not have counts as empty
    // text, which keeps the later versions at their own position.
    QStringList versions;
    for (int slot = 0; slot < 4; ++slot) {
        const TField* f = d->findField(slot == 0 ? column : column + QStringLiteral("__%1").arg(slot));
        versions << (f ? f->asString() : QString());
    }
    // Empty versions are dropped from the end only, because a gap in the middle holds the place of
    // a language: A, empty, C, empty becomes A, empty, C. The first version stays even when empty,
    // so JoinValues gets at least one entry.
    while (versions.size() > 1 && versions.constLast().isEmpty())
        versions.removeLast();
    return JoinValues(versions);
}
} // namespace

TFormDlgDettOrd::TFormDlgDettOrd(QWidget* parent) : TAttributeDialog(L("FormDlgDettOrd"), parent)
{
    // With CustomizeWindowHint and no further hints the window has no close button. That leaves
    // the two buttons and Esc, which reject() sends to BtnAnnullaClick, so the order is not left
    // locked or half created.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    auto* outer = new QVBoxLayout(this);

    GrpDatiOrdine = Named(new QGroupBox(this), "GrpDatiOrdine");
    auto* g = new QGridLayout(GrpDatiOrdine);
    const auto label = [&](const char* name, int row, int column) {
        auto* l = Named(new QLabel(GrpDatiOrdine), name);
        g->addWidget(l, row, column);
        return l;
    };
    LblNumOrd = label("LblNumOrd", 0, 0);
    EdtNumOrd = Named(new controls::TCVEdit(GrpDatiOrdine), "EdtNumOrd");
    LblEserOrd = label("LblEserOrd", 0, 2);
    EdtEserOrd = Named(new controls::TCVEdit(GrpDatiOrdine), "EdtEserOrd");
    // Neither edit is typed in: the number is read from the stored order in loadOrder and the year
    // is derived from the date.
    for (controls::TCVEdit* e : {EdtNumOrd, EdtEserOrd}) {
        e->setReadOnly(true);
        e->SetMandatory(true);
    }
    LblDataOrd = label("LblDataOrd", 0, 4);
    EdtDataOrd = Named(new controls::TCVDBDateTime(GrpDatiOrdine), "EdtDataOrd");
    EdtDataOrd->SetMandatory(true);
    LblDesOrd = label("LblDesOrd", 1, 0);
    EdtDesOrd = Named(new controls::TCVMemo(GrpDatiOrdine), "EdtDesOrd");
    EdtDesOrd->SetMultiLanguage(true);
    EdtDesOrd->setMaximumHeight(90);
    g->addWidget(EdtNumOrd, 0, 1);
    g->addWidget(EdtEserOrd, 0, 3);
    g->addWidget(EdtDataOrd, 0, 5);
    g->addWidget(EdtDesOrd, 1, 1, 1, 5);
    g->setAlignment(LblDesOrd, Qt::AlignTop);
    outer->addWidget(GrpDatiOrdine);

    auto* total = new QHBoxLayout;
    LblImportoOrd = Named(new QLabel(this), "LblImportoOrd");
    EdtImportoOrd = Named(new controls::TCVCurrencyEdit(this), "EdtImportoOrd");
    EdtImportoOrd->SetMandatory(true);
    total->addStretch(1);
    total->addWidget(LblImportoOrd);
    total->addWidget(EdtImportoOrd);
    outer->addLayout(total);

    GrpDettagliOrdine = Named(new QGroupBox(this), "GrpDettagliOrdine");
    auto* d = new QVBoxLayout(GrpDettagliOrdine);
    auto* buttons = new QHBoxLayout;
    btnInsDettOrd = Named(new QPushButton(GrpDettagliOrdine), "btnInsDettOrd");
    btnDelDettOrd = Named(new QPushButton(GrpDettagliOrdine), "btnDelDettOrd");
    for (QPushButton* b : {btnInsDettOrd, btnDelDettOrd}) {
        // Push buttons in a QDialog are auto-default, so without this Enter in an edit could press
        // insert or delete.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    d->addLayout(buttons);
    DBGridDettOrd = Named(new controls::TCVwwDBGrid(GrpDettagliOrdine), "DBGridDettOrd");
    movements::form::SetColumnTitles(DBGridDettOrd, {{"NUMDETTORD", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N°")},
                                               {"DESDETTORD", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descr.")},
                                               {"QTADETTORD", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Qtà")},
                                               {"IMPUNITA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Unitario")},
                                               {"IMPDETTORD", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Dett.")}});
    d->addWidget(DBGridDettOrd, 1);
    outer->addWidget(GrpDettagliOrdine, 1);

    addButtons(outer);
    // both buttons close only through their handlers
    disconnect(BtnConferma, nullptr, this, nullptr);
    // Without a signal or slot named, disconnect drops all connections from the button to the
    // dialog, so it has to come before the handlers are connected below.
    disconnect(BtnAnnulla, nullptr, this, nullptr);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { BtnConfermaClick(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { BtnAnnullaClick(); });
    connect(btnInsDettOrd, &QPushButton::clicked, this, [this] { btnInsDettOrdClick(); });
    connect(btnDelDettOrd, &QPushButton::clicked, this, [this] { btnDelDettOrdClick(); });
    // the year always follows the date
    connect(EdtDataOrd, &QDateEdit::dateChanged, this, [this] {
        // 15 March 2024 gives "2024". An invalid date empties the year, and BtnConfermaClick then
        // refuses to save.
        const QDate date = EdtDataOrd->Date();
        EdtEserOrd->SetText(date.isValid() ? QString::number(date.year()) : QString());
    });

    // These three queries belong to the dialog and are closed again after each reading, so looking
    // at the stored order does not move the rows of the shared data sets.
    CMOrdine = lookup("CMOrdine", L("SELECT * FROM CMORDINI WHERE IDORDINE = :IDORDINE"), {}, nullptr, L("IDORDINE"));
    CMRigheOrdine = lookup("CMRigheOrdine", L("SELECT * FROM CMDETTORDINI WHERE IDORDINE = :IDORDINE ORDER BY NUMDETTORD"), {}, nullptr,
                           L("NUMDETTORD"));
    CMTotOrdine = lookup("CMTotOrdine", L("SELECT SUM(IMPDETTORD) IMPTOT FROM CMDETTORDINI WHERE IDORDINE = :IDORDINE"), {}, nullptr, L("IMPTOT"));

    StatusBar = table::NewRightsStatusBar(this, {.rightsWidth = 150, .userWidth = 150});
    outer->addWidget(StatusBar);
    resize(640, 480);
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

void TFormDlgDettOrd::retranslateUi()
{
    GrpDatiOrdine->setTitle(tr(" Dati Ordine "));
    LblNumOrd->setText(tr("N°"));
    LblEserOrd->setText(tr("Eser."));
    LblDataOrd->setText(tr("Data"));
    LblDesOrd->setText(tr("Descr."));
    LblImportoOrd->setText(tr("Importo Totale Ordine :"));
    GrpDettagliOrdine->setTitle(tr(" Dettagli Ordine "));
    btnInsDettOrd->setText(tr("Inserimento"));
    btnDelDettOrd->setText(tr("Cancella"));
    btnDelDettOrd->setToolTip(tr("Cancella Imputazione"));
    BtnConferma->setText(tr("Conferma"));
    BtnAnnulla->setText(tr("Annulla"));
}

bool TFormDlgDettOrd::open(const QString& idImp, const QString& numDettImp, const QString& mode)
{
    TDMGestSpese* data = TDMGestSpese::instance();
    if (!data)
        return false;
    m_mode = mode.trimmed().toUpper();
    StatusBar->Panel(2)->setText(m_mode);
    if (m_mode == table::ModeInserimento) {
        // The "?" at index 3 is the place where the call hands back the id of the new order.
        QStringList args{idImp.trimmed(), numDettImp.trimmed(), GetSessionCode(), L("?")};
        // nothing exists yet that the dialog could fill: it is not shown
        if (!CallStoredFunction(proc(), kPackage, L("fnCMOrdiniNextVal"), args))
            return false;
        m_id = args.value(3).trimmed();
    } else if (m_mode == table::ModeModifica) {
        m_id = table::Field(data->CMOrdini, "IDORDINE");
        // The lock is asked with TMSLOCK as the current row of CMOrdini holds it, so the shared
        // data set must still stand on the caller's order here.
        QStringList args { m_id, GetSessionCode(), table::Field(data->CMOrdini, "TMSLOCK"), L("?") };
        if (m_id.isEmpty() || !CallStoredFunction(proc(), kPackage, L("fnCMOrdiniRlkDph"), args))
            return false;
    } else {
        return false;
    }
    // From here on the order exists or is locked. The shared data sets are placed on it first,
    // then the edits are filled from m_id.
    showOrder();
    // The working date is the default for a new order; in MODIFICA loadOrder replaces it with the
    // stored date, so it has to be set before that call.
    EdtDataOrd->SetDate(CurrentWorkDate());
    loadOrder();
    // The copy has to be taken before the dialog runs, because the insert and delete buttons write
    // straight to the database and restoreLines has nothing else to compare with.
    m_linesAtOpening = readLines();
    DBGridDettOrd->SetDataSource(data->DSDettOrd);
    DBGridDettOrd->SetColumns({L("NUMDETTORD"), L("DESDETTORD"), L("QTADETTORD"), L("IMPUNITA"), L("IMPDETTORD")});
    // In MODIFICA the edit keeps the stored IMPTOTORD until a line is added or deleted.
    if (m_mode == table::ModeInserimento)
        RecomputeTotal();
    return true;
}

void TFormDlgDettOrd::showOrder()
{
    TDMGestSpese* data = TDMGestSpese::instance();
    table::RefreshKeepingPosition(data->CMOrdini);
    if (!data->CMOrdini->active())
        data->CMOrdini->open();
    // The search follows the refresh because an order just created by open is not among the rows
    // read earlier.
    data->CMOrdini->locate(L("IDORDINE"), m_id.toLongLong());
    // the lines follow the order the data sets stand on: open them if the caller had not
    if (data->CMDettOrd->active())
        table::RefreshKeepingPosition(data->CMDettOrd);
    else
        data->CMDettOrd->open();
}

void TFormDlgDettOrd::loadOrder()
{
    CMOrdine->close();
    CMOrdine->paramByName(L("IDORDINE")).setValue(m_id.toLongLong());
    CMOrdine->open();
    // The number is read in both modes, since a new order already exists in the database by now.
    // The other header fields are loaded for MODIFICA only.
    EdtNumOrd->SetText(CMOrdine->fieldByName(L("NUMORDINE"))->asString());
    if (m_mode == table::ModeModifica) {
        EdtDataOrd->SetText(CMOrdine->fieldByName(L("DTAORDINE"))->asString());
        EdtDesOrd->SetMLText(Joined(CMOrdine, L("DESORDINE")));
        EdtImportoOrd->SetAmount(Amount::fromCents(CMOrdine->fieldByName(L("IMPTOTORD"))->value().toLongLong()));
    }
    CMOrdine->close();
}

QList<TFormDlgDettOrd::Line> TFormDlgDettOrd::readLines()
{
    QList<Line> lines;
    CMRigheOrdine->close();
    CMRigheOrdine->paramByName(L("IDORDINE")).setValue(m_id.toLongLong());
    CMRigheOrdine->open();
    const auto text = [this](const char* column) { return CMRigheOrdine->fieldByName(L(column))->asString(); };
    const auto amount = [this](const char* column) {
        // The column holds whole cents: 12550 stands for 125.50. The wire text is kept because
        // restoreLines passes it back to a stored call unchanged.
        return Amount::fromCents(CMRigheOrdine->fieldByName(L(column))->value().toLongLong()).toWireText();
    };
    for (CMRigheOrdine->first(); !CMRigheOrdine->eof(); CMRigheOrdine->next())
        lines << Line{text("NUMDETTORD"), Joined(CMRigheOrdine, L("DESDETTORD")), text("QTADETTORD"), amount("IMPUNITA")};
    CMRigheOrdine->close();
    return lines;
}

void TFormDlgDettOrd::RecomputeTotal()
{
    CMTotOrdine->close();
    CMTotOrdine->paramByName(L("IDORDINE")).setValue(m_id.isEmpty() ? qint64(0) : m_id.toLongLong());
    CMTotOrdine->open();
    // SUM over an order without lines is null, which reads as 0 here, so the total edit shows zero
    // and not an old amount.
    EdtImportoOrd->SetAmount(Amount::fromCents(CMTotOrdine->fieldByName(L("IMPTOT"))->value().toLongLong()));
    CMTotOrdine->close();
}

void TFormDlgDettOrd::btnInsDettOrdClick()
{
    TDMGestSpese* data = TDMGestSpese::instance();
    // the line goes to the dialog's order, which the data sets stand on
    if (table::Field(data->CMOrdini, "IDORDINE") != m_id)
        showOrder();
    // The line dialog gets no order id, which is why the data sets had to be moved to this order
    // first. Results other than 1 leave the total as it was.
    if (TFormDlgDett::ShowForm() == 1)
        RecomputeTotal();
}

void TFormDlgDettOrd::btnDelDettOrdClick()
{
    TDMGestSpese* data = TDMGestSpese::instance();
    const QString line = table::Field(data->CMDettOrd, "NUMDETTORD");
    // The current line may be missing or belong to another order if the data sets were moved; in
    // both cases nothing is deleted.
    if (line.isEmpty() || table::Field(data->CMDettOrd, "IDORDINE") != m_id)
        return;
    if (ShowMsgDlg(tr("Ordine"), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return;
    QStringList args{m_id, line, GetSessionCode(), L("S")};
    CallStoredFunction(proc(), kPackage, L("fnCMDettOrdiniDel"), args);
    // The grid and the total are read again whatever the call answered, so they show what the
    // database holds.
    table::RefreshKeepingPosition(data->CMDettOrd);
    RecomputeTotal();
}

void TFormDlgDettOrd::BtnConfermaClick()
{
    TDMGestSpese* data = TDMGestSpese::instance();
    // A total of zero is refused even when lines exist: one line with an amount of 0 still leads
    // to the warning.
    if (EdtEserOrd->GetText().trimmed().isEmpty() || EdtDataOrd->IsEmpty() || EdtImportoOrd->GetAmount().cents() == 0 ||
        !data->CMDettOrd->active() || data->CMDettOrd->isEmpty()) {
        ShowMsgDlg(tr("Ordine"), tr("Bisogna inserire tutti i campi obbligatori e almeno un dettaglio"), IconWarning, BtnOk);
        return;
    }
    QStringList args{m_id, EdtDataOrd->GetText(), EdtDesOrd->GetMLText(), EdtImportoOrd->GetText(), L("N"), QString(), GetSessionCode()};
    // a refused save keeps the dialog open with what was typed
    if (!CallStoredFunction(proc(), kPackage, L("fnCMOrdiniUpd"), args))
        return;
    // The release comes after the update has succeeded, so the order is still held while its
    // header is written and while the clerk corrects a refused save.
    QStringList release{m_id, GetSessionCode()};
    CallStoredFunction(proc(), kPackage, L("fnCMOrdiniRls"), release);
    done(1);
}

// Lines added since the opening go, lines removed come back (under new numbers); the order's own
// data were never written.
void TFormDlgDettOrd::restoreLines()
{
    QStringList kept;
    for (const Line& l : m_linesAtOpening)
        kept << l.number;
    QStringList present;
    // Lines are matched by number alone. With 1, 2, 3 at opening and 1, 3, 4 now, this pass
    // deletes 4 and the next one inserts 2 again; 1 and 3 are not touched.
    for (const Line& now : readLines()) {
        present << now.number;
        if (kept.contains(now.number))
            continue;
        QStringList args{m_id, now.number, GetSessionCode(), L("S")};
        CallStoredFunction(proc(), kPackage, L("fnCMDettOrdiniDel"), args);
    }
    for (const Line& was : m_linesAtOpening) {
        if (present.contains(was.number))
            continue;
        // the server works the amount out again, so a line comes back whatever its stored amount
        QStringList args{m_id, was.description, was.quantity, was.unit, QString(), GetSessionCode(), L("?")};
        CallStoredFunction(proc(), kPackage, L("fnCMDettOrdiniIns"), args);
    }
}

void TFormDlgDettOrd::BtnAnnullaClick()
{
    if (m_mode == table::ModeInserimento) {
        QStringList args{m_id, GetSessionCode()};
        CallStoredFunction(proc(), kPackage, L("fnCMOrdiniDel"), args);
    } else if (m_mode == table::ModeModifica) {
        // The lines are put back while the order is still locked; releasing first would let others
        // at it halfway through.
        restoreLines();
        QStringList args{m_id, GetSessionCode()};
        CallStoredFunction(proc(), kPackage, L("fnCMOrdiniRls"), args);
    }
    // Closing goes through done and not reject, because reject() calls this method and would start
    // it again.
    done(2);
}

int TFormDlgDettOrd::ShowForm(const QString& idImp, const QString& numDettImp, const QString& mode)
{
    TFormDlgDettOrd dialog;
    if (!dialog.open(idImp, numDettImp, mode))
        return 2;
    const int result = dialog.run();
    // The lines are read again after a cancel too, since restoreLines may have given some of them
    // new numbers.
    if (TDMGestSpese* data = TDMGestSpese::instance())
        table::RefreshKeepingPosition(data->CMDettOrd);
    return result;
}

} // namespace corvan::expenditure
