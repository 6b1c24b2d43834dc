#pragma once
// The prints of the buildings (a range of them, "RptStampaEdifici.rtm") and of their rooms (the rooms
// of a range of buildings within a range of numbers, one page per building, "RptStampaLocali.rtm"):
// one form, the rooms' print adding its range of numbers.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "print/PrintForm.h"

class QComboBox;

namespace corvan::inventory {

// The amounts of every inventory print: no currency sign, negative ones in brackets.
inline const char* const InventoryAmountFormat = "$#,0.00;($#,0.00)";

class TFormStampaEdifici : public print::TPrintForm {
    Q_OBJECT
public:
    TFormStampaEdifici(bool rooms, TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);

    // "Stampa " and the caller's caption; "Dati non trovati" in place of the form when there is
    // nothing to print.
    static void ShowForm(bool rooms, const QString& caption, const QString& user, TCVOraSession* session, TCVStoredProc* proc);

    bool Rooms() const { return m_rooms; }

    // "Codice" or "Descrizione" (of the rooms: "Numero locale" or "Descrizione locale")
    QComboBox* CBOrdinamento = nullptr;
    controls::TCVEdit *EdtEdificiDa = nullptr, *EdtEdificiA = nullptr, *EdtNumDa = nullptr, *EdtNumA = nullptr;
    TCVOraQuery *PIEdifici = nullptr, *PILocali = nullptr, *Dati = nullptr;

protected:
    CORVAN_PRINT_FORM(TFormStampaEdifici);
    void CloseData() override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateOrders();
    bool m_rooms;
    TDataSource *m_buildings = nullptr, *m_roomsSource = nullptr;
};

} // namespace corvan::inventory
