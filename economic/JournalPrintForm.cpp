/*
 * Gives the journal's print forms their shared boxes, checks and data. A derived form builds its
 * edits with AddYears, AddNumbers and AddDates, fills them with DefaultRanges and tests them with
 * CheckRanges; OpenRows then calls the server's function and opens the view's rows. Pipelines
 * hands those rows to the template, and CloseData closes the data sets. The data sets belong to
 * TDMEconomica and may be shared with other forms, so the constructor resets the entries' list
 * before use.
 */
#include "economic/JournalPrintForm.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "economic/DMEconomica.h"
#include "print/DataSetPipeline.h"

#include <QDate>
#include <QGridLayout>

namespace corvan::economic {

using controls::TCVEdit;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

} // namespace

// Reads only the first and the last row, so the two years are the lowest and the highest just when
// the list is ordered by ESER. The cursor ends on the first row, wherever it stood before.
std::pair<int, int> EntryYears(TCVOraQuery* entries)
{
    if (!entries->active() || entries->isEmpty())
        return {-1, -1};
    entries->first();
    const int first = entries->fieldValue(L("ESER")).toInt();
    entries->last();
    const int last = entries->fieldValue(L("ESER")).toInt();
    entries->first();
    return {first, last};
}

TJournalPrintForm::TJournalPrintForm(const char* objectName, QWidget* parent, bool provisional)
    : print::TPrintForm(objectName, false, budget::BudgetSession(), budget::BudgetProc(), L("pkGestStampeEcon"), parent)
{
    m_dm = TDMEconomica::instance();
    if (!m_dm)
        m_dm = new TDMEconomica(this, Session(), Proc());
    CEPrimaNotaMov = provisional ? m_dm->CEPrimaNotaBrogl : m_dm->CEPrimaNotaMov;
    DSPrimaNotaMov = provisional ? m_dm->DSPrimaNotaBrogl : m_dm->DSPrimaNotaMov;
    // the look-ups need no source reference: the list without it, whatever the last form set
    CEPrimaNotaMov->close();
    CEPrimaNotaMov->setSql(TDMEconomica::EntriesWithoutSourceSql());
    // A filter left by NarrowToYears in an earlier form would otherwise still limit the list.
    CEPrimaNotaMov->setFilterSql(QString());
    CFAnno = m_dm->CFAnno;
    DSAnno = m_dm->DSAnno;
    CFTestata = m_dm->CFTestata;
}

bool TJournalPrintForm::NarrowToYears(TCVEdit* first, TCVEdit* last)
{
    // Leaving a year edit that was not changed ends here and runs no query.
    if (!first->IsModified() && !last->IsModified())
        return false;
    const int from = YearOf(first), to = YearOf(last);
    // Both years are tested before the list is closed, so a wrong year leaves the old list as it
    // was.
    if (from < 0 || to < 0 || !TCVEdit::Validate(first) || !TCVEdit::Validate(last))
        return false;
    CEPrimaNotaMov->close();
    // The filter text is set first because it brings the parameters filled next. Years 2022 and
    // 2023 give ESERINI 2022 and ESERFIN 2023, both included.
    CEPrimaNotaMov->setFilterSql(L("ESER >= :ESERINI AND ESER <= :ESERFIN"));
    CEPrimaNotaMov->paramByName(L("ESERINI")).setValue(from);
    CEPrimaNotaMov->paramByName(L("ESERFIN")).setValue(to);
    CEPrimaNotaMov->open();
    return true;
}

TJournalPrintForm::~TJournalPrintForm() = default;

void TJournalPrintForm::AddNumbers(const char* caption, const char* boxName)
{
    // the box's caption is the form's own
    QGridLayout* g = AddBox(caption, boxName);
    WithSharedTexts([&] { addNumberEdits(g); });
}

void TJournalPrintForm::addNumberEdits(QGridLayout* g)
{
    // The links' lambdas keep a copy of this one, since they run on a click, long after the method
    // has returned. They read the edits through `this` at that moment, so a link may use an edit
    // that is created after it.
    const auto lookUp = [this](TCVEdit* edit, QWidget* next) {
        edit->setFocus();
        table::TPar par;
        Entry(par, edit, "NUMREG");
        LookUp(DSPrimaNotaMov, par, next);
    };
    AddLink(g, 0, 0, "LblNumeroInizio", QT_TR_NOOP("Da"), [=, this] { lookUp(EdtNumeroInizio, EdtNumeroFine); });
    EdtNumeroInizio = AddEdit(g, 0, 1, "EdtNumeroInizio", 9, true);
    AddLink(g, 1, 0, "LblNumeroFine", QT_TR_NOOP("A"), [=, this] { lookUp(EdtNumeroFine, EdtNumeroInizio); });
    EdtNumeroFine = AddEdit(g, 1, 1, "EdtNumeroFine", 9, true);
    g->setColumnStretch(2, 1);
}

void TJournalPrintForm::AddDates()
{
    WithSharedTexts([this] { addDates(); });
}

void TJournalPrintForm::addDates()
{
    QGridLayout* g = AddBox(QT_TR_NOOP(" Data "), "GBData");
    AddLabel(g, 0, 0, "LblDataInizio", QT_TR_NOOP("Dal"));
    EdtDataInizio = new controls::TCVDBDateTime(g->parentWidget());
    EdtDataInizio->setObjectName(L("EdtDataInizio"));
    g->addWidget(EdtDataInizio, 0, 1);
    AddLabel(g, 0, 2, "LblDataFine", QT_TR_NOOP("Al"));
    EdtDataFine = new controls::TCVDBDateTime(g->parentWidget());
    EdtDataFine->setObjectName(L("EdtDataFine"));
    g->addWidget(EdtDataFine, 0, 3);
    g->setColumnStretch(4, 1);
    for (controls::TCVDBDateTime* d : {EdtDataInizio, EdtDataFine})
        d->SetMandatory(true);
}

void TJournalPrintForm::AddYears(TCVEdit*& first, TCVEdit*& last, const char* firstName, const char* lastName)
{
    WithSharedTexts([&] { addYears(first, last, firstName, lastName); });
}

void TJournalPrintForm::addYears(TCVEdit*& first, TCVEdit*& last, const char* firstName, const char* lastName)
{
    QGridLayout* g = AddBox(QT_TR_NOOP(" Esercizio "), "GBEsercizio");
    const auto lookUp = [this](TCVEdit* edit, QWidget* next) {
        edit->setFocus();
        table::TPar par;
        Entry(par, edit, "ESER");
        LookUp(DSAnno, par, next);
    };
    // `first` and `last` are captured by reference because the edits do not exist yet when this
    // link is made. The pointers passed to AddYears must therefore live as long as the form, as
    // its members do.
    AddLink(g, 0, 0, "LblEsercizioInizio", QT_TR_NOOP("Da"), [=, this, &first, &last] { lookUp(first, last); });
    first = AddEdit(g, 0, 1, firstName, 4, true, DSAnno, "ESER");
    // The next widget is the first number when the form has that box, otherwise the first year.
    // This is decided at the click, so AddNumbers may be called after AddYears.
    AddLink(g, 1, 0, "LblEsercizioFine", QT_TR_NOOP("A"), [=, this, &first, &last] { lookUp(last, EdtNumeroInizio ? static_cast<QWidget*>(EdtNumeroInizio) : first); });
    last = AddEdit(g, 1, 1, lastName, 4, true, DSAnno, "ESER");
    g->setColumnStretch(2, 1);
}

// Needs AddNumbers and AddDates to have run, since it uses their edits without a test. Years 2022
// and 2023 give 01/01/2022 to 31/12/2023; the -1 of EntryYears gives a null date.
void TJournalPrintForm::DefaultRanges(int firstYear, int lastYear)
{
    EdtNumeroInizio->SetText(L("1"));
    EdtNumeroFine->SetText(L("999999999"));
    EdtDataInizio->SetDate(firstYear > 0 ? QDate(firstYear, 1, 1) : QDate());
    EdtDataFine->SetDate(lastYear > 0 ? QDate(lastYear, 12, 31) : QDate());
}

bool TJournalPrintForm::CheckRanges()
{
    if (!table::CheckMandatoryEdits(this))
        return false;
    // The dates are tested here on their own, after the mandatory edits; one empty date is enough
    // to stop the print.
    if (EdtDataInizio->IsEmpty() || EdtDataFine->IsEmpty()) {
        ShowMsgDlg(windowTitle(), table::MandatoryMessage(), IconWarning, BtnOk | BtnDettagli);
        return false;
    }
    return true;
}

bool TJournalPrintForm::OpenRows(const QString& function, const QStringList& args, const QString& order, const QString& filter,
                                 const QVariantHash& values)
{
    // The index of the last argument marks the output slot: with four arguments, 3 is passed. The
    // view opened below is the first one known after this call, so the call must come first.
    if (!CallPrintFunction(function, args, {int(args.size()) - 1}, {CFTestata}))
        return false;
    TypeColumns(CFTestata, {L("IMPORTODARE"), L("IMPORTOAVERE")}, {}, {L("ESER"), L("NUMREG"), L("CAP"), L("ART")},
                {L("DATAREG"), L("NUMERO"), L("ESERMOVIMENTO"), L("MASTRO"), L("CONTO")});
    return OpenOnView(CFTestata, Views().value(0), order, L("NUMREG"), {L("DESFASEBILFIN"), L("DESANAGRCAP"), L("DESCONTO"), L("DESTIPOREG")},
                      filter, values);
}

// A refused call leaves the set closed, so its state is asked before its rows.
bool TJournalPrintForm::HasData() { return CFTestata->active() && !CFTestata->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TJournalPrintForm::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBReport"), CFTestata));
    return p;
}

// The year filter of CEPrimaNotaMov is not removed here; it stays until the constructor of the
// next journal form clears it.
void TJournalPrintForm::CloseData()
{
    CFTestata->close();
    CFAnno->close();
    CEPrimaNotaMov->close();
}

} // namespace corvan::economic
