/*
 * Builds the year range group and answers whether what it holds is enough for a write. The tick
 * takes precedence over the two year fields: it disables them but leaves their text, so First()
 * and Last() can still return years while AllYears() is true. Callers therefore have to look at
 * the tick or its flag before they rely on the years.
 */
#include "expenditure/PlurYears.h"

#include "core/controls/CVEdit.h"
#include "core/controls/Captions.h"
#include "movements/ActPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

namespace corvan::expenditure {

TPlurYearsBox::TPlurYearsBox(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("GBEsercizio"));
    const TrFunction t = &TPlurYearsBox::tr;
    TrCaption(this, QT_TR_NOOP("Esercizio"), t);
    auto* g = new QGridLayout(this);
    EdtEserDa = movements::NewDigitsEdit(this, "EdtEserDa", 4);
    EdtEserA = movements::NewDigitsEdit(this, "EdtEserA", 4);
    ChkSelPlur = new QCheckBox(this);
    ChkSelPlur->setObjectName(QStringLiteral("ChkSelPlur"));
    TrCaption(ChkSelPlur, QT_TR_NOOP("Tutti gli erercizi del pluriennale"), t);
    g->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Da"), t), 0, 0);
    g->addWidget(EdtEserDa, 0, 1);
    g->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("A"), t), 0, 2);
    g->addWidget(EdtEserA, 0, 3);
    g->addWidget(ChkSelPlur, 1, 0, 1, 4);
    g->setColumnStretch(4, 1);
    connect(ChkSelPlur, &QCheckBox::toggled, this, [this](bool on) {
        EdtEserDa->setEnabled(!on);
        EdtEserA->setEnabled(!on);
    });
}

// Fills the two years only; the tick and the enabled state of the fields stay as they are.
void TPlurYearsBox::SetYears(const QString& first, const QString& last)
{
    EdtEserDa->SetText(first.trimmed());
    EdtEserA->SetText(last.trimmed());
}

QString TPlurYearsBox::First() const { return EdtEserDa->GetText().trimmed(); }

QString TPlurYearsBox::Last() const { return EdtEserA->GetText().trimmed(); }

bool TPlurYearsBox::AllYears() const { return ChkSelPlur->isChecked(); }

QString TPlurYearsBox::AllYearsFlag() const { return AllYears() ? QStringLiteral("S") : QStringLiteral("N"); }

// An empty last year leaves the decision to the tick alone, so "2024" with nothing after it is
// refused unless ticked, while "2024" and "2026" pass without it. Only emptiness is tested, not
// the order of the years.
bool TPlurYearsBox::RangeGiven() const
{
    if (!Last().isEmpty())
        return !First().isEmpty() || AllYears();
    return AllYears();
}

bool TPlurYearsBox::BothOrAll() const { return AllYears() || (!First().isEmpty() && !Last().isEmpty()); }

} // namespace corvan::expenditure
