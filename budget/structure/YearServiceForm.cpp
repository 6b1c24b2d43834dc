/*
 * Supplies a dialog frame for operations on a budget year and, on top of it, a form where the user
 * picks one operation and a year. The base class lays out body, buttons and status bar; Setup then
 * fills in title, user and rights. The choice form puts its controls into that body, and
 * SetOperations has to run before a choice can exist. A click on BtnEsegui leads through Esegui's
 * checks and confirmation to Run.
 */
#include "budget/structure/YearServiceForm.h"

#include "budget/structure/DMTabBase.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::budget {

TFormYearService::TFormYearService(QWidget* parent) : QDialog(parent)
{
    auto* root = new QVBoxLayout(this);
    m_body = new QVBoxLayout;
    root->addLayout(m_body);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnEsegui = TrCaption(new QPushButton(this), QT_TR_NOOP("Esegui"), tr);
    BtnEsegui->setObjectName(QStringLiteral("BtnEsegui"));
    BtnEsci = TrCaption(new QPushButton(this), QT_TR_NOOP("Esci"), tr);
    BtnEsci->setObjectName(QStringLiteral("BtnEsci"));
    for (QPushButton* b : {BtnEsegui, BtnEsci}) {
        // A push button in a dialog is auto-default unless told otherwise, so Enter in a field
        // could press one of these.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    // the wait frame writes its text into the last panel and gives it back empty: never the user's
    StatusBar = table::NewRightsStatusBar(this, {.rightsWidth = 160, .userWidth = 240, .modePanel = QStringLiteral("Hint"), .rightsPanel = QStringLiteral("Diritti")});
    root->addWidget(StatusBar);
    connect(BtnEsci, &QPushButton::clicked, this, &QDialog::reject);
}

TFormYearService::~TFormYearService() = default;

void TFormYearService::Setup(const QString& caption, const QString& user, const QString& rights, bool twoBlanks)
{
    m_caption = caption;
    m_user = user;
    m_twoBlanks = twoBlanks;
    m_rightsText = rights;
    m_rights = table::TRights::FromText(rights);
    setWindowTitle(caption);
    // Comes last because it writes the rights, user and blanks stored above into the status bar.
    retranslateUi();
}

// Finds the option by name regardless of case. The result is empty without a session, without a
// row or when the text is no whole number: " 2024 " gives 2024. Of several rows, the first one
// counts.
std::optional<int> TFormYearService::OptionYear(const QString& name)
{
    if (!BudgetSession())
        return std::nullopt;
    TCVOraQuery q(BudgetSession(), QStringLiteral("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = :NOME"));
    q.paramByName(QStringLiteral("NOME")).setAsString(name.toUpper());
    q.open();
    bool ok = false;
    const int year = q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("OPZIONE"))->asString().trimmed().toInt(&ok);
    q.close();
    return ok ? std::optional<int>(year) : std::nullopt;
}

void TFormYearService::RefreshOptions()
{
    if (DMMain && DMMain->CFOpzioni)
        table::RefreshKeepingPosition(DMMain->CFOpzioni);
}

void TFormYearService::showEvent(QShowEvent* event)
{
    forms::HideWaitFrame();
    QDialog::showEvent(event);
}

void TFormYearService::retranslateUi()
{
    RetranslateCaptions(this);
    table::ShowRightsAndUser(StatusBar, m_rightsText, m_user, m_twoBlanks ? table::UserBlanks::Two : table::UserBlanks::One);
}

void TFormYearService::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::budget

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/FormHint.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace corvan::budget {

TFormYearChoice::TFormYearChoice(QWidget* parent) : TFormYearService(parent)
{
    RGTipoApert = new QGroupBox(this);
    RGTipoApert->setObjectName(QStringLiteral("RGTipoApert"));
    m_group = new QButtonGroup(this);
    Body()->addWidget(RGTipoApert);
    auto* line = new QHBoxLayout;
    line->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Esercizio di riferimento"), tr));
    EdtEser = new controls::TCVEdit(this);
    EdtEser->setObjectName(QStringLiteral("EdtEser"));
    EdtEser->SetEditMask(QStringLiteral("0000"));
    EdtEser->setMaxLength(4);
    line->addWidget(EdtEser);
    line->addStretch(1);
    Body()->addLayout(line);
    // Switching the choice toggles two buttons, the old one off and the new one on; reacting only
    // to the second makes ChoiceChanged run once.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            ChoiceChanged();
    });
    connect(BtnEsegui, &QPushButton::clicked, this, [this] { Esegui(); });
}

// To be called once per form, since it creates the group box's layout and appends to m_radios.
void TFormYearChoice::SetOperations(const QList<Operation>& operations, const QString& initial)
{
    m_operations = operations;
    auto* g = new QGridLayout(RGTipoApert);
    for (int i = 0; i < operations.size(); ++i) {
        auto* r = new QRadioButton(operations[i].caption, RGTipoApert);
        r->setObjectName(QStringLiteral("RB") + operations[i].code);
        // The id is the index in m_operations and m_radios alike; Choice relies on it to turn the
        // checked id back into a code.
        m_group->addButton(r, i);
        m_radios << r;
        auto* help = new QToolButton(RGTipoApert);
        help->setObjectName(QStringLiteral("BtnHelp") + operations[i].code);
        help->setText(QStringLiteral("?"));
        g->addWidget(r, i, 0);
        g->addWidget(help, i, 1);
        connect(help, &QToolButton::clicked, this, [this, help, i] {
            // 130 pixels right of the form's left edge, 40 below the button's top
            const QPoint top = help->mapToGlobal(QPoint(0, 0));
            controls::ShowHintForm(m_operations[i].help, mapToGlobal(QPoint(0, 0)).x() + 130, top.y() + 40);
        });
    }
    // Keeps the initial choice from reaching ChoiceChanged; the block ends with this method, so
    // later changes do trigger it.
    QSignalBlocker block(m_group);
    SetChoice(initial);
}

QString TFormYearChoice::Choice() const
{
    // The id is -1 while nothing is checked; the empty string returned then counts as missing
    // input in Esegui.
    const int id = m_group->checkedId();
    return id < 0 ? QString() : m_operations[id].code;
}

void TFormYearChoice::SetChoice(const QString& code)
{
    for (int i = 0; i < m_operations.size(); ++i)
        if (m_operations[i].code == code)
            m_radios[i]->setChecked(true);
}

QString TFormYearChoice::HelpText(const QString& code) const
{
    for (const Operation& o : m_operations)
        if (o.code == code)
            return o.help;
    return QString();
}

// Proposes the year after the stored one: 2024 in the option puts 2025 in the field. Without a
// usable option the field keeps its text.
void TFormYearChoice::ProposeFrom(const QString& option)
{
    if (const std::optional<int> year = OptionYear(option))
        EdtEser->SetText(QString::number(*year + 1));
}

// Returns false for missing input, for a refused confirmation and when Run returns false. The year
// goes to Run as trimmed text, tested here only for being empty.
bool TFormYearChoice::Esegui()
{
    const QString year = EdtEser->GetText().trimmed();
    if (year.isEmpty() || Choice().isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati obbligatori non inseriti o errati."), IconWarning, BtnOk);
        return false;
    }
    if (ShowMsgDlg(windowTitle(), tr("Sicuro di voler procedere?"), IconInfo, BtnAnnulla | BtnOk) != ResultOk)
        return false;
    forms::ShowWaitFrame(StatusBar, 1);
    const bool ok = Run(year, Choice());
    // Reloads the options whatever Run returned, and does so while the wait frame is still up.
    RefreshOptions();
    forms::HideWaitFrame();
    return ok;
}

} // namespace corvan::budget
