/*
 * Turns what the user types into a look-up and reports the outcome through Valid, the edit's
 * colour and an optional label. Text changes arrive in onTextChanged and departures in
 * focusOutEvent; depending on the validate-on-change and validate-on-exit flags, one of them calls
 * CheckValue. That collects the values of the master controls with MasterRun and then searches by
 * locate, by a temporary filter or by a separate query. The text at entry is kept in m_entryText,
 * which decides whether the edit counts as modified and what comes back when the mask refuses the
 * input. In multi-language mode, input that would change the text is diverted to the pop-up editor
 * or refused, and the shown text is refreshed from the version list afterwards.
 */
#include "core/controls/CVEdit.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "values/TextHelpers.h"
#include "core/controls/CVColors.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/DlgEdit.h"
#include "core/data/CVOraSession.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSet.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace corvan::controls {

namespace {

QString notFoundText() { return QCoreApplication::translate("TCVEdit", "Dato non trovato"); }

// A typed text as the value a field of that type holds; nullopt when it cannot be one.
std::optional<QVariant> keyValue(const TField* field, const QString& text)
{
    switch (field->dataType()) {
    case FieldType::Integer: {
        bool ok = false;
        const qlonglong v = text.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return QVariant(v);
    }
    // Amount keys are compared as the whole number that cents() returns, not as a decimal.
    case FieldType::Amount: {
        const auto a = Amount::parse(text);
        if (!a)
            return std::nullopt;
        return QVariant(qlonglong(a->cents()));
    }
    case FieldType::Date: {
        const auto d = ParseDate(text);
        if (!d)
            return std::nullopt;
        return QVariant(*d);
    }
    case FieldType::Number: {
        QString t = text;
        t.replace(DecimalSeparator, QLatin1Char('.'));
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        return QVariant(v);
    }
    // Field types not named above take the text as it stands, so for them the conversion cannot
    // fail.
    default:
        return QVariant(text);
    }
}

bool isDateMask(const QString& mask)
{
    QString m = mask;
    m.remove(QLatin1Char('!'));
    // Only the start is compared, so a date mask with a tail, such as "!99/99/9999;1;_", is
    // recognised too.
    return m.startsWith(QStringLiteral("99/99/9999")) || m.startsWith(QStringLiteral("00/00/0000"));
}

} // namespace

TCVEdit::TCVEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // textChanged also fires for text set by code, so SetText and the language refresh run through
    // onTextChanged just as typing does.
    connect(this, &QLineEdit::textChanged, this, &TCVEdit::onTextChanged);
    setColor(ColorNormal);
}

TCVEdit::~TCVEdit() = default;

// --- value -------------------------------------------------------------------------------------

void TCVEdit::setShownText(const QString& text)
{
    QLineEdit::setText(text);
}

QString TCVEdit::GetText() const
{
    QString shown = text();
    // QLineEdit leaves the mask's fixed characters in text(): an untouched "99/99/9999" reads as
    // "//". Without a letter or digit in it the text counts as empty, which the mandatory test and
    // the checks rely on.
    if (!m_editMask.isEmpty()) {
        // A mask with nothing typed in it reads as empty.
        bool any = false;
        for (QChar c : shown)
            if (c.isLetterOrNumber())
                any = true;
        if (!any)
            shown.clear();
    }
    if (!m_multiLanguage)
        return shown;
    return m_ml.read(shown, MultiMode());
}

void TCVEdit::SetText(const QString& value)
{
    if (!m_multiLanguage) {
        setShownText(value);
        return;
    }
    // In multi-language mode the value goes into m_ml first, and what write returns is what the
    // edit shows.
    setShownText(m_ml.write(value, MultiMode(), m_setting));
}

QString TCVEdit::GetLanguageText() const
{
    return MultiMode() ? m_ml.languageText(m_setting) : text();
}

void TCVEdit::RefreshLanguageText()
{
    // With no versions stored the shown text is left alone; otherwise a refresh could wipe it.
    if (m_multiLanguage && MultiMode() && !m_ml.versions().isEmpty())
        setShownText(m_ml.languageText(m_setting));
}

void TCVEdit::SetMultiLanguage(bool on)
{
    // The versions are dropped only on a real change of mode, so setting the same mode twice keeps
    // them.
    if (on != m_multiLanguage)
        m_ml.clear();
    m_multiLanguage = on;
}

void TCVEdit::SetMultiLangSetting(const QString& setting)
{
    if (setting == m_setting)
        return;
    m_setting = setting;
    if (m_multiLanguage)
        RefreshLanguageText();
}

void TCVEdit::SetEditMask(const QString& mask)
{
    // The mask is kept in its own spelling: EditMask, isDateMask and the empty test in GetText
    // work from it, while Qt gets the translated copy.
    m_editMask = mask;
    QString qtMask = mask;
    qtMask.remove(QLatin1Char('!'));
    // "mask;keep-literals;blank" is the masks' own form; Qt reads the character after the first
    // ";" as the blank, which would turn a typed 0 or 1 into a blank
    QStringList parts = qtMask.split(QLatin1Char(';'));
    // In the masks "0" is a digit that must be typed and "9" one that may be; Qt reads them the
    // other way round. Date masks keep Qt's reading, so that a date is typed whole.
    // A character after a backslash is fixed text (the year of a date typed as day and month) and
    // keeps its meaning.
    if (!isDateMask(mask))
        for (qsizetype i = 0; i < parts[0].size(); ++i) {
            // Swaps the two digit signs in place: "990" becomes "009", two optional digits
            // followed by a required one.
            QChar& c = parts[0][i];
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == QLatin1Char('0'))
                c = QLatin1Char('9');
            else if (c == QLatin1Char('9'))
                c = QLatin1Char('0');
        }
    // "a" and "A" are a letter or digit (that may be, that must be typed), "l" and "L" a letter, "c"
    // and "C" any character; Qt's own letters for them are "n", "N", "a", "A", "x", "X"
    static const QHash<QChar, QChar> letters{{QLatin1Char('a'), QLatin1Char('n')}, {QLatin1Char('A'), QLatin1Char('N')},
                                             {QLatin1Char('l'), QLatin1Char('a')}, {QLatin1Char('L'), QLatin1Char('A')},
                                             {QLatin1Char('c'), QLatin1Char('x')}, {QLatin1Char('C'), QLatin1Char('X')}};
    // This pass is separate from the digit swap because it applies to date masks as well. Each
    // character is looked up once, so an "l" that has become "a" is not turned on into "n".
    for (qsizetype i = 0; i < parts[0].size(); ++i) {
        QChar& c = parts[0][i];
        if (c == QLatin1Char('\\'))
            ++i;
        else if (const auto found = letters.constFind(c); found != letters.constEnd())
            c = *found;
    }
    // Of three parts the middle one is dropped: "9999;1;_" reaches this point as "0000;1;_" and
    // leaves as "0000;_". With two parts, a single digit is taken as the keep-literals flag and
    // removed, so "9999;1" gives "0000", while "9999;_" keeps its blank character.
    if (parts.size() == 3)
        qtMask = parts.at(0) + QLatin1Char(';') + parts.at(2);
    else if (parts.size() == 2 && parts.at(1).size() == 1 && parts.at(1).at(0).isDigit())
        qtMask = parts.at(0);
    else
        qtMask = parts.join(QLatin1Char(';'));
    setInputMask(qtMask);
}

// --- properties with side effects ----------------------------------------------------------------

void TCVEdit::SetDataSource(TDataSource* source)
{
    // A new source sets the modified mark, so the next IsModified answers true even if the text is
    // unchanged, and leaving the edit checks the value against the new source. Removing the source
    // also forgets the field.
    m_dataSource = source;
    if (!source)
        m_dataField.clear();
    else
        m_modifiedMark = true;
}

void TCVEdit::SetDataField(const QString& field)
{
    m_dataField = field;
    // m_checkField is a single flag shared with SetLookupField: the later call of the two setters
    // decides whether values are looked up.
    m_checkField = !field.isEmpty();
}

void TCVEdit::SetLookupSource(TDataSource* source)
{
    m_lookupSource = source;
    if (source)
        m_modifiedMark = true;
}

void TCVEdit::SetLookupField(const QString& field)
{
    m_lookupField = field;
    m_checkField = !field.isEmpty();
}

void TCVEdit::SetValidateOnChange(bool on)
{
    // Checking on change and checking on exit exclude each other. Switching one on switches the
    // other off; switching one off leaves the other as it is.
    m_validateOnChange = on;
    if (on)
        m_validateOnExit = false;
}

void TCVEdit::SetValidateOnExit(bool on)
{
    m_validateOnExit = on;
    if (on)
        m_validateOnChange = false;
}

void TCVEdit::SetMasterEdit(QWidget* master)
{
    // An edit named as its own master is stored as having none. Longer rings are ended by
    // MasterRun.
    m_masterEdit = master == this ? nullptr : master;
}

bool TCVEdit::NotNull() const
{
    return !(m_mandatory && GetText().trimmed().isEmpty());
}

// --- colours --------------------------------------------------------------------------------------

void TCVEdit::setColor(const QColor& color)
{
    SetControlColor(this, color);
}

// Takes the flag as an argument because SetMandatory calls it before storing the new value. A
// disabled or optional edit comes out valid and in the normal colour; an enabled mandatory one is
// valid only with more than blanks in it.
void TCVEdit::applyMandatory(bool v)
{
    Valid = true;
    if (isEnabled() && v) {
        const bool filled = !GetText().trimmed().isEmpty();
        Valid = filled;
        setColor(filled ? ColorNormal : ColorMandatory);
    } else {
        setColor(ColorNormal);
    }
}

void TCVEdit::SetMandatory(bool on)
{
    applyMandatory(on);
    m_mandatory = on;
}

void TCVEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    // A disabled edit shows the normal colour whatever it holds. Enabling it again repeats the
    // mandatory test, since the text may have changed in between.
    if (event->type() == QEvent::EnabledChange) {
        if (isEnabled() && m_mandatory)
            applyMandatory(true);
        else
            setColor(ColorNormal);
    }
}

// --- the check ------------------------------------------------------------------------------------

TDataSource* TCVEdit::checkSource() const
{
    // The look-up source takes precedence over the data source. checkField decides by the same
    // pointer, so source and field belong together; keep the two tests alike.
    return m_lookupSource ? m_lookupSource.data() : m_dataSource.data();
}

QString TCVEdit::checkField() const
{
    return m_lookupSource ? m_lookupField : m_dataField;
}

void TCVEdit::MasterRun(QStringList& fields, QStringList& values) const
{
    fields.clear();
    values.clear();
    // Whether look-up or data properties are read is decided once, by this edit, and holds for the
    // whole chain of masters.
    const bool lookupKind = !m_lookupSource.isNull();
    TDataSource* source = checkSource();
    QWidget* control = m_masterEdit;
    // Remembers the controls visited so that masters pointing at each other in a ring cannot loop
    // for ever.
    QList<QWidget*> seen;
    while (control && !seen.contains(control)) {
        seen.append(control);
        QString value, field;
        TDataSource* theirs = nullptr;
        QWidget* next = nullptr;
        if (auto* e = qobject_cast<TCVEdit*>(control)) {
            theirs = lookupKind ? e->LookupSource() : e->DataSource();
            field = lookupKind ? e->LookupField() : e->DataField();
            value = e->GetText().trimmed();
            next = e->MasterEdit();
        } else if (auto* g = qobject_cast<TCVRadioGroup*>(control)) {
            theirs = lookupKind ? g->LookupSource.data() : g->DataSource.data();
            field = lookupKind ? g->LookupField : g->DataField;
            value = g->GetValue().trimmed();
            next = g->MasterEdit();
        } else {
            break;
        }
        // The chain ends at the first master that is blank or tied to another source; masters
        // further out are then left out too, even if they have values.
        if (!source || theirs != source || value.isEmpty())
            break;
        // The walk goes from the inside outwards, so prepending puts the outermost first. For an
        // edit C with master B, whose master is A, the result is A, B, C.
        fields.prepend(field);
        values.prepend(value);
        control = next;
    }
    // The edit's own pair is added even when its text is empty, so the lists have at least one
    // entry and callers must deal with an empty value themselves.
    fields.append(checkField());
    values.append(GetText().trimmed());
}

QString TCVEdit::MasterCondition() const
{
    QStringList fields, values;
    MasterRun(fields, values);
    const QString filterUpper = Filter.toUpper();
    QStringList parts;
    for (int i = 0; i < fields.size(); ++i) {
        if (filterUpper.contains(fields[i].toUpper()) || values[i].trimmed().isEmpty())
            continue;
        // Fields A and B with the values 10 and 20 give "A = '10' AND B = '20'".
        parts.append(fields[i] + QStringLiteral(" = '") + QuoteSqlText(values[i]) + QLatin1Char('\''));
    }
    return parts.join(QStringLiteral(" AND "));
}

bool TCVEdit::Validate(TCVEdit* edit)
{
    if (!edit)
        return true;
    try {
        // The look-up runs only for an edit with a field, validation enabled and more than blanks
        // in it. Other edits get just the mandatory test.
        if (edit->m_checkField && edit->EnabledValidation && !edit->GetText().trimmed().isEmpty()) {
            const bool ok = edit->CheckValue();
            edit->setColor(!edit->isEnabled() || ok ? ColorNormal : ColorNotFound);
            return ok;
        }
        // A blank mandatory edit still returns true here; its state is told by Valid and the
        // colour.
        edit->applyMandatory(edit->m_mandatory);
        return true;
    } catch (...) {
        return true;
    }
}

bool TCVEdit::locateValue(TDataSet* ds)
{
    QStringList fields, values;
    MasterRun(fields, values);
    QVariantList keys;
    for (int i = 0; i < fields.size(); ++i) {
        TField* f = ds->findField(fields[i]);
        if (!f)
            return false;
        // Text that does not fit the field's type, such as "abc" for an integer, cannot exist in
        // the data, so the answer is "not found" without a search.
        const auto key = keyValue(f, values[i]);
        if (!key)
            return false;
        keys.append(*key);
    }
    // locate takes the field names as one list joined by semicolons and the keys in the same
    // order, which is why both are built from the same run.
    return ds->locate(fields.join(QLatin1Char(';')), keys, LocateNoOptions);
}

bool TCVEdit::fastCheck(TDataSet* ds)
{
    // The fast way needs an Oracle session to open its own query on; for another kind of data set
    // it answers false.
    auto* source = qobject_cast<TCVOraDataSet*>(ds);
    if (!source)
        return false;
    // A query of its own leaves the row, filter and state of the form's data set untouched.
    TCVOraQuery query(source->session());
    query.setMasterSource(ds->masterSource());
    // a language column shown in the label shows the current language's version, as the source does
    query.setMultiLanguageFields(source->multiLanguageFields());
    // The values take part as bound parameters; the field names must be plain identifiers.
    QStringList fields, values;
    MasterRun(fields, values);
    QStringList conditions;
    if (Filtered && !Filter.isEmpty())
        conditions.append(QStringLiteral("(") + Filter + QStringLiteral(")"));
    const QString filterUpper = Filter.toUpper();
    QList<QPair<QString, QString>> binds;
    for (int i = 0; i < fields.size(); ++i) {
        if (values[i].isEmpty() || (Filtered && filterUpper.contains(fields[i].toUpper())))
            continue;
        // Field names go into the SQL as text, unlike the values, so one that is not a plain
        // identifier ends the check as not found.
        if (!IsSqlIdentifier(fields[i]))
            return false;
        // The number in the name is the position in fields, not a running count: if the first
        // field is skipped, the first parameter is CVMV1. The binding below depends on this.
        const QString param = QStringLiteral("CVMV%1").arg(i);
        conditions.append(fields[i] + QStringLiteral(" = :") + param);
        binds.append({ param, values[i] });
    }
    // The source's statement is wrapped as a subquery, so the conditions apply to its result
    // columns, whatever clauses it has itself.
    QString sql = QStringLiteral("SELECT * FROM ( ") + ds->finalSql() + QStringLiteral(" ) CVLK");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    query.setSql(sql);
    for (const QString& name : query.paramNames()) {
        if (TParam* own = query.findParam(name); own) {
            bool bound = false;
            for (const auto& b : binds)
                if (b.first.compare(name, Qt::CaseInsensitive) == 0) {
                    // Cuts the four letters of CVMV off to get the position back: "CVMV2" gives
                    // fields[2], whose type decides how the value is bound.
                    TField* f = ds->findField(fields[b.first.mid(4).toInt()]);
                    const auto key = f ? keyValue(f, b.second) : std::optional<QVariant>(b.second);
                    // A value that cannot be converted to the field's type is bound as the text
                    // typed.
                    own->setValue(key ? *key : QVariant(b.second));
                    bound = true;
                }
            // The remaining parameters come from the wrapped statement itself and take the values
            // they have in the source data set.
            if (!bound)
                if (TParam* theirs = ds->findParam(name))
                    own->setValue(theirs->value());
        }
    }
    query.open();
    const bool found = !query.isEmpty();
    if (m_showLabel) {
        // A found row without a usable ShowField empties the label; the "not found" text is only
        // for a missing row.
        TField* show = found && !ShowField.isEmpty() ? query.findField(ShowField) : nullptr;
        m_showLabel->setText(found ? (show ? show->displayText() : QString()) : notFoundText());
    }
    Valid = found;
    return found;
}

bool TCVEdit::CheckValue()
{
    // Without a field there is nothing to look up: the value passes and Valid stays as it was.
    if (!m_checkField)
        return true;
    bool result = false;
    TDataSource* source = checkSource();
    TDataSet* ds = source ? source->dataSet() : nullptr;
    // A field without a data set to search counts as a failed check, not as one that was skipped.
    if (!ds) {
        Valid = false;
        return false;
    }
    if (FastRevalidate) {
        try {
            result = fastCheck(ds);
        } catch (const EDatabaseError&) {
            // A database error during the query, such as a value the server cannot convert, is
            // treated as "not found".
            result = false;
        }
        Valid = result;
        return result;
    }

    if (!ds->active())
        ds->open();
    // The row and filter are noted before the search alters them, because the data set is shared
    // with whatever else uses the source.
    const TDataSet::Bookmark mark = ds->bookmark();
    const QString oldFilter = ds->filter();
    const bool oldFiltered = ds->filtered();
    auto restoreFilter = [&] {
        try {
            // The filter is put back only if the search changed it. It is switched off before its
            // text is replaced and gets its old state last.
            if (ds->filter() != oldFilter || ds->filtered() != oldFiltered) {
                ds->setFiltered(false);
                ds->setFilter(oldFilter);
                ds->setFiltered(oldFiltered);
            }
        } catch (const EDatabaseError&) {
        }
    };

    try {
        if (Filtered && !Filter.isEmpty()) {
            // The condition includes this edit's own value. With Filter "TIPO = 'A'", field COD
            // and text 7, the filter becomes "TIPO = 'A' and COD = '7'", and the value exists if a
            // row is left.
            const QString master = MasterCondition();
            ds->setFiltered(false);
            ds->setFilter(master.isEmpty() ? Filter : Filter + QStringLiteral(" and ") + master);
            ds->setFiltered(true);
            ds->first();
            result = !ds->isEmpty();
        } else {
            result = locateValue(ds);
        }
    } catch (const EDatabaseError&) {
        result = false;
    }

    // The label is filled while the data set still stands on the found row, so this has to come
    // before the filter is restored.
    if (m_showLabel) {
        QString shown = notFoundText();
        if (result) {
            TField* f = ShowField.isEmpty() ? nullptr : ds->findField(ShowField);
            shown = f ? f->displayText() : QString();
        }
        m_showLabel->setText(shown);
    }
    // The row found survives the filter being put back: find it again by bookmark.
    const TDataSet::Bookmark found = result ? ds->bookmark() : mark;
    restoreFilter();
    // A successful check leaves the data set on the row found. A failed one, or one in insert
    // mode, returns to the row it stood on before.
    if (!result || IsInsert)
        ds->gotoBookmark(mark);
    else
        ds->gotoBookmark(found);
    // The answer is reversed only now, because the label and the row position above depend on
    // whether the row was really found.
    if (IsInsert)
        result = !result;
    Valid = result;
    return result;
}

bool TCVEdit::selectEdgeValue(bool last)
{
    // The two SetText calls below would each start a look-up through onTextChanged. Checking on
    // change is suspended meanwhile, and Validate runs once at the end.
    const bool oldOnChange = m_validateOnChange;
    m_validateOnChange = false;
    // Emptying the edit first keeps its old value out of the conditions. If the search fails, the
    // edit stays empty.
    SetText(QString());
    bool result = false;
    TDataSource* source = checkSource();
    auto* ds = source ? qobject_cast<TCVOraDataSet*>(source->dataSet()) : nullptr;
    const QString field = checkField();
    if (ds && IsSqlIdentifier(field)) {
        try {
            TCVOraQuery query(ds->session());
            query.setMasterSource(ds->masterSource());
            QStringList fields, values;
            MasterRun(fields, values); // own text is empty: only the masters take part
            QStringList conditions;
            // Filter takes part here whether or not Filtered is set.
            if (!Filter.isEmpty())
                conditions.append(QStringLiteral("(") + Filter + QStringLiteral(")"));
            const QString filterUpper = Filter.toUpper();
            QList<QPair<QString, QVariant>> binds;
            bool ok = true;
            for (int i = 0; i < fields.size(); ++i) {
                if (values[i].isEmpty() || filterUpper.contains(fields[i].toUpper()))
                    continue;
                if (!IsSqlIdentifier(fields[i])) {
                    ok = false;
                    break;
                }
                const QString param = QStringLiteral("CVMV%1").arg(i);
                conditions.append(fields[i] + QStringLiteral(" = :") + param);
                TField* f = ds->findField(fields[i]);
                const auto key = f ? keyValue(f, values[i]) : std::optional<QVariant>(values[i]);
                binds.append({ param, key ? *key : QVariant(values[i]) });
            }
            if (ok) {
                // For the first value of COD this builds "SELECT MIN(COD) AS CVEDGE FROM ( ... )
                // CVLK", followed by the conditions on the masters.
                QString sql = QStringLiteral("SELECT ") + (last ? QStringLiteral("MAX(") : QStringLiteral("MIN("))
                    + field + QStringLiteral(") AS CVEDGE FROM ( ") + ds->finalSql() + QStringLiteral(" ) CVLK");
                if (!conditions.isEmpty())
                    sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
                query.setSql(sql);
                for (const auto& b : binds)
                    query.paramByName(b.first).setValue(b.second);
                // Parameters of the source's own statement are copied from it; those beginning
                // with CVMV were bound just above and must not be overwritten.
                for (const QString& name : query.paramNames())
                    if (TParam* theirs = ds->findParam(name); theirs && name.left(4).toUpper() != QLatin1String("CVMV"))
                        query.paramByName(name).setValue(theirs->value());
                query.open();
                if (!query.isEmpty()) {
                    result = true;
                    // MIN and MAX return one row even when nothing matches, with a null in it.
                    // That case gives an empty edit and still counts as success.
                    TField* edge = query.fieldAt(0);
                    SetText(edge->isNull() ? QString() : edge->displayText());
                }
            }
        } catch (const EDatabaseError&) {
            result = false;
        }
    }
    if (result)
        Validate(this);
    m_validateOnChange = oldOnChange;
    return result;
}

bool TCVEdit::SelectFirstValue() { return selectEdgeValue(false); }
bool TCVEdit::SelectLastValue() { return selectEdgeValue(true); }

bool TCVEdit::IsModified()
{
    // A difference once seen is remembered in the mark, so typing the old text back does not make
    // the edit unmodified again.
    if (GetText() != m_entryText || m_modifiedMark) {
        m_modifiedMark = true;
        return true;
    }
    return false;
}

// --- events ---------------------------------------------------------------------------------------

void TCVEdit::onTextChanged()
{
    // The label describes the previous value, so it is cleared before a check can fill it again.
    if (m_showLabel)
        m_showLabel->clear();
    const bool filled = !GetText().trimmed().isEmpty();
    if (m_checkField && EnabledValidation && m_validateOnChange && filled) {
        const bool ok = CheckValue();
        setColor(isEnabled() && !ok ? ColorNotFound : ColorNormal);
    } else {
        applyMandatory(m_mandatory);
    }
    // Must come last, since applyMandatory sets Valid to true for an optional edit. An empty edit
    // is valid here only if it is neither mandatory nor tied to a field.
    if (!filled)
        Valid = !(m_checkField || m_mandatory);
}

bool TCVEdit::maskRefuses(QString& message) const
{
    // An empty edit passes the mask; whether it may stay empty is the mandatory test's concern.
    if (m_editMask.isEmpty() || GetText().trimmed().isEmpty())
        return false;
    if (!hasAcceptableInput()) {
        message = tr("Valore non valido: completare il campo (%1)").arg(displayText());
        return true;
    }
    // The mask only asks for digits, so 31/02/2024 satisfies it and has to be parsed as a date.
    // The first ten characters are the date itself; a longer mask may have more behind it.
    if (isDateMask(m_editMask) && !ParseDate(text().left(10))) {
        message = tr("Data non valida: %1").arg(text());
        return true;
    }
    return false;
}

void TCVEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    m_entryText = GetText();
    // The editor is opened from the event loop, once the focus change is finished, and only if the
    // edit still has the focus then. The m_editorOpen test keeps a focus event during the editor's
    // run from scheduling another one.
    if (isEnabled() && MultiMode() && !m_editorOpen)
        QTimer::singleShot(0, this, [this] {
            if (hasFocus())
                EditLanguages();
        });
}

// A click into an empty masked edit would leave the cursor among the blanks, where nothing can be
// typed: it starts at the beginning instead.
void TCVEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // a middle click pastes the selection of another window
    if (RefusedInMultiMode(MultiMode() && event->button() == Qt::MiddleButton, event))
        return;
    QLineEdit::mouseReleaseEvent(event);
    if (!inputMask().isEmpty() && !hasSelectedText() && GetText().trimmed().isEmpty())
        setCursorPosition(0);
}

void TCVEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    m_entryText = GetText();
    if (isEnabled() && MultiMode())
        EditLanguages();
}

void TCVEdit::mousePressEvent(QMouseEvent* event)
{
    if (RefusedInMultiMode(MultiMode() && event->button() == Qt::MiddleButton, event))
        return;
    QLineEdit::mousePressEvent(event);
}

void TCVEdit::keyPressEvent(QKeyEvent* event)
{
    // a read-only edit refuses the key itself; moving and copying stay here
    if (!MultiMode() || isReadOnly() || !KeyEditsText(event, false)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Accepting the key stops it from going on to the parent widget; the editor receives it as an
    // argument instead.
    event->accept();
    if (isEnabled())
        EditLanguages(event);
}

void TCVEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (!MultiMode() || isReadOnly()) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    // the menu of a read-only edit: copying and selecting, nothing that edits the version shown
    setReadOnly(true);
    // The standard menu picks its actions when it is created, so the edit needs to be read-only
    // just for this call.
    QMenu* menu = createStandardContextMenu();
    setReadOnly(false);
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TCVEdit::dragEnterEvent(QDragEnterEvent* event)
{
    if (!RefusedInMultiMode(MultiMode(), event))
        QLineEdit::dragEnterEvent(event);
}

void TCVEdit::dropEvent(QDropEvent* event)
{
    if (!RefusedInMultiMode(MultiMode(), event))
        QLineEdit::dropEvent(event);
}

void TCVEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Text composed by an input method does not come through keyPressEvent and needs its own
    // refusal.
    if (!RefusedInMultiMode(MultiMode(), event))
        QLineEdit::inputMethodEvent(event);
}

void TCVEdit::EditLanguages(const QKeyEvent* typed)
{
    // Only one language editor may be open at a time, whether started from this edit or from
    // another.
    if (m_editorOpen || TFormDlgLang::AnyOpen())
        return;
    m_editorOpen = true;
    TFormDlgEdit::ShowForm(this, typed);
    m_editorOpen = false;
    // The versions may have changed in the editor, so the text for the current setting is shown
    // again.
    RefreshLanguageText();
}

void TCVEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Asked once, before the check below replaces m_entryText and with it the basis of the
    // comparison.
    const bool modified = IsModified();
    if (modified && m_validateOnExit) {
        if (m_showLabel)
            m_showLabel->clear();
        if (m_checkField && EnabledValidation && !GetText().trimmed().isEmpty()) {
            const bool ok = CheckValue();
            m_entryText = GetText();
            setColor(isEnabled() && !ok ? ColorNotFound : ColorNormal);
        } else {
            applyMandatory(m_mandatory);
        }
    }
    // The mask check and the form's OnExit run once, for a changed edit or any single-language one.
    if (modified || !m_multiLanguage) {
        QString message;
        if (maskRefuses(message)) {
            QWidget* w = window();
            ShowMsgDlg(w ? w->windowTitle() : AppMessageCaption, message, IconWarning, BtnOk);
            // After a refusal the edit goes back to m_entryText and OnExit is not emitted, so the
            // form's handler does not see an incomplete value.
            setShownText(m_entryText);
            return;
        }
        emit OnExit();
    }
}

} // namespace corvan::controls
