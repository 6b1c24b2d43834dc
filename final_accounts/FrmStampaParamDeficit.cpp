/*
 * Guides the user through two pages: pick a year, then look over that year's deficit parameters
 * and answer each with S or N. Moving forward runs a stored function for the year and only then
 * opens CfParDefic, the one dataset behind the grid, the labels, the radio group and the printed
 * report. An answer goes straight to the table by UPDATE and the dataset is read again. The XML
 * certificate and the workbook don't use that dataset: they query by year and by the kind of body,
 * which is read at the first show. Free functions turn the rows into typed cells and the cells
 * into a file, with no need of the form.
 */
#include "final_accounts/FrmStampaParamDeficit.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/shell/Shell.h"
#include "core/table/DataSetHelpers.h"
#include "final_accounts/DMConsuntivo.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "print/XmlCertificate.h"
#include "values/Amount.h"
#include "values/PrivateFiles.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <xlsxwriter.h>

namespace corvan::final_accounts {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The one stored callback that replaces the file dialog, shared by every form instance. As a local
// static it is built at first use, and it starts empty, which means the real dialog is shown.
TFormStampaParamDeficit::SaveName& SaveNameHook()
{
    static TFormStampaParamDeficit::SaveName ask;
    return ask;
}

} // namespace

// Splits a reference such as "AB12" into letters and digits. Row and column both count from 1, and
// the input may be in lower case or have spaces around it. Missing letters, a missing number or a
// row below 1 give no value.
std::optional<CellRef> CellaDaRiferimento(const QString& reference)
{
    const QString r = reference.trimmed().toUpper();
    int i = 0, column = 0;
    // Letters are read as digits in base 26 with A = 1 and no zero: "B" is 2, "Z" is 26, and "AB"
    // is 1 * 26 + 2 = 28. The loop stops at the first character that isn't a letter, leaving i at
    // the start of the row number.
    for (; i < r.size() && r.at(i) >= QLatin1Char('A') && r.at(i) <= QLatin1Char('Z'); ++i)
        column = column * 26 + (r.at(i).unicode() - 'A' + 1);
    bool ok = false;
    const int row = r.mid(i).toInt(&ok);
    // The sign test is needed because toInt accepts a leading plus, so "B+10" would otherwise pass
    // as row 10.
    if (i == 0 || !ok || row < 1 || r.mid(i).contains(QLatin1Char('+')) || r.mid(i).contains(QLatin1Char('-')))
        return std::nullopt;
    return CellRef{row, column};
}

// Lays out the whole sheet in memory: title, year, the parameters in the order given, then the
// figures in the order of their cells. The figures are taken by value because they are sorted
// here, so the caller's list stays as it was. Empty rows are pushed on purpose, as spacers.
std::vector<XlsRow> CompilaXlsDeficit(const QString& year, const std::vector<DeficitParameterRow>& parameters,
    std::vector<DeficitFigureRow> figures)
{
    const auto heading = [](const QString& text) { return XlsCell::Of(text, true); };
    std::vector<XlsRow> rows;
    rows.push_back({ heading(TFormStampaParamDeficit::tr(
        "Parametri da considerare per l'individuazione delle condizioni strutturalmente deficitarie")) });
    rows.push_back({ heading(TFormStampaParamDeficit::tr("Esercizio")) });
    // The year goes in as a number, not as text; a year that doesn't parse would come out as 0.
    rows.push_back({ XlsCell::Whole(year.trimmed().toLongLong()) });
    rows.push_back({});
    rows.push_back(
        { heading(TFormStampaParamDeficit::tr("Numero")), heading(TFormStampaParamDeficit::tr("Descrizione")),
            heading(TFormStampaParamDeficit::tr("Valore")) });
    for (const DeficitParameterRow& p : parameters)
        rows.push_back({ XlsCell::Whole(p.number), XlsCell::Of(p.description), XlsCell::Of(p.value) });
    rows.push_back({});
    rows.push_back({ heading(TFormStampaParamDeficit::tr("Cella del modello")),
        heading(TFormStampaParamDeficit::tr("Descrizione")), heading(TFormStampaParamDeficit::tr("Importo")),
        heading(TFormStampaParamDeficit::tr("Parametri")) });
    // in the model's order: by row, then by column (B10 after B9); a reference that names no cell last
    const auto place = [](const DeficitFigureRow& f) {
        // Pairs compare row first, then column, so C9 (9, 3) comes before B10 (10, 2). Comparing
        // the texts would put "B10" before "B9". An unreadable reference gets the largest pair and
        // sinks to the end.
        const std::optional<CellRef> c = CellaDaRiferimento(f.reference);
        return c ? std::pair { c->row, c->column } : std::pair { INT_MAX, INT_MAX };
    };
    // The stable sort keeps figures with the same cell, and all those with unreadable references,
    // in the order they arrived.
    std::stable_sort(figures.begin(), figures.end(),
        [&](const DeficitFigureRow& a, const DeficitFigureRow& b) { return place(a) < place(b); });
    for (const DeficitFigureRow& f : figures)
        rows.push_back({ XlsCell::Of(f.reference.trimmed().toUpper()), XlsCell::Of(f.description),
            XlsCell::Money(f.cents), XlsCell::Of(f.parameters) });
    return rows;
}

namespace
{

// A cell of the text forms: an amount as the screens show it, a text kept whole within its field.
QString TextCell(const XlsCell& c, QChar separator)
{
    // The cents are turned into text by integer-based Amount, with no pass through a
    // floating-point number.
    if (c.kind == XlsCell::Amount)
        return Amount::fromCents(c.value).toWireText();
    if (c.kind == XlsCell::Number)
        return QString::number(c.value);
    // The tab-separated form has no quoting, so a tab or line break inside a text would split the
    // row. Each such character becomes one space, which makes a CR LF pair two spaces.
    if (separator == QLatin1Char('\t'))
        return QString(c.text).replace(QRegularExpression(QStringLiteral("[\t\r\n]")), QStringLiteral(" "));
    // The semicolon form quotes a text only when it holds the separator, a quote or a line break,
    // and doubles the inner quotes: a;"b" is written as "a;""b""".
    if (c.text.contains(separator) || c.text.contains(QLatin1Char('"')) || c.text.contains(QLatin1Char('\n'))
        || c.text.contains(QLatin1Char('\r')))
        return QLatin1Char('"') + QString(c.text).replace(QStringLiteral("\""), QStringLiteral("\"\""))
            + QLatin1Char('"');
    return c.text;
}

} // namespace

// The suffix of the path picks the format: csv with semicolons, txt with tabs, anything else a
// workbook. The error pointer must not be null, since the failure paths write through it. True
// means the file is complete under its final name.
bool ScriviXlsDeficit(const QString& path, const std::vector<XlsRow>& rows, QString* error)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt")) {
        const QChar separator = suffix == QLatin1String("csv") ? QLatin1Char(';') : QLatin1Char('\t');
        QByteArray bytes;
        for (const XlsRow& row : rows) {
            QStringList line;
            for (const XlsCell& c : row)
                line << TextCell(c, separator);
            // Each row ends with CR LF, the last one too, and a row with no cells becomes a blank
            // line.
            bytes += line.join(separator).toUtf8() + "\r\n";
        }
        return WritePrivateFile(path, bytes, error);
    }
    // the workbook is written by name into a new owner-only file, then put in place
    PrivateSaveFile out(path);
    if (!out.open()) {
        *error = out.errorString();
        return false;
    }
    // Our own handle is closed before the library opens the same file by name; from here on only
    // workPath matters until the commit.
    out.device()->close();
    // The library takes a plain C path, so the name is encoded the way the file system expects it.
    // The byte array must outlive the workbook_new call that reads its pointer.
    const QByteArray file = QFile::encodeName(out.workPath());
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb) {
        *error = QCoreApplication::translate("corvan::final_accounts::TFormStampaParamDeficit", "Impossibile creare il file %1").arg(path);
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    // The formats and the sheet belong to the workbook and are freed with it, so none of them is
    // released here.
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* euros = workbook_add_format(wb);
    format_set_num_format(euros, "#,##0.00");
    lxw_format* wrapped = workbook_add_format(wb);
    format_set_text_wrap(wrapped);
    format_set_align(wrapped, LXW_ALIGN_VERTICAL_TOP);
    worksheet_set_column(ws, 0, 0, 18, nullptr);
    worksheet_set_column(ws, 1, 1, 90, wrapped);
    worksheet_set_column(ws, 2, 3, 16, nullptr);
    // The position in the vectors is the position in the sheet, counted from 0: rows[0][0] lands
    // in A1. This is why the spacer rows must stay in the list even though they write nothing.
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const XlsCell& cell = rows[r][c];
            const auto row = lxw_row_t(r);
            const auto column = lxw_col_t(c);
            if (cell.kind == XlsCell::Amount) {
                // Cents become euros only here, at the last step: 123456 is stored as 1234.56 and
                // the cell format shows it with two decimals. It stays a number, so the sheet can
                // add it up.
                worksheet_write_number(ws, row, column, double(cell.value) / 100.0, euros);
            } else if (cell.kind == XlsCell::Number) {
                worksheet_write_number(ws, row, column, double(cell.value), cell.heading ? bold : nullptr);
            } else if (!cell.text.isEmpty()) {
                // The library wants UTF-8, and the named array keeps the bytes alive during the
                // write. Empty texts are skipped, leaving the cell truly blank.
                const QByteArray text = cell.text.toUtf8();
                // the title runs over the columns beside it rather than wrapping in the narrow first one
                worksheet_write_string(ws, row, column, text.constData(),
                    cell.heading      ? bold
                        : column == 1 ? wrapped
                                      : nullptr);
            }
        }
    // Closing is what writes the workbook's content, so a full disk or a similar failure shows up
    // here rather than in the cell writes. It also frees the workbook whatever the result, so wb,
    // ws and the formats must not be touched afterwards.
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        *error = QString::fromUtf8(lxw_strerror(rc));
        return false;
    }
    // The commit must follow the close, or it would put an unfinished file under the final name.
    if (!out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

// Hands back the previous callback so that the caller can restore it. Passing an empty one brings
// the file dialog back.
TFormStampaParamDeficit::SaveName TFormStampaParamDeficit::SetSaveName(SaveName ask)
{
    SaveName old = SaveNameHook();
    SaveNameHook() = std::move(ask);
    return old;
}

// Builds the pages, wires the signals and leaves the data closed; years and kind of body are
// loaded at the first show. The data module is borrowed, not owned, and must outlive the form,
// which still uses it in done().
TFormStampaParamDeficit::TFormStampaParamDeficit(TDMConsuntivo* dm, QWidget* parent) : TBudgetPrintForm(L("FormStampaParamDeficit"), parent), m_dm(dm)
{
    CfParDefic = new TCVOraQuery(m_dm->Session(), L("SELECT p.*, p.NUMPARDEFIC AS ID FROM VWPRNCFPARDEFIC p WHERE p.ESER = :ESER ORDER BY p.NUMPARDEFIC"), this);
    CfParDefic->setObjectName(L("CfParDefic"));
    // The parameter number, selected a second time as ID, is the row's key: within one year it
    // identifies the row.
    CfParDefic->setKeyFields(L("ID"));
    CfParDefic->setMultiLanguageFields({L("DESPARDEFIC")});
    auto* source = new TDataSource(CfParDefic, this);

    WizardPages = new QStackedWidget(this);
    WizardPages->setObjectName(L("WizardPages"));
    auto* first = new QWidget;
    auto* firstLayout = new QVBoxLayout(first);
    auto* yearLabel = new QLabel(first);
    yearLabel->setObjectName(L("LblSceltaAnno"));
    CBEser = new QComboBox(first);
    CBEser->setObjectName(L("CBEser"));
    yearLabel->setBuddy(CBEser);
    firstLayout->addWidget(yearLabel);
    firstLayout->addWidget(CBEser);
    firstLayout->addStretch();
    auto* second = new QWidget;
    auto* grid = new QGridLayout(second);
    LblAnno = new QLabel(second);
    LblAnno->setObjectName(L("LblAnno"));
    grid->addWidget(LblAnno, 0, 0, 1, 2);
    LblNumero = new QLabel(second);
    LblNumero->setObjectName(L("LblNumero"));
    LblDescrizione = new QLabel(second);
    LblDescrizione->setObjectName(L("LblDescrizione"));
    LblDescrizione->setWordWrap(true);
    grid->addWidget(LblNumero, 1, 0);
    grid->addWidget(LblDescrizione, 1, 1);
    RGValore = new controls::TCVRadioGroup(second);
    RGValore->setObjectName(L("RGValore"));
    RGValore->SetItems({L("SI"), L("NO")});
    // Values run parallel to the items: the user sees SI or NO, while GetValue and SetValue deal
    // in S and N, the codes kept in FLVALORE. Both lists must keep the same order.
    RGValore->Values = {L("S"), L("N")};
    RGValore->SetColumns(2);
    grid->addWidget(RGValore, 2, 0, 1, 2);
    DBGridCeContPat = new controls::TCVwwDBGrid(second);
    DBGridCeContPat->setObjectName(L("DBGridCeContPat"));
    DBGridCeContPat->SetDataSource(source);
    DBGridCeContPat->SetColumns({L("NUMPARDEFIC"), L("DESPARDEFIC"), L("VALORE")}, {6, 70, 6});
    grid->addWidget(DBGridCeContPat, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    // Takes the member by reference, so one call both creates the button and fills the pointer.
    // Auto-default is off so that Enter in the dialog doesn't set off a button by chance.
    const auto button = [&](QPushButton*& b, const char* name) {
        b = new QPushButton(second);
        b->setObjectName(L(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(BtnAnteprimaXml, "BtnAnteprimaXml");
    button(BrtnSalvaXml, "BrtnSalvaXml");
    button(BtnValidaXml, "BtnValidaXml");
    button(BtnXlsAiuto, "BtnXlsAiuto");
    buttons->addStretch();
    grid->addLayout(buttons, 4, 0, 1, 2);
    WizardPages->addWidget(first);
    WizardPages->addWidget(second);
    Parametri->addWidget(WizardPages, 1);
    auto* nav = new QHBoxLayout;
    BtnInfo = new QPushButton(this);
    BtnInfo->setObjectName(L("BtnInfo"));
    BtnInfo->setAutoDefault(false);
    BtnInfo->setEnabled(false); // no help file comes with the program
    nav->addWidget(BtnInfo);
    // the print frame's "Abbandona" has nothing to give up here, and "Chiudi" is the way out
    BtnAnnulla->hide();
    btnExit->hide();
    BtnPrior = new QPushButton(this);
    BtnPrior->setObjectName(L("BtnPrior"));
    BtnNext = new QPushButton(this);
    BtnNext->setObjectName(L("BtnNext"));
    BtnFine = new QPushButton(this);
    BtnFine->setObjectName(L("BtnFine"));
    nav->addStretch();
    for (QPushButton* b : {BtnPrior, BtnNext, BtnFine}) {
        b->setAutoDefault(false);
        nav->addWidget(b);
    }
    Parametri->addLayout(nav);

    connect(CBEser, &QComboBox::currentIndexChanged, this, &TFormStampaParamDeficit::AggiornaPulsanti);
    connect(BtnNext, &QPushButton::clicked, this, [this] { BtnNextClick(); });
    connect(BtnPrior, &QPushButton::clicked, this, &TFormStampaParamDeficit::BtnPriorClick);
    connect(BtnFine, &QPushButton::clicked, this, &QDialog::reject);
    // Moving through the grid refreshes the labels and the radio group, so both show the current
    // row, which is also the one a save updates.
    connect(CfParDefic, &TDataSet::afterScroll, this, &TFormStampaParamDeficit::showRow);
    connect(RGValore, &controls::TCVRadioGroup::OnChange, this, [this] {
        // A value equal to the stored one is not written again, so a change signal that brings
        // nothing new causes no UPDATE and no reload.
        if (CfParDefic->active() && !CfParDefic->isEmpty() && RGValore->GetValue() != CfParDefic->fieldValue(L("FLVALORE")).toString())
            SalvaValoreParametro(RGValore->GetValue());
    });
    connect(BtnAnteprimaXml, &QPushButton::clicked, this, [this] { AnteprimaXml(); });
    connect(BrtnSalvaXml, &QPushButton::clicked, this, [this] { SalvaXml(); });
    connect(BtnValidaXml, &QPushButton::clicked, this, [this] { ValidaXml(); });
    connect(BtnXlsAiuto, &QPushButton::clicked, this, [this] { BtnXlsAiutoClick(); });
    // Comes last because it sets texts on widgets created above.
    retranslateUi();
}

TFormStampaParamDeficit::~TFormStampaParamDeficit() = default;

// Runs the form modally and returns once it is closed. The data module is declared before the
// form, so it is destroyed after it.
void TFormStampaParamDeficit::ShowForm(const QString& caption, const QString& user)
{
    TDMConsuntivo dm;
    TFormStampaParamDeficit form(&dm);
    form.Setup(caption, user);
    form.exec();
}

void TFormStampaParamDeficit::retranslateUi()
{
    TBudgetPrintForm::retranslateUi();
    // The label of the first page has no member pointer, so it is looked up by its object name;
    // renaming the object would leave it without text.
    if (auto* l = findChild<QLabel*>(L("LblSceltaAnno")))
        l->setText(tr("Selezionare l'anno di riferimento della stampa"));
    RGValore->setTitle(tr("Valore"));
    BtnInfo->setText(tr("I&nformazioni"));
    BtnPrior->setText(tr("< Indietro"));
    BtnNext->setText(tr("Avanti >"));
    BtnFine->setText(tr("Chiudi"));
    BtnAnteprimaXml->setText(tr("Anteprima Xml"));
    BrtnSalvaXml->setText(tr("Salva Xml su file"));
    BtnValidaXml->setText(tr("Valida Xml"));
    BtnXlsAiuto->setText(tr("Xls aiuto "));
    BtnXlsAiuto->setToolTip(tr("Xls di aiuto per la compilazione dei parametri"));
    DBGridCeContPat->SetColumnTitles({{"NUMPARDEFIC", QT_TR_NOOP("Numero")}, {"DESPARDEFIC", QT_TR_NOOP("Descrizione")}, {"VALORE", QT_TR_NOOP("Valore")}});
    // The heading includes the year and is otherwise set only on entering the second page, so a
    // language change there has to rebuild it.
    if (Page() == 1)
        LblAnno->setText(tr("ANNO DI RIFERIMENTO ") + Year());
}

// The setup runs at the first show only. A later show, for instance after the window was hidden,
// keeps the page and the chosen year.
void TFormStampaParamDeficit::showEvent(QShowEvent* event)
{
    TBudgetPrintForm::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    WizardPages->setCurrentIndex(0);
    // Must be known before AggiornaPulsanti, which hides the workbook button for kind "P". It is
    // trimmed and put in upper case because the comparisons elsewhere are exact.
    m_kind = print::GetSiglaTipoEnte(print::PrintOptions()).trimmed().toUpper();
    // Closing first forces the query to run again, so the list of years is current even if the
    // module had it open already.
    m_dm->QueryAnniGenerati->close();
    m_dm->QueryAnniGenerati->open();
    CBEser->clear();
    for (m_dm->QueryAnniGenerati->first(); !m_dm->QueryAnniGenerati->eof(); m_dm->QueryAnniGenerati->next())
        CBEser->addItem(m_dm->QueryAnniGenerati->fieldByName(L("ESER"))->asString());
    // With no years the index is -1, Year() is empty and the user can't leave the first page.
    CBEser->setCurrentIndex(CBEser->count() ? 0 : -1);
    AggiornaPulsanti();
    forms::HideWaitFrame();
}

QString TFormStampaParamDeficit::Year() const { return CBEser->currentText().trimmed(); }
int TFormStampaParamDeficit::Page() const { return WizardPages->currentIndex(); }

// Derives the buttons' state from the page, the year and the kind of body. It has to be called
// after each change of these, since nothing is remembered here.
void TFormStampaParamDeficit::AggiornaPulsanti()
{
    BtnNext->setEnabled(Page() == 0 && !Year().isEmpty());
    BtnPrior->setEnabled(Page() != 0);
    BtnXlsAiuto->setVisible(m_kind != QLatin1String("P"));
    BtnAnteprima->setEnabled(Page() == 1);
    BtnStampa->setEnabled(Page() == 1);
}

// Goes to the second page only if there is something to show. The stored function runs before the
// query opens, so the list reflects the state after that call. On false the form stays on the
// first page.
bool TFormStampaParamDeficit::BtnNextClick()
{
    if (Page() != 0 || Year().isEmpty())
        return false;
    QStringList args{Year(), GetSessionCode()};
    if (!CallStoredFunction(budget::BudgetProc(), L("PkStampeChiusura"), L("fnCFParDefic"), args))
        return false;
    // The query may still be open from an earlier visit with another year, as going back doesn't
    // close it. It is closed so that the new parameter takes effect.
    CfParDefic->close();
    CfParDefic->paramByName(L("ESER")).setAsInteger(Year().toLongLong());
    CfParDefic->open();
    if (CfParDefic->isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati per l'anno selezionato"), IconInfo, BtnOk);
        return false;
    }
    // The page changes before AggiornaPulsanti is called, because the buttons are worked out from
    // the current page.
    WizardPages->setCurrentIndex(1);
    LblAnno->setText(tr("ANNO DI RIFERIMENTO ") + Year());
    showRow();
    AggiornaPulsanti();
    return true;
}

void TFormStampaParamDeficit::BtnPriorClick()
{
    WizardPages->setCurrentIndex(0);
    AggiornaPulsanti();
}

// Copies the current row to the labels and the radio group. It also serves to undo a choice on
// screen when saving it has failed.
void TFormStampaParamDeficit::showRow()
{
    if (!CfParDefic->active() || CfParDefic->isEmpty())
        return;
    LblNumero->setText(CfParDefic->fieldValue(L("NUMPARDEFIC")).toString());
    LblDescrizione->setText(CfParDefic->fieldByName(L("DESPARDEFIC"))->displayText());
    // Without the blocker, setting the value from the data would fire OnChange and run the save
    // handler as if the user had clicked.
    const QSignalBlocker quiet(RGValore);
    RGValore->SetValue(CfParDefic->fieldValue(L("FLVALORE")).toString());
}

// Writes the answer of the current row. Only S and N are accepted, so an unselected group, with
// any other value, can't reach the table.
bool TFormStampaParamDeficit::SalvaValoreParametro(const QString& value)
{
    if (!CfParDefic->active() || CfParDefic->isEmpty() || (value != QLatin1String("S") && value != QLatin1String("N")))
        return false;
    QSqlQuery update(m_dm->Session()->database());
    update.prepare(L("UPDATE CFPARDEFIC SET FLVALORE = ? WHERE ESER = ? AND NUMPARDEFIC = ?"));
    update.addBindValue(value);
    // The key comes from the row itself, not from the year box, so the update hits the row on
    // screen.
    update.addBindValue(CfParDefic->fieldValue(L("ESER")));
    update.addBindValue(CfParDefic->fieldValue(L("NUMPARDEFIC")));
    if (!update.exec()) {
        ShowMsgDlg(windowTitle(), update.lastError().text(), IconError, BtnOk);
        // The user's click has already moved the radio button; this puts it back to the value
        // still held in the dataset.
        showRow();
        return false;
    }
    // The UPDATE goes past the dataset, which reads a view and still holds the old FLVALORE and
    // VALORE. Reading it again brings the grid in line with the table.
    table::RefreshKeep(CfParDefic, windowTitle());
    return true;
}

QString TFormStampaParamDeficit::TemplateName() const { return L("RptParDefic.rtm"); }

// Prints from the dataset already open on the second page, so the report has the rows of the grid;
// on the first page it refuses.
bool TFormStampaParamDeficit::InviaStampa()
{
    if (Page() != 1)
        return false;
    forms::ShowWaitFrame(fcStatusBarDown, 2);
    PrintData d;
    d.templateFile = TemplateName();
    d.dataSet = CfParDefic;
    d.headingLabel = L("LabelComuneItaReportAux");
    d.coatOfArms = L("StemmaFirstPageComuneReportAux");
    d.emptyTitle = windowTitle();
    forms::HideWaitFrame();
    return EseguiReport(d, Progettazione());
}

// Puts the year into the template. A template without that component is left as it is.
void TFormStampaParamDeficit::PreparaTemplate(report::ReportDefinition& report, const PrintData& data)
{
    Q_UNUSED(data);
    if (auto* c = report.component(L("LblEsercizio")))
        c->text = Year();
}

QString TFormStampaParamDeficit::XlsName() const
{
    // the workbook is written in the format of ".xlsx", and named so
    return (m_kind == QLatin1String("CM") ? L("Parametri deficitariCM ") : L("Parametri deficitariC ")) + Year().trimmed() + L(".xlsx");
}

// Yields the body lines of the certificate for the year; an optional without value is passed on to
// the writer as it comes.
std::optional<QStringList> TFormStampaParamDeficit::ComponiXmlDeficit()
{
    return print::CertificateViewLines(budget::BudgetProc(), m_dm->Session(), L("fnVWXMLParDefic"), {Year()});
}

// One path for preview, save and validation, so all three work on the same certificate, cover and
// body. The action is 0, 1 or anything else for validation.
bool TFormStampaParamDeficit::certificate(int action)
{
    if (Year().isEmpty())
        return false;
    print::TXmlCertificateWriter writer(this, print::PrintOptions());
    const print::XmlCertificate c = print::SummaryCertificateOf(print::SummaryCertificate::ParametriDeficit, m_kind);
    const print::CoverValues values = print::CertificateCover(m_dm->Session(), Year());
    // The body is handed over as a function, not as ready lines, so it is the writer that calls
    // for it. It captures the form, which outlives the local writer.
    const auto build = [this] { return ComponiXmlDeficit(); };
    switch (action) {
    case 0: return writer.Anteprima(c, values, build);
    case 1: return writer.Salva(c, values, build);
    default: return writer.Valida(c, values, build);
    }
}

bool TFormStampaParamDeficit::AnteprimaXml() { return certificate(0); }
bool TFormStampaParamDeficit::SalvaXml() { return certificate(1); }
bool TFormStampaParamDeficit::ValidaXml() { return certificate(2); }

// Chooses the target, reads both lists, then writes and opens the file. It asks its own queries,
// so it needs only a year and not the second page's dataset. False covers refusal, cancelling and
// failure alike.
bool TFormStampaParamDeficit::BtnXlsAiutoClick()
{
    if (m_kind == QLatin1String("P") || Year().isEmpty())
        return false;
    QString target = SaveNameHook() ? SaveNameHook()(this, XlsName())
                                    : QFileDialog::getSaveFileName(this, windowTitle(), XlsName(), L("[File *.xlsx] (*.xlsx)"));
    if (target.isEmpty())
        return false;
    // a workbook named in the older format's way takes the name of the format it is written in
    if (QFileInfo(target).suffix().compare(L("xls"), Qt::CaseInsensitive) == 0)
        target += QLatin1Char('x');
    // Tested after the suffix is completed: "a.xls" has become "a.xlsx" by now, a name the file
    // dialog hasn't asked about.
    if (QFileInfo::exists(target)) {
        if (ShowMsgDlg(tr("C.E.P."), tr("Attenzione! Esiste già un modello salvato. Sicuri di volerlo sovrascrivere?"), IconWarning, BtnSi | BtnNo) !=
            ResultYes)
            return false;
        // the old model stays until the new one is whole in its place
    }
    // the parameters as the second page lists them, and the amounts of the kind of body's view
    TCVOraQuery values(m_dm->Session(),
        L("SELECT NUMPARDEFIC, DESPARDEFIC, VALORE FROM VWPRNCFPARDEFIC WHERE ESER = :ESER ORDER BY "
          "NUMPARDEFIC"));
    values.setMultiLanguageFields({ L("DESPARDEFIC") });
    values.paramByName(L("ESER")).setAsInteger(Year().toLongLong());
    // Kind "CM" has its own view and every other kind reads the common one; both offer the same
    // four columns, so the code below serves either. There is no ORDER BY because
    // CompilaXlsDeficit sorts by cell.
    TCVOraQuery q(m_dm->Session(),
        L("SELECT COLONNA, IMPGEST, DESCOLONNA, PARAMETRI FROM %1 WHERE ESER = :ESER")
            .arg(m_kind == QLatin1String("CM") ? L("VWPRNPARDEFICCM") : L("VWPRNPARDEFICC")));
    q.setObjectName(L("CfparDeficXls"));
    // Declared before opening so that the value read below is a whole number of cents, as
    // DeficitFigureRow::cents and the writer's division by 100 expect.
    q.setColumnType(L("IMPGEST"), FieldType::Amount);
    q.setMultiLanguageFields({ L("DESCOLONNA") });
    q.paramByName(L("ESER")).setAsInteger(Year().toLongLong());
    // Everything is read into memory before the file is touched, so a database error leaves an
    // existing workbook as it was.
    std::vector<DeficitParameterRow> parameters;
    std::vector<DeficitFigureRow> figures;
    try {
        values.open();
        for (values.first(); !values.eof(); values.next())
            parameters.push_back({ values.fieldValue(L("NUMPARDEFIC")).toLongLong(),
                values.fieldByName(L("DESPARDEFIC"))->displayText(),
                values.fieldValue(L("VALORE")).toString() });
        q.open();
        for (q.first(); !q.eof(); q.next())
            figures.push_back(
                { q.fieldValue(L("COLONNA")).toString(), q.fieldByName(L("DESCOLONNA"))->displayText(),
                    q.fieldValue(L("PARAMETRI")).toString(), q.fieldValue(L("IMPGEST")).toLongLong() });
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(
            windowTitle(), tr("Errori durante l'esportazione") + L("\n") + e.message(), IconWarning, BtnOk);
        return false;
    }
    QString error;
    if (!ScriviXlsDeficit(target, CompilaXlsDeficit(Year(), parameters, figures), &error)) {
        ShowMsgDlg(windowTitle(), tr("Errori durante l'esportazione") + L("\n") + target + L(": ") + error, IconWarning, BtnOk);
        return false;
    }
    OpenInBrowser(target);
    return true;
}

// Accepting and rejecting a dialog both end here, so this is the place to close the queries. The
// list of years belongs to the data module and would otherwise stay open after the form is gone.
void TFormStampaParamDeficit::done(int result)
{
    m_dm->QueryAnniGenerati->close();
    CfParDefic->close();
    TBudgetPrintForm::done(result);
}

} // namespace corvan::final_accounts
