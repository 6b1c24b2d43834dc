/*
 * Runs the price-list form on the data sets of a TDMIva module. ShowForm creates the module and
 * the form, sets rights and mode, then Open loads the rates and the list and fills the edits from
 * the current row. Input goes back as positional argument lists for the pkIvaTabBase package, with
 * the row's key taken from currentKey. The mode steers both LoadRecord and UpdateControls, so it
 * has to be set before either of them runs.
 */
#include "invoices/FrmListino.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/data/SharedSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/GridColours.h"
#include "invoices/DMIva.h"
#include "invoices/VatMiscForms.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <memory>

namespace corvan::invoices {

namespace {
QString L(const char* s) { return QString::fromLatin1(s); }
const QString kPackage = QStringLiteral("pkIvaTabBase");
} // namespace

TFormListino::TFormListino(TDMIva* dm, QWidget* parent) : TVatTableForm(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FormListino"));
    table::ApplyGridColours(DBGrid);
    auto* outer = new QHBoxLayout(EditPanel);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* group = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Dati del Listino "), tr);
    outer->addWidget(group);
    auto* g = new QGridLayout(group);
    const auto label = [&](const char* caption, QWidget* buddy) {
        auto* l = TrCaption(new QLabel(group), caption, tr);
        l->setBuddy(buddy);
        return l;
    };
    EdtCodArt = new controls::TCVEdit(group);
    EdtCodArt->setObjectName(L("EdtCodArt"));
    EdtCodArt->SetMandatory(true);
    EdtCodArt->setMaxLength(30);
    EdtAliquota = CodeEdit(group, "EdtAliquota", QStringLiteral("999999999"));
    EdtDescrAliquota = new controls::TCVDBLookupCombo(group);
    EdtDescrAliquota->setObjectName(L("EdtDescrAliquota"));
    EdtDescrAliquota->SetLookupTable(dm->DSAliquote);
    EdtDescrAliquota->SetLookupField(L("IDALIQ"));
    EdtDescrAliquota->SetSelected({L("DESIVA\t40\t")});
    EdtDescrAliquota->SetMultiLanguage(true);
    EdtDesDettArt = DescriptionEdit(group, "EdtDesDettArt");
    EdtImpUni = new controls::TCVEdit(group);
    EdtImpUni->setObjectName(L("EdtImpUni"));
    // Accepts an optional minus, up to 13 digits and, after a comma, up to 6 decimals: "1234,5"
    // passes, "12.5" does not. Every part is optional, so an empty text passes too.
    EdtImpUni->setValidator(new QRegularExpressionValidator(QRegularExpression(L("^-?[0-9]{0,13}(,[0-9]{0,6})?$")), EdtImpUni));
    EdtImpUni->setAlignment(Qt::AlignRight);

    g->addWidget(label(QT_TR_NOOP("Codice"), EdtCodArt), 0, 0);
    g->addWidget(EdtCodArt, 0, 1);
    g->addWidget(label(QT_TR_NOOP("Aliquota"), EdtAliquota), 0, 2);
    g->addWidget(EdtAliquota, 0, 3);
    g->addWidget(EdtDescrAliquota, 0, 4);
    g->addWidget(label(QT_TR_NOOP("Descrizione"), EdtDesDettArt), 1, 0);
    g->addWidget(EdtDesDettArt, 1, 1, 1, 4);
    g->addWidget(label(QT_TR_NOOP("Importo"), EdtImpUni), 2, 0);
    g->addWidget(EdtImpUni, 2, 1);
    g->setColumnStretch(4, 1);

    CoupleCodeAndCombo(EdtAliquota, EdtDescrAliquota);

    SetEntity(kPackage, QStringLiteral("CIListino"));
    SetStoredProc(SharedProc());
    SetMainDataSet(dm->CIListino);
    SetKeyColumns({L("IDLISTINO")});
    SetEditsOnlyWhileEditing(true);
    // "Trova" starts from the code typed and gives the chosen article's code back
    AddField(EdtCodArt, L("CODART"), table::FieldSearch).direction = QStringLiteral("OUT");
    DBGrid->SetColumns({L("CODART"), L("DESDETTART"), L("IMPUNI")});
    retranslateUi();
    forms::ApplySessionLanguage(this);
    UpdateControls();
}

// Detaches the data set while the module still exists: in ShowForm the form is declared after the
// module and so is destroyed before it.
TFormListino::~TFormListino() { SetMainDataSet(nullptr); }

void TFormListino::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    auto dm = std::make_unique<TDMIva>(SharedSession());
    TFormListino form(dm.get());
    form.Setup(caption, user, rights);
    // Mode and rights come before Open, whose LoadRecord and UpdateControls read them.
    form.SetMode(table::ModeRicerca);
    form.Open();
    RunVatForm(form);
}

void TFormListino::Open()
{
    m_dm->CIAliquote->open();
    m_dm->CIListino->open();
    // Repeated after the constructor's call, because titles reach only the fields findField
    // returns, and opening a set can add fields.
    retranslateUi();
    LoadRecord();
    UpdateControls();
}

// Formats with a decimal comma and six decimals, the last four fixed zeros, which fits the
// validator of EdtImpUni. The sign is written apart because the division would lose it below one
// unit: -34 cents gives 0 and 34, hence "-0,340000". The padding to two digits turns 5 cents into
// "0,050000" instead of "0,50000".
QString TFormListino::PriceText(Amount price)
{
    const qint64 cents = price.cents() < 0 ? -price.cents() : price.cents();
    return (price.isNegative() ? L("-") : QString()) + QString::number(cents / 100) + L(",") +
           QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0')) + L("0000");
}

void TFormListino::LoadRecord()
{
    TDataSet* list = m_dm->CIListino;
    // In insert mode the edits hold the new article's input, which a reload from the current row
    // would overwrite.
    if (Mode() == table::ModeInserimento)
        return;
    if (!list->active() || list->isEmpty()) {
        ClearEdits();
        return;
    }
    EdtCodArt->SetText(table::Field(list, "CODART"));
    EdtDesDettArt->SetText(table::Field(list, "DESDETTART"));
    EdtAliquota->SetText(table::Field(list, "IDALIQ"));
    const TField* price = list->findField(L("IMPUNI"));
    // A null or missing price is shown as a default Amount, so the edit is never left with the
    // previous row's price.
    EdtImpUni->SetText(PriceText(price && !price->isNull() ? price->asAmount() : Amount()));
}

void TFormListino::ClearEdits()
{
    EdtCodArt->SetText(QString());
    EdtDesDettArt->SetText(QString());
    EdtDescrAliquota->SetLookupValue(QString());
    EdtAliquota->SetText(QString());
    EdtImpUni->SetText(L("0"));
}

// The locked key wins over the grid's current row, which may have moved since the lock. IDLISTINO
// is the only key column, so the first element is the whole key.
QString TFormListino::currentKey() const
{
    return LockedKey().isEmpty() ? table::Field(m_dm->CIListino, "IDLISTINO") : LockedKey().first();
}

// The order is the parameter order of the stored calls, shared by insert and update: a change here
// shifts both. The price travels as the text in the edit, decimal comma included.
QStringList TFormListino::writeArgs() const
{
    return {EdtCodArt->GetText(), EdtDesDettArt->GetText(), EdtImpUni->GetText(), EdtAliquota->GetText(), GetSessionCode()};
}

// Insert sends no key; its list ends with a "?" after the session code.
QStringList TFormListino::InsArgs() const { return writeArgs() << QStringLiteral("?"); }

// Same values as insert, with the key in front and no "?" at the end.
QStringList TFormListino::UpdArgs() const { return QStringList{currentKey()} + writeArgs(); }

QStringList TFormListino::DelArgs() const { return {currentKey(), GetSessionCode()}; }

void TFormListino::UpdateControls()
{
    TVatTableForm::UpdateControls();
    // EdtImpUni is the last edit the constructor creates, so once it is set the others used below
    // exist as well.
    if (!EdtImpUni)
        return; // still building
    const bool read = Rights().read;
    const bool search = Mode() == table::ModeRicerca;
    // the code is also the key "Trova" starts from
    EdtCodArt->setEnabled(read);
    EdtCodArt->IsInsert = Mode() == table::ModeInserimento;
    // While searching, only the article code stays editable; the other edits just show the current
    // row. Without the read right all of them are disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{EdtDesDettArt, EdtDescrAliquota, EdtAliquota, EdtImpUni})
        w->setEnabled(read && !search);
    // Set after the base class has run, so both buttons end up enabled in every mode and whatever
    // the rights.
    BtnConferma->setEnabled(true);
    BtnAnnulla->setEnabled(true);
}

bool TFormListino::Trova() { return FindWithListHidden(*this); }

QString TFormListino::CloseQuestion() const { return tr(" Annullare l'operazione in corso ?"); }

QList<QTableView*> TFormListino::StretchedGrids() const { return {DBGrid}; }

void TFormListino::CloseDataSets()
{
    m_dm->CIAliquote->close();
    m_dm->CIListino->close();
}

void TFormListino::retranslateUi()
{
    TVatTableForm::retranslateUi();
    TDataSet* list = m_dm->CIListino;
    const std::pair<const char*, QString> titles[] = {
        {"CODART", tr("Codice Art.")}, {"DESDETTART", tr("Descrizione")}, {"IMPUNI", tr("Importo Unitario")},
        {"IDLISTINO", tr("Id.")},      {"IDALIQ", tr("Aliquota")}};
    // Fields the set does not have are skipped, so this can run before the list is opened.
    // IDLISTINO and IDALIQ get a title although the grid's own column list leaves them out.
    for (const auto& [field, title] : titles)
        if (TField* f = list->findField(L(field)))
            f->setDisplayLabel(title);
}

} // namespace corvan::invoices
