/*
 * Builds three check boxes and converts their state to and from the texts "S" and "N", by a number
 * from 1 to 3. SetFlag and Flag both go through box(), whose null result is their range check.
 */
#include "creditors/FramFlagsCredDeb.h"

#include "creditors/CreditorsOptions.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace corvan::creditors {

TFramFlagsCredDeb::TFramFlagsCredDeb(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FramFlagsCredDeb"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    // Addresses of the public members, so the loop can fill them: index 0 fills ChkFlag1.
    QCheckBox** boxes[] = {&ChkFlag1, &ChkFlag2, &ChkFlag3};
    for (int i = 0; i < 3; ++i) {
        auto* c = new QCheckBox(this);
        c->setObjectName(QStringLiteral("ChkFlag%1").arg(i + 1));
        c->setStyleSheet(QStringLiteral("color: #004080"));
        lay->addWidget(c);
        *boxes[i] = c;
    }
}

QCheckBox* TFramFlagsCredDeb::box(int n) const
{
    switch (n) {
    case 1: return ChkFlag1;
    case 2: return ChkFlag2;
    case 3: return ChkFlag3;
    default: return nullptr;
    }
}

void TFramFlagsCredDeb::SetFlag(int n, const QString& value)
{
    // Only an exact "S" checks the box; "s" or an empty text unchecks it, and Flag then returns
    // "N".
    if (QCheckBox* c = box(n))
        c->setChecked(value == QLatin1String("S"));
}

QString TFramFlagsCredDeb::Flag(int n) const
{
    QCheckBox* c = box(n);
    if (!c)
        return {};
    return c->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
}

void TFramFlagsCredDeb::LoadCaptions()
{
    for (int n = 1; n <= 3; ++n)
        if (const auto caption = BodyOption(QStringLiteral("DESFLCREDDEB%1").arg(n)))
            box(n)->setText(*caption);
}

} // namespace corvan::creditors
