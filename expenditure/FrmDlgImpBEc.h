#pragma once
// TFormDlgImpBEc: Commitment picker: edit flag ("N" allows changes), mode "B" or "L", the chosen IDIMP out; the modal result.
// Mode "B" lists the petty-cash data module's commitments (VWFRMCFIMP), whose filter the picker
// empties while it is open and gives back on every close; mode "L" its own CfImpegni. With the edit
// flag "N" a commitment can also be created, its act and object changed, or deleted, under its lock.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "core/forms/AttributeDialog.h"

#include <QString>
#include <QVariantHash>

class QLabel;
class QStackedWidget;
class QToolButton;

namespace corvan::forms {
class TFrmFramLang;
}

namespace corvan::budget {
class TFramCapArt;
}

namespace corvan::expenditure {

class TFormDlgImpBEc : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // `year`, when given, is the search's year the picker opens on (the other years one "Nuova Ricerca" away).
    static int ShowForm(const QString& editFlag, const QString& mode, QString& idImp, const QString& year = QString());

    static inline const QString ModeRicerca = QStringLiteral("RICERCA");
    static inline const QString ModeInserimento = QStringLiteral("INSERIMENTO");
    static inline const QString ModeModifica = QStringLiteral("MODIFICA");

    QToolButton *btnExit = nullptr, *BtnAiuto = nullptr, *BtnLookUp = nullptr, *BtnModifica = nullptr, *BtnInserimento = nullptr,
                *BtnCancella = nullptr, *BtnAbbandona = nullptr, *BtnConfermaImp = nullptr;
    forms::TFrmFramLang* FrameLang = nullptr;
    QStackedWidget* PageControl = nullptr;
    QWidget *TSRicerca = nullptr, *TSModifica = nullptr;
    // search
    QLabel *LblRicerca = nullptr, *LblEserRic = nullptr, *LblNumRic = nullptr, *LblCapRic = nullptr, *LblDesCapRic = nullptr,
           *LblNumAttoRic = nullptr, *LblCdrRic = nullptr;
    controls::TCVEdit *EdtEserImpRic = nullptr, *EdtNumImpRic = nullptr, *EdtCapImpBecRic = nullptr, *EdtArtImpBecRic = nullptr,
                      *EdtNumAttoRic = nullptr, *EdtNumCDRRic = nullptr;
    controls::TCVwwDBGrid* DBGrid = nullptr;
    // editor
    QLabel *LblTestata = nullptr, *LEserImp = nullptr, *LNumImp = nullptr, *LDataImp = nullptr, *LAttoImp = nullptr, *LOggettoImp = nullptr,
           *LCodGest = nullptr, *LImpImp = nullptr;
    controls::TCVEdit *EdtEserImp = nullptr, *EdtNumImp = nullptr, *EdtIdAttoImp = nullptr, *EdtCodGest = nullptr;
    controls::TCVDBDateTime* EdtDataImp = nullptr;
    controls::TCVMemo *EdtAttoImp = nullptr, *MOggettoImp = nullptr;
    budget::TFramCapArt* FramCapArt = nullptr;
    controls::TCVDBLookupCombo* EdtDesCodGest = nullptr;
    controls::TCVCurrencyEdit* EdtImpImp = nullptr;

    TCVOraQuery *CfImpegni = nullptr, *CFCodGestCap = nullptr;
    TDataSource *DSImpegni = nullptr, *DSCodGestCap = nullptr;

    QString Mode() const { return m_mode; }
    // The commitment being changed or last created.
    QString IdImpCorrente() const { return m_idImp; }
    // The data set the grid shows.
    TCVOraDataSet* Rows() const { return m_rows; }

    // "MODIFICA" takes the commitment's lock first; refused, the mode stays. False when refused.
    bool SetMode(const QString& mode);
    void SearchChange();
    void BtnLookUpClick();
    void Choose();
    void BtnInserimentoClick();
    void BtnModificaClick();
    void BtnConfermaClick();
    void BtnCancellaClick();
    void BtnAbbandonaClick();
    void LAttoImpClick();
    void EdtIdAttoImpChange();

protected:
    void retranslateUi() override;
    void done(int result) override;

private:
    TFormDlgImpBEc(const QString& editFlag, const QString& mode, QWidget* parent = nullptr);
    void buildSearch();
    void buildEditor();
    void buildToolBar(QWidget* bar);
    void updateControls();
    void loadEditor();
    // the captions of the mandatory fields left empty or wrong
    QStringList missingFields() const;
    void positionOn(const QString& idImp);
    QString rowText(const char* field) const;
    void releaseLock();

    QString m_editFlag;
    QString m_kind; // "B" or "L"
    QString m_mode;
    QString m_idImp;
    QString m_lockedId; // the commitment this dialog holds the lock of
    TCVOraDataSet* m_rows = nullptr;
    bool m_clearing = false;
    bool m_syncing = false;
};

} // namespace corvan::expenditure
