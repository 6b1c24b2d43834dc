/*
 * Loads the invoices that a movement detail can take into a data set, shows them in a tree and
 * links the chosen ones through the stored functions of one package. openList binds the movement
 * keys and opens the query, ApplicaRicerca narrows it, and fillTree copies the rows into the tree,
 * where the invoice id stored on a row leads back to the data set. The current row drives the
 * amount edit, while the selected rows are the ones linked. Amounts changed by the user are held
 * by invoice id, apart from the data set, so they outlive refills and reopenings until a
 * confirmation. Modify mode leaves the list closed and works on the current row of the caller's
 * data set.
 */
#include "invoices/FrmCollegaFat.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "invoices/DialogButtons.h"
#include "movements/MovementFormTools.h"
#include "values/Formats.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvan::invoices {

namespace {

using table::AmountOf;
using table::Field;
using table::Named;
QString L(const char* s) { return QString::fromUtf8(s); }

const QString kPackage = L("pkIVAFatt");
// the positions of the movement keys among the ten
enum { KAcc, KDettAcc, KRev, KDettRev, KImp, KDettImp, KLiq, KDettLiq, KMand, KDettMand };
// The order must match the enum above and the ten keys passed by ShowForm: openList finds a query
// parameter's value by its position here, and the stored functions receive the keys in the same
// sequence.
const char* const kKeyNames[] = {"IDACC", "NUMDETTACC", "IDREV", "NUMDETTREV", "IDIMP", "NUMDETTIMP", "IDLIQ", "NUMDETTLIQ", "IDMAND", "NUMDETTMAND"};

// A date of a caller's row as the calls take it ("dd/mm/yyyy", or empty).
QString CallDate(TDataSet* ds, const char* name)
{
    const QString text = Field(ds, name).trimmed();
    // Only the first ten characters are parsed, so a time part does no harm: "2024-03-05T00:00:00"
    // becomes "05/03/2024". Text that does not begin with an ISO date, empty text included, is
    // returned trimmed but otherwise unchanged.
    const QDate iso = QDate::fromString(text.left(10), Qt::ISODate);
    return iso.isValid() ? iso.toString(L("dd/MM/yyyy")) : text;
}

// An amount of a caller's row as the calls take it (empty when none).
QString CallAmount(TDataSet* ds, const char* name)
{
    // Separates a missing amount from a zero one: an empty field stays an empty argument instead
    // of becoming a number.
    if (Field(ds, name).isEmpty())
        return {};
    // PlainNumber is given ten-thousandths, hence the factor on the cents: 12.34 is 1234 cents and
    // goes in as 123400.
    return controls::TCVCurrencyEdit::PlainNumber(AmountOf(ds, name).cents() * 100);
}

} // namespace

// The order of the body matters: the queries must exist before retranslateUi, which asks whether
// the list is active, and buildUi must come first because retranslateUi uses the widgets without
// checking them. Nothing is opened here; the list waits for Prepara.
TFormCollegaFat::TFormCollegaFat(const QString& idCredDeb, const QString& numCdr, const QStringList& keys, int kind, const QString& mode,
                                 TDataSet* links, QWidget* parent)
    : TAttributeDialog(L("FormCollegaFat"), parent), m_party(idCredDeb.trimmed()), m_centre(numCdr.trimmed()), m_keys(keys), m_kind(kind),
      m_modify(mode.trimmed().toUpper() == QLatin1String("MODIFICA")), m_links(links)
{
    // Pads a short key list so that access by position stays in range and the stored functions get
    // their full row of key arguments.
    while (m_keys.size() < 10)
        m_keys << QString();
    for (QString& k : m_keys)
        k = k.trimmed();
    // the list shows no text of the invoice's own: only its credit notes' notes (CINote) are language texts
    CIFattureFin = lookup("CIFattureFin", listSql(), {}, &DSFattureFin, L("IDFATT"));
    for (const char* a : {"DISPONIB", "IMPFATT"})
        CIFattureFin->setColumnType(L(a), FieldType::Amount);
    CIFattureFin->setColumnType(L("DTAFAT"), FieldType::Date);
    CIFattureFin->addCalcField(L("IMPDACOLL"), FieldType::Amount);
    // The calculated column comes from ImportoDaCollegare, which reads rows by index and does not
    // move the cursor, so it can run while the data set is being walked. The value is stored in
    // cents.
    CIFattureFin->setOnCalcFields([this](TDataSet& d) {
        d.fieldByName(L("IMPDACOLL"))->setValue(QVariant::fromValue<qint64>(ImportoDaCollegare(d.fieldByName(L("IDFATT"))->asString()).cents()));
    });
    CINote = lookup("CINote", L("SELECT * FROM CIFATTURE WHERE IDFATTCRED IS NOT NULL AND IDFATTCRED = :IDFATT ORDER BY NUMFAT"), {L("NOTE")}, &DSNote,
                    L("IDFATT"));
    CINote->setColumnType(L("IMPFATT"), FieldType::Amount);
    buildUi();
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

TFormCollegaFat::~TFormCollegaFat() = default;

// The invoices the movement can take, by kind; every key a bound value.
QString TFormCollegaFat::listSql() const
{
    // Each query leaves out invoices already linked to this same movement detail. Kinds 3, 5 and 6
    // start from the preceding movement: a collection order draws on its assessment, a liquidation
    // on its commitment, a payment order on its liquidation. Kind 2 and the default start from the
    // centre and the party instead, with FLACQVEN V or E for the former and A or E for the latter,
    // and skip rows with DTAANN set.
    switch (m_kind) {
    case 2:
        return L("SELECT * FROM VWFRMCIFATTCDR WHERE NUMCDR = :NUMCDR AND IDCREDDEB = :IDCREDDEB AND IDFATT NOT IN (SELECT IDFATT FROM CFFATFIN "
                 "WHERE IDACC = :IDACC AND NUMDETTACC = :NUMDETTACC) AND (FLACQVEN = 'V' OR FLACQVEN = 'E') AND DTAANN IS NULL");
    case 3:
        return L("SELECT * FROM VWFRMFATDISPREV WHERE IDACC = :IDACC AND NUMDETTACC = :NUMDETTACC AND IDFATT NOT IN (SELECT IDFATT FROM CFFATFIN "
                 "WHERE IDREV = :IDREV AND NUMDETTREV = :NUMDETTREV)");
    case 5:
        return L("SELECT * FROM VWFRMFATDISPLIQ WHERE IDIMP = :IDIMP AND NUMDETTIMP = :NUMDETTIMP AND IDFATT NOT IN (SELECT IDFATT FROM CFFATFIN "
                 "WHERE IDLIQ = :IDLIQ AND NUMDETTLIQ = :NUMDETTLIQ)");
    case 6:
        return L("SELECT * FROM VWFRMFATDISPMAND WHERE IDLIQ = :IDLIQ AND NUMDETTLIQ = :NUMDETTLIQ AND IDFATT NOT IN (SELECT IDFATT FROM CFFATFIN "
                 "WHERE IDMAND = :IDMAND AND NUMDETTMAND = :NUMDETTMAND)");
    default:
        return L("SELECT DISTINCT IDFATT, ESER, NUMPROT, IDCREDDEB, NUMFAT, DTAFAT, DTAANN, IMPFATT, FLACQVEN, NUMCDR, CODSES, TMSLOCK, DISPONIB "
                 "FROM VWFRMCIFATTCDR WHERE NUMCDR = :NUMCDR AND IDCREDDEB = :IDCREDDEB AND (SELECT COUNT(*) FROM CFFATFIN "
                 "WHERE CFFATFIN.IDFATT = VWFRMCIFATTCDR.IDFATT AND IDIMP = :IDIMP AND NUMDETTIMP = :NUMDETTIMP) = 0 "
                 "AND (FLACQVEN = 'A' OR FLACQVEN = 'E') AND DTAANN IS NULL");
    }
}

// Creates the widgets of both modes and hides the ones not in use, so the other methods can reach
// them without null checks. In modify mode it also reads the caller's current row, which must
// already stand on the link to change.
void TFormCollegaFat::buildUi()
{
    auto* outer = new QVBoxLayout(this);
    GrpRicerca = Named(new QGroupBox(this), "GrpRicerca");
    auto* search = new QHBoxLayout(GrpRicerca);
    const auto edit = [&](QLabel** caption, controls::TCVEdit** e, const char* name) {
        *caption = new QLabel(GrpRicerca);
        *e = Named(new controls::TCVEdit(GrpRicerca), name);
        search->addWidget(*caption);
        search->addWidget(*e);
        connect(*e, &QLineEdit::textChanged, this, [this] { ApplicaRicerca(); });
    };
    edit(&m_lblNum, &EdtNumFlt, "EdtNumFlt");
    m_lblData = new QLabel(GrpRicerca);
    EdtDataFlt = Named(new controls::TCVDBDateTime(GrpRicerca), "EdtDataFlt");
    search->addWidget(m_lblData);
    search->addWidget(EdtDataFlt);
    connect(EdtDataFlt, &QDateEdit::dateChanged, this, [this] { ApplicaRicerca(); });
    edit(&m_lblProt, &EdtProtFlt, "EdtProtFlt");
    edit(&m_lblNumCdr, &EdtNumCdrFlt, "EdtNumCdrFlt");
    outer->addWidget(GrpRicerca);

    TVFatture = Named(new QTreeWidget(this), "TVFatture");
    TVFatture->setColumnCount(6);
    // A click toggles a row without clearing the others, so selection and current row are
    // separate: the amount edit follows the current row, and confirmation takes the selected ones.
    TVFatture->setSelectionMode(QAbstractItemView::MultiSelection);
    TVFatture->setMinimumSize(640, 240);
    outer->addWidget(TVFatture, 1);
    // Clearing the tree or setting its current row can emit this signal. Without the guard
    // CurrentChanged would run in the middle of fillTree and move the data set cursor that
    // fillTree is stepping along.
    connect(TVFatture, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_filling)
            CurrentChanged();
    });
    connect(TVFatture->header(), &QHeaderView::sectionClicked, this, [this] { CurrentChanged(); });

    auto* row = new QHBoxLayout;
    ChkSenzaDisp = Named(new QCheckBox(this), "ChkSenzaDisp");
    row->addWidget(ChkSenzaDisp);
    BtnSelTutti = Named(new QPushButton(this), "BtnSelTutti");
    // The checked state tells BtnSelTuttiClick whether to select or deselect. With autoDefault
    // off, Enter in one of the edits does not press this button.
    BtnSelTutti->setCheckable(true);
    BtnSelTutti->setAutoDefault(false);
    row->addWidget(BtnSelTutti);
    row->addStretch(1);
    outer->addLayout(row);

    auto* g = new QGridLayout;
    const auto shown = [&](QLabel** caption, QLabel** value, const char* name, int column) {
        *caption = new QLabel(this);
        *value = Named(new QLabel(this), name);
        (*value)->setFrameShape(QFrame::StyledPanel);
        g->addWidget(*caption, 0, column);
        g->addWidget(*value, 0, column + 1);
    };
    shown(&m_lblNumFat, &LNumFat, "LNumFat", 0);
    shown(&m_lblDtaFat, &LDtaFat, "LDtaFat", 2);
    shown(&m_lblImpFatt, &LImpFatt, "LImpFatt", 4);
    m_lblImporto = new QLabel(this);
    EdtImporto = Named(new controls::TCVCurrencyEdit(this), "EdtImporto");
    g->addWidget(m_lblImporto, 1, 0);
    g->addWidget(EdtImporto, 1, 1);
    g->setColumnStretch(6, 1);
    outer->addLayout(g);

    OwnButtons(this, outer, BtnConferma, BtnChiudi, "BtnChiudi");
    connect(BtnConferma, &QPushButton::clicked, this, [this] { BtnConfermaClick(); });
    connect(BtnChiudi, &QPushButton::clicked, this, [this] { done(2); });
    connect(ChkSenzaDisp, &QCheckBox::toggled, this, [this] { ChkSenzaDispClick(); });
    connect(BtnSelTutti, &QPushButton::clicked, this, [this] { BtnSelTuttiClick(); });
    connect(EdtImporto, &QLineEdit::editingFinished, this, [this] { EdtImportoExit(); });

    // what only new links show
    for (QWidget* w : std::initializer_list<QWidget*>{TVFatture, GrpRicerca, ChkSenzaDisp, BtnSelTutti})
        w->setVisible(!m_modify);
    for (QWidget* w : std::initializer_list<QWidget*>{m_lblNumFat, LNumFat, m_lblDtaFat, LDtaFat, m_lblImpFatt, LImpFatt})
        w->setVisible(m_modify);
    if (m_modify) {
        LNumFat->setText(Field(m_links, "NUMFAT"));
        LDtaFat->setText(CallDate(m_links, "DTAFAT"));
        LImpFatt->setText(FormatNumber(double(AmountOf(m_links, "IMPFATT").cents()) / 100.0, 2));
        EdtImporto->SetMaxValue(0);
        // The edit starts from the amount already linked, not from the total of the invoice, which
        // is shown beside it.
        EdtImporto->SetAmount(AmountOf(m_links, "IMPFIN"));
    }
}

void TFormCollegaFat::retranslateUi()
{
    setWindowTitle(tr("Procedura collegamento fatture"));
    GrpRicerca->setWindowTitle(tr("Ricerca"));
    // The member is declared as a plain QWidget, so the box title can be set only through the
    // cast.
    if (auto* box = qobject_cast<QGroupBox*>(GrpRicerca))
        box->setTitle(tr("Ricerca"));
    m_lblNum->setText(tr("N° :"));
    m_lblData->setText(tr("Data :"));
    m_lblProt->setText(tr("Prot. Iva :"));
    m_lblNumCdr->setText(tr("Num. C.D.R. :"));
    TVFatture->setHeaderLabels({tr("N°"), tr("n° prot."), tr("Data"), tr("Importo"), tr("Disponibilità"), tr("Imp. da Coll.")});
    ChkSenzaDisp->setText(tr("Visualizza anche fatture senza disponibilita'"));
    BtnSelTutti->setText(tr("Seleziona tutti"));
    m_lblNumFat->setText(tr("Fattura n°"));
    m_lblDtaFat->setText(tr("del"));
    m_lblImpFatt->setText(tr("Importo"));
    m_lblImporto->setText(tr("Importo da collegare :"));
    BtnConferma->setText(tr("Conferma"));
    BtnChiudi->setText(tr("Chiudi"));
    // The tree rows contain translated words, so a language change has to rebuild them. During
    // construction the list is still closed and this is skipped.
    if (!m_modify && CIFattureFin->active())
        fillTree();
}

// A typed amount wins even when it is zero, which is why the test is contains and not the value.
// Otherwise the rows are scanned by index, leaving the cursor alone because callers may be in the
// middle of a walk. An id that is not found gives a zero amount.
Amount TFormCollegaFat::ImportoDaCollegare(const QString& idFatt) const
{
    if (m_typed.contains(idFatt))
        return m_typed.value(idFatt);
    if (CIFattureFin && CIFattureFin->active()) {
        const int field = CIFattureFin->fieldByName(L("IDFATT"))->index();
        const int disp = CIFattureFin->fieldByName(L("DISPONIB"))->index();
        for (int r = 0; r < CIFattureFin->recordCount(); ++r)
            if (CIFattureFin->valueAt(r, field).toString() == idFatt)
                return Amount::fromCents(CIFattureFin->valueAt(r, disp).toLongLong());
    }
    return Amount();
}

// Reopens the list with fresh values from the database and refills the tree. Callers that must
// keep the user's search run ApplicaRicerca afterwards.
void TFormCollegaFat::openList()
{
    CIFattureFin->close();
    // Walks the parameters the query really has, since each kind uses a different subset of the
    // keys.
    for (const QString& p : CIFattureFin->paramNames()) {
        QString v;
        if (p == QLatin1String("NUMCDR"))
            v = m_centre;
        else if (p == QLatin1String("IDCREDDEB"))
            v = m_party;
        else
            for (int i = 0; i < 10; ++i)
                if (p == QLatin1String(kKeyNames[i]))
                    v = m_keys.at(i);
        // An empty key is bound without a value, because toLongLong would turn it into 0, a real
        // number to compare with.
        CIFattureFin->paramByName(p).setValue(v.isEmpty() ? QVariant() : QVariant(v.toLongLong()));
    }
    // Set before the opening below, so invoices with no availability left are kept out unless the
    // box is checked.
    CIFattureFin->setFilterSql(ChkSenzaDisp->isChecked() ? QString() : L("DISPONIB > 0"));
    movements::form::OpenSafe(CIFattureFin, windowTitle());
    fillTree();
}

// The search on what the user typed, compared as values: the number in capitals, the date, the
// protocol.
void TFormCollegaFat::ApplicaRicerca()
{
    if (m_modify || !CIFattureFin->active())
        return;
    // Criteria are compared with the whole value, not a part of it: typing 12 does not find number
    // 123. Filled criteria must all match, and a date counts only once its text has ten
    // characters, so a half-typed one is ignored.
    const QString number = EdtNumFlt->GetText().trimmed().toUpper();
    const QString date = EdtDataFlt->IsEmpty() ? QString() : EdtDataFlt->GetText();
    const QString protocol = EdtProtFlt->GetText().trimmed();
    if (number.isEmpty() && date.size() != 10 && protocol.isEmpty()) {
        CIFattureFin->setFiltered(false);
    } else {
        // The criteria are captured by value because the data set keeps the predicate and
        // evaluates it after this method has returned.
        CIFattureFin->setFilterPredicate([number, date, protocol](const TDataSet& d) {
            if (!number.isEmpty() && d.fieldByName(L("NUMFAT"))->asString() != number)
                return false;
            if (date.size() == 10 && d.fieldByName(L("DTAFAT"))->displayText() != date)
                return false;
            if (!protocol.isEmpty() && d.fieldByName(L("NUMPROT"))->asString() != protocol)
                return false;
            return true;
        });
        CIFattureFin->setFiltered(true);
    }
    fillTree();
}

// Rebuilds the tree from the rows that pass the current filter. The current invoice is carried
// over by id, but the selection is not: the new items start unselected.
void TFormCollegaFat::fillTree()
{
    m_filling = true;
    // Has to be read before the clear below, which deletes the item it comes from.
    const QString keep = currentInvoice();
    TVFatture->clear();
    if (CIFattureFin->active() && !CIFattureFin->isEmpty()) {
        CIFattureFin->disableControls();
        CIFattureFin->first();
        while (!CIFattureFin->eof()) {
            const QString id = Field(CIFattureFin, "IDFATT");
            auto* item = new QTreeWidgetItem(TVFatture);
            // This id is the link between the tree and the data set: selection, typed amounts and
            // confirmation all read it from here.
            item->setData(0, Qt::UserRole, id);
            item->setText(0, tr("Fattura: n°") + L(" ") + Field(CIFattureFin, "NUMFAT"));
            item->setText(1, tr("Prot. n°") + L(" ") + Field(CIFattureFin, "NUMPROT"));
            item->setText(2, tr("del") + L(" ") + CIFattureFin->fieldByName(L("DTAFAT"))->displayText());
            item->setText(3, tr("Importo") + L(" ") + FormatCurrency(AmountOf(CIFattureFin, "IMPFATT")));
            item->setText(4, tr("Disponibilità") + L(" ") + FormatCurrency(AmountOf(CIFattureFin, "DISPONIB")));
            item->setText(5, FormatCurrency(ImportoDaCollegare(id)));
            // The credit notes are queried again for each invoice, by its id, and become child
            // rows under it.
            CINote->close();
            CINote->paramByName(L("IDFATT")).setValue(id.toLongLong());
            CINote->open();
            if (CINote->active()) {
                while (!CINote->eof()) {
                    auto* note = new QTreeWidgetItem(item);
                    // A note cannot be selected; the invoice above it is what gets linked.
                    note->setFlags(note->flags() & ~Qt::ItemIsSelectable);
                    note->setText(0, tr("Nota: n°") + L(" ") + Field(CINote, "NUMFAT"));
                    note->setText(1, tr("Prot. n°") + L(" ") + Field(CINote, "NUMPROT"));
                    note->setText(2, tr("Importo") + L(" ") + FormatCurrency(AmountOf(CINote, "IMPFATT")));
                    note->setText(3, tr("Note") + L(" ") + CINote->languageDisplayText(Field(CINote, "NOTE")));
                    CINote->next();
                }
            }
            CIFattureFin->next();
        }
        CIFattureFin->enableControls();
    }
    m_filling = false;
    // the labels and their values are read whole
    TVFatture->header()->resizeSections(QHeaderView::ResizeToContents);
    if (TVFatture->topLevelItemCount() > 0) {
        // Falls back to the first invoice when the former current one is no longer listed.
        QTreeWidgetItem* current = TVFatture->topLevelItem(0);
        for (int i = 0; i < TVFatture->topLevelItemCount(); ++i)
            if (TVFatture->topLevelItem(i)->data(0, Qt::UserRole).toString() == keep)
                current = TVFatture->topLevelItem(i);
        m_filling = true;
        // NoUpdate moves the current row without selecting it; otherwise a refill would add an
        // invoice to those to be linked.
        TVFatture->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
        m_filling = false;
    }
    // Runs once now that the signals were ignored during the fill. With an empty tree it zeroes
    // and disables the amount edit.
    CurrentChanged();
}

// Climbs from a credit note to its invoice, so standing on a note counts as standing on the
// invoice. Empty when there is no current row.
QString TFormCollegaFat::currentInvoice() const
{
    QTreeWidgetItem* item = TVFatture->currentItem();
    while (item && item->parent())
        item = item->parent();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

void TFormCollegaFat::locateInvoice(const QString& idFatt)
{
    if (CIFattureFin->active() && !idFatt.isEmpty())
        locateText(CIFattureFin, L("IDFATT"), idFatt);
}

void TFormCollegaFat::SelectInvoice(const QString& idFatt, bool selected)
{
    for (int i = 0; i < TVFatture->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = TVFatture->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toString() == idFatt) {
            TVFatture->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            item->setSelected(selected);
        }
    }
}

// The amount edit takes the current invoice: capped at its availability, holding what it would link.
void TFormCollegaFat::CurrentChanged()
{
    if (m_modify)
        return;
    const QString id = currentInvoice();
    // The availability below is read from the cursor's row, so the data set must be moved to the
    // invoice first.
    locateInvoice(id);
    const Amount available = id.isEmpty() ? Amount() : AmountOf(CIFattureFin, "DISPONIB");
    // Cents become units, and a negative availability counts as zero: 1500 gives 15.00, -200 gives
    // 0.
    EdtImporto->SetMaxValue(double(available.cents() > 0 ? available.cents() : 0) / 100.0);
    EdtImporto->SetAmount(ImportoDaCollegare(id));
    EdtImporto->SetEnabled(!id.isEmpty());
}

// Records the amount in the edit for the current invoice, but only when it differs from the one
// already in force. With 100.00 available, leaving the edit at 100.00 stores nothing and the
// invoice goes on following its availability; 40.00 is stored and replaces it.
void TFormCollegaFat::EdtImportoExit()
{
    if (m_modify)
        return;
    const QString id = currentInvoice();
    if (id.isEmpty())
        return;
    const Amount typed = EdtImporto->GetAmount();
    if (m_typed.contains(id) ? m_typed.value(id) == typed : ImportoDaCollegare(id) == typed)
        return;
    m_typed.insert(id, typed);
    // The calculated column depends on the typed amounts, which the data set knows nothing about,
    // so it must be told to compute again.
    CIFattureFin->invalidateCalcFields();
    // Just the one cell is rewritten, because a call to fillTree would lose the user's selection.
    for (int i = 0; i < TVFatture->topLevelItemCount(); ++i)
        if (TVFatture->topLevelItem(i)->data(0, Qt::UserRole).toString() == id)
            TVFatture->topLevelItem(i)->setText(5, FormatCurrency(typed));
}

void TFormCollegaFat::ChkSenzaDispClick()
{
    // The availability condition is set in openList, so toggling the box reopens the query; the
    // search is then applied again from what the edits hold.
    openList();
    ApplicaRicerca();
}

void TFormCollegaFat::BtnSelTuttiClick()
{
    // Acts on the rows present in the tree, so invoices hidden by the search are not touched.
    const bool all = BtnSelTutti->isChecked();
    for (int i = 0; i < TVFatture->topLevelItemCount(); ++i)
        TVFatture->topLevelItem(i)->setSelected(all);
}

// Must run before the dialog is shown. Modify mode passes at once, with no query; for new links an
// empty list ends here and ShowForm returns 2 without showing the dialog.
bool TFormCollegaFat::Prepara()
{
    if (m_modify)
        return true;
    openList();
    if (!CIFattureFin->active() || CIFattureFin->isEmpty()) {
        ShowMsgDlg(tr("Collegamento Fatture"), tr("Non ci sono fatture disponibili"), IconInfo, BtnOk);
        CIFattureFin->close();
        return false;
    }
    return true;
}

// Creates one link for the amount given by ImportoDaCollegare. Returns false only if the insertion
// fails; the year step that may follow does not alter the result, since the link already exists by
// then.
bool TFormCollegaFat::linkOne(const QString& idFatt, bool changeYear)
{
    const Amount amount = ImportoDaCollegare(idFatt);
    QStringList args{idFatt};
    args << m_keys;
    // The two empty arguments after the amount are in the place where confirmModify passes the
    // payment date and amount.
    args << L("1") << controls::TCVCurrencyEdit::PlainNumber(amount.cents() * 100) << QString() << QString() << GetSessionCode() << L("S") << L("?");
    if (!CallStoredFunction(proc(), kPackage, L("fnCFFatFinIns"), args))
        return false;
    // For a commitment with the option on, the function is called first with C, and with M only if
    // that call succeeds.
    if (m_kind == 4 && changeYear && !m_keys.at(KImp).isEmpty()) {
        QStringList check{m_keys.at(KImp), m_keys.at(KDettImp), idFatt, L("C"), GetSessionCode(), L("?")};
        if (CallStoredFunction(proc(), kPackage, L("fnCollFatModEserEcon"), check)) {
            QStringList change{m_keys.at(KImp), m_keys.at(KDettImp), idFatt, L("M"), GetSessionCode(), L("?")};
            CallStoredFunction(proc(), kPackage, L("fnCollFatModEserEcon"), change);
        }
    }
    return true;
}

void TFormCollegaFat::BtnConfermaClick()
{
    if (m_modify) {
        confirmModify();
        return;
    }
    // Takes over an amount still in the edit in case its editingFinished has not arrived. If it
    // has, the second call finds the same value and does nothing.
    EdtImportoExit();
    const bool changeYear = movements::form::ReadOptions(CIFattureFin->session()).value(L("FLCAMBIOESERECONCOLLFAT")).trimmed() == QLatin1String("S");
    // The ids are copied out of the tree because they are needed again after the links, and
    // openList then deletes the items.
    QStringList chosen;
    for (int i = 0; i < TVFatture->topLevelItemCount(); ++i)
        if (TVFatture->topLevelItem(i)->isSelected())
            chosen << TVFatture->topLevelItem(i)->data(0, Qt::UserRole).toString();
    if (chosen.isEmpty()) {
        ShowMsgDlg(tr("Collegamento Fatture"), tr("Nessun fattura selezionata"), IconWarning, BtnOk);
        return;
    }
    for (const QString& id : chosen) {
        locateInvoice(id);
        // The first failure ends the run. With three invoices chosen and the second failing, the
        // first stays linked and the third is not tried.
        if (!linkOne(id, changeYear))
            break;
    }
    // what was linked is linked: the list and the caller's links show it
    TVFatture->clearSelection();
    BtnSelTutti->setChecked(false);
    // A typed amount that was kept would win over the availability read by the reopening below.
    // The amounts of all chosen invoices are dropped, including those not reached after a failure.
    for (const QString& id : chosen)
        m_typed.remove(id);
    // The dialog stays open after linking and closes later with 2, so the return value does not
    // tell the caller about new links; refreshing its data set here does.
    if (m_links && m_links->active())
        table::RefreshKeepingPosition(m_links);
    openList();
    ApplicaRicerca();
}

// Works in a fixed order: take the invoice's lock, read the payment of the link, update the link,
// release the lock. If the lock is refused nothing is changed and the dialog stays open.
void TFormCollegaFat::confirmModify()
{
    const QString idFatt = Field(m_links, "IDFATT"), link = Field(m_links, "IDFATFIN");
    if (idFatt.isEmpty() || link.isEmpty()) {
        ShowMsgDlg(tr("Collegamento Fatture"), tr("Non e' stata selezionata alcuna fattura"), IconInfo, BtnOk);
        return;
    }
    // The lock call receives the TMSLOCK of the caller's row along with the session code.
    QStringList lock{idFatt, GetSessionCode(), Field(m_links, "TMSLOCK"), L("?")};
    if (!CallStoredFunction(proc(), kPackage, L("fnCIFattureRLkDph"), lock))
        return;
    // the payment of the link stays as it is, whatever columns the caller's list has
    TCVOraQuery paid(CIFattureFin->session(), L("SELECT DTAPAG, IMPPAG FROM CFFATFIN WHERE IDFATFIN = :IDFATFIN"));
    paid.setColumnType(L("IMPPAG"), FieldType::Amount);
    paid.paramByName(L("IDFATFIN")).setValue(link.toLongLong());
    movements::form::OpenSafe(&paid, windowTitle());
    QStringList args{link, idFatt};
    args << m_keys << L("1") << EdtImporto->GetText() << CallDate(&paid, "DTAPAG") << CallAmount(&paid, "IMPPAG") << GetSessionCode();
    const bool updated = CallStoredFunction(proc(), kPackage, L("fnCFFatFinUpd"), args);
    QStringList release{idFatt, GetSessionCode()};
    // Called whether or not the update succeeded, so that a failed update does not leave the
    // invoice locked.
    const bool released = CallStoredFunction(proc(), kPackage, L("fnCIFattureRls"), release);
    // Closes with 1 only when both calls succeeded; otherwise the dialog remains open with the
    // amount still in the edit.
    if (updated && released)
        done(1);
}

int TFormCollegaFat::ShowForm(const QString& idCredDeb, const QString& numCdr, const QString& idAcc, const QString& numDettAcc,
                              const QString& idRev, const QString& numDettRev, const QString& idImp, const QString& numDettImp,
                              const QString& idLiq, const QString& numDettLiq, const QString& idMand, const QString& numDettMand, int kind,
                              const QString& mode, TDataSet* links)
{
    // The keys must be listed in the order of the enum at the top, since from here on they are
    // known by position alone.
    TFormCollegaFat dialog(idCredDeb, numCdr, {idAcc, numDettAcc, idRev, numDettRev, idImp, numDettImp, idLiq, numDettLiq, idMand, numDettMand}, kind,
                           mode, links);
    if (!dialog.Prepara())
        return 2;
    // Whatever ends the dialog other than a confirmed modification is reported as 2.
    return dialog.run() == 1 ? 1 : 2;
}

} // namespace corvan::invoices
