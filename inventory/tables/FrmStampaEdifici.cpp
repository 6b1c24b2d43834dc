/*
 * Prints a range of buildings, or the rooms within a range of buildings and of room numbers, from
 * one form whose mode is fixed at construction. The constructor builds the lookup lists, the print
 * query and the range fields; the room fields stay null in building mode, so code using them tests
 * the mode or the pointer. PreparaDati reopens Dati with the chosen order and ranges, HasData
 * tells whether rows were found, and Pipelines hands them to the report.
 */
#include "inventory/tables/FrmStampaEdifici.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSet.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "inventory/common/InventorySql.h"
#include "print/DataSetPipeline.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvan::inventory {

using controls::TCVEdit;
using sql::L;

namespace {

// The orders offered, as the query's own columns (never what a user typed).
const char* const kBuildingOrders[] = { "IDEDIFICIO, DESEDIFICIO", "DESEDIFICIO, IDEDIFICIO" };
// The positions follow the items set by retranslateOrders. PreparaDati puts the building first, so
// item 1 sorts by "e.IDEDIFICIO, DESLOCALE, lo.NUMLOCALE".
const char* const kRoomOrders[] = { "lo.NUMLOCALE, DESLOCALE", "DESLOCALE, lo.NUMLOCALE" };

} // namespace

TFormStampaEdifici::TFormStampaEdifici(bool rooms, TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : print::TPrintForm(rooms ? "FormStampaLocali" : "FormStampaEdifici", false, session, proc, L("pkInventStampe"), parent), m_rooms(rooms)
{
    UseTr(&TFormStampaEdifici::tr);
    SetAmountFormat(L(InventoryAmountFormat), QString());
    HeadingLabel = L("labelComune");
    // The data source comes back through m_buildings, so this must run before the ranges below
    // copy that pointer.
    PIEdifici = sql::Make(this, session, "PIEdifici",
        L("SELECT e.IDEDIFICIO AS ID, e.IDEDIFICIO, ") + sql::Joined("e", "DESEDIFICIO") + L(" FROM PIEDIFICI e") + sql::Separator() +
            L(" ORDER BY e.IDEDIFICIO"),
        &m_buildings, { L("DESEDIFICIO") });
    // DISTINCT because several buildings can have a room of the same number. The list isn't
    // narrowed to the chosen buildings.
    PILocali = sql::Make(this, session, "PILocali",
        L("SELECT DISTINCT lo.NUMLOCALE AS ID, lo.NUMLOCALE FROM PILOCALI lo ORDER BY lo.NUMLOCALE"), &m_roomsSource);
    // the rows printed: the buildings (with their rooms) of the ranges, bound
    QString text = L("SELECT e.IDEDIFICIO AS ID, e.IDEDIFICIO, ") + sql::Joined("e", "DESEDIFICIO");
    // A room number alone doesn't identify a row, so ID joins both codes: building 3, room 12
    // gives "3§12". Without the sign, building 31, room 2 would give the same "312". The inner
    // join leaves out buildings without rooms.
    if (rooms)
        text = L("SELECT e.IDEDIFICIO, ") + sql::Joined("e", "DESEDIFICIO") + L(", lo.NUMLOCALE, ") + sql::Joined("lo", "DESLOCALE") +
            L(", e.IDEDIFICIO || '§' || lo.NUMLOCALE AS ID FROM PIEDIFICI e JOIN PILOCALI lo ON lo.IDEDIFICIO = e.IDEDIFICIO") + sql::Separator() +
            L(" WHERE e.IDEDIFICIO >= :EDIFDA AND e.IDEDIFICIO <= :EDIFA AND lo.NUMLOCALE >= :NUMDA AND lo.NUMLOCALE <= :NUMA");
    else
        text += L(" FROM PIEDIFICI e") + sql::Separator() + L(" WHERE e.IDEDIFICIO >= :EDIFDA AND e.IDEDIFICIO <= :EDIFA");
    TDataSource* printed = nullptr;
    Dati = sql::Make(this, session, "Dati", text, &printed, rooms ? QStringList { L("DESEDIFICIO"), L("DESLOCALE") } : QStringList { L("DESEDIFICIO") });

    QGridLayout* order = AddBox(QT_TR_NOOP("Ordinamento"), "GBOrdinamento");
    CBOrdinamento = new QComboBox(order->parentWidget());
    CBOrdinamento->setObjectName(L("CBOrdinamento"));
    order->addWidget(CBOrdinamento, 0, 0);
    order->setColumnStretch(1, 1);
    retranslateOrders();
    // Describes one box with its two edits. The members first and last hold the addresses of the
    // form's edit pointers, so the loop can fill those in.
    struct Range {
        const char *box, *name;
        TCVEdit **first, **last;
        TDataSource* source;
        const char* field;
        const char *firstHint, *lastHint;
        bool described;
    };
    std::vector<Range> ranges { { QT_TR_NOOP(" Edifici "), "GBEdifici", &EdtEdificiDa, &EdtEdificiA, m_buildings, "IDEDIFICIO",
        QT_TR_NOOP("Codice iniziale dell'edificio"), QT_TR_NOOP("Codice finale dell'edificio"), true } };
    if (rooms)
        ranges.push_back({ QT_TR_NOOP(" Locali "), "GBLocali", &EdtNumDa, &EdtNumA, m_roomsSource, "NUMLOCALE", QT_TR_NOOP("Codice iniziale del locale"),
            QT_TR_NOOP("Codice finale del locale"), false });
    for (const Range& r : ranges) {
        QGridLayout* grid = AddBox(r.box, r.name);
        // Side 0 is the start of the range and side 1 its end, which are also the grid rows.
        for (int side = 0; side < 2; ++side) {
            const QByteArray name = QByteArray(rooms && r.source == m_buildings ? "EdtEdifici" : "EdtNum") + (side ? "A" : "Da");
            TCVEdit* e = AddEdit(grid, side, 1, name.constData(), 4, true, r.source, r.field);
            e->setToolTip(tr(side ? r.lastHint : r.firstHint));
            *(side ? r.last : r.first) = e;
            if (r.described) {
                QLabel* description = AddLabel(grid, side, 2, side ? "LblDesEdifA" : "LblDesEdifDa");
                e->SetShowLabel(description);
                e->ShowField = L("DESEDIFICIO");
            }
            // The link's handler runs long after the ranges vector is gone, so it captures copies
            // of these pointers and not r.
            TDataSource* source = r.source;
            const char* field = r.field;
            AddLink(grid, side, 0, side ? "LblA" : "LblDa", side ? QT_TR_NOOP("A") : QT_TR_NOOP("Da"), [this, e, source, field] {
                table::TPar par;
                Entry(par, e, field);
                if (LookUp(source, par))
                    TCVEdit::Validate(e);
            });
        }
        grid->setColumnStretch(2, 1);
    }
    Criteria()->addStretch(1);
}

void TFormStampaEdifici::retranslateOrders()
{
    static const char* const buildings[] = { QT_TR_NOOP("Codice"), QT_TR_NOOP("Descrizione") };
    static const char* const rooms[] = { QT_TR_NOOP("Numero locale"), QT_TR_NOOP("Descrizione locale") };
    // Read before clear, which drops the selection. On the first call the box is empty and gives
    // -1, which becomes 0.
    const int chosen = CBOrdinamento->currentIndex();
    CBOrdinamento->clear();
    for (const char* item : m_rooms ? rooms : buildings)
        CBOrdinamento->addItem(tr(item));
    CBOrdinamento->setCurrentIndex(chosen < 0 ? 0 : chosen);
}

void TFormStampaEdifici::changeEvent(QEvent* event)
{
    print::TPrintForm::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateOrders();
}

// Called here because virtual calls still reach this class's overrides, such as CloseData; from
// the base destructor they no longer would.
TFormStampaEdifici::~TFormStampaEdifici() { done(QDialog::Rejected); }

void TFormStampaEdifici::ShowForm(bool rooms, const QString& caption, const QString& user, TCVOraSession* session, TCVStoredProc* proc)
{
    TFormStampaEdifici form(rooms, session, proc);
    // nothing to choose from: the form is not shown
    form.PIEdifici->open();
    // Tests the whole list of buildings, in both modes and before a range is chosen. A range that
    // matches nothing is left to HasData.
    if (form.PIEdifici->isEmpty()) {
        ShowMsgDlg(tr("Stampa ") + caption, tr("Dati non trovati"), IconWarning, BtnOk | BtnDettagli);
        return;
    }
    Run(form, tr("Stampa ") + caption, user);
}

QString TFormStampaEdifici::TemplateName() const { return m_rooms ? L("RptStampaLocali.rtm") : L("RptStampaEdifici.rtm"); }

void TFormStampaEdifici::OnShow()
{
    PIEdifici->open();
    PILocali->open();
    Abbandona();
}

void TFormStampaEdifici::Abbandona()
{
    CBOrdinamento->setCurrentIndex(0);
    // The two room edits are null in building mode, hence the test.
    for (TCVEdit* e : { EdtEdificiDa, EdtEdificiA, EdtNumDa, EdtNumA })
        if (e)
            e->SetText(QString());
}

bool TFormStampaEdifici::Check() { return table::CheckMandatoryEdits(this); }

bool TFormStampaEdifici::PreparaDati()
{
    // Keeps the index within the order arrays; -1, an empty selection, becomes 0.
    const int order = qBound(0, CBOrdinamento->currentIndex(), 1);
    Dati->close();
    // Rooms are sorted by building first, whatever the choice, so that the rows of one building
    // stay together for its page.
    Dati->setOrderBy(m_rooms ? L("e.IDEDIFICIO, ") + L(kRoomOrders[order]) : L(kBuildingOrders[order]));
    // Both bounds are inclusive: 5 to 5 selects building 5 alone, while 10 to 3 selects nothing.
    // Text that isn't a number converts to 0.
    Dati->paramByName(L("EDIFDA")).setAsInteger(EdtEdificiDa->GetText().trimmed().toLongLong());
    Dati->paramByName(L("EDIFA")).setAsInteger(EdtEdificiA->GetText().trimmed().toLongLong());
    // The room parameters exist just in the rooms' query text, as do their edits in that mode.
    if (m_rooms) {
        Dati->paramByName(L("NUMDA")).setAsInteger(EdtNumDa->GetText().trimmed().toLongLong());
        Dati->paramByName(L("NUMA")).setAsInteger(EdtNumA->GetText().trimmed().toLongLong());
    }
    Dati->open();
    // True even when no row was found; HasData makes that distinction.
    return true;
}

// The active test comes first, so a query not yet opened counts as having no data.
bool TFormStampaEdifici::HasData() { return Dati->active() && !Dati->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaEdifici::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    // The rows are those of the last PreparaDati, so Dati has to be open by the time the report
    // reads them.
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBReport"), Dati));
    return p;
}

void TFormStampaEdifici::CloseData()
{
    // OnShow reopens the two lists and PreparaDati reopens Dati, so the form can be used again
    // after this.
    Dati->close();
    PILocali->close();
    PIEdifici->close();
}

} // namespace corvan::inventory
