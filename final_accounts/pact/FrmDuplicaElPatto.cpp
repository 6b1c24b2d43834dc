/*
 * Lets the user copy either a whole year's pact structure or a single annex, with two radio
 * buttons deciding which group of fields is live. applyKind resets and enables the group of the
 * chosen kind, and loadAnnexes fills the annex combo whenever the annex year changes. The annex's
 * code edit and description combo follow each other, and the code is what the run finally looks
 * up. BtnEseguiClick turns the live group into the arguments of one stored function of pkPattoStab
 * and closes the dialog when the call succeeds.
 */
#include "final_accounts/pact/FrmDuplicaElPatto.h"

#include "budget/structure/DMTabBase.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "final_accounts/pact/DMPattoStabilita.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace corvan::final_accounts::pact {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Two letters or digits, in upper case.
QLineEdit* CodeEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(L(name));
    e->setMaxLength(2);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[A-Za-z0-9]{0,2}")), e));
    // textEdited fires for typing but not for setText, so writing the upper-case text back does
    // not call this handler again. textChanged does fire for it, which lets listeners of the edit
    // see the upper-case code.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        if (t != t.toUpper())
            e->setText(t.toUpper());
    });
    return e;
}

} // namespace

TFormDuplicaElPatto::TFormDuplicaElPatto(QWidget* parent) : QDialog(parent)
{
    setObjectName(L("FormDuplicaElPatto"));
    auto* root = new QVBoxLayout(this);
    m_kind = new QGroupBox(this);
    auto* kinds = new QHBoxLayout(m_kind);
    RbStruttura = new QRadioButton(m_kind);
    RbStruttura->setObjectName(L("RbStruttura"));
    RbAllegato = new QRadioButton(m_kind);
    RbAllegato->setObjectName(L("RbAllegato"));
    kinds->addWidget(RbStruttura);
    kinds->addWidget(RbAllegato);
    root->addWidget(m_kind);

    m_year = new QGroupBox(this);
    auto* gy = new QGridLayout(m_year);
    m_lblPartenza = new QLabel(m_year);
    EdtAnnoPartenza = new QComboBox(m_year);
    EdtAnnoPartenza->setObjectName(L("EdtAnnoPartenza"));
    ChkSovrascrivi = new QCheckBox(m_year);
    ChkSovrascrivi->setObjectName(L("ChkSovrascrivi"));
    gy->addWidget(m_lblPartenza, 0, 0);
    gy->addWidget(EdtAnnoPartenza, 0, 1);
    gy->addWidget(ChkSovrascrivi, 1, 1);
    root->addWidget(m_year);

    m_annex = new QGroupBox(this);
    auto* ga = new QGridLayout(m_annex);
    m_lblAnno = new QLabel(m_annex);
    EdtAnnoAll = new QComboBox(m_annex);
    EdtAnnoAll->setObjectName(L("EdtAnnoAll"));
    m_lblDa = new QLabel(m_annex);
    EdtAllegato = CodeEdit(m_annex, "EdtAllegato");
    EdtDesAllegato = new QComboBox(m_annex);
    EdtDesAllegato->setObjectName(L("EdtDesAllegato"));
    m_lblNuovo = new QLabel(m_annex);
    EdAllArrivo = CodeEdit(m_annex, "EdAllArrivo");
    EdtDesAllArrivo = new QLineEdit(m_annex);
    EdtDesAllArrivo->setObjectName(L("EdtDesAllArrivo"));
    ga->addWidget(m_lblAnno, 0, 0);
    ga->addWidget(EdtAnnoAll, 0, 1);
    ga->addWidget(m_lblDa, 1, 0);
    ga->addWidget(EdtAllegato, 1, 1);
    ga->addWidget(EdtDesAllegato, 1, 2);
    ga->addWidget(m_lblNuovo, 2, 0);
    ga->addWidget(EdAllArrivo, 2, 1);
    ga->addWidget(EdtDesAllArrivo, 2, 2);
    ga->setColumnStretch(2, 1);
    root->addWidget(m_annex);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnEsegui = new QPushButton(this);
    BtnEsegui->setObjectName(L("BtnEsegui"));
    BtnEsci = new QPushButton(this);
    BtnEsci->setObjectName(L("BtnEsci"));
    buttons->addWidget(BtnEsegui);
    buttons->addWidget(BtnEsci);
    root->addLayout(buttons);

    // The years are read before the signals are connected below: the first item added to an empty
    // combo becomes current, and that change would otherwise already run loadAnnexes.
    m_dm = TDMPattoStabilita::For(this);
    QStringList list;
    TDMPattoStabilita::ForEach(m_dm->QEserEsistenti, {}, [&list](TCVOraQuery& q) { list << q.fieldValue(QStringLiteral("ESER")).toString(); });
    EdtAnnoPartenza->addItems(list);
    EdtAnnoAll->addItems(list);

    connect(RbStruttura, &QRadioButton::toggled, this, [this] { applyKind(); });
    connect(EdtAnnoAll, &QComboBox::currentIndexChanged, this, [this] { loadAnnexes(); });
    // Typing a known code moves the description combo to it. A code not in the list leaves the
    // combo as it is, which does no harm to the run because BtnEseguiClick looks the code up again
    // from the edit.
    connect(EdtAllegato, &QLineEdit::textChanged, this, [this](const QString& t) {
        const int i = EdtDesAllegato->findData(t.trimmed(), Qt::UserRole + 1);
        if (i >= 0 && i != EdtDesAllegato->currentIndex())
            EdtDesAllegato->setCurrentIndex(i);
    });
    // activated is raised by a user's pick and not by setCurrentIndex, so the two handlers do not
    // chase each other.
    connect(EdtDesAllegato, &QComboBox::activated, this, [this](int i) { EdtAllegato->setText(EdtDesAllegato->itemData(i, Qt::UserRole + 1).toString()); });
    connect(BtnEsegui, &QPushButton::clicked, this, &TFormDuplicaElPatto::BtnEseguiClick);
    connect(BtnEsci, &QPushButton::clicked, this, &QDialog::reject);
    RbStruttura->setChecked(true);
    applyKind();
    retranslateUi();
}

TFormDuplicaElPatto::~TFormDuplicaElPatto() = default;

// Returns 0 both when the user leaves the dialog and when an exception ends it, so the caller
// cannot tell the two apart. The two unnamed parameters take no part in the result.
int TFormDuplicaElPatto::ShowForm(const QString& caption, const QString&, const QString&)
{
    try {
        TFormDuplicaElPatto form;
        form.Setup(caption);
        return form.exec() == QDialog::Accepted ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

// The caption is kept in a field because retranslateUi sets the title again on a language change;
// an empty one gives the translated default title.
void TFormDuplicaElPatto::Setup(const QString& caption)
{
    m_caption = caption;
    retranslateUi();
}

void TFormDuplicaElPatto::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TFormDuplicaElPatto::retranslateUi()
{
    setWindowTitle(m_caption.isEmpty() ? tr("Duplicazione del patto di stabilità") : m_caption);
    m_kind->setTitle(tr("Duplica : "));
    RbStruttura->setText(tr("Tutta la struttura dell'anno"));
    RbAllegato->setText(tr("Allegati dell'anno"));
    m_year->setTitle(tr("Duplicazione di tutta la struttura nell'anno successivo a quello scelto"));
    m_lblPartenza->setText(tr("Anno del patto da duplicare"));
    ChkSovrascrivi->setText(tr("Sovrascrivi se già esistente"));
    m_annex->setTitle(tr("Duplicazione di un allegato all'interno dello stesso anno"));
    m_lblAnno->setText(tr("Anno"));
    m_lblDa->setText(tr("Allegato da Duplicare"));
    m_lblNuovo->setText(tr("Nuovo allegato"));
    BtnEsegui->setText(tr("Esegui"));
    BtnEsegui->setToolTip(tr("Esegui la diplicazione "));
    BtnEsci->setText(tr("Esci"));
    BtnEsci->setToolTip(tr("Esci dalla duplicazione"));
}

// Resets the group that becomes live and disables the other. It runs on each toggle of
// RbStruttura, which is enough for both buttons because they exclude each other in their group
// box.
void TFormDuplicaElPatto::applyKind()
{
    const bool year = RbStruttura->isChecked();
    if (year) {
        EdtAnnoPartenza->setCurrentIndex(-1);
        ChkSovrascrivi->setChecked(false);
    } else {
        // Dropping the year raises currentIndexChanged only if one was chosen; the explicit
        // loadAnnexes below covers the case where the index was already -1. An empty year text
        // converts to 0, so the annexes are then read for year 0.
        EdtAnnoAll->setCurrentIndex(-1);
        EdtAllegato->clear();
        EdAllArrivo->clear();
        EdtDesAllArrivo->clear();
        loadAnnexes();
    }
    EdtAnnoPartenza->setEnabled(year);
    ChkSovrascrivi->setEnabled(year);
    for (QWidget* w : std::initializer_list<QWidget*>{EdtAnnoAll, EdtAllegato, EdtDesAllegato, EdAllArrivo, EdtDesAllArrivo})
        w->setEnabled(!year);
}

// The annexes of the year chosen for the single copy.
void TFormDuplicaElPatto::loadAnnexes()
{
    // Each entry shows DESALLEG and carries two values: IDALLEGATO under Qt::UserRole, which the
    // copy needs, and INDALLEG under the next role, which the code edit is matched against. A code
    // already typed stays in its edit when the year changes and is looked up in the new list at
    // the run.
    EdtDesAllegato->clear();
    TDMPattoStabilita::ForEach(m_dm->CFAllegati, {{L("ESER"), EdtAnnoAll->currentText().toLongLong()}}, [this](TCVOraQuery& q) {
        EdtDesAllegato->addItem(q.fieldValue(L("DESALLEG")).toString(), q.fieldValue(L("IDALLEGATO")));
        EdtDesAllegato->setItemData(EdtDesAllegato->count() - 1, q.fieldValue(L("INDALLEG")), Qt::UserRole + 1);
    });
    // The first entry added became current by itself; -1 shows that no annex has been chosen yet.
    EdtDesAllegato->setCurrentIndex(-1);
}

// Collects the arguments of the live kind and leaves without a message when a needed field is
// empty. The order of the arguments is that of the stored function's parameters.
void TFormDuplicaElPatto::BtnEseguiClick()
{
    QStringList args;
    QString function;
    if (RbStruttura->isChecked()) {
        if (EdtAnnoPartenza->currentText().trimmed().isEmpty())
            return;
        function = L("fnDuplicaVoci");
        // With 2010 chosen and the box ticked the arguments are 2010, S and the session code;
        // unticked, the second one is N.
        args = {EdtAnnoPartenza->currentText().trimmed(), ChkSovrascrivi->isChecked() ? L("S") : L("N"), GetSessionCode()};
    } else {
        // The annex is found by the code in the edit and not by the combo's current entry, which
        // may still show an earlier choice. No match gives -1 and stops the run below.
        const int annex = EdtDesAllegato->findData(EdtAllegato->text().trimmed(), Qt::UserRole + 1);
        if (EdtAnnoAll->currentText().trimmed().isEmpty() || EdtAllegato->text().trimmed().isEmpty() || EdAllArrivo->text().trimmed().isEmpty() || annex < 0)
            return;
        function = L("fnDuplicaAllegato");
        // The source annex goes as its IDALLEGATO, the new one as code and description. The
        // description is not checked, so it may be empty.
        args = {EdtDesAllegato->itemData(annex).toString(), EdAllArrivo->text().trimmed(), EdtDesAllArrivo->text(), GetSessionCode()};
    }
    if (CallStoredFunction(budget::BudgetProc(), L("pkPattoStab"), function, args))
        accept();
}

} // namespace corvan::final_accounts::pact
