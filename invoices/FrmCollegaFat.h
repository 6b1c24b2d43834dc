#pragma once
// TFormCollegaFat: links invoices to a movement detail of the expenditure or revenue form (kind 2
// assessment, 3 collection order, 4 commitment, 5 liquidation, 6 payment order detail). New-link
// mode lists the invoices the movement can still take, each with the amount it would link (its
// availability, or what the user typed for it), and links the selected ones, one link each; modify
// mode changes the amount of the caller's current link under the invoice's lock.

#include "core/forms/AttributeDialog.h"
#include "values/Amount.h"

#include <QHash>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QTreeWidget;

namespace corvan {
class TCVOraQuery;
class TDataSet;
class TDataSource;
}

namespace corvan::controls {
class TCVCurrencyEdit;
class TCVDBDateTime;
class TCVEdit;
}

namespace corvan::invoices {

class TFormCollegaFat : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // The debtor or creditor, the centre, the ten movement keys (empty where the movement has none),
    // the movement kind and the mode ("MODIFICA", else new links); `links` is the caller's data set
    // of the movement's links: its current row is the link modified, and new links refresh it.
    // 1 after a confirmed modification; 2 when closed, or when no invoice is available.
    static int ShowForm(const QString& idCredDeb, const QString& numCdr, const QString& idAcc, const QString& numDettAcc,
                        const QString& idRev, const QString& numDettRev, const QString& idImp, const QString& numDettImp,
                        const QString& idLiq, const QString& numDettLiq, const QString& idMand, const QString& numDettMand, int kind,
                        const QString& mode, TDataSet* links = nullptr);

    TFormCollegaFat(const QString& idCredDeb, const QString& numCdr, const QStringList& keys, int kind, const QString& mode,
                    TDataSet* links, QWidget* parent = nullptr);
    ~TFormCollegaFat() override;

    // New-link mode: opens the list; false (after the message) when no invoice is available.
    bool Prepara();
    bool Modifying() const { return m_modify; }

    // The amount to link of an invoice: the one typed for it, else its availability.
    Amount ImportoDaCollegare(const QString& idFatt) const;

    // --- commands
    void SelectInvoice(const QString& idFatt, bool selected = true);
    void CurrentChanged();
    void EdtImportoExit();
    void ApplicaRicerca();
    void ChkSenzaDispClick();
    void BtnSelTuttiClick();
    void BtnConfermaClick();

    // --- controls
    QTreeWidget* TVFatture = nullptr;
    QWidget* GrpRicerca = nullptr;
    controls::TCVEdit *EdtNumFlt = nullptr, *EdtProtFlt = nullptr, *EdtNumCdrFlt = nullptr;
    controls::TCVDBDateTime* EdtDataFlt = nullptr;
    QCheckBox* ChkSenzaDisp = nullptr;
    QPushButton *BtnSelTutti = nullptr, *BtnChiudi = nullptr;
    controls::TCVCurrencyEdit* EdtImporto = nullptr;
    QLabel *LNumFat = nullptr, *LDtaFat = nullptr, *LImpFatt = nullptr;
    TCVOraQuery *CIFattureFin = nullptr, *CINote = nullptr;
    TDataSource *DSFattureFin = nullptr, *DSNote = nullptr;

protected:
    void retranslateUi() override;

private:
    void buildUi();
    QString listSql() const;
    void openList();
    void fillTree();
    QString currentInvoice() const;
    void locateInvoice(const QString& idFatt);
    bool linkOne(const QString& idFatt, bool changeYear);
    void confirmModify();

    QString m_party, m_centre;
    QStringList m_keys; // the ten movement keys in their order
    int m_kind = 4;
    bool m_modify = false;
    TDataSet* m_links = nullptr;
    QHash<QString, Amount> m_typed;
    bool m_filling = false;
    QLabel *m_lblNum = nullptr, *m_lblData = nullptr, *m_lblProt = nullptr, *m_lblNumCdr = nullptr, *m_lblImporto = nullptr,
           *m_lblNumFat = nullptr, *m_lblDtaFat = nullptr, *m_lblImpFatt = nullptr;
};

} // namespace corvan::invoices
