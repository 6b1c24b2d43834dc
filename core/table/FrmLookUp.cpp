/*
 * Runs a modal search dialog over the caller's data set and hands the chosen row back to the
 * caller's controls. ShowLookUp drives it: it turns the TPar entries into conditions in a TFilter,
 * builds TFrmLookUp, runs it, and on acceptance copies fields of the current row into the named
 * controls. The dialog edits the TFilter, which becomes parameterised SQL joined to the caller's
 * own condition and set on the Oracle data set. That data set is shared with the caller, so its
 * condition, filtered flag and position are noted before the dialog and put back after it. Named
 * filters are kept in an INI file.
 */
#include "core/table/FrmLookUp.h"
#include "core/controls/Captions.h"

#include "base/MsgDlg.h"
#include "values/MultiLang.h"
#include "values/TextHelpers.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/ControlValue.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraSession.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSet.h"
#include "core/table/DataSetHelpers.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QToolButton>

#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace corvan::table {

using controls::TCVDBDateTime;
using controls::TCVDBLookupCombo;
using controls::TCVEdit;
using controls::TCVRadioGroup;
using controls::TCVwwDBGrid;

// --- TPar --------------------------------------------------------------------------------------

void TPar::AddParam(const QString& controlName, const QString& fieldName, const QString& value,
    const QString& direction, bool fixed)
{
    TParEntry e;
    e.controlName = controlName;
    e.fieldName = fieldName;
    // The entry is appended even without a value. It then carries no condition details of its own,
    // but ShowLookUp still uses it to copy the field into the control once a row is chosen.
    if (!value.isEmpty()) {
        e.value = value;
        e.direction = direction.trimmed().toUpper();
        e.fixed = fixed;
    }
    m_entries.append(e);
}

// --- TFilter -----------------------------------------------------------------------------------

namespace {

QString& iniPathOverride()
{
    static QString path;
    return path;
}

bool isEmptyValue(const QString& v)
{
    // An unfilled date mask counts as empty: "  /  /    " loses its blanks and becomes "//". Such
    // a condition is skipped by Sql and DisplayText instead of failing as an invalid date.
    const QString t = v.trimmed();
    if (t.isEmpty())
        return true;
    QString compact = t;
    compact.remove(QLatin1Char(' '));
    return compact == QLatin1String("//");
}

// Converts the typed text to what the column is compared with, and throws EDatabaseError when it
// does not fit. Sql calls it for non-text fields with non-empty values; applyConditions catches
// the error and shows one warning for every cause.
QVariant typedValue(const TField& field, const QString& value)
{
    const QString v = value.trimmed();
    bool ok = false;
    switch (field.dataType()) {
    case FieldType::Integer: {
        const qlonglong n = v.toLongLong(&ok);
        if (!ok)
            throw EDatabaseError(QCoreApplication::translate("corvan::table::FrmLookUp", "Valore non numerico per %1").arg(field.fieldName()));
        return n;
    }
    case FieldType::Amount: {
        const auto a = Amount::parse(v);
        if (!a)
            throw EDatabaseError(QCoreApplication::translate("corvan::table::FrmLookUp", "Importo non valido per %1").arg(field.fieldName()));
        // Amounts are bound as whole cents, so the comparison is between integers.
        return qlonglong(a->cents());
    }
    case FieldType::Number: {
        // A decimal comma is accepted: "3,5" becomes "3.5". A thousands separator is not, since
        // "1.234,5" turns into "1.234.5" and is refused as non-numeric.
        const double d = QString(v).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok)
            throw EDatabaseError(QCoreApplication::translate("corvan::table::FrmLookUp", "Valore non numerico per %1").arg(field.fieldName()));
        return d;
    }
    case FieldType::Date: {
        // The day-first form is tried before the ISO one, and both end as ISO text: "31/12/2024"
        // and "2024-12-31" each give "2024-12-31".
        QDate d = QDate::fromString(v, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            d = QDate::fromString(v, Qt::ISODate);
        if (!d.isValid())
            throw EDatabaseError(QCoreApplication::translate("corvan::table::FrmLookUp", "Data non valida per %1").arg(field.fieldName()));
        return d.toString(Qt::ISODate);
    }
    default:
        return {};
    }
}

// Decides both the SQL operator and what the dialog offers. Textual fields use LIKE and the three
// search modes, the rest use "=" and are held to exact mode by fieldChanged. A field of unknown
// type is treated as text.
bool isTextual(FieldType t)
{
    return t == FieldType::Text || t == FieldType::Flag || t == FieldType::Unknown;
}

// For the value "ab" this gives "%ab%" in part mode, "ab%" in start mode and "ab" in exact mode. A
// % or _ inside the value keeps its LIKE meaning, in exact mode too.
QString likePattern(const QString& value, int mode)
{
    QString p = value.trimmed();
    if (mode == ModePart)
        p.prepend(QLatin1Char('%'));
    if (mode == ModePart || mode == ModeStart)
        p.append(QLatin1Char('%'));
    return p;
}

bool isLanguageField(const TDataSet& dataSet, const QString& name)
{
    // Just the Oracle data set knows multi-language columns, so for another kind of data set the
    // cast gives null and the answer is false.
    const auto* ora = qobject_cast<const TCVOraDataSet*>(&dataSet);
    return ora && ora->multiLanguageFields().contains(name, Qt::CaseInsensitive);
}

// The patterns that find a value among the versions of a joined multi-language value.
QStringList languagePatterns(const QString& value, int mode)
{
    const QString sep(MultiLangSeparator);
    const QString v = value.trimmed();
    switch (mode) {
    case ModePart:
        return {likePattern(v, ModePart)};
    case ModeStart:
        return {v + QLatin1Char('%'), QLatin1Char('%') + sep + v + QLatin1Char('%')};
    default:
        // An exact value may be the sole version, the first, the last or one in the middle, hence
        // four patterns. Each one ties the value to a separator or to an end of the text, so that
        // "Roma" does not match a version "Romania".
        return {v, v + sep + QLatin1Char('%'), QLatin1Char('%') + sep + v, QLatin1Char('%') + sep + v + sep + QLatin1Char('%')};
    }
}

// The hidden columns X__0 .. X__3 of a multi-language column X.
bool isLanguageVersion(const TDataSet& dataSet, const QString& name)
{
    // For "DESCR__2" the length is 8, so at is 5: "__" stands at 5, the digit at 7, and "DESCR"
    // must be a language field. Requiring at > 0 refuses names with nothing before the
    // underscores.
    const int at = name.size() - 3;
    return at > 0 && name.mid(at, 2) == QLatin1String("__") && name.at(at + 2).isDigit() && isLanguageField(dataSet, name.left(at));
}

} // namespace

// Columns named here start out hidden in the grid and absent from the field chooser. buildUi still
// offers the IDR ones in its field menu, unticked, but leaves out ID, CODSES and TMSLOCK
// altogether.
bool IsTechnicalColumn(const TField& field)
{
    const QString n = field.fieldName().toUpper();
    if (n == QLatin1String("ID") || n == QLatin1String("CODSES") || n == QLatin1String("TMSLOCK"))
        return true;
    // an internal id ("IDRNAZIONE") shows only when the form has given it a caption of its own
    return n.startsWith(QLatin1String("IDR")) && field.displayLabel() == field.fieldName();
}

TFilter::TFilter(const QString& prefix) : m_prefix(prefix) {}

QString TFilter::IniPath()
{
    // An empty override means the default, so SetIniPath with an empty string returns to
    // Filter.ini in the current directory. The path is worked out on each call and follows a
    // change of that directory.
    if (!iniPathOverride().isEmpty())
        return iniPathOverride();
    return QDir::current().filePath(QStringLiteral("Filter.ini"));
}

void TFilter::SetIniPath(const QString& path) { iniPathOverride() = path; }

// The comparison is case-sensitive, so callers must use the data set's own spelling of the name.
// ShowLookUp and the field chooser both take it from TField::fieldName. The pointer refers into
// m_fields and must not be kept across a change to the list.
const TFilterField* TFilter::Find(const QString& fieldName) const
{
    for (const TFilterField& f : m_fields)
        if (f.FieldName == fieldName)
            return &f;
    return nullptr;
}

// Keeps at most one condition per field name. A new value replaces the old one in place, an empty
// value removes the condition, and a fixed condition is left as it is whatever is passed. The
// return after removeAt matters, because f no longer refers to a valid element.
void TFilter::Set(const QString& fieldName, const QString& value, int mode, bool fixed)
{
    for (int i = 0; i < m_fields.size(); ++i) {
        TFilterField& f = m_fields[i];
        if (f.FieldName != fieldName)
            continue;
        if (f.Fixed)
            return;
        if (value.isEmpty()) {
            m_fields.removeAt(i);
            return;
        }
        f.Value = value;
        f.Mode = mode;
        f.Fixed = fixed;
        return;
    }
    if (value.isEmpty() || fieldName.isEmpty())
        return;
    m_fields.append({fieldName, value, mode, fixed});
}

void TFilter::DropUnfixed()
{
    m_fields.erase(std::remove_if(m_fields.begin(), m_fields.end(), [](const TFilterField& f) { return !f.Fixed; }),
        m_fields.end());
}

// Builds the conditions joined with "and", and the parameters they name. Values travel as
// parameters, while field names go straight into the text and must therefore pass IsSqlIdentifier.
// One unknown, calculated or badly named field makes the whole call throw, so no partial condition
// is ever returned. With no usable condition the text is empty.
TFilterSql TFilter::Sql(const TDataSet& dataSet, const QString& paramPrefix) const
{
    TFilterSql out;
    QStringList clauses;
    for (const TFilterField& c : m_fields) {
        if (isEmptyValue(c.Value))
            continue;
        const TField* field = dataSet.findField(c.FieldName);
        if (!field || field->isCalculated() || !IsSqlIdentifier(field->fieldName()))
            throw EDatabaseError(QCoreApplication::translate("corvan::table::FrmLookUp", "Campo non ricercabile: %1").arg(c.FieldName));
        // Numbering follows the parameters already added, not the fields. With prefix "f", a plain
        // text field takes f0, an exact search on a language field takes f1 to f4, and the next
        // field gets f5, so names never collide.
        const QString param = paramPrefix + QString::number(out.params.size());
        if (isTextual(field->dataType()) && isLanguageField(dataSet, field->fieldName())) {
            // a multi-language value holds its versions joined by the separator: the condition is met
            // by any one of them, each as a whole for an exact value
            QStringList alternatives;
            for (const QString& pattern : languagePatterns(c.Value, c.Mode)) {
                const QString p = paramPrefix + QString::number(out.params.size());
                alternatives.append(QStringLiteral("UPPER(%1) LIKE UPPER(:%2)").arg(field->fieldName(), p));
                out.params.append({p, pattern});
            }
            // The parentheses keep the alternatives together; without them the "and" joining the
            // clauses would bind tighter than the "or" and loosen the other conditions.
            clauses.append(QStringLiteral("(") + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
        } else if (isTextual(field->dataType())) {
            clauses.append(QStringLiteral("UPPER(%1) LIKE UPPER(:%2)").arg(field->fieldName(), param));
            out.params.append({param, likePattern(c.Value, c.Mode)});
        } else {
            clauses.append(QStringLiteral("%1 = :%2").arg(field->fieldName(), param));
            out.params.append({param, typedValue(*field, c.Value)});
        }
    }
    out.text = clauses.join(QStringLiteral(" and "));
    return out;
}

// A readable form for the message box, not for execution: values are written as quoted literals,
// and numbers, dates and language fields are all shown as a plain LIKE, unlike what Sql produces.
QString TFilter::DisplayText() const
{
    QStringList clauses;
    for (const TFilterField& c : m_fields) {
        if (isEmptyValue(c.Value))
            continue;
        clauses.append(QStringLiteral("UPPER(%1) like UPPER('%2')").arg(c.FieldName, QuoteSqlText(likePattern(c.Value, c.Mode))));
    }
    return clauses.join(QStringLiteral(" and "));
}

QStringList TFilter::SavedNames() const
{
    QSettings ini(IniPath(), QSettings::IniFormat);
    QStringList names;
    for (const QString& section : ini.childGroups()) {
        if (!section.startsWith(m_prefix))
            continue;
        const QString name = ini.value(section + QStringLiteral("/FilterName")).toString();
        // The section is exactly prefix + name: a user whose name starts another's sees only his own.
        if (!name.isEmpty() && section == m_prefix + name)
            names.append(name);
    }
    return names;
}

bool TFilter::Exists(const QString& name) const
{
    QSettings ini(IniPath(), QSettings::IniFormat);
    return ini.childGroups().contains(m_prefix + name);
}

bool TFilter::Save(const QString& name) const
{
    // An existing name is refused, never overwritten; to replace a filter it has to be removed
    // first. Blank names are refused too.
    if (name.trimmed().isEmpty() || Exists(name))
        return false;
    QSettings ini(IniPath(), QSettings::IniFormat);
    ini.beginGroup(m_prefix + name);
    ini.setValue(QStringLiteral("FilterName"), name);
    int n = 0;
    // Conditions are stored under consecutive numbers from 0, and Load depends on that because it
    // stops at the first missing FieldNameN. The fixed mark is not stored.
    for (const TFilterField& f : m_fields) {
        ini.setValue(QStringLiteral("FieldName%1").arg(n), f.FieldName);
        ini.setValue(QStringLiteral("Value%1").arg(n), f.Value);
        ini.setValue(QStringLiteral("Mode%1").arg(n), f.Mode);
        ++n;
    }
    ini.endGroup();
    // Written out at once, so that status() also reports a failure to write the file.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

bool TFilter::Load(const QString& name)
{
    QSettings ini(IniPath(), QSettings::IniFormat);
    // Checked before the list is cleared, so an unknown name leaves the present conditions
    // untouched.
    if (!ini.childGroups().contains(m_prefix + name))
        return false;
    ini.beginGroup(m_prefix + name);
    m_fields.clear();
    for (int n = 0;; ++n) {
        const QString key = QStringLiteral("FieldName%1").arg(n);
        if (!ini.contains(key))
            break;
        TFilterField f;
        f.FieldName = ini.value(key).toString();
        f.Value = ini.value(QStringLiteral("Value%1").arg(n)).toString();
        f.Mode = ini.value(QStringLiteral("Mode%1").arg(n)).toInt();
        // The file can hold a number outside the known modes, and the mode is later used as a
        // radio item index. Anything out of range falls back to an exact search.
        if (f.Mode < ModeExact || f.Mode > ModeStart)
            f.Mode = ModeExact;
        m_fields.append(f);
    }
    return true;
}

void TFilter::Remove(const QString& name) const
{
    // Without this check an empty name would remove the section called like the bare prefix, and
    // with an empty prefix as well QSettings::remove would clear the whole file.
    if (name.isEmpty())
        return;
    QSettings ini(IniPath(), QSettings::IniFormat);
    ini.remove(m_prefix + name);
    ini.sync();
}

// --- writing into the caller's controls ------------------------------------------------------------

namespace {

// Finds a control by object name, ignoring case, at any depth below the form. The form itself can
// match, and is tested first. If several controls share a name, the first one found is taken.
QWidget* findControl(QWidget* form, const QString& name)
{
    if (!form || name.isEmpty())
        return nullptr;
    if (form->objectName().compare(name, Qt::CaseInsensitive) == 0)
        return form;
    for (QWidget* w : form->findChildren<QWidget*>())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

} // namespace

// Returns false when the form has no control of that name or the control did not take the value.
// ShowLookUp ignores the result, so an entry without a matching control does no harm.
bool WriteControlValue(QWidget* form, const QString& controlName, const QString& value)
{
    QWidget* w = findControl(form, controlName);
    return w && controls::SetControlValue(w, value);
}

QString ReadControlValue(QWidget* form, const QString& controlName)
{
    return controls::ControlValue(findControl(form, controlName));
}

// --- the form ----------------------------------------------------------------------------------

namespace {

TFrmLookUp::NamePrompt& namePrompt()
{
    // The name goes both ways: it arrives as the suggestion and is changed only when the user
    // confirms. A replacement set through SetNamePrompt should follow the same contract, since
    // SaveFilter stops when it gets false.
    static TFrmLookUp::NamePrompt p = [](QWidget* parent, QString& name) {
        bool ok = false;
        const QString typed = QInputDialog::getText(parent, QCoreApplication::translate("corvan::table::FrmLookUp", "Inserire il Nome del Filtro"),
            QCoreApplication::translate("corvan::table::FrmLookUp", "Nome del Filtro"), QLineEdit::Normal, name, &ok);
        if (ok)
            name = typed;
        return ok;
    };
    return p;
}

LookUpDriver& driver()
{
    static LookUpDriver d;
    return d;
}

QString& lastCaption()
{
    static QString s;
    return s;
}

QString& lastUser()
{
    static QString s;
    return s;
}

const QString Incongruo = QCoreApplication::translate("corvan::table::FrmLookUp", "Valore incongruo");
const QString LookUpCaption = QStringLiteral("LookUp");

} // namespace

void TFrmLookUp::SetNamePrompt(NamePrompt prompt) { namePrompt() = std::move(prompt); }

// Installs a function that ShowLookUp calls in place of exec(), for running the dialog without a
// user. The former one is returned so that the caller can put it back; an empty driver restores
// the modal dialog.
LookUpDriver SetLookUpDriver(LookUpDriver d)
{
    LookUpDriver previous = std::move(driver());
    driver() = std::move(d);
    return previous;
}

QString LastLookUpCaption() { return lastCaption(); }
QString LastLookUpUser() { return lastUser(); }

TFrmLookUp::TFrmLookUp(QWidget* callingForm, const TPar& params, TDataSource* source, const QString& caption,
    const QString& user, QWidget* parent)
    : QDialog(parent ? parent : callingForm)
    , m_caller(callingForm)
    , m_params(params)
    , m_source(source)
    , m_filter((callingForm ? callingForm->objectName() : QString()) + user)
{
    setObjectName(QStringLiteral("FrmLookUp"));
    TrCaption(this, QT_TR_NOOP("Trova e Filtra"), tr, CaptionRole::WindowTitle);
    m_dataSet = source ? source->dataSet() : nullptr;
    m_oraDataSet = qobject_cast<TCVOraDataSet*>(m_dataSet);
    if (m_dataSet && !m_dataSet->active())
        m_dataSet->open();
    // Read before any search touches the data set, while it still holds the caller's condition.
    // applyConditions later joins each search to this copy rather than to the current text, so
    // successive searches do not pile up.
    if (m_oraDataSet)
        m_ownCondition = m_oraDataSet->filterSql();
    if (m_dataSet)
        m_ownFiltered = m_dataSet->filtered();
    buildUi();
}

TFrmLookUp::~TFrmLookUp() = default;

void TFrmLookUp::buildUi()
{
    auto* root = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QMenu* file = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&File"), tr);
    TrCaption(file->addAction(QString(), this, &QDialog::reject), QT_TR_NOOP("Esci"), tr);
    QMenu* view = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&Visualizza"), tr);
    QMenu* fields = TrCaption(view->addMenu(QString()), QT_TR_NOOP("Campi"), tr);
    QMenu* filters = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("F&iltri"), tr);
    TrCaption(filters->addAction(QString(), this, &TFrmLookUp::NewFilter), QT_TR_NOOP("Nuovo"), tr);
    TrCaption(filters->addAction(QString(), this, &TFrmLookUp::SaveFilter), QT_TR_NOOP("Salva"), tr);
    QAction* del = TrCaption(filters->addAction(QString(), this, &TFrmLookUp::DeleteSavedFilter), QT_TR_NOOP("Cancella"), tr);
    del->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    QMenu* options = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&Opzioni"), tr);
    // Shows the condition now set on the data set beside the one collected in m_filter. The two
    // differ while edited criteria have not been run yet.
    TrCaption(options->addAction(QString(), this, [this] {
        ShowMsgDlg(LookUpCaption,
            tr("DataSet : ") + (m_oraDataSet ? m_oraDataSet->filterSql() : QString())
                + tr(" Componente Lookup : ") + m_filter.DisplayText(),
            IconInfo, BtnOk);
    }), QT_TR_NOOP("&Salva Impostazioni"), tr);
    root->setMenuBar(menu);

    // Tool bar: exit, navigation, saved filters.
    auto* bar = new QHBoxLayout;
    auto tool = [&](const QString& name, const QString& text, auto slot) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        connect(b, &QToolButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    tool(QStringLiteral("btnExit"), tr("Esci"), [this] { reject(); });
    tool(QStringLiteral("btnFirst"), QStringLiteral("|<"), [this] { if (m_dataSet) m_dataSet->first(); });
    tool(QStringLiteral("btnPrior"), QStringLiteral("<"), [this] { if (m_dataSet) m_dataSet->prior(); });
    tool(QStringLiteral("btnNext"), QStringLiteral(">"), [this] { if (m_dataSet) m_dataSet->next(); });
    tool(QStringLiteral("btnLast"), QStringLiteral(">|"), [this] { if (m_dataSet) m_dataSet->last(); });
    tool(QStringLiteral("btnRefresh"), tr("Aggiorna Dati"), [this] { RefreshKeepingPosition(m_dataSet); });
    bar->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Filtri Salvati : "), tr));
    CBFilter = new QComboBox(this);
    CBFilter->setObjectName(QStringLiteral("CBFilter"));
    CBFilter->setMinimumWidth(150);
    bar->addWidget(CBFilter);
    tool(QStringLiteral("btnNewFilter"), tr("Nuovo"), [this] { NewFilter(); });
    tool(QStringLiteral("btnSaveFilter"), tr("Salva"), [this] { SaveFilter(); });
    bar->addStretch();
    root->addLayout(bar);

    root->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Impostazione dei criteri di ricerca"), tr));
    auto* criteria = new QHBoxLayout;
    auto* fieldBox = TrCaption(new QGroupBox(this), QT_TR_NOOP(" &Campo su cui ricercare "), tr);
    auto* fl = new QVBoxLayout(fieldBox);
    CBField = new QComboBox(fieldBox);
    CBField->setObjectName(QStringLiteral("CBField"));
    fl->addWidget(CBField);
    criteria->addWidget(fieldBox);
    auto* valueBox = TrCaption(new QGroupBox(this), QT_TR_NOOP(" &Valore da ricercare "), tr);
    auto* vl = new QVBoxLayout(valueBox);
    EdtSearch = new QLineEdit(valueBox);
    EdtSearch->setObjectName(QStringLiteral("EdtSearch"));
    vl->addWidget(EdtSearch);
    criteria->addWidget(valueBox);
    BtnEsegui = TrCaption(new QPushButton(this), QT_TR_NOOP("Esegui ricerca"), tr);
    BtnEsegui->setObjectName(QStringLiteral("BtnEsegui"));
    BtnApplica = TrCaption(new QPushButton(this), QT_TR_NOOP("Applica"), tr);
    BtnApplica->setObjectName(QStringLiteral("BtnApplica"));
    BtnNuovaRicerca = TrCaption(new QPushButton(this), QT_TR_NOOP("Nuova Ricerca"), tr);
    BtnNuovaRicerca->setObjectName(QStringLiteral("BtnNuovaRicerca"));
    criteria->addWidget(BtnEsegui);
    criteria->addWidget(BtnApplica);
    criteria->addWidget(BtnNuovaRicerca);
    root->addLayout(criteria);

    CBType = new TCVRadioGroup(this);
    CBType->setObjectName(QStringLiteral("CBType"));
    TrCaption(CBType, QT_TR_NOOP(" &Tipo di ricerca  "), tr);
    CBType->SetColumns(3);
    CBType->SetItems({tr("Valore Esatto"), tr("Parte del campo"), tr("Inizio del campo")});
    // The items stand in the order of the search modes, as the item index is used directly as the
    // mode and the reverse. Reordering them would change what a search does.
    CBType->Values = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    CBType->SetItemIndex(ModePart);
    root->addWidget(CBType);

    root->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Risultato della Ricerca"), tr));
    DBGrid = new TCVwwDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    TrCaption(DBGrid, QT_TR_NOOP("Risultati della ricerca"), tr, CaptionRole::ToolTip);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this policy the grid's context menu is made of the actions added to it below.
    DBGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* applyAct = TrCaption(new QAction(DBGrid), QT_TR_NOOP("Applica"), tr);
    connect(applyAct, &QAction::triggered, this, &TFrmLookUp::Apply);
    auto* exitAct = TrCaption(new QAction(DBGrid), QT_TR_NOOP("Esci"), tr);
    connect(exitAct, &QAction::triggered, this, &QDialog::reject);
    DBGrid->addAction(applyAct);
    DBGrid->addAction(exitAct);
    if (m_source)
        DBGrid->SetDataSource(m_source);
    root->addWidget(DBGrid, 1);
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, &TFrmLookUp::Apply);

    // Fields that may be shown or hidden; the technical ones are not offered, and internal ids only
    // when asked for.
    if (m_dataSet) {
        for (int i = 0; i < m_dataSet->fieldCount(); ++i) {
            TField* f = m_dataSet->fieldAt(i);
            if (f->isCalculated() && isLanguageVersion(*m_dataSet, f->fieldName()))
                continue;
            if (f->visible() && !IsTechnicalColumn(*f))
                m_gridFields.append(f->fieldName());
            const QString n = f->fieldName().toUpper();
            if (n == QLatin1String("ID") || n == QLatin1String("CODSES") || n == QLatin1String("TMSLOCK"))
                continue;
            QAction* a = fields->addAction(f->displayLabel());
            a->setCheckable(true);
            a->setChecked(m_gridFields.contains(f->fieldName()));
            const QString name = f->fieldName();
            // Connected after setChecked, so that the initial tick does not run showGridField
            // while the list is still being built. The field is captured by name and looked up
            // again at each toggle instead of holding on to the pointer.
            connect(a, &QAction::toggled, this, [this, name](bool on) {
                if (TField* field = m_dataSet->findField(name))
                    field->setVisible(on);
                showGridField(name, on);
            });
        }
    }
    DBGrid->SetColumns(m_gridFields);
    fillFieldChooser();

    connect(CBField, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_updating)
            fieldChanged();
    });
    // textEdited fires for typing only, not for setText, so fieldChanged can load a stored value
    // without it being taken for a user's edit. SetSearchValue has to call valueEdited itself for
    // the same reason.
    connect(EdtSearch, &QLineEdit::textEdited, this, [this] { valueEdited(); });
    connect(CBType, &TCVRadioGroup::OnChange, this, [this] {
        if (!m_updating)
            valueEdited();
    });
    connect(BtnEsegui, &QPushButton::clicked, this, [this] { ExecuteSearch(); });
    connect(BtnApplica, &QPushButton::clicked, this, &TFrmLookUp::Apply);
    connect(BtnNuovaRicerca, &QPushButton::clicked, this, [this] { NewSearch(); });
    // activated comes from a user's choice only; refilling the list or setting its index from code
    // does not load a filter. Entry 0 is the blank one and stands for no saved filter.
    connect(CBFilter, &QComboBox::activated, this, [this](int index) {
        if (index <= 0)
            return;
        SelectSavedFilter(CBFilter->itemText(index));
    });
}

void TFrmLookUp::showGridField(const QString& name, bool on)
{
    // The list is rebuilt in data set order instead of appending the name. With fields A, B, C and
    // A, C shown, switching B on gives A, B, C.
    QStringList shown;
    for (int i = 0; m_dataSet && i < m_dataSet->fieldCount(); ++i) {
        const QString n = m_dataSet->fieldAt(i)->fieldName();
        if (n == name ? on : m_gridFields.contains(n))
            shown.append(n);
    }
    m_gridFields = shown;
    DBGrid->SetColumns(m_gridFields);
    fillFieldChooser();
}

void TFrmLookUp::fillFieldChooser()
{
    // Clearing and refilling move the current index, and the flag stops those moves from running
    // fieldChanged, which would empty the search text.
    m_updating = true;
    const QString current = CBField->currentData().toString();
    CBField->clear();
    // each field by the title its grid column shows, in the language of the moment
    QList<std::pair<QString, QString>> choices;
    if (m_dataSet)
        for (const QString& name : m_gridFields)
            if (const TField* f = m_dataSet->findField(name))
                choices.append({QCoreApplication::translate("corvan::ColumnTitles", f->displayLabel().toUtf8().constData()), f->fieldName()});
    std::sort(choices.begin(), choices.end(), [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    for (const auto& [title, name] : choices)
        CBField->addItem(title, name);
    // The selection is kept by field name, not by position or title, since the sort order changes
    // with the fields shown and with the language. If the field is gone, the first entry is taken,
    // or none when the list is empty.
    const int keep = CBField->findData(current);
    CBField->setCurrentIndex(keep >= 0 ? keep : (choices.isEmpty() ? -1 : 0));
    m_updating = false;
}

QString TFrmLookUp::fieldNameOfLabel(const QString& label) const
{
    if (!m_dataSet || label.isEmpty())
        return {};
    // When two fields share a label the first in data set order wins. No match gives an empty
    // string.
    for (int i = 0; i < m_dataSet->fieldCount(); ++i)
        if (m_dataSet->fieldAt(i)->displayLabel() == label)
            return m_dataSet->fieldAt(i)->fieldName();
    return {};
}

// A saved filter is in force as long as its name is selected. The first change to field, value or
// mode drops its unfixed conditions and starts a new search, instead of quietly altering the saved
// one. With the blank entry selected nothing is dropped.
void TFrmLookUp::leaveSavedFilter()
{
    if (CBFilter->currentIndex() > 0) {
        CBFilter->setCurrentIndex(0);
        m_filter.DropUnfixed();
    }
}

// Loads the editor from the condition held for the chosen field, or sets it to an empty exact
// search. A fixed condition is shown but its text cannot be edited. m_updating is raised
// throughout, because changing the radio group would otherwise store the half-loaded state as a
// condition.
void TFrmLookUp::fieldChanged()
{
    m_updating = true;
    EdtSearch->clear();
    leaveSavedFilter();
    const QString name = CBField->currentData().toString();
    const TField* field = m_dataSet && !name.isEmpty() ? m_dataSet->findField(name) : nullptr;
    const bool exactOnly = field && !isTextual(field->dataType());
    if (const TFilterField* c = m_filter.Find(name)) {
        EdtSearch->setText(c->Value);
        EdtSearch->setEnabled(!c->Fixed);
        CBType->SetItemIndex(c->Mode);
    } else {
        EdtSearch->setEnabled(true);
        CBType->SetItemIndex(ModeExact);
    }
    // Comes after the stored mode is set, so that a non-text field ends up exact whatever mode its
    // condition carries.
    if (exactOnly)
        CBType->SetItemIndex(ModeExact);
    CBType->setEnabled(!exactOnly);
    if (EdtSearch->isEnabled())
        EdtSearch->setFocus();
    m_updating = false;
}

void TFrmLookUp::storeCurrentValue()
{
    const QString name = CBField->currentData().toString();
    if (name.isEmpty())
        return;
    // The item index is -1 when nothing is selected, which becomes 0. An empty text removes the
    // field's condition, and a fixed one is left alone by TFilter::Set.
    const int mode = std::max(0, CBType->ItemIndex());
    m_filter.Set(name, EdtSearch->text().trimmed(), mode);
}

void TFrmLookUp::valueEdited()
{
    if (m_updating)
        return;
    // The order matters: leaving the saved filter drops all unfixed conditions, so the new value
    // must be stored afterwards or it would be lost with them.
    leaveSavedFilter();
    storeCurrentValue();
}

void TFrmLookUp::ChooseField(const QString& displayLabel)
{
    // the field's label as the form gave it, or the title shown
    int i = CBField->findData(fieldNameOfLabel(displayLabel));
    if (i < 0)
        i = CBField->findText(displayLabel);
    if (i < 0)
        return;
    // Setting the index it already has makes the combo box emit no signal, so the editor is
    // reloaded directly in that case.
    if (i == CBField->currentIndex())
        fieldChanged();
    else
        CBField->setCurrentIndex(i);
}

void TFrmLookUp::SetSearchValue(const QString& value)
{
    if (!EdtSearch->isEnabled())
        return;
    EdtSearch->setText(value);
    valueEdited();
}

void TFrmLookUp::SetSearchMode(int mode)
{
    if (!CBType->isEnabled())
        return;
    CBType->SetItemIndex(mode);
    valueEdited();
}

// Replaces the data set's condition and reopens it. If the new one fails, the former text and
// parameter values are put back and the data set is reopened, so the caller gets false with the
// earlier rows. Controls are disabled meanwhile, and both paths enable them again to keep the
// calls paired.
bool TFrmLookUp::setDataSetCondition(const TFilterSql& sql)
{
    if (!m_dataSet)
        return false;
    if (!m_oraDataSet) {
        // A memory data set: no server, the rows are filtered here.
        return false;
    }
    const QString previous = m_oraDataSet->filterSql();
    QList<QPair<QString, QVariant>> previousParams;
    // Parameter values are copied before the text changes, because the rollback needs them after
    // the old text has been replaced.
    for (const QString& p : m_oraDataSet->paramNames())
        previousParams.append({p, m_oraDataSet->paramByName(p).value()});
    try {
        m_oraDataSet->disableControls();
        m_oraDataSet->close();
        m_oraDataSet->setFilterSql(sql.text);
        // The values can be given only once the text that names the parameters is set, and must be
        // in place before open() runs the query.
        for (const auto& p : sql.params)
            m_oraDataSet->paramByName(p.first).setValue(p.second);
        m_oraDataSet->open();
        m_oraDataSet->enableControls();
        return true;
    } catch (const EDatabaseError&) {
        m_oraDataSet->close();
        m_oraDataSet->setFilterSql(previous);
        for (const auto& p : previousParams)
            if (TParam* param = m_oraDataSet->findParam(p.first))
                param->setValue(p.second);
        try {
            // A second failure is swallowed: the data set then stays closed, and the caller still
            // learns of the failed search through the false result.
            m_oraDataSet->open();
        } catch (const EDatabaseError&) {
        }
        m_oraDataSet->enableControls();
        return false;
    }
}

// Turns the collected conditions into SQL and puts them on the data set, with one warning for any
// failure. m_dataSet must not be null, which ShowLookUp checks before it builds the form. If a
// value is refused while the SQL is being built, the data set has not been touched yet.
bool TFrmLookUp::applyConditions(bool withOwn)
{
    bool ok = false;
    try {
        TFilterSql sql = m_filter.Sql(*m_dataSet);
        // The caller's own condition always stays: a look-up never widens what the form may show.
        if (withOwn && !m_ownCondition.trimmed().isEmpty())
            sql.text = sql.text.trimmed().isEmpty() ? m_ownCondition
                                                    : QStringLiteral("(") + m_ownCondition + QStringLiteral(") and (") + sql.text + QLatin1Char(')');
        ok = setDataSetCondition(sql);
    } catch (const EDatabaseError&) {
        ok = false;
    }
    if (!ok)
        ShowMsgDlg(LookUpCaption, Incongruo, IconWarning, BtnOk);
    return ok;
}

bool TFrmLookUp::ExecuteSearch()
{
    // Picks up the value on screen even if no edit event has stored it, so the search matches what
    // the user sees.
    storeCurrentValue();
    return applyConditions(true);
}

// Drops what the user asked for and queries again, which leaves the caller's own condition and the
// fixed ones. A fixed value stays in the disabled edit box.
bool TFrmLookUp::NewSearch()
{
    m_updating = true;
    CBField->setCurrentIndex(-1);
    m_updating = false;
    m_filter.DropUnfixed();
    const bool ok = applyConditions(true);
    if (EdtSearch->isEnabled())
        EdtSearch->clear();
    return ok;
}

// Unlike NewSearch, it only empties the conditions: the data set is not queried again, so the rows
// shown stay until the next search.
void TFrmLookUp::NewFilter()
{
    m_updating = true;
    CBField->setCurrentIndex(-1);
    m_updating = false;
    m_filter.DropUnfixed();
}

QStringList TFrmLookUp::SavedFilterNames() const { return m_filter.SavedNames(); }

void TFrmLookUp::SaveFilter()
{
    QString name = CBFilter->currentIndex() > 0 ? CBFilter->currentText() : QStringLiteral("Filtro001");
    if (!namePrompt()(this, name))
        return;
    SaveFilterAs(name);
}

bool TFrmLookUp::SaveFilterAs(const QString& name)
{
    const bool saved = m_filter.Save(name.trimmed());
    const QString keep = CBFilter->currentText();
    CBFilter->clear();
    // The blank entry must come first, as an index above 0 is what marks a saved filter as
    // selected throughout the form.
    CBFilter->addItem(QString());
    CBFilter->addItems(m_filter.SavedNames());
    const int i = CBFilter->findText(keep);
    CBFilter->setCurrentIndex(i > 0 ? i : 0);
    return saved;
}

bool TFrmLookUp::SelectSavedFilter(const QString& name)
{
    const int i = CBFilter->findText(name);
    if (i <= 0)
        return false;
    CBFilter->setCurrentIndex(i);
    // Kept for undoing a filter that loads but cannot be applied, for example one naming a field
    // this data set does not have. setDataSetCondition rolls back the data set by itself; this
    // copy rolls back the conditions.
    const QList<TFilterField> before = m_filter.Fields();
    if (!m_filter.Load(name))
        return false;
    if (!applyConditions(true)) {
        // Cleared first, so that no condition of the rejected filter stays behind among the old
        // ones.
        m_filter.Clear();
        for (const TFilterField& f : before)
            m_filter.Set(f.FieldName, f.Value, f.Mode, f.Fixed);
        return false;
    }
    return true;
}

void TFrmLookUp::DeleteSavedFilter()
{
    if (CBFilter->currentIndex() <= 0)
        return;
    m_filter.Remove(CBFilter->currentText());
    CBFilter->clear();
    CBFilter->addItem(QString());
    CBFilter->addItems(m_filter.SavedNames());
}

// --- ShowLookUp --------------------------------------------------------------------------------

bool ShowLookUp(QWidget* callingForm, const TPar& params, TDataSource* source, const QString& caption,
    const QString& user)
{
    // Noted before the checks, so LastLookUpCaption and LastLookUpUser tell of the latest call
    // even when it returns without showing anything.
    lastCaption() = caption;
    lastUser() = user;
    if (!source || !source->dataSet())
        return false;
    TDataSet* ds = source->dataSet();
    if (!ds->active())
        ds->open();
    auto* ora = qobject_cast<TCVOraDataSet*>(ds);
    // The condition, the filtered flag and the position are taken before the form exists, since
    // applying the first conditions already changes the rows.
    const QString own = ora ? ora->filterSql() : QString();
    const bool ownFiltered = ds->filtered();
    TField* idField = ds->findField(QStringLiteral("ID"));
    const QVariant startId = idField && !ds->isEmpty() ? idField->value() : QVariant();
    const int startRec = ds->recNo();

    // The dialog is a child of the calling form, but the unique_ptr destroys it on return, so
    // repeated look-ups do not gather under that form.
    std::unique_ptr<TFrmLookUp> form(new TFrmLookUp(callingForm, params, source, caption, user));
    if (!caption.isEmpty())
        form->setWindowTitle(QCoreApplication::translate("corvan::table::FrmLookUp", "Trova e Filtra"));

    for (const TParEntry& e : params.Entries())
        if (e.filters() && ds->findField(e.fieldName)) {
            // a language column is searched, and shown, by the version of the session's language
            const QString value = ora && isLanguageField(*ds, e.fieldName) ? ora->languageDisplayText(e.value) : e.value;
            // The data set's spelling of the name is stored instead of the entry's, because
            // TFilter compares names exactly while the chooser later asks for the field under its
            // own spelling.
            form->m_filter.Set(ds->findField(e.fieldName)->fieldName(), value.trimmed(), ModeExact, e.fixed);
        }
    if (!form->m_filter.Fields().isEmpty())
        form->applyConditions(true);
    // The first field was selected before any signal was connected, so its condition is loaded
    // into the editor here. The list of saved filters is still empty at this point, hence
    // leaveSavedFilter drops nothing.
    form->fieldChanged();
    form->CBFilter->addItem(QString());
    form->CBFilter->addItems(form->m_filter.SavedNames());

    const int result = driver() ? driver()(*form) : form->exec();

    auto restoreCondition = [&] {
        // The query is run again only if the condition really changed; a dialog closed without a
        // search leaves the rows as they are. A failing reopen is swallowed here too.
        if (ora && ora->filterSql() != own) {
            ora->disableControls();
            ora->close();
            ora->setFilterSql(own);
            try {
                ora->open();
            } catch (const EDatabaseError&) {
            }
            ora->enableControls();
        }
        if (ds->filtered() != ownFiltered)
            ds->setFiltered(ownFiltered);
    };

    TField* id = ds->findField(QStringLiteral("ID"));
    // Read while the data set still stands on the picked row, since restoring the condition closes
    // it. An accepted dialog over an empty result, or a row with an empty ID, is handled like a
    // cancelled one.
    const QString chosen = (result == QDialog::Accepted && id && !ds->isEmpty()) ? id->asString() : QString();
    const QVariant chosenValue = chosen.isEmpty() ? QVariant() : id->value();
    if (!chosen.isEmpty()) {
        // Every entry whose field exists is copied, including those that took no part in
        // filtering. The texts are taken now and written at the end, because after the reopening
        // the data set may stand on another row.
        QList<QPair<QString, QString>> noted;
        for (const TParEntry& e : params.Entries())
            if (TField* f = ds->findField(e.fieldName))
                noted.append({e.controlName, f->asString()});
        restoreCondition();
        ds->locate(QStringLiteral("ID"), chosenValue, LocateCaseInsensitive);
        for (const auto& n : noted)
            WriteControlValue(callingForm, n.first, n.second);
        return true;
    }
    restoreCondition();
    // Back to the row the caller stood on.
    if (!(startId.isValid() && ds->locate(QStringLiteral("ID"), startId)) && startRec > 0)
        ds->setRecNo(startRec);
    return false;
}


void TFrmLookUp::retranslateUi() { RetranslateCaptions(this); }

void TFrmLookUp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Fitted on the first showing only, so a size the user has chosen survives later ones.
    if (std::exchange(m_fitted, true))
        return;
    // as wide as its columns, where the screen has the room: a range's list shows its rows whole
    int columns = 0;
    for (int c = 0; c < DBGrid->model()->columnCount(); ++c)
        columns += DBGrid->isColumnHidden(c) ? 0 : DBGrid->columnWidth(c);
    // The width around the viewport is kept and the viewport is replaced by columns plus scroll
    // bar. A form 800 wide with a viewport of 760, columns of 900 and a bar of 16 gives 956.
    const int wanted
        = width() + columns + DBGrid->verticalScrollBar()->sizeHint().width() - DBGrid->viewport()->width();
    // The window frame is subtracted from the screen's free width, as resize() sets the size
    // without the frame. If the screen is unknown, no limit applies.
    const int room
        = screen() ? screen()->availableGeometry().width() - (frameGeometry().width() - width()) : wanted;
    if (wanted > width())
        resize(qMin(wanted, room), height());
}

void TFrmLookUp::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed, so an open dialog changes
    // language without being rebuilt.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::table
