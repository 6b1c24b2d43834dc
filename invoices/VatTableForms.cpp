/*
 * Registers the VAT forms with the command dispatcher and supplies the helpers those forms are
 * built from. Each registration ties a text key to a lambda that opens one form with the caption,
 * the user and, for the two table forms, the rights. The base form works on the lists its derived
 * class returns: the first show widens one column in each, and an accepted close saves their
 * layouts before the data sets are closed. The other functions build list and edit controls and
 * read a field as a scaled integer.
 */
#include "invoices/VatTableForms.h"

#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/table/GridColours.h"
#include "core/data/DataSet.h"
#include "core/menu/CommandDispatcher.h"
#include "invoices/FrmAliquote.h"
#include "invoices/FrmSezionali.h"
#include "invoices/FrmStampaElFatt.h"
#include "invoices/FrmStampaLiqIVA.h"
#include "invoices/FrmStampaLiqIVATrim.h"
#include "invoices/FrmStampaRiepAnnIVA.h"
#include "invoices/FrmStampaRegistriIVA.h"
#include "movements/DMGestGenerale.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <cmath>

namespace corvan::invoices {

namespace {

// A VAT print form's command: the caption and the user of the menu.
template <class Form>
void RegisterVatPrint(CommandDispatcher& d, const char* form)
{
    // "TFormStampaLiqIVA" is registered as "TFormStampaLiqIVA.ShowForm". The key comes from the
    // text and the form from the template argument, so the two must be kept in step at each call.
    d.RegisterShowForm(QString::fromLatin1(form) + QStringLiteral(".ShowForm"), [](const ShowFormArgs& a) {
        Form::ShowForm(a.caption, a.user);
        return QVariant();
    });
}

} // namespace

void RegisterVatTableForms()
{
    CommandDispatcher& d = CommandDispatcher::instance();
    d.RegisterShowForm(QStringLiteral("TFormAliquote.ShowForm"), [](const ShowFormArgs& a) {
        TFormAliquote::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    d.RegisterShowForm(QStringLiteral("TFormSezionali.ShowForm"), [](const ShowFormArgs& a) {
        TFormSezionali::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    RegisterVatPrint<TFormStampaLiqIVA>(d, "TFormStampaLiqIVA");
    RegisterVatPrint<TFormStampaElFatt>(d, "TFormStampaElFatt");
    RegisterVatPrint<TFormStampaTrasElFatt>(d, "TFormStampaTrasElFatt");
    RegisterVatPrint<TFormStampaEstrContoFatt>(d, "TFormStampaEstrContoFatt");
    RegisterVatPrint<TFormStampaLiqIVATrim>(d, "TFormStampaLiqIVATrim");
    RegisterVatPrint<TFormStampaRiepAnnIVA>(d, "TFormStampaRiepAnnIVA");
    RegisterVatPrint<TFormStampaRegistriIVA>(d, "TFormStampaRegistriIVA");
}

void StretchWidestColumn(QTableView* grid)
{
    if (!grid || !grid->model())
        return;
    QHeaderView* header = grid->horizontalHeader();
    int widest = -1, total = 0;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        total += header->sectionSize(c);
        // The strict comparison keeps the leftmost of equally wide columns; widest stays -1 when
        // all are hidden, and then nothing is resized.
        if (widest < 0 || header->sectionSize(c) > header->sectionSize(widest))
            widest = c;
    }
    // A grid 800 wide with a row header of 20 and columns totalling 600 leaves 800 - 20 - 22 - 600
    // = 158, which goes to the widest column. Zero or negative room changes nothing, so no column
    // is narrowed.
    const int room = grid->width() - grid->verticalHeader()->width() - 22 - total;
    if (widest >= 0 && room > 0)
        header->resizeSection(widest, header->sectionSize(widest) + room);
}

controls::TCVwwDBGrid* ListGrid(QWidget* parent, const char* name, TDataSource* source, const QStringList& columns)
{
    auto* grid = new controls::TCVwwDBGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table::ApplyGridColours(grid);
    grid->SetDataSource(source);
    grid->SetColumns(columns);
    return grid;
}

controls::TCVEdit* CodeEdit(QWidget* parent, const char* name, const QString& mask)
{
    auto* edit = new controls::TCVEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetEditMask(mask);
    edit->SetMandatory(true);
    return edit;
}

controls::TCVEdit* DescriptionEdit(QWidget* parent, const char* name)
{
    auto* edit = new controls::TCVEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetMandatory(true);
    edit->SetMultiLanguage(true);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 40);
    return edit;
}

void TVatTableForm::done(int result)
{
    // On a refusal the base class is not reached: the form stays open with its layouts unsaved and
    // its lists still open.
    if (!MayClose())
        return;
    table::TFormTable::done(result);
    // the lists' columns as the user left them, before they close with their data
    for (QTableView* grid : StretchedGrids())
        if (auto* kept = qobject_cast<controls::TCVwwDBGrid*>(grid))
            kept->SaveLayout();
    CloseDataSets();
}

void TVatTableForm::showEvent(QShowEvent* event)
{
    table::TFormTable::showEvent(event);
    // Qt sends this event again when a hidden form is shown, so the flag protects widths the user
    // has set since.
    if (!m_stretched) {
        m_stretched = true;
        for (QTableView* grid : StretchedGrids())
            StretchWidestColumn(grid);
    }
}

qint64 FieldValue4(TDataSet* dataSet, const char* field)
{
    if (!dataSet || !dataSet->active() || dataSet->isEmpty())
        return 0;
    const TField* f = dataSet->findField(QString::fromLatin1(field));
    if (!f || f->isNull())
        return 0;
    // 22.5 becomes 225000. Rounding, not truncation, recovers the whole number when the binary
    // product falls just below it.
    return std::llround(f->value().toDouble() * 10000.0);
}

} // namespace corvan::invoices
