/*
 * Builds the maintenance form of the payment types, with a grid over VWFRMCFTIPIPAGAMENTO, an edit
 * panel whose controls are bound to columns by name, and a look-up of the data kinds from
 * CFENTIPAGAMENTO. The constructor creates the queries, ties the controls to them and opens both;
 * ShowForm then sets up rights and caption, loads the record and runs the form modally. OwnChecks
 * refuses a record without a data kind. Printing takes its own path: Stampa checks the right,
 * PreparaStampa reads the table afresh and lays it out on the template, and the preview shows the
 * resulting document.
 */
#include "creditors/FrmTipiPagamenti.h"
#include "core/controls/Captions.h"
#include "core/data/CallFeedback.h"

#include "base/MsgDlg.h"
#include "values/MultiLang.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplateReader.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::creditors {


// Wires the form from the data outwards: queries first, then the controls, then the binding of
// each control to its column. The opening comes last, when labels, look-up and grid columns are
// already set, and the kinds open before the types so that the look-up has its rows when the
// records arrive.
TFormTipiPagamento::TFormTipiPagamento(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : TFormTable(parent), m_session(session) {
    setObjectName(QStringLiteral("FormTipiPagamento"));
    SetStoredProc(proc);
    m_types = new TCVOraQuery(session, QStringLiteral("SELECT * FROM VWFRMCFTIPIPAGAMENTO ORDER BY IDTIPOPAG"), this);
    m_types->setObjectName(QStringLiteral("CFTipiPagamento"));
    m_types->setKeyFields(QStringLiteral("IDTIPOPAG"));
    m_types->setMultiLanguageFields({QStringLiteral("DESTIPOPAG")});
    m_types->setColumnType(QStringLiteral("IDTIPOPAG"), FieldType::Integer);
    // The labels are set after every opening, on the fields the open data set then has; a column
    // that is not found is passed over. QT_TRANSLATE_NOOP only marks the text for translation and
    // returns it unchanged, so the label handed over is the Italian source text.
    connect(m_types, &TDataSet::afterOpen, this, [this] {
        if (TField* f = m_types->findField(QStringLiteral("IDTIPOPAG"))) f->setDisplayLabel(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Tipo Pag."));
        if (TField* f = m_types->findField(QStringLiteral("DESTIPOPAG"))) f->setDisplayLabel(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione"));
        if (TField* f = m_types->findField(QStringLiteral("CODENTEPAG"))) f->setDisplayLabel(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo Dati"));
    });
    m_kinds = new TCVOraQuery(session, QStringLiteral("SELECT CODENTEPAG, DESENTEPAG, CODSES, TMSLOCK FROM CFENTIPAGAMENTO ORDER BY CODENTEPAG"),
                              this);
    m_kinds->setObjectName(QStringLiteral("CfTipoPagamento"));
    m_kinds->setMultiLanguageFields({QStringLiteral("DESENTEPAG")});
    m_kindsSource = new TDataSource(m_kinds, this);

    auto* box = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Gestione Tipi Pagamento "), tr);
    auto* form = new QFormLayout(box);
    EdtCodice = new controls::TCVEdit(box);
    EdtCodice->setObjectName(QStringLiteral("EdtCodice"));
    EdtCodice->setMaxLength(9);
    // Digits only, nine at most: the largest code, 999999999, still fits a signed 32-bit integer.
    // The pattern also accepts an empty edit, so leaving the code blank is not stopped here.
    EdtCodice->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), EdtCodice));
    EdtCodice->SetValidateOnExit(true);
    CmbTipoDati = new controls::TCVDBLookupCombo(box);
    CmbTipoDati->setObjectName(QStringLiteral("CmbTipoDati"));
    CmbTipoDati->SetLookupTable(m_kindsSource);
    CmbTipoDati->SetLookupField(QStringLiteral("CODENTEPAG"));
    CmbTipoDati->SetSelected({QStringLiteral("DESENTEPAG\t30\tTipo pagamento")});
    CmbTipoDati->SetMandatory(true);
    CmbTipoDati->SetMultiLanguage(true);
    EdtDescrizione = new controls::TCVEdit(box);
    EdtDescrizione->setObjectName(QStringLiteral("EdtDescrizione"));
    EdtDescrizione->setMaxLength(1023);
    EdtDescrizione->SetMandatory(true);
    EdtDescrizione->SetMultiLanguage(true);
    form->addRow(TrCaption(new QLabel(box), QT_TR_NOOP("Cod.Tipo Pagamento"), tr), EdtCodice);
    form->addRow(TrCaption(new QLabel(box), QT_TR_NOOP("Tipo Dati"), tr), CmbTipoDati);
    form->addRow(TrCaption(new QLabel(box), QT_TR_NOOP("Descrizione"), tr), EdtDescrizione);
    auto* lay = new QVBoxLayout(EditPanel);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(box);

    SetEntity(QStringLiteral("PkGestServ"), QStringLiteral("CFTipiPagamento"));
    SetMainDataSet(m_types);
    // The code typed is checked against the codes of the table (a new one while inserting).
    EdtCodice->SetLookupSource(MainDataSource());
    EdtCodice->SetLookupField(QStringLiteral("IDTIPOPAG"));
    SetKeyColumns({QStringLiteral("IDTIPOPAG")});
    AddField(EdtCodice, QStringLiteral("IDTIPOPAG"), table::FieldKeyEdit | table::FieldSearch);
    AddField(EdtDescrizione, QStringLiteral("DESTIPOPAG"));
    AddField(CmbTipoDati, QStringLiteral("CODENTEPAG"));
    SetEditsOnlyWhileEditing(true);
    SetHasPrint(true);
    DBGrid->SetColumns({QStringLiteral("IDTIPOPAG"), QStringLiteral("DESTIPOPAG"), QStringLiteral("CODENTEPAG")});
    connect(btnStampa, &QToolButton::clicked, this, &TFormTipiPagamento::Stampa);
    m_kinds->open();
    m_types->open();
}

// Qt would delete these children only in the base destructors, in an order this class does not
// control, so the two controls that read the data sets are deleted by hand. A deleted child leaves
// its parent's list and is not deleted twice; the null pointers keep later destructors from using
// it.
TFormTipiPagamento::~TFormTipiPagamento() {
    // The grid and the look-up go before their data sets.
    delete DBGrid;
    DBGrid = nullptr;
    delete CmbTipoDati;
    CmbTipoDati = nullptr;
}

// The form lives on the stack and exec blocks until it is closed, so its queries are gone on
// return. The session and the procedure are only borrowed and must outlive the call. Setup
// precedes LoadRecord, so the record is loaded into a form that already has its user and rights.
void TFormTipiPagamento::ShowForm(TCVOraSession* session, TCVStoredProc* proc, const QString& caption, const QString& user,
                                  const QString& rights, QWidget* parent) {
    TFormTipiPagamento form(session, proc, parent);
    form.Setup(caption, user, rights);
    form.LoadRecord();
    form.exec();
}

// Refuses the record, after a message, when the look-up holds no kind; a value of blanks counts as
// none.
bool TFormTipiPagamento::OwnChecks() {
    if (CmbTipoDati->LookupValue().trimmed().isEmpty()) {
        ShowMsgDlg(Caption(), tr("Dati obbligatori non inseriti o errati."), IconWarning, BtnOk);
        return false;
    }
    return true;
}

// Goes through data, template, heading, query and layout in turn; each step that fails shows its
// own message and returns null, so the caller needs no message of its own. The form's data set
// serves only as the test for something to print.
std::shared_ptr<report::Document> TFormTipiPagamento::PreparaStampa() {
    if (!m_types->active() || m_types->isEmpty()) {
        ShowMsgDlg(Caption(), tr("Dati non trovati"), IconWarning, BtnOk);
        return {};
    }
    // The body's options that the main data module hands to the prints after the log-in.
    const print::OptionSource& options = print::PrintOptions();
    // the language of the print is the one the session works in
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(CurrentLanguageDigit(m_session->multiLangOrd()));
    const QString file = QStringLiteral("RptTipiPagamenti.rtm");
    const QString path = print::TemplatePath(options, file, &menu, false, false);
    // An empty path is turned into a result without a report but with the not-found text, so a
    // missing template and one that fails to load are both handled by the single check below.
    report::TemplateResult t = path.isEmpty() ? report::TemplateResult{nullptr, print::TemplateNotFoundText(options, file, &menu, false, false)}
                                              : report::loadTemplate(path);
    if (!t) {
        ShowMsgDlg(Caption(), t.error, IconError, BtnOk);
        return {};
    }
    // A template need not contain the heading label or the coat of arms, so each component is
    // looked for and skipped when absent.
    if (auto* c = t.report->component(QStringLiteral("LabelComune")))
        c->text = print::GetIntestazioneEnteLingue(options, false, &menu).value(0);
    if (auto* c = t.report->component(QStringLiteral("ppImgStemma"))) print::CaricaStemma(options, *c);
    // The description in the first language: the base column of the table.
    QSqlQuery q(m_session->database());
    q.prepare(QStringLiteral("SELECT IDTIPOPAG, DESTIPOPAG, CODENTEPAG FROM CFTIPIPAGAMENTO ORDER BY IDTIPOPAG"));
    if (!q.exec()) {
        ShowMsgDlg(Caption(), FailureReason(q.lastError()), IconError, BtnOk);
        return {};
    }
    // The runner gets only a plain pointer to these rows. They are declared before it and so are
    // destroyed after it, and they must stay alive until run has finished.
    std::unique_ptr<report::MemoryPipeline> rows = report::pipelineFromQuery(t.report->pipeline, q);
    report::ReportRunner runner(t.report);
    runner.setPipeline(rows.get());
    report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(Caption(), r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

// Does nothing without the print right. The grid is hidden while the print is prepared and shown
// again on both outcomes, so a failed preparation does not leave the form without it.
void TFormTipiPagamento::Stampa() {
    if (!Rights().print) return;
    DBGrid->hide();
    std::shared_ptr<report::Document> doc = PreparaStampa();
    if (doc) report::showPreview(doc, this);
    DBGrid->show();
}

} // namespace corvan::creditors
