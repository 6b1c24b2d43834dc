/*
 * Sets up the common base of the revenue print forms and the year's look-up of their order
 * numbers. OrdersOfYear closes the look-up's query, gives it the year and leaves it closed; when
 * an edit is passed, it then reads the year's edge numbers directly from the orders' table.
 */
#include "revenue/RevenueListPrintForm.h"

#include "core/data/CVOraSession.h"
#include "core/data/CVOraQuery.h"
#include "core/controls/CVEdit.h"

namespace corvan::revenue {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
} // namespace

TRevenueListPrintForm::TRevenueListPrintForm(const char* objectName, bool customTemplates, QWidget* parent)
    : TSidePrintForm(objectName, customTemplates, L("pkGestStampeEntrate"), parent)
{
}

void TRevenueListPrintForm::OrdersOfYear(TCVOraQuery* orders, int year, controls::TCVEdit* first, controls::TCVEdit* last)
{
    orders->close();
    orders->setFilterSql(L("ESER = :ESERSTAMPA"));
    orders->paramByName(L("ESERSTAMPA")).setValue(year);
    if (!first && !last)
        return;
    TCVOraQuery edges(orders->session(), L("SELECT MIN(NUMREV) AS PRIMA, MAX(NUMREV) AS ULTIMA FROM CFREVERSALI WHERE ESER = :ESER"));
    edges.paramByName(L("ESER")).setValue(year);
    edges.open();
    for (auto [edit, field] : {std::pair{first, "PRIMA"}, std::pair{last, "ULTIMA"}}) {
        // An aggregate without GROUP BY returns one row even for a year with no orders, with both
        // columns null: the edits then keep the text they had.
        const TField* number = edges.fieldByName(L(field));
        if (!edit || number->isNull())
            continue;
        edit->SetText(QString::number(number->asInteger()));
        edit->Validate();
    }
}

} // namespace corvan::revenue
