/*
 * Shows and edits how one movement's total is divided over cost centres. Inizializza sets the
 * movement's key, CaricaTestata reads the header and keeps its id in m_header, and CaricaDettagli
 * fills the grid. Header and rows have separate modes, which ApplyModes turns into enabled buttons
 * and editable cells, so only one of the two is open at a time. A typed cell passes through
 * CellValidate, FillRemainder and EditingDone, while m_filling keeps the code's own writes from
 * starting that chain again. Saving goes through stored functions, and the rows need the header's
 * id. The two derived frames choose the tables and columns, and the sibling one adds actions.
 */
#include "economic/cost_centres/FrameDettCdCFin.h"

#include "values/Amount.h"
#include "values/Errors.h"
#include "base/MsgDlg.h"
#include "values/TextHelpers.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "economic/cost_centres/CentreQueries.h"
#include "economic/cost_centres/FrmLkAzioni.h"
#include "economic/cost_centres/FrmLkCentriZorak.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace corvan::economic {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The header and the rows each hold one of these as their mode. ApplyModes treats insertion and
// change of the header alike, as it only asks whether the mode is kRicerca.
const QString kRicerca = L("RICERCA"), kInserimento = L("INSERIMENTO"), kModifica = L("MODIFICA");

// The movement's key columns on the split header, by kind.
struct KindKeys {
    const char* id;
    const char* detail; // nullptr: the kind has no detail number
    // When true, Keys binds the id as text instead of turning it into a number.
    bool textId = false;
};
// Kind 0 has no case of its own: it takes the final return, as does a number outside 1 to 6.
KindKeys KeysOfKind(int kind)
{
    switch (kind) {
    case 1: return {"IDFATT", nullptr};
    case 2: return {"IDACC", "NUMDETTACC"};
    case 3: return {"IDBECSPESA", "NUMDETTBECSPESA"};
    case 4: return {"IDBECENTRATA", "NUMDETTBECENTRATA"};
    case 5: return {"IDMANDMUTUO", nullptr};
    case 6: return {"POSIZIONE", "NUMRATA", true};
    }
    return {"IDIMP", "NUMDETTIMP"};
}

// A number as the grid shows it: plain decimal with the comma, no grouping.
QString Plain(double value)
{
    // Four decimals are written, then trailing zeros go, and the point after them. The loop stops
    // once the point is gone, so the zeros of a whole number survive: 12.5 gives "12.5000" and
    // then "12,5", while 100 gives "100.0000", "100." and then "100".
    QString t = QString::number(value, 'f', 4);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

// The cell's number; ConversionError when it is not one.
double Number(const QString& text)
{
    // The sign is taken off before the conversion and put back at the end. The converted value
    // counts ten-thousandths, hence the division: 125000 becomes 12.5.
    const QString t = text.trimmed();
    const bool negative = t.startsWith(QLatin1Char('-'));
    const double v = double(TextToNumber4(negative ? t.mid(1) : t)) / 10000.0;
    return negative ? -v : v;
}

// The arguments are a copy, so what the function writes back into them is lost to the caller.
// SalvaTestata needs such a value, the new header's id, and therefore calls CallStoredFunction
// itself when inserting.
bool Call(const char* package, const char* function, QStringList args)
{
    TCVStoredProc* proc = CdcProc();
    return proc && CallStoredFunction(proc, L(package), L(function), args);
}

} // namespace

TFrameDettCdC::TFrameDettCdC(bool sibling, const char* gridName, QWidget* parent) : QWidget(parent), m_sibling(sibling)
{
    TmpQueryTest = new TCVOraQuery(CdcSession(), QString(), this);
    TmpQueryDett = new TCVOraQuery(CdcSession(), QString(), this);
    TmpQueryCentri = new TCVOraQuery(CdcSession(), QString(), this);
    if (!sibling) {
        TmpQueryDett->setMultiLanguageFields({L("DESCDC")});
        TmpQueryCentri->setMultiLanguageFields({L("DESCDC")});
    }
    auto* v = new QVBoxLayout(this);
    PnlTestata = new QWidget(this);
    PnlTestata->setObjectName(L("PnlTestata"));
    auto* head = new QHBoxLayout(PnlTestata);
    RBImporto = new QRadioButton(PnlTestata);
    RBImporto->setObjectName(L("RBImporto"));
    // The two radio buttons share a parent, so Qt keeps them exclusive: checking one clears the
    // other. The rest of the code relies on this and tests whichever is handier.
    RBImporto->setChecked(true);
    RBPerc = new QRadioButton(PnlTestata);
    RBPerc->setObjectName(L("RBPerc"));
    m_totalLabel = new QLabel(PnlTestata);
    EdtImporto = new controls::TCVCurrencyEdit(PnlTestata);
    EdtImporto->setObjectName(L("EdtImporto"));
    m_totalLabel->setBuddy(EdtImporto);
    head->addWidget(RBImporto);
    head->addWidget(RBPerc);
    head->addWidget(m_totalLabel);
    head->addWidget(EdtImporto);
    head->addStretch(1);
    const auto button = [](QWidget* owner, QHBoxLayout* layout, const char* name) {
        auto* b = new QPushButton(owner);
        b->setObjectName(L(name));
        // Inside a dialog an auto-default button could be pressed by Enter, so a key meant for a
        // field or cell would run a command.
        b->setAutoDefault(false);
        layout->addWidget(b);
        return b;
    };
    BtnUpdTest = button(PnlTestata, head, "BtnUpdTest");
    BtnAnnullaTest = button(PnlTestata, head, "BtnAnnullaTest");
    BtnConfermaTest = button(PnlTestata, head, "BtnConfermaTest");
    v->addWidget(PnlTestata);
    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(L("ToolBar1"));
    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(0, 0, 0, 0);
    BtnUpd = button(ToolBar1, bar, "BtnUpd");
    BtnAnnulla = button(ToolBar1, bar, "BtnAnnulla");
    BtnConferma = button(ToolBar1, bar, "BtnConferma");
    bar->addStretch(1);
    v->addWidget(ToolBar1);
    // The own frame has code, description, amount and percentage. The sibling frame puts action id
    // and action text before the two figures, so these must be reached through AmountColumn and
    // PercentColumn.
    m_grid = new QTableWidget(0, sibling ? 6 : 4, this);
    m_grid->setObjectName(L(gridName));
    m_grid->verticalHeader()->hide();
    // the descriptions take the room the numbers leave
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    if (sibling)
        m_grid->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    m_grid->installEventFilter(this);
    // The action's id stays in the grid unseen: the user reads column 3, but SalvaDettagli sends
    // column 2.
    if (sibling)
        m_grid->setColumnHidden(2, true);
    v->addWidget(m_grid, 1);

    connect(BtnUpdTest, &QPushButton::clicked, this, [this] { BtnUpdTestClick(); });
    connect(BtnAnnullaTest, &QPushButton::clicked, this, [this] { BtnAnnullaTestClick(); });
    connect(BtnConfermaTest, &QPushButton::clicked, this, [this] { BtnConfermaTestClick(); });
    connect(BtnUpd, &QPushButton::clicked, this, [this] { BtnUpdClick(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { BtnAnnullaClick(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { BtnConfermaClick(); });
    // This signal also comes from writes made by code, hence the test of m_filling. CellValidate
    // must run before EditingDone, because it may put the remainder in the empty figure from which
    // EditingDone computes the other one.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_filling || m_detailMode != kModifica)
            return;
        CellValidate(item->row(), item->column());
        EditingDone();
    });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (m_detailMode == kModifica)
            EllipsClick(row, column);
        else
            emit GridDoubleClicked();
    });
    m_headerMode = m_detailMode = kRicerca;
    // A virtual call in a base constructor runs this class's version, even if a derived class
    // overrides it.
    retranslateUi();
    ApplyModes();
}

void TFrameDettCdC::retranslateUi()
{
    RBImporto->setText(tr("Importo"));
    RBPerc->setText(tr("Percentuale"));
    m_totalLabel->setText(tr("Importo Totale"));
    BtnUpdTest->setText(tr("Modifica"));
    BtnAnnullaTest->setText(tr("Annulla"));
    BtnConfermaTest->setText(tr("Conferma"));
    BtnUpd->setText(tr("Modifica dati"));
    BtnUpd->setToolTip(tr("Abilita la modifica dei dati nella griglia"));
    BtnAnnulla->setText(tr("Annulla modifiche"));
    BtnAnnulla->setToolTip(tr("Annulla le modifiche effettuate"));
    BtnConferma->setText(tr("Conferma modifiche"));
    BtnConferma->setToolTip(tr("Conferma le modifiche effettuate"));
    QStringList titles{tr("Cod. Centro"), tr("Descr. Centro")};
    // The titles are assigned by position, so they must follow the same column order as
    // AmountColumn and PercentColumn. The hidden id column needs its title too, or the later ones
    // would shift by one.
    if (m_sibling)
        titles << L("IDAZIONE") << tr("Azione");
    titles << tr("Importo") << L("%");
    m_grid->setHorizontalHeaderLabels(titles);
}

void TFrameDettCdC::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

bool TFrameDettCdC::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // AddRow's answer decides the key's fate: true swallows it, while false, given when the
        // rows are not open for change, lets the grid handle Down as usual. DeleteRow works the
        // same way for Ctrl+Delete below.
        if (key->key() == Qt::Key_Down && m_grid->currentRow() == m_grid->rowCount() - 1)
            return AddRow();
        if (key->key() == Qt::Key_Delete && key->modifiers() & Qt::ControlModifier)
            return DeleteRow(m_grid->currentRow());
        if (key->key() == Qt::Key_F4 && m_detailMode == kModifica) {
            EllipsClick(m_grid->currentRow(), m_grid->currentColumn());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A cell without an item reads as empty, so callers need not test for null.
QString TFrameDettCdC::Cell(int row, int column) const
{
    const QTableWidgetItem* item = m_grid->item(row, column);
    return item ? item->text().trimmed() : QString();
}

// Changing an item's text raises itemChanged just as typing does. Callers therefore set m_filling
// first, or each write would be validated as user input.
void TFrameDettCdC::SetCell(int row, int column, const QString& text)
{
    if (QTableWidgetItem* item = m_grid->item(row, column))
        item->setText(text);
    else
        m_grid->setItem(row, column, new QTableWidgetItem(text));
}

// The names double as column names and as bind parameters. Kind 6 gives POSIZIONE as text and
// NUMRATA as a number; for numeric keys, text that is not a number becomes 0.
QVariantHash TFrameDettCdC::Keys() const
{
    const KindKeys k = KeysOfKind(m_kind);
    QVariantHash keys{{L(k.id), k.textId ? QVariant(m_id) : QVariant(m_id.toLongLong())}};
    if (k.detail)
        keys.insert(L(k.detail), m_detail.toLongLong());
    return keys;
}

QString TFrameDettCdC::KeyCondition(const QString& alias) const
{
    QStringList parts;
    const QVariantHash keys = Keys();
    for (auto it = keys.begin(); it != keys.end(); ++it)
        parts << alias + QLatin1Char('.') + it.key() + QStringLiteral(" = :") + it.key();
    // A hash has no fixed order, so sorting gives the same SQL text each time. Kind 2 with alias h
    // yields "h.IDACC = :IDACC AND h.NUMDETTACC = :NUMDETTACC", whose parameters take the values
    // from Keys.
    parts.sort();
    return parts.join(QStringLiteral(" AND "));
}

QString TFrameDettCdC::Schema(const QString& sql) const { return m_sibling ? ZorakSql(sql) : sql; }

QString TFrameDettCdC::ActionDescription(const QString&) const { return QString(); }

// The key fields must be set before the loads, since both build their condition from them. In the
// sibling frame CaricaAzioni has to come earlier still, because the rows look up their action
// texts while they load.
void TFrameDettCdC::Inizializza(const QString& movementId, const QString& detail, int kind)
{
    m_id = movementId.trimmed();
    m_detail = detail.trimmed();
    m_kind = kind;
    CaricaTestata();
    CaricaDettagli();
    ImpostaModoDettaglio(kRicerca);
    ImpostaModoTestata(kRicerca);
    ImpostaModoDettaglio(kRicerca);
}

void TFrameDettCdC::CaricaTestata()
{
    const QString table = m_sibling ? L("CFFINPERCDCZORAK") : L("CFFINPERCDC");
    // Everything is reset before the query, so a movement with no stored split, or a query that
    // fails, leaves an empty m_header, a zero total and the amounts option. An empty m_header is
    // how the other methods know that nothing is stored yet.
    m_header.clear();
    EdtImporto->SetAmount(Amount());
    RBImporto->setChecked(true);
    if (m_id.isEmpty() || !OpenWith(TmpQueryTest, QStringLiteral("SELECT h.* FROM %1 h WHERE ").arg(table) + KeyCondition(L("h")), Keys(),
                                    window()->windowTitle()))
        return;
    if (!TmpQueryTest->isEmpty()) {
        m_header = TmpQueryTest->fieldByName(m_sibling ? L("IDFINPERCDCZORAK") : L("IDFINPERCDC"))->asString();
        // The column holds whole cents: 12345 stands for 123.45.
        EdtImporto->SetAmount(Amount::fromCents(TmpQueryTest->fieldByName(L("IMPORTO"))->value().toLongLong()));
        (TmpQueryTest->fieldByName(L("INDPRC"))->asString() == QLatin1String("S") ? RBPerc : RBImporto)->setChecked(true);
    }
    TmpQueryTest->close();
}

void TFrameDettCdC::CaricaDettagli()
{
    m_filling = true;
    m_grid->setRowCount(0);
    // One empty row is kept even when nothing is stored, so that there is a line to type in.
    m_grid->setRowCount(1);
    const QString sql =
        m_sibling ? QStringLiteral("SELECT h.IDFINPERCDCZORAK, h.INDPRC, d.*, c.DESCDC FROM CFFINPERCDCZORAK h "
                                   "JOIN CFDETTFINPERCDCZORAK d ON d.IDFINPERCDCZORAK = h.IDFINPERCDCZORAK "
                                   "LEFT JOIN SCHEMAZORAK.CGCENTRODICOSTO c ON c.CODCDC = d.CODCDCZORAK WHERE ") +
                        KeyCondition(L("h")) + QStringLiteral(" ORDER BY d.CODCDCZORAK")
                  : QStringLiteral("SELECT h.IDFINPERCDC, h.INDPRC, d.*, c.DESCDC FROM CFFINPERCDC h "
                                   "JOIN CFDETTFINPERCDC d ON d.IDFINPERCDC = h.IDFINPERCDC "
                                   "LEFT JOIN CFCENTRIDICOSTORICAVO c ON c.CODCDC = d.CODCDC WHERE ") +
                        KeyCondition(L("h")) + QStringLiteral(" ORDER BY d.CODCDC");
    // the join to the register keeps the rows of a centre no longer in it, marked, so that saving
    // the split again does not drop them unseen
    if (!m_id.isEmpty() && OpenWith(TmpQueryDett, Schema(sql), Keys(), window()->windowTitle())) {
        int row = 0;
        for (TmpQueryDett->first(); !TmpQueryDett->eof(); TmpQueryDett->next(), ++row) {
            // The first record uses the row already made above; only the later ones need a new
            // row.
            if (row > 0)
                m_grid->insertRow(row);
            const QString code = TmpQueryDett->fieldByName(m_sibling ? L("CODCDCZORAK") : L("CODCDC"))->asString().trimmed();
            const TField* des = TmpQueryDett->fieldByName(L("DESCDC"));
            SetCell(row, 0, code);
            // The text is never empty, even for a centre missing from the register. This matters
            // on saving, because SalvaDettagli skips rows whose description is empty.
            SetCell(row, 1, code + QStringLiteral(" - ") + (des->value().isNull() ? tr("(non più nel registro dei centri)") : des->asString()));
            if (m_sibling) {
                const QString action = TmpQueryDett->fieldByName(L("IDAZIONE"))->asString();
                SetCell(row, 2, action);
                SetCell(row, 3, ActionDescription(action));
            }
            const QVariant amount = TmpQueryDett->fieldByName(L("IMPORTO"))->value();
            // A null stays an empty cell rather than a zero, as FillRemainder and EditingDone
            // treat an empty figure as not yet given.
            SetCell(row, AmountColumn(), amount.isNull() ? QString() : Amount::fromCents(amount.toLongLong()).toWireText());
            const QVariant rate = TmpQueryDett->fieldByName(L("PRCIMPORTO"))->value();
            SetCell(row, PercentColumn(), rate.isNull() ? QString() : Plain(rate.toString().toDouble()));
        }
        TmpQueryDett->close();
    }
    // The flag is a plain bool and does not nest: ApplyModes sets it and clears it again, so a
    // caller cannot count on it still being set afterwards.
    m_filling = false;
    ApplyModes();
}

bool TFrameDettCdC::SalvaTestata()
{
    const QString total = EdtImporto->GetAmount().toWireText(), mode = RBImporto->isChecked() ? L("N") : L("S");
    // An existing header is updated, otherwise one is inserted. The two functions take the shared
    // values in different order: mode before total here, total before mode in the insertion.
    if (!m_header.isEmpty())
        return Call("pkFinPerCdC", m_sibling ? "fnCfFinPerCdcZorakUpd" : "fnCfFinPerCdcUpd", {m_header, mode, total, L("S"), GetSessionCode()});
    // The arguments go by position, so this order is part of the call. The own split lists only
    // the keys of kinds 0 to 2.
    const QStringList columns = m_sibling ? QStringList{L("IDIMP"), L("NUMDETTIMP"), L("IDFATT"), L("IDACC"), L("NUMDETTACC"), L("IDBECSPESA"),
                                                        L("NUMDETTBECSPESA"), L("IDBECENTRATA"), L("NUMDETTBECENTRATA"), L("POSIZIONE"),
                                                        L("NUMRATA"), L("IDMANDMUTUO")}
                                          : QStringList{L("IDIMP"), L("NUMDETTIMP"), L("IDFATT"), L("IDACC"), L("NUMDETTACC")};
    const QVariantHash keys = Keys();
    QStringList args;
    // Keys of other kinds are sent empty: for kind 1 only IDFATT has a value.
    for (const QString& c : columns)
        args << (keys.contains(c) ? keys.value(c).toString() : QString());
    args << total << mode << L("S") << GetSessionCode() << L("?");
    TCVStoredProc* proc = CdcProc();
    if (!proc || !CallStoredFunction(proc, L("pkFinPerCdC"), m_sibling ? L("fnCfFinPerCdcZorakIns") : L("fnCfFinPerCdcIns"), args))
        return false;
    // The last place, passed as "?", comes back holding the new header's id. From here on
    // SalvaTestata updates instead of inserting, and the rows can be saved.
    m_header = args.last();
    return true;
}

bool TFrameDettCdC::EliminaTestata()
{
    const bool done = Call("pkFinPerCdC", m_sibling ? "fnCfFinPerCdcZorakDel" : "fnCfFinPerCdcDel", {m_header, GetSessionCode()});
    m_header.clear();
    return done;
}

// Sends all the rows as one text, then offers to realign the journal. It needs m_header, so the
// header must have been saved before.
bool TFrameDettCdC::SalvaDettagli()
{
    QStringList lines;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        // The description decides whether a line counts, which leaves out the blank line kept for
        // typing.
        if (Cell(r, 1).isEmpty())
            continue;
        // Fields are joined by tabs and rows by line breaks, in the order code, action id (sibling
        // only), amount, percentage. An own row may read "C01", "250", "25".
        QStringList f{Cell(r, 0)};
        if (m_sibling)
            f << Cell(r, 2);
        f << Cell(r, AmountColumn()) << Cell(r, PercentColumn());
        lines << f.join(QLatin1Char('\t'));
    }
    // the rows are replaced in one call: a refused row leaves the stored split as it was
    if (!Call("pkFinPerCdC", m_sibling ? "fnCfDettFinPerCdcZorakSost" : "fnCfDettFinPerCdcSost",
              {m_header, lines.join(QLatin1Char('\n')), GetSessionCode()}))
        return false;
    // Without a yes the answer stays "N". The sibling frame asks only for kinds 0 to 2, the ones
    // that have a journal call below.
    QString answer = L("N");
    if (!m_sibling || m_kind <= 2)
        if (ShowMsgDlg(tr("Ripartizione per centri di costo"),
                       tr("Vuoi allineare anche la scomposizione dei centri delle scritture economiche dei precedenti movimenti collegati?"),
                       IconWarning, BtnSi | BtnNo) == ResultYes)
            answer = L("S");
    const QVariantHash keys = Keys();
    const auto key = [&](const char* name) { return keys.value(L(name)).toString(); };
    // Kinds 0 and 2 share one function and are told apart by which keys are filled: kind 0 gives
    // IDIMP and NUMDETTIMP and leaves IDACC and NUMDETTACC empty. Kinds 3 to 6 make no call.
    if (m_kind == 0 || m_kind == 2)
        Call("PkEcon", m_sibling ? "fnEconPerCdCZorakAut" : "fnEconPerCdCAut",
             {key("IDIMP"), key("NUMDETTIMP"), QString(), key("IDACC"), key("NUMDETTACC"), QString(), QString(), L("S"), answer, GetSessionCode()});
    else if (m_kind == 1)
        Call("PkEcon", m_sibling ? "fnEconPerCdCFattZorakAut" : "fnEconPerCdCFattAut", {key("IDFATT"), answer, GetSessionCode()});
    // The rows are already stored at this point, so the outcome of the journal calls does not
    // change the result.
    return true;
}

void TFrameDettCdC::ImpostaModoTestata(const QString& mode)
{
    m_headerMode = mode;
    ApplyModes();
}

void TFrameDettCdC::ImpostaModoDettaglio(const QString& mode)
{
    m_detailMode = mode;
    ApplyModes();
}

// Derives all enabling from m_header, the two modes and the radio buttons, so it must run after
// any of them changes. Rows can be opened only when a header is stored and not being edited; the
// header's commands are off while the rows are open.
void TFrameDettCdC::ApplyModes()
{
    const bool held = !m_header.isEmpty(), headSearch = m_headerMode == kRicerca, rowsEdit = m_detailMode == kModifica;
    BtnUpd->setEnabled(!rowsEdit && held && headSearch);
    BtnAnnulla->setEnabled(rowsEdit && held && headSearch);
    BtnConferma->setEnabled(rowsEdit && held && headSearch);
    RBImporto->setEnabled(!headSearch);
    RBPerc->setEnabled(!headSearch);
    EdtImporto->SetShowAsLabel(headSearch);
    EdtImporto->setReadOnly(headSearch);
    BtnUpdTest->setEnabled(headSearch && !rowsEdit);
    BtnAnnullaTest->setEnabled(!headSearch && !rowsEdit);
    BtnConfermaTest->setEnabled(!headSearch && !rowsEdit);
    m_grid->setEditTriggers(rowsEdit ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(rowsEdit ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    // the column the chosen way does not enter is computed, not typed
    m_filling = true;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c = 0; c < m_grid->columnCount(); ++c) {
            // Rows just inserted have no items, and flags can only be set on an item, so the
            // missing ones are created here.
            if (!m_grid->item(r, c))
                m_grid->setItem(r, c, new QTableWidgetItem);
            // With percentages chosen the amount column is locked, and with amounts the percentage
            // column. The sibling's action id is locked too, as it is set only through the
            // look-up.
            const bool computed = (c == AmountColumn() && RBPerc->isChecked()) || (c == PercentColumn() && RBImporto->isChecked()) ||
                                  (m_sibling && c == 2);
            Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
            if (!computed)
                flags |= Qt::ItemIsEditable;
            // Setting flags also makes the table emit itemChanged, which is why m_filling is held
            // during this loop.
            m_grid->item(r, c)->setFlags(flags);
        }
    m_filling = false;
}

void TFrameDettCdC::BtnUpdTestClick()
{
    // The mode depends on the total shown, but SalvaTestata chooses between insertion and update
    // by m_header, not by this mode.
    ImpostaModoTestata(EdtImporto->GetAmount().isZero() ? kInserimento : kModifica);
    ImpostaModoDettaglio(kRicerca);
}

void TFrameDettCdC::BtnAnnullaTestClick()
{
    ImpostaModoTestata(kRicerca);
    ImpostaModoDettaglio(kRicerca);
    CaricaTestata();
    // The mode calls above ran with the abandoned choice still in place. CaricaTestata may have
    // put back another radio button or header id, so the state is applied once more.
    ApplyModes();
}

void TFrameDettCdC::BtnConfermaTestClick()
{
    // Confirming a total of zero deletes the stored split instead of saving it.
    const bool done = EdtImporto->GetAmount().isZero() ? EliminaTestata() : SalvaTestata();
    // After a refusal the modes stay as they are, so the header remains open with the total as
    // typed.
    if (!done) {
        ApplyModes();
        return;
    }
    ImpostaModoTestata(kRicerca);
    ImpostaModoDettaglio(kRicerca);
    CaricaDettagli();
}

void TFrameDettCdC::BtnUpdClick()
{
    ImpostaModoDettaglio(kModifica);
    ImpostaModoTestata(kRicerca);
}

void TFrameDettCdC::BtnAnnullaClick()
{
    ImpostaModoTestata(kRicerca);
    ImpostaModoDettaglio(kRicerca);
    CaricaDettagli();
}

void TFrameDettCdC::BtnConfermaClick()
{
    // the focus leaving the grid ends the cell being edited, which commits its text
    BtnConferma->setFocus();
    // Recomputes every row, not just the last one edited, so rows left untouched since the
    // header's total changed also follow the new total.
    EditingDone();
    // a refused save keeps the lines as typed and the rows open for change
    if (!SalvaDettagli())
        return;
    ImpostaModoTestata(kRicerca);
    ImpostaModoDettaglio(kRicerca);
    CaricaDettagli();
}

void TFrameDettCdC::CellValidate(int row, int column)
{
    const QString v = Cell(row, column);
    m_filling = true;
    const QString caption = window()->windowTitle();
    const QString table = m_sibling ? L("SCHEMAZORAK.CGCENTRODICOSTO") : L("CFCENTRIDICOSTORICAVO");
    // A code must match in full, upper or lower case. A failed query counts as not found, and the
    // code is then cleared.
    if (column == 0 && !v.isEmpty()) {
        const bool found = OpenWith(TmpQueryCentri, Schema(QStringLiteral("SELECT CODCDC, DESCDC FROM %1 WHERE UPPER(CODCDC) = :CODE").arg(table)),
                                    {{L("CODE"), v.toUpper()}}, caption) &&
                           !TmpQueryCentri->isEmpty();
        if (!found)
            SetCell(row, 0, QString());
        else
            SetCell(row, 1, TmpQueryCentri->fieldByName(L("DESCDC"))->asString());
        TmpQueryCentri->close();
    } else if (column == 1 && !v.isEmpty()) {
        // A description matches by its beginning, and the lowest code wins: typing "ser" searches
        // for "SER%" and fills code and full description from the first centre found.
        const bool found =
            OpenWith(TmpQueryCentri,
                     Schema(QStringLiteral("SELECT CODCDC, DESCDC FROM %1 WHERE UPPER(DESCDC) LIKE :DES ORDER BY CODCDC").arg(table)),
                     {{L("DES"), v.toUpper() + QLatin1Char('%')}}, caption) &&
            !TmpQueryCentri->isEmpty();
        if (!found) {
            SetCell(row, 1, QString());
        } else {
            SetCell(row, 0, TmpQueryCentri->fieldByName(L("CODCDC"))->asString().trimmed());
            SetCell(row, 1, TmpQueryCentri->fieldByName(L("DESCDC"))->asString());
        }
        TmpQueryCentri->close();
    }
    m_filling = false;
    // Runs whichever column was edited, so a figure the user clears in the entered column is at
    // once filled again with the remainder. It comes after the flag is released because it sets
    // and clears the flag itself.
    FillRemainder(row);
}

void TFrameDettCdC::FillRemainder(int row)
{
    m_filling = true;
    // what is left of the total, or of 100, on a line that has none yet
    try {
        // Only the entered column is completed; EditingDone computes the other. With a total of
        // 1000 and rows of 300 and 450, an empty third row gets 250. If a row of that column holds
        // text that is not a number, the exception ends the sum and the cell stays empty.
        const int c = RBImporto->isChecked() ? AmountColumn() : PercentColumn();
        if (Cell(row, c).isEmpty()) {
            double sum = 0;
            for (int r = 0; r < m_grid->rowCount(); ++r)
                if (!Cell(r, c).isEmpty())
                    sum += Number(Cell(r, c));
            const double whole = RBImporto->isChecked() ? double(EdtImporto->GetAmount().cents()) / 100.0 : 100.0;
            SetCell(row, c, Plain(whole - sum));
        }
    } catch (const ConversionError&) {
    }
    m_filling = false;
}

void TFrameDettCdC::EditingDone()
{
    m_filling = true;
    const double total = double(EdtImporto->GetAmount().cents()) / 100.0;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        // The try is inside the loop, so a line that cannot be read is left alone while the others
        // are still computed.
        try {
            const QString p = Cell(r, PercentColumn()), a = Cell(r, AmountColumn());
            if (!p.isEmpty()) {
                // Percentages are kept within 0 and 100: -5 becomes 0 and 120 becomes 100.
                const double rate = Number(p);
                if (rate < 0)
                    SetCell(r, PercentColumn(), L("0"));
                else if (rate > 100)
                    SetCell(r, PercentColumn(), L("100"));
            }
            // The cell is read again because the limits above may have changed it since p was
            // taken. A rate of 25 on a total of 1000 gives an amount of 250.
            if (RBPerc->isChecked() && !Cell(r, PercentColumn()).isEmpty()) {
                SetCell(r, AmountColumn(), Plain(RoundToMultiple(L("A"), total * Number(Cell(r, PercentColumn())) / 100.0, 1.0)));
                continue;
            }
            // The reverse computation: 250 out of 1000 gives 25. A zero total is excluded because
            // it is the divisor.
            if (RBImporto->isChecked() && !a.isEmpty() && total != 0)
                SetCell(r, PercentColumn(), Plain(RoundToMultiple(L("A"), Number(a) / total * 100.0, 1.0)));
        } catch (const ConversionError&) {
            // the line stays as typed
        }
    }
    m_filling = false;
}

void TFrameDettCdC::EllipsClick(int row, int column)
{
    // The row is -1 when F4 is pressed with no current cell.
    if (row < 0 || (column != 0 && column != 1))
        return;
    QString code, description;
    if (TFormLkCentriCorvan::ShowForm(m_header, code, description) != 1)
        return;
    // The code and description chosen belong together, so they are written without setting off
    // CellValidate's search. The remainder and the computed column are then brought up to date by
    // the two direct calls below.
    m_filling = true;
    SetCell(row, 0, code);
    SetCell(row, 1, description);
    m_filling = false;
    FillRemainder(row);
    EditingDone();
}

bool TFrameDettCdC::AddRow()
{
    if (m_detailMode != kModifica)
        return false;
    m_grid->insertRow(m_grid->rowCount());
    // Gives the new row its items and flags; without it the computed column would be open to
    // typing.
    ApplyModes();
    m_grid->setCurrentCell(m_grid->rowCount() - 1, 0);
    return true;
}

bool TFrameDettCdC::DeleteRow(int row)
{
    if (m_detailMode != kModifica || row < 0 || row >= m_grid->rowCount())
        return false;
    m_filling = true;
    for (int c = 0; c < m_grid->columnCount(); ++c)
        SetCell(row, c, QString());
    m_filling = false;
    // The last remaining row is only emptied, so the grid keeps a line to type in. The figures of
    // the other rows are not shared out again.
    if (m_grid->rowCount() > 1)
        m_grid->removeRow(row);
    return true;
}

// --- the twins ----------------------------------------------------------------------------------------

TFrameDettCdCCORVAN::TFrameDettCdCCORVAN(QWidget* parent) : TFrameDettCdC(false, "DBGridCentriCORVAN", parent)
{
    setObjectName(L("FrameDettCdCCORVAN"));
    // Another name for the base class's grid, not a second table.
    DBGridCentriCORVAN = m_grid;
}

TFrameDettCdCZORAK::TFrameDettCdCZORAK(QWidget* parent) : TFrameDettCdC(true, "DBGridCentriZORAK", parent)
{
    setObjectName(L("FrameDettCdCZORAK"));
    DBGridCentriZORAK = m_grid;
    QueryTmpAzioni = new TCVOraQuery(CdcSession(), QString(), this);
}

// Builds the map from action id to its text, the objective's title followed by the action's. The
// map is emptied first, so a failed query leaves descriptions blank. Rows already in the grid keep
// the text they were loaded with.
void TFrameDettCdCZORAK::CaricaAzioni()
{
    m_actions.clear();
    if (!OpenWith(QueryTmpAzioni,
                  ZorakSql(QStringLiteral("SELECT o.TITOLOOBIETTIVO || ' ' || a.TITOLOAZIONE AS DESAZIONE, a.* FROM SCHEMAZORAK.CGAZIONE a "
                                          "JOIN SCHEMAZORAK.CGOBIETTIVO o ON o.IDOBIETTIVO = a.IDOBIETTIVO")),
                  {}, window()->windowTitle()))
        return;
    for (QueryTmpAzioni->first(); !QueryTmpAzioni->eof(); QueryTmpAzioni->next())
        m_actions.insert(QueryTmpAzioni->fieldByName(L("IDAZIONE"))->asString(), QueryTmpAzioni->fieldByName(L("DESAZIONE"))->asString());
}

QString TFrameDettCdCZORAK::ActionDescription(const QString& id) const { return m_actions.value(id); }

// Sets the buttons directly, past the modes, so the next ApplyModes overrides it. Confirm and
// cancel are switched off in either case, and the header's inputs are touched only when disabling.
void TFrameDettCdCZORAK::AbilitaModifica(bool enabled)
{
    BtnUpd->setEnabled(enabled);
    BtnUpdTest->setEnabled(enabled);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnAnnulla, BtnConferma, BtnAnnullaTest, BtnConfermaTest})
        w->setEnabled(false);
    if (!enabled)
        for (QWidget* w : std::initializer_list<QWidget*>{RBImporto, RBPerc, EdtImporto})
            w->setEnabled(false);
}

QString TFrameDettCdCZORAK::AnnoMovimento()
{
    // The position in this array is the movement kind, so the order must agree with KeysOfKind.
    // Where a date is read, its first four characters are the year: "20240315" gives "2024".
    static const char* years[] = {
        "SELECT SUBSTR(DTAMOV, 1, 4) AS ANNO FROM CFDETTIMPEGNI h WHERE %1",
        "SELECT SUBSTR(DTAFAT, 1, 4) AS ANNO FROM CIFATTURE h WHERE %1",
        "SELECT SUBSTR(DTAMOV, 1, 4) AS ANNO FROM CFDETTACCERTAMENTI h WHERE %1",
        "SELECT ESER AS ANNO FROM ECBECSPESA h WHERE h.IDBECSPESA = :IDBECSPESA",
        "SELECT ESER AS ANNO FROM ECBECENTRATA h WHERE h.IDBECENTRATA = :IDBECENTRATA",
        "SELECT SUBSTR(p.DTASCADRATA, 1, 4) AS ANNO FROM MUMANDMUTUI h JOIN MUPIANIAMMORT p ON p.POSIZIONE = h.POSIZIONE "
        "AND p.NUMRATA = h.NUMRATA WHERE %1",
        "SELECT SUBSTR(DTASCADRATA, 1, 4) AS ANNO FROM MUPIANIAMMORT h WHERE %1"};
    // Keeps the kind within the array's bounds before it is used as an index.
    if (m_kind < 0 || m_kind > 6 || m_id.isEmpty())
        return QString();
    const QVariantHash keys = Keys();
    TmpQueryTest->close();
    QString sql = QString::fromLatin1(years[m_kind]);
    TmpQueryTest->setSql(sql.replace(L("%1"), KeyCondition(L("h"))));
    // Keys may hold more than the statement uses: those for kinds 3 and 4 look only at the id, so
    // the detail number has no parameter and is passed over.
    for (auto it = keys.begin(); it != keys.end(); ++it)
        if (TParam* p = TmpQueryTest->findParam(it.key()))
            p->setValue(it.value());
    QString year;
    try {
        TmpQueryTest->open();
        if (!TmpQueryTest->isEmpty())
            year = TmpQueryTest->fieldByName(L("ANNO"))->asString().trimmed();
    } catch (const std::exception&) {
        // a register this installation does not keep: the actions of every year are not narrowed
    }
    TmpQueryTest->close();
    return year;
}

void TFrameDettCdCZORAK::EllipsClick(int row, int column)
{
    if (row < 0)
        return;
    if (column == 0 || column == 1) {
        QString code, text;
        if (TFormLkCentriZorak::ShowForm(m_header, code, text) != 1)
            return;
        m_filling = true;
        SetCell(row, 0, code);
        SetCell(row, 1, text);
        m_filling = false;
        FillRemainder(row);
        EditingDone();
        return;
    }
    // Column 3 shows the action's title; its id in column 2 is hidden and is written along with
    // it.
    if (column != 3)
        return;
    QString id, title;
    // The row's centre and the movement's year are handed to the dialog, so the centre should be
    // chosen before the action.
    if (TFormLKAzioni::ShowForm(Cell(row, 0), AnnoMovimento(), id, title) != 1)
        return;
    // No remainder or percentage is recomputed here, since an action does not affect the figures.
    m_filling = true;
    SetCell(row, 2, id);
    SetCell(row, 3, title);
    m_filling = false;
}

} // namespace corvan::economic
