/*
 * Adds or changes one withholding row of an invoice, with the amounts worked out by the server.
 * Choosing a type makes its row current in the data module's CfTipiRitenute, and showPanels reads
 * the rates from that row to decide which result panels appear. Calcola sends the type and taxable
 * amount to a stored function, fills the amounts from its outputs and remembers the taxable amount
 * used. save refuses to write unless that calculation still matches what is shown, so a loaded row
 * too must be calculated again before it can be confirmed.
 */
#include "invoices/FrmDlgDettRit.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DialogHelpers.h"
#include "invoices/DMIva.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::invoices {

namespace {

using table::AmountOf;
using table::Field;
using table::Named;
QString L(const char* s) { return QString::fromUtf8(s); }

// Reads a rate from the current row of the types, so the wanted type must have been located first.
// A missing query, a missing column and a null value all give 0, which hides the panel concerned.
double Rate(TDataSet* types, const char* column)
{
    TField* f = types ? types->findField(L(column)) : nullptr;
    return f && !f->isNull() ? f->asFloat() : 0.0;
}

} // namespace

TFormDlgDettRit::TFormDlgDettRit(const QString& idFatt, const QString& mode, QWidget* parent)
    : TDlgDettRow("FormDlgDettRit", idFatt, mode, parent)
{
    TDMIva* iva = Iva();
    // The combo works on the data module's own query, the same one that typeValid searches and
    // showPanels reads.
    m_types = new TDataSource(iva ? iva->CfTipiRitenute : nullptr, this);

    auto* outer = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    m_lblCodRit = new QLabel(this);
    EdtCodRit = Named(new controls::TCVEdit(this), "EdtCodRit");
    EdtCodRit->SetMandatory(true);
    EdtCodRit->setMaximumWidth(80);
    DBLkRit = table::Combo(
        this, "DBLkRit", m_types, "IDTIPORIT", { L("DESTIPORIT\t40\tDescrizione"), L("IDTIPORIT\t6\tCod.") });
    DBLkRit->SetMultiLanguage(true);
    DBLkRit->SetMandatory(true);
    DBLkRit->setMinimumWidth(300);
    g->addWidget(m_lblCodRit, 0, 0);
    g->addWidget(EdtCodRit, 0, 1);
    g->addWidget(DBLkRit, 0, 2);
    m_lblImponibile = new QLabel(this);
    EdtImponibile = Named(new controls::TCVCurrencyEdit(this), "EdtImponibile");
    EdtImponibile->SetMandatory(true);
    BtnCalcola = Named(new QPushButton(this), "BtnCalcola");
    BtnCalcola->setAutoDefault(false);
    g->addWidget(m_lblImponibile, 1, 0);
    g->addWidget(EdtImponibile, 1, 1);
    g->addWidget(BtnCalcola, 1, 2, Qt::AlignLeft);
    g->setColumnStretch(2, 1);
    outer->addLayout(g);

    // Builds one box with a rate and an amount. The rate is disabled because it comes from the
    // type, while the amount can still be edited, and save sends whatever it holds then.
    const auto panel = [&](QWidget* parent, const char* name, const char* rate, const char* amount, QGroupBox*& box,
                           controls::TCVCurrencyEdit*& rateEdit, controls::TCVCurrencyEdit*& amountEdit) {
        box = Named(new QGroupBox(parent), name);
        auto* row = new QHBoxLayout(box);
        rateEdit = Named(new controls::TCVCurrencyEdit(box), rate);
        rateEdit->SetPercentage(true);
        rateEdit->SetEnabled(false);
        rateEdit->setMaximumWidth(90);
        amountEdit = Named(new controls::TCVCurrencyEdit(box), amount);
        row->addWidget(rateEdit);
        row->addWidget(amountEdit, 1);
        return box;
    };
    PnlRit = Named(new QWidget(this), "PnlRit");
    auto* pair = new QHBoxLayout(PnlRit);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->addWidget(panel(PnlRit, "GrpImpAss", "EdtPercAss", "EdtImpAss", GrpImpAss, EdtPercAss, EdtImpAss));
    pair->addWidget(panel(PnlRit, "GrpImpEffRit", "EdtPercRit", "EdtImpEffRit", GrpImpEffRit, EdtPercRit, EdtImpEffRit));
    outer->addWidget(PnlRit);
    m_others = new QGridLayout;
    // These four boxes are created without a place in the grid; showPanels puts them there, since
    // the cells depend on which of them are shown.
    panel(this, "GrpImpINPS", "EdtPercINPS", "EdtImpINPS", GrpImpINPS, EdtPercINPS, EdtImpINPS);
    panel(this, "GrpImpReg", "EdtPercReg", "EdtImpReg", GrpImpReg, EdtPercReg, EdtImpReg);
    panel(this, "GrpImpProv", "EdtPercProv", "EdtImpProv", GrpImpProv, EdtPercProv, EdtImpProv);
    panel(this, "GrpImpCom", "EdtPercCom", "EdtImpCom", GrpImpCom, EdtPercCom, EdtImpCom);
    outer->addLayout(m_others);
    outer->addStretch(1);
    addFoot(outer);

    mirror(EdtCodRit, DBLkRit, [this] { typeChanged(); });
    connect(EdtImponibile, &QLineEdit::editingFinished, this, [this] { Calcola(); });
    connect(BtnCalcola, &QPushButton::clicked, this, [this] { Calcola(); });
    // In an insertion a change of type calculates at once; in a modification it only voids the
    // calculation, so the button is offered there. Leaving the taxable amount calculates in both
    // modes.
    BtnCalcola->setVisible(IsModifica());
    // No type is entered yet, so this first call hides the panels and gives the four boxes their
    // cells.
    showPanels();

    forms::ApplySessionLanguage(this);
    retranslateUi();
}

void TFormDlgDettRit::retranslateUi()
{
    TDlgDettRow::retranslateUi();
    setWindowTitle(tr("Dettaglio Ritenuta"));
    m_lblCodRit->setText(tr("Cod. Ritenuta"));
    m_lblImponibile->setText(tr("Imponibile"));
    BtnCalcola->setText(tr("Calcola Ritenute"));
    GrpImpAss->setTitle(tr("Assoggettabile a ritenuta"));
    GrpImpEffRit->setTitle(tr("Applicata a ritenuta"));
    GrpImpINPS->setTitle(tr("Calcolo I.N.P.S."));
    GrpImpReg->setTitle(tr("Addizionale Regionale"));
    GrpImpProv->setTitle(tr("Addizionale Provinciale"));
    GrpImpCom->setTitle(tr("Addizionale Comunale"));
}

// Besides answering, this moves CfTipiRitenute to the type found. Callers that read rates
// afterwards rely on that position. An empty code is never valid.
bool TFormDlgDettRit::typeValid() const
{
    TDMIva* iva = Iva();
    const QString code = EdtCodRit->GetText().trimmed();
    return iva && !code.isEmpty() && locateText(iva->CfTipiRitenute, L("IDTIPORIT"), code);
}

void TFormDlgDettRit::showPanels()
{
    TDMIva* iva = Iva();
    // Must come before any rate is read, because it makes the entered type the current row.
    const bool valid = typeValid();
    TDataSet* types = iva ? iva->CfTipiRitenute : nullptr;
    const struct {
        QWidget* panel;
        const char* rate;
    } panels[] = {{PnlRit, "PERCASS"}, {GrpImpINPS, "PERCINPS"}, {GrpImpReg, "PERCREG1"}, {GrpImpProv, "PERCPROV1"}, {GrpImpCom, "PERCCOM"}};
    // Counts the boxes shown so far, two to a row. With only INPS and the municipal surcharge on,
    // INPS takes row 0, column 0 and the other row 0, column 1. A hidden box does not advance the
    // count, so the next one shares its cell.
    int shown = 0;
    for (const auto& p : panels) {
        const bool on = valid && Rate(types, p.rate) != 0.0;
        p.panel->setVisible(on);
        // the surcharges shown close up two by two
        if (p.panel != PnlRit) {
            m_others->removeWidget(p.panel);
            m_others->addWidget(p.panel, shown / 2, shown % 2);
            shown += on ? 1 : 0;
        }
    }
    // The rate edits are filled even in hidden panels, and emptied when the type is not valid, so
    // no rate of an earlier type remains.
    const std::pair<controls::TCVCurrencyEdit*, const char*> rates[] = {{EdtPercAss, "PERCASS"},   {EdtPercRit, "PERCRIT"},
                                                                        {EdtPercINPS, "PERCINPS"}, {EdtPercReg, "PERCREG1"},
                                                                        {EdtPercProv, "PERCPROV1"}, {EdtPercCom, "PERCCOM"}};
    for (const auto& [edit, column] : rates) {
        if (valid)
            edit->SetValue(Rate(types, column));
        else
            edit->SetText(QString());
    }
}

void TFormDlgDettRit::typeChanged()
{
    // The mark is cleared first, because Calcola may return early, for example while the taxable
    // amount is still zero, and the old result must not count for the new type.
    m_calculated = false;
    showPanels();
    if (!IsModifica())
        Calcola();
}

// After a calculation on 1000.00, changing the taxable amount to 1200.00 voids it, and typing
// 1000.00 again restores it as long as the type was not changed.
bool TFormDlgDettRit::Calculated() const { return m_calculated && EdtImponibile->GetAmount() == m_calculatedOn; }

bool TFormDlgDettRit::Calcola()
{
    if (!typeValid() || EdtImponibile->GetAmount().isZero())
        return false;
    const Amount taxable = EdtImponibile->GetAmount();
    // Indexes 0 to 2 are inputs and the six question marks at 3 to 8 are outputs, which the call
    // replaces in args.
    QStringList args{EdtCodRit->GetText().trimmed(), EdtImponibile->GetText(), GetSessionCode(), L("?"), L("?"), L("?"), L("?"), L("?"), L("?")};
    // On failure the amounts shown and the earlier mark stay as they were.
    if (!CallStoredFunction(proc(), L("pkIVAFattAliqRit"), L("fnCalcImpDettRit"), args))
        return false;
    // An output that cannot be read as an amount counts as zero. For the subject share, a taxable
    // amount of 1000.00 with 200.00 at index 4 gives 800.00.
    const auto out = [&](int index) { return Amount::parse(args.value(index)).value_or(Amount()); };
    EdtImpEffRit->SetAmount(out(3));
    // the server gives the share not subject to withholding
    EdtImpAss->SetAmount(taxable - out(4));
    EdtImpINPS->SetAmount(out(5));
    EdtImpReg->SetAmount(out(6));
    EdtImpProv->SetAmount(out(7));
    EdtImpCom->SetAmount(out(8));
    m_calculated = true;
    m_calculatedOn = taxable;
    return true;
}

void TFormDlgDettRit::load()
{
    TDMIva* iva = Iva();
    if (!iva)
        return;
    loadRow({iva->CfTipiRitenute}, iva->CIRitenute,
            [this](TDataSet* row) {
                EdtCodRit->SetText(Field(row, "IDTIPORIT"));
                const std::pair<controls::TCVCurrencyEdit*, const char*> amounts[] = {
                    {EdtImponibile, "IMPORTO"}, {EdtImpAss, "IMPNSOGG"}, {EdtImpEffRit, "IMPRIT"}, {EdtImpINPS, "IMPINPS"},
                    {EdtImpReg, "IMPREG1"},     {EdtImpProv, "IMPPROV1"}, {EdtImpCom, "IMPCOM"}};
                for (const auto& [edit, field] : amounts)
                    edit->SetAmount(AmountOf(row, field));
            },
            {EdtCodRit, DBLkRit});
    // Shows the panels for the loaded type; the amounts were already taken from the row and are
    // not recalculated.
    showPanels();
    // The loaded amounts do not count as a calculation, so save asks for a new one even if nothing
    // was changed.
    m_calculated = false;
}

bool TFormDlgDettRit::save()
{
    if (!Calculated()) {
        ShowMsgDlg(tr("Dettaglio Ritenute"), tr("Non e` stata calcolata la ritenuta e/o l`importo della ritenuta e` nullo"), IconWarning, BtnOk);
        return false;
    }
    QStringList args{IdFatt(), EdtCodRit->GetText().trimmed()};
    // The stored functions take these by position: the withholding comes before the subject share,
    // unlike the order on screen.
    for (controls::TCVCurrencyEdit* e : {EdtImponibile, EdtImpEffRit, EdtImpAss, EdtImpINPS, EdtImpReg, EdtImpProv, EdtImpCom})
        args << e->GetText();
    args << GetSessionCode();
    return CallStoredFunction(proc(), L("pkIVAFattAliqRit"), IsModifica() ? L("fnCIDettRitTmpUpd") : L("fnCIDettRitTmpIns"), args);
}

int TFormDlgDettRit::ShowForm(const QString& idFatt, const QString& mode) { return Run<TFormDlgDettRit>(idFatt, mode); }

} // namespace corvan::invoices
