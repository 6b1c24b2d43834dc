/*
 * Wires the edit panel of the reasons grid to the base table form, handing it the dataset, the key
 * columns, the stored functions and the link of each edit to its column. The constructor does this
 * wiring once, and Open then opens the dataset, labels its fields and loads the current record.
 * Confirming goes through the override here, which settles the validity of a typed code before the
 * base carries on. An insert takes its arguments from InsCall. The side is part of the key, so its
 * radio group is enabled only while inserting.
 */
#include "petty_cash/FrmCausaliEconomato.h"

#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/GridColours.h"
#include "database/petty_cash/PettyCashBoxCalls.h"
#include "petty_cash/PettyCashForms.h"
#include "petty_cash/data/DMEconomato.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>

namespace corvan::petty_cash {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
}

TFormCausaliEconomato::TFormCausaliEconomato(TDMEconomato* dm, QWidget* parent) : TFormTable(parent)
{
    setObjectName(L("FormCausaliEconomato"));
    // A module made here is kept by m_own for the life of the form; one passed in stays the
    // caller's and must outlive the form, because the destructor still uses it.
    if (!dm) {
        m_own = std::make_unique<TDMEconomato>(PettyCashSession());
        dm = m_own.get();
    }
    m_dm = dm;
    SetStoredProc(PettyCashProc());
    table::ApplyGridColours(DBGrid);

    auto* box = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP("Gestione Causali Economato"), tr);
    (new QHBoxLayout(EditPanel))->addWidget(box);
    auto* grid = new QGridLayout(box);
    EdtCodCausale = new controls::TCVEdit(box);
    EdtCodCausale->setObjectName(L("EdtCodCausale"));
    EdtCodCausale->setMaxLength(9);
    // Digits only, nine at most, so the largest code is 999999999. The pattern also accepts an
    // empty text, so it does not enforce that a code is given.
    EdtCodCausale->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,9}")), EdtCodCausale));
    EdtCodCausale->SetMandatory(true);
    EdtCodCausale->SetDataSource(m_dm->DSCAUSALI);
    EdtCodCausale->SetDataField(L("CODCAUSALE"));
    EdtCodCausale->SetValidateOnExit(true);
    EdtCodCausale->EnabledValidation = true;
    EdtDesCausale = new controls::TCVEdit(box);
    EdtDesCausale->setObjectName(L("EdtDesCausale"));
    EdtDesCausale->SetMandatory(true);
    EdtDesCausale->SetMultiLanguage(true);
    EdtDesCausale->setMinimumWidth(EdtDesCausale->fontMetrics().averageCharWidth() * 50);
    RgpTipoCausale = new controls::TCVRadioGroup(box);
    RgpTipoCausale->setObjectName(L("RgpTipoCausale"));
    // Paired by position with the labels set in retranslateUi: index 0 is S and "Spesa", index 1
    // is E and "Entrata". Changing one order without the other would store the wrong side.
    RgpTipoCausale->Values = {L("S"), L("E")};
    auto* lCode = TrCaption(new QLabel(box), QT_TR_NOOP("Codice"), tr);
    lCode->setBuddy(EdtCodCausale);
    auto* lDes = TrCaption(new QLabel(box), QT_TR_NOOP("Descrizione"), tr);
    lDes->setBuddy(EdtDesCausale);
    grid->addWidget(lCode, 0, 0);
    grid->addWidget(EdtCodCausale, 0, 1);
    grid->addWidget(RgpTipoCausale, 0, 2, 2, 1);
    grid->addWidget(lDes, 1, 0);
    grid->addWidget(EdtDesCausale, 1, 1);
    grid->setColumnStretch(1, 1);

    SetEntity(table::TEntityCalls::of<sf::fnECCausaliIns, sf::fnECCausaliUpd, sf::fnECCausaliDel,
        sf::fnECCausaliRLkDph, sf::fnECCausaliRls>());
    SetMainDataSet(m_dm->ECCAUSALI);
    SetKeyColumns({L("APP"), L("CODCAUSALE")});
    SetEditsOnlyWhileEditing(true);
    // The side carries no flag, the code is for searching and for the key, and of the three only
    // the description is marked for update.
    AddField(RgpTipoCausale, L("APP"), 0);
    AddField(EdtCodCausale, L("CODCAUSALE"), table::FieldSearch | table::FieldKeyEdit);
    AddField(EdtDesCausale, L("DESCAUSALE"), table::FieldUpd | table::FieldSearch);
    DBGrid->SetColumns({L("APP"), L("CODCAUSALE"), L("DESCAUSALE")});
    // Each opening of the dataset sets the titles again; the direct call below covers the time
    // before the first opening.
    connect(m_dm->ECCAUSALI, &TDataSet::afterOpen, this, [this] { retranslateUi(); });
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TFormCausaliEconomato::~TFormCausaliEconomato()
{
    // The dataset is closed and detached while the module still exists: a module held by m_own is
    // destroyed right after this body, before the base destructor runs.
    m_dm->ECCAUSALI->close();
    SetMainDataSet(nullptr);
}

void TFormCausaliEconomato::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    // Declared before the form, so it is destroyed after it.
    TDMEconomato dm(PettyCashSession());
    TFormCausaliEconomato form(&dm);
    form.Setup(caption, user, rights);
    form.Open();
    RunForm(form);
}

void TFormCausaliEconomato::Open()
{
    m_dm->ECCAUSALI->open();
    LabelFields(m_dm->ECCAUSALI, {{"APP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "App.")},
                                  {"CODCAUSALE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Codice")},
                                  {"DESCAUSALE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")}});
    LoadRecord();
    UpdateControls();
    DBGrid->setFocus();
}

bool TFormCausaliEconomato::Conferma()
{
    // Only a non-empty code is marked valid; an empty one keeps the state its own checks gave it.
    if (Mode() == table::ModeInserimento && !EdtCodCausale->GetText().trimmed().isEmpty())
        EdtCodCausale->Valid = true;
    return TFormTable::Conferma();
}

// With "Entrata" chosen and 12 typed, APP is E and CODCAUSALE is 12.
TStoredCall TFormCausaliEconomato::InsCall() const
{
    // the code is typed: no slot for a new key
    return TStoredCall::of<sf::fnECCausaliIns>({ .APP = RgpTipoCausale->GetValue(),
        .CODCAUSALE = sf::Integer::entered(EdtCodCausale->GetText().trimmed()),
        .DESCAUSALE = EdtDesCausale->GetText().trimmed() });
}

void TFormCausaliEconomato::UpdateControls()
{
    TFormTable::UpdateControls();
    if (RgpTipoCausale)
        RgpTipoCausale->setEnabled(Mode() == table::ModeInserimento);
}

void TFormCausaliEconomato::retranslateUi()
{
    TFormTable::retranslateUi();
    if (RgpTipoCausale) {
        // The choice is read before the labels are replaced and put back afterwards: 1 stays 1,
        // while -1, nothing chosen, becomes 0, "Spesa".
        const int index = RgpTipoCausale->ItemIndex();
        RgpTipoCausale->SetItems({tr("Spesa"), tr("Entrata")});
        RgpTipoCausale->SetItemIndex(index < 0 ? 0 : index);
    }
    if (DBGrid)
        DBGrid->SetColumnTitles({{"APP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "App.")},
                                 {"CODCAUSALE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Codice")},
                                 {"DESCAUSALE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")}});
}

} // namespace corvan::petty_cash
