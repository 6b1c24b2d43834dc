#pragma once
// TForm770RecH: the self-employment certificates of form 770 ("Certificazioni Lavoro Autonomo
// Modello 770S"): the list of a declaration year with its search, the detail of a percipient and
// reason, their insert, change and deletion through pk770 (only in the current year), and the
// form-770 data file written from the lines the server stages for the session.

#include <QDialog>
#include <QHash>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace corvan::report {
class Document;
}

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class QToolButton;
class QAction;

namespace corvan {
namespace controls {
class TCVCurrencyEdit;
class TCVEdit;
class TCVStatusBar;
class TCVwwDBGrid;
}
}

namespace corvan::withholding {

class TDM770RecH;

inline const QString ModeViste = QStringLiteral("VISTE");

class TForm770RecH : public QDialog {
    Q_OBJECT
public:
    explicit TForm770RecH(TDM770RecH* dm, QWidget* parent = nullptr);
    ~TForm770RecH() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Setup(const QString& caption, const QString& user, const QString& rights);
    void Open();

    const QString& Mode() const { return m_mode; }
    // A change of mode as the rights allow; MODIFICA takes the lock and, refused, gives VISTE.
    bool ImpostaModo(const QString& mode);
    int Year() const;
    bool IsCurrentYear() const { return m_currentYear; }
    void SetYear(int year);
    // The list again with the year and the three search texts.
    void CondizioneRicerca();

    void Visualizza();
    void Inserimento();
    bool Modifica();
    bool Conferma();
    bool Abbandona();
    bool Cancella();
    // "Genera tracciato": the file of the year staged by the server, written where the user says.
    bool GeneraTracciato();
    // The certificates printed, one page each: the current percipient of the year ("770 Corrente") or
    // the whole list; nothing shown but "Dati non trovati" when none. The list keeps its search.
    bool StampaCertificazioni(bool all);
    // Tests take the document a print would show.
    static void SetPrintHook(std::function<void(const report::Document&)> hook) { s_printHook = std::move(hook); }
    void CaricaRecordH();
    void PulisciRecordH();
    // -2 first, -1 prior, 1 next, 2 last; outside VISTE the detail shows the row reached.
    void Naviga(int step);
    // "&Trova": the find-and-filter form over the list; whether a row was chosen.
    bool CercaRecordH();

    // The values of the insert (45, the session and two output slots) and of the update.
    QStringList InsArgs() const;
    QStringList UpdArgs() const;

    QTabWidget* Pages = nullptr;
    controls::TCVwwDBGrid* DBGrid = nullptr;
    QComboBox* CBEserDichLkp = nullptr;
    controls::TCVEdit *EdtCFS001Lkp = nullptr, *EdtDes002Lkp = nullptr, *EdtDes003Lkp = nullptr;
    QPushButton* BtnStampa = nullptr;
    // Its pop-up chooses "770 Corrente" or "Tutti" and prints at once; BtnStampa prints the ticked one.
    QToolButton* BtnSceltaStampa = nullptr;
    QAction *Stampa770Corrente = nullptr, *StampaTutti = nullptr;
    QToolButton *btnFirst = nullptr, *btnPrior = nullptr, *btnNext = nullptr, *btnLast = nullptr;
    QPushButton *btnLookUp = nullptr, *BtnInserimento = nullptr, *BtnModifica = nullptr, *BtnCancella = nullptr,
                *BtnConferma = nullptr, *BtnAnnulla = nullptr, *BtnExport = nullptr, *btnRefresh = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;
    // The detail's controls by column (CFS001 ... IMP041).
    QWidget* Control(const QString& column) const { return m_controls.value(column); }
    controls::TCVEdit* Edit(const char* column) const;
    controls::TCVCurrencyEdit* AmountEdit(const char* column) const;
    QComboBox* Combo(const char* column) const;
    QCheckBox* Box(const char* column) const;

    // Closing ("Esci", Esc): while inserting or modifying, after the question; the lock given back.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    void retranslateUi();
    void abilitaPulsanti();
    void abilitaNavigazione();
    void titoliColonne();
    bool lock();
    void release();
    QStringList values() const;
    QString currentId() const;
    bool mayClose();

    TDM770RecH* m_dm;
    std::vector<std::pair<QAction*, QPushButton*>> m_menuCommands;
    QString m_caption, m_user;
    QString m_mode = ModeViste;
    QString m_rightsText;
    bool m_read = false, m_insert = false, m_modify = false, m_delete = false;
    bool m_currentYear = false;
    bool m_locked = false;
    bool m_closing = false;
    QString m_id; // the percipient shown
    QHash<QString, QWidget*> m_controls;
    static std::function<void(const report::Document&)> s_printHook;
};

} // namespace corvan::withholding
