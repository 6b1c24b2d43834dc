#pragma once
// TFormDlgClass: the classifications linked, each with an amount, to one commitment (kind 0), one
// management-plan chapter (kind 1, over the caller's TDMPEG) or one payment order (kind 2), with the
// total of the links. Every lock the dialog takes (the object's, the classification's) is released
// when it goes back to "RICERCA" or closes; a lock this session held before the dialog opened is
// left to its holder.

#include <QDialog>
#include <QPointer>

class QGroupBox;
class QLabel;
class QPushButton;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVCurrencyEdit;
class TCVDBLookupCombo;
class TCVEdit;
class TCVStatusBar;
class TCVwwDBGrid;
}
}

namespace corvan::budget {

class TDMPEG;

class TFormDlgClass : public QDialog {
    Q_OBJECT
public:
    enum Kind { Commitment = 0, Chapter = 1, PaymentOrder = 2 };

    TFormDlgClass(int kind, const QString& objectId, TDMPEG* peg = nullptr, QWidget* parent = nullptr);
    ~TFormDlgClass() override;

    // Kind 1 needs the chapters form's TDMPEG.
    static int ShowForm(const QString& objectId, int kind, TDMPEG* peg = nullptr);

    void Prepare();
    const QString& Mode() const { return m_mode; }
    int Kind() const { return m_kind; }
    const QString& ObjectId() const { return m_id; }
    void Inserimento();
    bool Modifica();
    bool Conferma();
    bool Cancella();
    void Annulla();
    // The total of the links as the footer shows it.
    QString FooterText() const;

    QGroupBox* GBRicerca = nullptr;
    controls::TCVEdit* EdtIDMov = nullptr;
    controls::TCVEdit* EdtCodClass = nullptr;
    controls::TCVDBLookupCombo* DbLkpDesClass = nullptr;
    QLabel* LblClass = nullptr;
    controls::TCVCurrencyEdit* EdtImpColl = nullptr;
    QPushButton *BtnInserimento = nullptr, *BtnModifica = nullptr, *BtnCancella = nullptr, *BtnAnnulla = nullptr,
                *BtnConferma = nullptr;
    controls::TCVwwDBGrid* DBGridCollClass = nullptr;
    QLabel* DBGridCollClassFooter = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

    TCVOraQuery* Links() const { return m_links; }
    TCVOraQuery* Offered() const { return m_offered; }

protected:
    void done(int result) override;
    void changeEvent(QEvent* event) override;

private:
    bool SetMode(const QString& mode);
    void LoadLink();
    void ClearControls();
    void UpdateControls();
    void RefreshFooter();
    void AfterWrite();
    void Find();
    // The IDCLASS of the code typed, or empty.
    QString ClassId() const;
    QString ObjectStamp() const;
    bool LockObject();
    bool LockClass();
    void ReleaseLocks();
    void retranslateUi();

    int m_kind;
    QString m_id;
    TDMPEG* m_peg;
    QString m_mode;
    TCVOraQuery* m_links = nullptr;
    TCVOraQuery* m_sum = nullptr;
    TCVOraQuery* m_offered = nullptr;
    TDataSource* m_linksSource = nullptr;
    TDataSource* m_offeredSource = nullptr;
    // the locks this dialog took and must give back
    bool m_objectLocked = false;
    QString m_lockedClass;
    bool m_syncing = false;
};

} // namespace corvan::budget
