#pragma once
// TFormStampaAvvisoPag: the notices of a year's orders, one for each creditor (debtor): payment notices
// (kind "M", AVVPAG, "RptAvvisoPag.rtm", or "RptAvvisoPagChim.rtm" on carbonless paper) and collection
// notices (kind "I", AVVINC, "RptAvvisoInc.rtm"). A notice's total counts each order detail once,
// however many payment-way rows the view gives for it. The payment notices of the selection can also
// be sent by e-mail, one PDF for each creditor.

#include "core/data/DataFwd.h"
#include "print/LanguageOrderBar.h"
#include "movements/SidePrintForm.h"

class QCheckBox;
class QGroupBox;

#include <functional>

namespace corvan::expenditure {

class TDMGestSpese;

// What the collection notices read of the revenue side: its orders' look-up and the notices' table.
struct CollectionNotices {
    TCVOraQuery* orders = nullptr;
    TDataSource* ordersSource = nullptr;
    TCVOraTable* notices = nullptr;
};

class TFormStampaAvvisoPag : public movements::TSidePrintForm {
    Q_OBJECT
public:
    // `kind`: "M" payment notices on `spese`, "I" collection notices on `entrata`.
    TFormStampaAvvisoPag(const QString& kind, TDMGestSpese* spese, const CollectionNotices& entrata = {},
        QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user, const QString& kind);
    // The revenue side, which stands above, makes the collection notices' data on the session and runs
    // the form on it while its data module lives.
    using CollectionNoticesMaker = std::function<void(
        TCVOraSession* session, const std::function<void(const CollectionNotices&)>& run)>;
    static void SetCollectionNoticesMaker(CollectionNoticesMaker maker);

    bool Payments() const { return m_kind == 6; }
    // The orders of the year typed, for the look-ups and the range ("0" to "0" without any).
    void ImpostaIntervalloOrdinativi();
    // "eMail": the selection's notices to the creditors who take them by e-mail.
    void EMail();
    // The notice rows of the selection, open and in the notices' order; false after a message.
    bool PrepareNotices() { return Check() && PreparaDati(); }
    // What the e-mail reports the selection as.
    QString SelectionDescription() const;
    // The condition of the selection on the notices' view, with its values.
    QString NoticeSelection(QVariantHash& values) const;
    // The notices of one creditor alone (null: of all of them).
    void SetCreditor(const QVariant& creditor) { m_creditor = creditor; }
    // The notice rows, the linked invoices and the assignee of the current row (kind "M").
    TDataSet* Notices() const;
    TCVOraQuery* Invoices() const;
    TCVOraSession* NoticeSession() const { return Session(); }
    // The order of the two languages of a bilingual installation's payment notices: '0' Italian
    // first ("Italiano/Tedesco", the start), '1' German first ("Tedesco/Italiano").
    QChar BiLanguage() const;
    void SetGermanFirst(bool on);

    QGroupBox *GBRevMand = nullptr, *GrpDistinte = nullptr;
    controls::TCVEdit *EdtEsercizio = nullptr, *EdtRevMandInizio = nullptr, *EdtRevMandFine = nullptr, *EdtDistInizio = nullptr,
                      *EdtDistFine = nullptr;
    QLabel *LblDesMandInizio = nullptr, *LblDesMandFine = nullptr;
    QCheckBox* CBStampaChimica = nullptr;
    controls::TCVRadioGroup *RGOrdMand = nullptr, *RGOrdRev = nullptr;
    QPushButton* BtnEMail = nullptr;
    print::LanguageOrderBar LanguageOrder;
    QToolBar* ToolBarLang = nullptr;

protected:
    CORVAN_PRINT_FORM(TFormStampaAvvisoPag);
    void Adapt(report::ReportDefinition& t) override;
    bool BilingualTemplate() const override;
    void CloseData() override;

private:
    TDMGestSpese* m_spese;
    CollectionNotices m_entrata;
    int m_kind;
    TCVOraQuery* m_orders = nullptr;
    TDataSource* m_ordersSource = nullptr;
    QVariant m_creditor;
};

} // namespace corvan::expenditure
