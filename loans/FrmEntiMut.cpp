/*
 * Edits the table of lending bodies on a single panel: a code given by the database, a
 * description, and a creditor entered either as a code or through a combo. The constructor builds
 * the panel and hands the base class the stored calls, data set, key and fields it works with,
 * while InsCall and UpdCall turn the edits into call parameters when the base class asks for them.
 * ShowForm sets up, opens and runs the form over its own data module, which has to outlive it.
 */
#include "loans/FrmEntiMut.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "database/loans/LoanCalls.h"
#include "loans/DMMutui.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpressionValidator>

namespace corvan::loans {

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
} // namespace

// Null when there is no main data module. The wizard that generates the orders uses this call
// object too.
TCVStoredProc* LoansProc() { return DMMain ? &DMMain->Stored : nullptr; }

TFormEntiMut::TFormEntiMut(TDMMutui* dm, QWidget* parent) : table::TFormTable(parent), m_dm(dm)
{
    SetUserBlanks(table::UserBlanks::Two);
    setObjectName(S("FormEntiMut"));
    DBGrid->setObjectName(S("DBGrid"));
    auto* group = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Enti mutuanti "), tr);
    auto* outer = new QGridLayout(EditPanel);
    outer->addWidget(group, 0, 0);
    auto* g = new QGridLayout(group);
    EdtCodMutuo = new controls::TCVEdit(group);
    EdtCodMutuo->setObjectName(S("EdtCodMutuo"));
    // Read-only because the insert call carries no code, and UpdCall takes it from the key, not
    // from this edit.
    EdtCodMutuo->setReadOnly(true);
    EdtDesMutuo = new controls::TCVEdit(group);
    EdtDesMutuo->setObjectName(S("EdtDesMutuo"));
    EdtDesMutuo->SetMandatory(true);
    EdtDesMutuo->SetMultiLanguage(true);
    EdtDesMutuo->setMaxLength(255);
    EdtIdCred = new controls::TCVEdit(group);
    EdtIdCred->setObjectName(S("EdtIdCred"));
    EdtIdCred->SetMandatory(true);
    EdtIdCred->setMaxLength(9);
    EdtIdCred->setValidator(new QRegularExpressionValidator(QRegularExpression(S("[A-Za-z0-9]{0,9}")), EdtIdCred));
    EdtIdCred->SetLookupSource(m_dm->DSCredDeb);
    EdtIdCred->SetLookupField(S("IDCREDDEB"));
    EdtIdCred->SetValidateOnChange(true);
    EdtIdCred->EnabledValidation = true;
    CBIdCred = new controls::TCVDBLookupCombo(group);
    CBIdCred->setObjectName(S("CBIdCred"));
    CBIdCred->SetLookupTable(m_dm->DSCredDeb);
    CBIdCred->SetLookupField(S("IDCREDDEB"));
    CBIdCred->SetSelected({S("DENOMINAZIONE\t40\tDenominazione")});
    // Writing the capitals back fires textChanged again, and that second pass, where text and
    // capitals agree, is the one that moves the combo. Typing "12a" first becomes "12A", then the
    // creditor is looked up.
    connect(EdtIdCred, &QLineEdit::textChanged, this, [this](const QString& t) {
        const QString upper = t.toUpper();
        if (upper != t)
            EdtIdCred->setText(upper);
        else if (CBIdCred->LookupValue() != t)
            // a code that is no active creditor leaves the combo empty
            CBIdCred->SetLookupValue(!t.isEmpty() && m_dm->CFCredDeb->locate(S("IDCREDDEB"), t.toLongLong()) ? t : QString());
    });
    // The comparison ends the exchange between the two controls: once both hold the same code
    // neither writes to the other.
    connect(CBIdCred, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (CBIdCred->LookupValue() != EdtIdCred->GetText())
            EdtIdCred->SetText(CBIdCred->LookupValue());
    });
    const auto line = [&](int row, const char* caption, QWidget* w, QWidget* beside = nullptr) {
        auto* l = TrCaption(new QLabel(group), caption, tr);
        l->setBuddy(w);
        g->addWidget(l, row, 0);
        g->addWidget(w, row, 1);
        if (beside)
            g->addWidget(beside, row, 2);
    };
    line(0, QT_TR_NOOP("Codice"), EdtCodMutuo);
    line(1, QT_TR_NOOP("Descrizione"), EdtDesMutuo);
    line(2, QT_TR_NOOP("Ente"), EdtIdCred, CBIdCred);
    g->setColumnStretch(2, 1);

    SetEntity(table::TEntityCalls::of<sf::fnMUEntiMutuantiIns, sf::fnMUEntiMutuantiUpd,
        sf::fnMUEntiMutuantiDel, sf::fnMUEntiMutuantiRLkDph, sf::fnMUEntiMutuantiRls>());
    SetStoredProc(LoansProc());
    SetMainDataSet(m_dm->MUENTIMUTUANTI);
    SetKeyColumns({S("IDENTEMUTUANTE")});
    SetEditsOnlyWhileEditing(true);
    AddField(EdtCodMutuo, S("IDENTEMUTUANTE"), table::FieldSearch);
    AddField(EdtDesMutuo, S("DESENTEMUTUANTE"));
    AddField(EdtIdCred, S("IDCREDDEB"));
    retranslateUi();
}

// The base destructor runs after this body, so the main data set is taken away from it here. The
// data sets belong to the data module, which must still exist at this point.
TFormEntiMut::~TFormEntiMut()
{
    m_dm->MUENTIMUTUANTI->close();
    m_dm->CFCredDeb->close();
    SetMainDataSet(nullptr);
}

void TFormEntiMut::retranslateUi()
{
    table::TFormTable::retranslateUi();
    RetranslateCaptions(this);
}

// The creditors are opened before the bodies because LoadRecord fills the creditor edit, whose
// handler looks the code up in CFCredDeb to set the combo.
void TFormEntiMut::Open()
{
    m_dm->CFCredDeb->open();
    m_dm->MUENTIMUTUANTI->open();
    m_dm->MUENTIMUTUANTI->fieldByName(S("IDENTEMUTUANTE"))->setDisplayLabel(tr("Codice"));
    m_dm->MUENTIMUTUANTI->fieldByName(S("DESENTEMUTUANTE"))->setDisplayLabel(tr("Ente mutuante"));
    m_dm->MUENTIMUTUANTI->fieldByName(S("IDCREDDEB"))->setDisplayLabel(tr("Ente"));
    DBGrid->SetColumns({S("IDENTEMUTUANTE"), S("DESENTEMUTUANTE")});
    LoadRecord();
    UpdateControls();
}

TStoredCall TFormEntiMut::InsCall() const
{
    return TStoredCall::of<sf::fnMUEntiMutuantiIns>({ .DESENTEMUTUANTE = EdtDesMutuo->GetText().trimmed(),
        .IDCREDDEB = sf::Integer::entered(EdtIdCred->GetText().trimmed()) });
}

// The key of the locked row comes first, so that the update goes to the row that was locked; the
// current key values serve when no lock key is held. With neither, value(0) yields an empty
// string.
TStoredCall TFormEntiMut::UpdCall() const
{
    const QStringList key = LockedKey().isEmpty() ? KeyValues() : LockedKey();
    return TStoredCall::of<sf::fnMUEntiMutuantiUpd>({ .IDENTEMUTUANTE = sf::Integer::entered(key.value(0)),
        .DESENTEMUTUANTE = EdtDesMutuo->GetText().trimmed(),
        .IDCREDDEB = sf::Integer::entered(EdtIdCred->GetText().trimmed()) });
}

// The data module is declared before the form, so it is destroyed after it, and the form's
// destructor can still close its data sets.
void TFormEntiMut::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TDMMutui dm(DMMain ? DMMain->Connection : nullptr);
    TFormEntiMut form(&dm);
    form.Setup(caption, user, rights);
    form.Open();
    form.exec();
}

} // namespace corvan::loans
