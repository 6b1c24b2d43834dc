#pragma once
// TFormStampaElRisorseXml: the list of resources of a formed year in two pages. The first regenerates
// the list on the server; the second, under the lock of the year's list, corrects three amounts and
// the outsourcing flag of a changeable row and writes the list as the "ElencoRisorse" certificate.
// The form prints nothing.

#include "print/XmlCertificate.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace budget {
class TFrQuadroConsuntivo;
}
namespace controls {
class TCVCurrencyEdit;
class TCVDBLookupCombo;
class TCVwwDBGrid;
class TCVStatusBar;
}
}

namespace corvan::final_accounts {

class TDMConsuntivo;

// The certificate of the list for the kind of body: "celencorisorse" in xmlc for a commune, else
// "pelencorisorse" in xmlp; a 22-line head ending with the cover, the root closed after the lines.
print::XmlCertificate ResourceListCertificate(const QString& kindOfBody);

class TFormStampaElRisorseXml : public QDialog {
    Q_OBJECT
public:
    explicit TFormStampaElRisorseXml(TDMConsuntivo* dm, QWidget* parent = nullptr);
    ~TFormStampaElRisorseXml() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Setup(const QString& caption, const QString& user, const QString& rights);

    QString Mode() const { return m_mode; }
    QString Year() const;
    int Page() const;
    QString KindOfBody() const { return m_kind; }
    // The outsourcing flag the update sends: "I" when the box is hidden, else "S" or "N".
    QString FlagOfRow() const;

    bool BtnEseguiClick();
    bool BtnNextClick();
    void BtnPriorClick();
    bool BtnModificaClick();
    bool BtnAnnullaModClick();
    bool BtnConfermaModClick();
    bool AnteprimaXml();
    bool SalvaXml();
    bool ValidaXml();

    QStackedWidget* WizardPages = nullptr;
    controls::TCVDBLookupCombo* EdtAnno = nullptr;
    budget::TFrQuadroConsuntivo* FrQuadroConsuntivo = nullptr;
    QLabel *LblAnno = nullptr, *Image = nullptr;
    controls::TCVwwDBGrid* DBGridElRisorse = nullptr;
    controls::TCVCurrencyEdit *EdtResidui = nullptr, *EdtContoTes = nullptr, *EdtAccertamenti = nullptr;
    QCheckBox* ChkFlEsternaliz = nullptr;
    QPushButton *btnEsegui = nullptr, *BtnAnteprimaXml = nullptr, *BrtnSalvaXml = nullptr, *BtnValidaXml = nullptr, *BtnModifica = nullptr,
                *BtnAnnullaMod = nullptr, *BtnConfermaMod = nullptr, *BtnPrior = nullptr, *BtnNext = nullptr, *BtnFine = nullptr,
                *BtnInfo = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;
    TCVOraQuery* CFStampaConsEVE = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void retranslateUi();
    void SetMode(const QString& mode);
    void AggiornaPulsanti();
    void MostraRiga();
    void ApriElenco();
    void Rilascia();
    bool certificate(int action);

    TDMConsuntivo* m_dm;
    TDataSource* m_source = nullptr;
    QString m_mode = QStringLiteral("RICERCA"), m_caption, m_rights, m_kind, m_lockedYear;
    QLabel *m_heading = nullptr, *m_subHeading = nullptr;
    QList<QLabel*> m_editLabels;
    bool m_shown = false;
};

} // namespace corvan::final_accounts
