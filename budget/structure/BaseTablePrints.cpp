/*
 * Turns rows of the budget's code tables into reports that are previewed or printed. A form's
 * constructor puts it together from code ranges, a side and orderings; Setup, Open and exec then
 * follow in that order. Both print buttons go through Prepare, which checks the edits, takes an
 * open data set from the form's PrintData, runs a report template over it and calls AfterPrint.
 * The queries belong to shared data modules, so each form here acquires its module and, when
 * destroyed, closes or restores the queries it used before releasing it.
 */
#include "budget/structure/BaseTablePrints.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "values/MultiLang.h"
#include "core/controls/Captions.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "core/table/RightsPanel.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplateReader.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace corvan::budget {

using controls::TCVEdit;

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// The side labels of the reports, in the language of the print (not of the window).
QString SideLabel(bool revenue, QChar language)
{
    // Only '1' selects German; any other character, a null one included, gives Italian.
    const bool german = language == QLatin1Char('1');
    if (revenue)
        return german ? QStringLiteral("EINNAHMEN") : QStringLiteral("ENTRATE");
    return german ? QStringLiteral("AUSGABE") : QStringLiteral("SPESA");
}

// While a print form is open the Ladin item of every language menu is off: prints come in Italian
// or German.
int g_openPrints = 0;

// Searches all top-level windows with their children, so the language menus of windows behind the
// print form change too.
void EnableLadino(bool on)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        for (forms::TFrmFramLang* f : w->findChildren<forms::TFrmFramLang*>())
            f->Ladino->setEnabled(on);
}

// Without a session this is an invalid database. Queries on it fail, and the callers below turn
// that into empty bounds and descriptions.
QSqlDatabase Db()
{
    TCVOraSession* s = BudgetSession();
    return s ? s->database() : QSqlDatabase();
}

} // namespace

// Finds and loads the template, fills in its fixed labels and runs it over the data. A null result
// means that the user has already seen the error, so callers show nothing more. The data set must
// be open.
std::shared_ptr<report::Document> RunTablePrint(const QString& caption, const QString& file, TDataSet* data, QChar language,
                                                const TablePrintSetup& setup, QString* path)
{
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(language);
    // A print with a language folder of its own is not treated as bilingual, even in a bilingual
    // installation.
    const bool bilingual = !setup.ownLanguageFolder && print::IsInstallazioneBilingue(options);
    const QString found = print::TemplatePath(options, file, &menu, bilingual, setup.custom);
    // Handed to the caller before loading, so the path is known even if the template can't be
    // read. It is empty when none was found.
    if (path)
        *path = found;
    // A missing template becomes a result without a report but with a text, so the check below
    // handles it together with a template that can't be loaded.
    report::TemplateResult t = found.isEmpty()
        ? report::TemplateResult{nullptr, print::TemplateNotFoundText(options, file, &menu, bilingual, setup.custom)}
        : report::loadTemplate(found);
    if (!t) {
        ShowMsgDlg(caption, t.error, IconError, BtnOk);
        return {};
    }
    // Templates need not have these components; one that is absent is skipped.
    if (auto* c = t.report->component(QStringLiteral("LabelComune")))
        c->text = print::GetIntestazioneEnteLingue(options, bilingual, &menu).value(0);
    if (auto* c = t.report->component(QStringLiteral("StemmaComune")))
        print::CaricaStemma(options, *c);
    // Applied after the heading, so a label of the same name given by the caller replaces the
    // standard text.
    for (auto it = setup.labels.cbegin(); it != setup.labels.cend(); ++it)
        if (auto* c = t.report->component(it.key()))
            c->text = it.value();
    if (setup.currencyFormat)
        print::ApplicaFormatoValuta(*t.report);
    // The data is registered under the pipeline name that the template itself asks for. It has to
    // outlive the run, because the runner holds only a pointer to it.
    report::DataSetPipeline rows(t.report->pipeline, data);
    report::ReportRunner runner(t.report);
    runner.setPipeline(&rows);
    runner.setParameter(QStringLiteral("LATOE"), report::Value(SideLabel(true, language)));
    runner.setParameter(QStringLiteral("LATOS"), report::Value(SideLabel(false, language)));
    for (auto it = setup.parameters.cbegin(); it != setup.parameters.cend(); ++it)
        runner.setParameter(it.key(), report::Value(it.value()));
    report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(caption, r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

// Preview straight from a table window, without a print form. The grid stays hidden through the
// run and the preview, and comes back in every case.
void PreviewTablePrint(QWidget* form, QWidget* grid, const QString& caption, const QString& file, TDataSet* data, QChar language)
{
    if (grid)
        grid->hide();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::shared_ptr<report::Document> doc;
    // The order of the tests matters: isEmpty is asked only of an existing, open data set.
    const bool empty = !data || !data->active() || data->isEmpty();
    if (!empty)
        doc = RunTablePrint(caption, file, data, language);
    QApplication::restoreOverrideCursor();
    // Uses the translation context of the print forms, since a free function has no tr() of its
    // own. If there was data but no document, RunTablePrint has already reported the reason.
    if (empty)
        ShowMsgDlg(caption, QCoreApplication::translate("corvan::budget::TFormStampaBase", "Dati non trovati"), IconWarning, BtnOk);
    else if (doc)
        report::showPreview(doc, form);
    if (grid)
        grid->show();
}

// --- the base --------------------------------------------------------------------------------------

TFormStampaBase::TFormStampaBase(QWidget* parent) : QDialog(parent)
{
    auto* root = new QVBoxLayout(this);
    // Left empty here. AddRange and AddSides fill it from the constructors of the derived forms,
    // so their boxes stand above ordering and buttons.
    m_body = new QVBoxLayout;
    root->addLayout(m_body);
    auto* order = new QHBoxLayout;
    auto* lblOrder = new QLabel(this);
    // QT_TR_NOOP only marks the text. The untranslated source is kept, so that retranslateUi can
    // translate it again after each change of language.
    m_captions.append({lblOrder, QT_TR_NOOP("Ordinamento")});
    order->addWidget(lblOrder);
    CBOrdinamento = new QComboBox(this);
    CBOrdinamento->setObjectName(QStringLiteral("CBOrdinamento"));
    order->addWidget(CBOrdinamento, 1);
    root->addLayout(order);
    auto* buttons = new QHBoxLayout;
    m_buttons = buttons;
    auto button = [&](const char* name, const char* text) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        m_captions.append({b, text});
        buttons->addWidget(b);
        return b;
    };
    BtnAnteprima = button("BtnAnteprima", QT_TR_NOOP("Anteprima"));
    BtnStampa = button("BtnStampa", QT_TR_NOOP("Stampa"));
    BtnAbbandona = button("BtnAbbandona", QT_TR_NOOP("Abbandona"));
    btnExit = button("btnExit", QT_TR_NOOP("Esci"));
    FrmFramLang = new forms::TFrmFramLang(this);
    buttons->addWidget(FrmFramLang);
    root->addLayout(buttons);
    StatusInfo = new controls::TCVStatusBar(this);
    StatusInfo->setObjectName(QStringLiteral("StatusInfo"));
    StatusInfo->AddPanel(QStringLiteral("Utente"));
    root->addWidget(StatusInfo);
    // The lambda calls the method on this object at the time of the click, so an override in a
    // derived form would be used.
    connect(BtnAnteprima, &QPushButton::clicked, this, [this] { Anteprima(); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { Stampa(); });
    // virtual: a form with choices of its own puts them back too
    connect(BtnAbbandona, &QPushButton::clicked, this, [this] { Abbandona(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    forms::ApplySessionLanguage(this);
    // Counted here and taken back in the destructor. With two print forms open, closing one leaves
    // the count at 1 and the Ladin item off.
    ++g_openPrints;
    EnableLadino(false);
    // In this constructor metaObject() is still that of the base, so texts a derived class
    // translates itself are not found yet. AddRange, AddSides and Setup call this again once the
    // derived object exists.
    retranslateUi();
}

TFormStampaBase::~TFormStampaBase()
{
    if (--g_openPrints == 0)
        EnableLadino(true);
}

// A language set from the program wins over the menu. Otherwise the ticked item decides.
QChar TFormStampaBase::PrintLanguage() const
{
    if (!m_language.isNull())
        return m_language;
    print::LanguageMenu menu{{{0, FrmFramLang->Italiano->isChecked()}, {1, FrmFramLang->Tedesco->isChecked()}}};
    return print::GetLinguaMenu(&menu);
}

// Called after construction and before Open, because the caption becomes part of the window title
// that Open's messages use.
void TFormStampaBase::Setup(const QString& caption, const QString& user)
{
    m_caption = caption;
    m_user = user;
    retranslateUi();
    if (CBOrdinamento->count())
        CBOrdinamento->setCurrentIndex(0);
}

// Looks the text up under the class of the actual form and then under the base class. An
// untranslated text comes back unchanged, which is how a miss is recognised: "Esci" without an
// entry of the form's own is taken from the base.
QString TFormStampaBase::kindText(const char* source) const
{
    const QString own = QCoreApplication::translate(metaObject()->className(), source);
    return own != QString::fromUtf8(source) ? own : tr(source);
}

// Can run any number of times: it writes texts only and leaves ranges and choices alone. A new
// kind of widget in m_captions needs a branch here, or it stays without text.
void TFormStampaBase::retranslateUi()
{
    setWindowTitle(tr("Stampa ") + m_caption);
    if (StatusInfo->PanelCount())
        StatusInfo->Panel(0)->setText(table::UserPanelText(m_user));
    for (const auto& [w, text] : m_captions) {
        if (auto* b = qobject_cast<QPushButton*>(w))
            b->setText(kindText(text));
        else if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(kindText(text));
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            g->setTitle(kindText(text));
        else if (auto* r = qobject_cast<QRadioButton*>(w))
            r->setText(kindText(text));
    }
    // Changes the item texts in place, so the chosen ordering survives a change of language.
    for (int i = 0; i < m_orders.size(); ++i)
        CBOrdinamento->setItemText(i, kindText(m_orders.at(i).first));
}

void TFormStampaBase::changeEvent(QEvent* event)
{
    // Qt sends this event to the widgets when a translator is installed or removed.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Adds a from/to pair and returns its index. The order of calls counts: bounds() limits a range by
// all those added before it, so titles come before categories and categories before resources.
// View and column names go into the SQL text as they are and must be constants of the program. The
// digits set the edits' length and the width of the filler values.
int TFormStampaBase::AddRange(const char* caption, const char* startName, const char* endName, const QString& view,
                              const QString& column, const QString& descColumn, int digits, const char* allText,
                              TDataSource* lookup, bool hasSide)
{
    Range r;
    r.box = new QGroupBox(this);
    m_captions.append({r.box, caption});
    auto* g = new QGridLayout(r.box);
    auto edit = [&](const char* name) {
        auto* e = new TCVEdit(r.box);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(digits);
        // For two digits the pattern is [0-9]{0,2}. An empty edit is allowed while typing; the
        // mandatory check in Prepare catches it before printing.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), e));
        e->SetMandatory(true);
        return e;
    };
    r.start = edit(startName);
    r.end = edit(endName);
    r.desStart = new QLabel(r.box);
    r.desEnd = new QLabel(r.box);
    // The position the range will have once appended. The lambdas keep this index and not a
    // reference, because the list can move its elements when another range is added.
    const int index = int(m_ranges.size());
    auto link = [&](const char* text, bool end) {
        auto* b = new QPushButton(r.box);
        b->setFlat(true);
        b->setObjectName(QStringLiteral("Lbl%1%2").arg(end ? L("A") : L("Da")).arg(index));
        m_captions.append({b, text});
        connect(b, &QPushButton::clicked, this, [this, index, end] { lookUp(index, end); });
        return b;
    };
    g->addWidget(link(QT_TR_NOOP("Da"), false), 0, 0);
    g->addWidget(r.start, 0, 1);
    g->addWidget(r.desStart, 0, 2);
    g->addWidget(link(QT_TR_NOOP("A"), true), 1, 0);
    g->addWidget(r.end, 1, 1);
    g->addWidget(r.desEnd, 1, 2);
    g->setColumnStretch(2, 1);
    r.view = view;
    r.column = column;
    r.descColumn = descColumn;
    r.digits = digits;
    r.allText = QString::fromLatin1(allText);
    r.lookup = lookup;
    r.hasSide = hasSide;
    m_ranges.append(r);
    m_body->addWidget(r.box);
    connect(r.start, &QLineEdit::editingFinished, this, [this, index] {
        refreshDescription(index, false);
        // a parent's range moves the ranges below it
        if (!m_resetting && !Side().isEmpty() && index + 1 < m_ranges.size())
            ResetRange();
    });
    connect(r.end, &QLineEdit::editingFinished, this, [this, index] {
        refreshDescription(index, true);
        if (!m_resetting && !Side().isEmpty() && index + 1 < m_ranges.size())
            ResetRange();
    });
    retranslateUi();
    return index;
}

// Gives the form a choice between both sides and the caller's side, which is selected at the
// start. Without this call RGApp stays null and Side() returns the fixed side.
void TFormStampaBase::AddSides(const char* caption, const QString& callerSide)
{
    RGApp = new QGroupBox(this);
    RGApp->setObjectName(QStringLiteral("RGApp"));
    m_captions.append({RGApp, caption});
    auto* lay = new QHBoxLayout(RGApp);
    RBEntrambe = new QRadioButton(RGApp);
    RBEntrambe->setObjectName(QStringLiteral("RBEntrambe"));
    m_captions.append({RBEntrambe, QT_TR_NOOP("Entrambe")});
    lay->addWidget(RBEntrambe);
    RBLato = new QRadioButton(RGApp);
    RBLato->setObjectName(QStringLiteral("RBLato"));
    // The button carries the side's code, so Side() does not depend on its translated caption.
    RBLato->setProperty("side", callerSide);
    m_captions.append({RBLato, callerSide == QLatin1String("E") ? QT_TR_NOOP("Entrate") : QT_TR_NOOP("Spesa")});
    lay->addWidget(RBLato);
    // Placed at the top, although the constructors call this after adding their ranges.
    m_body->insertWidget(0, RGApp);
    RBLato->setChecked(true);
    // The two buttons exclude each other, so this one toggles on either change and one connection
    // is enough.
    connect(RBEntrambe, &QRadioButton::toggled, this, [this] { ResetRange(); });
    retranslateUi();
}

QPushButton* TFormStampaBase::AddButton(const char* name, const char* caption)
{
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    // Keeps Enter in an edit from pressing the button, as a dialog would otherwise let it.
    b->setAutoDefault(false);
    m_captions.append({b, caption});
    m_buttons->insertWidget(m_buttons->indexOf(BtnAbbandona), b);
    retranslateUi();
    return b;
}

// The list of columns and the combo box grow together. OrderColumn uses the combo's index on the
// list, so items must not be added to one of them alone.
void TFormStampaBase::AddOrdering(const char* text, const QString& column)
{
    m_orders.append({text, column});
    CBOrdinamento->addItem(kindText(text));
}

// Empty when nothing is selected (index -1); BuildQuery then sorts by its prefix alone.
QString TFormStampaBase::OrderColumn() const
{
    const int i = CBOrdinamento->currentIndex();
    return i >= 0 && i < m_orders.size() ? m_orders.at(i).second : QString();
}

// Where the group exists, an empty text means both sides, and the queries then leave out the APP
// condition.
QString TFormStampaBase::Side() const
{
    if (RGApp)
        return RBLato->isChecked() ? RBLato->property("side").toString() : QString();
    return m_fixedSide;
}

// Any text that isn't empty selects the caller's side, whatever its letter. A form with a fixed
// side ignores the call.
void TFormStampaBase::SetSide(const QString& side)
{
    if (!RGApp)
        return;
    (side.isEmpty() ? RBEntrambe : RBLato)->setChecked(true);
}

// Reads the lowest and highest code still possible under the side and the ranges before this one.
// For the resources, range 2, the conditions are APP, CODTIT between the title edits and CODCAT
// between the category edits, so a range's view needs the columns of all ranges before it. With no
// rows MIN and MAX are null and both bounds come out empty, as they do when the query fails.
QPair<QString, QString> TFormStampaBase::bounds(int range) const
{
    const Range& r = m_ranges.at(range);
    // The condition that is true for every row lets the following ones all be added with AND.
    QString sql = QStringLiteral("SELECT MIN(%1), MAX(%1) FROM %2 WHERE 1 = 1").arg(r.column, r.view);
    QVariantList values;
    if (r.hasSide && !Side().isEmpty()) {
        sql += QStringLiteral(" AND APP = ?");
        values << Side();
    }
    for (int i = 0; i < range; ++i) {
        sql += QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(m_ranges.at(i).column);
        // Values are bound by position, so each is added in the same order as its question mark.
        values << m_ranges.at(i).start->GetText().trimmed() << m_ranges.at(i).end->GetText().trimmed();
    }
    QSqlQuery q(Db());
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (q.exec() && q.next())
        return {q.value(0).toString(), q.value(1).toString()};
    return {};
}

// With both sides chosen the edits show fillers, for two digits 00 and 99, and are disabled.
// Otherwise each range gets its bounds from the database. The loop has to run upwards, because
// bounds(i) reads the edits of the ranges before i, which must already be filled.
void TFormStampaBase::ResetRange()
{
    // Disabling an edit that has the focus can end its editing. The flag keeps the handlers in
    // AddRange from starting another reset inside this one.
    m_resetting = true;
    const bool both = RGApp && Side().isEmpty();
    for (int i = 0; i < m_ranges.size(); ++i) {
        Range& r = m_ranges[i];
        if (both) {
            r.start->SetText(QString(r.digits, QLatin1Char('0')));
            r.end->SetText(QString(r.digits, QLatin1Char('9')));
            r.desStart->setText(kindText(r.allText.toUtf8().constData()));
            r.desEnd->setText(kindText(r.allText.toUtf8().constData()));
        } else {
            const auto [first, last] = bounds(i);
            r.start->SetText(first);
            r.end->SetText(last);
            refreshDescription(i, false);
            refreshDescription(i, true);
        }
        r.start->setEnabled(!both);
        r.end->setEnabled(!both);
    }
    m_resetting = false;
}

// Looks up the text for the code in one edit. A code that does not exist empties the label.
void TFormStampaBase::refreshDescription(int range, bool end)
{
    const Range& r = m_ranges.at(range);
    QSqlQuery q(Db());
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(r.descColumn, r.view, r.column);
    // The same condition decides about the value below, so that question marks and bound values
    // agree in number.
    if (r.hasSide && !Side().isEmpty())
        sql += QStringLiteral(" AND APP = ?");
    q.prepare(sql);
    q.addBindValue((end ? r.end : r.start)->GetText().trimmed());
    if (r.hasSide && !Side().isEmpty())
        q.addBindValue(Side());
    const QString des = q.exec() && q.next() ? q.value(0).toString() : QString();
    // The stored description can hold more than one language; DisplayVersion picks the text by the
    // session's language order.
    TCVOraSession* s = BudgetSession();
    (end ? r.desEnd : r.desStart)->setText(DisplayVersion(des, s ? s->multiLangOrd() : QString()));
}

// Opens the selection list for one edit. The side goes in as a fixed condition and the code comes
// back; if the user cancels, edit and description stay as they are.
void TFormStampaBase::lookUp(int range, bool end)
{
    const Range& r = m_ranges.at(range);
    if (!r.lookup || !r.lookup->dataSet())
        return;
    TCVEdit* edit = end ? r.end : r.start;
    table::TPar par;
    if (r.hasSide && !Side().isEmpty())
        par.AddParam(QString(), QStringLiteral("APP"), Side(), QStringLiteral("IN"), true);
    par.AddParam(edit->objectName(), r.column, edit->GetText().trimmed(), QStringLiteral("OUT"));
    if (table::ShowLookUp(this, par, r.lookup, windowTitle(), m_user)) {
        // The chosen code is read from the row on which the list left the data set.
        if (TField* f = r.lookup->dataSet()->findField(r.column))
            edit->SetText(f->asString());
        refreshDescription(range, end);
        focusNextChild();
    }
}

// Builds the statement, binds its values and opens the query. For resources it ends up as SELECT *
// FROM VWFRMCFRISORSE WHERE APP = :APP AND CODTIT >= :DA0 AND CODTIT <= :A0, the same for :DA1 and
// :DA2, then ORDER BY CODTIT, CODCAT, CODRIS. The query is returned open, and the caller has to
// see that it is closed.
TCVOraQuery* TFormStampaBase::BuildQuery(TCVOraQuery* q, const QString& view, const QString& fixed, const QString& orderPrefix,
                                         const QStringList& languages)
{
    QStringList where;
    if (!fixed.isEmpty())
        where << fixed;
    const QString side = Side();
    // With both sides chosen the edits hold only fillers, so the ranges are left out of the
    // statement.
    const bool ranged = !RGApp || !side.isEmpty();
    if (!side.isEmpty())
        where << QStringLiteral("APP = :APP");
    if (ranged)
        for (int i = 0; i < m_ranges.size(); ++i)
            where << QStringLiteral("%1 >= :DA%2 AND %1 <= :A%2").arg(m_ranges.at(i).column).arg(i);
    QString sql = QStringLiteral("SELECT * FROM ") + view;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    QStringList order;
    // The prefix comes first, so the chosen ordering sorts only within its groups.
    if (!orderPrefix.isEmpty())
        order << orderPrefix;
    if (!OrderColumn().isEmpty())
        order << OrderColumn();
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    q->close();
    q->setLanguageFields(languages);
    q->setSql(sql);
    // Parameters exist only if the statement names them, so these conditions must match those that
    // built the text above.
    if (!side.isEmpty())
        q->paramByName(QStringLiteral("APP")).setAsString(side);
    if (ranged)
        for (int i = 0; i < m_ranges.size(); ++i) {
            q->paramByName(QStringLiteral("DA%1").arg(i)).setAsString(m_ranges.at(i).start->GetText().trimmed());
            q->paramByName(QStringLiteral("A%1").arg(i)).setAsString(m_ranges.at(i).end->GetText().trimmed());
        }
    q->open();
    return q;
}

// The common part of preview and print. A null result means that there is nothing to show: an edit
// was left empty, there was no data, or the report failed.
std::shared_ptr<report::Document> TFormStampaBase::Prepare()
{
    // Takes the focus from the edit being typed in, so that its end-of-editing handler runs before
    // the check and the query.
    CBOrdinamento->setFocus();
    if (!table::CheckMandatoryEdits(this))
        return {};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Gives the cursor back on every return below.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    TDataSet* data = PrintData();
    if (!data)
        return {};
    if (data->isEmpty()) {
        // Called for an empty result as well, so a form that sets a filter in PrintData gets the
        // chance to remove it.
        AfterPrint();
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
        return {};
    }
    std::shared_ptr<report::Document> doc = RunTablePrint(windowTitle(), TemplateFile(), data, PrintLanguage(), PrintSetup(), &m_templatePath);
    AfterPrint();
    return doc;
}

bool TFormStampaBase::Anteprima()
{
    // Set before Prepare, whose overridable steps can then tell preview from print.
    m_toPrinter = false;
    std::shared_ptr<report::Document> doc = Prepare();
    if (!doc)
        return false;
    report::showPreview(doc, this);
    return true;
}

// Failed also covers the cases in which Prepare made no document.
report::PrintOutcome TFormStampaBase::Stampa()
{
    m_toPrinter = true;
    std::shared_ptr<report::Document> doc = Prepare();
    if (!doc)
        return report::PrintOutcome::Failed;
    QString error;
    const report::PrintOutcome o = report::printDocument(*doc, this, true, &error);
    // Only a failure with a text is reported; other outcomes, and a failure without a text, pass
    // silently.
    if (o == report::PrintOutcome::Failed && !error.isEmpty())
        ShowMsgDlg(windowTitle(), error, IconError, BtnOk);
    return o;
}

// Goes back to both sides and the first ordering. Changing the side already resets the ranges; the
// call at the end also serves forms without a side choice and those already on both sides.
void TFormStampaBase::Abbandona()
{
    SetSide(QString());
    if (CBOrdinamento->count())
        CBOrdinamento->setCurrentIndex(0);
    ResetRange();
}

// --- titles ----------------------------------------------------------------------------------------

TFormStampaTit::TFormStampaTit(QWidget* parent) : TFormStampaBase(parent)
{
    setObjectName(QStringLiteral("FormStampaTit"));
    // Balanced by Release in the destructor.
    TDMTabBase* dm = TDMTabBase::Acquire();
    // Starts with the side of the title the caller stands on, or revenue if there is none.
    const QString side = dm->CfTitoli->active() && !dm->CfTitoli->isEmpty() ? dm->CfTitoli->fieldValue(L("APP")).toString()
                                                                             : QStringLiteral("E");
    AddRange(QT_TR_NOOP(" Titoli "), "EdtCodTitInizio", "EdtCodTitFine", L("VWFRMCFTITOLI"), L("CODTIT"), L("DESTIT"), 1,
             QT_TR_NOOP("tutti"), dm->DSTitoli);
    AddSides(QT_TR_NOOP(" Tipo del titolo "), side);
    AddOrdering(QT_TR_NOOP("Codice del titolo"), L("CODTIT"));
    AddOrdering(QT_TR_NOOP("Descrizione del titolo"), L("DESTIT"));
}

// Puts back what Open saved, so Open must have run before the form is destroyed. The query is
// closed while its condition changes and reopened only if it was open.
TFormStampaTit::~TFormStampaTit()
{
    // the caller's titles as they were: its side condition and its filter
    TCVOraQuery* t = TDMTabBase::Instance()->CfTitoli;
    const bool wasOpen = t->active();
    t->close();
    t->setFilterSql(m_savedCondition);
    if (!m_savedOrder.isEmpty())
        t->setOrderBy(m_savedOrder);
    t->setFilterPredicate({});
    t->setFilter(m_savedFilter);
    t->setFiltered(m_savedFiltered);
    if (wasOpen)
        t->open();
    TDMTabBase::Release();
}

// Works on the title query of the caller's own window. Its settings are saved before anything
// changes, because the destructor relies on them even when this returns false.
bool TFormStampaTit::Open()
{
    TCVOraQuery* t = TDMTabBase::Instance()->CfTitoli;
    m_savedCondition = t->filterSql();
    m_savedOrder = t->orderBy();
    m_savedFilter = t->filter();
    m_savedFiltered = t->filtered();
    t->setFilter(QString());
    t->setFiltered(false);
    if (!t->active())
        t->open();
    if (t->isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
        return false;
    }
    ResetRange();
    return true;
}

// Prints from the shared title query instead of building one. One side is narrowed by a filter
// over the loaded rows, both sides by nothing at all.
TDataSet* TFormStampaTit::PrintData()
{
    TCVOraQuery* t = TDMTabBase::Instance()->CfTitoli;
    const QString side = Side();
    if (side.isEmpty()) {
        // both sides: the caller's side condition comes off while printing
        t->close();
        t->setFilterSql(QString());
        t->setFilterPredicate({});
        t->setFiltered(false);
        t->open();
    } else {
        // True only after a print of both sides has removed the condition. The reopening is spared
        // otherwise.
        if (t->filterSql() != m_savedCondition) {
            t->close();
            t->setFilterSql(m_savedCondition);
            t->open();
        }
        const QString from = Ranges().at(0).start->GetText().trimmed(), to = Ranges().at(0).end->GetText().trimmed();
        // The values are captured by copy, because the query keeps the filter after this method
        // returns. Codes compare as text, which suits titles of one digit: from "1" to "3" lets
        // "2" through and stops "4".
        t->setFilterPredicate([from, to, side](const TDataSet& ds) {
            const QString code = ds.fieldValue(QStringLiteral("CODTIT")).toString();
            return code >= from && code <= to && ds.fieldValue(QStringLiteral("APP")).toString() == side;
        });
        t->setFiltered(true);
    }
    sortByOrder(t);
    return t;
}

void TFormStampaTit::sortByOrder(TCVOraQuery* t)
{
    t->close();
    // The side leads, so revenue and expenditure titles do not mix when both are printed, for
    // example "APP, DESTIT".
    t->setOrderBy(QStringLiteral("APP, ") + OrderColumn());
    t->open();
}

// Takes the range filter off again, so the title list is complete for the next choice. The SQL
// condition is left to the next PrintData or the destructor.
void TFormStampaTit::AfterPrint()
{
    TCVOraQuery* t = TDMTabBase::Instance()->CfTitoli;
    t->setFilterPredicate({});
    t->setFiltered(false);
}

void TFormStampaTit::ShowForm(const QString& caption, const QString& user)
{
    // On the stack, so the caller's title query is restored when this returns, also when Open
    // finds nothing.
    TFormStampaTit form;
    form.Setup(caption, user);
    forms::HideWaitFrame();
    if (form.Open())
        form.exec();
}

// --- members on TDMStampe ----------------------------------------------------------------------------

TFormStampaTabStampe::TFormStampaTabStampe(QWidget* parent) : TFormStampaBase(parent) { m_dm = TDMStampe::Acquire(); }

// The queries are shared through TDMStampe, so they go back closed and without the side condition.
// m_printed stays null if nothing was printed. Release comes last, since the queries belong to the
// module.
TFormStampaTabStampe::~TFormStampaTabStampe()
{
    for (TCVOraQuery* q : m_opened) {
        q->close();
        q->setFilterSql(QString());
    }
    if (m_printed)
        m_printed->close();
    TDMStampe::Release();
}

// Opens all lists under the same side condition and then demands rows in each; a single empty one
// ends the opening. The ranges are filled only after that.
bool TFormStampaTabStampe::OpenLookups(const QList<TCVOraQuery*>& data, const QString& sideCondition)
{
    for (TCVOraQuery* q : data) {
        q->close();
        q->setFilterSql(sideCondition);
        q->open();
        // Noted as soon as it is opened, so the destructor closes it even when the check below
        // fails.
        m_opened.append(q);
    }
    for (TCVOraQuery* q : data)
        if (q->isEmpty()) {
            ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
            return false;
        }
    ResetRange();
    return true;
}

// Nothing to undo here: the next BuildQuery replaces the statement, and the destructor closes the
// query.
void TFormStampaTabStampe::AfterPrint() { }

namespace {

// The one path for opening these forms. Extra arguments, such as the side, go to the constructor,
// and the form is destroyed on return.
template <typename Form, typename... Args>
void ShowPrint(const QString& caption, const QString& user, Args... args)
{
    Form form(args...);
    form.Setup(caption, user);
    forms::HideWaitFrame();
    if (form.Open())
        form.exec();
}

// The category row the caller stands on decides, then the title row, then revenue. The module may
// not exist, so it is tested before each use.
QString CallerCategorySide()
{
    TDMTabBase* dm = TDMTabBase::Instance();
    if (dm && dm->CfCategorie->active() && !dm->CfCategorie->isEmpty())
        return dm->CfCategorie->fieldValue(L("APP")).toString();
    if (dm && dm->CfTitoli->active() && !dm->CfTitoli->isEmpty())
        return dm->CfTitoli->fieldValue(L("APP")).toString();
    return QStringLiteral("E");
}

} // namespace

// Titles first, then categories or functions, so that the second range is limited by the first.
// Here both sides can be printed together.
TFormStampaCatFun::TFormStampaCatFun(const QString& side, QWidget* parent) : TFormStampaTabStampe(parent)
{
    setObjectName(QStringLiteral("FormStampaCatFun"));
    AddRange(QT_TR_NOOP(" Titoli "), "EdtCodTitInizio", "EdtCodTitFine", L("VWFRMCFTITOLI"), L("CODTIT"), L("DESTIT"), 1,
             QT_TR_NOOP("tutti"), DM()->DSTitoli);
    AddRange(QT_TR_NOOP(" Categorie / Funzioni "), "EdtCodCatFunInizio", "EdtCodCatFunFine", L("VWFRMCFCATEGORIEFUNZIONI"),
             L("CODCAT"), L("DESCAT"), 2, QT_TR_NOOP("tutte"), DM()->DsCategorie);
    AddSides(QT_TR_NOOP(" Tipo del Titolo "), side);
    AddOrdering(QT_TR_NOOP("Codice della cat./funz."), L("CODCAT"));
    AddOrdering(QT_TR_NOOP("Descrizione della cat./funz."), L("DESCAT"));
}

bool TFormStampaCatFun::Open()
{
    // The lists open for one side only, and anything other than "S" counts as revenue.
    return OpenLookups({DM()->CfTitoli, DM()->CfCategorie}, QStringLiteral("APP = '%1'").arg(Side() == QLatin1String("S") ? L("S") : L("E")));
}

TDataSet* TFormStampaCatFun::PrintData()
{
    // The side leads the sorting because both may be printed; with the first ordering it becomes
    // APP, CODTIT, CODCAT. The query is kept in m_printed for the destructor to close.
    return m_printed = BuildQuery(DM()->TblStampaCatFunz, L("VWPRNCFCATEGORIEFUNZIONI"), QString(), L("APP, CODTIT"),
                                  {L("DESCAT"), L("DESTIT")});
}

void TFormStampaCatFun::ShowForm(const QString& caption, const QString& user)
{
    ShowPrint<TFormStampaCatFun>(caption, user, CallerCategorySide());
}

// The deepest of these forms, with three ranges of 1, 2 and 4 digits, each limited by those before
// it. The side is fixed, so the ranges always apply.
TFormStampaRis::TFormStampaRis(QWidget* parent) : TFormStampaTabStampe(parent)
{
    setObjectName(QStringLiteral("FormStampaRis"));
    FixSide(QStringLiteral("E"));
    AddRange(QT_TR_NOOP(" Titoli "), "EdtCodTitInizio", "EdtCodTitFine", L("VWFRMCFTITOLI"), L("CODTIT"), L("DESTIT"), 1,
             QT_TR_NOOP("tutti"), DM()->DSTitoli);
    AddRange(QT_TR_NOOP(" Categorie "), "EdtCodCatInizio", "EdtCodCatFine", L("VWFRMCFCATEGORIEFUNZIONI"), L("CODCAT"), L("DESCAT"), 2,
             QT_TR_NOOP("tutte"), DM()->DsCategorie);
    AddRange(QT_TR_NOOP(" Risorse "), "EdtCodRisInizio", "EdtCodRisFine", L("VWFRMCFRISORSE"), L("CODRIS"), L("DESRISORSA"), 4,
             QT_TR_NOOP("tutte"), DM()->DsRisorse);
    AddOrdering(QT_TR_NOOP("Codice della risorsa"), L("CODRIS"));
    AddOrdering(QT_TR_NOOP("Descrizione della risorsa"), L("DESRISORSA"));
}

bool TFormStampaRis::Open() { return OpenLookups({DM()->CfTitoli, DM()->CfCategorie, DM()->CfRisorse}, L("APP = 'E'")); }

TDataSet* TFormStampaRis::PrintData()
{
    return m_printed = BuildQuery(DM()->TblStampaRisorse, L("VWFRMCFRISORSE"), QString(), L("CODTIT, CODCAT"),
                                  {L("DESCAT"), L("DESTIT"), L("DESRISORSA")});
}

void TFormStampaRis::ShowForm(const QString& caption, const QString& user) { ShowPrint<TFormStampaRis>(caption, user); }

// Services exist on the expenditure side only here, so the side is fixed and no choice is offered.
TFormStampaServ::TFormStampaServ(QWidget* parent) : TFormStampaTabStampe(parent)
{
    setObjectName(QStringLiteral("FormStampaServ"));
    FixSide(QStringLiteral("S"));
    AddRange(QT_TR_NOOP(" Titoli "), "EdtCodTitInizio", "EdtCodTitFine", L("VWFRMCFTITOLI"), L("CODTIT"), L("DESTIT"), 1,
             QT_TR_NOOP("tutti"), DM()->DSTitoli);
    AddRange(QT_TR_NOOP(" Servizi "), "EdtCodSerInizio", "EdtCodSerFine", L("VWFRMCFSERVIZI"), L("CODSER"), L("DESSER"), 2,
             QT_TR_NOOP("tutti"), DM()->DsServizi);
    AddOrdering(QT_TR_NOOP("Codice del servizio"), L("CODSER"));
    AddOrdering(QT_TR_NOOP("Descrizione del servizio"), L("DESSER"));
}

bool TFormStampaServ::Open() { return OpenLookups({DM()->CfTitoli, DM()->CfServizi}, L("APP = 'S'")); }

TDataSet* TFormStampaServ::PrintData()
{
    // CODCAT only groups the rows; the form has no range for it.
    return m_printed = BuildQuery(DM()->TblStampaServizi, L("VWPRNCFSERVIZI"), QString(), L("CODTIT, CODCAT"),
                                  {L("DESCAT"), L("DESTIT"), L("DESSER")});
}

void TFormStampaServ::ShowPrintForm(const QString& caption, const QString& user) { ShowPrint<TFormStampaServ>(caption, user); }

// Built like the services, with the side fixed to "S" and the second range on CODINT.
TFormStampaInt::TFormStampaInt(QWidget* parent) : TFormStampaTabStampe(parent)
{
    setObjectName(QStringLiteral("FormStampaInt"));
    FixSide(QStringLiteral("S"));
    AddRange(QT_TR_NOOP(" Titoli "), "EdtCodTitInizio", "EdtCodTitFine", L("VWFRMCFTITOLI"), L("CODTIT"), L("DESTIT"), 1,
             QT_TR_NOOP("tutti"), DM()->DSTitoli);
    AddRange(QT_TR_NOOP(" Interventi "), "EdtCodIntInizio", "EdtCodIntFine", L("VWFRMCFINTERVENTI"), L("CODINT"), L("DESINT"), 2,
             QT_TR_NOOP("tutti"), DM()->DSInterventi);
    AddOrdering(QT_TR_NOOP("Codice dell'intervento"), L("CODINT"));
    AddOrdering(QT_TR_NOOP("Descrizione dell'intervento"), L("DESINT"));
}

bool TFormStampaInt::Open() { return OpenLookups({DM()->CfTitoli, DM()->CfInterventi}, L("APP = 'S'")); }

TDataSet* TFormStampaInt::PrintData()
{
    return m_printed = BuildQuery(DM()->TblStampaInterventi, L("VWPRNCFINTERVENTI"), QString(), L("CODTIT"), {L("DESTIT"), L("DESINT")});
}

void TFormStampaInt::ShowForm(const QString& caption, const QString& user) { ShowPrint<TFormStampaInt>(caption, user); }

// The side is reduced to "S" or "E" once, so the comparisons in the other methods have just two
// cases.
TFormStampaCodGestionali::TFormStampaCodGestionali(const QString& side, QWidget* parent)
    : TFormStampaTabStampe(parent), m_side(side == QLatin1String("S") ? L("S") : L("E"))
{
    setObjectName(QStringLiteral("FormStampaCodGestionali"));
    FixSide(m_side);
    AddRange(QT_TR_NOOP(" Titoli "), "EdtCodTitInizio", "EdtCodTitFine", L("VWFRMCFTITOLI"), L("CODTIT"), L("DESTIT"), 1,
             QT_TR_NOOP("tutti"), DM()->DSTitoli);
    // The second level depends on the side: categories for revenue, interventions for expenditure.
    // Open, TemplateFile and PrintData make the same distinction and have to stay in step.
    if (m_side == QLatin1String("E"))
        AddRange(QT_TR_NOOP(" Categoria"), "EdtCodCatInizio", "EdtCodCatFine", L("VWFRMCFCATEGORIEFUNZIONI"), L("CODCAT"), L("DESCAT"), 2,
                 QT_TR_NOOP("tutte"), DM()->DsCategorie);
    else
        AddRange(QT_TR_NOOP(" Intervento"), "EdtCodIntInizio", "EdtCodIntFine", L("VWFRMCFINTERVENTI"), L("CODINT"), L("DESINT"), 2,
                 QT_TR_NOOP("tutti"), DM()->DSInterventi);
    AddOrdering(QT_TR_NOOP("Codice della cat./funz."), L("CODGEST"));
    AddOrdering(QT_TR_NOOP("Descrizione della cat./funz."), L("DESGEST"));
}

bool TFormStampaCodGestionali::Open()
{
    // no check for empty data at opening
    const QString condition = QStringLiteral("APP = '%1'").arg(m_side);
    // The result is not used. With an empty list OpenLookups still shows its message and leaves
    // the ranges blank, but the form opens all the same.
    OpenLookups({DM()->CfTitoli, m_side == QLatin1String("E") ? DM()->CfCategorie : DM()->CfInterventi}, condition);
    return true;
}

QString TFormStampaCodGestionali::TemplateFile() const
{
    return m_side == QLatin1String("E") ? QStringLiteral("RptCodGestionaliE.rtm") : QStringLiteral("RptCodGestionaliS.rtm");
}

TDataSet* TFormStampaCodGestionali::PrintData()
{
    const bool revenue = m_side == QLatin1String("E");
    // Each side has its own view, and the translated columns follow it: DESCAT exists for revenue
    // where expenditure has DESINT.
    return m_printed = BuildQuery(DM()->CfCodGest, revenue ? L("VWFRMCFCODGESTE") : L("VWFRMCFCODGESTS"), QString(), L("APP, CODTIT"),
                                  {L("DESTIT"), revenue ? L("DESCAT") : L("DESINT"), L("DESVOCE"), L("DESGEST")});
}

void TFormStampaCodGestionali::ShowForm(const QString& caption, const QString& user, const QString& side)
{
    ShowPrint<TFormStampaCodGestionali>(caption, user, side);
}

// --- economic items ----------------------------------------------------------------------------------

TFormStampaVociEc::TFormStampaVociEc(const QString& side, QWidget* parent)
    : TFormStampaBase(parent), m_side(side == QLatin1String("S") ? L("S") : L("E"))
{
    setObjectName(QStringLiteral("FormStampaVociEc"));
    TDMTabBase* dm = TDMTabBase::Acquire();
    // The side is expressed by the view itself, so the range is added without an APP condition
    // (the final false).
    const QString view = m_side == QLatin1String("E") ? L("VWFRMCFVOCIECENTRATE") : L("VWFRMCFVOCIECSPESE");
    // items in use only: the range's bounds and descriptions read the same rows
    AddRange(QT_TR_NOOP(" Voci Economiche "), "EdtCodVoceInizio", "EdtCodVoceFine",
             QStringLiteral("(SELECT * FROM %1 WHERE FLATTIVO = 'S') v").arg(view), L("CODVOCE"), L("DESVOCE"), 3,
             QT_TR_NOOP("tutte"), dm->DSDesVociEc, false);
    AddOrdering(QT_TR_NOOP("Codice della voce"), L("CODVOCE"));
    AddOrdering(QT_TR_NOOP("Descrizione della voce"), L("DESVOCE"));
}

// Closes the one query that serves as both selection list and print data, then releases the
// module.
TFormStampaVociEc::~TFormStampaVociEc()
{
    TDMTabBase::Instance()->CFDesVociEc->close();
    TDMTabBase::Release();
}

QString TFormStampaVociEc::TemplateFile() const
{
    return m_side == QLatin1String("E") ? QStringLiteral("RptDesVociEcE.rtm") : QStringLiteral("RptDesVociEcS.rtm");
}

// Fills the selection list with the items in use, sorted by title, category or intervention, and
// item. The message for an empty list also offers a details button.
bool TFormStampaVociEc::Open()
{
    TCVOraQuery* q = TDMTabBase::Instance()->CFDesVociEc;
    const bool revenue = m_side == QLatin1String("E");
    q->close();
    q->setLanguageFields({L("DESVOCE"), revenue ? L("DESCAT") : L("DESINT")});
    q->setSql(QStringLiteral("SELECT * FROM %1 WHERE FLATTIVO = 'S' ORDER BY CODTIT, %2, CODVOCE")
                  .arg(revenue ? L("VWFRMCFVOCIECENTRATE") : L("VWFRMCFVOCIECSPESE"), revenue ? L("CODCAT") : L("CODINT")));
    q->open();
    if (q->isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk | BtnDettagli);
        return false;
    }
    ResetRange();
    return true;
}

// Replaces the statement that Open gave the same query. There is no side group, so the range
// applies: FLATTIVO = 'S' AND CODVOCE >= :DA0 AND CODVOCE <= :A0.
TDataSet* TFormStampaVociEc::PrintData()
{
    const bool revenue = m_side == QLatin1String("E");
    return BuildQuery(TDMTabBase::Instance()->CFDesVociEc, revenue ? L("VWFRMCFVOCIECENTRATE") : L("VWFRMCFVOCIECSPESE"),
                      L("FLATTIVO = 'S'"), revenue ? L("CODTIT, CODCAT") : L("CODTIT, CODINT"),
                      {L("DESVOCE"), revenue ? L("DESCAT") : L("DESINT")});
}

void TFormStampaVociEc::AfterPrint() { }

void TFormStampaVociEc::ShowForm(const QString& caption, const QString& user, const QString& side)
{
    ShowPrint<TFormStampaVociEc>(caption, user, side);
}

} // namespace corvan::budget
