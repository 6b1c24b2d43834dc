/*
 * Lets the user add or change one CIG/CUP reference of an invoice, on top of the common row
 * dialog. The constructor lays out the fields and ties each code edit to the combo of its
 * register; load fills them from the row current in CIFattCigCup, and save passes them to a stored
 * function. Edit and combo update each other in both directions, and the shared flag m_syncing
 * stops one update from setting off the other. The row being modified must stay current from load
 * to save, because save reads its number again.
 */
#include "invoices/FrmDlgDettCigCup.h"

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DialogHelpers.h"
#include "invoices/DMIva.h"
#include "movements/MovementFormTools.h"
#include "values/TextHelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::invoices {

namespace {

using table::Field;
using table::Named;
QString L(const char* s) { return QString::fromUtf8(s); }

// The position stands for the stored kind: entry 0 is kind 1, entry 2 is kind 3. The texts are
// only marked here and are translated in retranslateUi, under the class's own context.
const char* const kTipologie[] = {QT_TRANSLATE_NOOP("corvan::invoices::TFormDlgDettCigCup", "1 - Ordine"),
                                  QT_TRANSLATE_NOOP("corvan::invoices::TFormDlgDettCigCup", "2 - Contratto"),
                                  QT_TRANSLATE_NOOP("corvan::invoices::TFormDlgDettCigCup", "3 - Convenzione")};

} // namespace

// The registers are read by the dialog's own two queries: a second expenditure data module would
// take the place of the expenditure form's one, which a form still open may be using.
TFormDlgDettCigCup::TFormDlgDettCigCup(const QString& idFatt, const QString& mode, QWidget* parent)
    : TDlgDettRow("FormDlgDettCigCup", idFatt, mode, parent)
{
    // The queries come before the controls, because codeRow hands m_cig and m_cup to the combos.
    CfCig = lookup("CfCig", L("SELECT * FROM CFCIG ORDER BY DESCIG"), {}, &m_cig, L("CODCIG"));
    CfCup = lookup("CfCup", L("SELECT * FROM CFCUP ORDER BY DESCUP"), {}, &m_cup, L("CODCUP"));

    auto* outer = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    m_lblTipologia = new QLabel(this);
    CBTipologia = Named(new QComboBox(this), "CBTipologia");
    // Blank entries hold the places; retranslateUi only changes their texts, so the selection
    // survives a change of language.
    for (int n = 0; n < 3; ++n)
        CBTipologia->addItem(QString());
    g->addWidget(m_lblTipologia, 0, 0);
    g->addWidget(CBTipologia, 0, 1);
    m_lblDocRif = new QLabel(this);
    EdtDocRif = Named(new controls::TCVEdit(this), "EdtDocRif");
    EdtDocRif->setMaxLength(20);
    g->addWidget(m_lblDocRif, 1, 0);
    g->addWidget(EdtDocRif, 1, 1);
    m_lblDataDocRif = new QLabel(this);
    EdtDataDocRif = Named(new controls::TCVDBDateTime(this), "EdtDataDocRif");
    g->addWidget(m_lblDataDocRif, 2, 0);
    g->addWidget(EdtDataDocRif, 2, 1);

    // Builds one row of edit, combo and clear button and hands the widgets back through the
    // reference parameters, so both calls must precede the connections below. The length limits
    // the edit and the pattern alike: 15 gives [A-Za-z0-9]{0,15}, which also accepts an empty
    // code.
    const auto codeRow = [&](int row, const char* edit, const char* combo, const char* button, int length, TDataSource* source,
                             const char* key, const char* shown, QLabel*& label, controls::TCVEdit*& e, controls::TCVDBLookupCombo*& c,
                             QToolButton*& b) {
        label = new QLabel(this);
        e = Named(new controls::TCVEdit(this), edit);
        e->setMaxLength(length);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[A-Za-z0-9]{0,%1}").arg(length)), e));
        c = table::Combo(this, combo, source, key, { L(shown), L(key) + L("\t20\tCodice") });
        c->setMinimumWidth(280);
        b = Named(new QToolButton(this), button);
        b->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
        g->addWidget(label, row, 0);
        g->addWidget(e, row, 1);
        g->addWidget(c, row, 2);
        g->addWidget(b, row, 3);
    };
    codeRow(3, "EdtCig", "DBLkCig", "BtnCancCig", 20, m_cig, "CODCIG", "DESCIG\t40\tDescrizione", m_lblCig, EdtCig, DBLkCig, BtnCancCig);
    codeRow(4, "EdtCup", "DBLkCup", "BtnCancCup", 15, m_cup, "CODCUP", "DESCUP\t40\tDescrizione", m_lblCup, EdtCup, DBLkCup, BtnCancCup);
    g->setColumnStretch(2, 1);
    outer->addLayout(g);
    addFoot(outer);

    connect(EdtCig, &QLineEdit::textChanged, this, [this] { codeTyped(EdtCig, DBLkCig, false); });
    connect(EdtCup, &QLineEdit::textChanged, this, [this] { codeTyped(EdtCup, DBLkCup, true); });
    for (auto [edit, combo] : {std::pair{EdtCig, DBLkCig}, std::pair{EdtCup, DBLkCup}})
        connect(combo, &controls::TCVDBLookupCombo::OnChange, this, [this, edit, combo] {
            // An emptied combo leaves the edit alone, so a typed code that the register lacks is
            // not wiped.
            if (m_syncing || combo->LookupValue().isEmpty())
                return;
            m_syncing = true;
            edit->SetText(combo->LookupValue());
            m_syncing = false;
        });
    for (auto [button, edit, combo] : {std::tuple{BtnCancCig, EdtCig, DBLkCig}, std::tuple{BtnCancCup, EdtCup, DBLkCup}})
        connect(button, &QToolButton::clicked, this, [this, edit, combo] {
            // Both sides are emptied by hand under the flag: for an empty CIG, codeTyped would
            // leave the old description in the combo.
            m_syncing = true;
            edit->SetText(QString());
            combo->SetLookupValue(QString());
            m_syncing = false;
        });

    forms::ApplySessionLanguage(this);
    retranslateUi();
}

TFormDlgDettCigCup::~TFormDlgDettCigCup() = default;

void TFormDlgDettCigCup::retranslateUi()
{
    TDlgDettRow::retranslateUi();
    setWindowTitle(tr("Dettaglio CIG/CUP"));
    m_lblTipologia->setText(tr("Tipologia"));
    for (int n = 0; n < 3; ++n)
        CBTipologia->setItemText(n, tr(kTipologie[n]));
    m_lblDocRif->setText(tr("Doc. Rif."));
    m_lblDataDocRif->setText(tr("Data Doc. Rif."));
    m_lblCig->setText(tr("CIG"));
    m_lblCup->setText(tr("CUP"));
    for (QToolButton* b : {BtnCancCig, BtnCancCup})
        b->setToolTip(tr("Cancella codice associato"));
}

QString TFormDlgDettCigCup::Tipologia() const { return QString::number(CBTipologia->currentIndex() + 1); }

// Runs at each change of a code edit's text and looks the trimmed code up in the combo's own table
// and key field. An empty code is handled like an unknown one.
void TFormDlgDettCigCup::codeTyped(controls::TCVEdit* edit, controls::TCVDBLookupCombo* combo, bool clearUnknown)
{
    if (m_syncing)
        return;
    m_syncing = true;
    const QString code = edit->GetText().trimmed();
    TDataSet* rows = combo->LookupTable()->dataSet();
    if (!code.isEmpty() && locateText(rows, combo->LookupField(), code))
        combo->SetLookupValue(code);
    else if (clearUnknown)
        combo->SetLookupValue(QString());
    m_syncing = false;
}

void TFormDlgDettCigCup::load()
{
    // A new row starts as kind 1; a loaded row replaces this below.
    CBTipologia->setCurrentIndex(0);
    TDMIva* iva = Iva();
    loadRow({CfCig, CfCup}, iva ? iva->CIFattCigCup : nullptr,
            [this](TDataSet* row) {
                const int kind = Field(row, "RIFXML").toInt();
                // Kinds 1 to 3 select entries 0 to 2. Another value, such as 7 or an empty field
                // read as 0, selects the third entry, and a later save then writes it as 3.
                CBTipologia->setCurrentIndex(kind >= 1 && kind <= 3 ? kind - 1 : 2);
                EdtDocRif->SetText(Field(row, "DOCRIF"));
                EdtDataDocRif->SetText(Field(row, "DTADOCRIF"));
                // Setting the codes runs codeTyped through textChanged, which selects the
                // descriptions, so the combos are not set here.
                EdtCig->SetText(Field(row, "CODCIG"));
                EdtCup->SetText(Field(row, "CODCUP"));
            },
            {});
    // the document has the focus at start
    EdtDocRif->setFocus();
}

void TFormDlgDettCigCup::unload()
{
    CfCig->close();
    CfCup->close();
}

bool TFormDlgDettCigCup::save()
{
    QStringList args{IdFatt()};
    // Only an update carries the row number, as its second argument; the arguments after it move
    // by one, so the kind is at index 2 in an update and at index 1 in an insert.
    if (IsModifica()) {
        TDMIva* iva = Iva();
        args << Field(iva ? iva->CIFattCigCup : nullptr, "NUMRIGA");
    }
    args << Tipologia() << EdtDocRif->GetText().trimmed() << BlankEmptyDate(EdtDataDocRif->GetText()) << EdtCig->GetText().trimmed()
         << EdtCup->GetText().trimmed() << GetSessionCode();
    return CallStoredFunction(proc(), L("pkIVAFattAliqRit"), IsModifica() ? L("fnCIFattCigCupTmpUpd") : L("fnCIFattCigCupTmpIns"), args);
}

int TFormDlgDettCigCup::ShowForm(const QString& idFatt, const QString& mode) { return Run<TFormDlgDettCigCup>(idFatt, mode); }

} // namespace corvan::invoices
