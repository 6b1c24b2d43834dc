/*
 * Builds the criteria that the withholding prints have in common and turns what the user enters
 * into SQL conditions with bound values. A derived form calls the Add methods for the boxes it
 * wants; the pointers of boxes it leaves out stay null, and opening, defaults and the completeness
 * check skip them. OpenCriteria has to run before Defaults, because the creditor range is proposed
 * from rows already read. The completeness check then guards the Condition methods, which append
 * to the caller's list and hash and assume that the criteria are filled in.
 */
#include "withholding/WithholdingPrintForm.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "withholding/DMSostImposta.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

namespace corvan::withholding {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
} // namespace

// Counts from the first of the month, which exists in any year, because building 29 February 2025
// directly would give an invalid date. For 29/02/2024 and 2025 the day is min(29, 28), so 27 days
// are added to 1 February, giving the 28th. An invalid date comes back invalid.
QDate SameDayIn(const QDate& date, int year)
{
    if (!date.isValid())
        return QDate();
    const QDate first(year, date.month(), 1);
    return first.addDays(std::min(date.day(), first.daysInMonth()) - 1);
}

// The data module is kept as a plain pointer and used up to CloseCriteria, so it must outlive the
// form.
TWithholdingPrintForm::TWithholdingPrintForm(const char* objectName, bool customTemplates, TDMSostImposta* dm, QWidget* parent)
    : TRegisterPrintForm(objectName, customTemplates, L("pkRitenute"), parent), m_dm(dm)
{
    // the criteria of every withholding print are captioned in this class's texts
    UseTr(&TWithholdingPrintForm::tr);
    CFAnno = new TCVOraQuery(Session(), L("SELECT ESER AS ID, ESER FROM VWFRMESERPEG ORDER BY ESER"), this);
    CFAnno->setObjectName(L("CFAnno"));
    m_years = new TDataSource(CFAnno, this);
    CFRitenute = new TCVOraQuery(Session(), L("SELECT IDTIPORIT AS ID, IDTIPORIT, DESTIPORIT FROM VWFRMCFTIPIRITENUTE ORDER BY IDTIPORIT"), this);
    CFRitenute->setObjectName(L("CFRitenute"));
    CFRitenute->setKeyFields(L("ID"));
    CFRitenute->setLanguageFields({L("DESTIPORIT")});
    m_types = new TDataSource(CFRitenute, this);
}

void TWithholdingPrintForm::AddYear(const char* caption, const char* name)
{
    QGridLayout* g = AddBox(caption, "GBEsercizio");
    Esercizio = new controls::TCVDBLookupCombo(g->parentWidget());
    Esercizio->setObjectName(L(name));
    Esercizio->SetLookupTable(m_years);
    Esercizio->SetLookupField(L("ESER"));
    Esercizio->SetSelected({L("ESER\t6\tEsercizio")});
    Esercizio->SetMandatory(true);
    g->addWidget(Esercizio, 0, 0);
    g->setColumnStretch(1, 1);
    // Goes through a lambda to the virtual YearChanged, so a derived form's override is the one
    // that runs.
    connect(Esercizio, &controls::TCVDBLookupCombo::OnChange, this, [this] { YearChanged(); });
}

void TWithholdingPrintForm::AddDates(const char* caption, const char* from, const char* to, const char* toCaption)
{
    QGridLayout* g = AddBox(caption, "GBData");
    DataInizio = DateEdit(g, 0, 0, "LblDataInizio", QT_TR_NOOP("Da"), from);
    DataFine = DateEdit(g, 0, 2, "LblDataFine", toCaption, to);
    DataInizio->SetMandatory(true);
    DataFine->SetMandatory(true);
    g->setColumnStretch(4, 1);
    // Registers both dates for YearChanged, beside those that FollowYear adds.
    m_yearDates << DataInizio << DataFine;
}

// The pointer is stored and dereferenced at every later change of year, so the control must be
// non-null and live as long as the form.
void TWithholdingPrintForm::FollowYear(controls::TCVDBDateTime* date) { m_yearDates << date; }

void TWithholdingPrintForm::AddCreditors(const char* field) { AddCreditors(field, CreditorNames()); }

void TWithholdingPrintForm::AddCreditors(const char* field, const CreditorNames& names)
{
    QGridLayout* g = AddBox(names.caption, names.box);
    TDataSource* creditors = m_dm->DSAnagrCred;
    const char* captions[2] = {QT_TR_NOOP("Da"), QT_TR_NOOP("A")};
    controls::TCVEdit** edits[2] = {&EdtCreditoreInizio, &EdtCreditoreFine};
    QLabel** labels[2] = {&LblDesCreditoreInizio, &LblDesCreditoreFine};
    for (int side = 0; side < 2; ++side) {
        // Addresses of the members, not their present values: the lambda below copies e and l and
        // dereferences them only when it runs, so it sees the controls the members hold by then.
        controls::TCVEdit** e = edits[side];
        QLabel** l = labels[side];
        Pair(g, side, names.links[side], captions[side], *e, names.edits[side], 9, true, creditors, field, l, names.labels[side], "DENOMINAZIONE",
             [=, this] {
                 LookUpInto(creditors, {{*e, field}, {*l, "DENOMINAZIONE"}});
                 // the description follows the code chosen
                 controls::TCVEdit::Validate(*e);
             });
    }
}

void TWithholdingPrintForm::AddTypes()
{
    QGridLayout* g = AddBox(QT_TR_NOOP("Ritenute"), "GBRitenute");
    DBTreeRitenute = new controls::TCVDBTreeView(g->parentWidget());
    DBTreeRitenute->setObjectName(L("DBTreeRitenute"));
    DBTreeRitenute->setSelectionMode(QAbstractItemView::MultiSelection);
    DBTreeRitenute->setHeaderHidden(true);
    DBTreeRitenute->setMinimumHeight(120);
    DBTreeRitenute->SetDataSource(m_types, {L("IDTIPORIT"), L("'-'"), L("DESTIPORIT")});
    g->addWidget(DBTreeRitenute, 0, 0);
    CBSelezionaTutti = TrCaption(new QCheckBox(g->parentWidget()), QT_TR_NOOP("Seleziona tutti"), &TWithholdingPrintForm::tr);
    CBSelezionaTutti->setObjectName(L("CBSelezionaTutti"));
    g->addWidget(CBSelezionaTutti, 1, 0);
    connect(CBSelezionaTutti, &QCheckBox::toggled, this, [this](bool all) {
        // Runs whichever way the box is toggled, so unticking also drops types picked by hand.
        DBTreeRitenute->clearSelection();
        if (all)
            DBTreeRitenute->selectAll();
    });
}

// Keys come in the order of the tree's nodes; a form without the tree gets an empty list.
QStringList TWithholdingPrintForm::ChosenTypes() const
{
    QStringList keys;
    for (int i = 0; DBTreeRitenute && i < DBTreeRitenute->NodeCount(); ++i)
        if (QTreeWidgetItem* item = DBTreeRitenute->NodeAt(i); item && item->isSelected())
            keys << DBTreeRitenute->NodeOf(item).values.value(L("IDTIPORIT")).toString();
    return keys;
}

// Needs AddTypes to have run. Keys are compared as text, and one that matches no node is ignored.
void TWithholdingPrintForm::ChooseTypes(const QStringList& keys)
{
    DBTreeRitenute->clearSelection();
    for (int i = 0; i < DBTreeRitenute->NodeCount(); ++i)
        if (QTreeWidgetItem* item = DBTreeRitenute->NodeAt(i))
            item->setSelected(keys.contains(DBTreeRitenute->NodeOf(item).values.value(L("IDTIPORIT")).toString()));
}

// No combo, an empty value or text that is not a number all give 0, which callers treat as no
// year.
int TWithholdingPrintForm::Year() const
{
    bool ok = false;
    const int year = Esercizio ? Esercizio->LookupValue().trimmed().toInt(&ok) : 0;
    return ok ? year : 0;
}

void TWithholdingPrintForm::OpenCriteria()
{
    CFAnno->open();
    CFRitenute->open();
    // no type is chosen until the user chooses it (the tree's current node is no choice)
    if (DBTreeRitenute) {
        // Comes after CFRitenute is opened, since the nodes are built from its rows.
        DBTreeRitenute->Rebuild();
        DBTreeRitenute->clearSelection();
    }
    if (EdtCreditoreInizio)
        m_dm->CFAnagrCred->open();
}

void TWithholdingPrintForm::CloseCriteria()
{
    CFAnno->close();
    CFRitenute->close();
    m_dm->CFAnagrCred->close();
}

// Needs AddYear to have run and, with a creditor range, the creditors open.
void TWithholdingPrintForm::Defaults(int year)
{
    if (year == 0)
        year = CurrentYearOption();
    Esercizio->SetLookupValue(year > 0 ? QString::number(year) : QString());
    if (EdtCreditoreInizio) {
        // With no creditors there is no first or last value to take, so both edits are blanked and
        // the criteria count as incomplete.
        if (m_dm->CFAnagrCred->isEmpty()) {
            EdtCreditoreInizio->SetText(QString());
            EdtCreditoreFine->SetText(QString());
        } else {
            EdtCreditoreInizio->SelectFirstValue();
            EdtCreditoreFine->SelectLastValue();
        }
        controls::TCVEdit::Validate(EdtCreditoreInizio);
        controls::TCVEdit::Validate(EdtCreditoreFine);
    }
    // without a year there are no dates to propose
    if (DataInizio) {
        // Set after the year, so the full range from 1 January to 31 December stands whatever the
        // change of year did to the old dates.
        DataInizio->SetDate(year > 0 ? QDate(year, 1, 1) : QDate());
        DataFine->SetDate(year > 0 ? QDate(year, 12, 31) : QDate());
    }
}

// Without a valid year the dates stay as they are, and an empty date stays empty. Each move starts
// from the date now shown: 29/02/2024 taken to 2025 and then to 2028 ends on 28/02/2028.
void TWithholdingPrintForm::YearChanged()
{
    const int year = Year();
    if (year <= 0)
        return;
    for (controls::TCVDBDateTime* d : m_yearDates)
        if (!d->IsEmpty())
            d->SetDate(SameDayIn(d->Date(), year));
}

// Tests silently; CheckCriteria adds the message. DataInizio and EdtCreditoreInizio each stand for
// their pair, as both controls of a pair are added together.
bool TWithholdingPrintForm::CriteriaComplete() const
{
    if (Year() <= 0 || (DataInizio && (DataInizio->IsEmpty() || DataFine->IsEmpty())) || (DBTreeRitenute && ChosenTypes().isEmpty()))
        return false;
    return !EdtCreditoreInizio ||
           (!EdtCreditoreInizio->GetText().trimmed().isEmpty() && !EdtCreditoreFine->GetText().trimmed().isEmpty());
}

bool TWithholdingPrintForm::CheckCriteria()
{
    if (CriteriaComplete())
        return true;
    SayCriteriaMissing();
    return false;
}

void TWithholdingPrintForm::SayCriteriaMissing()
{
    ShowMsgDlg(windowTitle(), tr("Campi obbligatori non inseriti o errati"), IconWarning, BtnOk);
}

// The column name goes into the SQL text itself, so it must be a name fixed in code; only the year
// is bound.
void TWithholdingPrintForm::YearCondition(const char* column, QStringList& conditions, QVariantHash& values) const
{
    conditions << L("%1 = :ESERSTAMPA").arg(L(column));
    values.insert(L("ESERSTAMPA"), Year());
}

// Both ends are included. ISO text sorts like the dates: 2026-01-20 comes before 2026-02-10, while
// 20/01/2026 would sort after 10/02/2026.
void TWithholdingPrintForm::DatesCondition(const char* column, QStringList& conditions, QVariantHash& values) const
{
    // the view holds ISO dates: compared as dates, not as "dd/mm/yyyy" text
    conditions << L("%1 >= :DATADA AND %1 <= :DATAA").arg(L(column));
    values.insert(L("DATADA"), DataInizio->Date().toString(Qt::ISODate));
    values.insert(L("DATAA"), DataFine->Date().toString(Qt::ISODate));
}

// Codes are bound as numbers, both ends included, because as text 10 would sort before 9.
void TWithholdingPrintForm::CreditorsCondition(const char* column, QStringList& conditions, QVariantHash& values) const
{
    conditions << L("%1 >= :CREDDA AND %1 <= :CREDA").arg(L(column));
    values.insert(L("CREDDA"), EdtCreditoreInizio->GetText().trimmed().toLongLong());
    values.insert(L("CREDA"), EdtCreditoreFine->GetText().trimmed().toLongLong());
}

// Makes one marker per type: for 99031 and 99032 the condition is (IDTIPORIT = :TIPO0 OR IDTIPORIT
// = :TIPO1), with the keys bound in that order. At least one type must be chosen, or the brackets
// would be empty.
void TWithholdingPrintForm::TypesCondition(QStringList& conditions, QVariantHash& values) const
{
    QStringList any;
    const QStringList types = ChosenTypes();
    for (int i = 0; i < types.size(); ++i) {
        any << L("IDTIPORIT = :TIPO%1").arg(i);
        values.insert(L("TIPO%1").arg(i), types[i].toLongLong());
    }
    // The brackets hold the alternatives together when the condition is joined to others with AND,
    // which binds tighter than OR.
    conditions << L("(%1)").arg(any.join(L(" OR ")));
}

} // namespace corvan::withholding
