/*
 * Builds four modal dialogs in code and runs them through static entry points. Each entry point
 * creates its dialog as a local object, fills it, calls run and, where it has results, copies them
 * from the widgets or fields into reference arguments before the dialog is destroyed. The dialogs
 * work on datasets of shared data modules (debtors, generated orders, chapters, cost centres), so
 * they move the current row of those datasets and reset filters on them. Handlers copy what the
 * user picks into plain fields such as StampDuty or IdCapitolo, and the results are taken from
 * there.
 */
#include "revenue/FrmQuietanzeDialogs.h"

#include "budget/structure/FramCapArt.h"
#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "values/TextHelpers.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "creditors/FramCredDeb.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmBolloMand.h"
#include "movements/FrmDlgCodGest.h"
#include "revenue/FrmDlgImpDest.h"
#include "revenue/data/DMGestEntrata.h"
#include "revenue/data/DMQuietanze.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::revenue {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Trims the value, so the callers can test a code with isEmpty and convert it with toLongLong even
// when the column is padded with blanks.
QString Current(TDataSet* d, const char* field)
{
    return table::Field(d, field).trimmed();
}

// May return null. The callers test it and then go on without chapters or cost centres instead of
// failing.
movements::TDMGestGenerale* General() { return movements::TDMGestGenerale::instance(); }

// Hands the label back so that it can wrap a TrCaption call and be assigned to its member in one
// expression.
QLabel* Named(QLabel* label, const char* name)
{
    label->setObjectName(L(name));
    return label;
}

// A code and its description as the pages show them: "code - description", empty without a code.
QString CodeText(const QString& code, const QString& description)
{
    return code.trimmed().isEmpty() ? QString() : code.trimmed() + L(" - ") + description;
}

} // namespace

// --- debtor and notes -------------------------------------------------------------------------------

TFormDlgDebQuiet::TFormDlgDebQuiet(TDMQuietanze* data, bool multiple)
    : TAttributeDialog(L("FormDlgDebQuiet")), m_data(data), m_multiple(multiple)
{
    // The constructor builds the same widgets for both uses of the dialog and chooses between them
    // only by visibility and enabling, so the handlers never have to test a widget for null.
    auto* root = new QVBoxLayout(this);
    LblTitolo = Named(TrCaption(new QLabel(this), QT_TR_NOOP("APPLICA LA MODIFICA DEL DEBITORE E DELLE NOTE SU TUTTI I MOVIMENTI SELEZIONATI"), tr),
                      "LblTitolo");
    root->addWidget(LblTitolo);
    FramCredDeb = new creditors::TFramCredDeb(this);
    FramCredDeb->setObjectName(L("FramCredDeb"));
    root->addWidget(FramCredDeb);
    auto* grid = new QGridLayout;
    int row = 0;
    // Adds one caption and value pair to the grid. `row` is captured by reference and advances
    // with each call, so the order of the calls is the order on screen.
    const auto detail = [&](QLabel*& value, const char* name, const char* caption) {
        grid->addWidget(TrCaption(new QLabel(this), caption, tr), row, 0);
        value = Named(new QLabel(this), name);
        grid->addWidget(value, row++, 1);
    };
    detail(LblCodFisc, "LblCodFisc", QT_TR_NOOP("Cod. Fiscale"));
    detail(LblPIva, "LblPIva", QT_TR_NOOP("P.IVA"));
    detail(LblTelefono, "LblTelefono", QT_TR_NOOP("Telefono"));
    detail(LblCellulare, "LblCellulare", QT_TR_NOOP("Cellulare"));
    detail(LblFax, "LblFax", QT_TR_NOOP("Fax"));
    detail(LblEmail, "LblEmail", QT_TR_NOOP("e-mail"));
    detail(LblIndirizzo, "LblIndirizzo", QT_TR_NOOP("Indirizzo"));
    root->addLayout(grid);
    auto* notes = new QHBoxLayout;
    LblNote = Named(TrCaption(new QLabel(this), QT_TR_NOOP("Note"), tr), "LblNote");
    ChkNote = TrCaption(new QCheckBox(this), QT_TR_NOOP("Note"), tr);
    ChkNote->setObjectName(L("ChkNote"));
    notes->addWidget(LblNote);
    notes->addWidget(ChkNote);
    root->addLayout(notes);
    MemNote = new controls::TCVMemo(this);
    MemNote->setObjectName(L("MemNote"));
    MemNote->SetMultiLanguage(true);
    root->addWidget(MemNote);
    addButtons(root);
    // Removes every connection from the button to this dialog before Conferma is connected. With
    // another handler left on the click, the dialog could close although Conferma had refused the
    // input.
    disconnect(BtnConferma, nullptr, this, nullptr);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(ChkNote, &QCheckBox::clicked, this, [this] { ChkNoteClick(); });
    // The debtor can change through the frame's own signal or by typing an id and leaving the
    // edit, and both ways must refresh the labels.
    connect(FramCredDeb, &creditors::TFramCredDeb::creditorChanged, this, [this] { CaricaDebitore(); });
    connect(FramCredDeb->EdtIdCredDeb, &controls::TCVEdit::OnExit, this, [this] { CaricaDebitore(); });

    // With several receipts the title and the checkbox show, and the notes start disabled until
    // the box is ticked. With one receipt a plain label takes the place of the checkbox and the
    // notes can be edited at once.
    LblTitolo->setVisible(multiple);
    ChkNote->setVisible(multiple);
    LblNote->setVisible(!multiple);
    MemNote->setEnabled(!multiple);
    retranslateUi();
}

void TFormDlgDebQuiet::retranslateUi()
{
    SetTrCaption(this, m_multiple ? QT_TR_NOOP("Modifica Multipla") : QT_TR_NOOP("Modifica Movimento"), tr, CaptionRole::WindowTitle);
    RetranslateCaptions(this);
    if (BtnConferma) {
        BtnConferma->setText(tr("Conferma"));
        BtnAnnulla->setText(tr("Annulla"));
    }
    // The tooltip of the notes is not a registered caption, so it is set again here in the current
    // language. The call also brings the memo's enabled state into line with the checkbox.
    ChkNoteClick();
}

// For one receipt it returns at once and the memo keeps the state set by the constructor. For
// several, the checkbox decides whether the notes can be edited, which matches the "S" or "N" that
// ShowFormMultipla returns.
void TFormDlgDebQuiet::ChkNoteClick()
{
    if (!m_multiple)
        return;
    MemNote->setEnabled(ChkNote->isChecked());
    MemNote->setToolTip(ChkNote->isChecked() ? tr("Modifica le anche le note") : tr("Non modificare le note"));
}

// Looks the id up in the shared debtor list, opening the list if needed. A successful locate moves
// the list's current row, and the labels are read from that row.
void TFormDlgDebQuiet::CaricaDebitore()
{
    const QString id = FramCredDeb->EdtIdCredDeb->GetText().trimmed();
    TDataSet* debtors = m_data->CFAnagrDeb;
    if (!debtors->active())
        debtors->open();
    const bool found = !id.isEmpty() && debtors->locate(L("IDCREDDEB"), id.toLongLong());
    // Each label is written whether or not the debtor was found, so the details of the previous
    // debtor cannot stay beside an unknown or empty id.
    const auto show = [&](QLabel* label, const char* field) { label->setText(found ? Current(debtors, field) : QString()); };
    show(LblCodFisc, "CODFISC");
    show(LblPIva, "PARTIVA");
    show(LblTelefono, "TELEFONO");
    show(LblCellulare, "CELLULARE");
    show(LblFax, "FAX");
    show(LblEmail, "EMAIL");
    show(LblIndirizzo, "INDIRIZZO");
}

// Closes the dialog with 1 only when a debtor is given and, for one receipt, the stored function
// has succeeded. Any other outcome returns false and leaves the dialog open with what the user
// typed.
bool TFormDlgDebQuiet::Conferma()
{
    const QString debtor = FramCredDeb->EdtIdCredDeb->GetText().trimmed();
    if (debtor.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Campi obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    if (!m_multiple) {
        // The list is positional, so its order must match the parameters of the stored function.
        // The receipt is the current row of CTRilevRegol at this moment, which means that row must
        // not move while the dialog is open.
        QStringList args{Current(m_data->CTRilevRegol, "IDRILEVREGOL"), debtor, MemNote->GetMLText(), L("S"), GetSessionCode()};
        if (!CallStoredFunction(proc(), L("pkRilevRegolTes"), L("fnCTRilevRegol021Upd"), args))
            return false;
    }
    done(1);
    return true;
}

int TFormDlgDebQuiet::ShowForm(const QString& idCredDeb, const QString& notes)
{
    TDMQuietanze* data = TDMQuietanze::instance();
    // Without the data module there is nothing to edit, and the caller gets 2 instead of the 1 of
    // a confirmed dialog.
    if (!data)
        return 2;
    TFormDlgDebQuiet d(data, false);
    // The frame gets the session of the debtor query before Inizializza, and the id is set only
    // after both. CaricaDebitore then fills the labels, because setting the text from code is not
    // the same as leaving the edit.
    d.FramCredDeb->SetSession(data->CFAnagrDeb->session());
    d.FramCredDeb->Inizializza(L("D"));
    d.FramCredDeb->EdtIdCredDeb->SetText(idCredDeb);
    d.FramCredDeb->EdtIdCredDebChange();
    d.MemNote->SetMLText(notes);
    d.CaricaDebitore();
    const int result = d.run();
    d.FramCredDeb->Chiudi();
    return result;
}

// The three arguments are overwritten after run whatever the result, so the caller must check for
// 1 before using them. Only a missing data module leaves them untouched.
int TFormDlgDebQuiet::ShowFormMultipla(QString& idCredDeb, QString& notes, QString& notesFlag)
{
    TDMQuietanze* data = TDMQuietanze::instance();
    if (!data)
        return 2;
    TFormDlgDebQuiet d(data, true);
    d.FramCredDeb->SetSession(data->CFAnagrDeb->session());
    d.FramCredDeb->Inizializza(L("D"));
    d.FramCredDeb->EdtIdCredDeb->SetText(idCredDeb);
    d.CaricaDebitore();
    const int result = d.run();
    idCredDeb = d.FramCredDeb->EdtIdCredDeb->GetText().trimmed();
    notesFlag = d.ChkNote->isChecked() ? L("S") : L("N");
    // Notes typed before the box was unticked are dropped: with "N" the text returned is empty.
    notes = d.ChkNote->isChecked() ? d.MemNote->GetMLText() : QString();
    d.FramCredDeb->Chiudi();
    return result;
}

// --- generation options -----------------------------------------------------------------------------

QString TFormGeneraRev::StampDutyText(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    if (c.isEmpty())
        return tr("Nessun Bollo");
    if (c == QLatin1String("N"))
        return tr("Esente Da Bollo");
    if (c == QLatin1String("E"))
        return tr("Bollo a Carico Ente");
    if (c == QLatin1String("C"))
        return tr("Bollo a Carico Cliente");
    if (c == QLatin1String("I"))
        return tr("Esente Bollo per IVA");
    if (c == QLatin1String("T"))
        return tr("Bollo a carico Tesoreria");
    return QString();
}

TFormGeneraRev::TFormGeneraRev() : TAttributeDialog(L("FormGeneraRev"))
{
    auto* root = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    LblTesto1 = Named(TrCaption(new QLabel(this), QT_TR_NOOP("Per ognuno dei movimenti selezionati verrà generata una reversale con data "), tr),
                      "LblTesto1");
    line->addWidget(LblTesto1);
    EdtData = new controls::TCVDBDateTime(this);
    EdtData->setObjectName(L("EdtData"));
    line->addWidget(EdtData);
    LblTesto2 = Named(TrCaption(new QLabel(this), QT_TR_NOOP("e relativo accertamento, se non specificato."), tr), "LblTesto2");
    line->addWidget(LblTesto2);
    root->addLayout(line);
    auto* stamp = new QHBoxLayout;
    LblBollo = LookUpLink(this, "LblBollo", QT_TR_NOOP("Bollo"), tr);
    stamp->addWidget(LblBollo);
    LblDesBollo = Named(new QLabel(this), "LblDesBollo");
    LblDesBollo->setText(tr("Esente Bollo per IVA"));
    stamp->addWidget(LblDesBollo, 1);
    root->addLayout(stamp);
    addButtons(root);
    // As in the debtor dialog, the click must reach Conferma alone, since Conferma may keep the
    // dialog open when the date is missing.
    disconnect(BtnConferma, nullptr, this, nullptr);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(LblBollo, &QPushButton::clicked, this, [this] { LblBolloClick(); });
    retranslateUi();
}

void TFormGeneraRev::retranslateUi()
{
    SetTrCaption(this, QT_TR_NOOP("Generazione Reversali"), tr, CaptionRole::WindowTitle);
    RetranslateCaptions(this);
    if (BtnConferma) {
        BtnConferma->setText(tr("Conferma"));
        BtnConferma->setToolTip(tr("Genera Movimenti"));
        BtnAnnulla->setText(tr("Annulla"));
        BtnAnnulla->setToolTip(tr("Annulla Generazione"));
    }
    // The description comes from tr, so it has to be worked out again from the code after a change
    // of language.
    ShowStampDuty();
}

void TFormGeneraRev::ShowStampDuty()
{
    // a code it does not know leaves the label as it was
    const QString text = StampDutyText(StampDuty);
    if (!text.isEmpty())
        LblDesBollo->setText(text);
}

// Works on copies, so leaving the stamp-duty dialog without confirming changes neither the code
// nor the label. The second value that dialog returns is not used here.
void TFormGeneraRev::LblBolloClick()
{
    QString stamp = StampDuty, charge;
    if (movements::TFormBolloMand::ShowFormBollo(false, stamp, charge) == 1) {
        StampDuty = stamp;
        ShowStampDuty();
    }
}

// Tests the date with the same BlankEmptyDate and trim that ShowForm applies to its result, so a
// confirmed dialog never hands back a blank date.
bool TFormGeneraRev::Conferma()
{
    if (BlankEmptyDate(EdtData->GetText()).trimmed().isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Bisogna specificare la data di generazione delle reversali."), IconWarning, BtnOk);
        return false;
    }
    done(1);
    return true;
}

// Proposes the stamp duty of the option MODBOLLOREV and the work date. Without the option the code
// is empty and the label reads "Nessun Bollo". The arguments are filled after a cancel too, so the
// caller has to look at the result first.
int TFormGeneraRev::ShowForm(QString& date, QString& second, QString& stampDuty)
{
    TFormGeneraRev d;
    if (DMMain) {
        // The options are opened on demand, and only on a live connection, because HasOption is
        // asked right after.
        if (!DMMain->CFOpzioni->active() && DMMain->Connection && DMMain->Connection->connected())
            DMMain->CFOpzioni->open();
        d.StampDuty = DMMain->HasOption(L("MODBOLLOREV")) ? DMMain->OptionText(L("MODBOLLOREV")).trimmed() : QString();
        d.EdtData->SetText(DMMain->WorkDate);
    }
    d.ShowStampDuty();
    const int result = d.run();
    date = BlankEmptyDate(d.EdtData->GetText()).trimmed();
    second.clear();
    stampDuty = d.StampDuty;
    return result;
}

// --- orders generated -------------------------------------------------------------------------------

TFormRevGenerate::TFormRevGenerate(TDMQuietanze* data) : TAttributeDialog(L("FormRevGenerate")), m_data(data)
{
    auto* root = new QVBoxLayout(this);
    root->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Reversali Generate"), tr));
    auto* body = new QHBoxLayout;
    DBTreeRev = new controls::TCVDBTreeView(this);
    DBTreeRev->setObjectName(L("DBTreeRev"));
    DBTreeRev->setMinimumWidth(380);
    body->addWidget(DBTreeRev, 1);
    auto* right = new QVBoxLayout;
    // Creates a group box in the right column and returns its grid. The box is stored through the
    // reference, so the value lambda can use it as the parent of its labels.
    const auto box = [&](QGroupBox*& b, const char* name, const char* caption) {
        b = TrCaption(new QGroupBox(this), caption, tr);
        b->setObjectName(L(name));
        right->addWidget(b);
        return new QGridLayout(b);
    };
    QGridLayout* m = box(GbMovimento, "GbMovimento", QT_TR_NOOP("Dati del movimento"));
    int row = 0;
    const auto value = [&](QGridLayout* g, QGroupBox* parent, QLabel*& v, const char* name, const char* caption) {
        g->addWidget(TrCaption(new QLabel(parent), caption, tr), row, 0);
        v = Named(new QLabel(parent), name);
        g->addWidget(v, row++, 1);
    };
    value(m, GbMovimento, LblNumero, "LblNumero", QT_TR_NOOP("Numero"));
    value(m, GbMovimento, LblData, "LblData", QT_TR_NOOP("Data"));
    value(m, GbMovimento, LblImporto, "LblImporto", QT_TR_NOOP("Importo"));
    value(m, GbMovimento, LblOggetto, "LblOggetto", QT_TR_NOOP("Oggetto"));
    value(m, GbMovimento, LblCdr, "LblCdr", QT_TR_NOOP("Centro di Resp."));
    value(m, GbMovimento, LblResp, "LblResp", QT_TR_NOOP("Responsabile"));
    value(m, GbMovimento, LblDeb, "LblDeb", QT_TR_NOOP("Creditore"));
    QGridLayout* c = box(GbCapitolo, "GbCapitolo", QT_TR_NOOP("Dati del Capitolo"));
    // Both boxes share the row counter, so it starts again from 0 for the second grid. Otherwise
    // the chapter rows would begin at 7, after the seven rows of the order.
    row = 0;
    value(c, GbCapitolo, LblEser, "LblEser", QT_TR_NOOP("Esercizio"));
    value(c, GbCapitolo, LblUeb, "LblUeb", QT_TR_NOOP("UEB"));
    value(c, GbCapitolo, LblCap, "LblCap", QT_TR_NOOP("Capitolo"));
    value(c, GbCapitolo, LblArt, "LblArt", QT_TR_NOOP("Articolo"));
    value(c, GbCapitolo, LblDesCap, "LblDesCap", QT_TR_NOOP("Descrizione"));
    right->addStretch(1);
    body->addLayout(right);
    root->addLayout(body, 1);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    // The dialog has a single button, kept in the member BtnConferma but named BtnChiudi. It does
    // not call addButtons, and closing always gives 1.
    BtnConferma = TrCaption(new QPushButton(this), QT_TR_NOOP("Chiudi"), tr);
    BtnConferma->setObjectName(L("BtnChiudi"));
    connect(BtnConferma, &QPushButton::clicked, this, [this] { done(1); });
    bar->addWidget(BtnConferma);
    root->addLayout(bar);

    // The list alternates a caption with a field name, so a node reads like "N° 12 del 01/02/2024
    // - Oggetto : ... - Importo : ...". The captions are marked for the TreeCaptions context,
    // because they are translated there and not by this class.
    DBTreeRev->SetDataSource(data->DSMovGenerati, {controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "N°")), L("NUMREV"), controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "del")), L("DTAREV"), controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "- Oggetto :")), L("OGGETTO"),
                                                   controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "- Importo :")), L("IMPORTO")});
    // Connected after the data source is set. CaricaDati reads the current row of the orders
    // dataset and not the tree item, so the labels depend on the two staying in step.
    connect(DBTreeRev, &QTreeWidget::currentItemChanged, this, [this] { CaricaDati(); });
    retranslateUi();
}

void TFormRevGenerate::retranslateUi()
{
    SetTrCaption(this, QT_TR_NOOP("Reversali Generate"), tr, CaptionRole::WindowTitle);
    RetranslateCaptions(this);
}

// Fills the order box from the current row, then finds that row's chapter in the shared chapter
// list for the second box. No order, a closed list or a chapter that is not in it blanks the
// labels concerned, so nothing is left from the row shown before.
void TFormRevGenerate::CaricaDati()
{
    TDataSet* orders = m_data->CTMovGenerati;
    const bool any = orders->active() && !orders->isEmpty();
    const auto show = [&](QLabel* l, const char* field) { l->setText(any ? table::ShownText(orders->findField(L(field))) : QString()); };
    show(LblNumero, "NUMREV");
    show(LblData, "DTAREV");
    show(LblImporto, "IMPORTO");
    show(LblOggetto, "OGGETTO");
    show(LblCdr, "DESCDR");
    show(LblResp, "DESRESP");
    show(LblDeb, "DESDEB");
    movements::TDMGestGenerale* g = General();
    TDataSet* chapters = g ? g->CfCapitoliPeg : nullptr;
    const QString chapter = any ? Current(orders, "IDCAPITOLO") : QString();
    const bool found = chapters && chapters->active() && !chapter.isEmpty() && chapters->locate(L("IDCAPITOLO"), chapter.toLongLong());
    const auto chap = [&](QLabel* l, const char* field) { l->setText(found ? table::ShownText(chapters->findField(L(field))) : QString()); };
    chap(LblEser, "ESER");
    chap(LblUeb, "UEB");
    chap(LblCap, "CAP");
    chap(LblArt, "ART");
    chap(LblDesCap, "DESANAGRCAP");
}

// Prepares the chapter list for the year before the dialog is built, since CaricaDati only
// searches a list that is already open.
void TFormRevGenerate::ShowForm(const QString& year)
{
    TDMQuietanze* data = TDMQuietanze::instance();
    if (!data)
        return;
    movements::TDMGestGenerale* g = General();
    if (g) {
        g->CfCapitoliPeg->close();
        // Starts again from the default SQL, so conditions added by an earlier use of this shared
        // query do not pile up with the new one.
        g->CfCapitoliPeg->setSql(g->DefaultSql(g->CfCapitoliPeg));
        g->CfCapitoliPeg->addWhereCondition(L("APP='E'"));
        bool ok = false;
        const int y = year.trimmed().toInt(&ok);
        // Only the parsed number goes into the filter: "2024" gives ESER=2024. A year that is not
        // a number gives 1=0, an empty list, so the orders still show but without chapter data.
        g->CfCapitoliPeg->setFilterSql(ok ? L("ESER=%1").arg(y) : L("1=0"));
        g->CfCapitoliPeg->open();
    }
    {
        // The inner block destroys the dialog before the chapter list it reads is closed below.
        TFormRevGenerate d(data);
        // The tree is rebuilt first, and CaricaDati is then called directly so that the boxes are
        // filled even if no change of the current item is signalled.
        d.DBTreeRev->Rebuild();
        d.CaricaDati();
        d.run();
    }
    if (g)
        g->CfCapitoliPeg->close();
}

// --- one chapter for several receipts ---------------------------------------------------------------

TFormDlgCapQuiet::TFormDlgCapQuiet(TDMQuietanze* data, const QString& year) : TAttributeDialog(L("FormDlgCapQuiet")), m_data(data)
{
    movements::TDMGestGenerale* g = General();
    auto* root = new QVBoxLayout(this);
    // The frame accepts a null session and procedure here, when the general module is missing. The
    // same test further down leaves the cost centre combo without a lookup table.
    FramCapArt = new budget::TFramCapArt(g ? g->Session() : nullptr, g ? g->Proc() : nullptr, this);
    FramCapArt->setObjectName(L("FramCapArt"));
    root->addWidget(FramCapArt);
    auto* grid = new QGridLayout;
    LblCodGest = LookUpLink(this, "LblCodGest", QT_TR_NOOP("Cod. Gest."), tr);
    EdtCodGest = Named(new QLabel(this), "EdtCodGest");
    grid->addWidget(LblCodGest, 0, 0);
    grid->addWidget(EdtCodGest, 0, 1, 1, 2);
    LblDest = LookUpLink(this, "LblDest", QT_TR_NOOP("Destinazione"), tr);
    EdtDest = Named(new QLabel(this), "EdtDest");
    grid->addWidget(LblDest, 1, 0);
    grid->addWidget(EdtDest, 1, 1, 1, 2);
    grid->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Oggetto"), tr), 2, 0);
    MemOggetto = new controls::TCVMemo(this);
    MemOggetto->setObjectName(L("MemOggetto"));
    MemOggetto->SetMultiLanguage(true);
    MemOggetto->setMaximumHeight(60);
    grid->addWidget(MemOggetto, 2, 1, 1, 2);
    grid->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Centro di Costo"), tr), 3, 0);
    EdtCdc = new controls::TCVEdit(this);
    EdtCdc->setObjectName(L("EdtCdc"));
    EdtCdc->SetEditMask(L("999999999"));
    grid->addWidget(EdtCdc, 3, 1);
    CmbCdc = new controls::TCVDBLookupCombo(this);
    CmbCdc->setObjectName(L("CmbCdc"));
    if (g) {
        CmbCdc->SetLookupTable(g->DSCentroCostoRicavo);
        CmbCdc->SetLookupField(L("CODCDC"));
        CmbCdc->SetSelected({L("DESCDC\t40\tCentro di costo")});
    }
    grid->addWidget(CmbCdc, 3, 2);
    root->addLayout(grid);
    addButtons(root);
    linkCode(EdtCdc, CmbCdc);
    // Connected before Inizializza and after the labels exist: a chapter id the frame sets while
    // it is being initialised reaches CapitoloChange, which writes to EdtCodGest.
    connect(FramCapArt->IdCapitolo, &QLineEdit::textChanged, this, [this] { CapitoloChange(); });
    connect(LblCodGest, &QPushButton::clicked, this, [this] { LblCodGestClick(); });
    connect(LblDest, &QPushButton::clicked, this, [this] { LblDestClick(); });
    FramCapArt->Inizializza(L("E"), year);
    FramCapArt->ImpostaModo(L("INSERIMENTO"));
    retranslateUi();
}

void TFormDlgCapQuiet::retranslateUi()
{
    SetTrCaption(this, QT_TR_NOOP("Assegnazione multipla del capitolo "), tr, CaptionRole::WindowTitle);
    RetranslateCaptions(this);
    if (BtnConferma) {
        BtnConferma->setText(tr("Conferma"));
        BtnAnnulla->setText(tr("Annulla"));
    }
}

// Runs at each change of the frame's chapter id. It narrows the cost centres to the chapter, then
// replaces the management code, because a code chosen for the previous chapter may not belong to
// the new one.
void TFormDlgCapQuiet::CapitoloChange()
{
    IdCapitolo = FramCapArt->IdCapitolo->GetText().trimmed();
    movements::TDMGestGenerale* g = General();
    if (g)
        g->ImpostaCentriCostoCapitolo(IdCapitolo);
    // Cleared before the early return, so that an emptied chapter leaves no code behind.
    CodGest.clear();
    EdtCodGest->clear();
    if (IdCapitolo.isEmpty())
        return;
    TCVOraQuery* q = m_data->CfCodGestCap;
    // The query is closed and opened again so that it runs with the new chapter. The first row, if
    // it has a code, becomes the proposal, which the user can still change through the link.
    q->close();
    q->paramByName(L("IDCAPITOLO")).setValue(IdCapitolo.toLongLong());
    q->open();
    if (!q->isEmpty() && !Current(q, "CODGEST").isEmpty()) {
        CodGest = Current(q, "CODGEST");
        EdtCodGest->setText(CodeText(CodGest, table::ShownText(q->findField(L("DESGEST")))));
    }
}

// The codes offered depend on the chapter, so without one the link does nothing. The field and its
// label change together, and only after a confirmation.
void TFormDlgCapQuiet::LblCodGestClick()
{
    if (IdCapitolo.isEmpty())
        return;
    QString code = CodGest, description;
    if (movements::TFormDlgCodGest::ShowForm(IdCapitolo, QString(), L("E"), L("ACC"), code, description) == 1) {
        CodGest = code;
        EdtCodGest->setText(CodeText(code, description));
    }
}

void TFormDlgCapQuiet::LblDestClick()
{
    if (IdCapitolo.isEmpty())
        return;
    // The dialog opens on the destination of the current row of CTPEGRilevRegol. The amount is
    // there only because the call needs it, and it is not kept.
    QString dest = Current(m_data->CTPEGRilevRegol, "IDDEST"), amount;
    if (TFormDlgImpDest::ShowForm(QString(), QString(), IdCapitolo, L("R"), dest, amount) != 1)
        return;
    IdDest = dest.trimmed();
    TDMGestEntrata* e = TDMGestEntrata::instance();
    TDataSet* destinations = e ? e->CfDestinazCap : nullptr;
    // The description is searched in the destinations dataset of the revenue module. If that is
    // closed or lacks the id, the label is blank while IdDest still holds the choice.
    const bool found = destinations && destinations->active() && !IdDest.isEmpty() && destinations->locate(L("IDDEST"), IdDest.toLongLong());
    EdtDest->setText(found ? table::ShownText(destinations->findField(L("DESDEST"))) : QString());
}

int TFormDlgCapQuiet::ShowForm(const QString& year, QString& idCapitolo, QString& codGest, QString& codCdc, QString& idDest,
                               QString& object)
{
    TDMQuietanze* data = TDMQuietanze::instance();
    if (!data)
        return 2;
    TFormDlgCapQuiet d(data, year);
    const int result = d.run();
    // The values are copied while the dialog is alive and before its datasets are closed. They are
    // filled after a cancel as well, so only the result tells whether they were confirmed.
    idCapitolo = d.IdCapitolo;
    codGest = d.CodGest;
    codCdc = d.EdtCdc->GetText().trimmed();
    idDest = d.IdDest;
    object = d.MemOggetto->GetMLText();
    d.FramCapArt->ChiudiDataset();
    // The cost centres were narrowed by CapitoloChange in a shared module, so they are set back to
    // no chapter for whoever uses them next.
    if (movements::TDMGestGenerale* g = General())
        g->ImpostaCentriCostoCapitolo(QString());
    // Whatever run returns other than 1, such as a window closed in another way, is reported as 2.
    return result == 1 ? 1 : 2;
}

} // namespace corvan::revenue
