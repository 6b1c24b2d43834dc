/*
 * Carries the behaviour shared by the movement management dialogs: first-show start-up, the
 * closing question, row navigation, options and the chapter and act search. A concrete form
 * assembles itself through buildForm, stores its opening arguments through takeOpening and
 * supplies the virtual hooks called from here. Signals tie the search widgets together, so a
 * change in the chapter, article or responsible edit ends in ApplyChapterTreeFilter. The flags
 * m_shown, m_closing and m_changingPage keep handlers from running twice or re-entering.
 */
#include "movements/ManagementForm.h"

#include "movements/MovementFormTools.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/controls/CommandBar.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/FrmLookUp.h"
#include "core/table/RightsPanel.h"
#include "movements/DMGestGenerale.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBox>

#include <QCloseEvent>
#include <QEvent>

namespace corvan::movements::form {

bool TManagementForm::Right(int position) const { return RightAt(FormRights, position); }

namespace {

// The step is passed as a member pointer so that the four buttons share one guard. When the list
// has no rows nothing moves, yet the callers still run afterNavigation.
void Move(TDataSet* list, void (TDataSet::*step)())
{
    if (HasRows(list))
        (list->*step)();
}

} // namespace

void TManagementForm::BtnFirstClick()
{
    Move(navigationList(), &TDataSet::first);
    afterNavigation();
}

void TManagementForm::BtnPriorClick()
{
    Move(navigationList(), &TDataSet::prior);
    afterNavigation();
}

void TManagementForm::BtnNextClick()
{
    Move(navigationList(), &TDataSet::next);
    afterNavigation();
}

void TManagementForm::BtnLastClick()
{
    Move(navigationList(), &TDataSet::last);
    afterNavigation();
}

void TManagementForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the dialog is shown. The flag is set before FormShow, so a
    // show event raised during that call does not start it again.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TManagementForm::closeEvent(QCloseEvent* event)
{
    // QDialog::closeEvent calls reject() on a visible dialog, so the override below is reached as
    // well. Once FormClose has set m_closing, that second pass goes through without another
    // question.
    if (!m_closing && !FormClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape arrives here without a close event, so the question has to be asked in this path too.
void TManagementForm::reject()
{
    if (!m_closing && !FormClose())
        return;
    QDialog::reject();
}

void TManagementForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

TCVOraSession* TManagementForm::session() const { return GeneralSession(); }

TCVStoredProc* TManagementForm::proc() const { return GeneralProc(); }

void TManagementForm::readOptions() { m_options = ReadOptions(session()); }

// The name is raised to upper case first, so only options stored under upper-case keys can be
// found.
QString TManagementForm::option(const QString& name) const { return m_options.value(name.toUpper()); }

void TMovementManagementForm::RegisterShowForm(const QString& procedure, ShowProc show)
{
    CommandDispatcher::instance().RegisterShowForm(procedure, [show](const ShowFormArgs& a) {
        // The constants arrive as function, number, year, flag, but `show` takes the year before
        // the number: {3, 120, 2024, 1} gives function 3, from another form, year 2024, number
        // 120. QVariantList::value gives an invalid variant for a missing entry, so a short list
        // yields function 0 and a false flag.
        const QVariantList& c = a.constants;
        show(a.caption, a.user, a.rights, c.value(0).toInt(), c.value(3).toInt() == 1, GivenNumber(c.value(2)), GivenNumber(c.value(1)));
        return QVariant();
    });
}

// Calls virtual methods, so it belongs in the concrete form's constructor or later; from this
// class's constructor the overrides would not be reached. The widgets must exist before
// connectCommands wires them and retranslateUi captions them.
void TMovementManagementForm::buildForm(const char* objectName)
{
    setObjectName(QString::fromLatin1(objectName));
    buildUi();
    forms::ApplySessionLanguage(this);
    connectCommands();
    retranslateUi();
}

QToolBox* TMovementManagementForm::newSideBar()
{
    MainBar = new QToolBox(this);
    MainBar->setObjectName(QStringLiteral("MainBar"));
    FitBarToTitles(MainBar);
    MainBar->setMinimumWidth(180);
    MainBar->setMaximumWidth(220);
    return MainBar;
}

void TMovementManagementForm::retranslateFrame(const QString& state)
{
    RetranslateCaptions(this);
    RetranslateCaptions(PMExport);
    // FormCaption is empty until takeOpening stores one; until then the title is left alone.
    if (!FormCaption.isEmpty())
        setWindowTitle(FormCaption);
    StatusBar->Panel(1)->setText(table::UserPanelText(FormUser, table::UserBlanks::Two));
    StatusBar->Panel(2)->setText(state);
}

void TMovementManagementForm::takeOpening(const QString& caption, const QString& user, const QString& rights, bool fromOtherForm,
                                          const QString& year, const QString& number)
{
    FormCaption = caption;
    FormUser = user;
    OpenEser = year.trimmed();
    OpenNum = number.trimmed();
    // Read with Right's 1-based positions, "10101" grants 1, 3 and 5 and denies 2, 4 and
    // everything past the fifth. The caller's own rights are ignored in this case.
    FormRights = fromOtherForm ? QStringLiteral("10101") : rights;
    setWindowTitle(caption);
    readOptions();
}

void TMovementManagementForm::restoreLookUp(TCVOraQuery* lookUp, bool open)
{
    TDMGestGenerale* g = TDMGestGenerale::instance();
    if (!g || !lookUp)
        return;
    lookUp->close();
    lookUp->setSql(g->DefaultSql(lookUp));
    // Drops a filter such as the one openCallerYearChapters sets. Text and filter are both
    // replaced while the look-up is closed, and it stays closed unless `open` is true.
    lookUp->setFilterSql(QString());
    if (open)
        openSafe(lookUp);
}

void TMovementManagementForm::openCallerYearChapters(const char* app)
{
    TDMGestGenerale* g = TDMGestGenerale::instance();
    if (!g)
        return;
    // the caller's year and the side, bound
    g->CfCapitoliPeg->setMasterSource(nullptr);
    // Names the two parameters bound next, so it has to come first.
    g->CfCapitoliPeg->setFilterSql(QStringLiteral("ESER = :OPENESER AND APP = :OPENAPP"));
    // A year that is not a number is bound as 0.
    g->CfCapitoliPeg->paramByName(QStringLiteral("OPENESER")).setValue(OpenEser.toLongLong());
    g->CfCapitoliPeg->paramByName(QStringLiteral("OPENAPP")).setValue(QString::fromLatin1(app));
    openSafe(g->CfCapitoliPeg);
}

// A choice in the combo also gets here: CbDesRespChange writes the code into the edit, whose
// textChanged calls this method. That is why the combo's handler does not filter the tree itself.
// QLineEdit emits textChanged only for a different text, which ends the round trip.
void TMovementManagementForm::EdtRespCapChange()
{
    SelectComboKey(CbDesResp, EdtRespCap ? EdtRespCap->GetText().trimmed() : QString());
    ApplyChapterTreeFilter();
}

// A code typed that no row has empties the combo; that must not take the code back.
void TMovementManagementForm::CbDesRespChange() { TakeComboKey(CbDesResp, EdtRespCap); }

void TMovementManagementForm::EdtTipoAttoChange()
{
    SelectComboKey(CBTipoAtto, EdtTipoAtto ? EdtTipoAtto->GetText().trimmed() : QString());
}

void TMovementManagementForm::CBTipoAttoChange() { TakeComboKey(CBTipoAtto, EdtTipoAtto); }

void TMovementManagementForm::LCapClick()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    if (!dm || !EdtCapitolo || !EdtArticolo)
        return;
    table::TPar par;
    par.AddParam(QStringLiteral("EdtCapitolo"), QStringLiteral("CAP"), EdtCapitolo->GetText(), QStringLiteral("INOUT"));
    par.AddParam(QStringLiteral("EdtArticolo"), QStringLiteral("ART"), EdtArticolo->GetText(), QStringLiteral("INOUT"));
    // Both parameters are INOUT: the typed values go in and the chosen ones come back into the
    // edits, whose textChanged links then narrow the tree.
    table::ShowLookUp(this, par, dm->DSCfAnagraficaCapitoli, FormCaption, FormUser);
}

// The widgets must already be built, which holds when this is called from connectCommands, since
// buildForm runs buildUi first.
void TMovementManagementForm::connectChapterSearch()
{
    connect(ChkFiltroCollegati, &QCheckBox::clicked, this, [this] { ApplyChapterTreeFilter(); });
    connect(EdtCapitolo, &QLineEdit::textChanged, this, [this] { ApplyChapterTreeFilter(); });
    connect(EdtArticolo, &QLineEdit::textChanged, this, [this] { ApplyChapterTreeFilter(); });
    connect(EdtRespCap, &QLineEdit::textChanged, this, [this] { EdtRespCapChange(); });
    connect(CbDesResp, &controls::TCVDBLookupCombo::OnChange, this, [this] { CbDesRespChange(); });
    connect(LCap, &QPushButton::clicked, this, [this] { LCapClick(); });
    connect(EdtTipoAtto, &QLineEdit::textChanged, this, [this] { EdtTipoAttoChange(); });
    connect(CBTipoAtto, &controls::TCVDBLookupCombo::OnChange, this, [this] { CBTipoAttoChange(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
}

void TMovementManagementForm::keepMovementPage(QTabWidget* pages, std::function<bool()> mayChange, std::function<void()> changed)
{
    connect(pages, &QTabWidget::currentChanged, this, [this, pages, mayChange, changed](int) {
        if (m_changingPage)
            return;
        // currentChanged fires after the page has changed, so refusing means putting the previous
        // page back; m_changingPage silences the signal this raises. Before any page is remembered
        // there is nothing to return to, and the change is accepted even if mayChange refuses.
        if (!mayChange() && m_lastPage) {
            m_changingPage = true;
            pages->setCurrentWidget(m_lastPage);
            m_changingPage = false;
            return;
        }
        m_lastPage = pages->currentWidget();
        changed();
    });
}

} // namespace corvan::movements::form
