/*
 * Shows one payment or collection order for one party, read only, with its detail rows, header
 * texts and linked invoices. The kind given to the constructor picks the pair of statements, the
 * column sets and the panels that stay visible. Setup must run before the dialog is shown: it
 * binds the ids, opens the details, then the invoices, and fills the labels from the details'
 * current row. For payment orders a move to another row refreshes the account labels and the
 * header again. Closing the dialog closes both queries.
 */
#include "creditors/FrmDettOrdinativo.h"
#include "core/controls/Captions.h"

#include "values/Formats.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace corvan::creditors {

namespace {

// The chapter and the payment come through left joins, so a detail row that has no chapter or has
// not been paid is still listed, with those columns null. The print and list dates come from the
// order itself.
const QString kManSql = QStringLiteral(
    "SELECT d.*, m.DTASTAMPA, c.ESER AS ESERCAP, c.CAP, c.ART, c.DESANAGRCAP, m.DTADISTINTA, p.DTAPAG "
    "FROM VWFRMCFDETTMAND d JOIN VWFRMCFMAND m ON m.IDMAND = d.IDMAND "
    "LEFT JOIN VWFRMCFCAPITOLIPEG c ON c.IDCAPITOLO = m.IDCAPITOLO "
    "LEFT JOIN CFDETTMANDPAG p ON p.IDMAND = d.IDMAND AND p.NUMDETTMAND = d.NUMDETTMAND "
    "WHERE d.IDMAND = :IDMAND AND d.IDCREDDEB = :IDCREDDEB ORDER BY d.NUMDETTMAND");
// Here the list date comes from CFDETTREVRISC, joined on order and detail number, and not from the
// order as in kManSql. It is null for a detail row with no match there.
const QString kRevSql = QStringLiteral(
    "SELECT d.*, r.DTASTAMPA, c.ESER AS ESERCAP, c.CAP, c.ART, c.DESANAGRCAP, x.DTADISTINTA, x.DTARISC "
    "FROM VWFRMCFDETTREV d JOIN VWFRMCFREV r ON r.IDREV = d.IDREV "
    "LEFT JOIN VWFRMCFCAPITOLIPEG c ON c.IDCAPITOLO = r.IDCAPITOLO "
    "LEFT JOIN CFDETTREVRISC x ON x.IDREV = d.IDREV AND x.NUMDETTREV = d.NUMDETTREV "
    "WHERE d.IDREV = :IDREV AND d.IDCREDDEB = :IDCREDDEB ORDER BY d.NUMDETTREV");
// The invoices of a payment order are those of the order and of its creditor; those of a collection
// order all of the order's.
const QString kManInvoices = QStringLiteral(
    "SELECT DISTINCT f.IDFATT, f.NUMFAT, f.DTAFAT, f.IMPFATT, f.NUMPROT, f.DTASCAD, f.FLESIGIB FROM CFFATFIN x "
    "JOIN CIFATTURE f ON f.IDFATT = x.IDFATT WHERE x.IDMAND = :IDMAND AND x.IDCREDDEB = :IDCREDDEB ORDER BY f.NUMPROT");
// This statement has no :IDCREDDEB parameter, unlike kManInvoices. Setup therefore has to look
// that parameter up before setting it.
const QString kRevInvoices = QStringLiteral(
    "SELECT DISTINCT f.IDFATT, f.NUMFAT, f.DTAFAT, f.IMPFATT, f.NUMPROT, f.DTASCAD, f.FLESIGIB FROM CFFATFIN x "
    "JOIN CIFATTURE f ON f.IDFATT = x.IDFATT WHERE x.IDREV = :IDREV ORDER BY f.NUMPROT");

QLabel* Named(QWidget* parent, const char* name, const QString& text = QString()) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// "Esigib.Imm." is a check box: "S" checked, anything else not.
class FlagDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call fills the option from the model first; the check indicator is then added and
    // the text cleared, or the raw "S" would be painted beside the box. This affects painting
    // only, the cell's value stays as it is.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        option->checkState = index.data().toString() == QLatin1String("S") ? Qt::Checked : Qt::Unchecked;
        option->text.clear();
    }
};

// Gives a query's columns their types and labels and the grid its column list. The type follows
// from the start of the name: IMPFATT, TOTMAND and DISPREV become amounts, DTASCAD becomes a date,
// while ESER and OGGETTO keep their default. A new column with one of these beginnings is typed
// without further code.
void Columns(TCVOraQuery* q, controls::TCVwwDBGrid* grid, const QList<QPair<QString, QString>>& cols) {
    QStringList fields;
    for (const auto& c : cols) {
        fields << c.first;
        if (c.first.startsWith(QLatin1String("IMP")) || c.first.startsWith(QLatin1String("TOT")) ||
            c.first.startsWith(QLatin1String("DISP")))
            q->setColumnType(c.first, FieldType::Amount);
        else if (c.first.startsWith(QLatin1String("DTA")))
            q->setColumnType(c.first, FieldType::Date);
    }
    // Labels are set after each opening, when the fields can be found; a column missing from the
    // result is skipped. The list is captured by value because the caller's temporary is gone by
    // the time the query opens.
    QObject::connect(q, &TDataSet::afterOpen, q, [q, cols] {
        for (const auto& c : cols)
            if (TField* f = q->findField(c.first)) f->setDisplayLabel(c.second);
    });
    grid->SetColumns(fields);
}

} // namespace

TFormDlgDettOrdinativo::TFormDlgDettOrdinativo(TCVOraSession* session, Kind kind, QWidget* parent)
    : QDialog(parent), m_session(session), m_kind(kind) {
    const bool man = kind == Kind::Mandato;
    setObjectName(man ? QStringLiteral("FormDlgDettMan") : QStringLiteral("FormDlgDettRev"));
    m_details = new TCVOraQuery(session, man ? kManSql : kRevSql, this);
    m_details->setObjectName(man ? QStringLiteral("CfCredMand") : QStringLiteral("CfDebRev"));
    // DESTIPOPAG is added for payment orders only, the one kind that shows the payment method.
    QStringList language = {QStringLiteral("DESTIPOATTO"), QStringLiteral("OGGETTO"), QStringLiteral("DESANAGRCAP")};
    if (man) language << QStringLiteral("DESTIPOPAG");
    m_details->setMultiLanguageFields(language);
    // These two dates are in neither grid, so Columns doesn't type them. They are typed here
    // because showHeader prints their display text.
    m_details->setColumnType(QStringLiteral("DTASTAMPA"), FieldType::Date);
    m_details->setColumnType(QStringLiteral("DTADISTINTA"), FieldType::Date);
    m_detailsSource = new TDataSource(m_details, this);
    m_invoices = new TCVOraQuery(session, man ? kManInvoices : kRevInvoices, this);
    m_invoices->setObjectName(man ? QStringLiteral("CFMandFatt") : QStringLiteral("CFRevFatt"));
    m_invoices->setMasterSource(m_detailsSource);
    m_invoicesSource = new TDataSource(m_invoices, this);
    // The widgets must exist before the scroll signal is connected, since rowChanged writes to
    // labels that buildUi creates.
    buildUi();
    connect(m_detailsSource, &TDataSource::scrolled, this, &TFormDlgDettOrdinativo::rowChanged);
}

// The grids are deleted before the base destructor runs. Qt deletes children in the order they
// were added, and the queries and data sources were added first, so without this the grids would
// outlive the sources they are attached to.
TFormDlgDettOrdinativo::~TFormDlgDettOrdinativo() {
    delete GrdFatture;
    delete GrdDettagli;
}

void TFormDlgDettOrdinativo::buildUi() {
    const bool man = m_kind == Kind::Mandato;
    auto* root = new QVBoxLayout(this);
    LblTitolo = Named(this, "LblTitolo", man ? QStringLiteral("Creditori - MANDATO") : QStringLiteral("Debitori - REVERSALE"));
    QFont f = LblTitolo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    LblTitolo->setFont(f);
    root->addWidget(LblTitolo);

    auto* info = new QGridLayout;
    // The caption and its value share a panel, so that one setVisible call hides both for
    // collection orders.
    PnlModPag = new QWidget(this);
    auto* mp = new QHBoxLayout(PnlModPag);
    mp->setContentsMargins(0, 0, 0, 0);
    mp->addWidget(TrCaption(new QLabel(PnlModPag), QT_TR_NOOP("Modalita' di pagamento :"), tr));
    LblModPag = Named(PnlModPag, "LblModPag");
    mp->addWidget(LblModPag, 1);
    info->addWidget(PnlModPag, 0, 0, 1, 2);
    LblStato = Named(this, "LblStato");
    info->addWidget(LblStato, 1, 0, 1, 2);
    info->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Capitolo/Articolo :"), tr), 2, 0);
    LblCapitolo = Named(this, "LblCapitolo");
    info->addWidget(LblCapitolo, 2, 1);
    root->addLayout(info);

    auto* notes = new QWidget(this);
    notes->setObjectName(QStringLiteral("PnlNote"));
    auto* nl = new QHBoxLayout(notes);
    nl->setContentsMargins(0, 0, 0, 0);
    nl->addWidget(TrCaption(new QLabel(notes), QT_TR_NOOP("Note :"), tr));
    LblNote = Named(notes, "LblNote");
    nl->addWidget(LblNote, 1);
    root->addWidget(notes);

    PnlConto = new QWidget(this);
    PnlConto->setObjectName(QStringLiteral("PnlConto"));
    auto* cl = new QHBoxLayout(PnlConto);
    cl->setContentsMargins(0, 0, 0, 0);
    LblConto = Named(PnlConto, "LblConto", tr("C. C. Bancario :"));
    LblContoVal = Named(PnlConto, "LblContoVal");
    LblABI = Named(PnlConto, "LblABI", tr("ABI :"));
    LblABIVal = Named(PnlConto, "LblABIVal");
    LblCAB = Named(PnlConto, "LblCAB", tr("CAB :"));
    LblCABVal = Named(PnlConto, "LblCABVal");
    LblIBAN = Named(PnlConto, "LblIBAN");
    for (QLabel* l : {LblConto, LblContoVal, LblABI, LblABIVal, LblCAB, LblCABVal}) cl->addWidget(l);
    cl->addWidget(TrCaption(new QLabel(PnlConto), QT_TR_NOOP("IBAN :"), tr));
    cl->addWidget(LblIBAN, 1);
    root->addWidget(PnlConto);
    // Payment method, notes and account are shown for payment orders only. The labels are still
    // created for collection orders, so showHeader can write to them without asking for the kind.
    notes->setVisible(man);
    PnlModPag->setVisible(man);
    PnlConto->setVisible(man);

    GrdDettagli = new controls::TCVwwDBGrid(this);
    GrdDettagli->setObjectName(QStringLiteral("GrdDettagli"));
    GrdDettagli->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdDettagli->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdDettagli->SetDataSource(m_detailsSource);
    if (man)
        Columns(m_details, GrdDettagli, {{"ESER", "Eser."}, {"DTAMOV", "Data"}, {"OGGETTO", "Oggetto"}, {"IMPINI", "Importo"},
                                         {"TOTMAND", "Mandato"}, {"DISPMAND", "da Mandare"}, {"DTAPAG", "Data Pag."}});
    else
        Columns(m_details, GrdDettagli, {{"DTAMOV", "Data"}, {"OGGETTO", "Oggetto"}, {"IMPINI", "Importo"}, {"TOTREV", "Reversato"},
                                         {"DISPREV", "Da Reversare"}, {"DTARISC", "Data Risc."}});
    root->addWidget(GrdDettagli, 2);
    GrdFatture = new controls::TCVwwDBGrid(this);
    GrdFatture->setObjectName(QStringLiteral("GrdFatture"));
    GrdFatture->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdFatture->SetDataSource(m_invoicesSource);
    Columns(m_invoices, GrdFatture, {{"NUMFAT", "N°Fatt."}, {"NUMPROT", "N°Prot."}, {"DTAFAT", "Data Fatt."}, {"DTASCAD", "Data Scad."},
                                     {"IMPFATT", "Importo"}, {"FLESIGIB", "Esigib.Imm."}});
    // Column 5 is FLESIGIB, counting from 0 in the list just above: NUMFAT 0, NUMPROT 1, DTAFAT 2,
    // DTASCAD 3, IMPFATT 4. If a column is added or moved before it, this index must change too.
    GrdFatture->setItemDelegateForColumn(5, new FlagDelegate(GrdFatture));
    root->addWidget(GrdFatture, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = TrCaption(new QPushButton(this), QT_TR_NOOP("Chiudi"), tr);
    close->setObjectName(QStringLiteral("BtnChiudi"));
    buttons->addWidget(close);
    root->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, [this] { done(2); });
    resize(820, 560);
}

// Loads the dialog for one order and party, and can be called again since both queries are closed
// before their parameters change. The ids arrive as text; an empty or non-numeric one becomes 0
// through toLongLong.
void TFormDlgDettOrdinativo::Setup(const QString& orderId, const QString& partyId) {
    const bool man = m_kind == Kind::Mandato;
    m_details->close();
    m_details->paramByName(man ? QStringLiteral("IDMAND") : QStringLiteral("IDREV")).setAsInteger(orderId.toLongLong());
    m_details->paramByName(QStringLiteral("IDCREDDEB")).setAsInteger(partyId.toLongLong());
    m_details->open();
    m_invoices->close();
    // Opened on the order itself, so that an order without rows for the party still finds nothing stale.
    m_invoices->paramByName(man ? QStringLiteral("IDMAND") : QStringLiteral("IDREV")).setAsInteger(orderId.toLongLong());
    // Only the payment order's statement has this parameter; for a collection order nothing is
    // set.
    if (TParam* p = m_invoices->findParam(QStringLiteral("IDCREDDEB"))) p->setAsInteger(partyId.toLongLong());
    // With no detail rows the invoices stay closed and their grid shows nothing.
    if (!m_details->isEmpty()) m_invoices->open();
    QString name;
    if (m_session) {
        QSqlQuery q(m_session->database());
        // The name is read apart from the details, so the title can name the party even when the
        // order has no rows for it. If the query fails or finds nothing, the title ends after the
        // colon.
        q.prepare(QStringLiteral("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"));
        q.addBindValue(partyId.toLongLong());
        if (q.exec() && q.next()) name = q.value(0).toString();
    }
    setWindowTitle((man ? tr("Dettaglio sul creditore : ") : tr("Dettaglio sul debitore : ")) + name);
    // showHeader is called directly because rowChanged returns early for collection orders and for
    // an empty result. For a payment order with rows it runs twice and writes the same texts.
    showHeader();
    rowChanged();
}

void TFormDlgDettOrdinativo::showHeader() {
    const bool man = m_kind == Kind::Mandato;
    // Gives empty text when the details are closed or empty or the column is absent. The labels
    // below can thus be filled for either kind, even from columns that only one of the two results
    // may have.
    auto f = [this](const char* name) {
        if (!m_details->active() || m_details->isEmpty()) return QString();
        TField* fld = m_details->findField(QLatin1String(name));
        return fld ? fld->displayText() : QString();
    };
    // The list date alone decides the status. An order that has a print date but no list date is
    // shown in red as "non in distinta", and its print date is not mentioned.
    const QString distinta = f("DTADISTINTA");
    if (!distinta.isEmpty()) {
        LblStato->setText((man ? tr("Mandato stampato il ") : tr("Reversale stampata il ")) + f("DTASTAMPA") +
                          tr(" in distinta del ") + distinta);
        LblStato->setStyleSheet(QStringLiteral("color: rgb(0,128,64)"));
    } else {
        LblStato->setText(man ? tr("Mandato non in distinta") : tr("Reversale non in distinta"));
        LblStato->setStyleSheet(QStringLiteral("color: red"));
    }
    // Year 2024, chapter 100, article 2 and description "Arredi" give "2024 100/2:Arredi". Without
    // a chapter the label is blank, as otherwise the bare separators would show.
    LblCapitolo->setText(f("CAP").isEmpty() ? QString()
                                             : f("ESERCAP") + QLatin1Char(' ') + f("CAP") + QStringLiteral("/") + f("ART") +
                                                   QStringLiteral(":") + f("DESANAGRCAP"));
    LblModPag->setText(f("DESTIPOPAG"));
    LblNote->setText(f("NOTE"));
    LblIBAN->setText(f("CODIBAN"));
}

// Brings the account labels in line with the current detail row. Each row of a payment order can
// carry its own kind of account: "B" shows a bank account with its ABI and CAB codes, "P" a postal
// account number.
void TFormDlgDettOrdinativo::rowChanged() {
    if (m_kind != Kind::Mandato || !m_details->active() || m_details->isEmpty()) return;
    const QString kind = m_details->fieldByName(QStringLiteral("CODENTEPAG"))->asString();
    const bool bank = kind == QLatin1String("B");
    for (QLabel* l : {LblABI, LblABIVal, LblCAB, LblCABVal}) l->setVisible(bank);
    if (bank) {
        // The caption is set through TrCaption and not setText, so that a later language change
        // translates the caption now in use.
        TrCaption(LblConto, QT_TR_NOOP("C. C. Bancario :"), tr);
        LblContoVal->setText(m_details->fieldByName(QStringLiteral("CCBANC"))->asString());
        LblABIVal->setText(m_details->fieldByName(QStringLiteral("CODABI"))->asString());
        LblCABVal->setText(m_details->fieldByName(QStringLiteral("CODCAB"))->asString());
    } else if (kind == QLatin1String("P")) {
        TrCaption(LblConto, QT_TR_NOOP("C. C. Postale :"), tr);
        LblContoVal->setText(m_details->fieldByName(QStringLiteral("CCPOST"))->asString());
    }
    // Payment method, notes and IBAN are read from the current row too, so the header has to
    // follow each move.
    showHeader();
}

// The Chiudi button, the Escape key and the window's close button all end here, because QDialog
// routes its own rejection through done. Closing the queries here covers every one of them; the
// invoices, which depend on the details, go first.
void TFormDlgDettOrdinativo::done(int result) {
    m_invoices->close();
    m_details->close();
    QDialog::done(result);
}

// The dialog lives on the stack, so its queries and widgets are gone when the call returns. The
// Chiudi button gives 2; Escape or closing the window gives QDialog's 0.
int TFormDlgDettMan::ShowForm(TCVOraSession* session, const QString& orderId, const QString& partyId, QWidget* parent) {
    TFormDlgDettOrdinativo dlg(session, TFormDlgDettOrdinativo::Kind::Mandato, parent);
    dlg.Setup(orderId, partyId);
    return dlg.exec();
}

int TFormDlgDettRev::ShowForm(TCVOraSession* session, const QString& orderId, const QString& partyId, QWidget* parent) {
    TFormDlgDettOrdinativo dlg(session, TFormDlgDettOrdinativo::Kind::Reversale, parent);
    dlg.Setup(orderId, partyId);
    return dlg.exec();
}


void TFormDlgDettOrdinativo::retranslateUi() { RetranslateCaptions(this); }

void TFormDlgDettOrdinativo::changeEvent(QEvent* event)
{
    // Qt sends this event to the widgets when a translator is installed or removed. The base class
    // still receives every event afterwards.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::creditors
