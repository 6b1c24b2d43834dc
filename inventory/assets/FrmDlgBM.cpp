/*
 * Runs the dialog that completes a movable asset for a purchase invoice. ShowForm() creates two
 * data modules and the dialog, and Apri() then opens the look-ups and obtains the new asset's key
 * from the database. While the user types, signals keep the total, the code and combo pairs and
 * the account labels in step. Conferma() sends the values gathered by Argomenti() to a stored
 * function, while Annulla(), which Escape also reaches, deletes the row by its key. Both end the
 * modal loop through done(), with 1 or 2.
 */
#include "inventory/assets/FrmDlgBM.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "inventory/assets/CardFields.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDMPatrimonio.h"
#include "movements/DMGestGenerale.h"
#include "values/TextHelpers.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <utility>

namespace corvan::inventory {

// Only builds and connects the controls; Apri() must follow to open the look-ups and fetch the
// key. The window hints give a title bar without a close button, so the user leaves by the two
// buttons or by Escape. Both keys are trimmed here, so a key of blanks counts as empty later on.
TFormDlgBM::TFormDlgBM(TDMInventario* inventario, TDMPatrimonio* patrimonio, const QString& idFatt, const QString& idCredDeb,
                       QWidget* parent)
    : TInventoryDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_inv(inventario), m_pat(patrimonio),
      m_idFatt(idFatt.trimmed()), m_idCredDeb(idCredDeb.trimmed())
{
    setObjectName(L("FormDlgBM"));
    TrCaption(this, QT_TR_NOOP("Predisposizione del bene"), tr, CaptionRole::WindowTitle);
    auto* top = new QVBoxLayout(this);
    auto* group = TrCaption(new QGroupBox(this), QT_TR_NOOP("Dati del bene"), tr);
    auto* form = new QFormLayout(group);
    top->addWidget(group);
    TCardFields card(group, form, tr);
    // Holds the new row's key out of the user's sight: Apri() fills it, and Argomenti() and
    // Annulla() read it.
    EdtNumBene = card.hidden("EdtNumBene");
    EdtMatricola = card.text("EdtMatricola", 20);
    card.row(QT_TR_NOOP("Cod. Interno"), EdtMatricola);
    EdtLkpTipoBene = card.combo("EdtLkpTipoBene", m_inv->DSTipiBene, "IDTIPOBENE", { L("DESTIPOBENE\t40\tDescrizione") });
    card.row(QT_TR_NOOP("Tipo"), EdtLkpTipoBene);
    EdtDesBene = card.memo("EdtDesBene", 60);
    card.row(QT_TR_NOOP("Descrizione"), EdtDesBene);
    EdtCategoria = card.digits("EdtCategoria", 9);
    EdtLkpCategoria = card.combo("EdtLkpCategoria", m_inv->DSCategorie, "IDBMCATEGORIA", { L("DESBMCATEGORIA\t40\tDescrizione") });
    card.row(QT_TR_NOOP("Categoria"), EdtCategoria, EdtLkpCategoria);
    EdtClasse = card.digits("EdtClasse", 9);
    EdtLkpClasse = card.combo("EdtLkpClasse", m_inv->DSClassi, "IDBMCLASSE", { L("DESBMCLASSE\t40\tDescrizione"), L("CODBMCLASSE\t10\tCodice") });
    card.row(QT_TR_NOOP("Classe"), EdtClasse, EdtLkpClasse);
    EdtCollConEc = card.digits("EdtCollConEc", 9);
    LblCollConEc = TrCaption(Named(new QPushButton(group), "LblCollConEc"), QT_TR_NOOP("Coll.Cont.Ec."), tr);
    LblCollConEc->setFlat(true);
    LblMastro = Named(new QLabel(group), "LblMastro");
    LblConto = Named(new QLabel(group), "LblConto");
    {
        auto* h = new QHBoxLayout;
        h->addWidget(EdtCollConEc);
        h->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Mastro"), tr));
        h->addWidget(LblMastro, 1);
        h->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Conto"), tr));
        h->addWidget(LblConto, 1);
        form->addRow(LblCollConEc, h);
    }
    CBTitProp = card.combo("CBTitProp", m_inv->DSTitoliPropr, "IDTITOLOPROPR", { L("DESTITOLOPROPR\t40\tDescrizione") });
    card.row(QT_TR_NOOP("Titolo Propr."), CBTitProp);
    EdtLkpConserv = card.combo("EdtLkpConserv", m_inv->DSConservaz, "IDCONSERVAZ", { L("DESCONSERVAZ\t40\tDescrizione") });
    card.row(QT_TR_NOOP("Conservaz."), EdtLkpConserv);
    EdtDataScad = card.date("EdtDataScad");
    card.row(QT_TR_NOOP("Scadenza Garanzia"), EdtDataScad);
    EdtQta = card.quantity("EdtQta", 999999999);
    card.row(QT_TR_NOOP("Quantita'"), EdtQta);
    EdtImpUni = card.amount("EdtImpUni");
    card.row(QT_TR_NOOP("Imp. Unitario"), EdtImpUni);
    EdtTotale = card.amount("EdtTotale", true);
    card.row(QT_TR_NOOP("Totale"), EdtTotale);
    MNote = card.memo("MNote", 60);
    card.row(QT_TR_NOOP("Note"), MNote);
    EdtRilComp = card.digits("EdtRilComp", 9);
    CBRilComp = card.combo("CBRilComp", m_pat->DSRilevCompil, "IDRILEVCOMPIL",
        { L("DESRILEVCOMPIL\t40\tDescrizione"), L("FLRILEVCOMPIL\t5\tRilev./Comp.") });
    card.row(QT_TR_NOOP("Rilev./Comp."), EdtRilComp, CBRilComp);
    EdtDataComp = card.date("EdtDataComp");
    card.row(QT_TR_NOOP("Data Compilaz."), EdtDataComp);

    // ButtonRow sets BtnConferma and BtnAnnulla through their addresses, so the connections below
    // have to come after it.
    top->addLayout(ButtonRow(this, tr, { { &BtnConferma, "BtnConferma", QT_TR_NOOP("Conferma") }, { &BtnAnnulla, "BtnAnnulla", QT_TR_NOOP("Annulla") } }));

    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Annulla(); });
    connect(EdtQta, &QSpinBox::valueChanged, this, [this] { CalcolaTotale(); });
    connect(EdtImpUni, &QLineEdit::textChanged, this, [this] { CalcolaTotale(); });
    // a new category empties the class
    MirrorCodeAndCombo(this, EdtCategoria, EdtLkpCategoria, m_syncing, [this] {
        // While m_syncing is set the class is left as it is; it is emptied only by a category
        // change that arrives with the flag clear.
        if (!m_syncing)
            EdtClasse->SetText(QString());
    });
    MirrorCodeAndCombo(this, EdtClasse, EdtLkpClasse, m_syncing);
    MirrorCodeAndCombo(this, EdtRilComp, CBRilComp, m_syncing);
    connect(EdtCollConEc, &QLineEdit::textChanged, this, [this] { showAccount(); });
    connect(LblCollConEc, &QPushButton::clicked, this, [this] {
        table::TPar p;
        // Ties the edit to the field IDBMCOLLCONTEC and passes the present code along. A different
        // code put into the edit reaches showAccount() through textChanged, so the labels need no
        // separate update.
        p.AddParam(L("EdtCollConEc"), L("IDBMCOLLCONTEC"), EdtCollConEc->GetText().trimmed(), L("INOUT"));
        table::ShowLookUp(this, p, m_inv->DSBMSpecie, windowTitle(), QString());
    });
}

// Uses both data modules, so they must outlive the dialog. ShowForm() ensures this by declaring
// them first, since locals are destroyed in reverse order.
TFormDlgBM::~TFormDlgBM()
{
    for (TCVOraQuery* q : { m_inv->PITipiBene, m_inv->PICategorie, m_inv->PIClassi, m_inv->PIConservaz, m_inv->PIBMSpecie,
             m_inv->PITitoliPropr, m_inv->PIBeniMobili, m_inv->CIFatture, m_pat->PIRilevCompil })
        q->close();
}

// The result is folded to two values: 1 stays 1, and anything else, such as a 0 from exec() or
// from a driver, becomes 2. Apri() runs before the choice between driver and modal loop, so both
// start from the same state.
int TFormDlgBM::ShowForm(const QString& idFatt, QString& lastMode, const QString& idCredDeb)
{
    Q_UNUSED(lastMode);
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    TDMInventario inventario(dm ? dm->Session() : nullptr);
    TDMPatrimonio patrimonio(dm ? dm->Session() : nullptr);
    TFormDlgBM dialog(&inventario, &patrimonio, idFatt, idCredDeb);
    dialog.Apri();
    if (driver()) {
        const int r = driver()(dialog);
        return r == 1 ? 1 : 2;
    }
    return dialog.exec() == 1 ? 1 : 2;
}

void TFormDlgBM::Apri()
{
    // Restricts the asset types to the group BM; it is set before the loop below opens the query,
    // so that the first read is already filtered.
    m_inv->PITipiBene->setFilterSql(L("t.GRUPPOTIPOBENE = 'BM'"));
    for (TCVOraQuery* q : { m_inv->PITipiBene, m_inv->PICategorie, m_inv->PIClassi, m_inv->PIConservaz, m_pat->PIRilevCompil,
             m_inv->PIBMSpecie, m_inv->PITitoliPropr, m_inv->CIFatture })
        if (!q->active())
            q->open();
    // The "?" keeps the place of the value that the function hands back: after a successful call
    // args[1] holds the new key. If the call fails the key edit stays empty, and Annulla() then
    // has nothing to delete.
    QStringList args { GetSessionCode(), L("?") };
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    if (dm && dm->Proc() && CallStoredFunction(dm->Proc(), L("PkInventario"), L("fnPIBeniMobiliChiave"), args))
        EdtNumBene->SetText(args.value(1));
    // Shows a total from the start, before an edit of quantity or unit amount has triggered the
    // calculation.
    CalcolaTotale();
}

// Runs on each change of either factor: a unit amount of 12.50 and a quantity of 3 give 37.50.
void TFormDlgBM::CalcolaTotale() { EdtTotale->SetAmount(EdtImpUni->GetAmount() * EdtQta->value()); }

// Both texts start empty, so an emptied or unknown code clears the labels instead of leaving the
// previous account on show. It runs on each text change: typing 123 looks up 1, then 12, then 123.
// A successful look-up also moves the current row of PIBMSpecie.
void TFormDlgBM::showAccount()
{
    QString ledger, account;
    TCVOraQuery* s = m_inv->PIBMSpecie;
    const QString code = EdtCollConEc->GetText().trimmed();
    if (!code.isEmpty() && s->active() && s->locate(L("IDBMCOLLCONTEC"), code.toLongLong())) {
        ledger = s->languageDisplayText(s->fieldByName(L("DESMASTRO"))->asString());
        account = s->languageDisplayText(s->fieldByName(L("DESCONTO"))->asString());
    }
    LblMastro->setText(ledger);
    LblConto->setText(account);
}

QStringList TFormDlgBM::Argomenti() const
{
    // the invoice's description, empty when the invoice is not among the invoices
    QString invoice;
    TCVOraQuery* f = m_inv->CIFatture;
    // Looking up the description moves the current row of CIFatture, although the method is const.
    if (!m_idFatt.isEmpty() && f->active() && f->locate(L("IDFATT"), m_idFatt.toLongLong()))
        invoice = f->fieldByName(L("DESFATT"))->asString();
    // The stored function takes these by position, so order and number must stay as they are. The
    // category is not among them: only the class is sent, and the category edit just serves to
    // choose it. Quantity goes as a plain number, the amounts as the text in their edits, and the
    // session code comes last.
    return { EdtNumBene->GetText().trimmed(), EdtMatricola->GetText().trimmed(), EdtLkpTipoBene->LookupValue(), EdtDesBene->GetMLText().trimmed(),
        EdtLkpClasse->LookupValue(), EdtCollConEc->GetText().trimmed(), m_idCredDeb, CBTitProp->LookupValue(), m_idFatt, invoice,
        EdtLkpConserv->LookupValue(), BlankEmptyDate(EdtDataScad->GetText()), QString::number(EdtQta->value()), EdtImpUni->GetText(),
        EdtTotale->GetText(), MNote->GetMLText().trimmed(), EdtRilComp->GetText().trimmed(), BlankEmptyDate(EdtDataComp->GetText()),
        GetSessionCode() };
}

// Mandatory fields are checked before the database is called. The return value tells whether the
// asset was prepared; on false the dialog stays open.
bool TFormDlgBM::Conferma()
{
    if (!table::CheckMandatoryEdits(this))
        return false;
    QStringList args = Argomenti();
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    // a refusal leaves the dialog open with what was typed
    if (!dm || !dm->Proc() || !CallStoredFunction(dm->Proc(), L("pkInventario"), L("fnPIBeniMobiliPredisp"), args))
        return false;
    // done() does not pass through reject(), so closing here does not run Annulla() and the
    // prepared row is kept.
    done(1);
    return true;
}

// The key is empty when Apri() obtained none, and then the dialog just closes without a call to
// the database.
void TFormDlgBM::Annulla()
{
    // the new row goes, whether or not its deletion succeeds
    const QString key = EdtNumBene->GetText().trimmed();
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    if (!key.isEmpty() && dm && dm->Proc()) {
        QStringList args { key, GetSessionCode() };
        CallStoredFunction(dm->Proc(), L("pkInventario"), L("fnPIBeniMobiliDel"), args);
    }
    done(2);
}

// Escape is "Annulla": the new row is never left behind.
void TFormDlgBM::reject() { Annulla(); }

} // namespace corvan::inventory
