/*
 * Shows the collection types in a table form that can be browsed and printed but not edited. The
 * constructor binds one query to the grid and to three edits; Open then loads the rows, and
 * UpdateControls disables the editing controls again after the base class has set them. For the
 * print, Stampa hides the grid and calls PreparaStampa, which runs the report over the same query
 * the grid uses. The query's cursor is therefore shared and has to be put back after each run.
 */
#include "treasury/FrmTipiRiscossione.h"

#include "base/MsgDlg.h"
#include "values/MultiLang.h"
#include "core/controls/Captions.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/GridColours.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "treasury/CashSupport.h"
#include "treasury/TreasuryTableForms.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace corvan::treasury {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
}

TFormTipiRiscossione::TFormTipiRiscossione(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : TFormTable(parent), m_session(session)
{
    setObjectName(QStringLiteral("FormTipiRiscossione"));
    SetStoredProc(proc);
    // The id breaks ties, so types with the same code keep a fixed order.
    CFTipiRiscossione = new TCVOraQuery(session, L("SELECT * FROM VWFRMCFTIPIRISCOSSIONE ORDER BY CODTIPORISC, IDTIPORISC"), this);
    CFTipiRiscossione->setObjectName(QStringLiteral("CFTipiRiscossione"));
    CFTipiRiscossione->setKeyFields(L("IDTIPORISC"));
    CFTipiRiscossione->setMultiLanguageFields({L("DESTIPORISC")});
    // Connected before the first open, so that each opening of the query sets the column titles
    // again.
    connect(CFTipiRiscossione, &TDataSet::afterOpen, this, [this] { setTitles(); });
    table::ApplyGridColours(DBGrid);

    auto* box = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Tipo Riscossione "), tr);
    (new QHBoxLayout(EditPanel))->addWidget(box);
    auto* grid = new QGridLayout(box);
    EdtCodTipoRisc = AddCaptionedEdit(grid, 0, QT_TR_NOOP("Cod.Tipo Riscossione"), "corvan::treasury::TFormTipiRiscossione", "EdtCodTipoRisc");
    EdtDesTipoRisc = AddCaptionedEdit(grid, 1, QT_TR_NOOP("Descrizione"), "corvan::treasury::TFormTipiRiscossione", "EdtDesTipoRisc");
    EdtDesTipoRisc->SetMultiLanguage(true);
    // Holds the key of the current record for the form's field list; it stays hidden and out of
    // the layout.
    EdtIdTipoRisc = new controls::TCVEdit(box);
    EdtIdTipoRisc->setObjectName(QStringLiteral("EdtIdTipoRisc"));
    EdtIdTipoRisc->hide();

    SetMainDataSet(CFTipiRiscossione);
    AddField(EdtIdTipoRisc, L("IDTIPORISC"), table::FieldKeyEdit);
    AddField(EdtCodTipoRisc, L("CODTIPORISC"), 0);
    AddField(EdtDesTipoRisc, L("DESTIPORISC"), 0);
    SetEditsOnlyWhileEditing(true);
    SetHasPrint(true);
    DBGrid->SetColumns({L("CODTIPORISC"), L("DESTIPORISC")});
    connect(btnStampa, &QToolButton::clicked, this, [this] { Stampa(); });
    forms::ApplySessionLanguage(this);
}

TFormTipiRiscossione::~TFormTipiRiscossione()
{
    // The grid goes before its query is closed, so it never has to draw from a closed data set.
    // The pointer is nulled because retranslateUi tests it.
    delete DBGrid;
    DBGrid = nullptr;
    CFTipiRiscossione->close();
}

void TFormTipiRiscossione::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormTipiRiscossione form(TreasurySession(), TreasuryProc());
    form.Setup(caption, user, rights);
    form.Open();
    RunTableForm(form);
}

void TFormTipiRiscossione::Open()
{
    // The query must be open before LoadRecord can fill the edits from its current row.
    CFTipiRiscossione->open();
    LoadRecord();
    UpdateControls();
    DBGrid->setFocus();
}

void TFormTipiRiscossione::setTitles()
{
    DBGrid->Model()->setColumnTitles({{L("CODTIPORISC"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Tipo Riscossione")},
                                      {L("DESTIPORISC"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")}});
}

void TFormTipiRiscossione::retranslateUi()
{
    TFormTable::retranslateUi();
    if (DBGrid)
        setTitles();
}

void TFormTipiRiscossione::UpdateControls()
{
    // The base goes first: it sets the buttons by mode and rights, and the loop below must have
    // the last word.
    TFormTable::UpdateControls();
    // Null until the constructor has made the edits; a call before that ends with the base's part.
    if (!EdtCodTipoRisc)
        return;
    // the types are the database's: nothing here edits them, whatever the rights
    for (QWidget* w : std::initializer_list<QWidget*>{EdtIdTipoRisc, EdtCodTipoRisc, EdtDesTipoRisc, BtnLookUp, BtnInserimento, BtnModifica,
                                                     BtnCancella, BtnAnnulla, BtnConferma})
        w->setEnabled(false);
    for (QLabel* l : EditPanel->findChildren<QLabel*>())
        l->setEnabled(false);
    SyncGestioneMenu(*this);
}

std::shared_ptr<report::Document> TFormTipiRiscossione::PreparaStampa()
{
    // Without a session the language digit falls back to '0'.
    const QChar language = m_session ? CurrentLanguageDigit(m_session->multiLangOrd()) : QLatin1Char('0');
    std::shared_ptr<report::ReportDefinition> t = LoadFormTemplate(this, L("RptTipiRiscossione.rtm"), language, false);
    if (!t)
        return {};
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(language);
    // Both heading components are optional: a template that lacks one is printed without it.
    if (auto* c = t->component(L("StemmaComune")))
        print::CaricaStemma(options, *c);
    if (auto* c = t->component(L("LabelComune")))
        c->text = print::GetIntestazioneEnteLingue(options, false, &menu).value(0);
    if (!CFTipiRiscossione->active() || CFTipiRiscossione->isEmpty()) {
        ShowMsgDlg(Caption(), tr("Dati non trovati"), IconWarning, BtnOk);
        return {};
    }
    // Taken before the run, which walks the query to its end. With the row of id 7 selected, id is
    // "7" and the locate below returns to 7.
    const QString id = table::Field(CFTipiRiscossione, "IDTIPORISC");
    report::DataSetPipeline rows(L("DBPipeline"), CFTipiRiscossione);
    report::ReportRunner runner(t);
    runner.setPipeline(&rows);
    report::RunResult r = runner.run();
    // the report moved the grid's cursor: back to the row shown
    if (!id.isEmpty())
        CFTipiRiscossione->locate(L("IDTIPORISC"), id.toLongLong());
    // Tested only after the cursor is back, so a failed run leaves the grid on its row too.
    if (!r) {
        ShowMsgDlg(Caption(), r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

bool TFormTipiRiscossione::Stampa()
{
    if (!Rights().print)
        return false;
    // Hidden while the report moves the shared cursor, so the grid does not scroll along; it is
    // shown again on failure as well.
    DBGrid->hide();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    forms::ShowWaitFrame(StatusBar, forms::WaitPrinting);
    std::shared_ptr<report::Document> doc = PreparaStampa();
    // Wait frame and cursor are removed before the preview, which the user has to operate.
    forms::HideWaitFrame();
    QApplication::restoreOverrideCursor();
    // Without a document the preview is skipped and the result is false.
    const bool shown = doc && report::showPreview(doc, this);
    DBGrid->show();
    return shown;
}

} // namespace corvan::treasury
