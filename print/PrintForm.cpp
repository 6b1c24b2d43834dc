/*
 * Builds the window the print forms share and drives a print from its criteria to the preview or
 * the printer. Setup stores caption and user, the first showing runs FormShow, and the commands go
 * through Report: the form's Check, then produce, which prepares the data, loads and dresses the
 * template, runs the report and closes the tables. The same dressing serves the layout editor, so
 * its preview matches the print. The session views named by the stored call are kept in m_views,
 * replaced at the next successful call and dropped in done, after the form has closed its data.
 * The criteria helpers put their widgets into boxes that derived forms add while they are
 * constructed.
 */
#include "print/PrintForm.h"
#include "core/controls/ScrollPage.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/DataSet.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/FrmLookUp.h"
#include "core/table/RightsPanel.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PersonalLayout.h"
#include "print/PrintClass.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QVBoxLayout>

namespace corvan::print {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
// Empty in the running program; when set, Run hands the form to it and no modal loop starts.
TPrintForm::Driver g_driver;

// Qt keeps override cursors on a stack, so each set needs its own restore; tying the pair to a
// scope covers early returns and exceptions as well.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Wraps each open procedure for the dispatcher, which expects a value back; a print form has none
// to give, so the result is a null QVariant.
void RegisterPrintForms(std::initializer_list<std::pair<const char*, PrintFormProc>> forms)
{
    CommandDispatcher& dispatcher = CommandDispatcher::instance();
    for (const auto& [name, show] : forms)
        dispatcher.RegisterShowForm(QString::fromLatin1(name), [show](const ShowFormArgs& a) {
            show(a.caption, a.user);
            return QVariant();
        });
}

QString PrintUsersSql() { return L("SELECT IDRUTENTE AS ID, IDRUTENTE, DESUTENTE FROM CFUTENTI ORDER BY DESUTENTE"); }

// The previous driver is handed back so that a test can put it back when it ends.
TPrintForm::Driver TPrintForm::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

// Setup comes first because the title, the user panel and the language must stand before the
// criteria are proposed. Under a driver the form need not be shown, so no show event can be relied
// on to call FormShow, and there is no loop whose end would call done; both are called here by
// hand.
void TPrintForm::Run(TPrintForm& form, const QString& caption, const QString& user)
{
    form.Setup(caption, user);
    if (g_driver) {
        form.FormShow();
        g_driver(form);
        form.done(QDialog::Rejected);
    } else {
        form.exec();
    }
}

// With no pipelines the caption is just the word and the colon, so the list may be empty.
QString TPrintForm::NoDataCaption(const std::vector<std::unique_ptr<report::DataPipeline>>& pipelines)
{
    // the report's own description: its main pipeline
    return tr("Principale") + L(": ") + (pipelines.empty() ? QString() : pipelines.front()->name());
}

// Blank entries are normal: a slot the stored function left empty is kept in the list as an empty
// string, and there is nothing to drop for it.
void DropSessionViews(TCVStoredProc* proc, const QStringList& views)
{
    for (const QString& v : views)
        if (!v.trimmed().isEmpty())
            EliminaVista(proc, v);
}

// Lays out the frame around the criteria; m_criteria stays empty until the derived constructor
// adds its boxes. No virtual step is called here, since the derived part does not exist yet: the
// buttons reach those steps through lambdas that run at the click.
TPrintForm::TPrintForm(const char* objectName, bool customTemplates, TCVOraSession* session, TCVStoredProc* proc, const QString& package,
                       QWidget* parent)
    : QDialog(parent), m_session(session), m_proc(proc), m_package(package), m_customTemplates(customTemplates)
{
    setObjectName(L(objectName));
    auto* root = new QVBoxLayout(this);

    auto* menu = new QMenuBar(this);
    QMenu* file = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&File"), tr);
    QAction* esci = TrCaption(file->addAction(QString()), QT_TR_NOOP("&Esci"), tr);
    esci->setObjectName(L("Esci1"));
    connect(esci, &QAction::triggered, this, &QDialog::reject);
    QMenu* help = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&?"), tr);
    QAction* guida = TrCaption(help->addAction(QString()), QT_TR_NOOP("&Guida al prodotto"), tr);
    guida->setObjectName(L("GuidaProdotto"));
    guida->setEnabled(false); // no help file comes with the program
    root->setMenuBar(menu);

    auto* top = new QHBoxLayout;
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(L("ToolBar"));
    btnExit = TrCaption(ToolBar->addAction(QString()), QT_TR_NOOP("Esci"), tr);
    btnExit->setObjectName(L("btnExit"));
    connect(btnExit, &QAction::triggered, this, &QDialog::reject);
    btnHelp = TrCaption(ToolBar->addAction(QString()), QT_TR_NOOP("Aiuto"), tr);
    btnHelp->setObjectName(L("btnHelp"));
    btnHelp->setEnabled(false);
    top->addWidget(ToolBar, 1);
    TBModReport = new QToolBar(this);
    TBModReport->setObjectName(L("TBModReport"));
    BtnModReport = TrCaption(new QPushButton(TBModReport), QT_TR_NOOP("Modifica Report"), tr);
    BtnModReport->setObjectName(L("BtnModReport"));
    // Push buttons in a QDialog are auto-default, so without this Enter in a criteria edit could
    // press one of them; the command buttons below are set the same way.
    BtnModReport->setAutoDefault(false);
    TBModReport->addWidget(BtnModReport);
    // Both custom bars start hidden; showCustomBars decides on them at the first showing, when the
    // criteria and so the template name are known.
    TBModReport->setVisible(false);
    top->addWidget(TBModReport);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(L("ToolBar1"));
    ChkStpPers = TrCaption(new QCheckBox(ToolBar1), QT_TR_NOOP("Stampa Personalizzata"), tr);
    ChkStpPers->setObjectName(L("ChkStpPers"));
    ToolBar1->addWidget(ChkStpPers);
    ToolBar1->setVisible(false);
    top->addWidget(ToolBar1);
    FrmFramLang1 = new forms::TFrmFramLang(this);
    FrmFramLang1->setObjectName(L("FrmFramLang1"));
    top->addWidget(FrmFramLang1);
    root->addLayout(top);

    auto* body = new QHBoxLayout;
    auto* bar = TrCaption(new QGroupBox(this), QT_TR_NOOP("Menù Gestione"), tr);
    bar->setObjectName(L("OutlookBar"));
    auto* barLayout = new QVBoxLayout(bar);
    // Takes the member pointer by reference, so that one call both creates the button and fills
    // the member the connections below use.
    const auto command = [&](QPushButton*& b, const char* name, const char* caption, const char* hint) {
        b = TrCaption(new QPushButton(bar), caption, tr);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        SetTrCaption(b, hint, tr, CaptionRole::ToolTip);
        barLayout->addWidget(b);
    };
    command(BtnAnnulla, "BtnAnnulla", QT_TR_NOOP("Abbandona"), QT_TR_NOOP("Annulla digitazione"));
    command(BtnAnteprima, "BtnAnteprima", QT_TR_NOOP("Anteprima"), QT_TR_NOOP("Anteprima dei dati da stampare"));
    command(BtnStampa, "BtnStampa", QT_TR_NOOP("Stampa"), QT_TR_NOOP("Invio della stampa"));
    barLayout->addStretch(1);
    body->addWidget(bar);
    // the criteria scroll where the screen is short of them
    auto* criteria = new QWidget(this);
    criteria->setObjectName(L("Criteri"));
    m_criteria = new QVBoxLayout(criteria);
    m_criteria->setContentsMargins(0, 0, 0, 0);
    controls::ScrollPageContents(criteria);
    body->addWidget(criteria, 1);
    root->addLayout(body, 1);

    StatusInfo = new controls::TCVStatusBar(this);
    StatusInfo->setObjectName(L("StatusInfo"));
    StatusInfo->AddPanel(L("Utente"));
    root->addWidget(StatusInfo);
    fcStatusBarDown = new controls::TCVStatusBar(this);
    fcStatusBarDown->setObjectName(L("fcStatusBarDown"));
    fcStatusBarDown->AddPanel(L("Hint"));
    root->addWidget(fcStatusBarDown);

    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Abbandona(); });
    connect(BtnAnteprima, &QPushButton::clicked, this, [this] { Anteprima(); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { Stampa(); });
    connect(BtnModReport, &QPushButton::clicked, this, [this] { ModificaReport(); });
    // the personal copy is looked for again in the language chosen
    for (QAction* a : {FrmFramLang1->Italiano, FrmFramLang1->Tedesco, FrmFramLang1->Ladino, FrmFramLang1->Francese})
        if (a)
            connect(a, &QAction::triggered, this, [this] { showCustomBars(); }, Qt::QueuedConnection);
}

// Closes nothing: at this point the derived part is gone and a virtual call would reach the base
// CloseData, so a form must have gone through done before.
TPrintForm::~TPrintForm() = default;

// Caption and user are stored before retranslateUi, which reads both.
void TPrintForm::Setup(const QString& caption, const QString& user)
{
    forms::ApplySessionLanguage(this);
    m_caption = caption;
    m_user = user;
    retranslateUi();
}

// Qt sends a show event each time a hidden window reappears; m_shown keeps criteria already typed
// from being proposed again.
void TPrintForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown)
        FormShow();
}

void TPrintForm::FormShow()
{
    if (m_shown)
        return;
    // Set before OnShow, so that a show event arriving while the criteria are being proposed does
    // not start them a second time. Clearing m_closed lets done run its cleanup.
    m_shown = true;
    m_closed = false;
    // The users are opened before OnShow, which may want to propose one of them.
    if (m_users)
        m_users->open();
    OnShow();
    // Comes after OnShow because TemplateName may depend on the criteria just proposed, and the
    // personal copy is looked up by that name.
    showCustomBars();
    forms::HideWaitFrame();
}

// The two bars have separate conditions: changing the layout needs the user's right, printing the
// personal copy needs that copy to exist for the current language and template. Each call also
// resets the tick to whether the copy exists, so a tick the user removed comes back after a
// language change if that language has a copy.
void TPrintForm::showCustomBars()
{
    if (!m_customTemplates)
        return;
    TBModReport->setVisible(IsUtenteStampePers(m_session, GetSessionCode()));
    const LanguageMenu menu = LanguageMenu::forLanguage(PrintLanguage());
    const bool custom = EsisteReportPers(PrintOptions(), TemplateName(), &menu, BilingualTemplate());
    ToolBar1->setVisible(custom);
    ChkStpPers->setChecked(custom);
}

// Asks isHidden and not isVisible: a child is not visible while its window is not shown, as under
// a driver, whereas isHidden tells whether the bar itself was hidden.
bool TPrintForm::CustomPrint() const { return m_customTemplates && !ToolBar1->isHidden() && ChkStpPers->isChecked(); }

// A null m_language means none was set, and the frame's menu decides.
QChar TPrintForm::PrintLanguage() const { return m_language.isNull() ? PrintLanguageOf(FrmFramLang1) : m_language; }

// The frame sits in a nested layout, so rowOf descends through the layouts until it meets the one
// holding it. An item that is a widget has a null layout, which the loop condition accepts.
// Inserting at the frame's index pushes the frame one place to the right.
void TPrintForm::AddBesideLanguageFrame(QWidget* w)
{
    const std::function<QBoxLayout*(QLayout*)> rowOf = [&](QLayout* l) -> QBoxLayout* {
        for (int i = 0; l && i < l->count(); ++i) {
            if (l->itemAt(i)->widget() == FrmFramLang1)
                return qobject_cast<QBoxLayout*>(l);
            if (QBoxLayout* inner = rowOf(l->itemAt(i)->layout()))
                return inner;
        }
        return nullptr;
    };
    if (QBoxLayout* row = rowOf(layout()))
        row->insertWidget(row->indexOf(FrmFramLang1), w);
}

// The caption is translated with m_tr, so a form must call UseTr before it adds its boxes. The
// grid returned belongs to the box, which is how the other helpers find their parent widget
// through grid->parentWidget().
QGridLayout* TPrintForm::AddBox(const char* caption, const char* name, QGroupBox** box)
{
    auto* b = TrCaption(new QGroupBox(this), caption, m_tr);
    b->setObjectName(QString::fromLatin1(name));
    if (box)
        *box = b;
    m_criteria->addWidget(b);
    return new QGridLayout(b);
}

controls::TCVEdit* TPrintForm::AddEdit(QGridLayout* grid, int row, int column, const char* name, int digits, bool mandatory,
                                                  TDataSource* source, const char* field)
{
    auto* e = new controls::TCVEdit(grid->parentWidget());
    e->setObjectName(QString::fromLatin1(name));
    // With digits 4 the pattern is [0-9]{0,4}: digits alone, at most four, and an empty edit is
    // accepted. With 0 neither the validator nor the length limit is set.
    if (digits > 0) {
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), e));
        e->setMaxLength(digits);
    }
    e->SetMandatory(mandatory);
    // Validation against the data needs both the source and the field; with one of them missing
    // the edit stays a plain one.
    if (source && field) {
        e->SetLookupSource(source);
        e->SetLookupField(QString::fromLatin1(field));
        e->EnabledValidation = true;
        e->SetValidateOnChange(true);
    }
    grid->addWidget(e, row, column);
    return e;
}

QPushButton* TPrintForm::AddLink(QGridLayout* grid, int row, int column, const char* name, const char* caption,
                                            std::function<void()> click)
{
    QPushButton* link = LookUpLink(grid->parentWidget(), name, caption, m_tr);
    connect(link, &QPushButton::clicked, this, std::move(click));
    grid->addWidget(link, row, column);
    return link;
}

// Keeps the address of the edit pointer and reads it at the click, so the link can be made before
// its edit. That pointer must therefore live as long as the link, as a member of the form does and
// a local variable does not; the field name is kept as a bare pointer too, so it should be a
// literal.
QPushButton* TPrintForm::AddRangeLink(QGridLayout* grid, int row, int column, const char* name, const char* caption, controls::TCVEdit* const* edit,
                                      TDataSource* source, const char* field)
{
    return AddLink(grid, row, column, name, caption, [this, edit, source, field] {
        if (!*edit || !source)
            return;
        table::TPar par;
        Entry(par, *edit, field);
        // The edit is validated after a choice has been made; a cancelled look-up leaves it alone.
        if (LookUp(source, par))
            controls::TCVEdit::Validate(*edit);
    });
}

// Also runs when the template or the data are missing, so it must cope with tables that were not
// opened or are closed already.
void TPrintForm::AfterPrint()
{
    for (TCVOraDataSet* table : m_afterPrint)
        table->close();
}

// Fills four columns of the row: start link 0, start edit 1, end link 2, end edit 3. Each link is
// made while its edit pointer may still be null, which works because AddRangeLink reads it at the
// click.
void TPrintForm::AddRange(QGridLayout* grid, int row, const RangeSide& from, const RangeSide& to, int digits, TDataSource* source,
                          const char* field)
{
    int column = 0;
    for (const RangeSide* side : {&from, &to}) {
        AddRangeLink(grid, row, column, side->link, side->caption, side->edit, source, field);
        *side->edit = AddEdit(grid, row, column + 1, side->name, digits, false, source, field);
        column += 2;
    }
}

QLabel* TPrintForm::AddLabel(QGridLayout* grid, int row, int column, const char* name, const char* caption)
{
    QLabel* label = caption ? TrCaption(new QLabel(grid->parentWidget()), caption, m_tr) : new QLabel(grid->parentWidget());
    label->setObjectName(QString::fromLatin1(name));
    grid->addWidget(label, row, column);
    return label;
}

// The arguments are a copy because the call writes its results into them. With viewSlots {2, 3}
// the view names are then read from args[2] and args[3]; a slot beyond the list gives an empty
// name. After a refusal m_views is unchanged, so the views of the earlier run are still dropped
// later.
bool TPrintForm::CallPrintFunction(const QString& function, QStringList args, const std::vector<int>& viewSlots,
                                              std::initializer_list<TCVOraTable*> tables)
{
    // what an earlier run opened is closed first: a refused call leaves nothing to print
    for (TCVOraTable* t : tables)
        t->close();
    if (!CallStoredFunction(m_proc, m_package, function, args))
        return false;
    QStringList views;
    for (int slot : viewSlots)
        views << args.value(slot).trimmed();
    // the views of an earlier run go now: the session keeps only those it prints
    for (const QString& v : m_views)
        if (!views.contains(v))
            DropSessionViews(m_proc, {v});
    m_views = views;
    return true;
}

bool TPrintForm::OpenOnView(TCVOraTable* table, const QString& view, const QString& orderFields, const QString& keyFields,
                                       const QStringList& languageFields, const QString& condition, const QVariantHash& values,
                                       TDataSource* master)
{
    // Closed and detached from its master before the name is checked, so a refused name leaves the
    // table closed and no move of the master can act on it.
    table->close();
    table->setMasterSource(nullptr);
    // A table name cannot be bound as a parameter and goes into the SQL text itself, so anything
    // but a plain identifier is refused.
    if (!IsSqlIdentifier(view.trimmed()))
        return false;
    table->setMasterSource(master);
    table->setLanguageFields(languageFields);
    table->setTableName(view.trimmed());
    table->setOrderFields(orderFields);
    table->setKeyFields(keyFields);
    table->setFilterSql(condition);
    for (auto v = values.constBegin(); v != values.constEnd(); ++v)
        table->paramByName(v.key()).setValue(v.value());
    table->open();
    return true;
}

// False covers both a missing source and a look-up left without a choice; in either case the focus
// stays where it was.
bool TPrintForm::LookUp(TDataSource* source, const table::TPar& par, QWidget* next)
{
    if (!source || !table::ShowLookUp(this, par, source, m_caption, m_user))
        return false;
    if (next)
        next->setFocus();
    return true;
}

// The control's object name identifies the entry, so it must be set before this call. The present
// text of an edit or a label goes along as the starting value; any other control gives an empty
// one.
void TPrintForm::Entry(table::TPar& par, QWidget* control, const char* field, const char* direction)
{
    QString value;
    if (auto* e = qobject_cast<controls::TCVEdit*>(control))
        value = e->GetText();
    else if (auto* l = qobject_cast<QLabel*>(control))
        value = l->text();
    par.AddParam(control->objectName(), QString::fromLatin1(field), value, QString::fromLatin1(direction));
}

// Both tests are needed: "2024" gives 2024, "24" converts but has two characters and gives -1, and
// an empty edit gives -1 because the conversion fails.
int TPrintForm::YearOf(const controls::TCVEdit* edit)
{
    bool ok = false;
    const QString text = edit->GetText().trimmed();
    const int year = text.toInt(&ok);
    return ok && text.size() == 4 ? year : -1;
}

// A column named in more than one list is set more than once, in the order integers, texts,
// amounts, dates.
void TPrintForm::TypeColumns(TCVOraTable* table, const QStringList& amounts, const QStringList& dates, const QStringList& integers,
                                        const QStringList& texts)
{
    for (const QString& i : integers)
        table->setColumnType(i, FieldType::Integer);
    for (const QString& t : texts)
        table->setColumnType(t, FieldType::Text);
    for (const QString& a : amounts)
        table->setColumnType(a, FieldType::Amount);
    for (const QString& d : dates)
        table->setColumnType(d, FieldType::Date);
}

controls::TCVRadioGroup* TPrintForm::AddRadio(const char* caption, const char* name,
                                                        const std::vector<std::pair<const char*, const char*>>& items)
{
    auto* g = new controls::TCVRadioGroup(this);
    g->setObjectName(QString::fromLatin1(name));
    TrCaption(g, caption, m_tr);
    // The buttons are created with blank captions first, because TrCaption needs an existing
    // button to attach each translatable text to. Values runs parallel to the buttons: the code of
    // button 1 is Values[1], so both must keep the same order.
    g->SetItems(QStringList(int(items.size()), QString()));
    g->Values.clear();
    for (int i = 0; i < int(items.size()); ++i) {
        TrCaption(g->ItemButton(i), items[size_t(i)].first, m_tr);
        g->Values << QString::fromLatin1(items[size_t(i)].second);
    }
    g->SetItemIndex(0);
    m_criteria->addWidget(g);
    return g;
}

// Creates the users query but does not open it: FormShow opens it and done closes it, both through
// m_users.
controls::TCVDBLookupCombo* TPrintForm::AddUserChoice()
{
    m_users = new TCVOraQuery(m_session, PrintUsersSql(), this);
    m_users->setObjectName(L("CFUtenti"));
    auto* source = new TDataSource(m_users, this);
    // "Utente" is a text of TPrintForm and not of the derived form, so m_tr is switched for this
    // one box and then put back; otherwise the caption would be looked up in the wrong translation
    // context.
    const TrFunction own = m_tr;
    m_tr = &TPrintForm::tr;
    QGridLayout* g = AddBox(QT_TR_NOOP("Utente"), "GBUtente");
    m_tr = own;
    m_userChoice = new controls::TCVDBLookupCombo(g->parentWidget());
    m_userChoice->setObjectName(L("CBUtente"));
    m_userChoice->SetLookupTable(source);
    m_userChoice->SetLookupField(L("IDRUTENTE"));
    m_userChoice->SetSelected({L("DESUTENTE\t35\tUtente")});
    g->addWidget(m_userChoice, 0, 0);
    auto* clear = TrCaption(new QPushButton(g->parentWidget()), QT_TR_NOOP("Nessun filtro"), tr);
    clear->setObjectName(L("CBUtenteVuoto"));
    clear->setAutoDefault(false);
    connect(clear, &QPushButton::clicked, m_userChoice, [this] { m_userChoice->SetLookupValue(QString()); });
    g->addWidget(clear, 0, 1);
    g->setColumnStretch(0, 1);
    return m_userChoice;
}

// Without a combo, with nothing chosen or with text that is no number, ok stays false and the
// result is a null QVariant, which means no filter; "42" gives 42.
QVariant TPrintForm::ChosenUser() const
{
    bool ok = false;
    const qint64 id = m_userChoice ? m_userChoice->LookupValue().trimmed().toLongLong(&ok) : 0;
    return ok ? QVariant(id) : QVariant();
}

// Shared by the print and the layout editor's preview. Components a template does not have are
// skipped. Adapt runs after the heading is filled, so a form can still replace it, and before the
// currency format.
void TPrintForm::dress(report::ReportDefinition& t)
{
    const OptionSource& options = PrintOptions();
    const LanguageMenu menu = LanguageMenu::forLanguage(PrintLanguage());
    if (auto* c = t.component(L("StemmaComune")))
        CaricaStemma(options, *c);
    if (auto* c = t.component(HeadingLabel))
        c->text = GetIntestazioneEnteLingue(options, false, &menu).value(0);
    Adapt(t);
    // the form's own fields too
    ApplicaFormatoValuta(t, m_amountFormat.isEmpty() ? GetFormatoValuta() : m_amountFormat);
    // The optional tells "not set" from "set to an empty sign": an empty string here replaces the
    // template's sign.
    if (m_currencySymbol)
        t.currencySymbol = m_currencySymbol;
}

// The two values fall back differently: an empty format means the default of GetFormatoValuta,
// while the symbol is used as given, even when empty.
void TPrintForm::SetAmountFormat(const QString& format, const QString& currencySymbol)
{
    m_amountFormat = format;
    m_currencySymbol = currencySymbol;
}

// Runs one print after the criteria were accepted; null means stop. The data are prepared before
// the template is loaded, and every exit after a successful preparation goes through AfterPrint so
// that no table stays open.
std::shared_ptr<report::Document> TPrintForm::produce()
{
    forms::ShowWaitFrame(fcStatusBarDown, forms::WaitPrinting);
    // gone on every way out (hiding none is harmless)
    struct Hide {
        ~Hide() { forms::HideWaitFrame(); }
    } hide;
    try {
        if (!PreparaDati())
            return {};
    } catch (const EDatabaseError& e) {
        // a view that cannot be read prints nothing
        AfterPrint();
        // Hidden by hand because the guard acts when the function returns, which is after the
        // message has been closed.
        forms::HideWaitFrame();
        ShowMsgDlg(windowTitle(), e.message(), IconError, BtnOk);
        return {};
    }
    std::shared_ptr<report::ReportDefinition> t = BilingualTemplate() ? LoadBilingualTemplate(this, TemplateName(), CustomPrint())
                                                                      : LoadFormTemplate(this, TemplateName(), PrintLanguage(), CustomPrint());
    if (!t) {
        AfterPrint();
        return {};
    }
    dress(*t);
    forms::HideWaitFrame();
    const std::vector<std::unique_ptr<report::DataPipeline>> pipelines = Pipelines();
    if (!HasData()) {
        ShowMsgDlg(NoDataCaption(pipelines), tr("Dati non trovati"), IconWarning, BtnOk);
        AfterPrint();
        return {};
    }
    // The runner receives bare pointers, so the pipelines must outlive run(), and the tables
    // behind them may be closed after it and not before.
    report::ReportRunner runner(t);
    for (const auto& p : pipelines)
        runner.setPipeline(p.get());
    report::RunResult r = runner.run();
    AfterPrint();
    if (!r) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return {};
    }
    // Replaced on success alone: after a failed print LastDocument still gives the earlier one.
    m_lastDocument = r.document;
    return r.document;
}

std::shared_ptr<report::Document> TPrintForm::Report()
{
    // Checked before the wait cursor is set, so that messages about the criteria appear with the
    // normal one.
    if (!Check())
        return {};
    const WaitCursor wait;
    return produce();
}

bool TPrintForm::send(Device device)
{
    std::shared_ptr<report::Document> doc = Report();
    if (!doc)
        return false;
    // Set once a document exists and before the printer dialog, so a cancelled dialog still counts
    // as sent to the printer. AfterPrint has run inside Report by then and sees the value of the
    // previous print.
    m_lastToPrinter = device == Device::Printer;
    if (device == Device::Screen)
        return report::showPreview(doc, this);
    QString error;
    const report::PrintOutcome o = report::printDocument(*doc, this, true, &error);
    // A cancelled dialog gives false without a message; a failure is reported when it comes with a
    // text.
    if (o == report::PrintOutcome::Failed && !error.isEmpty())
        ShowMsgDlg(windowTitle(), error, IconError, BtnOk);
    return o == report::PrintOutcome::Printed;
}

bool TPrintForm::Anteprima() { return send(Device::Screen); }

bool TPrintForm::Stampa() { return send(Device::Printer); }

bool TPrintForm::ModificaReport()
{
    // only for users who may change layouts: the button is shown to them alone
    if (!m_customTemplates || TBModReport->isHidden() || !Check())
        return false;
    bool custom = false;
    {
        const WaitCursor wait;
        forms::ShowWaitFrame(fcStatusBarDown, forms::WaitPrinting);
        const bool prepared = PreparaDati();
        forms::HideWaitFrame();
        if (!prepared)
            return false;
        if (!HasData()) {
            AfterPrint();
            ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
            return false;
        }
    }
    const std::vector<std::unique_ptr<report::DataPipeline>> pipelines = Pipelines();
    report::TemplatePreviewData preview;
    // The preview holds bare pointers; the pipelines live in this function, and the tables stay
    // open, until the editor has returned.
    for (const auto& p : pipelines)
        preview.pipelines.push_back(p.get());
    preview.prepare = [this](report::ReportDefinition& t) { dress(t); };
    // the copy of the layout the print reads: the two-language one where it prints both
    custom = EditPersonalLayout(windowTitle(), PrintOptions(), TemplateName(), PrintLanguage(), this, preview, BilingualTemplate());
    AfterPrint();
    // The editor may have changed whether a personal copy exists, so the bar and its tick are read
    // again.
    showCustomBars();
    return custom;
}

// QDialog leads accept, reject and the window's close button here. m_closed lets the cleanup run
// once per showing, even when a destructor calls done again. The form's tables are closed before
// the views they read are dropped, and the list is emptied so that no view is dropped twice.
void TPrintForm::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        CloseData();
        if (m_users)
            m_users->close();
        DropSessionViews(m_proc, m_views);
        m_views.clear();
    }
    QDialog::done(result);
}

// Runs from Setup and at every language change. The title and the user panel are set from the
// stored values, since they are not fixed captions that RetranslateCaptions could look up.
void TPrintForm::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(m_caption);
    if (StatusInfo->PanelCount() > 0)
        StatusInfo->Panel(0)->setText(table::UserPanelText(m_user));
}

void TPrintForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::print
