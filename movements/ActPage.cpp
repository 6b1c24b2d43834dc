/*
 * Builds and runs the entry form for one act: numeric code edits paired with lookup combos, two
 * dates and a multi-language text. Load fills it from the current row of the shared acts query and
 * Clear resets it. Values returns the entries as an ordered list of texts without testing them, so
 * Check has to run first. The chosen type decides through its row whether centre and manager are
 * required, and the chosen centre decides whether the manager can be edited. Clear and
 * centreChanged raise m_syncing, the flag also given to the code and combo pairing, while they
 * reset fields.
 */
#include "movements/ActPage.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "movements/DMGestGenerale.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>

namespace corvan::movements {

namespace {

using table::Combo;

QString L(const char* s) { return QString::fromLatin1(s); }

// The text of a field of the current row ("" for none).
QString FieldText(TDataSet* ds, const char* name)
{
    // A closed or empty dataset, like an unknown field name below, gives an empty text, so Load
    // without a current row blanks the edits it fills.
    if (!ds || !ds->active() || ds->isEmpty())
        return {};
    TField* f = ds->findField(QString::fromLatin1(name));
    return f ? f->asString() : QString();
}

} // namespace

controls::TCVEdit* NewDigitsEdit(QWidget* parent, const char* name, int width)
{
    auto* e = new controls::TCVEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(width);
    // For a width of 4 the pattern becomes [0-9]{0,4}: digits only, with the empty text accepted,
    // so a missing code has to be caught by the mandatory checks. The edit is the validator's
    // parent and deletes it.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(width)), e));
    return e;
}

// dm is dereferenced while the combos are built, so it must not be null. The caption is kept as a
// bare pointer and read again by each retranslate, so it must outlive the page, as a string
// literal does.
TActPage::TActPage(TDMGestGenerale* dm, const char* groupCaption, QWidget* parent) : QWidget(parent), m_dm(dm), m_groupCaption(groupCaption)
{
    Group = new QGroupBox(this);
    (new QHBoxLayout(this))->addWidget(Group);
    auto* g = new QGridLayout(Group);
    EdtIdAtto = new controls::TCVEdit(Group);
    EdtIdAtto->setObjectName(QStringLiteral("EdtIdAtto"));
    EdtIdAtto->hide();
    EdtTipoAtto = NewDigitsEdit(Group, "EdtTipoAtto", 9);
    EdtTipoAtto->SetMandatory(true);
    CBTipoAtto = Combo(Group, "CBTipoAtto", dm->DSTipiAtto, "IDTIPOATTO", {L("DESTIPOATTO\t40\tTipologia atto")});
    EdtNumAtto = NewDigitsEdit(Group, "EdtNumAtto", 9);
    EdtNumAtto->SetMandatory(true);
    BtnCalcolaMax = new QPushButton(Group);
    BtnCalcolaMax->setObjectName(QStringLiteral("BtnCalcolaMax"));
    EdtDataAtto = new controls::TCVDBDateTime(Group);
    EdtDataAtto->setObjectName(QStringLiteral("EdtDataAtto"));
    EdtDataAtto->SetMandatory(true);
    EdtDataEsec = new controls::TCVDBDateTime(Group);
    EdtDataEsec->setObjectName(QStringLiteral("EdtDataEsec"));
    EdtDataEsec->SetMandatory(true); // coloured while empty; the date stays optional
    EdtCDR = NewDigitsEdit(Group, "EdtCDR", 4);
    CBCDR = Combo(Group, "CBCDR", dm->DSCentriResp, "NUMCDR", {L("DESCDR\t40\tDescrizione"), L("NUMCDR\t6\tNumero")});
    EdtResp = NewDigitsEdit(Group, "EdtResp", 4);
    CBResp = Combo(Group, "CBResp", dm->DSResponsabili, "CODRESP",
                   {L("DESRESP\t40\tResponsabile"), L("CODRESP\t6\tCodice"), L("FLDIRIGENTE\t4\tAssegnatario")});
    MOggetto = new controls::TCVMemo(Group);
    MOggetto->setObjectName(QStringLiteral("MOggetto"));
    MOggetto->SetMultiLanguage(true);

    // The labels get no text here. retranslate finds them by these object names, so a label
    // renamed here stays blank unless the table there changes too.
    const auto label = [&](const char* name, QWidget* buddy) {
        auto* l = new QLabel(Group);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        return l;
    };
    g->addWidget(label("LblTipoAtto", EdtTipoAtto), 0, 0);
    g->addWidget(EdtTipoAtto, 0, 1);
    g->addWidget(CBTipoAtto, 0, 2, 1, 2);
    g->addWidget(label("LblNumAtto", EdtNumAtto), 1, 0);
    g->addWidget(EdtNumAtto, 1, 1);
    g->addWidget(BtnCalcolaMax, 1, 2);
    g->addWidget(label("LblDataAtto", EdtDataAtto), 2, 0);
    g->addWidget(EdtDataAtto, 2, 1);
    g->addWidget(label("LblDataEsec", EdtDataEsec), 2, 2);
    g->addWidget(EdtDataEsec, 2, 3);
    g->addWidget(label("LblCDR", EdtCDR), 3, 0);
    g->addWidget(EdtCDR, 3, 1);
    g->addWidget(CBCDR, 3, 2, 1, 2);
    g->addWidget(label("LblResp", EdtResp), 4, 0);
    g->addWidget(EdtResp, 4, 1);
    g->addWidget(CBResp, 4, 2, 1, 2);
    g->addWidget(label("LblOggetto", MOggetto), 5, 0, Qt::AlignTop);
    g->addWidget(MOggetto, 5, 1, 1, 3);
    g->setColumnStretch(3, 1);
    g->setRowStretch(5, 1);
    // Has to follow the creation of the labels and the button: it searches for the former and
    // dereferences the latter.
    retranslate();

    // each code edit and its combo follow each other
    const auto pair
        = [this](controls::TCVEdit* edit, controls::TCVDBLookupCombo* combo, void (TActPage::*after)()) {
              table::MirrorCodeAndCombo(this, edit, combo, m_syncing, [this, after] { (this->*after)(); });
          };
    // The last argument is the page's own reaction to the pair: the type sets the requirement, the
    // centre resets the manager, and the manager only refreshes the colours.
    pair(EdtTipoAtto, CBTipoAtto, &TActPage::typeChosen);
    pair(EdtCDR, CBCDR, &TActPage::centreChanged);
    pair(EdtResp, CBResp, &TActPage::colour);
    connect(BtnCalcolaMax, &QPushButton::clicked, this, [this] { CalcolaMax(window()->windowTitle()); });
    connect(EdtDataAtto, &QDateEdit::dateChanged, this, [this] { colour(); });
    colour();
}

void TActPage::retranslate()
{
    Group->setTitle(tr(m_groupCaption));
    const struct { const char* name; const char* text; } labels[] = {
        {"LblTipoAtto", QT_TR_NOOP("Tipo Atto")}, {"LblNumAtto", QT_TR_NOOP("Numero")},
        {"LblDataAtto", QT_TR_NOOP("Data")},      {"LblDataEsec", QT_TR_NOOP("Data Esecutività")},
        {"LblCDR", QT_TR_NOOP("Centro Resp.")},   {"LblResp", QT_TR_NOOP("Responsabile")},
        {"LblOggetto", QT_TR_NOOP("Oggetto")}};
    for (const auto& l : labels)
        if (auto* w = Group->findChild<QLabel*>(QString::fromLatin1(l.name)))
            w->setText(tr(l.text));
    BtnCalcolaMax->setText(tr("Calcola numero"));
}

void TActPage::LabelColumns(TDataSet* acts)
{
    if (!acts || !acts->active())
        return;
    const struct { const char* field; const char* title; } titles[] = {
        {"DESCDR", QT_TR_NOOP("Centro Resp.")}, {"DESRESP", QT_TR_NOOP("Responsabile")}};
    // Fields the query does not have are skipped. The titles are translated at the time of the
    // call, so a change of language needs another call.
    for (const auto& t : titles)
        if (TField* f = acts->findField(L(t.field)))
            f->setDisplayLabel(tr(t.title));
    for (const char* hidden : {"IDATTO", "IDTIPOATTO", "FLCDROBBL", "ANNOATTO", "DESESTESA", "CODCDR", "NUMCDR", "CODRESP", "NOMEFILE"})
        if (TField* f = acts->findField(L(hidden)))
            f->setVisible(false);
}

void TActPage::setCdrRequired(bool on)
{
    // Stored before colour runs, which reads it back for the combos. Check decides by the same
    // flag.
    m_cdrRequired = on;
    EdtCDR->SetMandatory(on);
    EdtResp->SetMandatory(on);
    CBCDR->SetMandatory(on);
    CBResp->SetMandatory(on);
    colour();
}

void TActPage::typeChosen()
{
    const QString type = EdtTipoAtto->GetText().trimmed();
    TCVOraQuery* types = m_dm->CfTipiAtto;
    bool required = false;
    // The tests run left to right, so the shared query is searched only when it is open and a code
    // is given. locate moves its cursor, and FLCDROBBL is read from the row found; an unknown type
    // leaves the centre optional.
    if (!type.isEmpty() && types->active() && types->locate(L("IDTIPOATTO"), type.toLongLong()))
        required = types->fieldByName(L("FLCDROBBL"))->asString() == QLatin1String("S");
    setCdrRequired(required);
    emit Changed();
}

void TActPage::centreChanged()
{
    const QString centre = EdtCDR->GetText().trimmed();
    TCVOraQuery* centres = m_dm->CfCentriResp;
    // the managers listed follow the centre
    if (!centre.isEmpty() && centres->active())
        centres->locate(L("NUMCDR"), centre.toLongLong());
    // A manager is chosen for one centre, so a new centre drops the old choice. When the flag is
    // already up, as during Clear, the fields are being set elsewhere and this reset is skipped.
    if (!m_syncing) {
        m_syncing = true;
        EdtResp->SetText(QString());
        CBResp->SetLookupValue(QString());
        m_syncing = false;
    }
    // Applied again with the stored state because the manager's controls depend on the centre
    // text, which has just changed.
    SetEditable(m_editable);
    emit Changed();
}

void TActPage::colour()
{
    // the required pair is yellow while empty; the dates are yellow while empty
    EdtDataAtto->SetMandatory(true);
    EdtDataEsec->SetMandatory(true);
    // Only the combos are refreshed here; EdtCDR and EdtResp get their flag in setCdrRequired.
    CBCDR->SetMandatory(m_cdrRequired);
    CBResp->SetMandatory(m_cdrRequired);
}

void TActPage::SetEditable(bool editable)
{
    m_editable = editable;
    for (QWidget* w : std::initializer_list<QWidget*>{EdtTipoAtto, CBTipoAtto, EdtNumAtto, EdtDataAtto, EdtDataEsec, EdtCDR, CBCDR, MOggetto})
        w->setEnabled(editable);
    // With editable true and an empty centre, the centre can be entered but the manager stays
    // disabled; entering a centre brings centreChanged back here and enables it.
    const bool centre = !EdtCDR->GetText().trimmed().isEmpty();
    EdtResp->setEnabled(editable && centre);
    CBResp->setEnabled(editable && centre);
}

void TActPage::Clear()
{
    // Raised for the whole reset, so that centreChanged does not start its own manager reset while
    // the fields are emptied one by one.
    m_syncing = true;
    EdtIdAtto->SetText(QString());
    EdtTipoAtto->SetText(QString());
    CBTipoAtto->SetLookupValue(QString());
    EdtNumAtto->SetText(QString());
    EdtDataEsec->SetText(QString());
    EdtCDR->SetText(QString());
    CBCDR->SetLookupValue(QString());
    EdtResp->SetText(QString());
    CBResp->SetLookupValue(QString());
    MOggetto->SetMLText(QString());
    m_syncing = false;
    EdtDataAtto->SetDate(CurrentWorkDate());
    // Set directly rather than left to typeChosen, so the requirement of the previous type is gone
    // whatever the pairing did. SetEditable then disables the manager, as the centre is now empty.
    setCdrRequired(false);
    SetEditable(m_editable);
}

void TActPage::Load()
{
    TCVOraQuery* acts = m_dm->CfAtti;
    EdtIdAtto->SetText(FieldText(acts, "IDATTO"));
    EdtDataAtto->SetText(FieldText(acts, "DTAATTO"));
    EdtNumAtto->SetText(FieldText(acts, "NUMATTO"));
    MOggetto->SetMLText(FieldText(acts, "OGGETTO"));
    EdtTipoAtto->SetText(FieldText(acts, "IDTIPOATTO")); // the combo and the centre flag follow
    EdtDataEsec->SetText(FieldText(acts, "DTAESEC"));
    // Written last because setting the centre leads to centreChanged, which empties the manager.
    // With the two edits in the other order, the loaded manager would be lost.
    const QString resp = FieldText(acts, "CODRESP");
    EdtCDR->SetText(FieldText(acts, "NUMCDR"));
    EdtResp->SetText(resp);
}

QString TActPage::CodCdr() const
{
    const QString centre = EdtCDR->GetText().trimmed();
    const QString resp = EdtResp->GetText().trimmed();
    if (centre.isEmpty() || resp.isEmpty() || !m_dm->Session())
        return {};
    // the pair itself, also for a centre whose chapters the list of centres does not show
    QSqlQuery q(m_dm->Session()->database());
    q.prepare(QStringLiteral("SELECT CODCDR FROM CFCENTRIRESPONSABILITA WHERE NUMCDR = ? AND CODRESP = ?"));
    // The centre is bound as a number and the manager as text. Each call queries the database, and
    // both Check and Values call this.
    q.addBindValue(centre.toLongLong());
    q.addBindValue(resp);
    // A failed query and a pair without a row both give an empty text, so Check reports either one
    // as a missing manager when the centre is required.
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

QString TActPage::Year() const { return EdtDataAtto->IsEmpty() ? QString() : QString::number(EdtDataAtto->Date().year()); }

bool TActPage::Check(const QString& caption)
{
    // The first gap in this order is the one reported. CodCdr comes last because it costs a query
    // and needs the centre already filled in.
    QWidget* missing = nullptr;
    if (EdtDataAtto->IsEmpty())
        missing = EdtDataAtto;
    else if (CBTipoAtto->currentText().trimmed().isEmpty())
        missing = EdtTipoAtto;
    else if (m_cdrRequired && (EdtCDR->GetText().trimmed().isEmpty() || CBCDR->LookupValue().isEmpty()))
        missing = EdtCDR;
    else if (m_cdrRequired && CodCdr().isEmpty())
        missing = EdtResp;
    if (missing) {
        table::ShowMandatoryMissing(caption, missing);
        return false;
    }
    // Covers the whole window, not just this page, so mandatory edits of the surrounding form
    // count too.
    return table::CheckMandatoryEdits(window());
}

QStringList TActPage::Values() const
{
    // Callers depend on the positions: index 4 is the assignment code, empty when there is none,
    // and index 6 is a fixed empty slot.
    return {EdtNumAtto->GetText().trimmed(), EdtDataAtto->GetText(), EdtTipoAtto->GetText().trimmed(), MOggetto->GetMLText(),
            CodCdr(),                        EdtDataEsec->GetText(), QString()};
}

bool TActPage::CalcolaMax(const QString& caption)
{
    if (EdtTipoAtto->GetText().trimmed().isEmpty() || EdtDataAtto->IsEmpty()) {
        ShowMsgDlg(caption, tr("Specificare Tipo e Data dell'Atto."), IconWarning, BtnOk);
        return false;
    }
    // The third entry is a placeholder for the result, which is read back from index 2 after the
    // call.
    QStringList args{EdtTipoAtto->GetText().trimmed(), EdtDataAtto->GetText(), QStringLiteral("?")};
    const bool ok = m_dm->Proc() && CallStoredFunction(m_dm->Proc(), QStringLiteral("pkGestServ"), QStringLiteral("fnCFAttiMax"), args);
    // A failed call empties the number, even one typed by hand, whereas the early return above
    // leaves it as it was.
    EdtNumAtto->SetText(ok ? args.value(2) : QString());
    return ok;
}

} // namespace corvan::movements
