/*
 * Prints sale invoices and their payment slips from a dialog of protocol, date, type and section
 * ranges. ShowForm prepares the dialog through Setup and FormShow; Anteprima and Stampa then check
 * the fields, SelezionaFatture rewrites the data module's queries with the chosen ranges, and
 * StampaModelloFatture runs a template over the open rows. The queries belong to the TDMIva, which
 * may be the invoice form's own, so the texts saved by the constructor go back in closeData.
 * ImmagineFattura takes a shortcut: it selects one invoice by its id and uses the same template
 * step without showing the dialog.
 */
#include "invoices/FrmStampaFatture.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "values/TextHelpers.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "core/table/RightsPanel.h"
#include "invoices/DMIva.h"
#include "invoices/FrecciaSlip.h"
#include "movements/DMGestGenerale.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplateReader.h"
#include "print/FormTemplates.h"
#include "print/FrmStampaTabBase.h"
#include "print/PersonalLayout.h"
#include "print/PrintClass.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QVBoxLayout>

namespace corvan::invoices {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
// While this is empty ShowForm runs the modal loop; once set, it is called in place of that loop.
TFormStampaFatture::Driver g_driver;

const char* const kFattura = "RptFatturaV.rtm";
const char* const kFreccia = "RptFatturaFreccia.rtm";

// Null when there is no general data module; the result goes to the TDMIva that ShowForm makes for
// itself.
TCVOraSession* InvoiceSession()
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    return g ? g->Session() : nullptr;
}

// The text of a date edit as an ISO date; empty for the blank mask or a date that is none.
QString IsoOf(const controls::TCVEdit* edit) { return DisplayDateToIso(BlankEmptyDate(edit->GetText()).trimmed()).value_or(QString()); }

// A protocol number of the menu ("0") or of a new invoice counts as none.
QString Given(const QString& v)
{
    // The blanks go first, so " 0 " counts as none and gives an empty string, while " 125 " gives
    // "125".
    const QString t = v.trimmed();
    return t == QLatin1String("0") ? QString() : t;
}

} // namespace

void RegisterInvoicePrintForms()
{
    // A menu command without constants yields two empty strings here, which ShowForm takes as a
    // call from the menu.
    CommandDispatcher::instance().RegisterShowForm(L("TFormStampaFatture.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaFatture::ShowForm(a.caption, a.user, a.constants.value(0).toString(), a.constants.value(1).toString());
        return QVariant();
    });
}

TFormStampaFatture::Driver TFormStampaFatture::SetDriver(Driver driver)
{
    // The old driver is moved out before the new one takes its place, so the caller can hand it
    // back later to restore the earlier state.
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

void TFormStampaFatture::ShowForm(const QString& caption, const QString& user, const QString& numProt, const QString& idTipDoc)
{
    // Both values must be given: "125" with "2" is a call from the invoices, "125" with "0" or
    // with nothing is a call from the menu.
    const bool fromInvoices = !Given(numProt).isEmpty() && !Given(idTipDoc).isEmpty();
    // from the invoice form its data module serves as it is; the menu makes one of its own
    std::unique_ptr<TDMIva> own;
    // The instance may be null even on a call from the invoices; a module is then made as for the
    // menu.
    TDMIva* iva = fromInvoices ? TDMIva::instance() : nullptr;
    if (!iva) {
        own = std::make_unique<TDMIva>(InvoiceSession());
        iva = own.get();
    }
    {
        // With a module of its own the form works as from the menu, whatever the caller gave,
        // because Setup may narrow that module's queries without touching another form's. The form
        // is declared after `own` and in an inner block, so it is destroyed first: its destructor
        // still uses the module.
        TFormStampaFatture form(iva, fromInvoices && !own);
        form.Setup(caption, user, numProt, idTipDoc);
        if (g_driver) {
            // Called before show(), so m_shown is already set when the show event arrives and the
            // defaults are not laid a second time over what the driver enters.
            form.FormShow();
            // shown, without its modal loop: its controls work as the user's would
            form.show();
            g_driver(form);
            form.done(QDialog::Rejected);
        } else {
            form.exec();
        }
    }
}

// Returns the document of one invoice, or null after a message when the id has no row or the
// template fails. The form is never shown and is used for its saved query text, its heading and
// its language; its destructor closes the queries once the document is built.
std::shared_ptr<report::Document> TFormStampaFatture::ImmagineFattura(TDMIva* iva, qint64 idFatt, const QString& caption)
{
    // the print's own layout and heading, on the one invoice; closing gives the queries their text back
    TFormStampaFatture form(iva, true);
    // The messages of StampaModelloFatture take their title from the window, so the caption is set
    // although no window appears.
    form.m_caption = caption;
    form.setWindowTitle(caption);
    iva->QArticoli->close();
    iva->QDettaglio->close();
    iva->QTestata->close();
    // The condition is appended to the saved text, not to the current one, so that text must be
    // one a WHERE can directly follow. SelezionaFatture relies on the same.
    iva->QTestata->setSql(form.m_testataSql + L(" WHERE IDFATT = :IDFATT"));
    iva->QTestata->paramByName(L("IDFATT")).setValue(idFatt);
    iva->QTestata->open();
    iva->QDettaglio->open();
    iva->QArticoli->open();
    if (iva->QTestata->isEmpty()) {
        ShowMsgDlg(caption, tr("Dati non trovati"), IconWarning, BtnOk);
        return {};
    }
    // The last argument is false: the image does not ask for the personal layout, even where one
    // exists.
    return form.StampaModelloFatture(L("RptFatturaV.rtm"), false, false);
}

TFormStampaFatture::TFormStampaFatture(TDMIva* iva, bool fromInvoices, QWidget* parent)
    : QDialog(parent), m_iva(iva), m_fromInvoices(fromInvoices)
{
    setObjectName(L("FormStampaFatture"));
    // Both texts are read before a selection adds its conditions. They are the base of each later
    // selection and what closeData writes back.
    m_testataSql = m_iva->QTestata->sql();
    m_frecciaSql = m_iva->CIFatFreccia->sql();

    // The list behind the "Da" and "A" links. The four NOTE columns are joined into one with the
    // separator of VWSELSEPARAT between them, and NOTE is then declared multilingual. The cross
    // join needs that view to give exactly one row: with none the list would be empty, with two
    // each invoice would appear twice.
    CFLookup = new TCVOraQuery(m_iva->QTestata->session(),
                               L("SELECT f.IDFATT AS ID, f.NUMPROT, ") + L("COALESCE(f.NOTE, '') || sep.SEPARAT || COALESCE(f.NOTE__1, '') || "
                                                                           "sep.SEPARAT || COALESCE(f.NOTE__2, '') || sep.SEPARAT || "
                                                                           "COALESCE(f.NOTE__3, '') AS NOTE") +
                                   L(", f.DTAREG FROM CIFATTURE f CROSS JOIN VWSELSEPARAT sep WHERE f.IDTIPDOC = 2 ORDER BY f.NUMPROT"),
                               this);
    CFLookup->setObjectName(L("CFLookup"));
    CFLookup->setKeyFields(L("ID"));
    CFLookup->setMultiLanguageFields({L("NOTE")});
    CFLookup->setColumnType(L("DTAREG"), FieldType::Date);
    DSLookup = new TDataSource(CFLookup, this);
    DSLookup->setObjectName(L("DSLookup"));

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(L("ToolBar"));
    BtnEsci = TrCaption(ToolBar->addAction(QString()), QT_TR_NOOP("Esci"), tr);
    BtnEsci->setObjectName(L("BtnEsci"));
    connect(BtnEsci, &QAction::triggered, this, &QDialog::reject);
    top->addWidget(ToolBar);
    // beside the tool bar, which would decide their visibility itself
    BtnModificaReport = TrCaption(new QPushButton(this), QT_TR_NOOP("Modifica Report"), tr);
    BtnModificaReport->setObjectName(L("BtnModificaReport"));
    BtnModificaReport->setAutoDefault(false);
    top->addWidget(BtnModificaReport);
    CBStampaPers = TrCaption(new QCheckBox(this), QT_TR_NOOP("Stampa Personalizzata"), tr);
    CBStampaPers->setObjectName(L("CBStampaPers"));
    top->addWidget(CBStampaPers);
    top->addStretch(1);
    FrmFramLang1 = new forms::TFrmFramLang(this);
    FrmFramLang1->setObjectName(L("FrmFramLang1"));
    TrCaption(FrmFramLang1, QT_TR_NOOP("Ordine di stampa delle lingue"), tr, CaptionRole::ToolTip);
    top->addWidget(FrmFramLang1);
    root->addLayout(top);

    auto* body = new QHBoxLayout;
    auto* fields = new QVBoxLayout;
    // Makes a titled box, stores it in the member passed by reference and returns its grid for the
    // caller to fill. The object name is set apart from the caption, which changes with the
    // language.
    const auto group = [&](QGroupBox*& box, const char* name, const char* caption) {
        box = TrCaption(new QGroupBox(this), caption, tr);
        box->setObjectName(L(name));
        fields->addWidget(box);
        return new QGridLayout(box);
    };
    const auto edit = [](QWidget* parent, const char* name) {
        auto* e = new controls::TCVEdit(parent);
        e->setObjectName(L(name));
        return e;
    };
    const auto label = [this](QWidget* parent, const char* caption) {
        auto* l = TrCaption(new QPushButton(parent), caption, tr);
        l->setFlat(true);
        l->setAutoDefault(false);
        return l;
    };

    QGridLayout* g = group(GBProtocollo, "GBProtocollo", QT_TR_NOOP("Numero di protocollo"));
    LblDa = LookUpLink(GBProtocollo, "LblDa", QT_TR_NOOP("Da"), tr);
    LblA = LookUpLink(GBProtocollo, "LblA", QT_TR_NOOP("A"), tr);
    EdtDaProt = edit(GBProtocollo, "EdtDaProt");
    EdtAProt = edit(GBProtocollo, "EdtAProt");
    // protocol numbers are whole numbers: anything else could not be compared with them
    for (controls::TCVEdit* e : {EdtDaProt, EdtAProt}) {
        // An empty edit passes as well and leaves the protocol out of the selection. Nine digits,
        // at most 999999999, fit easily in the 64-bit number SelezionaFatture converts them to.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,9}")), e));
        e->setMaxLength(9);
    }
    CBTipDoc = new controls::TCVDBLookupCombo(GBProtocollo);
    CBTipDoc->setObjectName(L("CBTipDoc"));
    CBTipDoc->SetLookupTable(m_iva->DSTipDoc);
    CBTipDoc->SetLookupField(L("IDTIPDOC"));
    CBTipDoc->SetSelected({L("DESTIPDOC\t30\tTipo documento")});
    CBTipDoc->SetMandatory(true);
    g->addWidget(LblDa, 0, 0);
    g->addWidget(EdtDaProt, 0, 1);
    g->addWidget(LblA, 0, 2);
    g->addWidget(EdtAProt, 0, 3);
    g->addWidget(label(GBProtocollo, QT_TR_NOOP("Tipo documento")), 1, 0);
    g->addWidget(CBTipDoc, 1, 1, 1, 3);

    // Builds one box with a "Dal" and an "Al" date. The edits come back through the reference
    // parameters, so the members are set when the lambda returns.
    const auto dates = [&](QGroupBox*& box, const char* name, const char* caption, controls::TCVEdit*& from, const char* fromName,
                           controls::TCVEdit*& to, const char* toName) {
        QGridLayout* d = group(box, name, caption);
        from = edit(box, fromName);
        to = edit(box, toName);
        for (controls::TCVEdit* e : {from, to}) {
            // Day, month and year in the order that ImpostaDatePredefinite writes as dd/MM/yyyy;
            // the two must change together.
            e->SetEditMask(L("!99/99/9999"));
            e->SetMandatory(true);
        }
        d->addWidget(label(box, QT_TR_NOOP("Dal")), 0, 0);
        d->addWidget(from, 0, 1);
        d->addWidget(label(box, QT_TR_NOOP("Al")), 0, 2);
        d->addWidget(to, 0, 3);
    };
    dates(GBDataReg, "GBDataReg", QT_TR_NOOP("Data di registrazione"), EdtDaDataReg, "EdtDaDataReg", EdtADataReg, "EdtADataReg");
    dates(GBDataDoc, "GBDataDoc", QT_TR_NOOP(" Data del Documento"), EdtDaDataDoc, "EdtDaDataDoc", EdtADataDoc, "EdtADataDoc");

    QGridLayout* s = group(GBSezionale, "GBSezionale", QT_TR_NOOP(" Sezionale"));
    EdtCodSez = edit(GBSezionale, "EdtCodSez");
    EdtCodSez->setMaxLength(9);
    EdtCodSez->setMaximumWidth(90);
    CBSezionale = new controls::TCVDBLookupCombo(GBSezionale);
    CBSezionale->setObjectName(L("CBSezionale"));
    CBSezionale->SetLookupTable(m_iva->DSSezionaliIVA);
    CBSezionale->SetLookupField(L("CODAERARIA"));
    CBSezionale->SetSelected({L("DESSEZ\t40\tSezionale"), L("CODAERARIA\t10\tCodice")});
    s->addWidget(EdtCodSez, 0, 0);
    s->addWidget(CBSezionale, 0, 1);
    s->setColumnStretch(1, 1);

    RGModello = TrCaption(new controls::TCVRadioGroup(this), QT_TR_NOOP("Scelta modello"), tr);
    RGModello->setObjectName(L("RGModello"));
    fields->addWidget(RGModello);
    fields->addStretch(1);
    body->addLayout(fields, 1);

    auto* bar = TrCaption(new QGroupBox(this), QT_TR_NOOP("Menù Gestione"), tr);
    bar->setObjectName(L("OutlookBar"));
    auto* barLayout = new QVBoxLayout(bar);
    const auto command = [&](QPushButton*& b, const char* name, const char* caption) { b = CommandButton(bar, barLayout, name, caption, tr); };
    command(BtnAbbandona, "BtnAbbandona", QT_TR_NOOP("Abbandona"));
    command(BtnAnteprima, "BtnAnteprima", QT_TR_NOOP("Anteprima"));
    command(BtnStampa, "BtnStampa", QT_TR_NOOP("Stampa"));
    barLayout->addStretch(1);
    body->addWidget(bar);
    root->addLayout(body, 1);

    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(L("StatusBar"));
    StatusBar->AddPanel(L("Utente"));
    root->addWidget(StatusBar);
    StatusBarDown = new controls::TCVStatusBar(this);
    StatusBarDown->setObjectName(L("StatusBarDown"));
    StatusBarDown->AddPanel(L("Hint"));
    root->addWidget(StatusBarDown);

    connect(LblDa, &QPushButton::clicked, this, [this] { lookUp(EdtDaProt, EdtAProt); });
    connect(LblA, &QPushButton::clicked, this, [this] { lookUp(EdtAProt, EdtDaProt); });
    connect(EdtCodSez, &QLineEdit::textChanged, this, [this] { sezioneDaCodice(); });
    // Choosing a section writes its code into the edit, whose textChanged calls sezioneDaCodice.
    // With m_syncing set that call returns at once; without it the edit would set the combo again
    // while the combo is still reporting its change.
    connect(CBSezionale, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (m_syncing)
            return;
        m_syncing = true;
        EdtCodSez->SetText(CBSezionale->LookupValue());
        m_syncing = false;
    });
    // The model decides whether the personal layout can be used or edited, so both controls are
    // worked out again at each change.
    connect(RGModello, &controls::TCVRadioGroup::OnChange, this, [this] { CambioModello(); });
    connect(BtnAbbandona, &QPushButton::clicked, this, [this] { ImpostaDatePredefinite(); });
    connect(BtnAnteprima, &QPushButton::clicked, this, [this] { Anteprima(); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { Stampa(); });
    connect(BtnModificaReport, &QPushButton::clicked, this, [this] { ModificaReport(); });

    forms::ApplySessionLanguage(this);
    retranslateUi();
    RGModello->SetItemIndex(SoloFattura);
}

// Covers a form that never went through done(), as in ImmagineFattura. After done() the m_closed
// flag makes this call do nothing.
TFormStampaFatture::~TFormStampaFatture() { closeData(); }

// Must run before FormShow, which reads the document types opened here. It sets the caption and
// user, then prepares the two lookup lists according to where the form was opened from.
void TFormStampaFatture::Setup(const QString& caption, const QString& user, const QString& numProt, const QString& idTipDoc)
{
    m_caption = caption;
    m_user = user;
    retranslateUi();
    // The invoice form's lists are opened if they were closed and otherwise left as they are, with
    // no condition added. They are open before the combo gets its value, so it has rows to look it
    // up in.
    if (m_fromInvoices) {
        if (!m_iva->CITipDoc->active())
            m_iva->CITipDoc->open();
        if (!m_iva->CISezionaliIVA->active())
            m_iva->CISezionaliIVA->open();
        CBTipDoc->SetLookupValue(Given(idTipDoc));
        EdtDaProt->SetText(Given(numProt));
        // The same number at both ends narrows the selection to that protocol: 125 gives BETWEEN
        // 125 AND 125.
        EdtAProt->SetText(Given(numProt));
    } else {
        // sales only
        m_iva->CITipDoc->close();
        // The condition changes the query's text, hence the close before it and the open after it.
        // It stays in the module, which in this branch is the one ShowForm made for this form.
        m_iva->CITipDoc->addWhereCondition(L("CITIPDOC.FLACQVEN = 'V'"));
        m_iva->CITipDoc->open();
        m_iva->CISezionaliIVA->close();
        m_iva->CISezionaliIVA->addWhereCondition(L("CIREGIVA.FLACQVEN = 'V'"));
        m_iva->CISezionaliIVA->open();
    }
}

void TFormStampaFatture::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the window reappears, not just the first time. Without this
    // test, coming back from hidden or minimised would put the default dates over those the user
    // typed.
    if (!m_shown)
        FormShow();
}

// Lays the starting values once Setup has opened the lists. It is reached from the first show
// event or directly from ShowForm under a driver.
void TFormStampaFatture::FormShow()
{
    m_shown = true;
    // Rearms closeData, which does its work once for each time this flag is cleared.
    m_closed = false;
    // the menu proposes the first sale document type (the sale invoice)
    if (!m_fromInvoices && m_iva->CITipDoc->active() && !m_iva->CITipDoc->isEmpty()) {
        m_iva->CITipDoc->first();
        CBTipDoc->SetLookupValue(m_iva->CITipDoc->fieldByName(L("IDTIPDOC"))->asString());
    }
    FrmFramLang1->setVisible(bilingue());
    CFLookup->open();
    ImpostaDatePredefinite();
    CambioModello();
    forms::HideWaitFrame();
}

bool TFormStampaFatture::bilingue() const { return print::IsInstallazioneBilingue(print::PrintOptions()); }

QChar TFormStampaFatture::lingua() const { return print::PrintLanguageOf(FrmFramLang1); }

int TFormStampaFatture::ModelloScelto() const
{
    const int m = RGModello->ItemIndex();
    // An index outside the three choices, such as -1 for none chosen, counts as the invoice alone.
    // The enum must keep the order of the captions that retranslateUi lists.
    return m < SoloFattura || m > Entrambi ? SoloFattura : m;
}

void TFormStampaFatture::ImpostaDatePredefinite()
{
    // From the first of January of the work date's year to the work date itself: a work date of 15
    // March gives 1 January to 15 March in both pairs. It also serves as the "Abbandona" command,
    // which resets the dates and leaves the other fields alone.
    const QDate work = CurrentWorkDate();
    const QString from = QDate(work.year(), 1, 1).toString(L("dd/MM/yyyy"));
    const QString to = work.toString(L("dd/MM/yyyy"));
    EdtDaDataReg->SetText(from);
    EdtDaDataDoc->SetText(from);
    EdtADataReg->SetText(to);
    EdtADataDoc->SetText(to);
}

void TFormStampaFatture::CambioModello()
{
    const int model = ModelloScelto();
    // The editor works on the invoice layout, so the button needs that model chosen as well as a
    // user entitled to personal prints.
    BtnModificaReport->setVisible(model == SoloFattura && print::IsUtenteStampePers(m_iva->QTestata->session(), GetSessionCode()));
    if (model == SoloFreccia) {
        CBStampaPers->setVisible(false);
        CBStampaPers->setChecked(false);
        return;
    }
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(lingua());
    // The test depends on the language and on whether the installation is bilingual, as does the
    // search for the template when printing.
    const bool personal = print::EsisteReportPers(print::PrintOptions(), L(kFattura), &menu, bilingue());
    CBStampaPers->setVisible(personal);
    // An existing personal layout is proposed as the default. Since this runs at each change of
    // model, a box the user had cleared is ticked again. InviaStampa takes the personal layout
    // when the box is both not hidden and ticked.
    CBStampaPers->setChecked(personal);
}

// Follows the typed code with the combo. A code not in the list, or half typed, empties the combo
// but stays in the edit, and it is the edit that SelezionaFatture reads.
void TFormStampaFatture::sezioneDaCodice()
{
    if (m_syncing)
        return;
    // Setting the combo may report a change, whose handler would write the combo's value back over
    // the code; with an unknown code that would wipe what the user is typing.
    m_syncing = true;
    const QString code = EdtCodSez->GetText().trimmed();
    TCVOraQuery* sections = m_iva->CISezionaliIVA;
    const bool known = !code.isEmpty() && sections->active() && sections->locate(L("CODAERARIA"), code);
    CBSezionale->SetLookupValue(known ? code : QString());
    m_syncing = false;
}

void TFormStampaFatture::lookUp(controls::TCVEdit* edit, controls::TCVEdit* next)
{
    edit->setFocus();
    table::TPar par;
    // The edit is identified to the lookup by its object name, so the names given in the
    // constructor matter here.
    par.AddParam(edit->objectName(), L("NUMPROT"), edit->GetText(), L("OUT"));
    table::ShowLookUp(this, par, DSLookup, m_caption, m_user);
    // The focus moves to the other end of the range whatever came of the lookup, as its result is
    // not tested.
    next->setFocus();
}

bool TFormStampaFatture::ControllaCampiFatture()
{
    // A blank mask and an impossible date such as 31/02 both give an empty ISO text, so one test
    // covers missing and wrong dates.
    const bool dates = !IsoOf(EdtDaDataReg).isEmpty() && !IsoOf(EdtADataReg).isEmpty() && !IsoOf(EdtDaDataDoc).isEmpty() &&
                       !IsoOf(EdtADataDoc).isEmpty();
    if (!dates || CBTipDoc->LookupValue().trimmed().isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Campi obbligatori non inseriti o errati"), IconWarning, BtnOk | BtnDettagli);
        return false;
    }
    return table::CheckMandatoryEdits(this);
}

// Fills the queries for the chosen model and leaves them open for StampaModelloFatture. It expects
// fields already checked and leaves the queries of the other model untouched: with the slip alone,
// QTestata keeps whatever state it had.
void TFormStampaFatture::SelezionaFatture()
{
    const int model = ModelloScelto();
    const QString from = EdtDaProt->GetText().trimmed(), to = EdtAProt->GetText().trimmed();
    // The protocol counts when both ends are given; with 10 in the first and nothing in the
    // second, no condition on it is added. A range given backwards, 20 to 10, matches no row,
    // since BETWEEN wants the lower value first.
    const bool protocols = !from.isEmpty() && !to.isEmpty();
    const QString section = EdtCodSez->GetText().trimmed();
    // the same conditions on the invoices and on the slips, every value bound
    const auto select = [&](TCVOraQuery* q, const QString& base) {
        q->close();
        QStringList where{L("DTAFAT BETWEEN :DADTAFAT AND :ADTAFAT"), L("DTAREG BETWEEN :DADTAREG AND :ADTAREG"), L("IDTIPDOC = :IDTIPDOC")};
        if (protocols)
            where << L("NUMPROT BETWEEN :DANUMPROT AND :ANUMPROT");
        if (!section.isEmpty())
            where << L("CODAERARIA = :CODAERARIA");
        // Built afresh from the saved text each time, so the conditions of an earlier selection do
        // not pile up. The order by section and protocol is the order in which the pages come out.
        q->setSql(base + L(" WHERE ") + where.join(L(" AND ")) + L(" ORDER BY CODAERARIA, NUMPROT"));
        q->paramByName(L("DADTAFAT")).setValue(IsoOf(EdtDaDataDoc));
        q->paramByName(L("ADTAFAT")).setValue(IsoOf(EdtADataDoc));
        q->paramByName(L("DADTAREG")).setValue(IsoOf(EdtDaDataReg));
        q->paramByName(L("ADTAREG")).setValue(IsoOf(EdtADataReg));
        q->paramByName(L("IDTIPDOC")).setValue(CBTipDoc->LookupValue().trimmed().toLongLong());
        // The same tests as above decide the conditions and their values: a parameter is set here
        // just when its name is in the text.
        if (protocols) {
            q->paramByName(L("DANUMPROT")).setValue(from.toLongLong());
            q->paramByName(L("ANUMPROT")).setValue(to.toLongLong());
        }
        if (!section.isEmpty())
            q->paramByName(L("CODAERARIA")).setValue(section);
        q->open();
    };
    if (model != SoloFreccia) {
        // The articles and detail lines are closed before the invoices they go with and opened
        // after them, so neither is open while the invoices' text changes.
        m_iva->QArticoli->close();
        m_iva->QDettaglio->close();
        select(m_iva->QTestata, m_testataSql);
        m_iva->QDettaglio->open();
        m_iva->QArticoli->open();
    }
    if (model != SoloFattura)
        select(m_iva->CIFatFreccia, m_frecciaSql);
}

// Writes the body's crest, name, address and tax codes into a loaded template. It changes the
// definition in memory and so must come before the run; ModificaReport passes it to the layout
// editor for its preview.
void TFormStampaFatture::impostaIntestazione(report::ReportDefinition& r) const
{
    const print::OptionSource& o = print::PrintOptions();
    const bool bil = bilingue();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(lingua());
    if (auto* c = r.component(L("StemmaComune")))
        print::CaricaStemma(o, *c);
    // A component the template lacks is skipped, so a personal layout may drop some of these
    // labels.
    const auto set = [&r](const char* name, const QString& text) {
        if (auto* c = r.component(L(name)))
            c->text = text;
    };
    const auto option = [&o](const char* name, QChar language = QLatin1Char('0')) { return o.option(L(name), language); };
    // A missing option gives an empty text, not a prefix on its own: CODFISCENTE "123" becomes
    // "Cod.Fisc. 123", while no option leaves the label blank.
    const auto prefixed = [&](const char* name, const QString& prefix) {
        const std::optional<QString> v = option(name);
        return v ? prefix + *v : QString();
    };
    if (bil) {
        // Index 0 goes to the plain labels and index 1 to those ending in DE. value() gives an
        // empty string past the end of a list, and trimming then removes the blank left by a
        // missing kind or name.
        const QStringList names = print::GetNomeEnteLingue(o, true, &menu), kinds = print::GetTipoEnteLingue(o, true, &menu);
        set("LabelComune", (kinds.value(0) + L(" ") + names.value(0)).trimmed());
        set("LabelComuneDE", (kinds.value(1) + L(" ") + names.value(1)).trimmed());
        set("LblIndirizzo", option("INDENTE").value_or(QString()));
        set("LblIndirizzoDE", option("INDENTE", QLatin1Char('1')).value_or(QString()));
        set("LblCodFisc", prefixed("CODFISCENTE", L("Cod.Fisc. ")));
        set("LblCodFiscDE", prefixed("CODFISCENTE", L("Steuernr. ")));
        set("LblPartIva", prefixed("PARTIVAENTE", L("Partita I.V.A. ")));
        set("LblPartIvaDE", prefixed("PARTIVAENTE", L("Mwst. Nr. ")));
    } else {
        set("LabelComune", print::GetIntestazioneEnteLingue(o, false, &menu).value(0));
        set("LblIndirizzo", option("INDENTE").value_or(QString()));
        set("LblCodFisc", prefixed("CODFISCENTE", L("Cod.Fisc. ")));
        set("LblPartIva", prefixed("PARTIVAENTE", L("Partita I.V.A. ")));
    }
    print::ApplicaFormatoValuta(r);
}

// Turns the rows already selected into a document. It gives null silently when the query is closed
// or empty, which the caller reports, and null after its own message when the template is not
// found, does not load or does not run.
std::shared_ptr<report::Document> TFormStampaFatture::StampaModelloFatture(const QString& file, bool slip, bool custom)
{
    TCVOraQuery* rows = slip ? m_iva->CIFatFreccia : m_iva->QTestata;
    if (!rows->active() || rows->isEmpty())
        return {};
    const print::OptionSource& o = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(lingua());
    const QString path = print::TemplatePath(o, file, &menu, bilingue(), custom);
    if (path.isEmpty()) {
        ShowMsgDlg(windowTitle(), print::TemplateNotFoundText(o, file, &menu, bilingue(), custom), IconError, BtnOk);
        return {};
    }
    report::TemplateResult t = report::loadTemplate(path);
    if (!t) {
        ShowMsgDlg(windowTitle(), t.error, IconError, BtnOk);
        return {};
    }
    // The definition is completed before the run: heading first, then the OCR step for slips, then
    // the adaptation for bilingual installations.
    impostaIntestazione(*t.report);
    if (slip)
        ImpostaPassoOcr(*t.report);
    if (bilingue())
        print::AdattaReportBilingue(o, *t.report, lingua());

    // The names are those under which the template's data is supplied; ModificaReport gives its
    // preview the same ones, and the two must stay in step.
    report::DataSetPipeline testata(L("DBTestata"), m_iva->QTestata), dettaglio(L("DBDettaglio"), m_iva->QDettaglio),
        articoli(L("DBArticoli"), m_iva->QArticoli), freccia(L("DBFatFreccia"), m_iva->CIFatFreccia);
    // the invoice knows whether it has articles: they replace its VAT lines, which become a summary
    TCVOraQuery* art = m_iva->QArticoli;
    // The field is worked out when the report asks for it, not here, so it tells the state of
    // QArticoli at that moment of the run.
    PipelineEstesa testataEstesa(testata, {{L("CONARTICOLI"), report::ValueType::Bool,
                                            [art] { return report::Value::fromBool(art->active() && !art->isEmpty()); }}});
    PipelineEstesa frecciaEstesa(freccia, CampiFreccia(freccia));
    // The runner gets the addresses of the local pipelines, so they must live until run() has
    // finished.
    report::ReportRunner runner(t.report);
    if (slip) {
        runner.setPipeline(&frecciaEstesa);
    } else {
        runner.setPipeline(&testataEstesa);
        runner.setPipeline(&dettaglio);
        runner.setPipeline(&articoli);
    }
    report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

// Selects, builds the documents, then previews or prints them. True means that at least one
// document was shown or printed, even if a later one was not.
bool TFormStampaFatture::InviaStampa(bool printer)
{
    const int model = ModelloScelto();
    forms::ShowWaitFrame(StatusBarDown, forms::WaitPrinting);
    // the slips print on without OCR-B when there is none
    if (model != SoloFattura && InstallaFontOCR(print::programFolder()) == FontOcr::Mancante)
        ShowMsgDlg(windowTitle(), tr("Non è stato possibile istallare il font OCR - per la stampa modello Freccia"), IconWarning, BtnOk);
    // Override cursors are stacked, so this needs its restoreOverrideCursor below; a return added
    // in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SelezionaFatture();
    std::vector<std::shared_ptr<report::Document>> docs;
    bool found = false;
    // `found` records that there were rows, `docs` that a document came of them. They differ when
    // a template fails: that has had its own message, so "Dati non trovati" must not follow.
    const auto make = [&](const char* file, bool slip, bool custom) {
        TCVOraQuery* rows = slip ? m_iva->CIFatFreccia : m_iva->QTestata;
        if (!rows->active() || rows->isEmpty())
            return;
        found = true;
        if (std::shared_ptr<report::Document> d = StampaModelloFatture(L(file), slip, custom))
            docs.push_back(d);
    };
    // the invoices, then their slips; each template prints what it found
    if (model != SoloFreccia)
        make(kFattura, false, !CBStampaPers->isHidden() && CBStampaPers->isChecked());
    if (model != SoloFattura)
        make(kFreccia, true, false);
    // The cursor and the wait frame go before the messages, previews and print dialogs that need
    // the user.
    QApplication::restoreOverrideCursor();
    forms::HideWaitFrame();
    if (!found)
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
    if (docs.empty())
        return false;
    bool done = false;
    for (const std::shared_ptr<report::Document>& doc : docs) {
        if (!printer) {
            report::showPreview(doc, this);
            done = true;
        } else {
            QString error;
            const report::PrintOutcome o = report::printDocument(*doc, this, true, &error);
            // An outcome other than a failure stops without a message, as does a failure that
            // gives no text.
            if (o == report::PrintOutcome::Failed && !error.isEmpty())
                ShowMsgDlg(windowTitle(), error, IconError, BtnOk);
            // Whatever is not printed ends the loop: with "Entrambi", if the invoices do not go
            // through, the slips are not sent either.
            if (o != report::PrintOutcome::Printed)
                break;
            done = true;
        }
    }
    return done;
}

// The fields are checked first; when they fail, the selection is not run and the queries stay as
// they were.
bool TFormStampaFatture::Anteprima() { return ControllaCampiFatture() && InviaStampa(false); }

bool TFormStampaFatture::Stampa() { return ControllaCampiFatture() && InviaStampa(true); }

// Opens the invoice layout in the editor with the selected invoices as preview data, and returns
// what the editor reports.
bool TFormStampaFatture::ModificaReport()
{
    if (!table::CheckMandatoryEdits(this))
        return false;
    forms::ShowWaitFrame(StatusBarDown, forms::WaitPrinting);
    // SelezionaFatture reads the model from the radio group, so the invoice is chosen for the time
    // of the call to be sure QTestata is filled, then the user's choice is put back.
    const int model = RGModello->ItemIndex();
    RGModello->SetItemIndex(SoloFattura);
    SelezionaFatture();
    RGModello->SetItemIndex(model);
    forms::HideWaitFrame();
    if (m_iva->QTestata->isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
        return false;
    }
    report::DataSetPipeline testata(L("DBTestata"), m_iva->QTestata), dettaglio(L("DBDettaglio"), m_iva->QDettaglio),
        articoli(L("DBArticoli"), m_iva->QArticoli);
    TCVOraQuery* art = m_iva->QArticoli;
    PipelineEstesa testataEstesa(testata, {{L("CONARTICOLI"), report::ValueType::Bool,
                                            [art] { return report::Value::fromBool(art->active() && !art->isEmpty()); }}});
    report::TemplatePreviewData preview;
    // The preview holds pointers to the local pipelines, which therefore stay in scope until the
    // editor returns.
    preview.pipelines = {&testataEstesa, &dettaglio, &articoli};
    preview.prepare = [this](report::ReportDefinition& r) { impostaIntestazione(r); };
    const bool personal = print::EditPersonalLayout(windowTitle(), print::PrintOptions(), L(kFattura), lingua(), this, preview, bilingue());
    // The edit may have changed whether a personal layout exists, so the check box is worked out
    // again.
    CambioModello();
    return personal;
}

// Closes the data and undoes the changes of text. It is reached from done() and from the
// destructor, and the flag lets the first of them do the work.
void TFormStampaFatture::closeData()
{
    if (m_closed)
        return;
    m_closed = true;
    CFLookup->close();
    m_iva->QArticoli->close();
    m_iva->QDettaglio->close();
    m_iva->QTestata->close();
    m_iva->CIFatFreccia->close();
    // the invoice form's queries go back to the text of their layout
    m_iva->QTestata->setSql(m_testataSql);
    // The texts go back after the closes above, without reopening: whoever uses these queries next
    // opens them.
    m_iva->CIFatFreccia->setSql(m_frecciaSql);
    // The invoice form goes on using its document types, so they are closed just in the module
    // made for this form.
    if (!m_fromInvoices)
        m_iva->CITipDoc->close();
}

// Closing the window, Esc and "Esci" pass through here by way of reject(), so the queries are
// restored before the dialog ends.
void TFormStampaFatture::done(int result)
{
    closeData();
    QDialog::done(result);
}

void TFormStampaFatture::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(m_caption.isEmpty() ? tr("Stampa Fatture") : m_caption);
    // Setting the captions again may lose the selection, so it is saved and put back. With none
    // yet, as in the constructor, the invoice alone is chosen.
    const int choice = RGModello->ItemIndex();
    RGModello->SetItems({tr("Solo fattura "), tr("Solo modello freccia"), tr("Entrambi")});
    RGModello->SetItemIndex(choice < 0 ? SoloFattura : choice);
    if (StatusBar->PanelCount() > 0)
        StatusBar->Panel(0)->setText(table::UserPanelText(m_user));
}

void TFormStampaFatture::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed, so an open form changes
    // language without being built again.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::invoices
