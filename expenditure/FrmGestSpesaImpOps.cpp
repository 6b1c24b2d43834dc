// The expenditure form's operations on a commitment and those its three pages share: details,
// variations, invoices, purchase orders, CUP and CIG, object and act, cost centres, residual items.
// Each runs in its edit bracket and closes it on every path, cancel and failure included.

#include "expenditure/FrmGestSpesa.h"

#include "core/table/FormTable.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/SqlText.h"
#include "core/data/StoredCall.h"
#include "core/shell/XslTransform.h"
#include "core/table/DataSetHelpers.h"
#include "expenditure/GestSpesaCalls.h"
#include "expenditure/data/DMGestSpese.h"
#include "movements/DMGestGenerale.h"
#include "movements/MovementFormTools.h"
#include "values/Formats.h"
#include "values/PrivateFiles.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>
#include <cmath>

namespace corvan::expenditure {

using table::ModeInserimento;
using table::ModeModifica;
using table::ModeRicerca;

namespace form = corvan::movements::form;
using calls::IsEmpty;
using calls::Reread;
using table::TrimmedField;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }


// The whole text of a field (a multi-language object keeps every language).
QString Field(TDataSet* d, const char* name)
{
    // No rows, a missing field and a blank value all come back as an empty string; the caller
    // cannot tell them apart. Unlike TrimmedField, the text keeps its outer blanks.
    if (IsEmpty(d))
        return QString();
    TField* f = d->findField(L(name));
    return f ? f->asString() : QString();
}

// True only when the text is a whole number, the dataset has rows and one of them matches. Empty
// text or 12a fails before any search, so the current row does not move.
bool LocateNumber(TDataSet* d, const char* field, const QString& number)
{
    bool ok = false;
    const qint64 n = number.trimmed().toLongLong(&ok);
    return ok && form::HasRows(d) && d->locate(L(field), n);
}

// A code-supplied text without its top-level condition (its ORDER BY kept).
QString WithoutWhere(const QString& sql)
{
    // The ORDER BY is set aside before the cut, as it stands after the condition and would go with
    // it. SELECT * FROM T WHERE A = 1 ORDER BY B becomes SELECT * FROM T ORDER BY B. The cut is at
    // the first WHERE with a blank on both sides, so the text passed in must have its top-level
    // condition there.
    const QString order = SqlOrderBy(sql);
    QString s = StripOrderBy(sql);
    const int where = s.indexOf(L(" WHERE "), 0, Qt::CaseInsensitive);
    if (where >= 0)
        s = s.left(where);
    return order.isEmpty() ? s : s + L(" ORDER BY ") + order;
}

// A null button is passed over, so the connections can be listed without testing each one. The
// inner lambda drops the checked flag that clicked carries, and the connection ends with the
// context object.
void Connect(QPushButton* b, QObject* context, std::function<void()> handler)
{
    if (b)
        QObject::connect(b, &QPushButton::clicked, context, [handler] { handler(); });
}

// --- the invoice's XML file --------------------------------------------------------------------------

// A folder of the invoice rows: "\" read as "/", ".\" under the program's folder.
QString InvoiceFolder(QString folder)
{
    // The separators are turned first, because the test below looks for the forward form: .\xml\in
    // becomes ./xml/in and then xml/in under the program's folder. Other paths keep their root.
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (folder.startsWith(L("./")))
        folder = QCoreApplication::applicationDirPath() + L("/") + folder.mid(2);
    return folder;
}

// A file name from the data stays inside its folder.
bool PlainFileName(const QString& name)
{
    // An empty name fails too, so a blank field or option is turned down by the same test as one
    // holding a separator.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && name != L("..") &&
           name != L(".");
}

} // namespace

// --- brackets -------------------------------------------------------------------------------------------

bool TFormGestSpesa::ModifyBracket()
{
    // The change of mode can be refused, so the result is read from FormMode afterwards. On false
    // the caller must not close a bracket it did not open.
    SetFormMode(ModeModifica);
    return FormMode == ModeModifica;
}

// Enters through the button's own handler, with whatever that does besides setting the mode, and
// accepts a form that is already in modification. ModifyBracket sets the mode directly.
bool TFormGestSpesa::ModifyButtonBracket()
{
    if (FormMode != ModeModifica)
        BtnModificaClick();
    return FormMode == ModeModifica;
}

// For operations allowed both from search and inside an edit the user has already opened.
// m_temporaryModify records whether this call made the change; in any other mode, insertion for
// one, it returns false and changes nothing.
bool TFormGestSpesa::BeginTemporaryModify()
{
    m_temporaryModify = false;
    if (FormMode == ModeRicerca) {
        SetFormMode(ModeModifica);
        m_temporaryModify = FormMode == ModeModifica;
    }
    return FormMode == ModeModifica;
}

// Goes back to search only if BeginTemporaryModify left it; an edit that was open before the
// operation stays open.
void TFormGestSpesa::EndTemporaryModify()
{
    if (m_temporaryModify)
        SetFormMode(ModeRicerca);
    m_temporaryModify = false;
}

// In "MODIFICA" on the commitment page the form holds the commitment already: a second lock and
// its release would give back the form's own lock.
bool TFormGestSpesa::BeginCommitmentLock()
{
    // Cleared first, so that the return below, which takes no lock of its own, leaves
    // EndCommitmentLock with nothing to release.
    m_commitmentLocked = false;
    if (FormMode == ModeModifica && CurrentKind() == KindCommitment)
        return true;
    m_commitmentLocked = LockCommitment();
    return m_commitmentLocked;
}

// Must follow every BeginCommitmentLock that returned true. Clearing the flag makes a second call
// do nothing.
void TFormGestSpesa::EndCommitmentLock()
{
    if (m_commitmentLocked)
        ReleaseCommitment();
    m_commitmentLocked = false;
}

// --- details and variations -----------------------------------------------------------------------------

void TFormGestSpesa::CommitmentDetailClick(bool modify)
{
    if (!m_data || !ModifyBracket())
        return;
    // The list carries values both ways: the detail's number goes in at index 1 and the number of
    // the detail inserted or changed comes back there.
    QStringList io{CurrentIdImp(), NumDettImp, modify ? ModeModifica : ModeInserimento, L("2")};
    if (OpenDialog(Dialog::Imputazioni, io) == 1) {
        NumDettImp = io[1].trimmed();
        // Read again before the search below, since a detail just inserted is not among the rows
        // read earlier.
        for (TDataSet* d : std::initializer_list<TDataSet*>{m_data->CFDettImp, m_data->CfInsDettLiq, m_data->CfInsDettMan})
            Reread(d);
        // a number the list does not hold shows nothing and books nothing
        if (LocateNumber(m_data->CFDettImp, "NUMDETTIMP", NumDettImp) || (modify && form::HasRows(m_data->CFDettImp))) {
            // After an insertion the new number must be found; after a change it is enough that
            // the list still has a row.
            ShowDetailPage();
            ShowMovementTotals();
            BtnPrimaNotaClick(true);
        }
    }
    SetFormMode(ModeRicerca);
}

void TFormGestSpesa::CommitmentVariationClick(bool modify)
{
    if (!m_data || !ModifyBracket())
        return;
    // Kept apart so that the same detail can be found again after the re-read, whatever happens to
    // NumDettImp meanwhile.
    const QString detail = NumDettImp;
    QStringList io{CurrentIdImp(), detail, NumStornoImp, modify ? ModeModifica : ModeInserimento, L("2")};
    if (OpenDialog(Dialog::Variazioni, io) == 1) {
        Reread(m_data->CFDettImp);
        // The variations are read again once the list stands on their detail; the search for the
        // variation's number comes after both steps.
        if (LocateNumber(m_data->CFDettImp, "NUMDETTIMP", detail))
            Reread(m_data->CFVarImp);
        // NumStornoImp takes the new number only when the list holds it; otherwise it keeps the
        // one from before the dialog.
        if (LocateNumber(m_data->CFVarImp, "NUMSTORNOIMP", io[2]))
            NumStornoImp = io[2].trimmed();
        ShowVariationPage();
        ShowMovementTotals();
        BtnPrimaNotaClick(true);
    }
    SetFormMode(ModeRicerca);
}

// --- header of the commitment -------------------------------------------------------------------------

void TFormGestSpesa::BtnStornaTestClick()
{
    if (!ModifyButtonBracket())
        return;
    // The dialog's answer is not tested: the data is refreshed and shown again after a cancel as
    // well.
    QStringList io{L("1")};
    OpenDialog(Dialog::StornoImp, io);
    BtnRefreshClick();
    ShowCurrentMovement();
    SetFormMode(ModeRicerca);
}

void TFormGestSpesa::BtnModificaOggettoClick()
{
    const int k = CurrentKind();
    controls::TCVEdit* act = k == KindLiquidation ? EdtIdAttoLiq : k == KindPaymentOrder ? EdtIdAttoMan : EdtIdAttoImp;
    controls::TCVMemo* object = k == KindLiquidation ? EdtOggettoLiq : k == KindPaymentOrder ? EdtOggettoMan : EdtOggettoImp;
    controls::TCVDBLookupCombo* centre = k == KindLiquidation ? EdtCDRLiq : k == KindPaymentOrder ? EdtCDRMan : EdtCdrImp;
    // The widgets are tested before the bracket is opened, so that a return here leaves no mode to
    // restore.
    if (!act || !object || !centre || !ModifyButtonBracket())
        return;
    // The object travels with all its languages through GetMLText; the plain text would write back
    // a single one. The act's id and the object come back at indexes 0 and 1, while the centre is
    // not read back.
    QStringList io{act->GetText().trimmed(), object->GetMLText(), centre->LookupValue().trimmed(), L("0")};
    // The update runs only on an accepted dialog, and the refresh only if the update succeeds.
    if (OpenDialog(Dialog::Oggetto, io) == 1 && UpdateObjectAndAct(io[0].trimmed(), io[1])) {
        BtnRefreshClick();
        ShowCurrentMovement();
    }
    SetFormMode(ModeRicerca);
}

void TFormGestSpesa::LblDestLkpClick()
{
    if (!m_data || !ModifyButtonBracket())
        return;
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    // Both stay empty when their row is not found, and the dialog opens all the same.
    QString heading, destination;
    const QString chapter = TrimmedField(m_data->CfImpegni, "IDCAPITOLO");
    // This moves the current row of the chapter list in the shared data module, not a private
    // copy.
    if (g && LocateNumber(g->CfCapitoliPeg, "IDCAPITOLO", chapter)) {
        TDataSet* c = g->CfCapitoliPeg;
        heading = tr(" Cap/Art: ") + TrimmedField(c, "CAP") + L("/") + TrimmedField(c, "ART") + tr(" - UEB:")
            + TrimmedField(c, "UEB") + L(" - ") + table::ShownText(c->fieldByName(L("DESANAGRCAP")));
    }
    if (g && LocateNumber(g->VwFrmCfDestUsoDest, "IDDESTUSO", IdDestUsoImp))
        destination = TrimmedField(g->VwFrmCfDestUsoDest, "IDDEST");
    // A page that is neither visible nor enabled in the tool box is not forced to the front.
    if (CIDest->isVisible() || CastellettoImp->isItemEnabled(CastellettoImp->indexOf(CIDest)))
        CastellettoImp->setCurrentWidget(CIDest);
    // The id of the destination's use goes in at index 3 and the chosen one comes back in the same
    // place.
    QStringList io{heading, L("S"), destination, IdDestUsoImp};
    if (OpenDialog(Dialog::DestUso, io) == 1 && UpdateDestination(io[3].trimmed())) {
        // The head is read again first, so that the header and totals are shown from the row as
        // updated.
        Reread(m_data->CfImpegni);
        ShowCommitmentHeader();
        ShowTiedTotals();
    }
    // The cancel button's handler closes the bracket here, after a successful update as well.
    BtnAnnullaClick();
}

void TFormGestSpesa::LblCodGestImpClick()
{
    if (!m_data || !ModifyButtonBracket())
        return;
    TDataSet* head = m_data->CfImpegni;
    // Index 4 carries the present code in and the chosen one out; the empty entries keep the
    // others in their places.
    QStringList io { TrimmedField(head, "IDCAPITOLO"), QString(), L("S"), L("IMP"),
        TrimmedField(head, "CODGESTIMP"), QString() };
    if (OpenDialog(Dialog::CodGest, io) == 1 && UpdateCommitmentCodGest(io[4].trimmed())) {
        Reread(m_data->CFCodGestImp);
        Reread(head);
        ShowCommitmentHeader();
    }
    BtnAnnullaClick();
}

// --- invoices of the three kinds ----------------------------------------------------------------------

QStringList TFormGestSpesa::invoiceDialogKeys(const QString& mode) const
{
    // The three cases must give ten entries in the same order, because the dialog gets them by
    // position: creditor and centre, commitment, liquidation and payment order keys, then the
    // kind's number at index 8 and the mode at index 9. Keys of a later stage are left empty, so a
    // commitment has blanks at indexes 4 to 7. The caller has to have tested m_data.
    switch (CurrentKind()) {
    case KindLiquidation: {
        TDataSet* d = m_data->CFDettLiq;
        return { TrimmedField(d, "IDCREDDEB"), TrimmedField(d, "NUMCDR"), TrimmedField(d, "IDIMP"),
            TrimmedField(d, "NUMDETTIMP"), TrimmedField(d, "IDLIQ"), TrimmedField(d, "NUMDETTLIQ"), QString(),
            QString(), L("5"), mode };
    }
    case KindPaymentOrder: {
        TDataSet* d = m_data->CfDettMan;
        return { TrimmedField(d, "IDCREDDEB"), TrimmedField(d, "NUMCDR"), TrimmedField(d, "IDIMP"),
            TrimmedField(d, "NUMDETTIMP"), TrimmedField(d, "IDLIQ"), TrimmedField(d, "NUMDETTLIQ"),
            TrimmedField(d, "IDMAND"), TrimmedField(d, "NUMDETTMAND"), L("6"), mode };
    }
    default: {
        TDataSet* d = m_data->CFDettImp;
        return { TrimmedField(d, "IDCREDDEB"), TrimmedField(d, "NUMCDR"), TrimmedField(d, "IDIMP"),
            TrimmedField(d, "NUMDETTIMP"), QString(), QString(), QString(), QString(), L("4"), mode };
    }
    }
}

void TFormGestSpesa::InvoiceInsertClick()
{
    if (!m_data)
        return;
    const int k = CurrentKind();
    // The outcome is kept because a refused bracket still shows the page, but must not touch the
    // mode at the end.
    const bool bracket = ModifyBracket();
    if (bracket) {
        QLabel* empty = k == KindLiquidation ? LEmptyFattLiq : k == KindPaymentOrder ? LEmptyFattMan : LEmptyFattImp;
        controls::TCVwwDBGrid* grid = k == KindLiquidation ? DBGridFattLiq : k == KindPaymentOrder ? DBGridFattMan : DBGridFattImp;
        // The grid takes the place of the empty-list label while the dialog is open;
        // ShowInvoicePage, called below in every case, settles the page afterwards.
        empty->hide();
        grid->show();
        QStringList io = invoiceDialogKeys(ModeInserimento);
        OpenDialog(Dialog::CollegaFat, io);
        // whatever the dialog answered: it may have linked some before cancelling
        switch (k) {
        case KindLiquidation: Reread(m_data->CFFattLiq); break;
        case KindPaymentOrder:
            // A payment order needs three re-reads, and the label's total is summed after them,
            // from the rows of CFDettRit just read.
            Reread(m_data->CFFattMan);
            Reread(m_data->CFDettRit);
            Reread(m_data->CfDettMan);
            LImportoImpRit->setText(FormatCurrency(Amount::fromCents(form::SumAmount(m_data->CFDettRit, "IMPRITMAND"))));
            break;
        default:
            // For a commitment the detail is read again along with its invoices; a liquidation
            // re-reads its invoices alone.
            Reread(m_data->CFFattImp);
            Reread(m_data->CFDettImp);
            break;
        }
    }
    ShowInvoicePage();
    if (bracket)
        SetFormMode(ModeRicerca);
}

void TFormGestSpesa::InvoiceUpdateClick()
{
    if (!m_data)
        return;
    const int k = CurrentKind();
    TDataSet* invoices = k == KindLiquidation ? m_data->CFFattLiq : k == KindPaymentOrder ? m_data->CFFattMan : m_data->CFFattImp;
    const bool bracket = ModifyBracket();
    if (bracket) {
        // A change needs an existing invoice. Without one the user gets the message, and the
        // bracket is still closed below.
        if (IsEmpty(invoices)) {
            ShowMsgDlg(tr("Collegamento Fatture"), tr("Non e' stata selezionata alcuna fattura"), IconInfo, BtnOk);
        } else {
            QStringList io = invoiceDialogKeys(ModeModifica);
            OpenDialog(Dialog::CollegaFat, io);
            // Done without looking at the answer, as after an insertion.
            Reread(invoices);
            if (k == KindPaymentOrder)
                Reread(m_data->CFDettRit);
        }
    }
    ShowInvoicePage();
    if (bracket)
        SetFormMode(ModeRicerca);
}

void TFormGestSpesa::ShowInvoiceFooter()
{
    if (!m_data)
        return;
    const int k = CurrentKind();
    TCVOraQuery* list = k == KindLiquidation ? m_data->CFFattLiq : k == KindPaymentOrder ? m_data->CFFattMan : m_data->CFFattImp;
    TDataSource* details = k == KindLiquidation ? m_data->DSDettLiq : k == KindPaymentOrder ? m_data->DSDettMan : m_data->DSDettImp;
    QLabel* total = k == KindLiquidation ? LTotFattLiq : k == KindPaymentOrder ? LTotFattMan : LTotFattImp;
    // Stays at zero when the list has no rows, has no text or the sum cannot be opened, so the
    // label never keeps the total of the detail shown before.
    qint64 cents = 0;
    if (form::HasRows(list) && !list->sql().isEmpty()) {
        // the list's own text, its values bound from the detail shown
        TCVOraQuery sum(session(), L("SELECT SUM(IMPFIN) AS TOTALE FROM (") + list->sql() + L(") t"));
        // Set before the query is opened, because the list's parameters take their values from
        // this source.
        sum.setMasterSource(details);
        if (openSafe(&sum) && !sum.isEmpty()) {
            // SUM over no rows gives NULL rather than 0, hence the test.
            const QVariant v = sum.fieldByName(L("TOTALE"))->value();
            // The sum is already in cents: 12550 stands for 125.50. Rounding brings a double such
            // as 12549.9999 back to 12550, where a plain cast would lose a cent.
            cents = v.isNull() ? 0 : qint64(std::llround(v.toDouble()));
        }
    }
    total->setText(FormatCurrency(Amount::fromCents(cents)));
}

void TFormGestSpesa::ViewInvoiceXmlClick()
{
    if (!m_data)
        return;
    const QString caption = tr("Visualizzazione XML");
    // Only the payment order has a list of its own here; any other kind reads the commitment's
    // invoices.
    TDataSet* invoices = CurrentKind() == KindPaymentOrder ? m_data->CFFattMan : m_data->CFFattImp;
    const QString sheet = option(L("FATXSL")).trimmed();
    // The folder comes from the invoice row, the style sheet's name from the option, and the sheet
    // is looked for in the same folder as the invoice.
    const QString folder = InvoiceFolder(TrimmedField(invoices, "DIRFILE"));
    const QString name = TrimmedField(invoices, "NOMEFILE");
    if (sheet.isEmpty()) {
        ShowMsgDlg(caption, tr("Foglio di Stile non impostato nelle paramentrizzazioni"), IconInfo, BtnOk);
        return;
    }
    const QString sheetPath = folder + L("/") + sheet;
    // The name is tested ahead of the disk, so a name with a separator in it is refused without
    // the path being looked up.
    if (!PlainFileName(sheet) || !QFileInfo(sheetPath).isFile()) {
        ShowMsgDlg(caption, tr("Foglio di Stile non presente nel Path di rete specificato"), IconInfo, BtnOk);
        return;
    }
    // NOMEFILE holds the name without its extension: F001 is read from F001.xml and shown as
    // F001.html.
    const QString xmlPath = folder + L("/") + name + L(".xml");
    if (!PlainFileName(name) || !QFileInfo(xmlPath).isFile()) {
        ShowMsgDlg(caption, tr("Il file non è presente nel path di importazione."), IconInfo, BtnOk);
        return;
    }
    // The page is written to the session's temporary folder, so nothing is added to the folder the
    // invoices are imported from.
    const QString page = QDir(SessionTempFolder()).filePath(name + L(".html"));
    QString reason;
    // The transformation fills in the reason, which the message shows next to the file's path;
    // nothing is opened after a failure.
    if (!TransformXmlFile(xmlPath, sheetPath, page, &reason)) {
        ShowMsgDlg(caption, tr("La fattura %1 non può essere mostrata: %2").arg(QDir::toNativeSeparators(xmlPath), reason), IconError, BtnOk);
        return;
    }
    table::OpenDocument(page);
}

// --- purchase orders ----------------------------------------------------------------------------------

void TFormGestSpesa::RecomputeOrderTotals()
{
    if (!m_data)
        return;
    TDataSet* detail = m_data->CFDettImp;
    TField* committed = form::HasRows(detail) ? detail->findField(L("IMPEGNATO")) : nullptr;
    // With no orders, or no committed amount to compare them with, both labels stay as they are.
    if (!form::HasRows(m_data->CMOrdini) || !committed || committed->isNull())
        return;
    const qint64 ordered = form::SumAmount(m_data->CMOrdini, "IMPTOTORD");
    LTotOrdini->setText(FormatCurrency(Amount::fromCents(ordered)));
    // What is left of the commitment: 1000.00 committed and 350.00 ordered give 100000 - 35000 =
    // 65000 cents, shown as 650.00. Orders above the committed amount give a negative figure.
    LImportoOrdDaOrd->setText(FormatCurrency(Amount::fromCents(committed->asAmount().cents() - ordered)));
}

// The order the dialog creates belongs to the commitment detail: it is made under the commitment's lock.
void TFormGestSpesa::BtnInsImpOrdClick()
{
    if (!m_data || !BeginCommitmentLock())
        return;
    QStringList io{CurrentIdImp(), NumDettImp, ModeInserimento};
    OpenDialog(Dialog::DettOrd, io);
    // The lock is given back as soon as the dialog closes, before the reading and the totals,
    // which do not need it.
    EndCommitmentLock();
    Reread(m_data->CMOrdini);
    RecomputeOrderTotals();
}

void TFormGestSpesa::BtnUpdImpOrdClick()
{
    if (!m_data)
        return;
    // A change locks the purchase order, not the commitment as an insertion does, and the dialog
    // opens only if that lock is obtained.
    if (form::HasRows(m_data->CMOrdini) && LockPurchaseOrder()) {
        QStringList io{CurrentIdImp(), NumDettImp, ModeModifica};
        OpenDialog(Dialog::DettOrd, io);
    }
    // Read again even when the dialog was not opened.
    Reread(m_data->CMOrdini);
    RecomputeOrderTotals();
}

// --- other commitment operations ----------------------------------------------------------------------

void TFormGestSpesa::CupCigClick()
{
    if (!m_data)
        return;
    switch (CurrentKind()) {
    case KindLiquidation: return;
    case KindPaymentOrder: {
        // the codes are a detail's: without one there is nothing to change
        if (!form::HasRows(m_data->CfDettMan) || !BeginPaymentOrderEdit())
            return;
        // The detail's present codes are the dialog's starting values, and the edited ones come
        // back in the same two places.
        TDataSet* d = m_data->CfDettMan;
        QStringList io { TrimmedField(d, "CODCUP"), TrimmedField(d, "CODCIG") };
        if (OpenDialog(Dialog::Cup, io) == 1 && UpdateCupCig(L("M"), io[0].trimmed(), io[1].trimmed())) {
            Reread(d);
            ShowCurrentMovement();
        }
        // The edit ends after the re-read and the display, whether the codes were changed, refused
        // or left alone.
        EndPaymentOrderEdit();
        return;
    }
    default: {
        // Rows are tested first, so that no lock is taken when there is no detail to change.
        if (!form::HasRows(m_data->CFDettImp) || !BeginCommitmentLock())
            return;
        TDataSet* d = m_data->CFDettImp;
        QStringList io { TrimmedField(d, "CODCUP"), TrimmedField(d, "CODCIG") };
        // The same steps as for the payment order, with the commitment's lock as the bracket and
        // another kind letter for the update.
        if (OpenDialog(Dialog::Cup, io) == 1 && UpdateCupCig(L("I"), io[0].trimmed(), io[1].trimmed())) {
            Reread(d);
            ShowCurrentMovement();
        }
        EndCommitmentLock();
        return;
    }
    }
}

void TFormGestSpesa::BtnCambioCapClick()
{
    if (!m_data || !ModifyButtonBracket())
        return;
    // Taken before the dialog, because the refresh can leave the list on another row and the
    // commitment has to be found again by its id.
    const QString id = CurrentIdImp();
    QStringList io{id, FormMode, ChosenYear(), L("S")};
    if (OpenDialog(Dialog::CambioCap, io) == 1) {
        BtnRefreshClick();
        // Must stand between the refresh and the display: the first may move the row, the second
        // shows the current one.
        LocateNumber(m_data->CfImpegni, "IDIMP", id);
        ShowCurrentMovement();
    }
    SetFormMode(ModeRicerca);
}

void TFormGestSpesa::BtnClassificazioniClick()
{
    QStringList io;
    switch (CurrentKind()) {
    // Liquidations have no classification dialog here. The other kinds pass the movement's id and
    // a number that tells the dialog which kind it is.
    case KindLiquidation: return;
    case KindPaymentOrder: io = QStringList{CurrentIdMand(), L("2")}; break;
    default: io = QStringList{CurrentIdImp(), L("0")}; break;
    }
    OpenDialog(Dialog::Class, io);
}

void TFormGestSpesa::BtnLkAttoClick()
{
    if (!m_data)
        return;
    const int k = CurrentKind();
    // Here the act and the object come from the detail row, not from the header's edits as in
    // BtnModificaOggettoClick.
    TDataSet* d = k == KindLiquidation ? static_cast<TDataSet*>(m_data->CFDettLiq)
                  : k == KindPaymentOrder ? static_cast<TDataSet*>(m_data->CfDettMan)
                                          : static_cast<TDataSet*>(m_data->CFDettImp);
    controls::TCVDBLookupCombo* centre = k == KindLiquidation ? EdtCDRLiq : k == KindPaymentOrder ? EdtCDRMan : EdtCdrImp;
    // The object is read with Field, untrimmed and in every language. The last entry is 1 where
    // BtnModificaOggettoClick passes 0; nothing is read back from the dialog, so no bracket is
    // opened.
    QStringList io { TrimmedField(d, "IDATTO"), Field(d, "OGGETTO"),
        centre ? centre->LookupValue().trimmed() : QString(), L("1") };
    OpenDialog(Dialog::Oggetto, io);
}

void TFormGestSpesa::CostCentresClick(bool ownCentres)
{
    // a split is a detail's
    if (!m_data || !form::HasRows(m_data->CFDettImp) || !BeginTemporaryModify())
        return;
    // The form's own centres bring the first tab to the front; the Zorak ones leave the current
    // tab as it is.
    if (ownCentres)
        PageControl1->setCurrentIndex(0);
    TDataSet* d = m_data->CFDettImp;
    // The first entry tells the dialog which of the two splits to edit, and the same flag picks
    // the list re-read below.
    QStringList io { ownCentres ? L("1") : L("0"), TrimmedField(d, "IDIMP"), TrimmedField(d, "NUMDETTIMP"),
        L("0") };
    OpenDialog(Dialog::DettCdC, io);
    Reread(ownCentres ? m_data->CfDettFinPerCdC : m_data->CfDettFinPerCdCZorak);
    ShowCostCentreSplit();
    // If the user was already modifying the movement, that edit goes on.
    EndTemporaryModify();
}

void TFormGestSpesa::BtnDuplicaClick()
{
    if (!m_data || !form::HasRows(m_data->CFDettImp) || !BeginTemporaryModify())
        return;
    // Asked inside the bracket, because the copy reaches other details than the one on screen. Any
    // answer but yes copies nothing and just ends the bracket.
    if (ShowMsgDlg(tr("Gestione Spese"),
                   tr("I cdc Zorak del dettaglio corrente verranno duplicati su tutti i dettagli dell'impegno con cdc non assegnato. "
                      "Sicuri di volere continuare?"),
                   IconWarning, BtnSi | BtnNo) == ResultYes)
        CopyZorakCentres();
    EndTemporaryModify();
}

// --- residual items -----------------------------------------------------------------------------------

void TFormGestSpesa::SetCommitmentGridTitles(bool residual)
{
    // Only the title of IMPINI depends on the flag; the full set is passed both times.
    // QT_TRANSLATE_NOOP marks the texts for the translators and leaves them as they are at this
    // point.
    form::SetColumnTitles(
        DBGridImp,
        {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")}, {"NUMIMP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Numero")},
         {"DTAIMP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")}, {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")},
         {"CAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cap.")}, {"ART", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Art.")},
         {"DESESTESA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Atto")}, {"NUMCDR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "C.d.R.")},
         {"IMPINI", residual ? QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Residuo") : QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Impegnato")},
         {"IMPRES", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Mand. da emettere")}});
}

void TFormGestSpesa::BtnResiduiClick()
{
    if (!m_data || !m_views || FormFunction != FunctionCommitments)
        return;
    // The button has toggled by the time its click arrives, so checked means the residual items
    // are being entered.
    if (BtnResidui->isChecked())
        enterResidualItems();
    else
        leaveResidualItems();
}

// Swaps the texts of the chapter tree, the list and the head for the residual ones and keeps the
// old texts in members for leaveResidualItems. The two must alternate: entering twice in a row
// would overwrite the kept texts with the residual ones.
void TFormGestSpesa::enterResidualItems()
{
    const int year = ChosenYear().toInt();
    // ApplyChapterTreeFilter does nothing while this button is checked. setChecked does not emit
    // clicked, so the handler is called by hand.
    BtnViewAll->setChecked(false);
    BtnViewAllClick();
    // Locked until the residual items are left, since the views and the title are made for the
    // year chosen on entry.
    DBLKEser->setEnabled(false);
    // the views of what was still open at the end of the year before
    const QString chapters = GetResidualChapterView();
    const QString commitments = GetResidualCommitmentView();
    ViewImp = commitments;
    // Without a view name the text is left empty, instead of a SELECT with no table after FROM.
    const QString residualList = commitments.isEmpty() ? QString() : L("SELECT * FROM ") + commitments;
    // the chapters of every year
    if (movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance()) {
        TCVOraQuery* c = g->CfCapitoliPeg;
        c->close();
        c->setSql(g->DefaultSql(c));
        // The filter set below no longer has the year's parameter, so the master that supplied it
        // is detached. Leaving puts both back.
        c->setMasterSource(nullptr);
        c->setFilterSql(L("APP = 'S'"));
        openSafe(c);
    }
    TCVOraQuery* tree = m_views->CFImpPEG;
    // Kept before setSql replaces it.
    m_keptChapterTreeSql = tree->sql();
    tree->close();
    tree->setSql(chapters.isEmpty() ? QString() : L("SELECT * FROM ") + chapters);
    ChkFiltroCollegati->setEnabled(false);
    ChkFiltroCollegati->setChecked(false);
    // Called while the tree is closed, so that it opens with the filter already in place. With
    // BtnResidui checked the linked-chapters condition is off, and chapter and manager still
    // apply.
    ApplyChapterTreeFilter();
    openSafe(tree);
    TCVOraQuery* list = m_views->CfImpegni;
    m_keptViewListSql = list->sql();
    list->close();
    list->setSql(residualList);
    // The list follows the manager or the chapter, according to the page in front at this moment;
    // the managers' page is hidden further down.
    list->setFilterSql(PCViste->currentWidget() == TSResp ? L("CODRESP =:CODRESP") : L("IDCAPITOLO = :IDCAPITOLO"));
    openSafe(list);
    TCVOraQuery* head = m_data->CfImpegni;
    m_keptHeadSql = head->sql();
    head->close();
    // The head's usual condition would keep out commitments of earlier years, so it is dropped;
    // the text kept above still has it.
    head->setSql(WithoutWhere(m_keptHeadSql));
    openSafe(head);
    m_views->CfImpResidui->close();
    // The query is given its text here but is not opened.
    m_views->CfImpResidui->setSql(residualList);
    QPalette p = LTitle->palette();
    p.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    LTitle->setPalette(p);
    // Read before the new title is set, or leaving would restore the residual one.
    m_keptTitle = LTitle->text();
    // The residual items are those at the close of the year before: with 2024 chosen the title
    // ends in 31/12/2023.
    LTitle->setText(tr("residui al 31/12/") + QString::number(year - 1));
    SetCommitmentGridTitles(true);
    SpeedButton2->setEnabled(false);
    BtnInserimento->setEnabled(false);
    PCViste->setTabVisible(PCViste->indexOf(TSResp), false);
}

// Undoes enterResidualItems step by step: each query is closed, gets back its text and is opened
// again. It relies on the texts kept on entry.
void TFormGestSpesa::leaveResidualItems()
{
    BtnViewAll->setChecked(false);
    BtnViewAllClick();
    DBLKEser->setEnabled(true);
    ViewImp = GetCommitmentView();
    if (movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance()) {
        TCVOraQuery* c = g->CfCapitoliPeg;
        c->close();
        c->setSql(g->DefaultSql(c));
        // Master and filter go back together, because :ESER takes its value from the year row of
        // this source.
        c->setMasterSource(m_views->DSEser);
        c->setFilterSql(L("ESER = :ESER AND APP = 'S'"));
        openSafe(c);
    }
    TCVOraQuery* tree = m_views->CFImpPEG;
    tree->close();
    tree->setSql(m_keptChapterTreeSql);
    openSafe(tree);
    ChkFiltroCollegati->setEnabled(true);
    ChkFiltroCollegati->setChecked(false);
    // Both BtnResidui and the check box are off by now, so on commitments this brings back the
    // restriction to linked chapters.
    ApplyChapterTreeFilter();
    TCVOraQuery* list = m_views->CfImpegni;
    list->close();
    list->setSql(m_keptViewListSql);
    // The manager or chapter condition set on entry is removed; no earlier filter text was kept.
    list->setFilterSql(QString());
    openSafe(list);
    TCVOraQuery* head = m_data->CfImpegni;
    head->close();
    head->setSql(m_keptHeadSql);
    openSafe(head);
    m_views->CfImpResidui->close();
    QPalette p = LTitle->palette();
    // Back to dark blue from the maroon that marks the residual items.
    p.setColor(QPalette::WindowText, QColor(0x00, 0x40, 0x80));
    LTitle->setPalette(p);
    LTitle->setText(m_keptTitle);
    SetCommitmentGridTitles(false);
    SpeedButton2->setEnabled(true);
    PCViste->setTabVisible(PCViste->indexOf(TSResp), true);
    // Comes last, when the lists and buttons are back in place, so that the controls are set from
    // the final state.
    UpdateControls();
}

// --- connections ----------------------------------------------------------------------------------------

void TFormGestSpesa::connectCommitmentOps()
{
    // To be run once for a form: Qt adds a connection at each call, and a second run would make
    // every click act twice. Insertion and change share one handler and differ in the flag.
    Connect(btnInsImpImp, this, [this] { CommitmentDetailClick(false); });
    Connect(BtnUpdImpImp, this, [this] { CommitmentDetailClick(true); });
    Connect(BtnInsImpVar, this, [this] { CommitmentVariationClick(false); });
    Connect(BtnUpdImpVar, this, [this] { CommitmentVariationClick(true); });
    Connect(BtnStornaTest, this, [this] { BtnStornaTestClick(); });
    // One handler serves the three pages and asks CurrentKind() at the moment of the click.
    for (QPushButton* b : {BtnModificaOggettoImp, BtnModificaOggettoLiq, BtnModificaOggettoMan})
        Connect(b, this, [this] { BtnModificaOggettoClick(); });
    form::OnLabelClick(LblDestLkp, [this] { LblDestLkpClick(); });
    form::OnLabelClick(LblCodGestImp, [this] { LblCodGestImpClick(); });
    form::OnLabelClick(LblBecImp, [this] { LblBecImpClick(); });
    for (QPushButton* b : {BtnInsImpFat, BtnInsLiqFat, BtnInsManFat})
        Connect(b, this, [this] { InvoiceInsertClick(); });
    for (QPushButton* b : {BtnUpdImpFat, BtnUpdLiqFat, BtnUpdManFat})
        Connect(b, this, [this] { InvoiceUpdateClick(); });
    for (QPushButton* b : {BtnViewXMLImp, BtnViewXMLMan})
        Connect(b, this, [this] { ViewInvoiceXmlClick(); });
    // The footer's total costs a query, so it is worked out when the invoice page comes to the
    // front and not at each change of tab.
    const std::pair<QTabWidget*, QWidget*> invoicePages[] = {{PCDettagliImp, TSFatImp}, {PCDettagliLiq, TSFatLiq}, {PCDettagliMan, TSFatMan}};
    // The pair's two names are copied into the lambda under their own names, because a C++17
    // lambda cannot capture a structured binding by reference or default and the loop variables
    // end before the signal comes.
    for (const auto& [tabs, page] : invoicePages)
        if (tabs && page)
            connect(tabs, &QTabWidget::currentChanged, this, [this, tabs = tabs, page = page] {
                if (tabs->currentWidget() == page)
                    ShowInvoiceFooter();
            });
    connect(PCDettagliImp, &QTabWidget::currentChanged, this, [this] {
        if (PCDettagliImp->currentWidget() == TSOrdini && m_data) {
            // Opened on the first visit to the page; later visits keep the rows and just work out
            // the totals again. The orders come before their lines, which depend on the chosen
            // order.
            if (!m_data->CMOrdini->active())
                openSafe(m_data->CMOrdini);
            // the lines of the order chosen in the grid above
            if (!m_data->CMDettOrd->active())
                openSafe(m_data->CMDettOrd);
            RecomputeOrderTotals();
        }
    });
    Connect(BtnInsImpOrd, this, [this] { BtnInsImpOrdClick(); });
    Connect(BtnUpdImpOrd, this, [this] { BtnUpdImpOrdClick(); });
    for (QPushButton* b : {BtnCupCigImp, BtnCambiaCupCig})
        Connect(b, this, [this] { CupCigClick(); });
    Connect(BtnCambioCap, this, [this] { BtnCambioCapClick(); });
    Connect(BtnClassificazioni, this, [this] { BtnClassificazioniClick(); });
    for (QPushButton* b : {BtnLkAttoImp, BtnLkAttoLiq, BtnLkAttoMan})
        Connect(b, this, [this] { BtnLkAttoClick(); });
    Connect(BtnUpdCorvan, this, [this] { CostCentresClick(true); });
    Connect(BtnUpdZorak, this, [this] { CostCentresClick(false); });
    Connect(BtnDuplica, this, [this] { BtnDuplicaClick(); });
    // A double click on a grid does the same as the button for its split, with the same flag.
    if (DBGridCdC)
        connect(DBGridCdC, &QAbstractItemView::doubleClicked, this, [this] { CostCentresClick(true); });
    if (DBGridCdCZorak)
        connect(DBGridCdCZorak, &QAbstractItemView::doubleClicked, this, [this] { CostCentresClick(false); });
    // Bound to clicked and not toggled, so that setChecked from code does not switch the lists.
    // Connect takes push buttons, and this is a tool button.
    if (BtnResidui)
        connect(BtnResidui, &QToolButton::clicked, this, [this] { BtnResiduiClick(); });
}

} // namespace corvan::expenditure
