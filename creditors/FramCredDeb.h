#pragma once
// TFramCredDeb: the frame through which movement forms choose a creditor or debtor: its identifier,
// its name with an incremental search that drops down a grid of matching subjects, and its payment
// methods. Hosts call Inizializza when they open and Chiudi when they close.

#include <QPointer>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TDataSource;
namespace controls {
class TCVEdit;
class TCVwwDBGrid;
}
}

class QMenu;

namespace corvan::creditors {

// The borderless drop-down grid of the frame.
class TFormGridCredDeb : public QWidget {
    Q_OBJECT
public:
    explicit TFormGridCredDeb(QWidget* parent = nullptr);
    ~TFormGridCredDeb() override;
    TCVOraQuery* CfAnagrCredDeb = nullptr;
    TDataSource* DSAnagrCredDeb = nullptr;
    controls::TCVwwDBGrid* DBGrid = nullptr;
    // The grid's pop-up menu and its submenu "CAMPI": one checkable item for each field a user may
    // show (Indirizzo, Residenza, Codice, Denominazione, Codice Fiscale, Partita IVA, C.A.P., Data
    // Nascita, Telefono), checked while it is shown.
    QMenu* PopupGrid = nullptr;
    QMenu* MenuCampi = nullptr;

    // The fields shown, in their order.
    QStringList ShownFields() const { return m_shown; }
    // Shows or hides the field whose label is `label` (compared in capitals), then fits the columns.
    void ToggleField(const QString& label);
    // The visible column of the largest field takes up the width the others leave, less 22 pixels.
    void FitColumns();

signals:
    void chosen();

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    void applyColumns();
    void fillCampi();

    QStringList m_shown;
};

class TFramCredDeb : public QWidget {
    Q_OBJECT
public:
    explicit TFramCredDeb(QWidget* parent = nullptr);
    ~TFramCredDeb() override;

    // The session the frame reads on (the register's data module's when none is set).
    void SetSession(TCVOraSession* session);
    // "C" creditors, "D" debtors, "T" every subject; any other kind adds no condition.
    void Inizializza(const QString& kind);
    // An extra condition of the host (fixed text of the program, never what a user typed).
    void ImpostaFiltro(const QString& condition);
    void Chiudi();
    // Hides the payment methods: a search needs the subject only, not how it is paid.
    void NascondiPagamenti();

    // Loads the subject of the identifier typed or set by the host.
    void EdtIdCredDebChange();
    // Enter in the name edit: shows the subjects whose name starts with the text, or chooses.
    void SearchByName();
    void EdtDenominazioneChange();
    // The general look-up over the subjects of the frame's kind (the label, F2, a double click on
    // the code).
    void LCredDebClick();
    // The drop-down of the subjects whose name starts with the text typed, every subject of the
    // kind when none (F4 or a double click on the name).
    void ShowPicker();
    // Leaving the name edit with a name typed and no choice made: a single subject of that name is
    // chosen, several are offered in the drop-down, none is refused with a message and leaves no
    // code. True when the name stands for a chosen subject (or is empty).
    bool CheckTypedName();
    // Hides the grid, without a choice when cancel is true.
    void HideGrid(bool cancel = false);
    bool GridShown() const;

    // The chosen payment method number (empty when none).
    QString NumPag() const;
    QString CodFisc;
    QString PartIva;

    QLabel* LCredDeb = nullptr;
    controls::TCVEdit* EdtIdCredDeb = nullptr;
    controls::TCVEdit* EdtDenominazione = nullptr;
    QComboBox* EdtDesPag = nullptr;
    TFormGridCredDeb* Grid() const { return m_grid; }

signals:
    // A subject was chosen from the grid or loaded by identifier.
    void creditorChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resetSql();
    // Opens the grid query on the subjects whose name starts with `name` (all when empty).
    void openMatches(const QString& name);
    void showGrid();
    void loadPayments(const QString& code);
    // Says why a typed code was not taken: not in the register, or of the other kind.
    void refuseCode(qlonglong id);
    void setStruck(bool on);
    void choose();

    TCVOraSession* session() const;

    TFormGridCredDeb* m_grid = nullptr;
    TCVOraQuery* m_payments = nullptr;
    QPointer<TCVOraSession> m_session;
    QString m_baseSql;
    QString m_kind;
    // The name of the subject chosen or loaded: a name edit that differs from it was typed.
    QString m_chosenName;
    // The last typed name that matched no subject.
    QString m_refusedName;
    bool m_suspended = false;
    bool m_cancelChoice = false;
};

} // namespace corvan::creditors
