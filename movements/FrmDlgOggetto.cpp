/*
 * Edits an object text together with the act it refers to, or only displays both. The acts come
 * from a query shared through the data module: the constructor remembers its filter, ChooseAct may
 * replace the filter and reopen the query, and the destructor puts the old one back. showAct moves
 * that query's cursor to an act and brings the act's text and the workflow button in line with it.
 * The chosen id lives in a hidden edit until ShowForm copies it to the caller together with the
 * text.
 */
#include "movements/FrmDlgOggetto.h"

#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "movements/ActWorkflow.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgAtti.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::movements {

namespace {
QString L(const char* s) { return QString::fromLatin1(s); }
// Null when there is no data module instance, so each caller tests the result before using it.
TCVOraQuery* Acts()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    return dm ? dm->CfAtti : nullptr;
}
}

TFormDlgOggetto::TFormDlgOggetto(
    const QString& idAtto, const QString& object, const QString& numCdr, bool readOnly, QWidget* parent)
    : forms::TAttributeDialog(QStringLiteral("FormDlgOggetto"), parent)
    , m_readOnly(readOnly)
    , m_numCdr(numCdr.trimmed())
{
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    LblAtto = new QPushButton(this);
    LblAtto->setObjectName(QStringLiteral("LblAtto"));
    LblAtto->setFlat(true);
    // Without this, Qt could make the button the dialog's default and Enter in a field would press
    // it.
    LblAtto->setAutoDefault(false);
    LbAttoRO = new QLabel(this);
    LbAttoRO->setObjectName(QStringLiteral("LbAttoRO"));
    EdtAtto = new controls::TCVMemo(this);
    EdtAtto->setObjectName(QStringLiteral("EdtAtto"));
    EdtAtto->setReadOnly(true);
    EdtAtto->SetMultiLanguage(true);
    EdtIdAtto = new controls::TCVEdit(this);
    EdtIdAtto->setObjectName(QStringLiteral("EdtIdAtto"));
    // Never shown: it holds the id of the current act, which ChooseAct replaces and ShowForm
    // reads.
    EdtIdAtto->hide();
    auto* lblOggetto = new QLabel(this);
    lblOggetto->setObjectName(QStringLiteral("LblOggetto"));
    MOggetto = new controls::TCVMemo(this);
    MOggetto->setObjectName(QStringLiteral("MOggetto"));
    MOggetto->SetMultiLanguage(true);
    grid->addWidget(LblAtto, 0, 0);
    // Shares the cell with LblAtto. Only one of the two is visible: the button when editing, the
    // plain label in read-only mode.
    grid->addWidget(LbAttoRO, 0, 0);
    grid->addWidget(EdtAtto, 0, 1);
    grid->addWidget(lblOggetto, 1, 0);
    grid->addWidget(MOggetto, 1, 1);
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid, 1);
    BtnWorkFlow = new QPushButton(this);
    BtnWorkFlow->setObjectName(QStringLiteral("BtnWorkFlow"));
    BtnWorkFlow->setAutoDefault(false);
    outer->addWidget(BtnWorkFlow, 0, Qt::AlignLeft);
    addButtons(outer);
    BtnChiudi = new QPushButton(this);
    BtnChiudi->setObjectName(QStringLiteral("BtnChiudi"));
    BtnChiudi->setAutoDefault(false);
    outer->addWidget(BtnChiudi, 0, Qt::AlignRight);
    connect(BtnChiudi, &QPushButton::clicked, this, [this] { done(2); });
    connect(LblAtto, &QPushButton::clicked, this, [this] { ChooseAct(); });
    connect(BtnWorkFlow, &QPushButton::clicked, this, [] {
        // The file name is read at the click from the current row of the shared query, so it
        // depends on where the cursor stands then.
        if (TCVOraQuery* acts = Acts(); acts && acts->active() && !acts->isEmpty())
            ShowActDocument(acts->fieldByName(L("NOMEFILE"))->asString());
    });

    BtnChiudi->setVisible(readOnly);
    BtnAnnulla->setVisible(!readOnly);
    BtnConferma->setVisible(!readOnly);
    LblAtto->setVisible(!readOnly);
    LbAttoRO->setVisible(readOnly);
    MOggetto->setReadOnly(readOnly);
    forms::ApplySessionLanguage(this);
    retranslateUi();

    if (TCVOraQuery* acts = Acts()) {
        // Must be taken before ChooseAct can change the filter, because the destructor compares
        // with it and restores it.
        m_callerFilter = acts->filterSql();
        if (!acts->active())
            acts->open();
    }
    showAct(idAtto.trimmed());
    MOggetto->SetMLText(object);
    // Set whether or not showAct found the act, so an id missing from the query still goes back
    // unchanged when the user confirms.
    EdtIdAtto->SetText(idAtto.trimmed());
}

TFormDlgOggetto::~TFormDlgOggetto()
{
    // the shared acts query goes back as the caller had it
    TCVOraQuery* acts = Acts();
    // Nothing is reopened when the filter is still the caller's. Otherwise the query is closed for
    // the change and opened again only if it was active.
    if (acts && acts->filterSql() != m_callerFilter) {
        const bool active = acts->active();
        acts->close();
        acts->setFilterSql(m_callerFilter);
        if (active)
            acts->open();
    }
}

// Moves the shared query to the act. For an empty or unknown id it returns false, disables the
// workflow button and leaves the act text already displayed.
bool TFormDlgOggetto::showAct(const QString& idAtto)
{
    TCVOraQuery* acts = Acts();
    const bool found = acts && !idAtto.isEmpty() && locateText(acts, L("IDATTO"), idAtto);
    if (found)
        EdtAtto->SetMLText(acts->fieldByName(L("DESESTESA"))->asString());
    BtnWorkFlow->setEnabled(found && ActWorkflowAvailable(acts->fieldByName(L("NOMEFILE"))->asString()));
    return found;
}

void TFormDlgOggetto::ChooseAct()
{
    TCVOraQuery* acts = Acts();
    if (m_readOnly || !acts)
        return;
    // the acts of the movement's centre and those of no centre; every act when the movement has none
    acts->close();
    acts->setFilterSql(m_numCdr.isEmpty() ? m_callerFilter : L("(NUMCDR = :NUMCDRMOV OR NUMCDR IS NULL)"));
    // The parameter exists only in the centre filter, so it is bound only then, before the query
    // opens. With centre "12" the list holds the acts of 12 and those with a null NUMCDR.
    if (!m_numCdr.isEmpty())
        acts->paramByName(L("NUMCDRMOV")).setAsInteger(m_numCdr.toLongLong());
    acts->open();
    // Offers the current act to the dialog; an empty id converts to 0. A 0 coming back counts as
    // no choice, even with result 1.
    qint64 chosen = EdtIdAtto->GetText().trimmed().toLongLong();
    if (TFormDlgAtti::ShowForm(chosen) != 1 || chosen == 0)
        return;
    const QString id = QString::number(chosen);
    if (!showAct(id))
        return;
    // The act's own object is only a proposal: it fills an empty or blank memo and never replaces
    // text already there.
    if (MOggetto->GetMLText().trimmed().isEmpty())
        MOggetto->SetMLText(acts->fieldByName(L("OGGETTO"))->asString());
    EdtIdAtto->SetText(id);
}

void TFormDlgOggetto::retranslateUi()
{
    forms::TAttributeDialog::retranslateUi();
    setWindowTitle(m_readOnly ? tr("Visualizzazione dell'oggetto") : tr("Modifica dell'oggetto "));
    LblAtto->setText(tr("Atto"));
    LbAttoRO->setText(tr("Atto"));
    // The label is not kept as a member, so it is found by the object name given in the
    // constructor; the two names must stay equal.
    findChild<QLabel*>(QStringLiteral("LblOggetto"))->setText(tr("Oggetto"));
    BtnWorkFlow->setText(tr("Visualizza atto su WorkFlow"));
    BtnChiudi->setText(tr("Chiudi"));
}

int TFormDlgOggetto::ShowForm(QString& idAtto, QString& object, const QString& numCdr, bool readOnly)
{
    TFormDlgOggetto dialog(idAtto, object, numCdr, readOnly);
    const int result = dialog.run();
    if (result == 1 && !readOnly) {
        object = dialog.MOggetto->GetMLText();
        idAtto = dialog.EdtIdAtto->GetText().trimmed();
    }
    return result;
}

} // namespace corvan::movements
