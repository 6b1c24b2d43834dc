/*
 * Builds, fills, checks and saves the dialog for one variation of an asset's value. The
 * constructor lays out the controls, connects them and only then fills them, so setting the hidden
 * maintenance key also updates the labels beside it. A new row starts from the caller's amount,
 * date, maintenance and invoice; a changed row is read from the current record of PIVariazBeni in
 * the shared inventory data module. The two look-ups write keys into the same controls a user's
 * choice would, check() tests the type, date and amounts, and save() turns the controls into the
 * argument list of the stored function.
 */
#include "inventory/assets/dialogs/FrmDlgVarBeni.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FrmLookUp.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDMPatrimonio.h"
#include "values/TextHelpers.h"

#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace corvan::inventory::dialogs {

// The values are filled in layers, later ones winning: the caller's amount and date, then the
// notes and invoice of the maintenance for a new row, or the stored row for a change, and last the
// caller's invoice. Moving a block changes which source prevails.
TFormDlgVarBeni::TFormDlgVarBeni(const QString& mode, const QString& key, const QString& amount, const QString& date, const QString& maintenance,
                                 const QString& invoice, int kind, QWidget* parent)
    : TCardDialog("FormDlgVarBeni", mode, key, kind, parent)
{
    TDMInventario* dm = inv();
    setRow("PkInventarioBis", "PIVariazBeni", "IDVARIAZBENE", [dm] { return dm->PIVariazBeni; });
    TDMPatrimonio* pat = TDMPatrimonio::instance();
    // The list of types must be open before codeRow binds the combo to it; the destructor closes
    // it again.
    OpenIfClosed(pat->PITipiVar);
    const CardForm card = openForm(QT_TR_NOOP("Variazioni"), QT_TR_NOOP(" Dati della variazione"), tr);
    const auto& [top, group, form] = card;
    codeRow(card, QT_TR_NOOP("Tipo Variaz."), tr, EdtTipoVar, CBTipoVar, "EdtTipoVar", "CBTipoVar", pat->DSTipiVar, "IDTIPOVARIAZ", { L("DESTIPOVARIAZ\t40\tDescrizione") });
    EdtData = Named(new controls::TCVDBDateTime(group), "EdtData");
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Data"), tr), EdtData);
    EdtImporto = Named(new controls::TCVCurrencyEdit(group), "EdtImporto");
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Importo Valore"), tr), EdtImporto);
    EdtImpAmm = Named(new controls::TCVCurrencyEdit(group), "EdtImpAmm");
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Importo Ammortamento"), tr), EdtImpAmm);
    EdtAnno = Named(new controls::TCVEdit(group), "EdtAnno");
    EdtAnno->setMaxLength(4);
    EdtAnno->setMaximumWidth(60);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Anno inizio ammortamento"), tr), EdtAnno);
    RGFLTipoVar = Named(new controls::TCVRadioGroup(group), "RGFLTipoVar");
    // The stored codes pair by position with the captions given in retranslateUi: F with
    // "Finanziaria", A with "Altre cause". Both lists must keep the same order.
    RGFLTipoVar->SetColumns(2);
    RGFLTipoVar->Values = { L("F"), L("A") };
    form->addRow(RGFLTipoVar);
    MNoteVarBen = memoRow(card, "MNoteVarBen", QT_TR_NOOP("Note"), 50, tr);
    top->addWidget(group);

    auto* bill = new QGroupBox(this);
    Fattura = InvoiceByNumber(bill);
    connect(Fattura.LblFattura, &QPushButton::clicked, this, [this] { ScegliFattura(); });
    top->addWidget(bill);

    GBManStr = Named(TrCaption(new QGroupBox(this), QT_TR_NOOP("Manutenzione Straordinaria"), tr), "GBManStr");
    auto* works = new QHBoxLayout(GBManStr);
    EdtIdManStr = Named(new controls::TCVEdit(GBManStr), "EdtIdManStr");
    // The hidden edit holds the key that is saved. The labels only mirror it, so code that changes
    // the maintenance must write here and not to the labels.
    EdtIdManStr->hide();
    LblManStr = Named(TrCaption(new QPushButton(GBManStr), QT_TR_NOOP("Manut."), tr), "LblManStr");
    LinkLook(LblManStr, true);
    DBDesMS = Named(new QLabel(GBManStr), "DBDesMS");
    DBDtaMS = Named(new QLabel(GBManStr), "DBDtaMS");
    DBImpMS = Named(new QLabel(GBManStr), "DBImpMS");
    BtnDelManStr = Named(new QPushButton(QStringLiteral("X"), GBManStr), "BtnDelManStr");
    BtnDelManStr->setFixedWidth(24);
    TrCaption(BtnDelManStr, QT_TR_NOOP("Elimina la selezione"), tr, CaptionRole::ToolTip);
    works->addWidget(LblManStr);
    for (QLabel* l : { DBDesMS, DBDtaMS, DBImpMS }) {
        l->setFrameShape(QFrame::StyledPanel);
        works->addWidget(l, 1);
    }
    works->addWidget(BtnDelManStr);
    works->addWidget(EdtIdManStr);
    top->addWidget(GBManStr);
    finishLayout(top);
    retranslateUi();

    // by default the amount to depreciate changes as much as the value
    connect(EdtImporto, &QLineEdit::editingFinished, this, [this] { EdtImpAmm->SetText(EdtImporto->GetText()); });
    // textChanged also fires when code sets the text, so the labels follow the look-up, the
    // loading of a row and the X button alike.
    connect(EdtIdManStr, &QLineEdit::textChanged, this, [this] { maintenanceChanged(); });
    connect(LblManStr, &QPushButton::clicked, this, [this] { ScegliManutenzione(); });
    connect(BtnDelManStr, &QPushButton::clicked, this, [this] { EdtIdManStr->SetText(QString()); });

    RGFLTipoVar->SetValue(L("F"));
    // Setting the text from code does not raise editingFinished, so a preset amount leaves the
    // amount to depreciate alone: 250,00 handed in here shows 250,00 and 0.
    EdtImporto->SetText(amount);
    const QString day = BlankEmptyDate(date);
    EdtData->SetText(day);
    // The year is proposed from the date, 2012 for 15/03/2012. A blank or unreadable date leaves
    // the field empty.
    if (const QDate d = QDate::fromString(day, L("dd/MM/yyyy")); d.isValid())
        EdtAnno->SetText(QString::number(d.year()));

    const QString works_ = maintenance.trimmed();
    if (!works_.isEmpty() && !Editing()) {
        // The list has to be open before the key is set, because maintenanceChanged() leaves the
        // labels blank when it finds the list closed.
        OpenIfClosed(dm->PIManuStr);
        EdtIdManStr->SetText(works_);
        if (dm->PIManuStr->locate(L("IDMANUTSTR"), works_.toLongLong())) {
            MNoteVarBen->SetMLText(Field(dm->PIManuStr, "NOTE"));
            Fattura.EdtIdFatt->SetText(Field(dm->PIManuStr, "IDFATT"));
        }
    }
    if (Editing()) {
        TDataSet* row = dm->PIVariazBeni;
        EdtTipoVar->SetText(Field(row, "IDTIPOVARIAZ"));
        Fattura.EdtIdFatt->SetText(Field(row, "IDFATT"));
        EdtIdManStr->SetText(Field(row, "IDMANUTSTR"));
        MNoteVarBen->SetMLText(Field(row, "NOTE"));
        EdtData->SetText(Shown(row, "DTAVARIAZ"));
        EdtImpAmm->SetText(Shown(row, "IMPVARAMMORT"));
        EdtImporto->SetText(Shown(row, "IMPVARVALORE"));
        EdtAnno->SetText(Field(row, "ANNOINIAMMORT"));
        // A stored value other than F, an empty one included, is shown as A.
        RGFLTipoVar->SetValue(Field(row, "FLTIPOVARIAZ") == QLatin1String("F") ? L("F") : L("A"));
    }
    // A new row takes the caller's invoice even over the one its maintenance brought; a changed
    // row takes it only when it has no invoice of its own.
    if ((!Editing() || Fattura.EdtIdFatt->GetText().trimmed().isEmpty()) && !invoice.trimmed().isEmpty())
        Fattura.EdtIdFatt->SetText(invoice.trimmed());
}

TFormDlgVarBeni::~TFormDlgVarBeni()
{
    // The module may already be gone when the dialog is destroyed, hence the test for null.
    if (TDMPatrimonio* pat = TDMPatrimonio::instance())
        pat->PITipiVar->close();
}

int TFormDlgVarBeni::ShowForm(const QString& mode, const QString& key, const QString& amount, const QString& date, const QString& maintenance,
                              const QString& invoice, int kind)
{
    // Held in a local so that it lives until Open has returned; the constructor uses the module's
    // instance without testing it for null.
    const std::unique_ptr<TDMPatrimonio> own = OwnPatrimonio();
    return Open<TFormDlgVarBeni>(mode, key, amount, date, maintenance, invoice, kind);
}

void TFormDlgVarBeni::retranslateUi()
{
    // The radio group is retitled here, so the constructor can call this only once that group
    // exists.
    TCardDialog::retranslateUi();
    RetitleRadio(RGFLTipoVar, { tr("Finanziaria"), tr("Altre cause") });
}

void TFormDlgVarBeni::maintenanceChanged()
{
    // Cleared first, so an empty key, a closed list or a key that is not found leaves no details
    // of the previous maintenance. A successful locate moves the current row of the shared list.
    for (QLabel* l : { DBDesMS, DBDtaMS, DBImpMS })
        l->clear();
    const QString key = EdtIdManStr->GetText().trimmed();
    TCVOraQuery* works = inv()->PIManuStr;
    if (key.isEmpty() || !works->active() || !works->locate(L("IDMANUTSTR"), key.toLongLong()))
        return;
    DBDesMS->setText(Shown(works, "DESTIPOMANUT"));
    DBDtaMS->setText(Shown(works, "DTAINIZIOLAV"));
    DBImpMS->setText(Shown(works, "IMPCOSTO"));
}

bool TFormDlgVarBeni::ScegliFattura()
{
    // a look-up left without a choice keeps the amounts as typed
    if (!Fattura.choose(this))
        return false;
    EdtImporto->SetText(Fattura.DBImpFatt->text());
    // Copied by hand, since the link between the two amounts reacts to typing and not to SetText.
    EdtImpAmm->SetText(EdtImporto->GetText());
    return true;
}

bool TFormDlgVarBeni::ScegliManutenzione()
{
    table::TPar p;
    // The OUT parameter names the control by its object name: the IDMANUTSTR of the chosen row
    // lands in EdtIdManStr, and its textChanged then fills the labels.
    p.AddParam(L("EdtIdManStr"), L("IDMANUTSTR"), QString(), L("OUT"));
    OpenIfClosed(inv()->PIManuStr);
    return table::ShowLookUp(this, p, inv()->DSManuStr, windowTitle(), QString());
}

bool TFormDlgVarBeni::check()
{
    // One amount is enough: 250,00 with 0 passes, 0 with 0 is refused. The comparison is with zero
    // only, so a negative amount counts as given.
    if (CBTipoVar->LookupValue().trimmed().isEmpty() || EdtData->IsEmpty() || (EdtImporto->GetValue4() == 0 && EdtImpAmm->GetValue4() == 0)) {
        say(tr("Dati obbligatori non inseriti o errati: specificare il tipo,la data e almeno uno degli importi."), IconWarning);
        return false;
    }
    return true;
}

bool TFormDlgVarBeni::save()
{
    // The arguments are positional: maintenance, owner, type, invoice, date, value, amount to
    // depreciate, year, notes, cause, session. Adding or moving one needs the same change in the
    // stored function.
    const QStringList values = QStringList { EdtIdManStr->GetText().trimmed() } + OwnerArguments(Kind(), AssetKey()) +
        QStringList { CBTipoVar->LookupValue().trimmed(), Fattura.EdtIdFatt->GetText().trimmed(), BlankEmptyDate(EdtData->GetText()),
            EdtImporto->GetText(), EdtImpAmm->GetText(), EdtAnno->GetText().trimmed(), MNoteVarBen->GetMLText().trimmed(), RGFLTipoVar->GetValue(),
            GetSessionCode() };
    return saveRow(values);
}

} // namespace corvan::inventory::dialogs
