/*
 * Edits one line of a petty-cash voucher, on the expense or the revenue side, and writes it
 * through a stored function. ShowForm builds the dialog; its constructor lays out the fields,
 * opens the data module's shared lists for the side, and then loads the line or starts an unlinked
 * one. The linked movement and invoice appear only as labels: the ids in m_movement and m_invoice
 * are what Conferma sends. The side given at the start picks the queries, parameter names and
 * stored package throughout, so it must stay the same while the dialog lives.
 */
#include "petty_cash/FrmDlgDettBEc.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"
#include "economic/cost_centres/FrmDlgDettCdC.h"
#include "expenditure/FrmDlgImpBEc.h"
#include "petty_cash/FrmDlgAccBEc.h"
#include "petty_cash/PettyCashForms.h"
#include "petty_cash/data/DMEconomato.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace corvan::petty_cash {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
TFormDlgDettBEc::Driver g_driver;

// A null dataset or a column the query lacks gives an empty string, so a caller need not check for
// either.
QString Text(TDataSet* d, const char* field)
{
    const TField* f = d ? d->findField(L(field)) : nullptr;
    return f ? table::ShownText(f) : QString();
}

} // namespace

TFormDlgDettBEc::Driver TFormDlgDettBEc::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

// Expects a valid dm, which ShowForm checks beforehand. Only the mode MODIFICA loads an existing
// line; with any other the line number goes unused and the dialog starts empty.
TFormDlgDettBEc::TFormDlgDettBEc(Side side, TDMEconomato* dm, const QString& mode, const QString& voucher, const QString& line,
                                 const QString& party)
    : m_side(side), m_dm(dm), m_mode(mode), m_voucher(voucher), m_line(line), m_party(party)
{
    setObjectName(side == Side::Spesa ? L("FormDlgDettBEc") : L("FormDlgDettBEcEntrata"));
    auto* root = new QVBoxLayout(this);
    const auto edit = [](QWidget* parent, const char* name) {
        auto* e = new controls::TCVEdit(parent);
        e->setObjectName(L(name));
        return e;
    };
    const auto label = [](QWidget* parent, const char* name) {
        auto* l = new QLabel(parent);
        l->setObjectName(L(name));
        return l;
    };

    auto* head = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Dati del Buono"), tr);
    auto* hg = new QGridLayout(head);
    edtnumbuono = edit(head, "edtnumbuono");
    EdtData = edit(head, "EdtData");
    EdtImpTotBuono = new controls::TCVCurrencyEdit(head);
    EdtImpTotBuono->setObjectName(L("EdtImpTotBuono"));
    // Facts of the voucher, shown for reference: they are filled from the side's list further down
    // and are not sent by Conferma.
    for (QWidget* w : std::initializer_list<QWidget*>{edtnumbuono, EdtData, EdtImpTotBuono})
        w->setEnabled(false);
    hg->addWidget(TrCaption(new QLabel(head), QT_TR_NOOP("Buono n°"), tr), 0, 0);
    hg->addWidget(edtnumbuono, 0, 1);
    hg->addWidget(TrCaption(new QLabel(head), QT_TR_NOOP("Emesso il "), tr), 0, 2);
    hg->addWidget(EdtData, 0, 3);
    hg->addWidget(TrCaption(new QLabel(head), QT_TR_NOOP("Importo Totale Buono"), tr), 0, 4);
    hg->addWidget(EdtImpTotBuono, 0, 5);
    root->addWidget(head);

    auto* det = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Dati Dettaglio Buono"), tr);
    auto* dg = new QGridLayout(det);
    EdtOggDettBEc = edit(det, "EdtOggDettBEc");
    EdtOggDettBEc->SetMultiLanguage(true);
    EdtImpDettBEc = new controls::TCVCurrencyEdit(det);
    EdtImpDettBEc->setObjectName(L("EdtImpDettBEc"));
    EdtImpDettBEc->SetMandatory(true);
    // A new line starts at zero, which Conferma refuses, so an amount has to be entered.
    EdtImpDettBEc->SetText(L("0,00"));
    EdtCodCausale = edit(det, "EdtCodCausale");
    EdtCodCausale->setMaxLength(9);
    EdtCodCausale->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,9}")), EdtCodCausale));
    EdtCodCausale->SetMandatory(true);
    EdtCodCausale->SetLookupSource(dm->DSCAUSALI);
    EdtCodCausale->SetLookupField(L("CODCAUSALE"));
    EdtCodCausale->SetValidateOnChange(true);
    EdtCodCausale->EnabledValidation = true;
    DBLkpDesCas = new controls::TCVDBLookupCombo(det);
    DBLkpDesCas->setObjectName(L("DBLkpDesCas"));
    DBLkpDesCas->SetLookupTable(dm->DSCAUSALI);
    DBLkpDesCas->SetLookupField(L("CODCAUSALE"));
    DBLkpDesCas->SetSelected({L("DESCAUSALE\t40\tDescrizione"), L("CODCAUSALE\t9\tCodice")});
    dg->addWidget(TrCaption(new QLabel(det), QT_TR_NOOP("Oggetto"), tr), 0, 0);
    dg->addWidget(EdtOggDettBEc, 0, 1, 1, 3);
    dg->addWidget(TrCaption(new QLabel(det), QT_TR_NOOP("Importo Dettaglio Buono"), tr), 1, 0);
    dg->addWidget(EdtImpDettBEc, 1, 1);
    dg->addWidget(TrCaption(new QLabel(det), QT_TR_NOOP("Causale"), tr), 2, 0);
    {
        // a short code and the reason's description in the room left, as wide as its longest
        auto* rr = new QHBoxLayout;
        EdtCodCausale->setMaximumWidth(90);
        DBLkpDesCas->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        rr->addWidget(EdtCodCausale);
        rr->addWidget(DBLkpDesCas, 1);
        dg->addLayout(rr, 2, 1, 1, 3);
    }
    root->addWidget(det);

    auto* fin = TrCaption(new QGroupBox(this), QT_TR_NOOP("Collegamento alla Contabilità Finanziaria"), tr);
    auto* fg = new QGridLayout(fin);
    Label16 = side == Side::Spesa ? LookUpLink(fin, "Label16", QT_TR_NOOP("Impegno n°"), tr) : LookUpLink(fin, "Label16", QT_TR_NOOP("Acc. n°"), tr);
    LblNumMov = label(fin, "LblNumMov");
    LblEserMov = label(fin, "LblEserMov");
    LblDataMov = label(fin, "LblDataMov");
    LblImpMov = label(fin, "LblImpMov");
    LblAtto = label(fin, "LblAtto");
    LblCapArt = label(fin, "LblCapArt");
    LblDesCap = label(fin, "LblDesCap");
    LkCdC = LookUpLink(fin, "LkCdC", QT_TR_NOOP("C.d.C."), tr);
    EdtLkCdc = edit(fin, "EdtLkCdc");
    EdtLkCdc->setMaxLength(4);
    EdtLkCdc->SetLookupSource(dm->DSVWFRMCFCENTRIDICOSTORICDES);
    EdtLkCdc->SetLookupField(L("CODCDC"));
    EdtLkCdc->SetValidateOnChange(true);
    EdtLkCdc->EnabledValidation = true;
    EdtCDCImpImp = new controls::TCVDBLookupCombo(fin);
    EdtCDCImpImp->setObjectName(L("EdtCDCImpImp"));
    EdtCDCImpImp->SetLookupTable(dm->DSVWFRMCFCENTRIDICOSTORICDES);
    EdtCDCImpImp->SetLookupField(L("CODCDC"));
    EdtCDCImpImp->SetSelected({L("DESCDC\t50\tDescr. C.C.R."), L("CODCDC\t4\tCodice")});
    fg->addWidget(Label16, 0, 0);
    fg->addWidget(LblNumMov, 0, 1);
    fg->addWidget(TrCaption(new QLabel(fin), QT_TR_NOOP("Esercizio"), tr), 0, 2);
    fg->addWidget(LblEserMov, 0, 3);
    fg->addWidget(TrCaption(new QLabel(fin), QT_TR_NOOP("del"), tr), 0, 4);
    fg->addWidget(LblDataMov, 0, 5);
    fg->addWidget(TrCaption(new QLabel(fin), QT_TR_NOOP("Importo"), tr), 0, 6);
    fg->addWidget(LblImpMov, 0, 7);
    fg->addWidget(TrCaption(new QLabel(fin), QT_TR_NOOP("Atto"), tr), 1, 0);
    fg->addWidget(LblAtto, 1, 1, 1, 7);
    fg->addWidget(TrCaption(new QLabel(fin), QT_TR_NOOP("Cap."), tr), 2, 0);
    fg->addWidget(LblCapArt, 2, 1);
    fg->addWidget(LblDesCap, 2, 2, 1, 6);
    fg->addWidget(LkCdC, 3, 0);
    fg->addWidget(EdtLkCdc, 3, 1);
    fg->addWidget(EdtCDCImpImp, 3, 2, 1, 6);
    BtnCentriZorak = TrCaption(new QPushButton(fin), QT_TR_NOOP("Gestione Centri ZORAK"), tr);
    BtnCentriZorak->setObjectName(L("BtnCentriZorak"));
    fg->addWidget(BtnCentriZorak, 4, 0, 1, 2);
    root->addWidget(fin);
    // the split belongs to a saved line: changed lines only
    BtnCentriZorak->setEnabled(mode == QLatin1String("MODIFICA"));
    connect(BtnCentriZorak, &QPushButton::clicked, this, [this] {
        economic::TFormDlgDettCdC::ShowForm(false, m_voucher, m_line, m_side == Side::Spesa ? 3 : 4);
    });

    auto* inv = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Fattura Collegata "), tr);
    auto* ig = new QHBoxLayout(inv);
    LFattColl = LookUpLink(inv, "LFattColl", QT_TR_NOOP("Fattura n°"), tr);
    EdtNumFattBec = label(inv, "EdtNumFattBec");
    EdtDataFattBec = label(inv, "EdtDataFattBec");
    EdtDataScadFattBec = label(inv, "EdtDataScadFattBec");
    BtnSvuota = new QPushButton(L("X"), inv);
    BtnSvuota->setObjectName(L("BtnSvuotaFiltri"));
    SetTrCaption(BtnSvuota, QT_TR_NOOP("Svuota campi filtro"), tr, CaptionRole::ToolTip);
    ig->addWidget(LFattColl);
    ig->addWidget(EdtNumFattBec);
    ig->addWidget(TrCaption(new QLabel(inv), QT_TR_NOOP("del"), tr));
    ig->addWidget(EdtDataFattBec);
    ig->addWidget(TrCaption(new QLabel(inv), QT_TR_NOOP("scadenza il"), tr));
    ig->addWidget(EdtDataScadFattBec);
    ig->addWidget(BtnSvuota);
    root->addWidget(inv);
    root->addLayout(ConfirmCancelRow(this, QT_TR_NOOP("Conferma"), QT_TR_NOOP("Annulla"), &TFormDlgDettBEc::tr, &BtnConferma, &BtnAnnulla));

    // code edits and combos follow each other
    const auto follow = [this](controls::TCVEdit* e, controls::TCVDBLookupCombo* c) {
        connect(e, &QLineEdit::textChanged, this, [this, e, c] {
            if (m_syncing)
                return;
            m_syncing = true;
            c->SetLookupValue(e->GetText().trimmed());
            m_syncing = false;
        });
        connect(c, &controls::TCVDBLookupCombo::OnChange, this, [this, e, c] {
            if (m_syncing)
                return;
            m_syncing = true;
            e->SetText(c->LookupValue());
            m_syncing = false;
        });
    };
    follow(EdtCodCausale, DBLkpDesCas);
    follow(EdtLkCdc, EdtCDCImpImp);
    connect(Label16, &QPushButton::clicked, this, [this] { chooseMovement(); });
    connect(LFattColl, &QPushButton::clicked, this, [this] { chooseInvoice(); });
    connect(BtnSvuota, &QPushButton::clicked, this, [this] {
        // The id must go along with the labels, since it is the id and not the shown number that
        // Conferma sends.
        m_invoice.clear();
        for (QLabel* l : {EdtNumFattBec, EdtDataFattBec, EdtDataScadFattBec})
            l->clear();
    });
    connect(LkCdC, &QPushButton::clicked, this, [this] {
        table::TPar par;
        par.AddParam(L("EdtLkCdc"), L("CODCDC"), EdtLkCdc->GetText(), L("INOUT"));
        table::ShowLookUp(this, par, m_dm->DSVWFRMCFCENTRIDICOSTORICDES, caption(), QString());
    });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { done(2); });

    // the voucher, from the side's list
    TCVOraQuery* list = side == Side::Spesa ? m_dm->VWFRMECBECSPESA : m_dm->VWFRMECBECENTRATA;
    if (!list->active())
        list->open();
    // Moves the shared list's cursor to this voucher. If the id is not there, the header fields
    // stay as they were built.
    if (list->locate(L("ID"), voucher.toLongLong())) {
        edtnumbuono->SetText(Text(list, "NUMERO"));
        EdtData->SetText(Text(list, "DTABEC"));
        EdtImpTotBuono->SetAmount(list->fieldByName(L("IMPORTO"))->asAmount());
    }
    // the reasons of the side
    m_dm->ECCAUSALI->close();
    // The close above matters: the loop below opens only inactive lists, so closing is what makes
    // the reasons reload with the side's value, S for expense and E for revenue.
    m_dm->ECCAUSALI->setFilterSql(L("APP = :FAPP"));
    m_dm->ECCAUSALI->paramByName(L("FAPP")).setValue(side == Side::Spesa ? L("S") : L("E"));
    // Runs before loadLine and SetMovement, which work on this data module. Lists already open are
    // left as they are, and of the two movement lists only the side's own is opened.
    for (TCVOraDataSet* d : std::initializer_list<TCVOraDataSet*>{m_dm->ECCAUSALI, m_dm->VWFRMCFCENTRIDICOSTORICDES,
                                                                  side == Side::Spesa ? static_cast<TCVOraDataSet*>(m_dm->VWFRMCFIMP) : m_dm->VWFRMCFACC})
        if (!d->active())
            d->open();
    // A new line goes through SetMovement too, with an empty id, so that the centre fields start
    // disabled.
    if (m_mode == QLatin1String("MODIFICA"))
        loadLine();
    else
        SetMovement(QString());
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

// Title for messages and lookups; the window title is a different text, set in retranslateUi.
QString TFormDlgDettBEc::caption() const { return m_side == Side::Spesa ? tr("Gestione Buoni Spesa") : tr("Gestione Buoni Entrata"); }

void TFormDlgDettBEc::retranslateUi()
{
    setWindowTitle(m_side == Side::Spesa ? tr("Dettaglio Buono Spesa") : tr("Dettaglio Buono Entrata"));
    RetranslateCaptions(this);
}

void TFormDlgDettBEc::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Fills the fields from the voucher's line. The query is closed and reopened because it takes the
// voucher id as a parameter, whose name differs by side. If the line is not found, the fields keep
// the values the constructor gave them.
void TFormDlgDettBEc::loadLine()
{
    TCVOraQuery* lines = m_side == Side::Spesa ? m_dm->VWFRMECDETTBECSPESA : m_dm->VWFRMECDETTBECENTRATA;
    lines->close();
    lines->paramByName(m_side == Side::Spesa ? L("IDBECSPESA") : L("IDBECENTRATA")).setValue(m_voucher.toLongLong());
    lines->open();
    if (!lines->locate(L("NUMDETTBEC"), m_line.toLongLong()))
        return;
    EdtCodCausale->SetText(Text(lines, "CODCAUSALE"));
    EdtOggDettBEc->SetText(lines->fieldByName(L("OGGETTO"))->asString());
    EdtImpDettBEc->SetAmount(lines->fieldByName(L("IMPORTO"))->asAmount());
    EdtLkCdc->SetText(Text(lines, "CODCDC"));
    m_invoice = Text(lines, "IDFATT");
    EdtNumFattBec->setText(Text(lines, "NUMFAT"));
    EdtDataFattBec->setText(Text(lines, "DTAFAT"));
    EdtDataScadFattBec->setText(Text(lines, "DTASCAD"));
    // Read before SetMovement, as offering another chapter's centres may change the combo and,
    // through `follow`, this edit.
    const QString cdc = EdtLkCdc->GetText();
    SetMovement(Text(lines, m_side == Side::Spesa ? "IDIMP" : "IDACC"));
    // the line's centre stays shown whatever the chapter offers
    EdtLkCdc->SetText(cdc);
}

// The one place that changes the linked movement, so that the id, the labels, the centre fields,
// the centres on offer and the split button stay in step. An empty id means no link, and the
// centre fields are then disabled.
void TFormDlgDettBEc::SetMovement(const QString& id)
{
    m_movement = id.trimmed();
    const QString chapter = ShowMovement(m_dm, m_side == Side::Spesa, m_movement, {LblNumMov, LblEserMov, LblDataMov, LblImpMov, LblAtto, LblCapArt, LblDesCap});
    const bool linked = !m_movement.isEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{LkCdC, EdtLkCdc, EdtCDCImpImp})
        w->setEnabled(linked);
    OfferCentresOf(chapter);
    showZorakButton();
}

void TFormDlgDettBEc::showZorakButton()
{
    BtnCentriZorak->setVisible(ZorakSplitOn(m_side == Side::Spesa, m_movement));
}

// The petty_cash:: prefix is needed: inside the class the plain name finds this one-argument
// member, which hides the free function.
void TFormDlgDettBEc::OfferCentresOf(const QString& chapter) { petty_cash::OfferCentresOf(m_dm, chapter); }

void TFormDlgDettBEc::chooseMovement()
{
    const bool expense = m_side == Side::Spesa;
    // The voucher's own year is read for the picker. Table and column names are fixed text chosen
    // by side, while the id is bound: for an expense the statement reads SELECT ESER FROM
    // ECBECSPESA WHERE IDBECSPESA = :ID.
    const QString year = FirstValue(PettyCashSession(), L("SELECT ESER FROM %1 WHERE %2 = :ID").arg(expense ? L("ECBECSPESA") : L("ECBECENTRATA"), expense ? L("IDBECSPESA") : L("IDBECENTRATA")),
                                    {m_voucher.toLongLong()});
    QString id;
    if (ChooseMovement(expense, L("N"), year, id))
        SetMovement(id);
}

void TFormDlgDettBEc::chooseInvoice()
{
    TChosenInvoice chosen;
    // The party handed to ShowForm is used only for this choice. Returning before the assignments
    // keeps the former invoice when nothing is chosen.
    if (!ChooseInvoice(this, m_dm, m_side == Side::Spesa, m_party, caption(), chosen))
        return;
    m_invoice = chosen.id;
    EdtNumFattBec->setText(chosen.number);
    EdtDataFattBec->setText(chosen.date);
    EdtDataScadFattBec->setText(chosen.due);
}

// Checks the fields, writes the line and closes with 1. False means the dialog is still open,
// either because a field was refused or because the stored function failed.
bool TFormDlgDettBEc::Conferma()
{
    // a reason of the side and an amount above zero
    EdtCodCausale->Validate();
    // Validate() runs just before, so that Valid speaks of the code now in the edit and not of an
    // earlier one. Amount() stands for zero, so the opening 0,00 and negative amounts are both
    // refused.
    if (EdtCodCausale->GetText().trimmed().isEmpty() || !EdtCodCausale->Valid || EdtImpDettBEc->GetAmount() <= Amount()) {
        ShowMsgDlg(caption(), tr("Dati non Inseriti correttamente"), IconInfo, BtnOk);
        return false;
    }
    const bool insert = m_mode != QLatin1String("MODIFICA");
    // Arguments go by position, so their order matters. An update sends voucher, line and seven
    // common values; an insert sends voucher, the same seven and a closing "?", which makes nine
    // either way.
    QStringList args{m_voucher};
    if (!insert)
        args << m_line;
    args << EdtOggDettBEc->GetText() << EdtImpDettBEc->GetText().trimmed() << EdtCodCausale->GetText().trimmed() << m_movement
         << EdtLkCdc->GetText().trimmed() << m_invoice << GetSessionCode();
    if (insert)
        args << L("?");
    const QString package = m_side == Side::Spesa ? L("pkEconomatoSpese") : L("pkEconomatoEntrate");
    // Side and mode make the name: a new expense line calls fnECDettBEcSpesaIns, a changed revenue
    // line fnECDettBEcEntrataUpd.
    const QString fn = L("fnECDettBEc%1%2").arg(m_side == Side::Spesa ? L("Spesa") : L("Entrata"), insert ? L("Ins") : L("Upd"));
    if (!CallStoredFunction(PettyCashProc(), package, fn, args))
        return false; // the dialog stays with what was typed
    ShowWriteNote(caption());
    // Reached only after a successful write, so 1 tells the caller that the voucher's lines have
    // changed.
    done(1);
    return true;
}

// Returns 1 when the dialog was confirmed and 2 for everything else, Escape's 0 included. With no
// data module, 2 comes back at once and without a message.
int TFormDlgDettBEc::ShowForm(Side side, const QString& mode, const QString& voucher, const QString& line, const QString& party)
{
    TDMEconomato* dm = TDMEconomato::instance();
    if (!dm)
        return 2;
    TFormDlgDettBEc form(side, dm, mode, voucher, line, party);
    if (g_driver) {
        form.show();
        const int r = g_driver(form);
        return r == 1 ? 1 : 2;
    }
    return form.exec() == 1 ? 1 : 2;
}

} // namespace corvan::petty_cash
