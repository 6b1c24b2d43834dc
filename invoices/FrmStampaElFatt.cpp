/*
 * Runs three modal print dialogs over VAT invoices: the invoice list, the transmission list by
 * centre and the statement of account. A shared base builds the filter controls from a bit mask,
 * so each derived form supplies little more than its mask, template, sort order and section query.
 * On a preview or print the filters become the positional arguments of a stored function, which
 * returns the name of a view. That view is opened as a table, run through a report template and
 * sent to screen or printer. View names pile up while the dialog lives and are dropped when it
 * closes, after the datasets have been closed.
 */
#include "invoices/FrmStampaElFatt.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/SharedSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FrmLookUp.h"
#include "creditors/FrmDMServizi.h"
#include "invoices/DMIva.h"
#include "invoices/FrmDMStampeIva.h"
#include "invoices/VatPrintCommon.h"
#include "invoices/VatTableForms.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "print/FormTemplates.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace corvan::invoices {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

const QString kPackage = QStringLiteral("pkStampeIVA");

// While this is set, Run hands each form to it instead of entering the modal loop.
TFormStampaElFattBase::Driver g_driver;

// A name the layout lacks is skipped, which lets buildReport fill the same labels for every
// template.
void SetText(report::ReportDefinition& r, const char* name, const QString& text)
{
    if (report::Component* c = r.component(L(name)))
        c->text = text;
}

} // namespace

// Returns the driver that was in place, so the caller can put it back afterwards.
TFormStampaElFattBase::Driver TFormStampaElFattBase::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

// The two data modules are declared before the form and so destroyed after it; the form's
// destructor still closes datasets through them. FormShow must precede the driver or exec, because
// it opens the data and sets the default filters.
template <class Form>
void TFormStampaElFattBase::Run(const QString& caption, const QString& user)
{
    TDMStampeIva data(SharedSession());
    TDMIva iva(SharedSession());
    Form form(&data, &iva);
    form.Setup(caption, user);
    form.FormShow();
    if (g_driver) {
        g_driver(form);
        // Ends the driven form through the same path as a user closing it, so its views are
        // dropped here too.
        form.done(QDialog::Rejected);
    } else {
        form.exec();
    }
}

// The filter bits decide which groups get created. Controls of a group left out stay null, and the
// later methods test for that instead of testing the bits again.
TFormStampaElFattBase::TFormStampaElFattBase(const char* objectName, unsigned filters, TDMStampeIva* data, TDMIva* iva, QWidget* parent)
    : TVatPrintForm(data, objectName, parent), m_filters(filters), m_iva(iva)
{
    // the subjects' list is the register's, shared with the forms open meanwhile
    if (m_filters & Subjects)
        m_subjects = creditors::TDMServizi::Acquire()->CFDesAnCredDeb;
    QVBoxLayout* root = Root();

    RGTipoDoc = TrCaption(new controls::TCVRadioGroup(this), QT_TR_NOOP(" Tipo Documento "), tr);
    RGTipoDoc->setObjectName(L("RGTipoDoc"));
    // Paired by position with the captions set in retranslateUi: "A" is Acquisti, "V" is Vendite.
    // Changing one order means changing the other.
    RGTipoDoc->Values = {L("A"), L("V")};
    RGTipoDoc->SetColumns(2);
    root->addWidget(RGTipoDoc);

    // a range of a code edit and its description combo, "Da" and "A"
    const auto range = [this](QGroupBox*& box, const char* caption, const char* fromCaption, const char* toCaption, controls::TCVEdit*& from,
                              controls::TCVEdit*& to, controls::TCVDBLookupCombo** fromCombo, controls::TCVDBLookupCombo** toCombo,
                              const char* names[4], const QString& mask, TDataSource* source, const char* key, const char* shown) {
        box = TrCaption(new QGroupBox(this), caption, tr);
        auto* g = new QGridLayout(box);
        // The edit members are references to the caller's pointers, so assigning r.edit below sets
        // the form's own field even though the row is const.
        const struct {
            const char* caption;
            controls::TCVEdit*& edit;
            controls::TCVDBLookupCombo** combo;
            const char *editName, *comboName;
        } rows[] = {{fromCaption, from, fromCombo, names[0], names[1]}, {toCaption, to, toCombo, names[2], names[3]}};
        int row = 0;
        for (const auto& r : rows) {
            g->addWidget(TrCaption(new QLabel(box), r.caption, tr), row, 0);
            r.edit = new controls::TCVEdit(box);
            r.edit->setObjectName(L(r.editName));
            // The sections pass an empty mask, as their codes are free text; subjects and centres
            // pass a numeric one.
            if (!mask.isEmpty())
                r.edit->SetEditMask(mask);
            g->addWidget(r.edit, row, 1);
            if (r.combo) {
                *r.combo = table::Combo(box, r.comboName, source, key, { L(shown) + L("\t40") });
                (*r.combo)->SetMultiLanguage(true);
                (*r.combo)->setMinimumWidth((*r.combo)->fontMetrics().averageCharWidth() * 45);
                g->addWidget(*r.combo, row, 2);
                r.edit->SetLookupSource(source);
                r.edit->SetLookupField(L(key));
                table::MirrorCodeAndCombo(this, r.edit, *r.combo, m_syncing);
            }
            ++row;
        }
        g->setColumnStretch(2, 1);
    };
    // The edit is taken by reference, so the call fills the form's field as well as the grid.
    const auto dates = [this](QGroupBox* box, QGridLayout* g, int row, const char* caption, controls::TCVDBDateTime*& edit, const char* name) {
        g->addWidget(TrCaption(new QLabel(box), caption, tr), row, 0);
        edit = new controls::TCVDBDateTime(box);
        edit->setObjectName(L(name));
        g->addWidget(edit, row, 1);
    };

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    if (m_filters & Sections) {
        // The order is from-edit, from-combo, to-edit, to-combo, as the range helper reads them by
        // index.
        const char* names[] = {"EdtSezDa", "LkpSezDa", "EdtSezA", "LkpSezA"};
        range(GBSezionale, QT_TR_NOOP(" Sezionale "), QT_TR_NOOP("Da"), QT_TR_NOOP("A"), EdtSezDa, EdtSezA, &LkpSezDa, &LkpSezA, names,
              QString(), m_iva->DSSezionaliIVA, "CODAERARIA", "DESSEZ");
        left->addWidget(GBSezionale);
    }
    if (m_filters & Numbers) {
        // "Da" and "A" open the find-and-filter on the invoices
        GBNumero = TrCaption(new QGroupBox(this), QT_TR_NOOP("Numero Documento"), tr);
        auto* g = new QGridLayout(GBNumero);
        for (auto [button, edit, name, editName, caption] :
             {std::tuple{&LblNumDa, &EdtNumDa, "LblNumDa", "EdtNumDa", QT_TR_NOOP("Da")}, std::tuple{&LblNumA, &EdtNumA, "LblNumA", "EdtNumA", QT_TR_NOOP("A")}}) {
            *button = LookUpLink(GBNumero, name, caption, tr);
            *edit = new controls::TCVEdit(GBNumero);
            (*edit)->setObjectName(L(editName));
            (*edit)->SetLookupSource(m_iva->DSFatture);
            (*edit)->SetLookupField(L("NUMFAT"));
            (*edit)->EnabledValidation = true;
            (*edit)->SetValidateOnExit(true);
            // Adding the button grows the grid, so rowCount() - 1 on the next line names that same
            // row. With one row present, the button goes to row 1, the count becomes 2 and the
            // edit also lands in row 1.
            g->addWidget(*button, g->rowCount(), 0);
            g->addWidget(*edit, g->rowCount() - 1, 1);
            // The edit pointer is copied into the lambda; the loop's own variables are gone by the
            // time the button is clicked.
            connect(*button, &QPushButton::clicked, this, [this, e = *edit] { CercaNumero(e); });
        }
        g->setColumnStretch(1, 1);
        left->addWidget(GBNumero);
    }
    auto* period = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Periodo "), tr);
    auto* pg = new QGridLayout(period);
    dates(period, pg, 0, QT_TR_NOOP("Dal"), EdtDataDa, "EdtDataDa");
    dates(period, pg, 1, QT_TR_NOOP("Al"), EdtDataA, "EdtDataA");
    auto* registration = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Data Registrazione "), tr);
    auto* rg = new QGridLayout(registration);
    dates(registration, rg, 0, QT_TR_NOOP("Dal"), EdtDataRegDa, "EdtDataRegDa");
    dates(registration, rg, 1, QT_TR_NOOP("Al"), EdtDataRegA, "EdtDataRegA");
    // The same four dates are the ones CampiValidi insists on before a print.
    for (controls::TCVDBDateTime* d : {EdtDataDa, EdtDataA, EdtDataRegDa, EdtDataRegA})
        d->SetMandatory(true);
    auto* datesRow = new QHBoxLayout;
    datesRow->addWidget(period);
    datesRow->addWidget(registration);
    left->addLayout(datesRow);
    if (m_filters & Subjects) {
        const char* names[] = {"EdtCredDebDa", "LkpCredDebDa", "EdtCredDebA", "LkpCredDebA"};
        // The subjects' source belongs to the shared module, which the constructor acquired above
        // under this same bit.
        range(GBCredDeb, QT_TR_NOOP("Creditore / Debitore"), QT_TR_NOOP("Da"), QT_TR_NOOP("a"), EdtCredDebDa, EdtCredDebA, &LkpCredDebDa,
              &LkpCredDebA, names, L("999999999"), creditors::TDMServizi::Instance()->DSDesAnCredDeb, "IDCREDDEB", "DENOMINAZIONE");
        right->addWidget(GBCredDeb);
    }
    if (m_filters & Centres) {
        const char* names[] = {"EdtCdrDa", "LkpCdrDa", "EdtCdrA", "LkpCdrA"};
        range(GBCentri, QT_TR_NOOP("Centro di Responsabilità "), QT_TR_NOOP("Da"), QT_TR_NOOP("a"), EdtCdrDa, EdtCdrA, &LkpCdrDa, &LkpCdrA,
              names, L("9999"), m_iva->DSCentriResp, "NUMCDR", "DESCDR");
        right->addWidget(GBCentri);
    }
    RGTipo = TrCaption(new controls::TCVRadioGroup(this), QT_TR_NOOP("Stato dei pagamenti"), tr);
    RGTipo->setObjectName(L("RGTipo"));
    // These codes are not in numeric order. By position they match the captions in retranslateUi:
    // "4" all, "1" paid, "3" not paid, "2" partially paid.
    RGTipo->Values = {L("4"), L("1"), L("3"), L("2")};
    RGTipo->SetColumns(2);
    right->addWidget(RGTipo);
    // EdtDataScad exists only with this bit, hence the null tests in Abbandona and DueDateValue.
    if (m_filters & DueDate) {
        GBScadenza = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Data scadenza"), tr);
        auto* sg = new QGridLayout(GBScadenza);
        dates(GBScadenza, sg, 0, QT_TR_NOOP("Tutte quelle che scadono entro il "), EdtDataScad, "EdtDataScad");
        right->addWidget(GBScadenza);
    }
    // the years the default dates come from, not shown
    for (auto [combo, name] : {std::pair{&EdtEsercizioInizio, "EdtEsercizioInizio"}, std::pair{&EdtEsercizioFine, "EdtEsercizioFine"}}) {
        *combo = new QComboBox(this);
        (*combo)->setObjectName(L(name));
        (*combo)->hide();
    }
    right->addStretch(1);
    body->addLayout(left, 1);
    body->addLayout(right, 1);
    root->addLayout(body, 1);

    addCommands({{&BtnAnteprima, "BtnAnteprima", QT_TR_NOOP("Anteprima")},
                 {&BtnStampa, "BtnStampa", QT_TR_NOOP("Stampa")},
                 {&BtnAbbandona, "BtnAbbandona", QT_TR_NOOP("Abbandona")},
                 {&BtnEsci, "BtnEsci", QT_TR_NOOP("Esci")}},
                tr);

    connect(RGTipoDoc, &controls::TCVRadioGroup::OnChange, this, &TFormStampaElFattBase::KindChanged);
    connect(BtnAnteprima, &QPushButton::clicked, this, &TFormStampaElFattBase::Anteprima);
    connect(BtnStampa, &QPushButton::clicked, this, &TFormStampaElFattBase::Stampa);
    connect(BtnAbbandona, &QPushButton::clicked, this, &TFormStampaElFattBase::Abbandona);
    connect(BtnEsci, &QPushButton::clicked, this, &QDialog::reject);
    // Sets the captions and radio items, so it has to come after both radio groups exist.
    retranslateUi();
}

// closeData does nothing if done() has already run it. The release balances the constructor's
// Acquire and depends on the same bit, so m_filters must not change in between.
TFormStampaElFattBase::~TFormStampaElFattBase()
{
    closeData();
    if (m_filters & Subjects)
        creditors::TDMServizi::Release();
}

void TFormStampaElFattBase::retranslateUi()
{
    RetranslateCaptions(this);
    {
        // Setting the items must not reach KindChanged, which would reopen the section query just
        // for a change of captions. The constructor also comes through here, before FormShow has
        // opened anything.
        const QSignalBlocker block(RGTipoDoc);
        RGTipoDoc->SetItems({tr("Acquisti"), tr("Vendite")});
        RGTipo->SetItems({tr("Tutte"), tr("Pagate Fin."), tr("Non Pagate Fin."), tr("Parzialmente Pagate")});
    }
    showUser();
}

// The order matters: the years are opened before the combos are filled from them, the kind is set
// before the sections are queried by it, and Abbandona comes last because it derives the dates
// from the filled combos. The section query comes from the derived class, so it could not be
// opened from the base constructor.
void TFormStampaElFattBase::FormShow()
{
    m_iva->CIFatture->open();
    if (m_filters & Sections)
        m_iva->CIRegIva->open();
    if (m_filters & Centres)
        m_iva->CfCentriResp->open();
    m_data->CFAnno->open();
    if (m_subjects)
        m_subjects->open();
    for (QComboBox* combo : {EdtEsercizioInizio, EdtEsercizioFine})
        FillVatYears(combo, m_data->CFAnno);
    {
        // Blocked so that the sections are opened once, by the explicit call below, and not also
        // by the change of kind.
        const QSignalBlocker block(RGTipoDoc);
        RGTipoDoc->SetValue(L("A"));
    }
    openSections();
    Abbandona();
    forms::HideWaitFrame();
}

// The sections of the chosen kind, on the member's own text.
void TFormStampaElFattBase::openSections()
{
    // An empty text means that the form offers no sections; the dataset is then left alone.
    if (SectionsSql().isEmpty())
        return;
    TCVOraQuery* q = m_iva->CISezionaliIVA;
    q->close();
    q->setSql(SectionsSql());
    // The condition is what brings in the FLACQVEN parameter, so it has to be added before the
    // value is set.
    q->addWhereCondition(SectionsKindCondition());
    q->setLanguageFields({L("DESSEZ")});
    q->paramByName(L("FLACQVEN")).setValue(Kind());
    q->open();
}

// Codes already typed are not cleared here. sectionId looks them up in the list now open, so a
// code the new kind lacks is passed on as an empty id.
void TFormStampaElFattBase::KindChanged() { openSections(); }

// Puts every filter back to its default, both for the button and for the first showing. Both date
// ranges cover the whole current year: with 2024 in the combo they run from 1 January 2024 to 31
// December 2024.
void TFormStampaElFattBase::Abbandona()
{
    for (QComboBox* combo : {EdtEsercizioInizio, EdtEsercizioFine})
        ChooseCurrentYear(combo);
    // An empty or non-numeric text converts to 0, which gives null dates below instead of a range
    // in a false year.
    const int y = EdtEsercizioInizio->currentText().trimmed().toInt();
    EdtDataDa->SetDate(y > 0 ? QDate(y, 1, 1) : QDate());
    EdtDataA->SetDate(y > 0 ? QDate(y, 12, 31) : QDate());
    EdtDataRegDa->SetDate(y > 0 ? QDate(y, 1, 1) : QDate());
    EdtDataRegA->SetDate(y > 0 ? QDate(y, 12, 31) : QDate());
    if (EdtDataScad)
        EdtDataScad->SetDate(QDate());
    // Edits of groups the form does not have are null and are passed over.
    for (controls::TCVEdit* e : {EdtSezDa, EdtSezA, EdtNumDa, EdtNumA, EdtCredDebDa, EdtCredDebA, EdtCdrDa, EdtCdrA})
        if (e)
            e->SetText(QString());
    RGTipo->SetValue(L("4"));
    // the sections follow the kind
    if (Kind() != QLatin1String("A"))
        RGTipoDoc->SetValue(L("A"));
}

QString TFormStampaElFattBase::Kind() const { return RGTipoDoc->GetValue(); }
QString TFormStampaElFattBase::PaymentState() const { return RGTipo->GetValue(); }

QString TFormStampaElFattBase::PaymentStateCaption() const
{
    // Index 0 is "Tutte" and -1 means no choice; neither restricts the list, so the heading prints
    // no payment state.
    if (RGTipo->ItemIndex() <= 0)
        return QString();
    return RGTipo->ItemButton(RGTipo->ItemIndex())->text();
}

bool TFormStampaElFattBase::CampiValidi()
{
    // Stops at the first empty date, so the user gets one message however many are missing.
    for (const controls::TCVDBDateTime* d : {EdtDataDa, EdtDataA, EdtDataRegDa, EdtDataRegA})
        if (d->IsEmpty()) {
            ShowMsgDlg(windowTitle(), tr("Dati non inseriti o errati"), IconWarning, BtnOk);
            return false;
        }
    return true;
}

// The IDSEZIVA of the section whose code is typed, the case aside; "" when none is typed or found.
QString TFormStampaElFattBase::sectionId(const controls::TCVEdit* edit) const
{
    // A null edit, on a form without sections, counts as no code typed.
    const QString code = edit ? edit->GetText().trimmed() : QString();
    TCVOraQuery* q = m_iva->CISezionaliIVA;
    if (code.isEmpty() || !q->active())
        return QString();
    // The loop below sees only rows already fetched; without this a section further down the list
    // would not be found.
    q->fetchAll();
    // Rows are read by index and not by moving the current record of a dataset that the section
    // combos also use.
    for (int r = 0; r < q->fetchedRecordCount(); ++r)
        if (q->valueAt(r, q->fieldByName(L("CODAERARIA"))->index()).toString().trimmed().compare(code, Qt::CaseInsensitive) == 0)
            return q->valueAt(r, q->fieldByName(L("IDSEZIVA"))->index()).toString();
    return QString();
}

// The order is that of the parameters of fnVwPrnElencoFat, so a filter the form lacks must still
// send an empty string to hold its place. The closing "?" is the slot in which the view name comes
// back. The due date is not among them; prepare applies it to the view.
QStringList TFormStampaElFattBase::Arguments() const
{
    const auto text = [](const controls::TCVEdit* e) { return e ? e->GetText().trimmed() : QString(); };
    return {Kind(),
            sectionId(EdtSezDa),
            sectionId(EdtSezA),
            EdtDataDa->GetText(),
            EdtDataA->GetText(),
            text(EdtNumDa),
            text(EdtNumA),
            EdtDataRegDa->GetText(),
            EdtDataRegA->GetText(),
            text(EdtCredDebDa),
            text(EdtCredDebA),
            text(EdtCdrDa),
            text(EdtCdrA),
            PaymentState(),
            GetSessionCode(),
            L("?")};
}

// Gives the date as ISO text, such as 2024-03-31, or an empty string when the form has no due date
// edit or it is blank.
QString TFormStampaElFattBase::DueDateValue() const
{
    return EdtDataScad && !EdtDataScad->IsEmpty() ? EdtDataScad->Date().toString(Qt::ISODate) : QString();
}

// Empty exactly when the value is empty, so the parameter is bound only when the filter text names
// it.
QString TFormStampaElFattBase::DueDateCondition() const { return DueDateValue().isEmpty() ? QString() : L("DATASCAD <= :DATASCAD"); }

// Has the database build the view for the current filters and opens it in CFTestata. Returns false
// if the call fails, the name is unusable or the view does not open.
bool TFormStampaElFattBase::prepare()
{
    TCVOraTable* t = m_data->CFTestata;
    // Closed first, since the table may still be open on the view of an earlier run.
    t->close();
    // A modifiable copy is needed: the call writes the view name into the last element.
    QStringList args = Arguments();
    if (!CallStoredFunction(SharedProc(), kPackage, L("fnVwPrnElencoFat"), args))
        return false;
    const QString view = args.last().trimmed();
    // The name becomes part of the SQL as a table name and cannot be bound as a parameter, so
    // anything but a plain identifier is refused.
    if (!IsSqlIdentifier(view))
        return false;
    // Recorded before the view is opened, so that closeData drops it even if the opening fails.
    m_views << view;
    m_lastView = view;
    // the due date is a value of the condition, never part of its text
    t->setTableName(view);
    // Set on every run, even when empty, so that the due date of an earlier print does not linger.
    t->setFilterSql(DueDateCondition());
    if (!DueDateCondition().isEmpty())
        t->paramByName(L("DATASCAD")).setValue(DueDateValue());
    return OpenVatView(t, view, ViewOrder(), L("IDFATT"), {L("DESSEZ"), L("TIPO"), L("DESCDR"), L("DESIVA"), L("NOTEPAG"), L("MOTIVAZANN")});
}

// Gives a null pointer when the template cannot be loaded, the view has no rows or the report run
// fails; the last two also show a message. It expects prepare to have opened CFTestata.
std::shared_ptr<report::Document> TFormStampaElFattBase::buildReport()
{
    std::shared_ptr<report::ReportDefinition> t = print::LoadFormTemplate(this, TemplateName(), PrintLanguage(), false);
    if (!t)
        return {};
    SetVatHeading(*t, PrintLanguage());
    // With nothing selected the index is -1; max turns that into the first item, so a button is
    // always found.
    SetText(*t, "LblTipoDoc", RGTipoDoc->ItemButton(std::max(0, RGTipoDoc->ItemIndex()))->text());
    SetText(*t, "LblTipo", PaymentStateCaption());
    // the registration period, where the layout has it
    SetText(*t, "LblDataRegDa", EdtDataRegDa->GetText());
    SetText(*t, "LblDataRegA", EdtDataRegA->GetText());
    print::ApplicaFormatoValuta(*t);
    if (m_data->CFTestata->isEmpty()) {
        // The wait frame is taken down before the message box asks for an answer.
        forms::HideWaitFrame();
        ShowMsgDlg(t->title, tr("Dati non trovati"), IconWarning, BtnOk);
        return {};
    }
    report::ReportRunner runner(t);
    report::DataSetPipeline main(L("DBTestata"), m_data->CFTestata);
    runner.setPipeline(&main);
    report::RunResult r = runner.run();
    // The run has moved through the rows, so the table goes back to the first one, whether or not
    // the run succeeded.
    m_data->CFTestata->first();
    if (!r) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

bool TFormStampaElFattBase::Anteprima()
{
    if (!CampiValidi())
        return false;
    return InviaStampa(Device::Screen);
}

bool TFormStampaElFattBase::Stampa()
{
    if (!CampiValidi())
        return false;
    return InviaStampa(Device::Printer);
}

// Preview and print share this path and differ only in the flag given to SendVatReport. The view
// and the document are built anew each time, so the output follows the filters as they stand.
bool TFormStampaElFattBase::InviaStampa(Device device)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    forms::ShowWaitFrame(fcStatusBarDown, forms::WaitPrinting);
    // Cleared before the work starts, so a failed run does not leave the previous document in
    // place.
    m_lastDocument.reset();
    // The report is attempted only on a view that opened; every failure arrives here as a null
    // document. The frame and cursor are restored before that is tested, so both outcomes pass
    // through the clean-up.
    std::shared_ptr<report::Document> doc = prepare() ? buildReport() : nullptr;
    forms::HideWaitFrame();
    QApplication::restoreOverrideCursor();
    if (!doc)
        return false;
    m_lastDocument = doc;
    SendVatReport(this, device == Device::Printer, doc);
    return true;
}

// Serves both the "Da" and "A" buttons; the edit passed in receives the number. Cancelling the
// look-up leaves its text as it was.
bool TFormStampaElFattBase::CercaNumero(controls::TCVEdit* edit)
{
    if (!edit)
        return false;
    TCVOraQuery* invoices = m_iva->CIFatture;
    if (!invoices->active())
        invoices->open();
    table::TPar par;
    par.AddParam(edit->objectName(), L("NUMFAT"), edit->GetText(), L("OUT"));
    if (!table::ShowLookUp(this, par, m_iva->DSFatture, m_caption, m_user))
        return false;
    // The chosen number is read from the current record of CIFatture, the dataset behind the
    // source given to the look-up.
    edit->SetText(invoices->fieldByName(L("NUMFAT"))->asString());
    return true;
}

// Reached from done() and again from the destructor; the flag makes the second call harmless, so
// no view is dropped twice.
void TFormStampaElFattBase::closeData()
{
    if (m_closed)
        return;
    m_closed = true;
    // The datasets close first because CFTestata may still be reading one of the views dropped
    // below. The list type is spelled out because the pointers are of different classes and share
    // only this base.
    for (TCVOraDataSet* d : std::initializer_list<TCVOraDataSet*>{m_iva->CIFatture, m_iva->CIRegIva, m_iva->CfCentriResp,
                                                                   m_iva->CISezionaliIVA, m_data->CFAnno, m_data->CFTestata})
        d->close();
    // One view is recorded for each run that got a valid name, so three previews leave three to
    // drop.
    for (const QString& view : m_views)
        print::EliminaVista(SharedProc(), view);
    m_views.clear();
}

// QDialog sends accept and reject through here, so the Esci button also frees the data before the
// dialog ends.
void TFormStampaElFattBase::done(int result)
{
    closeData();
    QDialog::done(result);
}

// --- the list of invoices

TFormStampaElFatt::TFormStampaElFatt(TDMStampeIva* data, TDMIva* iva, QWidget* parent)
    : TFormStampaElFattBase("FormStampaElFatt", Sections | Numbers | Subjects | Centres | DueDate, data, iva, parent)
{
}

void TFormStampaElFatt::ShowForm(const QString& caption, const QString& user) { Run<TFormStampaElFatt>(caption, user); }
QString TFormStampaElFatt::TemplateName() const { return L("RptElencoFatture.rtm"); }
QString TFormStampaElFatt::ViewOrder() const { return L("IDSEZIVA;NUMPROT;IDFATT"); }

// The inner join keeps only the sections whose register is present in CIREGIVA.
QString TFormStampaElFatt::SectionsSql() const
{
    return L("SELECT VWPRNCISEZIVA.* FROM VWPRNCISEZIVA JOIN CIREGIVA ON CIREGIVA.IDREGIVA = VWPRNCISEZIVA.IDREGIVA ORDER BY IDSEZIVA");
}

// The column carries the view's name because the query joins a second table; a bare name would be
// ambiguous if both had it.
QString TFormStampaElFatt::SectionsKindCondition() const { return L("VWPRNCISEZIVA.FLACQVEN = :FLACQVEN"); }

// --- the transmission list by centre

TFormStampaTrasElFatt::TFormStampaTrasElFatt(TDMStampeIva* data, TDMIva* iva, QWidget* parent)
    : TFormStampaElFattBase("FormStampaTrasElFatt", Centres, data, iva, parent)
{
}

// This form has only the centre range and the dates, so sections, numbers and subjects reach the
// stored function as empty strings.
void TFormStampaTrasElFatt::ShowForm(const QString& caption, const QString& user) { Run<TFormStampaTrasElFatt>(caption, user); }
QString TFormStampaTrasElFatt::TemplateName() const { return L("RptElTrasFatture.rtm"); }
// the rows without a centre first, as the highest number, on both engines
QString TFormStampaTrasElFatt::ViewOrder() const { return L("SENZACDR DESC;NUMCDR DESC;NUMPROT"); }


// --- the statement of account by customer or supplier

TFormStampaEstrContoFatt::TFormStampaEstrContoFatt(TDMStampeIva* data, TDMIva* iva, QWidget* parent)
    : TFormStampaElFattBase("FormStampaEstrContoFatt", Sections | Subjects, data, iva, parent)
{
}

// Without the number, centre and due date groups, those arguments go out empty and the view is
// opened with no due date filter.
void TFormStampaEstrContoFatt::ShowForm(const QString& caption, const QString& user) { Run<TFormStampaEstrContoFatt>(caption, user); }
QString TFormStampaEstrContoFatt::TemplateName() const { return L("RptEstrContoFatt.rtm"); }
QString TFormStampaEstrContoFatt::ViewOrder() const { return L("DESCREDDEB;NUMPROT"); }
QString TFormStampaEstrContoFatt::SectionsSql() const { return L("select * from vwprnciseziva order by IDSEZIVA"); }
// The query reads a single view, so the column needs no qualifier here.
QString TFormStampaEstrContoFatt::SectionsKindCondition() const { return L("FLACQVEN = :FLACQVEN"); }


} // namespace corvan::invoices
