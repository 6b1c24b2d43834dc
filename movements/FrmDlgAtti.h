#pragma once
// TFormDlgAtti: the modal dialog through which a movement form chooses the act that authorises a
// movement, or registers, corrects or deletes one on the spot. It works on CfAtti and CfTipiAtto of
// TDMGestGenerale: the caller's server-side filter of CfAtti is kept (extended so that acts of the
// types below 0 stay hidden) and given back when the dialog closes.

#include "core/controls/ControlsFwd.h"

#include <QDialog>
#include <functional>

class QPushButton;
class QStackedWidget;

namespace corvan::movements {

class TActPage;
class TDMGestGenerale;

class TFormDlgAtti : public QDialog {
    Q_OBJECT
public:
    explicit TFormDlgAtti(QWidget* parent = nullptr);
    ~TFormDlgAtti() override;

    // Sets IdAtto to 0, shows the dialog, and on OK (1) hands back the act chosen, also as the
    // main data module's last act and last search values. Returns the modal result.
    static int ShowForm(qint64& IdAtto);
    // Tests run the dialog through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormDlgAtti&)>;
    static Driver SetDriver(Driver driver);
    // What the dialog remembers for the run (the act id when it last closed, the last search values).
    static qint64 LastActId();
    static QStringList LastSearch();

    // Opens the queries and extends the caller's filter (done when shown).
    void Open();
    const QString& Mode() const { return m_mode; }
    bool SetMode(const QString& mode);
    const QString& BaseFilter() const { return m_baseFilter; }
    bool CdrRequired() const;

    // the buttons
    void Inserimento();
    bool Modifica();
    bool Conferma();
    bool Trova();
    void Annulla();
    bool Cancella();
    void Refresh();
    void SvuotaFiltri();
    void CaricaFiltro();
    // Re-filters the list from the three filter edits.
    void ApplySearch();

    TActPage* Page = nullptr;
    controls::TCVEdit* EdtTipoAttoFlt = nullptr;
    controls::TCVDBLookupCombo* CBTipoAttoFlt = nullptr;
    controls::TCVEdit* EdtNumAttoFlt = nullptr;
    controls::TCVEdit* EdtAnnoAttoFlt = nullptr;
    controls::TCVwwDBGrid* DBGrid = nullptr;
    QStackedWidget* Pages = nullptr;
    QPushButton *BtnLookUp = nullptr, *BtnModifica = nullptr, *BtnInserimento = nullptr, *BtnCancella = nullptr,
                *BtnAnnulla = nullptr, *BtnConferma = nullptr, *BtnApplica = nullptr, *btnRefresh = nullptr, *btnExit = nullptr,
                *btnHelp = nullptr, *BtnSvuotaFiltri = nullptr, *BtnCaricaFiltro = nullptr, *BtnWorkFlow = nullptr;

    // Closing: outside "RICERCA" asks first; then remembers the act and the search and gives the
    // caller its filter back.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void updateControls();
    void rowChanged();
    bool releaseLock();
    void setSearchValues(const QString& type, const QString& number, const QString& year);

    TDMGestGenerale* m_dm;
    QString m_mode;
    QString m_baseFilter;
    QString m_lockedId;
    bool m_opened = false;
    bool m_closing = false;
    bool m_syncing = false;
};

// Opens the dialog and puts the act chosen into `idEdit`; when it is the act already there, `again`
// runs, as the edit's change would not. False when the dialog was cancelled.
bool ChooseAct(controls::TCVEdit* idEdit, const std::function<void()>& again);

} // namespace corvan::movements
