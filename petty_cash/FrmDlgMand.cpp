/*
 * Lets the user search the order lines of a year and hands the one picked back to the caller. The
 * constructor lays out the search fields for payment or collection orders and points EdtSoggetto
 * at the party field of that side, so the remaining code works through one pointer. Changes in the
 * search fields lead to Filtra, which rebuilds the filter and reopens m_lines, the query behind
 * the grid. Applica copies the current row into m_chosen and closes with 1; ShowForm passes that
 * copy on, because the query is closed together with the dialog.
 */
#include "petty_cash/FrmDlgMand.h"

#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"
#include "creditors/FramCredDeb.h"
#include "petty_cash/data/DMEconomato.h"
#include "petty_cash/PettyCashForms.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace corvan::petty_cash {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
// Replaces the modal loop in ShowForm when set; its return value is taken as the dialog's result.
TFormDlgOrdine::Driver g_driver;
}

// Returns the driver in force before, so that the caller can set it again when done.
TFormDlgOrdine::Driver TFormDlgOrdine::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

TFormDlgOrdine::TFormDlgOrdine(bool revenue, const QString& year) : m_revenue(revenue)
{
    setObjectName(revenue ? L("FormDlgRev") : L("FormDlgMand"));
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    root->addLayout(g);
    // Puts a label at the given column of row 0 and its field in the next one. The validator
    // admits digits alone, up to the given length, so Filtra can convert the text with toLongLong;
    // with 4 digits the pattern is [0-9]{0,4}.
    const auto edit = [&](const char* name, int column, const char* caption, int digits) {
        auto* e = new controls::TCVEdit(this);
        e->setObjectName(L(name));
        e->setMaxLength(digits);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,%1}").arg(digits)), e));
        auto* l = TrCaption(new QLabel(this), caption, tr);
        l->setBuddy(e);
        g->addWidget(l, 0, column);
        g->addWidget(e, 0, column + 1);
        connect(e, &controls::TCVEdit::textChanged, this, [this] { Filtra(); });
        return e;
    };
    EdtAnno = edit("EdtAnno", 0, QT_TR_NOOP("Esercizio"), 4);
    // This already fires textChanged and so Filtra, which returns at once because m_lines and
    // EdtSoggetto are still null.
    EdtAnno->SetText(year);
    // the payment orders are of the year the form chose; a deposit may look in another
    EdtAnno->setReadOnly(!revenue);
    EdtNumero = edit("EdtNumero", 2, QT_TR_NOOP("N°"), 9);
    if (revenue) {
        FramCredDeb1 = new creditors::TFramCredDeb(this);
        FramCredDeb1->setObjectName(L("FramCredDeb1"));
        FramCredDeb1->SetSession(PettyCashSession());
        FramCredDeb1->Inizializza(QString());
        FramCredDeb1->ImpostaFiltro(L("FLECONOMO <> 'S' and FLCREDDEB <> 'C'"));
        g->addWidget(FramCredDeb1, 0, 4, 1, 3);
        // The field belongs to the creditor picker; sharing its pointer lets Filtra and
        // NuovaRicerca treat both sides alike.
        EdtSoggetto = FramCredDeb1->EdtIdCredDeb;
        connect(EdtSoggetto, &controls::TCVEdit::textChanged, this, [this] { Filtra(); });
    } else {
        auto* e = new controls::TCVEdit(this);
        e->setObjectName(L("EdtSoggetto"));
        e->setMaxLength(9);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,9}")), e));
        LblEconomo = LookUpLink(this, "LblEconomo", QT_TR_NOOP("Economo"), tr);
        CBEconomo = new QComboBox(this);
        CBEconomo->setObjectName(L("CBEconomo"));
        // The name is the text shown and the id is the item's data, which the two handlers below
        // use to match the list with the field.
        for (const QStringList& r : QueryRows(PettyCashSession(), L("SELECT IDCREDDEB, DENOMINAZIONE FROM CFANAGRCREDDEB WHERE FLECONOMO = 'S' ORDER BY DENOMINAZIONE"), {}, 2))
            CBEconomo->addItem(r.at(1), r.at(0));
        // Qt selects the first item added to an empty combo box. Without this line a cash agent
        // would appear chosen while no party filter is set.
        CBEconomo->setCurrentIndex(-1);
        g->addWidget(LblEconomo, 0, 4);
        g->addWidget(e, 0, 5);
        g->addWidget(CBEconomo, 0, 6);
        EdtSoggetto = e;
        // the id and the name follow each other
        connect(e, &controls::TCVEdit::textChanged, this, [this] {
            // Keeps the combo box silent while it follows the typed id. An id that is not in the
            // list gives -1 from findData, which clears the name shown.
            const QSignalBlocker quiet(CBEconomo);
            CBEconomo->setCurrentIndex(CBEconomo->findData(EdtSoggetto->GetText().trimmed()));
            Filtra();
        });
        // activated comes from a choice by the user, not from setCurrentIndex. The handler just
        // writes the id; the field's textChanged then runs the filter, so typing and picking share
        // one path.
        connect(CBEconomo, &QComboBox::activated, this, [this] { EdtSoggetto->SetText(CBEconomo->currentData().toString()); });
        connect(LblEconomo, &QPushButton::clicked, this, [this] { LookUpEconomo(); });
    }

    m_lines = new TCVOraQuery(PettyCashSession(), revenue ? L("SELECT * FROM VWFRMECVERSREVDISP ORDER BY NUMREV, NUMDETTREV")
                                                          : L("SELECT * FROM VWFRMECPRELMANDDISP ORDER BY NUMMAND, NUMDETTMAND"),
        this);
    m_lines->setMultiLanguageFields({ L("OGGETTO"), L("DESESTESAATTO") });
    // computed columns: SQLite gives them untyped
    for (const char* c : { "IMPMAND", "DISPPRELMAND", "IMPREV", "DISPPRELREV" })
        m_lines->setColumnType(L(c), FieldType::Amount);
    m_source = new TDataSource(m_lines, this);
    DBGrid = new controls::TCVwwDBGrid(this);
    DBGrid->setObjectName(L("DBGrid"));
    DBGrid->SetDataSource(m_source);
    root->addWidget(DBGrid, 1);
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] { Applica(); });

    auto* buttons = new QHBoxLayout;
    root->addLayout(buttons);
    // The tuples hold the addresses of the button members, so assigning through b fills the
    // class's own pointers, which the connections below need.
    for (auto [b, name, caption] : { std::tuple { &BtnApplica, "BtnApplica", QT_TR_NOOP("Applica") },
             { &BtnNuovaRicerca, "BtnNuovaRicerca", QT_TR_NOOP("Nuova Ricerca") }, { &BtnAbbandona, "BtnAbbandona", QT_TR_NOOP("Abbandona") } }) {
        *b = TrCaption(new QPushButton(this), caption, tr);
        (*b)->setObjectName(L(name));
        buttons->addWidget(*b);
    }
    buttons->addStretch(1);
    connect(BtnApplica, &QPushButton::clicked, this, [this] { Applica(); });
    connect(BtnNuovaRicerca, &QPushButton::clicked, this, [this] { NuovaRicerca(); });
    connect(BtnAbbandona, &QPushButton::clicked, this, [this] { done(2); });
    // The first real load: the query, the fields and the grid all exist by now.
    Filtra();
    resize(900, 480);
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TFormDlgOrdine::~TFormDlgOrdine()
{
    // The picker exists for collection orders only; for payment orders the pointer stays null.
    if (FramCredDeb1)
        FramCredDeb1->Chiudi();
    m_lines->close();
}

bool TFormDlgOrdine::LookUpEconomo()
{
    TDMEconomato* dm = TDMEconomato::instance();
    if (!dm || !LblEconomo)
        return false;
    table::TPar par;
    // The field's object name ties this parameter to EdtSoggetto: its text goes in as the starting
    // id, and INOUT lets the chosen id come back. The next parameter has no control and holds the
    // look-up to cash agents.
    par.AddParam(EdtSoggetto->objectName(), L("IDCREDDEB"), EdtSoggetto->GetText().trimmed(), L("INOUT"));
    par.AddParam(QString(), L("FLECONOMO"), L("S"), L("IN"), true);
    return table::ShowLookUp(this, par, dm->DSAnagrCred, windowTitle(), QString());
}

void TFormDlgOrdine::Filtra()
{
    // The search fields are connected before the query is created, so early signals from the
    // constructor have to be ignored here.
    if (!m_lines || !EdtSoggetto)
        return;
    m_lines->close();
    // an empty year shows no lines
    QStringList where { L("ESER = :FESER") };
    const QString number = EdtNumero->GetText().trimmed(), party = EdtSoggetto->GetText().trimmed();
    // The optional conditions are tested twice, here and when binding, so that a parameter is
    // bound only if the filter names it. For a payment order with number 15 and no party the
    // filter is "ESER = :FESER AND NUMMAND = :FNUM", and FSOGG is left alone.
    if (!number.isEmpty())
        where << (m_revenue ? L("NUMREV = :FNUM") : L("NUMMAND = :FNUM"));
    if (!party.isEmpty())
        where << L("IDCREDDEB = :FSOGG");
    // The filter text goes in before the values, since it is what introduces the parameters bound
    // below.
    m_lines->setFilterSql(where.join(L(" AND ")));
    const QString year = EdtAnno->GetText().trimmed();
    m_lines->paramByName(L("FESER")).setValue(year.isEmpty() ? QVariant(-1) : QVariant(year.toLongLong()));
    if (!number.isEmpty())
        m_lines->paramByName(L("FNUM")).setValue(number.toLongLong());
    if (!party.isEmpty())
        m_lines->paramByName(L("FSOGG")).setValue(party.toLongLong());
    m_lines->open();
    // Sets the grid's columns and titles again after the query has been reopened.
    retranslateUi();
}

void TFormDlgOrdine::NuovaRicerca()
{
    // The year is kept. Clearing a filled field already runs Filtra through textChanged; the call
    // at the end also reloads the lines when both fields were empty.
    EdtNumero->SetText(QString());
    EdtSoggetto->SetText(QString());
    Filtra();
}

bool TFormDlgOrdine::Applica()
{
    // Also reached by a double click on the grid. With no line to take, the dialog stays open and
    // m_chosen is unchanged.
    if (!m_lines->active() || m_lines->isEmpty())
        return false;
    const auto f = [this](const char* field) { return table::Field(m_lines, field); };
    // Amounts travel as whole cents in text form: 1234.56 becomes "123456", which does not depend
    // on the decimal separator.
    const auto cents = [this](const char* field) { return QString::number(m_lines->fieldByName(L(field))->asAmount().cents()); };
    // The values follow the member order of TOrderLine: id, line, number, date, amount, subject,
    // party, partyName, act, available. All are strings, so the compiler would not notice two of
    // them swapped. ShownText is used for the two fields declared multi-language in the
    // constructor.
    m_chosen = { f(m_revenue ? "IDREV" : "IDMAND"), f(m_revenue ? "NUMDETTREV" : "NUMDETTMAND"), f(m_revenue ? "NUMREV" : "NUMMAND"), f("DTAMOV"),
        cents(m_revenue ? "IMPREV" : "IMPMAND"), table::ShownText(m_lines->fieldByName(L("OGGETTO"))), f("IDCREDDEB"), f("DENOMINAZ"),
        table::ShownText(m_lines->fieldByName(L("DESESTESAATTO"))), cents(m_revenue ? "DISPPRELREV" : "DISPPRELMAND") };
    done(1);
    return true;
}

void TFormDlgOrdine::retranslateUi()
{
    setWindowTitle(m_revenue ? tr("Ricerca Reversali") : tr("Ricerca Mandati"));
    // A language change may arrive before the constructor has made the grid; the title can be set
    // even then.
    if (!DBGrid)
        return;
    // The two views name their number, amount and availability columns differently, so each side
    // needs its own list; the party column is the same but is titled as debtor or creditor.
    if (m_revenue) {
        DBGrid->SetColumns({ L("NUMREV"), L("DTAMOV"), L("OGGETTO"), L("DENOMINAZ"), L("IMPREV"), L("DISPPRELREV") });
        DBGrid->SetColumnTitles({ { "NUMREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Rev") },
            { "DTAMOV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Rev.") }, { "OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto") },
            { "DENOMINAZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Debitore") }, { "IMPREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Rev.") },
            { "DISPPRELREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Disp. Rev.") } });
    } else {
        DBGrid->SetColumns({ L("NUMMAND"), L("DTAMOV"), L("OGGETTO"), L("DENOMINAZ"), L("IMPMAND"), L("DISPPRELMAND") });
        DBGrid->SetColumnTitles({ { "NUMMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Mand.") },
            { "DTAMOV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Mand.") }, { "OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto") },
            { "DENOMINAZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Creditore") }, { "IMPMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Mand.") },
            { "DISPPRELMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Disp. Mand.") } });
    }
}

void TFormDlgOrdine::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

int TFormDlgOrdine::ShowForm(bool revenue, const QString& year, TOrderLine& chosen)
{
    TFormDlgOrdine form(revenue, year);
    const int r = g_driver ? (form.show(), g_driver(form)) : form.exec();
    // Both "Abbandona", which gives 2, and Esc, which gives 0, end here, and the caller's `chosen`
    // keeps its former content.
    if (r != 1)
        return 2;
    chosen = form.m_chosen;
    return 1;
}

} // namespace corvan::petty_cash
