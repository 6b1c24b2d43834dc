/*
 * Shows, edits, saves and prints the amounts by kind that a year holds in CfDatiQuadri, with the
 * computed result of the previous year in CFCalcAvDisav ready to be copied in. Choosing a year
 * runs EdtEsercizioChange, which clears the edits and lets CaricaDati fill them from the rows.
 * m_mode governs the controls: ImpostaModo stays in MODIFICA when the server lock is obtained, and
 * saving, abandoning, printing or closing leads back to RICERCA. During an edit the radio group
 * opens either kind 5 or the other six kinds; RGAvDisavChange zeroes the closed side and
 * SaveArguments sends zeros for it. The object names of the edits also tie them to the variables
 * of the print.
 */
#include "final_accounts/FrmAvDisav.h"

#include "budget/structure/DMTabBase.h"
#include "budget/structure/YearServiceForm.h"
#include "values/Amount.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/FormTable.h"
#include "core/controls/CVStatusBar.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"
#include "final_accounts/DMConsuntivo.h"
#include "values/Formats.h"
#include "core/data/CVOraSession.h"
#include "print/FormTemplates.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvan::final_accounts {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

const QString kRicerca = QStringLiteral("RICERCA");
const QString kModifica = QStringLiteral("MODIFICA");

// The caption is kept untranslated and goes through tr() in retranslateUi, so it follows a change
// of language. The other four are object names: the print derives its variables from them. A null
// appli and disp means that the kind has no such columns.
struct KindNames {
    const char *caption, *gest, *prev, *appli, *disp;
};

// kinds 1 to 7, in the order of the form
const KindNames kKinds[] = {
    {QT_TRANSLATE_NOOP("corvan::final_accounts::TFormAvDisav", "Vincolato"), "EdtAvVincGest", "EdtAvVinc", "EdtAvVincAppli", "EdtAvVincDisp"},
    {QT_TRANSLATE_NOOP("corvan::final_accounts::TFormAvDisav", "Finanziamento investimenti"), "EdtAvFinInGest", "EdtAvFinIn", "EdtAvFinInAppli",
     "EdtAvFinInDisp"},
    {QT_TRANSLATE_NOOP("corvan::final_accounts::TFormAvDisav", "Fondi di Ammortamento"), "EdtAvFondoAmmGest", "EdtAvFondoAmm", "EdtAvFondoAmmAppli",
     "EdtAvFondoAmmDisp"},
    {QT_TRANSLATE_NOOP("corvan::final_accounts::TFormAvDisav", "Non Vincolato"), "EdtAvNonVincGest", "EdtAvNonVinc", "EdtAvNonVincAppli",
     "EdtAvNonVincDisp"},
    {QT_TRANSLATE_NOOP("corvan::final_accounts::TFormAvDisav", "Disavanzo"), "EdtAvDisavGest", "EdtAvDisav", "EdtAvDisavAppli", "EdtAvDisavDisp"},
    {QT_TRANSLATE_NOOP("corvan::final_accounts::TFormAvDisav", "Mutui dei debiti fuori bilancio"), "EdtAvMutuiDebInGest", "EdtAvMutuiDebIn", nullptr,
     nullptr},
    {QT_TRANSLATE_NOOP("corvan::final_accounts::TFormAvDisav", "Avanzo dei debiti fuori bilancio"), "EdtAvDebGest", "EdtAvDeb", nullptr, nullptr},
};

// The object name is more than a label here: PrintValue finds the edit by it, so the name has to
// match the variable in the print template.
controls::TCVCurrencyEdit* Money(QWidget* parent, const char* name, bool readOnly)
{
    auto* e = new controls::TCVCurrencyEdit(parent);
    e->setObjectName(L(name));
    e->SetDecimals(2);
    e->setReadOnly(readOnly);
    e->setMinimumWidth(110);
    return e;
}

QString Wire(const controls::TCVCurrencyEdit* e) { return e->GetAmount().toWireText(); }

} // namespace

// The mode as the status panel shows it, in the language of the captions.
QString ModeCaption(const QString& mode)
{
    // The first text of a pair is the mode as the code compares it, the second the source text for
    // the translator. The translation is looked up at each call, so the static table does not
    // freeze a language.
    static const char* const texts[][2] = {{"RICERCA", QT_TRANSLATE_NOOP("corvan::final_accounts::TFormAvDisav", "RICERCA")},
                                           {"MODIFICA", QT_TRANSLATE_NOOP("corvan::final_accounts::TFormAvDisav", "MODIFICA")},
                                           {"CANCELLAZIONE", QT_TRANSLATE_NOOP("corvan::final_accounts::TFormAvDisav", "CANCELLAZIONE")}};
    for (const auto& t : texts)
        if (mode == QLatin1String(t[0]))
            return QCoreApplication::translate("corvan::final_accounts::TFormAvDisav", t[1]);
    // A mode outside the table is shown as it stands instead of leaving the panel blank.
    return mode;
}

TFormAvDisav::TFormAvDisav(TDMConsuntivo* dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(L("FormAvDisav"));
    // One row per kind is expected, told apart by CODTIPOAVDISAV, which CaricaDati uses as the
    // index into kinds. The query stays closed until EdtEsercizioChange binds :ESER.
    CfDatiQuadri = new TCVOraQuery(m_dm->Session(), L("SELECT * FROM VWFRMCFDATIQUADRI WHERE ESER = :ESER ORDER BY CODTIPOAVDISAV"), this);
    CfDatiQuadri->setObjectName(L("CfDatiQuadri"));
    CfDatiQuadri->setKeyFields(L("ID"));
    // the computed result of the year before the one chosen
    CFCalcAvDisav = new TCVOraQuery(m_dm->Session(), L("SELECT * FROM VWFRMCALCAVDISAV WHERE ESER + 1 = :ESER"), this);
    CFCalcAvDisav->setObjectName(L("CFCalcAvDisav"));
    // The types are set before the first opening. CaricaDati and the two copy buttons then read
    // these columns as whole cents: 123456 becomes 1234.56.
    for (TCVOraQuery* q : {CfDatiQuadri, CFCalcAvDisav})
        for (const char* c : {"IMPPREV", "APPLI", "DISP", "DISPGEST", "IMPGEST", "IMPCONSCOMP", "IMPCONSFIN", "AVANZO", "DISAVANZO"})
            q->setColumnType(L(c), FieldType::Amount);

    auto* root = new QVBoxLayout(this);
    StatusBarUp = table::NewRightsStatusBar(this, {}, L("StatusBarUp"));
    root->addWidget(StatusBarUp);

    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);
    auto* side = new QVBoxLayout;
    body->addLayout(side);
    // In a dialog an auto-default button can be pressed by Enter. Switching that off keeps Enter
    // in an amount from starting an action such as the print.
    const auto button = [&](QPushButton*& b, const char* name) {
        b = new QPushButton(this);
        b->setObjectName(L(name));
        b->setAutoDefault(false);
        side->addWidget(b);
    };
    button(BtnTrova, "BtnTrova");
    button(BtnInserimento, "BtnInserimento");
    button(BtnModifica, "BtnModifica");
    button(BtnCancella, "BtnCancella");
    button(BtnAnnulla, "BtnAnnulla");
    button(BtnConferma, "BtnConferma");
    button(btnStampa, "btnStampa");
    side->addStretch(1);
    button(btnExit, "btnExit");

    auto* main = new QVBoxLayout;
    body->addLayout(main, 1);
    auto* top = new QHBoxLayout;
    auto* yearBox = new QGroupBox(this);
    yearBox->setObjectName(L("GBEsercizio"));
    auto* yearRow = new QHBoxLayout(yearBox);
    EdtEsercizio = new controls::TCVDBLookupCombo(yearBox);
    EdtEsercizio->setObjectName(L("EdtEsercizio"));
    EdtEsercizio->SetLookupTable(m_dm->DSAnno);
    EdtEsercizio->SetLookupField(L("ESER"));
    yearRow->addWidget(EdtEsercizio);
    top->addWidget(yearBox);
    RGAvDisav = new controls::TCVRadioGroup(this);
    RGAvDisav->setObjectName(L("RGAvDisav"));
    RGAvDisav->SetItems({QString(), QString()});
    // Values runs parallel to the items: item 0 is A and item 1 is D. retranslateUi captions the
    // items by the same positions, and deficitYear tests the value, not the position.
    RGAvDisav->Values = {L("A"), L("D")};
    RGAvDisav->SetColumns(2);
    top->addWidget(RGAvDisav, 1);
    main->addLayout(top);

    auto* box = new QGroupBox(this);
    box->setObjectName(L("GBAvanzi"));
    auto* grid = new QGridLayout(box);
    LbRendAv = new QLabel(box);
    LbRendAv->setObjectName(L("LbRendAv"));
    grid->addWidget(LbRendAv, 0, 1);
    // These three labels head grid columns 2 to 4. retranslateUi addresses them by position in
    // m_labels, so the order of creation matters.
    for (int c = 0; c < 3; ++c) {
        auto* l = new QLabel(box);
        m_labels << l;
        grid->addWidget(l, 0, 2 + c);
    }
    // The grid row runs on through addKind, which captures it by reference. Kinds 1 to 4 take rows
    // 1 to 4, the total row 5, then kinds 7, 6 and 5 take rows 6, 7 and 8.
    int row = 1;
    const auto addKind = [&](int k) {
        // Kinds count from 1 and the table from 0, so kind 4 reads kKinds[3].
        const KindNames& n = kKinds[k - 1];
        auto* l = new QLabel(box);
        l->setObjectName(L("LblKind%1").arg(k));
        grid->addWidget(l, row, 0);
        kinds[k].gest = Money(box, n.gest, false);
        kinds[k].prev = Money(box, n.prev, false);
        grid->addWidget(kinds[k].gest, row, 1);
        grid->addWidget(kinds[k].prev, row, 2);
        // For kinds 6 and 7 the names are null and the appli and disp pointers stay null. Code
        // that loops over the kinds has to test them before use; gest and prev exist for all
        // seven.
        if (n.appli) {
            kinds[k].appli = Money(box, n.appli, true);
            kinds[k].disp = Money(box, n.disp, true);
            grid->addWidget(kinds[k].appli, row, 3);
            grid->addWidget(kinds[k].disp, row, 4);
        }
        ++row;
    };
    for (int k = 1; k <= 4; ++k)
        addKind(k);
    BtnNonVincolato = new QPushButton(QStringLiteral("…"), box);
    BtnNonVincolato->setObjectName(L("BtnNonVincolato"));
    // Row 4 is the row of kind 4, the one BtnNonVincolatoClick fills. The number is fixed, so it
    // has to follow if the kinds above are rearranged.
    grid->addWidget(BtnNonVincolato, 4, 5);
    auto* total = new QLabel(box);
    total->setObjectName(L("LblTotale"));
    grid->addWidget(total, row, 0);
    EdtTotAvGest = Money(box, "EdtTotAvGest", true);
    EdtTotAv = Money(box, "EdtTotAv", true);
    EdtTotAvPrevAppli = Money(box, "EdtTotAvPrevAppli", true);
    EdtTotAvPrevDisp = Money(box, "EdtTotAvPrevDisp", true);
    grid->addWidget(EdtTotAvGest, row, 1);
    grid->addWidget(EdtTotAv, row, 2);
    grid->addWidget(EdtTotAvPrevAppli, row, 3);
    grid->addWidget(EdtTotAvPrevDisp, row, 4);
    ++row;
    addKind(7);
    addKind(6);
    addKind(5);
    BtnDisavanzo = new QPushButton(QStringLiteral("…"), box);
    BtnDisavanzo->setObjectName(L("BtnDisavanzo"));
    // addKind has already moved on to row 9, so row - 1 is 8, the row of kind 5 just added.
    grid->addWidget(BtnDisavanzo, row - 1, 5);
    main->addWidget(box);
    main->addStretch(1);

    connect(EdtEsercizio, &controls::TCVDBLookupCombo::OnChange, this, &TFormAvDisav::EdtEsercizioChange);
    connect(RGAvDisav, &controls::TCVRadioGroup::OnChange, this, &TFormAvDisav::RGAvDisavChange);
    connect(BtnModifica, &QPushButton::clicked, this, [this] { BtnModificaClick(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, &TFormAvDisav::BtnAnnullaClick);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { BtnConfermaClick(); });
    connect(BtnNonVincolato, &QPushButton::clicked, this, &TFormAvDisav::BtnNonVincolatoClick);
    connect(BtnDisavanzo, &QPushButton::clicked, this, &TFormAvDisav::BtnDisavanzoClick);
    connect(btnStampa, &QPushButton::clicked, this, [this] { btnStampaClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Kinds 6 and 7 are left out because they have no available amount to work out.
    // editingFinished comes from the user leaving the edit or pressing Enter, not from amounts set
    // by the code.
    for (int k = 1; k <= 5; ++k)
        for (controls::TCVCurrencyEdit* e : {kinds[k].gest, kinds[k].prev})
            connect(e, &QLineEdit::editingFinished, this, [this, k] { Disponibilita(k); });
    // Runs last because it dereferences the buttons, the labels and the radio items created above.
    retranslateUi();
}

TFormAvDisav::~TFormAvDisav() = default;

void TFormAvDisav::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    // The data module is declared before the form, so it is destroyed after it; the form keeps a
    // bare pointer to it and its queries use the module's session.
    TDMConsuntivo dm;
    TFormAvDisav form(&dm);
    form.Setup(caption, user, rights);
    form.exec();
}

// Has to run before the form is shown: showEvent sets the mode and the buttons from m_rights. With
// the rights left empty no position reads as 1, and editing stays closed.
void TFormAvDisav::Setup(const QString& caption, const QString& user, const QString& rights)
{
    m_caption = caption;
    m_user = user;
    m_rights = rights;
    setWindowTitle(caption);
    table::ShowRightsAndUser(StatusBarUp, rights, user, table::UserBlanks::Two);
}

void TFormAvDisav::retranslateUi()
{
    if (auto* g = findChild<QGroupBox*>(L("GBEsercizio")))
        g->setTitle(tr(" Esercizio "));
    RGAvDisav->setTitle(tr(" Tipologia "));
    RGAvDisav->ItemButton(0)->setText(tr("Avanzo "));
    RGAvDisav->ItemButton(1)->setText(tr("Disavanzo"));
    m_labels.at(0)->setText(tr("Previsione"));
    m_labels.at(1)->setText(tr("Applicato"));
    m_labels.at(2)->setText(tr("Disponibilità"));
    for (int k = 1; k <= 7; ++k)
        if (auto* l = findChild<QLabel*>(L("LblKind%1").arg(k)))
            l->setText(tr(kKinds[k - 1].caption));
    if (auto* l = findChild<QLabel*>(L("LblTotale")))
        l->setText(tr("TOTALE"));
    // The captions have just changed, so the minimum width is taken from the new text; a longer
    // translation is then not squeezed by the grid.
    for (int k = 1; k <= 7; ++k)
        if (auto* l = findChild<QLabel*>(L("LblKind%1").arg(k)))
            l->setMinimumWidth(l->sizeHint().width());
    // The final account belongs to the year before the budget: with 2024 chosen the label says
    // 2023. Without a chosen year it falls back to the last closed year, which may itself be
    // empty.
    const QString year = Year();
    LbRendAv->setText(tr("Rendiconto ") + (year.isEmpty() ? m_closedYear : QString::number(year.toInt() - 1)));
    BtnTrova->setText(tr("Trova"));
    BtnInserimento->setText(tr("Inserimento"));
    BtnModifica->setText(tr("Modifica"));
    BtnCancella->setText(tr("Cancella"));
    BtnAnnulla->setText(tr("Abbandona"));
    BtnConferma->setText(tr("Conferma"));
    btnStampa->setText(tr("Stampa"));
    btnExit->setText(tr("Esci"));
    BtnNonVincolato->setToolTip(tr("Riporta l'avanzo calcolato del rendiconto"));
    BtnDisavanzo->setToolTip(tr("Riporta il disavanzo calcolato del rendiconto"));
    StatusBarUp->Panel(2)->setText(ModeCaption(m_mode));
}

void TFormAvDisav::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

// The loading is done on the first show alone, since a window can receive further show events, for
// example after being minimised, and a reload then would overwrite typed amounts.
void TFormAvDisav::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    QStringList args{GetSessionCode()};
    // Called before any query of the summary rows is opened, so that the queries read what the
    // call leaves. Its result does not stop the form from opening.
    CallStoredFunction(budget::BudgetProc(), L("pkCONTGEN"), L("fnCFDatiQuadriTotIns"), args);
    const std::optional<int> closed = budget::TFormYearService::OptionYear(L("ESERCONSCHIUSO"));
    m_closedYear = closed ? QString::number(*closed) : QString();
    m_dm->CFAnno->close();
    m_dm->CFAnno->open();
    // The year proposed is the one after the last closed: 2023 closed gives 2024. With no closed
    // year the choice stays empty.
    EdtEsercizio->SetLookupValue(m_closedYear.isEmpty() ? QString() : QString::number(m_closedYear.toInt() + 1));
    EdtEsercizioChange();
    // EdtEsercizioChange returns before its own label when no year is chosen, so the empty case is
    // covered here.
    LbRendAv->setText(tr("Rendiconto ") + (Year().isEmpty() ? m_closedYear : QString::number(Year().toInt() - 1)));
    // RICERCA needs no right and takes no lock. This also sets the buttons for the year just
    // proposed and writes the mode in the panel.
    ImpostaModo(kRicerca);
    forms::HideWaitFrame();
}

QString TFormAvDisav::Year() const { return EdtEsercizio->LookupValue().trimmed(); }

bool TFormAvDisav::deficitYear() const { return RGAvDisav->GetValue() == QLatin1String("D"); }

// The edits by kind become blank while the totals become a zero amount. The type goes back to A;
// CaricaDati sets it again from the stored amounts.
void TFormAvDisav::PulisciCampi()
{
    RGAvDisav->SetValue(L("A"));
    for (int k = 1; k <= 7; ++k)
        for (controls::TCVCurrencyEdit* e : {kinds[k].gest, kinds[k].prev, kinds[k].appli, kinds[k].disp})
            if (e)
                e->SetText(QString());
    for (controls::TCVCurrencyEdit* e : {EdtTotAv, EdtTotAvGest, EdtTotAvPrevAppli, EdtTotAvPrevDisp})
        e->SetAmount(Amount());
}

// Clearing comes before loading because CaricaDati writes only the kinds that have a row: without
// it, a kind missing in the new year would keep the amounts of the year before. With an empty year
// both queries stay closed, and CaricaDati and the copy buttons test for that.
void TFormAvDisav::EdtEsercizioChange()
{
    AggiornaControlli();
    PulisciCampi();
    CfDatiQuadri->close();
    CFCalcAvDisav->close();
    if (Year().isEmpty())
        return;
    for (TCVOraQuery* q : {CfDatiQuadri, CFCalcAvDisav}) {
        q->paramByName(L("ESER")).setAsInteger(Year().toLongLong());
        q->open();
    }
    if (!CfDatiQuadri->isEmpty())
        CaricaDati();
    LbRendAv->setText(tr("Rendiconto ") + QString::number(Year().toInt() - 1));
}

// Fills the edits from the rows already held, without asking the server again; callers that need
// fresh values refresh the query first. The totals are summed from the edits of kinds 1 to 4, so
// kinds 5, 6 and 7 do not enter them.
void TFormAvDisav::CaricaDati()
{
    if (!CfDatiQuadri->active())
        return;
    for (CfDatiQuadri->first(); !CfDatiQuadri->eof(); CfDatiQuadri->next()) {
        const int k = CfDatiQuadri->fieldByName(L("CODTIPOAVDISAV"))->asInteger();
        // kinds has eight elements with index 0 unused; a code outside 1 to 7 has no edits and
        // would read null pointers or run past the array.
        if (k < 1 || k > 7)
            continue;
        const auto amount = [this](const char* c) { return Amount::fromCents(CfDatiQuadri->fieldValue(L(c)).toLongLong()); };
        kinds[k].prev->SetAmount(amount("IMPPREV"));
        kinds[k].gest->SetAmount(amount("IMPGEST"));
        if (kinds[k].appli) {
            kinds[k].appli->SetAmount(amount("APPLI"));
            // the availability of the year's result: final account less forecast less applied
            kinds[k].disp->SetAmount(amount("DISPGEST"));
        }
    }
    CfDatiQuadri->first();
    // The type is not stored as such but deduced: any amount in kind 5, final account or forecast,
    // makes it a deficit. A year with both at zero counts as a surplus.
    RGAvDisav->SetValue(kinds[5].gest->GetAmount().cents() != 0 || kinds[5].prev->GetAmount().cents() != 0 ? L("D") : L("A"));
    Amount prev, gest, disp, appli;
    // For example 100.00, 50.00, 0 and 25.00 give 175.00. All four of these kinds have the appli
    // and disp edits, so no null test is needed here.
    for (int k = 1; k <= 4; ++k) {
        prev += kinds[k].prev->GetAmount();
        gest += kinds[k].gest->GetAmount();
        disp += kinds[k].disp->GetAmount();
        appli += kinds[k].appli->GetAmount();
    }
    EdtTotAv->SetAmount(prev);
    EdtTotAvGest->SetAmount(gest);
    EdtTotAvPrevDisp->SetAmount(disp);
    EdtTotAvPrevAppli->SetAmount(appli);
}

// Takes the requested mode if it is allowed and returns whether that mode is now in force. A mode
// that is refused leaves m_mode as it was, so the caller must look at the result before it goes
// on.
bool TFormAvDisav::ImpostaModo(const QString& mode)
{
    // Either the third or the fourth character of the rights being 1 opens the edit: "0010" and
    // "0001" do, "1100" does not.
    const bool mayModify = m_rights.mid(2, 1) == QLatin1String("1") || m_rights.mid(3, 1) == QLatin1String("1");
    if (mode == kRicerca || (mode == kModifica && mayModify))
        m_mode = mode;
    // The lock is asked for after the mode is set and before the controls are opened. If it fails,
    // the inner call puts RICERCA and its controls back, and the "&& false" makes the outcome
    // false although that inner call succeeded.
    if (m_mode == kModifica && !BloccaDatiQuadri())
        return ImpostaModo(kRicerca) && false;
    AggiornaControlli();
    StatusBarUp->Panel(2)->setText(ModeCaption(m_mode));
    return m_mode == mode;
}

// The year can be changed only while browsing: the lock, the save and the release all take it from
// Year(), so changing it during an edit would release or save another year than the one locked.
void TFormAvDisav::AggiornaControlli()
{
    const bool browsing = m_mode == kRicerca;
    EdtEsercizio->setEnabled(browsing);
    RGAvDisav->setEnabled(!browsing);
    for (QPushButton* b : {BtnTrova, BtnInserimento, BtnCancella})
        b->setEnabled(false);
    BtnModifica->setEnabled(browsing && m_rights.mid(2, 1) == QLatin1String("1") && !Year().isEmpty());
    BtnAnnulla->setEnabled(!browsing);
    BtnConferma->setEnabled(!browsing);
    // During an edit this does more than enable controls: it zeroes the amounts of the other type.
    // BtnModificaClick therefore loads the stored amounts after the change of mode.
    RGAvDisavChange();
}

// Kind 5 belongs to the deficit and the other six to the surplus. In MODIFICA with D chosen, kind
// 5 alone can be typed in; with A, kinds 1 to 4, 6 and 7.
void TFormAvDisav::RGAvDisavChange()
{
    const bool editing = m_mode == kModifica, deficit = deficitYear();
    for (int k = 1; k <= 7; ++k) {
        const bool on = editing && (k == 5 ? deficit : !deficit);
        kinds[k].gest->setEnabled(on);
        kinds[k].prev->setEnabled(on);
    }
    BtnNonVincolato->setVisible(m_mode != kRicerca && !deficit);
    BtnDisavanzo->setVisible(m_mode != kRicerca && deficit);
    // While browsing, the edits show stored amounts, which must not be zeroed by a mere refresh of
    // the controls.
    if (m_mode == kRicerca)
        return;
    // the amounts of the other type go to zero, so that they are not saved
    if (!deficit) {
        kinds[5].prev->SetAmount(Amount());
        kinds[5].gest->SetAmount(Amount());
    } else {
        // Kinds 6 and 7 are zeroed too although they are not part of the totals, because they are
        // saved with the surplus.
        for (int k : {1, 2, 3, 4, 6, 7}) {
            kinds[k].prev->SetAmount(Amount());
            kinds[k].gest->SetAmount(Amount());
        }
        EdtTotAv->SetAmount(Amount());
        EdtTotAvGest->SetAmount(Amount());
    }
}

// Reworks the available amount of one kind as soon as an amount is typed: final account 1000.00,
// forecast 300.00 and applied 200.00 leave 500.00. Nothing happens outside an edit, for a kind of
// the other type or for one without that column.
void TFormAvDisav::Disponibilita(int kind)
{
    if (m_mode != kModifica || (kind == 5) != deficitYear() || !kinds[kind].disp)
        return;
    kinds[kind].disp->SetAmount(kinds[kind].gest->GetAmount() - kinds[kind].prev->GetAmount() - kinds[kind].appli->GetAmount());
}

// An empty year fails before the server is called, which ImpostaModo treats like a lock that was
// refused.
bool TFormAvDisav::BloccaDatiQuadri()
{
    QStringList args{Year(), GetSessionCode()};
    return !Year().isEmpty() && CallStoredFunction(budget::BudgetProc(), L("pkCONTGEN"), L("fnCFDatiQuadriCicloRLkDph"), args);
}

// Needs the same year and session as the lock. It is called when an edit is given up; after a
// successful save the update has already released the lock.
void TFormAvDisav::SbloccaDatiQuadri()
{
    QStringList args{Year(), GetSessionCode()};
    CallStoredFunction(budget::BudgetProc(), L("pkCONTGEN"), L("fnCFDatiQuadriCicloRLs"), args);
}

// The order matters: the lock first, then the reading, so that the edit starts from values read
// while the lock is held. The loading also brings back the amounts that the change of mode may
// have zeroed.
bool TFormAvDisav::BtnModificaClick()
{
    if (!ImpostaModo(kModifica))
        return false;
    // fresh values before editing
    CfDatiQuadri->refresh();
    CaricaDati();
    return true;
}

// The lock is released while Year() is still the locked one. CaricaDati then writes the rows held
// by the query over the typed amounts.
void TFormAvDisav::BtnAnnullaClick()
{
    if (m_mode != kModifica)
        return;
    SbloccaDatiQuadri();
    ImpostaModo(kRicerca);
    CaricaDati();
}

bool TFormAvDisav::ControllaDati()
{
    if (RGAvDisav->GetValue().isEmpty()) {
        ShowMsgDlg(m_caption, tr("Specificare la tipologia."), IconInfo, BtnOk);
        return false;
    }
    return table::CheckMandatoryEdits(this);
}

// Builds the year, the seven final account amounts, the seven forecasts and the session code, in
// the order the stored function takes them. For a deficit of 2024 position 0 is 2024, position 5
// the final account of kind 5, position 12 its forecast and position 15 the session; the rest are
// "0".
QStringList TFormAvDisav::SaveArguments() const
{
    const bool deficit = deficitYear();
    const QString zero = L("0");
    QStringList args{Year()};
    for (const bool forecast : {false, true})
        for (int k = 1; k <= 7; ++k) {
            const controls::TCVCurrencyEdit* e = forecast ? kinds[k].prev : kinds[k].gest;
            // True for kind 5 in a deficit and for the other kinds in a surplus; the other side
            // goes out as zero whatever its edits hold.
            args << ((k == 5) == deficit ? Wire(e) : zero);
        }
    args << GetSessionCode();
    return args;
}

bool TFormAvDisav::SalvaAvanzi()
{
    QStringList args = SaveArguments();
    // the update releases the year's lock when it succeeds
    return CallStoredFunction(budget::BudgetProc(), L("pkCONTGEN"), L("fnCFDatiQuadriAvanziUpd"), args);
}

// The tests run in order and stop at the first failure, which leaves the form in MODIFICA with the
// typed amounts and the lock, so the user can correct and confirm again. After a save the mode
// changes before the reload, so RGAvDisavChange no longer zeroes anything.
bool TFormAvDisav::BtnConfermaClick()
{
    if (m_mode != kModifica || !ControllaDati() || !SalvaAvanzi())
        return false;
    ImpostaModo(kRicerca);
    CfDatiQuadri->refresh();
    CaricaDati();
    return true;
}

// Copies the computed surplus of the previous year into the final account edit of kind 4. It is an
// ordinary edited amount from then on, stored only by the confirmation; with no computed row the
// edit keeps its value.
void TFormAvDisav::BtnNonVincolatoClick()
{
    if (m_mode == kModifica && !deficitYear() && CFCalcAvDisav->active() && !CFCalcAvDisav->isEmpty())
        kinds[4].gest->SetAmount(Amount::fromCents(CFCalcAvDisav->fieldValue(L("AVANZO")).toLongLong()));
}

// The counterpart for kind 5, which takes the DISAVANZO column of the same row and works only
// while the type is D.
void TFormAvDisav::BtnDisavanzoClick()
{
    if (m_mode == kModifica && deficitYear() && CFCalcAvDisav->active() && !CFCalcAvDisav->isEmpty())
        kinds[5].gest->SetAmount(Amount::fromCents(CFCalcAvDisav->fieldValue(L("DISAVANZO")).toLongLong()));
}

// Leaves any edit first, then reloads the year, and only then reads the edits into the print, so
// that what goes out are stored amounts. A refused question, an empty year or a template that
// cannot be loaded ends with false.
bool TFormAvDisav::btnStampaClick()
{
    if (Year().isEmpty())
        return false;
    // the print shows what the server holds: typed amounts not saved would be lost
    if (m_mode == kModifica) {
        if (ShowMsgDlg(m_caption, tr("Gli importi modificati e non confermati non saranno stampati e andranno persi. Continuare?"), IconWarning,
                       BtnSi | BtnNo) != ResultYes)
            return false;
        SbloccaDatiQuadri();
        ImpostaModo(kRicerca);
    }
    // Reopens both queries and refills the edits; the texts below are taken from those edits, so
    // this has to come first.
    EdtEsercizioChange();
    std::shared_ptr<report::ReportDefinition> t = print::LoadFormTemplate(this, L("RptAVdisav.rtm"), QLatin1Char('0'), false);
    if (!t)
        return false;
    const print::OptionSource& options = print::PrintOptions();
    if (auto* c = t->component(L("StemmaComuneOrdine")))
        print::CaricaStemma(options, *c);
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(QLatin1Char('0'));
    QHash<QString, QString> texts{{L("ppLblTit"), tr("Avanzo/Disavanzo riferito all'esercizio - ") + Year()},
                                  {L("ppLblRend"), LbRendAv->text()},
                                  {L("LblComuneOrdine"), print::GetIntestazioneEnteLingue(options, false, &menu).value(0)}};
    // an option that is missing leaves its label as it is
    const std::pair<const char*, QString> optional[] = {
        {"INDENTE", QString()}, {"CODFISCENTE", tr("Cod.Fisc. ")}, {"PARTIVAENTE", tr("Partita I.V.A. ")}};
    // Parallel to the options above: INDENTE fills IndEnte, CODFISCENTE fills CodFisc and
    // PARTIVAENTE fills PAEnte, each with its prefix before the trimmed value.
    const char* const labels[] = {"IndEnte", "CodFisc", "PAEnte"};
    for (int i = 0; i < 3; ++i)
        if (const std::optional<QString> v = options.option(L(optional[i].first)))
            texts.insert(L(labels[i]), optional[i].second + v->trimmed());
    // Collects every amount edit by name, totals included: EdtAvVincGest gives the variable
    // ppAvVincGest. An edit added with an "Edt" name reaches the print without further code here.
    for (const auto* e : findChildren<controls::TCVCurrencyEdit*>())
        if (e->objectName().startsWith(L("Edt")))
            texts.insert(L("pp") + e->objectName().mid(3), PrintValue(L("pp") + e->objectName().mid(3)));
    return print::SendDocument(this, print::RunCover(this, t, QLatin1Char('0'), texts), false);
}

// Goes the other way: ppAvVincGest loses its first two characters and becomes EdtAvVincGest. A
// variable without such an edit gives an empty text.
QString TFormAvDisav::PrintValue(const QString& variable) const
{
    const QString edit = L("Edt") + variable.mid(2);
    if (auto* e = findChild<controls::TCVCurrencyEdit*>(edit))
        return FormatAmount(e->GetAmount());
    return {};
}

// Closing by the button, Esc or the window frame ends here, so an edit cannot be left without the
// question. Returning without calling the base method keeps the dialog open.
void TFormAvDisav::done(int result)
{
    // The answer constants are written with the namespace because the member button BtnAnnulla
    // would otherwise hide the constant of that name.
    if (m_mode != kRicerca) {
        // "Annulla" keeps the form in its mode with what was typed; "Ok" gives the edit up
        if (ShowMsgDlg(m_caption, tr(" Annullare l'operazione in corso ?"), IconWarning, corvan::BtnAnnulla | corvan::BtnOk) != ResultOk)
            return;
        SbloccaDatiQuadri();
        // Set directly, not through ImpostaModo, because the controls need no refresh in a dialog
        // that is closing.
        m_mode = kRicerca;
    }
    CfDatiQuadri->close();
    CFCalcAvDisav->close();
    m_dm->CFAnno->close();
    QDialog::done(result);
}

} // namespace corvan::final_accounts
