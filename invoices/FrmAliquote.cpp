/*
 * Lets the user browse, enter and change VAT rates, with a grid of the rates and a panel for one
 * of them. LoadRecord carries the current row into the edits, and writeArgs turns the edits into
 * the arguments of the stored procedure. Between them stands the kind of the rate: one choice on
 * the form, three S/N flags in the table. Choosing a kind resets the numbers, so code that fills
 * the edits sets the kind first; m_loading keeps changes made by the program from counting as the
 * user's choice. UpdateControls derives what is enabled from the mode, the rights and the kind.
 */
#include "invoices/FrmAliquote.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/SharedSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/GridColours.h"
#include "invoices/DMIva.h"
#include "invoices/VatTableForms.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace corvan::invoices {

namespace {
// Latin-1 is enough because only plain ASCII names pass through here; the accented captions go
// through tr.
QString L(const char* s) { return QString::fromLatin1(s); }
const QString kPackage = QStringLiteral("pkIvaTabBase");
const QString kYes = QStringLiteral("S");
const QString kNo = QStringLiteral("N");
// The captions of the kinds, in the order of TFormAliquote::Kind.
const char* const kKindCaptions[] = {QT_TRANSLATE_NOOP("corvan::invoices::TFormAliquote", "Normale"),
                                     QT_TRANSLATE_NOOP("corvan::invoices::TFormAliquote", "Esente"),
                                     QT_TRANSLATE_NOOP("corvan::invoices::TFormAliquote", "Indetraibile"),
                                     QT_TRANSLATE_NOOP("corvan::invoices::TFormAliquote", "Compensazione")};
} // namespace

TFormAliquote::TFormAliquote(TDMIva* dm, QWidget* parent) : TVatTableForm(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FormAliquote"));
    SetGridHiddenWhileFinding(true);
    table::ApplyGridColours(DBGrid);
    auto* outer = new QHBoxLayout(EditPanel);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* group = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Dati dell'aliquota "), tr);
    outer->addWidget(group);
    auto* g = new QGridLayout(group);
    // The buddy is taken at once, so each edit has to exist before its label is made.
    const auto label = [&](const char* caption, QWidget* buddy) {
        auto* l = TrCaption(new QLabel(group), caption, tr);
        l->setBuddy(buddy);
        return l;
    };
    const auto percentage = [&](const char* name) {
        auto* e = new controls::TCVCurrencyEdit(group);
        e->setObjectName(L(name));
        e->SetPercentage(true);
        e->SetMaxValue(100);
        return e;
    };

    EdtCodAliquota = CodeEdit(group, "EdtCodAliquota", QStringLiteral("999999999"));
    // Of the edits that hold a rate's own values, only the code is tied to a field of the data
    // set; the others get theirs from LoadRecord and give them back through writeArgs.
    EdtCodAliquota->SetDataSource(dm->DSAliquote);
    EdtCodAliquota->SetDataField(L("IDALIQ"));
    EdtCodAliquota->SetValidateOnChange(true);
    EdtCodAliquota->EnabledValidation = true;
    EdtDescrAliquota = DescriptionEdit(group, "EdtDescrAliquota");
    EdtAliquota = percentage("EdtAliquota");
    EdtPercInd = percentage("EdtPercInd");
    EdtPercComp = percentage("EdtPercComp");
    RGTipoAliq = new controls::TCVRadioGroup(group);
    RGTipoAliq->setObjectName(QStringLiteral("RGTipoAliq"));
    RGTipoAliq->SetColumns(4);
    CBDesNaturaEse = new controls::TCVDBLookupCombo(group);
    CBDesNaturaEse->setObjectName(QStringLiteral("CBDesNaturaEse"));
    CBDesNaturaEse->SetLookupTable(dm->DSNaturaEsenzione);
    CBDesNaturaEse->SetLookupField(L("IDNATURAESE"));
    CBDesNaturaEse->SetSelected({L("DESESTESANATURAESE\t60\t")});
    CBDesNaturaEse->SetMultiLanguage(true);

    g->addWidget(label(QT_TR_NOOP("Codice"), EdtCodAliquota), 0, 0);
    g->addWidget(EdtCodAliquota, 0, 1);
    g->addWidget(label(QT_TR_NOOP("Descrizione"), EdtDescrAliquota), 0, 2);
    g->addWidget(EdtDescrAliquota, 0, 3, 1, 3);
    g->addWidget(RGTipoAliq, 1, 0, 1, 6);
    LblAliquota = label(QT_TR_NOOP("Aliquota"), EdtAliquota);
    LblPercInd = label(QT_TR_NOOP("Perc. indetraibilità"), EdtPercInd);
    LblPercComp = label(QT_TR_NOOP("Perc. compensazione"), EdtPercComp);
    g->addWidget(LblAliquota, 2, 0);
    g->addWidget(EdtAliquota, 2, 1);
    g->addWidget(LblPercInd, 2, 2);
    g->addWidget(EdtPercInd, 2, 3);
    g->addWidget(LblPercComp, 2, 4);
    g->addWidget(EdtPercComp, 2, 5);
    LblNaturaEse = label(QT_TR_NOOP("Natura Esenzione"), CBDesNaturaEse);
    g->addWidget(LblNaturaEse, 3, 0);
    g->addWidget(CBDesNaturaEse, 3, 1, 1, 5);
    g->setColumnStretch(3, 1);

    // Only a choice made by the user gets through here. setKind changes the index with m_loading
    // set and then calls ApplyKind itself, so the reset runs once, and also when the index stays
    // the same.
    connect(RGTipoAliq, &controls::TCVRadioGroup::OnChange, this, [this] {
        if (!m_loading)
            ApplyKind();
    });

    SetEntity(kPackage, QStringLiteral("CIAliquote"));
    SetStoredProc(SharedProc());
    SetMainDataSet(dm->CIAliquote);
    // With this single key column, the first value of LockedKey is the rate's code, which UpdArgs
    // and DelArgs rely on.
    SetKeyColumns({L("IDALIQ")});
    SetEditsOnlyWhileEditing(true);
    // "Trova" gives the chosen rate's code back
    AddField(EdtCodAliquota, L("IDALIQ"), table::FieldSearch).direction = QStringLiteral("OUT");
    DBGrid->SetColumns({L("IDALIQ"), L("DESIVA"), L("ALIQ"), L("FLESEN"), L("FLINDET"), L("FLCOMP"), L("IDNATURAESE")});
    // The radio group has no items until this call, which also selects KindNormale as the first
    // kind.
    retranslateUi();
    forms::ApplySessionLanguage(this);
    UpdateControls();
}

TFormAliquote::~TFormAliquote()
{
    // the grid lets go of the data set before the module goes
    SetMainDataSet(nullptr);
}

void TFormAliquote::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    // Declared before the form, the module is destroyed after it, so the form's destructor can
    // still detach from the data set. The rights are set before Open, whose UpdateControls reads
    // them.
    auto dm = std::make_unique<TDMIva>(SharedSession());
    TFormAliquote form(dm.get());
    form.Setup(caption, user, rights);
    form.Open();
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

// Both data sets are opened before anything reads them: the titles need the fields, LoadRecord
// needs an active set of rates, and the combo needs its lookup rows to show the nature of the
// first rate.
void TFormAliquote::Open()
{
    m_dm->CIAliquote->open();
    m_dm->CINaturaEsenzione->open();
    setColumnTitles();
    LoadRecord();
    UpdateControls();
}

// The first flag set wins, in the order exempt, non-deductible, compensation. A row with S, S, N
// is therefore KindEsente, and FlagsOfKind gives S, N, N for it. Blanks around a flag do not
// matter; a flag that is empty or anything but S counts as not set.
TFormAliquote::Kind TFormAliquote::KindOfFlags(const QString& flEsen, const QString& flIndet, const QString& flComp)
{
    if (flEsen.trimmed() == kYes)
        return KindEsente;
    if (flIndet.trimmed() == kYes)
        return KindIndetraibile;
    if (flComp.trimmed() == kYes)
        return KindCompensazione;
    return KindNormale;
}

// The order is that of KindOfFlags' parameters, and at most one flag is S; KindNormale gives N, N,
// N. writeArgs picks the flags by position.
QStringList TFormAliquote::FlagsOfKind(Kind kind)
{
    return {kind == KindEsente ? kYes : kNo, kind == KindIndetraibile ? kYes : kNo, kind == KindCompensazione ? kYes : kNo};
}

TFormAliquote::Kind TFormAliquote::CurrentKind() const
{
    const int index = RGTipoAliq->ItemIndex();
    // No selection (-1) or an index outside the kinds counts as KindNormale, so the cast cannot
    // yield a value that is no kind.
    return index >= KindNormale && index <= KindCompensazione ? Kind(index) : KindNormale;
}

void TFormAliquote::setKind(Kind kind)
{
    m_loading = true;
    RGTipoAliq->SetItemIndex(kind);
    m_loading = false;
    ApplyKind();
}

// Fits the panel to the kind and drops what the previous kind left behind. All three numbers go to
// zero, the hidden ones too, because writeArgs sends them whether visible or not: a rate of 22
// turned into an exempt one is written with 0. Going back to the former kind does not bring the
// old numbers back.
void TFormAliquote::ApplyKind()
{
    const Kind kind = CurrentKind();
    LblPercInd->setVisible(kind == KindIndetraibile);
    EdtPercInd->setVisible(kind == KindIndetraibile);
    LblPercComp->setVisible(kind == KindCompensazione);
    EdtPercComp->setVisible(kind == KindCompensazione);
    LblAliquota->setVisible(kind != KindEsente);
    EdtAliquota->setVisible(kind != KindEsente);
    EdtAliquota->SetValue4(0);
    EdtPercInd->SetValue4(0);
    EdtPercComp->SetValue4(0);
    // A nature belongs to exempt rates only; under KindEsente the one already chosen is kept.
    if (kind != KindEsente)
        CBDesNaturaEse->SetLookupValue(QString());
    UpdateControls();
}

void TFormAliquote::LoadRecord()
{
    TDataSet* rates = m_dm->CIAliquote;
    if (!rates->active() || rates->isEmpty()) {
        // With no row to show, the edits must not keep the values of the last one.
        ClearEdits();
        return;
    }
    EdtCodAliquota->SetText(table::Field(rates, "IDALIQ"));
    EdtDescrAliquota->SetText(table::Field(rates, "DESIVA"));
    // the kind first: its reset must not clear the row's own rate and shares
    setKind(KindOfFlags(
        table::Field(rates, "FLESEN"), table::Field(rates, "FLINDET"), table::Field(rates, "FLCOMP")));
    EdtAliquota->SetValue4(FieldValue4(rates, "ALIQ"));
    EdtPercInd->SetValue4(FieldValue4(rates, "PERCINDET"));
    EdtPercComp->SetValue4(FieldValue4(rates, "PERCCOMP"));
    // This too comes after setKind, which empties the combo for a rate that is not exempt. A
    // nature stored with such a rate is shown, but writeArgs leaves it out.
    CBDesNaturaEse->SetLookupValue(table::Field(rates, "IDNATURAESE").trimmed());
}

void TFormAliquote::ClearEdits()
{
    EdtCodAliquota->SetText(QString());
    EdtDescrAliquota->SetText(QString());
    // setKind also brings the three numbers to zero, so they need no lines of their own.
    setKind(KindNormale);
    CBDesNaturaEse->SetLookupValue(QString());
}

// Builds the arguments shared by insert and update, which differ only in where the code comes
// from. The list is positional, each share following its flag, so an entry must not be moved or
// left out; what does not apply goes as zero or empty text.
QStringList TFormAliquote::writeArgs(const QString& code) const
{
    const Kind kind = CurrentKind();
    const QStringList flags = FlagsOfKind(kind);
    return {code,
            EdtDescrAliquota->GetText(),
            controls::TCVCurrencyEdit::PlainNumber(EdtAliquota->GetValue4()),
            flags.at(0),
            flags.at(1),
            EdtPercInd->GetText(),
            flags.at(2),
            EdtPercComp->GetText(),
            kind == KindEsente ? CBDesNaturaEse->LookupValue() : QString(),
            GetSessionCode()};
}

QStringList TFormAliquote::InsArgs() const { return writeArgs(EdtCodAliquota->GetText().trimmed()); }

// The rate written is the one locked, whose code the disabled edit shows.
QStringList TFormAliquote::UpdArgs() const
{
    return writeArgs(LockedKey().isEmpty() ? EdtCodAliquota->GetText().trimmed() : LockedKey().first());
}

QStringList TFormAliquote::DelArgs() const
{
    // The locked rate is the one deleted; the code in the edit serves only when nothing is locked.
    return {LockedKey().isEmpty() ? EdtCodAliquota->GetText().trimmed() : LockedKey().first(), GetSessionCode()};
}

// the new rate, by the code typed, becomes the current one
void TFormAliquote::AfterInsert(const QStringList& args)
{
    if (!args.isEmpty())
        m_dm->CIAliquote->locate(L("IDALIQ"), args.first().toLongLong());
}

void TFormAliquote::UpdateControls()
{
    // The base class goes first, so that the settings below have the last word.
    table::TFormTable::UpdateControls();
    // The combo is the last of the edits to be created, so once it exists the others do too.
    if (!CBDesNaturaEse)
        return; // still building
    const bool read = Rights().read;
    const bool search = Mode() == table::ModeRicerca;
    // The modify right matters only in ModeModifica; in the other editing modes the read right is
    // enough to open the edits.
    const bool editing = read && !search && (Mode() != table::ModeModifica || Rights().modify);
    // The code is the key, so it can be typed only for a new rate; an update goes to the locked
    // one.
    EdtCodAliquota->setEnabled(read && Mode() == table::ModeInserimento);
    EdtCodAliquota->IsInsert = Mode() == table::ModeInserimento;
    for (QWidget* w : std::initializer_list<QWidget*>{EdtDescrAliquota, EdtAliquota, EdtPercInd, EdtPercComp, RGTipoAliq})
        w->setEnabled(editing);
    // Needs the kind as well as the mode, which is why ApplyKind ends with a call to this method.
    const bool nature = editing && CurrentKind() == KindEsente;
    CBDesNaturaEse->setEnabled(nature);
    LblNaturaEse->setEnabled(nature);
    // The grid rests while a rate is being edited, so the user cannot move to another row under
    // the edits.
    DBGrid->setEnabled(search);
}

QString TFormAliquote::CloseQuestion() const { return tr(" Annullare l'operazione in corso ?"); }

QList<QTableView*> TFormAliquote::StretchedGrids() const { return {DBGrid}; }

void TFormAliquote::CloseDataSets()
{
    m_dm->CIAliquote->close();
    m_dm->CINaturaEsenzione->close();
}

void TFormAliquote::setColumnTitles()
{
    TDataSet* rates = m_dm->CIAliquote;
    const std::pair<const char*, QString> titles[] = {
        {"IDALIQ", tr("Codice")},      {"DESIVA", tr("Descrizione")},          {"ALIQ", tr("Aliquota")},
        {"FLESEN", tr("Esente")},      {"FLINDET", tr("Indetraibile")},        {"FLCOMP", tr("Compensazione")},
        {"IDNATURAESE", tr("Natura Esenzione")}, {"CODAERARIA", tr("Codice Erario")},
        {"PERCINDET", tr("Perc. indetraibilità")}, {"PERCCOMP", tr("Perc. compensazione")},
    };
    // Fields the data set lacks are skipped, so the table may name more columns than the grid
    // shows.
    for (const auto& [field, title] : titles)
        if (TField* f = rates->findField(L(field)))
            f->setDisplayLabel(title);
}

void TFormAliquote::retranslateUi()
{
    table::TFormTable::retranslateUi();
    RGTipoAliq->setTitle(tr("Tipologia"));
    // The choice is saved before the items are replaced and put back afterwards. Under m_loading
    // this does not reach ApplyKind, which would otherwise set the percentages being edited to
    // zero on a change of language.
    const int kind = RGTipoAliq->ItemIndex();
    QStringList items;
    for (const char* caption : kKindCaptions)
        items << tr(caption);
    m_loading = true;
    RGTipoAliq->SetItems(items);
    RGTipoAliq->SetItemIndex(kind < 0 ? KindNormale : kind);
    m_loading = false;
    // While the set is closed the titles wait for Open, which sets them itself.
    if (m_dm->CIAliquote->active())
        setColumnTitles();
}

} // namespace corvan::invoices
