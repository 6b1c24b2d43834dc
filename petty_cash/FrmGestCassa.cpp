/*
 * Edits the cash boxes of petty cash: a list of boxes, the fields of the selected one, its cash
 * position for a year and its shares of draws and deposits. Two queries feed the same form, one
 * for spending boxes ("S") and one for revenue boxes ("E"); SetSide swaps them and m_app remembers
 * which is shown. LoadRecord drives the display: the base fills the bound fields, then the shares,
 * the bank, the branch and the position follow in that order, because each reads what was set
 * before. IdrBanca and IdrAgenzia hold the keys behind the typed ABI and CAB codes. Writing goes
 * through the calls built by InsCall and UpdCall, and UpdateControls must run after each change of
 * mode, kind, bank or side.
 */
#include "petty_cash/FrmGestCassa.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"
#include "core/table/GridColours.h"
#include "creditors/NationList.h"
#include "petty_cash/FrmDlgDettCassa.h"
#include "petty_cash/PettyCashForms.h"
#include "petty_cash/data/DMEconomato.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QVBoxLayout>

namespace corvan::petty_cash {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The kinds of deposit: caption and code.
const std::pair<const char*, const char*> kTypes[] = {
    {QT_TRANSLATE_NOOP("corvan::petty_cash::TFormGestCassa", "Banca"), "B"},
    {QT_TRANSLATE_NOOP("corvan::petty_cash::TFormGestCassa", "Posta"), "P"},
    {QT_TRANSLATE_NOOP("corvan::petty_cash::TFormGestCassa", "Contante"), "C"},
};

// Returns the column V of the first row as trimmed text, so the SQL must name its result V. Values
// are bound by position to the parameter names of the query, up to the shorter of the two lists.
// No session or no row gives an empty string.
QString One(TCVOraSession* session, const QString& sql, const QVariantList& values)
{
    if (!session)
        return {};
    TCVOraQuery q(session, sql);
    const QStringList names = q.paramNames();
    for (int i = 0; i < names.size() && i < values.size(); ++i)
        q.paramByName(names.at(i)).setValue(values.at(i));
    q.open();
    return q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("V"))->asString().trimmed();
}

// The captions of the box lists' columns.
void LabelBoxes(TDataSet* boxes)
{
    LabelFields(boxes, {{"IDCASSA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cassa")},
                        {"APP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "App.")},
                        {"DESCASSA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")},
                        {"FLTIPOCASSA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo deposito")},
                        {"IDCREDDEB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Economo")},
                        {"CHECKDIGIT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Check Digit")},
                        {"CIN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. CIN")},
                        {"CODABI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. ABI")},
                        {"CODCAB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "CAB")},
                        {"CCBANC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Conto")},
                        {"BBAN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Coord. BBAN")},
                        {"CODIBAN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "IBAN")},
                        {"CODBIC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. BIC")},
                        {"CCPOST", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "C/C Postale")},
                        {"CODPAESE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Paese")}});
}

} // namespace

// Builds the widgets first and ties them to the data afterwards, since AddField needs the edits to
// exist. The box queries are opened later, by Open and SetSide.
TFormGestCassa::TFormGestCassa(TDMEconomato* dm, QWidget* parent) : TFormTable(parent), m_dm(dm)
{
    setObjectName(L("FormGestCassa"));
    SetStoredProc(PettyCashProc());
    table::ApplyGridColours(DBGrid);
    auto* outer = new QVBoxLayout(EditPanel);
    PageSide = new QTabBar(EditPanel);
    PageSide->setObjectName(L("PageSide"));
    // The tabs start without text and get it in retranslateUi. Their order matters: index 0 stands
    // for the spending boxes and index 1 for the revenue boxes.
    PageSide->addTab(QString());
    PageSide->addTab(QString());
    outer->addWidget(PageSide);
    auto* box = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Dati della Cassa "), tr);
    outer->addWidget(box);
    auto* g = new QGridLayout(box);
    // Puts the caption in the given grid column and the edit in the next one. With digits above 0
    // the edit takes figures only, so 5 gives the pattern [0-9]{0,5}. A null caption leaves the
    // cell free for a lookup link placed there by the caller.
    const auto edit = [&](const char* name, int row, int column, const char* caption, int digits = 0) {
        auto* e = new controls::TCVEdit(box);
        e->setObjectName(L(name));
        if (digits > 0) {
            e->setMaxLength(digits);
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,%1}").arg(digits)), e));
        }
        if (caption) {
            auto* l = TrCaption(new QLabel(box), caption, tr);
            l->setBuddy(e);
            g->addWidget(l, row, column);
        }
        g->addWidget(e, row, column + 1);
        return e;
    };
    // Hidden but bound to IDCASSA: ReadPosition, openShares and shareStep take the key of the
    // current box from here.
    EdtIdCassa = new controls::TCVEdit(box);
    EdtIdCassa->setObjectName(L("EdtIdCassa"));
    EdtIdCassa->hide();
    EdtDesCassa = edit("EdtDesCassa", 0, 0, QT_TR_NOOP("Descrizione"));
    // the description takes the whole row: a box's name is read whole
    g->removeWidget(EdtDesCassa);
    // One row high, with a column span of -1, which in a grid layout reaches to the right edge.
    g->addWidget(EdtDesCassa, 0, 1, 1, -1);
    EdtDesCassa->SetMandatory(true);
    EdtDesCassa->SetMultiLanguage(true);
    EdtCodEconomo = edit("EdtCodEconomo", 1, 0, nullptr, 9);
    LabelEconomo = LookUpLink(box, "LabelEconomo", QT_TR_NOOP("Economo"), tr);
    g->addWidget(LabelEconomo, 1, 0);
    EdtCodEconomo->SetMandatory(true);
    CBTipoCassa = new QComboBox(box);
    CBTipoCassa->setObjectName(L("CBTipoCassa"));
    // The code goes into the item data and the text stays empty until retranslateUi. Items must
    // keep the order of kTypes, because the texts are assigned by position.
    for (const auto& t : kTypes)
        CBTipoCassa->addItem(QString(), L(t.second));
    g->addWidget(TrCaption(new QLabel(box), QT_TR_NOOP("Tipo deposito"), tr), 1, 2);
    g->addWidget(CBTipoCassa, 1, 3);
    EdtCodPaese = edit("EdtCodPaese", 2, 0, QT_TR_NOOP("Cod. Paese"));
    EdtCodPaese->setMaxLength(2);
    EdtCodPaese->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[A-Za-z]{0,2}")), EdtCodPaese));
    // textEdited reports typing and not text set by code, and the comparison stops as soon as the
    // text is in capitals, so the correction does not feed itself.
    connect(EdtCodPaese, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper())
            EdtCodPaese->SetText(text.toUpper());
    });
    CBNazione = new QComboBox(box);
    CBNazione->setObjectName(L("CBNazione"));
    // Stays disabled in every mode: the nation is not chosen by hand but follows from the bank
    // found by showBank.
    CBNazione->setEnabled(false);
    SetTrCaption(CBNazione, QT_TR_NOOP("Nazione di appartenenza della banca"), tr, CaptionRole::ToolTip);
    g->addWidget(TrCaption(new QLabel(box), QT_TR_NOOP("Nazione"), tr), 2, 4);
    g->addWidget(CBNazione, 2, 5, 1, 3);
    EdtCheckDigit = edit("EdtCheckDigit", 2, 2, QT_TR_NOOP("Check Digit"), 2);
    EdtCIN = edit("EdtCIN", 3, 0, QT_TR_NOOP("CIN"));
    EdtCIN->setMaxLength(1);
    EdtABI = edit("EdtABI", 3, 2, nullptr, 5);
    LabelABI = LookUpLink(box, "LabelABI", QT_TR_NOOP("Banca"), tr);
    g->addWidget(LabelABI, 3, 2);
    EdtCAB = edit("EdtCAB", 4, 0, nullptr, 5);
    LabelCAB = LookUpLink(box, "LabelCAB", QT_TR_NOOP("Agenzia"), tr);
    g->addWidget(LabelCAB, 4, 0);
    // Hidden targets for the lookups, which are given a field by its object name. The key chosen
    // lands here and is then moved to IdrBanca or IdrAgenzia.
    for (auto [holder, name] : {std::pair{&EdtIdrBanca, "EdtIdrBanca"}, {&EdtIdrAgenzia, "EdtIdrAgenzia"}}) {
        *holder = new controls::TCVEdit(box);
        (*holder)->setObjectName(L(name));
        (*holder)->hide();
    }
    connect(LabelEconomo, &QPushButton::clicked, this, [this] { LookUpEconomo(); });
    connect(LabelABI, &QPushButton::clicked, this, [this] { LookUpBanca(); });
    connect(LabelCAB, &QPushButton::clicked, this, [this] { LookUpAgenzia(); });
    EdtCC = edit("EdtCC", 4, 2, QT_TR_NOOP("Conto"));
    const auto shown = [&](QLabel*& l, const char* name, int row, int column) {
        l = new QLabel(box);
        l->setObjectName(L(name));
        g->addWidget(l, row, column);
    };
    // Filled by showBank and CabExit from the bank and branch found; none of them is a bound
    // field.
    shown(LblDesBanca, "LblDesBanca", 3, 4);
    shown(LblDesAgenzia, "LblDesAgenzia", 4, 4);
    shown(LblDesIndirizzo, "LblDesIndirizzo", 4, 5);
    shown(LblProvB, "LblProvB", 4, 6);
    shown(LBBIC, "LBBIC", 4, 7);
    // The two exits depend on each other: the one on the ABI finds the bank, and the one on the
    // CAB searches for the branch within that bank.
    connect(EdtABI, &controls::TCVEdit::OnExit, this, [this] { AbiExit(); });
    connect(EdtCAB, &controls::TCVEdit::OnExit, this, [this] { CabExit(); });
    EdtCC->setMaxLength(35);
    EdtBBAN = edit("EdtBBAN", 5, 0, QT_TR_NOOP("BBAN"));
    EdtBBAN->setMaxLength(30);
    EdtCCPost = edit("EdtCCPost", 5, 2, QT_TR_NOOP("C/C Postale"));
    EdtCCPost->setMaxLength(20);
    BtnCalcolaCIN = TrCaption(new QPushButton(box), QT_TR_NOOP("Calcola CIN"), tr);
    BtnCalcolaCIN->setObjectName(L("BtnCalcolaCIN"));
    BtnCalcolaCheckDigit = TrCaption(new QPushButton(box), QT_TR_NOOP("Calcola CheckDigit"), tr);
    BtnCalcolaCheckDigit->setObjectName(L("BtnCalcolaCheckDigit"));
    g->addWidget(BtnCalcolaCIN, 6, 1);
    g->addWidget(BtnCalcolaCheckDigit, 6, 3);

    // the position and the shares side by side, so that the form fits a small screen
    auto* lower = new QHBoxLayout;
    outer->addLayout(lower, 1);
    auto* position = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP("Disponibilita' di Cassa"), tr);
    lower->addWidget(position);
    auto* pg = new QGridLayout(position);
    CBAnno = new QComboBox(position);
    CBAnno->setObjectName(L("CBAnno"));
    pg->addWidget(TrCaption(new QLabel(position), QT_TR_NOOP("Esercizio"), tr), 0, 0);
    pg->addWidget(CBAnno, 0, 1);
    // Amounts are display only, hence disabled; ReadPosition is what fills them.
    const auto amount = [&](const char* name, int row, const char* caption) {
        auto* e = new controls::TCVCurrencyEdit(position);
        e->setObjectName(L(name));
        e->SetEnabled(false);
        auto* l = TrCaption(new QLabel(position), caption, tr);
        l->setBuddy(e);
        pg->addWidget(l, row, 0);
        pg->addWidget(e, row, 1);
        return e;
    };
    EdtTotCassa = amount("EdtTotCassa", 1, QT_TR_NOOP("Totale Cassa"));
    EdtBuoniReint = amount("EdtBuoniReint", 2, QT_TR_NOOP("Buoni Reintegrati"));
    EdtBuoniNonReint = amount("EdtBuoniNonReint", 3, QT_TR_NOOP("Buoni non Reintegrati"));
    EdtDispCassa = amount("EdtDispCassa", 4, QT_TR_NOOP("Disponibilita' di Cassa"));

    auto* shares = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP("Prelievi assegnati"), tr);
    PPrelievi = shares;
    lower->addWidget(shares, 1);
    auto* sv = new QVBoxLayout(shares);
    // the box's shares of the year's draws and of its deposits; the list last entered is the one
    // the buttons act on
    auto* trees = new QHBoxLayout;
    // Each entry ties a grid to its data source and to the side code passed to EnterShares: "S"
    // for the draws, "E" for the deposits. Here the code names a list of shares, not the kind of
    // box held in m_app.
    for (auto [grid, name, caption, source, app] :
         {std::tuple{&DBTreePrel, "DBTreePrel", QT_TR_NOOP("PRELIEVI"), m_dm->DsVWFRMECPRELMANDCAS, "S"},
          {&DBTreeVers, "DBTreeVers", QT_TR_NOOP("VERSAMENTI"), m_dm->DsVWFRMECVERSREVCAS, "E"}}) {
        auto* column = new QVBoxLayout;
        column->addWidget(TrCaption(new QLabel(shares), caption, tr));
        *grid = new controls::TCVwwDBGrid(shares);
        (*grid)->setObjectName(L(name));
        (*grid)->SetDataSource(source);
        (*grid)->SetColumns({L("DTAPREL"), L("IMPASS")});
        (*grid)->SetColumnTitles({{"DTAPREL", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")},
                                  {"IMPASS", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")}});
        // Copied into the lambda, since the loop's own variable is gone by the time a row is
        // pressed.
        const QString side = L(app);
        connect(*grid, &QAbstractItemView::pressed, this, [this, side] { EnterShares(side); });
        column->addWidget(*grid, 1);
        trees->addLayout(column);
    }
    sv->addLayout(trees, 1);
    auto* sb = new QHBoxLayout;
    for (auto [b, name, caption] : {std::tuple{&BtnCollega, "BtnCollega", QT_TR_NOOP("Collega Prel./Vers.")},
                                    {&BtnModQuota, "BtnModQuota", QT_TR_NOOP("Modifica")}, {&BtnDelQuota, "BtnDelQuota", QT_TR_NOOP("Cancella")}}) {
        *b = TrCaption(new QPushButton(shares), caption, tr);
        (*b)->setObjectName(L(name));
        sb->addWidget(*b);
    }
    sb->addStretch(1);
    sv->addLayout(sb);
    connect(BtnCollega, &QPushButton::clicked, this, [this] { CollegaPrelievo(); });
    connect(BtnModQuota, &QPushButton::clicked, this, [this] { ModificaQuota(); });
    connect(BtnDelQuota, &QPushButton::clicked, this, [this] { CancellaQuota(); });

    connect(BtnCalcolaCIN, &QPushButton::clicked, this, [this] { CalcolaCIN(); });
    connect(BtnCalcolaCheckDigit, &QPushButton::clicked, this, [this] { CalcolaCheckDigit(); });
    // activated is emitted for a choice made by the user and not for setCurrentIndex. This keeps
    // LoadRecord, which sets the kind by code, from wiping the coordinates it has just loaded.
    connect(CBTipoCassa, &QComboBox::activated, this, [this] { TipoCassaChanged(); });
    // Unlike activated, this signal also follows changes made by code, which is why Open and
    // selectWorkYear block it while they fill or move the year list.
    connect(CBAnno, &QComboBox::currentIndexChanged, this, [this] {
        openShares();
        ReadPosition();
    });
    connect(PageSide, &QTabBar::tabBarClicked, this, [this](int index) { SetSide(index == 1 ? L("E") : L("S")); });

    SetEntity(table::TEntityCalls::of<sf::fnECCasseIns, sf::fnECCasseUpd, sf::fnECCasseDel,
        sf::fnECCasseRLkDph, sf::fnECCasseRls>());
    SetMainDataSet(m_dm->VWFRMECCASSES);
    // The single key column, so UpdCall finds the box's key at position 0 of the key values.
    SetKeyColumns({L("IDCASSA")});
    SetEditsOnlyWhileEditing(true);
    // Bound columns are filled by the base form. The kind of deposit, the nation and the bank and
    // branch descriptions are not bound, so LoadRecord has to set them itself.
    AddField(EdtIdCassa, L("IDCASSA"), 0);
    AddField(EdtDesCassa, L("DESCASSA"), table::FieldSearch);
    AddField(EdtCodEconomo, L("IDCREDDEB"), 0);
    for (auto [e, column] : {std::pair{EdtCheckDigit, "CHECKDIGIT"}, {EdtCIN, "CIN"}, {EdtABI, "CODABI"}, {EdtCAB, "CODCAB"}, {EdtCC, "CCBANC"},
                             {EdtBBAN, "BBAN"}, {EdtCCPost, "CCPOST"}, {EdtCodPaese, "CODPAESE"}})
        AddField(e, L(column), 0);
    DBGrid->SetColumns({L("IDCASSA"), L("DESCASSA")});
    // Gives the tabs and the kinds of deposit their first texts, as they were created empty.
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TFormGestCassa::~TFormGestCassa()
{
    // The queries belong to the data module, which outlives the form, so they are closed here and
    // the base is then detached from its data set before its own destructor runs.
    for (TCVOraQuery* q : {m_dm->VWFRMECCASSES, m_dm->VWFRMECCASSEE, m_dm->QANNOPREL})
        q->close();
    SetMainDataSet(nullptr);
}

void TFormGestCassa::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    // Declared before the form and so destroyed after it: the form's destructor still closes
    // queries of this module.
    TDMEconomato dm(PettyCashSession());
    TFormGestCassa form(&dm);
    form.Setup(caption, user, rights);
    form.Open();
    RunForm(form);
}

// The years are loaded and one is selected before LoadRecord runs, because both the shares and the
// position are read for the year shown in CBAnno.
void TFormGestCassa::Open()
{
    m_dm->SetUser(m_dm->SessionUser());
    if (!m_dm->CPNazioni->active())
        m_dm->CPNazioni->open();
    creditors::FillNations(CBNazione, m_dm->CPNazioni);
    m_dm->QANNOPREL->open();
    {
        // The first item added to an empty combo becomes the current one. Without the block that
        // would read shares and position before a box is loaded.
        const QSignalBlocker quiet(CBAnno);
        CBAnno->clear();
        for (m_dm->QANNOPREL->first(); !m_dm->QANNOPREL->eof(); m_dm->QANNOPREL->next())
            CBAnno->addItem(m_dm->QANNOPREL->fieldByName(L("ESERPREL"))->asString());
    }
    selectWorkYear();
    m_dm->VWFRMECCASSES->open();
    LabelBoxes(m_dm->VWFRMECCASSES);
    LoadRecord();
    UpdateControls();
    DBGrid->setFocus();
}

// Switches between spending and revenue boxes, with "E" for revenue and anything else taken as
// "S". While a record is being inserted or changed the switch is refused and the tab is put back
// to the side still shown, so the edited record never ends up under the other query.
bool TFormGestCassa::SetSide(const QString& app)
{
    if (Mode() != table::ModeRicerca) {
        PageSide->setCurrentIndex(m_app == QLatin1String("E") ? 1 : 0);
        return false;
    }
    m_app = app == QLatin1String("E") ? L("E") : L("S");
    PageSide->setCurrentIndex(m_app == QLatin1String("E") ? 1 : 0);
    TCVOraQuery* boxes = m_app == QLatin1String("E") ? m_dm->VWFRMECCASSEE : m_dm->VWFRMECCASSES;
    boxes->open();
    LabelBoxes(boxes);
    // The query is open and labelled before the form takes it over, and LoadRecord comes last
    // because it reads the new data set and m_app.
    SetMainDataSet(boxes);
    DBGrid->SetColumns({L("IDCASSA"), L("DESCASSA")});
    sideCaptions();
    LoadRecord();
    UpdateControls();
    return true;
}

// Adapts the position panel to the side in m_app. It is called from SetSide, after m_app has
// changed.
void TFormGestCassa::sideCaptions()
{
    const bool revenue = m_app == QLatin1String("E");
    // The captions are not kept in members, so a label is found through its buddy, the edit it was
    // built for. Without a match the result is null, and callers test for it.
    const auto labelOf = [this](QWidget* e) -> QLabel* {
        for (QLabel* l : EditPanel->findChildren<QLabel*>())
            if (l->buddy() == e)
                return l;
        return nullptr;
    };
    if (QLabel* l = labelOf(EdtBuoniReint))
        SetTrCaption(l, revenue ? QT_TR_NOOP("Buoni Scaricati") : QT_TR_NOOP("Buoni Reintegrati"), tr);
    // a revenue box has no refunds to wait for, nothing available to spend and no draws
    for (QWidget* w : std::initializer_list<QWidget*>{EdtBuoniNonReint, labelOf(EdtBuoniNonReint), EdtDispCassa, labelOf(EdtDispCassa),
                                                      PPrelievi})
        if (w)
            w->setVisible(!revenue);
}

// Gives the code "B", "P" or "C" from the item data, so it does not depend on the language of the
// captions.
QString TFormGestCassa::type() const { return CBTipoCassa->currentData().toString(); }

// True for a bank box whose nation is set and has a key other than 1. A bank box with no nation
// counts as domestic, as does the one with key 1, and postal and cash boxes are never foreign.
bool TFormGestCassa::foreignBank() const
{
    const QString nation = CBNazione->currentData().toString();
    return type() == QLatin1String("B") && !nation.isEmpty() && nation != QLatin1String("1");
}

// A foreign bank's BBAN is taken as typed; a domestic one is joined from its parts, with the
// account filled up to 12 places by zeros on the left. CIN X, ABI 01234, CAB 05678 and account
// 123456 give X0123405678000000123456, 23 characters. A longer account is not cut, and the other
// parts are not padded.
QString TFormGestCassa::ComposedBBAN() const
{
    if (foreignBank())
        return EdtBBAN->GetText().trimmed();
    return EdtCIN->GetText().trimmed() + EdtABI->GetText().trimmed() + EdtCAB->GetText().trimmed() +
        EdtCC->GetText().trimmed().rightJustified(12, QLatin1Char('0'));
}

// Finds the branch from the two codes as they stand in the fields, not from IdrAgenzia. The values
// are passed in the order ABI, CAB, the same in which the SQL names them. MIN reduces several
// matching branches to the lowest key, and a missing code returns empty without a query.
QString TFormGestCassa::branchId() const
{
    const QString abi = EdtABI->GetText().trimmed(), cab = EdtCAB->GetText().trimmed();
    if (abi.isEmpty() || cab.isEmpty())
        return {};
    return One(m_dm->Session(),
               L("SELECT MIN(a.IDRAGENZIA) AS V FROM CPAGENZIA a JOIN CPBANCA b ON b.IDRBANCA = a.IDRBANCA WHERE b.CODABI = :ABI AND a.CODCAB = :CAB"), {abi, cab});
}

// Collects the fields shared by the insert and the update. The flag changes only the description,
// which is trimmed for an insert and passed as typed for an update.
sf::BoxValues TFormGestCassa::values(bool update) const
{
    // the coordinates of the kind only: cash none, postal its account, bank all but the postal one
    const QString kind = type();
    const bool bank = kind == QLatin1String("B"), postal = kind == QLatin1String("P");
    // Tells "no value" from "empty text": for a bank box an empty CIN is still passed as text,
    // while for a cash box the optional stays unset whatever the field contains.
    const auto text = [](bool given, const QString& t) {
        return given ? sf::Optional<sf::Text>(t) : sf::Optional<sf::Text>();
    };
    // For a domestic bank the BBAN sent is the one composed from the parts at this moment, not the
    // text in EdtBBAN, so a later change of the account cannot leave an old BBAN behind.
    return { .APP = m_app,
        .DESCASSA = update ? EdtDesCassa->GetText() : EdtDesCassa->GetText().trimmed(),
        .FLTIPOCASSA = kind,
        .IDCREDDEB = sf::Integer::entered(EdtCodEconomo->GetText().trimmed()),
        .IDRAGENZIA = bank ? sf::Integer::entered(branchId()) : sf::Optional<sf::Integer>(),
        .CHECKDIGIT = text(bank, EdtCheckDigit->GetText().trimmed()),
        .CIN = text(bank, EdtCIN->GetText().trimmed()),
        .CCBANC = text(bank, EdtCC->GetText().trimmed()),
        .BBAN = text(bank, bank ? ComposedBBAN() : QString()),
        .CCPOST = text(postal, EdtCCPost->GetText().trimmed()) };
}

TStoredCall TFormGestCassa::InsCall() const
{
    return TStoredCall::of<sf::fnECCasseIns>(values(false));
}

TStoredCall TFormGestCassa::UpdCall() const
{
    // The key that was locked takes precedence, so the update goes to the record under lock; the
    // current key values serve only when there is none.
    const QStringList key = LockedKey().isEmpty() ? KeyValues() : LockedKey();
    const sf::BoxValues v = values(true);
    return TStoredCall::of<sf::fnECCasseUpd>({ .IDCASSA = sf::Integer::entered(key.value(0)),
        .APP = v.APP,
        .DESCASSA = v.DESCASSA,
        .FLTIPOCASSA = v.FLTIPOCASSA,
        .IDCREDDEB = v.IDCREDDEB,
        .IDRAGENZIA = v.IDRAGENZIA,
        .CHECKDIGIT = v.CHECKDIGIT,
        .CIN = v.CIN,
        .CCBANC = v.CCBANC,
        .BBAN = v.BBAN,
        .CCPOST = v.CCPOST });
}

// Rejects nothing itself and always returns true; it only sets which account is required. A
// domestic bank box needs EdtCC, a postal box needs EdtCCPost, and a cash box or a foreign bank
// needs neither.
bool TFormGestCassa::OwnChecks()
{
    // the account is mandatory while it can be typed
    EdtCC->SetMandatory(type() == QLatin1String("B") && !foreignBank());
    EdtCCPost->SetMandatory(type() == QLatin1String("P"));
    return true;
}

// Has the database work out the CIN and the BBAN from ABI, CAB and account. If one of the three is
// missing, or the call fails, it returns false and both fields keep their text.
bool TFormGestCassa::CalcolaCIN()
{
    const QString abi = EdtABI->GetText().trimmed(), cab = EdtCAB->GetText().trimmed(), account = EdtCC->GetText().trimmed();
    if (abi.isEmpty() || cab.isEmpty() || account.isEmpty()) {
        ShowMsgDlg(Caption(), tr("Attenzione. Per il calcolo bisogna specificare ABI,CAB e Conto."), IconWarning, BtnOk);
        return false;
    }
    // The entries with "?" hold places for results: after the call position 3 carries the CIN and
    // position 4 the BBAN, so the order of the list must match the function's arguments.
    QStringList args{abi, cab, account, L("?"), L("?")};
    if (!CallStoredFunction(StoredProc(), L("PkGestServ"), L("fnGeneraCIN"), args))
        return false;
    EdtCIN->SetText(args.value(3));
    EdtBBAN->SetText(args.value(4));
    return true;
}

bool TFormGestCassa::CalcolaCheckDigit()
{
    const QString country = EdtCodPaese->GetText().trimmed();
    // What counts as complete depends on the bank: a foreign one needs only the typed BBAN, a
    // domestic one needs all four parts that ComposedBBAN joins.
    const bool complete = foreignBank() ? !EdtBBAN->GetText().trimmed().isEmpty()
                                        : !EdtABI->GetText().trimmed().isEmpty() && !EdtCAB->GetText().trimmed().isEmpty() &&
                                              !EdtCIN->GetText().trimmed().isEmpty() && !EdtCC->GetText().trimmed().isEmpty();
    if (country.isEmpty() || !complete) {
        ShowMsgDlg(Caption(), tr("Attenzione. Per il calcolo bisogna specificare il cod. Paese e la coordinata BBAN."), IconWarning, BtnOk);
        return false;
    }
    // The check digit comes back at position 2, the first place after the two inputs.
    QStringList args{country, ComposedBBAN(), L("?"), L("?")};
    if (!CallStoredFunction(StoredProc(), L("PkGestServ"), L("fnGeneraCheckDigit"), args))
        return false;
    EdtCheckDigit->SetText(args.value(2));
    return true;
}

// Coordinates belong to the kind of deposit, so choosing another one empties the typed codes, the
// keys behind them and the descriptions. UpdateControls comes last, since the enabled fields
// depend on the new kind and on the nation just reset.
void TFormGestCassa::TipoCassaChanged()
{
    for (controls::TCVEdit* e : {EdtABI, EdtCAB, EdtCC, EdtCIN, EdtCheckDigit, EdtBBAN, EdtCCPost})
        e->SetText(QString());
    IdrAgenzia.clear();
    clearBank();
    for (QLabel* l : {LblDesAgenzia, LblDesIndirizzo, LblProvB, LBBIC})
        l->clear();
    UpdateControls();
}

// Forgets the bank's key and whatever was derived from it, but leaves the ABI text alone. A code
// that matches no bank therefore stays visible for correction after showBank.
void TFormGestCassa::clearBank()
{
    IdrBanca.clear();
    LblDesBanca->clear();
    CBNazione->setCurrentIndex(0);
    EdtCodPaese->SetText(QString());
}

// Looks the bank up by the typed ABI if there is one, otherwise by the key in IdrBanca, and shows
// it with its nation and country code. To search by key a caller must empty the ABI first, as
// LookUpBanca does. With neither value, or with no match, the bank is cleared.
void TFormGestCassa::showBank()
{
    const QString abi = EdtABI->GetText().trimmed();
    QStringList bank;
    if (m_dm->Session() && (!abi.isEmpty() || !IdrBanca.isEmpty())) {
        const QString columns = L("SELECT IDRBANCA, CODABI, DESBANCA, IDRNAZIONE, CODPAESE FROM VWFRMCPBANCA WHERE ");
        TCVOraQuery q(m_dm->Session(), columns + (abi.isEmpty() ? L("IDRBANCA = :K") : L("CODABI = :K")));
        q.setMultiLanguageFields({L("DESBANCA")});
        // The key is bound as a number and the ABI as text, so that leading zeros, as in 01234,
        // count in the comparison.
        q.paramByName(L("K")).setValue(abi.isEmpty() ? QVariant(IdrBanca.toLongLong()) : QVariant(abi));
        q.open();
        if (!q.isEmpty())
            bank = QStringList{q.fieldByName(L("IDRBANCA"))->asString(), q.fieldByName(L("CODABI"))->asString(), table::ShownText(q.fieldByName(L("DESBANCA"))),
                               q.fieldByName(L("IDRNAZIONE"))->asString(), q.fieldByName(L("CODPAESE"))->asString().trimmed().toUpper()};
    }
    if (bank.isEmpty()) {
        clearBank();
    } else {
        IdrBanca = bank.value(0);
        EdtABI->SetText(bank.value(1));
        LblDesBanca->setText(bank.value(2));
        // findData gives -1 for a nation not in the list; qMax turns that into 0, the first entry,
        // the same one clearBank selects.
        CBNazione->setCurrentIndex(qMax(0, CBNazione->findData(bank.value(3))));
        EdtCodPaese->SetText(bank.value(4));
    }
    // The bank found may change foreignBank, and with it the fields that are visible and open to
    // typing.
    UpdateControls();
}

// Shared by the field's exit and LookUpBanca; the focus moves to the CAB because the branch is the
// next thing to look for in this bank.
void TFormGestCassa::AbiExit()
{
    showBank();
    EdtCAB->setFocus();
}

// Finds the branch by the typed CAB within the bank in IdrBanca, or by the key in IdrAgenzia when
// the CAB is empty. A CAB without a known bank is not searched, so IdrBanca has to be set before
// this runs.
void TFormGestCassa::CabExit()
{
    const QString cab = EdtCAB->GetText().trimmed();
    QStringList branch;
    if (m_dm->Session() && (!cab.isEmpty() ? !IdrBanca.isEmpty() : !IdrAgenzia.isEmpty())) {
        TCVOraQuery q(m_dm->Session(),
                      L("SELECT IDRAGENZIA, CODCAB, DESAGENZIA, DESINDIRIZZO, CODPROVINCIA, CODBIC FROM VWFRMCPAGENZIA WHERE ") +
                          (cab.isEmpty() ? L("IDRAGENZIA = :K") : L("IDRBANCA = :B AND CODCAB = :K")));
        q.setMultiLanguageFields({L("DESAGENZIA"), L("DESINDIRIZZO")});
        if (!cab.isEmpty())
            q.paramByName(L("B")).setValue(IdrBanca.toLongLong());
        q.paramByName(L("K")).setValue(cab.isEmpty() ? QVariant(IdrAgenzia.toLongLong()) : QVariant(cab));
        q.open();
        if (!q.isEmpty())
            branch = QStringList{q.fieldByName(L("IDRAGENZIA"))->asString(), q.fieldByName(L("CODCAB"))->asString(),
                                 table::ShownText(q.fieldByName(L("DESAGENZIA"))), table::ShownText(q.fieldByName(L("DESINDIRIZZO"))),
                                 q.fieldByName(L("CODPROVINCIA"))->asString(), q.fieldByName(L("CODBIC"))->asString()};
    }
    // value() on an empty list gives an empty string, so when no branch is found the key and the
    // descriptions are cleared without a case of their own. Only the CAB typed is kept.
    IdrAgenzia = branch.value(0);
    if (!branch.isEmpty())
        EdtCAB->SetText(branch.value(1));
    LblDesAgenzia->setText(branch.value(2));
    LblDesIndirizzo->setText(branch.value(3));
    LblProvB->setText(branch.value(4));
    LBBIC->setText(branch.value(5));
}

bool TFormGestCassa::LookUpEconomo()
{
    table::TPar par;
    // INOUT because the same field serves both ways: its present code goes in with the lookup and
    // the code chosen comes back to it.
    par.AddParam(EdtCodEconomo->objectName(), L("IDCREDDEB"), EdtCodEconomo->GetText().trimmed(), L("INOUT"));
    par.AddParam(QString(), L("FLECONOMO"), L("S"), L("IN"), true);
    return table::ShowLookUp(this, par, m_dm->DSAnagrCred, windowTitle(), QString());
}

bool TFormGestCassa::LookUpBanca()
{
    // the bank chosen goes into the holder; the ABI exit shows it
    controls::TCVEdit* holder = EdtIdrBanca;
    // Emptied first, so that text found in it afterwards can only come from this choice and not
    // from an earlier one.
    holder->SetText(QString());
    table::TPar par;
    par.AddParam(holder->objectName(), L("IDRBANCA"), QString(), L("OUT"));
    const bool chosen = table::ShowLookUp(this, par, m_dm->DsVWFRMCPBANCA, windowTitle(), QString()) && !holder->GetText().trimmed().isEmpty();
    if (chosen) {
        IdrBanca = holder->GetText().trimmed();
        // An empty ABI makes showBank search by the key just chosen; the old code would otherwise
        // win over it.
        EdtABI->SetText(QString());
        AbiExit();
    }
    return chosen;
}

bool TFormGestCassa::LookUpAgenzia()
{
    // Branches are looked up within a bank, whose key is passed as IDRBANCA; without one nothing
    // is opened.
    if (IdrBanca.isEmpty())
        return false;
    controls::TCVEdit* holder = EdtIdrAgenzia;
    holder->SetText(QString());
    table::TPar par;
    par.AddParam(holder->objectName(), L("IDRAGENZIA"), QString(), L("OUT"));
    par.AddParam(QString(), L("IDRBANCA"), IdrBanca, L("IN"), true);
    const bool chosen = table::ShowLookUp(this, par, m_dm->DsVWFRMCPAGENZIA, windowTitle(), QString()) && !holder->GetText().trimmed().isEmpty();
    if (chosen) {
        IdrAgenzia = holder->GetText().trimmed();
        // As with the ABI in LookUpBanca: an empty CAB makes CabExit search by the branch key just
        // chosen.
        EdtCAB->SetText(QString());
        CabExit();
    }
    return chosen;
}

// Reads the amounts of the current box for the year selected. Without a box, a year or a stored
// procedure object it returns early and the amounts shown stay as they are.
void TFormGestCassa::ReadPosition()
{
    const QString box = EdtIdCassa->GetText().trimmed();
    if (box.isEmpty() || CBAnno->currentText().isEmpty() || !StoredProc())
        return;
    const bool revenue = m_app == QLatin1String("E");
    const QStringList position = CashPosition(StoredProc(), revenue, box, CBAnno->currentText());
    // a failed call leaves the amounts as they were
    if (position.isEmpty())
        return;
    const auto set = [&](controls::TCVCurrencyEdit* e, int at) { e->SetText(position.value(at)); };
    // The two sides return their amounts in a different order: a revenue box has the total at
    // position 1, a spending box at position 0. The last two amounts exist only for spending
    // boxes, and sideCaptions hides their fields for the others.
    if (revenue) {
        set(EdtBuoniReint, 0);
        set(EdtTotCassa, 1);
    } else {
        set(EdtTotCassa, 0);
        set(EdtBuoniReint, 1);
        set(EdtBuoniNonReint, 2);
        set(EdtDispCassa, 3);
    }
}

// Closes both lists first and reopens them only for a spending box with a numeric key that is not
// being inserted. In the other cases they stay closed, so shares of the box shown before cannot
// linger.
void TFormGestCassa::openShares()
{
    bool ok = false;
    const qint64 box = EdtIdCassa->GetText().trimmed().toLongLong(&ok);
    for (TCVOraQuery* shares : {m_dm->VWFRMECPRELMANDCAS, m_dm->VWFRMECVERSREVCAS}) {
        shares->close();
        if (!ok || m_app != QLatin1String("S") || Mode() == table::ModeInserimento)
            continue;
        // FIDCASSA and FESER are named in this filter, so it has to be set before they are bound.
        shares->setFilterSql(L("IDCASSA = :FIDCASSA AND ESER = :FESER"));
        shares->paramByName(L("FIDCASSA")).setValue(box);
        shares->paramByName(L("FESER")).setValue(CBAnno->currentText().toInt());
        shares->open();
    }
}

// Everything but "E" means the draws, so this gives a list even before either grid has been
// pressed.
TCVOraQuery* TFormGestCassa::sharesEntered() const
{
    return m_shareSide == QLatin1String("E") ? m_dm->VWFRMECVERSREVCAS : m_dm->VWFRMECPRELMANDCAS;
}

// The buttons to change and remove depend on whether the list just entered has rows, hence the
// refresh.
void TFormGestCassa::EnterShares(const QString& side)
{
    m_shareSide = side == QLatin1String("E") ? L("E") : L("S");
    UpdateControls();
}

// Common path for linking, changing and removing a share. It starts only from browsing, on the
// spending side and with a box selected; then Modifica takes the box's lock, the step runs, and
// the form goes back to browsing. Returns true only if the step was carried out.
bool TFormGestCassa::shareStep(const QString& mode)
{
    if (Mode() != table::ModeRicerca || m_app != QLatin1String("S") || EdtIdCassa->GetText().trimmed().isEmpty())
        return false;
    // the box's lock for the step, given back after it
    if (!Modifica())
        return false;
    bool done = false;
    if (mode == QLatin1String("DEL")) {
        TCVOraQuery* shares = sharesEntered();
        const QString question = m_shareSide == QLatin1String("E") ? tr("Confermi la cancellazione del versamento selezionato?")
                                                                   : tr("Confermi la cancellazione del prelievo selezionato?");
        // The removal needs a row in the list last entered and an explicit yes; otherwise done
        // stays false and the code below still ends the step.
        if (shares->active() && !shares->isEmpty() && ShowMsgDlg(Caption(), question, IconDel, BtnSi | BtnNo) == ResultYes) {
            done = Call<sf::fnECPrelMandCasDel>(StoredProc(),
                { .IDPRELMAND = sf::Integer::entered(table::Field(shares, "IDPRELMAND")),
                    .IDCASSA = sf::Integer::entered(EdtIdCassa->GetText().trimmed()) })
                       .has_value();
        }
    } else {
        // Only a result of 1 counts as done. The dialog gets the year, the box, the side of the
        // share and the mode as text.
        done = TFormDlgDettPrel::ShowForm(CBAnno->currentText(), EdtIdCassa->GetText().trimmed(), m_shareSide, mode) == 1;
    }
    // Reached whether or not the step succeeded. A return added between Modifica and this line
    // would leave the form in edit mode; and UpdateControls must come after it, since the share
    // buttons are enabled only while browsing.
    SetMode(table::ModeRicerca);
    openShares();
    ReadPosition();
    UpdateControls();
    return done;
}

bool TFormGestCassa::CollegaPrelievo() { return shareStep(L("INSERIMENTO")); }

bool TFormGestCassa::ModificaQuota()
{
    // The list is checked before shareStep, so an empty one does not take the box's lock at all.
    // For a removal the same check is made inside shareStep, after the lock.
    return sharesEntered()->active() && !sharesEntered()->isEmpty() && shareStep(L("MODIFICA"));
}

bool TFormGestCassa::CancellaQuota() { return shareStep(L("DEL")); }

void TFormGestCassa::LoadRecord()
{
    // Must come first: it fills the hidden key that openShares and ReadPosition read, and the ABI
    // and CAB that the lookups below start from.
    TFormTable::LoadRecord();
    openShares();
    TDataSet* d = MainDataSet();
    const bool row = d && d->active() && !d->isEmpty();
    const QString kind = row ? table::Field(d, "FLTIPOCASSA") : QString();
    // With no row, or no kind stored in it, the box is shown as cash, "C".
    const int at = CBTipoCassa->findData(kind.isEmpty() ? L("C") : kind);
    CBTipoCassa->setCurrentIndex(at);
    // the box's bank and branch, the bank's nation with them
    IdrBanca = row ? table::Field(d, "IDRBANCA") : QString();
    IdrAgenzia = row ? table::Field(d, "IDRAGENZIA") : QString();
    // The bank goes before the branch, since CabExit searches a CAB only within the bank that
    // showBank has left in IdrBanca.
    showBank();
    CabExit();
    ReadPosition();
}

// The year of the working date, the last of the list when it has none of it.
void TFormGestCassa::selectWorkYear()
{
    // Keeps the move of the year from reading shares and position; that is left to the caller.
    const QSignalBlocker quiet(CBAnno);
    const int at = CBAnno->findText(QString::number(CurrentWorkDate().year()));
    // With the years 2021 and 2022 and a working date in 2024, findText gives -1 and index 1, the
    // year 2022, is taken. An empty list gives -1, which is no selection.
    CBAnno->setCurrentIndex(at >= 0 ? at : CBAnno->count() - 1);
}

void TFormGestCassa::Inserimento()
{
    TFormTable::Inserimento();
    // a new box starts in the working year
    if (Mode() == table::ModeInserimento)
        selectWorkYear();
}

void TFormGestCassa::ClearEdits()
{
    TFormTable::ClearEdits();
    // The kind is not a bound field, so emptying the edits does not touch it; it goes back to cash
    // here.
    CBTipoCassa->setCurrentIndex(CBTipoCassa->findData(L("C")));
}

// Sets what can be used from the mode, the kind of deposit, the nation, the side and the user's
// rights. The base runs first, so that the narrower settings made here are the ones that hold.
void TFormGestCassa::UpdateControls()
{
    TFormTable::UpdateControls();
    // Nothing to set while the widgets are still being built. BtnCollega is created after the
    // fields and both share grids, so once it exists they do too.
    if (!CBTipoCassa || !BtnCollega)
        return;
    const bool editing = Mode() != table::ModeRicerca;
    const bool bank = type() == QLatin1String("B"), postal = type() == QLatin1String("P"), foreign = foreignBank();
    CBTipoCassa->setEnabled(editing);
    EdtIdCassa->setEnabled(false);
    for (controls::TCVEdit* e : {EdtABI, EdtCAB, EdtCC, EdtCIN, EdtCheckDigit, EdtCodPaese})
        e->setEnabled(editing && bank);
    // Only a foreign BBAN is typed; a domestic one is composed from its parts.
    EdtBBAN->setEnabled(editing && bank && foreign);
    // a foreign bank has no Italian coordinates
    for (QWidget* w : std::initializer_list<QWidget*>{EdtCIN, EdtCC, BtnCalcolaCIN})
        w->setVisible(!foreign);
    // The captions of the two hidden fields are found through their buddies, as in sideCaptions,
    // so that they disappear together with them.
    for (QLabel* l : EditPanel->findChildren<QLabel*>())
        if (l->buddy() == EdtCIN || l->buddy() == EdtCC)
            l->setVisible(!foreign);
    EdtCCPost->setEnabled(editing && postal);
    BtnCalcolaCIN->setEnabled(editing && bank && !foreign);
    BtnCalcolaCheckDigit->setEnabled(editing && bank);
    // Matches SetSide, which refuses to change side during an edit.
    PageSide->setEnabled(!editing);
    // shares of draws and deposits only on the spending page
    const bool shares = Mode() == table::ModeRicerca && m_app == QLatin1String("S") && (Rights().modify || Rights().del);
    BtnCollega->setEnabled(shares);
    // changing and removing act on a share of the list last entered
    const bool rows = sharesEntered()->active() && !sharesEntered()->isEmpty();
    for (QPushButton* b : {BtnModQuota, BtnDelQuota})
        b->setEnabled(shares && rows);
    DBTreePrel->setEnabled(m_app == QLatin1String("S"));
    DBTreeVers->setEnabled(m_app == QLatin1String("S"));
}

void TFormGestCassa::retranslateUi()
{
    TFormTable::retranslateUi();
    // Without the combo the form is not built yet, and the tabs and nations used below may not
    // exist either.
    if (!CBTipoCassa)
        return;
    // Item and table entry are paired by position, and the double limit keeps the index inside
    // both. Only the texts change, so the codes in the item data and the current choice are kept.
    for (int i = 0; i < CBTipoCassa->count() && i < int(std::size(kTypes)); ++i)
        CBTipoCassa->setItemText(i, tr(kTypes[i].first));
    creditors::RenameNations(CBNazione, m_dm->CPNazioni);
    PageSide->setTabText(0, tr("Casse di Spesa"));
    PageSide->setTabText(1, tr("Casse di Entrata"));
    if (DBGrid)
        DBGrid->SetColumnTitles({{"IDCASSA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cassa")},
                                 {"DESCASSA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")}});
}

} // namespace corvan::petty_cash
