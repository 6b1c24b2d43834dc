/*
 * Builds and runs one table form whose tables, fields, captions and widget names all come from a
 * PaymentCodingNames, so the same code serves more than one coding table. Types is the main data
 * set behind the grid and the edits; Links follows its current row and fills the tree;
 * PaymentTypes only feeds the look-up. The base form handles the record itself, while Aggiungi and
 * Elimina write the links at once through stored calls, using the key that the base has locked.
 * UpdateControls derives what is enabled from mode and rights, and the write methods then test the
 * buttons rather than the rights.
 */
#include "treasury/PaymentCodingForm.h"

#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"
#include "core/table/GridColours.h"
#include "treasury/TreasuryTableForms.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace corvan::treasury {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
const QString kPackage = QStringLiteral("PkGestServTes");
} // namespace

// Keeps a reference to `names`, not a copy: setTitles and the link methods read it long after
// construction, so the structure must outlive the form.
TPaymentCodingForm::TPaymentCodingForm(const PaymentCodingNames& names, TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : TFormTable(parent), m_names(names), m_session(session)
{
    setObjectName(L(names.formName));
    SetStoredProc(proc);
    const QString code = L(names.code);
    Types = new TCVOraQuery(session, L("SELECT * FROM %1 ORDER BY %2").arg(L(names.view), code), this);
    Types->setObjectName(L(names.entity));
    Types->setKeyFields(code);
    Types->setMultiLanguageFields({L(names.description)});
    Types->setColumnType(code, FieldType::Integer);
    // Runs at every opening of Types, so the titles are put back whenever the query is opened
    // again.
    connect(Types, &TDataSet::afterOpen, this, [this] { setTitles(); });
    // The parameter has the name of the key column: with the code CODTIPPAGTES the condition reads
    // CODTIPPAGTES = :CODTIPPAGTES. The master source set further down ties it to the current
    // type.
    Links = new TCVOraQuery(session, L("SELECT * FROM %1 WHERE %2 = :%2 ORDER BY IDTIPOPAG").arg(L(names.linksView), code), this);
    Links->setObjectName(L(names.linkEntity));
    Links->setKeyFields(code + L(";IDTIPOPAG"));
    Links->setMultiLanguageFields({L("DESTIPOPAG")});
    DSLinks = new TDataSource(Links, this);
    PaymentTypes = new TCVOraQuery(session, L("SELECT * FROM VWFRMCFTIPIPAGAMENTO ORDER BY IDTIPOPAG"), this);
    PaymentTypes->setObjectName(QStringLiteral("CFTipiPagamento"));
    PaymentTypes->setKeyFields(L("IDTIPOPAG"));
    PaymentTypes->setMultiLanguageFields({L("DESTIPOPAG")});
    DSPaymentTypes = new TDataSource(PaymentTypes, this);

    DBGrid->setObjectName(L(names.gridName));
    table::ApplyGridColours(DBGrid);
    auto* row = new QHBoxLayout(EditPanel);
    row->setContentsMargins(0, 0, 0, 0);
    auto* box = TrCaptionIn(new QGroupBox(EditPanel), names.box, names.context);
    auto* grid = new QGridLayout(box);
    EdtCod = AddCaptionedEdit(grid, 0, names.codeLabel, names.context, names.codeEdit);
    // The pattern also accepts an empty text, so it is SetMandatory that asks for a code; "0123"
    // passes, "12a" does not.
    EdtCod->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,4}")), EdtCod));
    EdtCod->setMaxLength(4);
    EdtCod->SetMandatory(true);
    EdtDescrizione = AddCaptionedEdit(grid, 1, names.descriptionLabel, names.context, names.descriptionEdit);
    EdtDescrizione->setMaxLength(255);
    EdtDescrizione->SetMandatory(true);
    EdtDescrizione->SetMultiLanguage(true);
    // Without an indicator EdtIndicatore stays null, which is why each later use tests it or the
    // name.
    if (names.indicator) {
        EdtIndicatore = AddCaptionedEdit(grid, 2, names.indicatorLabel, names.context, names.indicatorEdit);
        EdtIndicatore->setMaxLength(2);
    }
    // Never shown: it exists because the look-up returns its choice into an edit found by object
    // name.
    EdtIdTpPag = new QLineEdit(box);
    EdtIdTpPag->setObjectName(QStringLiteral("EdtIdTpPag"));
    EdtIdTpPag->hide();
    row->addWidget(box, 1);

    auto* links = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP("Tipi di Pagamento"), tr);
    auto* linksLayout = new QVBoxLayout(links);
    Tree = new controls::TCVDBTreeView(links);
    Tree->setObjectName(L(names.treeName));
    Tree->setHeaderHidden(true);
    Tree->SetDataSource(DSLinks, {L("IDTIPOPAG"), L("'-'"), L("DESTIPOPAG")});
    linksLayout->addWidget(Tree, 1);
    auto* buttons = new QHBoxLayout;
    BtnAggiungi = TrCaption(new QPushButton(links), QT_TR_NOOP("&Aggiungi"), tr);
    BtnAggiungi->setObjectName(QStringLiteral("BtnAggiungi"));
    BtnElimina = TrCaption(new QPushButton(links), QT_TR_NOOP("&Elimina"), tr);
    BtnElimina->setObjectName(QStringLiteral("BtnElimina"));
    for (QPushButton* b : {BtnAggiungi, BtnElimina}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    linksLayout->addLayout(buttons);
    row->addWidget(links, 1);
    connect(BtnAggiungi, &QPushButton::clicked, this, [this] { Aggiungi(); });
    connect(BtnElimina, &QPushButton::clicked, this, [this] { Elimina(); });

    SetEntity(kPackage, L(names.entity));
    SetMainDataSet(Types);
    Links->setMasterSource(MainDataSource());
    // the code typed is checked against the types (while inserting: that it is new)
    EdtCod->SetLookupSource(MainDataSource());
    EdtCod->SetLookupField(code);
    EdtCod->SetValidateOnChange(true);
    EdtCod->EnabledValidation = true;
    // Outside an insertion a valid code sends the focus to the grid; while inserting, the focus
    // goes on to the edits still to be filled.
    connect(EdtCod, &controls::TCVEdit::OnExit, this, [this] {
        if (Mode() != table::ModeInserimento && EdtCod->Valid && DBGrid->isEnabled())
            DBGrid->setFocus();
    });
    using table::FieldIns;
    using table::FieldKeyEdit;
    using table::FieldUpd;
    // The code has no FieldUpd, unlike the description and the indicator: it is given at insertion
    // and is not among the fields of an update.
    AddField(EdtCod, code, FieldIns | FieldKeyEdit);
    AddField(EdtDescrizione, L(names.description), FieldIns | FieldUpd);
    if (EdtIndicatore)
        AddField(EdtIndicatore, L(names.indicator), FieldIns | FieldUpd);
    SetEditsOnlyWhileEditing(true);
    SetHasRefresh(true);
    QStringList columns{code, L(names.description)};
    if (names.indicator)
        columns << L(names.indicator);
    DBGrid->SetColumns(columns);
    DoubleClickAsModifica(*this);
    forms::ApplySessionLanguage(this);
    // every column of the grid and the links beside it in sight
    resize(860, 600);
}

TPaymentCodingForm::~TPaymentCodingForm()
{
    // the views go before their data sets
    delete Tree;
    Tree = nullptr;
    delete DBGrid;
    DBGrid = nullptr;
}

// Types opens before Links because Links depends on its current row. The record is loaded and the
// controls are set only once the three sets are open.
void TPaymentCodingForm::Open()
{
    Types->open();
    Links->open();
    PaymentTypes->open();
    LoadRecord();
    UpdateControls();
    DBGrid->setFocus();
}

// Called after each opening of Types and at each change of language. The grid may be missing,
// since the destructor sets it to null, and its model may not exist yet.
void TPaymentCodingForm::setTitles()
{
    QHash<QString, QByteArray> titles{{L(m_names.code), QByteArray(m_names.codeTitle)},
                                      {L(m_names.description), QByteArray(m_names.descriptionTitle)}};
    if (m_names.indicator)
        titles.insert(L(m_names.indicator), QByteArray(m_names.indicatorTitle));
    if (DBGrid && DBGrid->Model())
        DBGrid->Model()->setColumnTitles(titles);
    // the search ("Trova") lists the fields under the same titles
    for (auto it = titles.cbegin(); it != titles.cend(); ++it)
        if (TField* f = Types->findField(it.key()))
            f->setDisplayLabel(QString::fromUtf8(it.value()));
}

void TPaymentCodingForm::retranslateUi()
{
    TFormTable::retranslateUi();
    setTitles();
}

void TPaymentCodingForm::UpdateControls()
{
    TFormTable::UpdateControls();
    // Links is null until the constructor has created it, and the edits used below are created
    // later still.
    if (!Links)
        return;
    const bool modify = Mode() == table::ModeModifica;
    const bool search = Mode() == table::ModeRicerca;
    // The modify right counts only in "MODIFICA": with the read right alone the edit is enabled
    // while inserting, but not while modifying. A search disables it in both cases, and
    // DescriptionEditable can narrow it further.
    EdtDescrizione->setEnabled(Rights().read && !search && (!modify || Rights().modify) && DescriptionEditable());
    if (EdtIndicatore)
        EdtIndicatore->setEnabled(Rights().read && !search && (!modify || Rights().modify));
    // Set after the base has run, so that this stricter condition, with the derived form's
    // DeleteAllowed, is the one that stays.
    BtnCancella->setEnabled(Rights().del && modify && DeleteAllowed());
    BtnAggiungi->setEnabled(Rights().del && modify);
    BtnElimina->setEnabled(Rights().del && modify);
    // Copies the state of the buttons to the menu, so it has to come after the last button is set.
    SyncGestioneMenu(*this);
    // a type not saved yet has no codings
    if (Mode() == table::ModeInserimento)
        Links->close();
    else if (Types->active() && !Links->active())
        Links->open();
}

// The button carries the right, the mode and DeleteAllowed together, so testing it applies the
// same conditions to calls that do not come from a click.
bool TPaymentCodingForm::Cancella()
{
    if (!BtnCancella->isEnabled())
        return false;
    return TFormTable::Cancella();
}

// The look-up puts the chosen IDTIPOPAG into the hidden edit, the stored insert joins it to the
// locked code, and Links is read again. False means that nothing was added: button disabled, no
// locked key, no choice or a failed call.
bool TPaymentCodingForm::Aggiungi()
{
    if (!BtnAggiungi->isEnabled() || LockedKey().isEmpty())
        return false;
    // Emptied first, or the choice of an earlier call could pass for a new one when the look-up
    // leaves the edit untouched.
    EdtIdTpPag->clear();
    table::TPar par;
    par.AddParam(EdtIdTpPag->objectName(), L("IDTIPOPAG"), QString(), QStringLiteral("OUT"));
    if (!table::ShowLookUp(this, par, DSPaymentTypes, Caption(), UserName()) || EdtIdTpPag->text().trimmed().isEmpty())
        return false;
    QStringList args{LockedKey().constFirst(), EdtIdTpPag->text().trimmed(), GetSessionCode(), L("?")};
    if (!CallStoredIns(*StoredProc(), kPackage, L(m_names.linkEntity), args))
        return false;
    table::RefreshKeepingPosition(Links);
    // The refresh keeps the old position, so the new coding is made current explicitly.
    Links->locate(L("IDTIPOPAG"), EdtIdTpPag->text().trimmed().toLongLong());
    return true;
}

// Works on the current row of Links, whose IDTIPOPAG makes up the key of the deletion together
// with the locked code. Links must be open and not empty for that row to exist.
bool TPaymentCodingForm::Elimina()
{
    if (!BtnElimina->isEnabled() || LockedKey().isEmpty() || !Links->active() || Links->isEmpty())
        return false;
    const QString type = table::Field(Links, "IDTIPOPAG").trimmed();
    if (type.isEmpty())
        return false;
    QStringList args{LockedKey().constFirst(), type, GetSessionCode()};
    if (!CallStoredDel(*StoredProc(), kPackage, L(m_names.linkEntity), args))
        return false;
    table::RefreshKeepingPosition(Links);
    return true;
}

// The links are a data set of their own beside the main one, so they are read again here, keeping
// the current row.
void TPaymentCodingForm::Aggiorna()
{
    TFormTable::Aggiorna();
    table::RefreshKeepingPosition(Links);
}

} // namespace corvan::treasury
