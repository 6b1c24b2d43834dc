/*
 * Assigns an asset to a custodian, a cost centre or both for a period, and links handover reports
 * to that assignment. One form serves all kinds of asset: movable assets are held by quantity, the
 * others by percentage, and save() sends zero for the measure that does not apply. The shared
 * parties' query is narrowed to custodians while the dialog lives, and for some users to their own
 * list, then restored by the destructor. Fields save through check() and save(), but reports are
 * added and removed at once by their own calls, so cancelling the dialog does not undo them.
 */
#include "inventory/assets/dialogs/FrmDlgCons.h"

#include "core/admin/AdminSupport.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FrmLookUp.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDlgCredDeb.h"
#include "inventory/common/InventorySql.h"
#include "values/TextHelpers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace corvan::inventory::dialogs {

namespace {

// The base condition, used for all users. The second text begins with AND and so can only be
// appended to this one.
const char* const kCustodians = "( FLCONSEGNAT='S' )";
// the user's own parties; the user's key is bound, never written into the text
const char* const kOwnList = " AND ( IDCREDDEB IN ( SELECT IDCREDDEB FROM CFUTENTIPERS WHERE IDRUTENTE = :IDRUTENTECONS ) )";

// Puts a code field and its combo in one row, where the combo takes the spare width. The layout
// has no parent until the caller adds it to the form.
QHBoxLayout* Pair(QWidget* edit, QWidget* combo)
{
    auto* h = new QHBoxLayout;
    h->addWidget(edit);
    h->addWidget(combo, 1);
    return h;
}

} // namespace

TFormDlgCons::TFormDlgCons(const QString& key, const QString& mode, int kind, QWidget* parent)
    : TCardDialog("FormDlgCons", mode, key, kind, parent)
{
    setReleasing(Releasing::BeforeAnnulla);
    TrCaption(this, QT_TR_NOOP("Consegnatari"), tr, CaptionRole::WindowTitle);
    TDMInventario* dm = inv();
    const AdminUser user = CurrentAdminUser();
    // All three conditions must hold. A user who is not an administrator still sees all custodians
    // when the asset is a building, or when the option is off.
    m_restricted = kind == KindMovable && sql::OptionOn(dm->Session(), "FLFILTROCONSEGNBM") && !IsAdministratorType(user.type);
    // Read before the filter is replaced on the next line, since the destructor needs the earlier
    // text.
    m_previousFilter = dm->CFCredDeb->filterSql();
    dm->CFCredDeb->setFilterSql(L(kCustodians) + (m_restricted ? L(kOwnList) : QString()));
    if (m_restricted) {
        // The query is closed so that it runs again with the bound user. It is reopened here if it
        // was open before; otherwise OpenIfClosed() below opens it.
        const bool active = dm->CFCredDeb->active();
        dm->CFCredDeb->close();
        // The parameter belongs to the text added for restricted users, so it can be bound only
        // after the filter is set and only in this branch.
        dm->CFCredDeb->paramByName(L("IDRUTENTECONS")).setAsInteger(user.id);
        if (active)
            dm->CFCredDeb->open();
    }
    OpenIfClosed(dm->CFCredDeb);
    OpenIfClosed(dm->PICentriCosto);
    OpenIfClosed(dm->PIFunzionari);

    auto* top = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    auto* form = new QFormLayout(group);
    EdtDtaInizio = Named(new controls::TCVDBDateTime(group), "EdtDtaInizio");
    EdtDtaFine = Named(new controls::TCVDBDateTime(group), "EdtDtaFine");
    auto* dates = new QHBoxLayout;
    dates->addWidget(EdtDtaInizio);
    dates->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Data Fine"), tr));
    dates->addWidget(EdtDtaFine);
    dates->addStretch();
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Data Inizio"), tr), dates);

    EdtCodCons = Named(new controls::TCVEdit(group), "EdtCodCons");
    EdtCodCons->setMaxLength(9);
    // Code field and combo share the filtered source, so both are limited to the custodians this
    // user may choose.
    EdtCodCons->SetLookupSource(dm->DSCredDeb);
    EdtCodCons->SetLookupField(L("IDCREDDEB"));
    EdtLkpCons = Combo(group, "EdtLkpCons", dm->DSCredDeb, "IDCREDDEB", { L("DENOMINAZIONE\t40\tDenominazione") });
    LblCons = TrCaption(Named(new QPushButton(group), "LblCons"), QT_TR_NOOP("Consegn."), tr);
    LblCons->setFlat(true);
    form->addRow(LblCons, Pair(EdtCodCons, EdtLkpCons));
    EdtCodCdC = Named(new controls::TCVEdit(group), "EdtCodCdC");
    EdtCodCdC->setMaxLength(4);
    EdtLkpCdC = Combo(group, "EdtLkpCdC", dm->DSCentriCosto, "CODCDC", { L("DESCDC\t40\tCentro di Costo"), L("CODCDC\t6\tCodice") });
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("C. di C."), tr), Pair(EdtCodCdC, EdtLkpCdC));
    EdtFunz = Named(new controls::TCVEdit(group), "EdtFunz");
    EdtFunz->setMaxLength(9);
    CBFunz = Combo(group, "CBFunz", dm->DSFunzionari, "IDFUNZIONARIO", { L("DENOMINAZIONE\t40\tDenominazione"), L("DESMANSIONE\t20\tMansione") });
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Funzionario"), tr), Pair(EdtFunz, CBFunz));
    CBSubCons = TrCaption(Named(new QCheckBox(group), "CBSubCons"), QT_TR_NOOP("Subconsegnatario"), tr);
    EdtQta = Named(new QSpinBox(group), "EdtQta");
    EdtQta->setRange(1, 10000000);
    EdtQta->setValue(1);
    EdtPercApp = Named(new controls::TCVCurrencyEdit(group), "EdtPercApp");
    EdtPercApp->SetPercentage(true);
    // A share of ownership cannot pass 100 percent, and a new row starts with the whole.
    EdtPercApp->SetMaxValue(100);
    EdtPercApp->SetValue(100);
    LbQtaPerc = Named(new QLabel(group), "LbQtaPerc");
    auto* held = new QHBoxLayout;
    held->addWidget(CBSubCons);
    held->addStretch();
    held->addWidget(LbQtaPerc);
    held->addWidget(EdtQta);
    held->addWidget(EdtPercApp);
    form->addRow(QString(), held);
    EdtNote = Named(new controls::TCVMemo(group), "EdtNote");
    EdtNote->SetMultiLanguage(true);
    EdtNote->setMaximumHeight(60);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Note"), tr), EdtNote);
    top->addWidget(group);

    auto* reports = TrCaption(Named(new QGroupBox(this), "PnlVerb"), QT_TR_NOOP(" Verbali"), tr);
    PnlVerb = reports;
    auto* reportsRow = new QHBoxLayout(reports);
    TreeVerb = Named(new controls::TCVwwDBGrid(reports), "TreeVerb");
    TreeVerb->SetDataSource(dm->DSConsegnVerb);
    TreeVerb->SetColumns({ L("NUMVERBALE"), L("DTAVERBALE"), L("DESTIPOVERBALE") });
    TreeVerb->SetColumnTitles({ { "NUMVERBALE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Numero : ") },
        { "DTAVERBALE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data :") },
        { "DESTIPOVERBALE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo : ") } });
    TreeVerb->setMaximumHeight(110);
    reportsRow->addWidget(TreeVerb, 1);
    auto* reportButtons = new QVBoxLayout;
    BtnAggiungi = TrCaption(Named(new QPushButton(reports), "BtnAggiungi"), QT_TR_NOOP("&Aggiungi"), tr);
    BtnElimina = TrCaption(Named(new QPushButton(reports), "BtnElimina"), QT_TR_NOOP("&Elimina"), tr);
    // This hidden field receives the key of the report picked in AggiungiVerbale(); the lookup
    // finds it by its name.
    EdtIdVerb = Named(new controls::TCVEdit(reports), "EdtIdVerb");
    EdtIdVerb->hide();
    reportButtons->addWidget(BtnAggiungi);
    reportButtons->addWidget(BtnElimina);
    reportButtons->addStretch();
    reportsRow->addLayout(reportButtons);
    top->addWidget(reports);
    finishLayout(top);

    // Of the three pairs only the custodian has a follow-up, because choosing a party also brings
    // its note.
    MirrorCodeAndCombo(this, EdtCodCons, EdtLkpCons, m_syncing, [this] { custodianChanged(); });
    MirrorCodeAndCombo(this, EdtCodCdC, EdtLkpCdC, m_syncing);
    MirrorCodeAndCombo(this, EdtFunz, CBFunz, m_syncing);
    connect(LblCons, &QPushButton::clicked, this, [this] { openPartyEditor(); });
    connect(BtnAggiungi, &QPushButton::clicked, this, [this] { AggiungiVerbale(); });
    connect(BtnElimina, &QPushButton::clicked, this, [this] { EliminaVerbale(); });
    FollowDateColour(EdtDtaInizio);

    // the party editor only where the list is not the user's own
    LblCons->setEnabled(!m_restricted);
    LblCons->setCursor(m_restricted ? Qt::ArrowCursor : Qt::PointingHandCursor);
    LblCons->setStyleSheet(m_restricted ? L("QPushButton { color: black; }") : L("QPushButton { color: red; text-decoration: underline; }"));
    // The caption, the spin box and the percentage field switch together on the kind, so one
    // measure is visible at a time.
    TrCaption(LbQtaPerc, kind == KindMovable ? QT_TR_NOOP("Quantità") : QT_TR_NOOP("Perc. di App."), tr);
    EdtQta->setVisible(kind == KindMovable);
    EdtPercApp->setVisible(kind != KindMovable);
    // A report is linked to the key of a saved assignment, which a new one does not have yet.
    PnlVerb->setVisible(Editing());

    TDataSet* row = dm->PIConsegnatari;
    // A new assignment takes a proposed start date and skips the loading below, which would copy
    // the row that happens to be current.
    if (!Editing()) {
        EdtDtaInizio->SetText(NextStartDate(dm->Session(), L("PICONSEGNATARI"), kind, key));
        return;
    }
    // While this flag is set custodianChanged() returns at once, so loading the custodian's code
    // neither fetches the party's note nor moves the cursor of the parties' query.
    m_loading = true;
    EdtPercApp->SetText(Shown(row, "PERCAPPARTEN"));
    // A missing quantity converts to 0 and becomes 1, as the spin box does not go lower.
    EdtQta->setValue(qMax(1, Field(row, "QUANTITA").toInt()));
    EdtCodCons->SetText(Field(row, "IDCREDDEB"));
    EdtDtaInizio->SetText(Shown(row, "DTAINIZIO"));
    CBSubCons->setChecked(Field(row, "FLSUBCONSEGN") == QLatin1String("S"));
    EdtDtaFine->SetText(Shown(row, "DTAFINE"));
    EdtFunz->SetText(Field(row, "IDFUNZIONARIO"));
    EdtCodCdC->SetText(Field(row, "CODCDC"));
    EdtNote->SetMLText(Field(row, "NOTE"));
    m_loading = false;
    // Opened only for an existing assignment, the one case in which the grid of reports is
    // visible.
    OpenIfClosed(dm->PIConsegnVerb);
    // a closed row keeps what it held: only its end, official and share change
    if (!Field(row, "DTAFINE").isEmpty())
        for (QWidget* w : std::initializer_list<QWidget*> { CBSubCons, EdtDtaInizio, EdtQta, EdtCodCons, EdtLkpCons, EdtCodCdC, EdtLkpCdC, EdtNote,
                 BtnAggiungi, BtnElimina })
            w->setEnabled(false);
}

TFormDlgCons::~TFormDlgCons()
{
    // the shared parties' list is the register's again
    if (TDMInventario* dm = inv())
        dm->CFCredDeb->setFilterSql(m_previousFilter);
}

int TFormDlgCons::ShowForm(const QString& key, const QString& mode, int kind) { return Open<TFormDlgCons>(key, mode, kind); }

// Taken from the current row at each call; save(), release() and AggiungiVerbale() all depend on
// that row staying current while the dialog is open.
QString TFormDlgCons::rowKey() const { return Field(inv()->PIConsegnatari, "IDCONSEGN"); }

// Copies the chosen party's note into the assignment, replacing what was typed there, even when
// the party's note is empty. An empty or unknown code leaves the note as it is.
void TFormDlgCons::custodianChanged()
{
    if (m_loading || EdtCodCons->GetText().trimmed().isEmpty())
        return;
    TCVOraQuery* parties = inv()->CFCredDeb;
    if (parties->active() && parties->locate(L("IDCREDDEB"), EdtCodCons->GetText().trimmed().toLongLong()))
        EdtNote->SetMLText(parties->fieldByName(L("NOTE"))->asString());
}

// Opens the editor on the present party and takes back the key it leaves in id. The test repeats
// the disabled state of the button, so a call from elsewhere is refused too.
void TFormDlgCons::openPartyEditor()
{
    if (m_restricted)
        return;
    QString id = EdtCodCons->GetText().trimmed();
    if (TFormDlgCredDeb::ShowForm(id) != mrOk)
        return;
    // The list is read again before the code is set, so that a party just created can be found by
    // the combo and by custodianChanged().
    table::RefreshKeepingPosition(inv()->CFCredDeb);
    EdtCodCons->SetText(id);
}

// Needs a start date and at least one of custodian and cost centre. For example, a cost centre
// alone with a date passes, while both without a date do not.
bool TFormDlgCons::check()
{
    if ((EdtLkpCons->LookupValue().isEmpty() && EdtLkpCdC->LookupValue().isEmpty()) || EdtDtaInizio->IsEmpty()) {
        say(tr("Dati obbligatori non specificati o errati: specificare data inizio e almeno uno tra Consegnatario e Centro di Costo"), IconInfo);
        return false;
    }
    return true;
}

bool TFormDlgCons::save()
{
    const bool movable = Kind() == KindMovable;
    // Both measures travel in each call. A movable asset with 3 units sends share 0 and quantity
    // 3; a building held at 50 percent sends its percentage and quantity 0.
    const QString share = movable ? L("0") : EdtPercApp->GetText().trimmed();
    const QString quantity = movable ? QString::number(EdtQta->value()) : L("0");
    const QString party = Editing() ? EdtCodCons->GetText() : EdtCodCons->GetText().trimmed();
    // OwnerArguments() supplies the leading entries that identify the asset by its kind; the
    // others follow by position, so a new one has to be placed exactly where it is expected.
    const QStringList values = OwnerArguments(Kind(), AssetKey()) +
        QStringList { CBSubCons->isChecked() ? L("S") : L("N"), EdtCodCdC->GetText().trimmed(), party, share, quantity,
            BlankEmptyDate(EdtDtaInizio->GetText()), BlankEmptyDate(EdtDtaFine->GetText()), EdtFunz->GetText().trimmed(),
            EdtNote->GetMLText(), GetSessionCode() };
    return insertOrUpdate("PkInventario", "PIConsegnatari", values, rowKey());
}

// Addresses the row by the same package, entity and key as save(), so the three names must be
// changed in both places.
bool TFormDlgCons::release() { return releaseRow("PkInventario", "PIConsegnatari", rowKey()); }

// Links an existing report to this assignment. The link is written straight away, without waiting
// for the dialog to be confirmed.
bool TFormDlgCons::AggiungiVerbale()
{
    // Emptied first, so that a key left from an earlier pick cannot be mistaken for a new choice.
    EdtIdVerb->SetText(QString());
    OpenIfClosed(inv()->PIVerbali);
    table::TPar p;
    p.AddParam(L("EdtIdVerb"), L("IDVERBALE"), QString(), L("OUT"));
    // Accepting the lookup is not enough: without a key in the hidden field no link is written.
    if (!table::ShowLookUp(this, p, inv()->DSVerbali, windowTitle(), QString()) || EdtIdVerb->GetText().trimmed().isEmpty())
        return false;
    QStringList args { rowKey(), EdtIdVerb->GetText().trimmed(), GetSessionCode(), L("?") };
    if (!call("PkInventario", "fnPIConsegnVerbIns", args))
        return false;
    // Only a successful insert reaches this refresh, which brings the new link into the grid.
    table::RefreshKeepingPosition(inv()->PIConsegnVerb);
    return true;
}

// Removes the link between the assignment and the report selected in the grid; the argument list
// names both keys, as neither alone identifies a link.
bool TFormDlgCons::EliminaVerbale()
{
    TDataSet* links = inv()->PIConsegnVerb;
    // With no row selected the key is empty, so the method ends before asking for confirmation.
    if (Field(links, "IDVERBALE").isEmpty())
        return false;
    if (ShowMsgDlg(windowTitle(), tr("Confermi la cancellazione ?"), IconWarning, corvan::BtnAnnulla | corvan::BtnOk) != corvan::BtnOk)
        return false;
    // The first call passes the TMSLOCK value as the grid read it and has to succeed before the
    // deletion is tried. If it fails, the link stays and the grid is not refreshed.
    QStringList lock { Field(links, "IDCONSEGN"), Field(links, "IDVERBALE"), GetSessionCode(), Field(links, "TMSLOCK"), L("?") };
    if (!call("PkInventario", "fnPIConsegnVerbRLkDph", lock))
        return false;
    // The keys are read from the same current row as before, which is why the refresh waits until
    // the deletion is done.
    QStringList args { Field(links, "IDCONSEGN"), Field(links, "IDVERBALE"), GetSessionCode() };
    if (!call("PkInventario", "fnPIConsegnVerbDel", args))
        return false;
    table::RefreshKeepingPosition(links);
    return true;
}

} // namespace corvan::inventory::dialogs
