#pragma once
// TFormCollegaFin: links the current invoice of the invoice form to the commitment details (purchase
// invoices) or assessment details (sale invoices) it settles. The left list holds the details of the
// invoice's party and section that can still take invoices, the right one those linked; both work on
// the session's working rows, which only "Conferma" makes the invoice's links. The amount of a linked
// row is capped so that the rows together never pass the invoice.

#include "core/forms/AttributeDialog.h"
#include "values/Amount.h"

#include <QString>

class QCheckBox;
class QLabel;

namespace corvan {
class TCVOraQuery;
class TDataSource;
}

namespace corvan::controls {
class TCVCurrencyEdit;
class TCVwwDBGrid;
}

namespace corvan::invoices {

class TFormCollegaFin : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    enum Kind { KindAssessments = 0, KindCommitments = 2 };
    // The invoice (the current row of the invoice form's CIFatture) and the kind. 1 when the links
    // were confirmed; 2 when cancelled, or when there is nothing to link (after the message).
    static int ShowForm(const QString& idFatt, int kind);

    TFormCollegaFin(const QString& idFatt, int kind, QWidget* parent = nullptr);
    ~TFormCollegaFin() override;

    // Loads the working rows and opens both lists; false (after the message) when both are empty
    // or the load was refused.
    bool Prepara();

    bool Commitments() const { return m_kind == KindCommitments; }
    Amount Totale() const { return m_total; }
    Amount Rimanenza() const { return m_remainder; }

    // --- commands
    void BtnAggiungiClick();
    void BtnAggiungiTuttiClick();
    void BtnTogliClick();
    void BtnTogliTuttiClick();
    void ChkSenzaDispClick();
    void EdtImpCollExit();
    void BtnConfermaClick();
    void BtnAnnullaClick();
    // The discard of the working rows; false (the dialog stays) when refused.
    bool Scarta();

    // --- controls
    QLabel *LEser = nullptr, *LData = nullptr, *LCredDeb = nullptr, *LImpFatt = nullptr, *LTitDisp = nullptr, *LTitColl = nullptr,
           *LTotColl = nullptr, *LRimanenza = nullptr, *LFooterColl = nullptr, *LDisponib = nullptr, *LDaFatturare = nullptr;
    controls::TCVwwDBGrid *DBGridDisp = nullptr, *DBGridColl = nullptr;
    QPushButton *BtnAggiungi = nullptr, *BtnAggiungiTutti = nullptr, *BtnTogli = nullptr, *BtnTogliTutti = nullptr;
    QCheckBox* ChkSenzaDisp = nullptr;
    controls::TCVCurrencyEdit* EdtImpColl = nullptr;
    TCVOraQuery *CfFatFinGest = nullptr, *CfGenFatFinImp = nullptr;
    TDataSource *DSFatFinGest = nullptr, *DSGenFatFinImp = nullptr;

    void reject() override;

protected:
    void retranslateUi() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    void setQueries();
    void refreshLists();
    void computeTotals();
    void showLinkedRow();
    void enableArrows();
    bool addCurrent();
    bool addDetail(const QString& id, const QString& num);
    bool removeCurrent();
    void finish(int result);

    QString m_idFatt;
    int m_kind = KindCommitments;
    Amount m_invoice, m_total, m_remainder;
    bool m_busy = false;
    bool m_discarded = false;
    QLabel *m_lblEser = nullptr, *m_lblData = nullptr, *m_lblCredDeb = nullptr, *m_lblImpFatt = nullptr, *m_lblTotColl = nullptr,
           *m_lblRimanenza = nullptr, *m_lblImpColl = nullptr, *m_lblDisponib = nullptr, *m_lblDaFatturare = nullptr;
};

} // namespace corvan::invoices
