#pragma once
// TFormStampaRiepTracFreccia (menu RIEPTRAC): the summary print of the payment-slip flows of a year
// ("RptRiepTracFreccia.rtm"): the slips of the flows in the ranges, by booking (all, booked, not
// booked, incongruent), each with its invoice, assessments and collection orders and their totals.

#include <QDialog>
#include <functional>
#include <memory>

class QPushButton;
class QRadioButton;

namespace corvan::controls {
class TCVDBDateTime;
class TCVEdit;
class TCVStatusBar;
}
namespace corvan::report {
class Document;
}

namespace corvan::treasury {

class TDmFreccia;

class TFormStampaRiepTracFreccia : public QDialog {
    Q_OBJECT
public:
    // With `ownModule` (the menu) the form makes its own data module; otherwise it uses `dm`.
    static void ShowForm(const QString& caption, const QString& user, bool ownModule, TDmFreccia* dm);

    TFormStampaRiepTracFreccia(TDmFreccia* dm, const QString& caption, const QString& user, QWidget* parent = nullptr);
    ~TFormStampaRiepTracFreccia() override;

    // The document of the print; null after a message (no year, a failed call, no data).
    std::shared_ptr<report::Document> EseguiStampa();
    bool Anteprima();
    bool Stampa();
    // The booking filter chosen: T, C, N or I.
    QString Filtro() const;

    using Driver = std::function<void(TFormStampaRiepTracFreccia&)>;
    static Driver SetDriver(Driver driver);

    controls::TCVEdit *EdtEser = nullptr, *EdtDaNumTrac = nullptr, *EdtANumTrac = nullptr;
    controls::TCVDBDateTime *EdtDaData = nullptr, *EdtAData = nullptr;
    QRadioButton *RbTutti = nullptr, *RbContab = nullptr, *RbNonContab = nullptr, *RbIncongruenti = nullptr;
    QPushButton *BtnAnteprima = nullptr, *BtnStampa = nullptr, *BtnChiudi = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    bool prepare();
    void closeData();

    TDmFreccia* m_dm;
    QString m_caption, m_user;
    QStringList m_views;
    bool m_closed = false;
};

} // namespace corvan::treasury
