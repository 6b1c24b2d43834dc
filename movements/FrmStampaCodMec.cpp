/*
 * Implements one print form for two kinds of order, payment and collection, with the differences
 * held in a TCodMecSide. The constructor builds pairs of from/to edits for years, orders, budget
 * codes and economic items. OnShow then sets up and opens the lists behind them, and Defaults
 * proposes the widest ranges for the years chosen. For printing, PreparaDati passes the ranges to
 * the side's stored function and opens the detail and total tables on the resulting views.
 * Pipelines hands these tables to the report, while Adapt sets its groups to the grouping chosen,
 * which DetailOrder must match.
 */
#include "movements/FrmStampaCodMec.h"

#include "budget/structure/DMPEG.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "movements/DMGestGenerale.h"
#include "print/DataSetPipeline.h"
#include "print/FrmStampaTabBase.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace corvan::movements {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

} // namespace

// Holds what differs between the two sides: form, template and function names, order columns and
// the cut of the budget code. It is filled by position, so a field added or moved here must be
// added or moved in both initialisers below.
struct TCodMecSide {
    // The first letter of app filters the unit list in OnShow and decides in DescribeUeb whether a
    // code of five characters is looked up.
    const char *formName, *templateName, *package, *function, *app;
    const char *ordersCaption, *ordersBox, *firstEdit, *lastEdit, *number, *key, *orderShown, *ordersView;
    // the rows' key, subject and total's key, their amounts and dates
    const char *rowKey, *subject, *totalKey;
    // Column names that PreparaDati hands to TypeColumns, for the rows and the total alike.
    QStringList amounts, dates;
    // the parts of the budget code sent, as (start, length) of the code
    std::vector<std::pair<int, int>> parts;
    // Chooses between the expense and the income item list in itemTable and items.
    bool paymentItems;
};

// The payment code is cut into four parts: 1010203 is sent as 1, 01, 02 and 03. The object is a
// local static, so the reference returned stays valid for the whole run.
const TCodMecSide& PaymentCodMecSide()
{
    static const TCodMecSide side{"FormStampaMandCodMec", "RptMandCodMecc.rtm", "pkGestStampeSpese", "fnVWPRNMandCodMecc", "S",
                                  QT_TRANSLATE_NOOP("corvan::movements::TFormStampaCodMec", " Mandati "), "GBMandati", "EdtMandInizio", "EdtMandFine",
                                  "NUMMAND", "IDMAND", "OGGETTO", "VWFRMCFMAND", "IDMAND;NUMDETTMAND", "OGGMANDATO", "TOTMAND",
                                  {L("TOTMAND")}, {L("DATAMAND")}, {{0, 1}, {1, 2}, {3, 2}, {5, 2}}, true};
    return side;
}

// The collection code has only three parts, the last one four characters long: 1010203 is sent as
// 1, 01 and 0203. The number of parts sets the number of arguments in PreparaDati, so it has to
// agree with the stored function named here.
const TCodMecSide& CollectionCodMecSide()
{
    static const TCodMecSide side{"FormStampaRiscCodMec", "RptRiscCodMecc.rtm", "pkGestStampeEntrate", "fnVWRiscCodMecc", "E",
                                  QT_TRANSLATE_NOOP("corvan::movements::TFormStampaCodMec", "Reversali"), "GBReversali", "EdtRevInizio", "EdtRevFine",
                                  "NUMREV", "IDREV", "DESESTESA", "VWFRMCFREVESERDEB", "IDREV;NUMDETTREV", "OGGREVERSALE", "SOMMAREV",
                                  {L("TOTREV"), L("SOMMAREV")}, {L("DATAREV")}, {{0, 1}, {1, 2}, {3, 4}}, false};
    return side;
}

// itemTable and items must choose by the same flag: the edits look up through the data source,
// while OnShow, Defaults and CloseData work on the table behind it.
TCVOraTable* TFormStampaCodMec::itemTable() const { return m_side.paymentItems ? m_peg->CfVociEcSpese : m_peg->CfVociEcEntrate; }

TDataSource* TFormStampaCodMec::items() const { return m_side.paymentItems ? m_peg->DSVociEcSpese : m_peg->DSVociEcEntrate; }

TFormStampaCodMec::TFormStampaCodMec(const TCodMecSide& side, const TCodMecData& data, budget::TDMPEG* peg, QWidget* parent)
    : TSidePrintForm(side.formName, false, L(side.package), parent), m_side(side), m_data(data), m_peg(peg)
{
    UseTr(&TFormStampaCodMec::tr);
    HeadingLabel = L("LblComune");
    CFAnno = new TCVOraQuery(GeneralSession(), L("SELECT ESER, ESER AS ID FROM VWFRMESERPEG ORDER BY ESER"), this);
    CFAnno->setObjectName(L("CFAnno"));
    m_years = new TDataSource(CFAnno, this);
    m_years->setObjectName(L("DSAnno"));

    // a pair of edits "Da"/"A", each looked up in `source` and the other one focused then
    const auto pair = [this](const char* caption, const char* box, controls::TCVEdit*& from, const char* fromName, controls::TCVEdit*& to,
                             const char* toName, int digits, TDataSource* source, const char* field, QLabel** fromLabel, QLabel** toLabel,
                             const char* shown) {
        QGridLayout* g = AddBox(caption, box);
        // The links get an empty action at first, because a click needs both edits of the pair and
        // the second does not exist yet; the real handlers are connected below.
        QPushButton* a = AddLink(g, 0, 0, (std::string(fromName) + "Da").c_str(), QT_TR_NOOP("Da"), [] {});
        from = AddEdit(g, 0, 1, fromName, digits, true, source, field);
        QPushButton* b = AddLink(g, 1, 0, (std::string(toName) + "A").c_str(), QT_TR_NOOP("A"), [] {});
        to = AddEdit(g, 1, 1, toName, digits, true, source, field);
        // The label's name is the edit's name with its first three letters replaced: EdtMandInizio
        // gives LblDesMandInizio. The year pair passes no labels and so skips this.
        if (fromLabel) {
            *fromLabel = AddLabel(g, 0, 2, (std::string("LblDes") + (fromName + 3)).c_str());
            *toLabel = AddLabel(g, 1, 2, (std::string("LblDes") + (toName + 3)).c_str());
            g->setColumnStretch(2, 1);
        }
        // The handlers keep the addresses of the form's own members, which live as long as the
        // form, and not references to the parameters of this lambda, which are gone after the
        // call.
        controls::TCVEdit** f = &from;
        controls::TCVEdit** t = &to;
        QLabel** fl = fromLabel;
        QLabel** tl = toLabel;
        const QString column = QString::fromLatin1(field), shownColumn = shown ? QString::fromLatin1(shown) : QString();
        // The column names are captured as QString copies; the Latin-1 buffers made from them last
        // until the end of the full expression, so they are valid throughout lookUp. The pointer
        // shown is only tested for null.
        connect(a, &QPushButton::clicked, this, [=, this] {
            lookUp(*f, fl ? *fl : nullptr, source, column.toLatin1().constData(), shown ? shownColumn.toLatin1().constData() : nullptr, *t);
        });
        connect(b, &QPushButton::clicked, this, [=, this] {
            lookUp(*t, tl ? *tl : nullptr, source, column.toLatin1().constData(), shown ? shownColumn.toLatin1().constData() : nullptr, *f);
        });
    };
    // The year pair has no description: its null labels and null shown column make lookUp enter
    // the edit alone.
    pair(QT_TR_NOOP("Esercizio"), "GBEsercizio", EdtEserInizio, "EdtEserInizio", EdtEserFine, "EdtEserFine", 4, m_years, "ESER", nullptr,
         nullptr, nullptr);
    pair(side.ordersCaption, side.ordersBox, EdtOrdInizio, side.firstEdit, EdtOrdFine, side.lastEdit, 9, m_data.ordersSource, side.number,
         &LblDesOrdInizio, &LblDesOrdFine, side.orderShown);
    // the U.E.B. edits describe what is typed by its length: no validation of their own
    pair(QT_TR_NOOP("UEB"), "GBUEB", EdtUEBInizio, "EdtUEBInizio", EdtUEBFine, "EdtUEBFine", 7, nullptr, "UEB", &LblDesUEBInizio,
         &LblDesUEBFine, nullptr);
    pair(QT_TR_NOOP("Voce Economica"), "GBVoce", EdtVoceEInizio, "EdtVoceEInizio", EdtVoceEFine, "EdtVoceEFine", 3, items(),
         "CODVOCE", &LblDesVoceInizio, &LblDesVoceFine, "DESVOCE");
    // The unit edits are left out here, because DescribeUeb writes their labels itself.
    for (auto [e, l] : {std::pair{EdtOrdInizio, LblDesOrdInizio}, std::pair{EdtOrdFine, LblDesOrdFine}, std::pair{EdtVoceEInizio, LblDesVoceInizio},
                        std::pair{EdtVoceEFine, LblDesVoceFine}}) {
        e->SetShowLabel(l);
        e->ShowField = e == EdtOrdInizio || e == EdtOrdFine ? L(side.orderShown) : L("DESVOCE");
    }
    // the look-up of a U.E.B. goes to the unit list
    for (controls::TCVEdit* e : {EdtUEBInizio, EdtUEBFine})
        connect(e, &QLineEdit::textChanged, this, [this, e] { DescribeUeb(e); });
    RGGruppo = AddRadio(QT_TR_NOOP("Raggruppato per"), "RGGruppo", {{QT_TR_NOOP("UEB"), "UEB"}, {QT_TR_NOOP("Voce Economica"), "CODVOCE"}});
    Criteria()->addStretch(1);

    // A changed year makes other orders available, so Defaults runs again and overwrites the
    // ranges already typed. Leaving the edit without a change keeps them.
    for (controls::TCVEdit* e : {EdtEserInizio, EdtEserFine})
        connect(e, &controls::TCVEdit::OnExit, this, [this, e] {
            if (e->IsModified())
                Defaults();
        });
    ClosedAfterPrint({m_data.rows, m_data.total});
}

// During this destructor body the object is still a TFormStampaCodMec, so virtual calls made by
// done reach the overrides of this class; from the base destructor they no longer would.
TFormStampaCodMec::~TFormStampaCodMec() { done(QDialog::Rejected); }

QString TFormStampaCodMec::TemplateName() const { return L(m_side.templateName); }

// A null source stands for the unit list, as the unit pair is built without one. The description
// is entered only when there is both a label and a column to show.
void TFormStampaCodMec::lookUp(controls::TCVEdit* edit, QLabel* label, TDataSource* source, const char* field, const char* shown, QWidget* next)
{
    table::TPar par;
    if (!source)
        source = m_peg->DsAnagraficaUEB;
    // The orders are reopened for the years typed at this moment, so the list offered does not
    // depend on the filter of an earlier call.
    if (source == m_data.ordersSource)
        restrictOrders();
    Entry(par, edit, field);
    if (label && shown)
        Entry(par, label, shown);
    LookUp(source, par, next);
}

// Brings the form to its opening state, and Abbandona uses it again as a reset. Defaults must come
// last: it reads the years, units and items opened here and opens the orders table configured
// here.
void TFormStampaCodMec::OnShow()
{
    EdtEserInizio->SetText(QString());
    EdtEserFine->SetText(QString());
    bool ok = false;
    // A missing, blank or non-numeric option makes toInt fail, and both years then stay empty.
    const int year = print::PrintOptions().option(L("ESERCORSO")).value_or(QString()).trimmed().toInt(&ok);
    if (ok) {
        EdtEserInizio->SetText(QString::number(year));
        EdtEserFine->SetText(QString::number(year));
    }
    CFAnno->open();
    m_peg->CfAnagraficaUEB->close();
    // The filter becomes APP = 'S' for payments and APP = 'E' for collections, and is set while
    // the query is closed.
    m_peg->CfAnagraficaUEB->setFilterSql(QStringLiteral("APP = '%1'").arg(QLatin1Char(m_side.app[0])));
    m_peg->CfAnagraficaUEB->open();
    // every item of the side: the range proposed takes them all, whatever unit an item is of
    itemTable()->close();
    itemTable()->setOrderFields(L("CODVOCE"));
    itemTable()->open();
    // The table is closed before its view and key are changed and is left closed: restrictOrders,
    // called by Defaults, adds the year filter and opens it.
    TCVOraTable* orders = m_data.orders;
    orders->close();
    orders->setLanguageFields({L("OGGETTO"), L("DESESTESA")});
    orders->setTableName(L(m_side.ordersView));
    orders->setKeyFields(L(m_side.key));
    Defaults();
}

// Limits the orders to the years from and to, both included. The parameters belong to the filter
// text, so they are set after it and before the table is opened. Sorting by number puts the bounds
// of the range in the first and last rows.
void TFormStampaCodMec::restrictOrders()
{
    TCVOraTable* orders = m_data.orders;
    orders->close();
    orders->setOrderFields(L(m_side.number));
    orders->setFilterSql(L("ESER >= :ESERDA AND ESER <= :ESERA"));
    orders->paramByName(L("ESERDA")).setValue(YearOf(EdtEserInizio));
    orders->paramByName(L("ESERA")).setValue(YearOf(EdtEserFine));
    orders->open();
}

void TFormStampaCodMec::Abbandona() { OnShow(); }

void TFormStampaCodMec::Defaults()
{
    restrictOrders();
    const QList<controls::TCVEdit*> ranges{EdtOrdInizio, EdtOrdFine, EdtUEBInizio, EdtUEBFine, EdtVoceEInizio, EdtVoceEFine};
    // Without orders in the years chosen, the ranges all become 0 to 0 and the first and last
    // units and items are not proposed.
    if (m_data.orders->isEmpty()) {
        for (controls::TCVEdit* e : ranges)
            e->SetText(L("0"));
        for (controls::TCVEdit* e : {EdtOrdInizio, EdtOrdFine, EdtVoceEInizio, EdtVoceEFine})
            e->Validate();
        return;
    }
    EdtOrdInizio->SelectFirstValue();
    EdtOrdFine->SelectLastValue();
    // Writes the column's values from the first and last rows into the two edits, or blanks both
    // when the set is empty. It relies on the sort done just before each call.
    const auto edges = [](TDataSet* set, const char* field, controls::TCVEdit* first, controls::TCVEdit* last) {
        if (set->isEmpty()) {
            first->SetText(QString());
            last->SetText(QString());
            return;
        }
        set->first();
        first->SetText(set->fieldByName(QString::fromLatin1(field))->asString().trimmed());
        // Each end is positioned right before it is read: changing the text of a unit edit runs
        // DescribeUeb, whose locate can move the cursor of this same set.
        set->last();
        last->SetText(set->fieldByName(QString::fromLatin1(field))->asString().trimmed());
        set->first();
    };
    table::SortDataSetBy(m_peg->CfAnagraficaUEB, L("UEB"));
    edges(m_peg->CfAnagraficaUEB, "UEB", EdtUEBInizio, EdtUEBFine);
    table::SortDataSetBy(itemTable(), L("CODVOCE"));
    edges(itemTable(), "CODVOCE", EdtVoceEInizio, EdtVoceEFine);
    for (controls::TCVEdit* e : ranges)
        e->Validate();
}

// Runs at each change of a unit edit's text and takes the level of the code from its length: 1 for
// the title, 3 for the category, 5 for the service (payments only) and 7 for the whole code. At
// other lengths, as while typing, only the colour is reset.
void TFormStampaCodMec::DescribeUeb(controls::TCVEdit* edit)
{
    QLabel* label = edit == EdtUEBInizio ? LblDesUEBInizio : LblDesUEBFine;
    edit->setStyleSheet(QString());
    const QString code = edit->GetText().trimmed();
    TCVOraQuery* units = m_peg->CfAnagraficaUEB;
    // the title, the category (function), the service of a payment order's code, and the whole code
    const bool service = m_side.app[0] == 'S' && code.size() == 5;
    if (!units->active() || (code.size() != 1 && code.size() != 3 && code.size() != 7 && !service))
        return;
    bool found = false;
    const char* shown = nullptr;
    if (code.size() == 1) {
        found = units->locate(L("CODTIT"), code);
        shown = "DESTIT";
    } else if (code.size() == 3) {
        found = units->locate(L("CODTIT;CODCAT"), QVariantList{code.left(1), code.mid(1, 2)});
        shown = "DESCAT";
    } else if (service) {
        // The code is split at the same places as the parts sent to the stored function: 10102 is
        // searched as title 1, category 01 and service 02.
        found = units->locate(L("CODTIT;CODCAT;CODSER"), QVariantList{code.left(1), code.mid(1, 2), code.mid(3, 2)});
        shown = "DESSER";
    } else {
        found = units->locate(L("UEB"), code);
        shown = "DESUEB";
    }
    if (found) {
        label->setText(table::ShownText(units->fieldByName(QString::fromLatin1(shown))));
        edit->setStyleSheet(L("background-color: #FFFFFF"));
    } else {
        label->setText(QString());
        // the colour $9B9BFF of the original is blue-green-red: #FF9B9B
        edit->setStyleSheet(L("background-color: #FF9B9B"));
    }
}

bool TFormStampaCodMec::Check() { return table::CheckMandatoryEdits(this); }

// The columns after the year follow the grouping: by item, a payment print is sorted by
// ESER;CODVOCE;UEB;NUMMAND. Adapt puts its outer and inner groups on the same two columns in the
// same order; if they differed, a group would break again for values already printed.
QString TFormStampaCodMec::DetailOrder() const
{
    const QString number = L(m_side.number);
    return RGGruppo->GetValue() == QLatin1String("CODVOCE") ? L("ESER;CODVOCE;UEB;") + number : L("ESER;UEB;CODVOCE;") + number;
}

// Builds the arguments by position: session, years, orders, code parts, items and two
// placeholders. Their order must follow the parameters of the side's function.
bool TFormStampaCodMec::PreparaDati()
{
    const QString first = EdtUEBInizio->GetText().trimmed(), last = EdtUEBFine->GetText().trimmed();
    QStringList args{GetSessionCode(), EdtEserInizio->GetText().trimmed(), EdtEserFine->GetText().trimmed(), EdtOrdInizio->GetText().trimmed(),
                     EdtOrdFine->GetText().trimmed()};
    // the code's parts, each from and to: title, category or function, and the side's further parts
    for (auto [start, length] : m_side.parts) {
        args << first.mid(start, length);
        args << last.mid(start, length);
    }
    args << EdtVoceEInizio->GetText().trimmed() << EdtVoceEFine->GetText().trimmed();
    // The positions of the two placeholders depend on the number of parts: 5 + 8 + 2 puts them at
    // 15 and 16 for payments, 5 + 6 + 2 at 13 and 14 for collections.
    const int at = int(args.size());
    args << L("?") << L("?");
    if (!CallPrintFunction(L(m_side.function), args, {at, at + 1}, {m_data.rows, m_data.total}))
        return false;
    for (TCVOraTable* t : {m_data.rows, m_data.total})
        TypeColumns(t, m_side.amounts, m_side.dates);
    // The first view feeds the detail rows, the second the total. If the first cannot be opened,
    // the second is not tried and the result is false.
    return OpenOnView(m_data.rows, Views().value(0), DetailOrder(), L(m_side.rowKey), {L(m_side.subject), L("DESCDR"), L("DESANAGRCAP")}) &&
        OpenOnView(m_data.total, Views().value(1), QString(), L(m_side.totalKey), {});
}

// Both tables must be open and hold rows; active is tested first, so isEmpty is not asked of a
// closed table.
bool TFormStampaCodMec::HasData()
{
    return m_data.rows->active() && !m_data.rows->isEmpty() && m_data.total->active() && !m_data.total->isEmpty();
}

// The pipelines are built on the tables that PreparaDati opened, so they have rows to give only
// after it has succeeded.
std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaCodMec::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBDettaglio"), m_data.rows));
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBTotali"), m_data.total));
    return p;
}

// Changes the loaded definition to suit the grouping. Grouped by item, ppGroup2 breaks on CODVOCE
// and ppGroup3 on UEB; otherwise the reverse. Groups or components that the template lacks are
// skipped.
void TFormStampaCodMec::Adapt(report::ReportDefinition& t)
{
    // the outer code group breaks on the column chosen, the inner one on the other
    const bool byItem = RGGruppo->GetValue() == QLatin1String("CODVOCE");
    const QString outer = byItem ? L("CODVOCE") : L("UEB"), inner = byItem ? L("UEB") : L("CODVOCE");
    // The button indexes rely on the order in which the constructor adds the choices: 0 is UEB, 1
    // is CODVOCE. The captions come from the buttons, so the report shows the text the user sees
    // there.
    const QString outerCaption = RGGruppo->ItemButton(byItem ? 1 : 0)->text(), innerCaption = RGGruppo->ItemButton(byItem ? 0 : 1)->text();
    const struct {
        const char *group, *label, *field;
        QString column, caption;
    } groups[] = {{"ppGroup2", "LblGroup2", "FieldGroup2", outer, outerCaption}, {"ppGroup3", "LblGroup3", "FieldGroup3", inner, innerCaption}};
    for (const auto& g : groups) {
        if (report::Group* group = t.group(L(g.group)))
            group->breakOn = g.column;
        if (report::Component* c = t.component(L(g.label)))
            c->text = g.caption;
        if (report::Component* c = t.component(L(g.field))) {
            // The field is bound to the chosen column, and an expression from the template is
            // cleared so that it does not remain beside the new binding.
            c->field = g.column;
            c->expr.clear();
        }
    }
}

void TFormStampaCodMec::CloseData()
{
    // The element type is spelled out because the list mixes tables and queries, from which no
    // common type can be deduced. The unit and item lists of m_peg are closed too, and OnShow
    // opens them again.
    for (TCVOraDataSet* t : std::initializer_list<TCVOraDataSet*>{m_data.rows, m_data.total, m_data.orders, itemTable(), m_peg->CfAnagraficaUEB,
                                                                    CFAnno})
        t->close();
}

} // namespace corvan::movements
