/*
 * Composes a deed's one-line description and fills the three controls that show a municipality.
 * Both functions work on what the caller hands in and keep no state between calls.
 */
#include "inventory/common/RecordTexts.h"

#include "core/controls/ControlValue.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"

#include <QCoreApplication>
#include <QLabel>

namespace corvan::inventory {

QString DescriviAtto(const QString& number, const QString& date, const QString& type, const QString& subject)
{
    // translated without the form's meta-object, which lives with the register
    const auto t = [](const char* text) { return QCoreApplication::translate("corvan::inventory::TFormAttiPr", text); };
    return t(QT_TRANSLATE_NOOP("corvan::inventory::TFormAttiPr", "N° ")) + number + t(QT_TRANSLATE_NOOP("corvan::inventory::TFormAttiPr", " del ")) + date +
        t(QT_TRANSLATE_NOOP("corvan::inventory::TFormAttiPr", " Tipo : ")) + type + t(QT_TRANSLATE_NOOP("corvan::inventory::TFormAttiPr", " Oggetto : ")) +
        subject;
}

void ImpostaDatiCitta(TDataSet* cities, QWidget* postcode, QWidget* name, QWidget* province, const QString& idrCitta, bool edits)
{
    QString cap, city, initials;
    const QString key = idrCitta.trimmed();
    // The texts stay empty unless the row is found, and they are written below in either case, so
    // a blank or unknown key clears what the controls showed before.
    if (cities && cities->active() && !key.isEmpty() && cities->locate(QStringLiteral("IDRCITTA"), key.toLongLong())) {
        cap = cities->fieldByName(QStringLiteral("CODCAP"))->asString();
        city = cities->fieldByName(QStringLiteral("DESCITTA"))->asString();
        // The name needs the data set's language handling before display; from any other kind of
        // data set it is shown as read.
        if (auto* q = dynamic_cast<TCVOraDataSet*>(cities))
            city = q->languageDisplayText(city);
        initials = cities->fieldByName(QStringLiteral("DESSIGLAPROV"))->asString();
    }
    const std::pair<QWidget*, QString> targets[] = { { postcode, cap }, { name, city }, { province, initials } };
    for (const auto& [w, text] : targets) {
        // A null control is skipped, so a form can leave out the ones it lacks.
        if (!w)
            continue;
        if (edits)
            controls::SetControlValue(w, text);
        else if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(text);
    }
}

} // namespace corvan::inventory
