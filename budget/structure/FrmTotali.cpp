/*
 * Shows a year's budget as two trees, revenue above expenditure, with totals under each and a
 * strip of balance figures at the bottom, in either of two classifications. The constructor
 * prepares the queries without running them. Load then closes everything, has OpenSide ask the
 * server for the session's views and open the levels, rebuilds the trees and ends in Compute.
 * Compute adds up the title rows in whole cents and keeps the result in m_balance, from which the
 * amount labels are written. m_layout steers both the server call and the captions, so Load sets
 * it before reading anything.
 */
#include "budget/structure/FrmTotali.h"

#include "budget/structure/DMTabBase.h"
#include "values/Errors.h"
#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/ChildWidgets.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// A missing field and a null both give a zero amount, so an SQL sum over no rows, which is null,
// counts as nothing. The value is taken as whole cents: 12345 is 123.45.
Amount Cents(TDataSet* ds, const char* field)
{
    TField* f = ds->findField(L(field));
    return !f || f->isNull() ? Amount() : Amount::fromCents(f->value().toLongLong());
}

// The sums of the three amounts over the title rows.
// The rows are read where they are: moving the titles would read their details again for each one.
void SumTitles(TCVOraQuery* titles, Amount& proposed, Amount& allocated, Amount& cash)
{
    // The sums stay at zero when the query is closed, so a side that could not be opened shows
    // zeros and not the figures of the previous layout.
    qint64 p = 0, a = 0, c = 0;
    if (titles->active()) {
        // The loop below runs up to recordCount, so the rows are all fetched before it starts.
        titles->fetchAll();
        auto cents = [titles](int row, const char* field) {
            const TField* f = titles->findField(L(field));
            return f ? titles->valueAt(row, f->index()).toLongLong() : 0; // null reads as 0
        };
        for (int row = 0; row < titles->recordCount(); ++row) {
            p += cents(row, "PROPOSTA");
            a += cents(row, "STANZINI");
            c += cents(row, "IMPCASSA");
        }
        // Leaves the cursor on the first title, whatever row was current before.
        titles->first();
    }
    proposed = Amount::fromCents(p);
    allocated = Amount::fromCents(a);
    cash = Amount::fromCents(c);
}

} // namespace

// The seven level queries start with empty SQL, because the names of their views are known only
// once OpenSide has asked the server; the two figures of the year have fixed SQL. The order of the
// steps matters: buildUi attaches the trees and grids to the data sources made here, and
// retranslateUi writes to the labels and actions made by buildUi.
TFormTotali::TFormTotali(const QString& year, QWidget* parent) : QDialog(parent), m_year(year.trimmed())
{
    setObjectName(L("FormTotali"));
    setWindowFlags(Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    TCVOraSession* s = BudgetSession();
    // each level tied to the one above by the codes they share: the trees read a level at once
    auto query = [&](const char* name, TDataSource** source, TDataSource* master, const char* description, const char* links = nullptr) {
        auto* q = new TCVOraQuery(s, QString(), this);
        q->setObjectName(L(name));
        q->setMultiLanguageFields({L(description)});
        for (const char* f : {"PROPOSTA", "STANZINI", "IMPCASSA"})
            q->setColumnType(L(f), FieldType::Amount);
        // The same column names serve on both sides of the link, so each level must carry the
        // codes of all the levels above it. CfInterventi is tied by CODTIT, CODFNZ and CODSER
        // together; by CODSER alone, equal codes under different titles would be mixed.
        if (master) {
            q->setMasterSource(master);
            q->setMasterFields(L(links));
            q->setDetailFields(L(links));
        }
        *source = new TDataSource(q, this);
        return q;
    };
    CfTitoliE = query("CfTitoliE", &m_dsTitE, nullptr, "DESTIT");
    CfCategorieE = query("CfCategorieE", &m_dsCatE, m_dsTitE, "DESCAT", "CODTIT");
    CfRisorse = query("CfRisorse", &m_dsRis, m_dsCatE, "DESRIS", "CODTIT;CODCAT");
    CfTitoliS = query("CfTitoliS", &m_dsTitS, nullptr, "DESTIT");
    CfCategorieS = query("CfCategorieS", &m_dsCatS, m_dsTitS, "DESFNZ", "CODTIT");
    CfServizi = query("CfServizi", &m_dsSer, m_dsCatS, "DESSER", "CODTIT;CODFNZ");
    CfInterventi = query("CfInterventi", &m_dsInt, m_dsSer, "DESINT", "CODTIT;CODFNZ;CODSER");
    // Rows with a type below 5 add IMPPREV and APPLI, rows of type 5 subtract IMPPREV alone: 1000
    // and 200 on type 1 with 300 on type 5 give 1200 - 300 = 900. Without COALESCE a null APPLI
    // would make the whole row null and drop its IMPPREV from the sum.
    QAvanzo = new TCVOraQuery(s,
                              L("SELECT SUM(CASE WHEN CODTIPOAVDISAV = 5 THEN -COALESCE(IMPPREV, 0) ELSE COALESCE(IMPPREV, 0) + "
                                "COALESCE(APPLI, 0) END) AS AVDISAV FROM VWFRMCFDATIQUADRI WHERE ESER = :ESER AND CODTIPOAVDISAV <= 5"),
                              this);
    QAvanzo->setObjectName(L("QAvanzo"));
    // STANZINI plus VARAUM less VARDIM over the chapters flagged 'S': 1000, 150 and 50 give 1100.
    // With no such chapter the sum is null, which Cents turns into zero.
    QCFondo = new TCVOraQuery(s,
                              L("SELECT SUM(COALESCE(STANZINI, 0) + COALESCE(VARAUM, 0) - COALESCE(VARDIM, 0)) AS IMPCFONDO "
                                "FROM CFCAPITOLIPEG WHERE ESER = :ESER AND FLCOPFPLUR = 'S'"),
                              this);
    QCFondo->setObjectName(L("QCFondo"));
    buildUi();
    retranslateUi();
}

// The widgets are deleted here, while the queries and data sources still exist. Left to the
// QObject base, those could go before the trees and grids that refer to them.
TFormTotali::~TFormTotali()
{
    // the views go with the grids that show them
    forms::DeleteChildWidgets(this);
}

// Loads before showing, in the "N" layout, and blocks until the form is closed. A database error
// is reported by Load, and the form still opens with whatever could be read.
void TFormTotali::ShowForm(const QString& year)
{
    TFormTotali form(year);
    form.Load(L("N"));
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

// Captions go through TrCaption, with QT_TR_NOOP marking them for translation, so that
// RetranslateCaptions can set them again later.
void TFormTotali::buildUi()
{
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Label5 = new QLabel(this);
    Label5->setObjectName(L("Label5"));
    BtnLayout = new QToolButton(this);
    BtnLayout->setObjectName(L("BtnLayout"));
    BtnLayout->setArrowType(Qt::DownArrow);
    BtnLayout->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(BtnLayout);
    DL194 = TrCaption(menu->addAction(QString()), QT_TR_NOOP("D.P.R. 194/1996"), tr);
    DL194->setObjectName(L("DL194"));
    DL118 = TrCaption(menu->addAction(QString()), QT_TR_NOOP("D.Lgs. 118/2011"), tr);
    DL118->setObjectName(L("DL118"));
    // QAction emits triggered when the user picks an item, not on setChecked, so checking DL194
    // below starts no Load.
    for (QAction* a : {DL194, DL118}) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { Choose(a); });
    }
    DL194->setChecked(true);
    BtnLayout->setMenu(menu);
    top->addWidget(Label5);
    top->addWidget(BtnLayout);
    top->addStretch();
    root->addLayout(top);

    auto* split = new QSplitter(Qt::Vertical, this);
    // Builds one side and hands the new widgets back through the members passed by address. The
    // tree takes the left column over both rows; the grid spans the three columns at its right,
    // with one total label under each.
    auto half = [&](const char* caption, controls::TCVDBTreeView** tree, const char* treeName, controls::TCVwwDBGrid** grid,
                    const char* gridName, QLabel** pro, QLabel** sta, QLabel** cash, const char* proName, const char* staName,
                    const char* cashName) {
        auto* box = TrCaption(new QGroupBox(split), caption, tr);
        auto* l = new QGridLayout(box);
        *tree = new controls::TCVDBTreeView(box);
        (*tree)->setObjectName(L(treeName));
        (*tree)->setHeaderHidden(true);
        *grid = new controls::TCVwwDBGrid(box);
        (*grid)->setObjectName(L(gridName));
        (*grid)->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // the selected cell in bold dark blue on yellow
        (*grid)->setStyleSheet(L("QTableView::item:selected { background: #ffff00; color: #006595; font-weight: bold; }"));
        l->addWidget(*tree, 0, 0, 2, 1);
        l->addWidget(*grid, 0, 1, 1, 3);
        for (auto [label, name, col] : {std::tuple{pro, proName, 1}, std::tuple{sta, staName, 2}, std::tuple{cash, cashName, 3}}) {
            *label = new QLabel(box);
            (*label)->setObjectName(L(name));
            (*label)->setAlignment(Qt::AlignRight);
            l->addWidget(*label, 1, col);
        }
        l->setColumnStretch(0, 2);
        l->setColumnStretch(1, 1);
        split->addWidget(box);
    };
    half(QT_TR_NOOP("Quadratura bilancio entrata"), &DBTreeE, "DBTreeE", &DBGridE, "DBGridE", &LblTotEPro, &LblTotESta, &LblTotECassa,
         "LblTotEPro", "LblTotESta", "LblTotECassa");
    half(QT_TR_NOOP("Quadratura bilancio spesa"), &DBTreeS, "DBTreeS", &DBGridS, "DBGridS", &LblTotSPro, &LblTotSSta, &LblTotSCassa,
         "LblTotSPro", "LblTotSSta", "LblTotSCassa");
    root->addWidget(split, 1);

    // In the trees the three amounts follow the description from the second level down. The title
    // rows have none there: the grid beside them, on the same data source, lists theirs.
    const QStringList amounts{L("'  '"), L("PROPOSTA"), L("STANZINI"), L("IMPCASSA")};
    DBTreeE->SetDataSource(m_dsTitE, {L("CODTIT"), L("' - '"), L("DESTIT")});
    DBTreeE->AddLevel(m_dsCatE, QStringList{L("CODCAT"), L("' - '"), L("DESCAT")} + amounts);
    DBTreeE->AddLevel(m_dsRis, QStringList{L("CODRIS"), L("' - '"), L("DESRIS")} + amounts);
    DBTreeS->SetDataSource(m_dsTitS, {L("CODTIT"), L("' - '"), L("DESTIT")});
    DBTreeS->AddLevel(m_dsCatS, QStringList{L("CODFNZ"), L("' - '"), L("DESFNZ")} + amounts);
    DBTreeS->AddLevel(m_dsSer, QStringList{L("CODSER"), L("' - '"), L("DESSER")} + amounts);
    DBTreeS->AddLevel(m_dsInt, QStringList{L("CODINT"), L("' - '"), L("DESINT")} + amounts);
    DBGridE->SetDataSource(m_dsTitE);
    DBGridE->SetColumns({L("CODTIT"), L("PROPOSTA"), L("STANZINI"), L("IMPCASSA")});
    DBGridS->SetDataSource(m_dsTitS);
    DBGridS->SetColumns({L("CODTIT"), L("PROPOSTA"), L("STANZINI"), L("IMPCASSA")});

    auto* strip = new QHBoxLayout;
    auto figure = [&](const char* caption, QLabel** value, const char* name) {
        strip->addWidget(TrCaption(new QLabel(this), caption, tr));
        *value = new QLabel(this);
        (*value)->setObjectName(L(name));
        (*value)->setMinimumWidth(110);
        (*value)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        strip->addWidget(*value);
        strip->addSpacing(12);
    };
    figure(QT_TR_NOOP("Proposto"), &lbtotproe, "lbtotproe");
    figure(QT_TR_NOOP("a) Assestato"), &lbtotpros, "lbtotpros");
    figure(QT_TR_NOOP("b) Av./ Disav. appli."), &lbAvanzo, "lbAvanzo");
    figure(QT_TR_NOOP("c) cop. da Fondo"), &lbCopFondo, "lbCopFondo");
    figure(QT_TR_NOOP("Quadratura (a+b+c)"), &LbQuadratura, "LbQuadratura");
    strip->addStretch();
    root->addLayout(strip);
}

// Sets the texts that depend on the language or on the layout. It runs from the constructor, on a
// change of language and after each Load, because the column titles belong to the fields of the
// queries; fields that do not exist yet are passed over.
void TFormTotali::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(tr("Quadratura Bilancio"));
    // Reads the text back from the chosen action, so the captions must have been translated just
    // before.
    Label5->setText(m_layout == L("S") ? DL118->text() : DL194->text());
    auto titles = [this](TCVOraQuery* q, const QString& code) {
        const std::pair<const char*, QString> names[] = {
            {"CODTIT", code}, {"PROPOSTA", tr("Proposto")}, {"STANZINI", tr("Assestato")}, {"IMPCASSA", tr("Cassa")}};
        for (const auto& [field, title] : names)
            if (TField* f = q->findField(L(field)))
                f->setDisplayLabel(title);
    };
    titles(CfTitoliE, tr("Titolo"));
    // In the "S" layout the first level of expenditure is headed as a mission, although its column
    // is still named CODTIT.
    titles(CfTitoliS, m_layout == L("S") ? tr("Missione") : tr("Titolo"));
}

void TFormTotali::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Asks the server for the views that hold one side, then opens its levels. The arguments are year,
// session and layout, then a "?" for each view name to be returned: three for revenue, four for
// expenditure. On a false result this side's queries stay closed, as Load left them.
bool TFormTotali::OpenSide(bool revenue)
{
    QStringList args{m_year, GetSessionCode(), m_layout, L("?"), L("?"), L("?")};
    if (!revenue)
        args << L("?");
    if (!CallStoredFunction(BudgetProc(), L("pkViewForm"), revenue ? L("fnVwBilPrevE") : L("fnVwBilPrevS"), args))
        return false;
    // The returned names follow the three inputs, so they start at index 3.
    const QStringList views = args.mid(3);
    // A table name cannot be a bind parameter and has to be joined into the SQL text, so each name
    // must first pass as an identifier.
    for (const QString& v : views)
        if (!IsSqlIdentifier(v.trimmed(), true))
            return false;
    if (revenue) {
        CfTitoliE->setSql(L("SELECT * FROM ") + views[0] + L(" ORDER BY CODTIT"));
        CfCategorieE->setSql(L("SELECT * FROM ") + views[1] + L(" ORDER BY CODCAT"));
        CfRisorse->setSql(L("SELECT * FROM ") + views[2] + L(" order by CodRis"));
        // Opened from the titles down, so that each level finds its master already open.
        for (TCVOraQuery* q : {CfTitoliE, CfCategorieE, CfRisorse})
            q->open();
    } else {
        CfTitoliS->setSql(L("SELECT * FROM ") + views[0] + L(" ORDER BY CODTIT"));
        CfCategorieS->setSql(L("SELECT * FROM ") + views[1] + L(" ORDER BY CODFNZ"));
        CfServizi->setSql(L("SELECT * FROM ") + views[2] + L(" ORDER BY CODSER"));
        CfInterventi->setSql(L("SELECT * FROM ") + views[3] + L(" order by CodInt"));
        for (TCVOraQuery* q : {CfTitoliS, CfCategorieS, CfServizi, CfInterventi})
            q->open();
    }
    return true;
}

void TFormTotali::Load(const QString& layout)
{
    m_layout = layout;
    // Closed from the lowest level up, so that no detail is still open when its master closes.
    for (TCVOraQuery* q : {CfRisorse, CfCategorieE, CfTitoliE, CfInterventi, CfServizi, CfCategorieS, CfTitoliS, QAvanzo, QCFondo})
        q->close();
    try {
        // the trees are read once, below, not on each level opened
        const controls::TreeRebuildHold hold({DBTreeE, DBTreeS});
        OpenSide(true);
        OpenSide(false);
        for (TCVOraQuery* q : {QAvanzo, QCFondo}) {
            // A year that is not a number becomes 0 here, while OpenSide passes the text as it
            // stands.
            q->paramByName(L("ESER")).setAsInteger(m_year.toLongLong());
            q->open();
        }
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(windowTitle(), e.message(), IconError, BtnOk);
    }
    // The hold ended with the try block, even after an error, so the rebuilds take place. From
    // here on the steps run in either case and show whatever was opened.
    DBTreeE->Rebuild();
    DBTreeS->Rebuild();
    retranslateUi();
    Compute();
}

// The two actions are in no group, so both marks are set by hand. Picking the item already checked
// would otherwise uncheck it; here it stays checked and its layout is read again.
void TFormTotali::Choose(QAction* item)
{
    DL194->setChecked(item == DL194);
    DL118->setChecked(item == DL118);
    Load(item == DL118 ? L("S") : L("N"));
}

void TFormTotali::Compute()
{
    BudgetBalance& b = m_balance;
    SumTitles(CfTitoliE, b.revenueProposed, b.revenueAllocated, b.revenueCash);
    SumTitles(CfTitoliS, b.spendingProposed, b.spendingAllocated, b.spendingCash);
    // The tests are for a query left closed by an error in Load; once open, the sum gives one row
    // even when nothing matches.
    b.surplus = QAvanzo->active() && !QAvanzo->isEmpty() ? Cents(QAvanzo, "AVDISAV") : Amount();
    b.covered = QCFondo->active() && !QCFondo->isEmpty() ? Cents(QCFondo, "IMPCFONDO") : Amount();
    LblTotEPro->setText(FormatCurrency(b.revenueProposed));
    LblTotESta->setText(FormatCurrency(b.revenueAllocated));
    LblTotECassa->setText(FormatCurrency(b.revenueCash));
    LblTotSPro->setText(FormatCurrency(b.spendingProposed));
    LblTotSSta->setText(FormatCurrency(b.spendingAllocated));
    LblTotSCassa->setText(FormatCurrency(b.spendingCash));
    lbtotproe->setText(FormatCurrency(b.proposed()));
    lbtotpros->setText(FormatCurrency(b.allocated()));
    lbAvanzo->setText(FormatCurrency(b.surplus));
    lbCopFondo->setText(FormatCurrency(b.covered));
    LbQuadratura->setText(FormatCurrency(b.balance()));
}

} // namespace corvan::budget
